/*
 * Swaps one reusable translator in and out of the application as the language changes.
 */
#include "ui/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace veltaro::ui {

ToolkitTranslation::ToolkitTranslation(QObject* owner) : translator_(new QTranslator(owner)) {}

void ToolkitTranslation::use(const std::string& code) {
    // Removed before loading, so that a code without a file falls back to English, not to the
    // previous language.
    if (installed_) QCoreApplication::removeTranslator(translator_);
    installed_ = false;
    if (code == "en") return;
    const bool found = translator_->load(QString::fromStdString("qtbase_" + code),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (found) installed_ = QCoreApplication::installTranslator(translator_);
}

} // namespace veltaro::ui
