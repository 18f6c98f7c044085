#pragma once
// The window's tab widget. A new size hint inside a page (a label given a new
// text) reaches a QTabWidget as a layout request, on which it lays out its tab
// bar and page stack again and repaints itself whole, with every widget of the
// shown page. Where that layout would leave both where they are, this one only
// passes the new size hint on: the pixels stay as they are, and a zoom step
// repaints what it changed instead of the whole tab.
#include <QTabWidget>

namespace veltaro::ui {

class Notebook : public QTabWidget {
public:
    explicit Notebook(QWidget* parent);

protected:
    bool event(QEvent* event) override;

private:
    // Whether QTabWidget's layout would place the tab bar and the page stack
    // exactly where they are. The frame follows from the stack's place.
    bool layout_is_current() const;
};

} // namespace veltaro::ui
