#include "rhyme/RhymeTail.h"

#include "rhyme/PhoneLookup.h"

namespace {

// Vowels the dictionary writes two ways before R, and the form both are read
// as. Found by listing every stressed vowel before R in 0.7a with its most
// frequent words: HEAR, HERE, EAR (IY R) against NEAR, FEAR, YEAR, CLEAR
// (IH R); POOR (UW R) against SURE, TOUR, CURE (UH R). EY R and OW R were left
// apart: their words are compounds with a syllable break before the R
// (PAYROLL, PLAYWRIGHT, SHOWROOM), which merging would pair with AIR and ORE
// words.
const struct {
  const char* written;
  const char* read;
} kVowelsBeforeR[] = {{"IH", "IY"}, {"UH", "UW"}};

// Diphthongs after which the dictionary writes an unstressed ER where it also
// writes R: FIRE AY1 ER0 and FIRE(1) AY1 R, OUR AW1 ER0 and OUR(1) AW1 R, while
// DIRE and TOWER have only one of the two. OY ER (LAWYER) and EY ER (PLAYER)
// are said as two syllables and stay apart.
const char* const kDiphthongsBeforeEr[] = {"AY", "AW"};

struct MergeTable {
  int beforeR[kNumPhones];   // the id a vowel reads as when an R follows it
  bool erAfter[kNumPhones];  // an unstressed ER after this vowel reads as R
  int r;
  int er;

  MergeTable() : beforeR(), erAfter(), r(PhoneLookup::GetId("R")), er(PhoneLookup::GetId("ER")) {
    for (int id = 0; id < kNumPhones; ++id) beforeR[id] = id;
    for (const auto& pair : kVowelsBeforeR) beforeR[PhoneLookup::GetId(pair.written)] = PhoneLookup::GetId(pair.read);
    for (const char* name : kDiphthongsBeforeEr) erAfter[PhoneLookup::GetId(name)] = true;
  }
};

const MergeTable& Merges() {
  static const MergeTable table;
  return table;
}

}  // namespace

int RhymeTail::GetMergedPhoneId(const Word* word, int i) {
  const MergeTable& merges = Merges();
  const Symbol* phone = word->symbols[i];
  int id = phone->phoneId;
  if (id == merges.er && phone->accent == 0 && i > 0 && merges.erAfter[word->symbols[i - 1]->phoneId]) {
    return merges.r;
  }
  if (i + 1 < word->numSymbols && word->symbols[i + 1]->phoneId == merges.r) return merges.beforeR[id];
  return id;
}

void RhymeTail::GetMergedPhones(const Word* word, std::vector<int>& ids) {
  ids.clear();
  for (int i = word->accentInd; i < word->numSymbols; ++i) ids.push_back(GetMergedPhoneId(word, i));
}

unsigned RhymeTail::GetMergedVowelKey(const Word* word) {
  unsigned key = 2166136261u;   // FNV-1a over the vowel ids
  for (int i = word->accentInd; i < word->numSymbols; ++i) {
    int id = GetMergedPhoneId(word, i);
    if (PhoneLookup::IsVowel(id)) key = (key ^ static_cast<unsigned>(id + 1)) * 16777619u;
  }
  return key;
}

bool RhymeTail::DoesRhymeMerged(const Word* a, const Word* b) {
  if (a == nullptr || b == nullptr) return false;
  int tail = a->numSymbols - a->accentInd;
  if (tail != b->numSymbols - b->accentInd) return false;
  if (tail <= 0) return a == b;
  for (int k = 0; k < tail; ++k) {
    if (GetMergedPhoneId(a, a->accentInd + k) != GetMergedPhoneId(b, b->accentInd + k)) return false;
  }
  return true;
}
