// Whole documents written through the PDF_* operations and checked with qpdf
// and pdfinfo: structure, version, page boxes, information, encryption,
// reproducible bytes and safe output.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "pdf_tool_support.h"

using namespace pdf_test;
using namespace probe;

namespace {

// Writes a small document of `pages` pages with one filled square each.
void write_document(const std::string &path, const std::string &options, int pages = 1) {
  // The handle lives in this function, so the document object is gone on return and callers read
  // the finished file from disk.
  handle p;
  begin(p, path, options);
  PDF_set_info(p, "Creator", "Brunhaven Tavro-Quenel (test)");
  PDF_set_info(p, "Title", "Cartes à jouer");
  for (int i = 0; i < pages; ++i) {
    // The boxes differ in at least one edge so that swapped ones would show up; bleedbox alone
    // repeats the full 300 by 400 page. The fractions in trimbox show whether box values keep
    // their decimals.
    PDF_begin_page_ext(p, 300, 400,
                       "artbox {10 20 290 380} bleedbox {0 0 300 400} cropbox {5 5 295 395} "
                       "trimbox {1.5 2.25 298.5 397.75}");
    PDF_setcolor(p, "fill", "rgb", 0.2, 0.4, 0.6, 0);
    PDF_rect(p, 50, 50, 100, 100);
    PDF_fill(p);
    PDF_end_page_ext(p, "");
  }
  PDF_end_document(p, "");
}

// A substring search, not a whole-line match: a caller may pass part of a line, such as ":
// compressed; stream =". Squeezing first lets expected texts use single blanks where the tools pad
// their columns.
bool has_line(const std::string &output, const std::string &line) {
  return contains(squeeze(output), line);
}

// Pins the clock for the tests that use it, since the creation date goes into the file. GoogleTest
// builds a new fixture object for each test, so each one also starts with its own directory.
class PdfDocumentFile : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SOURCE_DATE_EPOCH", "1700000000", 1); }
  // The environment belongs to the whole process, so the value must go before tests outside this
  // fixture run. This also clears values that a test body has set itself.
  void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
  temp_dir dir;
};

}  // namespace

TEST_F(PdfDocumentFile, VersionPagesAndBoxesAsAsked) {
  for (std::string version : {"1.3", "1.4", "1.5"}) {
    SCOPED_TRACE(version);
    std::string path = dir.file("boxes-" + version + ".pdf");
    write_document(path, "compatibility " + version, 2);
    command_result check = run("qpdf --check " + shell_quote(path));
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_TRUE(has_line(check.output, "No syntax or stream encoding errors")) << check.output;
    // Eight characters hold the header: five for "%PDF-" and three for a version such as "1.4".
    EXPECT_EQ(read_file(path).substr(0, 8), "%PDF-" + version);
    command_result info = run("pdfinfo -box " + shell_quote(path));
    EXPECT_TRUE(has_line(info.output, "PDF version: " + version)) << info.output;
    EXPECT_TRUE(has_line(info.output, "Pages: 2")) << info.output;
    // No option sets this box. It comes from the 300 by 400 size passed to PDF_begin_page_ext.
    EXPECT_TRUE(has_line(info.output, "MediaBox: 0.00 0.00 300.00 400.00")) << info.output;
    EXPECT_TRUE(has_line(info.output, "CropBox: 5.00 5.00 295.00 395.00")) << info.output;
    EXPECT_TRUE(has_line(info.output, "BleedBox: 0.00 0.00 300.00 400.00")) << info.output;
    EXPECT_TRUE(has_line(info.output, "TrimBox: 1.50 2.25 298.50 397.75")) << info.output;
    EXPECT_TRUE(has_line(info.output, "ArtBox: 10.00 20.00 290.00 380.00")) << info.output;
  }
}

TEST_F(PdfDocumentFile, ObjectStreamsOnlyFor15) {
  // Object streams arrived with PDF 1.5, so a 1.4 file must not contain any. Comparing with
  // `packed` checks both directions: the xref listing must mention compressed objects for 1.5 and
  // must not for 1.4.
  for (auto [version, packed] : {std::pair{"1.4", false}, std::pair{"1.5", true}}) {
    std::string path = dir.file(std::string("objstm-") + version + ".pdf");
    write_document(path, std::string("compatibility ") + version, 3);
    command_result xref = run("qpdf --show-xref " + shell_quote(path));
    EXPECT_EQ(has_line(xref.output, ": compressed; stream ="), packed) << version << "\n" << xref.output;
  }
}

