// Reading the deck description into the model: the main file, then its
// includes depth first, each file's settings, resources, templates and decks.
#include "reader.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "conf_query.h"
#include "data/data.h"
#include "deck_outputs.h"
#include "deck_reader.h"
#include "expr/expr.h"
#include "reader_messages.h"
#include "resources.h"
#include "typo_check.h"
#include "ymalloc.h"
#include "ystatus.h"

#define YLOG_MODULE_NAME "conf"

namespace {

constexpr const char *kRootPath = "/brunhaven:tavro-quenel";

// Files being read, from the main file down to the current include, and
// every file read in this run, by device and inode so that two spellings of
// one path are the same file.
using file_identity = std::pair<dev_t, ino_t>;
std::vector<file_identity> files_being_read;
std::vector<file_identity> files_read;

bool identify(const char *path, file_identity *identity) {
  struct stat status;
  if (!path || stat(path, &status) != 0) return false;
  *identity = {status.st_dev, status.st_ino};
  return true;
}

// True when the file at `path` is one of `files`.
bool is_listed(const std::vector<file_identity> &files, const char *path) {
  file_identity identity;
  return identify(path, &identity) && std::find(files.begin(), files.end(), identity) != files.end();
}

// Marks a file as being read for the lifetime of the guard.
class reading_guard {
 public:
  explicit reading_guard(const char *path) : pushed_(false) {
    file_identity identity;
    if (identify(path, &identity)) {
      files_being_read.push_back(identity);
      pushed_ = true;
    }
  }
  ~reading_guard() {
    if (pushed_) files_being_read.pop_back();
  }
  reading_guard(const reading_guard &) = delete;
  reading_guard &operator=(const reading_guard &) = delete;

