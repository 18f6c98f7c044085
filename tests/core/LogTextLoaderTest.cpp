/*
 * Feeds small telemetry logs to LogTextLoader and checks the resulting table and its metadata. A
 * text first has to pass a content test on its opening lines; then comments, definitions and data
 * lines are read in file order, rows are sorted by time, and channel values are carried forward to
 * later rows. Most tests write their lines to a temporary file through load_text, with
 * PASS_CONTENT_TEST added so that a few lines are enough, and compare columns as the texts that
 * cells returns. Later tests cover the edges: broken groups, foreign encodings, and very long or
 * binary lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/data/LogTextLoader.h"
#include "support/FlightLog.h"
#include "support/TempDir.h"

using namespace veltaro;
using veltaro::test::TempDir;

namespace {

// Eight bare comment lines pass the content test without giving a title.
const std::string PASS_CONTENT_TEST = "#\n#\n#\n#\n#\n#\n#\n#\n";
// Expected word for word in this form even though load_text passes the English translator; the
// message for logs without data does come from the translator.
const std::string NOT_A_LOG =
    "Die Textdatei sieht nicht wie ein unterstütztes Telemetrie-Log aus. "
    "Aktuell werden CSV, Excel und dieses Logformat unterstützt.";

// The directory lives just for this call, so whatever a test looks at has to be held by the
// returned LoadedFile itself.
LoadedFile load_text(const std::string& bytes, const std::string& name = "flight.log") {
    TempDir dir;
    return LogTextLoader::load_log(dir.write(name, bytes), Translator("en"));
}

// Gives the message of a VeltaroError, or a fixed text when the load succeeds, so that a table of
// cases can compare one string. An exception of another type is not caught here and fails the
// test.
std::string load_error(const std::string& bytes) {
    try {
        load_text(bytes);
    } catch (const VeltaroError& e) {
        return e.what();
    }
    return "(no error)";
}

// Cell texts of a column as the tables show them; "" for missing.
std::vector<std::string> cells(const Dataset& d, const std::string& name) {
    const Column* c = d.find(name);
    // A missing column yields one text with its name, so the comparison fails readably instead of
    // following a null pointer.
    if (!c) return {"(no column " + name + ")"};
    std::vector<std::string> out;
    for (std::size_t i = 0; i < c->size(); ++i) out.push_back(format_cell(*c, i));
    return out;
}

// std::get throws when the value holds another type, so these helpers check the type of a metadata
// entry along with its content.
std::vector<std::string> strings(const MetaValue& v) { return std::get<std::vector<std::string>>(v); }
std::int64_t integer(const MetaValue& v) { return std::get<std::int64_t>(v); }
std::string text(const MetaValue& v) { return std::get<std::string>(v); }

const std::string FLIGHT(veltaro::test::FLIGHT_LOG);

} // namespace

TEST(LogTextLoader, ReadsAFlightIntoTimeColumnsEventsAndFilledChannels) {
    LoadedFile f = load_text(FLIGHT);
    const Dataset& d = f.data;
    EXPECT_EQ(d.names(), (std::vector<std::string>{"Time_ms", "Time_s", "Time_from_start_ms", "Time_from_start_s",
                                                   "Time_rel", "SampleIndex", "Event", "Rx | U Rx (V)", "Rx | Q (%)",
                                                   "MGPS | Altitude (m)"}));
    EXPECT_EQ(d.labels(), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(d.find("Time_ms")->kind(), Kind::Integer);
    EXPECT_EQ(cells(d, "Time_ms"), (std::vector<std::string>{"100", "200", "300"}));
    EXPECT_EQ(cells(d, "Time_s"), (std::vector<std::string>{"0.1", "0.2", "0.3"}));
    EXPECT_EQ(cells(d, "Time_from_start_ms"), (std::vector<std::string>{"0", "100", "200"}));
    EXPECT_EQ(cells(d, "Time_from_start_s"), (std::vector<std::string>{"0", "0.1", "0.2"}));
    // Formats the time stamp itself, not the distance from the first row: 100 ms shows as
    // 00:00:00.100 where Time_from_start_ms has 0.
    EXPECT_EQ(cells(d, "Time_rel"), (std::vector<std::string>{"00:00:00.100", "00:00:00.200", "00:00:00.300"}));
    EXPECT_EQ(cells(d, "SampleIndex"), (std::vector<std::string>{"1", "2", "3"}));
    // Events are not filled; channels keep their value until the next report and
    // stay missing before the first one.
    EXPECT_EQ(cells(d, "Event"), (std::vector<std::string>{"", "Start", ""}));
    EXPECT_EQ(cells(d, "Rx | U Rx (V)"), (std::vector<std::string>{"5.09", "5.09", "5.1"}));
    EXPECT_EQ(cells(d, "Rx | Q (%)"), (std::vector<std::string>{"95", "95", "95"}));
    EXPECT_EQ(cells(d, "MGPS | Altitude (m)"), (std::vector<std::string>{"", "98", "98"}));
    // A channel missing at some time stamp is floating-point even once filled.
    EXPECT_EQ(d.find("Rx | Q (%)")->kind(), Kind::Float);

    EXPECT_EQ(text(f.meta.at("format")), "JETI LOG");
    EXPECT_EQ(text(f.meta.at("encoding")), "utf-8-sig");
    EXPECT_EQ(text(f.meta.at("separator")), ";");
    EXPECT_EQ(text(f.meta.at("sheet_name")), "-");
    EXPECT_EQ(text(f.meta.at("log_title")), "Flight 3");
    EXPECT_EQ(strings(f.meta.at("log_devices")), (std::vector<std::string>{"Rx", "MGPS"}));
    EXPECT_EQ(integer(f.meta.at("log_definition_count")), 5);
    EXPECT_EQ(integer(f.meta.at("log_event_count")), 1);
}

TEST(LogTextLoader, HelperTexts) {
    // The low 32 bits are read as a signed number: 2147483648 - 4294967296 = -2147483648, and
    // 4294967306 leaves 10 once 2^32 is taken off. Small negative input stays as it is.
    struct { std::int64_t in, out; } signed32[] = {
        {0, 0}, {2147483647, 2147483647}, {2147483648, -2147483648LL}, {4294967295, -1},
        {4294967296, 0}, {4294967306, 10}, {-5, -5}};
    for (auto c : signed32) EXPECT_EQ(LogTextLoader::_to_signed_32(c.in), c.out) << c.in;

    // Hours do not wrap into days, so 360000000 ms gives 100 hours, and a negative time shows as
    // zero.
    struct { std::int64_t ms; const char* text; } times[] = {
        {0, "00:00:00.000"}, {1234, "00:00:01.234"}, {61001, "00:01:01.001"}, {3600000, "01:00:00.000"},
        {360000000, "100:00:00.000"}, {-20, "00:00:00.000"}};
    for (auto c : times) EXPECT_EQ(LogTextLoader::_format_relative_time(c.ms), c.text) << c.ms;

    // Units made of dashes or blanks are dropped together with their brackets, surrounding spaces
    // are trimmed, and an empty sensor name is replaced by "Sensor".
    struct { const char *sensor, *channel, *unit, *name; } names[] = {
        {"Rx", "U Rx", "V", "Rx | U Rx (V)"},
        {"Rx", "U Rx", "-", "Rx | U Rx"},
        {"Rx", "U Rx", "---", "Rx | U Rx"},
        {" Rx ", " U Rx ", " ", "Rx | U Rx"},
        {"", "Ch3", "", "Sensor | Ch3"},
        {"4200434692", "Ch3", "", "4200434692 | Ch3"}};
    for (auto c : names) EXPECT_EQ(LogTextLoader::_build_column_name(c.sensor, c.channel, c.unit), c.name);
}

TEST(LogTextLoader, ContentTestScoresTheFirstEightyNonEmptyLines) {
    auto repeat = [](const std::string& line, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += line + "\n";
        return s;
    };
    const std::string record = "000001000;4200434692;1;1;2;509\n";
    // The limit is 8 points: a comment or a line such as a;b;c brings 1, a record 2. The cases
    // that are no record use 7 lines because at 1 point each they stop at 7, while 2 points each
    // would reach 14 and pass. In the case of prose before the log, 80 lines of prose use up the
    // whole window, so the 50 records after it do not count.
    struct { const char* what; std::string text; bool log; } cases[] = {
        {"empty", "", false},
        {"blank lines only", "\n  \n\t\n", false},
        {"eight comments", repeat("# c", 8), true},
        {"seven comments", repeat("# c", 7), false},
        {"four records score 8", repeat(record.substr(0, record.size() - 1), 4), true},
        {"three records and a semicolon line", repeat(record.substr(0, record.size() - 1), 3) + "a;b\n", false},
        {"blank lines do not count", "\n\n" + repeat("# c\n   ", 8), true},
        {"five digits are no record", repeat("12345;1;1;5", 7), false},
        {"six digits are one", repeat("123456;1;1;5", 4), true},
        {"empty middle field is no record", repeat("123456;;1;5", 7), false},
        {"semicolon table", repeat("a;b;c", 8), true},
        {"prose before the log", repeat("Some words", 80) + repeat(record.substr(0, record.size() - 1), 50), false},
        {"prose", repeat("Some words", 20), false},
    };
    for (auto& c : cases) EXPECT_EQ(LogTextLoader::_looks_like_supported_log(c.text), c.log) << c.what;
}

TEST(LogTextLoader, RefusesWhatIsNoLogAndLogsWithoutData) {
    Translator en("en");
    std::string no_data = en.tr("err_log_no_data");
    // Two refusals are told apart. Text that fails the content test gets NOT_A_LOG; text that
    // passes but yields no row gets no_data. The semicolon table has a header and 7 rows, just the
    // 8 lines needed to pass, and then fails because 12:00 is no integer time stamp. The binary
    // case gives its length of 20, since the first NUL would otherwise end the string.
    struct { const char* what; std::string bytes; std::string message; } cases[] = {
        {"empty file", "", NOT_A_LOG},
        {"prose", "Dear diary,\nit was a fine day.\n", NOT_A_LOG},
        {"binary with NUL bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20), NOT_A_LOG},
        {"comments and definitions only", PASS_CONTENT_TEST + "000000000;4200434692;0;Rx;\n", no_data},
        {"semicolon table", "Zeit;Wert;A;B\n12:00;1,5;x;y\n12:01;2;x;y\n12:02;3;x;y\n12:03;4;x;y\n12:04;5;x;y\n"
                            "12:05;6;x;y\n12:06;7;x;y\n", no_data},
        {"data lines under four fields", PASS_CONTENT_TEST + "000000100;4200434692;1\n", no_data},
        {"time stamp not an integer", PASS_CONTENT_TEST + "1.5;4200434692;1;1;0;5\nx;1;1;1;0;5\n", no_data},
    };
    for (auto& c : cases) EXPECT_EQ(load_error(c.bytes), c.message) << c.what;
}

TEST(LogTextLoader, MissingFileNamesTheReason) {
    TempDir dir;
    std::string path = (dir.path() / "gone.log").string();
    Translator de("de");
    try {
        LogTextLoader::load_log(path, de);
        FAIL() << "no error";
    } catch (const VeltaroError& e) {
        std::string m = e.what();
        // rfind with position 0 can match at the very start alone, which makes this a test for the
        // prefix.
        EXPECT_EQ(m.rfind("Log-Datei konnte nicht gelesen werden: ", 0), 0u) << m;
        EXPECT_NE(m.find(path), std::string::npos) << m;
    }
}

TEST(LogTextLoader, ValueGroups) {
    // value, decimals -> cell text and kind of the column at one time stamp
    struct { const char *value, *decimals, *cell; Kind kind; } cases[] = {
        {"4294967295", "0", "-1", Kind::Integer},
        {"4294967295", "2", "-0.01", Kind::Float},
        {"4294967295", "x", "-1", Kind::Integer},
        {"4294967295", "-1", "-1", Kind::Integer},
        {"2147483648", "0", "-2147483648", Kind::Integer},
        {"+12345", "3", "12.345", Kind::Float},
        {"-7", "", "-7", Kind::Integer},
        {"250", "1", "25", Kind::Float},
    };
    for (auto& c : cases) {
        LoadedFile f = load_text(PASS_CONTENT_TEST + "000001000;42;1;1;" + c.decimals + ";" + c.value + "\n");
        // No definition names sensor 42, so its number and "Ch" plus the channel number form the
        // column name.
        const Column* col = f.data.find("42 | Ch1");
        ASSERT_NE(col, nullptr) << c.value;
        EXPECT_EQ(col->kind(), c.kind) << c.value << " / " << c.decimals;
        EXPECT_EQ(format_cell(*col, 0), c.cell) << c.value << " / " << c.decimals;
    }
}

TEST(LogTextLoader, EventsAreCountedJoinedAndNeverFilled) {
    LoadedFile f = load_text(PASS_CONTENT_TEST +
                             "000000100;0000000000;1;0;0;first\n"
                             "000000100;0000000000;1;0;0;second\n"
                             "000000200;42;1;0;0;12.5;2;0;0;7\n"   // not an integer: an event
                             "000000300;0000000000;1;0;0;100\n"    // event sensor: always an event
                             "000000400;0000000000;1;0;0;\n"       // empty: skipped, not counted
                             "000000400;42;1;0;0; \n"
                             "000000500;0000000000;x;0;0;lost\n"); // channel not an integer
    // The row at 500 exists although its one group is lost: the time stamp makes the row, not the
    // values.
    EXPECT_EQ(cells(f.data, "Event"), (std::vector<std::string>{"first | second", "12.5", "100", "", ""}));
    // Counts event texts, not rows: first, second, 12.5 and 100 make 4, although two of them share
    // a cell.
    EXPECT_EQ(integer(f.meta.at("log_event_count")), 4);
    // The 7 stands in the same line as the event 12.5, so a value that is no integer does not end
    // the reading of its line.
    EXPECT_EQ(cells(f.data, "42 | Ch2"), (std::vector<std::string>{"", "7", "7", "7", "7"}));
    // Channel 1 delivered no integer, and a channel without a value gets no column.
    EXPECT_EQ(f.data.find("42 | Ch1"), nullptr);

    // Without any event there is no Event column; with a number at nearly every
    // time stamp it becomes numeric like any other text column.
    EXPECT_EQ(load_text(PASS_CONTENT_TEST + "000000100;42;1;0;0;5\n").data.find("Event"), nullptr);
    std::string numbered = PASS_CONTENT_TEST;
    // Gives the time stamps 000001000 to 000005000 with the event texts 10 to 50.
    for (int i = 1; i <= 5; ++i) numbered += "00000" + std::to_string(i) + "000;0000000000;1;0;0;" + std::to_string(i * 10) + "\n";
    LoadedFile n = load_text(numbered);
    EXPECT_EQ(n.data.find("Event")->kind(), Kind::Integer);
    EXPECT_EQ(cells(n.data, "Event"), (std::vector<std::string>{"10", "20", "30", "40", "50"}));
}

TEST(LogTextLoader, DefinitionsTakeEffectForTheLinesAfterThem) {
    LoadedFile f = load_text(PASS_CONTENT_TEST +
                             "000000100;4200434692;3;0;0;1\n"
                             "000000000;4200434692;0;Rx;\n"
                             "000000000;4200434692;3;A1;\n"
                             "000000200;4200434692;3;0;0;2\n"
                             "000000000;4200434692;05;;V\n"   // no name: "Ch5"
                             "000000300;4200434692;5;0;0;3\n"
                             "000000000;4200434692;x;Bad;\n"  // channel not an integer: ignored
                             "000000000;4200434692;0;;\n");   // empty device name: counted only
    // Names are fixed when a value is read, so channel 3 ends up in two columns, one from before
    // its definitions and one from after them. The channel field 05 is read as the number 5 and
    // therefore fits the data written with 5.
    EXPECT_EQ(f.data.names(), (std::vector<std::string>{"Time_ms", "Time_s", "Time_from_start_ms", "Time_from_start_s",
                                                        "Time_rel", "SampleIndex", "4200434692 | Ch3", "Rx | A1",
                                                        "Rx | Ch5 (V)"}));
    EXPECT_EQ(cells(f.data, "4200434692 | Ch3"), (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(cells(f.data, "Rx | A1"), (std::vector<std::string>{"", "2", "2"}));
    // Five definition lines, less the one with channel x. The line with the empty device name is
    // counted but leaves the device named Rx.
    EXPECT_EQ(integer(f.meta.at("log_definition_count")), 4);
    EXPECT_EQ(strings(f.meta.at("log_devices")), (std::vector<std::string>{"Rx"}));
}

TEST(LogTextLoader, SensorsWithOneDeviceNameShareColumnsAndTheLaterValueWins) {
    LoadedFile f = load_text(PASS_CONTENT_TEST +
                             "000000000;11;0;Rx;\n"
                             "000000000;11;1;U;V\n"
                             "000000000;22;0;Rx;\n"
                             "000000000;22;1;U;V\n"
                             "000000100;11;1;0;0;5\n"
                             "000000100;22;1;0;0;6\n"
                             "000000200;22;1;0;0;7\n");
    // Six fixed columns for time and index plus the one shared channel; no event came in, so there
    // is no Event column.
    EXPECT_EQ(f.data.column_count(), 7u);
    EXPECT_EQ(f.data.find("Rx | U (V)")->kind(), Kind::Integer);
    // Both sensors report at 100 ms, and the 6 from the later line replaces the 5.
    EXPECT_EQ(cells(f.data, "Rx | U (V)"), (std::vector<std::string>{"6", "7"}));
    EXPECT_EQ(strings(f.meta.at("log_devices")), (std::vector<std::string>{"Rx"}));
}

TEST(LogTextLoader, OnlyCompleteGroupsAreRead) {
    // 2 + 4*2 + 3 fields: two groups, the last three fields ignored; a line with
    // just one field short of a group still makes its row.
    LoadedFile f = load_text(PASS_CONTENT_TEST +
                             "000000100;42;1;0;0;10;2;0;0;20;3;0;0\n"
                             "000000200;42;1;0\n");
    // Six fixed columns plus two channels: the incomplete third group leaves no Ch3 behind.
    EXPECT_EQ(f.data.names().size(), 8u);
    // The second line has four fields, the least that makes a row; its values are the ones carried
    // over from 100 ms.
    EXPECT_EQ(cells(f.data, "42 | Ch1"), (std::vector<std::string>{"10", "10"}));
    EXPECT_EQ(cells(f.data, "42 | Ch2"), (std::vector<std::string>{"20", "20"}));
    EXPECT_EQ(f.data.find("42 | Ch3"), nullptr);
}

TEST(LogTextLoader, RowsSortByTimeAndColumnsFollowTheRowsOfFirstAppearance) {
    // Row 300 appears first; its second value (channel 3) arrives after row 100
    // got channel 2, yet channel 3 comes first because its row appeared first.
    LoadedFile f = load_text(PASS_CONTENT_TEST +
                             "000000300;42;1;0;0;1\n"
                             "000000100;42;2;0;0;2\n"
                             "000000300;42;3;0;0;3\n"
                             "000000200;42;1;0;0;4\n");
    const Dataset& d = f.data;
    // Row 300 was opened first and holds channels 1 and 3, row 100 holds channel 2. Walking the
    // rows in that order gives Ch1, Ch3, Ch2, whatever the later sort by time does.
    EXPECT_EQ(d.names(), (std::vector<std::string>{"Time_ms", "Time_s", "Time_from_start_ms", "Time_from_start_s",
                                                   "Time_rel", "SampleIndex", "42 | Ch1", "42 | Ch3", "42 | Ch2"}));
    EXPECT_EQ(d.labels(), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(cells(d, "Time_ms"), (std::vector<std::string>{"100", "200", "300"}));
    EXPECT_EQ(cells(d, "Time_from_start_ms"), (std::vector<std::string>{"0", "100", "200"}));
    EXPECT_EQ(cells(d, "SampleIndex"), (std::vector<std::string>{"1", "2", "3"}));
    // Filling follows the sorted order: the 1 read first belongs to 300 ms and does not reach back
    // to the rows before it.
    EXPECT_EQ(cells(d, "42 | Ch1"), (std::vector<std::string>{"", "4", "1"}));
    EXPECT_EQ(cells(d, "42 | Ch2"), (std::vector<std::string>{"2", "2", "2"}));
    EXPECT_EQ(cells(d, "42 | Ch3"), (std::vector<std::string>{"", "", "3"}));
}

TEST(LogTextLoader, TitleIsTheFirstCommentWithText) {
    // All leading # signs and the spaces around the text are removed. A comment left with a bare
    // dash does not count as text, and a dash is also what a log without a title gets.
    struct { std::string lines; const char* title; } cases[] = {
        {"#\n# Flight 3\n# Flight 4\n", "Flight 3"},
        {"## -\n###  Hangar  \n", "Hangar"},
        {"", "-"},
    };
    for (auto& c : cases) {
        LoadedFile f = load_text(c.lines + PASS_CONTENT_TEST + "000000100;42;1;0;0;5\n");
        EXPECT_EQ(text(f.meta.at("log_title")), c.title) << c.lines;
    }
}

TEST(LogTextLoader, LineEndsAndEncodings) {
    // cp1252 "°" is 0xB0; 0x81 has no character there, so latin1 reads it.
    std::string body = "# Flug\n000000000;42;0;ESC;\n000000000;42;1;Temp;\xB0" "C\n000000100;42;1;0;0;5\n";
    // The CR case has no byte order mark and still reports utf-8-sig, so that name covers plain
    // UTF-8 too. In the CR LF case the mark has to be gone before lines are examined, or the first
    // line would not begin with # and the title would be missing.
    struct { const char* what; std::string bytes; const char* encoding; const char* column; } cases[] = {
        {"LF", FLIGHT, "utf-8-sig", "Rx | U Rx (V)"},
        {"CR LF", std::string("\xEF\xBB\xBF") + "# Flight 3\r\n000000000;42;0;Rx;\r\n000000000;42;1;U Rx;V\r\n"
                  "000000100;42;1;1;2;509\r\n", "utf-8-sig", "Rx | U Rx (V)"},
        {"CR", "# Flight 3\r000000000;42;0;Rx;\r000000000;42;1;U Rx;V\r000000100;42;1;1;2;509\r",
         "utf-8-sig", "Rx | U Rx (V)"},
        {"cp1252", body, "cp1252", "ESC | Temp (\xC2\xB0" "C)"},
        {"latin1", body + "# \x81\n", "latin1", "ESC | Temp (\xC2\xB0" "C)"},
    };
    for (auto& c : cases) {
        // The filler goes last so that the log's own comment comes first. It also mixes LF into
        // the CR case; without splitting at CR, everything up to the first LF would be one long
        // comment and the column would not exist.
        LoadedFile f = load_text(c.bytes + PASS_CONTENT_TEST);
        EXPECT_EQ(text(f.meta.at("encoding")), c.encoding) << c.what;
        EXPECT_NE(f.data.find(c.column), nullptr) << c.what;
        EXPECT_NE(text(f.meta.at("log_title")), "-") << c.what;
    }
}

TEST(LogTextLoader, HostileLinesAreSkippedAndTheRestIsRead) {
    std::string huge_junk(10 * 1024 * 1024, 'x');
    std::string huge_fields(10 * 1024 * 1024, ';');
    // Channel 1 is given over and over in one line, and the value 9 is what the row at 300 keeps.
    std::string huge_groups = "000000300;42";
    while (huge_groups.size() < 10 * 1024 * 1024) huge_groups += ";1;0;0;9";
    // The lengths 24 and 5 are needed because a NUL would end a plain literal early. Neither 10
    // MiB line of filler has a time stamp, so both leave no row.
    LoadedFile f = load_text(PASS_CONTENT_TEST + "000000100;42;1;0;0;5\n" + huge_junk + "\n" + huge_fields + "\n" +
                             std::string("000000150;42;1;0;0;\0\0\0;\n", 24) + std::string("\0\0\0\0\n", 5) +
                             "000000200;42;1;0;0;6\n" + huge_groups + "\n" +
                             "99999999999999999999999;42;1;0;0;1\n"     // time stamp beyond 64 bits
                             "000000400;42;1;0;0;99999999999999999999\n"); // value beyond 64 bits
    // The time stamp beyond 64 bits makes no row. At 400 the time is valid, so the row stays, and
    // the 9 below it is carried over because the oversized value is dropped.
    EXPECT_EQ(cells(f.data, "Time_ms"), (std::vector<std::string>{"100", "150", "200", "300", "400"}));
    EXPECT_EQ(cells(f.data, "42 | Ch1"), (std::vector<std::string>{"5", "5", "6", "9", "9"}));
    // The NUL bytes are one event text of the line at 150 ms.
    EXPECT_EQ(integer(f.meta.at("log_event_count")), 1);
}

TEST(LogTextLoader, ThousandsOfChannelsInOneLineStayLinear) {
    // One line with 20000 groups, each channel carrying its own number as value, so a value put
    // into the wrong column would show.
    std::string line = "000000100;77";
    for (int ch = 1; ch <= 20000; ++ch) line += ";" + std::to_string(ch) + ";0;0;" + std::to_string(ch);
    LoadedFile f = load_text(PASS_CONTENT_TEST + line + "\n000000200;77;20000;0;0;1\n");
    // Stops on a mismatch because column 6 is accessed by position next: 0 to 5 are the fixed
    // columns, so 6 is the first channel.
    ASSERT_EQ(f.data.column_count(), 6u + 20000u);
    EXPECT_EQ(f.data.column(6).name(), "77 | Ch1");
    EXPECT_EQ(cells(f.data, "77 | Ch19999"), (std::vector<std::string>{"19999", "19999"}));
    // The second line changes this channel alone; Ch19999 shows that the others are carried over.
    EXPECT_EQ(cells(f.data, "77 | Ch20000"), (std::vector<std::string>{"20000", "1"}));
}
