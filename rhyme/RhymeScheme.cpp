#include "rhyme/RhymeScheme.h"

#include <algorithm>
#include <cstdio>

#include "rhyme/PhoneLookup.h"
#include "rhyme/RhymeTail.h"

namespace {

// ---- Reading the phones of a rhyme --------------------------------------

// Vowels the dictionary writes two ways elsewhere: FLOG AA against DOG AO,
// FALLING AA against CALLING AO. Before R they stay apart (STAR, WAR).
const struct {
  const char* written;
  const char* read;
} kSplitElsewhere[] = {{"AA", "AO"}};

// Unstressed vowels behind the stress that verse treats as one reduced
// vowel: RIDDEN AH0 against BIDDEN IH0.
const char* const kReducedVowels[] = {"AH", "IH"};

// A phone code for the reduced vowel, outside the phone ids.
const int kReducedCode = kNumPhones;

struct PhoneReading {
  int elsewhere[kNumPhones];  // the id a vowel reads as when no R follows
  bool reduced[kNumPhones];   // unstressed behind the stress: the reduced vowel
  int r;

  PhoneReading() : elsewhere(), reduced(), r(PhoneLookup::GetId("R")) {
    for (int id = 0; id < kNumPhones; ++id) elsewhere[id] = id;
    for (const auto& pair : kSplitElsewhere) elsewhere[PhoneLookup::GetId(pair.written)] = PhoneLookup::GetId(pair.read);
    for (const char* name : kReducedVowels) reduced[PhoneLookup::GetId(name)] = true;
  }
};

const PhoneReading& Reading() {
  static const PhoneReading reading;
  return reading;
}

// Phone i of the entry as a rhyme starting at phone start reads it: the
// rhyme panes' merged reading before R (RhymeTail), the readings above
// elsewhere.
int ReadPhone(const Word* entry, int i, int start) {
  const PhoneReading& reading = Reading();
  const Symbol* phone = entry->symbols[i];
  if (phone->accent == 0 && i > start && reading.reduced[phone->phoneId]) return kReducedCode;
  int id = RhymeTail::GetMergedPhoneId(entry, i);
  bool beforeR = i + 1 < entry->numSymbols && entry->symbols[i + 1]->phoneId == reading.r;
  return beforeR ? id : reading.elsewhere[id];
}

// The phones of a rhyme starting at phone start, as read there, one byte
// each after kind; the first skip phones are left out.
std::string ReadTail(const Word* entry, int start, char kind, int skip = 0) {
  std::string key(1, kind);
  for (int i = start + skip; i < entry->numSymbols; ++i) key += static_cast<char>(ReadPhone(entry, i, start) + 1);
  return key;
}

bool IsVowelPhone(const Symbol* phone) { return PhoneLookup::IsVowel(phone->phoneId); }

// The syllable that carries the last beat, or -1: the last vowel when it is
// stressed, or when two or more unstressed syllables follow the last stress
// (the metre promotes the last: LIB-er-TY).
int GetBeatIndex(const Word* entry) {
  int last = -1;
  int unstressedAfterStress = 0;
  bool stressed = false;
  for (int i = 0; i < entry->numSymbols; ++i) {
    const Symbol* phone = entry->symbols[i];
    if (!IsVowelPhone(phone)) continue;
    last = i;
    if (phone->accent > 0) {
      stressed = true;
      unstressedAfterStress = 0;
    } else {
      ++unstressedAfterStress;
    }
  }
  if (last < 0 || !stressed) return -1;
  if (entry->symbols[last]->accent > 0 || unstressedAfterStress >= 2) return last;
  return -1;
}

int CountVowels(const Word* entry, int start) {
  int vowels = 0;
  for (int i = start; i < entry->numSymbols; ++i) vowels += IsVowelPhone(entry->symbols[i]);
  return vowels;
}

// ---- Reading the spelling -----------------------------------------------

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsWordByte(unsigned char c) { return IsAsciiLetter(c) || IsDigit(c) || c == '\'' || c >= 0x80; }
char Lower(unsigned char c) { return static_cast<char>((c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c); }
bool IsVowelLetter(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y'; }

// Where the letters of the n-th vowel from the end begin in the spelling
// (n >= 1), or npos. A y that begins the word is a consonant, and a final e
// after a consonant is silent: MOVE has one vowel, its o.
size_t FindVowelFromEnd(const std::string& spelling, int n) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < spelling.size(); ++i) {
    bool vowel = IsVowelLetter(spelling[i]) && !(i == 0 && spelling[i] == 'y');
    if (vowel && (i == 0 || !IsVowelLetter(spelling[i - 1]) || starts.empty())) starts.push_back(i);
  }
  size_t size = spelling.size();
  if (starts.size() > 1 && starts.back() == size - 1 && spelling[size - 1] == 'e') starts.pop_back();
  if (n < 1 || starts.size() < static_cast<size_t>(n)) return std::string::npos;
  return starts[starts.size() - static_cast<size_t>(n)];
}

// The spelled rime: the letters from the last vowel on (CLIME: "ime").
std::string GetSpelledRime(const std::string& spelling) {
  size_t at = FindVowelFromEnd(spelling, 1);
  return at == std::string::npos ? std::string() : spelling.substr(at);
}

}  // namespace

