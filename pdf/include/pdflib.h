// The PDF output layer's public operations. They follow the PDFlib 6 calling
// conventions on an opaque PDF handle: lengths in points, angles in degrees,
// origin at the page's lower-left corner, option lists as "key value" pairs.
//
// A kit error (a handle of -1, an unknown font handle, drawing outside a page,
// a malformed option list, a bad graphics-state value, ...) throws pdf_error;
// PDF_get_errnum / PDF_get_apiname / PDF_get_errmsg return the last one.
// Loads that cannot find or decode their file return -1 instead of throwing.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

typedef struct PDF_s PDF;

// The one exception type of the layer.
struct pdf_error : std::exception {
  int errnum = 0;
  std::string apiname;
  std::string message;

  pdf_error(int num, std::string api, std::string msg)
      : errnum(num), apiname(std::move(api)), message(std::move(msg)) {}
  const char *what() const noexcept override { return message.c_str(); }
};

// Error numbers carried by pdf_error.
enum pdf_errnum : int {
  PDF_ERR_NONE = 0,
  PDF_ERR_MEMORY = 1000,     // allocation failed
  PDF_ERR_IO = 1010,         // output could not be written
  PDF_ERR_SCOPE = 2000,      // operation not allowed in the current state (e.g. outside a page)
  PDF_ERR_HANDLE = 2010,     // bad font, image or graphics-state handle
  PDF_ERR_OPTION = 2100,     // malformed option list or bad option value
  PDF_ERR_PARAMETER = 2110,  // unknown parameter/value key or bad argument
};

// The names and versions of the libraries the layer was built with, as one
// line: "qpdf 11.3.0, libdeflate 1.14, ...".
std::string pdf_library_versions();

// Puts outside text into an option list as one braced value: "{...}" with
// "{", "}" and "\" escaped, so the text can never add or change an option.
std::string pdf_quote_option(const std::string &text);

// Builds an option list from its pairs: numbers in the form the layer writes
// them into the file (so no value, however large, can break the list), outside
// texts quoted with pdf_quote_option, keywords and handles as they stand.
class pdf_optlist {
 public:
  pdf_optlist &keyword(const char *key, const char *word);
  pdf_optlist &number(const char *key, double value);
  // A braced list of numbers, "{a b ...}".
  pdf_optlist &numbers(const char *key, std::initializer_list<double> values);
  pdf_optlist &text(const char *key, const std::string &value);
  const std::string &str() const { return list_; }
  const char *c_str() const { return list_.c_str(); }

 private:
  void begin(const char *key);
  std::string list_;
};

// Documents.
PDF *PDF_new(void);
void PDF_delete(PDF *p);
// Options: "compatibility 1.3|1.4|1.5|1.7", "masterpassword {..}", "userpassword {..}",
// "viewerpreferences {printscaling None|AppDefault duplex Simplex|DuplexFlipShortEdge|DuplexFlipLongEdge}".
// Returns -1 when the output file cannot be created, 1 otherwise.
int PDF_begin_document(PDF *p, const char *filename, int len, const char *optlist);
// Opens the output file of the coming PDF_begin_document at once, so that an
// output that cannot be created fails before the document is built; a
// PDF_begin_document with the same file name then writes there. Returns -1
// (the reason in PDF_get_errmsg) when the file cannot be created, 1 otherwise.
int PDF_open_output(PDF *p, const char *filename, int len);
void PDF_end_document(PDF *p, const char *optlist);
void PDF_set_info(PDF *p, const char *key, const char *value);
// Keys: SearchPath, FontAFM ("name=file"), FontOutline ("name=file"),
// StandardFontFolder (the folder of the OpenType faces that the standard
// fonts are embedded from, /usr/share/fonts/opentype/urw-base35 until set),
// underline, overline, strikeout ("true"/"false"), fallbackfonts (font
// handles separated by blanks: the fonts tried in order for a character
// that a text's font lacks), hyphenate ("true"/"false": in PDF_show_boxed and
// PDF_show_styled, a word wider than the box breaks with a hyphen, at the last soft hyphen
// (U+00AD) that fits, else at the last character that fits; a soft hyphen
// is a break point that prints only when used, with or without it),
// warningcontext (a text the warnings about text add in parentheses, such
// as the card being drawn; empty for none).
void PDF_set_parameter(PDF *p, const char *key, const char *value);
// Keys: charspacing, wordspacing, horizscaling (percent), leading.
void PDF_set_value(PDF *p, const char *key, double value);
// The same keys read back, and boxedlines: the number of lines the last
// PDF_show_boxed or PDF_show_styled placed (or, blind, would place). `modifier` is unused.
double PDF_get_value(PDF *p, const char *key, double modifier);

