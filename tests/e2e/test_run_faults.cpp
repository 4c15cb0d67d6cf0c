// Whole runs around the output and the deck files: an output that cannot be
// created fails before the deck is read, an output that is the deck or one
// of its includes is refused, includes that are not regular files are
// skipped, and every password that is not used says so without showing it.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "document_probe.h"

namespace {

// Drives the whole program from outside and judges a run by its exit status, by pieces of its
// messages and by what it leaves on disk. A test writes its deck with write_deck into the
// fixture's temporary directory, runs the program on it through the probe helpers, then searches
// the output with has. Encryption is confirmed by opening the finished PDF with qpdf or pdfinfo,
// so those results do not rest on the program's own messages. Where files must survive a run,
// their bytes are taken or fixed before it starts.
const char kCards[] = "<deck><paper type=\"a4\"/><cardsize width=\"63\" height=\"88\"/><card/><card/></deck>";

// A deck file in `dir` holding `body` (top-level elements) and two cards.
std::string write_deck(const probe::temp_dir &dir, const std::string &name, const std::string &body,
                       bool with_cards = true) {
  std::string path = dir.file(name);
  std::ofstream(path) << "<brunhaven:tavro-quenel><unit base=\"mm\"/>" << body << (with_cards ? kCards : "")
                      << "</brunhaven:tavro-quenel>\n";
  return path;
}

bool has(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own directory.
// The cases looped over inside one test do share it.
class RunFaults : public testing::Test {
 protected:
  probe::temp_dir dir;
};

}  // namespace

TEST_F(RunFaults, OutputThatCannotBeCreatedFailsBeforeTheDeckIsRead) {
  // The absent include is a tripwire: reading the deck would bring its name into the messages, and
  // the last check looks for that name.
  std::string deck = write_deck(dir, "deck.xml", "<includes><include file=\"absent.xml\"/></includes>");
  probe::command_result result = probe::run_deck_file(deck, dir.file("missing/out.pdf"));
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(has(result.output,
                  "[ERR] tq_create_document: Unable to create file '" + dir.file("missing/out.pdf") + "'\n"))
      << result.output;
  EXPECT_TRUE(has(result.output, "No such file or directory")) << result.output;
  EXPECT_FALSE(has(result.output, "absent.xml")) << "the deck was read first:\n" << result.output;
}

TEST_F(RunFaults, OutputThatIsTheDeckOrAnIncludeIsRefused) {
  std::string included = write_deck(dir, "inc.xml", "", false);
  std::string deck = write_deck(dir, "deck.xml", "<includes><include file=\"" + included + "\"/></includes>");
  // The link's relative target resolves beside the link, so alias.pdf is inc.xml under another
  // name. Comparing path texts alone would not catch it.
  std::filesystem::create_symlink("inc.xml", dir.file("alias.pdf"));
  std::string deck_bytes = probe::read_file(deck), included_bytes = probe::read_file(included);
  for (const std::string &output : {deck, included, dir.file("alias.pdf")}) {
    SCOPED_TRACE(output);
    probe::command_result result = probe::run_deck_file(deck, output);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(has(result.output, "[ERR] main: Output file '" + output +
                                       "' is the input deck or one of its included files."))
        << result.output;
    // Unchanged bytes show that the refusal comes before the output is opened for writing;
    // truncating it first would already have destroyed the deck or the include.
    EXPECT_EQ(probe::read_file(deck), deck_bytes);
    EXPECT_EQ(probe::read_file(included), included_bytes);
  }
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"alias.pdf", "deck.xml", "inc.xml"}));
}

TEST_F(RunFaults, IncludesThatAreNotRegularFilesAreSkipped) {
  // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would wait
  // until the timeout below.
  ASSERT_EQ(mkfifo(dir.file("fifo.xml").c_str(), 0644), 0);
  std::string deck =
      write_deck(dir, "deck.xml",
                 "<includes><include file=\"/dev/zero\"/><include file=\"" + dir.file("fifo.xml") +
                     "\"/><include file=\"" + dir.path() + "\"/></includes>");
  // Before the check, /dev/zero filled the memory and the FIFO never ended.
  probe::command_result result =
      probe::run("timeout 60 " + probe::program_command(deck, dir.file("out.pdf")));
  // The timeout command exits with 124 when the time runs out, so a run that hangs fails here
  // instead of stalling the whole suite.
  EXPECT_EQ(result.status, 0) << result.output;
  for (const std::string &path : {std::string("/dev/zero"), dir.file("fifo.xml"), dir.path()})
    EXPECT_TRUE(has(result.output, "[WARN] include_file: Included file '" + path +
                                       "' is not a regular file; include skipped [line 1]."))
        << result.output;
  // The deck's own two cards still fill their one page, so skipping the includes does not cost the
  // rest of the deck.
  EXPECT_EQ(probe::page_count(dir.file("out.pdf")), 1);
}

struct password_case {
  const char *name;
  std::string main_pdf;      // the main file's pdf element
  std::string included_pdf;  // an included file's, or "" for no include
  std::string options;
  // Matched as a part of the output, so other messages may stand around it.
  std::string warning;
};

