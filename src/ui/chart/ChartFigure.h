#pragma once
// The chart written to a picture file: PNG, SVG or PDF, chosen by the file's
// suffix. The window's export and `veltaro-cli plot` write through here, so a
// script gets the very figure the window saves.
#include <QSize>
#include <optional>
#include <span>
#include <string>

namespace veltaro::ui {

class ChartPlot;

enum class FigureFormat { Png, Svg, Pdf };

// The format a path's suffix names (".png", ".svg", ".pdf", in any case);
// none for any other suffix.
std::optional<FigureFormat> figure_format_of(const std::string& path);

// Gives a plot drawn for a figure alone, never shown, the size `size` and
// lays it out at it: a widget never shown gets no resize event, so its plot
// would be laid out at its first size, and the figure, at its own, would find
// nothing of what the drawings before it worked out for their layout.
void size_for_figure(ChartPlot& plot, QSize size);

// Writes the plot's figure to `path` in `format`: the PNG is the exported
// picture (ChartPlot::figure_image), the vector forms the same figure at its
// natural size. With `size` (pixels at 150 dpi) the figure takes that size
// instead and is not cut. The target changes only when the whole file is
// written; a failure throws std::runtime_error naming the path and the cause.
void write_chart_figure(ChartPlot& plot, const std::string& path, FigureFormat format,
                        const std::optional<QSize>& size = std::nullopt);
// The same for the panes of a stack, top first, drawn one under the other in
// the figure's size, each pane an equal share of its height. One plot is
// exactly the figure above.
void write_chart_figure(std::span<ChartPlot* const> plots, const std::string& path, FigureFormat format,
                        const std::optional<QSize>& size = std::nullopt);
// The bytes write_chart_figure writes, for a caller that draws the plots no
// more: they are left laid out at the figure's size, not drawn again for
// their widgets. Throws std::runtime_error when the picture cannot be made.
QByteArray chart_figure_bytes(std::span<ChartPlot* const> plots, FigureFormat format,
                              const std::optional<QSize>& size = std::nullopt);

} // namespace veltaro::ui
