// RhymeDictionary: the pronouncing dictionary in memory, with word lookup,
// rhyme search, the rhyme listing and syllable counting. Filled once by the
// constructor and only read afterwards.
#ifndef TAVLEN_RHYME_RHYMEDICTIONARY_H
#define TAVLEN_RHYME_RHYMEDICTIONARY_H

#include <string>

#include "rhyme/List.h"
#include "rhyme/Word.h"

class WordFrequencies;

// How a rhyme pane lists: both options need word frequencies and change
// nothing without them (or with a table that could not be read).
struct RhymePaneOptions {
  const WordFrequencies* frequencies = nullptr;
  bool commonWordsFirst = false;   // each group's familiar words first, by falling count
  bool nearRhymes = false;         // the near-rhyme sections after the groups
};

class RhymeDictionary {
public:
  // The file name of the dictionary the program reads.
  static const char* const kFileName;   // "cmudict.0.7a"
  // Room the short forms below assume in the caller's arrays.
  static const int kWordDivisions = 32;    // GetSyllableDivisions
  static const int kLinePositions = 1024;  // GetSyllableDivisionsInLine

  // Every entry of the file, in file order; the dictionary owns the words.
  List<Word*> words;

  // The default form loads kFileName from the first place of the data search
  // order (FileLocations) that has it; when none has, every place tried is
  // named on stderr and the dictionary stays empty. The path form loads that
  // file; a missing file prints the open error and leaves the dictionary
  // empty; a null path reads nothing (an empty dictionary, not read). A
  // malformed entry prints its error and exits with -1.
  RhymeDictionary();
  explicit RhymeDictionary(const char* path);
  ~RhymeDictionary();
  RhymeDictionary(const RhymeDictionary&) = delete;
  RhymeDictionary& operator=(const RhymeDictionary&) = delete;
  // Exchanges the whole content with other's, so a dictionary loaded
  // elsewhere can take the place of one that others hold a reference to.
  void Swap(RhymeDictionary& other);

  // ---- Lookup --------------------------------------------------------------
  // The entry equal to name when ASCII letter case is ignored (nothing else
  // is trimmed or folded), or null. Of two entries that compare equal the
  // earlier in the file wins.
  Word* GetWord(char* name) { return GetWord(static_cast<const char*>(name)); }
  Word* GetWord(const char* name);
  // Searches positions lo..hi (inclusive) of the lookup order (the entries
  // sorted by that comparison, 0..words.count-1, built on first use) and
  // returns the index in words of the entry equal to name, or -1.
  int BinarySearch(const char* name, int lo, int hi);
  // Number of entries.
  int GetNumWords() const { return words.count; }
  // False when the dictionary file could not be opened (the dictionary is
  // then empty); an empty file counts as read.
  bool WasFileRead() const { return fileRead; }
  // Tells contents apart: each dictionary object gets its own, and Swap
  // exchanges them with the words. Whoever keeps results derived from the
  // dictionary compares it to learn when they are stale.
  unsigned long ContentId() const { return contentId; }

  // ---- Rhymes --------------------------------------------------------------
  // Same length of rhyming part and the same phones in it, stress ignored.
  // An entry without phones has nothing to rhyme on and matches only itself.
  bool DoesRhyme(Word* a, Word* b);
  // Appends every rhyming entry, in file order, after what rhymes holds.
  void GetRhymes(Word* word, List<Word*>& rhymes);
  // The rhymes grouped by syllable count ("1 syllable:", "N syllables:"),
  // words joined by ", ", each group followed by an empty line, all lower
  // case. malloc'd; the caller frees it. Empty text for an empty list.
  char* GetFormattedRhymesListing(List<Word*>& rhymes);
  // What a rhyme pane shows for a text, and what `tavlen-dict rhymes`
  // prints: the text is looked up as it stands (GetWord), its rhymes found
  // and formatted; a text that is no entry gives "no rhymes found\n".
  // malloc'd; the caller frees it. *isWord, when given, says which it was.
  // The options reorder the groups and add near rhymes (RhymeListing); with
  // their defaults the text is the plain listing. When marks is given it
  // receives one mark per byte of the text (RhymeListing::kPlainMark, or
  // kUnfamiliarMark on the words Common Words First draws grey).
  char* GetRhymesPaneText(const char* text, bool* isWord = nullptr,
                          const RhymePaneOptions& options = RhymePaneOptions(),
                          std::string* marks = nullptr);
  // Every entry's RhymeTail::GetMergedVowelKey, in file order. Built on
  // first use, so a scan for words with the same vowels reads one array.
  const unsigned* GetMergedVowelKeys();

