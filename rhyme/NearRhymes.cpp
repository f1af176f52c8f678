#include "rhyme/NearRhymes.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "rhyme/PhoneLookup.h"
#include "rhyme/RhymeTail.h"

namespace {

// Consonant families whose members stand in for each other at the end of a
// rhyme, after the families songwriting manuals teach: the stops, voiced and
// voiceless; the fricatives with the affricates CH and JH (whose release is a
// fricative); the nasals. L, R, W, Y and HH belong to none.
const char* const kStops[] = {"P", "B", "T", "D", "K", "G"};
const char* const kFricatives[] = {"F", "V", "TH", "DH", "S", "Z", "SH", "ZH", "CH", "JH"};
const char* const kNasals[] = {"M", "N", "NG"};

struct FamilyTable {
  int family[kNumPhones];   // 0 for none
  FamilyTable() : family() {
    for (const char* name : kStops) family[PhoneLookup::GetId(name)] = 1;
    for (const char* name : kFricatives) family[PhoneLookup::GetId(name)] = 2;
    for (const char* name : kNasals) family[PhoneLookup::GetId(name)] = 3;
  }
};

const FamilyTable& Families() {
  static const FamilyTable table;
  return table;
}

// Words whose subtitle counts say nothing of how familiar they are, left out
// of near rhymes (perfect rhymes list them as they list every entry). The
// corpus splits words at apostrophes, so the pieces of contractions count
// as words (don't -> don + t, we're -> we + re): these pieces are the
// endings and n't-stems of English contractions. Single letters other than
// A and I are letter names in the dictionary (T reads TEE), and their counts
// are mostly such pieces (s, t, d, m) and initials.
const char* const kContractionPieces[] = {
    "ll", "re", "ve", "don", "didn", "doesn", "isn", "wasn", "aren", "weren", "couldn",
    "wouldn", "shouldn", "hasn", "hadn", "mustn", "needn", "ain",
};

bool CountsOnlyAsAPiece(const std::string& shown) {
  if (shown.size() == 1) return shown != "a" && shown != "i";
  for (const char* piece : kContractionPieces) {
    if (shown == piece) return true;
  }
  return false;
}

bool IsVowelId(int id) { return PhoneList[id].phoneClass == 0; }

// A rhyming part in the merged reading, with what the tiers look at.
struct Tail {
  std::vector<int> phones;
  std::vector<int> vowels;
  int lastVowel = -1;

  void Read(const Word* word) {
    RhymeTail::GetMergedPhones(word, phones);
    vowels.clear();
    lastVowel = -1;
    for (size_t i = 0; i < phones.size(); ++i) {
      if (!IsVowelId(phones[i])) continue;
      vowels.push_back(phones[i]);
      lastVowel = static_cast<int>(i);
    }
  }
};

// Same part up to the last vowel; after it, consonants of the same family.
bool IsFamilyRhyme(const Tail& a, const Tail& b) {
  if (a.phones.size() != b.phones.size() || a.lastVowel != b.lastVowel || a.lastVowel < 0) return false;
  size_t codaStart = static_cast<size_t>(a.lastVowel) + 1;
  if (codaStart == a.phones.size()) return false;
  if (!std::equal(a.phones.begin(), a.phones.begin() + static_cast<long>(codaStart), b.phones.begin())) return false;
  const FamilyTable& families = Families();
  for (size_t i = codaStart; i < a.phones.size(); ++i) {
    int x = a.phones[i];
    int y = b.phones[i];
    if (x != y && (families.family[x] == 0 || families.family[x] != families.family[y])) return false;
  }
  return true;
}

// The longer is the shorter plus one final consonant.
bool IsAddedOrDropped(const Tail& a, const Tail& b) {
  const Tail& shorter = a.phones.size() < b.phones.size() ? a : b;
  const Tail& longer = a.phones.size() < b.phones.size() ? b : a;
  if (longer.phones.size() != shorter.phones.size() + 1 || shorter.phones.empty()) return false;
  return !IsVowelId(longer.phones.back()) &&
         std::equal(shorter.phones.begin(), shorter.phones.end(), longer.phones.begin());
}

NearRhymes::Tier Classify(const Tail& a, const Tail& b) {
  if (a.phones.empty() || b.phones.empty()) return NearRhymes::kNoTier;
  if (a.phones == b.phones) return NearRhymes::kMergedR;
  if (IsFamilyRhyme(a, b)) return NearRhymes::kFamily;
  if (IsAddedOrDropped(a, b)) return NearRhymes::kAddedOrDropped;
  if (!a.vowels.empty() && a.vowels == b.vowels) return NearRhymes::kAssonance;
  return NearRhymes::kNoTier;
}

// The name as a near-rhyme section shows it: lower case, no alternate marker.
std::string ShownName(const char* name) {
  std::string shown = name;
  size_t open = shown.rfind('(');
  if (open != std::string::npos && open > 0 && shown.back() == ')') shown.erase(open);
  for (char& c : shown) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return shown;
}

}  // namespace