 private:
  bool pushed_;
};

void read_info(tq_main *main, ydom_node_t *root) {
  ydom_node_t *info = tq_conf_first(root, "info");
  if (!info) return;
  main->author = tq_node_optional_attribute(info, "author");
  main->title = tq_node_optional_attribute(info, "title");
  main->subject = tq_node_optional_attribute(info, "subject");
  main->keywords = tq_node_optional_attribute(info, "keywords");
  main->copyright = tq_node_optional_attribute(info, "copyright");
  main->version = tq_node_optional_attribute(info, "version");
  main->lang = tq_node_optional_attribute(info, "lang");
  main->note = tq_node_optional_attribute(info, "note");
}

// Passwords are kept only as a pair of two different texts: a lone or
// repeated password would protect nothing. Whenever a password the deck
// asked for is not used, a warning says so (never showing it): the user
// would otherwise take an unencrypted file for a protected one.
void read_passwords(tq_main *main, ydom_node_t *pdf) {
  bool had_passwords = main->master_password && main->user_password;
  main->master_password = tq_node_optional_attribute(pdf, "master-password");
  main->user_password = tq_node_optional_attribute(pdf, "user-password");
  const tq_optional_text &master = main->master_password, &user = main->user_password;
  if (master && user && *master != *user) return;
  if (master && user)
    YLOG_SAY(kOpReadConf, kMsgSamePasswords, tq_location_text(pdf).c_str());
  else if (master || user)
    YLOG_SAY(kOpReadConf, kMsgOnePassword, tq_location_text(pdf).c_str());
  else if (had_passwords)
    YLOG_SAY(kOpReadConf, kMsgPasswordsDropped, tq_location_text(pdf).c_str());
  main->master_password.reset();
  main->user_password.reset();
}

void read_pdf(tq_main *main, ydom_node_t *root) {
  ydom_node_t *pdf = tq_conf_first(root, "pdf");
  char *version = pdf ? tq_node_attribute(pdf, "version") : nullptr;
  // Any other version, or none, is 1.4.
  main->compatibility = TQ_PDF_14;
  tq_pdf_version_code(version, &main->compatibility);
  free(version);
  if (!pdf) return;
  read_passwords(main, pdf);
  char *embed_fonts = tq_node_attribute(pdf, "embed-fonts");
  if (tq_flag_is_set(embed_fonts)) main->embed_fonts = true;
  free(embed_fonts);
}

struct unit_name {
  const char *short_name;
  const char *long_name;
  tq_unit unit;
};

constexpr unit_name kUnitNames[] = {
    {"mm", "millimeter", TQ_MILLIMETER},
    {"cm", "centimeter", TQ_CENTIMETER},
    {"in", "inch", TQ_INCH},
    {"pt", "point", TQ_POINT},
};

bool unit_of(const char *base, tq_unit *unit) {
  for (const unit_name &name : kUnitNames) {
    if (strcasecmp(base, name.short_name) == 0 || strcasecmp(base, name.long_name) == 0) {
      *unit = name.unit;
      return true;
    }
  }
  return false;
}

// Returns false when the file names a unit the program does not know.
bool read_unit(tq_main *main, ydom_node_t *root) {
  ydom_node_t *unit = tq_conf_first(root, "unit");
  char *base = unit ? tq_node_attribute(unit, "base") : nullptr;
  main->default_unit = TQ_MILLIMETER;
  bool known = true;
  if (!base)
    YLOG_SAY(kOpReadConf, kMsgNoDefaultUnit);
  else if (!unit_of(base, &main->default_unit)) {
    YLOG_SAY(kOpReadConf, kMsgBadDefaultUnit, tq_location_text(unit).c_str());
    known = false;
  }
  free(base);
  return known;
}

void read_back(tq_main *main, ydom_node_t *root) {
  ydom_node_t *back = tq_conf_first(root, "back");
  if (!back) return;
  if (tq_conf_attribute_is(back, "side", "width"))
    main->back_side = TQ_BACK_WIDTH;
  else if (tq_conf_attribute_is(back, "side", "height"))
    main->back_side = TQ_BACK_HEIGHT;
  else if (tq_conf_attribute_is(back, "side", "fold"))
    main->back_side = TQ_BACK_FOLD;
  tq_conf_length(main, back, "offset-x", false, &main->back_offset_x);
  tq_conf_length(main, back, "offset-y", false, &main->back_offset_y);
  char *reverse = tq_node_attribute(back, "reverse");
  if (tq_flag_is_set(reverse)) main->back_reverse = 1;
  free(reverse);
}

// Calls `visit` on every node that `path` selects from `from`, in order.
template <typename Visit>
void for_each_node(ydom_node_t *from, const char *path, Visit visit) {
  for (ydom_node_t *node : tq_conf_select(from, path)) visit(node);
}

// Hands a non-empty attribute value to `use`, or warns with `message`, whose
// one argument is the element's line.
template <const ylog_message &message, typename Use>
void with_required_attribute(ydom_node_t *element, const char *name, Use use) {
  char *value = tq_node_attribute(element, name);
  if (value && *value)
    use(value);
  else
    YLOG_SAY(kOpReadConf, message, tq_location_text(element).c_str());
  free(value);
}

void read_templates(tq_main *main, ydom_node_t *root) {
  for_each_node(root, "templates/template",
                [main](ydom_node_t *element) { main->templates.push_back(element); });
}

void read_fonts(tq_main *main, ydom_node_t *root) {
  ydom_node_t *fonts = tq_conf_first(root, "fonts");
  if (fonts) {
    if (tq_optional_text default_font = tq_node_optional_attribute(fonts, "default"))
      main->default_font = std::move(default_font);
    if (tq_optional_text fallback = tq_node_optional_attribute(fonts, "fallback"))
      main->fallback_fonts = std::move(fallback);
    if (tq_optional_text lang = tq_node_optional_attribute(fonts, "lang")) main->text_lang = *lang;
  }
  for_each_node(root, "fonts/*", [main](ydom_node_t *element) {
    if (tq_conf_is_named(element, "font"))
      tq_import_font(main, element);
    else if (tq_conf_is_named(element, "path"))
      with_required_attribute<kMsgPathWithoutDir>(element, "dir",
                                                  [main](char *dir) { tq_add_font_paths(main, dir); });
  });
}

// `min-dpi` of `images`: the resolution below which raster images are
// reported; 0 checks nothing.
void read_min_dpi(tq_main *main, ydom_node_t *root) {
  ydom_node_t *images = tq_conf_first(root, "images");
  if (!images) return;
  tq_attribute_text text(images, "min-dpi");
  if (!text.get()) return;
  char *end = nullptr;
  double dpi = strtod(text.get(), &end);
  if (end != text.get() && *end == '\0' && dpi >= 0 && dpi <= 1e6)
    main->min_dpi = dpi;
  else
    YLOG_SAY(kOpReadConf, kMsgBadMinDpi, text.get(), tq_location_text(images).c_str());
}

void read_images(tq_main *main, ydom_node_t *root) {
  read_min_dpi(main, root);
  for_each_node(root, "images/*", [main](ydom_node_t *element) {
    if (tq_conf_is_named(element, "image"))
      tq_import_image(main, element, 0);
    else if (tq_conf_is_named(element, "mask"))
      tq_import_image(main, element, 1);
    else if (tq_conf_is_named(element, "path"))
      with_required_attribute<kMsgPathWithoutDir>(element, "dir",
                                                  [main](char *dir) { tq_add_image_paths(main, dir); });
  });
}

// The icons table; a key declared again replaces the earlier icon.
void read_icons(tq_main *main, ydom_node_t *root) {
  ydom_node_t *icons = tq_conf_first(root, "icons");
  if (!icons) return;
  tq_owned_text size(tq_node_attribute(icons, "size"));
  tq_owned_text baseline(tq_node_attribute(icons, "baseline"));
  if (size) main->icons.size = size.get();
  if (baseline) main->icons.baseline = baseline.get();
  for_each_node(root, "icons/icon", [main](ydom_node_t *element) {
    tq_owned_text key(tq_node_attribute(element, "key"));
    tq_owned_text image(tq_node_attribute(element, "image"));
    if (!key || !*key.get() || !image) {
      YLOG_SAY(kOpReadConf, kMsgIconWithoutKey, tq_location_text(element).c_str());
      return;
    }
    for (tq_icon &icon : main->icons.icons)
      if (icon.key == key.get()) return void(icon.image = image.get());
    main->icons.icons.push_back({key.get(), image.get()});
  });
}

void read_decks(tq_main *main, ydom_node_t *root) {
  for_each_node(root, "deck",
                [main](ydom_node_t *element) { main->decks.push_back(tq_read_deck(main, element)); });
}

void read_includes(tq_main *main, ydom_node_t *root) {
  for_each_node(root, "includes/*", [main](ydom_node_t *element) {
    if (tq_conf_is_named(element, "include"))
      with_required_attribute<kMsgIncludeWithoutFile>(element, "file", [main, element](char *file) {
        tq_include_file(main, file, tq_location_of(element));
      });
    else if (tq_conf_is_named(element, "path"))
      with_required_attribute<kMsgPathWithoutDir>(element, "dir",
                                                  [main](char *dir) { tq_add_include_paths(main, dir); });
  });
}

// The read of one file leaves the content of the deck cards in it, and
// checks the names in each card while it is there.
struct card_deferral {
  tq_deferred_names names;
  bool check_names;
};

int defer_card(const ydom_node_t *element, void *) {
  return tq_is_deck_card(element) ? 1 : 0;
}

void check_card_names(const ydom_node_t *card, void *deferral) {
  auto *state = static_cast<card_deferral *>(deferral);
  if (state->check_names) state->names.record(card);
}

ydom_node_t *find_root(ydom_t *doc) {
  std::vector<ydom_node_t *> found = tq_conf_select_in(doc, kRootPath);
  return found.empty() ? nullptr : found.front();
}

// Reads the top level of one file, at `path`, whose root element is `root`. Returns
// false when the main file's default unit is unknown.
bool read_root(tq_main *main, ydom_node_t *root, const char *path, int is_main) {
  read_info(main, root);
  read_pdf(main, root);
  if (is_main) {
    if (!read_unit(main, root)) return false;
    read_back(main, root);
    tq_read_deck_pictures(main, root, path);
  }
  read_templates(main, root);
  read_fonts(main, root);
  read_images(main, root);
  read_icons(main, root);
  read_decks(main, root);
  read_includes(main, root);
  return true;
}

}  // namespace

