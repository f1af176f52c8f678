#include "rhyme/LineStress.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// How a one-syllable function word takes the beat. Any one-syllable word not
// in the table below is a content word: stressed, and fixed.
enum Role {
  kWeak,       // unstressed: articles, prepositions, conjunctions; the beat's last resort
  kFlexible,   // unstressed, but takes the beat readily where the line needs one
};

// How a syllable's mark may bend to the line's beat; each has its own cost
// of taking or losing the beat (kBendCosts, with the fitting below).
enum Bend : unsigned char {
  kPrimary,            // a longer word's stress 1
  kUnstressedInWord,   // a longer word's stress 0
  kSecondary,          // a longer word's stress 2
  kContentWord,        // a one-syllable content word
  kCompoundTail,       // a one-syllable content word joined by a hyphen to the word before
  kFlexibleWord,
  kFlexibleWordEndingLine,   // where the rhyme falls, so a voice leans on it: "what you ARE"
  kWeakWord,
  kUnknownSyllable,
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
// unstressed about 1; quantifiers (all, no, one, some) and particles (up,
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
  std::vector<Bend> bends;           // parallel to syllables: how each one bends to the line
  std::vector<unsigned char> cameFrom;   // scratch for fitting the line to a beat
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
// more syllables) or from the word's kind (a one-syllable word), and says
// how it may bend to the line's beat.
Bend MarkSyllable(LineStress::Syllable& syllable, const Word* entry, int accent, const FunctionWord* function,
                  bool compoundTail) {
  if (entry == nullptr) {
    syllable.mark = LineStress::kUnknown;
    syllable.fixed = false;
    return kUnknownSyllable;
  }
  if (entry->numSyllables >= 2) {
    syllable.mark = accent == 1 ? LineStress::kStressed : LineStress::kUnstressed;
    syllable.fixed = true;
    return accent == 1 ? kPrimary : accent == 2 ? kSecondary : kUnstressedInWord;
  }
  syllable.mark = function == nullptr ? LineStress::kStressed : LineStress::kUnstressed;
  syllable.fixed = function == nullptr;
  if (function == nullptr) return compoundTail ? kCompoundTail : kContentWord;
  return function->role == kFlexible ? kFlexibleWord : kWeakWord;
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

// Whether the word follows another with a hyphen between them ("sea-fowl").
bool IsJoinedByHyphen(const char* line, int tokenStart) {
  auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return tokenStart >= 2 && line[tokenStart - 1] == '-' && isLetter(line[tokenStart - 2]);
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
  bool compoundTail = IsJoinedByHyphen(walk.line, tokenStart);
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
    walk.bends.push_back(MarkSyllable(syllable, entry, accent, function, compoundTail));
    walk.syllables->push_back(syllable);
  }
}

// Fitting the line to a beat. A syllable's mark from its word is only its
// preference: taking the other mark has a cost (kBendCosts), and so has each
// departure from a steady beat (kBeats). The line takes the cheapest marks,
// found by a small dynamic programme over its syllables, once for a duple
// beat (one unstressed syllable between two stresses, "to-NIGHT in my CAR")
// and once for a triple one (two, "MER-ri-ly ROLL-ing a-LONG to the SEA"),
// keeping the cheaper. So a flexible word takes the beat where the line
// would otherwise go slack ("hel-lo it IS the cat"), a content word gives
// it up beside another in a triple line ("OUT of the WIN-dow the big MOON
// is HIGH"), and a line may open with two unstressed syllables where its
// beat is triple ("in the LIGHT of the MOON") but not where it is duple
// ("IS the cat"). The costs were set by measurement against hand scansion
// (bench/rhyme_stress_bench.cpp), on the odd rows of each file and checked
// on the even ones: 94.4 % on the mostly iambic verse (93.3 % with the rule
// this replaced, a flexible word stressed between two unstressed syllables),
// 92.1 % on dactylic, anapestic, trochaic and iambic verse (89.2 %). Weak
// words must be able to take the beat: never letting them loses 2 points on
// both.

struct MarkCosts {
  int stressed;
  int unstressed;
};

// Indexed by Bend. A word's own digits and a content word's beat move only
// where the beat gains more; a secondary stress takes the beat as readily as
// a flexible function word, a weak one less readily.
const MarkCosts kBendCosts[] = {
    {0, 4},   // kPrimary
    {4, 0},   // kUnstressedInWord
    {2, 0},   // kSecondary
    {0, 4},   // kContentWord
    {0, 1},   // kCompoundTail: English compounds stress their first part ("SEA-fowl")
    {2, 0},   // kFlexibleWord
    {0, 3},   // kFlexibleWordEndingLine
    {3, 0},   // kWeakWord
    {0, 0},   // kUnknownSyllable: its mark stays unknown; the beat may count it either way
};

struct Beat {
  int period;    // syllables from one stress to the next
  int clash;     // two stresses together
  int offBeat;   // each unstressed syllable more or fewer than period - 1 between two stresses
  int bias;      // added to the line's cost: the triple beat must be clearly cheaper
};

// Duple verse puts two stresses together often (spondees, as the hand
// scansion of iambic verse marks them); triple verse holds its beat more
// strictly.
const Beat kBeats[] = {{2, 2, 3, 0}, {3, 5, 2, 2}};

const int kLapse = 4;     // each unstressed syllable past two in a row, on either beat
const int kNoStress = 10; // a line without a stress
const int kEndRun = 1;    // the line's end counts as one more unstressed syllable

// The programme's states: how many unstressed syllables since the last
// stress (0 to period, the last meaning period or more), and whether a
// stress has come yet; before the first one the run has no beat to keep.
int StateOf(const Beat& beat, bool stressSeen, int run) { return (stressSeen ? beat.period + 1 : 0) + run; }

// The cost of one more unstressed syllable after run of them.
int UnstressedStepCost(const Beat& beat, int run) {
  return (run + 1 > beat.period - 1 ? beat.offBeat : 0) + (run + 1 >= 3 ? kLapse : 0);
}

// The cost of a stress after run unstressed syllables.
int StressedStepCost(const Beat& beat, bool stressSeen, int run) {
  if (!stressSeen) return 0;
  if (run == 0) return beat.clash;
  return run < beat.period - 1 ? beat.offBeat : 0;
}

// How a line fits a beat: the cost of its cheapest marks, and the state
// they end in, from which cameFrom leads back through them.
struct BeatFit {
  int cost;
  int lastState;
};

constexpr int StatesOf(int period) { return 2 * (period + 1); }

// The cheapest marks for the line on this beat. cameFrom receives, for each
// syllable and state, the state before it (bends.size() * StatesOf(kPeriod)
// entries). The period is a template argument so that the compiler unrolls
// the loops over the states.
template <int kPeriod>
BeatFit FitBeat(const std::vector<Bend>& bends, const Beat& beat, unsigned char* cameFrom) {
  const int kUnreached = 1 << 28;
  const int runs = kPeriod + 1, states = StatesOf(kPeriod), stressedState = runs;
  // Each state's step costs, and where an unstressed syllable leads from it.
  int stressedStep[states], unstressedStep[states], unstressedTo[states];
  for (int s = 0; s < states; ++s) {
    bool seen = s >= runs;
    int run = s % runs;
    stressedStep[s] = StressedStepCost(beat, seen, run);
    unstressedStep[s] = UnstressedStepCost(beat, run);
    unstressedTo[s] = StateOf(beat, seen, std::min(run + 1, kPeriod));
  }
  int cost[states], next[states];
  std::fill(cost, cost + states, kUnreached);
  cost[StateOf(beat, false, 0)] = 0;
  for (size_t i = 0; i < bends.size(); ++i) {
    const MarkCosts& mark = kBendCosts[bends[i]];
    unsigned char* from = cameFrom + i * states;
    int cheapest = 0;
    for (int s = 1; s < states; ++s) {
      if (cost[s] + stressedStep[s] < cost[cheapest] + stressedStep[cheapest]) cheapest = s;
    }
    std::fill(next, next + states, kUnreached);
    next[stressedState] = cost[cheapest] + stressedStep[cheapest] + mark.stressed;
    from[stressedState] = static_cast<unsigned char>(cheapest);
    for (int s = 0; s < states; ++s) {
      int to = unstressedTo[s];
      int unstressed = cost[s] + unstressedStep[s] + mark.unstressed;
      if (unstressed < next[to]) {
        next[to] = unstressed;
        from[to] = static_cast<unsigned char>(s);
      }
    }
    std::copy(next, next + states, cost);
  }
  BeatFit fit = {kUnreached, 0};
  for (int s = 0; s < states; ++s) {
    int total = cost[s] + (s < runs ? kNoStress : 0);
    for (int k = 0, run = s % runs; k < kEndRun; ++k, run = std::min(run + 1, kPeriod)) {
      total += UnstressedStepCost(beat, run);
    }
    if (total < fit.cost) fit = {total, s};
  }
  fit.cost += beat.bias;
  return fit;
}

// Gives each known syllable its mark on whichever beat fits the line more
// cheaply (the duple one when both cost the same), walking cameFrom back
// from the fit's last state.
void FitToTheBeat(LineWalk& walk) {
  if (!walk.bends.empty() && walk.bends.back() == kFlexibleWord) walk.bends.back() = kFlexibleWordEndingLine;
  size_t n = walk.bends.size();
  walk.cameFrom.resize(n * (StatesOf(2) + StatesOf(3)));
  unsigned char* dupleFrom = walk.cameFrom.data();
  unsigned char* tripleFrom = dupleFrom + n * StatesOf(2);
  BeatFit duple = FitBeat<2>(walk.bends, kBeats[0], dupleFrom);
  BeatFit triple = FitBeat<3>(walk.bends, kBeats[1], tripleFrom);
  bool isTriple = triple.cost < duple.cost;
  const unsigned char* cameFrom = isTriple ? tripleFrom : dupleFrom;
  int states = isTriple ? StatesOf(3) : StatesOf(2);
  int stressedState = states / 2;
  int state = isTriple ? triple.lastState : duple.lastState;
  std::vector<LineStress::Syllable>& syllables = *walk.syllables;
  for (size_t i = n; i-- > 0;) {
    if (syllables[i].mark != LineStress::kUnknown) {
      syllables[i].mark = state == stressedState ? LineStress::kStressed : LineStress::kUnstressed;
    }
    state = cameFrom[i * static_cast<size_t>(states) + static_cast<size_t>(state)];
  }
}

// ---- Pieces of a long line --------------------------------------------------

bool IsSeparator(char c) { return RhymeDictionary::IsWordSeparator(c); }

bool EndsClause(char c) { return c == ',' || c == ';' || c == '.' || c == '!' || c == '?'; }

size_t SkipSeparators(const char* text, size_t at, size_t length) {
  while (at < length && IsSeparator(text[at])) ++at;
  return at;
}

size_t SkipToken(const char* text, size_t at, size_t length) {
  while (at < length && !IsSeparator(text[at])) ++at;
  return at;
}

// A token of the line, [start, end); empty for none (before the line's
// first).
struct Token {
  size_t start;
  size_t end;
};

const Token kNoToken = {0, 0};

// The token that ends at or before at, after the separators before at;
// kNoToken when there is none.
Token TokenBefore(const char* text, size_t at) {
  while (at > 0 && IsSeparator(text[at - 1])) --at;
  const size_t end = at;
  while (at > 0 && !IsSeparator(text[at - 1])) --at;
  return end > at ? Token{at, end} : kNoToken;
}

// Whether the token last, after the tokens twoBefore and oneBefore and
// followed by separators up to next, ends a piece. Three words are hashed,
// not one, so that a line that repeats a few lines of lyrics over and over
// still has ends among them.
bool EndsPiece(const char* text, Token twoBefore, Token oneBefore, Token last, size_t next) {
  uint32_t hash = 2166136261u;   // FNV-1a over the lower-case bytes, a space after each token
  for (const Token& token : {twoBefore, oneBefore, last}) {
    for (size_t i = token.start; i < token.end; ++i) {
      const char c = text[i];
      hash = (hash ^ static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c)) * 16777619u;
    }
    hash = (hash ^ ' ') * 16777619u;
  }
  hash ^= hash >> 16;
  const bool clause = std::any_of(text + last.end, text + next, EndsClause);
  return hash % (clause ? 4 : 64) == 0;
}

