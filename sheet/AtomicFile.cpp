/*
 * Data goes into a temporary file that rename then puts in the destination's place. Calls run
 * Open, Write as often as needed, then Commit. The first errno stays in error_, stops later writes
 * and is reported by Commit. The destructor closes and unlinks whatever was not committed.
 */
#include "sheet/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string FolderOf(const std::string& path) {
  // "song.pdf" gives "." and "/song.pdf" gives "/"; rename cannot cross file systems, hence the
  // same folder.
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool Fail(std::string* reason, const std::string& path, const std::string& why) {
  *reason = path + ": " + why;
  return false;
}

// The mode a new file gets: what the umask leaves of rw-rw-rw-.
mode_t NewFileMode() {
  // umask can only be read by setting it, so the second call restores it; 022 gives 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool AtomicFile::Open(const std::string& path, std::string* reason) {
  if (path.empty()) return Fail(reason, "(empty name)", strerror(ENOENT));
  struct stat st;
  const bool exists = stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return Fail(reason, path, "it is a folder");
  if (exists && !S_ISREG(st.st_mode)) return Fail(reason, path, "it is not a regular file");
  // rename needs rights on the folder only, so without this check a read-only file would be
  // replaced.
  if (exists && access(path.c_str(), W_OK) != 0) return Fail(reason, path, strerror(errno));
  std::string name = FolderOf(path) + "/.tavlen-XXXXXX";
  fd_ = mkstemp(&name[0]);
  if (fd_ < 0) return Fail(reason, path, strerror(errno));
  temporary_ = name;
  path_ = path;
  // mkstemp creates the file as 0600; a failure here makes Commit fail, not Open.
  if (fchmod(fd_, exists ? (st.st_mode & 07777) : NewFileMode()) != 0) error_ = errno;
  return true;
}

bool AtomicFile::Write(const void* data, size_t length) {
  const char* bytes = static_cast<const char*>(data);
  while (length > 0 && error_ == 0) {
    const ssize_t written = write(fd_, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;
      break;
    }
    bytes += written;
    length -= static_cast<size_t>(written);
  }
  return error_ == 0;
}

bool AtomicFile::Commit(std::string* reason) {
  // Must come before rename, or a crash could leave the final name on incomplete data.
  if (error_ == 0 && fsync(fd_) != 0) error_ = errno;
  if (close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  if (error_ == 0 && rename(temporary_.c_str(), path_.c_str()) != 0) error_ = errno;
  if (error_ != 0) return Fail(reason, path_, strerror(error_));
  temporary_.clear();
  return true;
}
