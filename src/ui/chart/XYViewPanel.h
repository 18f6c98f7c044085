#pragma once
// The XY view beside the time panes: one numeric column against another over
// the rows the time panes show, coloured by a third on request, with the
// choices above its plot. The pointer over the track marks the row nearest to
// it and reports that row; the row the time panes' readout is at is marked
// here in turn. The window decides which rows it shows; the panel holds its
// choices as column names, never as the combo boxes' texts.
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/chart/XYPlan.h"
#include "core/i18n/Translator.h"
#include "core/timeline/ActiveView.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QCPItemTracer;

namespace veltaro::ui {

class ChartPlot;

class XYViewPanel : public QWidget {
    Q_OBJECT
public:
    // `translator` outlives the panel. The panel starts hidden.
    XYViewPanel(const Translator& translator, QWidget* parent);

    void retranslate();
    // "XY view" as a checkable action: on shows the panel, off hides it.
    QAction* toggle_action() const { return toggle_action_; }

    // The numeric columns the choices offer, in the file's order. A chosen
    // name the new columns have stays chosen; otherwise X and Y are the first
    // two columns other than `time_line` (the time panes' X, which they draw
    // already; it is offered all the same) and there is no colour column.
    void set_columns(const std::vector<std::string>& numeric, const std::string& time_line);
    // The view as chosen now; none while fewer than two columns are offered.
    std::optional<XYView> choice() const;
    // Chooses `view` (a saved one): its names stay chosen for the columns
    // offered next, and are shown at once where the columns offered now have
    // them. Emits nothing; the caller draws.
    void choose(const XYView& view);

    // Draws the chosen view over `rows` (the time panes' visible rows), or an
    // empty view without rows or a choice. Forgets the mark.
    void show_rows(const std::optional<ActiveView>& rows);
    // What the last show_rows drew; none when it drew nothing.
    const std::optional<XYPlan>& plan() const { return plan_; }
    // The Dataset the plan's rows belong to.
    const std::shared_ptr<const Dataset>& source() const { return source_; }
    // Marks the point of Dataset row `row`; none (or a row the view does not
    // show, or one without a point) takes the mark away.
    void mark_row(std::optional<std::size_t> row);
    // The Dataset row marked now; none without a mark.
    std::optional<std::size_t> marked_row() const { return marked_row_; }

    ChartPlot* plot() const { return plot_; }
    QComboBox* x_combo = nullptr;
    QComboBox* y_combo = nullptr;
    // Its first entry is "no colour column".
    QComboBox* colour_combo = nullptr;
    QCheckBox* equal_scales_box = nullptr;

signals:
    // The pointer over the plot is nearest to Dataset row `row`; none once it
    // is near no point or has left the plot.
    void row_hovered(std::optional<std::size_t> row);
    // The user chose other columns or switched equal scales: the view is to be
    // drawn again.
    void choice_changed();
    // The panel was shown or hidden by its action.
    void shown_changed(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString qtr(std::string_view key) const;
    void fill_combos();
    void hover_at(const QPoint& pos);
    void leave();

    const Translator& tr_;
    QAction* toggle_action_ = nullptr;
    QLabel* x_label_ = nullptr;
    QLabel* y_label_ = nullptr;
    QLabel* colour_label_ = nullptr;
    ChartPlot* plot_ = nullptr;
    QCPItemTracer* mark_ = nullptr;
    std::vector<std::string> columns_;
    // The choice by name; kept across files that have the names.
    std::string x_, y_, colour_;
    std::optional<XYPlan> plan_;
    std::shared_ptr<const Dataset> source_;
    std::optional<std::size_t> marked_row_;
    std::optional<QPoint> pending_hover_;
    bool hover_pending_ = false;
    // The plot area the equal scales were last fitted to.
    QSize fitted_area_;
};

} // namespace veltaro::ui
