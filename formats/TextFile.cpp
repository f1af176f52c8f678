#include "formats/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

FileResult FileResult::Finish(Outcome how) {
  outcome = how;
  if (how == kDone) reason.clear();
  return *this;
}

namespace {

// Why a write failed, for the user: the system's reason, or ours.
struct WriteFailure {
  std::string* reason;
  void SetErrno(int error) const { *reason = strerror(error); }
  void Set(const char* text) const { *reason = text; }
};

bool WriteAll(int fd, const std::string& content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

// The file a path finally names, following symbolic links one by one, so a
// link that points nowhere yet names the file to create and stays a link.
// False (errno set) for a loop of links.
bool FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0; hops < 40; hops++) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string linked(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    ssize_t n = readlink(target.c_str(), &linked[0], linked.size());
    if (n < 0) return false;
    linked.resize(static_cast<size_t>(n));
    target = (!linked.empty() && linked[0] == '/') ? linked : FolderOf(target) + "/" + linked;
  }
  errno = ELOOP;
  return false;
}

// Rewrites an existing file where it is: what keeps its hard links, and
// what is left when no temporary file can be made beside it.
FileResult::Outcome WriteInPlace(const std::string& target, const std::string& content, const WriteFailure& why) {
  int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    why.SetErrno(errno);
    return FileResult::kNotOpened;
  }
  bool ok = WriteAll(fd, content) && ftruncate(fd, static_cast<off_t>(content.size())) == 0 &&
            fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    why.SetErrno(error);
    return FileResult::kNotWritten;
  }
  return FileResult::kDone;
}

// Writes a temporary file beside the target and renames it over it.
// kNotOpened with errno set when no temporary file can be made.
FileResult::Outcome WriteThroughTemporary(const std::string& target, const std::string& content, bool exists,
                          const struct stat& st, const WriteFailure& why) {
  size_t slash = target.rfind('/');
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // The temporary name must stay a legal name even beside a 255-byte one.
  std::string folder = FolderOf(target);
  std::string tempName = folder + "/." + base.substr(0, 200) + ".XXXXXX";
  int fd = mkstemp(&tempName[0]);
  if (fd < 0) return FileResult::kNotOpened;

  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777;
    // Keeping another user's ownership needs privileges; the group can be
    // kept whenever the writer belongs to it.
    if (fchown(fd, st.st_uid, st.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
      // The file becomes the writer's own, as a newly created one would.
    }
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, content) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(tempName.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(tempName.c_str());
    why.SetErrno(error);
    return FileResult::kNotWritten;
  }
  SyncFolder(folder);
  return FileResult::kDone;
}

}  // namespace

FileResult TextFile::Write(const std::string& path, const std::string& content) {
  FileResult result;
  const WriteFailure why{&result.reason};
  if (path.empty()) {
    why.SetErrno(ENOENT);
    return result.Finish(FileResult::kNotOpened);
  }
  std::string target;
  if (!FollowLinks(path, target)) {
    why.SetErrno(errno);
    return result.Finish(FileResult::kNotOpened);
  }
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    why.SetErrno(EISDIR);
    return result.Finish(FileResult::kNotOpened);
  }
  // A pipe or a device would block or swallow the document.
  if (exists && !S_ISREG(st.st_mode)) {
    why.Set("It is not a regular file.");
    return result.Finish(FileResult::kNotOpened);
  }
  // A file the user may not write stays as it is, as an in-place write would.
  if (exists && access(target.c_str(), W_OK) != 0) {
    why.SetErrno(errno);
    return result.Finish(FileResult::kNotOpened);
  }
  // A rename would cut the other names of the file loose.
  if (exists && st.st_nlink > 1) return result.Finish(WriteInPlace(target, content, why));
  if (!target.empty() && target.back() == '/') {
    why.SetErrno(EISDIR);
    return result.Finish(FileResult::kNotOpened);
  }
  FileResult::Outcome status = WriteThroughTemporary(target, content, exists, st, why);
  if (status != FileResult::kNotOpened) return result.Finish(status);
  // No temporary file beside it (a folder the user cannot write): an
  // existing file is still written where it is.
  if (exists) return result.Finish(WriteInPlace(target, content, why));
  why.SetErrno(errno);
  return result.Finish(FileResult::kNotOpened);
}


FileResult TextFile::Read(const std::string& path, size_t limit, std::string& text) {
  FileResult result;
  text.clear();
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.reason = strerror(errno);
    return result.Finish(FileResult::kNotOpened);
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result.reason = "It is not a regular file.";
    close(fd);
    return result.Finish(FileResult::kNotOpened);
  }
  char block[4096];
  while (text.size() < limit) {
    ssize_t n = read(fd, block, std::min(sizeof block, limit - text.size()));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result.reason = strerror(errno);
      close(fd);
      return result.Finish(FileResult::kNotRead);
    }
    text.append(block, static_cast<size_t>(n));
  }
  close(fd);
  return result;
}
