// Per-format decoders behind pdf_decode_image and pdf_decode_mask, and the
// checks they share. Internal to the image code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image_decode.h"

// Each decoder fills `out` and returns true, or sets `error` and returns false.
bool pdf_decode_png(const std::string &bytes, bool as_mask, pdf_image_data &out, std::string &error);
bool pdf_decode_gif(const std::string &bytes, pdf_image_data &out, std::string &error);
bool pdf_decode_jpeg(const std::string &bytes, pdf_image_data &out, std::string &error);

// Refuses empty images and images above pdf_image_max_pixels.
bool pdf_image_size_ok(std::uint64_t width, std::uint64_t height, std::string &error);

// Replaces palette indices beyond the last entry with 0, so that the samples
// handed to the writer always name a colour of the palette.
void pdf_clamp_indices(std::string &indices, std::size_t palette_entries);
