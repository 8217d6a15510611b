#!/usr/bin/env bash
# Makes the workbook fixtures of the list import tests. Each producer writes XLSX its own way, so
# the reader is checked against more than one: LibreOffice (from a flat ODS document), openpyxl,
# and hand-written archives for the layouts and faults the two do not produce.
# Needs: libreoffice-calc-nogui and python3-openpyxl (Debian). Run from anywhere; the fixtures are
# committed, so the tests do not need these programs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# LibreOffice: twelve sheets named out of order, a rich-text cell, numbers, a boolean, a formula
# with its cached value, and a name that stands in two sheets.
{
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
    echo ' xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"'
    echo ' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"'
    echo ' xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"'
    echo ' xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"'
    echo ' xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"'
    echo ' office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
    echo '<office:automatic-styles><style:style style:name="T1" style:family="text">'
    echo '<style:text-properties fo:font-weight="bold"/></style:style></office:automatic-styles>'
    echo '<office:body><office:spreadsheet>'
    echo '<table:table table:name="首页">'
    echo '<table:table-row><table:table-cell office:value-type="string"><text:p>first.com</text:p></table:table-cell>'
    echo '<table:table-cell office:value-type="string"><text:p>rich<text:span text:style-name="T1">text</text:span>.cn</text:p></table:table-cell></table:table-row>'
    echo '<table:table-row><table:table-cell office:value-type="float" office:value="123"><text:p>123</text:p></table:table-cell>'
    echo '<table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>'
    echo '<table:table-cell table:formula="of:=[.A2]*2" office:value-type="float" office:value="246"><text:p>246</text:p></table:table-cell>'
    echo '<table:table-cell/><table:table-cell office:value-type="string"><text:p>  spaced.net  </text:p></table:table-cell></table:table-row>'
    echo '</table:table>'
    for i in 11 10 9 8 7 6 5 4 3 2 1; do
        echo "<table:table table:name=\"S$i\"><table:table-row>"
        echo "<table:table-cell office:value-type=\"string\"><text:p>sheet$i.com</text:p></table:table-cell>"
        echo '<table:table-cell office:value-type="string"><text:p>first.com</text:p></table:table-cell>'
        echo '</table:table-row></table:table>'
    done
    echo '</office:spreadsheet></office:body></office:document>'
} > "$work/libreoffice.fods"
soffice --headless --convert-to xlsx --outdir "$work" "$work/libreoffice.fods" >/dev/null
cp "$work/libreoffice.xlsx" "$here/libreoffice.xlsx"

# openpyxl: shared strings, an integer, a float, a date, sheets in an order their names do not sort.
/usr/bin/python3 - "$here/openpyxl.xlsx" <<'PY'
import datetime, sys
import openpyxl
book = openpyxl.Workbook()
first = book.active
first.title = "Zeta"
first.append(["zeta.com", 42, 1.5])
first.append([None, "中文.中国", datetime.date(2024, 1, 5)])
second = book.create_sheet("Alpha")
second.append(["alpha.cn", "zeta.com"])
book.save(sys.argv[1])
PY

# Hand-written archives: inline strings with runs, no workbook part (sheets by part name), a
# shared-string index beyond the table, and the damaged files.
/usr/bin/python3 - "$here" <<'PY'
import sys, zipfile
here = sys.argv[1]
def sheet(cells):
    return ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/'
            'spreadsheetml/2006/main"><sheetData><row r="1">' + cells + '</row></sheetData></worksheet>')
def write(name, parts):
    with zipfile.ZipFile(f"{here}/{name}", "w", zipfile.ZIP_DEFLATED) as archive:
        for part, text in parts.items():
            archive.writestr(part, text)
shared = ('<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/'
          '2006/main"><si><t>shared.com</t></si></sst>')
write("handmade.xlsx", {
    "xl/sharedStrings.xml": shared,
    "xl/worksheets/sheet2.xml": sheet('<c r="A1" t="inlineStr"><is><r><t>in</t></r><r><t>line.com</t></r></is></c>'
                                      '<c r="B1" t="s"><v>7</v></c><c r="C1" t="str"><v>formula.net</v></c>'),
    "xl/worksheets/sheet10.xml": sheet('<c r="A1" t="s"><v> 0 </v></c><c r="B1" t="inlineStr"></c>'),
    "xl/worksheets/_rels/sheet10.xml.rels": "<Relationships/>",
})
write("malformed-xml.xlsx", {"xl/worksheets/sheet1.xml": sheet('<c r="A1"><v>1</v>')[:-20]})
write("invalid-utf8.xlsx", {"xl/worksheets/sheet1.xml": sheet('<c r="A1" t="inlineStr"><is><t>a\udcff</t></is></c>')
                            .encode("utf-8", "surrogateescape")})
with open(f"{here}/handmade.xlsx", "rb") as source:
    data = source.read()
with open(f"{here}/truncated.xlsx", "wb") as target:
    target.write(data[: len(data) // 2])
PY
echo "written to $here"
