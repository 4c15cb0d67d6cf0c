// Images: loading, masks, one copy per content, placement, palettes; checked
// with pdfimages -list, qpdf and pdftoppm.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <fstream>

#include "pdf_tool_support.h"

using namespace pdf_test;
using namespace probe;

namespace {

// Builds small PDFs through the PDF_* calls and judges most of them by what outside programs find
// in the finished file. The usual path is a temp_dir, images placed inside write_page's callback,
// then list_images turning the `pdfimages -list` table into rows once the page is written. Equal
// object numbers in those rows mean one shared image, and the ppi columns give the scale of a
// placement. The palette test samples a rendered page instead, and the last test looks at return
// values and exceptions without reading its PDF back.
const std::string kImages = TQ_FIXTURES "/images/";

// A small RGB JPEG written with libjpeg, so the test has a real DCT file.
void write_jpeg(const std::string &path, int width, int height) {
  std::FILE *file = std::fopen(path.c_str(), "wb");
  // A fatal assertion returns from the enclosing function, so this helper has to be void; the
  // calling test itself goes on.
  ASSERT_NE(file, nullptr);
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error manager must be in place before jpeg_create_compress, which already reports its own
  // failures through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults are derived from in_color_space, so the input format has to be set before this
  // call.
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(width * 3);
  for (int y = 0; y < height; ++y) {
    // A fixed pattern, so equal sizes give equal files within a run. The byte at x = 40, y = 1 is
    // 280 + 13 = 293, which the mask wraps to 37.
    for (int x = 0; x < width * 3; ++x) row[x] = static_cast<unsigned char>((x * 7 + y * 13) & 0xff);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Finishing writes the rest of the stream through `file`, so the file can be closed only after
  // it.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

// One row of `pdfimages -list`.
struct listed_image {
  // `object` is the PDF object number, and the ppi values are pixels * 72 / points as placed on
  // the page.
  std::string type, color, enc;
  int width, height, object;
  int x_ppi, y_ppi;
};

// Returns one row per drawn image, in the order listed, with a mask in a row of its own after its
// image. Output without rows gives an empty list, which the callers' comparisons of size or
// content do not accept.
std::vector<listed_image> list_images(const std::string &pdf) {
  std::istringstream lines(run("pdfimages -list " + shell_quote(pdf)).output);
  std::vector<listed_image> images;
  std::string line;
  std::getline(lines, line);  // header
  std::getline(lines, line);  // rule
  while (std::getline(lines, line)) {
    std::istringstream row(line);
    std::string page, num, comp, bpc, interp, generation;
    listed_image image;
    row >> page >> num >> image.type >> image.width >> image.height >> image.color >> comp >> bpc >>
        image.enc >> interp >> image.object >> generation >> image.x_ppi >> image.y_ppi;
    // A line with missing or non-numeric columns leaves the stream failed and is dropped; the
    // columns after y-ppi are not read.
    if (row) images.push_back(image);
  }
  return images;
}

}  // namespace

TEST(PdfImages, FormatsMasksAndTransparency) {
  temp_dir dir;
  std::string jpeg = dir.file("photo.jpg");
  write_jpeg(jpeg, 16, 8);
  std::string path = dir.file("images.pdf");
  write_page(path, 500, 100, [&](PDF *p) {
    // The masks are loaded first because their handle numbers go into the `masked` options below.
    // They are not placed themselves, so they can appear in the listing only as attachments of the
    // images that use them.
    int stencil = PDF_load_image(p, "png", (kImages + "mask1.png").c_str(), 0, "mask");
    int soft = PDF_load_image(p, "png", (kImages + "gray8.png").c_str(), 0, "mask");
    ASSERT_GE(stencil, 0) << PDF_get_errmsg(p);
    ASSERT_GE(soft, 0) << PDF_get_errmsg(p);
    int handles[] = {
        PDF_load_image(p, "png", (kImages + "rgba8.png").c_str(), 0, ""),
        PDF_load_image(p, "gif", (kImages + "transparent.gif").c_str(), 0, ""),
        PDF_load_image(p, "jpeg", jpeg.c_str(), 0, ""),
        PDF_load_image(p, "png", (kImages + "rgb8.png").c_str(), 0,
                       ("masked " + std::to_string(stencil)).c_str()),
        PDF_load_image(p, "png", (kImages + "palette4.png").c_str(), 0,
                       ("masked " + std::to_string(soft)).c_str()),
    };
    double x = 0;
    for (int image : handles) {
      ASSERT_GE(image, 0) << PDF_get_errmsg(p);
      PDF_fit_image(p, image, x, 0, "boxsize {50 50} position 0 fitmethod meet");
      x += 60;
    }
  });
  command_result check = run("qpdf --check " + shell_quote(path));
  EXPECT_EQ(check.status, 0) << check.output;
  std::vector<listed_image> images = list_images(path);
  std::vector<std::string> kinds;
  for (const listed_image &image : images) kinds.push_back(image.type + " " + image.color + " " + image.enc);
  // Five placements give eight rows: the RGBA picture and both `masked` ones each bring a mask
  // row, while the transparent GIF brings none. The masks end up as different kinds, mask1.png as
  // a stencil (`mask`) and gray8.png as a soft mask (`smask`). `jpeg` in the third placement shows
  // that its data is stored as DCT.
  EXPECT_EQ(kinds, (std::vector<std::string>{"image rgb image", "smask gray image", "image index image",
                                             "image rgb jpeg", "image rgb image", "mask - image",
                                             "image index image", "smask gray image"}))
      << run("pdfimages -list " + shell_quote(path)).output;
}

TEST(PdfImages, SameFileTwiceIsEmbeddedOnce) {
  temp_dir dir;
  std::string path = dir.file("once.pdf");
  write_page(path, 100, 100, [&](PDF *p) {
    int first = PDF_load_image(p, "png", (kImages + "rgb8.png").c_str(), 0, "");
    int second = PDF_load_image(p, "png", (kImages + "rgb8.png").c_str(), 0, "");
    int other = PDF_load_image(p, "png", (kImages + "gray8.png").c_str(), 0, "");
    // Sharing happens below the handles: each load gets its own, so each can be closed by itself.
    EXPECT_NE(first, second);
    PDF_fit_image(p, first, 0, 0, "");
    PDF_fit_image(p, second, 50, 0, "");
    PDF_close_image(p, first);
    PDF_fit_image(p, second, 50, 50, "");  // closing one handle keeps the other
    EXPECT_THROW(PDF_fit_image(p, first, 0, 0, ""), pdf_error);
    PDF_fit_image(p, other, 0, 50, "");
  });
  std::vector<listed_image> images = list_images(path);
  // The rows are first, second, second again and other; the placement that threw adds none.
  ASSERT_EQ(images.size(), 4u);
  EXPECT_EQ(images[0].object, images[1].object);
  EXPECT_EQ(images[1].object, images[2].object);
  EXPECT_NE(images[0].object, images[3].object);
}

// Loads share an object only when their files hold the same bytes: a copy
// under another name shares it, a file that differs in one byte does not.
TEST(PdfImages, OnlyByteForByteEqualFilesShareAnObject) {
  temp_dir dir;
  std::string original = dir.file("a.jpg"), copy = dir.file("copy.jpg"), changed = dir.file("changed.jpg");
  write_jpeg(original, 8, 8);
  std::string bytes = read_file(original);
  // Keeps the index `size() - 10` below within the string.
  ASSERT_GT(bytes.size(), 100u);
  // The unnamed stream is destroyed at the end of the statement, so the file is flushed and closed
  // before it is loaded.
  std::ofstream(copy, std::ios::binary) << bytes;
  // Flipping one bit keeps the length equal, so a comparison by size would not tell the files
  // apart.
  bytes[bytes.size() - 10] ^= 0x01;  // inside the entropy-coded data: still decodes
  std::ofstream(changed, std::ios::binary) << bytes;
  std::string path = dir.file("shared.pdf");
  write_page(path, 100, 100, [&](PDF *p) {
    int handles[3];
    int index = 0;
    for (const std::string *file : {&original, &copy, &changed})
      handles[index++] = PDF_load_image(p, "jpeg", file->c_str(), 0, "");
    for (int i = 0; i < 3; ++i) {
      ASSERT_GE(handles[i], 0);
      PDF_fit_image(p, handles[i], 30 * i, 0, "");
    }
  });
  std::vector<listed_image> images = list_images(path);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].object, images[1].object);
  EXPECT_NE(images[0].object, images[2].object);
}

