#include "ui/chart/ChartFigure.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cassert>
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

// The height of each pane of a stack laid out `total` high: equal shares,
// the rest of the division to the lowest pane.
std::vector<int> pane_heights(int total, std::size_t panes) {
    std::vector<int> heights(panes, total / int(panes));
    heights.back() += total % int(panes);
    return heights;
}

// The panes drawn one under the other into `painter`, laid out at `layout`.
void paint_stack(QCPPainter& painter, std::span<ChartPlot* const> plots, QSize layout) {
    int top = 0;
    const std::vector<int> heights = pane_heights(layout.height(), plots.size());
    for (std::size_t k = 0; k < plots.size(); ++k) {
        painter.save();
        painter.translate(0, top);
        plots[k]->toPainter(&painter, layout.width(), heights[k]);
        painter.restore();
        top += heights[k];
    }
}

QByteArray stack_png_bytes(std::span<ChartPlot* const> plots, const std::optional<QSize>& size) {
    const QSize layout = layout_size(size);
    QImage image(qRound(PIXELS_PER_POINT * layout.width()), qRound(PIXELS_PER_POINT * layout.height()),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        int top = 0;
        const std::vector<int> heights = pane_heights(layout.height(), plots.size());
        for (std::size_t k = 0; k < plots.size(); ++k) {
            painter.drawImage(0, qRound(PIXELS_PER_POINT * top),
                              plots[k]->picture(QSize(layout.width(), heights[k]), PIXELS_PER_POINT));
            top += heights[k];
        }
    }
    image = size ? image.copy(0, 0, size->width(), size->height()) : tight_picture(image, qRgb(255, 255, 255));
    image.setDotsPerMeterX(int(150 / 0.0254));
    image.setDotsPerMeterY(int(150 / 0.0254));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) throw std::runtime_error("the PNG picture could not be encoded");
    return bytes;
}

QByteArray stack_svg_bytes(std::span<ChartPlot* const> plots, const std::optional<QSize>& size) {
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
    paint_stack(painter, plots, layout);
    painter.end();
    return bytes;
}

void write_stack_pdf(std::span<ChartPlot* const> plots, const std::string& path, const std::optional<QSize>& size) {
    const QSize layout = layout_size(size);
    QPdfWriter pdf(QString::fromStdString(path));
    pdf.setCreator("Veltaro");
    pdf.setTitle(plots.front()->title_text());
    pdf.setResolution(72);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(QPageSize(QSizeF(layout), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QCPPainter painter;
    if (!painter.begin(&pdf)) throw std::runtime_error(path + ": the PDF could not be written");
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    paint_stack(painter, plots, layout);
    painter.end();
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
    switch (format) {
    case FigureFormat::Png: {
        const QByteArray bytes = png_bytes(plot, size);
        file.write(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        break;
    }
    case FigureFormat::Svg: {
        const QByteArray bytes = svg_bytes(plot, size);
        file.write(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        break;
    }
    case FigureFormat::Pdf: {
        // The PDF writer opens its file by name: it writes the temporary file,
        // which then moves into place like the others.
        const QSize layout = layout_size(size);
        if (!plot.savePdf(QString::fromStdString(file.temp_path()), layout.width(), layout.height(),
                          QCP::epAllowCosmetic, "Veltaro", plot.title_text()))
            throw std::runtime_error(path + ": the PDF could not be written");
        break;
    }
    }
    file.commit();
}

void write_chart_figure(std::span<ChartPlot* const> plots, const std::string& path, FigureFormat format,
                        const std::optional<QSize>& size) {
    assert(!plots.empty());
    if (plots.size() == 1) {
        write_chart_figure(*plots.front(), path, format, size);
        return;
    }
    struct RestoreLayout {
        std::span<ChartPlot* const> plots;
        ~RestoreLayout() {
            for (ChartPlot* plot : plots) plot->replot(QCustomPlot::rpImmediateRefresh);
        }
    } restore{plots};
    AtomicFile file(path);
    switch (format) {
    case FigureFormat::Png: {
        const QByteArray bytes = stack_png_bytes(plots, size);
        file.write(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        break;
    }
    case FigureFormat::Svg: {
        const QByteArray bytes = stack_svg_bytes(plots, size);
        file.write(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        break;
    }
    case FigureFormat::Pdf: write_stack_pdf(plots, file.temp_path(), size); break;
    }
    file.commit();
}

} // namespace veltaro::ui
