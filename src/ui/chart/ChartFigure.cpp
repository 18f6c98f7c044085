#include "ui/chart/ChartFigure.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cassert>
#include <cmath>
#include <stdexcept>
#include <vector>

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

// Where each pane of a stack laid out at `layout` lies: equal shares of the
// height, top first, the rest of the division to the lowest pane. One plot
// takes the whole layout.
std::vector<QRect> pane_areas(QSize layout, std::size_t panes) {
    assert(panes > 0);
    const int share = layout.height() / int(panes);
    std::vector<QRect> areas;
    for (std::size_t k = 0; k < panes; ++k) {
        const bool lowest = k + 1 == panes;
        const int height = lowest ? layout.height() - share * int(k) : share;
        areas.emplace_back(0, share * int(k), layout.width(), height);
    }
    return areas;
}

QByteArray png_of(QImage image) {
    image.setDotsPerMeterX(int(150 / 0.0254));
    image.setDotsPerMeterY(int(150 / 0.0254));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) throw std::runtime_error("the PNG picture could not be encoded");
    return bytes;
}

QByteArray png_bytes(std::span<ChartPlot* const> plots, const std::optional<QSize>& size) {
    if (plots.size() == 1 && !size) return png_of(plots.front()->figure_image());
    const QSize layout = layout_size(size);
    QImage image;
    if (plots.size() == 1) {
        image = plots.front()->picture(layout, PIXELS_PER_POINT);
    } else {
        image = QImage(qRound(PIXELS_PER_POINT * layout.width()), qRound(PIXELS_PER_POINT * layout.height()),
                       QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const std::vector<QRect> areas = pane_areas(layout, plots.size());
        for (std::size_t k = 0; k < plots.size(); ++k)
            painter.drawImage(0, qRound(PIXELS_PER_POINT * areas[k].top()),
                              plots[k]->picture(areas[k].size(), PIXELS_PER_POINT));
    }
    // Rounded up and cut back, so the picture has exactly the asked pixels.
    if (size) return png_of(image.copy(0, 0, size->width(), size->height()));
    return png_of(tight_picture(image, qRgb(255, 255, 255)));
}

QByteArray svg_bytes(std::span<ChartPlot* const> plots, const std::optional<QSize>& size) {
    const QSize layout = layout_size(size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(layout);
    svg.setViewBox(QRect(QPoint(0, 0), layout));
    svg.setTitle(plots.front()->title_text());
    QCPPainter painter;
    if (!painter.begin(&svg)) throw std::runtime_error("the SVG picture could not be started");
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    const std::vector<QRect> areas = pane_areas(layout, plots.size());
    for (std::size_t k = 0; k < plots.size(); ++k) {
        painter.save();
        painter.translate(0, areas[k].top());
        plots[k]->toPainter(&painter, areas[k].width(), areas[k].height());
        painter.restore();
    }
    painter.end();
    return bytes;
}

// Qt's PDF writer reports no failed write, and opened by name it would take a
// file name that is not UTF-8 for another one: it writes into memory, and the
// bytes reach the file as those of the other forms do. The page is the layout
// in points, drawn at the screen's resolution as QCustomPlot's own PDF export
// draws it, so the figure is the one that export wrote.
QByteArray pdf_bytes(std::span<ChartPlot* const> plots, const std::optional<QSize>& size) {
    const QSize layout = layout_size(size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setCreator("Veltaro");
    pdf.setTitle(plots.front()->title_text());
    pdf.setResolution(plots.front()->logicalDpiY());
    QPageLayout page(QPageSize(QSizeF(layout), QPageSize::Point, QString(), QPageSize::ExactMatch),
                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    page.setMode(QPageLayout::FullPageMode);
    pdf.setPageLayout(page);
    QCPPainter painter;
    if (!painter.begin(&pdf)) throw std::runtime_error("the PDF could not be started");
    const std::vector<QRect> areas = pane_areas(layout, plots.size());
    for (std::size_t k = 0; k < plots.size(); ++k) plots[k]->paint_page(painter, areas[k], layout);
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

void size_for_figure(ChartPlot& plot, QSize size) {
    plot.resize(size);
    plot.setViewport(plot.rect());
}

void write_chart_figure(ChartPlot& plot, const std::string& path, FigureFormat format,
                        const std::optional<QSize>& size) {
    ChartPlot* const one[] = {&plot};
    write_chart_figure(one, path, format, size);
}

QByteArray chart_figure_bytes(std::span<ChartPlot* const> plots, FigureFormat format, const std::optional<QSize>& size) {
    assert(!plots.empty());
    switch (format) {
    case FigureFormat::Png: return png_bytes(plots, size);
    case FigureFormat::Svg: return svg_bytes(plots, size);
    case FigureFormat::Pdf: return pdf_bytes(plots, size);
    }
    return {};
}

void write_chart_figure(std::span<ChartPlot* const> plots, const std::string& path, FigureFormat format,
                        const std::optional<QSize>& size) {
    assert(!plots.empty());
    // A figure lays the plots out at its own size and leaves them so: a
    // pointer over the window's chart would be read against the figure's
    // axes until the next drawing. The plots are laid out and drawn for
    // their widgets again however the writing ends.
    struct RestoreLayout {
        std::span<ChartPlot* const> plots;
        ~RestoreLayout() {
            for (ChartPlot* plot : plots) plot->replot(QCustomPlot::rpImmediateRefresh);
        }
    } restore{plots};
    AtomicFile file(path);
    const QByteArray bytes = chart_figure_bytes(plots, format, size);
    file.write(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    file.commit();
}

} // namespace veltaro::ui
