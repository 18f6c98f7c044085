/*
 * Checks the text of the info panel for CSV and log files, long selections, zoomed ranges and a
 * change of language. The Fixture derives the timeline candidates from a dataset and points an
 * OverviewInput at its own members; a test then changes meta, selection, zoom or translator and
 * asks for the text. One test compares the whole text, the others pick lines by index, so a line
 * added to the panel shifts the indexes after it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/overview/InfoPanelText.h"
#include "core/timeline/DayNumber.h"
#include "support/ColumnMaker.h"

using namespace veltaro;
using veltaro::test::shared;
using veltaro::test::text_column;

namespace {

// Blank lines between the sections are kept as empty entries and count in the indexes used below.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// The input holds the addresses of meta, candidates and tr. A copy of a Fixture would still point
// into the first one, so the tests build it in place and change its members there.
struct Fixture {
    Translator tr{"de"};
    FileMeta meta;
    TimelineCandidates candidates;
    OverviewInput input;

    explicit Fixture(std::shared_ptr<const Dataset> data) {
        // The candidates have to be read before the move below, which leaves data null.
        candidates = prepare_timeline_candidates(*data);
        input.file_path = "/daten/2024/messung.csv";
        input.data = std::move(data);
        input.meta = &meta;
        input.candidates = &candidates;
        input.x_combo_text = preselected_timeline(candidates);
        input.tr = &tr;
    }
    // The text is built anew on each call, so a test can change the input between two calls.
    std::vector<std::string> lines() const { return lines_of(info_panel_text(input)); }
};

// Two of the three columns are numeric. The text column shows that the number of columns and the
// number of numeric columns are counted apart.
std::shared_ptr<const Dataset> small_csv() {
    return shared({Column::floats("Time_s", {0, 1, 2}), Column::floats("Speed", {5, 6, 7}), text_column("Note", {"a", "b", "c"})});
}

} // namespace

TEST(OverviewText, CsvFileInGerman) {
    Fixture f(small_csv());
    // Keys left out of meta, such as the sheet and the log entries, show as "-" in the text.
    f.meta = {{"format", std::string("CSV")}, {"separator", std::string(";")}, {"encoding", std::string("utf-8")}};
    f.input.selected_y = {"Speed"};
    f.input.visible_curves = 1;
    // The whole text is compared to fix the order of lines and sections that the other tests index
    // into. Time_s counts as numeric and is listed among the suitable Y columns although it is
    // also the time line.
    EXPECT_EQ(info_panel_text(f.input),
              "Datei:\tmessung.csv\n"
              "Pfad:\t/daten/2024/messung.csv\n"
              "Dateiformat:\tCSV\n"
              "Zeilen:\t3\n"
              "Spalten:\t3\n"
              "Erkannter Trenner:\t;\n"
              "Erkannte Kodierung:\tutf-8\n"
              "Excel-Blatt:\t-\n"
              "Log-Titel:\t-\n"
              "Log-Geräte:\t-\n"
              "Log-Kanaldefinitionen:\t-\n"
              "Log-Ereignisse:\t-\n"
              "Timeline-Vorschlag:\tTime_s\n"
              "Quellspalte Timeline:\tTime_s\n"
              "Numerische Spalten:\t2\n"
              "Aktuell ausgewählte Y-Spalten:\t1\n"
              "Aktiver Zeitbereich:\tvoller Bereich\n"
              "Zeilen im aktiven Bereich:\t3\n"
              "Sichtbare Kurven im Diagramm:\t1\n"
              "Aus SQLite-Historie geladen:\tNein\n"
              "Verfügbare Excel-Blätter:\t-\n"
              "\n"
              "Ausgewählte Y-Spalten\n"
              "Speed\n"
              "\n"
              "Erste geeignete Y-Spalten\n"
              "Time_s, Speed\n"
              "\n"
              "Verfügbare Timeline-Optionen\n"
              "Time_s\n"
              "[Index] Zeilennummer");
}

TEST(OverviewText, LogCountsArePlainWhileRowCountsGroupThousands) {
    std::vector<double> t(1234);
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = double(i);
    Fixture f(shared({Column::floats("Time_from_start_s", t)}));
    // Assigning to meta replaces its entries but not the object, so the pointer in the input stays
    // valid.
    f.meta = {{"format", std::string("JETI-Log")},
              {"log_title", std::string("Flug 3")},
              {"log_devices", std::vector<std::string>{"Rx", "MUI 30"}},
              {"log_definition_count", std::int64_t(12345)},
              {"log_event_count", std::int64_t(0)},
              {"workbook_sheets", std::vector<std::string>{}}};
    auto l = f.lines();
    EXPECT_EQ(l[3], "Zeilen:\t1,234");
    EXPECT_EQ(l[8], "Log-Titel:\tFlug 3");
    EXPECT_EQ(l[9], "Log-Geräte:\tRx, MUI 30");
    // 12345 has no comma here, while the 1234 rows are written as 1,234.
    EXPECT_EQ(l[10], "Log-Kanaldefinitionen:\t12345");
    // Zero is a value of its own and must not show as the "-" of a missing entry.
    EXPECT_EQ(l[11], "Log-Ereignisse:\t0");
    EXPECT_EQ(l[17], "Zeilen im aktiven Bereich:\t1,234");
    EXPECT_EQ(l[20], "Verfügbare Excel-Blätter:\t-"); // an empty list shows as missing
}

TEST(OverviewText, SelectionAndNumericLists) {
    std::vector<Column> many;
    std::vector<std::string> names;
    // 25 columns exceed both list limits: 20 names for the selection and 12 for the first suitable
    // columns.
    for (int i = 0; i < 25; ++i) {
        names.push_back("c" + std::to_string(i));
        many.push_back(Column::floats(names.back(), {1.0}));
    }
    Fixture f(shared(many));
    f.input.selected_y = names;
    auto l = f.lines();
    // The count covers the whole selection, although the list below stops after c19.
    EXPECT_EQ(l[15], "Aktuell ausgewählte Y-Spalten:\t25");
    EXPECT_EQ(l[23], "c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19");
    EXPECT_EQ(l[26], "c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11");

    Fixture text_only(shared({text_column("Note", {"a"})}));
    auto t = text_only.lines();
    EXPECT_EQ(t[14], "Numerische Spalten:\t0");
    // The expected text comes from the translator, so this checks which message is chosen and not
    // its wording. It fills one line like the list it replaces, so the later indexes stay the
    // same.
    EXPECT_EQ(t[23], text_only.tr.tr("info_selected_y_none"));
    EXPECT_EQ(t[26], text_only.tr.tr("info_first_y_none"));
}

TEST(OverviewText, ActiveRangeFollowsTheZoom) {
    std::vector<double> t(100);
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = double(i);
    Fixture f(shared({Column::floats("Time_s", t), Column::floats("v", t)}));
    // Rows 10 to 19 lie between 10 and 19.5, the lower limit included, which makes ten.
    f.input.zoom = ChartZoom{"Time_s", true, XLimits{10.0, 19.5}};
    auto l = f.lines();
    EXPECT_EQ(l[16], "Aktiver Zeitbereich:\t10 bis 19.5");
    EXPECT_EQ(l[17], "Zeilen im aktiven Bereich:\t10");

    // Another X axis than the one drawn: the zoom does not apply.
    f.input.x_combo_text = std::string(INDEX_X_LABEL);
    EXPECT_EQ(f.lines()[17], "Zeilen im aktiven Bereich:\t100");
}

TEST(OverviewText, DateTimeZoomOutsideTheCalendarShowsTheInvalidRange) {
    // make_datetime gives a result that has to be dereferenced, so the date written here must be a
    // valid one.
    Fixture f(shared({Column::datetimes("Stamp", {*make_datetime(2024, 1, 1)}), Column::floats("v", {1})}));
    f.input.x_combo_text = "Stamp";
    // A date-time axis is measured in days, and a billion of them either way leaves the calendar.
    // The only row lies between the limits as a number, yet no row is counted once the range is
    // invalid.
    f.input.zoom = ChartZoom{"Stamp", true, XLimits{-1e9, 1e9}};
    auto l = f.lines();
    EXPECT_EQ(l[16], "Aktiver Zeitbereich:\tungültiger Bereich");
    EXPECT_EQ(l[17], "Zeilen im aktiven Bereich:\t0");
}

TEST(OverviewText, HistoryLanguageAndEmptyTimeLineChoice) {
    Fixture f(small_csv());
    // The input points at this translator, so the change takes effect although the input was
    // filled before it.
    f.tr.set_language_code("en");
    f.input.imported_from_history = true;
    // With no X choice the suggestion falls back to the first candidate, and the full range stays
    // active.
    f.input.x_combo_text.clear();
    f.meta = {{"format", std::string("CSV")}};
    auto l = f.lines();
    EXPECT_EQ(l[2], "File format:\tCSV");
    EXPECT_EQ(l[12], "Timeline suggestion:\tTime_s"); // the first candidate
    EXPECT_EQ(l[16], "Active time range:\tfull range");
    EXPECT_EQ(l[19], "Loaded from SQLite history:\tYes");
    EXPECT_EQ(l[28], "Available timeline options");
}
