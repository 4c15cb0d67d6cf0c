// Text areas: the `text-area` drawer and the word-by-word layout of a text
// definition into a rectangle. Words are taken from a cursor in each piece,
// so a definition of any length is laid out in time proportional to it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "draw_messages.h"
#include "drawers.h"
#include "drawing.h"
#include "expr/expr.h"
#include "fitting.h"
#include "pdflib.h"
#include "shapes.h"
#include "text_box.h"
#include "text_content.h"
#include "text_define.h"
#include "text_markup.h"
#include "text_state.h"
#include "ystr.h"

#define YLOG_MODULE_NAME "text_define"

namespace {

// Room given to the layout of an icon beyond its measured width, so that
// rounding never leaves it out of its own one-icon line.
constexpr double kIconSlack = 0.01;

// Where the layout stands, in points: `room` is the distance from the bottom
// of the rectangle to the top of the current line, `pen` the distance from
// its left side to where the next word goes, `line` the height of the
// current line (unset until its first word).
struct area_layout {
  double x, y, width;
  double room;
  double pen = 0;
  double line = 0;     // size of the line being written; 0 before its first word
  double scale = 1;    // of every block's size (fit)
  bool blind = false;  // a trial of the fit: measures and consumes, draws nothing
};

// The block being written: its font handle and size in points, and the
// whole setting its words are measured in.
struct block_run {
  tq_main *main;
  tq_text_block *block;
  int font;
  double size;
  tq_word_font setting;
};

void apply_style(PDF *pdf, const tq_fontdef &style, const tq_word_font &setting, bool blind) {
  PDF_set_value(pdf, "charspacing", setting.char_space);
  PDF_set_value(pdf, "horizscaling", setting.h_scale);
  if (blind) return;  // widths need the spacing alone
  tq_switch_decorations(pdf, {style.underline != 0, style.overline != 0, style.strikeout != 0}, "true");
  const tq_expr_color &color = style.color.color;
  PDF_setcolor(pdf, "fillstroke", "rgb", color.red, color.green, color.blue, 0);
  PDF_setfont(pdf, setting.font, setting.size);
  PDF_set_value(pdf, "leading", setting.size * style.space);
}

void clear_decorations(PDF *pdf, const tq_fontdef &style, bool blind) {
  if (blind) return;
  tq_switch_decorations(pdf, {style.underline != 0, style.overline != 0, style.strikeout != 0}, "false");
}

// A line break moves down one line; a paragraph break moves down once and
// becomes a line break that stays in place, so it moves down twice in all.
void write_break(area_layout *area, const block_run &run, tq_text_piece *piece) {
  area->room -= run.size;
  area->pen = 0;
  if (piece->kind == TQ_PIECE_PARAGRAPH) {
    piece->kind = TQ_PIECE_LINE;
    return;
  }
  area->line = 0;
  tq_text_block_drop_front(run.block);
}

// A word wider than the whole width never fits at this size: the layout
// would move down line by line until less than one line is left, which is
// where this puts it at once.
void skip_remaining_lines(area_layout *area, double size) {
  area->room -= size * std::floor(area->room / size);
  while (area->room >= size) area->room -= size;
}

// Whether a piece `width` wide fits on the line from the pen; when it does
// not, the layout moves down as for a word of that width in text of `size`.
bool room_for(area_layout *area, double width, double size) {
  if (width <= area->width - area->pen) return true;
  if (area->pen == 0) {
    skip_remaining_lines(area, size);
  } else {
    area->room -= size;
    area->pen = 0;
  }
  return false;
}

// The width of `text` in the run's setting: the one in *known when it has
// been measured before in this document, else measured now and kept there.
double width_of(const block_run &run, std::string_view text, double *known) {
  if (known && !std::isnan(*known)) return *known;
  std::string measured(text);
  double width = PDF_stringwidth(run.main->pdf, measured.c_str(), run.font, run.size);
  if (known) *known = width;
  return width;
}

// Writes the next word of a text piece, or moves down when it does not fit.
void write_word(area_layout *area, const block_run &run, tq_text_piece *piece) {
  const char *text = piece->text;
  uint32_t start = piece->offset;
  uint32_t end = start;
  while (text[end] && !ystr_is_blank(text[end])) ++end;
  uint32_t next = end;
  while (ystr_is_blank(text[next])) ++next;
  bool more = text[next] != '\0';

  // The word as it is written: "&nbsp;" as a space, and one space after it
  // when more words follow. Most words stand in the text just so.
  std::string_view bare(text + start, end - start);
  std::string_view written(text + start, bare.size() + (more ? 1 : 0));
  std::string made;
  if (bare.find('&') != std::string_view::npos || (more && text[end] != ' ')) {
    made = tq_replace_nbsp(std::string(bare));
    if (more) made += ' ';
    written = made;
  }
  std::string_view word = written.substr(0, written.size() - (more ? 1 : 0));
  tq_word_measures *known = tq_word_measures_of(&run.main->word_widths, run.main->pdf, run.setting, word);
  double width = width_of(run, word, known ? &known->alone : nullptr);
  if (!room_for(area, width, run.size)) return;
  if (more) width = width_of(run, written, known ? &known->spaced : nullptr);
  if (!area->blind)
    PDF_fit_textline(run.main->pdf, written.data(), static_cast<int>(written.size()), area->x + area->pen,
                     area->y + area->room - area->line, "");
  area->pen += width;
  piece->offset = next;
  if (!more) tq_text_block_drop_front(run.block);
}

// Opens the line for a piece of the run's size: false when a larger size
// than the line so far starts a new line for it.
bool open_line(area_layout *area, const block_run &run) {
  if (area->line == 0) area->line = run.size;
  if (area->line >= run.size) return true;
  area->room -= area->pen == 0 ? run.size - area->line : run.size;
  area->pen = 0;
  area->line = 0;
  return false;
}

// Writes an icon as a letter of the run's size on the line's baseline, or
// moves down when it does not fit, as a word would.
void write_icon(area_layout *area, const block_run &run, tq_text_piece *piece) {
  if (!open_line(area, run)) return;
  tq_markup_run icon;
  icon.is_icon = true;
  icon.image = piece->image;
  if (piece->text) icon.alt = piece->text;
  std::vector<pdf_styled_run> styled =
      tq_styled_runs(run.main, {icon}, tq_c_str(run.block->style->font), run.font, run.size);
  PDF *pdf = run.main->pdf;
  const double natural_height = PDF_info_image(pdf, piece->image, "imageheight", "");
  const double width = natural_height > 0
                           ? run.size * styled[0].image_height *
                                 PDF_info_image(pdf, piece->image, "imagewidth", "") / natural_height
                           : 0;
  if (!room_for(area, width, run.size)) return;
  // One line at the bottom of a box of no height: the icon on the baseline.
  if (!area->blind)
    PDF_show_styled(pdf, styled, area->x + area->pen, area->y + area->room - area->line, width + kIconSlack,
                    0, run.size, run.size, "left", "");
  area->pen += width;
  tq_text_block_drop_front(run.block);
}

void write_text_piece(area_layout *area, const block_run &run, tq_text_piece *piece) {
  if (!open_line(area, run)) return;
  if (piece->text) {
    ystr_rtrim(piece->text);
    while (ystr_is_blank(piece->text[piece->offset])) ++piece->offset;
  }
  if (!piece->text || piece->text[piece->offset] == '\0') {
    tq_text_block_drop_front(run.block);
    return;
  }
  write_word(area, run, piece);
}

void write_pieces(area_layout *area, const block_run &run) {
  while (area->room >= run.size) {
    tq_text_piece *piece = tq_text_block_front(run.block);
    if (!piece) return;
    if (piece->kind == TQ_PIECE_TEXT)
      write_text_piece(area, run, piece);
    else if (piece->kind == TQ_PIECE_ICON)
      write_icon(area, run, piece);
    else
      write_break(area, run, piece);
  }
}

// Lays the definition out in the area, from the top down, removing what it
// writes (or, blind, what it would write).
void write_words(tq_main *main, tq_text_def *def, area_layout area) {
  while (tq_text_block *block = tq_text_def_front(def)) {
    if (!tq_text_block_front(block)) {
      tq_text_def_drop_front(def);
      continue;
    }
    const tq_fontdef &style = *block->style;
    int font = tq_get_font(main, tq_c_str(style.font));
    if (font == -1) {
      if (!area.blind)
        YLOG_SAY(kOpWriteWordsInArea, kMsgNamedFontNotFound, style.font ? style.font->c_str() : "");
      tq_text_def_drop_front(def);
      continue;
    }
    double size = tq_measure_convert(style.size, TQ_POINT) * area.scale;
    block_run run = {
        main, block, font, size, {font, size, tq_measure_convert(style.char_space, TQ_POINT), style.h_scale}};
    if (area.room < run.size) break;
    apply_style(main->pdf, style, run.setting, area.blind);
    write_pieces(&area, run);
    clear_decorations(main->pdf, style, area.blind);
    if (!tq_text_block_front(block)) {
      tq_text_def_drop_front(def);
      // The next block goes on after a blank, in this block's font, as a
      // word of the same text would, unless it is a run of markup glued to
      // this one.
      const tq_text_block *next = tq_text_def_front(def);
      if (area.pen > 0 && !(next && next->glued))
        area.pen += PDF_stringwidth(main->pdf, " ", run.font, run.size);
    }
    if (area.room < run.size) break;
  }
  tq_reset_text_spacing(main->pdf);
}

// A copy of what remains to be written of `def`, for a trial that consumes it.
std::unique_ptr<tq_text_def> remaining_copy(tq_text_def *def) {
  auto copy = std::make_unique<tq_text_def>();
  copy->first = 0;
  for (uint32_t b = def->first; b < def->blocks.size(); ++b) {
    tq_text_block *block = def->blocks[b].get();
    auto block_copy = std::make_unique<tq_text_block>();
    block_copy->style = tq_new_fontdef();
    if (!block_copy->style) return nullptr;
    *block_copy->style = *block->style;
    block_copy->first = 0;
    block_copy->glued = block->glued;
    for (uint32_t p = block->first; p < block->pieces.size(); ++p) {
      const tq_text_piece *piece = block->pieces[p].get();
      auto piece_copy = std::make_unique<tq_text_piece>();
      piece_copy->kind = piece->kind;
      piece_copy->image = piece->image;
      piece_copy->offset = 0;
      piece_copy->text = piece->text ? ystr_new(piece->text + piece->offset) : nullptr;
      block_copy->pieces.push_back(std::move(piece_copy));
    }
    copy->blocks.push_back(std::move(block_copy));
  }
  return copy;
}

// Whether all that remains of `def` fits the area at `scale` of its sizes
// (for `one_line`, in the area's first line of that size).
bool fits_area(tq_main *main, tq_text_def *def, area_layout area, double scale, double first_size,
               bool one_line) {
  std::unique_ptr<tq_text_def> trial = remaining_copy(def);
  if (!trial) return false;
  area.scale = scale;
  area.blind = true;
  if (one_line) area.room = std::min(area.room, first_size * scale);
  write_words(main, trial.get(), area);
  return tq_text_def_front(trial.get()) == nullptr;
}

// The factor of its sizes at which the text the area receives fits it: 1
// when it fits as written, else the one that brings the first block's size
// to the largest on the 0.1 pt grid that fits, down to the fit's min-size.
double fit_scale(tq_main *main, tq_text_def *def, const area_layout &area, const tq_text_fit &fit) {
  tq_text_block *first = tq_text_def_front(def);
  const double size = first ? tq_measure_convert(first->style->size, TQ_POINT) : 0;
  if (!(size > 0) || !std::isfinite(size)) return 1;
  const bool one_line = fit.mode == TQ_FIT_LINE;
  auto fits = [&](double candidate) { return fits_area(main, def, area, candidate / size, size, one_line); };
  if (fits(size)) return 1;
  double fitted = tq_largest_fitting_size(size, fit.min_size, fits);
  tq_reset_text_spacing(main->pdf);
  return fitted / size;
}

// The words the area is about to write, for the print-shop check: the text
// of the first text pieces not yet written.
std::string first_words(const tq_text_def *def) {
  std::string words;
  for (uint32_t b = def->first; b < def->blocks.size() && words.size() < 64; ++b) {
    const tq_text_block *block = def->blocks[b].get();
    for (uint32_t p = block->first; p < block->pieces.size() && words.size() < 64; ++p) {
      const tq_text_piece *piece = block->pieces[p].get();
      if (piece->kind == TQ_PIECE_TEXT && piece->text) words.append(piece->text + piece->offset).append(" ");
    }
  }
  return words;
}

}  // namespace

