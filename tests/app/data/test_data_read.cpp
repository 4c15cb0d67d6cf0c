// The data readers on their own: CSV and TSV edge cases, the cell kinds and
// JSON arrays of objects, with the warnings that name the file and line.
#include <string>
#include <vector>

#include "conf_support.h"
#include "data/data.h"

namespace {

using rows_t = std::vector<std::vector<std::string>>;

// Feeds short literal inputs to the delimited and JSON readers and compares the table they fill
// with the expected columns, cell texts and line numbers. The helpers flatten a table into plain
// vectors, so one comparison covers all its rows. Each table gets its file name before the read,
// because the warnings quote it. The delimited edge cases run as one parameterised test, while
// rules about headers, row numbers and JSON have tests of their own. Log checks count matching
// warnings, so a message logged twice fails as surely as a missing one.
class DataRead : public ConfTest {
 protected:
  // The texts of the table's cells, row by row.
  static rows_t texts(const tq_data_table &table) {
    rows_t rows;
    for (const tq_data_row &row : table.rows) {
      // The row is added before its cells, so a row without cells still shows up as an empty
      // vector and the row count stays right.
      rows.emplace_back();
      for (const tq_data_cell &cell : row.cells) rows.back().push_back(cell.text);
    }
    return rows;
  }
  // The line is the one a row starts on in the input, so blank lines, skipped rows and quoted line
  // breaks leave gaps: "a\n1\n\n2\n\n" gives 2 and 4.
  static std::vector<int> lines(const tq_data_table &table) {
    std::vector<int> found;
    for (const tq_data_row &row : table.rows) found.push_back(row.line);
    return found;
  }
};

// One input with the table it must give. The input is a std::string rather than a C string so that
// it can hold a NUL byte. The name becomes part of the test's name, so it must be unique and made
// of letters and digits.
struct csv_case {
  const char *name;
  std::string input;
  char separator;
  std::vector<std::string> columns;
  rows_t rows;
  std::vector<int> lines;
  const char *warning;  // a WARN that must be logged once, or null for none
};

// Joins the helpers and log capture of the fixture with the parameter that GetParam() returns.
class CsvCases : public DataRead, public testing::WithParamInterface<csv_case> {};

TEST_P(CsvCases, ReadsCellsRowsAndLines) {
  const csv_case &c = GetParam();
  tq_data_table table;
  table.file = "test.csv";
  // The read succeeds even in the cases where a row is skipped; only an unusable header makes it
  // fail.
  ASSERT_TRUE(tq_data_read_delimited(c.input, c.separator, &table));
  EXPECT_EQ(table.columns, c.columns);
  EXPECT_EQ(texts(table), c.rows);
  EXPECT_EQ(lines(table), c.lines);
  int expected = c.warning ? 1 : 0;
  // Without an expected warning the search text is empty and the count must be 0, so a stray
  // warning fails the case. With one, only that text is counted.
  EXPECT_EQ(logged("WARN", c.warning ? c.warning : ""), expected) << all_lines();
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CsvCases,
    testing::Values(
        csv_case{"Plain", "a,b\n1,2\n", ',', {"a", "b"}, {{"1", "2"}}, {2}, nullptr},
        csv_case{"CrlfNoFinalLineEnd",
                 "a,b\r\n1,2\r\n3,4",
                 ',',
                 {"a", "b"},
                 {{"1", "2"}, {"3", "4"}},
                 {2, 3},
                 nullptr},
        csv_case{"ByteOrderMark",
                 "\xEF\xBB\xBF"
                 "a,b\n1,2\n",
                 ',',
                 {"a", "b"},
                 {{"1", "2"}},
                 {2},
                 nullptr},
        csv_case{"SeparatorInQuotes", "a,b\n\"x,y\",2\n", ',', {"a", "b"}, {{"x,y", "2"}}, {2}, nullptr},
        csv_case{"DoubledQuotes", "a\n\"say \"\"hi\"\"\"\n", ',', {"a"}, {{"say \"hi\""}}, {2}, nullptr},
        csv_case{"LineBreakInQuotes",
                 "a,b\n\"l1\r\nl2\",2\n3,4\n",
                 ',',
                 {"a", "b"},
                 {{"l1\nl2", "2"}, {"3", "4"}},
                 {2, 4},
                 nullptr},
        csv_case{"BlankAndEmptyLastLines", "a\n1\n\n2\n\n", ',', {"a"}, {{"1"}, {"2"}}, {2, 4}, nullptr},
        csv_case{"EmptyCells", "a,b,c\n,,\n", ',', {"a", "b", "c"}, {{"", "", ""}}, {2}, nullptr},
        csv_case{"QuotedEmptyCell", "a,b\n\"\",x\n", ',', {"a", "b"}, {{"", "x"}}, {2}, nullptr},
        csv_case{"Semicolon", "a;b\n1,5;2\n", ';', {"a", "b"}, {{"1,5", "2"}}, {2}, nullptr},
        csv_case{"Tabs", "a\tb\n1 2\t\"3\"\n", '\t', {"a", "b"}, {{"1 2", "3"}}, {2}, nullptr},
        csv_case{"HeaderOnly", "a,b\n", ',', {"a", "b"}, {}, {}, nullptr},
        csv_case{"MoreCells",
                 "a,b\n1,2,3\n",
                 ',',
                 {"a", "b"},
                 {{"1", "2"}},
                 {2},
                 "More cells than columns in 'test.csv' at line 2. Extra cells ignored."},
        csv_case{"FewerCells",
                 "a,b\n1\n",
                 ',',
                 {"a", "b"},
                 {{"1", ""}},
                 {2},
                 "Fewer cells than columns in 'test.csv' at line 2. Missing cells left empty."},
        csv_case{"UnterminatedQuote",
                 "a,b\n1,\"open\n2,3\n",
                 ',',
                 {"a", "b"},
                 {{"2", "3"}},
                 {3},
                 "Unterminated quote in 'test.csv' at line 2. Row skipped."},
        csv_case{"InvalidUtf8",
                 "a\n\xff\nok\n",
                 ',',
                 {"a"},
                 {{"ok"}},
                 {3},
                 "Invalid UTF-8 in 'test.csv' at line 2. Row skipped."},
        csv_case{"CrOnlyLineEnds",
                 "a,b\r1,\"x\ry\"\r\r3,4",
                 ',',
                 {"a", "b"},
                 {{"1", "x\ny"}, {"3", "4"}},
                 {2, 5},
                 nullptr},
        csv_case{"NulByte",
                 std::string("a,b\n1,x\0y\n3,4\n", 14),
                 ',',
                 {"a", "b"},
                 {{"3", "4"}},
                 {3},
                 "NUL byte in row 1 of 'test.csv' at line 2. Row skipped."},
        csv_case{
            "DuplicateColumns",
            "Name,Cost,Name\nImp,1,Orc\n",
            ',',
            {"Name", "Cost", "Name"},
            {{"Imp", "1", "Orc"}},
            {2},
            "Column 'Name' is named twice (columns 1 and 3) in 'test.csv' at line 1; the first is used."},
        csv_case{"OverlongUtf8",
                 "a\n\xC0\xAF\n",
                 ',',
                 {"a"},
                 {},
                 {},
                 "Invalid UTF-8 in 'test.csv' at line 2. Row skipped."}),
    [](const testing::TestParamInfo<csv_case> &info) { return std::string(info.param.name); });

TEST_F(DataRead, RowNumbersCountSkippedRows) {
  tq_data_table table;
  table.file = "test.csv";
  ASSERT_TRUE(tq_data_read_delimited("a\n\xff\nok\n", ',', &table));
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0].number, 2);
}

