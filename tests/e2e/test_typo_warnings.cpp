// Names a deck uses that the program does not know: one warning per
// misspelt element or attribute where it stands in the file, with the
// closest known name when it is close, before any message the misspelling
// causes further on; and none for the examples and the fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pdf_probe.h"

namespace {

// The lines of `log` that report an unknown name, from the operation on.
std::vector<std::string> typo_warnings(const std::string &log) {
  std::vector<std::string> found;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    size_t at = line.find("[WARN] tq_read_conf: Unknown ");
    if (at != std::string::npos) found.push_back(line.substr(at + 7));
  }
  return found;
}

// A deck with `resources` on line 3, a template `t` holding `template_body`
// on line 6 and `deck_body` in its deck from line 10; `root_attributes` go on
// the root element.
std::string deck_text(const std::string &template_body, const std::string &deck_body,
                      const std::string &resources = "", const std::string &root_attributes = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<brunhaven:tavro-quenel" +
         root_attributes + ">\n  " + resources +
         "\n"
         "  <unit base=\"mm\"/>\n"
         "  <templates>\n"
         "    <template id=\"t\">" +
         template_body +
         "</template>\n"
         "  </templates>\n"
         "  <deck>\n"
         "    <cardsize width=\"63\" height=\"88\"/>\n" +
         deck_body +
         "\n"
         "  </deck>\n"
         "</brunhaven:tavro-quenel>\n";
}

class TypoWarnings : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

  // Runs the program on `deck`; its whole log.
  std::string run(const std::string &deck) {
    std::string path = dir_.file("deck.xml");
    std::ofstream(path) << deck;
    probe::command_result result =
        probe::run(probe::program_command(path, dir_.file("deck.pdf")) + " >/dev/null");
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
  }

  probe::temp_dir dir_;
};

struct typo_case {
  const char *name;
  std::string template_body;
  std::string deck_body;
  std::vector<std::string> warnings;  // in order, from the operation on
  std::string resources = "";
};

constexpr const char *kCard = "<card template=\"t\"/>";

}  // namespace

TEST_F(TypoWarnings, EachUnknownNameIsReportedWhereItStandsWithTheClosestKnownName) {
  const std::string circle = R"(<circle x="10" y="10" radius="5" fill-color="#ff0000")";
  const typo_case cases[] = {
      {"attribute with a suggestion",
       circle + R"( line-colour="#000000"/>)",
       kCard,
       {"tq_read_conf: Unknown attribute 'line-colour' on circle [line 6]; did you mean 'line-color'?"}},
      {"attribute without one",
       circle + R"( sparkle="yes"/>)",
       kCard,
       {"tq_read_conf: Unknown attribute 'sparkle' on circle [line 6]"}},
      {"element with a suggestion",
       R"(<cirle x="10" y="10" radius="5" fill-color="#ff0000"/>)",
       kCard,
       {"tq_read_conf: Unknown element 'cirle' [line 6]; did you mean 'circle'?"}},
      {"element without one", "<sparkle/>", kCard, {"tq_read_conf: Unknown element 'sparkle' [line 6]"}},
      {"what an unknown element holds is not checked again",
       "<sparkle><cirle dx=\"1\"/></sparkle>",
       kCard,
       {"tq_read_conf: Unknown element 'sparkle' [line 6]"}},
      {"element of the reader",
       "",
       std::string("<papre type=\"a4\"/>") + kCard,
       {"tq_read_conf: Unknown element 'papre' [line 10]; did you mean 'paper'?"}},
      {"reader names keep their case",
       "",
       std::string("<Paper type=\"a4\"/>") + kCard,
       {"tq_read_conf: Unknown element 'Paper' [line 10]; did you mean 'paper'?"}},
      {"attribute of the reader",
       "",
       std::string("<paper type=\"a4\" margn=\"10\"/>") + kCard,
       {"tq_read_conf: Unknown attribute 'margn' on paper [line 10]; did you mean 'margin'?"}},
      {"card elements in any case, attributes exactly",
       R"(<CIRCLE x="10" y="10" Radius="5" fill-color="#f00"/>)",
       kCard,
       {"tq_read_conf: Unknown attribute 'Radius' on CIRCLE [line 6]; did you mean 'radius'?"}},
      {"children of a text",
       R"(<text x="1" y="1" width="9" height="9" size="9" color="#000">a<bp/></text>)",
       kCard,
       {"tq_read_conf: Unknown element 'bp' [line 6]; did you mean 'br'?"}},
      {"extension attributes are known",
       "",
       std::string(R"(<marks style="corners" length="3mm" distance="1mm" width="0.5pt" color="#808080"
         backs="no"/><cards data="rows.csv" format="csv" separator=";" copies="1" template="t" back="t"/>)") +
           kCard,
       {}},
      {"namespace declarations anywhere",
       R"(<box xmlns="urn:a" xmlns:q="urn:b" x="1" y="1" width="9"
         height="9" fill-color="#000"/>)",
       kCard,
       {}},
      {"one warning per occurrence, however many cards draw it",
       circle + " fill-colour=\"#000\"/>",
       std::string(kCard) + kCard + kCard + "\n" + kCard,
       {"tq_read_conf: Unknown attribute 'fill-colour' on circle [line 6]; did you mean 'fill-color'?"}},
      {"a mask takes no size",
       "",
       kCard,
       {"tq_read_conf: Unknown attribute 'width' on mask [line 3]"},
       R"(<images><mask id="m" file="m.png" width="2"/></images>)"},
      {"ellipse attribute with a suggestion",
       R"(<ellipse x="10" y="10" rx="5" rx2="3" fill-color="#ff0000"/>)",
       kCard,
       {"tq_read_conf: Unknown attribute 'rx2' on ellipse [line 6]; did you mean 'rx'?"}},
      {"ellipse takes no radius",
       R"(<ellipse x="10" y="10" radius="5" ry="3" line-color="#ff0000"/>)",
       kCard,
       {"tq_read_conf: Unknown attribute 'radius' on ellipse [line 6]"}},
      {"ellipse as an element name",
       R"(<elipse x="10" y="10" rx="5" ry="3" fill-color="#ff0000"/><ELLIPSE x="1" y="1" rx="1" ry="1"
         fill-color="#ff0000" rotation="30" dash1="1" dash2="1" opacity="0.5" blendmode="Multiply"
         line-color="#000" line-width="1"/>)",
       kCard,
       {"tq_read_conf: Unknown element 'elipse' [line 6]; did you mean 'ellipse'?"}},
      {"two occurrences, two warnings",
       "",
       "<card><cirle/></card>\n<card><cirle/></card>",
       {"tq_read_conf: Unknown element 'cirle' [line 10]; did you mean 'circle'?",
        "tq_read_conf: Unknown element 'cirle' [line 11]; did you mean 'circle'?"}},
  };
  for (const typo_case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(typo_warnings(run(deck_text(c.template_body, c.deck_body, c.resources))), c.warnings);
  }
}

