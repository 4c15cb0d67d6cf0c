// The command line: options, each with a long name and most with a letter,
// read into pending values; nothing is applied to the model here.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "overrides.h"
#include "raster/raster.h"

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
  bool invalid;  // an argument that must be refused: a -D without NAME=, a bad --cards list
  tq_card_selection cards;
  tq_picture_options pictures;  // --png, --tts, --sheet and their settings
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

enum { TQ_CLI_OK = 1, TQ_CLI_USAGE = 0, TQ_CLI_HELP = 2, TQ_CLI_VERSION = 3 };

// Fills `cl` from argv. Returns TQ_CLI_HELP or TQ_CLI_VERSION when --help
// or --version was given, TQ_CLI_OK, or TQ_CLI_USAGE for an unknown option,
// an option without its argument, a -D without NAME=, a --cards list that
// is not numbers and ranges, or a missing input or output. Without -i,
// one operand is the input and, without -o, gives the output: its path with
// ".pdf" in place of ".xml". --watch with standard input or output, or with
// --calibration, is a usage error, said on standard error. The texts stay
// borrowed from argv.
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
