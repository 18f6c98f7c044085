/*
 * Picks the user's text for a failure by its dynamic type, so a class derived from VeltaroError
 * counts as one.
 */
#include "ui/FailureText.h"

#include <iostream>

#include "core/Error.h"

namespace veltaro::ui {

QString failure_text(const std::exception& failure, const Translator& t) {
    if (dynamic_cast<const VeltaroError*>(&failure)) return QString::fromStdString(failure.what());
    std::cerr << "veltaro: unexpected failure: " << failure.what() << std::endl;
    return QString::fromStdString(t.tr("msg_unexpected_failure"));
}

} // namespace veltaro::ui
