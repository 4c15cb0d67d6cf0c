// A folder of pictures written whole or not at all: the pictures go into a
// temporary folder beside it, renamed over it once every one is written, so
// that an earlier folder stays as it was until then.
#pragma once

#include <string>

class tq_picture_folder {
 public:
  tq_picture_folder() = default;
  ~tq_picture_folder();  // removes the temporary folder unless committed
  tq_picture_folder(const tq_picture_folder &) = delete;
  tq_picture_folder &operator=(const tq_picture_folder &) = delete;

  // Checks that `path` is absent or a folder of earlier pictures (PNG and
  // JSON files only, so that no other folder is ever replaced) and creates
  // the temporary folder. False after logging why not.
  bool prepare(const std::string &path);
  // The path of `file` in the temporary folder.
  std::string path_of(const std::string &file) const { return temp_ + "/" + file; }
  // Puts the temporary folder in the place of the folder, then removes the
  // earlier one. False after logging why not, the earlier folder kept.
  bool commit();

 private:
  std::string path_, temp_;
};

// The folder that holds `path` ("." for a bare name).
std::string tq_parent_folder(const std::string &path);
// Removes the files of folder `path` and then the folder.
void tq_remove_folder(const std::string &path);