TEST_F(PdfDocumentFile, InformationEntriesIncludingCustomKeys) {
  std::string path = dir.file("info.pdf");
  // The entries are set while a page is open, so PDF_set_info has to work there as well as before
  // the first page, where write_document calls it.
  write_page(path, 100, 100, [&](PDF *p) {
    // The values mix encodings. "Zoé" and the euro sign are UTF-8, while Note holds the single
    // bytes C9 and E9, which are not valid UTF-8 there and must be taken as Latin-1 to come back
    // as "Été".
    const std::pair<const char *, const char *> entries[] = {{"Creator", "Brunhaven Tavro-Quenel (x)"},
                                                             {"Author", "Zoé"},
                                                             {"Title", "Deck € one"},
                                                             {"Subject", "Cards"},
                                                             {"Keywords", "a b"},
                                                             {"Copyright", "(c) me"},
                                                             {"Version", "1.2"},
                                                             {"Language", "fr"},
                                                             {"Note", "\xc9t\xe9 latin-1"}};
    for (auto [key, value] : entries) PDF_set_info(p, key, value);
  });
  command_result info = run("pdfinfo -custom " + shell_quote(path));
  // The last expected line is not among the entries set above: 1700000000 seconds after 1970 is 14
  // November 2023, 22:13:20 UTC, so it checks that the date follows SOURCE_DATE_EPOCH.
  for (std::string line : {"Creator: Brunhaven Tavro-Quenel (x)", "Author: Zoé", "Title: Deck € one",
                           "Subject: Cards", "Keywords: a b", "Copyright: (c) me", "Version: 1.2",
                           "Language: fr", "Note: Été latin-1", "CreationDate: Tue Nov 14 22:13:20 2023"})
    EXPECT_TRUE(has_line(info.output, line)) << line << "\n" << info.output;
}

TEST_F(PdfDocumentFile, SameInputGivesSameBytes) {
  write_document(dir.file("a.pdf"), "compatibility 1.4", 2);
  // The second file has another name on purpose: neither the path nor anything random, such as a
  // generated file identifier, may reach the bytes.
  write_document(dir.file("b.pdf"), "compatibility 1.4", 2);
  std::string a = read_file(dir.file("a.pdf"));
  // Stops here if nothing was read, because two empty strings would pass the comparison below.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, read_file(dir.file("b.pdf")));
}

// The expected numbers are kept as text because they are pasted into the lines searched for in
// qpdf's output.
struct encryption_case {
  const char *version;
  const char *expected_r;
  const char *expected_bits;
};

TEST_F(PdfDocumentFile, PasswordsEncryptByVersion) {
  // Version 1.3 is held to revision 2 with a 40-bit key; 1.4 and 1.5 share revision 3 with 128
  // bits.
  const encryption_case cases[] = {{"1.3", "2", "40"}, {"1.4", "3", "128"}, {"1.5", "3", "128"}};
  for (const encryption_case &c : cases) {
    SCOPED_TRACE(c.version);
    std::string path = dir.file(std::string("enc-") + c.version + ".pdf");
    std::string user = "us er{}";  // blanks and braces stay inside the password
    // In memory this is m\a}ster: one backslash and a closing brace without a partner. Both have a
    // meaning in option lists, so the password survives only if pdf_quote_option escapes them.
    std::string master = "m\\a}ster";
    write_document(path, std::string("compatibility ") + c.version + " masterpassword " +
                             pdf_quote_option(master) + " userpassword " + pdf_quote_option(user));
    // In these revisions the owner entry holds the user password encrypted under the owner
    // password, so qpdf can print the user password when given the master one. That proves both
    // were parsed and stored as meant.
    command_result shown =
        run("qpdf --show-encryption --password=" + shell_quote(master) + " " + shell_quote(path));
    EXPECT_TRUE(has_line(shown.output, "User password = " + user)) << shown.output;
    EXPECT_NE(run("pdfinfo " + shell_quote(path)).status, 0) << "opened without the user password";
    command_result as_user = run("pdfinfo -upw " + shell_quote(user) + " " + shell_quote(path));
    EXPECT_EQ(as_user.status, 0) << as_user.output;
    EXPECT_TRUE(has_line(as_user.output, "Encrypted: yes")) << as_user.output;
    EXPECT_TRUE(has_line(shown.output, std::string("R = ") + c.expected_r)) << shown.output;
    // The key length is read from the JSON form. The comma closes the number, so a longer number
    // starting with the same digits cannot match.
    command_result json =
        run("qpdf --json --json-key=encrypt --password=" + shell_quote(master) + " " + shell_quote(path));
    EXPECT_TRUE(has_line(json.output, std::string("\"bits\": ") + c.expected_bits + ",")) << json.output;
    EXPECT_EQ(run("pdfinfo -opw " + shell_quote(master) + " " + shell_quote(path)).status, 0);
    EXPECT_EQ(run("qpdf --check --password=" + shell_quote(master) + " " + shell_quote(path)).status, 0);
  }
}

