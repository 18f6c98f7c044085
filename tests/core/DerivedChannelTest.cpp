#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/channels/ChannelDefinition.h"
#include "core/channels/ChannelEvaluation.h"
#include "core/channels/ChannelExpression.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/TimelineCandidates.h"

using namespace veltaro;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A small file: a time line that restarts after row 3 and a gap in U.
Dataset sample() {
    return Dataset({Column::floats("t", {0, 1, 2, 4, 0, 0.5}),
                    Column::floats("U Bat", {10, 12, NaN, 16, 2, 4}),
                    Column::integers("Strom [A]", {1, 2, 3, 4, 5, 6}),
                    Column::floats("Höhe (m)", {100, 110, 130, 160, 0, -5})});
}
const std::vector<double> T = {0, 1, 2, 4, 0, 0.5};
const TimeLineSeconds SECONDS = [] { return T; };

std::vector<double> eval(const std::string& text, const Dataset& data, const std::vector<double>& seconds) {
    auto checked = check_channel(text, data.names());
    if (auto* e = std::get_if<ChannelError>(&checked)) {
        ADD_FAILURE() << text << ": " << channel_error_text(*e, Translator("en"));
        return {};
    }
    return evaluate_channel(std::get<ChannelExpression>(checked), data, seconds);
}

void expect_values(const std::string& text, const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size()) << text;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (std::isnan(want[i])) EXPECT_TRUE(std::isnan(got[i])) << text << " row " << i << " = " << got[i];
        else EXPECT_NEAR(got[i], want[i], 1e-9 * std::max(1.0, std::fabs(want[i]))) << text << " row " << i;
    }
}

} // namespace

TEST(DerivedChannel, ExpressionsMatchValuesComputedByHand) {
    const Dataset data = sample();
    struct Case {
        std::string text;
        std::vector<double> want;
    };
    const Case cases[] = {
        // Operators and precedence; the gap in U stays a gap.
        {"[U Bat] * [Strom [A]] + 1", {11, 25, NaN, 65, 11, 25}},
        {"-2^2 + 2^3^2 / 512", {-3, -3, -3, -3, -3, -3}},
        {"([Höhe (m)] - 100) / 10", {0, 1, 3, 6, -10, -10.5}},
        // Meaningless values are missing: 0/0, x/0, ln and sqrt of negatives.
        {"[Höhe (m)] / 0", {NaN, NaN, NaN, NaN, NaN, NaN}},
        {"ln([Höhe (m)])", {std::log(100.0), std::log(110.0), std::log(130.0), std::log(160.0), NaN, NaN}},
        {"sqrt([Höhe (m)]) * 0", {0, 0, 0, 0, 0, NaN}},
        // Comparisons, logic and if(): missing in, missing out.
        {"[U Bat] > 11 and not ([Strom [A]] == 4)", {0, 1, NaN, 0, 0, 0}},
        {"[U Bat] < 3 or [Strom [A]] >= 6", {0, 0, NaN, 0, 1, 1}},
        {"if([Strom [A]] <= 2, [U Bat], -1)", {10, 12, -1, -1, -1, -1}},
        {"if([U Bat] != 12, 1, 0)", {1, 0, NaN, 1, 1, 1}},
        {"min([U Bat], [Strom [A]], 3) + max(abs(-2), 1)", {3, 4, NaN, 5, 4, 5}},
        {"round(2.5) + floor(-0.5) + ceil(0.2) + log10(1000) + atan2(0, -1) - 3.141592653589793",
         {6, 6, 6, 6, 6, 6}},
        {"exp(0) + sin(0) + cos(0) + tan(0)", {2, 2, 2, 2, 2, 2}},
        // Calculus on the time line: the restart at row 4 starts a new stretch,
        // the gap at row 2 is never bridged.
        {"ddt([Höhe (m)])", {10, 15, 50.0 / 3, 15, -10, -10}},
        {"ddt([U Bat])", {2, 2, NaN, NaN, 4, 4}},
        {"integral([U Bat])", {0, 11, NaN, 11, 11, 12.5}},
        {"integral(1)", {0, 1, 2, 4, 4, 4.5}},
        {"avg([Höhe (m)], 2)", {105, 340.0 / 3, 120, 160, -2.5, -2.5}},
        {"avg([U Bat], 2.5)", {11, 11, NaN, 16, 3, 3}},
        {"delta([U Bat])", {0, 2, NaN, 6, -8, -6}},
        {"shift([Höhe (m)], 0.5)", {NaN, 105, 120, 152.5, NaN, 0}},
        {"shift([U Bat], -1)", {12, NaN, NaN, NaN, NaN, NaN}},
    };
    for (const Case& c : cases) expect_values(c.text, eval(c.text, data, T), c.want);

    // The filter: y += (1 - e^(-dt/tau)) (x - y), started at every stretch.
    const double a1 = 1 - std::exp(-1.0 / 2), a2 = 1 - std::exp(-2.0 / 2), a5 = 1 - std::exp(-0.5 / 2);
    const double y1 = 100 + a1 * 10, y2 = y1 + a1 * (130 - y1), y3 = y2 + a2 * (160 - y2);
    expect_values("lowpass", eval("lowpass([Höhe (m)], 2)", data, T), {100, y1, y2, y3, 0, a5 * -5});
}

