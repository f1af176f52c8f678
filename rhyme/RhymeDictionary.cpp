#include "rhyme/RhymeDictionary.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "rhyme/FatalError.h"
#include "rhyme/FileLocations.h"
#include "rhyme/FileManip.h"
#include "rhyme/Pool.h"
#include "rhyme/RhymeListing.h"
#include "rhyme/RhymeTail.h"
#include "rhyme/WordFrequencies.h"

const char* const RhymeDictionary::kFileName = "cmudict.0.7a";

namespace {

inline unsigned char Fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The lookup comparison: bytes compared as unsigned after mapping A-Z to
// a-z; a string that ends first is the smaller.
int CompareNames(const char* a, const char* b) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  for (;;) {
    unsigned char cx = Fold(*x);
    unsigned char cy = Fold(*y);
    if (cx != cy) return cx < cy ? -1 : 1;
    if (cx == 0) return 0;
    ++x;
    ++y;
  }
}

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Atomic: the program's loader thread makes its dictionary beside the main
// thread's empty one.
unsigned long NewContentId() {
  static std::atomic<unsigned long> last{0};
  return ++last;
}

}  // namespace

// ---- Loading ----------------------------------------------------------------

RhymeDictionary::RhymeDictionary() : contentId(NewContentId()) {
  // Not found: the search has named the places tried; the dictionary stays empty.
  std::string path = FileLocations::FindDataFile(kFileName);
  if (!path.empty()) Load(path.c_str());
}

RhymeDictionary::RhymeDictionary(const char* path) : contentId(NewContentId()) {
  if (path != nullptr) Load(path);
}

void RhymeDictionary::Swap(RhymeDictionary& other) {
  std::swap(words.items, other.words.items);
  std::swap(words.count, other.words.count);
  std::swap(words.capacity, other.words.capacity);
  std::swap(words.increment, other.words.increment);
  std::swap(fileRead, other.fileRead);
  std::swap(contentId, other.contentId);
  std::swap(hashSlots, other.hashSlots);
  std::swap(hashMask, other.hashMask);
  std::swap(lookupOrder, other.lookupOrder);
  std::swap(lookupNames, other.lookupNames);
  std::swap(mergedVowelKeys, other.mergedVowelKeys);
}

RhymeDictionary::~RhymeDictionary() {
  for (int i = 0; i < words.count; ++i) delete words.items[i];
  pool::ReleaseTable(hashSlots, (static_cast<size_t>(hashMask) + 1) * sizeof(HashSlot));
  free(lookupOrder);
  free(lookupNames);
  free(mergedVowelKeys);
}

namespace {

struct LoadState {
  RhymeDictionary* dictionary;
  const char* path;
  int lineNumber;
};

// Only lines that begin with a letter are entries: comments, empty lines
// and punctuation entries are passed over.
bool IsEntry(const char* line) { return IsAsciiLetter(static_cast<unsigned char>(line[0])); }

void CountEntry(char* line, size_t, void* context) {
  if (IsEntry(line)) static_cast<Word::PoolNeeds*>(context)->Add(line);
}

}  // namespace

void RhymeDictionary::AddEntry(char* line, size_t, void* context) {
  LoadState& state = *static_cast<LoadState*>(context);
  ++state.lineNumber;
  if (!IsEntry(line)) return;
  // A malformed entry ends the program (Word says what is wrong); first say
  // where it is.
  if (Word::CheckLine(line, nullptr, 0) != Word::kLineOk) {
    fprintf(stderr, "ERROR in %s, line %d:\n", state.path, state.lineNumber);
  }
  List<Word*>& words = state.dictionary->words;
  words[words.count] = new Word(line);
}

void RhymeDictionary::Load(const char* path) {
  // A first pass counts the entries and the memory they take, so the list
  // and the pool's chunks are made once at their size: growing chunks
  // leave the last of each kind mostly empty, with its pages populated.
  // Whole lines, however long: a piece of a long entry must not pass for an
  // entry of its own. A missing file has been reported by the reader; the
  // dictionary stays empty.
  Word::PoolNeeds needs;
  if (FileManip::ForEachPiece(path, true, CountEntry, &needs, 0) < 0) return;
  words.Reserve(static_cast<int>(needs.Lines()));
  needs.Reserve();
  LoadState state = {this, path, 0};
  fileRead = FileManip::ForEachPiece(path, true, AddEntry, &state, 0) >= 0;
  BuildHashIndex();
}

