// The texts of --help and --version, on standard output.
#include <string>

#include "cli.h"
#include "pdflib.h"

namespace {

// "  -i, --input FILE" or "      --strict", padded to the help column.
std::string option_label(const tq_option &o) {
  // Both forms are six characters wide, so the long names start in the same column whether or not
  // the option has a letter.
  std::string label = o.letter ? std::string("  -") + o.letter + ", " : std::string(6, ' ');
  label += std::string("--") + o.name;
  if (o.argument) label += std::string(" ") + o.argument;
  constexpr size_t kHelpColumn = 36;
  // The size is tested first because the unsigned subtraction would wrap for a label longer than
  // the column. "  -i, --input FILE" is 18 characters and gets 18 spaces; a label of 36 or more
  // gets two, so its help text stays apart from it.
  label += label.size() < kHelpColumn ? std::string(kHelpColumn - label.size(), ' ') : std::string("  ");
  return label;
}

}  // namespace

void tq_print_help(FILE *out) {
  fputs(
      "Usage: tavroquenel [options] -i deck.xml -o deck.pdf\n"
      "       tavroquenel [options] deck.xml        (writes deck.pdf)\n"
      "Turns an XML deck description into a PDF of printable card sheets.\n"
      "\n"
      "Options (\"-\" as FILE for -i and -o is standard input and output):\n",
      out);
  // These are the rows the parser builds its getopt tables from, so an option added there is
  // parsed and listed alike.
  for (const tq_option &o : tq_options()) fprintf(out, "%s%s\n", option_label(o).c_str(), o.help);
  fputs(
      "\n"
      "Lengths are millimetres unless they carry a unit: 8.5in, 2cm, 72pt.\n"
      "Passwords may also come from TQ_OWNER_PASSWORD and TQ_USER_PASSWORD.\n"
      "\n"
      "Exit status:\n"
      "  0  success\n"
      "  1  no PDF written (usage, unreadable input, no usable deck, output error)\n"
      "  2  --strict run with warnings or a text cut at its box (the PDF is written)\n"
      "\n"
      "Example:\n"
      "  tavroquenel -p letter --margin 10 --back width -o cards.pdf deck.xml\n",
      out);
}

void tq_print_version(FILE *out) {
  fprintf(out, "tavroquenel %s\nBuilt with %s\n", TQ_VERSION, pdf_library_versions().c_str());
}
