// Writes the small valid inputs the fuzz runs start from into <dir>/{csv,csv_pieces,log,workbook}.
#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/FlightLog.h"

namespace fs = std::filesystem;

namespace {

// The folder comes first, since std::ofstream creates none; binary mode keeps the seeds' CR and LF
// bytes as given.
void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

bool write_xlsx(const fs::path& path) {
    fs::create_directories(path.parent_path());
    lxw_workbook* wb = workbook_new(path.string().c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Messung");
    lxw_format* date = workbook_add_format(wb);
    // A date cell holds a plain serial number; only this number format marks it as a date.
    format_set_num_format(date, "dd.mm.yyyy hh:mm:ss");
    const char* heads[] = {"count", "value", "note", "ok", "stamp", "twice"};
    for (int c = 0; c < 6; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), heads[c], nullptr);
    for (int r = 1; r <= 3; ++r) {
        worksheet_write_number(ws, lxw_row_t(r), 0, r * 10, nullptr);
        worksheet_write_number(ws, lxw_row_t(r), 1, r + 0.25, nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 2, r == 1 ? "\xC3\xA4 x" : "b", nullptr);
        worksheet_write_boolean(ws, lxw_row_t(r), 3, r == 1, nullptr);
        lxw_datetime s = {2024, 5, r, 12, 30, 0.5};
        worksheet_write_datetime(ws, lxw_row_t(r), 4, &s, date);
        // Rows count from 0 in the library but from 1 in formulas: r = 1 gives "=A2*2" over the 10
        // in that row. The library computes no formulas, so the result, 20, is passed along.
        std::string f = "=A" + std::to_string(r + 1) + "*2";
        worksheet_write_formula_num(ws, lxw_row_t(r), 5, f.c_str(), nullptr, r * 20);
    }
    workbook_add_worksheet(wb, "Leer");
    return workbook_close(wb) == LXW_NO_ERROR;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <dir>\n", argv[0]);
        return 2;
    }
    const fs::path dir = argv[1];
    write(dir / "csv" / "semicolon.csv", "Datum;Uhrzeit;Wert\n05.01.2024;12:30:00;1,5\n06.01.2024;12:31:00;2,5\n");
    write(dir / "csv" / "quoted.csv", "a;\"x;y\";c\n1;\"2;\n3\";4\n");
    write(dir / "csv" / "comma.csv", "\xEF\xBB\xBFName,Wert,ok,when\nM\xC3\xA4rz,1.5,true,2024-05-01 12:00:00\nB,,false,\n");
    // The split reader's inputs: four bytes of options (encoding, typing and
    // threads; decode piece; head; piece), then the file. Files of a few
    // kilobytes, so that the tiny pieces cross quotes, CR LF pairs and late kinds.
    std::string kinds = "Zeit;Wert;Ort;ok\r\n", lone_cr = "a,b\r", stray = "Rohr;L\xC3\xA4nge\n";
    for (int i = 0; i < 120; ++i) {
        const std::string n = std::to_string(i);
        // Wert stays empty up to record 39, so its first number comes late. Every ninth record has
        // five fields against the header's four: i = 0 gives 0;;x;"";false.
        kinds += n + ";" + (i < 40 ? "" : n + ",5") + ";" + (i % 9 ? "\"Halle\r\n" + n + "\"" : "x;\"\"") +
                 ";" + (i % 2 ? "true" : "false") + "\r\n";
        // A lone CR both ends records and stands inside the quotes; i % 7 == 0 adds an empty line.
        lone_cr += n + ",\"x\ry\"\r" + (i % 7 ? "" : "\r");
        stray += (i == 3 ? "5\" Rohr;" : "\"3\"\" Rohr\";") + n + "\n";
    }
    // An option byte must not be zero: the std::string made from the literal would end there. Here
    // 0x05 gives 1 + (5 >> 2) % 4 = 2 threads, 0x02 decode pieces of 16 + 2 * 8 = 32 bytes, 0x10 a
    // head of 1 + 16 * 4 = 65.
    write(dir / "csv_pieces" / "kinds.csv", std::string("\x05\x02\x10\x20") + kinds);
    write(dir / "csv_pieces" / "lone_cr.csv", std::string("\x09\x01\x04\x08") + lone_cr);
    // The top bit of 0x8d selects TextThenNormalize.
    write(dir / "csv_pieces" / "stray_quote.csv", std::string("\x8d\x03\x40\x10") + stray);
    write(dir / "log" / "flight.log", std::string(veltaro::test::FLIGHT_LOG));
    return write_xlsx(dir / "workbook" / "kinds.xlsx") ? 0 : 1;
}
