// Event parser: reads bytes from a file, a stream, a text in memory or caller
// functions and sends one event per construct. Work texts are std::string so
// that collecting a long text or attribute is amortised linear; the owning
// events get their own malloc0 copies, the lent ones the work texts. Runs of
// ordinary bytes (text, names, values, comments) are taken in bulk where the
// bytes lie in memory; markup is read one byte at a time.
#include "ysax.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "xml_messages.h"
#include "ymalloc.h"
#include "ystr.h"
#include "yxml_text.h"

#define YLOG_MODULE_NAME "ysax"

namespace {

constexpr int end_of_input = -1;
constexpr size_t block_size = 65536;

}  // namespace

// The count of bytes read from the source so far.
static long long ysax_position(const ysax_t *sax) {
  if (sax->mem_cursor) return sax->mem_cursor - sax->mem_begin;
  if (sax->read_fn) return sax->fn_consumed;
  return sax->block_offset + static_cast<long long>(sax->block_next);
}

// Counts a line feed just read: the next byte begins a line.
static void ysax_new_line(ysax_t *sax) {
  sax->line++;
  sax->previous_line_start = sax->line_start;
  sax->line_start = ysax_position(sax);
}

int ysax_column(const ysax_t *sax) {
  return sax ? static_cast<int>(ysax_position(sax) - sax->line_start) + 1 : 0;
}

namespace {

// Ends a construct with a syntax error. The message is logged once here so
// every rule that rejects input reports it the same way, under the reader of
// the construct (`operation`), with the place of the byte that broke the
// rule when the source has a name.
ystatus syntax_error(const ysax_t *sax, const char *operation) {
  if (sax->source_name)
    YLOG_SAY(operation, kMsgSyntaxErrorAt, sax->source_name, sax->line, std::max(1, ysax_column(sax) - 1));
  else
    YLOG_SAY(operation, kMsgSyntaxError);
  return TQ_ESYNTAX;
}

// Copies a work text for an event; allocation failure surfaces as bad_alloc
// so the top loop reports it once.
char *event_copy(const std::string &text) {
  char *copy = yxml_copy_n(text.data(), text.size());
  if (!copy) throw std::bad_alloc();
  return copy;
}

}  // namespace

// Hands the watched bytes consumed so far to the watch.
static void ysax_pass_watched(ysax_t *sax) {
  if (!sax->watch_fn || sax->block_next <= sax->watch_next) return;
  sax->watch_fn(sax->block + sax->watch_next, sax->block_next - sax->watch_next, sax->watch_argument);
  sax->watch_next = sax->block_next;
}

// Makes the block hold unparsed bytes, reading the next one when it is used
// up; false at the end of the stream.
static bool ysax_fill_block(ysax_t *sax) {
  if (sax->block_next < sax->block_end) return true;
  if (!sax->block && !(sax->block = static_cast<unsigned char *>(malloc0(block_size))))
    throw std::bad_alloc();
  ysax_pass_watched(sax);
  sax->block_offset += static_cast<long long>(sax->block_end);
  sax->block_next = sax->watch_next = 0;
  sax->block_end = fread(sax->block, 1, block_size, sax->stream);
  return sax->block_end > 0;
}

// Next byte from the caller's functions or a new block of the stream, or
// end_of_input.
static int ysax_read_slowly(ysax_t *sax) {
  int c;
  if (sax->read_fn) {
    c = sax->read_fn(sax->fn_argument);
    if (c < 0) return end_of_input;
    c &= 0xFF;
    sax->fn_consumed++;
  } else {
    if (!ysax_fill_block(sax)) return end_of_input;
    c = sax->block[sax->block_next++];
  }
  if (c == '\n') ysax_new_line(sax);
  return c;
}

// Next byte, or end_of_input. Only the real end of the source ends the input:
// a byte 255 is an ordinary character. Bytes in memory or in the stream's
// block are taken here; the rest costs a call.
static inline int ysax_read(ysax_t *sax) {
  int c;
  if (sax->mem_cursor) {
    if (sax->mem_cursor == sax->mem_end) return end_of_input;
    c = static_cast<unsigned char>(*sax->mem_cursor++);
  } else if (sax->block_next < sax->block_end) {
    c = sax->block[sax->block_next++];
  } else {
    return ysax_read_slowly(sax);
  }
  if (c == '\n') ysax_new_line(sax);
  return c;
}

