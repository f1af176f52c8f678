#include "rhyme/SoundAlikes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "rhyme/PhoneLookup.h"
#include "rhyme/RhythmListing.h"
#include "rhyme/WordRhythm.h"

namespace {

// A phone's code: its id times two, plus one for a stressed vowel.
const int kNumCodes = kNumPhones * 2;
const int kLongest = 40;   // phones compared; longer entries are cut there
// A consonant exchanged for another before the first vowel keeps the rest,
// rhyme included, as a writer's swaps mostly do ("beat", "heat"): it costs
// this many thirds of the same exchange elsewhere.
const int kOnsetShare = 2;
const int kLeastDrop = 4;   // dropping HH, the cheapest phone to drop

enum Place { kBilabial, kLabiodental, kDental, kAlveolar, kPostalveolar, kPalatal, kVelar, kGlottal };
enum Manner { kStop, kFricative, kAffricate, kNasal, kLiquid, kGlide };

struct Consonant {
  const char* name;
  Place place;
  Manner manner;
  bool voiced;
};

// The consonants of the dictionary by their usual articulatory features.
// W is labial-velar; it is put with the lips, where it is heard.
const Consonant kConsonants[] = {
    {"B", kBilabial, kStop, true},         {"P", kBilabial, kStop, false},
    {"M", kBilabial, kNasal, true},        {"W", kBilabial, kGlide, true},
    {"F", kLabiodental, kFricative, false}, {"V", kLabiodental, kFricative, true},
    {"TH", kDental, kFricative, false},    {"DH", kDental, kFricative, true},
    {"T", kAlveolar, kStop, false},        {"D", kAlveolar, kStop, true},
    {"S", kAlveolar, kFricative, false},   {"Z", kAlveolar, kFricative, true},
    {"N", kAlveolar, kNasal, true},        {"L", kAlveolar, kLiquid, true},
    {"R", kPostalveolar, kLiquid, true},   {"SH", kPostalveolar, kFricative, false},
    {"ZH", kPostalveolar, kFricative, true}, {"CH", kPostalveolar, kAffricate, false},
    {"JH", kPostalveolar, kAffricate, true}, {"Y", kPalatal, kGlide, true},
    {"K", kVelar, kStop, false},           {"G", kVelar, kStop, true},
    {"NG", kVelar, kNasal, true},          {"HH", kGlottal, kFricative, false},
};

struct Vowel {
  const char* name;
  int height;   // 0 open .. 6 close
  int back;     // 0 front .. 4 back
  bool glides;  // a diphthong
};

// The vowels by where the chart puts them (a diphthong by where it starts).
const Vowel kVowels[] = {
    {"IY", 6, 0, false}, {"IH", 5, 1, false}, {"EY", 4, 0, true},  {"EH", 3, 1, false},
    {"AE", 1, 1, false}, {"AA", 0, 3, false}, {"AO", 2, 4, false}, {"OW", 3, 4, true},
    {"UH", 5, 3, false}, {"UW", 6, 4, false}, {"AH", 2, 2, false}, {"ER", 3, 2, false},
    {"AY", 1, 2, true},  {"AW", 1, 3, true},  {"OY", 2, 4, true},
};

// Manners heard as near each other: a stop and its affricate or nasal, a
// fricative and its affricate, the liquids and glides.
bool AreNearManners(Manner a, Manner b) {
  auto pair = [&](Manner x, Manner y) { return (a == x && b == y) || (a == y && b == x); };
  return pair(kStop, kAffricate) || pair(kFricative, kAffricate) || pair(kStop, kNasal) ||
         pair(kLiquid, kGlide);
}

int ConsonantCost(const Consonant& a, const Consonant& b) {
  if (strcmp(a.name, b.name) == 0) return 0;
  int places = std::min(abs(static_cast<int>(a.place) - static_cast<int>(b.place)), 2);
  int manners = a.manner == b.manner ? 0 : AreNearManners(a.manner, b.manner) ? 2 : 4;
  return std::min(10, 2 + (a.voiced != b.voiced ? 1 : 0) + 2 * places + manners);
}

int VowelCost(const Vowel& a, const Vowel& b) {
  if (strcmp(a.name, b.name) == 0) return 0;
  return std::min(10, 2 + abs(a.height - b.height) + abs(a.back - b.back) + (a.glides != b.glides ? 1 : 0));
}

struct CostTables {
  int16_t substitute[kNumCodes][kNumCodes];
  int16_t substituteInOnset[kNumCodes][kNumCodes];   // both before their word's first vowel
  bool isVowel[kNumCodes];
  int16_t drop[kNumCodes];   // dropping or adding the phone

