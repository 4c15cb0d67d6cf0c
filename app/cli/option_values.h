// Checking option values as they are read: a value that cannot mean what
// the option asks for is refused with one line naming the option, the value
// and what is accepted; a value that is ignored or used though odd is kept
// as a warning, logged once the log's level is set.
#pragma once

#include <span>
#include <string>

#include "model/model.h"
#include "ylog.h"

struct tq_command_line;

// A warning about an option's value, logged after parsing: the message takes
// the option ("-l"), the value and the accepted values, in this order.
struct tq_option_warning {
  const ylog_message *message;
  std::string option;
  std::string value;
  const char *accepted;
};

// The option as the lines about it name it: "-B" when it has a letter,
// "--back-offset" otherwise.
std::string tq_option_label(const struct tq_option &option);

// Refuses `value` of the option being read: `reason` follows the quoted
// value ("is not a length (a number with mm, cm, in or pt)").
void tq_refuse_option_value(tq_command_line *cl, const char *value, const char *reason);
// Keeps a warning about `value` of the option being read.
void tq_warn_option_value(tq_command_line *cl, const ylog_message &message, const char *value,
                          const char *accepted = "");

// True, with the length in `*length`, when `text` is a finite number with
// an optional unit (mm, cm, in, pt; millimetres when bare) and nothing else.
bool tq_option_length_text(const char *text, tq_measure *length);
// Reads a length option's value: a finite number with an optional unit (mm,
// cm, in, pt; millimetres when bare) and nothing else. Anything else is
// refused; false then.
bool tq_read_option_length(const char *text, tq_command_line *cl, tq_measure *length);
// The same for a length that must not be negative (a bleed).
bool tq_read_option_nonnegative_length(const char *text, tq_command_line *cl, tq_measure *length);
// Reads a whole number from `low` to `high`; anything else is refused.
bool tq_read_option_integer(const char *text, long low, long high, tq_command_line *cl, long *number);

// One accepted word of a choice option and the value it stands for.
struct tq_option_choice {
  const char *word;
  int32_t value;
};

// Finds `text` among `choices` without regard to case. A word outside them
// is ignored with a warning listing `accepted`; false then.
bool tq_read_option_choice(const char *text, std::span<const tq_option_choice> choices, const char *accepted,
                           tq_command_line *cl, int32_t *value);

// Logs the warnings kept while parsing, in the order of the options.
void tq_log_option_warnings(const tq_command_line *cl);