RhymeScheme::RhymeScheme(RhymeDictionary& dictionary_) : dictionary(dictionary_) { ForgetWords(); }

// ---- Labelling ------------------------------------------------------------

std::string_view RhymeScheme::GetLastWord(std::string_view line) {
  size_t end = line.size();
  while (end > 0 && !IsWordByte(static_cast<unsigned char>(line[end - 1]))) --end;
  size_t start = end;
  while (start > 0 && IsWordByte(static_cast<unsigned char>(line[start - 1]))) --start;
  // Quotes around the word are not part of it: 'TWAS' gives TWAS.
  while (start < end && line[start] == '\'') ++start;
  while (end > start && line[end - 1] == '\'') --end;
  return line.substr(start, end - start);
}

bool RhymeScheme::IsBlankLine(std::string_view line) {
  for (char c : line) {
    if (c != ' ' && c != '\t' && c != '\r') return false;
  }
  return true;
}

bool RhymeScheme::ForgetWordsWhenTooMany() {
  const size_t kMostWordsKept = 200000;
  if (words.size() < kMostWordsKept) return false;
  ForgetWords();
  return true;
}

void RhymeScheme::ForgetWords() {
  numberByWord.clear();
  numberByKey.clear();
  words.assign(1, WordKeys());   // kNoWord: no keys
  lastLineWithKey.clear();
  keyRound.clear();
}

int RhymeScheme::ReadLine(std::string_view line) {
  if (IsBlankLine(line)) return kBlankLine;
  std::string_view word = GetLastWord(line);
  return word.empty() ? kNoWord : GetWordNumber(word);
}

void RhymeScheme::LabelStanza(const std::vector<std::string_view>& lines, std::vector<int>& labels) {
  ForgetWordsWhenTooMany();
  std::vector<int> numbers(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) numbers[i] = ReadLine(lines[i]);
  LabelNumberedLines(numbers.data(), numbers.size(), labels);
}

void RhymeScheme::LabelLastWords(const std::vector<std::string_view>& lastWords, std::vector<int>& labels) {
  ForgetWordsWhenTooMany();
  std::vector<int> numbers(lastWords.size(), kBlankLine);
  for (size_t i = 0; i < lastWords.size(); ++i) {
    if (!lastWords[i].empty()) numbers[i] = GetWordNumber(lastWords[i]);
  }
  LabelNumberedLines(numbers.data(), numbers.size(), labels);
}

// Each line joins the group of the nearest earlier line that has one of its
// keys: the table holds, for every key seen so far in this round, the last
// line that had it. A new round forgets the table without clearing it.
void RhymeScheme::LabelNumberedLines(const int* lines, size_t count, std::vector<int>& labels) {
  labels.assign(count, kBlank);
  lastLineWithKey.resize(numberByKey.size());
  keyRound.resize(numberByKey.size(), 0);
  if (++round == 0) {
    std::fill(keyRound.begin(), keyRound.end(), 0);
    round = 1;
  }
  int groups = 0;
  for (size_t i = 0; i < count; ++i) {
    if (lines[i] == kBlankLine) continue;
    const WordKeys& keys = words[static_cast<size_t>(lines[i])];
    int partner = -1;
    for (int key : keys.probed) {
      const size_t k = static_cast<size_t>(key);
      if (keyRound[k] == round && lastLineWithKey[k] > partner) partner = lastLineWithKey[k];
    }
    labels[i] = partner >= 0 ? labels[static_cast<size_t>(partner)] : groups++;
    for (int key : keys.published) {
      const size_t k = static_cast<size_t>(key);
      keyRound[k] = round;
      lastLineWithKey[k] = static_cast<int>(i);
    }
  }
}

