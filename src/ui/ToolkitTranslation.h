#pragma once
// Qt's own texts (dialog buttons, the file dialog's labels, context menus of
// text fields) in the window's language, from the toolkit's translation files.
#include <QObject>
#include <string>

class QTranslator;

namespace veltaro::ui {

class ToolkitTranslation {
public:
    // The translator belongs to `owner` and leaves the application with it.
    explicit ToolkitTranslation(QObject* owner);
    // Qt's texts in the language `code`; for English, or where the system has
    // no translation file, Qt's own English texts.
    void use(const std::string& code);

private:
    QTranslator* translator_;
    bool installed_ = false;
};

} // namespace veltaro::ui