TEST_F(TypoWarnings, RootAttributesAreFree) {
  std::string log = run(deck_text("", kCard, "", R"( xmlns:brunhaven="urn:tq" version="2" sparkle="yes")"));
  EXPECT_TRUE(typo_warnings(log).empty()) << log;
}

// A misspelt attribute used to show only as the message about the value it
// leaves out; the typo is now named first.
TEST_F(TypoWarnings, TypoComesBeforeTheMessageItCauses) {
  std::string log = run(deck_text(R"(<circle x="10" y="10" radius="5" fill-colour="#ff0000"/>)", kCard));
  size_t typo = log.find("Unknown attribute 'fill-colour' on circle [line 6]; did you mean 'fill-color'?");
  size_t empty = log.find("[ERR] tq_put_circle: Empty circle declaration [line 6].");
  ASSERT_NE(typo, std::string::npos) << log;
  ASSERT_NE(empty, std::string::npos) << log;
  EXPECT_LT(typo, empty);
}

TEST_F(TypoWarnings, FileIncludedTwiceIsCheckedOnce) {
  std::ofstream(dir_.file("inc.xml"))
      << "<brunhaven:tavro-quenel>\n  <templates><tempate id=\"x\"/></templates>\n"
         "</brunhaven:tavro-quenel>\n";
  std::string includes = "<includes><include file=\"" + dir_.file("inc.xml") + "\"/><include file=\"" +
                         dir_.file("inc.xml") + "\"/></includes>";
  // The include is named as the deck wrote it, here by its full path.
  EXPECT_EQ(typo_warnings(run(deck_text("", kCard, includes))),
            std::vector<std::string>{"tq_read_conf: Unknown element 'tempate' [" + dir_.file("inc.xml") +
                                     ":2]; did you mean 'template'?"});
}

// Every deck a user starts from and every fixture uses only known names, and
// the program reads only names the table lists.
// The decks run from the source folder, as the examples are meant to.
TEST(TypoSweep, ExamplesAndFixturesUseOnlyKnownNames) {
  probe::temp_dir dir;
  std::vector<std::string> files = probe::xml_files(TQ_FIXTURES);
  for (const std::string &file : probe::xml_files(std::string(TQ_SOURCE_DIR) + "/examples"))
    files.push_back(file);
  ASSERT_GT(files.size(), 40u);
  for (const std::string &file : files) {
    probe::command_result result =
        probe::run("cd " + probe::shell_quote(TQ_SOURCE_DIR) + " && " +
                   probe::program_command(file, dir.file("out.pdf")) + " >/dev/null");
    EXPECT_EQ(typo_warnings(result.output), std::vector<std::string>{}) << file;
    // 0, 1 or 2: a build with assertions stops when code reads a name the
    // table of names lacks.
    EXPECT_LE(result.status, 2) << file << "\n" << result.output;
  }
}
