// Event parser: the events and line numbers each construct produces, blank
// collapsing, the bad-input table, and the sources (memory, stream, file,
// caller functions).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ysax.h"

namespace {

// Every event as one line "kind payload @line", in order.
struct recorder {
  // Kept in order of delivery, so comparing two lists also checks the sequence of events.
  std::vector<std::string> events;

  // The line is read while the event is being delivered, so it is the line the parser has reached,
  // not where the construct began: a start tag whose value holds a line feed is recorded on its
  // second line.
  void add(ysax_t *sax, const std::string &event) {
    events.push_back(event + " @" + std::to_string(sax->line));
  }
};

// Valid only for parsers created with a recorder as their user data, since the cast is unchecked.
recorder *recorder_of(ysax_t *sax) {
  return static_cast<recorder *>(sax->user_data);
}

// This form hands over ownership of the name and the attribute vector, so both are released here
// once their text has been copied into the event.
void on_open(ysax_t *sax, char *name, yvect_t attributes) {
  std::string event = std::string("open ") + name;
  for (uint32_t i = 0; i < yvect_count(attributes); i++) {
    auto *pair = static_cast<ysax_attr_t *>(attributes[i]);
    event += std::string(" ") + pair->name + "=" + pair->value;
  }
  recorder_of(sax)->add(sax, event);
  free(name);
  // ysax_attr_free releases each name and value pair along with the vector.
  yvect_free(&attributes, ysax_attr_free, nullptr);
}

// The lent events, recorded as the owning ones are.
void on_open_lent(ysax_t *sax, const char *name, const char *const *attributes, size_t count) {
  // Attributes arrive as one flat array of alternating names and values, and count is the number
  // of pairs: attribute 1 has its name at index 2 and its value at index 3. Nothing is freed,
  // because the strings are only lent.
  std::string event = std::string("open ") + name;
  for (size_t i = 0; i < count; i++)
    event += std::string(" ") + attributes[2 * i] + "=" + attributes[2 * i + 1];
  recorder_of(sax)->add(sax, event);
}

// The name is copied into the record during the call and not freed, unlike in on_close.
void on_close_lent(ysax_t *sax, const char *name) {
  recorder_of(sax)->add(sax, std::string("close ") + name);
}

// Records the same "text" prefix as on_text, so one expected list serves both forms.
void on_text_lent(ysax_t *sax, const char *text) {
  recorder_of(sax)->add(sax, std::string("text ") + text);
}

// The name belongs to the handler and is freed after recording.
void on_close(ysax_t *sax, char *name) {
  recorder_of(sax)->add(sax, std::string("close ") + name);
  free(name);
}

// Blanks have already been collapsed when the text arrives here, unless the parser was told to
// keep them.
void on_text(ysax_t *sax, char *text) {
  recorder_of(sax)->add(sax, std::string("text ") + text);
  free(text);
}

void on_comment(ysax_t *sax, char *text) {
  recorder_of(sax)->add(sax, std::string("comment ") + text);
  free(text);
}

// An instruction without data passes null, recorded as "(null)" so that it differs from empty
// data. Freeing null does nothing, so data needs no test before free.
void on_pi(ysax_t *sax, char *target, char *data) {
  recorder_of(sax)->add(sax, std::string("pi ") + target + (data ? std::string("|") + data : " (null)"));
  free(target);
  free(data);
}

void on_cdata(ysax_t *sax, char *text) {
  recorder_of(sax)->add(sax, std::string("cdata ") + text);
  free(text);
}

// Sets the owning handler for every kind of event. The recorder must stay alive as long as the
// parser uses it, and the caller deletes the parser.
ysax_t *recording_parser(recorder *rec) {
  ysax_t *sax = ysax_new(rec);
  ysax_set_tag_hdlrs(sax, on_open, on_close);
  ysax_set_inside_hdlr(sax, on_text);
  ysax_set_comment_hdlr(sax, on_comment);
  ysax_set_process_instr_hdlr(sax, on_pi);
  ysax_set_cdata_hdlr(sax, on_cdata);
  return sax;
}

// A temporary file holding `text`, read from its start; null when none can be
// made.
FILE *stream_holding(const std::string &text) {
  // The system removes this file when it is closed, so tests only need fclose. The text must not
  // contain a null byte, as fputs would stop there.
  FILE *stream = tmpfile();
  if (!stream) return nullptr;
  fputs(text.c_str(), stream);
  // Moves back to the start, which is also what allows a stream that was just written to be read.
  rewind(stream);
  return stream;
}

// Status is 1 for a completed parse and an error code such as TQ_ESYNTAX otherwise; the events
// include those delivered before an error.
struct parse_result {
  int status;
  std::vector<std::string> events;
};

// With `lent`, the lent events are set too and replace the owning ones.
parse_result parse(const std::string &text, bool lent = false) {
  recorder rec;
  ysax_t *sax = recording_parser(&rec);
  // Only tags and text have lent handlers here; comments, instructions and CDATA still reach the
  // owning ones in both modes.
  if (lent) {
    ysax_set_tag_lent_hdlrs(sax, on_open_lent, on_close_lent);
    ysax_set_inside_lent_hdlr(sax, on_text_lent);
  }
  // Passed as a C string, so the input ends at its first null byte.
  int status = ysax_read_memory(sax, text.c_str());
  ysax_del(sax);
  return {status, rec.events};
}

// The name becomes part of the test's name, so it must be unique within its table and use only
// letters, digits and underscores.
struct event_case {
  const char *name;
  const char *input;
  int status;
  std::vector<std::string> events;
};

class SaxEvents : public testing::TestWithParam<event_case> {};

// Each input is parsed twice, with owning and with lent handlers, and both must give the same
// status and events.
TEST_P(SaxEvents, DeliversTheExpectedEvents) {
  for (bool lent : {false, true}) {
    parse_result result = parse(GetParam().input, lent);
    EXPECT_EQ(result.status, GetParam().status) << lent;
    EXPECT_EQ(result.events, GetParam().events) << lent;
  }
}

// In a run of blanks only the last one survives: "hello   \n  world" ends its run with a space and
// gives "hello world", while "hello \nworld" ends it with a line feed and keeps that. Text is
// delivered when the next markup starts, so its line is the one reached there, and text after the
// last markup gives no event. An abandoned start tag does not fail the parse; what follows the
// point of abandonment is read as text.
const event_case event_cases[] = {
    {"BlankRunKeepsItsLastBlank",
     "<a>hello   \n  world</a>",
     1,
     {"open a @1", "text hello world @2", "close a @2"}},
    {"SpaceAfterLineFeed", "<a>hello \n world</a>", 1, {"open a @1", "text hello world @2", "close a @2"}},
    {"LineFeedLast", "<a>hello \nworld</a>", 1, {"open a @1", "text hello\nworld @2", "close a @2"}},
    {"LeadingTrailingBlanksDropped", "<a> \t x \r\n</a>", 1, {"open a @1", "text x @2", "close a @2"}},
    {"EmptyElement", "<a/>", 1, {"open a @1", "close a @1"}},
    {"EmptyElementWithAttributes", "<a x='1' y=\"2\"/>", 1, {"open a x=1 y=2 @1", "close a @1"}},
    {"BlanksAroundEquals", "<a x = '1'>", 1, {"open a x=1 @1"}},
    {"BlankInsideAttributeName", "<a x y='1'>", 1, {"open a xy=1 @1"}},
    {"ValueKeepsMarkupAndLineFeeds", "<a v='<&amp;\n>'>", 1, {"open a v=<&amp;\n> @2"}},
    {"RepeatedAttributesAllDelivered", "<a k='1' k='2'>", 1, {"open a k=1 k=2 @1"}},
    {"AttributeWithoutValueDropped", "<a flag x='1'>", 1, {"open a flagx=1 @1"}},
    {"LoneAttributeNameDropped", "<a flag>", 1, {"open a @1"}},
    {"EmptyAttributeNameDropped", "<a ='1'>", 1, {"open a @1"}},
    {"AttributeRightAfterValueAbandonsTag", "<a x='1'y='2'>t</a>", 1, {"text '2'>t @1", "close a @1"}},
    {"EqualsInNameAbandonsTag", "<a=b>c</a>", 1, {"text b>c @1", "close a @1"}},
    {"StartTagSpanningLines", "\n\n<a\nx='1'>", 1, {"open a x=1 @4"}},
    {"Comment", "<!-- a-b -->", 1, {"comment  a-b  @1"}},
    {"CommentKeepsSingleHyphens", "<!--a-b-c-->", 1, {"comment a-b-c @1"}},
    {"CData", "<![CDATA[x <y> & z]]>", 1, {"cdata x <y> & z @1"}},
    {"PiWithoutData", "<?pi?>", 1, {"pi pi (null) @1"}},
    {"PiWithData", "<?pi  a b ?>", 1, {"pi pi| a b  @1"}},
    {"XmlDeclaration", "<?xml version='1.0'?>", 1, {"pi xml|version='1.0' @1"}},
    {"EndTagWithTrailingBlanks", "<a></a  >", 1, {"open a @1", "close a @1"}},
    {"EndTagWithLeadingBlanks", "<a></ a>", 1, {"open a @1", "close a @1"}},
    {"EndTagWithoutName", "<a></>", 1, {"open a @1", "close  @1"}},
    {"TextAfterLastMarkupDropped", "<a/>tail", 1, {"open a @1", "close a @1"}},
    {"UnclosedElementIsFine", "<a><b>x", 1, {"open a @1", "open b @1"}},
    {"LessThanAtEnd", "<a>x<", 1, {"open a @1", "text x @1"}},
    {"BangAtEnd", "<a><!", 1, {"open a @1"}},
    {"GreaterThanInTextIsText",
     "<a>a > b</a><b/>",
     1,
     {"open a @1", "text a > b @1", "close a @1", "open b @1", "close b @1"}},
    {"LoneGreaterThanAtTopLevel", "> <a/>", 1, {"text > @1", "open a @1", "close a @1"}},
    {"Byte255IsACharacter",
     "<a>\xff\xfe</a><b/>",
     1,
     {"open a @1", "text \xff\xfe @1", "close a @1", "open b @1", "close b @1"}},
    {"Byte255InNameAndValue", "<\xff v='\xff'/>", 1, {"open \xff v=\xff @1", "close \xff @1"}},
};

// The generator uses the case name instead of an index, so a failure shows which row it came from.
INSTANTIATE_TEST_SUITE_P(Table, SaxEvents, testing::ValuesIn(event_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Bad input: the status and the events sent before the failure (which
// stand); nothing after it.
const event_case bad_input_cases[] = {
    {"Doctype", "<a><!DOCTYPE a><b/>", TQ_ESYNTAX, {"open a @1"}},
    {"UnterminatedStartTag", "<a x='1'", TQ_ESYNTAX, {}},
    {"UnterminatedValue", "<a x='1>", TQ_ESYNTAX, {}},
    {"UnquotedValue", "<a x=1>", TQ_ESYNTAX, {}},
    {"LessThanInStartTag", "<a <b>", TQ_ESYNTAX, {}},
    {"GreaterThanAfterLessThan", "<>", TQ_ESYNTAX, {}},
    {"SlashNotClosingTag", "<a/ >", TQ_ESYNTAX, {}},
    {"EndTagTwoWords", "<a></a b>", TQ_ESYNTAX, {"open a @1"}},
    {"EndTagUnterminated", "<a></a", TQ_ESYNTAX, {"open a @1"}},
    {"LessThanInEndTag", "<a></a<b>", TQ_ESYNTAX, {"open a @1"}},
    {"CommentWithDoubleHyphen", "<!-- a -- b -->", TQ_ESYNTAX, {}},
    {"CommentUnterminated", "<!-- a", TQ_ESYNTAX, {}},
    {"CommentBadOpener", "<!-x-->", TQ_ESYNTAX, {}},
    {"CDataWithBracket", "<![CDATA[x]y]]>", TQ_ESYNTAX, {}},
    {"CDataBadKeyword", "<![CDATX[x]]>", TQ_ESYNTAX, {}},
    {"CDataUnterminated", "<![CDATA[x", TQ_ESYNTAX, {}},
    {"PiUnterminated", "<?pi data", TQ_ESYNTAX, {}},
    {"PiQuestionWithoutGreater", "<?pi a?b>", TQ_ESYNTAX, {}},
    {"StrayEndTagIsParsed", "</x><a/>", 1, {"close x @1", "open a @1", "close a @1"}},
    {"BinaryGarbage",
     "\x01\x02<\x03\x04\x05=\x06\x07>\x08<\xfe\xff/\x80",
     TQ_ESYNTAX,
     {"text \x01\x02 @1", "text \x06\x07>\x08 @1"}},
};

// Shares event_case with the table above but runs as its own suite, keeping rejected inputs apart
// from accepted ones.
class SaxBadInput : public testing::TestWithParam<event_case> {};

// The status comes from the row instead of being assumed an error, since a stray end tag is listed
// here and parses with status 1.
TEST_P(SaxBadInput, FailsCleanly) {
  for (bool lent : {false, true}) {
    parse_result result = parse(GetParam().input, lent);
    EXPECT_EQ(result.status, GetParam().status) << lent;
    EXPECT_EQ(result.events, GetParam().events) << lent;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SaxBadInput, testing::ValuesIn(bad_input_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The input holds one of each construct but only the close handler is set: the parse still
// succeeds and reads past everything that has no handler.
TEST(SaxHandlers, UnsetHandlersDropTheirEvents) {
  recorder rec;
  ysax_t *sax = ysax_new(&rec);
  ysax_set_tag_hdlrs(sax, nullptr, on_close);
  EXPECT_EQ(ysax_read_memory(sax, "<?pi d?><!--c--><a x='1'>t<![CDATA[d]]></a>"), 1);
  ysax_del(sax);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"close a @1"}));
}

TEST(SaxHandlers, LineRestartsWithEachParse) {
  recorder rec;
  ysax_t *sax = recording_parser(&rec);
  EXPECT_EQ(sax->line, 0);
  ysax_read_memory(sax, "\n\n<a/>");
  ysax_read_memory(sax, "<b/>");
  ysax_del(sax);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"open a @3", "close a @3", "open b @1", "close b @1"}));
}

// A caller source that records how many characters were taken back.
struct string_source {
  std::string text;
  // Index of the next byte to hand out; taking a character back moves it down by one.
  size_t position = 0;
  int unread_calls = 0;
};

// The end is signalled by -1. The cast to unsigned char turns byte 255 into 255; where char is
// signed it would otherwise become -1 and look like the end.
int source_read(void *argument) {
  auto *source = static_cast<string_source *>(argument);
  if (source->position >= source->text.size()) return -1;
  return static_cast<unsigned char>(source->text[source->position++]);
}

// The character itself can be ignored because the text is still held here. It may only be called
// after a read: at position 0 the unsigned index would wrap.
void source_unread(int, void *argument) {
  auto *source = static_cast<string_source *>(argument);
  source->position--;
  source->unread_calls++;
}

// The byte 255 in the middle of the text would cut the events short if it were taken for the end
// of the input.
TEST(SaxSources, CallerFunctionsSeeEveryByteIncluding255) {
  string_source source{"<a>x\xffy</a>\n<b/>"};
  recorder rec;
  ysax_t *sax = recording_parser(&rec);
  EXPECT_EQ(ysax_read_handler(sax, source_read, source_unread, &source), 1);
  ysax_del(sax);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"open a @1", "text x\xffy @1", "close a @1", "open b @2",
                                                  "close b @2"}));
  // Text and end tags give nothing back, so the two start tags account for the whole count.
  EXPECT_EQ(source.unread_calls, 2);  // the first character of each start tag
}

