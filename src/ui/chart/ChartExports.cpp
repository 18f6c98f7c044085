// Exports from the chart: the picture as PNG and the visible data as CSV or xlsx.
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <qcustomplot.h>

#include "core/chart/VisibleDataTable.h"
#include "core/data/TableWriter.h"
#include "core/timeline/RangeValueError.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartTab.h"

namespace veltaro::ui {

namespace {
// The figure is 10 x 7 inches; at 150 dpi that is 1500 x 1050 pixels.
constexpr int FIGURE_WIDTH = 1000, FIGURE_HEIGHT = 700;
// The scale multiplies the pixel size, 1000 x 1.5 = 1500 by 700 x 1.5 = 1050, and enlarges text
// and lines along with it.
constexpr double PNG_SCALE = 1.5;
constexpr int TIGHT_PAD = 15; // 0.1 inch at 150 dpi

// The picture cut to what is drawn on it, with a small margin.
QImage tight(const QImage& image, QRgb background) {
    // The bounds start inside out, so the first differing pixel sets all four. If none differs,
    // `right` stays -1 and the picture is returned uncut.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a line as QRgb values needs 32 bits per pixel, so the caller converts to
        // Format_RGB32 first.
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the top byte, so only red, green and blue are compared.
            if ((line[x] & 0xffffff) == (background & 0xffffff)) continue;
            left = std::min(left, x); right = std::max(right, x);
            top = std::min(top, y); bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return image;
    // The margin may reach past the picture: a left edge at 5 becomes -10, and the intersection
    // brings it back to 0. Without that, copy() would add pixels from outside the image.
    QRect box = QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-TIGHT_PAD, -TIGHT_PAD, TIGHT_PAD, TIGHT_PAD);
    return image.copy(box.intersected(image.rect()));
}
} // namespace

QString VeltaroApp::_export_stem(const char* fallback) const {
    // Only the last suffix is dropped, so "run.a.csv" gives "run.a". With no current file the stem
    // is empty and the fallback is used.
    QString stem = QFileInfo(QString::fromStdString(current_file)).completeBaseName();
    return stem.isEmpty() ? QString(fallback) : stem;
}

void VeltaroApp::export_plot_png() {
    if (!df) {
        dialogs_->info(this, qtr("notice"), qtr("msg_load_file_first"));
        return;
    }
    QString path = dialogs_->save_file(this, qtr("save_png_title"), {{qtr("ft_png"), "*.png"}}, ".png",
                                       _export_stem("diagramm") + ".png");
    if (path.isEmpty()) return;
    QCustomPlot* plot = chart_tab->plot;
    // The plot is rendered at the fixed figure size, so the picture does not depend on how large
    // the window is.
    QImage image = plot->toPixmap(FIGURE_WIDTH, FIGURE_HEIGHT, PNG_SCALE).toImage().convertToFormat(QImage::Format_RGB32);
    // Without a background pixmap white counts as empty; otherwise the colour of the top left
    // pixel does.
    QImage cut = tight(image, plot->background().isNull() ? qRgb(255, 255, 255) : image.pixel(0, 0));
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // export leaves an existing picture as it was.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        // PNG stores the resolution per metre: 150 / 0.0254 is about 5905.5, cut to 5905.
        cut.setDotsPerMeterX(int(150 / 0.0254));
        cut.setDotsPerMeterY(int(150 / 0.0254));
        // commit() runs only after the image was written in full.
        ok = cut.save(&file, "PNG") && file.commit();
    }
    if (!ok) {
        dialogs_->error(this, qtr("error"), qtr("msg_export_failed", {{"error", file.errorString().toStdString()}}));
        return;
    }
    set_status(tr("status_plot_exported", {{"path", path.toStdString()}}));
}

void VeltaroApp::export_visible_plot_data() {
    if (!_active_plot_view || _plot_line_map.empty()) {
        dialogs_->info(this, qtr("notice"), qtr("msg_create_plot_first"));
        return;
    }
    const ActiveView& plotted = *_active_plot_view;
    std::vector<std::string> visible;
    // The outer loop runs over the drawn names, so the exported columns follow the drawing order
    // and not the order of the map.
    for (const std::string& name : _last_plot_columns) {
        for (auto& [n, graph] : _plot_line_map)
            if (n == name && graph->visible() && plotted.source->find(name)) visible.push_back(name);
    }
    if (visible.empty()) {
        dialogs_->info(this, qtr("notice"), qtr("msg_no_visible_series"));
        return;
    }
    // The date-time flag is tested first; a timeline that is neither date-time nor numeric is
    // masked by row index.
    std::string mode = _current_x_is_datetime ? "datetime" : (plotted.timeline.is_numeric() ? "numeric" : "index");
    // The substitute name is used only for the mask. The table below gets the label as it is, even
    // when empty.
    std::string x_name = _last_plot_x_label.empty() ? "Timeline" : _last_plot_x_label;
    ZoomMask mask;
    try {
        mask = get_zoom_mask_for_series(plotted.timeline, mode, x_name, _chart_zoom());
    } catch (const RangeValueError&) {
        // A zoom beyond the writable calendar has no rows to export.
        dialogs_->info(this, qtr("notice"), qtr("msg_no_exportable_data"));
        return;
    }
    Dataset table = visible_data_table(plotted, _last_plot_x_label, visible, mask.rows);
    // Tested before the save dialog, so the user is not asked for a file name when there is
    // nothing to write.
    if (table.row_count() == 0) {
        dialogs_->info(this, qtr("notice"), qtr("msg_no_exportable_data"));
        return;
    }
    QString path = dialogs_->save_file(this, qtr("save_visible_data_title"),
                                       {{qtr("ft_csv"), "*.csv"}, {qtr("ft_excel"), "*.xlsx"}}, ".csv",
                                       _export_stem("diagramm") + "_sichtbar");
    if (path.isEmpty()) return;
    try {
        // Write errors arrive as exceptions, and their text is shown as it comes.
        write_table(table, path.toStdString(), translator_, "Sichtbare Daten");
    } catch (const std::exception& e) {
        dialogs_->error(this, qtr("error"), QString::fromStdString(e.what()));
        return;
    }
    // The range is taken from the mask that picked the rows, so the message names what was
    // exported.
    set_status(tr("status_visible_data_exported",
                  {{"path", path.toStdString()}, {"range", range_text(translator_, mask.range_text)}}));
}

} // namespace veltaro::ui
