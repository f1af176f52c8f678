// RhymeListing: the text a rhyme pane shows for a selection, built in one
// place for the program and for tavlen-dict. Without options it is the
// perfect rhymes grouped by syllables (GetFormattedRhymesListing). With
// commonWordsFirst each group lists its familiar words first, by falling
// count, then the others in dictionary order. With nearRhymes the near-rhyme
// sections follow the groups, each written like a group:
//   Near rhymes, vowels before R merged:
//   near, year, fear
//   (empty line)
#ifndef TAVLEN_RHYME_RHYMELISTING_H
#define TAVLEN_RHYME_RHYMELISTING_H

#include <string>

#include "rhyme/RhymeDictionary.h"
#include "rhyme/WordFrequencies.h"

class RhymeListing {
public:
  struct Options {
    bool commonWordsFirst = false;
    bool nearRhymes = false;
  };
  // Marks, one per byte of the pane text.
  static const char kPlainMark = '.';
  static const char kUnfamiliarMark = 'u';   // a byte of a word that is not familiar

  RhymeListing(RhymeDictionary& words, const WordFrequencies& counts)
      : dictionary(words), frequencies(counts) {}

  // The pane text for the selected text, looked up exactly as it stands:
  // "no rhymes found\n" when it is no dictionary word. malloc'd; the caller
  // frees it. When marks is given it receives one mark per byte of the text:
  // with commonWordsFirst and a frequency file, the bytes of every word that
  // is not familiar are kUnfamiliarMark, all others kPlainMark.
  char* GetPaneText(const char* selection, Options options, std::string* marks = nullptr);

private:
  void PutFamiliarFirst(List<Word*>& rhymes);
  void MarkUnfamiliarWords(const char* text, std::string& marks);

  RhymeDictionary& dictionary;
  const WordFrequencies& frequencies;
};

#endif