TEST(SaxSources, StreamAndFileReadTheSameEvents) {
  // The byte 255 between the two elements must come out as text, and the blanks around t must be
  // dropped just as they are from memory.
  const char *text = "<a k='v'>\n t \n</a>\xff<b/>";
  FILE *stream = stream_holding(text);
  ASSERT_NE(stream, nullptr);
  recorder from_stream;
  ysax_t *sax = recording_parser(&from_stream);
  EXPECT_EQ(ysax_read_stream(sax, stream), 1);
  ysax_del(sax);
  fclose(stream);  // not owned by the parser
  // The memory parse serves as the reference, so the expected events need not be written out.
  EXPECT_EQ(from_stream.events, parse(text).events);

  // ysax_read_file opens the path itself, so this half has no stream to close.
  recorder from_file;
  sax = recording_parser(&from_file);
  EXPECT_EQ(ysax_read_file(sax, TQ_FIXTURES "/xml/small.xml"), 1);
  ysax_del(sax);
  EXPECT_EQ(from_file.events, (std::vector<std::string>{"pi xml|version=\"1.0\" encoding='ISO-8859-1' @1",
                                                        "open deck name=d1 @2", "open card id=a @3",
                                                        "close card @3", "close deck @4"}));
}

// A stream is read in blocks: markup that straddles a block boundary, and
// several boundaries, give the same events as the text in memory.
TEST(SaxSources, StreamLargerThanABlockReadsTheSameEvents) {
  // With more than 300000 bytes and 64 KiB blocks, the text crosses at least four block
  // boundaries. The growing ids change the length of the elements, so the boundaries can fall at
  // different places in the markup.
  std::string text = "<deck>\n";
  for (int i = 0; text.size() < 300000; i++)
    text += "  <card id='c" + std::to_string(i) + "'>text  " + std::to_string(i) + "<!--n--></card>\n";
  text += "</deck>";
  FILE *stream = stream_holding(text);
  ASSERT_NE(stream, nullptr);
  recorder from_stream;
  ysax_t *sax = recording_parser(&from_stream);
  EXPECT_EQ(ysax_read_stream(sax, stream), 1);
  ysax_del(sax);
  fclose(stream);
  EXPECT_EQ(from_stream.events, parse(text).events);
}