// A quoted cell is a text whatever it holds; the same text unquoted is a
// number; text-columns makes a whole column texts.
TEST_F(DataRead, QuotedCellsAndTextColumnsAreTexts) {
  tq_data_table table;
  table.file = "test.csv";
  ASSERT_TRUE(tq_data_read_delimited("A,B,C\n\"42\",42,007\n", ',', &table));
  ASSERT_EQ(table.rows.size(), 1u);
  // A reference into the table, not a copy, so the checks after tq_data_keep_as_text see the
  // changed cells.
  const auto &cells = table.rows[0].cells;
  EXPECT_EQ(cells[0].kind, TQ_EXPR_STRING);
  EXPECT_EQ(cells[0].text, "42");
  EXPECT_EQ(cells[1].kind, TQ_EXPR_SCALAR);
  EXPECT_EQ(cells[2].kind, TQ_EXPR_SCALAR);
  // The blanks around the name and the empty entry after the comma must be accepted without a
  // warning, which the last check confirms.
  tq_data_keep_as_text(&table, " C ,", {0, 3});
  EXPECT_EQ(cells[2].kind, TQ_EXPR_STRING);
  // The text still has its leading zeros, which the number 7 would have lost.
  EXPECT_EQ(cells[2].text, "007");
  EXPECT_EQ(cells[1].kind, TQ_EXPR_SCALAR);
  EXPECT_EQ(logged("WARN", ""), 0) << all_lines();
}

