// Event parser for the XML dialect of deck descriptions: start tags with
// attributes, end tags, character data, comments, processing instructions and
// CDATA sections each reach one event function. It is forgiving rather than
// validating: no DOCTYPE, no entity decoding, no namespaces, no check that end
// tags match start tags. Bytes are characters; no encoding is interpreted.
#pragma once

#include <cstdio>

#include "ystatus.h"
#include "yvect.h"

// One attribute delivered with a start tag; both strings are separately
// allocated plain strings released with free().
typedef struct ysax_attr_s {
  char *name;
  char *value;
} ysax_attr_t;

typedef struct ysax_s ysax_t;

// Event functions. Every string passed is a new plain string whose ownership
// passes to the function, which frees or keeps it; the open-tag function also
// owns the attribute vector and every ysax_attr_t in it (ysax_attr_free
// releases one); the vector is null when the tag has no attributes.
typedef void (*ysax_open_tag_hdlr_t)(ysax_t *sax, char *name, yvect_t attributes);
typedef void (*ysax_close_tag_hdlr_t)(ysax_t *sax, char *name);
typedef void (*ysax_inside_hdlr_t)(ysax_t *sax, char *text);
typedef void (*ysax_comment_hdlr_t)(ysax_t *sax, char *text);
typedef void (*ysax_process_instr_hdlr_t)(ysax_t *sax, char *target, char *data);
typedef void (*ysax_cdata_hdlr_t)(ysax_t *sax, char *text);

// Lent forms of the start-tag, end-tag and text events, for a receiver that
// copies what it keeps: every string belongs to the parser and lasts only for
// the call. `attributes` holds `count` pairs, each a name followed by its
// value, in document order. Set, each is called instead of its owning form
// above, and saves the parser a copy of every string it passes.
typedef void (*ysax_open_tag_lent_hdlr_t)(ysax_t *sax, const char *name, const char *const *attributes,
                                          size_t count);
typedef void (*ysax_close_tag_lent_hdlr_t)(ysax_t *sax, const char *name);
typedef void (*ysax_inside_lent_hdlr_t)(ysax_t *sax, const char *text);

// Caller-supplied source: `read` returns the next byte (0 to 255) or a
// negative value at the end of the input; `unread` takes one byte back.
typedef int (*ysax_read_fn_t)(void *argument);
typedef void (*ysax_unread_fn_t)(int character, void *argument);

// Receives, in order and in pieces, the bytes of a stream that the parser
// consumes while a watch is on (see ysax_watch_begin).
typedef void (*ysax_bytes_fn_t)(const unsigned char *bytes, size_t size, void *argument);