const char* NearRhymes::GetHeading(Tier tier) {
  switch (tier) {
    case kMergedR: return "Near rhymes, vowels before R merged:";
    case kFamily: return "Near rhymes, final consonant of the same family:";
    case kAddedOrDropped: return "Near rhymes, final consonant added or dropped:";
    case kAssonance: return "Near rhymes, same vowels:";
    default: return "";
  }
}

NearRhymes::Tier NearRhymes::GetTier(const Word* word, const Word* candidate) {
  if (word == nullptr || candidate == nullptr) return kNoTier;
  Tail a;
  Tail b;
  a.Read(word);
  b.Read(candidate);
  return Classify(a, b);
}

std::vector<NearRhymes::Section> NearRhymes::Find(RhymeDictionary& dictionary, const WordFrequencies& frequencies,
                                                  const Word* word, const List<Word*>& perfect) {
  std::vector<Section> sections;
  if (word == nullptr || word->numSymbols - word->accentInd <= 0) return sections;
  Tail query;
  query.Read(word);

  std::unordered_set<std::string> listed;
  for (int i = 0; i < perfect.count; ++i) {
    if (perfect.items[i] != nullptr) listed.insert(ShownName(perfect.items[i]->name));
  }

  struct Found {
    Tier tier;
    unsigned count;
    int index;
  };
  std::unordered_map<std::string, Found> found;
  Tail candidate;
  // Every tier keeps the vowels (the others add or exchange consonants):
  // most entries end here.
  const unsigned* vowelKeys = dictionary.GetMergedVowelKeys();
  const unsigned vowelKey = RhymeTail::GetMergedVowelKey(word);
  for (int i = 0; i < dictionary.words.count; ++i) {
    if (vowelKeys[i] != vowelKey) continue;
    const Word* other = dictionary.words.items[i];
    candidate.Read(other);
    Tier tier = Classify(query, candidate);
    if (tier == kNoTier) continue;
    unsigned count = frequencies.GetCount(other->name);
    if (count < WordFrequencies::kFamiliarCount) continue;
    std::string name = ShownName(other->name);
    if (listed.count(name) != 0 || CountsOnlyAsAPiece(name)) continue;
    auto at = found.find(name);
    if (at == found.end()) {
      found.emplace(name, Found{tier, count, i});
    } else if (tier < at->second.tier) {
      at->second.tier = tier;
    }
  }

  std::vector<std::pair<const std::string*, const Found*>> byTier[kNumTiers];
  for (const auto& entry : found) byTier[entry.second.tier].emplace_back(&entry.first, &entry.second);
  for (int t = 0; t < kNumTiers; ++t) {
    auto& words = byTier[t];
    if (words.empty()) continue;
    std::sort(words.begin(), words.end(), [](const auto& x, const auto& y) {
      return x.second->count != y.second->count ? x.second->count > y.second->count
                                                : x.second->index < y.second->index;
    });
    Section section{static_cast<Tier>(t), {}};
    for (size_t k = 0; k < words.size() && k < static_cast<size_t>(kMaxPerTier); ++k) {
      section.words.push_back(*words[k].first);
    }
    sections.push_back(std::move(section));
  }
  return sections;
}