bool tq_conf_is_being_read(const char *path) {
  return is_listed(files_being_read, path);
}

bool tq_conf_was_read(const char *path) {
  return is_listed(files_read, path);
}

bool tq_read_conf(tq_main *main, const char *path, int is_main, const char *name) {
  tq_note_used_file(main, path);
  // A file included twice is read twice, but its names are checked once.
  bool read_before = tq_conf_was_read(path);
  file_identity identity;
  if (identify(path, &identity)) files_read.push_back(identity);
  tq_document doc(ydom_new());
  if (!doc) {
    YLOG_SAY(kOpReadConf, kMsgMemoryError);
    return false;
  }
  if (!is_main) ydom_set_source(doc.get(), ydom_source_named(name ? name : path));
  card_deferral deferral{{}, !read_before};
  ydom_read_hooks hooks = {defer_card, check_card_names, &deferral};
  if (ydom_read_file_with(doc.get(), path, &hooks) != TQ_OK) {
    YLOG_SAY(kOpReadConf, kMsgFileProblem, path);
    return false;
  }
  ydom_node_t *root = find_root(doc.get());
  if (!root) {
    YLOG_SAY(kOpReadConf, kMsgNoConfiguration);
    return false;
  }
  main->documents.push_back(std::move(doc));
  reading_guard guard(path);
  if (!read_before) tq_check_names(root, &deferral.names);
  return read_root(main, root, path, is_main);
}

