// Symbol: one phone of a pronunciation with its stress digit.
#ifndef TAVLEN_RHYME_SYMBOL_H
#define TAVLEN_RHYME_SYMBOL_H

#include <cstddef>

class Symbol {
public:
  int phoneId;   // row of PhoneList, 0..38
  int accent;    // 0 unstressed, 1 primary, 2 secondary; 0 without a digit

  // From one phone token such as "OW1" or "T": a token of exactly three
  // characters ends in the stress digit. An unknown phone name prints
  // "ERROR: could not find phone Id for -->NAME<--" and exits with -1.
  explicit Symbol(const char* token);
  // Same, for the first length bytes of token.
  Symbol(const char* token, int length);

  int GetPhoneId() const { return phoneId; }
  int GetAccent() const { return accent; }
  bool IsVowel() const;

  // Symbols come from a pool: a dictionary holds close to a million.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
};

#endif
