// Recolouring imported artwork and drawing SVG into a page: the operators
// that set colours are replaced and nothing else is, nested forms are
// recoloured once even when they draw themselves, and an SVG's size comes
// from its width and height or its viewBox.
#include <gtest/gtest.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <string>

#include "content_recolor.h"
#include "svg_render.h"

namespace {

// Checks two ways of bringing vector artwork into a page. For recolouring, small form XObjects are
// built in an empty QPDF document and passed to pdf_recolor_content, which returns the new content
// of the outer form and rewrites nested forms in place. For SVG, short documents are rendered to
// PDF and the page size is compared in points, or the refusal is checked.
constexpr double kBlue[3] = {0, 0, 1};

// getDict returns a handle to the stream's own dictionary, so these replacements change the stream
// itself. The stream belongs to qpdf, which must outlive it.
QPDFObjectHandle form(QPDF &qpdf, const std::string &content) {
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&qpdf, content);
  stream.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
  stream.getDict().replaceKey("/Resources", QPDFObjectHandle::newDictionary());
  return stream;
}

TEST(Recolor, EveryColourOperatorBecomesTheColourAndNothingElseChanges) {
  QPDF qpdf;
  qpdf.emptyPDF();
  const std::string content =
      "0.5 g 1 0 0 RG 0 0 10 10 re B\n"
      "0.1 0.2 0.3 0.4 k 1 1 1 1 K\n"
      "/Pattern cs /P0 scn /Pattern CS /P1 SCN\n"
      "/Sh0 sh\n"
      "BT /F1 12 Tf (rg 0 g) Tj ET\n";
  std::string result = pdf_recolor_content(form(qpdf, content), content, kBlue);
  for (const char *gone : {"0.5 g", "1 0 0 RG", "0.4 k", "1 1 1 1 K", "/Pattern", "/P0", "/Sh0"})
    EXPECT_EQ(result.find(gone), std::string::npos) << gone << " in\n" << result;
  // The string (rg 0 g) looks like colour operators but is text to be shown, so the content has to
  // be read as tokens; a plain search and replace would spoil it.
  for (const char *kept : {"0 0 10 10 re", "B", "/DeviceRGB cs", "/DeviceRGB CS", "(rg 0 g) Tj", "/F1 12 Tf"})
    EXPECT_NE(result.find(kept), std::string::npos) << kept << " missing from\n" << result;
  // Fills and strokes alike, from the start (content that sets no colour).
  EXPECT_EQ(result.rfind("0 0 1 rg", 0), 0u) << result;
  EXPECT_NE(result.find("0 0 1 RG"), std::string::npos);
}

TEST(Recolor, NestedFormsAreRecolouredOnceEvenWhenTheyDrawThemselves) {
  QPDF qpdf;
  qpdf.emptyPDF();
  QPDFObjectHandle inner = qpdf.makeIndirectObject(form(qpdf, "1 0 0 rg 0 0 5 5 re f /X Do"));
  QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
  xobjects.replaceKey("/X", inner);
  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  resources.replaceKey("/XObject", xobjects);
  // This closes the loop: the name /X in the inner form's resources now leads to the inner form
  // itself. Recolouring that followed /X without remembering visited forms would not end.
  inner.getDict().replaceKey("/Resources", resources);
  QPDFObjectHandle outer = form(qpdf, "/X Do");
  outer.getDict().replaceKey("/Resources", resources);
  // The returned outer content is ignored, since the effect under test is the change to the inner
  // stream, read back below.
  pdf_recolor_content(outer, "/X Do", kBlue);
  std::shared_ptr<Buffer> data = inner.getStreamData(qpdf_dl_all);
  // The buffer is not zero-terminated, so the size is passed explicitly.
  std::string inner_content(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
  EXPECT_EQ(inner_content.find("1 0 0 rg"), std::string::npos) << inner_content;
  EXPECT_NE(inner_content.find("0 0 1 rg"), std::string::npos) << inner_content;
  EXPECT_NE(inner_content.find("/X Do"), std::string::npos) << inner_content;
}

TEST(SvgRender, SizeComesFromWidthAndHeightOrTheViewBox) {
  struct svg_case {
    const char *svg;
    // A CSS pixel is 1/96 inch and a point 1/72 inch, so plain numbers shrink by 0.75: 96 by 48
    // becomes 72 by 36, and a viewBox of 64 by 32 gives 48 by 24.
    double width, height;  // points; 0: refused
  } cases[] = {
      {"<svg xmlns='http://www.w3.org/2000/svg' width='96' height='48'/>", 72, 36},
      {"<svg xmlns='http://www.w3.org/2000/svg' width='1in' height='2cm'/>", 72, 72 / 2.54 * 2},
      {"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 32'/>", 48, 24},
      {"<svg xmlns='http://www.w3.org/2000/svg'/>", 0, 0},
      {"<svg xmlns='http://www.w3.org/2000/svg' width='0' height='10'/>", 0, 0},
      {"not an svg", 0, 0},
  };
  for (const svg_case &c : cases) {
    pdf_svg_page page;
    std::string error;
    bool drawn = pdf_svg_render(c.svg, page, error);
    // An expected width of 0 marks a refusal, which must come with an error text; the size checks
    // are then skipped.
    EXPECT_EQ(drawn, c.width > 0) << c.svg << ": " << error;
    if (!drawn) {
      EXPECT_FALSE(error.empty()) << c.svg;
      continue;
    }
    EXPECT_NEAR(page.width, c.width, 0.01) << c.svg;
    EXPECT_NEAR(page.height, c.height, 0.01) << c.svg;
    EXPECT_EQ(page.pdf.rfind("%PDF-", 0), 0u) << c.svg;
  }
}

}  // namespace