namespace {

// A set of bytes, as a table indexed by the byte.
struct byte_set {
  bool has[256] = {};
};

constexpr byte_set byte_set_of(const char *bytes) {
  byte_set set;
  for (; *bytes; bytes++) set.has[static_cast<unsigned char>(*bytes)] = true;
  return set;
}

constexpr byte_set kTagStops = byte_set_of("</>= \t\n\r");
constexpr byte_set kEndTagStops = byte_set_of("<> \t\n\r");

}  // namespace

// Counts the line feeds of a run about to be taken, which starts at the
// parser's position.
static void ysax_count_lines(ysax_t *sax, const unsigned char *begin, const unsigned char *end) {
  auto lines = std::count(begin, end, '\n');
  if (lines == 0) return;
  sax->line += static_cast<int>(lines);
  const auto *last = static_cast<const unsigned char *>(memrchr(begin, '\n', static_cast<size_t>(end - begin)));
  sax->previous_line_start = sax->line_start;  // a read-back line feed is never one of a run
  sax->line_start = ysax_position(sax) + (last + 1 - begin);
}

// Takes in bulk the bytes before the first one that `find` stops at: `find`
// returns the position of that byte in [begin, end), or end. They are handed
// to `take` as a range and counted in the line number, just as reading them
// one by one would; when `find` stops at line feeds there are none to count.
// Only memory and stream sources are taken this way; with caller functions,
// or at the end of the input, nothing is taken, so the byte-by-byte reading
// that follows every call is always the reference.
template <typename Find, typename Take>
static void ysax_take_run(ysax_t *sax, bool stops_at_line_feeds, Find find, Take take) {
  for (;;) {
    const unsigned char *begin, *end;
    if (sax->mem_cursor) {
      begin = reinterpret_cast<const unsigned char *>(sax->mem_cursor);
      end = reinterpret_cast<const unsigned char *>(sax->mem_end);
    } else if (!sax->read_fn && ysax_fill_block(sax)) {
      begin = sax->block + sax->block_next;
      end = sax->block + sax->block_end;
    } else {
      return;
    }
    const unsigned char *stop = find(begin, end);
    size_t size = static_cast<size_t>(stop - begin);
    if (!stops_at_line_feeds) ysax_count_lines(sax, begin, stop);
    take(begin, stop);
    if (sax->mem_cursor)
      sax->mem_cursor += size;
    else
      sax->block_next += size;
    if (stop != end || sax->mem_cursor) return;
  }
}

// Adds the bytes of a run to `out` when it is given.
static auto ysax_append_to(std::string *out) {
  return [out](const unsigned char *begin, const unsigned char *end) {
    if (out) out->append(reinterpret_cast<const char *>(begin), static_cast<size_t>(end - begin));
  };
}

// Takes the bytes before the first one in `stops`.
static void ysax_take_outside(ysax_t *sax, const byte_set &stops, std::string *out) {
  ysax_take_run(
      sax, stops.has['\n'],
      [&stops](const unsigned char *p, const unsigned char *end) {
        while (p < end && !stops.has[*p]) p++;
        return p;
      },
      ysax_append_to(out));
}

// Finds the first `stop` in a range.
static auto ysax_find(int stop) {
  return [stop](const unsigned char *begin, const unsigned char *end) {
    auto *found = static_cast<const unsigned char *>(memchr(begin, stop, static_cast<size_t>(end - begin)));
    return found ? found : end;
  };
}

// Takes the bytes before the first `stop`.
static void ysax_take_until(ysax_t *sax, int stop, std::string *out) {
  ysax_take_run(sax, stop == '\n', ysax_find(stop), ysax_append_to(out));
}

static void ysax_unread(ysax_t *sax, int c) {
  if (c == end_of_input) return;
  if (c == '\n') {
    sax->line--;
    sax->line_start = sax->previous_line_start;
  }
  if (sax->mem_cursor) {
    sax->mem_cursor--;
  } else if (sax->read_fn) {
    sax->unread_fn(c, sax->fn_argument);
    sax->fn_consumed--;
  } else {
    sax->block_next--;  // the byte just read is still in the block
  }
}

