#include "rhyme/SpellChecker.h"

#include <algorithm>
#include <cstring>

#include "rhyme/HunspellDictionary.h"
#include "rhyme/RhymeDictionary.h"
#include "rhyme/UserWordList.h"
#include "rhyme/WordFrequencies.h"

namespace {

// Sung syllables without a meaning of their own, as choruses and scat write
// them; a short list of the common spellings, ours.
const char* const kVocables[] = {
    "la", "na", "da", "dum", "doo", "dee", "di", "do", "ba", "bop", "sha", "shoo", "wop", "wah",
    "ooh", "oo", "ah", "aah", "oh", "whoa", "woah", "yeah", "yeh", "hey", "ho", "uh", "huh", "mm",
    "mmm", "hmm", "tra", "fa", "lo", "dah", "nah", "yo", "ya", "ay", "ai", "ee", "oi",
};

// Endings that contract a word the checker accepts: Jenny's, Jenny'll,
// feel'st.
const char* const kContractionEndings[] = {"'s", "'d", "'ll", "'re", "'ve", "'m", "'st"};

// A short word cut before the next one: th'unbending, t'other.
const size_t kMaxElidedBefore = 3;

// The two spellings of English, British first: honour/honor, sombre/somber,
// marvellous/marvelous, mould/mold. (-ise/-ize is left out: both are
// British, and an s for a z is a common slip.) An ending "re" counts
// before a final s or d too (centres, centred).
struct SpellingPair {
  const char* british;
  const char* american;
};
const SpellingPair kSpellingPairs[] = {
    {"our", "or"}, {"re", "er"}, {"ll", "l"}, {"ould", "old"},
};

// Affixes that make new words of known ones in verse and lyrics
// (songless, priestlike, untalked, maidenhood); plural -s is left to the
// spelling dictionary, which knows which plurals are regular.
const char* const kPrefixes[] = {"un", "re", "dis", "in", "en", "mis", "over", "out", "under", "up", "down", "fore", "self"};
// (Not -ly: "basicly", "finaly" are the usual slips for -ally.)
const char* const kSuffixes[] = {"less", "like", "ness", "hood"};
// The word an affix is added to has at least kMinStem letters; each of two
// joined words at least kMinPart ("vac" + "cum" is no compound).
const size_t kMinStem = 3;
const size_t kMinPart = 4;
const int kMaxBuiltWordEdits = 1;

// Accented Latin-1 letters (the second byte after 0xC3, lower case from
// 0xA0, capitals from 0x80) and the letters without the accent: verse
// marks a sounded ending (wingèd, belovéd).
const char kUnaccented[] = "aaaaaaaceeeeiiiidnooooo/ouuuuy//";


// Letters an elision may drop from a word's start ('cause: be-cause,
// 'gainst: a-gainst, 'em: th-em), at most.
const size_t kMaxDroppedStart = 3;

const char kCurlyRight[] = "\xE2\x80\x99";   // ’
const char kCurlyLeft[] = "\xE2\x80\x98";    // ‘
const char kCurlyDoubleLeft[] = "\xE2\x80\x9C";   // “

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view word) {
  std::string result(word);
  for (char& c : result) c = Lower(c);
  return result;
}

bool StartsWith(std::string_view text, size_t at, const char* prefix) {
  return text.compare(at, strlen(prefix), prefix) == 0;
}

// Bytes of the apostrophe at text[at], 0 when there is none.
size_t ApostropheAt(std::string_view text, size_t at) {
  if (text[at] == '\'') return 1;
  if (StartsWith(text, at, kCurlyRight) || StartsWith(text, at, kCurlyLeft)) return 3;
  return 0;
}

// One character of a line: its bytes, and whether it is part of a word (a
// letter or digit of any script, or an apostrophe). Punctuation outside
// ASCII (U+0080..U+00BF: no-break space, guillemets; U+2000..U+206F:
// dashes, quotes, ellipsis) separates words.
struct Character {
  size_t length;
  bool inWord;
};

