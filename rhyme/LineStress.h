// LineStress: which syllables of a line of lyrics carry the beat, and where a
// parody line's beats fall against its original line's.
//
// The syllables are exactly those the syllable counter counts, from the same
// dictionary entry, so a line's pattern has as many marks as its count:
//   "Twinkle, twinkle, little star"  + - + - + - +
//   "Tonight, tonight, in my car"    - + - + - - +
// A syllable's stress is fixed when the dictionary or the word's kind decides
// it (every syllable of a word of two or more syllables, a one-syllable
// content word such as "star") and free when it is a function word whose
// stress bends to the tune ("in", "my"). The marks are the cheapest fit of
// the line to a duple or a triple beat, so even a fixed syllable's mark
// bends where the beat plainly needs it.
//
// A clash: original TWIN-kle (+ -) against parody to-NIGHT (- +) on the same
// syllables, both fixed. A soft clash: the marks differ but one of the two is
// free (original "lit-" + against parody "in" -).
#ifndef TAVLEN_RHYME_LINESTRESS_H
#define TAVLEN_RHYME_LINESTRESS_H

#include <string>
#include <vector>

#include "rhyme/RhymeDictionary.h"

class LineStress {
public:
  static constexpr char kStressed = '+';
  static constexpr char kUnstressed = '-';
  static constexpr char kUnknown = '?';   // a syllable of a word not in the dictionary

  struct Syllable {
    char mark;    // kStressed, kUnstressed or kUnknown
    bool fixed;   // false for a function word's syllable and for an unknown one
    // The characters of the line the syllable is written with, [start, end).
    // Never empty. When the division rules find fewer distinct points in a
    // word than it has syllables, its last syllables share the last span.
    int start;
    int end;
  };

  enum Match { kAgree = 0, kSoftClash = 1, kClash = 2 };

  // The line's syllables, in order; replaces what syllables held.
  static void GetLineStress(RhymeDictionary& dictionary, const char* line, std::vector<Syllable>& syllables);
  // The marks alone, one character per syllable ("+-+-+-+").
  static std::string GetStressMarks(RhymeDictionary& dictionary, const char* line);

  // Whether a word (letters, any case) is a function word: an article,
  // preposition, conjunction, pronoun or auxiliary that takes the beat
  // only as the tune lets it.
  static bool IsFunctionWord(const char* letters);

  // Original syllable against the parody's at the same place. An unknown
  // syllable on either side agrees with anything: there is nothing to show.
  static Match CompareSyllables(const Syllable& original, const Syllable& parody);
  // One Match per syllable of the parody line that has a partner in the
  // original (syllables past the shorter line are not compared); replaces
  // what matches held.
  static void CompareLines(const std::vector<Syllable>& original, const std::vector<Syllable>& parody,
                           std::vector<Match>& matches);
};

#endif
