// RhymeListing: the steps GetRhymesPaneText takes for its options. With
// Common Words First each syllable group lists its familiar words first, by
// falling count, then the others in dictionary order. With Near Rhymes the
// near-rhyme sections follow the groups, each written like a group:
//   Near rhymes, vowels before R merged:
//   year, near, fear
//   (empty line)
#ifndef TAVLEN_RHYME_RHYMELISTING_H
#define TAVLEN_RHYME_RHYMELISTING_H

#include <string>

#include "rhyme/List.h"
#include "rhyme/RhymeDictionary.h"
#include "rhyme/WordFrequencies.h"

class RhymeListing {
public:
  // Marks, one per byte of a pane text.
  static constexpr char kPlainMark = '.';
  static constexpr char kUnfamiliarMark = 'u';   // a byte of a word that is not familiar

  // Reorders rhymes so that, grouped by syllables as the listing groups them
  // (stably), every group has its familiar words first by falling count.
  static void PutFamiliarFirst(List<Word*>& rhymes, const WordFrequencies& frequencies);
  // The near-rhyme sections of word, leaving out what perfect lists.
  static std::string FormatNearRhymes(RhymeDictionary& dictionary, const WordFrequencies& frequencies,
                                      const Word* word, const List<Word*>& perfect);
  // Marks the bytes of every listed word that is not familiar; nothing when
  // the frequency file could not be read.
  static void MarkUnfamiliarWords(const char* text, const WordFrequencies& frequencies, std::string& marks);
};

#endif
