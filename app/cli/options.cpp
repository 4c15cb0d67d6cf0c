// The table of options and the readers that store their arguments.
#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "cli.h"
#include "cli_messages.h"
#include "data/data.h"
#include "document/document.h"
#include "model/model.h"

namespace {

// What a length option says of a value's sign: the paper's sizes should be
// positive and margins not negative, though either is used as given; a bleed
// cannot be negative.
enum class length_sign { any, positive_expected, negative_warned, negative_refused };

// Reads a length, millimetres unless it says otherwise whatever unit the
// deck description declares, and applies the option's sign rule. False when
// the value is refused.
bool read_length(const char *text, tq_command_line *cl, length_sign sign, tq_measure *length) {
  // A bleed goes to a reader of its own that checks the sign itself, so the tests below only meet
  // the three other rules and never turn a parsed length down.
  if (sign == length_sign::negative_refused) return tq_read_option_nonnegative_length(text, cl, length);
  if (!tq_read_option_length(text, cl, length)) return false;
  // Written as a negated "greater than" so that zero, a negative value and a NaN all get the
  // warning. The length is already stored and the reader goes on to succeed, so "-w 0" is warned
  // about and still sets the width.
  if (sign == length_sign::positive_expected && !(length->value > 0))
    tq_warn_option_value(cl, kMsgOptionLengthNotPositive, text);
  // Zero passes without a word here, unlike for a paper size: a margin of 0 is an ordinary
  // request, and only something like -3 is warned about.
  if (sign == length_sign::negative_warned && length->value < 0)
    tq_warn_option_value(cl, kMsgOptionLengthNegative, text);
  // True means "stored", not "without a warning": the callers set their has_ flag on it, so a
  // value that was only warned about still reaches the decks.
  return true;
}

// The reader of a length option that sets one value of the overrides and
// marks it given.
template <bool tq_overrides::*given, tq_measure tq_overrides::*length, length_sign sign = length_sign::any>
void read_length_of(const char *text, tq_command_line *cl) {
  // The flag goes up only after a successful read, since tq_apply_overrides copies the length into
  // the decks on the strength of the flag alone. The template arguments pair a flag with its
  // length, so each row of the table gets a plain function without a reader written by hand. A
  // mismatched pair would compile and silently set the wrong field.
  if (read_length(text, cl, sign, &(cl->overrides.*length))) cl->overrides.*given = true;
}

// A named paper fills the same four fields as -w and -h, so whichever reader runs later wins for
// its field. With -p a4 read first and -w 100 after it, the width is 100 and the height stays that
// of the paper.
void read_paper(const char *name, tq_command_line *cl) {
  tq_overrides *o = &cl->overrides;
  int code = tq_get_paper(name);
  o->has_width = o->has_height = true;
  o->width = tq_paper_width(code);
  o->height = tq_paper_height(code);
}

// Landscape is a request to swap, not a state: override_deck exchanges width and height after the
// -p, -w and -h values are in place. Width 100 and height 200 with landscape therefore give a deck
// 200 wide and 100 high, and with no size given each deck's own sizes are exchanged.
void read_landscape(const char *value, tq_command_line *cl) {
  static const tq_option_choice kValues[] = {{"yes", 1}, {"true", 1}, {"no", 0}, {"false", 0}};
  int32_t landscape;
  // The flag is only ever raised here. A "no" adds nothing, so it neither turns a deck back nor
  // cancels a "yes" read before it.
  if (tq_read_option_choice(value, kValues, "yes, true, no, false", cl, &landscape))
    cl->overrides.has_landscape |= landscape != 0;
}

void read_margin(const char *value, tq_command_line *cl) {
  tq_overrides *o = &cl->overrides;
  // The text is read once, into the width, so a negative margin is warned about once and not once
  // per direction. When the read fails neither flag is touched.
  if (!read_length(value, cl, length_sign::negative_warned, &o->margin_width)) return;
  o->has_margin_width = o->has_margin_height = true;
  // Both directions share the one value, yet keep separate flags, so a later -x or -y can still
  // replace just its own half.
  o->margin_height = o->margin_width;
}

// A whole number from 1 to `most`, or 0 when the text is anything else.
uint64_t whole_number(const char *text, uint64_t most) {
  char *end;
  // strtoull reports overflow only through errno and never clears it, so a value left by an
  // earlier call would make a good number look too large.
  errno = 0;
  unsigned long long value = strtoull(text, &end, 10);
  // The first character must be 1 to 9 because strtoull itself would skip spaces and accept a
  // sign, turning "-1" into a huge number. This also turns away "", "0" and "007". The test of
  // *end refuses trailing text such as "30s".
  if (*text < '1' || *text > '9' || *end != '\0' || errno != 0 || value > most) return 0;
  return value;
}

void read_max_data_size(const char *text, tq_command_line *cl) {
  constexpr uint64_t kMegabyte = 1000 * 1000;
  // The limit is the largest count whose product with kMegabyte still fits 64 bits,
  // 18446744073709, so the multiplication below cannot wrap round to a small size. "200" gives
  // 200000000 bytes.
  uint64_t megabytes = whole_number(text, UINT64_MAX / kMegabyte);
  // 0 can stand for failure because whole_number never returns it for an accepted text. The size
  // stored below is then 0 as well, and cl->invalid is what tells the two apart.
  if (megabytes == 0) cl->invalid = true;
  cl->data.max_size = megabytes * kMegabyte;
}

void read_poll(const char *text, tq_command_line *cl) {
  constexpr uint64_t kDay = 86400;
  // The limit of one day keeps the cast to int exact, and also the wait in tq_watch, which hands
  // poll() the time in milliseconds: 86400 seconds are 86400000, well inside an int.
  cl->poll_seconds = static_cast<int>(whole_number(text, kDay));
  // Zero is refused rather than taken as "no polling", although wait_for_change would treat a zero
  // interval in just that way.
  if (cl->poll_seconds == 0) cl->invalid = true;
}

void read_back_side(const char *value, tq_command_line *cl) {
  // The accepted words stand here and again in the text passed along with the table, so a new
  // choice has to be added in both places, and in the option's row of kOptions.
  static const tq_option_choice kValues[] = {
      {"width", TQ_BACK_WIDTH}, {"height", TQ_BACK_HEIGHT}, {"no", TQ_BACK_NONE}, {"fold", TQ_BACK_FOLD}};
  if (tq_read_option_choice(value, kValues, "width, height, fold, no", cl, &cl->overrides.back_side))
    cl->overrides.has_back_side = true;
}

// Unlike landscape, a "no" counts as a value: it is stored as 0 with the flag set, and so replaces
// a "yes" in the deck description.
void read_back_reverse(const char *value, tq_command_line *cl) {
  static const tq_option_choice kValues[] = {{"yes", 1}, {"true", 1}, {"no", 0}, {"false", 0}};
  if (tq_read_option_choice(value, kValues, "yes, true, no, false", cl, &cl->overrides.back_reverse))
    cl->overrides.has_back_reverse = true;
}

// "x,y": two lengths, millimetres when bare.
void read_back_offset(const char *value, tq_command_line *cl) {
  const char *comma = strchr(value, ',');
  // The part before the comma is copied because the length reader takes a terminated string.
  // Without a comma the range is empty, and the test below refuses the value before looking at it.
  // "2,3mm" gives "2" and "3mm".
  std::string x(value, comma ? comma : value);
  tq_overrides *o = &cl->overrides;
  // The x offset may already be stored when y turns out to be bad. That does no harm to the model,
  // as both offsets are copied only when has_back_offset is set, which happens after both were
  // read.
  if (!comma || !tq_option_length_text(x.c_str(), &o->back_offset_x) ||
      !tq_option_length_text(comma + 1, &o->back_offset_y)) {
    tq_refuse_option_value(cl, value, kWhyNotTwoLengths);
    return;
  }
  o->has_back_offset = true;
}

// A whole number from 1 to 4096 for `*target`; anything else refuses the
// command line.
void read_count(const char *value, int *target, tq_command_line *cl) {
  long count = 0;
  // The target is written only on success, so a refused count leaves the earlier or default value
  // in place. The upper bound of 4096 makes the cast from long exact.
  if (tq_read_option_integer(value, 1, 4096, cl, &count)) *target = static_cast<int>(count);
}

void read_port(const char *value, tq_command_line *cl) {
  long port = 0;
  // Port 0 lies outside the range, so a free port is had by leaving the option out, not by asking
  // for 0.
  if (tq_read_option_integer(value, 1, 65535, cl, &port)) cl->serving.port = static_cast<int>(port);
}

void read_dpi(const char *value, tq_command_line *cl) {
  char *end = nullptr;
  double dpi = strtod(value, &end);
  // strtod also accepts "nan" and "inf". The range is tested in the negated form because every
  // comparison with a NaN is false, so a NaN is refused along with numbers out of range. The first
  // test catches a text with no number, the second one with trailing characters, such as "300dpi".
  if (end == value || *end || !(dpi >= 10 && dpi <= 4800))
    tq_refuse_option_value(cl, value, kWhyNotResolution);
  else
    cl->pictures.dpi = dpi;
}

void read_png_bleed(const char *value, tq_command_line *cl) {
  // Case is ignored, so "YES" and "True" work too. The value goes straight into cl->pictures
  // without a has_ flag, as there is no deck setting for it to override here.
  if (strcasecmp(value, "yes") == 0 || strcasecmp(value, "true") == 0)
    cl->pictures.png_bleed = true;
  else if (strcasecmp(value, "no") == 0 || strcasecmp(value, "false") == 0)
    cl->pictures.png_bleed = false;
  else
    tq_refuse_option_value(cl, value, kWhyNotYesOrNo);
}

// -v compares exactly, as the deck's own version attribute does.
void read_compatibility(const char *value, tq_command_line *cl) {
  // An unknown version is only warned about and leaves the flag as it was, so without an earlier
  // valid -v the document keeps its own version.
  if (tq_pdf_version_code(value, &cl->overrides.compatibility))
    cl->overrides.has_compatibility = true;
  else
    tq_warn_option_value(cl, kMsgOptionValueIgnored, value, "1.3, 1.4, 1.5, 1.7");
}

// A resolution from 0 up; anything else makes the command line invalid.
void read_min_dpi(const char *value, tq_command_line *cl) {
  char *end = nullptr;
  double dpi = strtod(value, &end);
  // 0 has to pass, as it switches the check off; the has_min_dpi flag is what distinguishes a
  // given 0 from an option left out. The negated range test turns away a NaN as well.
  if (end == value || *end != '\0' || !(dpi >= 0 && dpi <= 1e6)) {
    cl->invalid = true;
    return;
  }
  cl->overrides.has_min_dpi = true;
  cl->overrides.min_dpi = dpi;
}

// Every option of the program, in the order --help lists them. Adding an
// option is adding one row: its reader stores the argument (null for an
// option without one) in the command line.
const tq_option kOptions[] = {
    {"input", 'i', "FILE", [](const char *a, tq_command_line *cl) { cl->input = a; },
     "deck description to read"},
    {"output", 'o', "FILE", [](const char *a, tq_command_line *cl) { cl->output = a; }, "PDF file to write"},
    {"include-dirs", 'd', "DIRS", [](const char *a, tq_command_line *cl) { cl->include_dirs = a; },
     "directories searched for included files, separated by ';' or ','"},
    {"paper", 'p', "NAME", read_paper, "paper of every deck: a4, a3, letter, legal, ..."},
    {"paper-width", 'w', "LENGTH",
     read_length_of<&tq_overrides::has_width, &tq_overrides::width, length_sign::positive_expected>,
     "paper width of every deck (millimetres unless a unit is given)"},
    {"paper-height", 'h', "LENGTH",
     read_length_of<&tq_overrides::has_height, &tq_overrides::height, length_sign::positive_expected>,
     "paper height of every deck"},
    {"landscape", 'l', "yes", read_landscape, "yes or true: turn the paper of every deck"},
    {"margin", 'm', "LENGTH", read_margin, "both margins of every deck"},
    {"margin-width", 'x', "LENGTH",
     read_length_of<&tq_overrides::has_margin_width, &tq_overrides::margin_width,
                    length_sign::negative_warned>,
     "left and right margin of every deck"},
    {"margin-height", 'y', "LENGTH",
     read_length_of<&tq_overrides::has_margin_height, &tq_overrides::margin_height,
                    length_sign::negative_warned>,
     "top and bottom margin of every deck"},
    {"back", 'b', "width|height|fold|no", read_back_side,
     "back pages turned about the width or height, folded beside the fronts, or none"},
    {"back-reverse", 'r', "yes|no", read_back_reverse, "yes: each back page comes before its front page"},
    {"pdf-version", 'v', "1.3|1.4|1.5|1.7", read_compatibility, "PDF version to write"},
    {"owner-password", 'a', "TEXT",
     [](const char *a, tq_command_line *cl) { cl->overrides.master_password = a; },
     "owner password (needs a user password too)"},
    {"user-password", 'u', "TEXT",
     [](const char *a, tq_command_line *cl) { cl->overrides.user_password = a; },
     "user password, asked to open the PDF"},
    {"author", 'e', "TEXT", [](const char *a, tq_command_line *cl) { cl->overrides.author = a; },
     "author of the PDF"},
    {"title", 't', "TEXT", [](const char *a, tq_command_line *cl) { cl->overrides.title = a; },
     "title of the PDF"},
    {"bleed", 'B', "LENGTH",
     read_length_of<&tq_overrides::has_bleed, &tq_overrides::bleed, length_sign::negative_refused>,
     "bleed around every card of every deck"},
    {"per-card", 0, nullptr, [](const char *, tq_command_line *cl) { cl->overrides.per_card = true; },
     "one card per page, the page being the card and its bleed"},
    {"back-offset", 0, "X,Y", read_back_offset, "move back pages by X and Y to meet their fronts"},
    {"calibration", 0, nullptr, [](const char *, tq_command_line *cl) { cl->calibration = true; },
     "write the back-offset calibration sheet instead of a deck"},
    {"define", 'D', "NAME=VALUE",
     [](const char *a, tq_command_line *cl) {
       std::string_view name, value;
       // The split serves only as a test here: name and value are dropped and the whole text is
       // kept, in the order the definitions are read.
       if (tq_data_split_definition(a, &name, &value))
         cl->defines.push_back(a);
       else
         tq_refuse_option_value(cl, a, kWhyNotADefinition);
     },
     "set a variable before the deck is read (repeatable)"},
    {"cards", 0, "LIST",
     [](const char *a, tq_command_line *cl) {
       cl->has_cards = true;
       cl->cards_text = a;
       // The flag and the text are set before the list is parsed, so has_cards says that the
       // option was given, not that its list was valid.
       if (!tq_parse_card_selection(a, &cl->cards)) tq_refuse_option_value(cl, a, kWhyNotACardList);
     },
     "draw only these cards, e.g. 3-7,12 (the layout stays that of the whole deck)"},
    {"cut-file", 0, "FILE",
     [](const char *a, tq_command_line *cl) {
       cl->cut_file = a;
       // The kind is checked while the options are read, so an unknown one marks the command line
       // invalid before any deck is rendered.
       if (!tq_cut_file_kind_is_known(a)) cl->invalid = true;
     },
     "also write the outline of every card on each front page, for a cutting machine (.svg or .dxf)"},
    {"owner-password-file", 0, "FILE",
     [](const char *a, tq_command_line *cl) { cl->owner_password_file = a; },
     "read the owner password from the first line of FILE"},
    {"user-password-file", 0, "FILE", [](const char *a, tq_command_line *cl) { cl->user_password_file = a; },
     "read the user password from the first line of FILE"},
    {"png", 0, "DIR", [](const char *a, tq_command_line *cl) { cl->pictures.png_dir = a; },
     "also write one PNG per card face into folder DIR"},
    {"dpi", 0, "N", read_dpi, "resolution of the pictures (300 by default)"},
    {"png-name", 0, "PATTERN", [](const char *a, tq_command_line *cl) { cl->pictures.png_name = a; },
     "names of the PNGs from variables and columns (default $DECK_INDEX-$CARD_INDEX-$FACE)"},
    {"png-bleed", 0, "yes|no", read_png_bleed, "no: the PNGs leave out the bleed"},
    {"png-corners", 0, "LENGTH",
     [](const char *a, tq_command_line *cl) {
       tq_read_option_nonnegative_length(a, cl, &cl->pictures.corners);
     },
     "make the PNGs' corners transparent outside this radius"},
    {"tts", 0, "DIR", [](const char *a, tq_command_line *cl) { cl->pictures.tts_dir = a; },
     "also write Tabletop Simulator deck sheets and deck.json into folder DIR"},
    {"tts-url", 0, "URL", [](const char *a, tq_command_line *cl) { cl->pictures.tts_url = a; },
     "base URL of the uploaded sheets in deck.json (file URLs by default)"},
    {"sheet", 0, "FILE", [](const char *a, tq_command_line *cl) { cl->pictures.sheet_file = a; },
     "also write every card front on one contact sheet, a PNG"},
    {"sheet-columns", 0, "N",
     [](const char *a, tq_command_line *cl) { read_count(a, &cl->pictures.sheet_columns, cl); },
     "cards per row of the contact sheet"},
    {"jobs", 0, "N", [](const char *a, tq_command_line *cl) { read_count(a, &cl->pictures.jobs, cl); },
     "pictures rendered on N threads (one per core by default)"},
    {"quiet", 'q', nullptr, [](const char *, tq_command_line *cl) { cl->verbosity = TQ_VERBOSITY_QUIET; },
     "show errors only"},
    {"verbose", 0, nullptr, [](const char *, tq_command_line *cl) { cl->verbosity = TQ_VERBOSITY_VERBOSE; },
     "show notes (INFO) as well as warnings and errors"},
    {"strict", 0, nullptr, [](const char *, tq_command_line *cl) { cl->strict = true; },
     "exit with status 2 when a warning or an error was logged or a text was cut at its box (the PDF is "
     "still written)"},
    {"watch", 0, nullptr, [](const char *, tq_command_line *cl) { cl->watch = true; },
     "after the run, render again whenever the deck or a file it uses changes, until Ctrl-C"},
    {"serve", 0, nullptr, [](const char *, tq_command_line *cl) { cl->serve = true; },
     "render and watch as --watch does, and show the cards live in the browser at a printed address"},
    {"port", 0, "N", read_port, "with --serve, the port of the preview on 127.0.0.1 (a free one by default)"},
    {"open", 0, nullptr, [](const char *, tq_command_line *cl) { cl->serving.open = true; },
     "with --serve, open the preview in the desktop's browser"},
    {"min-dpi", 0, "DPI", read_min_dpi, "report raster images printed below DPI dots per inch (0: no check)"},
    {"preflight", 0, nullptr, [](const char *, tq_command_line *cl) { cl->preflight = true; },
     "after the PDF, report what a print service's preflight would reject (always on with one card per "
     "page)"},
    {"allow-any-path", 0, nullptr, [](const char *, tq_command_line *cl) { cl->overrides.allow_any_path = true; },
     "let image files named by data rows lie outside the deck's folder and image paths"},
    {"embed-fonts", 0, nullptr, [](const char *, tq_command_line *cl) { cl->overrides.embed_fonts = true; },
     "embed the standard fonts too (from the URW base 35 faces), as print services ask"},
    {"help", 0, nullptr, [](const char *, tq_command_line *cl) { cl->help = true; },
     "show this help and exit"},
    {"offline", 0, nullptr, [](const char *, tq_command_line *cl) { cl->data.offline = true; },
     "read data URLs from the cache of their last download only"},
    {"max-data-size", 0, "MB", read_max_data_size,
     "largest data file, download or unpacked workbook, in megabytes (default 200)"},
    {"poll", 0, "SECONDS", read_poll, "with --watch, fetch the data URLs again every SECONDS (default 30)"},
    {"version", 0, nullptr, [](const char *, tq_command_line *cl) { cl->version = true; },
     "show the version and the libraries built with, and exit"},
};

}  // namespace

std::span<const tq_option> tq_options(void) {
  // The span takes its length from the array, so a new row needs no count changed elsewhere. The
  // table has static storage, so callers may keep the span for the whole run.
  return kOptions;
}
