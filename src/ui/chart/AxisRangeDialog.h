#pragma once
// The dialog a double click on a chart axis opens: the axis's limits typed by
// hand or left to the chart ("automatic": the whole data on the X axis, the
// shown curves on a value axis), and whether the axis is logarithmic. Typed
// limits that cannot be used say why under the fields, and OK waits for
// usable ones.
#include <QDialog>
#include <QString>
#include <optional>

#include "core/i18n/Translator.h"
#include "core/timeline/PlotNumbers.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veltaro::ui {

// What the dialog offers: the axis's name and what it shows now.
struct AxisRangeOffer {
    QString axis_name;
    XLimits shown;
    bool datetime = false;     // its limits are date-times
    bool logarithmic = false;  // on a logarithmic scale now
    bool log_possible = true;  // a date-time axis is never logarithmic
};

// What the user chose: the typed limits, or none for automatic (also when
// only the scale changed).
struct AxisRangeChoice {
    std::optional<XLimits> limits;
    bool logarithmic = false;
};

class AxisRangeDialog : public QDialog {
    Q_OBJECT
public:
    AxisRangeDialog(QWidget* parent, const AxisRangeOffer& offer, const Translator& t);
    // A limit whose text the user left as offered keeps its exact value, not
    // the rounded one the field shows. Valid while OK can be pressed.
    AxisRangeChoice choice() const;

    QLineEdit* lower_edit = nullptr;
    QLineEdit* upper_edit = nullptr;
    QCheckBox* automatic_check = nullptr;
    QCheckBox* log_check = nullptr;
    // Why the typed limits cannot be used; empty while they can.
    QLabel* problem_label = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;

private:
    void check();

    AxisRangeOffer offer_;
    const Translator& tr_;
    QString offered_lower_, offered_upper_;
    // The limits OK would set; none for automatic.
    std::optional<XLimits> typed_;
};

} // namespace veltaro::ui