TEST(PdfImages, FitMethodsScaleIntoTheBox) {
  temp_dir dir;
  std::string jpeg = dir.file("wide.jpg");
  write_jpeg(jpeg, 40, 20);
  std::string path = dir.file("fit.pdf");
  write_page(path, 300, 300, [&](PDF *p) {
    int image = PDF_load_image(p, "jpeg", jpeg.c_str(), 0, "");
    // `meet` takes the smaller of the scales 80/40 = 2 and 80/20 = 4 and keeps the proportions;
    // `entire` scales each axis by itself, here by 2 and 1.
    PDF_fit_image(p, image, 0, 0, "boxsize {80 80} position 0 fitmethod meet");      // 80 x 40
    PDF_fit_image(p, image, 100, 0, "boxsize {80 20} position 0 fitmethod entire");  // 80 x 20
    PDF_fit_image(p, image, 200, 0, "");  // 40 x 20, 1 pt per pixel
  });
  std::vector<listed_image> images = list_images(path);
  ASSERT_EQ(images.size(), 3u);
  // 40 * 72 / 80 = 36; an unscaled image comes out at 72.
  EXPECT_EQ(images[0].x_ppi, 36);  // 40 px over 80 pt
  EXPECT_EQ(images[0].y_ppi, 36);
  EXPECT_EQ(images[1].x_ppi, 36);
  EXPECT_EQ(images[1].y_ppi, 72);  // 20 px over 20 pt
  EXPECT_EQ(images[2].x_ppi, 72);
}

