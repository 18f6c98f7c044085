#include <QApplication>

#include "ui/VeltaroApp.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    veltaro::ui::VeltaroApp window;
    window.show();
    return app.exec();
}
