#include "rhyme/Word.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rhyme/PhoneLookup.h"
#include "rhyme/Pool.h"

// Entries are split at spaces only; a tab is part of a token.
namespace {

const char* SkipSpaces(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

const char* TokenEnd(const char* p) {
  while (*p != ' ' && *p != '\0') ++p;
  return p;
}

// The phone-name part of a token: a token of exactly three characters ends
// in its stress digit.
int PhoneNameLength(int tokenLength) { return tokenLength == 3 ? 2 : tokenLength; }

size_t TableSize(int numSymbols) { return static_cast<size_t>(numSymbols) * sizeof(Symbol*); }

}  // namespace

int Word::CheckLine(const char* line, char* badPhone, int badPhoneSize) {
  const char* p = SkipSpaces(line);
  if (*p == '\0') return kLineNoWord;
  p = TokenEnd(p);
  for (;;) {
    p = SkipSpaces(p);
    if (*p == '\0') return kLineOk;
    const char* end = TokenEnd(p);
    int nameLength = PhoneNameLength(static_cast<int>(end - p));
    if (PhoneLookup::GetId(p, nameLength) == -1) {
      if (badPhone != nullptr && badPhoneSize > 0) {
        int n = nameLength < badPhoneSize - 1 ? nameLength : badPhoneSize - 1;
        memcpy(badPhone, p, static_cast<size_t>(n));
        badPhone[n] = '\0';
      }
      return kLineBadPhone;
    }
    p = end;
  }
}

Word::Word(char* line)
    : name(nullptr), symbols(nullptr), numSymbols(0), accentInd(-1), numSyllables(0) {
  char* start = const_cast<char*>(SkipSpaces(line));
  if (*start == '\0') {
    fputs("ERROR in Word::Word -- could not get word\n", stderr);
    exit(-1);
  }
  char* nameEnd = const_cast<char*>(TokenEnd(start));
  size_t nameLength = static_cast<size_t>(nameEnd - start);
  char* rest = nameEnd;
  if (*rest != '\0') ++rest;

  int phones = 0;
  for (const char* p = SkipSpaces(rest); *p != '\0'; p = SkipSpaces(TokenEnd(p))) {
    ++phones;
  }

  symbols = static_cast<Symbol**>(pool::Allocate(TableSize(phones), pool::kPhoneTables));
  name = static_cast<char*>(pool::Allocate(nameLength + 1, pool::kNames));
  memcpy(name, start, nameLength);
  name[nameLength] = '\0';

  // The line ends up holding only the word.
  *nameEnd = '\0';
  if (start != line) memmove(line, start, nameLength + 1);

  int lastSecondary = -1;
  int lastVowel = -1;
  char* p = rest;
  for (;;) {
    p = const_cast<char*>(SkipSpaces(p));
    if (*p == '\0') break;
    char* end = const_cast<char*>(TokenEnd(p));
    char* next = *end != '\0' ? end + 1 : end;
    *end = '\0';
    Symbol* symbol = new Symbol(p, static_cast<int>(end - p));
    symbols[numSymbols] = symbol;
    if (symbol->accent == 1) accentInd = numSymbols;
    if (symbol->accent == 2) lastSecondary = numSymbols;
    if (symbol->IsVowel()) {
      ++numSyllables;
      lastVowel = numSymbols;
    }
    ++numSymbols;
    p = next;
  }
  // An entry without primary stress (AND  AH0 N D) rhymes from its last
  // secondary stress, else its last vowel, else its whole pronunciation.
  if (accentInd == -1) {
    accentInd = lastSecondary != -1 ? lastSecondary : lastVowel != -1 ? lastVowel : 0;
  }
}

Word::~Word() {
  for (int i = 0; i < numSymbols; ++i) delete symbols[i];
  pool::Release(symbols, TableSize(numSymbols), pool::kPhoneTables);
  pool::Release(name, strlen(name) + 1, pool::kNames);
}

Symbol* Word::GetSymbol(int i) const {
  return (i < 0 || i >= numSymbols) ? nullptr : symbols[i];
}

void Word::GetName(char* dst) const { GetName(dst, kNameBuffer); }

void Word::GetName(char* dst, int size) const {
  if (size <= 0) return;
  size_t length = strlen(name);
  if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
  memcpy(dst, name, length);
  dst[length] = '\0';
}

void* Word::operator new(size_t size) { return pool::Allocate(size, pool::kWords); }

void Word::operator delete(void* p, size_t size) { pool::Release(p, size, pool::kWords); }
