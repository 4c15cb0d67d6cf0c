#!/usr/bin/env bash
# Makes the spreadsheet fixtures of the data tests and the workbook copies of
# the monsters example with LibreOffice, plus two hostile workbooks made with
# Python. The made files are committed, so the tests never need LibreOffice;
# run this again only to change them.
#
# Usage: scripts/make_data_fixtures.sh [kinds|styled|monsters|hostile]...
# (all of them without an argument)
#   kinds:    tests/fixtures/data/kinds.{xlsx,ods}   cells of every kind on a second sheet
#   styled:   tests/fixtures/data/styled.{xlsx,ods}  bold, italic, underlined and struck-out runs, times
#   monsters: examples/monsters/monsters.{xlsx,ods}  the monsters CSV as workbooks
#   hostile:  tests/fixtures/data/bomb.xlsx          a sheet part that unpacks to 250 MB
#             tests/fixtures/data/strings.xlsx       a shared-string table that unpacks to 30 MB
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v soffice >/dev/null || { echo "soffice is needed: sudo apt-get install libreoffice-calc-nogui" >&2; exit 2; }
out="$root/tests/fixtures/data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
wanted=" ${*:-kinds styled monsters hostile} "
wants() { [[ $wanted == *" $1 "* ]]; }

# The opening of every flat OpenDocument spreadsheet below, with its namespaces.
cat >"$work/head.fods" <<'FODS'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
FODS

# Two sheets: "Notes", then "Monsters" with a text, whole and decimal numbers,
# a boolean, a date, a formula, a cell merged over two columns, a text with a
# bold run and one with two paragraphs, then an empty row and empty columns
# that carry only formatting.
cat "$work/head.fods" - >"$work/kinds.fods" <<'FODS'
 <office:automatic-styles>
  <number:date-style style:name="iso"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
  <style:style style:name="date" style:family="table-cell" style:data-style-name="iso"/>
  <style:style style:name="yellow" style:family="table-cell"><style:table-cell-properties fo:background-color="#ffff00"/></style:style>
  <style:style style:name="bold" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="Notes">
   <table:table-row><table:table-cell office:value-type="string"><text:p>Note</text:p></table:table-cell></table:table-row>
   <table:table-row><table:table-cell office:value-type="string"><text:p>first sheet</text:p></table:table-cell></table:table-row>
  </table:table>
  <table:table table:name="Monsters">
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Name</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Cost</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Ratio</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Alive</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Born</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Total</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Wide</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>After</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Cave <text:span text:style-name="bold">Goblin</text:span></text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="3"><text:p>3</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="2.5"><text:p>2.5</text:p></table:table-cell>
    <table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>
    <table:table-cell table:style-name="date" office:value-type="date" office:date-value="2024-03-01"><text:p>2024-03-01</text:p></table:table-cell>
    <table:table-cell table:formula="of:=[.B2]*[.C2]" office:value-type="float" office:value="7.5"><text:p>7.5</text:p></table:table-cell>
    <table:table-cell table:number-columns-spanned="2" office:value-type="string"><text:p>merged</text:p></table:table-cell>
    <table:covered-table-cell/>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Ancient Lich</text:p><text:p>second line</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="-12"><text:p>-12</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="0.1"><text:p>0.1</text:p></table:table-cell>
    <table:table-cell office:value-type="boolean" office:boolean-value="false"><text:p>FALSE</text:p></table:table-cell>
    <table:table-cell table:style-name="date" office:value-type="date" office:date-value="1999-12-31"><text:p>1999-12-31</text:p></table:table-cell>
    <table:table-cell table:formula="of:=[.B3]*[.C3]" office:value-type="float" office:value="-1.2"><text:p>-1.2</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>left</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>right</text:p></table:table-cell>
   </table:table-row>
   <table:table-row table:number-rows-repeated="3"><table:table-cell table:style-name="yellow" table:number-columns-repeated="12"/></table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
FODS

