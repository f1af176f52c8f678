#include "rhyme/FileManip.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void ReportOpenError(const char* path) {
  fprintf(stderr, "ERROR: could not open %s for reading\n", path);
}

// Text mode as on the platforms that translate: CR LF reads as LF. A CR that
// is not followed by LF is an ordinary character. Returns the new size.
size_t FoldCrLf(char* data, size_t size) {
  char* cr = static_cast<char*>(memchr(data, '\r', size));
  if (cr == nullptr) return size;
  char* out = cr;
  const char* in = cr;
  const char* end = data + size;
  while (in < end) {
    if (in[0] == '\r' && in + 1 < end && in[1] == '\n') {
      ++in;   // drop the CR, keep the LF
    }
    *out++ = *in++;
  }
  *out = '\0';
  return static_cast<size_t>(out - data);
}

// One piece as a 256-byte line buffer would read it: up to kMaxPiece bytes,
// ending after the first line feed. Returns the piece's length (line feed
// included) and whether it ends in a line feed.
size_t NextPiece(const char* data, size_t size, size_t pos, bool* endsInLf) {
  size_t room = size - pos;
  if (room > static_cast<size_t>(FileManip::kMaxPiece)) room = FileManip::kMaxPiece;
  const char* lf = static_cast<const char*>(memchr(data + pos, '\n', room));
  *endsInLf = lf != nullptr;
  return lf != nullptr ? static_cast<size_t>(lf - (data + pos)) + 1 : room;
}

}  // namespace

char* FileManip::ReadWholeFile(const char* path, size_t* size) {
  int fd = path != nullptr ? open(path, O_RDONLY | O_CLOEXEC) : -1;
  if (fd < 0) {
    ReportOpenError(path != nullptr ? path : "(null)");
    return nullptr;
  }
  struct stat info;
  size_t capacity = 4096;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    capacity = static_cast<size_t>(info.st_size) + 1;
  }
  char* data = static_cast<char*>(malloc(capacity + 1));
  if (data == nullptr) {
    close(fd);
    fputs("ERROR: out of memory\n", stderr);
    exit(-1);
  }
  size_t used = 0;
  for (;;) {
    if (used == capacity) {
      size_t grown = capacity * 2;
      char* bigger = static_cast<char*>(realloc(data, grown + 1));
      if (bigger == nullptr) {
        free(data);
        close(fd);
        fputs("ERROR: out of memory\n", stderr);
        exit(-1);
      }
      data = bigger;
      capacity = grown;
    }
    ssize_t got = read(fd, data + used, capacity - used);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;   // end of file, or a read error (a directory): what was read counts
    used += static_cast<size_t>(got);
  }
  close(fd);
  data[used] = '\0';
  *size = used;
  return data;
}

int FileManip::ForEachPiece(char* data, size_t size, bool stripLineEnd,
                            void (*visit)(char* piece, void* context), void* context) {
  size = FoldCrLf(data, size);
  char buffer[kMaxPiece + 1];
  int pieces = 0;
  size_t pos = 0;
  while (pos < size) {
    bool endsInLf = false;
    size_t length = NextPiece(data, size, pos, &endsInLf);
    char* piece = data + pos;
    if (endsInLf && stripLineEnd) {
      piece[length - 1] = '\0';
    } else if (pos + length == size) {
      // the last piece: the buffer is terminated one past its end
    } else {
      memcpy(buffer, piece, length);
      buffer[length] = '\0';
      piece = buffer;
    }
    visit(piece, context);
    ++pieces;
    pos += length;
  }
  return pieces;
}

int FileManip::LoadFile(const char* path, List<char*>& lines, bool stripLineEnd) {
  size_t size = 0;
  char* data = ReadWholeFile(path, &size);
  if (data == nullptr) return -1;
  size = FoldCrLf(data, size);
  size_t pos = 0;
  while (pos < size) {
    bool endsInLf = false;
    size_t length = NextPiece(data, size, pos, &endsInLf);
    size_t keep = (endsInLf && stripLineEnd) ? length - 1 : length;
    // The stored string ends at the first NUL, as a C string read would.
    const char* nul = static_cast<const char*>(memchr(data + pos, '\0', keep));
    if (nul != nullptr) keep = static_cast<size_t>(nul - (data + pos));
    char* copy = static_cast<char*>(malloc(keep + 1));
    if (copy == nullptr) {
      fputs("ERROR: out of memory\n", stderr);
      exit(-1);
    }
    memcpy(copy, data + pos, keep);
    copy[keep] = '\0';
    lines[lines.count] = copy;
    pos += length;
  }
  free(data);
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
