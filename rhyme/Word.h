// Word: one dictionary entry parsed from a line such as
//   TOPAZ  T OW1 P AE2 Z
// name TOPAZ, five phones, numSyllables 2 (one per vowel phone). The rhyming
// part runs from accentInd, the last phone with primary stress, to the end:
// TOPAZ rhymes on OW P AE Z.
#ifndef TAVLEN_RHYME_WORD_H
#define TAVLEN_RHYME_WORD_H

#include <cstddef>

#include "rhyme/Symbol.h"

class Word {
public:
  // Room callers of GetName(char*) provide, terminator included.
  static const int kNameBuffer = 32;

  // Read-only after construction.
  char* name;          // the entry's word, whole, as written (markers such as (1) included)
  Symbol** symbols;    // numSymbols phones, owned (made in one block with the table)
  int numSymbols;
  int accentInd;       // start of the rhyming part: the last phone with primary stress;
                       // without one, the last with secondary stress, else the last
                       // vowel, else 0 (AND  AH0 N D rhymes on AH N D)
  int numSyllables;    // vowel phones

  // Parses a dictionary line (without line end); the line is cut in place
  // and afterwards holds only the word. A line without any token, or with an
  // unknown phone, prints the matching error and exits with -1.
  explicit Word(char* line);
  ~Word();
  Word(const Word&) = delete;
  Word& operator=(const Word&) = delete;

  int GetNumSymbols() const { return numSymbols; }
  int GetAccentInd() const { return accentInd; }
  int GetNumSyllables() const { return numSyllables; }
  // Phone i, or null outside 0..numSymbols-1.
  Symbol* GetSymbol(int i) const;
  // Copies the name into a buffer of kNameBuffer bytes; a longer name is cut
  // to fit (use GetNameText for the whole name).
  void GetName(char* dst) const;
  // Copies at most size-1 bytes of the name and terminates it (size > 0).
  void GetName(char* dst, int size) const;
  // The whole name, owned by the word.
  const char* GetNameText() const { return name; }

  // Result of CheckLine.
  enum LineFault { kLineOk = 0, kLineNoWord = 1, kLineBadPhone = 2 };
  // Tells without side effects whether Word(line) would accept the line.
  // For kLineBadPhone the offending phone name is copied to badPhone (up to
  // badPhoneSize-1 bytes) when badPhone is not null.
  static int CheckLine(const char* line, char* badPhone, int badPhoneSize);

  // The pool memory of a set of words, counted from their lines before they
  // are made, so that a loader can have it in one piece per kind
  // (pool::Reserve) rather than in growing chunks.
  class PoolNeeds {
  public:
    // Counts a line that a Word will be made from.
    void Add(const char* line);
    // The lines counted.
    size_t Lines() const { return lines; }
    // Reserves what the lines counted so far need.
    void Reserve() const;

  private:
    // Lines by the length of their name and by their number of phones;
    // the pool's size for each is worked out once, in Reserve.
    static const int kCounted = 64;
    size_t lines = 0;
    size_t byNameLength[kCounted] = {};
    size_t byPhones[kCounted] = {};
    size_t longerNames = 0;    // pool bytes of names of kCounted or more bytes
    size_t longerPhones = 0;   // pool bytes of phones of lines with kCounted or more
  };

  // Words come from a pool: a dictionary holds over a hundred thousand.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
};

#endif