namespace {

// FNV-1a over the case-folded bytes, so names equal under the lookup
// comparison hash alike.
unsigned HashName(const char* name) {
  unsigned hash = 2166136261u;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != 0; ++p) {
    hash = (hash ^ Fold(*p)) * 16777619u;
  }
  return hash;
}

}  // namespace

// The file is not in lookup order (A(1) comes before A'S, AIRY before
// AIR_FORCE), so a search over it would miss entries; GetWord goes through a
// hash index instead. Entries go in in file order and an entry whose name
// equals an earlier one's is left out, so the earlier one is found.
void RhymeDictionary::BuildHashIndex() {
  int n = words.count;
  if (n == 0) return;
  size_t slots = 16;
  while (slots < 2 * static_cast<size_t>(n)) slots *= 2;
  hashSlots = static_cast<HashSlot*>(pool::AllocateTable(slots * sizeof(HashSlot)));
  hashMask = static_cast<unsigned>(slots - 1);
  // Slots are visited in random order: each entry's slot is fetched a few
  // entries ahead so that the wait for memory overlaps the work.
  const int kAhead = 16;
  unsigned ahead[kAhead];
  for (int i = 0; i < n && i < kAhead; ++i) ahead[i] = HashName(words.items[i]->name);
  for (int i = 0; i < n; ++i) {
    const char* name = words.items[i]->name;
    unsigned hash = ahead[i % kAhead];
    if (i + kAhead < n) {
      unsigned next = HashName(words.items[i + kAhead]->name);
      ahead[i % kAhead] = next;
      __builtin_prefetch(&hashSlots[next & hashMask], 1);
    }
    for (unsigned at = hash & hashMask;; at = (at + 1) & hashMask) {
      HashSlot& slot = hashSlots[at];
      if (slot.entry == 0) {
        slot.hash = hash;
        slot.entry = i + 1;
        break;
      }
      if (slot.hash == hash && CompareNames(words.items[slot.entry - 1]->name, name) == 0) break;
    }
  }
}

// BinarySearch's order: the entries sorted by the lookup comparison, ties in
// file order. The file is nearly sorted: entries that keep the order form one
// run, the few others are sorted apart and merged in.
void RhymeDictionary::BuildLookupOrder() {
  int n = words.count;
  if (n == 0 || lookupOrder != nullptr) return;
  lookupOrder = static_cast<int*>(malloc(sizeof(int) * static_cast<size_t>(n)));
  lookupNames = static_cast<const char**>(malloc(sizeof(const char*) * static_cast<size_t>(n)));
  if (lookupOrder == nullptr || lookupNames == nullptr) {
    ExitOnFatalError("ERROR: out of memory");
  }
  // The names in file order, so comparisons chase no Word.
  std::vector<const char*> fileNames(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) fileNames[static_cast<size_t>(i)] = words.items[i]->name;
  const char* const* names = fileNames.data();
  auto before = [names](int a, int b) {
    int order = CompareNames(names[a], names[b]);
    return order != 0 ? order < 0 : a < b;
  };
  std::vector<int> run;
  std::vector<int> strays;
  run.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (run.empty() || CompareNames(names[run.back()], names[i]) <= 0) {
      run.push_back(i);
    } else {
      strays.push_back(i);
    }
  }
  std::sort(strays.begin(), strays.end(), before);
  std::merge(run.begin(), run.end(), strays.begin(), strays.end(), lookupOrder, before);
  for (int i = 0; i < n; ++i) lookupNames[i] = names[lookupOrder[i]];
}

// ---- Lookup -----------------------------------------------------------------

// First position in lo..hi+1 whose name is not below name.
static int LowerBound(const char* const* names, const char* name, int lo, int hi) {
  int first = lo;
  int span = hi - lo + 1;
  while (span > 0) {
    int half = span / 2;
    if (CompareNames(names[first + half], name) < 0) {
      first += half + 1;
      span -= half + 1;
    } else {
      span = half;
    }
  }
  return first;
}

