#pragma once
// A derived channel as the user defines it, checked against the columns it is
// to sit beside, and applied to a file's Dataset.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/channels/ChannelExpression.h"
#include "core/data/Dataset.h"
#include "core/i18n/Translator.h"

namespace veltaro {

struct ChannelDefinition {
    std::string name;
    std::string expression;
    bool operator==(const ChannelDefinition&) const = default;
};

// Whether a definition may be added: its name given and free, its expression
// valid over `columns` (the file's columns and the channels before it).
struct ChannelCheck {
    bool valid = false;
    std::string message;                  // the user's text when not valid, in the language of `t`
    std::optional<std::size_t> position;  // characters into the expression where the fault is
};
// `taken` are the names already in use (the file's columns and the other
// channels). The name is taken as it stands, blanks included.
ChannelCheck check_definition(const ChannelDefinition& definition, const std::vector<std::string>& columns,
                              const std::vector<std::string>& taken, const Translator& t);

// One definition as a file took it: applied as a column, or why not.
struct AppliedChannel {
    ChannelDefinition definition;
    bool applied = false;
    // Why not, when not applied: the text's fault, the inputs the file lacks,
    // or a column of the file (or an earlier channel) with the same name.
    std::optional<ChannelError> error;
    std::vector<std::string> missing_inputs;
    bool name_in_use = false;
};
// Why `channel` is not applied, in the language of `t`; empty when it is.
std::string unavailable_reason(const AppliedChannel& channel, const Translator& t);

struct DerivedData {
    // The file's Dataset followed by one float column per applied channel; the
    // very same object as the file's when no channel applies.
    std::shared_ptr<const Dataset> data;
    std::vector<AppliedChannel> channels;  // every definition, in order
};

// The time line in seconds of a Dataset's rows (channel_seconds), made when
// first needed: reading it costs a pass over the rows.
using TimeLineSeconds = std::function<std::vector<double>()>;

// Applies `definitions` in order to `file_data` (never null): each one sees
// the file's columns and the channels applied before it, and runs its column
// functions on `seconds` (one per row; called at most once, and only when a
// definition computed here has such functions). A definition whose
// inputs the file lacks, whose name a column has, or whose text does not
// parse is kept and reported, never dropped. Never throws.
// `earlier`, when given, is what an earlier call gave for the same file data
// and seconds: the definitions its own list starts with in the same order are
// taken over as they came out, their columns shared rather than computed
// again; the first one that differs and all after it are applied afresh.
DerivedData apply_channels(const std::shared_ptr<const Dataset>& file_data,
                           const std::vector<ChannelDefinition>& definitions, const TimeLineSeconds& seconds,
                           const DerivedData* earlier = nullptr);

// Reads "NAME=EXPRESSION" as given on the command line: the name runs to the first "=".
ChannelDefinition definition_from_text(const std::string& text);

} // namespace veltaro