// Fonts: returns a font handle or -1 (PDF_get_errmsg then says why).
// Encoding "unicode" loads the TrueType/OpenType file declared with
// FontOutline (option "index N" picks the face of a collection); text is
// then shaped and the font embedded as a subset. Text given to every text
// operation is UTF-8; text that is not valid UTF-8 is read as single bytes.
// Option "embedding true" embeds a declared Type 1 font whole and a standard
// font as a subset of its face from the StandardFontFolder (same widths and
// encoding, so text lands where it would without embedding); a standard
// font whose face cannot be used is loaded without embedding, with a WARN.
int PDF_load_font(PDF *p, const char *fontname, int len, const char *encoding, const char *optlist);
// The fallback fonts of `font` alone (handles separated by blanks, each
// loaded already): tried in order for a character that a text in `font`
// lacks, before the document's fallbackfonts. An empty list clears them.
void PDF_set_font_fallbacks(PDF *p, int font, const char *handles);
// Keyword "embedded": 1 when the font's program is written into the file
// (TrueType/OpenType fonts, Type 1 fonts loaded with embedding, standard
// fonts embedded from their faces), 0 otherwise.
double PDF_info_font(PDF *p, int font, const char *keyword, const char *optlist);

// The fonts of the document in the order loaded: the name each was loaded
// by and whether its font program is in the file. Asked after
// PDF_end_document, it tells of the document just written, whose fonts are
// complete by then; asked while a document is open, of the fonts as they
// stand (subsets are completed when the document ends).
struct pdf_font_entry {
  std::string name;
  bool embedded = false;
};
std::vector<pdf_font_entry> PDF_document_fonts(PDF *p);

// Images: type "jpeg", "gif" or "png"; options "", "mask", "masked N".
// Vector art: type "svg" (drawn by librsvg) or "pdf" (option "page N", from
// 1), both kept vector as Form XObjects; option "recolor {r g b}" turns
// every colour they set into one. Returns an image handle or -1
// (PDF_get_errmsg then says why).
int PDF_load_image(PDF *p, const char *imagetype, const char *filename, int len, const char *optlist);
void PDF_close_image(PDF *p, int image);
// Keywords "imagewidth", "imageheight" (pixels of a raster image, the natural
// size in points of vector art) and "isvector" (1 or 0).
double PDF_info_image(PDF *p, int image, const char *keyword, const char *optlist);

// Pages. Options: artbox, bleedbox, cropbox, trimbox, each "{x1 y1 x2 y2}".
void PDF_begin_page_ext(PDF *p, double width, double height, const char *optlist);
void PDF_end_page_ext(PDF *p, const char *optlist);
// A digest of what has been drawn so far on the current page: its content
// stream, not the resources that names (an image file changed in place keeps
// its name). Pages drawn alike have the same digest within one process, so a
// preview can tell which pages changed from one run to the next.
uint64_t PDF_page_content_digest(PDF *p);

// Graphics state.
void PDF_save(PDF *p);
void PDF_restore(PDF *p);
void PDF_translate(PDF *p, double tx, double ty);
void PDF_rotate(PDF *p, double phi);
// fstype "fill", "stroke" or "fillstroke"; colorspace "rgb" (c1..c3 red,
// green, blue), "gray" (c1) or "cmyk" (c1..c4 cyan, magenta, yellow, black),
// components from 0 to 1; the unused ones are ignored.
void PDF_setcolor(PDF *p, const char *fstype, const char *colorspace, double c1, double c2, double c3,
                  double c4);
void PDF_setlinewidth(PDF *p, double width);
void PDF_setdash(PDF *p, double b, double w);
// Options: "opacityfill N", "opacitystroke N" (0..1), "blendmode Name".
int PDF_create_gstate(PDF *p, const char *optlist);
void PDF_set_gstate(PDF *p, int gstate);

