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

// The number formats that make a number a date, a date-time to the millisecond
// and a time of day.
struct DateFormats {
    lxw_format* date;
    lxw_format* stamp;
    lxw_format* clock;
};

inline DateFormats add_date_formats(lxw_workbook* wb) {
    DateFormats f{workbook_add_format(wb), workbook_add_format(wb), workbook_add_format(wb)};
    format_set_num_format(f.date, "dd.mm.yyyy");
    format_set_num_format(f.stamp, "yyyy-mm-dd hh:mm:ss.000");
    format_set_num_format(f.clock, "hh:mm:ss");
    return f;
}

} // namespace veltaro::test
