// Drawing the cards' PDF for the preview and rasterising what changed.
#include "preview_render.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <set>

#include "card_collector.h"
#include "document/document.h"
#include "raster/raster.h"
#include "reader/reader.h"

namespace {

constexpr char kOpPreview[] = "tq_preview";

// Mixes `value` into `seed` (the boost hash_combine step, on 64 bits).
void mix(uint64_t *seed, uint64_t value) {
  *seed ^= value + 0x9e3779b97f4a7c15ULL + (*seed << 6) + (*seed >> 2);
}

uint64_t text_hash(const std::string &text) {
  return std::hash<std::string>{}(text);
}

// A fingerprint of the files a face's page names without drawing them into
// its content stream (images, masks, fonts): their identity, size and time of
// change. The deck's own files and its data files are left out: what they
// change shows in the content itself.
uint64_t resource_fingerprint(const tq_main *model) {
  std::set<std::string> data_files;
  for (const std::unique_ptr<tq_deck> &deck : model->decks)
    if (deck->data)
      for (const std::unique_ptr<tq_data_table> &table : deck->data->tables) data_files.insert(table->file);
  uint64_t seed = 0;
  for (const std::string &file : model->used_files) {
    if (data_files.count(file) || tq_conf_was_read(file.c_str())) continue;
    struct stat status;
    mix(&seed, text_hash(file));
    if (stat(file.c_str(), &status) != 0) continue;
    mix(&seed, static_cast<uint64_t>(status.st_ino));
    mix(&seed, static_cast<uint64_t>(status.st_size));
    mix(&seed, static_cast<uint64_t>(status.st_mtim.tv_sec) * 1000000000ULL +
                   static_cast<uint64_t>(status.st_mtim.tv_nsec));
  }
  return seed;
}

// Reads and draws the deck into `pdf`, gathering into `collector`. The face
// digests are mixed with the files' fingerprint and the page's size. False
// when the deck could not be read or drawn.
bool draw_cards(const std::function<tq_main *()> &read_deck, const std::string &pdf,
                tq_card_collector *collector, uint64_t *fingerprint) {
  tq_main *model = read_deck();
  if (!model) return false;
  tq_prepare_for_pictures(model);
  tq_progress_listener listener{};
  collector->listen(&listener);
  model->progress = &listener;
  model->pdf = nullptr;
  bool drawn = tq_compute_cols_rows(model) && tq_create_document(pdf.c_str(), model);
  model->progress = nullptr;
  *fingerprint = resource_fingerprint(model);
  tq_free_main(model);
  return drawn;
}

// Rasterises, on the render workers, every face whose picture is not among
// `previous`, and stores each picture of the render in `render->pictures`.
bool rasterise(const std::string &pdf, const std::vector<tq_collected_face> &faces,
               const std::vector<std::string> &names, const tq_preview_render_settings &settings,
               const tq_picture_store &previous, tq_preview_render *render) {
  std::vector<size_t> wanted;
  for (size_t i = 0; i < faces.size(); ++i) {
    auto found = previous.find(names[i]);
    if (found != previous.end())
      render->pictures[names[i]] = found->second;
    else
      wanted.push_back(i);
  }
  std::vector<std::shared_ptr<const std::string>> made(wanted.size());
  auto draw_face = [&](const tq_card_pdf &cards, size_t k, tq_picture_error *error) {
    const tq_collected_face &face = faces[wanted[k]];
    tq_render_area area = cards.page_area(face.page, settings.dpi, true, face.bleed);
    tq_raster raster;
    auto bytes = std::make_shared<std::string>();
    error->page = face.page;
    if (!cards.render(face.page, area, 0, &raster) || !tq_encode_png(raster, settings.dpi, bytes.get()))
      return false;
    made[k] = std::move(bytes);
    return true;
  };
  if (!wanted.empty() && !tq_render_in_parallel(pdf, settings.jobs, wanted.size(), kOpPreview, draw_face))
    return false;
  for (size_t k = 0; k < wanted.size(); ++k) render->pictures[names[wanted[k]]] = made[k];
  render->rasterised = wanted.size();
  return true;
}

}  // namespace

std::string tq_face_picture_name(int deck, int64_t card, bool back, uint64_t digest) {
  char name[80];
  snprintf(name, sizeof name, "%d-%" PRId64 "-%s-%016" PRIx64 ".png", deck, card, back ? "back" : "front",
           digest);
  return name;
}

tq_preview_render tq_render_preview(const std::function<tq_main *()> &read_deck,
                                    const tq_preview_render_settings &settings,
                                    const tq_picture_store &previous) {
  tq_preview_render render;
  tq_preview_state &state = render.state;
  state.deck = settings.deck_file;
  tq_card_collector collector(settings.deck_file);
  tq_temporary_pdf pdf(settings.pdf_folder);
  uint64_t fingerprint = 0;
  bool drawn = !pdf.path().empty() && draw_cards(read_deck, pdf.path(), &collector, &fingerprint);
  collector.finish();
  std::vector<std::string> names;
  for (const tq_collected_face &face : collector.faces()) {
    uint64_t digest = face.digest;
    for (uint64_t part :
         {fingerprint, static_cast<uint64_t>(face.width * 1000), static_cast<uint64_t>(face.height * 1000),
          static_cast<uint64_t>(face.bleed * 1000), static_cast<uint64_t>(settings.dpi * 1000)})
      mix(&digest, part);
    const tq_preview_card &card = collector.cards()[face.card];
    names.push_back(tq_face_picture_name(card.deck, card.index, face.back, digest));
  }
  drawn = drawn && !collector.faces().empty() &&
          rasterise(pdf.path(), collector.faces(), names, settings, previous, &render);
  // Messages logged while rasterising are gathered too, hence read only now.
  state.ok = drawn;
  state.warnings = collector.warnings();
  if (!drawn) {
    state.errors = collector.errors();
    if (state.errors.empty())
      state.errors.push_back(
          {"error",
           collector.faces().empty() ? "The deck has no card to show." : "The cards could not be drawn.",
           {},
           0});
    render.pictures.clear();
    return render;
  }
  for (size_t i = 0; i < collector.faces().size(); ++i) {
    const tq_collected_face &face = collector.faces()[i];
    tq_preview_card &card = collector.cards()[face.card];
    (face.back ? card.back : card.front) = names[i];
  }
  state.cards = std::move(collector.cards());
  state.general = collector.general();
  return render;
}
