/*
 * Builds the sheets through one local helper that gives each filled sheet the same layout:
 * headings in the first row, numbers below them and, if asked for, one text column at the right.
 * write_xlsx creates the workbook, hands it to the lambda and closes it.
 */
#pragma once
// A workbook of several sheets in the shape of readxl's datasets.xlsx (a few
// rows of iris, mtcars, chickwts and quakes), with an empty last sheet, written
// by libxlsxwriter into a test's folder.
#include <string>
#include <vector>

#include "support/WriteXlsx.h"

namespace veltaro::test {

// The sheet names in workbook order; keep them in step with the calls in write_datasets_xlsx.
inline const std::vector<std::string> DATASETS_SHEETS = {"iris", "mtcars", "chickwts", "quakes", "leer"};

inline std::string write_datasets_xlsx(const TempDir& dir, const std::string& name = "datasets.xlsx") {
    return write_xlsx(dir, name, [](lxw_workbook* wb) {
        // Row 0 holds the headings, so data row r lands in sheet row r + 1. The text column
        // follows the numbers: iris has four number headings, so Species goes to column index 4.
        // With a text_head, `texts` needs one entry per row.
        auto sheet = [&](const char* title, const std::vector<const char*>& heads,
                         const std::vector<std::vector<double>>& rows, const char* text_head = nullptr,
                         const std::vector<const char*>& texts = {}) {
            lxw_worksheet* ws = workbook_add_worksheet(wb, title);
            for (std::size_t c = 0; c < heads.size(); ++c) worksheet_write_string(ws, 0, lxw_col_t(c), heads[c], nullptr);
            if (text_head) worksheet_write_string(ws, 0, lxw_col_t(heads.size()), text_head, nullptr);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                for (std::size_t c = 0; c < rows[r].size(); ++c)
                    worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), rows[r][c], nullptr);
                if (text_head) worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(heads.size()), texts[r], nullptr);
            }
        };
        sheet("iris", {"Sepal.Length", "Sepal.Width", "Petal.Length", "Petal.Width"},
              {{5.1, 3.5, 1.4, 0.2}, {4.9, 3.0, 1.4, 0.2}, {7.0, 3.2, 4.7, 1.4}}, "Species",
              {"setosa", "setosa", "versicolor"});
        sheet("mtcars", {"mpg", "cyl", "disp", "hp"},
              {{21.0, 6, 160, 110}, {22.8, 4, 108, 93}, {21.4, 6, 258, 110}, {18.7, 8, 360, 175}});
        sheet("chickwts", {"weight"}, {{179}, {160}}, "feed", {"horsebean", "linseed"});
        sheet("quakes", {"lat", "long", "depth", "mag", "stations"},
              {{-20.42, 181.62, 562, 4.8, 41}, {-20.62, 181.03, 650, 4.2, 15}});
        workbook_add_worksheet(wb, "leer");
    });
}

} // namespace veltaro::test
