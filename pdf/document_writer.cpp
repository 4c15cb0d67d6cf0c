// Document skeleton, information dictionary and the QPDF writer settings.
#include "document_writer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include "kit_error.h"
#include "option_list.h"
#include "pdf_messages.h"

#define YLOG_MODULE_NAME "pdf"

namespace {

bool is_valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = text[i];
    int extra = c < 0x80                  ? 0
                : (c >= 0xc2 && c < 0xe0) ? 1
                : (c >= 0xe0 && c < 0xf0) ? 2
                : (c >= 0xf0 && c < 0xf5) ? 3
                                          : -1;
    if (extra < 0 || i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// Information texts arrive as UTF-8 or, from old decks, as Latin-1 bytes.
QPDFObjectHandle text_string(const std::string &text) {
  if (is_valid_utf8(text)) return QPDFObjectHandle::newUnicodeString(text);
  std::string utf8;
  for (unsigned char c : text) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += static_cast<char>(0xc0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return QPDFObjectHandle::newUnicodeString(utf8);
}

// The last second of the year 9999: a PDF date has four digits for the year.
constexpr long long last_date_second = 253402300799LL;
// The most bytes of a password AES-256 (revision 6) uses.
constexpr std::size_t kAesPasswordBytes = 127;

// SOURCE_DATE_EPOCH, when set, fixes the date for reproducible output. A
// value that is not a whole number of seconds from 1970 to the end of 9999
// would give a malformed date: it is ignored with a warning, and the current
// time is used.
std::time_t creation_time() {
  std::time_t now = std::time(nullptr);
  const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr) return now;
  bool digits = *epoch != '\0' && std::strspn(epoch, "0123456789") == std::strlen(epoch);
  errno = 0;
  long long seconds = digits ? std::strtoll(epoch, nullptr, 10) : -1;
  if (digits && errno == 0 && seconds <= last_date_second) return static_cast<std::time_t>(seconds);
  YLOG_SAY(kOpPdfEndDocument, kMsgBadSourceDateEpoch, epoch);
  return now;
}

std::string creation_date() {
  std::time_t date = creation_time();
  std::tm utc{};
  gmtime_r(&date, &utc);
  char text[32];
  std::strftime(text, sizeof text, "D:%Y%m%d%H%M%SZ", &utc);
  return text;
}

void write_info(pdf_document &doc) {
  QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
  info.replaceKey("/Producer", QPDFObjectHandle::newString("Tavro-Quenel PDF layer"));
  info.replaceKey("/CreationDate", QPDFObjectHandle::newString(creation_date()));
  for (const auto &[key, value] : doc.info) info.replaceKey("/" + key, text_string(value));
  doc.qpdf.getTrailer().replaceKey("/Info", doc.qpdf.makeIndirectObject(info));
}

void set_encryption(QPDFWriter &writer, const pdf_document &doc) {
  const char *user = doc.user_password.c_str();
  const char *owner = doc.master_password.c_str();
  if (doc.compatibility == "1.3") {
    writer.setR2EncryptionParametersInsecure(user, owner, true, true, true, true);
  } else if (doc.compatibility == "1.7") {
    writer.setR6EncryptionParameters(user, owner, true, true, true, true, true, true, qpdf_r3p_full, true);
  } else {
    writer.setR3EncryptionParametersInsecure(user, owner, true, true, true, true, true, true, qpdf_r3p_full);
  }
}

// AES-256 readers use at most the first 127 bytes of a password's UTF-8,
// cut where the count ends (qpdf does so even inside a character): the
// password is cut as they cut it, so that the password typed whole still
// opens the file. The message never shows the password.
std::string aes_password(const std::string &password) {
  if (password.size() <= kAesPasswordBytes) return password;
  YLOG_SAY(kOpPdfBeginDocument, kMsgPasswordCut, static_cast<unsigned>(password.size()),
           static_cast<unsigned>(kAesPasswordBytes));
  return password.substr(0, kAesPasswordBytes);
}

// The RC4 revisions (1.3 to 1.5) take passwords in PDFDocEncoding, which is
// what a reader turns the typed password into; AES-256 (1.7) takes UTF-8 as
// it stands. Text that is not UTF-8 is taken as single-byte text already.
// A character PDFDocEncoding lacks is refused: dropping or replacing it would
// give a weaker password than the one typed. The message never shows the
// password.
std::string password_bytes(const std::string &password, const std::string &compatibility) {
  if (compatibility == "1.7") return aes_password(password);
  if (!is_valid_utf8(password)) return password;
  std::string encoded;
  if (!QUtil::utf8_to_pdf_doc(password, encoded))
    pdf_fail(PDF_ERR_OPTION,
             "A password holds a character that PDF %s passwords cannot hold (PDFDocEncoding); "
             "use compatibility 1.7.",
             compatibility.c_str());
  return encoded;
}

void configure(QPDFWriter &writer, const pdf_document &doc) {
  // Our streams are compressed already: copy them, never re-filter.
  writer.setCompressStreams(false);
  writer.setDecodeLevel(qpdf_dl_none);
  writer.setMinimumPDFVersion(doc.compatibility);
  bool packed = doc.compatibility == "1.5" || doc.compatibility == "1.7";
  writer.setObjectStreamMode(packed ? qpdf_o_generate : qpdf_o_disable);
  if (doc.master_password.empty() && doc.user_password.empty())
    writer.setDeterministicID(true);
  else
    set_encryption(writer, doc);
}

// One keyword of `allowed` as the PDF name written the way the table spells it.
QPDFObjectHandle keyword_name(const std::string &value, std::initializer_list<const char *> allowed,
                              const char *key) {
  for (const char *name : allowed)
    if (pdf_iequals(value, name)) return QPDFObjectHandle::newName(std::string("/") + name);
  pdf_fail(PDF_ERR_OPTION, "Option '%s' does not take '%s'.", key, value.c_str());
}

// "viewerpreferences {printscaling None duplex DuplexFlipLongEdge}": how a
// viewer prints the document, in the catalog's ViewerPreferences.
void set_viewer_preferences(pdf_document &doc, const std::string &list) {
  pdf_option_list options = pdf_parse_options(list.c_str(), {"printscaling", "duplex"});
  QPDFObjectHandle preferences = QPDFObjectHandle::newDictionary();
  if (const std::string *scaling = pdf_find_option(options, "printscaling"))
    preferences.replaceKey("/PrintScaling", keyword_name(*scaling, {"None", "AppDefault"}, "printscaling"));
  if (const std::string *duplex = pdf_find_option(options, "duplex"))
    preferences.replaceKey(
        "/Duplex", keyword_name(*duplex, {"Simplex", "DuplexFlipShortEdge", "DuplexFlipLongEdge"}, "duplex"));
  doc.qpdf.getRoot().replaceKey("/ViewerPreferences", preferences);
}

}  // namespace

std::unique_ptr<pdf_document> pdf_document_create(const char *optlist) {
  pdf_option_list options =
      pdf_parse_options(optlist, {"compatibility", "masterpassword", "userpassword", "viewerpreferences"});
  auto doc = std::make_unique<pdf_document>();
  if (const std::string *level = pdf_find_option(options, "compatibility")) {
    if (*level != "1.3" && *level != "1.4" && *level != "1.5" && *level != "1.7")
      pdf_fail(PDF_ERR_OPTION, "Compatibility '%s' is not 1.3, 1.4, 1.5 or 1.7.", level->c_str());
    doc->compatibility = *level;
  }
  if (const std::string *master = pdf_find_option(options, "masterpassword"))
    doc->master_password = password_bytes(*master, doc->compatibility);
  if (const std::string *user = pdf_find_option(options, "userpassword"))
    doc->user_password = password_bytes(*user, doc->compatibility);
  doc->qpdf.setSuppressWarnings(true);
  doc->qpdf.emptyPDF();
  doc->pages = doc->qpdf.getRoot().getKey("/Pages");
  doc->kids = doc->pages.getKey("/Kids");
  doc->page_type = QPDFObjectHandle::newName("/Page");
  doc->resources = doc->qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  if (const std::string *preferences = pdf_find_option(options, "viewerpreferences"))
    set_viewer_preferences(*doc, *preferences);
  return doc;
}

void pdf_document_add_page(pdf_document &doc, QPDFObjectHandle page) {
  page.replaceKey("/Parent", doc.pages);
  doc.kids.appendItem(doc.qpdf.makeIndirectObject(page));
}

void pdf_document_write(pdf_document &doc) {
  const int pages = doc.kids.getArrayNItems();
  if (pages == 0) pdf_fail(PDF_ERR_SCOPE, "The document has no pages.");
  doc.pages.replaceKey("/Count", QPDFObjectHandle::newInteger(pages));
  if (doc.spill) doc.spill->finish();
  write_info(doc);
  try {
    pdf_atomic_pipeline pipeline(doc.output);
    QPDFWriter writer(doc.qpdf);
    writer.setOutputPipeline(&pipeline);
    configure(writer, doc);
    writer.write();
  } catch (const std::exception &error) {
    pdf_atomic_discard(doc.output);
    pdf_fail(PDF_ERR_IO, "Cannot write '%s': %s", doc.output.path.c_str(), error.what());
  }
  if (!pdf_atomic_commit(doc.output))
    pdf_fail(PDF_ERR_IO, "Cannot write '%s': %s", doc.output.path.c_str(), doc.output.error.c_str());
}
