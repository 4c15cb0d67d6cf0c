// Every log line names an operation constant: the program is run on every
// deck and XML file of the fixtures and the examples, and each operation
// named in what it logs must be one of the operations that the rooms' and
// layers' messages headers (*_messages.h) list, never the name of whatever C
// function happened to log it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pdf_probe.h"

namespace {

// The text of each operation constant declared in `header`, as
// `inline constexpr const char kOpName[] = "text";`.
std::vector<std::string> operations_in(const std::string &header) {
  static const std::string opening = "inline constexpr const char kOp", assignment = "[] = \"";
  std::vector<std::string> texts;
  for (size_t at = header.find(opening); at != std::string::npos; at = header.find(opening, at + 1)) {
    size_t start = header.find(assignment, at);
    size_t end = start == std::string::npos ? start : header.find("\";", start + assignment.size());
    if (end != std::string::npos)
      texts.push_back(header.substr(start + assignment.size(), end - start - assignment.size()));
  }
  return texts;
}

// Every operation constant of the messages headers under the source
// folders, with the header that declares it.
std::map<std::string, std::string> declared_operations() {
  std::map<std::string, std::string> operations;
  for (const char *folder : {"foundation", "xml", "pdf", "app"}) {
    for (const auto &entry :
         std::filesystem::recursive_directory_iterator(std::string(TQ_SOURCE_DIR) + "/" + folder)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || !name.ends_with("_messages.h")) continue;
      for (const std::string &operation : operations_in(probe::read_file(entry.path().string())))
        operations.emplace(operation, name);
    }
  }
  return operations;
}

// Operation named by each log line of `log` ("... (module|line)[LEVEL]
// operation: message"), with one line that names it. Lines that continue a
// message have no such prefix.
void collect_operations(const std::string &log, std::map<std::string, std::string> *named) {
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    size_t level = line.find(")[");
    size_t close = level == std::string::npos ? level : line.find("] ", level);
    size_t colon = close == std::string::npos ? close : line.find(": ", close);
    if (level == std::string::npos || level > 40 || colon == std::string::npos) continue;
    named->emplace(line.substr(close + 2, colon - close - 2), line);
  }
}

// The headers are read as the test expects them to be written: a header
// whose constants the pattern missed would let any name through.
TEST(LogOperations, MessagesHeadersDeclareTheOperations) {
  const std::map<std::string, std::string> declared = declared_operations();
  for (const auto &[operation, header] :
       std::map<std::string, std::string>{{"malloc0", "foundation_messages.h"},
                                          {"_ysax_parse", "xml_messages.h"},
                                          {"PDF_show_boxed", "pdf_messages.h"},
                                          {"tq_read_conf", "reader_messages.h"},
                                          {"tq_expr_f_div", "expr_messages.h"},
                                          {"main", "cli_messages.h"},
                                          {"tq_put_box", "draw_messages.h"},
                                          {"tq_process_deck", "document_messages.h"},
                                          {"tq_compute_cols_rows", "model_messages.h"}}) {
    auto found = declared.find(operation);
    ASSERT_NE(found, declared.end()) << operation;
    EXPECT_EQ(found->second, header) << operation;
  }
}

TEST(LogOperations, EveryLoggedOperationIsAConstant) {
  const std::map<std::string, std::string> declared = declared_operations();
  probe::temp_dir dir;
  std::map<std::string, std::string> named;  // operation -> a line naming it
  std::vector<std::string> files = probe::xml_files(TQ_FIXTURES);
  for (const std::string &file : probe::xml_files(std::string(TQ_SOURCE_DIR) + "/examples"))
    files.push_back(file);
  for (const std::string &file : files) {
    probe::command_result result = probe::run(probe::program_command(file, dir.file("out.pdf")));
    collect_operations(result.output, &named);
  }
  // The runs did report: the faulty deck alone names these.
  for (const char *expected : {"tq_read_conf", "tq_process_card", "tq_draw_marks", "tq_put_grid",
                               "tq_put_text_area", "tq_expr_f_div", "_ysax_parse"})
    EXPECT_EQ(named.count(expected), 1u) << expected;
  for (const auto &[operation, line] : named)
    EXPECT_EQ(declared.count(operation), 1u) << "not an operation constant: " << line;
}

}  // namespace
