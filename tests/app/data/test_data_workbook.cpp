// Workbooks as data: the XLSX and ODS fixtures written by LibreOffice
// (scripts/make_data_fixtures.sh) read into the same table, sheets chosen by
// name and position, and workbooks that unpack or spread past the limit.
#include <zip.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "conf_support.h"
#include "data/data.h"
#include "pdf_probe.h"

namespace {

using rows_t = std::vector<std::vector<std::string>>;

class Workbook : public ConfTest, public testing::WithParamInterface<const char *> {
 protected:
  std::unique_ptr<tq_data_table> load(const std::string &path, const char *sheet,
                                      uint64_t max_size = kDataDefaultMaxSize, bool markup = false) {
    tq_data_format format = tq_data_format_of(path.c_str(), nullptr);
    EXPECT_NE(format, TQ_DATA_UNKNOWN) << path;
    return tq_data_load(tq_data_source{path, format, 0, nullptr, sheet, max_size, {0, 7}, markup});
  }
  std::string fixture(const char *name = "kinds") const {
    return std::string(TQ_FIXTURES "/data/") + name + "." + GetParam();
  }

  static rows_t texts(const tq_data_table &table) {
    rows_t rows;
    for (const tq_data_row &row : table.rows) {
      rows.emplace_back();
      for (const tq_data_cell &cell : row.cells) rows.back().push_back(cell.text);
    }
    return rows;
  }
};

TEST_P(Workbook, ReadsEveryKindOfCellAsDisplayed) {
  for (const char *sheet : {"Monsters", "2"}) {
    auto table = load(fixture(), sheet);
    ASSERT_TRUE(table) << all_lines();
    EXPECT_EQ(table->columns,
              (std::vector<std::string>{"Name", "Cost", "Ratio", "Alive", "Born", "Total", "Wide", "After"}));
    // Rich text as its plain text, whole numbers without ".0", booleans as
    // 1/0, dates in ISO form, formulas as their result, a merged cell's
    // text in its first cell only, paragraphs on lines of their own.
    EXPECT_EQ(
        texts(*table),
        (rows_t{{"Cave Goblin", "3", "2.5", "1", "2024-03-01", "7.5", "merged", ""},
                {"Ancient Lich\nsecond line", "-12", "0.1", "0", "1999-12-31", "-1.2", "left", "right"}}));
    ASSERT_EQ(table->rows.size(), 2u);
    EXPECT_EQ(table->rows[1].line, 3);
    EXPECT_EQ(table->rows[0].cells[1].kind, TQ_EXPR_SCALAR);
    EXPECT_EQ(table->rows[1].cells[2].scalar, 0.1);
  }
  EXPECT_EQ(logged("WARN", ""), 0) << all_lines();
}

TEST_P(Workbook, ReadsTheFirstSheetByDefault) {
  auto table = load(fixture(), nullptr);
  ASSERT_TRUE(table) << all_lines();
  EXPECT_EQ(table->columns, std::vector<std::string>{"Note"});
  EXPECT_EQ(texts(*table), rows_t{{"first sheet"}});
}

TEST_P(Workbook, ReportsASheetItDoesNotHave) {
  for (const char *sheet : {"Dragons", "3", "0"}) {
    EXPECT_FALSE(load(fixture(), sheet)) << sheet;
    EXPECT_EQ(logged("WARN",
                     std::string("No sheet '") + sheet + "' in '" + fixture() + "' [line 7]. File skipped."),
              1)
        << all_lines();
  }
}

TEST_P(Workbook, RefusesAFileThatIsNoWorkbook) {
  probe::temp_dir dir;
  std::string path = dir.file(std::string("cards.") + GetParam());
  std::ofstream(path) << "Name,Cost\nA,1\n";
  EXPECT_FALSE(load(path, nullptr));
  EXPECT_EQ(logged("WARN", "' is no "), 1) << all_lines();
  EXPECT_EQ(logged("WARN", "workbook [line 7]. File skipped."), 1) << all_lines();
}

TEST_P(Workbook, RefusesAWorkbookLargerThanTheLimit) {
  auto table = load(fixture(), "Monsters", 2000);
  EXPECT_FALSE(table);
  EXPECT_EQ(logged("WARN", "holds more than 2000 bytes of data (--max-data-size) [line 7]. File skipped."), 1)
      << all_lines();
}

TEST_P(Workbook, KeepsStyledRunsAsMarkupOnlyWhenAsked) {
  // Columns: Name, Rule, Time, Exact, Elapsed. Both workbooks show the
  // times as 24-hour clock texts, with seconds where the format has them
  // and elapsed hours past 24.
  const rows_t times = {{"13:30", "01:01:01", "36:00"}, {"00:00", "23:59:59", "07:05"}};
  struct {
    bool markup;
    rows_t texts;
  } cases[] = {
      {false,
       {{"Cave Goblin", "Deal 3 damage to an exhausted unit."},
        {"Ancient Lich\nunder and struck", "Plain rule."}}},
      {true,
       {{"Cave <b>Goblin</b>", "Deal <b>3</b> damage to an <i>exhausted</i> unit."},
        {"<b><i>Ancient</i></b> Lich<br/><u>under</u> and <s>struck</s>", "Plain rule."}}},
  };
  for (const auto &c : cases) {
    auto table = load(fixture("styled"), nullptr, kDataDefaultMaxSize, c.markup);
    ASSERT_TRUE(table) << all_lines();
    rows_t rows = texts(*table);
    ASSERT_EQ(rows.size(), 2u);
    for (size_t r = 0; r < rows.size(); ++r) {
      ASSERT_EQ(rows[r].size(), 5u);
      EXPECT_EQ(std::vector<std::string>(rows[r].begin(), rows[r].begin() + 2), c.texts[r]) << c.markup;
      EXPECT_EQ(std::vector<std::string>(rows[r].begin() + 2, rows[r].end()), times[r]) << c.markup;
    }
  }
  EXPECT_EQ(logged("WARN", ""), 0) << all_lines();
}

INSTANTIATE_TEST_SUITE_P(Formats, Workbook, testing::Values("xlsx", "ods"));

// Writes a zip archive of `parts` at `path`.
void write_zip(const std::string &path, const std::map<std::string, std::string> &parts) {
  int error;
  zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto &[name, content] : parts) {
    zip_source_t *source = zip_source_buffer(archive, content.data(), content.size(), 0);
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

std::map<std::string, std::string> xlsx_parts(const std::string &sheet_data) {
  return {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"r1\"/></sheets></workbook>"},
          {"xl/_rels/workbook.xml.rels",
           "<Relationships><Relationship Id=\"r1\" Target=\"/xl/worksheets/s.xml\"/></Relationships>"},
          {"xl/worksheets/s.xml", "<worksheet><sheetData>" + sheet_data + "</sheetData></worksheet>"}};
}

class HostileWorkbook : public ConfTest {
 protected:
  std::unique_ptr<tq_data_table> load(const std::string &path, uint64_t max_size) {
    return tq_data_load(tq_data_source{path, TQ_DATA_XLSX, 0, nullptr, nullptr, max_size, {0, 3}});
  }
  bool refused_as_too_large(const std::string &path, uint64_t max_size) {
    captured().clear();
    return !load(path, max_size) && logged("WARN", "bytes of data (--max-data-size) [line 3]") == 1;
  }
  probe::temp_dir dir_;
};

TEST_F(HostileWorkbook, ABombIsRefusedAtTheLimit) {
  // 250 MB of blanks in one cell, 250 kB packed.
  EXPECT_TRUE(refused_as_too_large(TQ_FIXTURES "/data/bomb.xlsx", 10 * 1000 * 1000)) << all_lines();
}

TEST_F(HostileWorkbook, AHugeSharedStringTableIsRefusedAtTheLimit) {
  // 2.5 million empty strings: 30 MB of XML, more in memory.
  EXPECT_TRUE(refused_as_too_large(TQ_FIXTURES "/data/strings.xlsx", 40 * 1000 * 1000)) << all_lines();
}

TEST_F(HostileWorkbook, AFarCellIsRefusedRatherThanSpreadOut) {
  std::string path = dir_.file("far.xlsx");
  write_zip(path, xlsx_parts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c></row>"
                             "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>"));
  EXPECT_TRUE(refused_as_too_large(path, 1000 * 1000)) << all_lines();
}

