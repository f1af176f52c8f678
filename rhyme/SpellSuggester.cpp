/*
 * Ranks corrections for a misspelled word and tells whether a word lies close to a familiar one.
 * Both jobs draw on a pool of the pronouncing dictionary's more common words, built on first use
 * and indexed by sound key and by length. For suggestions, the spelling dictionary's own list
 * comes first, pool words that sound alike or lie one edit away are appended, and the whole list
 * is scored and sorted, lowest score first. The neighbour searches skip scoring and scan only the
 * lengths the permitted edits can reach. A pool word is offered or counted only in a form the
 * spelling dictionary accepts.
 */
#include "rhyme/SpellSuggester.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "rhyme/HunspellDictionary.h"
#include "rhyme/RhymeDictionary.h"
#include "rhyme/WordFrequencies.h"

namespace {

// The weights of the score (see the header). Set on our own list of common
// misspellings (bench/data/common-misspellings.tsv), rounded.
const double kSoundWeight = 1.0;
// Applied to the base-10 logarithm of the count, so a word ten times as common gains 0.3, and it
// takes about 2,000 times the count to make up for one edit.
const double kFamiliarityWeight = 0.3;
const double kPlaceWeight = 0.1;
// As much as one whole edit, so that cutting a word in two does not win merely because a space is
// cheap to insert.
const double kSplitCost = 1.0;
// A word this much more common than a rare pronouncing-dictionary entry one
// slip away makes that entry look like a misspelling of it.
const unsigned kNeighbourRatio = 100;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Lowered(std::string_view word) {
  std::string result(word);
  for (char& c : result) c = Lower(c);
  return result;
}

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y'; }

bool IsLetterWord(const char* name) {
  for (const char* p = name; *p != '\0'; ++p) {
    if (!((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || *p == '\'')) return false;
  }
  return name[0] != '\0';
}

// Letters that spell one sound, rewritten before doubled letters and vowel
// runs are merged; longer spellings first so "tch" goes before "ch" is seen.
struct Respelling {
  const char* from;
  const char* to;
};
// The rules run one after another over the whole word, so order matters: "ce", "ci" and "cy" must
// come before plain "c", or "cell" would turn into "kell" and no longer match "sell". "y" comes
// last because "cy" still has to see it.
const Respelling kRespellings[] = {
    {"tch", "ch"}, {"sch", "sk"}, {"ph", "f"}, {"gh", ""}, {"ck", "k"}, {"wh", "w"},
    {"wr", "r"},   {"kn", "n"},   {"mb", "m"}, {"dg", "j"}, {"ce", "se"}, {"ci", "si"},
    {"cy", "sy"},  {"c", "k"},    {"q", "k"},  {"x", "ks"}, {"z", "s"},  {"y", "i"},
};

void ReplaceAll(std::string& text, const char* from, const char* to) {
  size_t length = strlen(from);
  // The search resumes after the replacement, so text a rule has just written is not read again by
  // the same rule.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, length, to);
    at += strlen(to);
  }
}

// Two same-length words one vowel apart, or two neighbours swapped.
bool IsOneSlipSameLength(const std::string& a, const std::string& b) {
  size_t first = 0;
  while (first < a.size() && a[first] == b[first]) ++first;
  if (first == a.size()) return false;
  size_t last = a.size() - 1;
  while (a[last] == b[last]) --last;
  // A single differing place counts only between vowels: "bat" and "cat" are no slip here, though
  // IsOneEdit accepts them.
  if (first == last) return IsVowel(a[first]) && IsVowel(b[first]);
  // For "thier" and "their" the first difference is at 2 and the last at 3, and the letters there
  // are crossed, so it is a swap.
  return last == first + 1 && a[first] == b[last] && a[last] == b[first];
}

// longer is shorter with one letter more.
bool IsOneLetterMore(const std::string& longer, const std::string& shorter) {
  size_t i = 0;
  while (i < shorter.size() && longer[i] == shorter[i]) ++i;
  // Skips the extra letter and compares the rest. With "wonderfull" and "wonderful" i stops at 9
  // and both remainders are empty, which is a match.
  return longer.compare(i + 1, std::string::npos, shorter, i, std::string::npos) == 0;
}

bool IsOneSlip(const std::string& a, const std::string& b) {
  if (a.size() == b.size()) return IsOneSlipSameLength(a, b);
  if (a.size() == b.size() + 1) return IsOneLetterMore(a, b);
  if (b.size() == a.size() + 1) return IsOneLetterMore(b, a);
  return false;
}

bool IsOneEdit(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return IsOneSlip(a, b);
  size_t first = 0;
  while (first < a.size() && a[first] == b[first]) ++first;
  if (first == a.size()) return false;
  // Any one letter replaced by another, consonants included; this is what makes the test wider
  // than IsOneSlip.
  if (a.compare(first + 1, std::string::npos, b, first + 1, std::string::npos) == 0) return true;
  return IsOneSlipSameLength(a, b);
}

// The candidate in the word's letter case: "Recieve" -> Receive, "RECIEVE"
// -> RECEIVE; a lower-case word leaves the candidate as it is (Wednesday).
std::string InWordsCase(const std::string& candidate, const std::string& word) {
  bool capitalised = !word.empty() && word[0] >= 'A' && word[0] <= 'Z';
  // A lone capital such as "I" counts as capitalised, not as all capitals, so its corrections keep
  // their lower-case letters.
  bool allCapitals = capitalised && word.size() > 1 &&
                     std::none_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  std::string result = candidate;
  if (allCapitals) {
    for (char& c : result) c = Upper(c);
  } else if (capitalised && !result.empty()) {
    result[0] = Upper(result[0]);
  }
  return result;
}

}  // namespace

