// Temporary-file-and-rename output, every system call checked.
#include "atomic_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "temp_cleanup.h"

namespace {

// Bytes gathered before one write(2): QPDF hands over many small pieces.
constexpr std::size_t buffer_limit = 64 * 1024;
// As many links as the system itself follows before giving up with ELOOP.
constexpr int max_links = 40;

bool fail(pdf_atomic_output &out, int error_number) {
  out.error = std::strerror(error_number);
  return false;
}

std::string directory_of(const std::string &path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_in_directory(const std::string &path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Replaces `path` by the file its chain of symbolic links leads to (which
// need not exist yet); false on a loop or an unreadable link.
bool follow_links(pdf_atomic_output &out, std::string &path) {
  for (int hops = 0; hops < max_links; ++hops) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    std::string link(static_cast<std::size_t>(status.st_size) + 1, '\0');
    ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return fail(out, errno);
    if (static_cast<std::size_t>(length) >= link.size()) return fail(out, ENAMETOOLONG);  // changed meanwhile
    link.resize(static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : directory_of(path) + "/" + link;
  }
  return fail(out, ELOOP);
}

// The mode the finished file gets: that of the file it replaces, or what
// creating a new file with 0666 gives under the umask.
mode_t target_mode(int dir_fd, const std::string &name) {
  struct stat status {};
  if (fstatat(dir_fd, name.c_str(), &status, 0) == 0) return status.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A device or a FIFO cannot be renamed over: it is opened and written as it
// is. The caller has checked that `path` names one.
bool open_straight(pdf_atomic_output &out, const std::string &path) {
  out.fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  return out.fd >= 0 || fail(out, errno);
}

// A short name (".tq-" and six random characters) in the target's directory,
// so that even a target name at the file system's length limit fits.
bool open_temporary(pdf_atomic_output &out, const std::string &target) {
  out.file_name = name_in_directory(target);
  if (out.file_name.empty() || out.file_name == "." || out.file_name == "..") return fail(out, EISDIR);
  std::string directory = directory_of(target);
  out.directory = directory;
  out.dir_fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (out.dir_fd < 0) return fail(out, errno);
  std::string pattern = directory + "/.tq-XXXXXX";
  pdf_temp_cleanup_hold hold;
  out.fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (out.fd < 0) return fail(out, errno);
  out.temp_name = name_in_directory(pattern);
  out.cleanup_slot = pdf_temp_cleanup_register(out.dir_fd, out.temp_name.c_str());
  // mkostemp creates the file 0600; a failure here (a file system without
  // modes) leaves it so.
  fchmod(out.fd, target_mode(out.dir_fd, out.file_name));
  return true;
}

bool flush_buffer(pdf_atomic_output &out) {
  std::size_t done = 0;
  while (done < out.buffer.size()) {
    ssize_t written = ::write(out.fd, out.buffer.data() + done, out.buffer.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return fail(out, errno);
    done += static_cast<std::size_t>(written);
  }
  out.buffer.clear();
  return true;
}

// fsync of something that cannot be synced (EINVAL) is no failure.
bool sync(pdf_atomic_output &out, int fd) {
  return fsync(fd) == 0 || errno == EINVAL || fail(out, errno);
}

bool close_file(pdf_atomic_output &out) {
  int fd = std::exchange(out.fd, -1);
  // Linux closes the descriptor even when close reports EINTR.
  return close(fd) == 0 || errno == EINTR || fail(out, errno);
}

void close_directory(pdf_atomic_output &out) {
  if (out.dir_fd >= 0) close(out.dir_fd);
  out.dir_fd = -1;
}

// The temporary file is in place: make the rename itself durable.
bool replace_target(pdf_atomic_output &out) {
  if (renameat(out.dir_fd, out.temp_name.c_str(), out.dir_fd, out.file_name.c_str()) != 0)
    return fail(out, errno);
  pdf_temp_cleanup_release(std::exchange(out.cleanup_slot, -1));
  out.temp_name.clear();
  return sync(out, out.dir_fd);
}

}  // namespace

pdf_atomic_output::pdf_atomic_output(pdf_atomic_output &&other) noexcept {
  *this = std::move(other);
}

pdf_atomic_output &pdf_atomic_output::operator=(pdf_atomic_output &&other) noexcept {
  if (this == &other) return *this;
  pdf_atomic_discard(*this);
  path = std::move(other.path);
  temp_name = std::move(other.temp_name);
  directory = std::move(other.directory);
  file_name = std::move(other.file_name);
  buffer = std::move(other.buffer);
  error = std::move(other.error);
  dir_fd = std::exchange(other.dir_fd, -1);
  fd = std::exchange(other.fd, -1);
  cleanup_slot = std::exchange(other.cleanup_slot, -1);
  other.temp_name.clear();
  return *this;
}

pdf_atomic_output::~pdf_atomic_output() {
  pdf_atomic_discard(*this);
}

bool pdf_atomic_open(pdf_atomic_output &out, const std::string &path) {
  pdf_atomic_discard(out);
  out.path = path;
  out.error.clear();
  if (path.empty()) return fail(out, ENOENT);
  struct stat status {};
  bool exists = stat(path.c_str(), &status) == 0;
  bool opened;
  if (exists && S_ISDIR(status.st_mode)) {
    opened = fail(out, EISDIR);
  } else if (exists && !S_ISREG(status.st_mode)) {
    opened = open_straight(out, path);
  } else {
    std::string target = path;
    opened = follow_links(out, target) && open_temporary(out, target);
  }
  if (!opened) {
    std::string reason = std::move(out.error);
    pdf_atomic_discard(out);
    out.error = std::move(reason);
  }
  return opened;
}

bool pdf_atomic_is_open(const pdf_atomic_output &out) {
  return out.fd >= 0;
}

bool pdf_atomic_write(pdf_atomic_output &out, const char *data, std::size_t size) {
  if (out.fd < 0) return fail(out, EBADF);
  out.buffer.append(data, size);
  return out.buffer.size() < buffer_limit || flush_buffer(out);
}

bool pdf_atomic_commit(pdf_atomic_output &out) {
  if (out.fd < 0) return fail(out, EBADF);
  bool straight = out.temp_name.empty();
  bool done = flush_buffer(out) && (straight || sync(out, out.fd)) && close_file(out) &&
              (straight || replace_target(out));
  std::string reason = std::move(out.error);
  pdf_atomic_discard(out);
  out.error = std::move(reason);
  return done;
}

void pdf_atomic_discard(pdf_atomic_output &out) {
  if (out.fd >= 0) close(out.fd);
  out.fd = -1;
  if (!out.temp_name.empty()) unlinkat(out.dir_fd, out.temp_name.c_str(), 0);
  out.temp_name.clear();
  pdf_temp_cleanup_release(std::exchange(out.cleanup_slot, -1));
  close_directory(out);
  out.buffer.clear();
}

pdf_atomic_pipeline::pdf_atomic_pipeline(pdf_atomic_output &out)
    : Pipeline("output file", nullptr), out_(out) {}

void pdf_atomic_pipeline::write(unsigned char const *data, size_t len) {
  if (!pdf_atomic_write(out_, reinterpret_cast<const char *>(data), len))
    throw std::runtime_error(out_.error);
}

// The bytes still buffered are written by pdf_atomic_commit, which reports
// their failure like any other.
void pdf_atomic_pipeline::finish() {}
