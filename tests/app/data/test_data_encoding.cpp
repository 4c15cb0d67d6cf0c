// Encodings and separators of text data files: the conversions to UTF-8,
// the guess between UTF-8 and windows-1252, the separator found from the
// header, and what tq_data_load reports about both.
#include <fstream>
#include <string>
#include <vector>

#include "conf_support.h"
#include "data/data.h"
#include "data/encoding.h"
#include "data/separator.h"
#include "pdf_probe.h"

namespace {

struct conversion_case {
  const char *name;
  tq_data_encoding encoding;
  std::string bytes;
  std::string utf8;
};

TEST(DataEncoding, ConvertsEachEncodingToUtf8) {
  // Strings holding zero bytes are given their length, as the text would otherwise end at the
  // first zero. Some literals are split because a hex escape takes in following hex digits: "\xFE"
  // joined to "a" would be read as one number. In the surrogate case the units D83D and DE00
  // combine to U+1F600, while a lone D83D and a leftover byte each become U+FFFD.
  const conversion_case cases[] = {
      {"1252 euro, accents, quotes", tq_data_encoding::kWindows1252, "\x80 caf\xe9 \x93q\x94",
       "\xE2\x82\xAC caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"},
      {"1252 undefined byte", tq_data_encoding::kWindows1252, "a\x81", "a\xC2\x81"},
      {"latin1 currency sign", tq_data_encoding::kIso8859_1, "\xa4\xff", "\xC2\xA4\xC3\xBF"},
      {"latin9 euro and oe", tq_data_encoding::kIso8859_15, "\xa4\xbd", "\xE2\x82\xAC\xC5\x93"},
      {"utf-16 LE with BOM", tq_data_encoding::kUtf16,
       std::string("\xFF\xFE"
                   "a\0\xE9\0",
                   6),
       "a\xC3\xA9"},
      {"utf-16 BE with BOM", tq_data_encoding::kUtf16, std::string("\xFE\xFF\0a\x20\xAC", 6),
       "a\xE2\x82\xAC"},
      {"utf-16 surrogate pair", tq_data_encoding::kUtf16, std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6),
       "\xF0\x9F\x98\x80"},
      {"utf-16 lone surrogate and odd byte", tq_data_encoding::kUtf16,
       std::string("\xFF\xFE\x3D\xD8"
                   "a\0b",
                   7),
       "\xEF\xBF\xBD"
       "a\xEF\xBF\xBD"},
      {"utf-16 without BOM is little-endian", tq_data_encoding::kUtf16, std::string("a\0b\0", 4), "ab"},
      {"utf-8 as it is, broken bytes too", tq_data_encoding::kUtf8, "caf\xC3\xA9\xff", "caf\xC3\xA9\xff"},
  };
  // UTF-8 input is passed on unchecked, so a broken byte is still there for the loader to report
  // with its row.
  for (const conversion_case &c : cases) EXPECT_EQ(tq_data_to_utf8(c.bytes, c.encoding), c.utf8) << c.name;
}

TEST(DataEncoding, GuessesUtf8UnlessTheTextCanOnlyBeWindows1252) {
  struct guess_case {
    std::string bytes;
    tq_data_encoding guess;
  };
  // In the third case E9 is followed by a line end and 80 has no lead byte, so neither is valid
  // UTF-8, yet both are windows-1252 characters. A byte order mark settles the guess as UTF-16.
  const guess_case cases[] = {
      {"Name\nGoblin\n", tq_data_encoding::kUtf8},
      {"Name\nCaf\xC3\xA9\n", tq_data_encoding::kUtf8},
      {"Name\nCaf\xe9\n\x80 5\n", tq_data_encoding::kWindows1252},
      // One valid multi-byte character: a UTF-8 file with a broken row.
      {"Name\nCaf\xC3\xA9\n\xff\n", tq_data_encoding::kUtf8},
      // 0x81 is no windows-1252 character.
      {"Name\nCaf\xe9\x81\n", tq_data_encoding::kUtf8},
      {std::string("\xFF\xFE"
                   "N\0",
                   4),
       tq_data_encoding::kUtf16},
      {std::string("\xFE\xFF\0N", 4), tq_data_encoding::kUtf16},
  };
  for (const guess_case &c : cases) EXPECT_EQ(tq_data_guess_encoding(c.bytes), c.guess) << c.bytes;
}

