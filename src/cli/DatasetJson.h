#pragma once
// The JSON form in which veltaro-cli prints a Dataset and its FileMeta.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data/FileMeta.h"
#include "core/i18n/Translator.h"

namespace veltaro::cli {

// {"meta": ..., "row_count": n, "columns": [{"name", "kind"}], "row_labels": [...],
//  "cells": [[_format_cell texts, null for missing]]} over the first `head` rows
// (all rows when head is nullopt).
nlohmann::ordered_json dataset_json(const LoadedFile& file, std::optional<std::size_t> head);

// Prints JSON to stdout as UTF-8 without ASCII escaping, newline-terminated.
void print_json(const nlohmann::ordered_json& j);

// Shared option parsing of the subcommands. Each takes the option at args[i]
// and its value at args[i+1], advancing i; a missing value is a usage error.
std::string option_value(const std::vector<std::string>& args, std::size_t& i);
// "--head K" / "--head all".
std::optional<std::size_t> parse_head(const std::string& value);
// "--lang de|en|es" gives a Translator in that language (usage error otherwise).
Translator translator_for(const std::string& lang);

} // namespace veltaro::cli
