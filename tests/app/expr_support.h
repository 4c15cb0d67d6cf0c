// Shared by the expression tests: a model holding only the expression
// context, the captured warnings, and a one-line description of a value that
// tables of cases compare against.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "expr/expr.h"
#include "model/conf.h"
#include "ylog.h"
#include "ymalloc.h"

class ExprTest : public testing::Test {
 public:
  static std::vector<std::string> &messages() {
    static std::vector<std::string> lines;
    return lines;
  }

 protected:
  void SetUp() override {
    messages().clear();
    ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
    ylog_set_callback(&ExprTest::capture);
    ylog_set_level(YLOG_DEBUG);
    main_ = new tq_main();
    main_->default_unit = TQ_MILLIMETER;
    ASSERT_EQ(tq_expr_init(main_), 1);
  }

  void TearDown() override {
    tq_free_main(main_);
    ylog_reset(YLOG_WARN);
  }

  // Evaluates `text` and describes the outcome: the value, or "failed".
  std::string eval(const char *text, const char **end = nullptr) {
    tq_expr_value value;
    const char *cursor = text;
    int status = tq_expr_eval(main_, &cursor, &value);
    if (end) *end = cursor;
    if (status != 1) return "failed";
    return describe(value);
  }

  static std::string number(double x) {
    char text[64];
    snprintf(text, sizeof text, "%g", x);
    return text;
  }

  static std::string describe(const tq_expr_value &value) {
    static const char *const units[] = {"pt", "mm", "cm", "in"};
    auto measure = [](tq_measure m) { return number(m.value) + " " + units[m.unit & 3]; };
    switch (value.kind) {
      case TQ_EXPR_SCALAR:
        return "scalar " + number(value.scalar);
      case TQ_EXPR_MEASURE:
        return "measure " + measure(value.measure);
      case TQ_EXPR_STRING:
        return "string '" + value.string + "'";
      case TQ_EXPR_ELEMENT:
        return "element " + measure(value.element.width) + " x " + measure(value.element.height);
      case TQ_EXPR_COLOR:
        return "color " + number(value.color.red) + " " + number(value.color.green) + " " +
               number(value.color.blue);
      default:
        return "kind " + std::to_string(value.kind);
    }
  }

  // Captured lines as "module [LEVEL] function: message", joined by " | ".
  static std::string logged() {
    std::string joined;
    for (const std::string &line : messages()) joined += (joined.empty() ? "" : " | ") + line;
    return joined;
  }

  tq_main *main_ = nullptr;

 private:
  // A line reads "<date> <time> (module|line)[LEVEL] function: message\n".
  static void capture(const char *line) {
    std::string text = line;
    size_t open = text.find('('), bar = text.find('|', open), close = text.find(')', bar);
    if (open == std::string::npos || bar == std::string::npos || close == std::string::npos) {
      messages().push_back(text);
      return;
    }
    std::string rest = text.substr(close + 1);
    if (!rest.empty() && rest.back() == '\n') rest.pop_back();
    messages().push_back(text.substr(open + 1, bar - open - 1) + " " + rest);
  }
};