TEST_F(PdfDocumentFile, Version17EncryptsWithAes256AndUtf8Passwords) {
  std::string path = dir.file("aes.pdf");
  std::string user = "Ωmega user";  // no PDFDocEncoding for the Greek letter: fine with AES-256
  std::string master = "mäster";
  write_document(path, "compatibility 1.7 masterpassword " + pdf_quote_option(master) + " userpassword " +
                           pdf_quote_option(user));
  EXPECT_EQ(read_file(path).substr(0, 8), "%PDF-1.7");
  // The bytes mode makes qpdf use the password as given, without trying other encodings, so a
  // match shows that the UTF-8 bytes themselves were used. Revision 6 does not let the owner
  // password reveal the user password, hence no "User password" line is checked; opening the file
  // as the user takes its place.
  command_result shown =
      run("qpdf --show-encryption --password-mode=bytes --password=" + shell_quote(master) + " " +
          shell_quote(path));
  EXPECT_TRUE(has_line(shown.output, "R = 6")) << shown.output;
  EXPECT_TRUE(has_line(shown.output, "stream encryption method: AESv3")) << shown.output;
  EXPECT_NE(run("pdfinfo " + shell_quote(path)).status, 0) << "opened without the user password";
  command_result as_user = run("pdfinfo -upw " + shell_quote(user) + " " + shell_quote(path));
  EXPECT_EQ(as_user.status, 0) << as_user.output;
  EXPECT_EQ(
      run("qpdf --check --password-mode=bytes --password=" + shell_quote(user) + " " + shell_quote(path))
          .status,
      0);
}

// The RC4 revisions take PDFDocEncoding bytes: what a reader makes of the
// typed password. Poppler uses the bytes it is given as they are.
TEST_F(PdfDocumentFile, Rc4PasswordsAreInPdfDocEncoding) {
  std::string path = dir.file("latin.pdf");
  std::string typed = "pässwörd€";
  // The nine characters become nine bytes: ä is E4, ö is F6 and the euro sign is A0 in
  // PDFDocEncoding. The UTF-8 form in `typed` takes thirteen, so the two cannot be confused.
  std::string pdfdoc = "p\xe4ssw\xf6rd\xa0";
  write_document(path, "compatibility 1.4 masterpassword {owner} userpassword " + pdf_quote_option(typed));
  command_result shown = run("qpdf --show-encryption --password=owner " + shell_quote(path));
  EXPECT_TRUE(has_line(shown.output, "User password = " + pdfdoc)) << shown.output;
  EXPECT_EQ(run("pdfinfo -upw " + shell_quote(pdfdoc) + " " + shell_quote(path)).status, 0);
  // The UTF-8 bytes must fail, or the file would have been keyed with the text as typed instead of
  // its converted form.
  EXPECT_NE(run("pdfinfo -upw " + shell_quote(typed) + " " + shell_quote(path)).status, 0);
}

TEST_F(PdfDocumentFile, Rc4PasswordWithoutPdfDocEncodingIsRefused) {
  for (std::string version : {"1.3", "1.4", "1.5"}) {
    SCOPED_TRACE(version);
    handle p;
    std::string options = "compatibility " + version + " masterpassword {Ωmega} userpassword {user}";
    // A password that cannot be converted throws, unlike a file that cannot be created, which
    // makes the same call return -1.
    EXPECT_THROW(PDF_begin_document(p, dir.file("refused.pdf").c_str(), 0, options.c_str()), pdf_error);
    EXPECT_EQ(PDF_get_errnum(p), PDF_ERR_OPTION);
    std::string message = PDF_get_errmsg(p);
    EXPECT_TRUE(contains(message, "PDFDocEncoding")) << message;
    // Searching for "mega" without the Greek letter also catches a message that shows the password
    // with that letter replaced or escaped.
    EXPECT_FALSE(contains(message, "mega")) << "the password is never shown: " << message;
  }
  EXPECT_TRUE(dir.entries().empty());
}

