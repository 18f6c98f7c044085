/*
 * Puts a minimal .xlsx package together part by part with libzip. The workbook part names one
 * sheet, the relationships lead from it to the sheet and to the shared strings, and `count` sets
 * only the size of the strings part.
 */
#pragma once
// A workbook of one small sheet whose shared strings table holds `count`
// empty texts ("<si/>"): a few bytes each, so a small archive can carry tens
// of millions of them.
#include <gtest/gtest.h>

#include <zip.h>

#include <string>

#include "support/TempDir.h"

namespace veltaro::test {

inline std::string write_shared_strings_workbook(const TempDir& dir, const std::string& name, std::size_t count) {
    std::string path = (dir.path() / name).string();
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(zip, nullptr);
    std::string strings = "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // Each "<si/>" takes 5 bytes and the closing tag 6, so the text never has to grow while it is
    // built; a million entries need about 5 MB.
    strings.reserve(strings.size() + count * 5 + 8);
    for (std::size_t i = 0; i < count; ++i) strings += "<si/>";
    strings += "</sst>";
    // A1 carries its text inline and A2 is a number, so no cell refers to the shared strings.
    const std::pair<const char*, std::string> parts[] = {
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
         "Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
         "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c></row>"
         "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row></sheetData></worksheet>"},
        {"xl/sharedStrings.xml", std::move(strings)},
    };
    for (const auto& [part, text] : parts) {
        // The last argument 0 leaves the buffer with `parts`; libzip neither copies nor frees it.
        zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
        zip_int64_t index = zip_file_add(zip, part, source, ZIP_FL_OVERWRITE);
        EXPECT_GE(index, 0);
        // Level 1 is deflate's fastest, and it still shrinks a text that repeats the same five
        // bytes very well.
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    EXPECT_EQ(zip_close(zip), 0); // the buffers are read here, while `parts` still holds them
    return path;
}

} // namespace veltaro::test
