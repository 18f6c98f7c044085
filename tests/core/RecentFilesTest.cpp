/*
 * Exercises the list of recently opened files: with_opened changes it in memory, while
 * save_recent_entries and load_recent_entries carry it through a JSON file in the history
 * database's directory. Entries are compared by kind, path and table together. with_opened returns
 * the new list, so its result has to be assigned back. A file that cannot be read as a list raises
 * VeltaroError, whereas a single bad entry is just dropped.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Error.h"
#include "core/recent/RecentFiles.h"
#include "support/TempDir.h"

using namespace veltaro;

namespace {

RecentEntry file(std::string path) { return {RecentEntry::Kind::File, std::move(path), {}}; }
RecentEntry import(std::string path, std::string table) {
    return {RecentEntry::Kind::Import, std::move(path), std::move(table)};
}

} // namespace

TEST(RecentFiles, TheLastOpenedComesFirstOnceAndTenAreKept) {
    std::vector<RecentEntry> list;
    // Twelve openings leave numbers 11 down to 2, newest first; 0 and 1 fall off the end.
    for (int i = 0; i < 12; ++i) list = with_opened(std::move(list), file("/d/" + std::to_string(i) + ".csv"));
    ASSERT_EQ(list.size(), RECENT_LIMIT);
    EXPECT_EQ(list.front().path, "/d/11.csv");
    EXPECT_EQ(list.back().path, "/d/2.csv");

    list = with_opened(std::move(list), file("/d/5.csv"));
    EXPECT_EQ(list.size(), RECENT_LIMIT) << "an entry opened again leaves its old place";
    EXPECT_EQ(list.front().path, "/d/5.csv");
    EXPECT_EQ(std::count(list.begin(), list.end(), file("/d/5.csv")), 1);

    // A stored import of a file is another entry than the file itself.
    list = with_opened(std::move(list), import("/d/5.csv", "flight_1"));
    EXPECT_EQ(list[0], import("/d/5.csv", "flight_1"));
    EXPECT_EQ(list[1], file("/d/5.csv"));
}

TEST(RecentFiles, KeptBesideTheHistoryWithPathsThatAreNotUtf8) {
    test::TempDir dir;
    const Translator en("en");
    // Only the directory of this path matters: veltaro.db is never created, so the listing below
    // can demand recent.json and nothing else.
    const std::string path = recent_path_beside((dir.path() / "veltaro.db").string());
    EXPECT_EQ(path, (dir.path() / "recent.json").string());
    EXPECT_TRUE(load_recent_entries(path, en).empty()) << "no file: no entries";

    // Byte e4 followed by a blank is not valid UTF-8, so a JSON string cannot hold this path as it
    // stands, yet it must come back byte for byte.
    const std::vector<RecentEntry> entries = {file("/data/Flug \xe4 1.csv"), import("/data/b.log", "b_log_2"),
                                              file("/data/Höhe & Wind.csv")};
    save_recent_entries(path, entries, en);
    EXPECT_EQ(load_recent_entries(path, en), entries);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "recent.json") << "no temporary file is left behind";
}

TEST(RecentFiles, ADamagedOrForeignFileIsReportedAndIncompleteEntriesPassedOver) {
    test::TempDir dir;
    const Translator en("en");
    // Two of the seven entries survive. An import needs a table, a file needs a path, and the kind
    // must be known. path_bytes holds two hex digits per byte: 2f e4 2e 63 73 76 is the second
    // path expected below, whereas 2fz has an odd length and a digit that is not hex.
    const std::string mixed = dir.write("mixed.json", R"({"recent": [{"kind": "file", "path": "/a.csv"},
        {"kind": "import", "path": "/b.csv"}, {"kind": "file"}, {"kind": "disk", "path": "/c"}, 7,
        {"kind": "file", "path_bytes": "2fe42e637376"}, {"kind": "file", "path_bytes": "2fz"}]})");
    EXPECT_EQ(load_recent_entries(mixed, en), (std::vector<RecentEntry>{file("/a.csv"), file("/\xe4.csv")}));

    std::string many = R"({"recent": [)";
    // The limit holds on loading too, so a file with 30 entries yields ten.
    for (int i = 0; i < 30; ++i) many += std::string(i ? "," : "") + R"({"kind": "file", "path": "/)" + std::to_string(i) + "\"}";
    EXPECT_EQ(load_recent_entries(dir.write("many.json", many + "]}"), en).size(), RECENT_LIMIT);

    // Cut-off JSON, valid JSON of the wrong type and 300 KiB of blanks all end in the same
    // message, which names the path.
    for (const std::string& bytes : {std::string("{\"recent\": ["), std::string("[]"), std::string(300 * 1024, ' ')}) {
        const std::string bad = dir.write("bad.json", bytes);
        try {
            load_recent_entries(bad, en);
            ADD_FAILURE() << "read: " << bytes.substr(0, 20);
        } catch (const VeltaroError& e) {
            EXPECT_EQ(std::string(e.what()), "The list of recently opened files in " + bad + " cannot be read");
        }
    }
}
