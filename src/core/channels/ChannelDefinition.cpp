/*
 * Turns a user's definitions into extra float columns beside a file's own, and checks a new one
 * before it is added. apply_channels walks the list once: a definition that parses, has a free
 * name and finds its inputs is evaluated and appended to a growing Dataset, so that a later one
 * can read it. One that fails is kept with its reason, which unavailable_reason puts into words.
 * Leading definitions equal to those of an earlier call are taken over without evaluation.
 */
#include "core/channels/ChannelDefinition.h"

#include <algorithm>
#include <cassert>

#include "core/channels/ChannelEvaluation.h"
#include "core/channels/ChannelExpression.h"

namespace veltaro {

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string bracketed_list(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "[" : ", [") + n + "]";
    return out;
}

} // namespace

// The tests run name first and stop at the first fault; only a fault in the expression sets
// `position`.
ChannelCheck check_definition(const ChannelDefinition& definition, const std::vector<std::string>& columns,
                              const std::vector<std::string>& taken, const Translator& t) {
    ChannelCheck out;
    const bool name_blank = definition.name.find_first_not_of(" \t") == std::string::npos;
    const bool name_taken = !name_blank && contains(taken, definition.name);
    if (name_blank) {
        out.message = t.tr("channel_err_name_empty");
        return out;
    }
    if (name_taken) {
        out.message = t.tr("channel_err_name_taken", {{"name", definition.name}});
        return out;
    }
    auto checked = check_channel(definition.expression, columns);
    if (const auto* error = std::get_if<ChannelError>(&checked)) {
        out.message = channel_error_text(*error, t);
        out.position = error->position;
        return out;
    }
    out.valid = true;
    return out;
}

std::string unavailable_reason(const AppliedChannel& channel, const Translator& t) {
    if (channel.applied) return {};
    if (channel.error) return channel_error_text(*channel.error, t);
    if (channel.name_in_use) return t.tr("channel_name_in_file", {{"name", channel.definition.name}});
    return t.tr("channel_missing_inputs", {{"names", bracketed_list(channel.missing_inputs)}});
}

DerivedData apply_channels(const std::shared_ptr<const Dataset>& file_data,
                           const std::vector<ChannelDefinition>& definitions, const TimeLineSeconds& seconds,
                           const DerivedData* earlier) {
    assert(file_data && "channels are applied to a Dataset");
    assert(!earlier || earlier->data);
    DerivedData out{file_data, {}};
    std::vector<std::string> columns = file_data->names();
    std::optional<Dataset> derived;
    std::optional<std::vector<double>> time_line;
    // A definition sees only those before it, so while they are the earlier
    // ones it comes out as it did then.
    bool as_earlier = earlier != nullptr;
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const ChannelDefinition& d = definitions[i];
        // Once false it stays false, so a changed definition also recomputes those behind it,
        // which may read it: with A, B, C earlier and A, X, C now, A is taken over while X and C
        // are done afresh.
        as_earlier = as_earlier && i < earlier->channels.size() && earlier->channels[i].definition == d;
        if (as_earlier) {
            const AppliedChannel& before = earlier->channels[i];
            if (before.applied) {
                const Dataset& current = derived ? *derived : *file_data;
                // The lookup finds the column because an applied channel was appended under its
                // own name, which was free at the time.
                derived = current.with_appended(earlier->data->column_ptr(*earlier->data->index_of(d.name)));
                columns.push_back(d.name);
            }
            out.channels.push_back(before);
            continue;
        }
        AppliedChannel applied{d, false, std::nullopt, {}, false};
        auto parsed = parse_channel(d.expression);
        const auto* expression = std::get_if<ChannelExpression>(&parsed);
        if (!expression) {
            applied.error = std::get<ChannelError>(parsed);
        } else if (contains(columns, d.name)) {
            // Tested before the inputs, so a definition with both faults is reported for its name
            // alone.
            applied.name_in_use = true;
        } else if (auto missing = expression->missing_inputs(columns); !missing.empty()) {
            applied.missing_inputs = std::move(missing);
        } else {
            const Dataset& current = derived ? *derived : *file_data;
            // Made by the first definition that needs it and kept for the later ones.
            if (!time_line && expression->reads_time_line()) time_line = seconds();
            std::vector<double> values =
                evaluate_channel(*expression, current, time_line ? std::span<const double>(*time_line) : std::span<const double>());
            derived = current.with_appended(Column::floats(d.name, std::move(values)));
            columns.push_back(d.name);
            applied.applied = true;
        }
        out.channels.push_back(std::move(applied));
    }
    // Without an applied channel `out.data` is still `file_data` itself, not a copy.
    if (derived) out.data = std::make_shared<const Dataset>(std::move(*derived));
    return out;
}

ChannelDefinition definition_from_text(const std::string& text) {
    // "P=a==b" gives the name P and the expression a==b. Text without "=" gets an empty name,
    // which check_definition turns down; blanks around the "=" stay in both parts.
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) return {"", text};
    return {text.substr(0, eq), text.substr(eq + 1)};
}

} // namespace veltaro
