// Linearity of card text: (1) one `text` element holding a long text,
// shrunk to fit and written; (2) one text definition of many words flowed
// through many text areas. Each runs at 1/4, 1/2 and all of its size
// (default: 1 MB of text; 100,000 words through 1,000 areas) and prints the
// processor time per unit; linear work shows as a steady time per unit.
// The deck elements are generated here and drawn into a PDF written to
// /tmp, through the same drawers the program uses.
//
// Usage: text_flow [megabytes] [thousands of words]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "draw/drawers.h"
#include "expr/expr.h"
#include "model/conf.h"
#include "pdflib.h"
#include "ydom.h"
#include "ylog.h"
#include "ymalloc.h"

namespace {

double cpu_seconds() {
  return static_cast<double>(clock()) / CLOCKS_PER_SEC;
}

// Words of 3 to 9 letters, separated by single spaces.
std::string words(size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i) text += ' ';
    text.append(3 + i % 7, static_cast<char>('a' + i % 26));
  }
  return text;
}

std::string words_of_bytes(size_t bytes) {
  std::string text;
  for (size_t i = 0; text.size() < bytes; ++i) text.append(3 + i % 7, static_cast<char>('a' + i % 26)) += ' ';
  return text;
}

// A card holding a text of about `bytes`, in a box too small for it, so
// that shrinking measures it at every size.
std::string long_text_card(size_t bytes) {
  return "<card><text x=\"10\" y=\"10\" width=\"500\" height=\"700\" size=\"11\" adapt=\"yes\" "
         "color=\"#000000\">" +
         words_of_bytes(bytes) + "</text></card>";
}

// A card defining `count` words in ten blocks, then `areas` text areas.
std::string flow_card(size_t count, size_t areas) {
  std::string card = "<card><text-define id=\"flow\">";
  for (int block = 0; block < 10; ++block)
    card += "<block size=\"" + std::string(block % 2 ? "9" : "10") + "\">" + words(count / 10) + "</block>";
  card += "</text-define>";
  for (size_t i = 0; i < areas; ++i)
    card += "<text-area id=\"flow\" x=\"10\" y=\"10\" width=\"480\" height=\"100\"/>";
  return card + "</card>";
}

struct pdf_model {
  tq_main *main;
  ydom_t *doc;
};

pdf_model open_model(const std::string &card_xml) {
  pdf_model model = {new tq_main(), ydom_new()};
  model.main->default_unit = TQ_POINT;
  model.main->default_font = strdup("Helvetica");
  tq_expr_init(model.main);
  model.main->pdf = PDF_new();
  PDF_begin_document(model.main->pdf, "/tmp/tq_bench_text_flow.pdf", 0, "");
  PDF_begin_page_ext(model.main->pdf, 600, 800, "");
  ydom_read_memory(model.doc, card_xml.c_str());
  return model;
}

void close_model(pdf_model *model) {
  PDF_end_page_ext(model->main->pdf, "");
  PDF_end_document(model->main->pdf, "");
  PDF_delete(model->main->pdf);
  model->main->pdf = nullptr;
  ydom_del(model->doc);
  tq_free_main(model->main);
}

// Draws every element of the card; the time of the drawing alone.
double draw_card(pdf_model *model) {
  double start = cpu_seconds();
  ydom_node_t *card = ydom_node_first_child(model->doc->root);
  for (ydom_node_t *e = ydom_node_first_child(card); e; e = ydom_node_next(e)) {
    if (!ydom_node_is_element(e)) continue;
    tq_drawer_fn draw = tq_card_drawer(ydom_node_name_ref(e));
    if (draw) draw(model->main, nullptr, card, e, {TQ_POINT, 0}, {TQ_POINT, 0});
  }
  return cpu_seconds() - start;
}

void bench_long_text(double megabytes) {
  for (int part = 4; part >= 1; part /= 2) {
    size_t bytes = static_cast<size_t>(megabytes * 1048576 / part);
    pdf_model model = open_model(long_text_card(bytes));
    double seconds = draw_card(&model);
    close_model(&model);
    printf("text element  %9zu bytes  %8.3f s  %8.3f s/MB\n", bytes, seconds, seconds / (bytes / 1048576.0));
  }
}

void bench_flow(size_t thousands) {
  for (int part = 4; part >= 1; part /= 2) {
    size_t count = thousands * 1000 / part, areas = count / 100;
    pdf_model model = open_model(flow_card(count, areas));
    double seconds = draw_card(&model);
    close_model(&model);
    printf("text areas    %9zu words %5zu areas  %8.3f s  %8.3f us/word\n", count, areas, seconds,
           seconds * 1e6 / count);
  }
}

}  // namespace

int main(int argc, char **argv) {
  double megabytes = argc > 1 ? atof(argv[1]) : 1;
  size_t thousands = argc > 2 ? strtoul(argv[2], nullptr, 10) : 100;
  ylog_init(YLOG_STDERR, nullptr, nullptr, 0);
  ylog_set_level(YLOG_ERR);
  bench_long_text(megabytes);
  bench_flow(thousands);
  return 0;
}