Character CharacterAt(std::string_view text, size_t at) {
  unsigned char c = static_cast<unsigned char>(text[at]);
  if (c < 0x80) return {1, IsAsciiLetter(static_cast<char>(c)) || IsDigit(static_cast<char>(c)) || c == '\''};
  if (size_t apostrophe = ApostropheAt(text, at)) return {apostrophe, true};
  size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
  length = std::min(length, text.size() - at);
  unsigned char next = length >= 2 ? static_cast<unsigned char>(text[at + 1]) : 0;
  bool punctuation = c == 0xC2 || (c == 0xE2 && (next == 0x80 || next == 0x81));
  return {length, !punctuation};
}

}  // namespace

SpellChecker::SpellChecker(RhymeDictionary& pronouncingDictionary, const WordFrequencies& wordFrequencies,
                           HunspellDictionary& spellingDictionary, UserWordList& words)
    : pronouncing(pronouncingDictionary),
      frequencies(wordFrequencies),
      spelling(spellingDictionary),
      userWords(words),
      suggester(pronouncingDictionary, wordFrequencies, spellingDictionary) {}

bool SpellChecker::IsReady() const { return spelling.IsLoaded(); }

const std::string& SpellChecker::Problem() const { return spelling.Problem(); }

// ---- Words of a line ---------------------------------------------------------

std::vector<SpellChecker::Token> SpellChecker::Tokenize(std::string_view line) {
  std::vector<Token> tokens;
  size_t at = 0;
  while (at < line.size()) {
    Character character = CharacterAt(line, at);
    if (!character.inWord) {
      at += character.length;
      continue;
    }
    size_t start = at;
    while (at < line.size() && (character = CharacterAt(line, at)).inWord) at += character.length;
    tokens.push_back({static_cast<int>(start), static_cast<int>(at)});
  }
  return tokens;
}

std::string SpellChecker::Normalized(std::string_view word) {
  std::string result;
  for (size_t at = 0; at < word.size();) {
    size_t apostrophe = ApostropheAt(word, at);
    result += apostrophe > 0 ? '\'' : word[at];
    at += apostrophe > 0 ? apostrophe : 1;
  }
  return result;
}

std::vector<SpellFlag> SpellChecker::CheckLine(std::string_view line) { return CheckLine(line, 0, line.size()); }

std::vector<SpellFlag> SpellChecker::CheckLine(std::string_view line, size_t from, size_t to) {
  std::vector<SpellFlag> flags;
  if (!IsReady()) return flags;
  for (Token token : Tokenize(line.substr(from, to - from))) {
    token.start += static_cast<int>(from);
    token.end += static_cast<int>(from);
    std::string_view text = line.substr(static_cast<size_t>(token.start), static_cast<size_t>(token.end - token.start));
    if (IsTokenAccepted(Normalized(text))) continue;
    // The flag leaves out the apostrophes around the word (quote marks).
    size_t start = 0, end = text.size();
    while (start < end && ApostropheAt(text, start) > 0) start += ApostropheAt(text, start);
    while (end > start) {
      size_t before = end - start >= 3 && ApostropheAt(text, end - 3) == 3 ? 3 : text[end - 1] == '\'' ? 1 : 0;
      if (before == 0) break;
      end -= before;
    }
    std::string_view word = text.substr(start, end - start);
    if (IsNameInSentence(word, line.substr(0, static_cast<size_t>(token.start)))) continue;
    flags.push_back({token.start + static_cast<int>(start), token.start + static_cast<int>(end)});
  }
  return flags;
}