TEST(DataEncoding, KnowsTheNamesInAnyCase) {
  tq_data_encoding encoding;
  // The return value is asserted first because encoding is uninitialised until a name is
  // recognised.
  ASSERT_TRUE(tq_data_encoding_named("Windows-1252", &encoding));
  EXPECT_EQ(encoding, tq_data_encoding::kWindows1252);
  ASSERT_TRUE(tq_data_encoding_named("ISO-8859-15", &encoding));
  EXPECT_EQ(encoding, tq_data_encoding::kIso8859_15);
  ASSERT_TRUE(tq_data_encoding_named("utf-16", &encoding));
  EXPECT_EQ(encoding, tq_data_encoding::kUtf16);
  EXPECT_FALSE(tq_data_encoding_named("ebcdic", &encoding));
  // The beginning of a known name is not enough: "utf-1" must not be taken for "utf-16".
  EXPECT_FALSE(tq_data_encoding_named("utf-1", &encoding));
}

TEST(DataSeparator, FindsTheSeparatorFromTheHeaderAndTheRows) {
  struct separator_case {
    const char *name;
    std::string text;
    char separator;
  };
  // Separators inside quotes do not count: the header "a;b;c",d has two semicolons in quotes and
  // one comma outside, so comma wins. In "rows decide" the header alone favours the semicolon,
  // three cells against two, but the rows split only at commas. With one column or no text the
  // answer is a comma.
  const separator_case cases[] = {
      {"comma", "Name,Cost\nA,1\n", ','},
      {"semicolon", "Name;Cost;Text\nA;1;x, y\nB;2;z\n", ';'},
      {"tab", "Name\tCost\nA\t1\n", '\t'},
      {"pipe", "Name|Cost\r\nA|1\r\n", '|'},
      {"quoted semicolons in a comma file", "\"a;b;c\",d\n\"1;2;3\",4\n", ','},
      {"quoted line break", "Name;Text\nA;\"one\ntwo, three, four\"\nB;x\n", ';'},
      {"one column", "Name\nA\n", ','},
      {"empty", "", ','},
      {"header alone", "Name;Cost\n", ';'},
      {"a bad row among good ones", "Name;Cost\nA;1\nB;2\nC\n", ';'},
      // Semicolons in the header only, the rows agree with the commas.
      {"rows decide", "a;b;c,d\n1,2\n3,4\n", ','},
  };
  for (const separator_case &c : cases) EXPECT_EQ(tq_data_detect_separator(c.text), c.separator) << c.name;
}

TEST(DataSeparator, SuggestsAnotherOnlyWhenMostRowsDisagree) {
  // With a comma the header has one cell and both rows have two; with a tab header and rows all
  // have two, so the tab is suggested.
  EXPECT_EQ(tq_data_suggest_separator("Name\tText\nA\tHello, you\nB\tBye, you\n", ','), '\t');
  // Zero means no suggestion. Here one row of three disagrees with the header, too few to doubt
  // the comma.
  EXPECT_EQ(tq_data_suggest_separator("Name,Text\nA,1\nB,2\nC\n", ','), 0);
  EXPECT_EQ(tq_data_suggest_separator("Name,Text\nA,1,2\nB,1,2\n", ','), 0);  // nothing better
  EXPECT_EQ(tq_data_suggest_separator("Name,Text\n", ','), 0);
}

// Derives from ConfTest for its log capture; the data file itself goes to a temporary folder.
class DataLoad : public ConfTest {
 protected:
  // A null encoding and a zero separator leave both to be worked out from the bytes.
  std::unique_ptr<tq_data_table> load(const std::string &bytes, const char *encoding = nullptr,
                                      char separator = 0) {
    std::string path = dir_.file("cards.csv");
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before it is loaded. Binary mode keeps the bytes exact, which the UTF-16 text needs.
    // A second load in one test overwrites the file.
    std::ofstream(path, std::ios::binary) << bytes;
    return tq_data_load(
        tq_data_source{path, TQ_DATA_CSV, separator, encoding, nullptr, kDataDefaultMaxSize, {0, 4}});
  }
  static std::vector<std::string> first_column(const tq_data_table &table) {
    std::vector<std::string> texts;
    for (const tq_data_row &row : table.rows) texts.push_back(row.cells[0].text);
    return texts;
  }
  probe::temp_dir dir_;
};