TEST_F(RunFaults, UnusedPasswordsAreReportedWithoutShowingThem) {
  // Each password in the table starts with "Secret", so a single search after the run covers them
  // all. Keep that prefix when adding a case, and keep the word out of the expected warnings.
  const password_case cases[] = {
      {"equal", "<pdf master-password=\"Secret1\" user-password=\"Secret1\"/>", "", "",
       "[WARN] tq_read_conf: Master and user passwords are the same [line 1]: the file will not be "
       "encrypted."},
      {"master only", "<pdf master-password=\"Secret1\"/>", "", "",
       "[WARN] tq_read_conf: Only one of master-password and user-password [line 1]: the file will not be "
       "encrypted."},
      {"user only", "<pdf user-password=\"Secret1\"/>", "", "",
       "[WARN] tq_read_conf: Only one of master-password and user-password [line 1]: the file will not be "
       "encrypted."},
      {"dropped by an include", "<pdf master-password=\"Secret1\" user-password=\"Secret2\"/>",
       "<pdf version=\"1.4\"/>", "",
       // The included file's element, named as the deck wrote the include.
       "[WARN] tq_read_conf: This 'pdf' element has no passwords and drops those read before [" +
           dir.file("inc.xml") + ":1]: the file will not be encrypted."},
      {"-a alone", "", "", "-a Secret1",
       "[WARN] tq_apply_overrides: -a without a user password: the file will not be encrypted."},
      {"-u alone", "", "", "-u Secret1",
       "[WARN] tq_apply_overrides: -u without a master password: the file will not be encrypted."},
  };
  for (const password_case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string body = c.main_pdf;
    // The include follows the main file's pdf element, so its own pdf element is read second and
    // can drop the passwords already read. It is written without cards, to contribute that element
    // alone.
    if (!c.included_pdf.empty())
      body += "<includes><include file=\"" + write_deck(dir, "inc.xml", c.included_pdf, false) +
              "\"/></includes>";
    std::string pdf = dir.file("out.pdf");
    probe::command_result result = probe::run_deck_file(write_deck(dir, "deck.xml", body), pdf, c.options);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(has(result.output, c.warning)) << result.output;
    EXPECT_FALSE(has(result.output, "Secret")) << result.output;
    EXPECT_TRUE(
        has(probe::run("qpdf --show-encryption " + probe::shell_quote(pdf)).output, "File is not encrypted"));
  }
}

TEST_F(RunFaults, Version17EncryptsWithAes256) {
  struct {
    const char *name;
    std::string body;
    std::string options;
  } cases[] = {
      {"option", "<pdf master-password=\"owner\" user-password=\"ü-user\"/>", "-v 1.7"},
      {"deck", "<pdf version=\"1.7\" master-password=\"owner\" user-password=\"ü-user\"/>", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string pdf = dir.file("aes.pdf");
    probe::command_result result = probe::run_deck_file(write_deck(dir, "deck.xml", c.body), pdf, c.options);
    EXPECT_EQ(result.status, 0) << result.output;
    std::string info =
        probe::run("pdfinfo -upw " + probe::shell_quote("ü-user") + " " + probe::shell_quote(pdf)).output;
    EXPECT_EQ(probe::field(info, "PDF version"), "1.7") << info;
    // Only the first three characters are compared because pdfinfo adds the permissions after
    // "yes".
    EXPECT_EQ(probe::field(info, "Encrypted").substr(0, 3), "yes") << info;
    std::string shown =
        probe::run("qpdf --show-encryption --password=owner " + probe::shell_quote(pdf)).output;
    // Revision 6 with AESv3 is the AES-256 scheme. It takes passwords as UTF-8, so the "ü" also
    // tests the encoding when pdfinfo opens the file with the user password.
    EXPECT_TRUE(has(shown, "R = 6")) << shown;
    EXPECT_TRUE(has(shown, "AESv3")) << shown;
  }
}

TEST_F(RunFaults, PasswordWithoutPdfDocEncodingGivesNoPdf) {
  std::string pdf = dir.file("out.pdf");
  std::string deck = write_deck(dir, "deck.xml", "<pdf master-password=\"owner\" user-password=\"Ωmega\"/>");
  probe::command_result result = probe::run_deck_file(deck, pdf, "-v 1.4");
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(has(result.output, "PDFDocEncoding")) << result.output;
  // Searching for "mega" finds the readable rest of the password even if the "Ω" were printed as
  // an escape or a substitute.
  EXPECT_FALSE(has(result.output, "mega")) << result.output;
  // Neither an output nor a temporary file may remain beside the deck.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"deck.xml"});
}

TEST_F(RunFaults, FileSizeLimitEndsTheRunWithAnErrorAndKeepsTheOldFile) {
  if (probe::run("command -v prlimit").status != 0) GTEST_SKIP() << "prlimit (util-linux) is not installed";
  std::string cards;
  for (int i = 0; i < 400; ++i)
    cards +=
        "<card><text x=\"5\" y=\"5\" width=\"50\" height=\"9\" size=\"9\" color=\"#000000\" "
        "font=\"Helvetica\">Card " +
        std::to_string(i) + "</text></card>";
  std::string deck = write_deck(
      dir, "deck.xml", "<deck><paper type=\"a4\"/><cardsize width=\"63\" height=\"88\"/>" + cards + "</deck>",
      false);
  std::string pdf = dir.file("out.pdf");
  std::ofstream(pdf) << "the old file";
  // The limit lets the run start and write its small files, not the PDF.
  probe::command_result result =
      probe::run("prlimit --fsize=8192 " + probe::program_command(deck, pdf) + " 2>&1; echo \"status $?\"");
  // The shell's echo runs last, so the program's own status has to be read from the text. SIGXFSZ
  // is signal 25 and would show as 128 + 25 = 153; status 1 means the program met the write error
  // itself and reported it.
  EXPECT_TRUE(has(result.output, "status 1\n")) << result.output;  // not killed by SIGXFSZ (153)
  EXPECT_TRUE(has(result.output, "[ERR]")) << result.output;
  EXPECT_TRUE(has(result.output, "File too large")) << result.output;
  // The old text can only survive if the unfinished PDF is never written straight into out.pdf.
  EXPECT_EQ(probe::read_file(pdf), "the old file");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"deck.xml", "out.pdf"})) << "no temporary file is left";
  // Without the limit the same deck is written, so the limit was what failed.
  EXPECT_EQ(probe::run_deck_file(deck, pdf).status, 0);
  // The finished PDF must exceed the limit of 8192 bytes, or the run above would have had nothing
  // to fail on. Keep enough cards for that.
  EXPECT_GT(probe::read_file(pdf).size(), 8192u);
}

