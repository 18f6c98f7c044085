// Exports from the chart: the picture as PNG, SVG or PDF and the visible data as CSV or xlsx.
#include <QFileInfo>

#include "core/chart/VisibleDataTable.h"
#include "core/data/TableWriter.h"
#include "core/timeline/RangeValueError.h"
#include "ui/FailureText.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartController.h"
#include "ui/chart/ChartFigure.h"

namespace veltaro::ui {

// Writes the chart to disk, either as a picture or as a table of the rows and series in view. Both
// exports check that there is something to write, ask for a path through the same helper, write,
// and then report success in the status line or failure in a dialog. The helper also keeps the
// folder that the next dialog starts in, which comparing with a file uses too. An empty path means
// that nothing was chosen and ends the export quietly.
QString VeltaroApp::_export_stem(const char* fallback) const {
    // completeBaseName drops only the last suffix: run.01.csv gives run.01. An empty path gives an
    // empty stem, and so the fallback.
    QString stem = QFileInfo(QString::fromStdString(load_.path())).completeBaseName();
    return stem.isEmpty() ? QString(fallback) : stem;
}

QString VeltaroApp::_choose_save_path(const QString& title, const std::vector<FileFilter>& filters,
                                      const QString& default_suffix, const QString& initial_name) {
    QString path = dialogs_->save_file(this, title, filters, default_suffix, initial_name, last_folder_);
    // Called even for an empty path, which _remember_folder ignores, so a dismissed dialog leaves
    // the last folder as it was. Callers must test the returned path themselves.
    _remember_folder(path);
    return path;
}

void VeltaroApp::_remember_folder(const QString& chosen_path) {
    // Keeps the directory without the file name: /data/a/run.png leaves /data/a.
    if (!chosen_path.isEmpty()) last_folder_ = QFileInfo(chosen_path).absolutePath();
}

void VeltaroApp::export_plot_png() { _export_plot_picture("save_png_title"); }

void VeltaroApp::_export_plot_picture(std::string_view title_key) {
    if (!load_.has_data()) {
        dialogs_->info(this, qtr("notice"), qtr("msg_load_file_first"));
        return;
    }
    QString path = _choose_save_path(qtr(title_key),
                                     {{qtr("ft_png"), "*.png"}, {qtr("ft_svg"), "*.svg"}, {qtr("ft_pdf"), "*.pdf"}},
                                     ".png", _export_stem("diagramm") + ".png");
    if (path.isEmpty()) return;
    // The suffix chooses a vector form; any other name is written as a PNG picture.
    const std::string target = path.toStdString();
    try {
        write_chart_figure(chart_->pane_plots(), target, figure_format_of(target).value_or(FigureFormat::Png));
    } catch (const std::exception& e) {
        dialogs_->error(this, qtr("error"), qtr("msg_export_failed", {{"error", e.what()}}));
        return;
    }
    set_status(tr("status_plot_exported", {{"path", path.toStdString()}}));
}

void VeltaroApp::export_visible_plot_data() {
    const ChartController& chart = *chart_;
    // The view is an optional that is dereferenced below, so this check has to come first.
    if (!chart.plotted_view() || chart.curves().empty()) {
        dialogs_->info(this, qtr("notice"), qtr("msg_create_plot_first"));
        return;
    }
    const ActiveView& plotted = *chart.plotted_view();
    const std::vector<PlottedCurve> curves = chart.curves().plotted();
    VisibleExportChoice choice =
        visible_export_choice(plotted, chart.last_plot_columns(), curves, chart.x_is_datetime(), chart.last_plot_x_label());
    // Curves can exist while the choice holds no series to export; that case gets its own message.
    if (choice.series.empty()) {
        dialogs_->info(this, qtr("notice"), qtr("msg_no_visible_series"));
        return;
    }
    // Declared outside the try because both parts are needed later: the rows select what goes into
    // the table, the range text goes into the closing status.
    ZoomMask mask;
    try {
        mask = get_zoom_mask_for_series(plotted.timeline, choice.x_mode, choice.x_label, chart.zoom());
    } catch (const RangeValueError&) {
        // A zoom beyond the writable calendar has no rows to export.
        dialogs_->info(this, qtr("notice"), qtr("msg_no_exportable_data"));
        return;
    }
    Dataset table = visible_data_table(plotted, chart.last_plot_x_label(), choice.series, mask.rows);
    // Checked before the save dialog, so nobody picks a file name for a table without rows.
    if (table.row_count() == 0) {
        dialogs_->info(this, qtr("notice"), qtr("msg_no_exportable_data"));
        return;
    }
    // The proposed name carries no suffix, unlike the picture's: run.csv proposes run_sichtbar,
    // and .csv is handed over separately as the default.
    QString path = _choose_save_path(qtr("save_visible_data_title"),
                                     {{qtr("ft_csv"), "*.csv"}, {qtr("ft_excel"), "*.xlsx"}}, ".csv",
                                     _export_stem("diagramm") + "_sichtbar");
    if (path.isEmpty()) return;
    try {
        write_table(table, path.toStdString(), translator_, "Sichtbare Daten");
    } catch (const std::exception& e) {
        dialogs_->error(this, qtr("error"), failure_text(e, translator_));
        return;
    }
    set_status(tr("status_visible_data_exported",
                  {{"path", path.toStdString()}, {"range", range_text(translator_, mask.range_text)}}));
}

} // namespace veltaro::ui
