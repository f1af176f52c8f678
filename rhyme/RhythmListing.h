// RhythmListing: the text the synonym and sound-alike finders list, the same
// for the pane and for tavlen-dict. A heading, the words that keep the
// word's rhythm, then the others grouped by syllables as the rhyme listing
// groups them; each section's words joined by ", " and followed by an empty
// line, sections without words left out:
//   Synonyms of happy (+-):
//   Same rhythm:
//   glad, cheerful
//   (empty line)
//   1 syllable:
//   glad
//   (empty line)
#ifndef TAVLEN_RHYME_RHYTHMLISTING_H
#define TAVLEN_RHYME_RHYTHMLISTING_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class RhythmListing {
public:
  struct Entry {
    std::string name;
    std::vector<std::string> rhythms;   // one per pronunciation; the first sets the group
  };

  // The words in the order given, each in the first section it belongs to:
  // Same rhythm when one of its rhythms is rhythm, else its syllable group
  // (groups by rising count). When nothing is listed the heading is followed
  // by emptyLine. rhythm "" (a word the dictionary lacks) leaves out Same
  // rhythm.
  static std::string Format(const std::string& heading, const std::string& rhythm,
                            const std::vector<Entry>& entries, const char* emptyLine);
  // "heading of WORD (RHYTHM):", "?" for an unknown rhythm.
  static std::string Heading(const char* kind, const std::string& word, const std::string& rhythm);
  // Calls visit(begin, end) with the byte range of every word a text of
  // Format lists, in order; the heading, the section titles and the line of
  // an empty listing are no words.
  static void ForEachListedWord(const std::string& text, const std::function<void(size_t, size_t)>& visit);
};

#endif
