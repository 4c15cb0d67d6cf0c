// Encrypted output as poppler reads it, a reader independent of the library
// that wrote the encryption: without a password pdfinfo and pdftotext are
// refused, each password opens the file, and the owner password is taken as
// the owner's while the user password is not. The key length is read from
// the file's own encryption dictionary by a few lines of test code.
#include <string>

#include "document_probe.h"

namespace {

struct readers_case {
  const char *deck;
  const char *options;
  const char *user;
  const char *owner;
  int key_bits;  // RC4: 40 for PDF 1.3, 128 from 1.4
};

const readers_case kEncrypted[] = {
    {"encrypted.xml", "", "u b{", "m a} userpassword x", 40},
    {"encrypted.xml", "-v 1.4", "u b{", "m a} userpassword x", 128},
    {"a4_seven.xml", "-a 'own er' -u 'us}er'", "us}er", "own er", 128},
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
  EXPECT_NE(probe::field(info.output, "Encrypted").find("algorithm:RC4"), std::string::npos) << info.output;
  EXPECT_EQ(probe::field(info.output, "Pages"), c.deck == std::string("a4_seven.xml") ? "2" : "1");
  // Each password in its own role only.
  EXPECT_NE(with_password("pdfinfo", "-opw", c.user, pdf).status, 0);
  EXPECT_NE(with_password("pdfinfo", "-upw", c.owner, pdf).status, 0);
  // The encryption dictionary is never encrypted nor packed into an object
  // stream, so its entries stand in the file as text.
  const std::string bytes = probe::read_file(pdf);
  const std::size_t start = bytes.find("/Filter /Standard");
  ASSERT_NE(start, std::string::npos);
  const std::string encrypt = bytes.substr(start, bytes.find(">>", start) - start);
  EXPECT_NE(encrypt.find("/Length " + std::to_string(c.key_bits) + " "), std::string::npos) << encrypt;
}

INSTANTIATE_TEST_SUITE_P(Passwords, EncryptionReaders, testing::ValuesIn(kEncrypted));

}  // namespace
