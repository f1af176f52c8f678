#include "rhyme/WordFrequencies.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rhyme/FileLocations.h"
#include "rhyme/Pool.h"

const char* const WordFrequencies::kFileName = "word-frequencies.tsv";

namespace {

inline unsigned char Fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// FNV-1a over the case-folded bytes.
const unsigned kHashBasis = 2166136261u;

inline unsigned HashStep(unsigned hash, unsigned char c) { return (hash ^ Fold(c)) * 16777619u; }

unsigned HashName(const char* name, unsigned length) {
  unsigned hash = kHashBasis;
  for (unsigned i = 0; i < length; ++i) hash = HashStep(hash, static_cast<unsigned char>(name[i]));
  return hash;
}

bool SameName(const char* a, const char* b, unsigned length) {
  for (unsigned i = 0; i < length; ++i) {
    if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The length of name without an alternate marker: READ(1) -> 4.
unsigned BaseLength(const char* name) {
  size_t length = strlen(name);
  if (length >= 3 && name[length - 1] == ')') {
    size_t open = length - 2;
    while (open > 0 && name[open] >= '0' && name[open] <= '9') --open;
    if (open > 0 && name[open] == '(' && open < length - 2) length = open;
  }
  return length < UINT_MAX ? static_cast<unsigned>(length) : UINT_MAX;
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

size_t CountLineFeeds(const char* text, size_t size) {
  if (size == 0) return 0;  // an empty file maps to no memory at all
  size_t lines = 0;
  for (const char* p = text; (p = static_cast<const char*>(memchr(p, '\n', size - static_cast<size_t>(p - text)))) != nullptr;) {
    ++lines;
    ++p;
  }
  return lines;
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
    SayUnusable(std::string("no ") + kFileName + " found");
    return;
  }
  fileRead = Load(found.c_str());
}

WordFrequencies::~WordFrequencies() { Clear(); }

void WordFrequencies::Swap(WordFrequencies& other) {
  std::swap(fileRead, other.fileRead);
  std::swap(problem, other.problem);
  std::swap(text, other.text);
  std::swap(textSize, other.textSize);
  std::swap(slots, other.slots);
  std::swap(mask, other.mask);
}

void WordFrequencies::Clear() {
  if (text != nullptr) munmap(const_cast<char*>(text), textSize);
  if (slots != nullptr) pool::ReleaseTable(slots, (static_cast<size_t>(mask) + 1) * sizeof(Slot));
  text = nullptr;
  textSize = 0;
  slots = nullptr;
  mask = 0;
}

void WordFrequencies::SayUnusable(const std::string& why) {
  problem = why;
  fprintf(stderr, "ERROR: %s; rhymes are listed without word frequencies\n", why.c_str());
  fflush(stderr);
}

// The file is mapped, not copied: the names stay where they are in it. Not
// blocking on open: what is not a regular file (a FIFO would wait for a
// writer forever) is refused after a look at it.
bool WordFrequencies::Load(const char* path) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat info;
  bool readable = fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < INT_MAX;
  if (readable && info.st_size > 0) {
    textSize = static_cast<size_t>(info.st_size);
    void* mapped = mmap(nullptr, textSize, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    text = mapped != MAP_FAILED ? static_cast<const char*>(mapped) : nullptr;
    readable = text != nullptr;
  }
  if (fd >= 0) close(fd);
  if (!readable) {
    textSize = 0;
    SayUnusable(std::string("could not open ") + path + " for reading");
    return false;
  }
  // Room for every line at most half full.
  size_t lines = CountLineFeeds(text, textSize) + 1;
  size_t count = 16;
  while (count < 2 * lines) count *= 2;
  slots = static_cast<Slot*>(pool::AllocateTable(count * sizeof(Slot)));
  mask = static_cast<unsigned>(count - 1);
  if (Parse(path) == 0) {
    Clear();
    SayUnusable(std::string(path) + " holds no word counts");
    return false;
  }
  return true;
}

// Empty lines are passed over; a line that is not a name, a tab and a count
// is skipped and counted, so that one damaged line costs that word only. The
// number of words read.
size_t WordFrequencies::Parse(const char* path) {
  // Slots are visited in random order: each entry's slot is fetched while
  // the next kAhead lines are read, so that the wait for memory overlaps
  // the work.
  const size_t kAhead = 16;
  Slot ahead[kAhead];
  size_t read = 0;
  int skipped = 0, firstSkipped = 0;
  const char* p = text;
  const char* end = text + textSize;
  for (int number = 1; p < end; ++number) {
    if (*p == '\r' && (p + 1 == end || p[1] == '\n')) ++p;   // an empty CR LF line
    if (p < end && *p == '\n') {
      ++p;
      continue;
    }
    // One pass over the line: the name and its hash up to the tab, then the
    // count up to the line end.
    const char* name = p;
    unsigned hash = kHashBasis;
    while (p < end && *p != '\t' && static_cast<unsigned char>(*p) > ' ' && *p != 0x7f) {
      hash = HashStep(hash, static_cast<unsigned char>(*p));
      ++p;
    }
    unsigned length = static_cast<unsigned>(p - name);
    const char* digits = p + 1;
    unsigned count = 0;
    bool good = length > 0 && p < end && *p == '\t';
    if (good) {
      p = digits;
      while (p < end && *p >= '0' && *p <= '9') ++p;
      good = ReadCount(digits, p, count);
      if (p < end && *p == '\r') ++p;
      good = good && (p == end || *p == '\n');
      if (p < end) ++p;
    }
    if (!good) {
      if (skipped++ == 0) firstSkipped = number;
      const void* lineEnd = memchr(name, '\n', static_cast<size_t>(end - name));
      p = lineEnd ? static_cast<const char*>(lineEnd) + 1 : end;
      continue;
    }
    Slot& entry = ahead[read % kAhead];
    if (read >= kAhead) Add(entry);
    entry = {hash, count, static_cast<unsigned>(name - text), length};
    __builtin_prefetch(&slots[hash & mask], 1);
    ++read;
  }
  for (size_t i = read > kAhead ? read - kAhead : 0; i < read; ++i) Add(ahead[i % kAhead]);
  if (skipped > 0) {
    fprintf(stderr, "WARNING: %s: %d line%s skipped, not a word, a tab and a count (the first: line %d)\n",
            path, skipped, skipped == 1 ? "" : "s", firstSkipped);
    fflush(stderr);
  }
  return read;
}

// A name met again in another letter case adds its count to the first.
void WordFrequencies::Add(const Slot& entry) {
  for (unsigned at = entry.hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots[at];
    if (slot.length == 0) {
      slot = entry;
      return;
    }
    if (slot.hash == entry.hash && slot.length == entry.length &&
        SameName(text + slot.nameAt, text + entry.nameAt, entry.length)) {
      slot.count = slot.count > UINT_MAX - entry.count ? UINT_MAX : slot.count + entry.count;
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
    if (slot.length == 0) return 0;
    if (slot.hash == hash && slot.length == length && SameName(text + slot.nameAt, name, length)) return slot.count;
  }
}
