// Encrypted output as poppler reads it, a reader independent of the library
// that wrote the encryption: without a password pdfinfo and pdftotext are
// refused, each password opens the file, and the owner password is taken as
// the owner's while the user password is not.
#include <string>

#include "document_probe.h"

namespace {

struct readers_case {
  const char *deck;
  const char *options;
  const char *user;
  const char *owner;
};

const readers_case kEncrypted[] = {
    {"encrypted.xml", "", "u b{", "m a} userpassword x"},
    {"encrypted.xml", "-v 1.4", "u b{", "m a} userpassword x"},
    {"a4_seven.xml", "-a 'own er' -u 'us}er'", "us}er", "own er"},
};

class EncryptionReaders : public testing::TestWithParam<readers_case> {};

// Runs `tool` with a password flag (or none when `flag` is empty); pdftotext
// writes the text on standard output.
probe::command_result with_password(const std::string &tool, const std::string &flag,
                                    const std::string &password, const std::string &pdf) {
  std::string given = flag.empty() ? "" : " " + flag + " " + probe::shell_quote(password);
  return probe::run(tool + given + " " + probe::shell_quote(pdf) + (tool == "pdftotext" ? " -" : ""));
}

TEST_P(EncryptionReaders, PopplerNeedsAPasswordAndKnowsTheOwners) {
  const readers_case &c = GetParam();
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  ASSERT_EQ(probe::run_deck(c.deck, pdf, c.options).status, 0);

  for (const char *tool : {"pdfinfo", "pdftotext"}) {
    SCOPED_TRACE(tool);
    probe::command_result refused = with_password(tool, "", "", pdf);
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.output.find("Incorrect password"), std::string::npos) << refused.output;
    EXPECT_EQ(with_password(tool, "-upw", c.user, pdf).status, 0);
    EXPECT_EQ(with_password(tool, "-opw", c.owner, pdf).status, 0);
  }
  probe::command_result info = with_password("pdfinfo", "-upw", c.user, pdf);
  EXPECT_EQ(probe::field(info.output, "Encrypted").rfind("yes", 0), 0u) << info.output;
  EXPECT_EQ(probe::field(info.output, "Pages"), c.deck == std::string("a4_seven.xml") ? "2" : "1");
  // Each password in its own role only.
  EXPECT_NE(with_password("pdfinfo", "-opw", c.user, pdf).status, 0);
  EXPECT_NE(with_password("pdfinfo", "-upw", c.owner, pdf).status, 0);
}

INSTANTIATE_TEST_SUITE_P(Passwords, EncryptionReaders, testing::ValuesIn(kEncrypted));

}  // namespace
