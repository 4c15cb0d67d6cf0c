// Recolouring content streams with QPDF's tokenizer: operands are held back
// until their operator is known, then written as they were or replaced.
#include "content_recolor.h"

#include <qpdf/Pl_QPDFTokenizer.hh>
#include <qpdf/Pl_String.hh>
#include <set>

#include "flate.h"
#include "number_format.h"
#include "page_import.h"

namespace {

// Nested forms deeper than this are left as they are: a malformed file could
// otherwise send the walk down an endless chain.
constexpr int kDeepestForm = 32;

// Tokens that are not operators wait in pending_ until the next word token arrives. That word
// either lets them through unchanged or drops them together with itself in favour of the
// replacement.
class recolor_filter : public QPDFObjectHandle::TokenFilter {
 public:
  explicit recolor_filter(const double *rgb) {
    // Each number ends in a space, so an operator name can follow color_ directly.
    for (int i = 0; i < 3; ++i) color_ += pdf_number_text(rgb[i]) + ' ';
  }
  void handleToken(const QPDFTokenizer::Token &token) override {
    if (!started_) {
      // The defaults, for content that paints before it sets a colour.
      write(color_ + "rg " + color_ + "RG\n");
      started_ = true;
    }
    if (token.getType() != QPDFTokenizer::tt_word) {
      pending_.push_back(token);
      return;
    }
    std::string replacement = replacement_for(token.getValue());
    if (replacement.empty()) {
      flush();
      writeToken(token);
      return;
    }
    // The held tokens include the white space before the old operands, hence the leading space in
    // each replacement: "q 1 0 0 rg" must not become "q" run together with the new colour.
    pending_.clear();
    write(replacement);
  }
  // Without this, tokens after the last operator would be lost.
  void handleEOF() override { flush(); }

 private:
  std::string replacement_for(const std::string &op) const {
    if (op == "rg" || op == "g" || op == "k" || op == "sc" || op == "scn") return ' ' + color_ + "rg";
    if (op == "RG" || op == "G" || op == "K" || op == "SC" || op == "SCN") return ' ' + color_ + "RG";
    if (op == "cs") return " /DeviceRGB cs";
    if (op == "CS") return " /DeviceRGB CS";
    // A shading painted over the clipping area: the same area, in the colour.
    if (op == "sh") return " -100000 -100000 200000 200000 re f";
    return std::string();
  }
  void flush() {
    for (const QPDFTokenizer::Token &token : pending_) writeToken(token);
    pending_.clear();
  }

  std::string color_;
  std::vector<QPDFTokenizer::Token> pending_;
  bool started_ = false;
};

std::string recolored(const std::string &content, const double *rgb) {
  std::string result;
  recolor_filter filter(rgb);
  Pl_String output("recoloured content", nullptr, result);
  Pl_QPDFTokenizer tokenizer("content to recolour", &filter, &output);
  tokenizer.write(reinterpret_cast<const unsigned char *>(content.data()), content.size());
  // The result is complete only after finish, which ends the token stream and triggers handleEOF.
  tokenizer.finish();
  return result;
}

void recolor_nested_forms(QPDFObjectHandle form, const double *rgb, std::set<QPDFObjGen> &done, int depth);

void recolor_form(QPDFObjectHandle form, const double *rgb, std::set<QPDFObjGen> &done, int depth) {
  // The form enters `done` before its children are visited, so forms that draw each other end the
  // recursion. The depth test comes first, so a form refused as too deep is not marked and can
  // still be reached by a shorter way.
  if (depth > kDeepestForm || !form.isStream() || !done.insert(form.getObjGen()).second) return;
  std::string content;
  Pl_String buffer("nested form", nullptr, content);
  // A form left alone here or by the size limit keeps its nested forms unchanged too.
  if (!form.pipeStreamData(&buffer, 0, qpdf_dl_specialized, true)) return;
  if (content.size() > pdf_import_max_content) return;
  // The null clears decode parameters that belonged to the former filter.
  form.replaceStreamData(pdf_deflate(recolored(content, rgb)), QPDFObjectHandle::newName("/FlateDecode"),
                         QPDFObjectHandle::newNull());
  recolor_nested_forms(form, rgb, done, depth + 1);
}

void recolor_nested_forms(QPDFObjectHandle form, const double *rgb, std::set<QPDFObjGen> &done, int depth) {
  QPDFObjectHandle xobjects = form.getDict().getKey("/Resources").getKey("/XObject");
  if (!xobjects.isDictionary()) return;
  for (const std::string &key : xobjects.getKeys()) {
    QPDFObjectHandle xobject = xobjects.getKey(key);
    if (xobject.isStream() && xobject.getDict().getKey("/Subtype").isNameAndEquals("/Form"))
      recolor_form(xobject, rgb, done, depth);
  }
}

}  // namespace

std::string pdf_recolor_content(QPDFObjectHandle form, const std::string &content, const double *rgb) {
  std::set<QPDFObjGen> done;
  // `form` itself counts as done: its new content is returned, not stored, even if a nested form
  // draws it again.
  if (form.isIndirect()) done.insert(form.getObjGen());
  recolor_nested_forms(form, rgb, done, 1);
  return recolored(content, rgb);
}
