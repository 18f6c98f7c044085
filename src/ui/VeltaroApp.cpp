#include "ui/VeltaroApp.h"

namespace veltaro::ui {

VeltaroApp::VeltaroApp(AppEnvironment) {}
VeltaroApp::~VeltaroApp() = default;

} // namespace veltaro::ui
