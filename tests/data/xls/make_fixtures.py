#!/usr/bin/python3
"""Writes the legacy Excel (.xls, BIFF8) fixtures of the workbook reader tests
with python3-xlwt, and on request the large workbook of the reader's benchmark.

    /usr/bin/python3 tests/data/xls/make_fixtures.py             # the fixtures, here
    /usr/bin/python3 tests/data/xls/make_fixtures.py --bench DIR # DIR/wide.xls

The tests write the same content as .xlsx and expect the same table, so the
content here and in tests/core/XlsReaderTest.cpp must stay in step.
"""
import argparse
import datetime
import os
import random

import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))


def serial(when):
    """The day number of the 1900 date system, with the time as its fraction."""
    return (when - datetime.datetime(1899, 12, 30)) / datetime.timedelta(days=1)


def kinds(path):
    """An empty first sheet, then every kind of cell xlwt writes."""
    wb = xlwt.Workbook()
    wb.add_sheet("Leer")
    ws = wb.add_sheet("Messung")
    date = xlwt.easyxf(num_format_str="dd.mm.yyyy")
    stamp = xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm:ss.000")
    clock = xlwt.easyxf(num_format_str="hh:mm:ss")
    heads = ["count", "value", "note", "ok", "day", "stamp", "clock", "mixed"]
    for c, h in enumerate(heads):
        ws.write(0, c, h)
    ws.write(0, len(heads), 2020)  # a numeric header cell
    for r in range(1, 4):
        ws.write(r, 0, r * 10)                 # RK integers, one MULRK per row with the next
        ws.write(r, 1, r / 3.0)                # no RK form: NUMBER
        ws.write(r, 2, ["ä x", "Ω \U0001F600", ""][r - 1])  # Latin-1, UTF-16 with a surrogate pair, empty
        ws.write(r, 3, r == 1)                 # BOOLERR
        ws.write(r, 4, datetime.date(2024, 5, r), date)
        # xlwt drops the microseconds of a datetime: the serial number keeps them.
        ws.write(r, 5, serial(datetime.datetime(2024, 5, 1, 12, 30, 0, 250000 * (r - 1))), stamp)
        ws.write(r, 6, datetime.time(12, 30, r), clock)
        ws.write(r, len(heads), -r * 1.25)     # RK floats (x100)
    ws.write(1, 7, 7)
    ws.write(2, 7, "Wort")
    ws.write(3, 7, xlwt.Formula('"unused"'))   # xlwt stores no result: missing
    ws.row(4).set_cell_error(0, "#DIV/0!")    # an error cell: missing, row 5 empty then
    ws.write(5, 0, 123456789012)               # too large for RK: NUMBER
    ws.write_merge(6, 6, 0, 1, 99)             # the value stays in the first cell
    wb.save(path)


def long_texts(path):
    """Shared texts over several CONTINUE records: many short ones and a long
    one with 16-bit characters that crosses a record boundary."""
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Texte")
    ws.write(0, 0, "text")
    ws.write(0, 1, "n")
    for i in range(1, 1201):
        ws.write(i, 0, "Zeile %d %s" % (i, "ä" * (i % 7)))
        ws.write(i, 1, i)
    ws.write(1201, 0, "Ω" * 5000 + "x" * 3000)
    ws.write(1201, 1, 0)
    wb.save(path)


def dates1904(path):
    wb = xlwt.Workbook()
    wb.dates_1904 = True
    ws = wb.add_sheet("S")
    ws.write(0, 0, "day")
    ws.write(1, 0, datetime.datetime(2024, 2, 29, 6, 0), xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm"))
    wb.save(path)


def geometry(path):
    """Rows 1 and 2 and column A empty, values in B3:D6: the empty first row is
    the header, so the four filled rows are all data rows."""
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Lage")
    for r in range(2, 6):
        ws.write(r, 1, "B%d" % (r + 1))
        ws.write(r, 2, r + 1)
        ws.write(r, 3, (r + 1) / 4.0)
    wb.save(path)


def bench(path, rows=60000):
    """rows x 10: a date-time column and nine measurements, like wide.xlsx."""
    rng = random.Random(7)
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Daten")
    stamp = xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm:ss")
    ws.write(0, 0, "Zeit")
    for c in range(1, 10):
        ws.write(0, c, "Wert%d" % c)
    start = datetime.datetime(2024, 1, 1)
    for r in range(1, rows + 1):
        row = ws.row(r)
        row.write(0, start + datetime.timedelta(seconds=r), stamp)
        for c in range(1, 10):
            row.write(c, round(rng.uniform(-100, 100), 3) if c % 3 else rng.randint(0, 1000))
        if r % 1000 == 0:
            ws.flush_row_data()
    wb.save(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bench", metavar="DIR", help="write DIR/wide.xls instead of the fixtures")
    args = ap.parse_args()
    if args.bench:
        os.makedirs(args.bench, exist_ok=True)
        bench(os.path.join(args.bench, "wide.xls"))
        return
    kinds(os.path.join(HERE, "kinds.xls"))
    long_texts(os.path.join(HERE, "long_texts.xls"))
    dates1904(os.path.join(HERE, "dates1904.xls"))
    geometry(os.path.join(HERE, "geometry.xls"))


if __name__ == "__main__":
    main()
