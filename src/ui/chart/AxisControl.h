#pragma once
// The chart's axes set by hand: a double click on an axis of any pane opens
// its range dialog (typed limits or automatic, and a logarithmic scale; the X
// axis is shared, each pane's value axes are its own). What the wheel does
// over an axis is in AxisWheel.h. A logarithmic axis leaves
// out the points it cannot place (at or below zero) and a note on the pane
// says how many. Nothing of this changes a chart the user has not touched so.
#include <QObject>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/i18n/Translator.h"
#include "ui/chart/AxisRangeDialog.h"

class QCPAxis;
class QCustomPlot;

namespace veltaro::ui {

class ChartController;
class ChartPlot;
class Dialogs;

class AxisControl : public QObject {
    Q_OBJECT
public:
    // Works the panes of `chart` and its navigation toolbar; a child of
    // `chart`. `dialogs` and `translator` outlive it.
    AxisControl(ChartController& chart, Dialogs& dialogs, const Translator& translator);

    // The note of `pane` on what its logarithmic axes leave out; empty without one.
    static QString note_of(const QCustomPlot& pane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // After each drawing (or the empty chart): every pane takes the scales
    // the user chose, its logarithmic axes framed anew, and its note.
    void after_drawing();
    // Other data are current: every axis is linear again.
    void forget();
    void watch(ChartPlot* pane);
    void open_range_dialog(ChartPlot& pane, QCPAxis* axis);
    void apply(ChartPlot& pane, QCPAxis* axis, const AxisRangeChoice& choice);
    // Gives `axis` of `pane` the scale and the ticks of `logarithmic`; a
    // linear axis that already is one is left untouched.
    void show_scale(ChartPlot& pane, QCPAxis* axis, bool logarithmic);
    // The X range of the whole data on the X axis's present scale; none without data.
    std::optional<XLimits> x_home() const;
    QString axis_name(const QCPAxis* axis) const;
    void update_notes();
    void place_note(QCustomPlot& pane);
    std::size_t pane_index(const QCustomPlot& pane) const;
    // The user's choice for `axis` of pane `pane`.
    bool& logarithmic(std::size_t pane, const QCPAxis* axis);
    // Whether the X axis is drawn logarithmic: as chosen, unless it is a date-time axis.
    bool x_log() const;

    ChartController& chart_;
    Dialogs& dialogs_;
    const Translator& tr_;
    // The user's scales: the shared X axis, and each pane's left and right value axes.
    bool x_log_ = false;
    std::vector<std::array<bool, 2>> value_log_;
};

} // namespace veltaro::ui
