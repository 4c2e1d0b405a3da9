#!/usr/bin/python3
"""Prints the cells of an exported layer file as the peers read them, in
UTF-8: cells joined by U+001F, rows by U+001E.

  export_cells.py csv PATH             Python's csv module, the file in GBK
  export_cells.py xls PATH             python3-xlrd: first the sheet names
                                       joined by "|" as a row of their own;
                                       a cell that is not text is "#" + value
  export_cells.py office PATH PROFILE  LibreOffice converts the file (a GBK
                                       CSV or an XLS) to a UTF-8 CSV, which
                                       the csv module then reads"""

import csv
import os
import subprocess
import sys
import tempfile

GBK = "67"  # LibreOffice's number for the GBK character set
UTF8 = "76"


def csv_rows(path, encoding):
    with open(path, encoding=encoding, newline="") as f:
        return list(csv.reader(f))


def xls_rows(path):
    import xlrd
    book = xlrd.open_workbook(path)
    rows = [["|".join(book.sheet_names())]]
    sheet = book.sheet_by_index(0)
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_TEXT or cell.ctype == xlrd.XL_CELL_EMPTY:
                row.append(cell.value)
            else:
                row.append("#" + str(cell.value))
        rows.append(row)
    return rows


def office_rows(path, profile):
    with tempfile.TemporaryDirectory() as out:
        command = ["soffice", "--headless", "-env:UserInstallation=file://" + profile]
        if path.endswith(".csv"):
            command.append("--infilter=CSV:44,34," + GBK)
        command += ["--convert-to", "csv:Text - txt - csv (StarCalc):44,34," + UTF8,
                    "--outdir", out, path]
        run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        converted = os.path.join(out, os.path.splitext(os.path.basename(path))[0] + ".csv")
        if run.returncode != 0 or not os.path.exists(converted):
            sys.exit("soffice failed (%d): %s" % (run.returncode, run.stdout))
        return csv_rows(converted, "utf-8")


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "csv":
        rows = csv_rows(path, "gbk")
    elif kind == "xls":
        rows = xls_rows(path)
    else:
        rows = office_rows(path, sys.argv[3])
    text = "\x1e".join("\x1f".join(row) for row in rows)
    sys.stdout.buffer.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
