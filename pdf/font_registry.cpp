// Loading fonts into the document and writing their dictionaries.
#include "font_registry.h"

#include <sys/stat.h>

#include "afm.h"
#include "flate.h"
#include "kit_error.h"
#include "number_format.h"
#include "option_list.h"
#include "pdf_document.h"
#include "pdf_messages.h"
#include "std_font_embed.h"
#include "type1.h"

// Turns a font request into a font dictionary and an entry of doc.fonts whose index is the handle.
// pdf_font_load sends the encoding "unicode" to load_sfnt and others to a declared AFM file or,
// failing that, the standard table. Both ways first look for an equal earlier request and end in
// add_font, so a load that fails takes no handle. Entries must keep their places, because handles
// and resource names are made from them.
#define YLOG_MODULE_NAME "pdf"

namespace {

// With these bounds /Widths has 255 - 32 + 1 = 224 entries; codes below 32 get none.
constexpr int kFirstChar = 32;
constexpr int kLastChar = 255;

// A directory or a path that cannot be examined counts as absent, so the search in resolve_file
// moves on to the next folder.
bool is_file(const std::string &path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The file registered last for `name`, or null.
const std::string *declared_file(const std::vector<std::pair<std::string, std::string>> &list,
                                 const std::string &name) {
  // Searching backwards lets a later declaration of the same name override an earlier one.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->first == name) return &it->second;
  return nullptr;
}

// A relative file is looked for in the search paths, the one set last first
// (each declared font sets its own folder just before it is loaded), then as
// given.
std::string resolve_file(const pdf_font_files &files, const std::string &file) {
  // With search paths /a and then /b, the file x.afm is tried as /b/x.afm, /a/x.afm and last x.afm
  // in the working directory. An absolute path goes straight to the final check.
  if (!file.empty() && file[0] != '/') {
    for (auto dir = files.search_paths.rbegin(); dir != files.search_paths.rend(); ++dir) {
      std::string path = *dir + "/" + file;
      if (is_file(path)) return path;
    }
  }
  // The empty string stands for "not found"; callers test for it and word the error themselves.
  return is_file(file) ? file : std::string();
}

QPDFObjectHandle real(double value) {
  return QPDFObjectHandle::newReal(pdf_number_text(value));
}

QPDFObjectHandle name_object(const std::string &name) {
  return QPDFObjectHandle::newName("/" + name);
}

// /FirstChar, /LastChar and /Widths of a simple font whose program is
// embedded: viewers place its text by these widths, not by the program's.
void add_widths(QPDFObjectHandle &dict, const pdf_font_metrics &metrics) {
  QPDFObjectHandle widths = QPDFObjectHandle::newArray();
  // The last code is included, since PDF expects exactly LastChar - FirstChar + 1 widths. They are
  // in the order of metrics.encoding, so the /Encoding written must describe the same codes.
  for (int code = kFirstChar; code <= kLastChar; ++code)
    widths.appendItem(QPDFObjectHandle::newInteger(metrics.widths[code]));
  dict.replaceKey("/FirstChar", QPDFObjectHandle::newInteger(kFirstChar));
  dict.replaceKey("/LastChar", QPDFObjectHandle::newInteger(kLastChar));
  dict.replaceKey("/Widths", widths);
}

QPDFObjectHandle font_file_stream(pdf_document &doc, const pdf_type1_font &program) {
  QPDFObjectHandle stream = pdf_new_flate_stream(doc, program.data);
  QPDFObjectHandle dict = stream.getDict();
  // A reader splits a Type 1 program into its clear-text, encrypted and trailer parts by these
  // three lengths, which count decoded bytes, not the compressed stream.
  dict.replaceKey("/Length1", QPDFObjectHandle::newInteger(static_cast<long long>(program.length1)));
  dict.replaceKey("/Length2", QPDFObjectHandle::newInteger(static_cast<long long>(program.length2)));
  dict.replaceKey("/Length3", QPDFObjectHandle::newInteger(static_cast<long long>(program.length3)));
  return stream;
}

}  // namespace

// The result stays a direct object so that the caller can still add keys, as font_descriptor does
// with /FontFile, before making it indirect.
QPDFObjectHandle pdf_font_descriptor(const pdf_font_metrics &m) {
  QPDFObjectHandle d = QPDFObjectHandle::newDictionary();
  d.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
  d.replaceKey("/FontName", name_object(m.name));
  d.replaceKey("/Flags", QPDFObjectHandle::newInteger(m.flags));
  QPDFObjectHandle bbox = QPDFObjectHandle::newArray();
  for (double value : m.bbox) bbox.appendItem(real(value));
  d.replaceKey("/FontBBox", bbox);
  d.replaceKey("/ItalicAngle", real(m.italic_angle));
  d.replaceKey("/Ascent", real(m.ascender));
  d.replaceKey("/Descent", real(m.descender));
  d.replaceKey("/CapHeight", real(m.cap_height));
  d.replaceKey("/XHeight", real(m.x_height));
  d.replaceKey("/StemV", real(m.stem_v));
  return d;
}

namespace {

QPDFObjectHandle font_descriptor(pdf_document &doc, const pdf_font_metrics &m,
                                 const pdf_type1_font *program) {
  QPDFObjectHandle d = pdf_font_descriptor(m);
  if (program != nullptr) d.replaceKey("/FontFile", font_file_stream(doc, *program));
  // PDF requires /FontDescriptor to be an indirect reference.
  return doc.qpdf.makeIndirectObject(d);
}

// ISO-8859-15 is written as WinAnsi with the codes that differ replaced.
QPDFObjectHandle encoding_object(const pdf_font_metrics &m) {
  // The encoding comes from the metrics, the same record the widths are taken from, which keeps
  // codes and widths in step.
  switch (m.encoding) {
    case pdf_encoding::winansi:
      return QPDFObjectHandle::newName("/WinAnsiEncoding");
    case pdf_encoding::iso8859_15: {
      QPDFObjectHandle e = QPDFObjectHandle::newDictionary();
      e.replaceKey("/Type", QPDFObjectHandle::newName("/Encoding"));
      e.replaceKey("/BaseEncoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
      // One such code is 164, the euro sign in ISO 8859-15 but the currency sign in WinAnsi.
      e.replaceKey("/Differences", QPDFObjectHandle::parse(pdf_encoding_differences(pdf_encoding::iso8859_15,
                                                                                    pdf_encoding::winansi)));
      return e;
    }
    case pdf_encoding::builtin:
      break;
  }
  // Null means that no /Encoding is to be written: the font's own built-in codes then apply.
  return QPDFObjectHandle::newNull();
}

// Holds only what each simple font needs. Widths and descriptor are added by load_declared and
// embed_standard; a standard font that is not embedded goes without them, as PDF allows for the
// fourteen standard fonts.
QPDFObjectHandle font_dictionary(const pdf_font_metrics &m) {
  QPDFObjectHandle f = QPDFObjectHandle::newDictionary();
  f.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
  f.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
  f.replaceKey("/BaseFont", name_object(m.name));
  QPDFObjectHandle encoding = encoding_object(m);
  if (!encoding.isNull()) f.replaceKey("/Encoding", encoding);
  return f;
}

// A declared font: metrics from its AFM file and, when embedded, the
// program from its outline file.
bool load_declared(pdf_document &doc, const pdf_font_files &files, const std::string &name, bool embed,
                   pdf_loaded_font &font, QPDFObjectHandle &dict, std::string &error) {
  // The lookup is dereferenced unchecked, so the caller must already know that an AFM file is
  // declared for this name, as pdf_font_load does.
  std::string afm_path = resolve_file(files, *declared_file(files.afm, name));
  if (afm_path.empty()) {
    error = "Metrics file of font '" + name + "' not found.";
    return false;
  }
  if (!pdf_load_afm(afm_path, font.metrics, error)) return false;
  pdf_type1_font program;
  if (embed) {
    const std::string *outline = declared_file(files.outline, name);
    // An outline that was never declared and one whose file is missing both end as an empty path
    // and share one message.
    std::string outline_path = outline ? resolve_file(files, *outline) : std::string();
    if (outline_path.empty()) {
      error = "Outline file of font '" + name + "' not found.";
      return false;
    }
    if (!pdf_load_type1(outline_path, program, error)) return false;
  }
  // Nothing is added to the document until both files have loaded, so a failure above leaves no
  // stray objects in it.
  dict = font_dictionary(font.metrics);
  add_widths(dict, font.metrics);
  dict.replaceKey("/FontDescriptor", font_descriptor(doc, font.metrics, embed ? &program : nullptr));
  font.embedded = embed;
  return true;
}

// A standard font asked for with embedding takes its OpenType face from the
// standard font folder; its program and descriptor are written when the
// document ends. A face that cannot be used leaves the font as it is without
// embedding: the document is still written.
void embed_standard(const pdf_font_files &files, pdf_loaded_font &font, QPDFObjectHandle &dict) {
  std::string path, error;
  // The error text stays local and goes only to the log, because the load as a whole still
  // succeeds.
  if (!pdf_std_embed_open(files.standard_folder, font, path, error)) {
    YLOG_SAY(kOpPdfLoadFont, kMsgStandardFontNotEmbedded, font.metrics.name.c_str(), path.c_str(),
             error.c_str());
    return;
  }
  // Set only once the face is open; on the early return above, the flag and the dictionary keep
  // their unembedded state.
  font.embedded = true;
  add_widths(dict, font.metrics);
  QPDFObjectHandle encoding = pdf_std_glyph_encoding(font.metrics);
  // This replaces the entry font_dictionary wrote; a null result leaves that one in place.
  if (!encoding.isNull()) dict.replaceKey("/Encoding", encoding);
}

// The name is only checked here and made part of the request key. Which /Encoding is written
// follows from metrics.encoding.
bool is_known_encoding(const std::string &encoding) {
  return pdf_iequals(encoding, "host") || pdf_iequals(encoding, "winansi") ||
         pdf_iequals(encoding, "iso8859-15") || pdf_iequals(encoding, "builtin");
}

bool wants_embedding(const pdf_option_list &options) {
  const std::string *embedding = pdf_find_option(options, "embedding");
  return embedding != nullptr && pdf_option_bool(*embedding, "embedding");
}

unsigned face_index(const pdf_option_list &options) {
  const std::string *index = pdf_find_option(options, "index");
  if (index == nullptr) return 0;
  const double value = pdf_option_number(*index, "index");
  // The range is tested before the cast, because converting a negative or too large double to
  // unsigned is undefined. Written as a negation, the test also refuses NaN. The comparison after
  // it refuses fractions: 1.5 becomes 1, which differs.
  if (!(value >= 0 && value <= 65535) || value != static_cast<unsigned>(value))
    pdf_fail(PDF_ERR_OPTION, "Option 'index' must be a face number, not '%s'.", index->c_str());
  return static_cast<unsigned>(value);
}

// Returns -1 for no match, since 0 is a valid handle; callers therefore test for >= 0.
int find_request(const pdf_document &doc, const std::string &request) {
  for (std::size_t i = 0; i < doc.fonts.fonts.size(); ++i)
    if (doc.fonts.fonts[i].request == request) return static_cast<int>(i);
  return -1;
}

int add_font(pdf_document &doc, pdf_loaded_font font, QPDFObjectHandle object) {
  // The size before push_back is the index the font will get, so with three fonts loaded the next
  // has handle 3 and resource name "F3".
  int handle = static_cast<int>(doc.fonts.fonts.size());
  font.resource_name = 'F';
  font.resource_name += std::to_string(handle);
  font.object = object;
  pdf_add_resource(doc, "/Font", font.resource_name, object);
  doc.fonts.fonts.push_back(std::move(font));
  return handle;
}

// A TrueType/OpenType font: its file is read and checked now; its Type0
// dictionary is completed when the document ends and the glyphs are known.
int load_sfnt(pdf_document &doc, const pdf_font_files &files, const std::string &name, unsigned index,
              std::string &error) {
  // Only the outline list is consulted; this kind of font needs no AFM file.
  const std::string *file = declared_file(files.outline, name);
  if (file == nullptr) {
    error = "No font file declared for font '" + name + "'.";
    return -1;
  }
  std::string path = resolve_file(files, *file);
  if (path.empty()) {
    error = "file not found";
    return -1;
  }
  // The key uses the resolved path and not the font name, so two names declared for one file and
  // face share a handle, and the entry keeps the first name.
  std::string request = "sfnt\n" + path + '\n' + std::to_string(index);
  if (int handle = find_request(doc, request); handle >= 0) return handle;
  auto sfnt = std::make_shared<pdf_sfnt_font>();
  if (!pdf_sfnt_load(path, index, *sfnt, error)) return -1;
  pdf_loaded_font font;
  font.name = name;
  font.request = std::move(request);
  font.metrics = sfnt->metrics;
  font.sfnt = sfnt;
  font.embedded = true;
  QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
  dict.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
  dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type0"));
  // As an indirect object the dictionary can be referred to from the resources now and still
  // receive its remaining keys later.
  return add_font(doc, std::move(font), doc.qpdf.makeIndirectObject(dict));
}

}  // namespace

int pdf_font_load(pdf_document &doc, const pdf_font_files &files, const std::string &name,
                  const std::string &encoding, const char *optlist, std::string &error) {
  // Both options are accepted with any encoding, but "index" is read only for "unicode", and there
  // "embedding" is checked without effect because load_sfnt always embeds.
  pdf_option_list options = pdf_parse_options(optlist, {"embedding", "index"});
  bool embed = wants_embedding(options);
  if (pdf_iequals(encoding, "unicode")) return load_sfnt(doc, files, name, face_index(options), error);
  if (!is_known_encoding(encoding)) {
    error = "Unknown encoding '" + encoding + "'.";
    return -1;
  }
  // For example "Helvetica\nwinansi\n1". The embedding flag is part of the key because the two
  // forms need different dictionaries.
  std::string request = name + '\n' + encoding + '\n' + (embed ? "1" : "0");
  if (int handle = find_request(doc, request); handle >= 0) return handle;

  pdf_loaded_font font;
  font.name = name;
  QPDFObjectHandle dict;
  // A declared AFM file wins even when the name is also a standard one.
  if (declared_file(files.afm, name) != nullptr) {
    if (!load_declared(doc, files, name, embed, font, dict, error)) return -1;
  } else if (pdf_std_font_metrics(name, font.metrics)) {
    dict = font_dictionary(font.metrics);
    if (embed) embed_standard(files, font, dict);
  } else {
    error = "Font '" + name + "' not found.";
    return -1;
  }
  font.request = std::move(request);
  return add_font(doc, std::move(font), doc.qpdf.makeIndirectObject(dict));
}

namespace {

bool has_font_program(QPDFObjectHandle font) {
  QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
  // A composite font keeps its descriptor in its descendant font, so the check moves there first.
  if (descendants.isArray() && descendants.getArrayNItems() > 0) font = descendants.getArrayItem(0);
  QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
  // A standard font loaded without embedding has no descriptor and ends here.
  if (!descriptor.isDictionary()) return false;
  return descriptor.hasKey("/FontFile") || descriptor.hasKey("/FontFile2") || descriptor.hasKey("/FontFile3");
}

}  // namespace

// Entries come in handle order. The Type0 dictionaries from load_sfnt have no descendants until
// they are completed at the document's end, so before that they are reported as having no program.
std::vector<pdf_font_entry> pdf_font_entries(const pdf_document &doc) {
  std::vector<pdf_font_entry> entries;
  for (const pdf_loaded_font &font : doc.fonts.fonts)
    entries.push_back({font.name, has_font_program(font.object)});
  return entries;
}

// The reference points into the vector, so loading another font may invalidate it.
const pdf_loaded_font &pdf_font_at(const pdf_document &doc, int handle) {
  if (handle < 0 || handle >= static_cast<int>(doc.fonts.fonts.size()))
    pdf_fail(PDF_ERR_HANDLE, "Font handle %d is not valid.", handle);
  return doc.fonts.fonts[handle];
}
