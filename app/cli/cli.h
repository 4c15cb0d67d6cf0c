// The command line: options, each with a long name and most with a letter,
// read into pending values; nothing is applied to the model here.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "data/data.h"
#include "option_values.h"
#include "overrides.h"
#include "raster/raster.h"
#include "serve/serve.h"

enum tq_verbosity { TQ_VERBOSITY_WARN = 0, TQ_VERBOSITY_QUIET, TQ_VERBOSITY_VERBOSE };

struct tq_command_line {
  const char *input;         // -i, or the one operand; "-" is standard input
  const char *output;        // -o, or derived from the operand; "-" is standard output
  const char *include_dirs;  // -d, null when not given
  bool calibration;          // --calibration: write the calibration sheet instead of a deck
  tq_overrides overrides;
  bool help;                          // --help
  bool version;                       // --version
  bool strict;                        // --strict
  bool watch;                         // --watch
  tq_verbosity verbosity;             // -q, --verbose
  const char *owner_password_file;    // --owner-password-file
  const char *user_password_file;     // --user-password-file
  std::string derived_output;         // the operand's path with .pdf for .xml
  std::vector<const char *> defines;  // -D NAME=VALUE, in order
  bool has_cards;                     // --cards
  const char *cards_text;             // the --cards list as written
  bool invalid;                       // an argument that must be refused, with the usage text
  tq_card_selection cards;
  tq_data_settings data;            // --offline, --max-data-size
  int poll_seconds = 30;            // --poll: with --watch, how often a deck that reads URLs is made again
  const struct tq_option *reading;  // the option whose argument is being read
  std::string refusal;              // the line that refuses a value, when one was refused
  std::vector<tq_option_warning> warnings;  // values ignored or used with a warning
  const char *cut_file;         // --cut-file: the cards' outlines, SVG or DXF by the name's ending
  tq_picture_options pictures;  // --png, --tts, --sheet and their settings
  bool serve = false;           // --serve: watch and show the cards in the browser
  bool preflight = false;       // --preflight: the print-shop check of every deck
  tq_serve_options serving;     // --port, --open (and --jobs, copied after parsing)
};

// One option of the program. `letter` is 0 for an option with a long name
// only; `argument` names the argument in the help text and is null for an
// option that takes none. `read` stores the argument (null when there is
// none) in the command line.
struct tq_option {
  const char *name;
  char letter;
  const char *argument;
  void (*read)(const char *argument, tq_command_line *cl);
  const char *help;
};

// Every option, in the order the help lists them.
std::span<const tq_option> tq_options(void);

enum { TQ_CLI_OK = 1, TQ_CLI_USAGE = 0, TQ_CLI_HELP = 2, TQ_CLI_VERSION = 3, TQ_CLI_REFUSED = 4 };

// Fills `cl` from argv. Returns TQ_CLI_HELP or TQ_CLI_VERSION when --help
// or --version was given, TQ_CLI_OK, TQ_CLI_USAGE for an unknown option, an
// option without its argument, or a missing input or output, and
// TQ_CLI_REFUSED, after one line on standard error naming the option, for a
// value an option refuses (a length that is not one, a -D without a variable
// name, a --cards list that is not numbers and ranges) or options that
// cannot be used together (--watch with standard input or output or with
// --calibration, --calibration with an input, --per-card with -b fold).
// Without -i, one operand is the input and, without -o, gives the output:
// its path with ".pdf" in place of ".xml". The texts stay borrowed from argv.
int tq_parse_command_line(int argc, char *const argv[], tq_command_line *cl);

// The output path for the input `input`: ".xml" at its end (any case)
// replaced by ".pdf", or ".pdf" appended.
std::string tq_default_output(const std::string &input);

// Writes the three usage lines on standard error.
void tq_print_usage(void);
// Writes every option, the exit statuses and an example on `out`.
void tq_print_help(FILE *out);
// Writes the program's version and the libraries it was built with on `out`.
void tq_print_version(FILE *out);

// Reads the passwords of --owner-password-file and --user-password-file
// (first line, without its line end), or else of the environment variables
// TQ_OWNER_PASSWORD and TQ_USER_PASSWORD, when no -a/-u gave them. The texts
// are kept in `storage`. Returns false, after logging the file's name, when
// a file cannot be read.
bool tq_read_passwords(tq_command_line *cl, std::string storage[2]);
