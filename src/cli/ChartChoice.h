#pragma once
// What the chart shows right after a file is opened, chosen on the command
// line: the X axis, the Y columns and a zoom, for every subcommand that
// reports what the window would show.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/channels/ChannelDefinition.h"
#include "core/chart/ChartPlan.h"
#include "core/data/Dataset.h"
#include "core/data/FileMeta.h"
#include "core/data/ImportSettings.h"
#include "core/i18n/Translator.h"
#include "core/layout/Layout.h"
#include "core/timeline/ActiveView.h"
#include "core/timeline/TimelineCandidates.h"
#include "core/timeline/Zoom.h"

namespace veltaro::cli {

struct ChartOptions {
    std::string lang = "de";
    std::optional<std::string> x_label;   // --x: the preselected time line when absent
    std::vector<std::string> y_names;     // --y, repeatable: the two defaults when absent
    std::vector<std::string> also_y;      // selected besides --y or the defaults (plot's --right)
    std::optional<std::string> range;     // --range LEFT:RIGHT: the full range when absent
    ImportSettings import;                // --sheet, --separator, ...: as detected when absent
    std::vector<ChannelDefinition> channels;  // --channel NAME=EXPRESSION, repeatable: derived columns
    // --layout FILE: a saved view, which fills in what the other options leave open.
    std::optional<std::string> layout;
};

// Takes the option at args[i] (and its value, advancing i) when it is one of
// --lang, --x, --y, --range, --channel, --layout or an import option (ImportOptions.h);
// false for any other argument.
bool take_chart_option(const std::vector<std::string>& args, std::size_t& i, ChartOptions& out);
// Any argument that no option took: an unknown option or a second FILE is a
// usage error, else it is the FILE.
void take_file_argument(const std::string& arg, std::optional<std::string>& file);

struct ChartChoice {
    std::string x;                      // the X combo's text
    std::vector<std::string> selected;  // the selected Y columns, in list order
    std::size_t curves = 0;             // curves the redraw draws
    ChartZoom zoom;                     // the chart's zoom as the range refresh reads it
    std::optional<XLimits> visible;     // the x-limits --range asks for; none for the full range
};

// The chart after opening `file` as `data`: the chosen X axis, the Y selection
// and the zoom to the given range. Fails with a VeltaroError for an X label
// that names no time line, a Y name that is not in the Y list, or a range that
// does not read on that axis, has a limit that is not finite, or runs
// backwards (the chart's zoom never does). A range of zero width is widened
// as the chart widens a single point.
ChartChoice chart_after_load(const std::shared_ptr<const Dataset>& data, const TimelineCandidates& candidates,
                             const ChartOptions& options, const std::string& file);

// What of an opened file stays besides the chart choice.
enum class KeptData {
    Whole,  // every column and time line: the table and the overview read them
    // What the chart draws and no more: its time line, the selected columns and
    // the ones named besides, with the view and plan of the chart after the
    // load. A drawing of a large file then never holds the columns it does not
    // draw next to the curves it does.
    Drawn,
};

// A file read as the window reads it, with the chart the options choose.
struct OpenedFile {
    Translator tr;
    FileMeta meta;
    std::shared_ptr<const Dataset> data;
    TimelineCandidates candidates;
    ChartChoice chart;
    // KeptData::Drawn only: the chart after the load, over all rows.
    std::optional<ActiveView> view;
    std::optional<ChartPlan> plan;
    // The derived channels computed for the file: the --channel ones, then the layout's.
    std::vector<ChannelDefinition> channels;
    // With --layout: the layout, and how the file takes it.
    std::optional<Layout> layout;
    std::optional<LayoutFit> layout_fit;
};
// A missing FILE is a usage error; read failures are VeltaroErrors. With
// KeptData::Drawn, `data` holds the selected columns and those of `also_kept`
// that the file has, in the file's order, and `candidates` the chosen time
// line alone; the chart choice is the one of the whole file. With --layout,
// its X, channels and curves stand in for --x, --channel and --y left out,
// and what the file lacks of it is said on stderr; an unreadable layout is a
// VeltaroError.
OpenedFile open_with_chart(const std::optional<std::string>& file, const ChartOptions& options,
                           KeptData kept = KeptData::Whole, const std::vector<std::string>& also_kept = {});

} // namespace veltaro::cli