namespace {

enum class reference_kind { valid, invalid, undecided };

// Whether the bytes after an "&" start a reference the deck's texts decode:
// one of the five named ones, or "#" and decimal digits or "x" and
// hexadecimal digits, then ";". Undecided when the bytes at hand end first.
reference_kind reference_after_ampersand(const unsigned char *p, const unsigned char *end) {
  if (p == end) return reference_kind::undecided;
  if (*p == '#') {
    p++;
    bool hex = p < end && (*p == 'x' || *p == 'X');
    if (hex) p++;
    const unsigned char *digits = p;
    while (p < end && (hex ? isxdigit(*p) : isdigit(*p))) p++;
    if (p == end) return reference_kind::undecided;
    return *p == ';' && p > digits ? reference_kind::valid : reference_kind::invalid;
  }
  for (const char *name : {"amp;", "lt;", "gt;", "quot;", "apos;"}) {
    size_t length = strlen(name), at_hand = static_cast<size_t>(end - p);
    if (memcmp(p, name, std::min(length, at_hand)) != 0) continue;
    return length <= at_hand ? reference_kind::valid : reference_kind::undecided;
  }
  return reference_kind::invalid;
}

}  // namespace

// The bytes of the source after the parser's position that lie at hand in
// memory or in the stream's block.
static void ysax_bytes_at_hand(const ysax_t *sax, const unsigned char **begin, const unsigned char **end) {
  if (sax->mem_cursor) {
    *begin = reinterpret_cast<const unsigned char *>(sax->mem_cursor);
    *end = reinterpret_cast<const unsigned char *>(sax->mem_end);
  } else if (!sax->read_fn && sax->block) {
    *begin = sax->block + sax->block_next;
    *end = sax->block + sax->block_end;
  } else {
    *begin = *end = nullptr;
  }
}

// After an "&" of character data or an attribute value: warns when it starts
// no reference. It stays an ordinary character either way. A reference cut
// by the end of the stream's block is not judged.
static void ysax_check_ampersand(ysax_t *sax) {
  if (!sax->source_name) return;
  const unsigned char *begin, *end;
  ysax_bytes_at_hand(sax, &begin, &end);
  if (reference_after_ampersand(begin, end) == reference_kind::invalid)
    YLOG_SAY(kOpYsaxParse, kMsgLoneAmpersand, sax->source_name, sax->line, ysax_column(sax) - 1);
}

// Finds the first `stop`, or the first "&" before it when references are
// checked.
static auto ysax_find_stop(const ysax_t *sax, int stop) {
  bool ampersands = sax->source_name != nullptr;
  return [stop, ampersands](const unsigned char *begin, const unsigned char *end) {
    if (!ampersands) return ysax_find(stop)(begin, end);
    // Searched a window at a time, so that a text holding many "&" before a
    // far `stop` is still read in linear time.
    constexpr size_t window = 256;
    for (const unsigned char *from = begin; from < end; from += window) {
      size_t size = std::min(window, static_cast<size_t>(end - from));
      auto *found = static_cast<const unsigned char *>(memchr(from, stop, size));
      size_t before = found ? static_cast<size_t>(found - from) : size;
      auto *ampersand = static_cast<const unsigned char *>(memchr(from, '&', before));
      if (ampersand) return ampersand;
      if (found) return found;
    }
    return end;
  };
}

static int ysax_skip_blanks(ysax_t *sax) {
  int c = ysax_read(sax);
  while (ystr_is_blank(c)) c = ysax_read(sax);
  return c;
}

namespace {

// Work texts of the start tag being read, kept from tag to tag so that their
// room is reused.
struct tag_work {
  std::string name, attribute_name, value;
  // For the lent event: each attribute's name and value, null-terminated one
  // after the other, and where each begins.
  std::string attribute_texts;
  std::vector<size_t> attribute_starts;
  std::vector<const char *> attribute_pointers;

  void clear() {
    name.clear();
    attribute_name.clear();
    value.clear();
    attribute_texts.clear();
    attribute_starts.clear();
  }
  void add_lent(const std::string &text) {
    attribute_starts.push_back(attribute_texts.size());
    attribute_texts.append(text.c_str(), text.size() + 1);
  }
};

}  // namespace