TEST_F(HostileWorkbook, CellsWithoutReferencesFollowOneAnother) {
  std::string path = dir_.file("plain.xlsx");
  write_zip(path,
            xlsx_parts("<row><c t=\"inlineStr\"><is><t>A</t></is></c><c t=\"inlineStr\"><is><t> B </t></is>"
                       "</c></row><row><c><v>1.50</v></c><c t=\"e\"><v>#DIV/0!</v></c><c><v>9</v></c></row>"
                       "<row/><row r=\"5\"><c r=\"B5\" t=\"b\"><v>1</v></c></row>"));
  auto table = load(path, kDataDefaultMaxSize);
  ASSERT_TRUE(table) << all_lines();
  EXPECT_EQ(table->columns, (std::vector<std::string>{"A", " B "}));
  ASSERT_EQ(table->rows.size(), 2u);
  EXPECT_EQ(table->rows[0].cells[0].text, "1.5");
  EXPECT_EQ(table->rows[0].cells[1].text, "#DIV/0!");
  EXPECT_EQ(table->rows[1].cells[1].text, "1");
  EXPECT_EQ(table->rows[1].line, 5);
  EXPECT_EQ(logged("WARN", "More cells than columns in '" + path + "' at line 2. Extra cells ignored."), 1)
      << all_lines();
}

