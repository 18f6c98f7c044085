#include <gtest/gtest.h>

#include "core/Error.h"
#include "core/data/DataFileLoader.h"
#include "support/Failure.h"
#include "support/TempDir.h"

using namespace veltaro;
using veltaro::test::failure_message;
using veltaro::test::TempDir;

TEST(DataFileLoader, SuffixIsTheLowerCasedLastPointPart) {
    const std::pair<const char*, const char*> cases[] = {
        {"DATA.CSV", ".csv"}, {"/a.b/trip.log.txt", ".txt"}, {"trip.TXT", ".txt"}, {"data.tsv", ".tsv"},
        {"noext", ""},        {".profile", ""},             {"name.", ""},        {"/dir.x/noext", ""},
    };
    for (auto [path, suffix] : cases) EXPECT_EQ(DataFileLoader::suffix_of(path), suffix) << path;
}

TEST(DataFileLoader, ChoosesTheReaderBySuffixAlone) {
    TempDir dir;
    Translator t("en");
    // Upper-case suffix reaches the CSV reader.
    LoadedFile f = DataFileLoader::load_file(dir.write("DATA.CSV", "a,b\n1,2\n"), t);
    EXPECT_EQ(meta_text(f.meta, "format"), "CSV");

    auto message = [&](const std::string& name) {
        return failure_message([&] { DataFileLoader::load_file(dir.write(name, "a,b\n1,2\n"), t); });
    };
    EXPECT_EQ(message("data.tsv"), t.tr("err_unsupported_format"));
    EXPECT_EQ(message("noext"), t.tr("err_unsupported_format"));
    // A comma-separated file named .txt goes to the log reader and fails there.
    EXPECT_NE(message("trip.log.txt"), t.tr("err_unsupported_format"));
    EXPECT_NE(message("trip.TXT"), t.tr("err_unsupported_format"));
    EXPECT_NE(message("book.xlsx"), t.tr("err_unsupported_format"));
}
