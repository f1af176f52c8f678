// UserWordList: the words the user added to the spelling checker, kept in
// words.txt beside the settings, one word a line:
//   Tavlen
//   shoobidoo
// A missing file is an empty list. So is a damaged one (a NUL byte, bytes
// that are not UTF-8), which is kept aside as words.txt.damaged before the
// first word added writes a new file, so nothing the user had is lost.
// Matching ignores ASCII letter case.
#ifndef TAVLEN_RHYME_USERWORDLIST_H
#define TAVLEN_RHYME_USERWORDLIST_H

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class UserWordList {
public:
  static const char* const kFileName;   // "words.txt"

  // The list at path ("" keeps the list in memory only).
  explicit UserWordList(std::string path);

  bool Contains(std::string_view word) const;
  // Adds a word (one line of text without control characters; anything
  // else is refused) and writes the whole list to a temporary file that is
  // renamed over the old one. False when the word was refused or the file
  // could not be written (the word is then still known until the program
  // ends; reason says why).
  bool Add(std::string_view word, std::string* reason = nullptr);

  const std::vector<std::string>& Words() const { return words; }
  const std::string& Path() const { return path; }
  bool WasDamaged() const { return damaged; }

  // True when text is a list file as Load accepts it.
  static bool IsWellFormed(std::string_view text);

private:
  void Load();
  bool Save(std::string* reason);
  static bool IsWord(std::string_view word);
  static std::string Folded(std::string_view word);

  std::string path;
  std::vector<std::string> words;           // in file order
  std::unordered_set<std::string> folded;   // the same, ASCII lower case
  bool damaged = false;
};

#endif