int RhymeDictionary::BinarySearch(const char* name, int lo, int hi) {
  BuildLookupOrder();
  if (name == nullptr || lookupNames == nullptr) return -1;
  if (lo < 0) lo = 0;
  if (hi > words.count - 1) hi = words.count - 1;
  if (lo > hi) return -1;
  int at = LowerBound(lookupNames, name, lo, hi);
  if (at > hi || CompareNames(lookupNames[at], name) != 0) return -1;
  return lookupOrder[at];
}

Word* RhymeDictionary::GetWord(const char* name) {
  if (name == nullptr || hashSlots == nullptr) return nullptr;
  unsigned hash = HashName(name);
  for (unsigned at = hash & hashMask;; at = (at + 1) & hashMask) {
    const HashSlot& slot = hashSlots[at];
    if (slot.entry == 0) return nullptr;
    Word* word = words.items[slot.entry - 1];
    if (slot.hash == hash && CompareNames(word->name, name) == 0) return word;
  }
}

// ---- Rhymes -----------------------------------------------------------------

bool RhymeDictionary::DoesRhyme(Word* a, Word* b) {
  if (a == nullptr || b == nullptr) return false;
  int tail = a->numSymbols - a->accentInd;
  if (tail != b->numSymbols - b->accentInd) return false;
  // An entry without phones has nothing to rhyme on: it matches only itself.
  if (tail <= 0) return a == b;
  for (int i = 0; i < tail; ++i) {
    if (a->symbols[a->accentInd + i]->phoneId != b->symbols[b->accentInd + i]->phoneId) {
      return false;
    }
  }
  return true;
}

void RhymeDictionary::GetRhymes(Word* word, List<Word*>& rhymes) {
  if (word == nullptr) return;
  int tail = word->numSymbols - word->accentInd;
  if (tail <= 0) {
    for (int i = 0; i < words.count; ++i) {
      if (words.items[i] == word) rhymes[rhymes.count] = word;
    }
    return;
  }
  // The query's tail as phone ids, so the scan touches only the candidates.
  std::vector<int> ids(static_cast<size_t>(tail));
  for (int i = 0; i < tail; ++i) ids[static_cast<size_t>(i)] = word->symbols[word->accentInd + i]->phoneId;
  for (int i = 0; i < words.count; ++i) {
    Word* candidate = words.items[i];
    if (candidate->numSymbols - candidate->accentInd != tail) continue;
    Symbol* const* phones = candidate->symbols + candidate->accentInd;
    int k = 0;
    while (k < tail && phones[k]->phoneId == ids[static_cast<size_t>(k)]) ++k;
    if (k == tail) rhymes[rhymes.count] = candidate;
  }
}

const unsigned* RhymeDictionary::GetMergedVowelKeys() {
  if (mergedVowelKeys != nullptr || words.count == 0) return mergedVowelKeys;
  mergedVowelKeys = static_cast<unsigned*>(malloc(sizeof(unsigned) * static_cast<size_t>(words.count)));
  if (mergedVowelKeys == nullptr) {
    ExitOnFatalError("ERROR: out of memory");
  }
  for (int i = 0; i < words.count; ++i) mergedVowelKeys[i] = RhymeTail::GetMergedVowelKey(words.items[i]);
  return mergedVowelKeys;
}

namespace {

// Room for a listing of length characters and its terminator; running out
// of memory ends the program, as every allocation of the engine does.
char* AllocateListingText(size_t length) {
  char* text = static_cast<char*>(malloc(length + 1));
  if (text == nullptr) {
    ExitOnFatalError("ERROR -- could not allocate formatted rhymes list");
  }
  return text;
}

int HeaderLength(int syllables) {
  return syllables == 1 ? static_cast<int>(sizeof "1 syllable:\n" - 1)
                        : snprintf(nullptr, 0, "%d syllables:\n", syllables);
}

}  // namespace

