// Logger: line format, threshold, outputs and their fallbacks, module filter
// and file rotation.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ylog.h"

// Drives the logger through its public calls and checks what comes out: the returned 0 or 1, the
// text on stderr, the lines handed to a callback or an observer, or the files left in a temporary
// directory. The logger's state belongs to the process, so tests choose outputs, threshold and
// size limit themselves and the fixture resets them afterwards. message_of takes off the time
// stamp, which changes from run to run, so that the rest of a line can be compared exactly. The
// module name defined here is the one YLOG_SAY puts into its lines, which the format test relies
// on.
#define YLOG_MODULE_NAME "ytest"

namespace {

// Filled by capture and emptied in SetUp, so a count of lines covers the running test alone. The
// strings are copies and stay readable after the callback has returned.
std::vector<std::string> captured;
void capture(const char *line) {
  captured.push_back(line);
}

// Every test leaves the logger in its initial state.
class Ylog : public testing::Test {
 protected:
  void SetUp() override { captured.clear(); }
  void TearDown() override {
    // ylog_init reads this variable, so a list left set by one test would filter the modules of
    // the next.
    unsetenv("YLOG_MODULES");
    ylog_reset(YLOG_WARN);
  }
};

// True when `text` has the shape of `pattern`, where each '9' stands for
// one digit and every other character for itself.
bool has_shape(const std::string &text, const std::string &pattern) {
  // Equal lengths keep pattern[i] within bounds for the whole loop.
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); i++) {
    // isdigit is undefined for negative values, and a char above 0x7F can be negative, hence the
    // cast.
    bool ok = pattern[i] == '9' ? isdigit(static_cast<unsigned char>(text[i])) != 0 : text[i] == pattern[i];
    if (!ok) return false;
  }
  return true;
}

// The message of a finished line: after the date, the time and one space,
// up to the closing line feed.
std::string message_of(const std::string &line) {
  const std::string stamp = "9999-99-99 99:99:99 ";
  // The stamp takes 20 characters, so the length is tested before substr and back() look at the
  // line. A message may be empty: 20 characters and a line feed pass.
  bool stamped =
      line.size() > stamp.size() && has_shape(line.substr(0, stamp.size()), stamp) && line.back() == '\n';
  // The length leaves out the stamp and the line feed: a line of 23 characters has a message of 23
  // - 20 - 1 = 2. A malformed line comes back whole inside the marker, so the caller's comparison
  // fails and shows it.
  return stamped ? line.substr(stamp.size(), line.size() - stamp.size() - 1) : "<unstamped: " + line + ">";
}

// run.log-YYYYMMDD-HHMMSS-N
bool is_rotation_name(const std::string &name) {
  const std::string stamp = "run.log-99999999-999999-";
  // With <= a name that ends right after the stamp is refused: the number at the end needs at
  // least one digit.
  if (name.size() <= stamp.size() || !has_shape(name.substr(0, stamp.size()), stamp)) return false;
  return name.find_first_not_of("0123456789", stamp.size()) == std::string::npos;
}

std::string read_file(const std::string &path) {
  // A file that cannot be opened also reads as "", so a test expecting an empty run.log needs the
  // count of files beside it to know that the file exists.
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Entries come in whatever order readdir gives them, so callers count them or look at the names.
// Those starting with a dot are left out, "." and ".." among them, and a directory that cannot be
// opened gives an empty list.
std::vector<std::string> files_in(const std::string &dir) {
  std::vector<std::string> names;
  DIR *d = opendir(dir.c_str());
  while (dirent *entry = d ? readdir(d) : nullptr) {
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  }
  if (d) closedir(d);
  return names;
}

struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/ylog_test_XXXXXX";
    path = mkdtemp(name) ? name : "";
  }
  ~TempDir() {
    // rmdir removes empty directories only, so the files go first.
    for (const std::string &name : files_in(path)) unlink((path + "/" + name).c_str());
    rmdir(path.c_str());
  }
};