  CostTables() {
    for (int a = 0; a < kNumCodes; ++a) {
      for (int b = 0; b < kNumCodes; ++b) substitute[a][b] = 14;   // a vowel for a consonant
      drop[a] = 7;
    }
    for (const Consonant& a : kConsonants) {
      int ia = PhoneLookup::GetId(a.name) * 2;
      if (strcmp(a.name, "HH") == 0) drop[ia] = kLeastDrop;
      for (const Consonant& b : kConsonants) {
        substitute[ia][PhoneLookup::GetId(b.name) * 2] = static_cast<int16_t>(ConsonantCost(a, b));
      }
    }
    for (const Vowel& a : kVowels) {
      int ia = PhoneLookup::GetId(a.name) * 2;
      drop[ia] = 10;
      drop[ia + 1] = 15;
      for (const Vowel& b : kVowels) {
        int ib = PhoneLookup::GetId(b.name) * 2;
        int cost = VowelCost(a, b);
        substitute[ia][ib] = static_cast<int16_t>(cost);
        substitute[ia + 1][ib + 1] = static_cast<int16_t>(cost * 3 / 2);
        substitute[ia][ib + 1] = substitute[ia + 1][ib] = static_cast<int16_t>(cost == 0 ? 2 : cost * 3 / 2 + 2);
      }
    }
    for (int a = 0; a < kNumCodes; ++a) {
      isVowel[a] = PhoneLookup::IsVowel(a / 2);
      for (int b = 0; b < kNumCodes; ++b) {
        substituteInOnset[a][b] = static_cast<int16_t>(substitute[a][b] * kOnsetShare / 3);
      }
    }
  }
};

const CostTables& Costs() {
  static const CostTables tables;
  return tables;
}

// Letters and apostrophes, not a lone letter: "b.", "b's" and "b" are the
// letter's name, not a word to sing in its place.
bool IsPlainWord(const std::string& name) {
  if (name.size() < 2) return name == "a" || name == "i";
  return std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '\''; }) &&
         name[1] != '\'';
}

uint8_t CodeOf(const Symbol* phone) {
  return static_cast<uint8_t>(phone->phoneId * 2 + (phone->IsVowel() && phone->accent != 0 ? 1 : 0));
}

int OnsetLength(const uint8_t* codes, int length) {
  const CostTables& costs = Costs();
  int onset = 0;
  while (onset < length && !costs.isVowel[codes[onset]]) ++onset;
  return onset;
}

// The weighted edit distance of two code strings whose onsets (consonants
// before the first vowel) are given, or a value above limit as soon as every
// way through has passed it.
int PhoneDistance(const uint8_t* a, int lengthA, int onsetA, const uint8_t* b, int lengthB, int onsetB, int limit) {
  const CostTables& costs = Costs();
  int rows[2][kLongest + 1];
  int* previous = rows[0];
  int* current = rows[1];
  previous[0] = 0;
  for (int j = 1; j <= lengthB; ++j) previous[j] = previous[j - 1] + costs.drop[b[j - 1]];
  for (int i = 1; i <= lengthA; ++i) {
    int dropA = costs.drop[a[i - 1]];
    current[0] = previous[0] + dropA;
    int best = current[0];
    const int16_t* substituteRow = costs.substitute[a[i - 1]];
    const int16_t* onsetRow = costs.substituteInOnset[a[i - 1]];
    for (int j = 1; j <= lengthB; ++j) {
      int substitute = i <= onsetA && j <= onsetB ? onsetRow[b[j - 1]] : substituteRow[b[j - 1]];
      int cost = std::min({previous[j - 1] + substitute, previous[j] + dropA,
                           current[j - 1] + costs.drop[b[j - 1]]});
      current[j] = cost;
      best = std::min(best, cost);
    }
    if (best > limit) return limit + 1;
    std::swap(previous, current);
  }
  return previous[lengthB];
}

