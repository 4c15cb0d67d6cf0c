// One PNG per card face, for print services: the face at --dpi, with or
// without its bleed, corners optionally transparent.
#include "model/model.h"
#include "picture_folder.h"
#include "picture_outputs.h"
#include "raster_messages.h"
#include "raster.h"

// Renders the faces in parallel, each into its own file of a prepared folder, and commits the
// folder only when every face was written. The files stay apart because the collector made the
// face names unique.
#define YLOG_MODULE_NAME "raster"

bool tq_write_card_pngs(const std::string &pdf, const std::vector<tq_card_face> &faces,
                        const tq_picture_options &options) {
  tq_picture_folder folder;
  if (!folder.prepare(options.png_dir)) return false;
  // The radius in pixels: corners of 9 points at 300 dpi give 9 * 300 / 72 = 37.5.
  double radius = tq_measure_convert(options.corners, TQ_POINT) * options.dpi / 72;
  auto write_face = [&](const tq_card_pdf &cards, size_t i, tq_picture_error *error) {
    const tq_card_face &face = faces[i];
    tq_render_area area = cards.page_area(face.page, options.dpi, !options.png_bleed, face.bleed);
    tq_raster raster;
    if (!cards.render(face.page, area, radius, &raster)) {
      error->page = face.page;
      return false;
    }
    // Set before writing, so that a failed write can name its file; a failed render names the page
    // instead.
    error->file = face.name + ".png";
    return tq_write_png(folder.path_of(error->file), raster, options.dpi, &error->reason);
  };
  if (!tq_render_in_parallel(pdf, options.jobs, faces.size(), kOpWritePng, write_face) || !folder.commit()) {
    YLOG_SAY(kOpWritePng, kMsgPicturesFailed, options.png_dir);
    return false;
  }
  YLOG_SAY(kOpWritePng, kMsgPicturesWritten, static_cast<int>(faces.size()), options.png_dir);
  return true;
}
