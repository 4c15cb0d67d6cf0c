// The files a run reads are never lost: an output that names one of them is
// refused and the file is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pdf_probe.h"

namespace {

const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void write(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A deck reading a font, a mask, a declared image, a CSV file and, through
// its rows, a picture that only the drawing of a card names.
const char kDeck[] =
    "<brunhaven:tavro-quenel><unit base=\"mm\"/>"
    "<fonts default=\"Sans\"><font id=\"Sans\" file=\"sans.ttf\"/></fonts>"
    "<images><mask id=\"m\" file=\"mask.png\"/><image id=\"art\" file=\"art.png\" mask-id=\"m\"/></images>"
    "<deck><paper type=\"a4\"/><cardsize width=\"63\" height=\"88\"/>"
    "<cards data=\"rows.csv\"><image id=\"art\" x=\"1\" y=\"1\" width=\"9\" height=\"9\"/>"
    "<image file=\"$Picture\" x=\"20\" y=\"1\" width=\"9\" height=\"9\"/>"
    "<text x=\"2\" y=\"50\" width=\"59\" height=\"9\" size=\"9\" "
    "color=\"#000000\"><value>$Name</value></text></cards>"
    "</deck></brunhaven:tavro-quenel>";

TEST(InputFiles, AnOutputNamingAFileTheRunReadsIsRefusedAndTheFileKept) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "needs " << kDejaVu << " (fonts-dejavu-core)";
  probe::temp_dir dir;
  const std::string png = probe::read_file(probe::fixture("images/rgb8.png"));
  write(dir.file("deck.xml"), kDeck);
  write(dir.file("sans.ttf"), probe::read_file(kDejaVu));
  write(dir.file("mask.png"), probe::read_file(probe::fixture("images/gray8.png")));
  write(dir.file("art.png"), png);
  write(dir.file("row.png"), png);
  write(dir.file("rows.csv"), "Name,Picture\nImp,row.png\n");
  const std::string cd = "cd " + probe::shell_quote(dir.path()) + " && ";
  probe::command_result fine = probe::run(cd + probe::program_command("deck.xml", "fine.pdf"));
  ASSERT_EQ(fine.status, 0) << fine.output;
  ASSERT_EQ(fine.output, "");
  for (const char *input : {"rows.csv", "sans.ttf", "mask.png", "art.png", "row.png", "./rows.csv"}) {
    SCOPED_TRACE(input);
    const std::string before = probe::read_file(dir.file(input));
    probe::command_result result = probe::run(cd + probe::program_command("deck.xml", input));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find(std::string("Output file '") + input + "' is '"), std::string::npos)
        << result.output;
    EXPECT_EQ(probe::read_file(dir.file(input)), before) << "the input is kept";
  }
}

}  // namespace

namespace {

struct special_file_case {
  const char *kind;
  const char *make;  // shell command making "special" in the deck's folder
};

// A data file, image or mask that is a directory, a FIFO or a device is
// refused by name: reading it would fail oddly, block for ever or never end.
TEST(InputFiles, FilesThatAreNotRegularAreRefusedByName) {
  const special_file_case cases[] = {
      {"directory", "mkdir special"},
      {"FIFO", "mkfifo special"},
      {"device", "ln -s /dev/zero special"},
  };
  struct {
    const char *role;
    const char *deck;
    const char *message;
  } uses[] = {
      {"data file",
       "<deck><paper type=\"a4\"/><cardsize width=\"63\" height=\"88\"/><card/>"
       "<cards data=\"special\" format=\"csv\"/></deck>",
       "Data file 'special' is not a regular file (a directory, FIFO or device) [line 1]."},
      {"image",
       "<images><image id=\"p\" file=\"special.png\"/></images>"
       "<deck><paper type=\"a4\"/><cardsize width=\"63\" height=\"88\"/><card/></deck>",
       "Image 'special.png' is not a regular file (a directory, FIFO or device)."},
  };
  for (const auto &use : uses) {
    for (const special_file_case &c : cases) {
      SCOPED_TRACE(std::string(use.role) + " that is a " + c.kind);
      probe::temp_dir dir;
      const std::string cd = "cd " + probe::shell_quote(dir.path()) + " && ";
      std::string make = c.make;
      if (std::string(use.role) == "image") make += ".png";
      ASSERT_EQ(probe::run(cd + make).status, 0);
      write(dir.file("deck.xml"), std::string("<brunhaven:tavro-quenel><unit base=\"mm\"/>") + use.deck +
                                      "</brunhaven:tavro-quenel>");
      probe::command_result result =
          probe::run(cd + "timeout 60 " + probe::program_command("deck.xml", "out.pdf"));
      EXPECT_EQ(result.status, 0) << "the card without the file is drawn:\n" << result.output;
      EXPECT_NE(result.output.find(use.message), std::string::npos) << result.output;
    }
  }
}

}  // namespace
