#pragma once
// The chart toolbar's own icons, drawn as SVG and compiled into the program,
// so they are crisp at every screen scale and mean the same on every desktop.
#include <QIcon>

namespace veltaro::ui {

// The icon of one toolbar action: "home", "back", "forward", "pan", "zoom" or
// "save". An unknown name gives a null icon.
QIcon toolbar_icon(const char* name);

} // namespace veltaro::ui
