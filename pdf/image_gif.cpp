// GIF images, decoded with giflib: the first frame, as indexed samples with
// its palette, and its transparent colour, if any, as a colour-key mask.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "image_formats.h"

namespace {

// The reader keeps offset at or below bytes.size(), so the subtraction that finds the bytes left
// cannot wrap. The string is held by reference and has to outlive the giflib handle.
struct gif_source {
  const std::string &bytes;
  std::size_t offset = 0;
};

// giflib's input callback. With 10 bytes left and 255 asked for, it copies 10 and returns 10;
// giflib takes the short count as a read error, which is how a truncated file is noticed.
int read_from_memory(GifFileType *gif, GifByteType *destination, int length) {
  auto *source = static_cast<gif_source *>(gif->UserData);
  const std::size_t left = source->bytes.size() - source->offset;
  const std::size_t count = length < 0 ? 0 : std::min(left, static_cast<std::size_t>(length));
  std::memcpy(destination, source->bytes.data() + source->offset, count);
  source->offset += count;
  return static_cast<int>(count);
}

void close_gif(GifFileType *gif) {
  int ignored = 0;
  DGifCloseFile(gif, &ignored);
}

using gif_handle = std::unique_ptr<GifFileType, decltype(&close_gif)>;

// GifErrorString returns null for codes it does not know, and building a string from null is
// undefined.
std::string gif_error(int code) {
  const char *text = GifErrorString(code);
  return std::string("GIF: ") + (text ? text : "unknown error");
}

// Reads the transparent index of a Graphic Control extension, skipping the
// sub-blocks of any extension.
bool read_extension(GifFileType *gif, int &transparent) {
  int code = 0;
  GifByteType *block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  // block[0] is the length of the sub-block, so the test against 4 guards the read of block[4].
  // Bit 0 of the flags says whether the index counts; a later control block without it resets the
  // index to -1.
  if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) transparent = (block[1] & 1) ? block[4] : -1;
  // The sub-blocks have to be read up to the terminator, where giflib sets block to null;
  // otherwise the next record would be read from the middle of this extension.
  while (block)
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  return true;
}

// Row order of an interlaced GIF: every 8th row from 0, every 8th from 4,
// every 4th from 2, then every 2nd from 1.
std::string deinterlace(const std::string &rows, std::size_t width, std::size_t height) {
  static constexpr std::size_t starts[] = {0, 4, 2, 1};
  static constexpr std::size_t steps[] = {8, 8, 4, 2};
  std::string ordered(rows.size(), '\0');
  std::size_t source_row = 0;
  // With 10 rows, the stored order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, so stored row 2 lands at row
  // 4. Each row is visited once, so `rows` must hold width * height bytes.
  for (int pass = 0; pass < 4; ++pass)
    for (std::size_t y = starts[pass]; y < height; y += steps[pass], ++source_row)
      std::memcpy(&ordered[y * width], &rows[source_row * width], width);
  return ordered;
}

// Decodes the rows one by one, so that memory grows only with the data the
// file really holds.
bool read_rows(GifFileType *gif, std::size_t width, std::size_t height, std::string &samples) {
  std::string row(width, '\0');
  for (std::size_t y = 0; y < height; ++y) {
    if (DGifGetLine(gif, reinterpret_cast<GifPixelType *>(row.data()), static_cast<int>(width)) == GIF_ERROR)
      return false;
    samples += row;
  }
  return true;
}

// On false, an empty `error` means that giflib failed and left its code in gif->Error;
// pdf_decode_gif then turns that code into the message.
bool read_first_frame(GifFileType *gif, pdf_image_data &out, std::string &error) {
  if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
  const GifImageDesc &frame = gif->Image;
  // A negative size becomes 0 and is refused as empty, instead of turning into a huge unsigned
  // number.
  if (!pdf_image_size_ok(frame.Width < 0 ? 0 : frame.Width, frame.Height < 0 ? 0 : frame.Height, error))
    return false;
  // The frame's own colour table takes precedence over the global one.
  const ColorMapObject *colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colours || colours->ColorCount <= 0) {
    error = "GIF: image has no colour table";
    return false;
  }
  const auto width = static_cast<std::size_t>(frame.Width), height = static_cast<std::size_t>(frame.Height);
  if (!read_rows(gif, width, height, out.data)) return false;
  if (frame.Interlace) out.data = deinterlace(out.data, width, height);
  for (int i = 0; i < colours->ColorCount && i < 256; ++i) {
    const GifColorType &c = colours->Colors[i];
    const char rgb[3] = {static_cast<char>(c.Red), static_cast<char>(c.Green), static_cast<char>(c.Blue)};
    out.palette.append(rgb, 3);
  }
  // This needs the finished palette: with 16 entries, a sample of 200 becomes 0.
  pdf_clamp_indices(out.data, out.palette.size() / 3);
  out.width = frame.Width;
  out.height = frame.Height;
  return true;
}

bool read_gif(GifFileType *gif, pdf_image_data &out, std::string &error) {
  int transparent = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) return false;
    if (record == EXTENSION_RECORD_TYPE) {
      if (!read_extension(gif, transparent)) return false;
    } else if (record == IMAGE_DESC_RECORD_TYPE) {
      if (!read_first_frame(gif, out, error)) return false;
      // A colour key is a range from lowest to highest value, so a single index such as 5 is given
      // as 5, 5.
      if (transparent >= 0) out.color_key = {transparent, transparent};
      return true;
    } else {
      error = "GIF: file holds no image";
      return false;
    }
  }
}

}  // namespace

bool pdf_decode_gif(const std::string &bytes, pdf_image_data &out, std::string &error) {
  gif_source source{bytes};
  int code = 0;
  // `source` is declared before the handle and so destroyed after it: giflib keeps a pointer to it
  // for as long as the GIF is open.
  gif_handle gif(DGifOpen(&source, read_from_memory, &code), close_gif);
  if (!gif) {
    error = gif_error(code);
    return false;
  }
  out.color_space = pdf_color_space::indexed;
  out.bits_per_component = 8;
  if (read_gif(gif.get(), out, error)) return true;
  if (error.empty()) error = gif_error(gif->Error);
  return false;
}
