#include "rhyme/Word.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "rhyme/FatalError.h"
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

// A word's phones live in one block: its table of Symbol pointers, then the
// Symbol objects themselves, so that loading makes one allocation per word
// for them and a rhyme scan finds a word's phones side by side.
size_t PhoneBlockSize(int numSymbols) {
  return static_cast<size_t>(numSymbols) * (sizeof(Symbol*) + sizeof(Symbol));
}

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
    ExitOnFatalError("ERROR in Word::Word -- could not get word");
  }
  char* nameEnd = const_cast<char*>(TokenEnd(start));
  size_t nameLength = static_cast<size_t>(nameEnd - start);
  char* rest = nameEnd;
  if (*rest != '\0') ++rest;

  // Cut the phone tokens in place, remembering where they are: ordinary
  // entries fit the local table, longer ones go to the heap.
  struct Token {
    const char* start;
    int length;
  };
  Token local[64];
  std::vector<Token> many;
  Token* tokens = local;
  int phones = 0;
  for (char* p = const_cast<char*>(SkipSpaces(rest)); *p != '\0';) {
    char* end = const_cast<char*>(TokenEnd(p));
    char* next = *end != '\0' ? end + 1 : end;
    *end = '\0';
    if (phones == 64) {
      many.assign(local, local + 64);
    }
    Token token = {p, static_cast<int>(end - p)};
    if (phones < 64) {
      local[phones] = token;
    } else {
      many.push_back(token);
      tokens = many.data();
    }
    ++phones;
    p = const_cast<char*>(SkipSpaces(next));
  }

  char* phoneBlock = static_cast<char*>(pool::Allocate(PhoneBlockSize(phones), pool::kPhones));
  symbols = reinterpret_cast<Symbol**>(phoneBlock);
  Symbol* phoneObjects = reinterpret_cast<Symbol*>(phoneBlock + static_cast<size_t>(phones) * sizeof(Symbol*));
  name = static_cast<char*>(pool::Allocate(nameLength + 1, pool::kNames));
  memcpy(name, start, nameLength);
  name[nameLength] = '\0';

  // The line ends up holding only the word.
  *nameEnd = '\0';
  if (start != line) memmove(line, start, nameLength + 1);

  int lastSecondary = -1;
  int lastVowel = -1;
  for (int i = 0; i < phones; ++i) {
    Symbol* symbol = ::new (&phoneObjects[i]) Symbol(tokens[i].start, tokens[i].length);
    symbols[i] = symbol;
    numSymbols = i + 1;
    if (symbol->accent == 1) accentInd = i;
    if (symbol->accent == 2) lastSecondary = i;
    if (PhoneList[symbol->phoneId].phoneClass == 0) {   // a vowel (the id is valid once constructed)
      ++numSyllables;
      lastVowel = i;
    }
  }
  // An entry without primary stress (AND  AH0 N D) rhymes from its last
  // secondary stress, else its last vowel, else its whole pronunciation.
  if (accentInd == -1) {
    accentInd = lastSecondary != -1 ? lastSecondary : lastVowel != -1 ? lastVowel : 0;
  }
}

Word::~Word() {
  for (int i = 0; i < numSymbols; ++i) symbols[i]->~Symbol();
  pool::Release(symbols, PhoneBlockSize(numSymbols), pool::kPhones);
  pool::Release(name, strlen(name) + 1, pool::kNames);
}

// Splits the line as the constructor does; a line the constructor rejects
// counts for nothing, since it ends the program.
void Word::PoolNeeds::Add(const char* line) {
  const char* start = SkipSpaces(line);
  if (*start == '\0') return;
  const char* nameEnd = TokenEnd(start);
  const size_t nameLength = static_cast<size_t>(nameEnd - start);
  size_t phones = 0;
  for (const char* p = SkipSpaces(nameEnd); *p != '\0'; p = SkipSpaces(TokenEnd(p))) ++phones;
  ++lines;
  if (nameLength < kCounted) {
    ++byNameLength[nameLength];
  } else {
    longerNames += pool::Footprint(nameLength + 1);
  }
  if (phones < kCounted) {
    ++byPhones[phones];
  } else {
    longerPhones += pool::Footprint(PhoneBlockSize(static_cast<int>(phones)));
  }
}

void Word::PoolNeeds::Reserve() const {
  size_t names = longerNames, phones = longerPhones;
  for (int n = 0; n < kCounted; ++n) {
    names += byNameLength[n] * pool::Footprint(static_cast<size_t>(n) + 1);
    phones += byPhones[n] * pool::Footprint(PhoneBlockSize(n));
  }
  pool::Reserve(pool::kWords, lines * pool::Footprint(sizeof(Word)));
  pool::Reserve(pool::kPhones, phones);
  pool::Reserve(pool::kNames, names);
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