// A SOURCE_DATE_EPOCH that would give a malformed date is ignored with a
// warning; the date is then the current one.
TEST_F(PdfDocumentFile, UnusableSourceDateEpochGivesTheCurrentDate) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::string year = std::to_string(utc.tm_year + 1900);
  // In turn: empty, no digits, negative, digits followed by other characters, one second past the
  // end of 9999, and a number too large for 64 bits.
  for (const char *epoch : {"", "soon", "-5", "12e3", "253402300800", "99999999999999999999999"}) {
    SCOPED_TRACE(epoch);
    setenv("SOURCE_DATE_EPOCH", epoch, 1);
    std::string path = dir.file("dated.pdf");
    // Capturing starts before the document is written and ends before the checks, so that a
    // failure message is not swallowed. GoogleTest allows one stderr capture at a time, so each
    // round must finish its own.
    testing::internal::CaptureStderr();
    write_document(path, "");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(
        contains(log, "[WARN] PDF_end_document: SOURCE_DATE_EPOCH '" + std::string(epoch) +
                          "' is not a number of seconds from 1970 to 9999; the current time is used."))
        << log;
    std::string bytes = read_file(path);
    std::size_t at = bytes.find("/CreationDate (D:");
    // Must stop the test: npos + 15 wraps round to 14, and the code below would then cut its date
    // from the file header.
    ASSERT_NE(at, std::string::npos);
    // Fifteen characters, "/CreationDate (", are skipped. The next eighteen are "D:", fourteen
    // digits from year to second, "Z" and ")", which puts the year at 2 to 5 and "Z)" at 16.
    std::string date = bytes.substr(at + 15, 18);
    EXPECT_EQ(date.substr(0, 6), "D:" + year) << date;
    EXPECT_EQ(date.substr(16, 2), "Z)") << date;
  }
  // One less than the smallest number refused in the loop, so the two together fix the limit
  // exactly.
  setenv("SOURCE_DATE_EPOCH", "253402300799", 1);  // the last second of 9999
  write_document(dir.file("last.pdf"), "");
  EXPECT_TRUE(contains(read_file(dir.file("last.pdf")), "/CreationDate (D:99991231235959Z)"));
}

TEST_F(PdfDocumentFile, FailedDocumentLeavesNoFileAndKeepsTheOldOne) {
  std::string path = dir.file("kept.pdf");
  { std::ofstream(path) << "older file"; }
  {
    // The inner block matters: leaving it destroys the handle with the document still open, and
    // the directory is checked after that.
    handle p;
    begin(p, path);
    PDF_begin_page_ext(p, 100, 100, "");
    EXPECT_THROW(PDF_setfont(p, 7, 10), pdf_error);
  }  // deleted without PDF_end_document
  EXPECT_EQ(read_file(path), "older file");
  // The listing shows that no temporary file stays beside the old one.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"kept.pdf"});

  std::string fresh = dir.file("fresh.pdf");
  {
    handle p;
    begin(p, fresh);
    EXPECT_THROW(PDF_end_document(p, ""), pdf_error);  // a document without pages is refused
  }
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"kept.pdf"});
}

TEST_F(PdfDocumentFile, CompletedDocumentReplacesTheOldOne) {
  std::string path = dir.file("replaced.pdf");
  { std::ofstream(path) << "older file"; }
  write_document(path, "");
  EXPECT_EQ(read_file(path).substr(0, 5), "%PDF-");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"replaced.pdf"});
}

// Finished pages leave memory for a spill file that is never visible in the
// output's directory, and every page reads back with its own content, in
// each version and encrypted.
TEST_F(PdfDocumentFile, ManyPagesReadBackEachWithItsOwnContent) {
  for (std::string options :
       {"compatibility 1.4", "compatibility 1.5", "compatibility 1.3 masterpassword m"}) {
    SCOPED_TRACE(options);
    // Removes the previous round's result. Otherwise the count taken after page 20 would find that
    // file as well as the temporary one.
    std::filesystem::remove(dir.file("pages.pdf"));
    std::string path = dir.file("pages.pdf");
    handle p;
    begin(p, path, options);
    int font = PDF_load_font(p, "Helvetica", 0, "host", "");
    for (int i = 1; i <= 40; ++i) {
      PDF_begin_page_ext(p, 200, 200, "");
      PDF_setfont(p, font, 12);
      PDF_fit_textline(p, ("page-" + std::to_string(i)).c_str(), 0, 20, 100, "");
      PDF_end_page_ext(p, "");
      if (i == 20) {
        EXPECT_EQ(dir.entries().size(), 1u);  // the temporary output file alone
      }
    }
    PDF_end_document(p, "");
    // The handle is still alive here, so the final name must be in place once PDF_end_document
    // returns, not when the handle is destroyed. The encrypted variant sets no user password, so
    // the tools below open it without one.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"pages.pdf"});
    EXPECT_EQ(run("qpdf --check " + shell_quote(path)).status, 0);
    for (int page : {1, 17, 40}) {
      std::string number = std::to_string(page);
      command_result text = run("pdftotext -f " + number + " -l " + number + " " + shell_quote(path) + " -");
      // Comparing the whole first line keeps "page-1" from matching "page-17", which a substring
      // search would accept.
      EXPECT_EQ(text.output.substr(0, text.output.find('\n')), "page-" + number) << text.output;
    }
  }
}

