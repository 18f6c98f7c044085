#pragma once
// A parsed formula evaluated over the rows of a Dataset, column by column.
#include <span>
#include <vector>

#include "core/channels/ChannelExpression.h"
#include "core/data/Dataset.h"
#include "core/timeline/ActiveView.h"

namespace veltaro {

// The time line the column functions run on, in seconds, one value per row of
// `all_rows` (a view of every row): a date-time X in seconds since the epoch,
// a numeric X as it stands, the row index one per row; NaN where X is missing.
std::vector<double> channel_seconds(const ActiveView& all_rows);

// The value of `expression` at every row of `data`: whole columns at a time.
// Inputs read as numbers (true/false as 1/0, a date-time in seconds, a text
// cell by its number); a missing input gives a missing value and so does a
// value without meaning (0/0, the root or logarithm of a negative, anything
// infinite): NaN in the result. Every input must be a column of `data`
// (check_channel says so) and `seconds` holds one value per row (or none when
// the expression reads no time line).
std::vector<double> evaluate_channel(const ChannelExpression& expression, const Dataset& data,
                                     std::span<const double> seconds);

} // namespace veltaro
