// Parsing argv with getopt_long over the option table.
#include "cli.h"

#include <getopt.h>
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// getopt_long's value for an option without a letter: past every character.
constexpr int kLongOnly = 256;

int option_value(std::span<const tq_option> options, size_t row) {
  return options[row].letter ? options[row].letter : kLongOnly + static_cast<int>(row);
}

// The short option string and the long option array, built from the table.
struct getopt_tables {
  std::string letters;
  std::vector<option> longs;

  getopt_tables() {
    std::span<const tq_option> options = tq_options();
    for (size_t row = 0; row < options.size(); ++row) {
      const tq_option &o = options[row];
      if (o.letter) letters += std::string(1, o.letter) + (o.argument ? ":" : "");
      longs.push_back(
          {o.name, o.argument ? required_argument : no_argument, nullptr, option_value(options, row)});
    }
    longs.push_back({nullptr, 0, nullptr, 0});
  }
};

const tq_option *find_option(int value) {
  std::span<const tq_option> options = tq_options();
  for (size_t row = 0; row < options.size(); ++row)
    if (option_value(options, row) == value) return &options[row];
  return nullptr;
}

// Options that cannot work together: the reason for the first clash found,
// or null. A watch reads a deck file and writes the PDF to a file, again and
// again: standard input is read once, and a stream of PDFs on standard output
// would be useless; the calibration sheet has no deck to read or watch; one
// card per page leaves no sheet to fold.
const char *options_clash(const tq_command_line *cl, bool has_operand) {
  if (cl->watch && cl->calibration)
    return "--watch renders a deck again when its files change; it cannot be used with --calibration";
  if (cl->watch && (strcmp(cl->input, "-") == 0 || (cl->output && strcmp(cl->output, "-") == 0)))
    return "--watch reads the deck from a file and writes the PDF to a file; it cannot be used with -i - or "
           "-o -";
  if (cl->serve && cl->calibration)
    return "--serve shows the cards of a deck; it cannot be used with --calibration";
  if (cl->serve && (strcmp(cl->input, "-") == 0 || (cl->output && strcmp(cl->output, "-") == 0)))
    return "--serve reads the deck from a file and writes the PDF to a file; it cannot be used with -i - or "
           "-o -";
  if (cl->calibration && (cl->input || has_operand))
    return "--calibration writes a sheet of its own and reads no deck; it cannot be used with -i or a deck";
  if (cl->overrides.per_card && cl->overrides.has_back_side && cl->overrides.back_side == TQ_BACK_FOLD)
    return "--per-card puts each card on a page of its own, which leaves no sheet to fold; it cannot be "
           "used with -b fold";
  return nullptr;
}

// Tells why the command line is refused, on one line.
int refuse(const char *program, const std::string &why) {
  fprintf(stderr, "%s: %s\n", program, why.c_str());
  return TQ_CLI_REFUSED;
}

// Pictures are drawn from a second reading of the deck, so it must come from
// a file; a watch and the calibration sheet write a PDF only.
bool pictures_are_possible(const char *program, const tq_command_line *cl) {
  const char *problem = nullptr;
  if (cl->calibration || cl->watch)
    problem = "--png, --tts and --sheet cannot be used with --calibration or --watch";
  else if (cl->serve)
    problem = "--png, --tts and --sheet cannot be used with --serve, which shows the pictures itself";
  else if (strcmp(cl->input, "-") == 0)
    problem = "--png, --tts and --sheet read the deck from a file; they cannot be used with -i -";
  if (problem) fprintf(stderr, "%s: %s\n", program, problem);
  return !problem;
}

}  // namespace

int tq_parse_command_line(int argc, char *const argv[], tq_command_line *cl) {
  *cl = tq_command_line{};
  static const getopt_tables tables;
  optind = 0;  // restart the parser, so it can run more than once per process
  int value;
  while ((value = getopt_long(argc, argv, tables.letters.c_str(), tables.longs.data(), nullptr)) != -1) {
    const tq_option *o = find_option(value);
    if (!o) return TQ_CLI_USAGE;
    cl->reading = o;
    o->read(optarg, cl);
    if (!cl->refusal.empty()) return refuse(argv[0], cl->refusal);
  }
  cl->reading = nullptr;
  if (cl->invalid) return TQ_CLI_USAGE;
  if (cl->help) return TQ_CLI_HELP;
  if (cl->version) return TQ_CLI_VERSION;
  const bool has_operand = optind < argc;
  if (cl->calibration && (cl->input || has_operand)) return refuse(argv[0], options_clash(cl, has_operand));
  if (!cl->input && !cl->calibration) {
    // The deck may be given as the one operand; its PDF then goes beside it.
    if (argc - optind != 1) return TQ_CLI_USAGE;
    cl->input = argv[optind];
    if (!cl->output && strcmp(cl->input, "-") != 0) {
      cl->derived_output = tq_default_output(cl->input);
      cl->output = cl->derived_output.c_str();
    }
  }
  bool pictures = tq_pictures_wanted(cl->pictures);
  if (!cl->output && !pictures) return TQ_CLI_USAGE;
  if (pictures && !pictures_are_possible(argv[0], cl)) return TQ_CLI_USAGE;
  if (const char *clash = options_clash(cl, has_operand)) return refuse(argv[0], clash);
  cl->serving.jobs = cl->pictures.jobs;
  return TQ_CLI_OK;
}

std::string tq_default_output(const std::string &input) {
  const size_t n = input.size();
  if (n > 4 && strcasecmp(input.c_str() + n - 4, ".xml") == 0) return input.substr(0, n - 4) + ".pdf";
  return input + ".pdf";
}

void tq_print_usage(void) {
  fputs("Usage:\n", stderr);
  fputs("\ttavroquenel -i file.xml -o file.pdf\n", stderr);
  fputs("Read documentation for more options.\n", stderr);
}