TEST_F(RunFaults, LongAes256PasswordIsCutAs127BytesWithAWarning) {
  // 126 ASCII bytes, then "é" (two bytes) across the 127-byte limit: the
  // reader cuts the typed password inside the "é", and so do we.
  const std::string user = std::string(126, 'p') + "é and more";
  std::string pdf = dir.file("aes.pdf");
  std::string deck = write_deck(dir, "deck.xml", "<pdf version=\"1.7\"/>");
  probe::command_result result = probe::run_deck_file(deck, pdf, "-a owner -u " + probe::shell_quote(user));
  EXPECT_EQ(result.status, 0) << result.output;
  // The 137 bytes are 126 for the "p"s, two for "é" and nine for " and more". The cut keeps the
  // "p"s and the first byte of "é".
  EXPECT_TRUE(
      has(result.output, "[WARN] PDF_begin_document: A password of 137 bytes is cut to its first 127 bytes"))
      << result.output;
  EXPECT_FALSE(has(result.output, "ppp")) << "the password is never shown:\n" << result.output;
  const std::string check = "qpdf --check --password=";
  // The full password opens the file because qpdf cuts it at the same place, and the 127 bytes
  // open it because they are exactly what was kept.
  for (const std::string &typed : {user, user.substr(0, 127), std::string("owner")})
    EXPECT_EQ(probe::run(check + probe::shell_quote(typed) + " " + probe::shell_quote(pdf)).status, 0)
        << typed;
  // With 126 bytes the half "é" is missing. If this opened the file, the cut would have been moved
  // back to a character boundary, and the two sides would disagree.
  for (const std::string &typed : {user.substr(0, 126), std::string("wrong")})
    EXPECT_NE(probe::run(check + probe::shell_quote(typed) + " " + probe::shell_quote(pdf)).status, 0)
        << typed;
}

TEST_F(RunFaults, ByteOrderMarkOfAPasswordFileIsNotPartOfThePassword) {
  const std::string user = dir.file("user.txt"), owner = dir.file("owner.txt");
  // The user file has a line end after the password and the owner file has none, so both endings
  // are covered. The expected passwords are "usér" and "own".
  std::ofstream(user, std::ios::binary) << "\xEF\xBB\xBFus\xC3\xA9r\r\n";
  std::ofstream(owner, std::ios::binary) << "\xEF\xBB\xBFown";
  std::string pdf = dir.file("bom.pdf");
  std::string deck = write_deck(dir, "deck.xml", "<pdf version=\"1.7\"/>");
  probe::command_result result = probe::run_deck_file(
      deck, pdf, "--user-password-file " + probe::shell_quote(user) + " --owner-password-file " + owner);
  EXPECT_EQ(result.status, 0) << result.output;
  const std::string check = "qpdf --check --password=";
  EXPECT_EQ(probe::run(check + probe::shell_quote("usér") + " " + probe::shell_quote(pdf)).status, 0);
  EXPECT_EQ(probe::run(check + "own " + probe::shell_quote(pdf)).status, 0);
  // Opening with the mark in front must fail; success would mean that its three bytes had become
  // part of the owner password.
  EXPECT_NE(probe::run(check + probe::shell_quote("\xEF\xBB\xBFown") + " " + probe::shell_quote(pdf)).status,
            0);
}