std::string RhymeScheme::GetLabelName(int label) {
  std::string name;
  // Bijective base 26: A..Z, then AA..ZZ, then AAA...
  for (int n = label + 1; label >= 0 && n > 0; n = (n - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return name;
}

// Within one group of the original, every parody line is broken as soon as
// the group's parody lines carry two different labels: each of them then
// misses a partner the original gives it.
void RhymeScheme::GetBrokenRhymes(const std::vector<int>& original, const std::vector<int>& parody,
                                  std::vector<bool>& broken) {
  const size_t judged = original.size() < parody.size() ? original.size() : parody.size();
  std::vector<int> groupLabels;
  GetGroupParodyLabels(original, parody, judged, groupLabels);
  broken.assign(original.size(), false);
  for (size_t i = 0; i < judged; ++i) broken[i] = IsBrokenLine(groupLabels, original[i], parody[i]);
}

void RhymeScheme::GetGroupParodyLabels(const std::vector<int>& original, const std::vector<int>& parody,
                                       size_t count, std::vector<int>& groupLabels) {
  const int kNone = -2;
  // As many groups as the highest label judged says, which no more than
  // the lines' count when the labels are LabelStanza's.
  groupLabels.clear();
  for (size_t i = 0; i < count; ++i) {
    const int group = original[i], label = parody[i];
    if (group == kBlank || label == kBlank) continue;
    if (static_cast<size_t>(group) >= groupLabels.size()) groupLabels.resize(static_cast<size_t>(group) + 1, kNone);
    int& seen = groupLabels[static_cast<size_t>(group)];
    if (seen == kNone) {
      seen = label;
    } else if (seen != label) {
      seen = kMixedGroup;
    }
  }
}

// ---- Rhyme keys -------------------------------------------------------------

int RhymeScheme::GetWordNumber(std::string_view word) {
  std::string written(word);
  auto found = numberByWord.find(written);
  if (found != numberByWord.end()) return found->second;
  WordKeys keys = MakeKeys(written);
  words.push_back(std::move(keys));
  const int number = static_cast<int>(words.size() - 1);
  numberByWord.emplace(std::move(written), number);
  return number;
}

int RhymeScheme::GetKeyNumber(const std::string& key) {
  return numberByKey.emplace(key, static_cast<int>(numberByKey.size())).first->second;
}

void RhymeScheme::GetPronunciations(const std::string& name, std::vector<const Word*>& entries) {
  entries.clear();
  Word* first = dictionary.GetWord(name.c_str());
  if (first == nullptr) return;
  entries.push_back(first);
  for (int n = 1;; ++n) {
    char alternate[Word::kNameBuffer + 8];
    if (snprintf(alternate, sizeof alternate, "%s(%d)", name.c_str(), n) >= static_cast<int>(sizeof alternate)) break;
    Word* entry = dictionary.GetWord(alternate);
    if (entry == nullptr) break;
    entries.push_back(entry);
  }
}

RhymeScheme::WordKeys RhymeScheme::MakeKeys(const std::string& written) {
  // The word as looked up (lower case, apostrophes kept) and its spelling
  // (letters and digits only, what the spelling rules read).
  std::string lookup;
  std::string spelling;
  for (char c : written) {
    lookup += Lower(static_cast<unsigned char>(c));
    if (c != '\'') spelling += Lower(static_cast<unsigned char>(c));
  }
  WordKeys keys;
  const int itself = GetKeyNumber("W" + spelling);
  keys.published.push_back(itself);
  keys.probed.push_back(itself);

  std::vector<const Word*> entries;
  GetPronunciations(lookup, entries);
  if (entries.empty() && spelling != lookup) GetPronunciations(spelling, entries);
  // A run-together word (FARGLEAMING, INNFIRES) by its last known part.
  const size_t kShortestPart = 3;
  for (size_t at = 1; entries.empty() && at + kShortestPart <= spelling.size(); ++at) {
    GetPronunciations(spelling.substr(at), entries);
  }
  for (const Word* entry : entries) AddPronunciationKeys(entry, spelling, keys);

  std::string rime = GetSpelledRime(spelling);
  if (!rime.empty()) {
    const int unknownRime = GetKeyNumber("S" + rime);
    const int knownRime = GetKeyNumber("s" + rime);
    if (entries.empty()) {
      // Unknown: its spelled rime meets that of any word.
      keys.published.push_back(unknownRime);
      keys.probed.push_back(unknownRime);
      keys.probed.push_back(knownRime);
    } else {
      // Known: offered to unknown words only.
      keys.published.push_back(knownRime);
      keys.probed.push_back(unknownRime);
    }
  }
  return keys;
}

void RhymeScheme::AddPronunciationKeys(const Word* entry, const std::string& spelling, WordKeys& keys) {
  if (entry->numSymbols == 0) return;
  auto add = [this, &keys](const std::string& name) {
    const int key = GetKeyNumber(name);
    for (int known : keys.published) {
      if (known == key) return;
    }
    keys.published.push_back(key);
    keys.probed.push_back(key);
  };
  int start = entry->accentInd;
  add(ReadTail(entry, start, 'T'));
  int beat = GetBeatIndex(entry);
  if (beat >= 0 && beat != start) add(ReadTail(entry, beat, 'T'));
  // The eye rhyme needs a consonant behind the vowel: DO and GO stay apart.
  size_t vowelLetters = FindVowelFromEnd(spelling, CountVowels(entry, start));
  if (vowelLetters != std::string::npos && start + 1 < entry->numSymbols) {
    add("E" + spelling.substr(vowelLetters) + "|" + ReadTail(entry, start, 'E', 1));
  }
}
