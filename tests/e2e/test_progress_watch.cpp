// The progress line, shown only on a terminal, and --watch, which renders
// again when the deck or a file it includes changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "document_probe.h"
#include "http_server.h"
#include "pdf_probe.h"

namespace {

const std::string kProgram = TQ_BINARY;
// Back to the line's start and clear to its end: how the line is erased.
const std::string kErase = "\r\033[K";
// Generous: the tests run under the sanitizers on a busy machine.
constexpr auto kPatience = std::chrono::seconds(30);

void write_text(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Replaces the file the way editors save: a new file renamed over the old.
void save_by_rename(const std::string &path, const std::string &text) {
  write_text(path + ".new", text);
  ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0);
}

// A deck of `cards` plain cards on a6, four to a page, with an empty circle
// on each (one error per card) when `warn` is set.
std::string deck_text(int cards, bool warn, const std::string &include = "") {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<brunhaven:tavro-quenel>\n  <unit base=\"mm\"/>\n"
      "  <deck>\n    <paper type=\"a6\"/>\n    <cardsize width=\"35\" height=\"45\"/>\n";
  for (int i = 0; i < cards; ++i) text += warn ? "    <card><circle/></card>\n" : "    <card/>\n";
  text += "  </deck>\n";
  if (!include.empty()) text += "  <includes><include file=\"" + include + "\"/></includes>\n";
  return text + "</brunhaven:tavro-quenel>\n";
}

// In a forked child: becomes the program with `arguments`; 127 when it
// cannot be started.
[[noreturn]] void exec_program(const std::vector<std::string> &arguments) {
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(kProgram.c_str()));
  for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// Runs the program on a pseudo-terminal, which is its standard input,
// output and error, and returns everything it wrote there.
probe::command_result run_on_terminal(const std::vector<std::string> &arguments) {
  probe::command_result result;
  int terminal = -1;
  pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) return result;
  if (child == 0) {
    exec_program(arguments);
  }
  char buffer[4096];
  ssize_t n;
  // The read fails (EIO) once the program has exited and closed its side.
  while ((n = read(terminal, buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(ProgressLine, NothingOfItWhenStandardErrorIsNotATerminal) {
  probe::temp_dir dir;
  write_text(dir.file("deck.xml"), deck_text(9, true));
  probe::command_result result =
      probe::run(probe::program_command(dir.file("deck.xml"), dir.file("deck.pdf")) + " 2>&1 >/dev/null");
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.output.find("tq_put_circle"), std::string::npos) << "the log still reaches standard error";
  EXPECT_EQ(result.output.find("page "), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find('\r'), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find('\033'), std::string::npos) << result.output;
}

TEST(ProgressLine, ShownOnATerminalAndErasedAtTheEnd) {
  probe::temp_dir dir;
  write_text(dir.file("deck.xml"), deck_text(9, false));
  // The page total counts the back pages too: three sheets, six pages.
  probe::command_result result =
      run_on_terminal({"-b", "width", "-i", dir.file("deck.xml"), "-o", dir.file("deck.pdf")});
  ASSERT_EQ(result.status, 0) << result.output;
  const int pages = probe::page_count(dir.file("deck.pdf"));
  ASSERT_EQ(pages, 6);
  EXPECT_EQ(result.output.rfind("\rpage 1/" + std::to_string(pages) + " \u00b7 card 1/9\033[K", 0), 0u)
      << result.output;
  ASSERT_GE(result.output.size(), kErase.size());
  EXPECT_EQ(result.output.substr(result.output.size() - kErase.size()), kErase) << "erased at the end";
}

TEST(ProgressLine, LogLinesAreWrittenAboveTheLine) {
  probe::temp_dir dir;
  write_text(dir.file("deck.xml"), deck_text(3, true));
  probe::command_result result = run_on_terminal({"-i", dir.file("deck.xml"), "-o", dir.file("deck.pdf")});
  ASSERT_EQ(result.status, 0) << result.output;
  // Every log line is written from the start of the erased line, and the
  // line is drawn again below it.
  const std::string &out = result.output;
  size_t logged = 0;
  for (size_t at = out.find("tq_put_circle"); at != std::string::npos;
       at = out.find("tq_put_circle", at + 1)) {
    ++logged;
    size_t erased = out.rfind(kErase, at);
    ASSERT_NE(erased, std::string::npos) << out;
    EXPECT_EQ(out.find('\n', erased), out.find('\n', at)) << "one log line after the erasing:\n" << out;
    EXPECT_EQ(out.compare(out.find('\n', at) + 1, 6, "\rpage "), 0) << "drawn again below it:\n" << out;
  }
  EXPECT_EQ(logged, 3u) << result.output;
  EXPECT_EQ(result.output.substr(result.output.size() - kErase.size()), kErase);
}

TEST(ProgressLine, CountsThePicturesAsTheyAreRendered) {
  probe::temp_dir dir;
  write_text(dir.file("deck.xml"), deck_text(5, false));
  probe::command_result result =
      run_on_terminal({"-i", dir.file("deck.xml"), "--png", dir.file("cards"), "--dpi", "10"});
  ASSERT_EQ(result.status, 0) << result.output;
  // The first picture is always shown; later ones at most ten times a second.
  EXPECT_NE(result.output.find("\rpicture 1/5\033[K"), std::string::npos) << result.output;
  ASSERT_GE(result.output.size(), kErase.size());
  EXPECT_EQ(result.output.substr(result.output.size() - kErase.size()), kErase) << "erased at the end";
}

TEST(ProgressLine, QuietRunsShowNone) {
  probe::temp_dir dir;
  write_text(dir.file("deck.xml"), deck_text(9, false));
  probe::command_result result =
      run_on_terminal({"-q", "-i", dir.file("deck.xml"), "-o", dir.file("deck.pdf")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
}

// The program started with --watch, its standard output going to a file.
class watch_run {
 public:
  watch_run(const std::vector<std::string> &arguments, const std::string &output) {
    pid_ = fork();
    if (pid_ != 0) return;
    int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(126);
    exec_program(arguments);
  }
  ~watch_run() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  watch_run(const watch_run &) = delete;
  watch_run &operator=(const watch_run &) = delete;

  bool started() const { return pid_ > 0; }

  // Sends SIGINT and returns the exit status, or -1 when the program did not
  // exit on its own in time.
  int interrupt() {
    int status = interrupt_child(pid_, kPatience);
    reaped_ = status != -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// True when `line` is "HH:MM:SS OUTPUT: TAIL".
bool is_render_line(const std::string &line, const std::string &output, const std::string &tail) {
  const std::string expected = " " + output + ": " + tail;
  if (line.size() != 8 + expected.size() || line.compare(8, std::string::npos, expected) != 0) return false;
  for (int i = 0; i < 8; ++i)
    if (i % 3 == 2 ? line[i] != ':' : !isdigit(static_cast<unsigned char>(line[i]))) return false;
  return true;
}

std::vector<std::string> lines_of(const std::string &path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Waits until `path` holds `count` complete lines; false when it does not
// in time.
bool wait_for_lines(const std::string &path, size_t count) {
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < give_up) {
    std::string text = probe::read_file(path);
    if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(WatchMode, RendersAgainWhenTheDeckOrAnIncludedFileChanges) {
  probe::temp_dir dir;
  const std::string deck = dir.file("deck.xml"), included = dir.file("inc.xml"), pdf = dir.file("deck.pdf");
  const std::string lines = dir.file("lines.txt");
  write_text(included, deck_text(1, false));
  write_text(deck, deck_text(4, false, "inc.xml"));
  watch_run watch({"--watch", "-d", dir.path(), "-i", deck, "-o", pdf}, lines);
  ASSERT_TRUE(watch.started());

  ASSERT_TRUE(wait_for_lines(lines, 1)) << probe::read_file(lines);
  EXPECT_EQ(probe::page_count(pdf), 2) << "a sheet of four cards and one of one";
  // A change written in place.
  write_text(deck, deck_text(5, false, "inc.xml"));
  ASSERT_TRUE(wait_for_lines(lines, 2)) << probe::read_file(lines);
  EXPECT_EQ(probe::page_count(pdf), 3);
  // The included file, saved by renaming a new file over it, with an error
  // (counted with the warnings).
  save_by_rename(included, deck_text(1, true));
  ASSERT_TRUE(wait_for_lines(lines, 3)) << probe::read_file(lines);
  EXPECT_EQ(probe::page_count(pdf), 3);

  EXPECT_EQ(watch.interrupt(), 0);
  const std::vector<std::string> printed = lines_of(lines);
  ASSERT_EQ(printed.size(), 3u) << probe::read_file(lines);
  EXPECT_TRUE(is_render_line(printed[0], pdf, "2 pages, 0 warnings")) << printed[0];
  EXPECT_TRUE(is_render_line(printed[1], pdf, "3 pages, 0 warnings")) << printed[1];
  EXPECT_TRUE(is_render_line(printed[2], pdf, "3 pages, 1 warning")) << printed[2];
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"deck.pdf", "deck.xml", "inc.xml", "lines.txt"}))
      << "no temporary file left";
}

// A deck of one card per row of rows.csv, which is looked for through -d;
// `rows` is written first unless it is empty. Once the first render is
// seen, five rows are saved, and the render that follows has two pages.
void watch_rows_change(const std::string &rows) {
  probe::temp_dir dir;
  const std::string deck = dir.file("deck.xml"), pdf = dir.file("deck.pdf"), lines = dir.file("lines.txt");
  std::string text = deck_text(1, false);
  text.replace(text.find("<card/>"), 7, "<cards data=\"rows.csv\"/>");
  write_text(deck, text);
  if (!rows.empty()) write_text(dir.file("rows.csv"), rows);
  watch_run watch({"--watch", "-q", "-d", dir.path(), deck, "-o", pdf}, lines);
  ASSERT_TRUE(watch.started());
  ASSERT_TRUE(wait_for_lines(lines, 1)) << probe::read_file(lines);
  if (!rows.empty()) {
    EXPECT_EQ(probe::page_count(pdf), 1);
  }
  save_by_rename(dir.file("rows.csv"), "Name\na\nb\nc\nd\ne\n");
  ASSERT_TRUE(wait_for_lines(lines, 2)) << probe::read_file(lines);
  EXPECT_EQ(probe::page_count(pdf), 2);
  EXPECT_TRUE(is_render_line(lines_of(lines)[1], pdf, "2 pages, 0 warnings")) << lines_of(lines)[1];
  EXPECT_EQ(watch.interrupt(), 0);
}

// The data file is found through -d: the path found is the one watched.
TEST(WatchMode, RendersAgainWhenADataFileChanges) {
  watch_rows_change("Name\na\nb\n");
}

// Missing at the first render, it is watched where it is looked for.
TEST(WatchMode, AMissingDataFileIsWatchedUntilItIsCreated) {
  watch_rows_change("");
}

// No file announces a change of a URL's data: the deck is made again every
// --poll seconds instead.
TEST(WatchMode, RendersADeckThatReadsAUrlAgainEveryPoll) {
  local_http_server server;
  if (server.port() == 0) GTEST_SKIP() << "python3 could not start the local HTTP server";
  probe::temp_dir dir;
  const std::string deck = dir.file("deck.xml"), pdf = dir.file("deck.pdf"), lines = dir.file("lines.txt");
  std::string text = deck_text(1, false);
  text.replace(text.find("<card/>"), 7, "<cards data=\"" + server.url("/cards.csv") + "\"/>");
  write_text(deck, text);
  const char *cache = getenv("XDG_CACHE_HOME");
  const std::string saved = cache ? cache : "";
  setenv("XDG_CACHE_HOME", dir.file("cache").c_str(), 1);  // for the program started now
  watch_run watch({"--watch", "--poll", "1", deck, "-o", pdf}, lines);
  cache ? setenv("XDG_CACHE_HOME", saved.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
  ASSERT_TRUE(watch.started());
  ASSERT_TRUE(wait_for_lines(lines, 3)) << probe::read_file(lines);
  EXPECT_EQ(watch.interrupt(), 0);
  for (const std::string &line : lines_of(lines))
    EXPECT_TRUE(is_render_line(line, pdf, "1 page, 0 warnings")) << line;
}

TEST(WatchMode, AFailedRenderIsSaidAndTheWatchGoesOn) {
  probe::temp_dir dir;
  const std::string deck = dir.file("deck.xml"), pdf = dir.file("deck.pdf"), lines = dir.file("lines.txt");
  write_text(deck, "<not a deck");
  watch_run watch({"--watch", "-q", deck, "-o", pdf}, lines);
  ASSERT_TRUE(watch.started());
  ASSERT_TRUE(wait_for_lines(lines, 1)) << probe::read_file(lines);
  // The errors count, shown or not.
  EXPECT_TRUE(is_render_line(lines_of(lines)[0], pdf, "not written, 5 warnings")) << lines_of(lines)[0];
  save_by_rename(deck, deck_text(1, false));
  ASSERT_TRUE(wait_for_lines(lines, 2)) << probe::read_file(lines);
  EXPECT_EQ(probe::page_count(pdf), 1);
  EXPECT_EQ(watch.interrupt(), 0);
}

TEST(WatchMode, TheDecksFolderRenamedAwayAndBackIsWaitedFor) {
  probe::temp_dir dir;
  const std::string folder = dir.file("project"), moved = dir.file("elsewhere");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string deck = folder + "/deck.xml", pdf = dir.file("deck.pdf"), lines = dir.file("lines.txt");
  write_text(deck, deck_text(1, false));
  watch_run watch({"--watch", "-q", deck, "-o", pdf}, lines);
  ASSERT_TRUE(watch.started());
  ASSERT_TRUE(wait_for_lines(lines, 1)) << probe::read_file(lines);
  ASSERT_EQ(rename(folder.c_str(), moved.c_str()), 0);
  ASSERT_TRUE(wait_for_lines(lines, 2)) << probe::read_file(lines);
  // Brought back with five cards: two sheets.
  write_text(moved + "/deck.xml", deck_text(5, false));
  ASSERT_EQ(rename(moved.c_str(), folder.c_str()), 0);
  ASSERT_TRUE(wait_for_lines(lines, 3)) << probe::read_file(lines);
  EXPECT_EQ(watch.interrupt(), 0) << "only Ctrl-C ends the watch";
  const std::vector<std::string> printed = lines_of(lines);
  ASSERT_GE(printed.size(), 3u);
  EXPECT_TRUE(is_render_line(printed[0], pdf, "1 page, 0 warnings")) << printed[0];
  EXPECT_TRUE(printed[1].find(": not written, ") != std::string::npos) << printed[1];
  EXPECT_TRUE(is_render_line(printed.back(), pdf, "2 pages, 0 warnings")) << printed.back();
  EXPECT_EQ(probe::page_count(pdf), 2);
}

// True when `dir` holds a temporary output file (".tq-" and six characters).
bool holds_temporary_file(const probe::temp_dir &dir) {
  for (const std::string &name : dir.entries())
    if (name.rfind(".tq-", 0) == 0) return true;
  return false;
}

TEST(WatchMode, CtrlCDuringARenderRemovesItsTemporaryFileAndEndsWithZero) {
  probe::temp_dir dir, out;
  const std::string deck = dir.file("deck.xml"), pdf = out.file("deck.pdf"), lines = dir.file("lines.txt");
  std::string text = deck_text(2000, false);
  // Long enough a render to be caught in the middle: a few shapes per card.
  const std::string card =
      "<card><box x=\"1\" y=\"1\" width=\"9\" height=\"9\"/><box x=\"2\" y=\"2\" "
      "width=\"9\" height=\"9\"/></card>";
  for (size_t at = text.find("<card/>"); at != std::string::npos; at = text.find("<card/>", at))
    text.replace(at, 7, card);
  write_text(deck, text);
  watch_run watch({"--watch", "-q", deck, "-o", pdf}, lines);
  ASSERT_TRUE(watch.started());
  // A render that ends before its temporary file is seen is followed by
  // another, until one is caught.
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  size_t renders = 0;
  bool caught = false;
  while (!caught && std::chrono::steady_clock::now() < give_up) {
    caught = holds_temporary_file(out);
    std::string printed = probe::read_file(lines);
    if (!caught && static_cast<size_t>(std::count(printed.begin(), printed.end(), '\n')) > renders) {
      ++renders;
      write_text(deck, text);
    }
  }
  ASSERT_TRUE(caught) << "no render was caught in " << renders << " tries";
  EXPECT_EQ(watch.interrupt(), 0);
  EXPECT_FALSE(holds_temporary_file(out)) << out.entries().front();
}

TEST(WatchMode, StandardStreamsAndCalibrationAreUsageErrors) {
  probe::temp_dir dir;
  const std::string deck = probe::shell_quote(probe::fixture("cli/deck.xml"));
  const struct {
    std::string arguments;
    const char *message;
  } cases[] = {
      {"--watch -i - -o " + probe::shell_quote(dir.file("a.pdf")), "cannot be used with -i - or -o -"},
      {"--watch -i " + deck + " -o -", "cannot be used with -i - or -o -"},
      {"--watch --calibration -o " + probe::shell_quote(dir.file("c.pdf")),
       "cannot be used with --calibration"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.arguments);
    probe::command_result result = probe::run(kProgram + " " + c.arguments + " </dev/null 2>&1 >/dev/null");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    // The clash names itself: no generic usage text.
    EXPECT_EQ(result.output.find("Usage:"), std::string::npos) << result.output;
  }
  EXPECT_TRUE(dir.entries().empty());
  EXPECT_NE(probe::run(kProgram + " --help").output.find("      --watch  "), std::string::npos);
}

}  // namespace