// A capitalised word inside a sentence is a name (Lesbia, Harfleur): the
// line's first word and a sentence's or a quotation's first are capitalised
// anyway, and a name one slip from a familiar word is more likely a
// misspelling of that word.
bool SpellChecker::IsNameInSentence(std::string_view word, std::string_view before) {
  if (word.size() < 2 || !(word[0] >= 'A' && word[0] <= 'Z') ||
      std::none_of(word.begin() + 1, word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    return false;
  }
  size_t last = before.find_last_not_of(" \t");
  if (last == std::string_view::npos) return false;
  char mark = before[last];
  bool opensQuote = mark == '"' || (last >= 2 && before.compare(last - 2, 3, kCurlyDoubleLeft) == 0);
  if (mark == '.' || mark == '!' || mark == '?' || mark == ':' || opensQuote) return false;
  std::string name(word);
  auto known = nameVerdicts.find(name);
  if (known == nameVerdicts.end()) known = nameVerdicts.emplace(name, suggester.FamiliarNeighbour(name).empty()).first;
  return known->second;
}

bool SpellChecker::IsAccepted(std::string_view word) {
  return !IsReady() || IsTokenAccepted(Normalized(word));
}

// A token keeps the apostrophes around it: they may be quote marks or the
// mark of a dropped start or end.
bool SpellChecker::IsTokenAccepted(const std::string& token) {
  size_t start = token.find_first_not_of('\'');
  if (start == std::string::npos) return true;   // apostrophes alone
  size_t end = token.find_last_not_of('\'') + 1;
  std::string core = token.substr(start, end - start);
  if (IsWordAccepted(core)) return true;
  if (start > 0 && IsKnownWithoutStart(core)) return true;
  if (end < token.size() && (IsKnown(core + "'") || IsKnownWithoutEnd(core))) return true;
  return false;
}

bool SpellChecker::IsWordAccepted(const std::string& word) {
  auto known = verdicts.find(word);
  if (known != verdicts.end()) return known->second;
  bool accepted = Judge(word);
  verdicts.emplace(word, accepted);
  return accepted;
}

bool SpellChecker::Judge(const std::string& word) {
  if (word.size() <= 1 || std::any_of(word.begin(), word.end(), IsDigit)) return true;
  if (userWords.Contains(word) || ignored.count(Lowered(word)) > 0) return true;
  if (spelling.Spell(word)) return true;
  if (pronouncing.GetWord(word.c_str()) != nullptr) {
    // Rare entries one slip from a common word are mostly misspellings the
    // pronouncing dictionary records (WICH, THIER); common ones are names
    // and slang a writer means.
    return SpellSuggester::Familiarity(frequencies, word) >= WordFrequencies::kFamiliarCount ||
           suggester.FamiliarNeighbour(word).empty();
  }
  std::string lower = Lowered(word);
  if (IsVocable(lower) || IsDroppedG(word) || IsHeldWord(word) || IsAccentedAccepted(word)) return true;
  if (word.find('\'') != std::string::npos) {
    return IsKnownWithInnerLetter(word) || IsContractionOfAccepted(word) || IsElidedBefore(word);
  }
  // Spelling variants, old forms and built words look like the slips people
  // make; one slip from a familiar word, the word is taken for a slip
  // (untill: until, not an old spelling of till).
  // An old verb form is one letter from the modern one (lovest: loves), so
  // it is taken as it is; a built word is held to more: no familiar word
  // one edit away of any kind (kindergarden: kinder + garden, but
  // kindergarten is meant).
  if (IsOldVerbForm(lower)) return true;
  if (IsOtherSpelling(lower) || IsOldSpelling(lower) || IsOldPast(lower)) {
    return suggester.FamiliarNeighbour(word).empty();
  }
  return IsBuiltWord(lower) && !suggester.IsNearFamiliarWord(word, kMaxBuiltWordEdits);
}

// ---- Rules -------------------------------------------------------------------

// Known to either dictionary as it stands.
bool SpellChecker::IsKnown(const std::string& word) {
  return spelling.Spell(word) || pronouncing.GetWord(word.c_str()) != nullptr;
}

// runnin' (running), o' (of), th' (the), an' (and): one letter dropped at the end.
bool SpellChecker::IsKnownWithoutEnd(const std::string& word) {
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    if (IsKnown(word + letter)) return true;
  }
  return false;
}

// runnin (running): the dropped g of -ing, written without its apostrophe.
bool SpellChecker::IsDroppedG(const std::string& word) {
  size_t n = word.size();
  return n >= 4 && Lower(word[n - 2]) == 'i' && Lower(word[n - 1]) == 'n' && IsKnown(word + "g");
}

// 'cause, 'gainst, 'em: the end of a known word after up to
// kMaxDroppedStart letters; 'tis, 'twas: "it" before a known word.
bool SpellChecker::IsKnownWithoutStart(const std::string& word) {
  if (IsKnown("'" + word)) return true;
  std::string lower = Lowered(word);
  if (lower.size() > 1 && lower[0] == 't' && IsKnown(lower.substr(1))) return true;
  if (lower.size() < 2) return false;
  if (reversedNames.empty()) BuildReversedNames();
  std::string reversed(lower.rbegin(), lower.rend());
  for (auto it = std::lower_bound(reversedNames.begin(), reversedNames.end(), reversed);
       it != reversedNames.end() && it->compare(0, reversed.size(), reversed) == 0; ++it) {
    if (it->size() > reversed.size() && it->size() <= reversed.size() + kMaxDroppedStart) return true;
  }
  return false;
}