TEST(DerivedChannel, TimeLineInSecondsForEveryKindOfX) {
    // A date-time X counts seconds, the row number one per row, a numeric X as it stands.
    const std::int64_t base = 1'700'000'000'000'000;
    auto data = std::make_shared<const Dataset>(
        Dataset({Column::datetimes("Zeitstempel", {base, base + 500'000, MISSING_DATETIME, base + 2'000'000}),
                 Column::floats("time_s", {5, 6, 7, 8}), Column::floats("v", {0, 1, 2, 3})}));
    const TimelineCandidates candidates = prepare_timeline_candidates(*data);
    auto seconds = [&](const std::string& label) { return channel_seconds(get_active_view(data, candidates, label)); };
    expect_values("datetime", seconds("Zeitstempel"), {base / 1e6, base / 1e6 + 0.5, NaN, base / 1e6 + 2});
    expect_values("numeric", seconds("time_s"), {5, 6, 7, 8});
    expect_values("index", seconds(std::string(INDEX_X_LABEL)), {0, 1, 2, 3});
    // A missing time is a gap too.
    expect_values("ddt over date-time", eval("ddt([v])", *data, seconds("Zeitstempel")), {2, 2, NaN, NaN});

    // One row: nothing to differentiate, an integral of zero.
    const Dataset one({Column::floats("v", {3})});
    expect_values("one row ddt", eval("ddt([v])", one, {0}), {NaN});
    expect_values("one row integral", eval("integral([v]) + avg([v], 1)", one, {0}), {3});
}

TEST(DerivedChannel, ErrorsSayWhatAndWhere) {
    const std::vector<std::string> columns = {"U Bat", "Strom", "Höhe (m)"};
    struct Case {
        std::string text;
        ChannelErrorKind kind;
        std::size_t position;  // characters, from 0
        std::string message;   // English
    };
    const Case cases[] = {
        {"  ", ChannelErrorKind::Empty, 2, "Enter an expression"},
        {"[U Bat] * ", ChannelErrorKind::UnexpectedEnd, 10, "Syntax error at position 11: the expression ends too early"},
        {"[Höhe (m)] ** 2", ChannelErrorKind::Syntax, 12, "Syntax error at position 13: “*” does not fit here"},
        {"[U Bat] [Strom]", ChannelErrorKind::Syntax, 8, "Syntax error at position 9: “[Strom]” does not fit here"},
        {"U * 2", ChannelErrorKind::Syntax, 0, "Syntax error at position 1: “U” does not fit here"},
        {"1 + [U Bat", ChannelErrorKind::UnclosedName, 4, "Syntax error at position 5: “[” without “]”"},
        {"(1 + 2", ChannelErrorKind::UnexpectedEnd, 6, "Syntax error at position 7: the expression ends too early"},
        {"1 ; 2", ChannelErrorKind::Syntax, 2, "Syntax error at position 3: “;” does not fit here"},
        {"ä + [Höhe (n)]", ChannelErrorKind::Syntax, 0, "Syntax error at position 1: “ä” does not fit here"},
        {"2 * [Höhe (n)] + [U bat]", ChannelErrorKind::UnknownColumn, 4,
         "Unknown column [Höhe (n)] at position 5; similar names: [Höhe (m)], [U Bat], [Strom]"},
        {"sqr([Strom])", ChannelErrorKind::UnknownFunction, 0, "Unknown function sqr at position 1"},
        {"1 + atan2([Strom])", ChannelErrorKind::ArgumentCount, 4, "atan2 takes 2 argument(s), not 1 (position 5)"},
        {"max(1)", ChannelErrorKind::ArgumentCount, 0, "max takes at least 2 arguments, not 1 (position 1)"},
        {"ddt()", ChannelErrorKind::ArgumentCount, 0, "ddt takes 1 argument(s), not 0 (position 1)"},
        {"avg([Strom], [U Bat])", ChannelErrorKind::SecondsArgument, 13,
         "The second argument of avg must be a fixed number of seconds above 0 (position 14)"},
        {"lowpass([Strom], 1 - 1)", ChannelErrorKind::SecondsArgument, 17,
         "The second argument of lowpass must be a fixed number of seconds above 0 (position 18)"},
    };
    for (const Case& c : cases) {
        auto checked = check_channel(c.text, columns);
        const auto* e = std::get_if<ChannelError>(&checked);
        ASSERT_TRUE(e) << c.text;
        EXPECT_EQ(e->kind, c.kind) << c.text;
        EXPECT_EQ(e->position, c.position) << c.text;
        EXPECT_EQ(channel_error_text(*e, Translator("en")), c.message) << c.text;
    }
    // The texts exist in every language.
    auto checked = check_channel("[X]", columns);
    EXPECT_EQ(channel_error_text(std::get<ChannelError>(checked), Translator("de")),
              "Unbekannte Spalte [X] an Position 1; ähnliche Namen: [U Bat], [Strom], [Höhe (m)]");
    EXPECT_EQ(channel_error_text(std::get<ChannelError>(check_channel("[X]", {})), Translator("es")),
              "Columna desconocida [X] en la posición 1");
    // A shift may go back in time.
    EXPECT_TRUE(std::holds_alternative<ChannelExpression>(check_channel("shift([Strom], -0.5)", columns)));
}

TEST(DerivedChannel, DefinitionsApplyInOrderAndReportWhatTheyLack) {
    auto file = std::make_shared<const Dataset>(sample());
    const Translator en("en");
    // None defined: the file's own Dataset, the very same object.
    EXPECT_EQ(apply_channels(file, {}, SECONDS).data, file);

    const std::vector<ChannelDefinition> defs = {
        {"P", "[U Bat] * [Strom [A]]"},
        {"E", "integral([P])"},        // an earlier channel is an input
        {"Q", "[Spannung] * 2"},       // not in this file
        {"U Bat", "1"},                // a column of the file has that name
        {"Bad", "1 +"},
    };
    DerivedData out = apply_channels(file, defs, SECONDS);
    ASSERT_EQ(out.channels.size(), defs.size());
    EXPECT_EQ(out.data->names(), (std::vector<std::string>{"t", "U Bat", "Strom [A]", "Höhe (m)", "P", "E"}));
    EXPECT_EQ(file->column_count(), 4u) << "the file's own Dataset is untouched";
    expect_values("E", [&] {
        std::vector<double> v;
        for (std::size_t i = 0; i < 6; ++i) v.push_back(out.data->find("E")->number_at(i));
        return v;
    }(), {0, 17, NaN, 17, 17, 25.5});
    const std::vector<std::pair<bool, std::string>> want = {
        {true, ""},
        {true, ""},
        {false, "Missing in this file: [Spannung]"},
        {false, "The file already has a column “U Bat”"},
        {false, "Syntax error at position 4: the expression ends too early"},
    };
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(out.channels[i].applied, want[i].first) << i;
        EXPECT_EQ(unavailable_reason(out.channels[i], en), want[i].second) << i;
        EXPECT_EQ(out.channels[i].definition, defs[i]) << "kept as written";
    }

    // What the dialog accepts.
    const std::vector<std::string> names = file->names();
    EXPECT_TRUE(check_definition({"P", "[U Bat] * 2"}, names, names, en).valid);
    ChannelCheck taken = check_definition({"U Bat", "1"}, names, names, en);
    EXPECT_FALSE(taken.valid);
    EXPECT_EQ(taken.message, "The name “U Bat” is taken");
    EXPECT_EQ(check_definition({" ", "1"}, names, names, en).message, "Enter a name");
    ChannelCheck bad = check_definition({"P", "[U Bat] +"}, names, names, en);
    EXPECT_EQ(bad.position, 9u);

    EXPECT_EQ(definition_from_text("P=[a]==1"), (ChannelDefinition{"P", "[a]==1"}));
    EXPECT_EQ(definition_from_text("[a]"), (ChannelDefinition{"", "[a]"}));
}

// A list of definitions applied again after a change: those in front that did
// not change come out as before, sharing their columns; from the first change
// on, everything is computed again, so a channel over a changed one follows it.
TEST(DerivedChannel, DefinitionsInFrontOfAChangeShareTheirEarlierColumns) {
    auto file = std::make_shared<const Dataset>(sample());
    const std::vector<ChannelDefinition> first = {{"P", "[Strom [A]] * 2"}, {"Bad", "1 +"}, {"E", "[P] + 1"}};
    const DerivedData earlier = apply_channels(file, first, SECONDS);
    auto column = [](const DerivedData& d, const char* name) { return d.data->column_ptr(*d.data->index_of(name)); };

    std::vector<ChannelDefinition> added = first;
    added.push_back({"F", "[E] * 10"});
    // The time line is read only for a channel computed here that runs on it.
    int time_lines = 0;
    const TimeLineSeconds counted = [&] {
        ++time_lines;
        return T;
    };
    const DerivedData more = apply_channels(file, added, counted, &earlier);
    EXPECT_EQ(time_lines, 0);
    EXPECT_EQ(column(more, "P"), column(earlier, "P"));
    EXPECT_EQ(column(more, "E"), column(earlier, "E"));
    EXPECT_TRUE(more.channels[1].error) << "a definition that failed fails again";
    EXPECT_EQ(more.data->find("F")->number_at(5), 130.0);

    std::vector<ChannelDefinition> edited = added;
    edited[0].expression = "[Strom [A]] * 3";
    edited.push_back({"G", "integral([P]) + ddt([P])"});
    const DerivedData after_edit = apply_channels(file, edited, counted, &more);
    EXPECT_EQ(time_lines, 1);
    EXPECT_EQ(after_edit.data->find("P")->number_at(1), 6.0);
    EXPECT_EQ(after_edit.data->find("E")->number_at(1), 7.0);
    EXPECT_EQ(after_edit.data->find("F")->number_at(1), 70.0);

    // Deleting one in the middle computes those after it again.
    const DerivedData after_delete = apply_channels(file, {first[0], added[3]}, SECONDS, &more);
    EXPECT_EQ(column(after_delete, "P"), column(more, "P"));
    EXPECT_FALSE(after_delete.data->find("F"));
    EXPECT_EQ(after_delete.channels[1].missing_inputs, (std::vector<std::string>{"E"}));
}
