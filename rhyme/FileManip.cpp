#include "rhyme/FileManip.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rhyme/FatalError.h"

namespace {

// Text mode as on the platforms that translate: CR LF reads as LF; a CR not
// followed by LF is an ordinary character. Compacts data[from..end) in place
// and returns the new end.
size_t FoldCrLf(char* data, size_t from, size_t end) {
  char* cr = static_cast<char*>(memchr(data + from, '\r', end - from));
  if (cr == nullptr) return end;
  char* out = cr;
  const char* in = cr;
  const char* stop = data + end;
  while (in < stop) {
    if (in[0] == '\r' && in + 1 < stop && in[1] == '\n') ++in;   // drop the CR, keep the LF
    *out++ = *in++;
  }
  return static_cast<size_t>(out - data);
}

// The file is read in blocks; pieces are cut in place. A block grows only
// for a whole line longer than itself.
const size_t kBlock = 1 << 16;

// Opens a regular file for reading. A pipe or a device is refused: opening
// or reading one could block the program for good.
int OpenRegularFile(const char* path) {
  int fd = path != nullptr ? open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
  if (fd < 0) {
    fprintf(stderr, "ERROR: could not open %s for reading\n", path != nullptr ? path : "(null)");
    return -1;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    fprintf(stderr, "ERROR: %s is not a regular file\n", path);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

void* GrowOrExit(void* block, size_t size) {
  void* grown = realloc(block, size);
  if (grown == nullptr) {
    ExitOnFatalError("ERROR: out of memory");
  }
  return grown;
}

}  // namespace

int FileManip::ForEachPiece(const char* path, bool stripLineEnd,
                            void (*visit)(char* piece, size_t length, void* context), void* context,
                            size_t maxPiece) {
  int fd = OpenRegularFile(path);
  if (fd < 0) return -1;
  if (maxPiece == 0) maxPiece = SIZE_MAX;
  size_t capacity = kBlock;
  char* block = static_cast<char*>(GrowOrExit(nullptr, capacity + 1));
  int pieces = 0;
  size_t have = 0;        // bytes in block, CR LF already folded
  bool pendingCr = false; // block ends in a CR whose next byte is unread
  bool atEnd = false;
  for (;;) {
    if (!atEnd && have < capacity) {
      ssize_t got = read(fd, block + have, capacity - have);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        atEnd = true;   // end of file, or a read error: what was read counts
      } else {
        size_t from = pendingCr ? have - 1 : have;
        have = FoldCrLf(block, from, have + static_cast<size_t>(got));
      }
      pendingCr = !atEnd && have > 0 && block[have - 1] == '\r';
    }
    // A pending CR may still turn into the line feed, so pieces stop before it.
    size_t usable = pendingCr ? have - 1 : have;
    size_t pos = 0;
    for (;;) {
      size_t room = usable - pos;
      bool cut = room >= maxPiece;
      if (cut) room = maxPiece;
      if (room == 0) break;
      char* piece = block + pos;
      char* lf = static_cast<char*>(memchr(piece, '\n', room));
      size_t length;
      if (lf != nullptr) {
        length = static_cast<size_t>(lf - piece) + 1;
      } else if (cut || atEnd) {
        length = room;   // a cut piece, or the last line without a line feed
      } else {
        break;           // the rest of this line is not read yet
      }
      size_t shown = (lf != nullptr && stripLineEnd) ? length - 1 : length;
      char after = piece[shown];   // the block has a spare byte past its end
      piece[shown] = '\0';
      visit(piece, shown, context);
      piece[shown] = after;
      ++pieces;
      pos += length;
    }
    if (pos > 0) {
      memmove(block, block + pos, have - pos);
      have -= pos;
    } else if (have == capacity && !atEnd) {
      capacity *= 2;     // one line fills the block
      block = static_cast<char*>(GrowOrExit(block, capacity + 1));
    }
    if (atEnd && have == 0) break;
  }
  free(block);
  close(fd);
  return pieces;
}

namespace {

struct LoadTarget {
  List<char*>* lines;
};

void StoreCopy(char* piece, size_t, void* context) {
  List<char*>& lines = *static_cast<LoadTarget*>(context)->lines;
  char* copy = strdup(piece);
  if (copy == nullptr) {
    ExitOnFatalError("ERROR: out of memory");
  }
  lines[lines.count] = copy;
}

}  // namespace

int FileManip::LoadFile(const char* path, List<char*>& lines, bool stripLineEnd) {
  LoadTarget target = {&lines};
  if (ForEachPiece(path, stripLineEnd, StoreCopy, &target, kMaxPiece) < 0) return -1;
  return lines.count;
}

int FileManip::GetDir(const char* path, List<char*>& names) {
  DIR* dir = opendir(path);
  if (dir == nullptr) {
    fprintf(stderr, "ERROR %d\n", errno);
    return -1;
  }
  while (struct dirent* entry = readdir(dir)) {
    char* copy = strdup(entry->d_name);
    if (copy == nullptr) {
      fputs("ERROR in FileManip::GetDir()\n", stderr);
      closedir(dir);
      return -1;
    }
    names[names.count] = copy;
  }
  closedir(dir);
  return names.count;
}

bool FileManip::IsDir(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  size_t length = strlen(path);
  struct stat info;
  if (length > 1 && path[length - 1] == '/') {
    char* copy = strdup(path);
    if (copy == nullptr) return false;
    copy[length - 1] = '\0';
    bool isDir = stat(copy, &info) == 0 && S_ISDIR(info.st_mode);
    free(copy);
    return isDir;
  }
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

void FileManip::SubStr(const char* src, int start, int end, char* dst) {
  if (end < start) {
    int swap = start;
    start = end;
    end = swap;
  }
  size_t length = strlen(src);
  if (static_cast<size_t>(static_cast<unsigned>(end)) >= length) {
    end = static_cast<int>(length) - 1;
  }
  if (start < 0) start = 0;   // callers pass 0..length; keep a stray negative inside src
  if (start <= end) {
    memmove(dst, src + start, static_cast<size_t>(end - start + 1));
  }
  int last = end - start + 1;
  dst[last < 0 ? 0 : last] = '\0';
}

int FileManip::LastPos(const char* s, char c) {
  if (c == '\0') return -1;
  const char* found = strrchr(s, c);
  return found != nullptr ? static_cast<int>(found - s) : -1;
}

int FileManip::StrAllChr(const char* s, char c, int* positions) {
  int n = 0;
  if (c == '\0') return 0;
  for (int i = 0; s[i] != '\0'; ++i) {
    if (s[i] == c) positions[n++] = i;
  }
  return n;
}

void FileManip::InsertChr(char* s, char c, int pos) {
  size_t length = strlen(s);
  memmove(s + pos + 1, s + pos, length - static_cast<size_t>(pos) + 1);
  s[pos] = c;
}

namespace {
bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace

void FileManip::Trim(char* s) {
  if (!IsWhite(s[0])) return;
  size_t first = 0;
  while (IsWhite(s[first])) ++first;
  if (s[first] == '\0') return;   // white space alone stays as it is
  memmove(s, s + first, strlen(s + first) + 1);
}

void FileManip::Squeeze(char* s) {
  size_t out = 0;
  bool pendingSpace = false;
  for (size_t in = 0; s[in] != '\0'; ++in) {
    char c = static_cast<signed char>(s[in]) < 32 ? ' ' : s[in];
    if (c == ' ') {
      pendingSpace = out > 0;   // leading spaces vanish
      continue;
    }
    if (pendingSpace) {
      s[out++] = ' ';
      pendingSpace = false;
    }
    s[out++] = c;
  }
  s[out] = '\0';
}

int FileManip::StrPos(const char* s, const char* sub) {
  if (strlen(sub) > strlen(s)) return -1;
  const char* found = strstr(s, sub);
  return found != nullptr ? static_cast<int>(found - s) : -1;
}

int FileManip::StrNchr(const char* s, char c, int n) {
  if (n < 1 || c == '\0') return -1;
  for (int i = 0; s[i] != '\0'; ++i) {
    if (s[i] == c && --n == 0) return i;
  }
  return -1;
}

int FileManip::StrRepChr(char* s, char from, char to) {
  if (from == '\0') return 0;
  int n = 0;
  for (char* p = s; *p != '\0'; ++p) {
    if (*p == from) {
      *p = to;
      ++n;
    }
  }
  return n;
}
