#include "rhyme/LineStress.h"

#include <algorithm>
#include <cstring>

namespace {

// How a one-syllable function word takes the beat. Any one-syllable word not
// in the table below is a content word: stressed, and fixed.
enum Role {
  kWeak,       // unstressed: articles, prepositions, conjunctions
  kFlexible,   // unstressed, but takes the beat between two unstressed syllables
};

struct FunctionWord {
  const char* word;   // lower case
  Role role;
};

// The closed word classes of English grammar, written here from the grammar,
// not from any corpus; archaic forms are the ones hymns and old songs use.
// Which class is weak and which flexible was decided by measurement against
// hand-scanned verse (bench/rhyme_stress_bench.cpp): treating pronouns or
// auxiliaries as always stressed loses 4 to 5 points of agreement, as always
// unstressed about 1; letting articles, prepositions and conjunctions take
// the beat loses 0.4; quantifiers (all, no, one, some) and particles (up,
// down, out, off) agree best as content words. Sorted by word.
const FunctionWord kFunctionWords[] = {
    {"a", kWeak},         {"am", kFlexible},     {"an", kWeak},         {"and", kWeak},
    {"are", kFlexible},   {"art", kFlexible},    {"as", kWeak},         {"at", kWeak},
    {"be", kFlexible},    {"been", kFlexible},   {"but", kWeak},        {"by", kWeak},
    {"can", kFlexible},   {"canst", kFlexible},  {"could", kFlexible},  {"did", kFlexible},
    {"do", kFlexible},    {"does", kFlexible},   {"dost", kFlexible},   {"doth", kFlexible},
    {"for", kWeak},       {"from", kWeak},       {"had", kFlexible},    {"has", kFlexible},
    {"hath", kFlexible},  {"have", kFlexible},   {"he", kFlexible},     {"her", kFlexible},
    {"hers", kFlexible},  {"him", kFlexible},    {"his", kFlexible},    {"how", kFlexible},
    {"i", kFlexible},     {"if", kWeak},         {"in", kWeak},         {"is", kFlexible},
    {"it", kFlexible},    {"its", kFlexible},    {"lest", kWeak},       {"may", kFlexible},
    {"me", kFlexible},    {"might", kFlexible},  {"mine", kFlexible},   {"must", kFlexible},
    {"my", kFlexible},    {"nor", kWeak},        {"not", kFlexible},    {"of", kWeak},
    {"on", kWeak},        {"or", kWeak},         {"our", kFlexible},    {"ours", kFlexible},
    {"shall", kFlexible}, {"shalt", kFlexible},  {"she", kFlexible},    {"should", kFlexible},
    {"since", kWeak},     {"so", kFlexible},     {"than", kWeak},       {"that", kFlexible},
    {"the", kWeak},       {"thee", kFlexible},   {"their", kFlexible},  {"theirs", kFlexible},
    {"them", kFlexible},  {"then", kFlexible},   {"there", kFlexible},  {"these", kFlexible},
    {"they", kFlexible},  {"this", kFlexible},   {"those", kFlexible},  {"thou", kFlexible},
    {"though", kWeak},    {"through", kWeak},    {"thy", kFlexible},    {"thine", kFlexible},
    {"till", kWeak},      {"to", kWeak},         {"us", kFlexible},     {"was", kFlexible},
    {"wast", kFlexible},  {"we", kFlexible},     {"were", kFlexible},   {"wert", kFlexible},
    {"what", kFlexible},  {"when", kFlexible},   {"where", kFlexible},  {"which", kFlexible},
    {"while", kWeak},     {"who", kFlexible},    {"whom", kFlexible},   {"whose", kFlexible},
    {"why", kFlexible},   {"will", kFlexible},   {"wilt", kFlexible},   {"with", kWeak},
    {"would", kFlexible}, {"ye", kFlexible},     {"yet", kFlexible},    {"you", kFlexible},
    {"your", kFlexible},  {"yours", kFlexible},
};

const size_t kLongestFunctionWord = 6;

// The word's row in kFunctionWords, or null for a content word.
const FunctionWord* FindFunctionWord(const char* letters) {
  size_t length = strlen(letters);
  if (length > kLongestFunctionWord) return nullptr;
  char lower[kLongestFunctionWord + 1];
  for (size_t i = 0; i <= length; ++i) {
    char c = letters[i];
    lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  const FunctionWord* end = kFunctionWords + sizeof kFunctionWords / sizeof kFunctionWords[0];
  const FunctionWord* row = std::lower_bound(
      kFunctionWords, end, lower, [](const FunctionWord& f, const char* w) { return strcmp(f.word, w) < 0; });
  return row != end && strcmp(row->word, lower) == 0 ? row : nullptr;
}

}  // namespace

bool LineStress::IsFunctionWord(const char* letters) { return FindFunctionWord(letters) != nullptr; }

namespace {

// GetLineStress's running state while the line's words are visited.
struct LineWalk {
  RhymeDictionary* dictionary;
  const char* line;
  std::vector<LineStress::Syllable>* syllables;
  // Parallel to syllables: the mark waits for its neighbours (a flexible
  // function word, or a syllable with secondary stress in the dictionary).
  std::vector<bool> waitsForNeighbours;
  std::vector<int> divisions;        // scratch for one word, room for its syllables
  std::vector<int> letterPositions;  // scratch: where each of its letters is in the line
};

// Where the word's letters stand in the line: division points count
// letters, and the token may hold other characters (don't).
void FindLetterPositions(LineWalk& walk, int tokenStart, int tokenEnd) {
  walk.letterPositions.clear();
  for (int k = tokenStart; k < tokenEnd; ++k) {
    char c = walk.line[k];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) walk.letterPositions.push_back(k);
  }
}

// The word's syllable count and its distinct division points, as the counter
// finds them.
// A one-syllable entry is the counter's shortcut too: one point, at 0.
int DivideWord(LineWalk& walk, const char* letters, const Word* entry, int& count) {
  if (entry != nullptr && entry->numSyllables == 1) {
    count = 1;
    walk.divisions[0] = 0;
    return 1;
  }
  int found = walk.dictionary->GetSyllableDivisions(letters, walk.divisions.data(), count,
                                                    static_cast<int>(walk.divisions.size()));
  if (count > static_cast<int>(walk.divisions.size())) {
    walk.divisions.resize(static_cast<size_t>(count));
    found = walk.dictionary->GetSyllableDivisions(letters, walk.divisions.data(), count, count);
  }
  // The rules may find a point twice; a syllable without a point of its own
  // shares the last one's span, as when they find too few.
  return static_cast<int>(std::unique(walk.divisions.begin(), walk.divisions.begin() + found) - walk.divisions.begin());
}

// Marks a syllable from the dictionary's stress digit (a word of two or
// more syllables) or from the word's kind (a one-syllable word).
void MarkSyllable(LineStress::Syllable& syllable, bool& waits, const Word* entry, int accent,
                  const FunctionWord* function) {
  waits = false;
  if (entry == nullptr) {
    syllable.mark = LineStress::kUnknown;
    syllable.fixed = false;
  } else if (entry->numSyllables >= 2) {
    syllable.mark = accent == 1 ? LineStress::kStressed : LineStress::kUnstressed;
    syllable.fixed = true;
    waits = accent == 2;
  } else {
    syllable.mark = function == nullptr ? LineStress::kStressed : LineStress::kUnstressed;
    syllable.fixed = function == nullptr;
    waits = function != nullptr && function->role == kFlexible;
  }
}

bool IsVowelLetter(char c) {
  c = static_cast<char>(c | 0x20);
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

bool IsLetterPair(const char* at) {
  static const char* const kPairs[] = {"ch", "ck", "gh", "ng", "ph", "sh", "th", "wh"};
  char a = static_cast<char>(at[0] | 0x20), b = static_cast<char>(at[1] | 0x20);
  for (const char* pair : kPairs) {
    if (pair[0] == a && pair[1] == b) return true;
  }
  return false;
}

// Where the syllables of a word are written, for drawing them: when its
// spelling has one run of vowel letters per syllable (a y that starts the
// word is a consonant), each syllable starts at its vowels, taking along one
// consonant before them, or all but the first of several, a letter pair such
// as th kept whole: to-night, twin-kle, mo-ther. Otherwise the counter's
// division points. Returns the number of points written to walk.divisions.
int PlaceSyllables(LineWalk& walk, const char* letters, int count, int counterPoints) {
  std::vector<int>& points = walk.divisions;
  int runs = 0;
  int n = static_cast<int>(strlen(letters));
  for (int i = 0; i < n; ++i) {
    bool vowel = IsVowelLetter(letters[i]) && !(i == 0 && (letters[i] | 0x20) == 'y');
    bool vowelBefore = i > 0 && IsVowelLetter(letters[i - 1]) && !(i == 1 && (letters[0] | 0x20) == 'y');
    if (vowel && !vowelBefore) ++runs;
  }
  if (runs != count || count < 2) return counterPoints;
  int written = 0;
  int consonantsFrom = -1;   // start of the consonants since the last vowel run
  for (int i = 0; i < n; ++i) {
    bool vowel = IsVowelLetter(letters[i]) && !(i == 0 && (letters[i] | 0x20) == 'y');
    if (!vowel) {
      if (consonantsFrom < 0) consonantsFrom = i;
      continue;
    }
    if (written == 0) {
      points[static_cast<size_t>(written++)] = 0;
    } else if (consonantsFrom >= 0) {
      int cluster = i - consonantsFrom;
      int start = consonantsFrom;
      if (cluster == 2 && IsLetterPair(letters + consonantsFrom)) {
        start = consonantsFrom;
      } else if (cluster >= 2) {
        start = consonantsFrom + (IsLetterPair(letters + consonantsFrom) ? 2 : 1);
      }
      points[static_cast<size_t>(written++)] = start;
    }
    consonantsFrom = -1;
    while (i + 1 < n && IsVowelLetter(letters[i + 1])) ++i;
  }
  return written;
}

void AddWordStress(const char* letters, int tokenStart, int tokenEnd, void* context) {
  LineWalk& walk = *static_cast<LineWalk*>(context);
  const Word* entry = walk.dictionary->GetWord(letters);
  int count = 0;
  int found = DivideWord(walk, letters, entry, count);
  if (count == 0) return;
  found = PlaceSyllables(walk, letters, count, found);
  FindLetterPositions(walk, tokenStart, tokenEnd);
  const std::vector<int>& at = walk.letterPositions;
  const std::vector<int>& divisions = walk.divisions;
  const FunctionWord* function = entry != nullptr && count == 1 ? FindFunctionWord(letters) : nullptr;
  int phone = 0;   // walks the entry's phones to each syllable's vowel
  for (int s = 0; s < count; ++s) {
    int accent = 0;
    if (entry != nullptr && count >= 2) {
      while (phone < entry->numSymbols && !entry->symbols[phone]->IsVowel()) ++phone;
      if (phone < entry->numSymbols) accent = entry->symbols[phone++]->GetAccent();
    }
    int piece = s < found ? s : found - 1;
    LineStress::Syllable syllable;
    syllable.start = at[static_cast<size_t>(divisions[static_cast<size_t>(piece)])];
    syllable.end = piece + 1 < found ? at[static_cast<size_t>(divisions[static_cast<size_t>(piece + 1)])]
                                     : at.back() + 1;
    bool waits = false;
    MarkSyllable(syllable, waits, entry, accent, function);
    walk.syllables->push_back(syllable);
    walk.waitsForNeighbours.push_back(waits);
  }
}

// A waiting syllable takes the beat between two unstressed syllables (the
// line's ends count as unstressed), so that no run of three weak beats is
// left where a voice would put one: "hel-lo it IS the cat", and OVERLOOK
// (OW2 V ER0 L UH1 K) alone on a line, + - +. The line is walked from its
// end, each beat given counting for the next judgement, so a run of waiting
// words alternates from the end: "what you ARE" then "WHAT you are". (From
// the end agreed best with hand scansion: 93.3 %, against 93.0 % judging
// every syllable by the marks before this step and 92.8 % from the start.)
void GiveWaitingSyllablesTheirBeat(std::vector<LineStress::Syllable>& syllables, const std::vector<bool>& waits) {
  size_t n = syllables.size();
  for (size_t i = n; i-- > 0;) {
    if (!waits[i]) continue;
    bool weakBefore = i == 0 || syllables[i - 1].mark == LineStress::kUnstressed;
    bool weakAfter = i + 1 == n || syllables[i + 1].mark == LineStress::kUnstressed;
    if (weakBefore && weakAfter) syllables[i].mark = LineStress::kStressed;
  }
}

}  // namespace

void LineStress::GetLineStress(RhymeDictionary& dictionary, const char* line, std::vector<Syllable>& syllables) {
  syllables.clear();
  LineWalk walk;
  walk.dictionary = &dictionary;
  walk.line = line;
  walk.syllables = &syllables;
  walk.divisions.resize(RhymeDictionary::kWordDivisions);
  RhymeDictionary::ForEachWordInLine(line, AddWordStress, &walk);
  GiveWaitingSyllablesTheirBeat(syllables, walk.waitsForNeighbours);
}

std::string LineStress::GetStressMarks(RhymeDictionary& dictionary, const char* line) {
  std::vector<Syllable> syllables;
  GetLineStress(dictionary, line, syllables);
  std::string marks;
  for (const Syllable& s : syllables) marks += s.mark;
  return marks;
}

LineStress::Match LineStress::CompareSyllables(const Syllable& original, const Syllable& parody) {
  if (original.mark == kUnknown || parody.mark == kUnknown || original.mark == parody.mark) return kAgree;
  return original.fixed && parody.fixed ? kClash : kSoftClash;
}

void LineStress::CompareLines(const std::vector<Syllable>& original, const std::vector<Syllable>& parody,
                              std::vector<Match>& matches) {
  size_t n = std::min(original.size(), parody.size());
  matches.resize(n);
  for (size_t i = 0; i < n; ++i) matches[i] = CompareSyllables(original[i], parody[i]);
}