void tq_include_file(tq_main *main, const char *file, tq_location place) {
  std::string path = file;
  bool found = tq_file_exists(file) || tq_find_in_dirs(main->include_paths, &path);
  if (!found)
    YLOG_SAY(kOpIncludeFile, kMsgIncludeNotFound, file);
  else if (!tq_is_regular_file(path.c_str()))
    YLOG_SAY(kOpIncludeFile, kMsgIncludeNotRegular, path.c_str(), tq_location_text(place).c_str());
  else if (tq_conf_is_being_read(path.c_str()))
    YLOG_SAY(kOpIncludeFile, kMsgIncludesItself, path.c_str(), tq_location_text(place).c_str());
  else
    tq_read_conf(main, path.c_str(), 0, file);
}

bool tq_input_is_readable(const char *path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat status;
  int error = fd < 0 ? errno : fstat(fd, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
  if (fd >= 0) close(fd);
  if (error) YLOG_SAY(kOpCheckInput, kMsgCannotRead, path, strerror(error));
  return error == 0;
}

tq_main *tq_init(const char *path, const char *include_dirs, const std::vector<const char *> &defines) {
  tq_main *main = new tq_main();
  files_read.clear();
  tq_add_include_paths(main, include_dirs);
  if (tq_expr_init(main) != TQ_OK) YLOG_SAY(kOpInit, kMsgParserInitError);
  for (const char *define : defines) tq_data_define(main, define);
  if (!tq_read_conf(main, path, 1)) {
    YLOG_SAY(kOpInit, kMsgInputProblem);
    tq_free_main(main);
    return nullptr;
  }
  tq_expand_data_cards(main);
  tq_check_deck_pictures(main);
  return main;
}
