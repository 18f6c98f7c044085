#pragma once
#include <QMainWindow>
#include <memory>
#include <string>

#include "ui/Dialogs.h"

namespace veltaro::ui {

// Where the window keeps its history and who answers its dialogs. The real
// program uses ~/.veltaro/veltaro.db and Qt's dialogs; tests pass their own.
struct AppEnvironment {
    std::string db_path;               // empty: DB_PATH under the user's home
    std::shared_ptr<Dialogs> dialogs;  // null: QtDialogs
};

class VeltaroApp : public QMainWindow {
    Q_OBJECT
public:
    explicit VeltaroApp(AppEnvironment env = {});
    ~VeltaroApp() override;
};

} // namespace veltaro::ui
