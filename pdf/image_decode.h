// Image decoding for the PDF layer: turns a JPEG, PNG or GIF file into the
// samples and parameters of a PDF image XObject. Independent of the document
// code: nothing here knows about QPDF or content streams.
//
// What each format becomes:
// - JPEG: passed through (dct = true, data = the file bytes, to be written with
//   /Filter /DCTDecode). Only the header is read: size, 1/3/4 components
//   (gray/rgb/cmyk), 8-bit precision. An Adobe APP14 CMYK file stores inverted
//   ink values; adobe_inverted asks for /Decode [1 0 1 0 1 0 1 0].
// - PNG: decoded to 8 bits per component (16-bit samples are reduced, 1/2/4-bit
//   grey is widened). Palette images stay indexed (one byte per index). An alpha
//   channel, or a tRNS chunk of any kind, becomes an 8-bit soft mask in `alpha`.
//   Interlaced files are de-interlaced.
// - GIF: the first frame, indexed with its local or global palette (one byte per
//   index, rows in display order). A transparent colour becomes a colour-key mask
//   color_key = {i, i}.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class pdf_color_space { gray, rgb, cmyk, indexed };

struct pdf_image_data {
  int width = 0;
  int height = 0;
  int bits_per_component = 8;
  pdf_color_space color_space = pdf_color_space::gray;
  // Indexed only: RGB triplets, 3 bytes per entry, at most 256 entries.
  std::string palette;
  // Raw samples, rows packed without padding beyond the byte boundary at the end
  // of each row, or the whole JPEG file when dct is true.
  std::string data;
  bool dct = false;
  bool adobe_inverted = false;
  // 8-bit soft-mask samples (width * height bytes, 255 = opaque), empty if none.
  std::string alpha;
  // Colour-key mask as PDF's /Mask array ({i, i} for a GIF transparent index),
  // empty if none.
  std::vector<int> color_key;
  // Set by pdf_decode_mask for a stencil mask: data holds 1-bit samples.
  bool stencil = false;
};

// Largest image accepted, in pixels; larger ones are refused rather than
// decoded (a few bytes of header can otherwise claim gigabytes).
inline constexpr std::uint64_t pdf_image_max_pixels = std::uint64_t{1} << 28;

// Decodes the file at `path` as `type` ("jpeg", "png" or "gif"; case
// ignored). On failure returns false, leaves `out` empty and sets `error` to a
// one-line reason. Never throws for bad input.
bool pdf_decode_image(const std::string &type, const std::string &path, pdf_image_data &out,
                      std::string &error);

// The same, from file contents already in memory.
bool pdf_decode_image_bytes(const std::string &type, const std::string &bytes, pdf_image_data &out,
                            std::string &error);

// Decodes a PNG file to be used as a mask of another image:
// - a 1-bit grey PNG without tRNS becomes a stencil mask: stencil = true,
//   bits_per_component = 1, gray, data = the PNG's own bits (1 = white = image
//   shown), so the writer must use /Decode [1 0] on the /Mask image, whose
//   default decoding paints where the sample is 0;
// - any other PNG becomes a soft mask: 8-bit gray samples in data, 255 = shown.
//   A PNG with an alpha channel or tRNS gives its alpha; one without gives its
//   grey level (the luminance 0.299 R + 0.587 G + 0.114 B for colour).
bool pdf_decode_mask(const std::string &path, pdf_image_data &out, std::string &error);
bool pdf_decode_mask_bytes(const std::string &bytes, pdf_image_data &out, std::string &error);
