// Checking option values as they are read: lengths, whole numbers and
// choices, each refused or warned about in the same words for every option.
#include "option_values.h"

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "cli.h"
#include "cli_messages.h"

#define YLOG_MODULE_NAME "main"

std::string tq_option_label(const tq_option &option) {
  return option.letter ? std::string("-") + option.letter : std::string("--") + option.name;
}

// Needs cl->reading, which the parser sets before each option's read and clears after its loop.
// The parser tests the refusal once that read returns and stops there.
void tq_refuse_option_value(tq_command_line *cl, const char *value, const char *reason) {
  if (!cl->refusal.empty()) return;  // the first refusal is the one told
  cl->refusal = tq_option_label(*cl->reading) + ": '" + value + "' " + reason;
}

void tq_warn_option_value(tq_command_line *cl, const ylog_message &message, const char *value,
                          const char *accepted) {
  // The option and value are copied, but the message and the accepted list are kept as pointers,
  // so both must live until the warnings are logged.
  cl->warnings.push_back({&message, tq_option_label(*cl->reading), value, accepted});
}

bool tq_option_length_text(const char *text, tq_measure *length) {
  tq_measure read = tq_measure_parse(text, TQ_MILLIMETER);
  if (!tq_measure_is_plain(text) || !std::isfinite(read.value)) return false;
  *length = read;
  return true;
}

bool tq_read_option_length(const char *text, tq_command_line *cl, tq_measure *length) {
  if (tq_option_length_text(text, length)) return true;
  tq_refuse_option_value(cl, text, kWhyNotALength);
  return false;
}

bool tq_read_option_nonnegative_length(const char *text, tq_command_line *cl, tq_measure *length) {
  // Read into a local first, so a refused "-3mm" leaves the caller's length untouched; 0 passes.
  tq_measure read;
  if (!tq_read_option_length(text, cl, &read)) return false;
  if (read.value < 0) {
    tq_refuse_option_value(cl, text, kWhyNegativeLength);
    return false;
  }
  *length = read;
  return true;
}

bool tq_read_option_integer(const char *text, long low, long high, tq_command_line *cl, long *number) {
  char *end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an older error would refuse
  // a good number.
  errno = 0;
  long read = strtol(text, &end, 10);
  // Refuses text without digits, trailing characters as in "12x", overflow and numbers outside the
  // range; both bounds are accepted.
  if (end == text || *end != '\0' || errno != 0 || read < low || read > high) {
    std::string reason = "is not a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    tq_refuse_option_value(cl, text, reason.c_str());
    return false;
  }
  *number = read;
  return true;
}

bool tq_read_option_choice(const char *text, std::span<const tq_option_choice> choices, const char *accepted,
                           tq_command_line *cl, int32_t *value) {
  for (const tq_option_choice &choice : choices) {
    if (strcasecmp(text, choice.word) == 0) {
      *value = choice.value;
      return true;
    }
  }
  // Sets no refusal, so parsing goes on; false tells the caller that the value was not set.
  tq_warn_option_value(cl, kMsgOptionValueIgnored, text, accepted);
  return false;
}

void tq_log_option_warnings(const tq_command_line *cl) {
  // Messages with only two %s get the accepted text too; printf-style formatting ignores a surplus
  // argument.
  for (const tq_option_warning &w : cl->warnings)
    YLOG_SAY(kOpMain, *w.message, w.option.c_str(), w.value.c_str(), w.accepted);
}