// o'er (over), ev'ry (every), fix'd (fixed), heav'n (heaven): one letter
// written as an apostrophe.
bool SpellChecker::IsKnownWithInnerLetter(const std::string& word) {
  for (size_t at = word.find('\''); at != std::string::npos; at = word.find('\'', at + 1)) {
    std::string filled = word;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      filled[at] = letter;
      if (IsKnown(filled)) return true;
    }
  }
  return false;
}

bool SpellChecker::IsContractionOfAccepted(const std::string& word) {
  for (const char* ending : kContractionEndings) {
    size_t length = strlen(ending);
    if (word.size() > length + 1 && Lowered(word.substr(word.size() - length)) == ending &&
        IsWordAccepted(word.substr(0, word.size() - length))) {
      return true;
    }
  }
  return false;
}

// sooo (so), yeahhh (yeah), ooooh (ooh): letters held for the tune. Every
// run of three or more is tried at two letters, then at one.
bool SpellChecker::IsHeldWord(const std::string& word) {
  bool held = false;
  std::string pairs, singles;
  for (size_t i = 0; i < word.size(); ++i) {
    size_t run = 1;
    while (i + run < word.size() && Lower(word[i + run]) == Lower(word[i])) ++run;
    held = held || run >= 3;
    pairs.append(std::min<size_t>(run, 2), word[i]);
    singles += word[i];
    i += run - 1;
  }
  return held && (IsWordAccepted(pairs) || IsWordAccepted(singles));
}

// A vocable once or repeated: la, lalala, doodoo.
bool SpellChecker::IsVocable(const std::string& lower) {
  for (const char* vocable : kVocables) {
    size_t length = strlen(vocable);
    if (lower.size() % length != 0) continue;
    bool repeated = true;
    for (size_t at = 0; at < lower.size() && repeated; at += length) repeated = lower.compare(at, length, vocable) == 0;
    if (repeated) return true;
  }
  return false;
}

void SpellChecker::BuildReversedNames() {
  for (int i = 0; i < pronouncing.words.count; ++i) {
    std::string name = Lowered(pronouncing.words[i]->GetNameText());
    reversedNames.emplace_back(name.rbegin(), name.rend());
  }
  std::sort(reversedNames.begin(), reversedNames.end());
}

// th'unbending, t'other: a short word cut before an accepted one.
bool SpellChecker::IsElidedBefore(const std::string& word) {
  size_t at = word.find('\'');
  return at >= 1 && at <= kMaxElidedBefore && word.size() - at > 2 &&
         IsTokenAccepted(word.substr(0, at + 1)) && IsWordAccepted(word.substr(at + 1));
}

// The other spelling of a known word (honour: honor). Only the spelling
// dictionary counts here: the pronouncing dictionary holds many short
// fragments that would match.
bool SpellChecker::IsOtherSpelling(const std::string& lower) {
  for (const SpellingPair& pair : kSpellingPairs) {
    for (const auto& [from, to] : {std::pair{pair.british, pair.american}, std::pair{pair.american, pair.british}}) {
      size_t length = strlen(from);
      for (size_t at = lower.find(from); at != std::string::npos; at = lower.find(from, at + 1)) {
        bool isEnding = strcmp(from, "re") != 0 && strcmp(from, "er") != 0;
        size_t after = at + length;
        if (!isEnding && !(after == lower.size() || (after + 1 == lower.size() && (lower[after] == 's' || lower[after] == 'd')))) {
          continue;
        }
        std::string other = lower;
        other.replace(at, length, to);
        if (spelling.Spell(other)) return true;
      }
    }
  }
  return false;
}

// Printers' spellings of a known word: u and v as one letter (haue, vpon,
// ouer), y written ie at the end (happie, busie).
bool SpellChecker::IsOldSpelling(const std::string& lower) {
  std::string swapped = lower;
  for (char& c : swapped) c = c == 'u' ? 'v' : c == 'v' ? 'u' : c;
  for (size_t at = 0; at < lower.size(); ++at) {
    if (lower[at] != 'u' && lower[at] != 'v') continue;
    std::string other = lower;
    other[at] = swapped[at];
    if (spelling.Spell(other)) return true;
  }
  size_t n = lower.size();
  return n > 3 && lower.compare(n - 2, 2, "ie") == 0 && spelling.Spell(lower.substr(0, n - 2) + "y");
}

