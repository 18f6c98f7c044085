#pragma once
// Keeps the user's hands off a window while it is busy: mouse, wheel, key,
// touch and shortcut input meant for the window is dropped, except for the
// widgets and actions let through (a Cancel button, the open shortcut that
// answers with a note). Painting, timers and drops go on as usual.
#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace veltaro::ui {

class InputGuard : public QObject {
public:
    // Guards `window` and what it contains; `window` outlives the guard.
    explicit InputGuard(QWidget* window);
    ~InputGuard() override;

    // Input for `object` (a widget and its children, or an action) still arrives.
    void let_through(QObject* object);
    void set_active(bool active);
    bool active() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool is_let_through(QObject* watched) const;
    bool belongs_to_window(QObject* watched) const;

    QWidget* window_;
    std::vector<QPointer<QObject>> let_through_;
    bool active_ = false;
};

} // namespace veltaro::ui
