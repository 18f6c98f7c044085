#include "ui/chart/ChartFigure.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>
#include <stdexcept>

#include "core/data/AtomicFile.h"
#include "core/data/TextCase.h"
#include "ui/chart/ChartPlot.h"

namespace veltaro::ui {

namespace {

// The picture is drawn at 1.5 device pixels per layout pixel: 150 dpi over a
// figure laid out at 100 dpi, as the window's PNG export.
constexpr double PIXELS_PER_POINT = 1.5;

QSize layout_size(const std::optional<QSize>& size) {
    if (!size) return ChartPlot::FIGURE_SIZE;
    return QSize(int(std::ceil(size->width() / PIXELS_PER_POINT)), int(std::ceil(size->height() / PIXELS_PER_POINT)));
}

QByteArray png_bytes(ChartPlot& plot, const std::optional<QSize>& size) {
    QImage image;
    if (!size) {
        image = plot.figure_image();
    } else {
        const QSize layout = layout_size(size);
        // Rounded up and cut back, so the picture has exactly the asked pixels.
        image = plot.picture(layout, PIXELS_PER_POINT).copy(0, 0, size->width(), size->height());
        image.setDotsPerMeterX(int(150 / 0.0254));
        image.setDotsPerMeterY(int(150 / 0.0254));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) throw std::runtime_error("the PNG picture could not be encoded");
    return bytes;
}

QByteArray svg_bytes(ChartPlot& plot, const std::optional<QSize>& size) {
    const QSize layout = layout_size(size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(layout);
    svg.setViewBox(QRect(QPoint(0, 0), layout));
    svg.setTitle(plot.title_text());
    QCPPainter painter;
    if (!painter.begin(&svg)) throw std::runtime_error("the SVG picture could not be started");
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    plot.toPainter(&painter, layout.width(), layout.height());
    painter.end();
    return bytes;
}

// Qt's PDF writer reports no failed write, and opened by name it would take a
// file name that is not UTF-8 for another one: it writes into memory, and the
// bytes reach the file as those of the other forms do. The page is the layout
// in points, drawn at the screen's resolution as QCustomPlot's own PDF export
// draws it, so the figure is the one that export wrote.
QByteArray pdf_bytes(ChartPlot& plot, const std::optional<QSize>& size) {
    const QSize layout = layout_size(size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setCreator("Veltaro");
    pdf.setTitle(plot.title_text());
    pdf.setResolution(plot.logicalDpiY());
    QPageLayout page(QPageSize(QSizeF(layout), QPageSize::Point, QString(), QPageSize::ExactMatch),
                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    page.setMode(QPageLayout::FullPageMode);
    pdf.setPageLayout(page);
    QCPPainter painter;
    if (!painter.begin(&pdf)) throw std::runtime_error("the PDF could not be started");
    plot.paint_page(painter, layout);
    painter.end();
    return bytes;
}

} // namespace

std::optional<FigureFormat> figure_format_of(const std::string& path) {
    const std::string lower = ascii_lower(path);
    if (lower.ends_with(".png")) return FigureFormat::Png;
    if (lower.ends_with(".svg")) return FigureFormat::Svg;
    if (lower.ends_with(".pdf")) return FigureFormat::Pdf;
    return std::nullopt;
}

void write_chart_figure(ChartPlot& plot, const std::string& path, FigureFormat format,
                        const std::optional<QSize>& size) {
    // A figure lays the plot out at its own size and leaves it so: a pointer
    // over the window's chart would be read against the figure's axes until
    // the next drawing. The plot is laid out and drawn for its widget again
    // however the writing ends.
    struct RestoreLayout {
        ChartPlot& plot;
        ~RestoreLayout() { plot.replot(QCustomPlot::rpImmediateRefresh); }
    } restore{plot};
    AtomicFile file(path);
    QByteArray bytes;
    switch (format) {
    case FigureFormat::Png: bytes = png_bytes(plot, size); break;
    case FigureFormat::Svg: bytes = svg_bytes(plot, size); break;
    case FigureFormat::Pdf: bytes = pdf_bytes(plot, size); break;
    }
    file.write(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    file.commit();
}

} // namespace veltaro::ui