// The old second and third person of a familiar verb: lovest, sleepeth,
// withereth, doest; mightst, couldst (st only after t or d: "wanst" is no
// form of wane).
bool SpellChecker::IsOldVerbForm(const std::string& lower) {
  for (const char* ending : {"est", "eth", "st"}) {
    size_t length = strlen(ending);
    if (lower.size() < length + 2 || lower.compare(lower.size() - length, length, ending) != 0) continue;
    std::string stem = lower.substr(0, lower.size() - length);
    if (length == 2 && stem.back() != 't' && stem.back() != 'd') continue;
    if (IsFamiliarWord(stem) || IsFamiliarWord(stem + "e")) return true;
  }
  return false;
}

// Familiar, and known to the spelling dictionary (which also holds
// abbreviations such as "intr").
bool SpellChecker::IsFamiliarWord(const std::string& lower) {
  return frequencies.IsFamiliar(lower.c_str()) && spelling.Spell(lower);
}

// The old past with t for ed: mixt (mixed), languisht, blest (blessed).
bool SpellChecker::IsOldPast(const std::string& lower) {
  if (lower.size() < 4 || lower.back() != 't') return false;
  std::string stem = lower.substr(0, lower.size() - 1);
  return spelling.Spell(stem + "ed") || spelling.Spell(stem + stem.back() + "ed");
}

// A known word with a prefix or suffix (songless, untalked), or two
// familiar words joined (seaworms, starbright).
bool SpellChecker::IsBuiltWord(const std::string& lower) {
  for (const char* prefix : kPrefixes) {
    size_t length = strlen(prefix);
    if (lower.size() >= length + kMinStem && lower.compare(0, length, prefix) == 0 &&
        spelling.Spell(lower.substr(length))) {
      return true;
    }
  }
  for (const char* suffix : kSuffixes) {
    size_t length = strlen(suffix);
    if (lower.size() >= length + kMinStem && lower.compare(lower.size() - length, length, suffix) == 0 &&
        spelling.Spell(lower.substr(0, lower.size() - length))) {
      return true;
    }
  }
  for (size_t split = kMinPart; split + kMinPart <= lower.size(); ++split) {
    std::string left = lower.substr(0, split), right = lower.substr(split);
    if (frequencies.IsFamiliar(left.c_str()) && frequencies.IsFamiliar(right.c_str()) &&
        spelling.Spell(left) && spelling.Spell(right)) {
      return true;
    }
  }
  return false;
}

// wingèd, belovéd: the word without its accents.
bool SpellChecker::IsAccentedAccepted(const std::string& word) {
  std::string plain;
  bool accented = false;
  for (size_t at = 0; at < word.size(); ++at) {
    unsigned char next = at + 1 < word.size() ? static_cast<unsigned char>(word[at + 1]) : 0;
    if (static_cast<unsigned char>(word[at]) == 0xC3 && next >= 0x80 && next <= 0xBF &&
        kUnaccented[next & 0x1F] != '/') {
      plain += kUnaccented[next & 0x1F];
      accented = true;
      ++at;
    } else {
      plain += word[at];
    }
  }
  return accented && IsWordAccepted(plain);
}

// ---- Suggestions and the user's words ------------------------------------------

std::vector<std::string> SpellChecker::Suggest(std::string_view word, size_t maxCount) {
  return suggester.Suggest(Normalized(word), maxCount);
}

bool SpellChecker::AddToWordList(std::string_view word, std::string* reason) {
  verdicts.clear();
  nameVerdicts.clear();
  std::string normalized = Normalized(word);
  if (userWords.Add(normalized, reason)) return true;
  ignored.insert(Lowered(normalized));   // still accepted for this session
  return false;
}

void SpellChecker::IgnoreInDocument(std::string_view word) {
  verdicts.clear();
  nameVerdicts.clear();
  ignored.insert(Lowered(Normalized(word)));
}

void SpellChecker::ClearIgnored() {
  verdicts.clear();
  nameVerdicts.clear();
  ignored.clear();
}