// Calls piece(from, to) for each piece of bytes [from, to) of a long line,
// which start and end pieces, in order. The line holds the two tokens
// before from, which decide with the first ones after it where they end.
template <class Visit>
void ForEachPiece(const char* line, size_t from, size_t to, Visit piece) {
  Token oneBefore = TokenBefore(line, from);
  Token twoBefore = oneBefore.end > oneBefore.start ? TokenBefore(line, oneBefore.start) : kNoToken;
  size_t start = from;
  for (size_t at = SkipSeparators(line, from, to); at < to;) {
    const Token token = {at, SkipToken(line, at, to)};
    const size_t next = SkipSeparators(line, token.end, to);
    if (EndsPiece(line, twoBefore, oneBefore, token, next)) {
      piece(start, next);
      start = next;
    }
    twoBefore = oneBefore;
    oneBefore = token;
    at = next;
  }
  if (start < to) piece(start, to);
}

// Fits bytes [from, to) of the walk's line as a line of its own, appending
// their syllables to out.
void FitPiece(LineWalk& walk, size_t from, size_t to, std::vector<LineStress::Syllable>& out) {
  std::vector<LineStress::Syllable> piece;
  walk.syllables = &piece;
  walk.bends.clear();
  RhymeDictionary::ForEachWordInSpan(walk.line, from, to, AddWordStress, &walk);
  FitToTheBeat(walk);
  out.insert(out.end(), piece.begin(), piece.end());
}

