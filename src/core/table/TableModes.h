#pragma once
// The table mode and the scopes, recognised by their combo texts in any language.
#include <string>
#include <string_view>

#include "core/i18n/Translator.h"

namespace veltaro {

// True for the transposed label of the current language and for
// "transponiert", "transposed" and "transpuesta".
bool is_transposed_mode(std::string_view mode_text, const Translator& t);

enum class TableScope { AllColumns, PlotColumns, AllNumeric };

// The normal view knows two scopes: the plot columns (its current-language
// label, "nur Diagrammwerte" or "chart values only") and all columns.
TableScope normal_view_scope(std::string_view scope_text, const Translator& t);
// The transposed view knows three, each by its current-language label and
// its German, English and Spanish labels; any other text means all columns.
TableScope transposed_view_scope(std::string_view scope_text, const Translator& t);

// The notes' word for how the step was measured: `sample_mode_seconds` for the
// sampling mode "datetime", `sample_mode_points` for every other.
std::string sample_mode_label(std::string_view sample_mode, const Translator& t);

} // namespace veltaro