// Every syllable count that occurs gets its group, in ascending order: the
// 0-syllable entries (FS, THS) first, counts above 20 after the 20 group.
char* RhymeDictionary::GetFormattedRhymesListing(List<Word*>& rhymes) {
  int highest = -1;
  for (int i = 0; i < rhymes.count; ++i) {
    Word* w = rhymes.items[i];
    if (w != nullptr && w->numSyllables > highest) highest = w->numSyllables;
  }
  // Group sizes, then a stable bucket order of the words by syllable count.
  std::vector<int> groupStart(static_cast<size_t>(highest + 2), 0);
  std::vector<size_t> textLength(static_cast<size_t>(highest + 1), 0);
  for (int i = 0; i < rhymes.count; ++i) {
    Word* w = rhymes.items[i];
    if (w == nullptr) continue;
    ++groupStart[static_cast<size_t>(w->numSyllables) + 1];
    textLength[static_cast<size_t>(w->numSyllables)] += strlen(w->name) + 2;   // name and ", " or "\n\n"
  }
  size_t total = 0;
  for (int s = 0; s <= highest; ++s) {
    if (groupStart[static_cast<size_t>(s) + 1] > 0) {
      total += static_cast<size_t>(HeaderLength(s)) + textLength[static_cast<size_t>(s)];
    }
    groupStart[static_cast<size_t>(s) + 1] += groupStart[static_cast<size_t>(s)];
  }
  char* text = AllocateListingText(total);
  std::vector<Word*> grouped(static_cast<size_t>(groupStart.back()));
  {
    std::vector<int> next(groupStart.begin(), groupStart.end() - 1);
    for (int i = 0; i < rhymes.count; ++i) {
      Word* w = rhymes.items[i];
      if (w != nullptr) grouped[static_cast<size_t>(next[static_cast<size_t>(w->numSyllables)]++)] = w;
    }
  }
  char* out = text;
  for (int s = 0; s <= highest; ++s) {
    int first = groupStart[static_cast<size_t>(s)];
    int last = groupStart[static_cast<size_t>(s) + 1];
    if (first == last) continue;
    if (s == 1) {
      memcpy(out, "1 syllable:\n", sizeof "1 syllable:\n" - 1);
      out += sizeof "1 syllable:\n" - 1;
    } else {
      out += snprintf(out, static_cast<size_t>(HeaderLength(s)) + 1, "%d syllables:\n", s);
    }
    for (int i = first; i < last; ++i) {
      if (i > first) {
        *out++ = ',';
        *out++ = ' ';
      }
      const char* name = grouped[static_cast<size_t>(i)]->name;
      size_t length = strlen(name);
      for (size_t k = 0; k < length; ++k) out[k] = static_cast<char>(Fold(static_cast<unsigned char>(name[k])));
      out += length;
    }
    *out++ = '\n';
    *out++ = '\n';
  }
  *out = '\0';
  return text;
}

char* RhymeDictionary::GetRhymesPaneText(const char* text, bool* isWord, const RhymePaneOptions& options,
                                         std::string* marks) {
  Word* word = GetWord(text);
  if (isWord != nullptr) *isWord = word != nullptr;
  char* paneText = nullptr;
  if (word == nullptr) {
    static const char kNoRhymes[] = "no rhymes found\n";
    paneText = static_cast<char*>(memcpy(AllocateListingText(sizeof kNoRhymes - 1), kNoRhymes, sizeof kNoRhymes));
  } else {
    List<Word*> rhymes;
    GetRhymes(word, rhymes);
    const WordFrequencies* frequencies = options.frequencies;
    if (options.commonWordsFirst && frequencies != nullptr) RhymeListing::PutFamiliarFirst(rhymes, *frequencies);
    paneText = GetFormattedRhymesListing(rhymes);
    if (options.nearRhymes && frequencies != nullptr) {
      std::string near = RhymeListing::FormatNearRhymes(*this, *frequencies, word, rhymes);
      size_t length = strlen(paneText);
      char* longer = AllocateListingText(length + near.size());
      memcpy(longer, paneText, length);
      memcpy(longer + length, near.c_str(), near.size() + 1);
      free(paneText);
      paneText = longer;
    }
  }
  if (marks != nullptr) {
    marks->assign(strlen(paneText), RhymeListing::kPlainMark);
    if (word != nullptr && options.commonWordsFirst && options.frequencies != nullptr) {
      RhymeListing::MarkUnfamiliarWords(paneText, *options.frequencies, *marks);
    }
  }
  return paneText;
}

