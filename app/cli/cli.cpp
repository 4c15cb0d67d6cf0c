#include "cli.h"

#include <getopt.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "data/data.h"
#include "model/model.h"

namespace {

constexpr char kOptions[] = "p:w:h:l:m:x:y:b:v:a:r:u:i:o:d:e:t:D:";
// --cards has no letter; getopt_long returns this for it.
constexpr int kCardsOption = 256;
constexpr option kLongOptions[] = {{"cards", required_argument, nullptr, kCardsOption}, {}};

bool equals_nocase(const char *a, const char *b) {
  return strcasecmp(a, b) == 0;
}

// Command-line lengths are millimetres unless they say otherwise, whatever
// unit the deck description declares.
tq_measure read_length(const char *text) {
  return tq_measure_parse(text, TQ_MILLIMETER);
}

void read_paper(const char *name, tq_overrides *o) {
  int code = tq_get_paper(name);
  o->has_width = o->has_height = true;
  o->width = tq_paper_width(code);
  o->height = tq_paper_height(code);
}

void read_back_side(const char *value, tq_overrides *o) {
  static const struct {
    const char *name;
    int32_t back_side;
  } kValues[] = {{"width", 1}, {"height", 2}, {"no", 0}};
  for (const auto &v : kValues) {
    if (equals_nocase(value, v.name)) {
      o->has_back_side = true;
      o->back_side = v.back_side;
    }
  }
}

void read_back_reverse(const char *value, tq_overrides *o) {
  if (equals_nocase(value, "yes") || equals_nocase(value, "true")) {
    o->has_back_reverse = true;
    o->back_reverse = 1;
  } else if (equals_nocase(value, "no") || equals_nocase(value, "false")) {
    o->has_back_reverse = true;
    o->back_reverse = 0;
  }
}

void read_compatibility(const char *value, tq_overrides *o) {
  static const struct {
    const char *name;
    int32_t code;
  } kVersions[] = {{"1.3", 1}, {"1.4", 0}, {"1.5", 2}};
  for (const auto &v : kVersions) {
    if (strcmp(value, v.name) == 0) {
      o->has_compatibility = true;
      o->compatibility = v.code;
    }
  }
}

// Stores one option's argument; false for a letter outside the option string.
bool read_option(int letter, const char *arg, tq_command_line *cl) {
  tq_overrides *o = &cl->overrides;
  switch (letter) {
    case 'i':
      cl->input = arg;
      break;
    case 'o':
      cl->output = arg;
      break;
    case 'd':
      cl->include_dirs = arg;
      break;
    case 'p':
      read_paper(arg, o);
      break;
    case 'w':
      o->has_width = true, o->width = read_length(arg);
      break;
    case 'h':
      o->has_height = true, o->height = read_length(arg);
      break;
    case 'l':
      o->has_landscape |= equals_nocase(arg, "yes") || equals_nocase(arg, "true");
      break;
    case 'm':
      o->has_margin_width = o->has_margin_height = true;
      o->margin_width = o->margin_height = read_length(arg);
      break;
    case 'x':
      o->has_margin_width = true, o->margin_width = read_length(arg);
      break;
    case 'y':
      o->has_margin_height = true, o->margin_height = read_length(arg);
      break;
    case 'b':
      read_back_side(arg, o);
      break;
    case 'r':
      read_back_reverse(arg, o);
      break;
    case 'v':
      read_compatibility(arg, o);
      break;
    case 'a':
      o->master_password = arg;
      break;
    case 'u':
      o->user_password = arg;
      break;
    case 'e':
      o->author = arg;
      break;
    case 't':
      o->title = arg;
      break;
    case 'D': {
      std::string_view name, value;
      if (!tq_data_split_definition(arg, &name, &value)) return false;
      cl->defines.push_back(arg);
      break;
    }
    case kCardsOption:
      cl->has_cards = true;
      return tq_parse_card_selection(arg, &cl->cards);
    default:
      return false;
  }
  return true;
}

}  // namespace

int tq_parse_command_line(int argc, char *const argv[], tq_command_line *cl) {
  *cl = tq_command_line{};
  optind = 0;  // restart the parser, so it can run more than once per process
  int letter;
  while ((letter = getopt_long(argc, argv, kOptions, kLongOptions, nullptr)) != -1) {
    if (!read_option(letter, optarg, cl)) return TQ_CLI_USAGE;
  }
  if (!cl->input || !cl->output) return TQ_CLI_USAGE;
  return TQ_CLI_OK;
}

void tq_print_usage(void) {
  fputs("Usage:\n", stderr);
  fputs("\ttavroquenel -i file.xml -o file.pdf\n", stderr);
  fputs("Read documentation for more options.\n", stderr);
}