TEST_F(DataLoad, ReadsAWindows1252FileWithOneNote) {
  auto table = load("Name;Cost\nCaf\xe9;1\n\x80uro;2\n");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->columns, (std::vector<std::string>{"Name", "Cost"}));
  EXPECT_EQ(first_column(*table), (std::vector<std::string>{"Caf\xC3\xA9", "\xE2\x82\xACuro"}));
  EXPECT_EQ(logged("INFO", "cards.csv' is not UTF-8: read as windows-1252 [line 4]."), 1) << all_lines();
  // An empty text is found in any line, so this counts the warnings of every kind.
  EXPECT_EQ(logged("WARN", ""), 0) << all_lines();
}

TEST_F(DataLoad, KeepsReportingBrokenRowsOfAUtf8File) {
  auto table = load("Name\nCaf\xC3\xA9\n\xe9t\xe9\nOK\n");
  ASSERT_TRUE(table);
  EXPECT_EQ(first_column(*table), (std::vector<std::string>{"Caf\xC3\xA9", "OK"}));
  EXPECT_EQ(logged("WARN", "Invalid UTF-8 in '" + dir_.file("cards.csv") + "' at line 3. Row skipped."), 1)
      << all_lines();
  EXPECT_EQ(logged("INFO", "windows-1252"), 0) << all_lines();
}

TEST_F(DataLoad, TheEncodingAttributeWins) {
  // The byte A4 is the euro sign in iso-8859-15 but the currency sign in windows-1252, so the
  // result shows which encoding was used.
  auto latin9 = load("Name\n\xa4\n", "iso-8859-15");
  ASSERT_TRUE(latin9);
  EXPECT_EQ(first_column(*latin9), std::vector<std::string>{"\xE2\x82\xAC"});
  // The length covers the two-byte mark and eight two-byte units. The literal is broken before "1"
  // because "\01" would be read as a single octal escape. The semicolon is found although none is
  // passed, so detection works on the converted text.
  auto utf16 = load(std::string("\xFF\xFE"
                                "N\0;\0C\0\n\0\xE9\0;\0"
                                "1\0\n\0",
                                18),
                    "utf-16");
  ASSERT_TRUE(utf16);
  EXPECT_EQ(utf16->columns, (std::vector<std::string>{"N", "C"}));
  EXPECT_EQ(first_column(*utf16), std::vector<std::string>{"\xC3\xA9"});
  EXPECT_EQ(logged("INFO", "windows-1252"), 0) << all_lines();
}

TEST_F(DataLoad, AnUnknownEncodingIsReportedAndTheTextGuessed) {
  // A wrong encoding name does not stop the load: after the warning the bytes are guessed as if no
  // name had been given.
  auto table = load("Name\nCaf\xe9\n", "klingon");
  ASSERT_TRUE(table);
  EXPECT_EQ(first_column(*table), std::vector<std::string>{"Caf\xC3\xA9"});
  EXPECT_EQ(logged("WARN", "Unknown encoding 'klingon' [line 4]. Ignored."), 1) << all_lines();
}

TEST_F(DataLoad, TheSeparatorAttributeWinsAndAWrongOneGetsAHint) {
  // The comma is obeyed, so the header stays one column with a tab inside, and both rows split at
  // their comma into two cells, which gives two warnings. The hint comes once for the file and
  // does not change how it is read.
  auto table = load("Name\tText\nA\tHello, you\nB\tBye, you\n", nullptr, ',');
  ASSERT_TRUE(table);
  EXPECT_EQ(table->columns, std::vector<std::string>{"Name\tText"});
  EXPECT_EQ(logged("WARN", "More cells than columns"), 2) << all_lines();
  EXPECT_EQ(logged("WARN", "do not have as many cells as its header: is its separator 'tab'? [line 4]."), 1)
      << all_lines();
}

}  // namespace
