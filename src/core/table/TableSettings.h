#pragma once
// The table tab's controls as the table builders read them.
#include <string>
#include <string_view>

#include "core/Constants.h"

namespace veltaro {

struct TableSettings {
    std::string mode_text = "normal";   // the mode combo's text (any language)
    // The scope combos' texts; the start values in German, which the notes
    // carry into the current language.
    std::string normal_scope_text = "alle Spalten";
    std::string transpose_scope_text = "nur Diagrammwerte";
    int points = DEFAULT_TRANSPOSE_POINTS;
    int step = DEFAULT_TRANSPOSE_STEP_SECONDS;
};

// The whole number in a points or step text; `fallback` when it is empty or
// not a whole number. The builders raise the result to at least 1.
int parse_table_count(std::string_view text, int fallback);

} // namespace veltaro
