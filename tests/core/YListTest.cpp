/*
 * Checks the logic behind the list of Y columns: the text of an entry, the filter, the columns
 * selected by default and the way a selection passes to a new list. A selection is a set of
 * positions in the list as shown. Names link one list to the next, because positions shift when a
 * search or a load changes the list.
 */
#include <gtest/gtest.h>

#include "core/data/TextCase.h"
#include "core/ylist/YColumnFilter.h"
#include "core/ylist/YListEntry.h"
#include "core/ylist/YSelection.h"
#include "support/ColumnMaker.h"

using namespace veltaro;
using veltaro::test::text_column;

using Names = std::vector<std::string>;

TEST(YList, EntryTextKeepsTheNamesOwnBlanks) {
    // Three blanks go before the name, so two of its own make five.
    EXPECT_EQ(format_y_list_entry("Speed"), "   Speed");
    EXPECT_EQ(format_y_list_entry("  Höhe"), "     Höhe");
}

TEST(YList, LowerTextFoldsCommonLettersAndLeavesTheRest) {
    struct Case {
        const char* in;
        const char* out;
    };
    // × lies among the Latin-1 capitals, and the offset of 32 that lowers them would turn it into
    // ÷. "\xC3" is a lone first byte of a UTF-8 pair and must pass unchanged.
    Case cases[] = {{"MOTOR Temp", "motor temp"}, {"ÄÖÜ äöü ß", "äöü äöü ß"}, {"ÉÈÇÑÅØÞ", "éèçñåøþ"},
                    {"Ÿ Ł Ő Ž", "ÿ ł ő ž"},       {"ΩΔ", "ωδ"},                {"ЯЖЁ", "яжё"},
                    {"×÷", "×÷"},                  {"\xC3", "\xC3"},            {"İ", "İ"}};
    for (auto& c : cases) EXPECT_EQ(lower_text(c.in), c.out) << c.in;
}

TEST(YList, FilterBySearchAndNumericSwitch) {
    // The boolean column counts as numeric for the switch, the date-time column does not.
    Dataset d({Column::floats("Motor temp", {1}), text_column("Temp note", {"warm"}), Column::integers("Speed", {1}),
               Column::bools("Ölwarnung", {1}), Column::datetimes("Stamp", {0})});
    struct Case {
        const char* search;
        bool numeric_only;
        Names listed;
    };
    Case cases[] = {
        {"", true, {"Motor temp", "Speed", "Ölwarnung"}},
        {"   ", true, {"Motor temp", "Speed", "Ölwarnung"}},  // blanks filter nothing
        {"TEMP", true, {"Motor temp"}},                       // the text column stays out
        {" TEMP ", false, {"Motor temp", "Temp note"}},
        {"ÖL", true, {"Ölwarnung"}},
        {"", false, {"Motor temp", "Temp note", "Speed", "Ölwarnung", "Stamp"}},
        {"zz", false, {}},
    };
    for (auto& c : cases) EXPECT_EQ(filter_y_columns(d, c.search, c.numeric_only), c.listed) << '"' << c.search << '"';
}

TEST(YList, DefaultsSkipAuxiliaryTimeColumns) {
    struct Case {
        Names listed;
        Names defaults;
    };
    // The first two columns that are not auxiliary are taken, or just one if no more exist. If all
    // are auxiliary, the first two listed serve instead. Names match regardless of case and outer
    // blanks.
    Case cases[] = {
        {{"Time_s", "Time_ms", "Speed", "Height", "Temp"}, {"Speed", "Height"}},
        {{"Time_s", "Time_ms"}, {"Time_s", "Time_ms"}},
        {{"Time_s", "Time_ms", "Time_rel"}, {"Time_s", "Time_ms"}},
        {{"elapsed_s", "timestamp", "Speed"}, {"elapsed_s", "timestamp"}},
        {{" TIME_FROM_START_S", "SampleIndex", "Speed"}, {"Speed"}},
        {{"Time"}, {"Time"}},
        {{}, {}},
    };
    for (auto& c : cases) EXPECT_EQ(default_y_columns(c.listed), c.defaults);
}

TEST(YList, SelectionCarriesOverByName) {
    // Select A and B, then search so that only A is listed; clearing the search lists B unselected.
    Names both = {"A", "B"};
    std::vector<std::size_t> after_search = carried_selection({"A", "B"}, {"A"});
    EXPECT_EQ(after_search, (std::vector<std::size_t>{0}));
    EXPECT_EQ(carried_selection(selected_names({"A"}, after_search), both), (std::vector<std::size_t>{0}));

    // Speed selected before a load stays selected, and the new file's defaults join it.
    Names listed = {"Time_s", "Height", "Temp", "Speed"};
    // "Gone" is not listed and drops out. Height and Temp are the defaults and join Speed at
    // position 3.
    EXPECT_EQ(selection_after_load({"Speed", "Gone"}, listed), (std::vector<std::size_t>{1, 2, 3}));
    // The names come in list order and once each, whatever the order or repetition of the
    // positions.
    EXPECT_EQ(selected_names(listed, {3, 1, 3}), (Names{"Height", "Speed"}));
}

TEST(YList, PreviewText) {
    Translator de("de");
    EXPECT_EQ(selected_preview_text(de, {}), de.tr("preview_no_y"));
    EXPECT_EQ(selected_preview_text(de, {"A", "B c"}), "A, B c");
}