LineWalk StartWalk(RhymeDictionary& dictionary, const char* line) {
  LineWalk walk;
  walk.dictionary = &dictionary;
  walk.line = line;
  walk.divisions.resize(RhymeDictionary::kWordDivisions);
  return walk;
}

}  // namespace

void LineStress::GetLineStress(RhymeDictionary& dictionary, const char* line, std::vector<Syllable>& syllables) {
  syllables.clear();
  const size_t length = strlen(line);
  LineWalk walk = StartWalk(dictionary, line);
  if (length > kPiecewiseFrom) {
    ForEachPiece(line, 0, length, [&](size_t from, size_t to) { FitPiece(walk, from, to, syllables); });
    return;
  }
  walk.syllables = &syllables;
  walk.bends.reserve(length);   // no more syllables than characters: one allocation
  RhymeDictionary::ForEachWordInLine(line, AddWordStress, &walk);
  FitToTheBeat(walk);
}

std::vector<size_t> LineStress::PieceEnds(const char* line, size_t length) {
  std::vector<size_t> ends;
  ForEachPiece(line, 0, length, [&](size_t, size_t to) { ends.push_back(to); });
  return ends;
}

void LineStress::AddPiecesStress(RhymeDictionary& dictionary, const char* text, size_t from, size_t to,
                                 std::vector<Syllable>& syllables) {
  LineWalk walk = StartWalk(dictionary, text);
  ForEachPiece(text, from, to, [&](size_t pieceFrom, size_t pieceTo) { FitPiece(walk, pieceFrom, pieceTo, syllables); });
}