TEST_F(HostileWorkbook, NumbersShowAsTheirFormatSays) {
  // Built-in formats by id, custom ones by code (id 164 on): each cell is
  // one case, in column A of its own row under the header.
  struct {
    const char *format;  // a built-in id, or a custom code
    const char *value, *shown;
  } cases[] = {
      {"20", "0.5625", "13:30"},                  // h:mm
      {"20", "0.437326388888889", "10:29"},       // 10:29:45: minutes are cut, not rounded
      {"20", "1.25", "06:00"},                    // a time of day drops the whole day
      {"21", "0.0423726851851852", "01:01:01"},   // h:mm:ss
      {"18", "0.75", "18:00"},                    // h:mm AM/PM, as a 24-hour time
      {"45", "0.00381944444444444", "00:05:30"},  // mm:ss
      {"46", "1.5", "36:00:00"},                  // [h]:mm:ss counts elapsed hours
      {"14", "45352", "2024-03-01"},              // a date
      {"22", "45352.5", "2024-03-01T12:00:00"},   // a date with its time
      {"h:mm;@", "0.25", "06:00"},
      {"[hh]:mm", "2", "48:00"},
      {"yyyy-mm-dd hh:mm", "45352.75", "2024-03-01T18:00:00"},
      {"[Red]0.00", "2.5", "2.5"},  // a colour is no time
      {"0.0\"h\"", "1.5", "1.5"},   // a quoted h is no time
      {"0\\d", "7", "7"},           // an escaped d is no date
      {"20", "-0.5", "-0.5"},       // no negative times
  };
  std::string formats, cell_formats = "<xf numFmtId=\"0\"/>",
                       rows = "<row r=\"1\"><c t=\"inlineStr\"><is><t>T</t></is></c></row>";
  int custom = 164, style = 1, row = 2;
  for (const auto &c : cases) {
    std::string id = c.format;
    if (id.find_first_not_of("0123456789") != std::string::npos) {
      id = std::to_string(custom++);
      std::string code = c.format;
      for (size_t at = 0; (at = code.find('"', at)) != std::string::npos; at += 6)
        code.replace(at, 1, "&quot;");
      formats += "<numFmt numFmtId=\"" + id + "\" formatCode=\"" + code + "\"/>";
    }
    cell_formats += "<xf numFmtId=\"" + id + "\"/>";
    rows += "<row r=\"" + std::to_string(row++) + "\"><c s=\"" + std::to_string(style++) + "\"><v>" +
            c.value + "</v></c></row>";
  }
  std::map<std::string, std::string> parts = xlsx_parts(rows);
  parts["xl/styles.xml"] =
      "<styleSheet><numFmts>" + formats + "</numFmts><cellXfs>" + cell_formats + "</cellXfs></styleSheet>";
  std::string path = dir_.file("formats.xlsx");
  write_zip(path, parts);
  auto table = load(path, kDataDefaultMaxSize);
  ASSERT_TRUE(table) << all_lines();
  ASSERT_EQ(table->rows.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(table->rows[i].cells[0].text, cases[i].shown) << cases[i].format << " " << cases[i].value;
}

TEST_F(HostileWorkbook, ExcelRunPropertiesBecomeMarkup) {
  // Excel writes <b/> without a value and may switch a property off; an
  // inline string has runs as shared strings do; phonetic guides are left
  // out; runs in one style share their tags.
  std::string path = dir_.file("runs.xlsx");
  std::map<std::string, std::string> parts = xlsx_parts(
      "<row r=\"1\"><c t=\"s\"><v>0</v></c><c t=\"inlineStr\"><is><t>Inline</t></is></c></row>"
      "<row r=\"2\"><c t=\"s\"><v>1</v></c><c t=\"inlineStr\"><is><r><t>a </t></r><r><rPr><i/></rPr>"
      "<t>slanted</t></r><rPh><t>guide</t></rPh></is></c></row>");
  parts["xl/sharedStrings.xml"] =
      "<sst><si><t>Name</t></si><si><r><rPr><b/></rPr><t>Bo</t></r><r><rPr><b val=\"1\"/></rPr><t>ld</t></r>"
      "<r><rPr><b val=\"0\"/></rPr><t> plain </t></r><r><rPr><u/><strike/></rPr><t>both</t></r></si></sst>";
  write_zip(path, parts);
  tq_data_source source{path, TQ_DATA_XLSX, 0, nullptr, nullptr, kDataDefaultMaxSize, {0, 3}, true};
  auto table = tq_data_load(source);
  ASSERT_TRUE(table) << all_lines();
  ASSERT_EQ(table->rows.size(), 1u);
  EXPECT_EQ(table->rows[0].cells[0].text, "<b>Bold</b> plain <u><s>both</s></u>");
  EXPECT_EQ(table->rows[0].cells[1].text, "a <i>slanted</i>");
}

}  // namespace