int RhythmCost(int syllablesA, uint32_t stressA, int syllablesB, uint32_t stressB) {
  if (syllablesA != syllablesB) return 4 * abs(syllablesA - syllablesB);
  return stressA == stressB ? 0 : 4;
}

uint32_t StressBits(const Word* word) {
  std::string rhythm = WordRhythm::Of(word);
  uint32_t bits = 0;
  for (size_t i = 0; i < rhythm.size() && i < 32; ++i) {
    if (rhythm[i] == '+') bits |= 1u << i;
  }
  return bits;
}

std::vector<uint8_t> CodesOf(const Word* word) {
  std::vector<uint8_t> codes;
  for (int i = 0; i < word->numSymbols && i < kLongest; ++i) codes.push_back(CodeOf(word->symbols[i]));
  return codes;
}

}  // namespace

// The dictionary keeps a word's pronunciations together (READ, READ(1)),
// so an entry shares the name of the one before it or starts a new one.
SoundAlikes::SoundAlikes(RhymeDictionary& dictionary_, const WordFrequencies& frequencies_)
    : dictionary(dictionary_), frequencies(frequencies_) {
  entries.reserve(static_cast<size_t>(dictionary.words.count));
  std::string previousName;
  for (int w = 0; w < dictionary.words.count; ++w) {
    const Word* word = dictionary.words[w];
    Entry entry;
    entry.firstPhone = static_cast<uint32_t>(phones.size());
    entry.numPhones = static_cast<uint8_t>(std::min(word->numSymbols, kLongest));
    entry.numSyllables = static_cast<uint8_t>(std::min(word->numSyllables, 255));
    std::string name = WordRhythm::PlainName(word);
    entry.listable = IsPlainWord(name);
    entry.stressBits = StressBits(word);
    entry.name = w > 0 && name == previousName ? entries.back().name : w;
    unsigned count = entry.listable ? frequencies.GetCount(name.c_str()) : 0;
    entry.count = count >= WordFrequencies::kFamiliarCount ? count : 0;
    for (int i = 0; i < entry.numPhones; ++i) phones.push_back(CodeOf(word->symbols[i]));
    entry.onset = static_cast<uint8_t>(OnsetLength(&phones[entry.firstPhone], entry.numPhones));
    entries.push_back(entry);
    previousName.swap(name);
  }
}

int SoundAlikes::Distance(const Word* a, const Word* b) {
  std::vector<uint8_t> codesA = CodesOf(a);
  std::vector<uint8_t> codesB = CodesOf(b);
  int lengthA = static_cast<int>(codesA.size()), lengthB = static_cast<int>(codesB.size());
  return PhoneDistance(codesA.data(), lengthA, OnsetLength(codesA.data(), lengthA), codesB.data(), lengthB,
                       OnsetLength(codesB.data(), lengthB), 1 << 20) +
         RhythmCost(a->numSyllables, StressBits(a), b->numSyllables, StressBits(b));
}