static void ysax_send_open(ysax_t *sax, tag_work &work, yvect_t *attributes) {
  if (sax->open_tag_lent_hdlr) {
    work.attribute_pointers.clear();
    for (size_t start : work.attribute_starts)
      work.attribute_pointers.push_back(work.attribute_texts.data() + start);
    sax->open_tag_lent_hdlr(sax, work.name.c_str(), work.attribute_pointers.data(),
                            work.attribute_pointers.size() / 2);
    return;
  }
  const std::string &name = work.name;
  if (!sax->open_tag_hdlr) {
    yvect_free(attributes, ysax_attr_free, nullptr);
    return;
  }
  char *copy = event_copy(name);
  yvect_t handed = *attributes;
  *attributes = nullptr;
  sax->open_tag_hdlr(sax, copy, handed);
}

static void ysax_send_close(ysax_t *sax, const std::string &name) {
  if (sax->close_tag_lent_hdlr)
    sax->close_tag_lent_hdlr(sax, name.c_str());
  else if (sax->close_tag_hdlr)
    sax->close_tag_hdlr(sax, event_copy(name));
}

// The vector is made with the first attribute: most tags have none, and an
// empty vector still costs a full initial block. A lent event takes the
// attributes from the work texts instead.
static void ysax_add_attribute(ysax_t *sax, tag_work &work, yvect_t *attributes) {
  const std::string &name = work.attribute_name, &value = work.value;
  if (sax->open_tag_lent_hdlr) {
    work.add_lent(name);
    work.add_lent(value);
    return;
  }
  if (!*attributes && !(*attributes = yvect_new())) throw std::bad_alloc();
  auto *attribute = static_cast<ysax_attr_t *>(malloc0(sizeof(ysax_attr_t)));
  if (!attribute) throw std::bad_alloc();
  attribute->name = yxml_copy_n(name.data(), name.size());
  attribute->value = yxml_copy_n(value.data(), value.size());
  if (!attribute->name || !attribute->value || !yvect_append(attributes, attribute)) {
    ysax_attr_free(attribute, nullptr);
    throw std::bad_alloc();
  }
}

// Reads a quoted attribute value after "=". Returns 1, or a syntax error when
// no quote opens it.
static ystatus ysax_read_value(ysax_t *sax, std::string &value) {
  int quote = ysax_skip_blanks(sax);
  if (quote != '"' && quote != '\'') return syntax_error(sax, kOpYsaxStartTag);
  for (;;) {
    ysax_take_run(sax, quote == '\n', ysax_find_stop(sax, quote), ysax_append_to(&value));
    int c = ysax_read(sax);
    if (c == quote || c == end_of_input) return TQ_OK;
    if (c == '&') ysax_check_ampersand(sax);
    value += static_cast<char>(c);
  }
}

namespace {

enum class tag_mode { name, attribute_name, after_value };

// Owns the attribute vector of a start tag until it is handed to the event.
struct attribute_list {
  yvect_t items = nullptr;
  ~attribute_list() { yvect_free(&items, ysax_attr_free, nullptr); }
};

}  // namespace

// Start tag, after "<". An "=" outside attribute-name mode abandons the tag
// without an event; the rest of it is then read as character data.
static ystatus ysax_parse_open_tag(ysax_t *sax, tag_work &work) {
  std::string &name = work.name, &attribute_name = work.attribute_name, &value = work.value;
  work.clear();
  attribute_list attributes;
  tag_mode mode = tag_mode::name;
  for (;;) {
    // The bytes of the name or attribute name being read; after a value they
    // are dropped.
    ysax_take_outside(sax, kTagStops,
                      mode == tag_mode::name             ? &name
                      : mode == tag_mode::attribute_name ? &attribute_name
                                                         : nullptr);
    int c = ysax_read(sax);
    if (c == end_of_input || c == '<') return syntax_error(sax, kOpYsaxStartTag);
    if (ystr_is_blank(c)) {
      if ((mode == tag_mode::name && !name.empty()) || mode == tag_mode::after_value) {
        mode = tag_mode::attribute_name;
        attribute_name.clear();
        value.clear();
      }
    } else if (c == '/') {
      if (ysax_read(sax) != '>') return syntax_error(sax, kOpYsaxStartTag);
      ysax_send_open(sax, work, &attributes.items);
      ysax_send_close(sax, name);
      return TQ_OK;
    } else if (c == '>') {
      if (name.empty()) return syntax_error(sax, kOpYsaxStartTag);
      ysax_send_open(sax, work, &attributes.items);
      return TQ_OK;
    } else if (c == '=') {
      if (mode != tag_mode::attribute_name) return TQ_OK;
      mode = tag_mode::after_value;
      if (ysax_read_value(sax, value) != TQ_OK) return TQ_ESYNTAX;
      if (!attribute_name.empty()) ysax_add_attribute(sax, work, &attributes.items);
      attribute_name.clear();
      value.clear();
    } else if (mode == tag_mode::name) {
      name += static_cast<char>(c);
    } else if (mode == tag_mode::attribute_name) {
      attribute_name += static_cast<char>(c);
    }
  }
}

