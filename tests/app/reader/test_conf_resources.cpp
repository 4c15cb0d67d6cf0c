// Font, image and mask declarations, the search-directory lists and the
// release of resource records.
#include <cstring>
#include <string>
#include <vector>

#include "conf_support.h"
#include "reader/resources.h"

namespace {

// Feeds small XML descriptions to the reader and checks the records left in the model: which files
// a font, image or mask resolved to, which declarations were dropped, and what was logged about
// them. The two lookup helpers scan a list by id and return null when nothing matches, so a test
// can assert absence as well as presence. Their pointers are borrowed from the model's unique_ptr
// lists and must not outlive those records. The path tests skip the XML and call the path
// functions directly, on a bare model or on null.
const tq_font *font_named(const tq_main *model, const char *id) {
  for (const std::unique_ptr<tq_font> &font : model->fonts)
    if (font->id == id) return font.get();
  return nullptr;
}

// Takes a list instead of the model because images and masks share one record type but are stored
// in separate lists. The first match wins, so a duplicate id would hide the later record.
const tq_image *image_named(const std::vector<std::unique_ptr<tq_image>> &list, const char *id) {
  for (const std::unique_ptr<tq_image> &image : list)
    if (image->id == id) return image.get();
  return nullptr;
}

}  // namespace

TEST_F(ConfTest, FontsAreFoundAsWrittenOrBothInOneLaterDirectory) {
  tq_main *model = read("fonts.xml");
  ASSERT_NE(model, nullptr);
  // Dropped declarations leave no record at all, so the three fonts looked up next are the whole
  // list.
  ASSERT_EQ(model->fonts.size(), 3u);

  const tq_font *here = font_named(model, "here");
  ASSERT_NE(here, nullptr);
  EXPECT_STREQ(tq_c_str(here->outline), "res/fonts/one.pfb");
  EXPECT_STREQ(tq_c_str(here->metrics), "res/fonts/one.afm");
  // Reading alone leaves the handle at -1, which keeps it distinct from a handle numbered 0.
  EXPECT_EQ(here->handle, -1);

  const tq_font *found = font_named(model, "found");
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(tq_c_str(found->outline), "res/fonts/one.pfb");
  EXPECT_STREQ(tq_c_str(found->metrics), "res/fonts/one.afm");

  const tq_font *searched = font_named(model, "searched");
  ASSERT_NE(searched, nullptr);
  // Outline and metrics are resolved as a pair: one directory must hold both files. That is why
  // this font is accepted while 'split' is dropped.
  EXPECT_STREQ(tq_c_str(searched->outline), "res/more_fonts/two.pfb");
  EXPECT_STREQ(tq_c_str(searched->metrics), "res/more_fonts/two.afm");

  EXPECT_EQ(font_named(model, "late"), nullptr);   // its directory is declared after it
  EXPECT_EQ(font_named(model, "split"), nullptr);  // files in two directories
  // This warning belongs to 'late' and the next one to 'split'. Comparing with 1 also catches a
  // message logged twice.
  EXPECT_EQ(logged("WARN", "Unable to find files 'two.pfb' and 'two.afm' in font paths."), 1);
  EXPECT_EQ(logged("WARN", "Unable to find files 'one.pfb' and 'three.afm' in font paths."), 1);
  EXPECT_EQ(logged("WARN", "Empty font declaration [line 9]."), 1);
  EXPECT_EQ(logged("WARN", "Path without 'dir' argument [line 10]."), 1);
}