TEST_F(DataRead, FileWithoutUsableHeaderGivesNoTable) {
  // The first two inputs have no header at all, the third never closes its quote and the fourth
  // has a bad byte. In a data row the last two faults cost one row; in the header they cost the
  // file.
  for (const char *input : {"", "\n\n", "\"a,b\n1,2\n", "\xff,b\n1,2\n"}) {
    tq_data_table table;
    table.file = "test.csv";
    EXPECT_FALSE(tq_data_read_delimited(input, ',', &table)) << input;
  }
  // The text stops before the line number, so it matches both the empty input and the one of blank
  // lines, whatever line each reports.
  EXPECT_EQ(logged("WARN", "No column names in 'test.csv' at line"), 2) << all_lines();
  EXPECT_EQ(logged("WARN", "Unterminated quote in 'test.csv' at line 1. File skipped."), 1) << all_lines();
  EXPECT_EQ(logged("WARN", "Invalid UTF-8 in 'test.csv' at line 1. File skipped."), 1) << all_lines();
}

// One cell text and what it must read as. For a text cell the number and unit are not compared and
// stay 0.
struct cell_case {
  const char *text;
  int kind;
  double number;  // scalar, measure value or red component
  int unit;       // of a measure
};

// A unit must follow its number directly, in either case: "2.5IN" is a measure, "12 mm" a text.
// Blanks around a bare number are allowed, but an exponent is not, so "1e3" is a text. A colour
// needs six hex digits.
TEST(DataCells, KindFollowsTheCellRules) {
  const cell_case cases[] = {
      {"12", TQ_EXPR_SCALAR, 12, 0},
      {"-1.5", TQ_EXPR_SCALAR, -1.5, 0},
      {" 7 ", TQ_EXPR_SCALAR, 7, 0},
      {"+3", TQ_EXPR_SCALAR, 3, 0},
      {".5", TQ_EXPR_SCALAR, 0.5, 0},
      {"12mm", TQ_EXPR_MEASURE, 12, TQ_MILLIMETER},
      {"2.5IN", TQ_EXPR_MEASURE, 2.5, TQ_INCH},
      {"10pt", TQ_EXPR_MEASURE, 10, TQ_POINT},
      {"#ff8000", TQ_EXPR_COLOR, 1, 0},
      {"#ff80", TQ_EXPR_STRING, 0, 0},
      {"#ff80zz", TQ_EXPR_STRING, 0, 0},
      {"12 mm", TQ_EXPR_STRING, 0, 0},
      {"12px", TQ_EXPR_STRING, 0, 0},
      {"1.2.3", TQ_EXPR_STRING, 0, 0},
      {"", TQ_EXPR_STRING, 0, 0},
      {".", TQ_EXPR_STRING, 0, 0},
      {"1e3", TQ_EXPR_STRING, 0, 0},
      {"Goblin", TQ_EXPR_STRING, 0, 0},
  };
  for (const cell_case &c : cases) {
    tq_data_cell cell = tq_data_read_cell(c.text);
    EXPECT_EQ(cell.kind, c.kind) << c.text;
    // The text stays as written for every kind: " 7 " keeps its blanks although its scalar is 7.
    EXPECT_EQ(cell.text, c.text);
    // Only the member that belongs to the expected kind is compared.
    if (c.kind == TQ_EXPR_SCALAR) {
      EXPECT_DOUBLE_EQ(cell.scalar, c.number) << c.text;
    }
    if (c.kind == TQ_EXPR_MEASURE) {
      EXPECT_DOUBLE_EQ(cell.measure.value, c.number) << c.text;
      EXPECT_EQ(cell.measure.unit, c.unit) << c.text;
    }
    if (c.kind == TQ_EXPR_COLOR) {
      // These values are those of "#ff8000", the only colour in the list: ff is 255/255 = 1 and 80
      // is 128/255, about 0.502. Another colour would need its own expectations.
      EXPECT_DOUBLE_EQ(cell.color.red, 1.0);
      EXPECT_NEAR(cell.color.green, 128 / 255.0, 1e-9);
    }
  }
}

