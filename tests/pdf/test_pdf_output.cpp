// The output file of a document: a failed write is a kit error that leaves
// the old file, symbolic links are followed, devices and FIFOs are written
// straight into, modes are kept, temporary names stay short, and a signal
// removes the temporary file. Faults that need root (a device node) skip
// when they cannot be set up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "pdf_tool_support.h"

using namespace pdf_test;
using namespace probe;

namespace {

// One page and an information entry of `note_size` bytes, which makes the
// file at least that big (information strings are not compressed).
void write_pages(PDF *p, std::size_t note_size = 0) {
  std::string note;
  for (std::size_t i = 0; i < note_size; ++i) note += static_cast<char>('a' + (i * 7919) % 26);
  if (!note.empty()) PDF_set_info(p, "Note", note.c_str());
  PDF_begin_page_ext(p, 100, 100, "");
  PDF_rect(p, 10, 10, 50, 50);
  PDF_fill(p);
  PDF_end_page_ext(p, "");
}

// Writes a whole document to `path`; true when PDF_end_document succeeded.
bool write_document(const std::string &path, std::size_t note_size = 0) {
  handle p;
  if (PDF_begin_document(p, path.c_str(), 0, "") != 1) return false;
  write_pages(p, note_size);
  try {
    PDF_end_document(p, "");
  } catch (const pdf_error &) {
    return false;
  }
  return true;
}

bool is_pdf(const std::string &path) {
  return read_file(path).substr(0, 5) == "%PDF-" && run("qpdf --check " + shell_quote(path)).status == 0;
}

mode_t mode_of(const std::string &path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// Runs `body` in a child process and returns its wait status.
template <typename Body>
int in_child(Body body) {
  pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

class PdfOutputFile : public ::testing::Test {
 protected:
  temp_dir dir;
};

// `count` pages, each with its own text so that no two compress alike.
void write_distinct_pages(PDF *p, int count) {
  int font = PDF_load_font(p, "Helvetica", 0, "host", "");
  for (int i = 0; i < count; ++i) {
    PDF_begin_page_ext(p, 200, 200, "");
    PDF_setfont(p, font, 10);
    for (int line = 0; line < 8; ++line)
      PDF_fit_textline(p, ("page " + std::to_string(i * 8 + line)).c_str(), 0, 10, 10 + 20 * line, "");
    PDF_end_page_ext(p, "");
  }
}

}  // namespace

// A file size limit, with SIGXFSZ ignored, makes write(2) fail with EFBIG as
// a full disk makes it fail with ENOSPC. Finished pages' content goes to a
// spill file beside the output, compressed by a worker while the next pages
// are drawn, so the limit may be met there: mid-document, a later page or the
// end of the document fails with the reason.
TEST_F(PdfOutputFile, FullDiskIsAKitErrorAndKeepsTheOldFile) {
  struct full_disk_case {
    std::size_t limit;
    int distinct_pages;  // 0: one page and a large information entry
    const char *reason;
  };
  std::string path = dir.file("out.pdf");
  { std::ofstream(path) << "older file"; }
  for (const full_disk_case &c : std::initializer_list<full_disk_case>{
           {0, 0, "File too large"},
           {4096, 0, "File too large"},
           {40000, 0, "File too large"},
           {20000, 2000, "Cannot keep page content beside the output: File too large"}}) {
    SCOPED_TRACE(testing::Message() << c.limit << " bytes, " << c.distinct_pages << " pages");
    int status = in_child([&] {
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit size_limit = {c.limit, c.limit};
      if (setrlimit(RLIMIT_FSIZE, &size_limit) != 0) return 2;
      handle p;
      if (PDF_begin_document(p, path.c_str(), 0, "") != 1) return 3;
      try {
        if (c.distinct_pages > 0)
          write_distinct_pages(p, c.distinct_pages);
        else
          write_pages(p, 100000);
        PDF_end_document(p, "");
      } catch (const pdf_error &) {
        bool reason = contains(PDF_get_errmsg(p), c.reason);
        return PDF_get_errnum(p) == PDF_ERR_IO && reason ? 0 : 4;
      }
      return 5;  // reported as written
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file(path), "older file");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.pdf"});
  }
}

// A document dropped while its last pages are still being compressed stops
// the worker and leaves no file.
TEST_F(PdfOutputFile, DocumentDroppedWithPagesInFlightLeavesNothing) {
  {
    handle p;
    begin(p, dir.file("dropped.pdf"));
    write_distinct_pages(p, 50);
  }
  EXPECT_TRUE(dir.entries().empty());
}

TEST_F(PdfOutputFile, SymbolicLinkIsFollowedAndKept) {
  std::filesystem::create_directory(dir.file("real"));
  std::string target = dir.file("real/deck.pdf");
  { std::ofstream(target) << "older file"; }
  std::filesystem::create_symlink("real/deck.pdf", dir.file("link.pdf"));
  std::filesystem::create_symlink("link.pdf", dir.file("chain.pdf"));
  std::filesystem::create_symlink("real/new.pdf", dir.file("dangling.pdf"));
  for (const char *name : {"link.pdf", "chain.pdf"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(write_document(dir.file(name)));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(name)));
    EXPECT_TRUE(is_pdf(target));
  }
  ASSERT_TRUE(write_document(dir.file("dangling.pdf")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling.pdf")));
  EXPECT_TRUE(is_pdf(dir.file("real/new.pdf")));
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"chain.pdf", "dangling.pdf", "link.pdf", "real"}));

  std::filesystem::create_symlink("loop-b.pdf", dir.file("loop-a.pdf"));
  std::filesystem::create_symlink("loop-a.pdf", dir.file("loop-b.pdf"));
  handle p;
  EXPECT_EQ(PDF_begin_document(p, dir.file("loop-a.pdf").c_str(), 0, ""), -1);
  EXPECT_TRUE(contains(PDF_get_errmsg(p), "Too many levels of symbolic links")) << PDF_get_errmsg(p);
}

TEST_F(PdfOutputFile, FifoIsWrittenStraightInto) {
  std::string fifo = dir.file("pipe.pdf");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::string received;
  std::thread reader([&] { received = read_file(fifo); });
  bool written = write_document(fifo);
  reader.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(received.substr(0, 5), "%PDF-");
  EXPECT_NE(received.find("%%EOF"), std::string::npos);
  struct stat status {};
  ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"pipe.pdf"});
}