// Memory and streams take runs of ordinary bytes in bulk; caller functions
// are read one byte at a time, which makes them the reference. Long runs of
// each kind, with line feeds in them and across the stream's block
// boundaries, give the same events and lines from every source, whether the
// text is gathered or not.
struct long_run_case {
  // Used in the test's name, so letters, digits and underscores only.
  const char *name;
  // Must be free of null bytes, because it is passed on both as a C string and through fputs.
  std::string input;
};

// Returns an empty string when times is zero.
std::string repeated(const std::string &piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; i++) text += piece;
  return text;
}

// Each run is longer than one 64 KiB block: a single name has 70000 bytes, and the text case
// repeats 14 bytes 12000 times for 168000. The markup after a run shows by its line number whether
// the line feeds inside the run were counted.
const long_run_case long_run_cases[] = {
    {"Text", "<a>" + repeated("word  \n\t w\xe9rd ", 12000) + "</a>\n<b/>"},
    {"AttributeValue",
     "<a v='" + repeated("x\n\"<>-", 30000) + "' w=\"" + repeated("y", 70000) + "\"/>\n<b/>"},
    {"Names",
     "<" + repeated("n", 70000) + " " + repeated("k", 70000) + "='1'>\n</" + repeated("n", 70000) + ">"},
    {"Comment", "<a>\n<!--" + repeated("c-d\n", 30000) + "-->\n<b/></a>"},
    {"CData", "<a>\n<![CDATA[" + repeated("<x>\n", 30000) + "]]>\n<b/></a>"},
};