SpellSuggester::SpellSuggester(RhymeDictionary& pronouncingDictionary,
                               const WordFrequencies& wordFrequencies,
                               HunspellDictionary& spellingDictionary)
    : pronouncing(pronouncingDictionary), frequencies(wordFrequencies), spelling(spellingDictionary) {}

// The count of the part before the first apostrophe, so "jenny's" is as familiar as "jenny". A
// word that starts with an apostrophe has nothing before it and counts 0.
unsigned SpellSuggester::Familiarity(const WordFrequencies& table, std::string_view word) {
  std::string name(word.substr(0, word.find('\'')));
  return name.empty() ? 0 : table.GetCount(name.c_str());
}

// Words that sound roughly alike get the same key. "knight" loses "gh", then "kn" becomes "n",
// leaving "nit" and the key "nat"; "nite" drops its final e and ends at "nat" too.
std::string SpellSuggester::SoundKey(std::string_view word) {
  std::string text;
  for (char c : word) {
    if (c != '\'') text += Lower(c);
  }
  for (const Respelling& rule : kRespellings) ReplaceAll(text, rule.from, rule.to);
  bool silentE = text.size() > 2 && text.back() == 'e' && !IsVowel(text[text.size() - 2]);
  if (silentE) text.pop_back();
  std::string key;
  for (char c : text) {
    // All vowels become one letter and equal neighbours merge, so "feild" and "field" both give
    // "fald".
    char sound = IsVowel(c) ? 'a' : c;
    if (key.empty() || key.back() != sound) key += sound;
  }
  return key;
}

// Cell (i, j) holds the cost of turning the first i bytes of a into the first j of b, ignoring
// ASCII case.
int SpellSuggester::EditDistance(std::string_view aText, std::string_view bText) {
  std::string a = Lowered(aText), b = Lowered(bText);
  size_t columns = b.size() + 1;
  std::vector<int> table((a.size() + 1) * columns);
  auto at = [&](size_t i, size_t j) -> int& { return table[i * columns + j]; };
  for (size_t i = 0; i <= a.size(); ++i) at(i, 0) = static_cast<int>(i);
  for (size_t j = 0; j <= b.size(); ++j) at(0, j) = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      int best = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + (a[i - 1] != b[j - 1])});
      // Swapped neighbours cost one edit instead of two, so "thier" is 1 away from "their".
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) best = std::min(best, at(i - 2, j - 2) + 1);
      at(i, j) = best;
    }
  }
  return at(a.size(), b.size());
}

void SpellSuggester::BuildPool() {
  poolBuilt = true;
  std::unordered_set<std::string> seen;
  for (int i = 0; i < pronouncing.words.count; ++i) {
    const char* name = pronouncing.words[i]->GetNameText();
    if (!IsLetterWord(name)) continue;   // alternates such as READ(1) are no new words
    std::string lower = Lowered(name);
    unsigned count = Familiarity(frequencies, lower);
    if (count < kSoundAlikeCount || !seen.insert(lower).second) continue;
    // Both indexes hold positions in the pool rather than pointers, which would dangle when the
    // vector grows.
    size_t index = pool.size();
    pool.push_back({lower, count});
    poolBySound[SoundKey(lower)].push_back(index);
    if (poolByLength.size() <= lower.size()) poolByLength.resize(lower.size() + 1);
    poolByLength[lower.size()].push_back(index);
  }
}

// The form the spelling dictionary accepts, as written or capitalised
// (names and days are lower case in the pronouncing dictionary); "" for none.
std::string SpellSuggester::AcceptedForm(const std::string& word) {
  if (spelling.Spell(word)) return word;
  // The one-letter pattern "A" makes InWordsCase raise only the first letter.
  std::string capitalised = InWordsCase(word, "A");
  return spelling.Spell(capitalised) ? capitalised : std::string();
}

