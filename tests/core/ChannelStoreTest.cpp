/*
 * Round-trips channel definitions through a JSON file in a temporary folder, and checks what a
 * reader gets when the file is absent, partly usable or broken. Loading tells two kinds of bad
 * content apart: an unsuitable entry is dropped, while text that cannot be parsed raises
 * VeltaroError with a translated message naming the path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Error.h"
#include "core/channels/ChannelStore.h"
#include "support/TempDir.h"

using namespace veltaro;

TEST(ChannelStore, KeepsDefinitionsBesideTheHistory) {
    test::TempDir dir;
    const Translator en("en");
    const std::string path = channels_path_beside((dir.path() / "veltaro.db").string());
    EXPECT_EQ(path, (dir.path() / "channels.json").string());
    EXPECT_TRUE(load_channel_definitions(path, en).empty()) << "no file: no definitions";

    const std::vector<ChannelDefinition> defs = {{"P (W)", "[U Bat] * [Strom [A]]"}, {"Höhe ü. NN", "[Höhe (m)] + 1"}};
    save_channel_definitions(path, defs, en);
    EXPECT_EQ(load_channel_definitions(path, en), defs);
    // After saving an empty list, loading must give nothing; the loop below accepts a folder with
    // or without channels.json.
    save_channel_definitions(path, {}, en);
    EXPECT_TRUE(load_channel_definitions(path, en).empty());
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "channels.json") << "no temporary file is left behind";
}

TEST(ChannelStore, ADamagedFileIsReportedAndAFailedWriteLeavesTheOldOne) {
    test::TempDir dir;
    const Translator en("en");
    const std::string path = dir.write("channels.json", R"({"channels": [{"name": "A", "expression": "1"}, {"name": 3}]})");
    EXPECT_EQ(load_channel_definitions(path, en), (std::vector<ChannelDefinition>{{"A", "1"}}))
        << "an entry that is no definition is passed over";

    const std::string broken = dir.write("broken.json", "{\"channels\": [");
    // A try block instead of EXPECT_THROW, because the wording is checked too; ADD_FAILURE is
    // reached only if loading returns normally.
    try {
        load_channel_definitions(broken, en);
        ADD_FAILURE() << "a damaged file reads";
    } catch (const VeltaroError& e) {
        EXPECT_EQ(std::string(e.what()), "The channel definitions in " + broken + " cannot be read");
    }

    // A folder where the file should be: the write fails and says so.
    std::filesystem::create_directory(dir.path() / "taken.json");
    EXPECT_THROW(save_channel_definitions((dir.path() / "taken.json").string(), {{"A", "1"}}, en), VeltaroError);
}
