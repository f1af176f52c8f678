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
  // A line longer than kPiecewiseFrom bytes, far past any sung line (some
  // hundreds of syllables), is fitted to the beat in pieces, each as a line
  // of its own, so that a key in it fits again only the pieces around it.
  // A piece ends after a word its own text picks: about one in four of the
  // words a clause ends with (, ; . ! or ? after it) and one in sixty-four
  // of the others, by a hash of the word and the two words before it; the
  // next piece starts at the next word. "..., little star, how I ..." ends
  // a piece after "star" when the hash of "twinkle little star" picks it,
  // wherever in the line the words stand.
  static constexpr size_t kPiecewiseFrom = 2000;

  // Where the pieces of a long line of length bytes end, in order; the
  // last at length.
  static std::vector<size_t> PieceEnds(const char* line, size_t length);
  // Where an edit of a long line, now at bytes [editFrom, editTo) of it,
  // may have changed the marks: the pieces [*from, *to) around it, whose
  // ends were picked by words and separators the edit did not touch, so
  // they were ends of pieces before the edit too (the end then stood
  // editTo - editFrom - deleted bytes earlier). text is the line's bytes
  // [0, length), or a window of it that starts the line only if
  // startsLine and ends it only if endsLine; false when the pieces reach
  // past a window's edge. Positions are in text.
  static bool PiecesAroundEdit(const char* text, size_t length, bool startsLine, bool endsLine, size_t editFrom,
                               size_t editTo, size_t* from, size_t* to);
  // Appends the syllables of text's bytes [from, to), whole pieces of a
  // long line, as GetLineStress finds them there (positions in text).
  static void AddPiecesStress(RhymeDictionary& dictionary, const char* text, size_t from, size_t to,
                              std::vector<Syllable>& syllables);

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