void SpellSuggester::AddPoolCandidates(const std::string& word, std::vector<std::string>& candidates) {
  if (!poolBuilt) BuildPool();
  std::string lower = Lowered(word);
  std::vector<size_t> found;
  auto sounds = poolBySound.find(SoundKey(lower));
  if (sounds != poolBySound.end()) found = sounds->second;
  for (size_t length = lower.size() - 1; length <= lower.size() + 1; ++length) {
    if (length >= poolByLength.size()) break;
    for (size_t index : poolByLength[length]) {
      // Closeness in spelling needs a count of at least kCloseCount; sound-alikes above need only
      // the count that let them into the pool. A word found both ways is added twice, and Rank
      // drops the repeat.
      if (pool[index].count >= kCloseCount && IsOneEdit(lower, pool[index].name)) found.push_back(index);
    }
  }
  for (size_t index : found) {
    if (pool[index].name == lower) continue;
    std::string accepted = AcceptedForm(pool[index].name);
    if (!accepted.empty()) candidates.push_back(accepted);
  }
}

std::vector<std::string> SpellSuggester::Suggest(const std::string& word, size_t maxCount) {
  if (word.empty() || !spelling.IsLoaded()) return {};
  return Rank(word, spelling.Suggest(word), maxCount);
}

std::vector<std::string> SpellSuggester::Rank(const std::string& word, std::vector<std::string> candidates,
                                              size_t maxCount) {
  if (word.empty()) return {};
  size_t fromHunspell = candidates.size();
  AddPoolCandidates(word, candidates);

  struct Scored {
    std::string text;
    double score;
  };
  std::vector<Scored> ranked;
  std::unordered_set<std::string> seen;
  std::string key = SoundKey(word);
  for (size_t place = 0; place < candidates.size(); ++place) {
    std::string text = InWordsCase(candidates[place], word);
    // Compared without case, and the earliest place wins, so the spelling dictionary's entry is
    // kept over the same word from the pool.
    if (!seen.insert(Lowered(text)).second) continue;
    bool split = text.find_first_of(" -") != std::string::npos;
    // Lower is better. Pool candidates all pay the place cost of the end of the spelling
    // dictionary's list: after 5 suggestions each pays 0.5, whatever its own position. Adding 1.0
    // to the count keeps the logarithm defined for unknown words.
    double score = EditDistance(word, text) + kSoundWeight * EditDistance(key, SoundKey(text)) -
                   kFamiliarityWeight * std::log10(Familiarity(frequencies, text) + 1.0) +
                   kPlaceWeight * static_cast<double>(std::min(place, fromHunspell)) +
                   (split ? kSplitCost : 0.0);
    ranked.push_back({text, score});
  }
  // Stable, so that equal scores keep the candidates' original order.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Scored& a, const Scored& b) { return a.score < b.score; });
  std::vector<std::string> result;
  for (size_t i = 0; i < ranked.size() && i < maxCount; ++i) result.push_back(ranked[i].text);
  return result;
}

std::string SpellSuggester::FamiliarNeighbour(const std::string& word) {
  if (word.size() < 2) return std::string();
  if (!poolBuilt) BuildPool();
  std::string lower = Lowered(word);
  // An entry counted 50 times needs a neighbour counted at least 5,000 times, and never fewer than
  // kCloseCount.
  unsigned floor = std::max(kCloseCount, Familiarity(frequencies, lower) * kNeighbourRatio);
  std::string best;
  unsigned bestCount = 0;
  for (size_t length = lower.size() - 1; length <= lower.size() + 1; ++length) {
    if (length >= poolByLength.size()) break;
    for (size_t index : poolByLength[length]) {
      const PoolWord& candidate = pool[index];
      // The most common neighbour wins, and on a tie the first found. The word itself cannot
      // match, since IsOneSlip is false for equal words. These cheap tests come before the
      // dictionary lookup.
      if (candidate.count < floor || candidate.count <= bestCount || !IsOneSlip(lower, candidate.name)) continue;
      std::string accepted = AcceptedForm(candidate.name);
      if (accepted.empty()) continue;
      best = accepted;
      bestCount = candidate.count;
    }
  }
  return best;
}

bool SpellSuggester::IsNearFamiliarWord(const std::string& word, int maxEdits) {
  if (!poolBuilt) BuildPool();
  std::string lower = Lowered(word);
  size_t edits = static_cast<size_t>(maxEdits);
  // Stops at length 1, because the unsigned subtraction would wrap for a word no longer than the
  // permitted edits.
  size_t shortest = lower.size() > edits ? lower.size() - edits : 1;
  for (size_t length = shortest; length <= lower.size() + edits && length < poolByLength.size(); ++length) {
    for (size_t index : poolByLength[length]) {
      const std::string& name = pool[index].name;
      if (name != lower && EditDistance(lower, name) <= maxEdits && !AcceptedForm(name).empty()) return true;
    }
  }
  return false;
}