bool LineStress::PiecesAroundEdit(const char* text, size_t length, bool startsLine, bool endsLine,
                                  size_t editFrom, size_t editTo, size_t* from, size_t* to) {
  // Back from the edit: a piece starts at a token before it when the token
  // before that ends a piece, judged with the two before it. A token that
  // reaches a window's start may be part of a longer one, or have others
  // before it.
  size_t at = editFrom;
  while (at > 0 && !IsSeparator(text[at - 1])) --at;   // the start of the token at the edit
  for (;;) {
    const Token last = TokenBefore(text, at);
    if (last.end == last.start) {
      if (!startsLine) return false;
      *from = 0;
      break;
    }
    const Token oneBefore = TokenBefore(text, last.start);
    const Token twoBefore = oneBefore.end > oneBefore.start ? TokenBefore(text, oneBefore.start) : kNoToken;
    // In a window, the three are whole only with a separator before them.
    if (!startsLine && twoBefore.start == 0) return false;
    if (at < editFrom && EndsPiece(text, twoBefore, oneBefore, last, at)) {
      *from = at;
      break;
    }
    at = last.start;
  }
  // On from the edit: past a separator after it, the third token on is the
  // first whose end is judged by tokens the edit did not touch.
  at = SkipSeparators(text, SkipToken(text, editTo, length), length);
  Token twoBefore = kNoToken, oneBefore = kNoToken;
  for (int judged = -2;; ++judged) {
    const Token token = {at, SkipToken(text, at, length)};
    const size_t next = SkipSeparators(text, token.end, length);
    if (next == length && !endsLine) return false;
    if (at == length || (judged >= 0 && EndsPiece(text, twoBefore, oneBefore, token, next))) {
      *to = next;
      return true;
    }
    twoBefore = oneBefore;
    oneBefore = token;
    at = next;
  }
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
