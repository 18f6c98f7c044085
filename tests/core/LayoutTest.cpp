/*
 * Checks the saved view of a chart: fitting a Layout to the columns of an opened file, finding the
 * alignment for a run, and writing, reading and checking the JSON that stores it. sample_layout()
 * supplies a filled Layout for the fit, alignment and round-trip tests, while message_of() turns a
 * parse into its error text for a table of broken documents. Fitting reports lacking names and
 * goes on; reading stops with a VeltaroError that names the document and the reason.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Error.h"
#include "core/layout/Layout.h"
#include "core/layout/LayoutFile.h"
#include "support/TempDir.h"

using namespace veltaro;

namespace {

using Names = std::vector<std::string>;

// "Höhe" stands both in a pane and in the XY view, which lets the fit test see that a name lacking
// twice is listed once. The alignments include both triggers and an offset, so the round trip
// covers the fields of each.
Layout sample_layout() {
    Layout l;
    l.x = "Time_s";
    l.chart.panes = {Pane{{{"U Bat", AxisSide::Left}, {"P (W)", AxisSide::Right}}}, Pane{{{"Höhe", AxisSide::Left}}}};
    l.chart.xy = XYView{"Lon", "Lat", std::string("Höhe"), true};
    l.channels = {{"P (W)", "[U Bat] * [I]"}};
    l.alignment = RunAlignment{AlignMode::Trigger, 0.0, "[I] > 5", TriggerEdge::Falling};
    l.runs = {{"gestern.csv", RunAlignment{AlignMode::Offset, 3.25, "", TriggerEdge::Rising}},
              {"prüfstand.log", RunAlignment{AlignMode::Trigger, 0.0, "[Current] > 5", TriggerEdge::Rising}}};
    l.cursors = true;
    return l;
}

// Returns "read" when the document is accepted, so a case that parses against expectation fails
// with a readable difference.
std::string message_of(const std::string& bytes, const Translator& t) {
    try {
        parse_layout(bytes, "view.json", t);
    } catch (const VeltaroError& e) {
        return e.what();
    }
    return "read";
}

} // namespace

TEST(Layout, FitsAFileAndListsEveryNameItLacks) {
    const Layout l = sample_layout();
    LayoutFit all = fit_layout(l, {"Time_s", "[Index] Zeilennummer"}, {"Time_s", "U Bat", "I", "P (W)", "Höhe", "Lon", "Lat"});
    EXPECT_EQ(all.x, "Time_s");
    EXPECT_FALSE(all.x_missing);
    EXPECT_EQ(all.chart, l.chart);
    EXPECT_EQ(all.selected, (Names{"U Bat", "P (W)", "Höhe"}));
    EXPECT_TRUE(all.missing.empty());

    // No X of that name, no "Höhe": its pane goes, the XY view too, and both are said.
    LayoutFit some = fit_layout(l, {"Zeit"}, {"U Bat", "P (W)", "Lon", "Lat"});
    EXPECT_EQ(some.x, std::nullopt);
    EXPECT_TRUE(some.x_missing);
    // The second pane held nothing but "Höhe" and goes, while the first keeps both curves with
    // their axes.
    EXPECT_EQ(some.chart.panes.size(), 1u);
    EXPECT_EQ(some.chart.panes[0].curves[1], (CurveSlot{"P (W)", AxisSide::Right}));
    EXPECT_FALSE(some.chart.xy);
    EXPECT_EQ(some.missing, (Names{"Höhe"})) << "a name is listed once";

    LayoutFit none = fit_layout(l, {}, {});
    EXPECT_EQ(none.chart.panes.size(), 1u) << "the top pane stays";
    // Curve names come first, in pane order, then what the XY view adds. The X name is not among
    // them: its absence is told by x_missing.
    EXPECT_EQ(none.missing, (Names{"U Bat", "P (W)", "Höhe", "Lon", "Lat"}));

    Layout plain;
    LayoutFit fresh = fit_layout(plain, {"Time_s"}, {"A"});
    EXPECT_EQ(fresh.x, std::nullopt) << "no X named: the load's own choice stays";
    EXPECT_FALSE(fresh.x_missing);
}

TEST(Layout, GivesEachRunItsOwnAlignmentElseTheOneForAll) {
    Layout l = sample_layout();
    // A run is looked up by its name first; "anders.csv" has no entry and takes the layout's
    // alignment, or none once that is reset.
    EXPECT_EQ(alignment_for_run(l, "gestern.csv"), l.runs[0].alignment);
    EXPECT_EQ(alignment_for_run(l, "prüfstand.log"), l.runs[1].alignment);
    EXPECT_EQ(alignment_for_run(l, "anders.csv"), l.alignment);
    // Lists stored runs that are not among the open ones; an open run without an entry, like
    // "anders.csv", is not mentioned.
    EXPECT_EQ(runs_not_open(l, {"anders.csv", "prüfstand.log"}), (Names{"gestern.csv"}));
    l.alignment.reset();
    EXPECT_EQ(alignment_for_run(l, "anders.csv"), std::nullopt) << "the run keeps its own";
}

TEST(Layout, WritesAndReadsBackWhatItHolds) {
    test::TempDir dir;
    const Translator de("de");
    const std::string path = (std::filesystem::path(layouts_folder_beside((dir.path() / "veltaro.db").string())) /
                              "flug.json").string();
    EXPECT_EQ(path, (dir.path() / "layouts" / "flug.json").string());
    // The test makes no layouts folder itself. The empty layout is written over the first file, so
    // nothing of the longer one may be left behind.
    for (const Layout& l : {sample_layout(), Layout{}}) {
        write_layout_file(path, l, de);
        EXPECT_EQ(read_layout_file(path, de), l);
    }
    Layout offset;
    offset.alignment = RunAlignment{AlignMode::Offset, -2.5, "", TriggerEdge::Rising};
    EXPECT_EQ(parse_layout(layout_json(offset), "x.json", de), offset);
    // Unknown entries (a later version's) are passed over.
    EXPECT_EQ(parse_layout(R"({"veltaro_layout": 1, "theme": "dark"})", "x.json", de), Layout{});
}

TEST(Layout, AFileFromElsewhereIsCheckedEntryByEntry) {
    const Translator en("en");
    const std::string prefix = "The view view.json cannot be read: ";
    struct Case { std::string bytes; std::string reason; };
    // A reason gives the path of the entry at fault, with list positions from 0. A missing channel
    // and an empty one give the same reason, and the mode "trigger" requires a trigger entry. A
    // document without veltaro_layout, or with 2 in it, is not taken for a view.
    const Case cases[] = {
        {"{\"veltaro_layout\": 1, ", "it is not a JSON document"},
        {"\xff\xfe{}", "it is not a JSON document"},
        {"[1, 2]", "it is not a Veltaro view"},
        {R"({"channels": []})", "it is not a Veltaro view"},
        {R"({"veltaro_layout": 2})", "it is not a Veltaro view"},
        {R"({"veltaro_layout": 1, "x": 5})", "the entry x is not valid"},
        {R"({"veltaro_layout": 1, "panes": {}})", "the entry panes is not valid"},
        {R"({"veltaro_layout": 1, "panes": [7]})", "the entry panes[0] is not valid"},
        {R"({"veltaro_layout": 1, "panes": [{"curves": [{"axis": "left"}]}]})",
         "the entry panes[0].curves[0].channel is not valid"},
        {R"({"veltaro_layout": 1, "panes": [{"curves": [{"channel": ""}]}]})",
         "the entry panes[0].curves[0].channel is not valid"},
        {R"({"veltaro_layout": 1, "panes": [{"curves": [{"channel": "A", "axis": "top"}]}]})",
         "the entry panes[0].curves[0].axis is not valid"},
        {R"({"veltaro_layout": 1, "xy": {"x": "A"}})", "the entry xy.y is not valid"},
        {R"({"veltaro_layout": 1, "channels": [{"name": "P", "expression": 3}]})",
         "the entry channels[0].expression is not valid"},
        {R"({"veltaro_layout": 1, "alignment": {"mode": "sideways"}})", "the entry alignment.mode is not valid"},
        {R"({"veltaro_layout": 1, "runs": [{"run": "a.csv"}]})", "the entry runs[0].alignment is not valid"},
        {R"({"veltaro_layout": 1, "runs": [{"run": "a.csv", "alignment": {"mode": "trigger"}}]})",
         "the entry runs[0].alignment.trigger is not valid"},
        {R"({"veltaro_layout": 1, "runs": [{"run": "", "alignment": {"mode": "start"}}]})",
         "the entry runs[0].run is not valid"},
        {R"({"veltaro_layout": 1, "runs": {}})", "the entry runs is not valid"},
        {R"({"veltaro_layout": 1, "alignment": {"mode": "trigger"}})", "the entry alignment.trigger is not valid"},
        {R"({"veltaro_layout": 1, "alignment": {"mode": "offset", "offset_seconds": "1"}})",
         "the entry alignment.offset_seconds is not valid"},
        {R"({"veltaro_layout": 1, "cursors": "on"})", "the entry cursors is not valid"},
    };
    for (const Case& c : cases) EXPECT_EQ(message_of(c.bytes, en), prefix + c.reason) << c.bytes;

    // More panes than a chart lays out, and a nesting deeper than any view.
    std::string panes = R"({"veltaro_layout": 1, "panes": [)";
    // The loop includes LAYOUT_MAX_PANES itself, which makes one pane more than the bound. The
    // reason names panes as a whole and not a single pane, because the count is what fails.
    for (std::size_t i = 0; i <= LAYOUT_MAX_PANES; ++i) panes += std::string(i ? "," : "") + "{}";
    EXPECT_EQ(message_of(panes + "]}", en), prefix + "the entry panes is not valid");
    // The brackets balance, so this is well-formed JSON and the reason must be about x. Code that
    // recursed once per level could run out of stack here.
    const std::string deep = R"({"veltaro_layout": 1, "x": )" + std::string(200000, '[') + std::string(200000, ']') + "}";
    EXPECT_EQ(message_of(deep, en), prefix + "the entry x is not valid");
}

TEST(Layout, AFileTooLargeOrMissingIsRefusedWithItsReason) {
    test::TempDir dir;
    const Translator en("en");
    // One byte past the bound. Spaces alone are no JSON document either, so the size message shows
    // that the length is checked before the text is judged.
    const std::string big = dir.write("big.json", std::string(LAYOUT_MAX_BYTES + 1, ' '));
    try {
        read_layout_file(big, en);
        ADD_FAILURE() << "a file past the bound reads";
    } catch (const VeltaroError& e) {
        EXPECT_EQ(std::string(e.what()), "The view " + big + " cannot be read: the file is larger than 1048576 bytes");
    }
    const std::string gone = (dir.path() / "gone.json").string();
    try {
        read_layout_file(gone, en);
        ADD_FAILURE() << "a missing file reads";
    } catch (const VeltaroError& e) {
        EXPECT_EQ(std::string(e.what()), "The view " + gone + " cannot be read: No such file or directory");
    }
    try {
        // A folder must fail as a VeltaroError too, but its text is not compared.
        read_layout_file(dir.path().string(), en);
        ADD_FAILURE() << "a folder reads";
    } catch (const VeltaroError&) {
    }
}