// ---- Syllables ----------------------------------------------------------------

namespace {

enum Mark : char { kCleared = 0, kConsonant = 'C', kVowelStart = 'V', kRunSilent = '1', kRunSyllable = '2' };

bool IsVowelLetter(char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

// Letter pairs that a syllable division never separates.
bool IsConsonantPair(char a, char b) {
  switch (a) {
    case 'c': return b == 'h' || b == 'k';
    case 't': case 's': case 'p': case 'w': return b == 'h';
    case 'n': return b == 'g';
    default: return false;
  }
}

// Working storage for one word: on the stack for ordinary words, from the C
// allocator for anything longer.
class Scratch {
public:
  explicit Scratch(size_t size) : data_(size <= sizeof local_ ? local_ : static_cast<char*>(malloc(size))) {
    if (data_ == nullptr) {
      ExitOnFatalError("ERROR: out of memory");
    }
  }
  ~Scratch() {
    if (data_ != local_) free(data_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  char* get() { return data_; }

private:
  char local_[512];
  char* data_;
};

}  // namespace

int RhymeDictionary::GetSyllableDivisions(const char* word, int* divisions, int& count, int capacity) {
  count = 0;
  if (word == nullptr || word[0] == '\0') return 0;
  Word* entry = GetWord(word);
  if (entry != nullptr && entry->numSyllables == 1) {
    count = 1;
    if (capacity < 1) return 0;
    divisions[0] = 0;
    return 1;
  }

  size_t length = strlen(word);
  Scratch scratch(2 * length);
  char* w = scratch.get();            // lower-cased word
  char* marks = w + length;           // one mark per letter
  for (size_t i = 0; i < length; ++i) w[i] = static_cast<char>(Fold(static_cast<unsigned char>(word[i])));

  // Letter marks and the estimate.
  int estimate = 0;
  for (size_t i = 0; i < length; ++i) {
    char c = w[i];
    if (!IsVowelLetter(c)) {
      marks[i] = kConsonant;
    } else if (i == 0 || !IsVowelLetter(w[i - 1])) {
      marks[i] = kVowelStart;
      ++estimate;
    } else if (w[i - 1] == 'i' && (c == 'a' || c == 'o' || c == 'u')) {
      // i followed by a, o or u starts a new syllable (li-on, ra-di-o),
      // except the o of -tion
      bool tion = i + 1 < length && i >= 2 && w[i - 2] == 't' && c == 'o' && w[i + 1] == 'n';
      marks[i] = tion ? kRunSilent : kRunSyllable;
      if (!tion) ++estimate;
    } else {
      marks[i] = kRunSilent;
    }
  }
  // A final e after a consonant other than l is silent (make, but table).
  if (length > 3 && w[length - 1] == 'e' && marks[length - 2] == kConsonant && w[length - 2] != 'l') {
    --estimate;
    marks[length - 1] = kCleared;
  }
  count = entry != nullptr ? entry->numSyllables : estimate;

  int limit = count < capacity ? count : capacity;
  int n = 0;
  if (capacity >= 1) divisions[n++] = 0;
  auto add = [&](size_t at) {
    if (n < limit) divisions[n++] = static_cast<int>(at);
  };
  const int L = static_cast<int>(length < 0x7fffffff ? length : 0x7fffffff);
  const char* P = marks;
  // A: two consonants between vowels divide between them, unless they
  // form a pair.
  if (L >= 4 && count >= 2) {
    for (int i = 2; i <= L - 2 && n < limit; ++i) {
      if (P[i - 1] != kConsonant || P[i] != kConsonant) continue;
      if (IsConsonantPair(w[i - 1], w[i])) continue;
      if (P[i - 2] == kConsonant) {
        if (IsConsonantPair(w[i - 2], w[i - 1])) add(static_cast<size_t>(i));
      } else {
        add(static_cast<size_t>(i));
      }
    }
  }
  // B: one consonant goes with the vowel that follows it.
  if (L >= 3) {
    for (int i = 2; i <= L - 1 && n < limit; ++i) {
      if (P[i] != kVowelStart) continue;
      if (P[i - 1] == kConsonant && (P[i - 2] == kVowelStart || P[i - 2] == kRunSilent)) {
        add(static_cast<size_t>(i - 1));
      } else if (IsConsonantPair(w[i - 2], w[i - 1])) {
        add(static_cast<size_t>(i - 2));
      } else if (P[i - 1] == kConsonant && P[i - 2] == kRunSyllable) {
        add(static_cast<size_t>(i));
      }
    }
  }
  // C: a consonant before a final le starts its syllable.
  if (L >= 4) {
    for (int i = 3; i <= L - 1 && n < limit; ++i) {
      if (w[i] == 'e' && w[i - 1] == 'l' && P[i - 2] == kConsonant) add(static_cast<size_t>(i - 2));
    }
  }
  // D: a vowel that starts a new syllable inside a run.
  if (L >= 2) {
    for (int i = 1; i <= L - 1 && n < limit; ++i) {
      if (P[i] == kRunSyllable) add(static_cast<size_t>(i));
    }
  }
  std::sort(divisions, divisions + n);
  return n;
}

namespace {

struct SeparatorTable {
  bool is[256];
  SeparatorTable() : is() {
    for (const char* p = " ,;\t?!&.-\"()"; *p != '\0'; ++p) is[static_cast<unsigned char>(*p)] = true;
  }
};

const SeparatorTable& Separators() {
  static const SeparatorTable table;
  return table;
}

}  // namespace

bool RhymeDictionary::IsWordSeparator(char c) { return Separators().is[static_cast<unsigned char>(c)]; }

void RhymeDictionary::ForEachWordInLine(const char* line, WordVisitor visit, void* context) {
  ForEachWordInSpan(line, 0, static_cast<size_t>(-1), visit, context);
}

void RhymeDictionary::ForEachWordInSpan(const char* line, size_t from, size_t to, WordVisitor visit,
                                        void* context) {
  if (line == nullptr) return;
  const SeparatorTable& separators = Separators();
  size_t i = from;
  while (i < to && line[i] != '\0') {
    while (i < to && line[i] != '\0' && separators.is[static_cast<unsigned char>(line[i])]) ++i;
    if (i >= to || line[i] == '\0') break;
    size_t tokenStart = i;
    while (i < to && line[i] != '\0' && !separators.is[static_cast<unsigned char>(line[i])]) ++i;
    size_t tokenLength = i - tokenStart;

    // Only the token's ASCII letters remain (don't -> dont).
    Scratch scratch(tokenLength + 1);
    char* letters = scratch.get();
    size_t n = 0;
    for (size_t k = tokenStart; k < i; ++k) {
      if (IsAsciiLetter(static_cast<unsigned char>(line[k]))) letters[n++] = line[k];
    }
    letters[n] = '\0';
    if (n > 0) visit(letters, static_cast<int>(tokenStart), static_cast<int>(i), context);
  }
}

namespace {

// GetSyllableDivisionsInLine's running state.
struct LineDivisions {
  RhymeDictionary* dictionary;
  int* positions;
  int capacity;
  int written;
  int total;
};

void AddWordDivisions(const char* letters, int tokenStart, int /*tokenEnd*/, void* context) {
  LineDivisions& line = *static_cast<LineDivisions*>(context);
  int room = line.capacity - line.written;
  int count = 0;
  int found = line.dictionary->GetSyllableDivisions(letters, room > 0 ? line.positions + line.written : nullptr,
                                                    count, room > 0 ? room : 0);
  // Never more points than syllables: a word without syllables (shh) adds none.
  if (found > count) found = count;
  for (int k = 0; k < found; ++k) line.positions[line.written + k] += tokenStart;
  line.written += found;
  line.total += count;
}

}  // namespace

int RhymeDictionary::GetSyllableDivisionsInLine(const char* line, int* positions, int& total, int capacity) {
  LineDivisions divisions = {this, positions, capacity, 0, 0};
  ForEachWordInLine(line, AddWordDivisions, &divisions);
  total = divisions.total;
  return divisions.written;
}
