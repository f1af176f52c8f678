// WordRhythm: a word's syllable count and stress pattern, as the stress
// marks write them: + for a syllable with primary or secondary stress, -
// otherwise, and + for any one-syllable word.
//   HAPPY  HH AE1 P IY0            +-
//   UNDERSTAND  AH2 N D ER0 S T AE1 N D   +-+
//   THE  DH AH0                    +
// A word with several pronunciations (READ, READ(1)) has each one's rhythm.
#ifndef TAVLEN_RHYME_WORDRHYTHM_H
#define TAVLEN_RHYME_WORDRHYTHM_H

#include <string>
#include <vector>

#include "rhyme/RhymeDictionary.h"

class WordRhythm {
public:
  static std::string Of(const Word* word);
  // The entries of name: name itself, then name(1), name(2) ... while the
  // dictionary has them; empty when name is no entry.
  static std::vector<Word*> Pronunciations(RhymeDictionary& dictionary, const std::string& name);
  // The distinct rhythms of those entries, first pronunciation first.
  static std::vector<std::string> AllOf(RhymeDictionary& dictionary, const std::string& name);
  // The entry's name without an alternate marker, lower case: "READ(1)" -> "read".
  static std::string PlainName(const Word* word);
  // ASCII letters in lower case, as the listings write words.
  static std::string LowerCase(std::string text);
};

#endif
