#include "rhyme/PhoneLookup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rhyme/FatalError.h"

// constexpr so that the loader's table below is built from it at compile
// time; the header's extern declaration gives it external linkage.
constexpr PhoneEntry PhoneList[kNumPhones] = {
    {"AA", 0}, {"AE", 0}, {"AH", 0}, {"AO", 0}, {"AW", 0}, {"AY", 0}, {"B", 1},
    {"CH", 2}, {"D", 1},  {"DH", 3}, {"EH", 0}, {"ER", 0}, {"EY", 0}, {"F", 3},
    {"G", 1},  {"HH", 4}, {"IH", 0}, {"IY", 0}, {"JH", 2}, {"K", 1},  {"L", 5},
    {"M", 6},  {"N", 6},  {"NG", 6}, {"OW", 0}, {"OY", 0}, {"P", 1},  {"R", 5},
    {"S", 3},  {"SH", 3}, {"T", 1},  {"TH", 3}, {"UH", 0}, {"UW", 0}, {"V", 3},
    {"W", 7},  {"Y", 7},  {"Z", 3},  {"ZH", 3},
};

namespace {

// Every phone name is one or two capital letters, so the loader resolves a
// phone with one table read instead of a search: row = first letter, column
// = second letter + 1 (0 for a one-letter name).
struct FastTable {
  signed char id[26][27];
};

constexpr FastTable BuildFastTable() {
  FastTable table{};
  for (int row = 0; row < 26; ++row) {
    for (int column = 0; column < 27; ++column) table.id[row][column] = -1;
  }
  for (int i = 0; i < kNumPhones; ++i) {
    const char* name = PhoneList[i].name;
    int column = name[1] == '\0' ? 0 : name[1] - 'A' + 1;
    table.id[name[0] - 'A'][column] = static_cast<signed char>(i);
  }
  return table;
}

constexpr FastTable kFastTable = BuildFastTable();

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

int PhoneLookup::GetId(const char* name) {
  int low = 0;
  int high = kNumPhones - 1;
  while (low <= high) {
    int probe = (low + high) / 2;
    int order = strcmp(name, PhoneList[probe].name);
    if (order == 0) return probe;
    if (order < 0) {
      high = probe - 1;
    } else {
      low = probe + 1;
    }
  }
  return -1;
}

int PhoneLookup::GetId(const char* name, int length) {
  if (length == 1 && IsCapital(name[0])) {
    return kFastTable.id[name[0] - 'A'][0];
  }
  if (length == 2 && IsCapital(name[0]) && IsCapital(name[1])) {
    return kFastTable.id[name[0] - 'A'][name[1] - 'A' + 1];
  }
  return -1;
}

bool PhoneLookup::IsVowel(int id) {
  if (id < 0 || id >= kNumPhones) {
    ExitOnFatalError("ERROR in PhoneLookup::IsVowel: bad id");
  }
  return PhoneList[id].phoneClass == 0;
}
