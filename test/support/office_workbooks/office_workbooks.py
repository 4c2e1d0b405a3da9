#!/usr/bin/python3
"""Writes the workbooks of the spreadsheet tests as flat OpenDocument files
and has LibreOffice convert them all to .xls in one run (its start takes
seconds), with a private profile, so that types and formulas are exactly
what the cells say.

    office_workbooks.py OUTDIR [NAME ROWS COLUMNS]

With NAME, ROWS and COLUMNS it writes one large sheet instead: a title row,
then rows of integers, doubles and texts (the benchmark's workbook)."""

import os
import subprocess
import sys
from xml.sax.saxutils import escape


def text(value):
    return ("s", value)


def number(value):
    return ("n", value)


def formula(value):
    return ("=", value)


def boolean(value):
    return ("b", value)


def cell_xml(cell):
    if cell is None:
        return "<table:table-cell/>"
    kind, value = cell
    if kind == "s":
        # Every blank as <text:s/>: paragraphs collapse runs of blanks and
        # drop them at the ends, and titles with a trailing blank are tested.
        body = escape(value).replace(" ", "<text:s/>")
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % body
    if kind == "n":
        return '<table:table-cell office:value-type="float" office:value="%s"/>' % value
    if kind == "b":
        return ('<table:table-cell office:value-type="boolean" office:boolean-value="%s"/>'
                % ("true" if value else "false"))
    return '<table:table-cell table:formula="of:%s"/>' % escape(value, {'"': "&quot;"})


def document(sheets):
    parts = ['<?xml version="1.0" encoding="UTF-8"?>\n'
             '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
             'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
             'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
             'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" '
             'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
             '<office:body><office:spreadsheet>']
    for name, rows in sheets:
        parts.append('<table:table table:name="%s">' % escape(name))
        for row in rows:
            parts.append("<table:table-row>%s</table:table-row>" % "".join(map(cell_xml, row)))
        parts.append("</table:table>")
    parts.append("</office:spreadsheet></office:body></office:document>\n")
    return "".join(parts)


# The types of the kit, in a sheet with Chinese, Latin-1 and empty cells,
# beside two more sheets.
KINDS = [
    ("设备", [
        [text("编号"), text("名称"), text("温度"), None, text("备注")],
        [number("7"), text("电杆 一号"), text("25 °C"), None, text("café é")],
        [number("-12"), text("变压器"), number("3.14159"), formula("=10/2"), text("  trimmed\t")],
        [number("1e15"), formula('="ab"&"中"'), boolean(True), formula("=1/0"), number("0.1")],
        [None, None, None, None, None],
        [number("123456789"), formula('=""'), number("-0.5"), formula("=2=2"), text("ÿ")],
    ]),
    ("第二页", [[text("second")], [number("2.5")]]),
    ("Third", [[None, None, text("c")]]),
]


def long_strings():
    """Over 8 KiB of shared strings, so that the SST goes on in CONTINUE
    records, some of them cut inside a string of either width."""
    rows = [[text("名称"), text("code")]]
    for i in range(600):
        rows.append([text("台账条目%d号" % i), text("item-%d °" % i)])
    rows.append([text("é" * 9000), text("长" * 6000)])
    rows.append([text("x" * 3000 + "中" * 3000), text("中" * 3000 + "y" * 3000)])
    return [("strings", rows)]


def ledger_rows(records):
    rows = [[text("编号"), text("名称"), text("数值"), text("备注"), text("无关")]]
    for i in range(records):
        rows.append([number(str(i + 1)), text("杆%d" % (i + 1)), number("3.14159"),
                     text(" 备注%d\n" % i), text("x")])
    return rows


LEDGERS = {
    # 11 rows: the titles and ten records, typed cells among them.
    "ledger_eleven": [("点", ledger_rows(10) + []), ("其他", [[text("不读")]])],
    "ledger_one_record": [("点", ledger_rows(1))],
    "ledger_two_records": [("点", [[text("编号"), text("名称")],
                                   [number("7"), text("第二甲")],
                                   [formula("=10/2"), text("第二乙")]])],
    # Titles for the matching: a trailing blank, another letter case, a
    # title given twice, an empty title cell.
    "ledger_titles": [("点", [[text("编号 "), text("remark"), text("名称"), None, text("名称"),
                               text("Remark2")],
                              [number("1"), text("a"), text("b"), None, text("c"), text("d")],
                              [number("2"), text("e"), text("f"), None, text("g"), text("h")]])],
}


def write_all(folder):
    documents = {"kinds": KINDS, "strings": long_strings()}
    documents.update(LEDGERS)
    return [write(folder, name, sheets) for name, sheets in documents.items()]


def big_sheet(rows, columns):
    """Title row, then per row: integers, doubles and texts in turn."""
    sheet = [[text("列%d" % c) for c in range(columns)]]
    for r in range(1, rows):
        row = []
        for c in range(columns):
            kind = c % 3
            if kind == 0:
                row.append(number(str(r * 10 + c)))
            elif kind == 1:
                row.append(number("%d.%03d" % (r, c * 7)))
            else:
                row.append(text("文本%d-%d" % (r % 5000, c)))
        sheet.append(row)
    return [("big", sheet)]


def write(folder, name, sheets):
    path = os.path.join(folder, name + ".fods")
    with open(path, "w", encoding="utf-8") as f:
        f.write(document(sheets))
    return path


def convert(folder, paths):
    profile = "file://" + os.path.abspath(os.path.join(folder, "profile"))
    run = subprocess.run(["soffice", "--headless", "-env:UserInstallation=" + profile,
                          "--convert-to", "xls", "--outdir", folder] + paths,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    missing = [p for p in paths if not os.path.exists(p[:-len("fods")] + "xls")]
    if run.returncode != 0 or missing:
        sys.exit("soffice failed (%d): %s\n%s" % (run.returncode, missing, run.stdout))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    if len(sys.argv) == 5:
        paths = [write(folder, sys.argv[2], big_sheet(int(sys.argv[3]), int(sys.argv[4])))]
    else:
        paths = write_all(folder)
    convert(folder, paths)


if __name__ == "__main__":
    main()
