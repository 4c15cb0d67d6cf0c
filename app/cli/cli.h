// The command line: options, each with a long name and most with a letter,
// read into pending values; nothing is applied to the model here.
#pragma once

#include <span>

#include "overrides.h"

struct tq_command_line {
  const char *input;         // -i
  const char *output;        // -o
  const char *include_dirs;  // -d, null when not given
  tq_overrides overrides;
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

enum { TQ_CLI_OK = 1, TQ_CLI_USAGE = 0 };

// Fills `cl` from argv. Returns TQ_CLI_OK, or TQ_CLI_USAGE for an unknown
// option, an option without its argument or a missing -i/-o. The texts stay
// borrowed from argv.
int tq_parse_command_line(int argc, char *const argv[], tq_command_line *cl);

// Writes the three usage lines on standard error.
void tq_print_usage(void);
