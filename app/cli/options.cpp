// The table of options and the readers that store their arguments.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "cli.h"
#include "data/data.h"
#include "model/model.h"

namespace {

bool equals_nocase(const char *a, const char *b) {
  return strcasecmp(a, b) == 0;
}

// Command-line lengths are millimetres unless they say otherwise, whatever
// unit the deck description declares.
tq_measure read_length(const char *text) {
  return tq_measure_parse(text, TQ_MILLIMETER);
}

// The reader of a length option that sets one value of the overrides and
// marks it given.
template <bool tq_overrides::*given, tq_measure tq_overrides::*length>
void read_length_of(const char *text, tq_command_line *cl) {
  cl->overrides.*given = true;
  cl->overrides.*length = read_length(text);
}

void read_paper(const char *name, tq_command_line *cl) {
  tq_overrides *o = &cl->overrides;
  int code = tq_get_paper(name);
  o->has_width = o->has_height = true;
  o->width = tq_paper_width(code);
  o->height = tq_paper_height(code);
}

void read_landscape(const char *value, tq_command_line *cl) {
  cl->overrides.has_landscape |= equals_nocase(value, "yes") || equals_nocase(value, "true");
}

void read_margin(const char *value, tq_command_line *cl) {
  tq_overrides *o = &cl->overrides;
  o->has_margin_width = o->has_margin_height = true;
  o->margin_width = o->margin_height = read_length(value);
}

void read_back_side(const char *value, tq_command_line *cl) {
  static const struct {
    const char *name;
    int32_t back_side;
  } kValues[] = {{"width", 1}, {"height", 2}, {"no", 0}, {"fold", 3}};
  for (const auto &v : kValues) {
    if (equals_nocase(value, v.name)) {
      cl->overrides.has_back_side = true;
      cl->overrides.back_side = v.back_side;
    }
  }
}

void read_back_reverse(const char *value, tq_command_line *cl) {
  tq_overrides *o = &cl->overrides;
  if (equals_nocase(value, "yes") || equals_nocase(value, "true")) {
    o->has_back_reverse = true;
    o->back_reverse = 1;
  } else if (equals_nocase(value, "no") || equals_nocase(value, "false")) {
    o->has_back_reverse = true;
    o->back_reverse = 0;
  }
}

// "x,y": two lengths, millimetres when bare; anything else is ignored.
void read_back_offset(const char *value, tq_command_line *cl) {
  const char *comma = strchr(value, ',');
  if (!comma) return;
  std::string x(value, comma);
  cl->overrides.has_back_offset = true;
  cl->overrides.back_offset_x = read_length(x.c_str());
  cl->overrides.back_offset_y = read_length(comma + 1);
}

void read_compatibility(const char *value, tq_command_line *cl) {
  if (tq_pdf_version_code(value, &cl->overrides.compatibility)) cl->overrides.has_compatibility = true;
}

// A resolution from 0 up; anything else makes the command line invalid.
void read_min_dpi(const char *value, tq_command_line *cl) {
  char *end = nullptr;
  double dpi = strtod(value, &end);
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
    {"paper-width", 'w', "LENGTH", read_length_of<&tq_overrides::has_width, &tq_overrides::width>,
     "paper width of every deck (millimetres unless a unit is given)"},
    {"paper-height", 'h', "LENGTH", read_length_of<&tq_overrides::has_height, &tq_overrides::height>,
     "paper height of every deck"},
    {"landscape", 'l', "yes", read_landscape, "yes or true: turn the paper of every deck"},
    {"margin", 'm', "LENGTH", read_margin, "both margins of every deck"},
    {"margin-width", 'x', "LENGTH",
     read_length_of<&tq_overrides::has_margin_width, &tq_overrides::margin_width>,
     "left and right margin of every deck"},
    {"margin-height", 'y', "LENGTH",
     read_length_of<&tq_overrides::has_margin_height, &tq_overrides::margin_height>,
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
    {"bleed", 'B', "LENGTH", read_length_of<&tq_overrides::has_bleed, &tq_overrides::bleed>,
     "bleed around every card of every deck"},
    {"per-card", 0, nullptr, [](const char *, tq_command_line *cl) { cl->overrides.per_card = true; },
     "one card per page, the page being the card and its bleed"},
    {"back-offset", 0, "X,Y", read_back_offset, "move back pages by X and Y to meet their fronts"},
    {"calibration", 0, nullptr, [](const char *, tq_command_line *cl) { cl->calibration = true; },
     "write the back-offset calibration sheet instead of a deck"},
    {"define", 'D', "NAME=VALUE",
     [](const char *a, tq_command_line *cl) {
       std::string_view name, value;
       if (tq_data_split_definition(a, &name, &value))
         cl->defines.push_back(a);
       else
         cl->invalid = true;
     },
     "set a variable before the deck is read (repeatable)"},
    {"cards", 0, "LIST",
     [](const char *a, tq_command_line *cl) {
       cl->has_cards = true;
       if (!tq_parse_card_selection(a, &cl->cards)) cl->invalid = true;
     },
     "draw only these cards, e.g. 3-7,12 (the layout stays that of the whole deck)"},
    {"owner-password-file", 0, "FILE",
     [](const char *a, tq_command_line *cl) { cl->owner_password_file = a; },
     "read the owner password from the first line of FILE"},
    {"user-password-file", 0, "FILE", [](const char *a, tq_command_line *cl) { cl->user_password_file = a; },
     "read the user password from the first line of FILE"},
    {"quiet", 'q', nullptr, [](const char *, tq_command_line *cl) { cl->verbosity = TQ_VERBOSITY_QUIET; },
     "show errors only"},
    {"verbose", 0, nullptr, [](const char *, tq_command_line *cl) { cl->verbosity = TQ_VERBOSITY_VERBOSE; },
     "show notes (INFO) as well as warnings and errors"},
    {"strict", 0, nullptr, [](const char *, tq_command_line *cl) { cl->strict = true; },
     "exit with status 2 when a warning or an error was logged (the PDF is still written)"},
    {"watch", 0, nullptr, [](const char *, tq_command_line *cl) { cl->watch = true; },
     "after the run, render again whenever the deck or a file it uses changes, until Ctrl-C"},
    {"min-dpi", 0, "DPI", read_min_dpi, "report raster images printed below DPI dots per inch (0: no check)"},
    {"help", 0, nullptr, [](const char *, tq_command_line *cl) { cl->help = true; },
     "show this help and exit"},
    {"version", 0, nullptr, [](const char *, tq_command_line *cl) { cl->version = true; },
     "show the version and the libraries built with, and exit"},
};

}  // namespace

std::span<const tq_option> tq_options(void) {
  return kOptions;
}
