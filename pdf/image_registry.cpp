// Decoding images into XObjects, once per distinct content.
#include "image_registry.h"

#include <climits>
#include <cmath>

#include "file_read.h"
#include "image_decode.h"
#include "kit_error.h"
#include "number_format.h"
#include "option_list.h"
#include "page_import.h"
#include "pdf_document.h"
#include "svg_render.h"

namespace {

// What the option list asks for. mask_object is an index into the registry's objects, not a
// handle; -1 means no mask.
struct load_request {
  bool as_mask = false;
  int mask_object = -1;  // object of the mask named by "masked N"
  int page = 1;          // "page N" of a PDF
  bool recolor = false;  // "recolor {r g b}"
  double rgb[3] = {0, 0, 0};
};

void read_vector_options(const pdf_option_list &options, load_request &request) {
  if (const std::string *page = pdf_find_option(options, "page")) {
    double number = pdf_option_number(*page, "page");
    // The checks come before the cast, since converting a double outside the range of int is
    // undefined. 2.5 and 0 are refused here; whether the document has such a page is not checked
    // at this point.
    if (number != std::floor(number) || number < 1 || number > INT_MAX)
      pdf_fail(PDF_ERR_OPTION, "Page %s is not a page number.", page->c_str());
    request.page = static_cast<int>(number);
  }
  if (const std::string *recolor = pdf_find_option(options, "recolor")) {
    std::vector<double> rgb = pdf_option_numbers(*recolor, 3, "recolor");
    for (int i = 0; i < 3; ++i) {
      // Written as a negated range test so that NaN, which fails every comparison, is refused too.
      if (!(rgb[i] >= 0 && rgb[i] <= 1))
        pdf_fail(PDF_ERR_OPTION, "Option 'recolor' needs components from 0 to 1.");
      request.rgb[i] = rgb[i];
    }
    request.recolor = true;
  }
}

load_request read_options(const pdf_document &doc, const char *optlist) {
  pdf_option_list options = pdf_parse_options(optlist, {"masked", "page", "recolor"}, {"mask"});
  load_request request;
  read_vector_options(options, request);
  if (const std::string *mask = pdf_find_option(options, "mask"))
    request.as_mask = pdf_option_bool(*mask, "mask");
  if (const std::string *masked = pdf_find_option(options, "masked")) {
    double number = pdf_option_number(*masked, "masked");
    // -1 passes this test, but pdf_image_at below refuses it like any other handle that is not
    // open.
    if (number != std::floor(number) || number < -1 || number > INT_MAX)
      pdf_fail(PDF_ERR_HANDLE, "Image handle %s is not valid.", masked->c_str());
    int handle = static_cast<int>(number);
    if (!pdf_image_at(doc, handle).is_mask) pdf_fail(PDF_ERR_HANDLE, "Image %d is not a mask.", handle);
    // Keeping the object rather than the handle gives two handles of the same mask the same cache
    // key in pdf_image_load. The lookup relies on pdf_image_at having checked the handle just
    // above.
    request.mask_object = doc.images.handles[handle];
  }
  return request;
}

QPDFObjectHandle color_space(const pdf_image_data &image) {
  switch (image.color_space) {
    case pdf_color_space::gray:
      return QPDFObjectHandle::newName("/DeviceGray");
    case pdf_color_space::rgb:
      return QPDFObjectHandle::newName("/DeviceRGB");
    case pdf_color_space::cmyk:
      return QPDFObjectHandle::newName("/DeviceCMYK");
    case pdf_color_space::indexed:
      break;
  }
  QPDFObjectHandle indexed = QPDFObjectHandle::newArray();
  indexed.appendItem(QPDFObjectHandle::newName("/Indexed"));
  indexed.appendItem(QPDFObjectHandle::newName("/DeviceRGB"));
  // PDF wants the highest index, not the number of entries: a palette of 48 bytes has 16 colours
  // and gives 15.
  indexed.appendItem(QPDFObjectHandle::newInteger(static_cast<long long>(image.palette.size() / 3) - 1));
  indexed.appendItem(QPDFObjectHandle::newString(image.palette));
  return indexed;
}

QPDFObjectHandle integer_array(std::initializer_list<int> values) {
  QPDFObjectHandle array = QPDFObjectHandle::newArray();
  for (int value : values) array.appendItem(QPDFObjectHandle::newInteger(value));
  return array;
}

// Builds the part common to images, stencils and soft masks; the caller adds the colour space or
// the mask entries. `samples` is separate from image.data so that the alpha channel can go through
// here as well.
QPDFObjectHandle image_stream(pdf_document &doc, const pdf_image_data &image, const std::string &samples,
                              int bits) {
  QPDFObjectHandle stream;
  // JPEG bytes are already compressed and go in unchanged under their own filter; other samples
  // are deflated.
  if (image.dct) {
    stream = QPDFObjectHandle::newStream(&doc.qpdf);
    stream.replaceStreamData(samples, QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
  } else {
    stream = pdf_new_flate_stream(doc, samples);
  }
  QPDFObjectHandle dict = stream.getDict();
  dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
  dict.replaceKey("/Width", QPDFObjectHandle::newInteger(image.width));
  dict.replaceKey("/Height", QPDFObjectHandle::newInteger(image.height));
  dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(bits));
  return stream;
}

QPDFObjectHandle soft_mask_stream(pdf_document &doc, const pdf_image_data &image) {
  pdf_image_data gray = image;
  // The alpha samples are raw bytes even if the image were a JPEG, so the copy must not be
  // labelled DCTDecode.
  gray.dct = false;
  QPDFObjectHandle stream = image_stream(doc, gray, image.alpha, 8);
  stream.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
  return stream;
}

// The XObject of a decoded image, with its own transparency (alpha channel
// or colour key) unless an explicit mask replaces it.
QPDFObjectHandle image_xobject(pdf_document &doc, const pdf_image_data &image, const pdf_image_object *mask) {
  QPDFObjectHandle stream = image_stream(doc, image, image.data, image.bits_per_component);
  QPDFObjectHandle dict = stream.getDict();
  if (image.stencil) {
    // The decoder's 1 bits are the places to show; a stencil paints its 0s.
    dict.replaceKey("/ImageMask", QPDFObjectHandle::newBool(true));
    // This reverses the default meaning of the bits. The early return also leaves out /ColorSpace,
    // which an image mask must not have.
    dict.replaceKey("/Decode", integer_array({1, 0}));
    return stream;
  }
  dict.replaceKey("/ColorSpace", color_space(image));
  // One pair for each of the four inks, mapping a stored 255 to no ink and 0 to full ink.
  if (image.adobe_inverted) dict.replaceKey("/Decode", integer_array({1, 0, 1, 0, 1, 0, 1, 0}));
  // At most one kind of transparency is written: the explicit mask first, then alpha, then the
  // colour key. A 1-bit stencil has to be attached as /Mask, a grey mask as /SMask.
  if (mask != nullptr) {
    dict.replaceKey(mask->stencil ? "/Mask" : "/SMask", mask->xobject);
  } else if (!image.alpha.empty()) {
    dict.replaceKey("/SMask", soft_mask_stream(doc, image));
  } else if (!image.color_key.empty()) {
    QPDFObjectHandle key = QPDFObjectHandle::newArray();
    for (int value : image.color_key) key.appendItem(QPDFObjectHandle::newInteger(value));
    dict.replaceKey("/Mask", key);
  }
  return stream;
}

bool decode(const std::string &type, const std::string &bytes, bool as_mask, pdf_image_data &image,
            std::string &error) {
  if (as_mask) {
    if (!pdf_iequals(type, "png")) {
      error = "Masks must be PNG images.";
      return false;
    }
    return pdf_decode_mask_bytes(bytes, image, error);
  }
  return pdf_decode_image_bytes(type, bytes, image, error);
}

// Handles are positions in `handles`, and several may name the same object. Slots are appended,
// and closing one leaves it in place, so a closed number is not given out again.
int new_handle(pdf_image_registry &registry, int object) {
  registry.handles.push_back(object);
  return static_cast<int>(registry.handles.size()) - 1;
}

bool is_vector_type(const std::string &type) {
  return pdf_iequals(type, "svg") || pdf_iequals(type, "pdf");
}

// Imports vector art as a Form XObject: an SVG drawn into a one-page PDF
// first, a PDF's page as it stands. Its natural size is the SVG's own, or
// the page's visible box.
bool import_vector(pdf_document &doc, const std::string &type, std::string &bytes,
                   const load_request &request, pdf_image_object &object, std::string &error) {
  // Checked before `bytes` is moved from or the document is touched.
  if (request.as_mask || request.mask_object >= 0) {
    error = "vector art cannot be or take a mask";
    return false;
  }
  auto source = std::make_unique<pdf_import_source>();
  pdf_svg_page svg;
  if (pdf_iequals(type, "svg")) {
    if (!pdf_svg_render(bytes, svg, error)) return false;
    source->bytes = std::move(svg.pdf);
  } else {
    source->bytes = std::move(bytes);
  }
  pdf_imported_page page;
  if (!pdf_import_page(doc, *source, request.page, request.recolor ? request.rgb : nullptr, page, error))
    return false;
  // Reached only after a successful import; on failure the source is released on return. From here
  // on the registry owns it.
  doc.images.sources.push_back(std::move(source));
  object.xobject = page.form;
  object.vector = true;
  // The box is in the form's own coordinates and is what pdf_image_matrix scales from. The natural
  // size below may differ from it, as an SVG can state its own; width and height fall back to the
  // page's separately.
  object.box_x = page.x, object.box_y = page.y;
  object.box_width = page.width, object.box_height = page.height;
  object.width = svg.width > 0 ? svg.width : page.width;
  object.height = svg.height > 0 ? svg.height : page.height;
  return true;
}

// Decodes a raster image into its XObject.
bool decode_raster(pdf_document &doc, const std::string &type, std::string &bytes,
                   const load_request &request, pdf_image_object &object, std::string &error) {
  pdf_image_data image;
  if (!decode(type, bytes, request.as_mask, image, error)) return false;
  bytes.clear();
  const pdf_image_registry &registry = doc.images;
  // Points into the registry's list of objects, so it must be used before pdf_image_load appends
  // the new object, which may move the elements.
  const pdf_image_object *mask = request.mask_object >= 0 ? &registry.objects[request.mask_object] : nullptr;
  object.xobject = image_xobject(doc, image, mask);
  object.width = image.width;
  object.height = image.height;
  object.is_mask = request.as_mask;
  object.stencil = image.stencil;
  return true;
}

}  // namespace