// Pages whose content repeats an earlier page's, next to it or further
// back, each read back with their own text.
TEST_F(PdfDocumentFile, RepeatedPageContentsReadBackOnTheirOwnPages) {
  // "alpha" returns after a gap on pages 3 and 6 and directly after itself on page 7; "beta"
  // returns on page 4. If repeated content is shared, a wrong link shows up as another page's
  // word.
  const std::vector<std::string> texts = {"alpha", "beta", "alpha", "beta", "gamma", "alpha", "alpha"};
  std::string path = dir.file("repeated.pdf");
  handle p;
  begin(p, path);
  int font = PDF_load_font(p, "Helvetica", 0, "host", "");
  for (const std::string &text : texts) {
    PDF_begin_page_ext(p, 200, 200, "");
    PDF_setfont(p, font, 12);
    PDF_fit_textline(p, text.c_str(), 0, 20, 100, "");
    PDF_end_page_ext(p, "");
  }
  PDF_end_document(p, "");
  command_result check = run("qpdf --check " + shell_quote(path));
  EXPECT_EQ(check.status, 0) << check.output;
  for (std::size_t page = 1; page <= texts.size(); ++page) {
    std::string number = std::to_string(page);
    command_result text = run("pdftotext -f " + number + " -l " + number + " " + shell_quote(path) + " -");
    EXPECT_EQ(text.output.substr(0, text.output.find('\n')), texts[page - 1]) << "page " << page;
  }
}

TEST(PdfDocument, UncreatableFileGivesMinusOne) {
  temp_dir dir;
  // Declared after `dir` and so destroyed first, which ends the unfinished document below while
  // the directory object still exists.
  handle p;
  EXPECT_EQ(PDF_begin_document(p, dir.file("missing/x.pdf").c_str(), 0, ""), -1);
  EXPECT_EQ(std::string(PDF_get_apiname(p)), "PDF_begin_document");
  EXPECT_NE(std::string(PDF_get_errmsg(p)).find("missing/x.pdf"), std::string::npos);
  // The handle stays usable for another document.
  begin(p, dir.file("ok.pdf"));
}

namespace {

// The digest of a page with a square of `grey` drawn at `x`, and, when
// `again`, the same square drawn twice.
uint64_t square_page_digest(const std::string &path, double grey, double x, bool again = false) {
  handle p;
  begin(p, path);
  PDF_begin_page_ext(p, 300, 400, "");
  // Taken before any drawing, as the value that the digest after drawing must differ from.
  uint64_t empty = PDF_page_content_digest(p);
  for (int i = 0; i < (again ? 2 : 1); ++i) {
    PDF_setcolor(p, "fill", "gray", grey, 0, 0, 0);
    PDF_rect(p, x, 50, 100, 100);
    PDF_fill(p);
  }
  // Has to come before PDF_end_page_ext, since asking for the digest without an open page is an
  // error.
  uint64_t digest = PDF_page_content_digest(p);
  EXPECT_NE(digest, empty) << "drawing changes the digest";
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  return digest;
}

TEST(PageContentDigest, SameDrawingSameDigestOtherwiseAnother) {
  temp_dir dir;
  const std::string path = dir.file("d.pdf");
  uint64_t base = square_page_digest(path, 0.5, 50);
  // Each call uses a new handle and document, so equality shows that the digest depends on the
  // drawing and not on the object that made it.
  EXPECT_EQ(square_page_digest(path, 0.5, 50), base);
  EXPECT_NE(square_page_digest(path, 0.25, 50), base);
  EXPECT_NE(square_page_digest(path, 0.5, 51), base);
  // Painting the same opaque square twice looks no different, yet the digest changes: it follows
  // the operations, not the visible result.
  EXPECT_NE(square_page_digest(path, 0.5, 50, true), base);
}

TEST(PageContentDigest, OutsideAPageIsAKitError) {
  temp_dir dir;
  handle p;
  begin(p, dir.file("d.pdf"));
  EXPECT_THROW(PDF_page_content_digest(p), pdf_error);
  EXPECT_STREQ(PDF_get_apiname(p), "PDF_page_content_digest");
}

}  // namespace