TEST_F(Ylog, InitialStateWritesWarnAndAboveToStderr) {
  struct Case {
    unsigned level;
    int written;
  };
  for (Case c : {Case{YLOG_DEBUG, 0}, Case{YLOG_INFO, 0}, Case{YLOG_NOTE, 0}, Case{YLOG_WARN, 1},
                 Case{YLOG_ERR, 1}, Case{YLOG_CRIT, 1}}) {
    // Capturing starts anew for each case, so the text of one level cannot count for the next.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ylog_write(c.level, "conf", 3, "f", "m"), c.written);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.empty(), c.written == 0) << c.level << ": " << err;
    if (c.written) {
      // An opening parenthesis as first character shows that no program name stands before the
      // module.
      EXPECT_EQ(message_of(err).substr(0, 1), "(") << err;
    }
  }
}

TEST_F(Ylog, CountsMessagesAtOrAboveALevelWhateverTheThreshold) {
  ylog_set_level(YLOG_CRIT);  // nothing below CRIT is written, yet everything is counted
  // The counts may already hold messages from earlier tests, so differences are compared. Of the
  // four messages, WARN and ERR count at WARN or above, which makes 2; INFO makes it 3, and DEBUG
  // is in neither.
  unsigned long warnings = ylog_count(YLOG_WARN), infos = ylog_count(YLOG_INFO);
  testing::internal::CaptureStderr();
  ylog_write(YLOG_DEBUG, "conf", 1, "f", "d");
  ylog_write(YLOG_INFO, "conf", 1, "f", "i");
  ylog_write(YLOG_WARN, "conf", 1, "f", "w");
  ylog_write(YLOG_ERR, "conf", 1, "f", "e");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ylog_count(YLOG_WARN) - warnings, 2u);
  EXPECT_EQ(ylog_count(YLOG_INFO) - infos, 3u);
}

TEST_F(Ylog, LineFormatNamesModuleLineLevelAndFunction) {
  testing::internal::CaptureStderr();
  ylog_write(YLOG_ERR, "ysax", 247, "_ysax_parse", "Bad end");
  constexpr ylog_message kEmptyFont = {YLOG_WARN, "Empty font declaration [line %d]."};
  // YLOG_SAY reports the line it stands on, so the call must stay directly below this one. Even a
  // comment put between them would make the expected number wrong.
  int line = __LINE__ + 1;
  YLOG_SAY("tq_read_conf", kEmptyFont, 12);
  std::string err = testing::internal::GetCapturedStderr();
  // Both messages are in one captured text; the first line feed ends the first of them.
  size_t split = err.find('\n') + 1;
  EXPECT_EQ(message_of(err.substr(0, split)), "(ysax|247)[ERR] _ysax_parse: Bad end");
  EXPECT_EQ(message_of(err.substr(split)),
            "(ytest|" + std::to_string(line) + ")[WARN] tq_read_conf: Empty font declaration [line 12].");
}

TEST_F(Ylog, CallerTextIsNeverUsedAsAFormat) {
  ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
  ylog_set_callback(capture);
  const char *outside = "100% %s %n %d";
  ylog_write(YLOG_WARN, "conf", 1, "f", "%s", outside);
  // A null module, function and format are written as empty text, which leaves just the
  // punctuation, the line number and the level.
  ylog_write(YLOG_WARN, nullptr, 2, nullptr, nullptr);
  ASSERT_EQ(captured.size(), 2u);
  EXPECT_EQ(message_of(captured[0]), "(conf|1)[WARN] f: 100% %s %n %d");
  EXPECT_EQ(message_of(captured[1]), "(|2)[WARN] : ");
}

TEST_F(Ylog, LongMessagesAreCutButKeepTheirLineFeed) {
  ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
  ylog_set_callback(capture);
  std::string long_text(6000, 'x');
  ylog_write(YLOG_WARN, "conf", 1, "f", "%s", long_text.c_str());
  ASSERT_EQ(captured.size(), 1u);
  // The limit covers the whole line with stamp and prefix: 4095 characters, the line feed at index
  // 4094 and the last kept 'x' at 4093.
  EXPECT_EQ(captured[0].size(), 4095u);
  EXPECT_EQ(captured[0].back(), '\n');
  EXPECT_EQ(captured[0][4093], 'x');
}