// A palette image shows each index in its palette colour, mixed with the
// page where tRNS makes it transparent, as an independent reader draws it.
TEST(PdfImages, PaletteColoursAndTheirTransparencyAreRendered) {
  temp_dir dir;
  std::string path = dir.file("palette.pdf");
  write_page(path, 100, 40, [&](PDF *p) {
    int image = PDF_load_image(p, "png", (kImages + "palette_trns.png").c_str(), 0, "");
    ASSERT_GE(image, 0) << PDF_get_errmsg(p);
    PDF_fit_image(p, image, 0, 0, "boxsize {100 40} position 0 fitmethod meet");  // 20 points a pixel
  });
  raster page = render_page(path, dir.file("palette"));
  ASSERT_TRUE(page.ok());
  ASSERT_EQ(page.channels, 3);
  // Indices 0 1 2 1 0 over 2 2 1 0 0 into red, green and blue, of alpha 0,
  // 128 and (no tRNS entry) opaque.
  const rgb half_green = {127, 255, 127};
  const struct {
    int column, row;  // of the image, rows from the top
    rgb expected;
  } cases[] = {
      {2, 0, kBlue},      {0, 1, kBlue},      {1, 1, kBlue},  {1, 0, half_green},
      {3, 0, half_green}, {2, 1, half_green}, {0, 0, kWhite}, {4, 1, kWhite},
  };
  for (const auto &c : cases) {
    // The centre of a 20-point cell, away from edges where neighbouring colours could mix: column
    // 2, row 1 is read at (50, 30). This counts on one raster pixel per point and on rows running
    // from the top.
    const int x = 20 * c.column + 10, y = 20 * c.row + 10;
    const rgb found = {page.at(x, y, 0), page.at(x, y, 1), page.at(x, y, 2)};
    EXPECT_TRUE(near(found, c.expected)) << c.column << "," << c.row << ": " << found;
  }
}

TEST(PdfImages, BadFilesGiveMinusOneAndBadOptionsThrow) {
  temp_dir dir;
  std::string text_file = dir.file("not.png");
  { std::ofstream(text_file) << "this is not an image"; }
  std::string png = read_file(kImages + "rgb8.png");
  std::string truncated = dir.file("truncated.png");
  { std::ofstream(truncated, std::ios::binary) << png.substr(0, png.size() / 2); }
  handle p;
  begin(p, dir.file("bad.pdf"));
  // The type argument is binding: a valid PNG is refused when loaded as GIF or JPEG. An unknown
  // type counts as a failed load too, not as a bad option.
  const std::pair<const char *, std::string> failing[] = {{"png", text_file},
                                                          {"png", truncated},
                                                          {"gif", kImages + "rgb8.png"},
                                                          {"jpeg", kImages + "rgb8.png"},
                                                          {"png", dir.file("absent.png")},
                                                          {"tiff", kImages + "rgb8.png"}};
  // One document serves for the whole list, so a failed load must leave it usable for the next.
  for (const auto &[type, file] : failing) {
    SCOPED_TRACE(file);
    EXPECT_EQ(PDF_load_image(p, type, file.c_str(), 0, ""), -1);
    EXPECT_STREQ(PDF_get_apiname(p), "PDF_load_image");
  }
  EXPECT_EQ(PDF_load_image(p, "gif", (kImages + "transparent.gif").c_str(), 0, "mask"), -1);  // masks are PNG
  int image = PDF_load_image(p, "png", (kImages + "rgb8.png").c_str(), 0, "");
  ASSERT_GE(image, 0);
  // In turn: an image not loaded as a mask, two numbers that are no handle, a missing value, a
  // value that is not a boolean, and an option this call does not know.
  for (std::string options :
       {"masked " + std::to_string(image), std::string("masked -1"), std::string("masked 99"),
        std::string("masked"), std::string("mask maybe"), std::string("scale 2")}) {
    SCOPED_TRACE(options);
    EXPECT_THROW(PDF_load_image(p, "png", (kImages + "gray8.png").c_str(), 0, options.c_str()), pdf_error);
  }
  // Placing needs an open page; without one the calls below could throw for that reason instead of
  // for their options.
  PDF_begin_page_ext(p, 100, 100, "");
  for (const char *options : {"fitmethod stretch boxsize {1 1}", "fitmethod stretch", "boxsize {1}",
                              "boxsize {1 1} position {1 2 3}", "boxsize {1 1} scale 2"}) {
    SCOPED_TRACE(options);
    EXPECT_THROW(PDF_fit_image(p, image, 0, 0, options), pdf_error);
  }
}