# One sheet of styled text and times: runs in bold, italic, both, underlined
# and struck out, a styled cell of two paragraphs, a plain cell, and times
# shown as hours and minutes, with seconds, and as elapsed hours.
cat "$work/head.fods" - >"$work/styled.fods" <<'FODS'
 <office:automatic-styles>
  <number:time-style style:name="hm"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/></number:time-style>
  <number:time-style style:name="hms"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:time-style>
  <number:time-style style:name="elapsed" number:truncate-on-overflow="false"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/></number:time-style>
  <style:style style:name="hm" style:family="table-cell" style:data-style-name="hm"/>
  <style:style style:name="hms" style:family="table-cell" style:data-style-name="hms"/>
  <style:style style:name="elapsed" style:family="table-cell" style:data-style-name="elapsed"/>
  <style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="BI" style:family="text"><style:text-properties fo:font-weight="bold" fo:font-style="italic"/></style:style>
  <style:style style:name="U" style:family="text"><style:text-properties style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
  <style:style style:name="S" style:family="text"><style:text-properties style:text-line-through-style="solid"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="Cards">
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Name</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Rule</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Time</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Exact</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Elapsed</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Cave <text:span text:style-name="B">Goblin</text:span></text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Deal <text:span text:style-name="B">3</text:span> damage to an <text:span text:style-name="I">exhausted</text:span> unit.</text:p></table:table-cell>
    <table:table-cell table:style-name="hm" office:value-type="time" office:time-value="PT13H30M00S"><text:p>13:30</text:p></table:table-cell>
    <table:table-cell table:style-name="hms" office:value-type="time" office:time-value="PT01H01M01S"><text:p>01:01:01</text:p></table:table-cell>
    <table:table-cell table:style-name="elapsed" office:value-type="time" office:time-value="PT36H00M00S"><text:p>36:00</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p><text:span text:style-name="BI">Ancient</text:span> Lich</text:p><text:p><text:span text:style-name="U">under</text:span> and <text:span text:style-name="S">struck</text:span></text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Plain rule.</text:p></table:table-cell>
    <table:table-cell table:style-name="hm" office:value-type="time" office:time-value="PT00H00M00S"><text:p>00:00</text:p></table:table-cell>
    <table:table-cell table:style-name="hms" office:value-type="time" office:time-value="PT23H59M59S"><text:p>23:59:59</text:p></table:table-cell>
    <table:table-cell table:style-name="elapsed" office:value-type="time" office:time-value="PT07H05M00S"><text:p>07:05</text:p></table:table-cell>
   </table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
FODS

convert() {  # convert FILE FORMAT DIR [INFILTER]
  soffice --headless ${4:+--infilter="$4"} --convert-to "$2" --outdir "$3" "$1" >/dev/null
}
if wants kinds; then
  convert "$work/kinds.fods" xlsx "$out"
  convert "$work/kinds.fods" ods "$out"
fi
if wants styled; then
  convert "$work/styled.fods" xlsx "$out"
  convert "$work/styled.fods" ods "$out"
fi
if wants monsters; then
  # CSV import: comma separated, double quotes, UTF-8 (76), from line 1.
  cp "$root/examples/monsters/monsters.csv" "$work/"
  convert "$work/monsters.csv" xlsx "$root/examples/monsters" "CSV:44,34,76,1"
  convert "$work/monsters.csv" ods "$root/examples/monsters" "CSV:44,34,76,1"
fi

wants hostile && python3 - "$out" <<'PY'
import sys, zipfile
out = sys.argv[1]
workbook = ('<workbook><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
relations = ('<Relationships><Relationship Id="rId1" Type="worksheet" '
             'Target="worksheets/sheet1.xml"/></Relationships>')

def write(name, big_part, big_head, big_unit, big_count, sheet=None):
    with zipfile.ZipFile(f"{out}/{name}", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("xl/workbook.xml", workbook)
        z.writestr("xl/_rels/workbook.xml.rels", relations)
        if sheet:
            z.writestr("xl/worksheets/sheet1.xml", sheet)
        with z.open(big_part, "w", force_zip64=True) as part:
            part.write(big_head.encode())
            chunk = (big_unit * 4096).encode()
            for _ in range(big_count // 4096):
                part.write(chunk)

# 250 MB of blanks inside one cell of the sheet.
write("bomb.xlsx", "xl/worksheets/sheet1.xml", '<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>',
      " " * 1024, 250 * 1024)
# Two million and a half empty shared strings, 30 MB unpacked, before a small sheet.
write("strings.xlsx", "xl/sharedStrings.xml", "<sst>", "<si><t/></si>", 2500 * 1024,
      sheet='<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>')
PY
ls -l "$out" "$root"/examples/monsters/monsters.{xlsx,ods}