namespace {

// A pronunciation of the word looked for, read once.
struct Query {
  std::vector<uint8_t> codes;
  int onset;
  int numSyllables;
  uint32_t stressBits;
};

// Keeps the kMaxListed closest, ties kept: once there are twice as many,
// the limit drops to the distance of the kMaxListed-th and what lies
// beyond goes.
int TightenLimit(std::vector<SoundAlikes::Match>& found, int limit) {
  if (found.size() < 2 * static_cast<size_t>(SoundAlikes::kMaxListed)) return limit;
  std::vector<int> distances;
  for (const SoundAlikes::Match& match : found) distances.push_back(match.distance);
  std::nth_element(distances.begin(), distances.begin() + (SoundAlikes::kMaxListed - 1), distances.end());
  int tighter = distances[static_cast<size_t>(SoundAlikes::kMaxListed - 1)];
  found.erase(std::remove_if(found.begin(), found.end(),
                             [&](const SoundAlikes::Match& match) { return match.distance > tighter; }),
              found.end());
  return tighter;
}

}  // namespace

// The dictionary keeps a name's pronunciations together, so one pass in its
// order meets each name's entries one after another and keeps the closest;
// the word's own name is met first at its first entry.
std::vector<SoundAlikes::Match> SoundAlikes::Find(const std::string& text) {
  std::vector<Word*> own = WordRhythm::Pronunciations(dictionary, text);
  std::vector<Query> queries;
  for (const Word* word : own) {
    std::vector<uint8_t> codes = CodesOf(word);
    int onset = OnsetLength(codes.data(), static_cast<int>(codes.size()));
    queries.push_back({codes, onset, word->numSyllables, StressBits(word)});
  }
  std::vector<Match> found;
  int limit = kMaxDistance;
  int ownName = -1;
  for (size_t w = 0; w < entries.size(); ++w) {
    const Entry& entry = entries[w];
    const Word* word = dictionary.words[static_cast<int>(w)];
    if (!own.empty() && word == own[0]) ownName = entry.name;
    if (!entry.listable || entry.name == ownName) continue;
    int rare = entry.count == 0 && frequencies.WasFileRead() ? kRarePenalty : 0;
    int closest = limit + 1;
    for (const Query& query : queries) {
      int length = static_cast<int>(query.codes.size());
      int beside = RhythmCost(query.numSyllables, query.stressBits, entry.numSyllables, entry.stressBits) + rare;
      // Each syllable more or fewer costs at least a dropped vowel, each
      // phone more or fewer at least a dropped HH.
      int syllables = abs(entry.numSyllables - query.numSyllables);
      int others = std::max(abs(entry.numPhones - length) - syllables, 0);
      if (beside + 10 * syllables + kLeastDrop * others > limit) continue;
      closest = std::min(closest, PhoneDistance(query.codes.data(), length, query.onset, &phones[entry.firstPhone],
                                                entry.numPhones, entry.onset, limit - beside) + beside);
    }
    if (closest > limit) continue;
    Match match{word, closest, static_cast<int>(w)};
    if (!found.empty() && entries[static_cast<size_t>(found.back().entry)].name == entry.name) {
      if (closest < found.back().distance) found.back() = match;
    } else {
      found.push_back(match);
      limit = TightenLimit(found, limit);
    }
  }
  std::sort(found.begin(), found.end(), [&](const Match& a, const Match& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    unsigned countA = entries[static_cast<size_t>(a.entry)].count, countB = entries[static_cast<size_t>(b.entry)].count;
    if (countA != countB) return countA > countB;
    return a.entry < b.entry;
  });
  if (found.size() > static_cast<size_t>(kMaxListed)) found.resize(static_cast<size_t>(kMaxListed));
  return found;
}

std::string SoundAlikes::GetListingText(const std::string& word) {
  std::vector<Word*> own = WordRhythm::Pronunciations(dictionary, word);
  std::string rhythm = own.empty() ? std::string() : WordRhythm::Of(own[0]);
  std::vector<RhythmListing::Entry> listed;
  for (const Match& match : Find(word)) {
    listed.push_back({WordRhythm::PlainName(match.word), {WordRhythm::Of(match.word)}});
  }
  std::string heading = RhythmListing::Heading("Sounds like", WordRhythm::LowerCase(word), rhythm);
  return RhythmListing::Format(heading, rhythm, listed,
                               "no sound-alikes found");
}