// The columns are the union of the keys of all rows: the first object gives Name, Cost and Elite,
// and the second adds Size and Note. Each row then has a cell for every column.
TEST_F(DataRead, JsonArrayOfObjectsGivesColumnsInFirstAppearanceOrder) {
  tq_data_table table;
  table.file = "test.json";
  std::string input =
      "\xEF\xBB\xBF[\n"
      "  {\"Name\": \"Imp\", \"Cost\": 2, \"Elite\": true},\n"
      "  {\"Name\": \"Golem\", \"Size\": \"12mm\", \"Elite\": false, \"Note\": null}\n"
      "]\n";
  ASSERT_TRUE(tq_data_read_json(input, &table));
  EXPECT_EQ(table.columns, (std::vector<std::string>{"Name", "Cost", "Elite", "Size", "Note"}));
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(lines(table), (std::vector<int>{2, 3}));
  const auto &imp = table.rows[0].cells;
  EXPECT_EQ(imp[0].text, "Imp");
  EXPECT_EQ(imp[1].kind, TQ_EXPR_SCALAR);
  EXPECT_DOUBLE_EQ(imp[1].scalar, 2);
  // JSON true reads as the number 1, and false as 0 in the other row.
  EXPECT_DOUBLE_EQ(imp[2].scalar, 1);
  EXPECT_EQ(imp[3].kind, TQ_EXPR_STRING);  // a key the row lacks: empty
  EXPECT_EQ(imp[3].text, "");
  const auto &golem = table.rows[1].cells;
  EXPECT_DOUBLE_EQ(golem[2].scalar, 0);
  EXPECT_EQ(golem[3].kind, TQ_EXPR_STRING);  // a JSON string is a text, whatever it holds
  EXPECT_EQ(golem[3].text, "12mm");
  EXPECT_EQ(imp[1].text, "2");  // a number keeps the form the file writes it in
  // A null reads as an empty text, like a key that is missing.
  EXPECT_EQ(golem[4].text, "");
  EXPECT_EQ(logged("WARN", ""), 0) << all_lines();
}

TEST_F(DataRead, BadJsonRowsAreSkippedAtTheirLines) {
  tq_data_table table;
  table.file = "test.json";
  // Well-formed JSON, but nested 100 deep, which the reader must refuse as invalid.
  std::string deep = std::string(100, '[') + std::string(100, ']');
  std::string input = "[\n{\"a\": 1},\n[1, 2],\n{\"a\": 2 \"b\": 3},\n{\"a\": \"\xff\"},\n{\"a\": " + deep +
                      "},\n{\"a\": 3}\n]";
  ASSERT_TRUE(tq_data_read_json(input, &table));
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(lines(table), (std::vector<int>{2, 7}));
  EXPECT_EQ(table.rows[1].number, 6);
  EXPECT_EQ(logged("WARN", "JSON row that is not an object in 'test.json' at line 3. Row skipped."), 1)
      << all_lines();
  EXPECT_EQ(logged("WARN", "Invalid JSON in 'test.json' at line 4. Row skipped."), 1) << all_lines();
  EXPECT_EQ(logged("WARN", "Invalid UTF-8 in 'test.json' at line 5. Row skipped."), 1) << all_lines();
  EXPECT_EQ(logged("WARN", "Invalid JSON in 'test.json' at line 6. Row skipped."), 1) << all_lines();
}

TEST_F(DataRead, JsonThatIsNoArrayGivesNoTable) {
  // An object, an empty input and a bare string share one warning, hence the count of 3 below.
  for (const char *input : {"{\"a\": 1}", "", "  \"text\""}) {
    tq_data_table table;
    table.file = "test.json";
    EXPECT_FALSE(tq_data_read_json(input, &table)) << input;
  }
  EXPECT_EQ(logged("WARN", "JSON that is not an array of objects in 'test.json' at line 1. File skipped."), 3)
      << all_lines();
}

TEST_F(DataRead, TextAfterTheJsonArrayIsWarnedAbout) {
  tq_data_table table;
  table.file = "test.json";
  ASSERT_TRUE(tq_data_read_json("[{\"a\": 1}]\n\n{\"a\": 2}\n", &table));
  EXPECT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(logged("WARN", "Text after the closing ']' in 'test.json' at line 3. Ignored."), 1)
      << all_lines();
  tq_data_table blank_after;
  blank_after.file = "test.json";
  ASSERT_TRUE(tq_data_read_json("[{\"a\": 1}] \r\n\t\n", &blank_after));
  // The log still holds the warning of the first read, so a count of 1 means that the second read
  // added none.
  EXPECT_EQ(logged("WARN", "Text after"), 1) << "blanks after the array are no text:\n" << all_lines();
}

TEST_F(DataRead, UnclosedJsonArrayKeepsItsCompleteRows) {
  tq_data_table table;
  table.file = "test.json";
  ASSERT_TRUE(tq_data_read_json("[{\"a\": 1},\n{\"a\": ", &table));
  EXPECT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(logged("WARN", "Invalid JSON in 'test.json' at line 2. Row skipped."), 1) << all_lines();
}

}  // namespace
