#include "ui/icons/ToolbarIcons.h"

#include <QFile>

// The resource lives in a static library: its registration is only linked in
// when something calls it, and the macro must stand outside any namespace.
static void register_toolbar_icons() { Q_INIT_RESOURCE(icons); }

namespace veltaro::ui {

QIcon toolbar_icon(const char* name) {
    static const bool registered = (register_toolbar_icons(), true);
    (void)registered;
    QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
    if (!QFile::exists(path)) return QIcon();
    return QIcon(path);
}

} // namespace veltaro::ui