struct ysax_s {
  FILE *stream;            // input stream when reading a file or stream
  int owns_stream;         // 1 when the parser opened the stream and closes it
  const char *mem_cursor;  // next character when reading a text in memory
  const char *mem_end;     // end of the bytes in memory (a null-terminated text: its null byte)
  ysax_read_fn_t read_fn;
  ysax_unread_fn_t unread_fn;
  void *fn_argument;  // passed to read_fn and unread_fn
  void *user_data;    // the object given to ysax_new
  ysax_open_tag_hdlr_t open_tag_hdlr;
  ysax_inside_hdlr_t inside_hdlr;
  ysax_close_tag_hdlr_t close_tag_hdlr;
  ysax_comment_hdlr_t comment_hdlr;
  ysax_process_instr_hdlr_t process_instr_hdlr;
  ysax_cdata_hdlr_t cdata_hdlr;
  ystatus status;  // TQ_OK while parsing goes well, else the code that ended it
  int line;        // line of the last character read
  // 1 when the character data since the last node reported ended in a
  // blank, or was blanks alone (dropped from the texts); the tree builder
  // records it on the next node it makes and clears it.
  int blank_before;
  // A stream is read in blocks: the bytes read from it and not yet parsed
  // are block[block_next .. block_end).
  unsigned char *block;
  size_t block_next;
  size_t block_end;
  long long block_offset;  // offset in the stream of block[0]
  // The watch on consumed bytes: block[watch_next .. block_next) are
  // consumed and not yet handed over.
  ysax_bytes_fn_t watch_fn;
  void *watch_argument;
  size_t watch_next;
  ysax_open_tag_lent_hdlr_t open_tag_lent_hdlr;
  ysax_close_tag_lent_hdlr_t close_tag_lent_hdlr;
  ysax_inside_lent_hdlr_t inside_lent_hdlr;
  // Character data reaches the text event as written, blanks included,
  // instead of trimmed with its runs of blanks made one (set directly; off
  // after ysax_new).
  bool keep_blanks;
  // The file a syntax error names with its line and column, set directly
  // before a read. Set, the parser also warns about an "&" that starts no
  // reference, in character data and attribute values; null (after
  // ysax_new), messages name no place and nothing more is checked.
  const char *source_name;
  // Where the current line began, as a count of the bytes read from the
  // source, so that a column can be told without keeping the line; and
  // where the line before it began, for a line feed read back.
  long long line_start;
  long long previous_line_start;
  const char *mem_begin;   // first byte of a source in memory
  long long fn_consumed;   // bytes taken from the caller's functions
  // Line and column of the "<" of the markup being reported.
  int markup_line;
  int markup_column;
};

ysax_t *ysax_new(void *user_data);
void ysax_del(ysax_t *sax);

void ysax_set_tag_hdlrs(ysax_t *sax, ysax_open_tag_hdlr_t open_fn, ysax_close_tag_hdlr_t close_fn);
void ysax_set_inside_hdlr(ysax_t *sax, ysax_inside_hdlr_t fn);
void ysax_set_comment_hdlr(ysax_t *sax, ysax_comment_hdlr_t fn);
void ysax_set_process_instr_hdlr(ysax_t *sax, ysax_process_instr_hdlr_t fn);
void ysax_set_cdata_hdlr(ysax_t *sax, ysax_cdata_hdlr_t fn);
void ysax_set_tag_lent_hdlrs(ysax_t *sax, ysax_open_tag_lent_hdlr_t open_fn,
                             ysax_close_tag_lent_hdlr_t close_fn);
void ysax_set_inside_lent_hdlr(ysax_t *sax, ysax_inside_lent_hdlr_t fn);

// Each returns the final status: TQ_OK on success, TQ_NOTHING for a bad
// argument, TQ_ENOMEM or TQ_ESYNTAX.
ystatus ysax_read_file(ysax_t *sax, const char *path);
ystatus ysax_read_stream(ysax_t *sax, FILE *stream);
ystatus ysax_read_memory(ysax_t *sax, const char *text);
ystatus ysax_read_handler(ysax_t *sax, ysax_read_fn_t read_fn, ysax_unread_fn_t unread_fn, void *argument);
// Parses `size` bytes at `data` (a null byte among them is a character) that
// begin on line `first_line` of their source.
ystatus ysax_read_bytes(ysax_t *sax, const char *data, size_t size, int first_line);

// While a file or stream is parsed, from inside an event function: the offset
// in the stream of the next byte to parse (the one after the construct just
// reported), or -1 for other sources.
long long ysax_offset(const ysax_t *sax);
// From inside an event function of a file or stream parse: every byte
// consumed from now on is handed to `fn` until ysax_watch_end, which hands
// over the last piece. Other sources have nothing to watch.
void ysax_watch_begin(ysax_t *sax, ysax_bytes_fn_t fn, void *argument);
void ysax_watch_end(ysax_t *sax);

// The line and column of the next byte to parse; columns count bytes from 1.
int ysax_column(const ysax_t *sax);

// Releases one ysax_attr_t; shaped for yvect_free.
void ysax_attr_free(void *attribute, void *user);