// End tag, after "</": one word, optionally surrounded by blanks.
static ystatus ysax_parse_close_tag(ysax_t *sax) {
  std::string name;
  int c = ysax_skip_blanks(sax);
  while (c != '>' && c != '<' && c != end_of_input && !ystr_is_blank(c)) {
    name += static_cast<char>(c);
    ysax_take_outside(sax, kEndTagStops, &name);
    c = ysax_read(sax);
  }
  if (ystr_is_blank(c)) {
    c = ysax_skip_blanks(sax);
    if (c != '>' && c != '<') return syntax_error(sax, kOpYsaxEndTag);
  }
  if (c == '<') return TQ_ESYNTAX;
  if (c == end_of_input) return syntax_error(sax, kOpYsaxEndTag);
  ysax_send_close(sax, name);
  return TQ_OK;
}

// Comment, after "<!-": the text up to "--", which must be followed by ">".
static ystatus ysax_parse_comment(ysax_t *sax) {
  if (ysax_read(sax) != '-') return syntax_error(sax, kOpYsaxComment);
  std::string text;
  for (;;) {
    ysax_take_until(sax, '-', sax->comment_hdlr ? &text : nullptr);
    int c = ysax_read(sax);
    if (c == end_of_input) return syntax_error(sax, kOpYsaxComment);
    if (c == '-') {
      int next = ysax_read(sax);
      if (next == end_of_input) return syntax_error(sax, kOpYsaxComment);
      if (next == '-') break;
      text += '-';
      c = next;
    }
    if (sax->comment_hdlr) text += static_cast<char>(c);
  }
  if (ysax_read(sax) != '>') return syntax_error(sax, kOpYsaxComment);
  if (sax->comment_hdlr) sax->comment_hdlr(sax, event_copy(text));
  return TQ_OK;
}

// Processing instruction, after "<?": a target, then optional data up to "?>".
static ystatus ysax_parse_process_instr(ysax_t *sax) {
  std::string target, data;
  int c = ysax_read(sax);
  while (c != '?' && c != end_of_input && !ystr_is_blank(c)) {
    target += static_cast<char>(c);
    c = ysax_read(sax);
  }
  bool without_data = c == '?' && ysax_read(sax) == '>';
  if (!without_data) {
    for (c = ysax_read(sax); c != '?'; c = ysax_read(sax)) {
      if (c == end_of_input) return syntax_error(sax, kOpYsaxProcessInstr);
      data += static_cast<char>(c);
    }
    if (ysax_read(sax) != '>') return syntax_error(sax, kOpYsaxProcessInstr);
  }
  if (!sax->process_instr_hdlr) return TQ_OK;
  char *target_copy = event_copy(target);
  char *data_copy = nullptr;
  if (!without_data) {
    data_copy = yxml_copy_n(data.data(), data.size());
    if (!data_copy) {
      free(target_copy);
      throw std::bad_alloc();
    }
  }
  sax->process_instr_hdlr(sax, target_copy, data_copy);
  return TQ_OK;
}

// CDATA section, after "<![": "CDATA[", the text up to the first "]", "]>".
static ystatus ysax_parse_cdata(ysax_t *sax) {
  for (const char *expected = "CDATA["; *expected; expected++)
    if (ysax_read(sax) != *expected) return syntax_error(sax, kOpYsaxCdata);
  std::string text;
  for (;;) {
    ysax_take_until(sax, ']', &text);
    int c = ysax_read(sax);
    if (c == ']') break;
    if (c == end_of_input) return syntax_error(sax, kOpYsaxCdata);
    text += static_cast<char>(c);
  }
  if (ysax_read(sax) != ']' || ysax_read(sax) != '>') return syntax_error(sax, kOpYsaxCdata);
  if (sax->cdata_hdlr) sax->cdata_hdlr(sax, event_copy(text));
  return TQ_OK;
}

