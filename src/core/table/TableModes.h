#pragma once
// The table mode and the scopes as values, and the catalogue keys that name them.
#include <string>
#include <string_view>

#include "core/i18n/Translator.h"

namespace veltaro {

enum class TableMode { Normal, Transposed };

// The normal view knows AllColumns and PlotColumns (it reads AllNumeric as
// AllColumns); the transposed view knows all three.
enum class TableScope { AllColumns, PlotColumns, AllNumeric };

// The catalogue key of the label the mode combo shows for `mode`.
std::string_view table_mode_key(TableMode mode);
// The catalogue key of the label the scope combos show for `scope`.
std::string_view table_scope_key(TableScope scope);

// The notes' word for how the step was measured: `sample_mode_seconds` for the
// sampling mode "datetime", `sample_mode_points` for every other.
std::string sample_mode_label(std::string_view sample_mode, const Translator& t);

} // namespace veltaro
