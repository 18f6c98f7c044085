#pragma once
// The columns that can serve as the chart's time line, in the order the X-axis
// choice offers them, and the one chosen after a load.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/Dataset.h"
#include "core/timeline/ActiveView.h"

namespace veltaro {

inline constexpr std::string_view COMBINED_X_LABEL = "[Automatisch] Datum + Zeit";
inline constexpr std::string_view INDEX_X_SOURCE = "Index";

struct TimelineCandidate {
    std::string label;
    // Exactly one X value per row of the Dataset, paired with the rows by
    // position. Shared with the Dataset where the column serves as it is.
    std::shared_ptr<const Column> values;
    // Where the candidate comes from, as the data overview names it.
    std::string source;
};

class TimelineCandidates {
public:
    const std::vector<TimelineCandidate>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    const TimelineCandidate* find(std::string_view label) const;
    std::vector<std::string> labels() const;

    // Adds a candidate at the end, or replaces the values and source of the one
    // with that label where it stands.
    void set(std::string label, std::shared_ptr<const Column> values, std::string source);
    // Adds a candidate at the end, removing an earlier one of that label.
    void set_last(std::string label, std::shared_ptr<const Column> values, std::string source);

private:
    std::vector<TimelineCandidate> items_;
};

// Whether a numeric column's name makes it a time line candidate: one of the
// known time names, the prefix "time_" or "zeit" anywhere (trimmed, any case).
bool is_numeric_time_column_name(std::string_view name);

// Whether a column of this name is the date or the time part of the combined
// date + time (the last column of each part wins).
bool is_date_part_name(std::string_view name);
bool is_time_part_name(std::string_view name);

// The candidates of a Dataset, in order: the combined date + time, the date-time
// and date-like text columns, the numeric time columns, the row number.
TimelineCandidates prepare_timeline_candidates(const Dataset& data);

// The candidates of `grown`, a Dataset whose rows are those of one with the
// candidates `before` followed by the rows of `later` (the same columns):
// exactly what prepare_timeline_candidates(grown) gives, worked out from the
// later rows alone. None when only all rows can tell (a text column below
// the date-time share before, which later date-times might lift).
std::optional<TimelineCandidates> grown_timeline_candidates(const TimelineCandidates& before, const Dataset& grown,
                                                            const Dataset& later);

// The label chosen after a load: the first candidate of a fixed preference list;
// empty when there are no candidates at all.
std::string preselected_timeline(const TimelineCandidates& candidates);
// Whether `label` is on that list.
bool is_preselectable_timeline(std::string_view label);

} // namespace veltaro