TEST_F(ConfTest, ImagesAndMasksAreFoundAndSortedByKind) {
  tq_main *model = read("images.xml");
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->images.size(), 3u);
  ASSERT_EQ(model->masks.size(), 2u);

  const tq_image *here = image_named(model->images, "here");
  ASSERT_NE(here, nullptr);
  EXPECT_STREQ(tq_c_str(here->file), "res/img/a.png");
  EXPECT_EQ(here->width.unit, TQ_CENTIMETER);
  EXPECT_DOUBLE_EQ(here->width.value, 2);
  EXPECT_EQ(here->height.unit, TQ_MILLIMETER);
  EXPECT_DOUBLE_EQ(here->height.value, 30);
  // The record carries a mask file and a mask id at once; neither replaces the other.
  EXPECT_STREQ(tq_c_str(here->mask), "m.png");
  EXPECT_STREQ(tq_c_str(here->mask_id), "shape");
  EXPECT_EQ(here->handle, -1);
  EXPECT_EQ(here->mask_handle, -1);

  const tq_image *searched = image_named(model->images, "searched");
  ASSERT_NE(searched, nullptr);
  EXPECT_STREQ(tq_c_str(searched->file), "res/img_dir/b.png");
  EXPECT_EQ(searched->width.unit, TQ_POINT);
  EXPECT_DOUBLE_EQ(searched->width.value, 0);
  EXPECT_DOUBLE_EQ(searched->height.value, 0);
  // An absent text is a null pointer here, so a mask stored as an empty string would fail this
  // check.
  EXPECT_EQ(tq_c_str(searched->mask), nullptr);

  // Found as written although res/img_dir/res/img/a.png exists too.
  EXPECT_STREQ(tq_c_str(image_named(model->images, "as-written")->file), "res/img/a.png");

  const tq_image *mask_here = image_named(model->masks, "mask-here");
  ASSERT_NE(mask_here, nullptr);
  EXPECT_STREQ(tq_c_str(mask_here->file), "res/img/a.png");
  EXPECT_DOUBLE_EQ(mask_here->width.value, 0);  // masks have no size
  const tq_image *mask_searched = image_named(model->masks, "mask-searched");
  ASSERT_NE(mask_searched, nullptr);
  EXPECT_STREQ(tq_c_str(mask_searched->file), "res/img_dir/b.png");

  EXPECT_EQ(image_named(model->images, "missing"), nullptr);
  EXPECT_EQ(logged("WARN", "Unable to find file 'nowhere.png' in image paths."), 1);
  EXPECT_EQ(logged("WARN", "Empty image declaration [line 11]."), 1);
  EXPECT_EQ(logged("WARN", "Empty image mask declaration [line 12]."), 1);
}

// One text to split and the directories it must yield. The text may be null, which expects an
// empty list.
struct split_case {
  const char *text;
  std::vector<std::string> dirs;
};

class PathSplitting : public ConfTest, public testing::WithParamInterface<split_case> {};

// One text goes into all three lists because they must follow the same splitting rule. The
// value-initialised model starts with empty lists, so what they hold afterwards comes from these
// calls.
TEST_P(PathSplitting, AddsEachNonEmptyDirectoryInOrder) {
  tq_main model{};
  tq_add_font_paths(&model, GetParam().text);
  tq_add_image_paths(&model, GetParam().text);
  tq_add_include_paths(&model, GetParam().text);
  EXPECT_EQ(model.font_paths, GetParam().dirs);
  EXPECT_EQ(model.image_paths, GetParam().dirs);
  EXPECT_EQ(model.include_paths, GetParam().dirs);
}

// Semicolon and comma both separate, and empty pieces vanish. Spaces and slashes are kept: ",;a b
// ;/c/" gives "a b " with its trailing space, then "/c/".
INSTANTIATE_TEST_SUITE_P(Conf, PathSplitting,
                         testing::Values(split_case{"fonts;;extra,more;", {"fonts", "extra", "more"}},
                                         split_case{",;a b ;/c/", {"a b ", "/c/"}},
                                         split_case{"single", {"single"}}, split_case{";,;", {}},
                                         split_case{"", {}}, split_case{nullptr, {}}));

// A null model must be reported and not dereferenced; three calls make three warnings.
TEST_F(ConfTest, PathOperationsWithoutModelAddNothing) {
  tq_add_font_paths(nullptr, "a");
  tq_add_image_paths(nullptr, "a");
  tq_add_include_paths(nullptr, "a");
  EXPECT_EQ(logged("WARN", "No main structure."), 3);
}

TEST_F(ConfTest, JoinedPathUsesTheSlash) {
  EXPECT_EQ(tq_join_path("res/fonts", "one.afm"), "res/fonts/one.afm");
}

// Releasing null stays silent, unlike adding a path to a null model, which warns.
TEST_F(ConfTest, ReleasingNoModelDoesNothing) {
  tq_free_main(nullptr);
  EXPECT_TRUE(captured().empty());
}