TEST_F(PdfOutputFile, DeviceIsWrittenStraightInto) {
  // A node of the null device made here, so the test never touches /dev.
  std::string device = dir.file("null.pdf");
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "cannot make a device node";
  EXPECT_TRUE(write_document(device));
  struct stat status {};
  ASSERT_EQ(lstat(device.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"null.pdf"});
}

TEST_F(PdfOutputFile, ModeOfAnOldFileIsKeptAndANewOneFollowsTheUmask) {
  std::string old_file = dir.file("private.pdf");
  { std::ofstream(old_file) << "older file"; }
  chmod(old_file.c_str(), 0600);
  ASSERT_TRUE(write_document(old_file));
  EXPECT_EQ(mode_of(old_file), 0600u);

  for (mode_t mask : {mode_t{022}, mode_t{027}}) {
    mode_t previous = umask(mask);
    std::string fresh = dir.file("fresh-" + std::to_string(mask) + ".pdf");
    bool written = write_document(fresh);
    umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(mode_of(fresh), 0666u & ~mask);
  }
}

TEST_F(PdfOutputFile, LongestNameFitsBesideItsTemporaryFile) {
  std::string name(255 - 4, 'n');
  std::string path = dir.file(name + ".pdf");
  ASSERT_TRUE(write_document(path)) << "the temporary name must not be longer than the target's";
  EXPECT_TRUE(is_pdf(path));
}

TEST_F(PdfOutputFile, DirectoryTargetIsRefusedAtOnce) {
  std::string target = dir.file("a-directory");
  std::filesystem::create_directory(target);
  handle p;
  EXPECT_EQ(PDF_begin_document(p, target.c_str(), 0, ""), -1);
  EXPECT_STREQ(PDF_get_apiname(p), "PDF_begin_document");
  EXPECT_TRUE(contains(PDF_get_errmsg(p), "Is a directory")) << PDF_get_errmsg(p);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"a-directory"});
  EXPECT_TRUE(std::filesystem::is_empty(target));
}

TEST_F(PdfOutputFile, OpenedOutputIsUsedByTheDocument) {
  std::string path = dir.file("early.pdf");
  {
    handle p;
    EXPECT_EQ(PDF_open_output(p, dir.file("missing/x.pdf").c_str(), 0), -1);
    EXPECT_STREQ(PDF_get_apiname(p), "PDF_open_output");
    EXPECT_TRUE(contains(PDF_get_errmsg(p), "No such file or directory")) << PDF_get_errmsg(p);
    ASSERT_EQ(PDF_open_output(p, path.c_str(), 0), 1);
    EXPECT_EQ(dir.entries().size(), 1u) << "the temporary file exists from the start";
    ASSERT_EQ(PDF_begin_document(p, path.c_str(), 0, ""), 1);
    write_pages(p);
    PDF_end_document(p, "");
  }
  EXPECT_TRUE(is_pdf(path));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"early.pdf"});
  {
    handle p;
    ASSERT_EQ(PDF_open_output(p, dir.file("abandoned.pdf").c_str(), 0), 1);
  }  // deleted before any document
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"early.pdf"});
}

// Sent to the process as a whole, the signal reaches the drawing thread
// even while the page worker runs.
TEST_F(PdfOutputFile, SignalRemovesTheTemporaryFileAndEndsTheProcess) {
  for (auto [signal_number, to_process] :
       {std::pair{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGINT, true}, {SIGTERM, true}}) {
    SCOPED_TRACE(testing::Message() << signal_number << (to_process ? " to the process" : " raised"));
    std::string path = dir.file("signalled.pdf");
    { std::ofstream(path) << "older file"; }
    int status = in_child([&] {
      handle p;
      if (PDF_begin_document(p, path.c_str(), 0, "") != 1) return 3;
      if (to_process) {
        write_distinct_pages(p, 20);
        kill(getpid(), signal_number);
        pause();
      } else {
        write_pages(p);
        raise(signal_number);
      }
      return 4;  // survived the signal
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(read_file(path), "older file");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"signalled.pdf"});
  }
}

TEST_F(PdfOutputFile, IgnoredSignalStaysIgnored) {
  std::string path = dir.file("nohup.pdf");
  int status = in_child([&] {
    signal(SIGHUP, SIG_IGN);
    handle p;
    if (PDF_begin_document(p, path.c_str(), 0, "") != 1) return 3;
    write_pages(p);
    raise(SIGHUP);
    PDF_end_document(p, "");
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(is_pdf(path));
}
