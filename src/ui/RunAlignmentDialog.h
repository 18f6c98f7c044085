#pragma once
// The dialog that lays one comparison run onto the chart's X: by clock, from
// the start, by an offset in seconds after the current file's start, or by a
// trigger (a channel expression and whether it rises or falls).
#include <QDialog>

#include "core/chart/RunAlignment.h"
#include "core/i18n/Translator.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;

namespace veltaro::ui {

struct RunAlignmentSetup {
    std::string run_label;
    RunAlignment initial;
    // The run's offset as drawn now: where an offset starts when the user picks one.
    double drawn_offset_seconds = 0.0;
};

class RunAlignmentDialog : public QDialog {
    Q_OBJECT
public:
    RunAlignmentDialog(QWidget* parent, const RunAlignmentSetup& setup, const Translator& t);
    // What the fields hold now.
    RunAlignment alignment() const;

    QRadioButton* clock_button = nullptr;
    QRadioButton* start_button = nullptr;
    QRadioButton* offset_button = nullptr;
    QRadioButton* trigger_button = nullptr;
    QDoubleSpinBox* offset_edit = nullptr;
    QLineEdit* trigger_edit = nullptr;
    QComboBox* edge_combo = nullptr;
};

} // namespace veltaro::ui
