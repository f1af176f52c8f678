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

// Endings that contract a word the checker accepts: Jenny's, Jenny'll.
const char* const kContractionEndings[] = {"'s", "'d", "'ll", "'re", "'ve", "'m"};

// Letters an elision may drop from a word's start ('cause: be-cause,
// 'gainst: a-gainst, 'em: th-em), at most.
const size_t kMaxDroppedStart = 3;

const char kCurlyRight[] = "\xE2\x80\x99";   // ’
const char kCurlyLeft[] = "\xE2\x80\x98";    // ‘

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

// Bytes of the word character at text[at] (a letter or digit of any
// script, or an apostrophe), 0 for a separator. Punctuation outside ASCII
// (U+0080..U+00BF: no-break space, guillemets; U+2000..U+206F: dashes,
// quotes, ellipsis) separates words.
size_t WordCharAt(std::string_view text, size_t at) {
  unsigned char c = static_cast<unsigned char>(text[at]);
  if (c < 0x80) return (IsAsciiLetter(static_cast<char>(c)) || IsDigit(static_cast<char>(c)) || c == '\'') ? 1 : 0;
  if (size_t apostrophe = ApostropheAt(text, at)) return apostrophe;
  size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
  length = std::min(length, text.size() - at);
  if (c == 0xC2) return 0;
  if (c == 0xE2 && length >= 2 && (static_cast<unsigned char>(text[at + 1]) == 0x80 ||
                                   static_cast<unsigned char>(text[at + 1]) == 0x81)) {
    return 0;
  }
  return length;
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
    size_t length = WordCharAt(line, at);
    if (length == 0) {
      ++at;
      continue;
    }
    size_t start = at;
    while (at < line.size() && (length = WordCharAt(line, at)) > 0) at += length;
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

std::vector<SpellFlag> SpellChecker::CheckLine(std::string_view line) {
  std::vector<SpellFlag> flags;
  if (!IsReady()) return flags;
  for (const Token& token : Tokenize(line)) {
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
    flags.push_back({token.start + static_cast<int>(start), token.start + static_cast<int>(end)});
  }
  return flags;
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
  return IsVocable(lower) || IsDroppedG(word) || IsHeldWord(word) ||
         (word.find('\'') != std::string::npos &&
          (IsKnownWithInnerLetter(word) || IsContractionOfAccepted(word)));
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

// ---- Suggestions and the user's words ------------------------------------------

std::vector<std::string> SpellChecker::Suggest(std::string_view word, size_t maxCount) {
  return suggester.Suggest(Normalized(word), maxCount);
}

bool SpellChecker::AddToWordList(std::string_view word, std::string* reason) {
  verdicts.clear();
  std::string normalized = Normalized(word);
  if (userWords.Add(normalized, reason)) return true;
  ignored.insert(Lowered(normalized));   // still accepted for this session
  return false;
}

void SpellChecker::IgnoreInDocument(std::string_view word) {
  verdicts.clear();
  ignored.insert(Lowered(Normalized(word)));
}

void SpellChecker::ClearIgnored() {
  verdicts.clear();
  ignored.clear();
}
