#include <gtest/gtest.h>

#include "core/data/Values.h"
#include "core/data/xlsx/SheetReader.h"

using namespace veltaro;
using namespace veltaro::xlsx;

TEST(SheetReader, SerialNumbersBecomeDateTimesAndTimesOfDay) {
    struct Case { double serial; NumberFormatKind kind; bool date1904; CellKind cell; const char* text; };
    const Case cases[] = {
        // Writers keep 16 digits: the last one must not show as a microsecond.
        {45350.83333333334, NumberFormatKind::DateTime, false, CellKind::DateTime, "2024-02-28 20:00:00"},
        {45350.0 + 0.0005 / 86400, NumberFormatKind::DateTime, false, CellKind::DateTime, "2024-02-28 00:00:00.000500"},
        {61.0, NumberFormatKind::DateTime, false, CellKind::DateTime, "1900-03-01 00:00:00"},
        {0.25, NumberFormatKind::DateTime, true, CellKind::DateTime, "1904-01-01 06:00:00"},
        {0.5208333333, NumberFormatKind::TimeOfDay, false, CellKind::TimeOfDay, "12:30:00"},
        // A time format over a whole day shows a date-time.
        {1.5, NumberFormatKind::TimeOfDay, false, CellKind::DateTime, "1899-12-31 12:00:00"},
    };
    for (const Case& c : cases) {
        Cell cell = serial_cell(c.serial, c.kind, c.date1904);
        EXPECT_EQ(cell.kind, c.cell) << c.serial;
        std::string text = cell.kind == CellKind::TimeOfDay ? time_of_day_text(cell.integer) : datetime_text(cell.integer);
        EXPECT_EQ(text, c.text) << c.serial;
    }
    // Beyond the year 9999 there is no date: the cell stays a number.
    EXPECT_EQ(serial_cell(3e6, NumberFormatKind::DateTime, false).kind, CellKind::Missing);
}
