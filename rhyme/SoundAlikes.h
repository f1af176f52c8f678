// SoundAlikes: words whose whole pronunciation is close to a word's, for a
// writer who wants the new word to sound like the old one ("beat" -> "eat",
// "heat", "bead", "beep"), not only to rhyme with it.
//
// Closeness is a weighted phoneme edit distance, in tenths of a full
// substitution:
// - consonants cost less the more features they share: a voicing pair such
//   as T / D costs 3, the same manner at a near place (S / SH) or the same
//   place with a near manner (B / M) about 4, unrelated ones 10;
// - vowels cost by their distance in the vowel chart: IY / IH 4, IY / AA 10;
// - a substitution or a dropped vowel weighs half again as much when a
//   stressed vowel is involved, and a vowel whose stress alone differs costs 2;
// - a consonant exchanged before the word's first vowel costs two thirds:
//   the rest of the word, its rhyme included, stays ("beat", "heat");
// - dropping or adding a consonant costs 7 (HH 4), a vowel 10;
// - the rhythm counts beside the phones: 4 for each syllable more or fewer,
//   4 for a different stress pattern of the same length.
// A word that is not familiar (WordFrequencies) counts as kRarePenalty
// farther: a writer sings "eat" for "beat" before the surname "beede".
// Phone classes and features are the usual articulatory ones (place,
// manner, voicing; height and backness), not fitted to any word list.
#ifndef TAVLEN_RHYME_SOUNDALIKES_H
#define TAVLEN_RHYME_SOUNDALIKES_H

#include <cstdint>
#include <string>
#include <vector>

#include "rhyme/RhymeDictionary.h"
#include "rhyme/WordFrequencies.h"

class SoundAlikes {
public:
  static constexpr int kMaxListed = 300;
  // Farther than this (three unrelated substitutions and a little) is no
  // longer "sounds like".
  static constexpr int kMaxDistance = 35;
  static constexpr int kRarePenalty = 10;

  struct Match {
    const Word* word;   // the closest pronunciation of the listed name
    int distance;
    int entry;          // its index in the dictionary's words
  };

  // Reads every entry's phones into one compact array, with what the
  // listing needs of its name; both must outlive the finder and stay
  // unchanged.
  SoundAlikes(RhymeDictionary& dictionary, const WordFrequencies& frequencies);

  // The distance between two pronunciations, rhythm included.
  static int Distance(const Word* a, const Word* b);
  // At most kMaxListed names within kMaxDistance of some pronunciation of
  // word (kRarePenalty added for a rare one), one match per name (its
  // closest), the word itself and names that are no plain word ("b.")
  // left out: the closest first, familiar before rare at equal distance (by
  // falling count), then dictionary order.
  std::vector<Match> Find(const std::string& word);
  // What the pane shows and `tavlen-dict sounds-like` prints: the heading
  // "Sounds like WORD (RHYTHM):" and the sections of RhythmListing, or
  // "no sound-alikes found" (also for a word the dictionary lacks).
  std::string GetListingText(const std::string& word);

private:
  struct Entry {
    uint32_t firstPhone;   // in phones
    uint8_t numPhones;
    uint8_t numSyllables;
    uint8_t onset;         // phones before the first vowel
    bool listable;         // a plain word, not "b." (see Find)
    uint32_t stressBits;   // bit i set: syllable i stressed
    int32_t name;          // index of the name's first entry: READ for READ(1)
    unsigned count;        // WordFrequencies count when familiar, else 0
  };

  RhymeDictionary& dictionary;
  const WordFrequencies& frequencies;
  std::vector<uint8_t> phones;   // every entry's phone codes, one after another
  std::vector<Entry> entries;    // parallel to dictionary.words
};

#endif
