// Which texts are URLs, the accepted schemes, shared sheet links and the
// format of a download.
#include "url.h"

#include <strings.h>

#include <cctype>

namespace {

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

struct type_format {
  const char *type;
  tq_data_format format;
};

constexpr type_format kContentTypes[] = {
    {"text/csv", TQ_DATA_CSV},
    {"text/tab-separated-values", TQ_DATA_TSV},
    {"application/json", TQ_DATA_JSON},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", TQ_DATA_XLSX},
    {"application/vnd.oasis.opendocument.spreadsheet", TQ_DATA_ODS}};

// The text of `url` after "/spreadsheets/d/", up to the next "/", "?" or
// "#"; empty when it has none.
std::string_view sheet_id(std::string_view url, size_t *end_of_id) {
  constexpr std::string_view kMarker = "/spreadsheets/d/";
  size_t at = url.find(kMarker);
  if (at == std::string_view::npos) return {};
  size_t start = at + kMarker.size();
  size_t end = url.find_first_of("/?#", start);
  if (end == std::string_view::npos) end = url.size();
  *end_of_id = end;
  return url.substr(start, end - start);
}

}  // namespace

bool tq_data_is_url(std::string_view text) {
  if (starts_with_nocase(text, "file:")) return true;
  size_t colon = text.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  // A scheme starts with a letter and goes on with letters, digits, "+", "-" or "."; a path with a
  // slash or blank before "://" is therefore no URL.
  for (size_t i = 0; i < colon; ++i) {
    char c = text[i];
    if (!isalpha(static_cast<unsigned char>(c)) &&
        !(i > 0 && (isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')))
      return false;
  }
  return true;
}

bool tq_data_url_scheme_accepted(std::string_view url) {
  return starts_with_nocase(url, "http://") || starts_with_nocase(url, "https://");
}

std::string tq_data_sheet_export_url(const std::string &url) {
  size_t end_of_id = 0;
  std::string_view id = sheet_id(url, &end_of_id);
  // A link that already points to an export stays as it is, as does one without an id.
  if (id.empty() || url.find("/export", end_of_id) != std::string::npos) return url;
  std::string export_url = url.substr(0, end_of_id) + "/export?format=csv";
  // The sheet number may stand in the query or the fragment: "/edit#gid=7&range=A1" becomes
  // "/export?format=csv&gid=7".
  size_t gid = url.find("gid=", end_of_id);
  if (gid != std::string::npos) {
    size_t end = url.find_first_of("&#", gid);
    export_url += '&';
    export_url.append(url, gid, end == std::string::npos ? std::string::npos : end - gid);
  }
  return export_url;
}

tq_data_format tq_data_format_of_download(const std::string &url, const std::string &content_type) {
  for (const type_format &known : kContentTypes)
    if (starts_with_nocase(content_type, known.type)) return known.format;
  // The query and fragment go first, so "/a/cards.csv?v=1.2" yields "cards.csv" and not the
  // extension "2".
  std::string path = url.substr(0, url.find_first_of("?#"));
  size_t slash = path.rfind('/');
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.find('.') == std::string::npos) return TQ_DATA_UNKNOWN;
  return tq_data_format_of(name.c_str(), nullptr);
}
