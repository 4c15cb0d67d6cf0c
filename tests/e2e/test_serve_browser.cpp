// --serve end to end: the program serves its preview, and a real headless
// Chromium, driven by tests/e2e/serve_browser.mjs through puppeteer-core,
// loads the page, sees the cards and their warnings, follows an edit and a
// broken deck. Without Chromium, node or puppeteer-core the browser test is
// skipped with a message saying what is missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "pdf_probe.h"

namespace {

const std::string kProgram = TQ_BINARY;
constexpr auto kPatience = std::chrono::seconds(60);
constexpr int kCards = 24;

void write_text(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Cards from a CSV; the one whose Cost is 2 draws an empty circle, an error
// that does not stop the card (line 15).
std::string deck_text() {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<brunhaven:tavro-quenel>
  <unit base="mm"/>
  <fonts default="Helvetica"/>
  <deck>
    <paper type="a4"/>
    <cardsize width="63" height="88"/>
    <cards data="cards.csv" template="frame"/>
  </deck>
  <templates>
    <template id="frame">
      <round-box x="2" y="2" width="59" height="84" radius="3" line-width="1.5" line-color="#336699" fill-color="#eef3f8"/>
      <text x="5" y="60" width="53" height="10" size="14" font="Helvetica-Bold" color="#1d3557" align="center"><value>$Name</value></text>
      <box x="8" y="20" width="47" height="30" fill-color="#a8dadc" line-color="#457b9d" line-width="0.5"/>
      <circle when="$Cost == 2"/>
    </template>
  </templates>
</brunhaven:tavro-quenel>
)";
}

std::string rows_text(int count) {
  std::string text = "Name,Cost\n";
  for (int i = 1; i <= count; ++i) text += "Card " + std::to_string(i) + "," + (i == 2 ? "2" : "1") + "\n";
  return text;
}

// The program started with --serve; its standard output is read for the
// preview's address.
class serve_run {
 public:
  explicit serve_run(const std::vector<std::string> &arguments) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::vector<char *> argv{const_cast<char *>(kProgram.c_str())};
      for (const std::string &a : arguments) argv.push_back(const_cast<char *>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    output_ = fdopen(out[0], "r");
  }
  ~serve_run() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_) fclose(output_);
  }
  serve_run(const serve_run &) = delete;
  serve_run &operator=(const serve_run &) = delete;

  // The address printed on the first line: "Preview of DECK at URL".
  std::string url() {
    char line[1024];
    if (!output_ || !fgets(line, sizeof line, output_)) return {};
    std::string text(line);
    size_t at = text.rfind(" at http://");
    if (at == std::string::npos) return {};
    return text.substr(at + 4, text.find_last_not_of("\n") - at - 3);
  }

  // Sends SIGINT; the exit status, or -1 when it did not end in time.
  int interrupt() {
    int status = interrupt_child(pid_, kPatience);
    reaped_ = status != -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  FILE *output_ = nullptr;
};

// Where the browser and its client are, or why the test cannot run.
struct browser_tools {
  std::string chromium, modules, node, missing;
};

browser_tools find_browser_tools() {
  browser_tools tools;
  const char *chromium = getenv("TQ_CHROMIUM");
  tools.chromium = chromium ? chromium : "/usr/bin/chromium";
  tools.modules = TQ_BROWSER_MODULES;
  if (access(tools.chromium.c_str(), X_OK) != 0)
    tools.missing = "Chromium not found at " + tools.chromium + " (apt-get install chromium)";
  else if (probe::run("command -v node >/dev/null").status != 0)
    tools.missing = "node not found";
  else if (!std::filesystem::exists(tools.modules + "/puppeteer-core/package.json"))
    tools.missing = "puppeteer-core not found in " + tools.modules + " (scripts/setup_browser.sh)";
  return tools;
}

