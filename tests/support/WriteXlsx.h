#pragma once
// A workbook written by libxlsxwriter, the real library, into a test's folder.
#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <functional>
#include <string>

#include "support/TempDir.h"

namespace veltaro::test {

// fill gets the workbook to add sheets to.
inline std::string write_xlsx(const TempDir& dir, const std::string& name, const std::function<void(lxw_workbook*)>& fill,
                              bool constant_memory = false) {
    std::string path = (dir.path() / name).string();
    lxw_workbook_options options = {};
    options.constant_memory = constant_memory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    fill(wb);
    EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
    return path;
}

} // namespace veltaro::test
