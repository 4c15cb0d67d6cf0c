// Growable strings: capacity rule, editing operations and formatting.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ystr.h"

namespace {

// Checks the growable strings by editing them and comparing text, length and block size with
// expected values. A ystr_t points at ordinary terminated text, and its capacity is the 32-bit
// word that starts eight bytes before the first character. Calls that may need a larger block take
// the address of the variable, because the text can move; trims, cuts and single-character
// removals take the string itself and shorten it in place. Str owns the strings under test, and
// expect_consistent holds the rule they share: the stored length equals strlen and stays below the
// capacity, which leaves room for the terminator.
uint32_t capacity_of(ystr_t s) {
  return reinterpret_cast<uint32_t *>(s)[-2];
}

// Owns a ystr_t for the length of a test.
struct Str {
  // Tests pass &s.s to calls that may move the text, so this holds the current block; a pointer
  // saved before such a call may be stale.
  ystr_t s;
  explicit Str(const char *text) : s(ystr_new(text)) {}
  // Takes over a string that a call has returned, without copying it; the destructor frees it. A
  // Str must not be copied, since both would free the same block.
  explicit Str(ystr_t taken) : s(taken) {}
  ~Str() { ystr_free(&s); }
  // Null gets a marker of its own, as a std::string cannot be built from a null pointer.
  std::string text() const { return s ? std::string(s) : "<null>"; }
};

void expect_consistent(ystr_t s) {
  // The assertion leaves this function on null, before strlen would read through it; the calling
  // test goes on.
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(ystr_len(s), strlen(s));
  EXPECT_LT(ystr_len(s), capacity_of(s));
}

TEST(Ystr, CreationCapacity) {
  struct Case {
    size_t length;
    uint32_t capacity;
  };
  // Blocks start at 32 and double until the text and its terminator fit: 31 + 1 fills 32, 32 + 1
  // needs 64, and 4096 + 1 needs 8192.
  for (Case c :
       {Case{0, 32}, Case{31, 32}, Case{32, 64}, Case{4095, 4096}, Case{4096, 8192}, Case{65536, 131072}}) {
    std::string text(c.length, 'x');
    Str s(text.c_str());
    expect_consistent(s.s);
    EXPECT_EQ(capacity_of(s.s), c.capacity) << c.length;
    EXPECT_EQ(s.text(), text);
  }
  // Both constructors accept a null pointer, so the cast has to choose the one that calls
  // ystr_new.
  Str from_null(static_cast<const char *>(nullptr));
  EXPECT_EQ(ystr_len(from_null.s), 0u);
  EXPECT_EQ(capacity_of(from_null.s), 32u);
  EXPECT_EQ(ystr_len(nullptr), 0u);
}

TEST(Ystr, AppendMovesToLargerBlockKeepingText) {
  std::string start(4090, 'a');
  Str s(start.c_str());
  ASSERT_TRUE(ystr_append(&s.s, "0123456789"));
  // 4090 + 10 characters and the terminator need 4101 bytes, more than the first block of 4096.
  EXPECT_EQ(capacity_of(s.s), 8192u);
  EXPECT_EQ(s.text(), start + "0123456789");
  expect_consistent(s.s);
}

TEST(Ystr, AppendingOneCharacterAtATimeDoublesTheBlock) {
  Str s("");
  std::string expected;
  for (int i = 0; i < 100; i++) {
    ASSERT_TRUE(ystr_append_char(&s.s, static_cast<char>('a' + i % 26)));
    expected += static_cast<char>('a' + i % 26);
    // 31 characters and the terminator fill the first block; the 32nd moves it.
    if (i == 30) {
      EXPECT_EQ(capacity_of(s.s), 32u);
    } else if (i == 31) {
      EXPECT_EQ(capacity_of(s.s), 64u);
    }
  }
  // 100 characters and the terminator need 101 bytes, so the block has gone from 32 over 64 to
  // 128.
  EXPECT_EQ(capacity_of(s.s), 128u);
  EXPECT_EQ(s.text(), expected);
  expect_consistent(s.s);
}

TEST(Ystr, AppendAndPrependVariants) {
  Str s("mid");
  // Null, empty text and the character 0 change nothing and still count as success. A stored 0
  // would end the text early and make strlen differ from the length.
  ASSERT_TRUE(ystr_append(&s.s, nullptr));
  ASSERT_TRUE(ystr_append(&s.s, ""));
  ASSERT_TRUE(ystr_append_char(&s.s, '\0'));
  ASSERT_TRUE(ystr_prepend_char(&s.s, '\0'));
  EXPECT_EQ(s.text(), "mid");
  // The count of 4 takes "dle-" and leaves "xx" behind. Later prepends end up further left, so
  // "the ", ">", "[" and "ab" read in reverse order of their calls.
  ASSERT_TRUE(ystr_append_n(&s.s, "dle-xx", 4));
  ASSERT_TRUE(ystr_append_char(&s.s, '!'));
  ASSERT_TRUE(ystr_prepend(&s.s, "the "));
  ASSERT_TRUE(ystr_prepend_char(&s.s, '>'));
  ASSERT_TRUE(ystr_prepend_n(&s.s, "[[[", 1));
  // A count beyond the text is limited to the text.
  ASSERT_TRUE(ystr_prepend_n(&s.s, "ab", 10));
  ASSERT_TRUE(ystr_append_n(&s.s, "yz", 10));
  EXPECT_EQ(s.text(), "ab[>the middle-!yz");
  expect_consistent(s.s);
}

TEST(Ystr, NullVariableReceivesNewString) {
  struct Case {
    // Lambdas without captures convert to this pointer type, which lets calls with different
    // arguments share one table.
    bool (*op)(ystr_t *);
    const char *expected;
  };
  const Case cases[] = {
      {[](ystr_t *s) { return ystr_append(s, "abc"); }, "abc"},
      {[](ystr_t *s) { return ystr_append_n(s, "abc", 2); }, "ab"},
      {[](ystr_t *s) { return ystr_append_char(s, 'c'); }, "c"},
      {[](ystr_t *s) { return ystr_prepend(s, "abc"); }, "abc"},
      {[](ystr_t *s) { return ystr_prepend_char(s, 'c'); }, "c"},
  };
  for (const Case &c : cases) {
    Str s(static_cast<ystr_t>(nullptr));
    ASSERT_TRUE(c.op(&s.s));
    EXPECT_EQ(s.text(), c.expected);
    expect_consistent(s.s);
  }
}

TEST(Ystr, AppendAndPrependOfItselfAcrossGrowth) {
  std::string start(3000, 'q');
  start += "END";
  Str s(start.c_str());
  // The source is the string being changed. Twice 3003 characters no longer fit 4096 bytes, so the
  // old text must still be readable while the larger block is filled.
  ASSERT_TRUE(ystr_append(&s.s, s.s));
  EXPECT_EQ(s.text(), start + start);
  Str t(start.c_str());
  // The source is the "END" inside the same string. 3006 characters still fit the block, so here
  // the risk is the shift to the right, which moves the text being copied.
  ASSERT_TRUE(ystr_prepend(&t.s, t.s + 3000));
  EXPECT_EQ(t.text(), "END" + start);
}

TEST(Ystr, PrependIntoFullBlock) {
  std::string start(4095, 'b');
  Str s(start.c_str());
  // 4095 characters and the terminator fill 4096 bytes exactly, so a single character more needs
  // the next size.
  ASSERT_TRUE(ystr_prepend(&s.s, "a"));
  EXPECT_EQ(capacity_of(s.s), 8192u);
  EXPECT_EQ(s.text(), "a" + start);
  expect_consistent(s.s);
}

TEST(Ystr, Trims) {
  struct Case {
    const char *input;
    void (*op)(ystr_t);
    const char *expected;
  };
  // Space, tab, carriage return and line feed are trimmed; a vertical tab is not, so "\v x" stays
  // whole.
  const Case cases[] = {
      {"   ", ystr_trim, ""},
      {"\ta ", ystr_trim, "a"},
      {" \r\n x y \t", ystr_ltrim, "x y \t"},
      {" \r\n x y \t", ystr_rtrim, " \r\n x y"},
      {"\v x", ystr_ltrim, "\v x"},
      {"", ystr_trim, ""},
  };
  for (const Case &c : cases) {
    Str s(c.input);
    c.op(s.s);
    EXPECT_EQ(s.text(), c.expected) << '"' << c.input << '"';
    expect_consistent(s.s);
  }
  ystr_trim(nullptr);
}

TEST(Ystr, CutFirstWord) {
  struct Case {
    const char *input, *word, *rest;
  };
  // Blanks before the word and the separator after it are dropped, while those at the end of the
  // rest stay. Input without a word gives an empty string, and null input gives null.
  const Case cases[] = {
      {"  one two  ", "one", "two  "},
      {"single", "single", ""},
      {" \t ", "", ""},
      {"", "", ""},
      {"a\nb", "a", "b"},
  };
  for (const Case &c : cases) {
    Str s(c.input);
    // The word is a new string that the caller has to free, hence the second Str.
    Str word(ystr_cut_first_word(s.s));
    EXPECT_EQ(word.text(), c.word) << '"' << c.input << '"';
    EXPECT_EQ(s.text(), c.rest) << '"' << c.input << '"';
    expect_consistent(s.s);
    expect_consistent(word.s);
  }
  EXPECT_EQ(ystr_cut_first_word(nullptr), nullptr);
}

TEST(Ystr, CutLastWord) {
  struct Case {
    const char *input, *word, *rest;
  };
  // Blanks after the last word go, but the one before it stays: "one two  " leaves "one ".
  const Case cases[] = {
      {"one two  ", "two", "one "},
      {"single", "single", ""},
      {"   ", "", ""},
  };
  for (const Case &c : cases) {
    Str s(c.input);
    Str word(ystr_cut_last_word(s.s));
    EXPECT_EQ(word.text(), c.word);
    EXPECT_EQ(s.text(), c.rest);
    expect_consistent(s.s);
  }
}

TEST(Ystr, ShiftAndPopChar) {
  Str s("a  bc");
  EXPECT_EQ(ystr_shift_char(s.s), 'a');
  // Removing the 'a' also drops the two blanks behind it, so the text begins with 'b'.
  EXPECT_EQ(s.text(), "bc");
  EXPECT_EQ(ystr_pop_char(s.s), 'c');
  EXPECT_EQ(ystr_pop_char(s.s), 'b');
  // An empty string gives 0 from either end and stays usable.
  EXPECT_EQ(ystr_pop_char(s.s), 0);
  EXPECT_EQ(ystr_shift_char(s.s), 0);
  EXPECT_EQ(ystr_len(s.s), 0u);
  expect_consistent(s.s);
}

TEST(Ystr, PrintfCutsAtTheFormatLimit) {
  std::string long_text(5000, 'z');
  Str s("");
  ASSERT_TRUE(ystr_printf(&s.s, "%s", long_text.c_str()));
  EXPECT_EQ(ystr_len(s.s), 4095u);
  EXPECT_EQ(s.text(), long_text.substr(0, 4095));
  expect_consistent(s.s);

  // The limit holds in a string whose block is larger than it, too.
  Str large(long_text.c_str());
  // The new text replaces the old one and stops at 4095 characters, so nothing of "tail" is left.
  // The block keeps its 8192 bytes although the text got shorter.
  ASSERT_TRUE(ystr_printf(&large.s, "%s%s", long_text.c_str(), "tail"));
  EXPECT_EQ(large.text(), long_text.substr(0, 4095));
  EXPECT_EQ(capacity_of(large.s), 8192u);

  ASSERT_TRUE(ystr_printf(&s.s, "[line %d] %s", 12, "x"));
  EXPECT_EQ(s.text(), "[line 12] x");
  expect_consistent(s.s);
}

TEST(Ystr, PrintfMayReadItsOwnText) {
  Str s("abc");
  // The arguments point into the string being written, so the result must be complete before the
  // old text is overwritten.
  ASSERT_TRUE(ystr_printf(&s.s, "<%s|%s>", s.s, s.s));
  EXPECT_EQ(s.text(), "<abc|abc>");
}

// ystr_vprintf needs a va_list, which only a function with variable arguments can build.
int vprintf_into(ystr_t *s, const char *format, ...) {
  va_list args;
  va_start(args, format);
  int result = ystr_vprintf(s, format, args);
  va_end(args);
  return result;
}

TEST(Ystr, VprintfFormatsAndClearsOnFailure) {
  Str s("old");
  ASSERT_EQ(vprintf_into(&s.s, "%d-%s", 7, "x"), 1);
  EXPECT_EQ(s.text(), "7-x");
  // A null format fails and also empties the string, so the earlier "7-x" does not remain.
  EXPECT_EQ(vprintf_into(&s.s, nullptr), 0);
  EXPECT_EQ(s.text(), "");
  expect_consistent(s.s);
  EXPECT_FALSE(ystr_printf(nullptr, "x"));
}

TEST(Ystr, Replace) {
  struct Case {
    const char *src, *pattern, *replacement, *expected;
  };
  // The search goes on behind each replacement and does not look at it again: in "%%%" the first
  // pair becomes "%" and the single one left over stays, giving "%%". An empty or null pattern
  // gives an unchanged copy; a null replacement deletes the matches.
  const Case cases[] = {
      {"%%%", "%%", "%", "%%"}, {"a.b.c", ".", "--", "a--b--c"}, {"aaa", "aa", "aa", "aaa"},
      {"abc", "", "x", "abc"},  {"abc", nullptr, "x", "abc"},    {"abcb", "b", nullptr, "ac"},
      {"", "a", "b", ""},
  };
  for (const Case &c : cases) {
    Str result(ystr_replace(c.src, c.pattern, c.replacement));
    EXPECT_EQ(result.text(), c.expected) << c.src;
    expect_consistent(result.s);
  }
  EXPECT_EQ(ystr_replace(nullptr, "a", "b"), nullptr);
}

TEST(Ystr, ReplaceNocaseIgnoresAsciiCaseOnly) {
  // The last two bytes are one accented letter in UTF-8 and must come through unchanged.
  Str result(ystr_replace_nocase("Ab-aB-ab-\xC3\x89", "AB", "x"));
  EXPECT_EQ(result.text(), "x-x-x-\xC3\x89");
  Str exact(ystr_replace("Ab-aB-ab", "ab", "x"));
  EXPECT_EQ(exact.text(), "Ab-aB-x");
}

TEST(Ystr, CopiesAndConversions) {
  std::string text(5000, 'k');
  Str s(text.c_str());
  Str copy(ystr_dup(s.s));
  EXPECT_EQ(copy.text(), text);
  EXPECT_EQ(capacity_of(copy.s), capacity_of(s.s));
  EXPECT_NE(copy.s, s.s);
  // Copying null gives an empty string, unlike ystr_replace and ystr_to_cstr, which return null
  // for it.
  Str empty(ystr_dup(nullptr));
  EXPECT_EQ(empty.text(), "");
  expect_consistent(empty.s);

  Str joined(ystr_concat_new("ab", "cd"));
  EXPECT_EQ(joined.text(), "abcd");
  expect_consistent(joined.s);

  char *plain = ystr_to_cstr(joined.s);
  EXPECT_STREQ(plain, "abcd");
  // The plain copy has no capacity word in front of it and is released with free, not ystr_free.
  free(plain);
  EXPECT_EQ(ystr_to_cstr(nullptr), nullptr);

  ystr_clear(joined.s);
  EXPECT_EQ(joined.text(), "");
  expect_consistent(joined.s);
}

TEST(Ystr, UpperAndLowerTouchOnlyAsciiLetters) {
  // A plain array will do, as these two calls work on any terminated text. The byte 0xE9 lies
  // outside ASCII and keeps its value in both directions.
  char text[] = "aZ09-\xE9x";
  ystr_upper(text);
  EXPECT_STREQ(text, "AZ09-\xE9X");
  ystr_lower(text);
  EXPECT_STREQ(text, "az09-\xE9x");
  ystr_upper(nullptr);
}

TEST(Ystr, FreeClearsTheVariable) {
  ystr_t s = ystr_new("x");
  ystr_free(&s);
  EXPECT_EQ(s, nullptr);
  // The first call set the variable to null, so freeing it again finds nothing to release.
  ystr_free(&s);
}

}  // namespace
