// Cards as pictures: every card face drawn on a page of its own in a
// temporary PDF, rendered through poppler into PNG files (one per face),
// Tabletop Simulator deck sheets with their saved object, and a contact
// sheet. The renderer of one page is usable on its own, for a preview.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/model.h"

// What the command line asked for. A null path leaves that output out.
struct tq_picture_options {
  const char *png_dir = nullptr;     // --png: one PNG per card face
  const char *tts_dir = nullptr;     // --tts: Tabletop Simulator sheets and deck.json
  const char *sheet_file = nullptr;  // --sheet: every front on one contact sheet
  double dpi = 300;                  // --dpi
  const char *png_name = nullptr;    // --png-name; null for "$DECK_INDEX-$CARD_INDEX-$FACE"
  bool png_bleed = true;             // --png-bleed: keep the bleed around each card
  tq_measure corners = {};           // --png-corners: radius of transparent corners, 0 for none
  const char *tts_url = nullptr;     // --tts-url: base URL of the sheets, null for file URLs
  int sheet_columns = 0;             // --sheet-columns; 0 chooses from the card count
  int jobs = 0;                      // --jobs: render workers; 0 for one per core
  bool tts_back_hidden = false;      // `<tts hidden="back"/>`: the back shows hidden cards, no hidden cell
  const char *tts_hidden_template = nullptr;  // `<tts hidden="TEMPLATE-ID"/>`: the hidden cell's card
};

// Lays the pictures the deck asks for (`output`, `tts`) under `options`: each
// output the command line does not name is taken from the deck, whose
// paths `deck` holds and must outlive `options`.
void tq_add_deck_pictures(const tq_deck_pictures &deck, tq_picture_options *options);

// Reports every picture rendered to `listener` (null for none), from any of
// the render workers, one at a time.
void tq_follow_picture_rendering(tq_progress_listener *listener);

// True when at least one picture output is asked for.
bool tq_pictures_wanted(const tq_picture_options &options);

// Lays every deck of `model`, read and with its overrides, out for pictures
// before its columns and rows are counted: one card per page, backs upright
// after their fronts, no back offset and no encryption.
void tq_prepare_for_pictures(tq_main *model);

// A temporary file for a cards' PDF in `folder`, removed when its owner is
// done with it; its path is empty when it could not be made.
class tq_temporary_pdf {
 public:
  explicit tq_temporary_pdf(const std::string &folder);
  ~tq_temporary_pdf();
  tq_temporary_pdf(const tq_temporary_pdf &) = delete;
  tq_temporary_pdf &operator=(const tq_temporary_pdf &) = delete;
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

// One run of pictures: the cards of `model` (prepared and laid out) drawn
// into a temporary PDF beside the first output, then its pages rendered into
// every output asked for, each complete or not at all. The PDF is removed
// with the run.
class tq_picture_run {
 public:
  explicit tq_picture_run(const tq_picture_options &options);
  ~tq_picture_run();
  tq_picture_run(const tq_picture_run &) = delete;
  tq_picture_run &operator=(const tq_picture_run &) = delete;

  // Draws the cards' PDF, gathering each face's page and name. False after
  // logging when it could not be drawn or holds no card.
  bool draw(tq_main *model);
  // Reports what naming the faces found (names used twice, unknown
  // variables), then writes the outputs. True when all were written.
  bool write();

 private:
  struct impl;
  impl *impl_;
};

// A rendered picture: rows from the top, 3 (RGB) or 4 (RGBA) bytes a pixel.
struct tq_raster {
  int width = 0, height = 0, channels = 3;
  std::vector<uint8_t> pixels;
};

// Where to cut a picture out of a page rendered at `x_dpi` by `y_dpi`: the
// rectangle in pixels from the page's top-left corner.
struct tq_render_area {
  double x_dpi, y_dpi;
  int x, y, width, height;
};

// One PDF of cards, opened for rendering by one thread (use one per thread).
class tq_card_pdf {
 public:
  tq_card_pdf();
  ~tq_card_pdf();
  tq_card_pdf(const tq_card_pdf &) = delete;
  tq_card_pdf &operator=(const tq_card_pdf &) = delete;

  // False when the file cannot be read as a PDF.
  bool open(const std::string &path);
  int page_count() const;
  // The area of page `page` (from 0) at `dpi`: the whole page, or with
  // `trim` the page less `bleed` points on every side.
  tq_render_area page_area(int page, double dpi, bool trim, double bleed) const;
  // The area of page `page` whose trimmed card (the page less `bleed`
  // points on every side) fills exactly `width` × `height` pixels.
  tq_render_area fit_area(int page, double bleed, int width, int height) const;
  // Renders `area` of page `page` into `out` as RGB, with transparent corners
  // (RGBA) outside `corner_radius` pixels when it is positive. False when
  // poppler cannot render the page.
  bool render(int page, const tq_render_area &area, double corner_radius, tq_raster *out) const;

 private:
  struct impl;
  impl *impl_;
};

// Encodes `raster` as a PNG that says it is `dpi` dots per inch, into
// `bytes` (for a preview) or into the file `path` through a temporary name
// renamed when complete. False, with the system's reason in `error`, when
// the file cannot be written.
bool tq_encode_png(const tq_raster &raster, double dpi, std::string *bytes);
bool tq_write_png(const std::string &path, const tq_raster &raster, double dpi, std::string *error);

// Rendering the pages of the cards' PDF on several threads, one worker per
// core by default, each with the PDF open on its own.

// What stopped the workers: a page poppler could not render (`file` empty)
// or a picture that could not be written, with the system's reason.
struct tq_picture_error {
  int page = 0;
  std::string file, reason;
};

// The worker count for `jobs`: itself when positive, else the cores.
int tq_worker_count(int jobs);

// Runs `task` for every index below `count` on `jobs` workers. A task that
// fails fills its error and stops the others from taking more work. False
// when the PDF could not be opened or a task failed: the first failure is
// logged for `operation`.
bool tq_render_in_parallel(const std::string &pdf_path, int jobs, size_t count, const char *operation,
                           const std::function<bool(const tq_card_pdf &, size_t, tq_picture_error *)> &task);

// The print-shop check of the art at the bleed edge: renders every face the
// check gathered from the written PDF at `pdf_path`, on `jobs` workers, and
// notes each whose outer bleed strip on a side is (nearly) blank while the
// card inside the trim beside it is not. False, after its message, when the
// PDF could not be rendered.
bool tq_check_bleed_edges(const std::string &pdf_path, tq_preflight *check, int jobs);