// Markup after "<", chosen by its next character. End of input right after
// "<" or "<!" reports nothing and succeeds.
static ystatus ysax_do_open_tag(ysax_t *sax, tag_work &work) {
  int c = ysax_read(sax);
  switch (c) {
    case end_of_input:
      return TQ_OK;
    case '!':
      c = ysax_read(sax);
      if (c == '-') return ysax_parse_comment(sax);
      if (c == '[') return ysax_parse_cdata(sax);
      if (c == end_of_input) return TQ_OK;
      return syntax_error(sax, kOpYsaxMarkup);
    case '/':
      return ysax_parse_close_tag(sax);
    case '?':
      return ysax_parse_process_instr(sax);
    default:
      ysax_unread(sax, c);
      return ysax_parse_open_tag(sax, work);
  }
}

namespace {

// Character data between two pieces of markup: leading and trailing blanks
// dropped, each run of blanks between words kept as the run's last blank.
// With `keep_blanks` the data is taken as written.
struct text_collector {
  std::string text;
  int pending_blank = 0;
  bool keep_blanks = false;
  bool leading = false;  // blanks came before the first word

  void add(int c) {
    if (keep_blanks) {
      text += static_cast<char>(c);
      return;
    }
    if (ystr_is_blank(c)) {
      pending_blank = c;
      leading = leading || text.empty();
      return;
    }
    if (pending_blank && !text.empty()) text += static_cast<char>(pending_blank);
    pending_blank = 0;
    text += static_cast<char>(c);
  }
  // Adds the bytes of a range, as add would one by one.
  void add_range(const unsigned char *p, const unsigned char *end) {
    if (keep_blanks)
      return void(text.append(reinterpret_cast<const char *>(p), static_cast<size_t>(end - p)));
    while (p < end) {
      if (ystr_is_blank(*p)) {
        pending_blank = *p++;
        leading = leading || text.empty();
        continue;
      }
      const unsigned char *word = p;
      while (p < end && !ystr_is_blank(*p)) p++;
      if (pending_blank && !text.empty()) text += static_cast<char>(pending_blank);
      pending_blank = 0;
      text.append(reinterpret_cast<const char *>(word), static_cast<size_t>(p - word));
    }
  }
  void reset() {
    text.clear();
    pending_blank = 0;
    leading = false;
  }
};

}  // namespace

// True when a text event is set: only then is character data gathered.
static bool ysax_wants_text(const ysax_t *sax) {
  return sax->inside_hdlr || sax->inside_lent_hdlr;
}

static void ysax_send_text(ysax_t *sax, const std::string &text) {
  if (sax->inside_lent_hdlr)
    sax->inside_lent_hdlr(sax, text.c_str());
  else if (sax->inside_hdlr)
    sax->inside_hdlr(sax, event_copy(text));
}

static ystatus ysax_parse_loop(ysax_t *sax) {
  text_collector collector;
  collector.keep_blanks = sax->keep_blanks;
  tag_work work;
  for (;;) {
    if (ysax_wants_text(sax))
      ysax_take_run(sax, false, ysax_find_stop(sax, '<'),
                    [&collector](const unsigned char *begin, const unsigned char *end) {
                      collector.add_range(begin, end);
                    });
    else
      ysax_take_run(sax, false, ysax_find_stop(sax, '<'), ysax_append_to(nullptr));
    int c = ysax_read(sax);
    if (c == end_of_input) return sax->status;
    if (c != '<') {
      if (c == '&') ysax_check_ampersand(sax);
      if (ysax_wants_text(sax)) collector.add(c);
      continue;
    }
    if (!collector.text.empty()) {
      sax->blank_before |= collector.leading;
      ysax_send_text(sax, collector.text);
      sax->blank_before = collector.pending_blank != 0;
    } else {
      sax->blank_before |= collector.pending_blank != 0;
    }
    collector.reset();
    sax->markup_line = sax->line;
    sax->markup_column = ysax_column(sax) - 1;
    sax->status = ysax_do_open_tag(sax, work);
    if (sax->status != TQ_OK) {
      YLOG_SAY(kOpYsaxParse, kMsgBadEnd);
      return sax->status;
    }
  }
}