  // ---- Syllables -----------------------------------------------------------
  // Sets count to the word's syllables (the dictionary's count when the word
  // is an entry, else an estimate from its letters) and writes the positions
  // where syllables begin to divisions, ascending, starting with 0. The short
  // forms assume room for kWordDivisions entries; the long form writes at most
  // capacity entries and returns how many it wrote: 0 first for any non-empty
  // word, then the points the rules find while fewer than count are written
  // (so at most max(count, 1)). count is never limited.
  void GetSyllableDivisions(char* word, int* divisions, int& count) {
    GetSyllableDivisions(static_cast<const char*>(word), divisions, count, kWordDivisions);
  }
  void GetSyllableDivisions(const char* word, int* divisions, int& count) {
    GetSyllableDivisions(word, divisions, count, kWordDivisions);
  }
  int GetSyllableDivisions(const char* word, int* divisions, int& count, int capacity);

  // Sets total to the syllables of a line of lyrics (split at " ,;\t?!&.-\"()",
  // letters only kept of each token) and writes every word's division points,
  // as positions in the line, to positions. The line is not changed. The short
  // forms assume room for kLinePositions entries; the long form writes at most
  // capacity entries (positions may be null when capacity is 0) and returns
  // how many it wrote (never more than total). total is never limited.
  void GetSyllableDivisionsInLine(char* line, int* positions, int& total) {
    GetSyllableDivisionsInLine(static_cast<const char*>(line), positions, total, kLinePositions);
  }
  void GetSyllableDivisionsInLine(const char* line, int* positions, int& total) {
    GetSyllableDivisionsInLine(line, positions, total, kLinePositions);
  }
  int GetSyllableDivisionsInLine(const char* line, int* positions, int& total, int capacity);

  // The words of a line as the syllable counter sees them: the line is split
  // at " ,;\t?!&.-\"()" and each token keeps only its ASCII letters; tokens
  // without letters are passed over. visit gets each word's letters and the
  // token's characters [tokenStart, tokenEnd) in the line, in line order.
  typedef void (*WordVisitor)(const char* letters, int tokenStart, int tokenEnd, void* context);
  static void ForEachWordInLine(const char* line, WordVisitor visit, void* context);
  // The same for the words of line[from, to), where from and to stand
  // between tokens (or at an end of the line), which need not end at to.
  static void ForEachWordInSpan(const char* line, size_t from, size_t to, WordVisitor visit, void* context);
  // Whether a byte splits the line's tokens (one of " ,;\t?!&.-\"()").
  static bool IsWordSeparator(char c);

private:
  void Load(const char* path);
  void BuildHashIndex();
  void BuildLookupOrder();
  static void AddEntry(char* line, size_t length, void* context);

  // GetWord's index: open addressing on a hash of the case-folded name.
  struct HashSlot {
    unsigned hash;
    int entry;   // index in words plus one; 0 marks an empty slot
  };

  bool fileRead = false;
  unsigned long contentId;
  HashSlot* hashSlots = nullptr;
  unsigned hashMask = 0;
  int* lookupOrder = nullptr;           // indices into words, in lookup order
  const char** lookupNames = nullptr;   // their names, so a search touches one array
  unsigned* mergedVowelKeys = nullptr;
};

#endif
