/*
 * Turns one phone token into a phone id and a stress value, cutting the stress digit off before
 * PhoneLookup sees the name, with heap objects drawn from the kSymbols pool.
 */
#include "rhyme/Symbol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rhyme/FatalError.h"
#include "rhyme/PhoneLookup.h"
#include "rhyme/Pool.h"

Symbol::Symbol(const char* token) : Symbol(token, static_cast<int>(strlen(token))) {}

Symbol::Symbol(const char* token, int length) : phoneId(-1), accent(0) {
  int nameLength = length;
  if (length == 3) {
    // "OW1": the third character is the stress digit
    char digit = token[2];
    // "OW1" gives accent 1 and looks up "OW". A third character that is no digit gives accent 0,
    // yet is still cut from the name.
    accent = (digit >= '0' && digit <= '9') ? digit - '0' : 0;
    nameLength = 2;
  }
  phoneId = PhoneLookup::GetId(token, nameLength);
  if (phoneId == -1) {
    ExitOnFatalError("ERROR: could not find phone Id for -->" + std::string(token, static_cast<size_t>(nameLength)) +
                     "<--");
  }
}

bool Symbol::IsVowel() const { return PhoneLookup::IsVowel(phoneId); }

void* Symbol::operator new(size_t size) { return pool::Allocate(size, pool::kSymbols); }

void Symbol::operator delete(void* p, size_t size) { pool::Release(p, size, pool::kSymbols); }
