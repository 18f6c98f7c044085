/*
 * Runs the plot command and checks the pictures and JSON charts it writes. Pictures are checked by
 * their header, their size or the text found in an SVG; exact ranges, colours and point counts are
 * taken from the JSON form. One fixture draws a flight log, and a second builds on it with a table
 * of straight lines whose ranges can be worked out by hand. Failing commands are expected to name
 * the mistake and leave no output. The last tests look at which program links the widgets and
 * compare charts of a wide table with charts of one cut down to the columns used.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/CliRun.h"
#include "support/DatasetsWorkbook.h"
#include "support/FlightLog.h"
#include "support/PlotJson.h"

using veltaro::test::CliRun;
using veltaro::test::read_file;
using veltaro::test::run_cli;

namespace {


// The width and height a PNG file's header gives.
std::pair<std::uint32_t, std::uint32_t> png_size(const std::string& bytes) {
    // Reads four bytes, highest first: 00 00 03 20 is 3 * 256 + 32 = 800. The cast to uint8_t
    // comes first because char may be signed, and a byte from 0x80 up would otherwise fill the
    // upper bits with ones. The caller must make sure that at + 3 is inside the string.
    auto be = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
    };
    // The height ends at byte 23, so 24 bytes must be there before anything is read. The
    // comparison starts at 1 because a PNG file opens with a byte that is no letter. Missing,
    // empty or foreign files give {0, 0}, which no size check accepts.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    return {be(16), be(20)};
}

class PlotCli : public ::testing::Test {
protected:
    veltaro::test::TempDir dir;
    // The failure test depends on this log's extent: its time line must run from 0.0 to 4.9.
    std::string log = dir.write("flight.log", veltaro::test::steady_flight_log(50));
    // Builds a path inside the test's folder and creates nothing; reading one that was not written
    // gives an empty string, which the failure tests use.
    std::string out(const std::string& name) const { return (dir.path() / name).string(); }
};

} // namespace

TEST_F(PlotCli, WritesThePictureTheWindowExports) {
    CliRun png = run_cli(dir, {"plot", log, out("bild.png")});
    ASSERT_EQ(png.exit_code, 0) << png.err;
    auto [w, h] = png_size(read_file(out("bild.png")));
    // 10 x 7 inches at 150 dpi, cut to what is drawn, as the window's export.
    EXPECT_TRUE(w > 1200 && w <= 1500) << w;
    // The upper limits are the uncut figure, 10 * 150 = 1500 and 7 * 150 = 1050; cutting the
    // margins can only take away from that.
    EXPECT_TRUE(h > 800 && h <= 1050) << h;

    // A size given in pixels is met exactly, without the cut that makes the default size vary.
    CliRun sized = run_cli(dir, {"plot", "--size", "800x500", log, out("klein.png")});
    ASSERT_EQ(sized.exit_code, 0) << sized.err;
    EXPECT_EQ(png_size(read_file(out("klein.png"))), (std::pair<std::uint32_t, std::uint32_t>{800, 500}));

    // The capital suffix shows that the format is chosen without regard to case.
    CliRun pdf = run_cli(dir, {"plot", log, out("bild.PDF")});
    ASSERT_EQ(pdf.exit_code, 0) << pdf.err;
    EXPECT_EQ(read_file(out("bild.PDF")).substr(0, 5), "%PDF-");
}

TEST_F(PlotCli, TheSvgHoldsTheCurvesTheLegendAndBothAxes) {
    CliRun svg = run_cli(dir, {"plot", "--right", "Rx | Q (%)", log, out("bild.svg")});
    ASSERT_EQ(svg.exit_code, 0) << svg.err;
    std::string text = read_file(out("bild.svg"));
    ASSERT_NE(text.find("<svg"), std::string::npos);
    // The title, the legend texts, the X title, the left axis's own title and
    // the right axis titled with its curve.
    for (const char* shown : {"flight.log", "Rx | U Rx (V)", "Time_from_start_s", "Wert"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    std::size_t quality = 0;
    // Continues one character after each find, so every occurrence is counted. A count of 1 would
    // mean that either the legend entry or the axis title is missing.
    for (std::size_t at = text.find("Rx | Q (%)"); at != std::string::npos; at = text.find("Rx | Q (%)", at + 1)) ++quality;
    EXPECT_EQ(quality, 2u) << "legend entry and right axis title";
    // A curve may be written as a polyline or as a path, so both are counted. Other shapes can be
    // paths too, hence a lower bound instead of an exact number.
    std::size_t lines = 0;
    for (std::size_t at = text.find("<polyline"); at != std::string::npos; at = text.find("<polyline", at + 1)) ++lines;
    for (std::size_t at = text.find("<path"); at != std::string::npos; at = text.find("<path", at + 1)) ++lines;
    EXPECT_GE(lines, 2u);

    // The language and the choice of Y reach the picture.
    CliRun english = run_cli(dir, {"plot", "--lang", "en", "--y", "Rx | Q (%)", log, out("en.svg")});
    ASSERT_EQ(english.exit_code, 0) << english.err;
    std::string en = read_file(out("en.svg"));
    // "Value" is the English form of the axis title "Wert" looked for above. With one column
    // chosen, the other default curve must be gone.
    EXPECT_NE(en.find("Value"), std::string::npos);
    EXPECT_EQ(en.find("Rx | U Rx (V)"), std::string::npos);
}

TEST_F(PlotCli, AChosenSheetAndRangeArePlotted) {
    std::string book = veltaro::test::write_datasets_xlsx(dir);
    // The title still names the workbook file, while the curve comes from the chosen sheet.
    CliRun svg = run_cli(dir, {"plot", "--sheet", "mtcars", "--y", "hp", "--range", "1:3", book, out("cars.svg")});
    ASSERT_EQ(svg.exit_code, 0) << svg.err;
    std::string text = read_file(out("cars.svg"));
    EXPECT_NE(text.find("hp"), std::string::npos);
    EXPECT_NE(text.find("datasets.xlsx"), std::string::npos);
}

// A curve asked for on the right axis is drawn without its own --y, besides
// the chosen columns or the defaults.
TEST_F(PlotCli, ACurveOnTheRightNeedsNoYOfItsOwn) {
    CliRun chosen = run_cli(dir, {"plot", "--y", "Rx | U Rx (V)", "--right", "Rx | Q (%)", log, out("chosen.svg")});
    ASSERT_EQ(chosen.exit_code, 0) << chosen.err;
    std::string text = read_file(out("chosen.svg"));
    std::size_t quality = 0;
    for (std::size_t at = text.find("Rx | Q (%)"); at != std::string::npos; at = text.find("Rx | Q (%)", at + 1)) ++quality;
    EXPECT_EQ(quality, 2u) << "legend entry and right axis title";
    EXPECT_NE(text.find("Rx | U Rx (V)"), std::string::npos);

    std::string csv = dir.write("drei.csv", "Time_s,Speed,Height,Temp\n0,1,10,20\n1,2,20,21\n2,3,30,22\n");
    // Temp is the third value column, outside the two that are drawn by default, so it appears
    // only because of --right.
    CliRun defaults = run_cli(dir, {"plot", "--right", "Temp", csv, out("drei.svg")});
    ASSERT_EQ(defaults.exit_code, 0) << defaults.err;
    std::string three = read_file(out("drei.svg"));
    for (const char* shown : {"Speed", "Height", "Temp"}) EXPECT_NE(three.find(shown), std::string::npos) << shown;
}

TEST_F(PlotCli, FailuresSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string message;
    };
    // Code 2 marks a command line that cannot be right whatever the file holds, such as a width of
    // 0 or a second output. Code 1 marks requests that need the data or the folder to be refused.
    // The range -3:-3 is allowed in form, since LEFT may equal RIGHT, and fails for lying outside
    // the data.
    const Case cases[] = {
        {{"plot", "--y", "Nope", log, out("a.png")}, 1, "\"Nope\""},
        {{"plot", "--right", "Altitude", log, out("a.png")}, 1, "\"Altitude\""},
        // Time_from_start_s runs from 0: the extent in a form --range reads.
        {{"plot", "--range", "10:20", log, out("a.png")}, 1, "--range 10:20: outside the data, which runs from 0.0 to 4.9"},
        {{"plot", "--range", "-3:-3", log, out("a.png")}, 1, "outside the data"},
        {{"plot", "--range", "4:1", log, out("a.png")}, 1, "--range 4:1: LEFT must not lie beyond RIGHT"},
        {{"plot", "--x", "Nirgends", log, out("a.png")}, 1, "\"Nirgends\""},
        {{"plot", log, out("a.jpg")}, 2, "a.jpg"},
        {{"plot", log}, 2, "OUT"},
        {{"plot", "--size", "0x10", log, out("a.png")}, 2, "--size"},
        {{"plot", "--bunt", log, out("a.png")}, 2, "--bunt"},
        {{"plot", log, out("a.png"), out("b.png")}, 2, "one FILE"},
        {{"plot", out("fehlt.csv"), out("a.png")}, 1, "fehlt.csv"},
        {{"plot", log, out("kein/ordner/a.png")}, 1, "kein/ordner"},
    };
    for (const Case& c : cases) {
        CliRun r = run_cli(dir, c.args);
        // The shortest case is {"plot", log}, so args[1] exists in each.
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args[1] << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Checked once for all cases, so a case that succeeds in writing a.png must not be added to
    // this list.
    EXPECT_TRUE(read_file(out("a.png")).empty()) << "nothing written on failure";
}

namespace {

using Json = nlohmann::json;

// Eleven rows over 0..10 s; every column a straight line, C falling.
std::string lines_csv() {
    // A runs 0 to 10, B 0 to 20 and C 0 to -10. Lon runs 8 to 18, and Lat repeats 47, 48, 49. Word
    // is text, for the refusals. The expected ranges in the tests below are worked out from these,
    // so changing a formula changes them too.
    std::string csv = "Time_s;A;B;C;Lon;Lat;Word\n";
    for (int t = 0; t <= 10; ++t)
        csv += std::to_string(t) + ";" + std::to_string(t) + ";" + std::to_string(2 * t) + ";" + std::to_string(-t) +
               ";" + std::to_string(8 + t) + ";" + std::to_string(47 + t % 3) + ";w\n";
    return csv;
}

// The base fixture is built first, so its folder exists when the table is written into it.
class PlotJson : public PlotCli {
protected:
    std::string csv = dir.write("lines.csv", lines_csv());
    // This member hides the helper of the same name, so the helper must be called by its full
    // name. Each call overwrites chart.json and returns the parsed content.
    Json plot_json(std::vector<std::string> args) {
        return veltaro::test::plot_json(dir, std::move(args), csv, out("chart.json"));
    }
};

} // namespace

TEST_F(PlotJson, OnePaneIsTheWindowsChartAsData) {
    Json j = plot_json({"--right", "B"});
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["title"], "lines.csv");
    EXPECT_EQ(j["x"]["label"], "Time_s");
    EXPECT_EQ(j["x"]["title"], "Zeit (s)");
    ASSERT_EQ(j["panes"].size(), 1u);
    const Json& pane = j["panes"][0];
    EXPECT_EQ(pane["x_range"], Json::array({0.0, 10.0}));
    EXPECT_EQ(pane["left"]["title"], "Wert");
    // The 5 % padding around the values of each axis's curves.
    EXPECT_EQ(pane["left"]["range"], Json::array({-0.5, 10.5}));
    EXPECT_EQ(pane["right"]["title"], "B");
    // B spans 20, so 5 % is 1 on either side; A spans 10 and gets 0.5. Each axis is framed by its
    // own curves alone.
    EXPECT_EQ(pane["right"]["range"], Json::array({-1.0, 21.0}));
    EXPECT_TRUE(pane["legend"].is_string());
    // C is absent because the defaults take the first two value columns, and B was one of them
    // already; --right just moves it to the other side.
    EXPECT_EQ(pane["curves"], Json::parse(R"([{"column":"A","axis":"left","colour":"#1f77b4","points":11},
                                              {"column":"B","axis":"right","colour":"#ff7f0e","points":11}])"));
    EXPECT_TRUE(j["xy"].is_null());
}

TEST_F(PlotJson, TheLegendSpotIsTheOneTheFigureDrawsItAt) {
    // High at both ends, the start lower: in the figure's plot area the
    // legend goes to the upper right. The plots are laid out at the figure's
    // size before the spot is read, not at the size a widget starts with,
    // where the upper left came out.
    std::string csv = "Time_s;A\n";
    // Rows 0 to 19 are 9, rows 170 to 199 are 10 and the rest are 0. The upper right corner
    // therefore has slightly less room above the curve than the upper left, and the outcome
    // depends on the size at layout.
    for (int i = 0; i < 200; ++i) csv += std::to_string(i) + ";" + (i < 20 ? "9" : i >= 170 ? "10" : "0") + "\n";
    const Json j = veltaro::test::plot_json(dir, {}, dir.write("enden.csv", csv), out("enden.json"));
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["panes"][0]["legend"], "upper right");
}

TEST_F(PlotJson, PanesShareTheXRangeAndKeepEachCurvesColour) {
    // The range includes both ends: the rows at 2, 3, 4, 5 and 6 s make the five points expected
    // in each curve.
    Json j = plot_json({"--pane", "A,C", "--pane", "B", "--right", "C", "--range", "2:6"});
    ASSERT_EQ(j["panes"].size(), 2u);
    const Json& top = j["panes"][0];
    const Json& low = j["panes"][1];
    EXPECT_EQ(top["x_range"], Json::array({2.0, 6.0}));
    EXPECT_EQ(low["x_range"], top["x_range"]);
    EXPECT_EQ(top["curves"], Json::parse(R"([{"column":"A","axis":"left","colour":"#1f77b4","points":5},
                                             {"column":"C","axis":"right","colour":"#2ca02c","points":5}])"));
    // C is the only curve on the right of this pane, so the axis carries its name.
    EXPECT_EQ(top["right"]["title"], "C");
    // B is drawn second in list order wherever it is: its colour follows.
    EXPECT_EQ(low["curves"], Json::parse(R"([{"column":"B","axis":"left","colour":"#ff7f0e","points":5}])"));
    EXPECT_TRUE(low["right"].is_null());
    // B has values from 4 to 12 in the visible range, but its axis still covers 0 to 20 with 1 of
    // padding: --range narrows X, not the value axes.
    EXPECT_EQ(low["left"]["range"], Json::array({-1.0, 21.0})) << "the value axes frame all their curve's values";
}

TEST_F(PlotJson, TheXYViewShowsTheRowsOfTheVisibleRange) {
    Json j = plot_json({"--pane", "A", "--xy", "Lon,Lat,C", "--range", "2:6"});
    const Json& xy = j["xy"];
    ASSERT_TRUE(xy.is_object()) << j.dump();
    EXPECT_EQ(xy["x"], "Lon");
    EXPECT_EQ(xy["y"], "Lat");
    EXPECT_EQ(xy["colour"], "C");
    EXPECT_EQ(xy["rows"], 5);
    EXPECT_EQ(xy["points"], 5);
    // C is minus the time, so rows 2 to 6 give -2 down to -6, and the range is stated with the
    // lower value first.
    EXPECT_EQ(xy["colour_range"], Json::array({-6.0, -2.0}));
    // Lon 10..14 padded by 5 %, Lat 47..49.
    EXPECT_EQ(xy["x_range"], Json::array({9.8, 14.2}));
    // Rows 2 to 6 have Lat 49, 47, 48, 49, 47: a span of 2 with 0.1 added at either end.
    EXPECT_EQ(xy["y_range"], Json::array({46.9, 49.1}));

    // Without --range all rows from 0 to 10 s count, and without a third column there is no colour
    // scale.
    Json whole = plot_json({"--xy", "Lon,Lat"});
    EXPECT_EQ(whole["xy"]["rows"], 11);
    EXPECT_TRUE(whole["xy"]["colour"].is_null());
    EXPECT_TRUE(whole["xy"]["colour_range"].is_null());
}

TEST_F(PlotJson, EqualScalesWidenTheNarrowerAxisAboutItsCentreAndTravelInALayout) {
    const Json plain = plot_json({"--xy", "Lon,Lat"})["xy"];
    EXPECT_EQ(plain["equal_scales"], false);
    const std::string layout = out("xy.json");
    // Drawn with the same columns as the plain chart, so the two differ in the scales alone; the
    // layout saved here is used again below.
    const Json equal = plot_json({"--xy", "Lon,Lat", "--equal-scales", "--save-layout", layout})["xy"];
    EXPECT_EQ(equal["equal_scales"], true);
    // Lon spans 10 units, Lat 2: on a plot wider than high Lat takes Lon's units per pixel.
    for (int end : {0, 1}) EXPECT_NEAR(double(equal["x_range"][end]), double(plain["x_range"][end]), 1e-9);
    const double low = equal["y_range"][0], high = equal["y_range"][1];
    const double plain_low = plain["y_range"][0], plain_high = plain["y_range"][1];
    // The padded spans are 11 for Lon and 2.2 for Lat, so equal scales must widen Lat a good deal.
    // Twice is a loose bound that does not depend on the exact shape of the plot.
    EXPECT_GT(high - low, 2 * (plain_high - plain_low));
    // The plain range 46.9 to 49.1 has its centre at 48, and widening must not move it.
    EXPECT_NEAR((low + high) / 2, (plain_low + plain_high) / 2, 1e-9);
    // The saved view draws at equal scales again; the option applies to a layout's XY view too.
    EXPECT_EQ(plot_json({"--layout", layout})["xy"], equal);
    const std::string unequal = out("unequal.json");
    plot_json({"--xy", "Lon,Lat", "--save-layout", unequal});
    // The layout was saved without equal scales, so the flag on the command line must change the
    // stored view; comparing whole objects also covers the ranges.
    EXPECT_EQ(plot_json({"--layout", unequal, "--equal-scales"})["xy"], equal);

    // Equal scales mean something for an XY view alone, so without one the option is a usage error
    // and nothing is written.
    CliRun none = run_cli(dir, {"plot", "--equal-scales", csv, out("b.json")});
    EXPECT_EQ(none.exit_code, 2);
    EXPECT_NE(none.err.find("--equal-scales"), std::string::npos) << none.err;
    EXPECT_TRUE(read_file(out("b.json")).empty());
}

namespace {

// A tick label of an SVG figure: its number and where its text is placed.
struct SvgLabel {
    double value, x, y;
    // True where the text is not rotated; this tells the labels of a Y axis from the slanted ones
    // of an X axis.
    bool upright;
};

std::vector<SvgLabel> svg_tick_labels(const std::string& svg) {
    // The groups are the first coefficient of the transformation, its two shifts, and the number
    // shown. The text must be a number from end to end, so titles and legends do not match. It is
    // static so that the costly expression is built once.
    static const std::regex label(R"re(matrix\(([-\d.e]+),[-\d.e]+,[-\d.e]+,[-\d.e]+,([-\d.e]+),([-\d.e]+)\)"[^<]*<text[^>]*>(-?[\d.]+)</text>)re");
    std::vector<SvgLabel> out;
    // A first coefficient of 1 means no rotation. The results are plain numbers, so nothing refers
    // to svg after the return, and a temporary may be passed in.
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label); it != std::sregex_iterator(); ++it)
        out.push_back({std::stod((*it)[4]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[1]) == 1.0});
    return out;
}

} // namespace

TEST_F(PlotJson, AStackedPictureFitsEqualScalesToTheXYViewsShareOfIt) {
    // The XY view is laid out at half the figure's height: equal scales must hold there.
    CliRun r = run_cli(dir, {"plot", "--pane", "A", "--xy", "Lon,Lat", "--equal-scales", csv, out("gleich.svg")});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<SvgLabel> labels = svg_tick_labels(read_file(out("gleich.svg")));
    // The lowest row of slanted labels is the XY view's X axis; the upright ones below the time pane's X axis its Y axis.
    double time_row = 1e9, xy_row = -1e9;
    // In an SVG y grows downwards, so the smallest y among the slanted labels is the upper X axis
    // and the largest is the lowest one.
    for (const SvgLabel& l : labels)
        if (!l.upright) time_row = std::min(time_row, l.y), xy_row = std::max(xy_row, l.y);
    std::vector<SvgLabel> xs, ys;
    for (const SvgLabel& l : labels) {
        // Comparing doubles for equality works here because xy_row was copied from one of these
        // labels, and the labels of a row carry the same y.
        if (!l.upright && l.y == xy_row) xs.push_back(l);
        if (l.upright && l.y > time_row) ys.push_back(l);
    }
    // A scale needs two labels per axis; the indexing below relies on it.
    ASSERT_GE(xs.size(), 2u);
    ASSERT_GE(ys.size(), 2u);
    const double x_per_pixel = (xs[1].value - xs[0].value) / (xs[1].x - xs[0].x);
    // Upwards on the picture is a falling y, so the pixel difference is taken the other way round
    // to keep the scale positive. For both axes, swapping the two labels would give the same
    // quotient.
    const double y_per_pixel = (ys[1].value - ys[0].value) / (ys[0].y - ys[1].y);
    // Equal scales mean the same number of units per pixel on both axes, whatever the size of the
    // plot.
    EXPECT_NEAR(x_per_pixel / y_per_pixel, 1.0, 0.01) << x_per_pixel << " " << y_per_pixel;
}

TEST_F(PlotJson, StackedPicturesHoldEveryPaneAndOneXAxisTitle) {
    CliRun svg = run_cli(dir, {"plot", "--pane", "A", "--pane", "B", "--pane", "C", csv, out("drei.svg")});
    ASSERT_EQ(svg.exit_code, 0) << svg.err;
    const std::string text = read_file(out("drei.svg"));
    // Counts every place where the text starts, going on one character after each find.
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("lines.csv"), 2u) << "the title once, and the document's title";
    EXPECT_EQ(count("Zeit (s)"), 1u) << "only the lowest pane is titled";
    // With the angle brackets the label must be the whole text of its element, so a longer text
    // containing the word is not counted.
    EXPECT_EQ(count(">Wert<"), 3u) << "each pane's left axis";
    for (const char* format : {"drei.png", "drei.pdf"}) {
        CliRun r = run_cli(dir, {"plot", "--pane", "A", "--pane", "B", "--xy", "Lon,Lat,C", csv, out(format)});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        // Text cannot simply be searched for in these formats, so the size stands in as a sign
        // that something was drawn.
        EXPECT_GT(read_file(out(format)).size(), 1000u) << format;
    }
}

TEST_F(PlotJson, PaneAndXYMistakesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string message;
    };
    // An empty name after the comma, too few or too many XY columns and an unknown suffix are
    // wrong without looking at the data and exit with 2. An unknown or text column can be found
    // out just by reading the file, and exits with 1.
    const Case cases[] = {
        {{"--pane", "A,", csv, out("a.json")}, 2, "--pane"},
        {{"--pane", "A,Nope", csv, out("a.json")}, 1, "\"Nope\""},
        {{"--xy", "Lon", csv, out("a.json")}, 2, "--xy"},
        {{"--xy", "Lon,Lat,C,A", csv, out("a.json")}, 2, "--xy"},
        {{"--xy", "Lon,Word", csv, out("a.json")}, 1, "\"Word\""},
        {{"--xy", "Lon,Lat,Nope", csv, out("a.json")}, 1, "\"Nope\""},
        {{csv, out("a.txt")}, 2, ".json"},
    };
    for (const Case& c : cases) {
        // Copied because the cases are const; the subcommand is put in front here, so the table
        // leaves it out.
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "plot");
        CliRun r = run_cli(dir, args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args[1] << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_TRUE(read_file(out("a.json")).empty()) << "nothing written on failure";
}

// Drawing needs Qt's widgets; the commands that draw nothing start without them.
TEST(PlotLaunch, OnlyTheDrawingProgramLinksTheWidgets) {
    veltaro::test::TempDir dir;
    // Lists the dynamic section, which names the libraries a program links directly, not those
    // that other libraries bring in. It needs readelf on the path and file names without a single
    // quote. Each call overwrites the same listing, so the text is returned.
    auto needed = [&](const std::string& program) {
        std::string listed = (dir.path() / "needed.txt").string();
        const std::string command = "readelf -d '" + program + "' > '" + listed + "'";
        // Without this check a failed readelf would leave an empty listing, and the test for an
        // absent library would pass for the wrong reason.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return read_file(listed);
    };
    const std::string cli = VELTARO_CLI_PATH;
    EXPECT_EQ(needed(cli).find("libQt6Widgets"), std::string::npos);
    // The drawing program is found from the place of the first: /x/bin/veltaro-cli gives
    // /x/libexec/veltaro/veltaro-plot. rfind takes the last "/bin/", so a prefix that contains one
    // itself still works.
    const std::string plot = cli.substr(0, cli.rfind("/bin/")) + "/libexec/veltaro/veltaro-plot";
    // The counterpart to the check above: it shows that the listing does name the library where it
    // is linked.
    EXPECT_NE(needed(plot).find("libQt6Widgets"), std::string::npos);
}

// A chart of some columns of a CSV file reads only those; it equals the chart
// of the file without the other columns, as data and as a picture, whether
// the columns it reads are named or are the defaults (which a leading text
// column, or a numeric one named like a time part, moves).
TEST_F(PlotCli, AChartOfSomeColumnsIsTheChartOfTheFileWithoutTheOthers) {
    // Builds a table of 40 rows from a list of column names. A cell depends on its column's name
    // and its row, not on the column's position, so a column is the same in the wide file and in
    // the cut-down one.
    auto table = [](const std::vector<std::string>& names) {
        // The decimal commas make the reader interpret numbers, not just copy them. H, for
        // example, is 100 + 25 % 13 = 112 in row 5.
        auto value = [](const std::string& name, int r) -> std::string {
            const std::string n = std::to_string(r);
            if (name == "Datum") return "28.02.2024";
            if (name == "Uhrzeit") return std::string("20:00:") + (r < 10 ? "0" : "") + n;
            if (name == "Time_s") return n + ",5";
            if (name == "U") return std::to_string(10 + r % 7) + ",25";
            if (name == "I") return std::to_string(r % 5) + ",1";
            if (name == "H") return std::to_string(100 + r * r % 13);
            if (name == "T") return "-" + std::to_string(r % 3) + ",75";
            if (name == "Status") return r % 2 ? "ok" : "aus";
            return std::to_string(r * int(name[0]) % 11);  // Zeit, A, B, C
        };
        std::string csv;
        for (const std::string& n : names) csv += (csv.empty() ? "" : ";") + n;
        // The row is also the seconds of Uhrzeit, so the number of rows must stay at 60 or below.
        for (int r = 0; r < 40; ++r) {
            csv += "\n";
            for (std::size_t c = 0; c < names.size(); ++c) csv += (c ? ";" : "") + value(names[c], r);
        }
        return csv + "\n";
    };
    using Names = std::vector<std::string>;
    // Holds two possible time lines: Datum with Uhrzeit, and Time_s. The first is the default, so
    // Time_s counts among the columns left out unless --x names it.
    const Names wide = {"Datum", "Uhrzeit", "Time_s", "U", "I", "H", "T"};
    // `full` is the wide file's columns and `without_others` those the chart is expected to need,
    // in the same order. `x` and `curves` say what must be drawn from either. In the --xy case, H
    // and T are needed for the XY view but are not curves.
    const struct {
        Names args, full, without_others;
        std::string x;
        Names curves;
    } cases[] = {
        {{}, wide, {"Datum", "Uhrzeit", "U", "I"}, "[Automatisch] Datum + Zeit", {"U", "I"}},
        {{"--x", "Time_s", "--y", "H"}, wide, {"Time_s", "H"}, "Time_s", {"H"}},
        {{"--right", "T"}, wide, {"Datum", "Uhrzeit", "U", "I", "T"}, "[Automatisch] Datum + Zeit", {"U", "I", "T"}},
        {{"--xy", "H,T"}, wide, {"Datum", "Uhrzeit", "U", "I", "H", "T"}, "[Automatisch] Datum + Zeit", {"U", "I"}},
        {{}, {"Status", "U", "I", "H"}, {"U", "I"}, "[Index] Zeilennummer", {"U", "I"}},
        {{}, {"Zeit", "A", "B", "C"}, {"Zeit", "A"}, "[Index] Zeilennummer", {"Zeit", "A"}},
        // The time line's columns after the defaults.
        {{}, {"U", "I", "H", "Datum", "Uhrzeit"}, {"U", "I", "Datum", "Uhrzeit"}, "[Automatisch] Datum + Zeit", {"U", "I"}},
        {{}, {"A", "B", "C", "Time_s"}, {"A", "B", "Time_s"}, "Time_s", {"A", "B"}},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE("case " + std::to_string(k));
        // The same file name in both folders: the title shows it.
        const std::string full = dir.write("full" + std::to_string(k) + "/messung.csv", table(c.full));
        const std::string fewer = dir.write("fewer" + std::to_string(k) + "/messung.csv", table(c.without_others));
        // The JSON compares the chart as data and the PNG as drawn. Both are compared byte for
        // byte, so any trace of an unread column would show.
        for (const std::string suffix : {".json", ".png"}) {
            const std::string from_full = out("full" + std::to_string(k) + suffix);
            const std::string from_fewer = out("fewer" + std::to_string(k) + suffix);
            CliRun a = veltaro::test::run_plot(dir, c.args, full, from_full);
            CliRun b = veltaro::test::run_plot(dir, c.args, fewer, from_fewer);
            ASSERT_EQ(a.exit_code, 0) << a.err;
            ASSERT_EQ(b.exit_code, 0) << b.err;
            EXPECT_EQ(read_file(from_full), read_file(from_fewer)) << suffix;
        }
        // The wide file's chart stands for both, as the two were just compared. Checking it
        // against fixed values catches the case where both files are read wrongly in the same way.
        const nlohmann::json chart = nlohmann::json::parse(read_file(out("full" + std::to_string(k) + ".json")));
        EXPECT_EQ(chart["x"]["label"], c.x);
        Names drawn;
        for (const auto& curve : chart["panes"][0]["curves"]) drawn.push_back(curve["column"]);
        EXPECT_EQ(drawn, c.curves);
    }
    // Names the file lacks, or has as text, are refused as from the whole file.
    const std::string file = dir.write("fehler/messung.csv", table(wide));
    // Datum is there but is text, while Nope and Status are not in this table; all get the same
    // message. --right is reported as the Y list because it adds its column there. U is numeric,
    // yet it is no time line and cannot serve as X.
    const struct {
        Names args;
        std::string message;
    } refused[] = {
        {{"--y", "Nope"}, "no numeric column \"Nope\" in the Y list"},
        {{"--y", "Datum"}, "no numeric column \"Datum\" in the Y list"},
        {{"--right", "Status"}, "no numeric column \"Status\" in the Y list"},
        {{"--x", "Nirgends"}, "no time line \"Nirgends\" in " + file},
        {{"--x", "U"}, "no time line \"U\" in " + file},
    };
    for (const auto& r : refused) {
        CliRun run = veltaro::test::run_plot(dir, r.args, file, out("fehler.png"));
        EXPECT_EQ(run.exit_code, 1) << r.message;
        EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
    }
}