class SaxLongRuns : public testing::TestWithParam<long_run_case> {};

TEST_P(SaxLongRuns, EverySourceReadsTheSameEvents) {
  const std::string &text = GetParam().input;
  // The second round removes the text handler, so text is passed over without being delivered; the
  // remaining events and their lines must still agree between sources.
  for (bool gather_text : {true, false}) {
    recorder from_memory, from_stream, from_functions;
    auto parser = [gather_text](recorder *rec) {
      ysax_t *sax = recording_parser(rec);
      // Replaces the handler that recording_parser has just set, so this has to come after that
      // call.
      if (!gather_text) ysax_set_inside_hdlr(sax, nullptr);
      return sax;
    };
    ysax_t *sax = parser(&from_memory);
    EXPECT_EQ(ysax_read_memory(sax, text.c_str()), 1);
    ysax_del(sax);
    FILE *stream = stream_holding(text);
    ASSERT_NE(stream, nullptr);
    sax = parser(&from_stream);
    EXPECT_EQ(ysax_read_stream(sax, stream), 1);
    ysax_del(sax);
    fclose(stream);
    // A fresh source for each round, because reading moves its position to the end.
    string_source source{text};
    sax = parser(&from_functions);
    EXPECT_EQ(ysax_read_handler(sax, source_read, source_unread, &source), 1);
    ysax_del(sax);
    // Without this check, three empty lists would compare equal and the test would pass having
    // shown nothing.
    ASSERT_FALSE(from_functions.events.empty());
    EXPECT_EQ(from_memory.events, from_functions.events) << gather_text;
    EXPECT_EQ(from_stream.events, from_functions.events) << gather_text;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SaxLongRuns, testing::ValuesIn(long_run_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A parse that ends early leaves a caller's stream just after the last
// character it read, as reading one character at a time would.
TEST(SaxSources, FailedParseLeavesTheCallersStreamAfterTheLastCharacterRead) {
  // The parse fails at the x, which is neither a comment nor a CDATA opener. The text fits in one
  // block, so the position must be restored to just after the x even if more had been fetched.
  FILE *stream = stream_holding("<a><!x rest of the file");
  ASSERT_NE(stream, nullptr);
  recorder rec;
  ysax_t *sax = recording_parser(&rec);
  // Keeps the parser's error message out of the test output; the captured text is discarded.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ysax_read_stream(sax, stream), TQ_ESYNTAX);
  testing::internal::GetCapturedStderr();
  ysax_del(sax);
  // The remainder is 17 characters and has no line feed, so one fgets call returns it whole.
  char rest[32] = "";
  ASSERT_NE(fgets(rest, sizeof rest, stream), nullptr);
  EXPECT_STREQ(rest, " rest of the file");
  fclose(stream);
}

// A bad argument returns 0, distinct from both success and a syntax error. A caller source needs
// both of its functions, so leaving out either one is refused, and no event is delivered in any of
// these cases.
TEST(SaxSources, MissingSourcesAreBadArguments) {
  recorder rec;
  ysax_t *sax = recording_parser(&rec);
  EXPECT_EQ(ysax_read_file(sax, nullptr), 0);
  EXPECT_EQ(ysax_read_file(sax, "/nonexistent/dir/file.xml"), 0);
  EXPECT_EQ(ysax_read_stream(sax, nullptr), 0);
  EXPECT_EQ(ysax_read_memory(sax, nullptr), 0);
  EXPECT_EQ(ysax_read_handler(sax, source_read, nullptr, nullptr), 0);
  EXPECT_EQ(ysax_read_handler(sax, nullptr, source_unread, nullptr), 0);
  ysax_del(sax);
  EXPECT_TRUE(rec.events.empty());
  EXPECT_EQ(ysax_read_memory(nullptr, "<a/>"), 0);
  ysax_del(nullptr);  // logged, not a crash
}

}  // namespace

namespace {

// Watches the bytes of every `card` element's content, from the end of its
// start tag to the end of its end tag, with the stream offsets of both ends.
struct card_watch {
  recorder rec;
  // One string per card, at the same index as its entry in ranges.
  std::vector<std::string> watched;
  // Offsets of the first content byte and of the byte after the end tag; the second stays -1 until
  // the card is closed.
  std::vector<std::pair<long long, long long>> ranges;
};

// The bytes may come in several pieces, so they are appended. They go to the last entry, which is
// the card being read.
void add_watched(const unsigned char *bytes, size_t size, void *watch) {
  static_cast<card_watch *>(watch)->watched.back().append(reinterpret_cast<const char *>(bytes), size);
}

// The new entry must exist before the watch begins, because add_watched appends to the last one.
// At this event the offset is already past the start tag, so the range leaves the tag out.
void watch_open(ysax_t *sax, char *name, yvect_t attributes) {
  auto *watch = static_cast<card_watch *>(sax->user_data);
  if (std::string(name) == "card") {
    watch->watched.emplace_back();
    watch->ranges.push_back({ysax_offset(sax), -1});
    ysax_watch_begin(sax, add_watched, watch);
  }
  free(name);
  yvect_free(&attributes, ysax_attr_free, nullptr);
}

// Completes the last range, which is the right one only because the cards in this test are not
// nested. At this event the offset is past the end tag, so the tag belongs to the watched bytes.
void watch_close(ysax_t *sax, char *name) {
  auto *watch = static_cast<card_watch *>(sax->user_data);
  if (std::string(name) == "card") {
    ysax_watch_end(sax);
    watch->ranges.back().second = ysax_offset(sax);
  }
  free(name);
}

}  // namespace

// Across block boundaries, the watched bytes are exactly those between the
// two offsets, and parsing them alone from their first line gives the same
// events as they gave in the stream.
TEST(SaxSources, WatchedBytesAndOffsetsFollowTheStream) {
  // Each card takes exactly three lines, which the line calculation below relies on. Its text
  // varies from 0 to 96 characters, shifting the cards against the block boundaries.
  std::string text = "<deck>\n";
  for (int i = 0; text.size() < 200000; i++)
    text += "<card id='c" + std::to_string(i) + "'>\n  <t>" + std::string(i % 97, 'x') + "</t>\n</card>\n";
  text += "</deck>";
  FILE *stream = stream_holding(text);
  ASSERT_NE(stream, nullptr);
  card_watch watch;
  ysax_t *sax = ysax_new(&watch);
  ysax_set_tag_hdlrs(sax, watch_open, watch_close);
  EXPECT_EQ(ysax_read_stream(sax, stream), 1);
  ysax_del(sax);
  fclose(stream);
  // Also guarantees that index 700, used below, exists.
  ASSERT_GT(watch.ranges.size(), 1000u);
  for (size_t i = 0; i < watch.ranges.size(); i++) {
    // The range is half open, so end - start is the length of the content.
    auto [start, end] = watch.ranges[i];
    ASSERT_EQ(watch.watched[i], text.substr(start, end - start)) << i;
  }
  // The content of card 700, on its own from its line.
  auto [start, end] = watch.ranges[700];
  // This parser reads only a fragment that ends with the card's end tag. Its start tag is not
  // included, and the close event is still delivered.
  recorder alone;
  sax = recording_parser(&alone);
  int line = 2 + 3 * 700;
  EXPECT_EQ(ysax_read_bytes(sax, text.data() + start, end - start, line), 1);
  ysax_del(sax);
  // 700 % 97 is 21, so the text is 21 characters long and not empty; an empty one would give no
  // text event.
  std::string x(700 % 97, 'x');
  EXPECT_EQ(alone.events,
            (std::vector<std::string>{
                "open t @" + std::to_string(line + 1), "text " + x + " @" + std::to_string(line + 1),
                "close t @" + std::to_string(line + 1), "close card @" + std::to_string(line + 2)}));
}

// Bytes in memory end at their size, not at a null byte.
TEST(SaxSources, BytesGoOnPastANullByte) {
  // The size leaves out only the terminator the compiler adds, giving 13 bytes with the null byte
  // inside. The handler gets a C string that ends at that null byte, so the text is recorded as
  // empty, yet the markup after it is still parsed. Lines count from the 7 passed in.
  const char bytes[] = "<a>\0</a>\n<b/>";
  recorder rec;
  ysax_t *sax = recording_parser(&rec);
  EXPECT_EQ(ysax_read_bytes(sax, bytes, sizeof bytes - 1, 7), 1);
  ysax_del(sax);
  EXPECT_EQ(rec.events,
            (std::vector<std::string>{"open a @7", "text  @7", "close a @7", "open b @8", "close b @8"}));
}

// Spreadsheet cells keep their blanks: with keep_blanks the data reaches the
// event as written, from every source and with the lent events too.
TEST(SaxText, KeepBlanksGivesTheDataAsWritten) {
  // The blank-only text in u becomes an event here, though by default blanks alone give none. The
  // final "x  " still gives no event, because no markup follows it.
  const std::string text = "<t> a  \n b </t><u>\t</u>x  ";
  for (bool lent : {false, true}) {
    recorder rec;
    ysax_t *sax = recording_parser(&rec);
    // Only the text handler is lent here; tags still use the owning handlers, so the two forms can
    // be mixed on one parser.
    if (lent) ysax_set_inside_lent_hdlr(sax, on_text_lent);
    // Set before reading starts, so it applies to the whole input.
    sax->keep_blanks = true;
    EXPECT_EQ(ysax_read_bytes(sax, text.data(), text.size(), 1), TQ_OK);
    ysax_del(sax);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"open t @1", "text  a  \n b  @2", "close t @2",
                                                    "open u @2", "text \t @2", "close u @2"}))
        << (lent ? "lent" : "owned");
  }
}
