// Every log line names a public operation: the program is run on every deck
// and XML file of the fixtures and the examples, and each operation named in
// what it logs must be one that the program documents, never an internal
// helper.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pdf_probe.h"

namespace {

// The documented operations that may report something.
const std::set<std::string> &public_operations() {
  static const std::set<std::string> names = {
      // command line and reader
      "main", "tq_init", "tq_read_conf", "import_font", "import_image", "include_file", "add_font_paths",
      "add_img_paths", "add_inc_paths", "tq_get_paper", "tq_measure_parse",
      // document, imposition and images
      "tq_create_document", "tq_load_fonts", "tq_load_image", "tq_load_images", "tq_close_image",
      "tq_compute_cols_rows", "tq_process_deck", "tq_process_front_pages", "tq_process_back_pages",
      "tq_begin_page", "tq_draw_marks", "tq_back_transform",
      // cards and drawers
      "tq_process_card", "tq_process_card_back", "tq_put_var", "tq_put_text", "tq_put_image", "tq_put_line",
      "tq_put_bezier", "tq_put_polygon", "tq_put_circle", "tq_put_box", "tq_put_grid", "tq_put_hexagon",
      "tq_put_text_define", "tq_put_text_area", "tq_write_words_in_area", "tq_new_fontdef", "tq_get_font",
      "tq_find_image",
      // expressions
      "tq_eval_attribute", "tq_expr_init", "tq_expr_eval", "tq_expr_get_operand", "tq_expr_do_func",
      "tq_expr_get_func", "tq_expr_get_var", "tq_expr_add_func", "tq_expr_set_precision",
      "tq_expr_set_scalar", "tq_expr_set_measure", "tq_expr_set_string", "tq_expr_set_element",
      "tq_expr_set_color", "tq_expr_f_plus", "tq_expr_f_minus", "tq_expr_f_mult", "tq_expr_f_div",
      "tq_expr_f_mod", "tq_expr_f_scalar", "tq_expr_f_element", "tq_expr_f_width", "tq_expr_f_height",
      "tq_expr_f_landscape", "tq_expr_f_color", "tq_expr_f_string", "tq_expr_f_strlen", "tq_expr_f_strwidth",
      "tq_expr_f_value", "tq_expr_f_var", "tq_expr_f_sin", "tq_expr_f_cos", "tq_expr_f_tan", "tq_expr_f_asin",
      "tq_expr_f_acos", "tq_expr_f_atan",
      // XML
      "ysax_new", "ysax_del", "ysax_read_file", "ysax_read_stream", "ysax_read_memory", "ysax_read_handler",
      "_ysax_parse", "_ysax_do_open_tag", "_ysax_parse_open_tag", "_ysax_parse_close_tag",
      "_ysax_parse_comment", "_ysax_parse_process_instr", "_ysax_parse_cdata", "ydom_new", "ydom_del",
      "ydom_read_file", "ydom_read_stream", "ydom_read_memory", "ydom_write", "ydom_to_string", "ydom_xpath",
      "ydom_node_xpath", "ydom_get_nodes_from_xpath", "_ydom_open_hdlr", "_ydom_close_hdlr",
      "_ydom_inside_hdlr", "_ydom_comment_hdlr", "_ydom_process_instr_hdlr", "_ydom_cdata_hdlr",
      // foundation
      "malloc0", "ylog_init", "ylog_write"};
  return names;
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

TEST(LogOperations, EveryLoggedOperationIsAPublicOne) {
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
    EXPECT_EQ(public_operations().count(operation), 1u) << "not a public operation: " << line;
}

}  // namespace
