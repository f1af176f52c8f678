// RhymeScheme: the rhyme scheme of a stanza, its lines labelled by their last
// words. Lines whose last words rhyme share a label; labels are numbered in
// the order of first appearance and written A..Z, AA, AB, ...:
//   The rain came down upon the HILL,     A
//   The river rose beneath the SKY,       B
//   And all the town was dark and STILL,  A
//   Until the morning light came BY.      B
//
// Two last words rhyme when they share a rhyme key. The keys of a word, each
// taken from every pronunciation the dictionary has for it:
// - the word itself: a word rhymes with itself, known or not;
// - its rhyme tail (the rhyming part from the last primary stress), read with
//   the dictionary's split vowels merged (IH/IY and UH/UW before R, AA/AO
//   elsewhere) and the reduced vowels behind the stress (AH0, IH0) as one;
// - its beat tail: the last syllable on, when that syllable carries a beat:
//   it is stressed (TWI-light, AY2: rhymes with NIGHT), or two or more
//   unstressed syllables follow the last stress, the last of which the metre
//   promotes (LIB-er-ty: rhymes with SEE);
// - its eye rhyme: the spelling from the stressed vowel's letters on with the
//   phones behind that vowel (LOVE and MOVE: "ove" and V; OVER and LOVER);
// - for a word the dictionary lacks, the pronunciation of its last known part
//   of three letters or more (far-GLEAMING, INNFIRES), else its spelled rime
//   (the letters from its last vowel on), which matches the spelled rime of
//   any other word.
// A line joins the group of the nearest earlier line it rhymes with.
// The rules were chosen by measurement against hand-labelled verse; the
// benchmark rhyme_scheme_bench prints the figures.
#ifndef TAVLEN_RHYME_RHYMESCHEME_H
#define TAVLEN_RHYME_RHYMESCHEME_H

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rhyme/RhymeDictionary.h"

class RhymeScheme {
public:
  // The label of a blank line: it has no word, rhymes with nothing and
  // breaks no rhyme.
  static constexpr int kBlank = -1;

  // Keeps a reference to the dictionary, which must outlive the labeller.
  explicit RhymeScheme(RhymeDictionary& dictionary);

  // Labels one stanza from the text of its lines: labels[i] becomes line i's
  // group, 0 for the first line's group and each new group the next number;
  // kBlank for a line of nothing but blanks. A line without a word (only
  // punctuation) gets a group of its own.
  void LabelStanza(const std::vector<std::string_view>& lines, std::vector<int>& labels);
  // The same from each line's last word (empty for a blank line).
  void LabelLastWords(const std::vector<std::string_view>& words, std::vector<int>& labels);

  // A caller that labels the same lines again and again reads each line
  // once into a number and labels the numbers, which costs no reading of
  // words: ReadLine gives kBlankLine for a blank line, and for any other a
  // number that LabelNumberedLines reads as LabelStanza reads the line.
  // The numbers hold until ForgetWordsWhenTooMany says it forgot them.
  static constexpr int kBlankLine = -1;
  int ReadLine(std::string_view line);
  void LabelNumberedLines(const int* lines, size_t count, std::vector<int>& labels);
  // Words typed and abandoned pile up over a long session: past a limit the
  // labeller forgets them all and starts afresh. True when it did so, and
  // every number ReadLine gave before means nothing since.
  bool ForgetWordsWhenTooMany();
  // What labelling reads of a numbered line (not kBlankLine): the numbers of
  // the keys it is found by and of those it looks for; and how many keys
  // have numbers so far (each below that count).
  const std::vector<int>& PublishedKeys(int line) const { return words[static_cast<size_t>(line)].published; }
  const std::vector<int>& ProbedKeys(int line) const { return words[static_cast<size_t>(line)].probed; }
  size_t KeyCount() const { return numberByKey.size(); }
  // How many numbers ReadLine gave so far (each below that count).
  size_t WordCount() const { return words.size(); }

  // The line's last word: the last run of letters, digits and apostrophes
  // (bytes above 127 count as letters); empty when there is none. A hyphen
  // ends a word, so a hyphenated word gives its last part.
  static std::string_view GetLastWord(std::string_view line);
  // True when the line holds nothing but spaces and tabs (or nothing).
  static bool IsBlankLine(std::string_view line);
  // The letters of a label: 0 "A", 25 "Z", 26 "AA", 27 "AB", 702 "AAA";
  // empty for kBlank.
  static std::string GetLabelName(int label);
  // broken[i] becomes true when the original pairs line i with a line j (the
  // same label) and the parody's lines i and j have different labels. A
  // blank line on either side is not judged, nor is anything past the
  // shorter of the two.
  static void GetBrokenRhymes(const std::vector<int>& original, const std::vector<int>& parody,
                              std::vector<bool>& broken);
  // The same judgement a group at a time, so that a caller can mark only
  // the lines it shows: per group of the original (its label), the parody
  // label all its judged lines have, or kMixedGroup. The lines judged are
  // the first count of both. Only whether labels are equal counts, so any
  // numbers that tell the groups apart will do for labels.
  static constexpr int kMixedGroup = -3;
  static void GetGroupParodyLabels(const std::vector<int>& original, const std::vector<int>& parody,
                                   size_t count, std::vector<int>& groupLabels);
  // Whether a line with these labels is broken, by GetGroupParodyLabels.
  static bool IsBrokenLine(const std::vector<int>& groupLabels, int original, int parody) {
    return original != kBlank && parody != kBlank && static_cast<size_t>(original) < groupLabels.size() &&
           groupLabels[static_cast<size_t>(original)] == kMixedGroup;
  }

private:
  // What a word offers for matching, each key by its number: keys it is
  // found by (published) and keys it looks for (probed). They differ only
  // for the spelled rime, which a known word offers to unknown words but
  // not to other known ones.
  struct WordKeys {
    std::vector<int> published;
    std::vector<int> probed;
  };

  // The number of a word (its keys are words[number]); the line without a
  // word is number kNoWord, a group of its own.
  static constexpr int kNoWord = 0;
  int GetWordNumber(std::string_view word);
  WordKeys MakeKeys(const std::string& word);
  int GetKeyNumber(const std::string& key);
  void AddPronunciationKeys(const Word* entry, const std::string& spelling, WordKeys& keys);
  // Every entry of the name (WORD, WORD(1), ...) into entries.
  void GetPronunciations(const std::string& name, std::vector<const Word*>& entries);
  void ForgetWords();

  RhymeDictionary& dictionary;
  std::unordered_map<std::string, int> numberByWord;   // by the word as written
  std::vector<WordKeys> words;                         // by number
  std::unordered_map<std::string, int> numberByKey;
  // Scratch of the labelling, by key number: the last line that published
  // the key, valid where keyRound holds the current round.
  std::vector<int> lastLineWithKey;
  std::vector<unsigned> keyRound;
  unsigned round = 0;
};

#endif