// Runs one parse over the source already set in the parser, whose first
// byte is on line `first_line`.
static ystatus ysax_parse(ysax_t *sax, int first_line = 1) {
  if (!sax) {
    YLOG_SAY(kOpYsaxParse, kMsgBadPointer);
    return TQ_NOTHING;
  }
  sax->line = first_line;
  sax->line_start = sax->previous_line_start = 0;
  sax->fn_consumed = 0;
  sax->status = TQ_OK;
  try {
    sax->status = ysax_parse_loop(sax);
  } catch (const std::bad_alloc &) {
    YLOG_SAY(kOpYsaxParse, kMsgNoMemory);
    sax->status = TQ_ENOMEM;
  }
  return sax->status;
}

ysax_t *ysax_new(void *user_data) {
  YLOG_TRACE_OF(kOpYsaxNew, kTraceEntering);
  auto *sax = static_cast<ysax_t *>(malloc0(sizeof(ysax_t)));
  if (!sax) {
    YLOG_SAY(kOpYsaxNew, kMsgMemoryAllocationError);
    return nullptr;
  }
  sax->user_data = user_data;
  sax->status = TQ_OK;
  YLOG_TRACE_OF(kOpYsaxNew, kTraceExiting);
  return sax;
}

void ysax_del(ysax_t *sax) {
  YLOG_TRACE_OF(kOpYsaxDel, kTraceEntering);
  if (!sax) {
    YLOG_SAY(kOpYsaxDel, kMsgBadPointerOf, kOpYsaxDel);
    return;
  }
  if (sax->owns_stream && sax->stream && fclose(sax->stream) != 0)
    YLOG_SAY(kOpYsaxDel, kMsgUnableToCloseFile);
  free(sax->block);
  free(sax);
  YLOG_TRACE_OF(kOpYsaxDel, kTraceExiting);
}

void ysax_set_tag_hdlrs(ysax_t *sax, ysax_open_tag_hdlr_t open_fn, ysax_close_tag_hdlr_t close_fn) {
  if (!sax) return;
  sax->open_tag_hdlr = open_fn;
  sax->close_tag_hdlr = close_fn;
}

void ysax_set_inside_hdlr(ysax_t *sax, ysax_inside_hdlr_t fn) {
  if (sax) sax->inside_hdlr = fn;
}

void ysax_set_tag_lent_hdlrs(ysax_t *sax, ysax_open_tag_lent_hdlr_t open_fn,
                             ysax_close_tag_lent_hdlr_t close_fn) {
  if (!sax) return;
  sax->open_tag_lent_hdlr = open_fn;
  sax->close_tag_lent_hdlr = close_fn;
}

void ysax_set_inside_lent_hdlr(ysax_t *sax, ysax_inside_lent_hdlr_t fn) {
  if (sax) sax->inside_lent_hdlr = fn;
}

void ysax_set_comment_hdlr(ysax_t *sax, ysax_comment_hdlr_t fn) {
  if (sax) sax->comment_hdlr = fn;
}

void ysax_set_process_instr_hdlr(ysax_t *sax, ysax_process_instr_hdlr_t fn) {
  if (sax) sax->process_instr_hdlr = fn;
}

void ysax_set_cdata_hdlr(ysax_t *sax, ysax_cdata_hdlr_t fn) {
  if (sax) sax->cdata_hdlr = fn;
}

// Makes `stream` the parser's only source.
static void ysax_use_stream(ysax_t *sax, FILE *stream, int owned) {
  if (sax->owns_stream && sax->stream) fclose(sax->stream);
  sax->stream = stream;
  sax->owns_stream = owned;
  sax->mem_cursor = nullptr;
  sax->mem_end = nullptr;
  sax->read_fn = nullptr;
  sax->unread_fn = nullptr;
  sax->block_next = sax->block_end = 0;
  sax->block_offset = 0;
  sax->watch_fn = nullptr;
}

// A stream that belongs to the caller is left just after the last byte
// parsed, as reading it byte by byte would: the rest of the block goes back
// when the stream can seek.
static void ysax_give_back_block(ysax_t *sax) {
  size_t unparsed = sax->block_end - sax->block_next;
  if (unparsed > 0) fseek(sax->stream, -static_cast<long>(unparsed), SEEK_CUR);
  sax->block_next = sax->block_end = 0;
}

