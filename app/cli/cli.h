// The command line: seventeen one-letter options, -D and --cards read into
// pending values; nothing is applied to the model here.
#pragma once

#include <vector>

#include "overrides.h"

struct tq_command_line {
  const char *input;         // -i
  const char *output;        // -o
  const char *include_dirs;  // -d, null when not given
  tq_overrides overrides;
  std::vector<const char *> defines;  // -D NAME=VALUE, in order
  bool has_cards;                     // --cards
  tq_card_selection cards;
};

enum { TQ_CLI_OK = 1, TQ_CLI_USAGE = 0 };

// Fills `cl` from argv. Returns TQ_CLI_OK, or TQ_CLI_USAGE for an unknown
// option, an option without its argument, a -D without NAME=, a --cards
// list that is not numbers and ranges, or a missing -i/-o. The texts stay
// borrowed from argv.
int tq_parse_command_line(int argc, char *const argv[], tq_command_line *cl);

// Writes the three usage lines on standard error.
void tq_print_usage(void);
