// Cards as pictures: the cards drawn one per page into a temporary PDF
// beside the outputs, then each picture output rendered from it.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "document/document.h"
#include "picture_folder.h"
#include "picture_outputs.h"
#include "raster.h"
#include "raster_messages.h"

#define YLOG_MODULE_NAME "raster"

namespace {

// The path of the first output asked for: the cards' PDF is drawn beside it.
std::string first_output(const tq_picture_options &options) {
  return options.png_dir ? options.png_dir : options.tts_dir ? options.tts_dir : options.sheet_file;
}

}  // namespace

tq_temporary_pdf::tq_temporary_pdf(const std::string &folder) : path_(folder + "/.tq-cards-XXXXXX.pdf") {
  int fd = mkstemps(path_.data(), 4);
  if (fd < 0) {
    path_.clear();
    return;
  }
  close(fd);
}

tq_temporary_pdf::~tq_temporary_pdf() {
  if (!path_.empty()) unlink(path_.c_str());
}

void tq_add_deck_pictures(const tq_deck_pictures &deck, tq_picture_options *options) {
  // The command line names an output as a whole: a deck's folder never
  // replaces a folder given with --png, --tts or --sheet.
  if (!options->png_dir && !deck.png_dir.empty()) options->png_dir = deck.png_dir.c_str();
  if (!options->tts_dir && !deck.tts_dir.empty()) options->tts_dir = deck.tts_dir.c_str();
  if (!options->sheet_file && !deck.sheet_file.empty()) options->sheet_file = deck.sheet_file.c_str();
  options->tts_back_hidden = deck.tts_back_hidden;
  if (!deck.tts_hidden_template.empty()) options->tts_hidden_template = deck.tts_hidden_template.c_str();
}

bool tq_pictures_wanted(const tq_picture_options &options) {
  return options.png_dir || options.tts_dir || options.sheet_file;
}

void tq_prepare_for_pictures(tq_main *model) {
  for (const std::unique_ptr<tq_deck> &deck : model->decks) deck->per_card = true;
  // Backs are pictures the right way up, each after its front; a fold
  // sheet becomes front and back pages too.
  if (model->back_side != TQ_BACK_NONE) model->back_side = TQ_BACK_HEIGHT;
  model->back_reverse = 0;
  model->back_offset_x = model->back_offset_y = tq_measure{};
  model->master_password.reset();
  model->user_password.reset();
}

struct tq_picture_run::impl {
  const tq_picture_options &options;
  tq_temporary_pdf pdf;
  tq_face_collector collector;
  int64_t hidden_card_page = -1;  // the page of the hidden cell's card, or -1
};

tq_picture_run::tq_picture_run(const tq_picture_options &options)
    : impl_(new impl{options, tq_temporary_pdf(tq_parent_folder(first_output(options))),
                     tq_face_collector(options.png_name)}) {}

tq_picture_run::~tq_picture_run() {
  delete impl_;
}

bool tq_picture_run::draw(tq_main *model) {
  const std::string &path = impl_->pdf.path();
  if (path.empty()) {
    std::string folder = tq_parent_folder(first_output(impl_->options));
    YLOG_SAY(kOpWritePictures, kMsgCannotCreateFolder, folder.c_str(), strerror(errno));
    return false;
  }
  tq_progress_listener listener{};
  impl_->collector.listen(&listener);
  tq_progress_listener *before = model->progress;
  model->progress = &listener;
  model->pdf = nullptr;
  const tq_picture_options &options = impl_->options;
  // The hidden cell's card is drawn once, on a page after the cards.
  if (options.tts_dir && options.tts_hidden_template && !options.tts_back_hidden)
    model->hidden_card_template = options.tts_hidden_template;
  bool drawn = tq_create_document(path.c_str(), model);
  impl_->hidden_card_page = model->hidden_card_page;
  model->progress = before;
  if (drawn && impl_->collector.faces().empty()) {
    YLOG_SAY(kOpWritePictures, kMsgNoCardToPicture);
    return false;
  }
  return drawn;
}

bool tq_picture_run::write() {
  impl_->collector.report();
  const tq_picture_options &options = impl_->options;
  const std::string &pdf = impl_->pdf.path();
  const std::vector<tq_card_face> &faces = impl_->collector.faces();
  bool written = true;
  if (options.png_dir) written = tq_write_card_pngs(pdf, faces, options);
  if (written && options.tts_dir) written = tq_write_tts(pdf, faces, options, impl_->hidden_card_page);
  if (written && options.sheet_file) written = tq_write_contact_sheet(pdf, faces, options);
  return written;
}
