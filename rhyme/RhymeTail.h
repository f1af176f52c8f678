// RhymeTail: the rhyming part of an entry (its phones from accentInd on) read
// with the vowels the dictionary splits before R merged. The dictionary writes
// HEAR  HH IY1 R  but NEAR  N IH1 R, POOR  P UW1 R  but SURE  SH UH1 R, and
// FIRE  F AY1 ER0  beside DIRE  D AY1 R; read merged, each pair rhymes.
#ifndef TAVLEN_RHYME_RHYMETAIL_H
#define TAVLEN_RHYME_RHYMETAIL_H

#include <vector>

#include "rhyme/Word.h"

class RhymeTail {
public:
  // Phone i of word (0..numSymbols-1) as the merged reading has it: IH and UH
  // before R read as IY and UW, an unstressed ER after AY or AW reads as R.
  static int GetMergedPhoneId(const Word* word, int i);
  // The word's rhyming part in the merged reading, replacing ids' content.
  static void GetMergedPhones(const Word* word, std::vector<int>& ids);
  // A hash of the vowels of the merged rhyming part, in order (FIRE AY R:
  // AY; TIMER AY M ER: AY ER): words whose keys differ have different vowels.
  static unsigned GetMergedVowelKey(const Word* word);
  // Perfect rhyme on the merged reading: same length, same merged phones,
  // stress ignored (HEAR and NEAR, POOR and SURE, FIRE and DIRE). An entry
  // without phones rhymes only with itself.
  static bool DoesRhymeMerged(const Word* a, const Word* b);
};

#endif