TEST_F(Ylog, LineBreaksInTheTextAreShownEscapedOnOneLine) {
  ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
  ylog_set_callback(capture);
  ylog_write(YLOG_WARN, "conf", 1, "f", "cell '%s'", "two\nlines\r\nand\rmore");
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_EQ(message_of(captured[0]), "(conf|1)[WARN] f: cell 'two\\nlines\\r\\nand\\rmore'");
  // The first raw line feed is also the last character, so none is left inside the text.
  EXPECT_EQ(captured[0].find('\n'), captured[0].size() - 1);
}

TEST_F(Ylog, AnEscapeIsNeverCutInHalf) {
  ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
  ylog_set_callback(capture);
  // Each break is written as two characters, so 3000 of them need 6000 and run past the line
  // limit.
  std::string breaks(3000, '\n');
  ylog_write(YLOG_WARN, "conf", 1, "f", "%s", breaks.c_str());
  ASSERT_EQ(captured.size(), 1u);
  std::string message = message_of(captured[0]);
  std::string escapes = message.substr(message.find(": ") + 2);
  // Whole escapes are two characters long, so an odd length would mean a backslash left without
  // its letter. The next check takes "\\n" as a set of two characters, not as a sequence.
  EXPECT_EQ(escapes.size() % 2, 0u);
  EXPECT_EQ(escapes.find_first_not_of("\\n"), std::string::npos);
  EXPECT_EQ(captured[0].back(), '\n');
}

TEST_F(Ylog, ThresholdAndProgramName) {
  ylog_init(YLOG_CALLBACK, nullptr, "/usr/bin/tavroquenel", 0);
  ylog_set_callback(capture);
  // The initial threshold is WARN, so INFO returns 0. The single captured line further down shows
  // that it did not reach the callback either.
  EXPECT_EQ(ylog_write(YLOG_INFO, "conf", 1, "f", "hidden"), 0);
  ylog_set_level(YLOG_DEBUG);
  EXPECT_EQ(ylog_write(YLOG_DEBUG, "conf", 1, "f", "shown"), 1);
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_EQ(message_of(captured[0]), "tavroquenel(conf|1)[DEBUG] f: shown");
}

TEST_F(Ylog, ProgramNameIsTheLastPathComponent) {
  struct Case {
    const char *program, *prefix;
  };
  // With nothing after the last slash, as in "dir/", the whole text is kept. An empty name gives
  // no prefix at all.
  for (Case c : {Case{"a/b/prog", "prog("}, Case{"prog", "prog("}, Case{"dir/", "dir/("}, Case{"", "("}}) {
    ylog_init(YLOG_CALLBACK, nullptr, c.program, 0);
    ylog_set_callback(capture);
    captured.clear();
    ylog_write(YLOG_WARN, "m", 1, "f", "x");
    ASSERT_EQ(captured.size(), 1u);
    // rfind with position 0 can match at the start only, so this asks whether the message begins
    // with the prefix.
    EXPECT_EQ(message_of(captured[0]).rfind(c.prefix, 0), 0u) << c.program << ": " << captured[0];
  }
}

TEST_F(Ylog, MissingCallbackOrFileFallsBackToStderr) {
  ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ylog_write(YLOG_WARN, "m", 1, "f", "to stderr"), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("to stderr"), std::string::npos);

  // ylog_init itself reports the file it cannot open, so capturing has to start before it.
  testing::internal::CaptureStderr();
  ylog_init(YLOG_FILE, "/nonexistent-dir/x.log", nullptr, 0);
  EXPECT_EQ(ylog_write(YLOG_WARN, "m", 1, "f", "after"), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("(ylog|"), std::string::npos) << err;
  EXPECT_NE(err.find("[ERR] ylog_init: Problem with file '/nonexistent-dir/x.log'\n"), std::string::npos)
      << err;
  EXPECT_NE(err.find("after"), std::string::npos) << err;
}

