// Decoding of PNG, GIF and JPEG files into PDF image samples: the fixture
// files in tests/fixtures/images come from tools/make_image_fixtures.py; the
// JPEG files are written here with libjpeg.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "image_decode.h"
#include "pdf_probe.h"

// clang-format off
#include <jpeglib.h>
// clang-format on

namespace {

// The trailing slash matters: file names are appended directly, and one test below passes this
// string itself as a path to a directory.
const std::string images_dir = std::string(TQ_FIXTURES) + "/images/";

std::string read_fixture(const std::string &name) {
  return probe::read_file(images_dir + name);
}

// Takes ints so that values above 127 can be listed without a narrowing error; 255 becomes '\xff'.
// Appending one char at a time keeps zero bytes, which a string literal read as a C string would
// end at.
std::string bytes_of(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// ---- JPEG files written with libjpeg -------------------------------------

struct jpeg_request {
  // components has to agree with space, 1 for grey, 3 for RGB and 4 for CMYK, because libjpeg
  // rejects a mismatch.
  int width, height, components;
  J_COLOR_SPACE space;
  bool progressive;
};

// Compresses a flat image in memory, with each sample 0x40. The picture can be plain because the
// JPEG tests compare headers and whole byte strings, not decoded pixels.
std::string encode_jpeg(const jpeg_request &request) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error manager must be in place before jpeg_create_compress, which already reports failures
  // through it. The standard manager ends the process on a fatal error, so no return codes are
  // checked here.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  // A null buffer with size 0 tells jpeg_mem_dest to allocate the output itself. The memory then
  // belongs to this function, which frees it at the end.
  unsigned char *buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = request.width;
  info.image_height = request.height;
  info.input_components = request.components;
  info.in_color_space = request.space;
  // Needs in_color_space to be set already, as it derives the stored colour space from it: RGB
  // input is stored as YCbCr, and CMYK input stays CMYK and gets an Adobe marker.
  jpeg_set_defaults(&info);
  // Replaces the single baseline scan with a script of several scans, so it has to come after the
  // defaults and before compression starts.
  if (request.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  // One row serves for the whole image, since the rows are alike. For the 7 pixel wide RGB request
  // it holds 7 * 3 = 21 bytes.
  std::string row(static_cast<std::size_t>(request.width) * request.components, '\x40');
  // jpeg_write_scanlines advances next_scanline, which ends the loop. Finishing before
  // image_height rows are written would be a libjpeg error.
  while (info.next_scanline < info.image_height) {
    JSAMPROW pointer = reinterpret_cast<JSAMPROW>(row.data());
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  // Writes the end-of-image marker and sets buffer and size to their final values, so the copy
  // below must come after this call and before the free.
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<char *>(buffer), size);
  // Releases the compressor's own memory but not the output buffer, hence the separate free.
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

// The plain baseline sample shared by the tests below. Its odd sizes, 7 by 5, are not multiples of
// the 8 by 8 JPEG block.
const jpeg_request jpeg_rgb{7, 5, 3, JCS_RGB, false};

// ---- PNG header surgery for corrupt-size cases ---------------------------

std::uint32_t crc32_of(const std::string &bytes) {
  // The CRC that PNG chunks carry: it starts with all bits set, takes the bits lowest first and is
  // inverted at the end.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // 0u - (crc & 1u) is all ones when the bit about to be shifted out is 1 and zero otherwise, so
    // the polynomial is applied just in the first case, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Overwrites four bytes in place, highest byte first as PNG stores integers; 1u << 20 becomes 00
// 10 00 00. The string must already reach at + 4 bytes, as nothing is appended.
void put_be32(std::string &bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// rgb8.png with another width and height in IHDR, CRC fixed so that only the
// size is wrong.
std::string png_claiming_size(std::uint32_t width, std::uint32_t height) {
  // After the 8-byte signature and 4-byte length, the chunk type IHDR stands at 12, the width at
  // 16, the height at 20 and the CRC at 29.
  std::string bytes = read_fixture("rgb8.png");
  put_be32(bytes, 16, width);
  put_be32(bytes, 20, height);
  // The CRC covers the type and the 13 data bytes, 17 in all from offset 12. It is computed after
  // both sizes are patched; otherwise the decoder would stop at the checksum and never judge the
  // size.
  put_be32(bytes, 29, crc32_of(bytes.substr(12, 17)));
  return bytes;
}

std::string gif_claiming_size(int width, int height) {
  std::string bytes = read_fixture("transparent.gif");
  // The image descriptor follows the header (13), the 4-entry colour table
  // (12) and the graphic control extension (8).
  const std::size_t descriptor = 13 + 12 + 8;
  // Width and height follow the separator byte and two 2-byte offsets, so they start at 5. GIF
  // stores the low byte first. The logical screen size in the header is left as it was.
  bytes[descriptor + 5] = static_cast<char>(width & 0xFF);
  bytes[descriptor + 6] = static_cast<char>(width >> 8);
  bytes[descriptor + 7] = static_cast<char>(height & 0xFF);
  bytes[descriptor + 8] = static_cast<char>(height >> 8);
  return bytes;
}

// ---- Fixture files: shape of the result ----------------------------------

struct image_case {
  const char *file;
  // The type as a caller would spell it. Some rows use "PNG" or "Gif" to show that case does not
  // matter.
  const char *type;
  int width, height;
  pdf_color_space space;
  int bits;
  bool alpha;
  // Counts RGB triples, so the palette is three times as many bytes; 0 means the palette must be
  // empty.
  int palette_entries;
  int color_key;  // -1: none
};

// Colour components per sample (an index counts as one).
int components(const pdf_image_data &image) {
  switch (image.color_space) {
    case pdf_color_space::rgb:
      return 3;
    case pdf_color_space::cmyk:
      return 4;
    default:
      return 1;
  }
}

class DecodeFixture : public testing::TestWithParam<image_case> {};

TEST_P(DecodeFixture, HasExpectedShape) {
  const image_case &c = GetParam();
  pdf_image_data image;
  std::string error;
  ASSERT_TRUE(pdf_decode_image(c.type, images_dir + c.file, image, error)) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(image.width, c.width);
  EXPECT_EQ(image.height, c.height);
  EXPECT_EQ(image.color_space, c.space);
  EXPECT_EQ(image.bits_per_component, c.bits);
  EXPECT_FALSE(image.dct);
  EXPECT_FALSE(image.stencil);
  // Rows are rounded up to whole bytes: 5 RGB pixels of 8 bits give (5 * 3 * 8 + 7) / 8 = 15
  // bytes, and 3 rows make 45.
  const std::size_t row_bytes = (std::size_t(c.width) * components(image) * c.bits + 7) / 8;
  EXPECT_EQ(image.data.size(), row_bytes * c.height);
  // Alpha is one byte per pixel in a string of its own, whatever the number of colour components.
  EXPECT_EQ(image.alpha.size(), c.alpha ? std::size_t(c.width) * c.height : 0u);
  EXPECT_EQ(image.palette.size(), 3u * c.palette_entries);
  // A colour key is a range with a lower and an upper bound, as in PDF colour key masks. The
  // single transparent index 2 is therefore expected as {2, 2}.
  const std::vector<int> key =
      c.color_key < 0 ? std::vector<int>{} : std::vector<int>{c.color_key, c.color_key};
  EXPECT_EQ(image.color_key, key);
}

using cs = pdf_color_space;
// PNG transparency is expected as alpha and GIF transparency as a colour key, never both in one
// row. The grey files, whatever their depth, come out at 8 bits, including mask1.png, which
// pdf_decode_mask turns into a 1-bit stencil instead.
INSTANTIATE_TEST_SUITE_P(
    Files, DecodeFixture,
    testing::Values(image_case{"rgb8.png", "png", 5, 3, cs::rgb, 8, false, 0, -1},
                    image_case{"rgba8.png", "PNG", 4, 2, cs::rgb, 8, true, 0, -1},
                    image_case{"rgb_trns.png", "png", 5, 3, cs::rgb, 8, true, 0, -1},
                    image_case{"gray_alpha.png", "png", 2, 2, cs::gray, 8, true, 0, -1},
                    image_case{"gray8.png", "png", 3, 2, cs::gray, 8, false, 0, -1},
                    image_case{"gray16.png", "png", 3, 2, cs::gray, 8, false, 0, -1},
                    image_case{"gray2.png", "png", 4, 1, cs::gray, 8, false, 0, -1},
                    image_case{"palette_trns.png", "png", 5, 2, cs::indexed, 8, true, 3, -1},
                    image_case{"palette4.png", "png", 4, 1, cs::indexed, 8, false, 3, -1},
                    image_case{"interlaced.png", "png", 9, 9, cs::rgb, 8, false, 0, -1},
                    image_case{"mask1.png", "png", 10, 3, cs::gray, 8, false, 0, -1},
                    image_case{"transparent.gif", "gif", 4, 3, cs::indexed, 8, false, 4, 2},
                    image_case{"interlaced.gif", "Gif", 3, 10, cs::indexed, 8, false, 4, -1},
                    image_case{"two_frames.gif", "gif", 2, 3, cs::indexed, 8, false, 2, -1}),
    [](const auto &info) {
      // googletest accepts only letters, digits and underscores in these names, so "rgb8.png"
      // becomes "rgb8_png". Names must also stay distinct after the replacement.
      std::string name = info.param.file;
      for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// ---- Fixture files: exact samples ----------------------------------------

pdf_image_data decode_ok(const char *type, const char *file) {
  pdf_image_data image;
  std::string error;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns one. After a failure the caller goes on with whatever the image holds.
  EXPECT_TRUE(pdf_decode_image(type, images_dir + file, image, error)) << file << ": " << error;
  return image;
}

TEST(DecodeSamples, PngColourAndAlphaAreSplit) {
  pdf_image_data rgb = decode_ok("png", "rgb8.png");
  EXPECT_EQ(rgb.data.substr(0, 6), bytes_of({10, 20, 30, 40, 50, 60}));
  // Offset 15 is the start of the second row: 5 pixels of 3 bytes precede it.
  EXPECT_EQ(rgb.data.substr(15, 6), bytes_of({255, 0, 0, 0, 255, 0}));

  pdf_image_data rgba = decode_ok("png", "rgba8.png");
  // Colour is not multiplied by alpha: the green pixel keeps 255 at alpha 128, and the blue one
  // keeps 255 at alpha 0.
  EXPECT_EQ(rgba.data.substr(0, 12), bytes_of({255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}));
  EXPECT_EQ(rgba.alpha, bytes_of({255, 128, 0, 1, 4, 8, 12, 16}));

  pdf_image_data grey = decode_ok("png", "gray_alpha.png");
  EXPECT_EQ(grey.data, bytes_of({0, 128, 255, 7}));
  EXPECT_EQ(grey.alpha, bytes_of({255, 64, 0, 7}));
}

TEST(DecodeSamples, PngColourKeyBecomesAlpha) {
  // tRNS names pure red (255, 0, 0), the first pixel of the middle row.
  pdf_image_data image = decode_ok("png", "rgb_trns.png");
  // Keyed pixels keep their colour; the transparency shows in the alpha alone.
  EXPECT_EQ(image.data, decode_ok("png", "rgb8.png").data);
  std::string expected(15, '\xff');
  // Pixel 5 is row 1, column 0 of a 5 pixel wide image. The other 14 stay opaque.
  expected[5] = 0;
  EXPECT_EQ(image.alpha, expected);
}

TEST(DecodeSamples, PngPaletteKeepsIndicesAndAlphaFromTrns) {
  pdf_image_data image = decode_ok("png", "palette_trns.png");
  EXPECT_EQ(image.palette, bytes_of({255, 0, 0, 0, 255, 0, 0, 0, 255}));
  EXPECT_EQ(image.data, bytes_of({0, 1, 2, 1, 0, 2, 2, 1, 0, 0}));
  // tRNS has two entries: index 2 has none and stays opaque.
  EXPECT_EQ(image.alpha, bytes_of({0, 128, 255, 128, 0, 255, 255, 128, 0, 0}));
  // Indices are widened to one byte each but not scaled as grey levels are, since they must still
  // point into the palette.
  EXPECT_EQ(decode_ok("png", "palette4.png").data, bytes_of({0, 1, 2, 0}));
}

TEST(DecodeSamples, PngNarrowAndWideGreyBecomeEightBits) {
  // The four grey levels are spread over the full range in steps of 255 / 3 = 85, not kept as 0 to
  // 3.
  EXPECT_EQ(decode_ok("png", "gray2.png").data, bytes_of({0, 85, 170, 255}));
  const std::string wide = decode_ok("png", "gray16.png").data;
  // 3 * 2 samples at one byte each; keeping 16 bits would give 12 bytes.
  ASSERT_EQ(wide.size(), 6u);
  EXPECT_EQ(wide.substr(0, 3), bytes_of({0, 128, 255}));
}

TEST(DecodeSamples, PngInterlacedIsReassembled) {
  pdf_image_data image = decode_ok("png", "interlaced.png");
  // The size is asserted first, because the loops index the samples directly.
  ASSERT_EQ(image.data.size(), 9u * 9 * 3);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(static_cast<unsigned char>(image.data[(y * 9 + x) * 3 + c]), (x * 20 + y * 3 + c) % 256)
            << x << "," << y;
}

TEST(DecodeSamples, GifFirstFrameWithPaletteAndKey) {
  pdf_image_data image = decode_ok("gif", "transparent.gif");
  // Pixels with the transparent index 2 stay in the data as they are; the colour key alone marks
  // them as see-through.
  EXPECT_EQ(image.data, bytes_of({0, 1, 2, 3, 3, 2, 1, 0, 2, 2, 2, 2}));
  EXPECT_EQ(image.palette, bytes_of({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));

  // 2 * 3 indices, the size of a single frame: the second frame is neither appended nor drawn over
  // the first.
  EXPECT_EQ(decode_ok("gif", "two_frames.gif").data, bytes_of({1, 0, 1, 0, 1, 0}));
}

TEST(DecodeSamples, GifInterlacedRowsAreInDisplayOrder) {
  pdf_image_data image = decode_ok("gif", "interlaced.gif");
  ASSERT_EQ(image.data.size(), 30u);
  // Row y is filled with index y % 3. An interlaced GIF of 10 rows stores them as 0, 8, 4, 2, 6,
  // 1, 3, 5, 7, 9, so rows left in file order would put row 8, with value 2, where row 1 needs 1.
  for (int y = 0; y < 10; ++y) EXPECT_EQ(image.data.substr(y * 3, 3), std::string(3, char(y % 3))) << y;
  EXPECT_EQ(image.palette.substr(0, 9), bytes_of({0, 0, 0, 128, 128, 128, 255, 255, 255}));
}

// ---- JPEG pass-through ---------------------------------------------------

struct jpeg_case {
  const char *name;
  jpeg_request request;
  pdf_color_space space;
  // Whether the samples are expected to be flagged as inverted, the custom of Adobe CMYK files.
  bool inverted;
};

class DecodeJpeg : public testing::TestWithParam<jpeg_case> {};

TEST_P(DecodeJpeg, ReadsHeaderAndKeepsBytes) {
  const jpeg_case &c = GetParam();
  const std::string bytes = encode_jpeg(c.request);
  pdf_image_data image;
  std::string error;
  ASSERT_TRUE(pdf_decode_image_bytes("jpeg", bytes, image, error)) << error;
  EXPECT_TRUE(image.dct);
  // The file is passed on byte for byte: size and colour space come from its header, and dct says
  // that data is still compressed.
  EXPECT_EQ(image.data, bytes);
  EXPECT_EQ(image.width, c.request.width);
  EXPECT_EQ(image.height, c.request.height);
  EXPECT_EQ(image.color_space, c.space);
  EXPECT_EQ(image.bits_per_component, 8);
  EXPECT_EQ(image.adobe_inverted, c.inverted);
  EXPECT_TRUE(image.alpha.empty());
}

// The RGB rows are stored as YCbCr inside the file yet reported as rgb, which is what a JPEG
// decoder yields. Only the CMYK row carries the Adobe marker, and only it expects inversion.
INSTANTIATE_TEST_SUITE_P(Encoded, DecodeJpeg,
                         testing::Values(jpeg_case{"gray", {3, 9, 1, JCS_GRAYSCALE, false}, cs::gray, false},
                                         jpeg_case{"rgb", jpeg_rgb, cs::rgb, false},
                                         jpeg_case{"progressive", {17, 2, 3, JCS_RGB, true}, cs::rgb, false},
                                         jpeg_case{"cmyk_adobe", {4, 4, 4, JCS_CMYK, false}, cs::cmyk, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DecodeJpegFile, TypeNameJpgIsAccepted) {
  pdf_image_data image;
  std::string error;
  EXPECT_TRUE(pdf_decode_image_bytes("JPG", encode_jpeg(jpeg_rgb), image, error)) << error;
}

// ---- Masks ---------------------------------------------------------------

TEST(DecodeMask, OneBitGreyBecomesStencil) {
  pdf_image_data mask;
  std::string error;
  ASSERT_TRUE(pdf_decode_mask(images_dir + "mask1.png", mask, error)) << error;
  // A stencil packs one bit per pixel, so 10 pixels take two bytes: 01010101 01 plus six padding
  // bits is 0x55 0x40.
  EXPECT_TRUE(mask.stencil);
  EXPECT_EQ(mask.bits_per_component, 1);
  EXPECT_EQ(mask.color_space, cs::gray);
  EXPECT_EQ(mask.width, 10);
  EXPECT_EQ(mask.height, 3);
  // Checkerboard 0101010101 / 1010101010, two bytes per row, padded with 0.
  EXPECT_EQ(mask.data, bytes_of({0x55, 0x40, 0xAA, 0x80, 0x55, 0x40}));
}

struct mask_case {
  const char *file;
  // One expected byte per pixel, row after row.
  std::string samples;
};

class DecodeSoftMask : public testing::TestWithParam<mask_case> {};

TEST_P(DecodeSoftMask, GivesEightBitGrey) {
  pdf_image_data mask;
  std::string error;
  ASSERT_TRUE(pdf_decode_mask(images_dir + GetParam().file, mask, error)) << error;
  EXPECT_FALSE(mask.stencil);
  EXPECT_EQ(mask.bits_per_component, 8);
  EXPECT_EQ(mask.color_space, cs::gray);
  // The mask values themselves are in data. A source's alpha or palette has been folded into them,
  // so neither may be left over.
  EXPECT_TRUE(mask.alpha.empty());
  EXPECT_TRUE(mask.palette.empty());
  EXPECT_EQ(mask.data, GetParam().samples);
}

// The palette4.png row goes through the palette first: indices 0, 1, 2, 0 are red, green, blue,
// red, and 0.587 * 255 = 149.7 rounds to 150 for green.
INSTANTIATE_TEST_SUITE_P(Files, DecodeSoftMask,
                         testing::Values(
                             // Grey level as it is.
                             mask_case{"gray8.png", bytes_of({0, 128, 255, 50, 100, 150})},
                             // Alpha, not colour, when there is alpha.
                             mask_case{"rgba8.png", bytes_of({255, 128, 0, 1, 4, 8, 12, 16})},
                             mask_case{"palette_trns.png",
                                       bytes_of({0, 128, 255, 128, 0, 255, 255, 128, 0, 0})},
                             // Luminance of colour without alpha: red 76, green 150, blue 29.
                             mask_case{"palette4.png", bytes_of({76, 150, 29, 76})},
                             mask_case{"gray2.png", bytes_of({0, 85, 170, 255})}),
                         [](const auto &info) {
                           std::string name = info.param.file;
                           for (char &ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(DecodeMask, ColourPngGivesLuminance) {
  pdf_image_data mask;
  std::string error;
  ASSERT_TRUE(pdf_decode_mask(images_dir + "rgb8.png", mask, error)) << error;
  // One byte per pixel, 5 * 3, where the same file decoded as an image gives 45.
  ASSERT_EQ(mask.data.size(), 15u);
  // (10, 20, 30) -> 0.299*10 + 0.587*20 + 0.114*30 = 18.2; pure red -> 76.
  EXPECT_EQ(static_cast<unsigned char>(mask.data[0]), 18);
  // Index 5 is the first pixel of the second row, pure red: 0.299 * 255 = 76.2.
  EXPECT_EQ(static_cast<unsigned char>(mask.data[5]), 76);
}

// ---- Broken input --------------------------------------------------------

struct broken_case {
  const char *name;
  const char *type;
  // A std::string, because image files contain zero bytes and are passed with their length.
  std::string bytes;
  const char *error_part;  // a piece of the expected message
};

class DecodeBroken : public testing::TestWithParam<broken_case> {};

TEST_P(DecodeBroken, FailsWithMessageAndEmptyResult) {
  const broken_case &c = GetParam();
  pdf_image_data image;
  // A fresh image would have width 0 anyway and prove nothing, so a wrong value is planted for the
  // failing call to clear.
  image.width = 99;  // leftovers must be cleared
  std::string error;
  EXPECT_FALSE(pdf_decode_image_bytes(c.type, c.bytes, image, error));
  EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
  EXPECT_EQ(image.width, 0);
  EXPECT_TRUE(image.data.empty());
}

// The type argument selects the decoder, so a valid file under the wrong type must fail too.
// png_huge claims 2^40 pixels, while 16000 by 16000 is refused with the message for missing data.
// The 40-byte GIF ends inside the image descriptor, which spans bytes 33 to 42.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeBroken,
    testing::Values(
        broken_case{"empty_png", "png", "", "PNG"}, broken_case{"empty_gif", "gif", "", "GIF"},
        broken_case{"empty_jpeg", "jpeg", "", "JPEG"},
        broken_case{"garbage_png", "png", "this is not an image at all", "PNG"},
        broken_case{"garbage_gif", "gif", "this is not an image at all", "GIF"},
        broken_case{"garbage_jpeg", "jpeg", "this is not an image at all", "JPEG"},
        broken_case{"gif_as_png", "png", read_fixture("transparent.gif"), "PNG"},
        broken_case{"png_as_gif", "gif", read_fixture("rgb8.png"), "GIF"},
        broken_case{"png_as_jpeg", "jpeg", read_fixture("rgb8.png"), "JPEG"},
        broken_case{"unknown_type", "bmp", read_fixture("rgb8.png"), "unknown image type 'bmp'"},
        broken_case{"png_zero_width", "png", png_claiming_size(0, 3), "PNG"},
        broken_case{"png_huge", "png", png_claiming_size(1u << 20, 1u << 20), "PNG"},
        broken_case{"png_larger_than_its_data", "png", png_claiming_size(16000, 16000),
                    "truncated or corrupt"},
        broken_case{"png_bad_crc", "png",
                    [] {
                      std::string b = read_fixture("rgb8.png");
                      // Byte 17 belongs to the width, so 5 becomes 65541. The stored CRC is left
                      // alone and no longer matches.
                      b[17] ^= 1;
                      return b;
                    }(),
                    "PNG"},
        broken_case{"png_truncated_in_data", "png", read_fixture("interlaced.png").substr(0, 200), "PNG"},
        broken_case{"gif_zero_height", "gif", gif_claiming_size(4, 0), "no pixels"},
        broken_case{"gif_truncated", "gif", read_fixture("transparent.gif").substr(0, 40), "GIF"},
        broken_case{"jpeg_truncated_header", "jpeg", encode_jpeg(jpeg_rgb).substr(0, 100), "JPEG"},
        broken_case{"jpeg_five_components", "jpeg",
                    [] {
                      // Patch the component count in the SOF0 segment.
                      std::string b = encode_jpeg(jpeg_rgb);
                      // FF C0 opens the frame header of a baseline file; a progressive one has FF
                      // C2. Marker (2), length (2), precision (1), height (2) and width (2) put
                      // the component count at offset 9.
                      const std::size_t sof = b.find("\xff\xc0");
                      b[sof + 9] = 5;
                      return b;
                    }(),
                    "JPEG"}),
    [](const auto &info) { return std::string(info.param.name); });

// Every prefix of every fixture either decodes or fails with a message; the
// prefixes that cut into the image data always fail.
TEST(DecodeBrokenPrefixes, EveryTruncationFailsCleanly) {
  const std::array<std::pair<const char *, const char *>, 6> files = {{{"png", "rgba8.png"},
                                                                       {"png", "interlaced.png"},
                                                                       {"png", "palette_trns.png"},
                                                                       {"gif", "transparent.gif"},
                                                                       {"gif", "interlaced.gif"},
                                                                       {"gif", "two_frames.gif"}}};
  for (const auto &[type, file] : files) {
    const std::string bytes = read_fixture(file);
    // The last 12 bytes of a PNG are the empty IEND chunk, and the last 2 of a GIF are the block
    // terminator and the trailer. A cut there loses no pixels, so either outcome is accepted.
    const std::size_t must_fail = std::string(type) == "png" ? bytes.size() - 12 : bytes.size() - 2;
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      pdf_image_data image;
      std::string error;
      const bool ok = pdf_decode_image_bytes(type, bytes.substr(0, length), image, error);
      // two_frames.gif is exempt because its first frame, the one that is decoded, is complete
      // well before the end of the file.
      if (length < must_fail && std::string(file) != "two_frames.gif") {
        EXPECT_FALSE(ok) << file << " " << length;
      }
      // Holds at each length: success leaves no message, and failure always brings one.
      EXPECT_EQ(ok, error.empty()) << file << " " << length << ": " << error;
    }
  }
}

// A JPEG is embedded as it stands, so every cut before its end-of-image
// marker must be refused, baseline or progressive (several scans); bytes
// after that marker do not matter.
TEST(DecodeBrokenPrefixes, JpegCutAnywhereBeforeItsEndIsRefused) {
  for (const jpeg_request &request : {jpeg_rgb, jpeg_request{17, 2, 3, JCS_RGB, true}}) {
    const std::string bytes = encode_jpeg(request);
    // Confirms that the encoder's output ends with the marker, so that each shorter prefix in the
    // loop really lacks it or half of it.
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\xff\xd9");
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      pdf_image_data image;
      std::string error;
      EXPECT_FALSE(pdf_decode_image_bytes("jpeg", bytes.substr(0, length), image, error)) << length;
      EXPECT_NE(error.find("JPEG"), std::string::npos) << length << ": " << error;
    }
    pdf_image_data image;
    std::string error;
    EXPECT_TRUE(pdf_decode_image_bytes("jpeg", bytes + "trailing bytes", image, error)) << error;
  }
  // A scan's restart markers and stuffed zeros are data, not the end.
  const std::string bytes = encode_jpeg(jpeg_rgb);
  const std::size_t eoi = bytes.size() - 2;
  pdf_image_data image;
  std::string error;
  // The length 7 is needed because the second byte is zero and would end a C string. The bytes are
  // a stuffed FF 00, the restart marker FF D0, then a fill byte FF before the real end marker FF
  // D9.
  const std::string restart_and_fill("\xff\x00\xff\xd0\xff\xff\xd9", 7);
  EXPECT_TRUE(pdf_decode_image_bytes("jpeg", bytes.substr(0, eoi) + restart_and_fill, image, error)) << error;
  // The same scan ending in a restart marker has no end-of-image marker and counts as truncated.
  EXPECT_FALSE(pdf_decode_image_bytes("jpeg", bytes.substr(0, eoi) + "\xff\xd0", image, error));
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

TEST(DecodeBrokenFiles, MissingFileAndDirectoryAreReported) {
  // The directory is a separate case because on Linux it can be opened for reading, and the
  // failure then comes with the first read.
  for (const std::string &path : {images_dir + "no_such_file.png", images_dir}) {
    pdf_image_data image;
    std::string error;
    EXPECT_FALSE(pdf_decode_image("png", path, image, error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(pdf_decode_mask(path, image, error)) << path;
    EXPECT_FALSE(error.empty());
  }
}

TEST(DecodeBrokenFiles, MaskMustBePng) {
  pdf_image_data mask;
  std::string error;
  // This GIF decodes well as an image, so the refusal comes from the mask path, which takes no
  // type argument and accepts PNG alone.
  EXPECT_FALSE(pdf_decode_mask(images_dir + "transparent.gif", mask, error));
  EXPECT_NE(error.find("PNG"), std::string::npos) << error;
  EXPECT_FALSE(pdf_decode_mask_bytes(encode_jpeg(jpeg_rgb), mask, error));
  EXPECT_TRUE(mask.data.empty());
}

}  // namespace
