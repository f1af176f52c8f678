#include "rhyme/WordFrequencies.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>

#include <sys/stat.h>

#include "rhyme/FileLocations.h"

const char* const WordFrequencies::kFileName = "word-frequencies.tsv";

namespace {

inline unsigned char Fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// FNV-1a over the case-folded bytes.
unsigned HashName(const char* name, unsigned length) {
  unsigned hash = 2166136261u;
  for (unsigned i = 0; i < length; ++i) hash = (hash ^ Fold(static_cast<unsigned char>(name[i]))) * 16777619u;
  return hash;
}

bool SameName(const char* stored, const char* name, unsigned length) {
  for (unsigned i = 0; i < length; ++i) {
    if (Fold(static_cast<unsigned char>(stored[i])) != Fold(static_cast<unsigned char>(name[i]))) return false;
  }
  return stored[length] == '\0';
}

// The length of name without an alternate marker: READ(1) -> 4.
unsigned BaseLength(const char* name) {
  size_t length = strlen(name);
  if (length >= 3 && name[length - 1] == ')') {
    size_t open = length - 2;
    while (open > 0 && name[open] >= '0' && name[open] <= '9') --open;
    if (open > 0 && name[open] == '(' && open < length - 2) length = open;
  }
  return static_cast<unsigned>(length);
}

// A name is one run of visible bytes (no blank, no control character).
bool IsName(const char* start, const char* end) {
  if (start == end) return false;
  for (const char* p = start; p < end; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c <= ' ' || c == 0x7f) return false;
  }
  return true;
}

// A count is 1 to 10 decimal digits that fit an unsigned int.
bool ReadCount(const char* start, const char* end, unsigned& count) {
  if (start == end || end - start > 10) return false;
  unsigned long long value = 0;
  for (const char* p = start; p < end; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + static_cast<unsigned>(*p - '0');
  }
  if (value > UINT_MAX) return false;
  count = static_cast<unsigned>(value);
  return true;
}

// The whole file in one malloc'd block with a terminating NUL, or null.
char* ReadWholeFile(const char* path, size_t& size) {
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return nullptr;
  struct stat info;
  char* data = nullptr;
  if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) {
    size = static_cast<size_t>(info.st_size);
    data = static_cast<char*>(malloc(size + 1));
    if (data != nullptr && fread(data, 1, size, file) != size) {
      free(data);
      data = nullptr;
    }
  }
  fclose(file);
  if (data != nullptr) data[size] = '\0';
  return data;
}

}  // namespace

WordFrequencies::WordFrequencies(const char* path) {
  if (path != nullptr) {
    fileRead = Load(path);
    return;
  }
  // Not found: the search has named the places tried.
  std::string found = FileLocations::FindDataFile(kFileName);
  if (found.empty()) {
    fprintf(stderr, "ERROR: no %s found; rhymes are listed without word frequencies\n", kFileName);
    fflush(stderr);
    return;
  }
  fileRead = Load(found.c_str());
}

WordFrequencies::~WordFrequencies() { Clear(); }

void WordFrequencies::Clear() {
  free(text);
  free(slots);
  text = nullptr;
  slots = nullptr;
  mask = 0;
}

bool WordFrequencies::Load(const char* path) {
  size_t size = 0;
  text = ReadWholeFile(path, size);
  if (text == nullptr || size >= UINT_MAX / 2) {
    fprintf(stderr, "ERROR: could not open %s for reading; rhymes are listed without word frequencies\n", path);
    fflush(stderr);
    Clear();
    return false;
  }
  // Room for every line at most half full.
  size_t lines = 1;
  for (size_t i = 0; i < size; ++i) lines += text[i] == '\n';
  size_t count = 16;
  while (count < 2 * lines) count *= 2;
  slots = static_cast<Slot*>(calloc(count, sizeof(Slot)));
  if (slots == nullptr) {
    fputs("ERROR: out of memory\n", stderr);
    exit(-1);
  }
  mask = static_cast<unsigned>(count - 1);
  if (!Parse(path, size)) {
    Clear();
    return false;
  }
  return true;
}

// Names are cut in place (the tab becomes their terminator). Empty lines are
// passed over; any other line that is not a name, a tab and a count makes the
// whole file count as damaged: half a table would order rhymes wrongly
// without anybody noticing.
bool WordFrequencies::Parse(const char* path, size_t size) {
  char* line = text;
  char* textEnd = text + size;
  int number = 1;
  while (line < textEnd) {
    char* end = static_cast<char*>(memchr(line, '\n', static_cast<size_t>(textEnd - line)));
    char* next = end != nullptr ? end + 1 : textEnd;
    if (end == nullptr) end = textEnd;
    if (end > line && end[-1] == '\r') --end;
    if (end > line) {
      char* tab = static_cast<char*>(memchr(line, '\t', static_cast<size_t>(end - line)));
      unsigned count = 0;
      if (tab == nullptr || !IsName(line, tab) || !ReadCount(tab + 1, end, count)) {
        fprintf(stderr,
                "ERROR: %s line %d is not a word, a tab and a count; rhymes are listed without word frequencies\n",
                path, number);
        fflush(stderr);
        return false;
      }
      *tab = '\0';
      Add(line, static_cast<unsigned>(tab - line), count);
    }
    line = next;
    ++number;
  }
  return true;
}

// A name met again in another letter case adds its count to the first.
void WordFrequencies::Add(const char* name, unsigned length, unsigned count) {
  unsigned hash = HashName(name, length);
  for (unsigned at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots[at];
    if (slot.nameAt == 0) {
      slot.hash = hash;
      slot.count = count;
      slot.nameAt = static_cast<unsigned>(name - text) + 1;
      return;
    }
    if (slot.hash == hash && SameName(text + slot.nameAt - 1, name, length)) {
      slot.count = slot.count > UINT_MAX - count ? UINT_MAX : slot.count + count;
      return;
    }
  }
}

unsigned WordFrequencies::GetCount(const char* name) const {
  if (name == nullptr || slots == nullptr) return 0;
  unsigned length = BaseLength(name);
  unsigned hash = HashName(name, length);
  for (unsigned at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots[at];
    if (slot.nameAt == 0) return 0;
    if (slot.hash == hash && SameName(text + slot.nameAt - 1, name, length)) return slot.count;
  }
}
