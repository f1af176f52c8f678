// NearRhymes: words that rhyme less than perfectly, in tiers from the closest
// on. All tiers compare rhyming parts read with the vowels before R merged
// (RhymeTail), stress ignored. For TIME (AY M):
//   merged R      the same merged part, not the same phones: HEAR and NEAR
//   family        the same part up to its last vowel, each final consonant
//                 exchanged within its family: TIME and LINE (M / N)
//   added/dropped a final consonant added or dropped: TIME and TIMES, DAY and
//                 DATE
//   assonance     the same vowels from the stressed one on: TIME and LIGHT
// A word goes to the first tier it meets; only familiar words are listed.
#ifndef TAVLEN_RHYME_NEARRHYMES_H
#define TAVLEN_RHYME_NEARRHYMES_H

#include <string>
#include <vector>

#include "rhyme/List.h"
#include "rhyme/RhymeDictionary.h"
#include "rhyme/WordFrequencies.h"

class NearRhymes {
public:
  enum Tier { kMergedR, kFamily, kAddedOrDropped, kAssonance, kNumTiers, kNoTier = kNumTiers };
  static constexpr int kMaxPerTier = 60;

  struct Section {
    Tier tier;
    std::vector<std::string> words;   // lower case, without alternate markers
  };

  // The heading line of a tier's section (without its line feed).
  static const char* GetHeading(Tier tier);
  // The first tier in which candidate is a near rhyme of word, or kNoTier
  // (for a perfect rhyme too: its merged parts are equal, so kMergedR).
  static Tier GetTier(const Word* word, const Word* candidate);
  // Each tier's familiar words by falling count (ties in dictionary order),
  // at most kMaxPerTier, leaving out every word of perfect (alternate markers
  // ignored) and of an earlier tier. Tiers without words are left out.
  static std::vector<Section> Find(RhymeDictionary& dictionary, const WordFrequencies& frequencies,
                                   const Word* word, const List<Word*>& perfect);
};

#endif
