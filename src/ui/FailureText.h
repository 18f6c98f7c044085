#pragma once
// What the user is told when a top-level action of the window fails.
#include <QString>
#include <exception>

#include "core/i18n/Translator.h"

namespace veltaro::ui {

// A VeltaroError carries the user's text and is shown as it is. Any other
// failure (std::bad_alloc among them) is a fault of the program, not of the
// user's file: it gets the catalogue's generic text, and its detail goes to
// stderr for the bug report.
QString failure_text(const std::exception& failure, const Translator& t);

} // namespace veltaro::ui