TEST_F(Ylog, FailedFileWriteSwitchesToStderrAndReturnsZero) {
  // Writes to /dev/full fail as if the disk were full, which gives a write error without filling
  // one. Systems without the device skip the test.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not available";
  ylog_init(YLOG_FILE, "/dev/full", nullptr, 0);
  testing::internal::CaptureStderr();
  // The message that hits the error returns 0; the next one already goes to stderr and returns 1.
  EXPECT_EQ(ylog_write(YLOG_WARN, "m", 1, "f", "lost"), 0);
  EXPECT_EQ(ylog_write(YLOG_WARN, "m", 1, "f", "next"), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[ERR] ylog_write: Problem to write log to file '/dev/full'\n"), std::string::npos)
      << err;
  EXPECT_NE(err.find("next"), std::string::npos) << err;
}

TEST_F(Ylog, SyslogOnlyWritesNothingElse) {
  ylog_init(YLOG_SYSLOG, nullptr, "prog", 0);
  ylog_set_ident("tavroquenel-test");
  testing::internal::CaptureStderr();
  EXPECT_EQ(ylog_write(YLOG_WARN, "m", 1, "f", "to syslog"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // Outputs are flags and can be combined: the same kind of message now has to show up on stderr
  // as well.
  ylog_init(YLOG_SYSLOG | YLOG_STDERR, nullptr, nullptr, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ylog_write(YLOG_WARN, "m", 1, "f", "both"), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("both"), std::string::npos);
}

TEST_F(Ylog, ModuleFilter) {
  struct Case {
    const char *modules;
    int ydom, ysax;
  };
  // Comma, space, colon and semicolon separate names, and an empty list enables both modules. A
  // name has to end where the list entry ends, so "ydomx" does not enable ydom; text in front of
  // it does not matter, so "xydom" does.
  const Case cases[] = {
      {"ysax", 0, 1},  {"ydom,ysax", 1, 1},  {"ydom ysax", 1, 1}, {"ydomx", 0, 0},
      {"xydom", 1, 0}, {"ydom:ysax;", 1, 1}, {"", 1, 1},
  };
  for (const Case &c : cases) {
    setenv("YLOG_MODULES", c.modules, 1);
    // The list is taken over by ylog_init, so each new value needs another call.
    ylog_init(YLOG_STDERR, nullptr, nullptr, 0);
    EXPECT_EQ(ylog_module_enabled("ydom"), c.ydom) << c.modules;
    EXPECT_EQ(ylog_module_enabled("ysax"), c.ysax) << c.modules;
    EXPECT_EQ(ylog_module_enabled(nullptr), 1);
  }
  unsetenv("YLOG_MODULES");
  ylog_init(YLOG_STDERR, nullptr, nullptr, 0);
  EXPECT_EQ(ylog_module_enabled("ydom"), 1);
}

TEST_F(Ylog, ResetForgetsTheModuleList) {
  setenv("YLOG_MODULES", "ysax", 1);
  ylog_init(YLOG_STDERR, nullptr, nullptr, 0);
  EXPECT_EQ(ylog_module_enabled("ydom"), 0);
  // The variable is still set here, so ydom can be enabled again only if the reset drops the
  // stored list without reading the environment.
  ylog_reset(YLOG_WARN);
  EXPECT_EQ(ylog_module_enabled("ydom"), 1);
}

// Rotation size after ylog_set_max_size, read back through a log file that
// holds `existing` bytes before one short message is written.
bool rotates(unsigned max_size, size_t existing) {
  TempDir dir;
  std::string path = dir.path + "/run.log";
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the logger opens it.
  std::ofstream(path) << std::string(existing, 'o');
  ylog_init(YLOG_FILE, path.c_str(), nullptr, 0);
  ylog_set_max_size(max_size);
  ylog_write(YLOG_WARN, "m", 1, "f", "x");
  // After a rotation there are two files, the one moved aside and a new run.log.
  bool rotated = files_in(dir.path).size() == 2;
  // One test calls this function several times and TearDown runs after the last call, so the reset
  // has to happen here.
  ylog_reset(YLOG_WARN);
  return rotated;
}

TEST_F(Ylog, MaxSizeHasAFloorAndZeroDisablesRotation) {
  // A limit of 1 acts like 102400. The message adds 37 bytes, so 102300 grows to 102337 and stays,
  // while 102400 goes over. A limit of 0 leaves even 600000 bytes in place.
  EXPECT_FALSE(rotates(1, 102300));
  EXPECT_TRUE(rotates(1, 102400));
  EXPECT_FALSE(rotates(102400, 102300));
  EXPECT_TRUE(rotates(102400, 102400));
  EXPECT_FALSE(rotates(0, 600000));
  EXPECT_TRUE(rotates(200000, 200000));
}

TEST_F(Ylog, RotationMovesTheFullFileAsideAndStartsAnEmptyOne) {
  TempDir dir;
  std::string path = dir.path + "/run.log";
  std::string old_lines(102400, 'o');
  std::ofstream(path) << old_lines;
  // The last argument is the size limit; 1 is below the floor, so the file is filled to 102400
  // bytes.
  ylog_init(YLOG_FILE, path.c_str(), "prog", 1);
  ASSERT_EQ(ylog_write(YLOG_WARN, "m", 1, "f", "last line"), 1);
  // The line is written first and the file moved afterwards, so the message that passes the limit
  // ends up in the rotated file and run.log is empty.
  EXPECT_EQ(read_file(path), "");

  std::vector<std::string> names = files_in(dir.path);
  ASSERT_EQ(names.size(), 2u);
  // The directory order is not fixed, so the rotated file is whichever is not run.log.
  std::string rotated = names[0] == "run.log" ? names[1] : names[0];
  EXPECT_TRUE(is_rotation_name(rotated)) << rotated;
  EXPECT_EQ(rotated.back(), '0');
  std::string content = read_file(dir.path + "/" + rotated);
  EXPECT_EQ(content.substr(0, old_lines.size()), old_lines);
  // The filler has no line feed, so the logged line starts right at offset 102400.
  EXPECT_EQ(message_of(content.substr(old_lines.size())), "prog(m|1)[WARN] f: last line");

  // The next message goes to the new file.
  ASSERT_EQ(ylog_write(YLOG_WARN, "m", 2, "f", "fresh"), 1);
  EXPECT_EQ(message_of(read_file(path)), "prog(m|2)[WARN] f: fresh");
}

TEST_F(Ylog, RotationNamesNeverReplaceAnEarlierOne) {
  TempDir dir;
  std::string path = dir.path + "/run.log";
  ylog_init(YLOG_FILE, path.c_str(), nullptr, 102400);
  for (int i = 0; i < 3; i++) {
    // Filling the file from outside the logger makes each of the three writes rotate. If a rotated
    // name were used twice, fewer than four files would remain.
    std::ofstream(path, std::ios::app) << std::string(102400, 'o');
    ASSERT_EQ(ylog_write(YLOG_WARN, "m", 1, "f", "x"), 1);
  }
  // Three rotations within the same second or not: three rotated files and
  // an empty current one.
  std::vector<std::string> names = files_in(dir.path);
  EXPECT_EQ(names.size(), 4u);
  for (const std::string &name : names) {
    if (name != "run.log") {
      EXPECT_TRUE(is_rotation_name(name)) << name;
    }
  }
  EXPECT_EQ(read_file(path), "");
}

// What the observer was given: level, module and text of each message.
std::vector<std::string> observed;
// The context pointer is the one given to ylog_set_observer; adding its text to the entry shows
// that it arrives unchanged.
void observe(unsigned level, const char *module, const char *text, void *context) {
  observed.push_back(std::to_string(level) + " " + module + " " + text + " " +
                     static_cast<const char *>(context));
}

TEST_F(Ylog, ObserverSeesWarningsAndErrorsWhateverTheThreshold) {
  // SetUp empties captured but not this list.
  observed.clear();
  char context[] = "ctx";
  ylog_set_observer(observe, context);
  ylog_set_level(YLOG_CRIT);  // nothing reaches an output
  ylog_write(YLOG_INFO, "conf", 1, "f", "note %d", 1);
  ylog_write(YLOG_WARN, "conf", 2, "f", "Empty box [line %d].", 7);
  ylog_write(YLOG_ERR, "draw", 3, "f", "%s", "broken %s");
  // The observer is removed before the last message, which must not be seen. Its context is also a
  // local array that ends with this test.
  ylog_set_observer(nullptr, nullptr);
  ylog_write(YLOG_ERR, "draw", 4, "f", "after");
  EXPECT_EQ(observed, (std::vector<std::string>{std::to_string(YLOG_WARN) + " conf Empty box [line 7]. ctx",
                                                std::to_string(YLOG_ERR) + " draw broken %s ctx"}));
}

}  // namespace
