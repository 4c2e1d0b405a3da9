#!/usr/bin/python3
"""Compares the cells our reader gives (a dump on standard input) with
python3-xlrd's reading of the same workbook, cell by cell over the larger
of the two ranges of every sheet. Prints each difference and, last, the
number of cells compared; the exit status is 1 when anything differed.

Dump lines: "sheet S ROWS COLUMNS", then per cell that holds something
"S ROW COLUMN n NUMBER", "S ROW COLUMN t UTF-8-HEX" or "S ROW COLUMN o"
(a boolean or an error); empty and blank cells are left out."""

import sys
import xlrd


def ours(lines):
    sheets = []
    for line in lines:
        words = line.split()
        if words[0] == "sheet":
            sheets.append((int(words[2]), int(words[3]), {}))
            continue
        s, r, c, kind = int(words[0]), int(words[1]), int(words[2]), words[3]
        if kind == "n":
            value = float(words[4])
        elif kind == "t":
            value = bytes.fromhex(words[4] if len(words) > 4 else "").decode("utf-8")
        else:
            value = None
        sheets[s][2][(r, c)] = (kind, value)
    return sheets


def theirs(sheet, r, c):
    if r >= sheet.nrows or c >= sheet.ncols:
        return None
    cell = sheet.cell(r, c)
    if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
        return None
    if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
        return ("n", float(cell.value))
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return ("t", cell.value)
    return ("o", None)


def main():
    book = xlrd.open_workbook(sys.argv[1])
    mine = ours(sys.stdin.read().splitlines())
    bad = 0
    compared = 0
    if len(mine) != book.nsheets:
        print("sheets: ours %d, xlrd %d" % (len(mine), book.nsheets))
        bad += 1
    for s, (rows, columns, cells) in enumerate(mine[:book.nsheets]):
        sheet = book.sheet_by_index(s)
        for r in range(max(rows, sheet.nrows)):
            for c in range(max(columns, sheet.ncols)):
                compared += 1
                a, b = cells.get((r, c)), theirs(sheet, r, c)
                if a != b:
                    bad += 1
                    print("sheet %d (%d,%d): ours %r, xlrd %r" % (s, r, c, a, b))
    print("compared %d" % compared)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