void tq_write_words_in_area(tq_main *main, tq_text_def *def, tq_measure x, tq_measure y, tq_measure width,
                            tq_measure height) {
  area_layout area = {tq_measure_convert(x, TQ_POINT),
                      tq_measure_convert(y, TQ_POINT),
                      tq_measure_convert(width, TQ_POINT),
                      tq_measure_convert(height, TQ_POINT),
                      0,
                      0};
  write_words(main, def, area);
}

bool tq_put_text_area(tq_main *main, tq_deck *deck, ydom_node_t *, ydom_node_t *element, tq_measure x,
                      tq_measure y) {
  tq_drawing drawing = {main, element, &tq_kind(TQ_KIND_TEXT_AREA), deck};
  if (!tq_has_required(drawing)) {
    tq_log_empty_declaration(drawing, kMsgEmptyDeclaration, "text area");
    return false;
  }
  tq_attribute_text id(element, tq_attr::id);
  tq_text_def *def = tq_find_text_def(main, id.get());
  if (!def) {
    YLOG_SAY(kOpPutTextArea, kMsgDefinedTextNotFound, id.get(), tq_location_text(element).c_str());
    return false;
  }
  double p[kTqMostGeometry];
  if (!tq_eval_geometry(drawing, p)) return false;
  double left = tq_measure_convert(x, TQ_POINT) + p[0], bottom = tq_measure_convert(y, TQ_POINT) + p[1];
  std::optional<double> radius = tq_eval_radius(drawing);
  tq_draw_text_box(drawing, left, bottom, p[2], p[3], radius);

  PDF_save(main->pdf);
  tq_apply_transparency(drawing);
  tq_frame frame = tq_apply_rotation(drawing, left, bottom);
  double border = tq_eval_border(drawing);
  area_layout area = {frame.x(left) + border, frame.y(bottom) + border, p[2] - 2 * border, p[3] - 2 * border};
  tq_text_fit fit = tq_read_area_fit(drawing);
  if (fit.mode != TQ_FIT_NONE) area.scale = fit_scale(main, def, area, fit);
  if (tq_preflight_checking(main))
    tq_check_text_margin(main, x, y, {left, bottom, frame.angle, border, area.width, area.room},
                         first_words(def));
  write_words(main, def, area);
  PDF_restore(main->pdf);
  return true;
}