TEST(ServePreview, RefusesStandardStreamsAndPicturesWithAReason) {
  probe::temp_dir dir;
  write_text(dir.file("deck.xml"), deck_text());
  write_text(dir.file("cards.csv"), rows_text(2));
  const std::string deck = probe::shell_quote(dir.file("deck.xml"));
  const struct {
    std::string arguments;
    const char *message;
  } cases[] = {
      {"--serve -i - -o " + probe::shell_quote(dir.file("a.pdf")), "--serve reads the deck from a file"},
      {"--serve --png " + probe::shell_quote(dir.file("png")) + " " + deck,
       "--png, --tts and --sheet cannot be used with --serve"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.arguments);
    probe::command_result result = probe::run(kProgram + " " + c.arguments + " </dev/null 2>&1 >/dev/null");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.pdf")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("png")));
}

TEST(ServePreview, InChromium) {
  browser_tools tools = find_browser_tools();
  if (!tools.missing.empty()) GTEST_SKIP() << "browser test of --serve skipped: " << tools.missing;
  probe::temp_dir dir;
  write_text(dir.file("deck.xml"), deck_text());
  write_text(dir.file("cards.csv"), rows_text(kCards));
  serve_run serve({"--serve", "-q", "-d", dir.path(), dir.file("deck.xml"), "-o", dir.file("deck.pdf")});
  const std::string url = serve.url();
  ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;

  const std::string screenshot = std::string(TQ_BROWSER_OUTPUT) + "/serve.png";
  const std::string command = "TQ_CARDS=" + std::to_string(kCards) + " node " +
                              probe::shell_quote(TQ_SOURCE_DIR "/tests/e2e/serve_browser.mjs") + " " +
                              probe::shell_quote(tools.modules) + " " + probe::shell_quote(tools.chromium) +
                              " " + probe::shell_quote(url) + " " + probe::shell_quote(dir.path()) + " " +
                              probe::shell_quote(screenshot) + " check 2>&1";
  probe::command_result browser = probe::run(command);
  ASSERT_EQ(browser.status, 0) << browser.output;
  nlohmann::json seen = nlohmann::json::parse(browser.output.substr(browser.output.rfind("\n{") + 1));
  EXPECT_FALSE(seen.contains("pageErrors")) << seen["pageErrors"].dump();

  // The page shows every card, each picture loaded, and the one warning on
  // the second card's badge.
  ASSERT_EQ(seen["cards"].size(), static_cast<size_t>(kCards));
  for (int i = 0; i < kCards; ++i) {
    const nlohmann::json &card = seen["cards"][i];
    EXPECT_EQ(card["key"], "1-" + std::to_string(i + 1));
    EXPECT_TRUE(card["loaded"].get<bool>()) << card.dump();
    EXPECT_EQ(card["badge"], i == 1 ? "1" : "") << card.dump();
  }
  EXPECT_NE(seen["cards"][1]["badgeTitle"].get<std::string>().find(dir.file("deck.xml") + ":15"),
            std::string::npos)
      << seen["cards"][1].dump();
  EXPECT_NE(seen["summary"].get<std::string>().find(std::to_string(kCards) + " cards"), std::string::npos)
      << seen["summary"];
  EXPECT_TRUE(std::filesystem::exists(screenshot));

  // A one-cell edit: only the third card's new picture is fetched, and the
  // page stays where it was scrolled to.
  const nlohmann::json &edit = seen["edit"];
  ASSERT_EQ(edit["requests"].size(), 1u) << edit.dump();
  const std::string fetched = edit["requests"][0];
  EXPECT_EQ(fetched.rfind("1-3-front-", 0), 0u) << fetched;
  EXPECT_EQ("card/" + fetched, seen["afterEdit"][2]["src"]);
  for (int i = 0; i < kCards; ++i) {
    if (i == 2) continue;
    EXPECT_EQ(seen["afterEdit"][i]["src"], seen["cards"][i]["src"]) << i;
  }
  EXPECT_GT(seen["scrollBefore"].get<double>(), 0);
  EXPECT_EQ(seen["scrollAfter"], seen["scrollBefore"]);

  // A broken deck: its error on top, the last good cards kept, nothing
  // fetched again.
  EXPECT_TRUE(seen["errorsShown"].get<bool>());
  EXPECT_NE(seen["errorText"].get<std::string>().find("failed"), std::string::npos) << seen["errorText"];
  ASSERT_EQ(seen["afterBreak"].size(), static_cast<size_t>(kCards));
  EXPECT_EQ(seen["afterBreak"][2]["src"], seen["afterEdit"][2]["src"]);
  EXPECT_TRUE(seen["afterBreak"][2]["loaded"].get<bool>());
  EXPECT_TRUE(seen["breakRequests"].empty()) << seen["breakRequests"].dump();

  // Without the token nothing is served.
  EXPECT_EQ(seen["withoutToken"], 403);
  EXPECT_EQ(seen["stateWithoutToken"], 403);
  EXPECT_EQ(seen["otherToken"], 403);
  EXPECT_EQ(seen["withToken"], 200);

  EXPECT_EQ(serve.interrupt(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.file("deck.pdf")));
}

}  // namespace