pdf_image_registry::pdf_image_registry() = default;
// Destroying the unique_ptrs in `sources` needs the complete pdf_import_source type, which is
// known in this file.
pdf_image_registry::~pdf_image_registry() = default;

// Bad options are reported through pdf_fail, while unreadable or undecodable files set `error` and
// return -1. The object, its resource name and its cache entry are added only once the image has
// been made, so a failed load can be tried again.
int pdf_image_load(pdf_document &doc, const std::string &type, const std::string &path, const char *optlist,
                   std::string &error) {
  load_request request = read_options(doc, optlist);
  std::string bytes;
  if (!pdf_read_file(path, bytes, error)) return -1;
  // The key holds whatever changes the resulting object, then the file's content; the path is left
  // out, so equal files under two names share one object. A plain PNG gives "png", "image" and
  // "-1" on separate lines before its bytes, and loading it as a mask gives another key.
  std::string key =
      type + '\n' + (request.as_mask ? "mask" : "image") + '\n' + std::to_string(request.mask_object) + '\n';
  // Page and recolour affect only vector art, so they do not split the cache for raster images.
  if (is_vector_type(type)) {
    key += std::to_string(request.page) + '\n';
    if (request.recolor)
      key += pdf_number_text(request.rgb[0]) + ' ' + pdf_number_text(request.rgb[1]) + ' ' +
             pdf_number_text(request.rgb[2]) + '\n';
  }
  // Must come before the import or decoding, which empties `bytes`.
  key += bytes;
  pdf_image_registry &registry = doc.images;
  // A repeated load still gets a handle of its own, so each can be closed without affecting the
  // other.
  if (auto found = registry.by_content.find(key); found != registry.by_content.end())
    return new_handle(registry, found->second);

  pdf_image_object object;
  bool made = is_vector_type(type) ? import_vector(doc, type, bytes, request, object, error)
                                   : decode_raster(doc, type, bytes, request, object, error);
  if (!made) {
    error = "Image '" + path + "': " + error;
    return -1;
  }
  // The number is the index the object is about to get: I0 for the first, I1 for the second.
  object.resource_name = "I" + std::to_string(registry.objects.size());
  pdf_add_resource(doc, "/XObject", object.resource_name, object.xobject);
  int index = static_cast<int>(registry.objects.size());
  registry.objects.push_back(std::move(object));
  registry.by_content.emplace(std::move(key), index);
  return new_handle(registry, index);
}

