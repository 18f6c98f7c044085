#pragma once
// A one-line label that gives up width before its neighbours do: when its
// text does not fit, it is drawn shortened with "…" and shown whole as the
// tooltip. text() always holds the whole text.
#include <QLabel>

namespace veltaro::ui {

class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent, Qt::TextElideMode mode = Qt::ElideRight);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode mode_;
};

} // namespace veltaro::ui