ystatus ysax_read_file(ysax_t *sax, const char *path) {
  YLOG_TRACE_OF(kOpYsaxReadFile, kTraceEntering);
  if (!sax) return ysax_parse(sax);
  FILE *stream = path ? fopen(path, "r") : nullptr;
  if (!stream) {
    YLOG_SAY(kOpYsaxReadFile, kMsgBadFileParameter);
    return TQ_NOTHING;
  }
  ysax_use_stream(sax, stream, 1);
  ystatus status = ysax_parse(sax);
  YLOG_TRACE_OF(kOpYsaxReadFile, kTraceExiting);
  return status;
}

ystatus ysax_read_stream(ysax_t *sax, FILE *stream) {
  YLOG_TRACE_OF(kOpYsaxReadStream, kTraceEntering);
  if (!sax) return ysax_parse(sax);
  if (!stream) {
    YLOG_SAY(kOpYsaxReadStream, kMsgBadStreamParameter);
    return TQ_NOTHING;
  }
  ysax_use_stream(sax, stream, 0);
  ystatus status = ysax_parse(sax);
  ysax_give_back_block(sax);
  YLOG_TRACE_OF(kOpYsaxReadStream, kTraceExiting);
  return status;
}

ystatus ysax_read_memory(ysax_t *sax, const char *text) {
  YLOG_TRACE_OF(kOpYsaxReadMemory, kTraceEntering);
  if (!sax) return ysax_parse(sax);
  if (!text) {
    YLOG_SAY(kOpYsaxReadMemory, kMsgBadMemParameter);
    return TQ_NOTHING;
  }
  ysax_use_stream(sax, nullptr, 0);
  sax->mem_cursor = sax->mem_begin = text;
  sax->mem_end = text + strlen(text);
  ystatus status = ysax_parse(sax);
  sax->mem_cursor = sax->mem_end = nullptr;
  YLOG_TRACE_OF(kOpYsaxReadMemory, kTraceExiting);
  return status;
}

ystatus ysax_read_handler(ysax_t *sax, ysax_read_fn_t read_fn, ysax_unread_fn_t unread_fn, void *argument) {
  YLOG_TRACE_OF(kOpYsaxReadHandler, kTraceEntering);
  if (!sax) return ysax_parse(sax);
  if (!read_fn || !unread_fn) {
    YLOG_SAY(kOpYsaxReadHandler, kMsgInvalidHandler);
    return TQ_NOTHING;
  }
  ysax_use_stream(sax, nullptr, 0);
  sax->read_fn = read_fn;
  sax->unread_fn = unread_fn;
  sax->fn_argument = argument;
  ystatus status = ysax_parse(sax);
  YLOG_TRACE_OF(kOpYsaxReadHandler, kTraceExiting);
  return status;
}

ystatus ysax_read_bytes(ysax_t *sax, const char *data, size_t size, int first_line) {
  YLOG_TRACE_OF(kOpYsaxReadBytes, kTraceEntering);
  if (!sax) return ysax_parse(sax);
  if (!data && size > 0) {
    YLOG_SAY(kOpYsaxReadBytes, kMsgBadMemParameter);
    return TQ_NOTHING;
  }
  ysax_use_stream(sax, nullptr, 0);
  sax->mem_cursor = sax->mem_begin = data ? data : "";
  sax->mem_end = sax->mem_cursor + size;
  ystatus status = ysax_parse(sax, first_line);
  sax->mem_cursor = sax->mem_end = nullptr;
  YLOG_TRACE_OF(kOpYsaxReadBytes, kTraceExiting);
  return status;
}

// Streams are the sources whose bytes go through the block.
static bool ysax_reads_stream(const ysax_t *sax) {
  return sax->stream && !sax->read_fn && !sax->mem_cursor;
}

long long ysax_offset(const ysax_t *sax) {
  if (!sax || !ysax_reads_stream(sax)) return -1;
  return sax->block_offset + static_cast<long long>(sax->block_next);
}

void ysax_watch_begin(ysax_t *sax, ysax_bytes_fn_t fn, void *argument) {
  if (!sax || !ysax_reads_stream(sax)) return;
  sax->watch_fn = fn;
  sax->watch_argument = argument;
  sax->watch_next = sax->block_next;
}

void ysax_watch_end(ysax_t *sax) {
  if (!sax || !sax->watch_fn) return;
  ysax_pass_watched(sax);
  sax->watch_fn = nullptr;
}

void ysax_attr_free(void *attribute, void *) {
  auto *pair = static_cast<ysax_attr_t *>(attribute);
  if (!pair) return;
  free(pair->name);
  free(pair->value);
  free(pair);
}