// Checks the range before reading the slot, and refuses closed handles, whose slot holds -1.
const pdf_image_object &pdf_image_at(const pdf_document &doc, int handle) {
  const pdf_image_registry &registry = doc.images;
  if (handle < 0 || handle >= static_cast<int>(registry.handles.size()) || registry.handles[handle] < 0)
    pdf_fail(PDF_ERR_HANDLE, "Image handle %d is not valid.", handle);
  return registry.objects[registry.handles[handle]];
}

// A raster image fills the unit square, so the wanted size is the scale itself. Vector art is
// scaled from its box, whose corner is then moved to x, y: with box_x 10, box_width 200, width 100
// and x 50, the scale is 0.5 and the offset 45, so the left edge lands at 10 * 0.5 + 45 = 50.
std::array<double, 6> pdf_image_matrix(const pdf_image_object &image, double x, double y, double width,
                                       double height) {
  if (!image.vector) return {width, 0, 0, height, x, y};
  double sx = width / image.box_width, sy = height / image.box_height;
  return {sx, 0, 0, sy, x - image.box_x * sx, y - image.box_y * sy};
}

void pdf_image_close(pdf_document &doc, int handle) {
  // Called only for its check, so closing a handle twice fails.
  pdf_image_at(doc, handle);
  // Only the handle goes. The object and its cache entry stay, so images masked by it keep working
  // and loading the same content again reuses it.
  doc.images.handles[handle] = -1;
}