// Paths.
void PDF_moveto(PDF *p, double x, double y);
void PDF_lineto(PDF *p, double x, double y);
void PDF_curveto(PDF *p, double x1, double y1, double x2, double y2, double x3, double y3);
// Counter-clockwise from alpha to beta, joined to the current point by a line.
void PDF_arc(PDF *p, double x, double y, double r, double alpha, double beta);
void PDF_circle(PDF *p, double x, double y, double r);
void PDF_rect(PDF *p, double x, double y, double width, double height);
void PDF_closepath(PDF *p);
// Intersects the clipping area with the current path and ends the path.
void PDF_clip(PDF *p);
// Paints the current path with a gradient, a shading fitted to the box
// around the path, and ends the path. Options: "type linear|radial",
// "angle A" (linear: the direction the colours run, in degrees clockwise
// from upwards; 180, the default, runs from top to bottom), "stops {t r g b
// ...}" (at least two: positions from 0 to 1 along the gradient, each with
// its red, green and blue), "stroke true" (then also stroke the path with
// the current stroke colour).
void PDF_fill_gradient(PDF *p, const char *optlist);
void PDF_stroke(PDF *p);
void PDF_fill(PDF *p);
void PDF_fill_stroke(PDF *p);

// Text.
void PDF_setfont(PDF *p, int font, double fontsize);
double PDF_stringwidth(PDF *p, const char *text, int font, double fontsize);
// Lays text out in the box whose lower-left corner is (left, bottom).
// hmode: "left", "right", "center", "justify", "fulljustify"; feature "" or
// "blind" (measure only). Returns the number of characters that did not fit.
int PDF_show_boxed(PDF *p, const char *text, double left, double bottom, double width, double height,
                   const char *hmode, const char *feature);
// One run of a styled text: a stretch of text in its own font, size,
// colour, spacing and decorations, or one inline image that behaves as a
// character (it wraps with the word it touches and is justified like a
// letter).
struct pdf_styled_run {
  std::string text;      // UTF-8 (or single-byte) text; not shown for an image
  int font = -1;         // also the font of an image's alt text
  double scale = 1;      // the run's size as a factor of the text's size
  bool colored = false;  // false: the colour in force
  double red = 0, green = 0, blue = 0;
  double charspacing = 0;     // points
  double horizscaling = 100;  // percent
  bool underline = false, overline = false, strikeout = false;
  int image = -1;           // an image handle: the run is that image, inline
  double image_height = 0;  // its height, a factor of the run's size (its width keeps its shape)
  double image_rise = 0;    // its bottom above the baseline, a factor of the run's size
  std::string alt;          // the image's text when the page's text is copied out
};

// PDF_show_boxed for styled runs: the same line breaking, alignment and
// result (characters left over; an image counts as one), with `size` the
// text's size (the first baseline lies that far below the top) and
// `leading` the distance between baselines. The runs' colours and
// decorations apply to them alone. Soft hyphens and the hyphenate
// parameter break long words as in PDF_show_boxed.
int PDF_show_styled(PDF *p, const std::vector<pdf_styled_run> &runs, double left, double bottom, double width,
                    double height, double size, double leading, const char *hmode, const char *feature);
// The width in points of styled runs for a text of `size` points, all on
// one line (line feeds measure nothing), as PDF_show_styled draws them.
double PDF_styled_width(PDF *p, const std::vector<pdf_styled_run> &runs, double size);
// len 0 means a NUL-terminated text. With an empty option list the text's
// baseline starts at (x, y).
void PDF_fit_textline(PDF *p, const char *text, int len, double x, double y, const char *optlist);
// Options: "boxsize {w h} position 0 fitmethod meet|slice|entire";
// "position {px py}" puts the image at those percentages of the room left in
// the box (0 lower left, 100 upper right). "slice" covers the box and is
// clipped to it.
void PDF_fit_image(PDF *p, int image, double x, double y, const char *optlist);

// The last error.
int PDF_get_errnum(PDF *p);
const char *PDF_get_apiname(PDF *p);
const char *PDF_get_errmsg(PDF *p);
