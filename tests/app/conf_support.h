// Shared by the deck-reading tests: runs each test inside the conf fixture
// folder (included files are named relative to the working directory) and
// captures the log lines of level INFO and above.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "model/conf.h"
#include "reader/reader.h"
#include "ylog.h"

class ConfTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(saved_cwd_, sizeof saved_cwd_), nullptr);
    ASSERT_EQ(chdir(TQ_FIXTURES "/conf"), 0);
    captured().clear();
    ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
    ylog_set_callback(&ConfTest::capture);
    ylog_set_level(YLOG_INFO);
  }

  void TearDown() override {
    tq_free_main(model_);
    ylog_reset(YLOG_WARN);
    ASSERT_EQ(chdir(saved_cwd_), 0);
  }

  // Reads a fixture into `model_`, which the test releases at its end.
  tq_main *read(const char *file, const char *include_dirs = nullptr) {
    tq_free_main(model_);
    model_ = tq_init(file, include_dirs);
    return model_;
  }

  // Number of captured lines of `level` ("WARN", "ERR", ...) holding `text`.
  static int logged(const char *level, const std::string &text) {
    std::string tag = std::string("[") + level + "] ";
    int count = 0;
    for (const std::string &line : captured())
      if (line.find(tag) != std::string::npos && line.find(text) != std::string::npos) ++count;
    return count;
  }

  static std::string all_lines() {
    std::string joined;
    for (const std::string &line : captured()) joined += line;
    return joined;
  }

  static std::vector<std::string> &captured() {
    static std::vector<std::string> lines;
    return lines;
  }

  tq_main *model_ = nullptr;

 private:
  static void capture(const char *line) { captured().push_back(line); }

  char saved_cwd_[PATH_MAX];
};

inline tq_deck *deck_at(const tq_main *model, uint32_t i) {
  return model->decks[i].get();
}
