/*
 * Checks how a dictionary line becomes phones, from the smallest part up. PhoneLookup turns a
 * phone name into its index in PhoneList, Symbol splits a token into phone and stress, and Word
 * cuts a line into its name and a row of Symbols. An unknown phone or a line without a word ends
 * the program in the constructors, while Word::CheckLine reports the same faults as a return
 * value. Word writes into the line it is given, so the tests pass it a buffer of their own.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/PhoneLookup.h"
#include "rhyme/Symbol.h"
#include "rhyme/Word.h"

TEST(PhoneLookup, FindsExactNamesOnly) {
  struct Case {
    const char* name;
    int id;
  };
  // Upper case is required and the whole name must match: "A" does not find "AA", nor does "AAA".
  // The form with a length must give the same answers.
  const Case cases[] = {{"AA", 0}, {"ZH", 38}, {"NG", 23}, {"B", 6},  {"Z", 37}, {"aa", -1},
                        {"X", -1}, {"", -1},   {"AAA", -1}, {"A", -1}, {"ZZ", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PhoneLookup::GetId(c.name), c.id);
    EXPECT_EQ(PhoneLookup::GetId(c.name, static_cast<int>(strlen(c.name))), c.id);
  }
}

// The loader's table lookup must agree with the search over PhoneList for
// every one- and two-byte name, and the table must stay sorted.
TEST(PhoneLookup, TableLookupAgreesWithTheSearch) {
  // Strictly less than, so a name entered twice fails as well as one out of order.
  for (int i = 1; i < kNumPhones; ++i) {
    EXPECT_LT(strcmp(PhoneList[i - 1].name, PhoneList[i].name), 0) << PhoneList[i].name;
  }
  // a starts at 1 because a first byte of 0 would be an empty name. A b of 0 is the terminator and
  // makes a one-byte name, hence the length of 1.
  for (int a = 1; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      char name[3] = {static_cast<char>(a), static_cast<char>(b), '\0'};
      int length = b == 0 ? 1 : 2;
      ASSERT_EQ(PhoneLookup::GetId(name, length), PhoneLookup::GetId(name)) << a << " " << b;
    }
  }
}

TEST(PhoneLookup, VowelsAreTheFifteenOfClassZero) {
  std::string vowels;
  for (int id = 0; id < kNumPhones; ++id) {
    if (PhoneLookup::IsVowel(id)) vowels += std::string(PhoneList[id].name) + " ";
  }
  // The names come out in id order, so this also fixes the order of the vowels in the table.
  EXPECT_EQ(vowels, "AA AE AH AO AW AY EH ER EY IH IY OW OY UH UW ");
  EXPECT_TRUE(PhoneLookup::IsVowel(2));
  EXPECT_FALSE(PhoneLookup::IsVowel(15));
}

TEST(PhoneLookupDeathTest, BadIdEndsTheProgram) {
  // 39 is one past the last id, ZH at 38, and -1 is what GetId returns for an unknown name, so an
  // unchecked lookup result ends up here.
  for (int id : {39, -1}) {
    SCOPED_TRACE(id);
    EXPECT_EXIT(PhoneLookup::IsVowel(id), testing::ExitedWithCode(255),
                Exactly("ERROR in PhoneLookup::IsVowel: bad id\n"));
  }
}

TEST(Symbol, ReadsPhoneAndStress) {
  struct Case {
    const char* token;
    const char* phone;
    int accent;
    bool vowel;
  };
  // The third character is the stress. Without one, or when it is no digit as in "AHx", the stress
  // is 0. The digit is not limited to 0 to 2 or to vowels: "ZH7" keeps its 7.
  const Case cases[] = {{"AH0", "AH", 0, true}, {"ER2", "ER", 2, true},  {"OW1", "OW", 1, true},
                        {"NG", "NG", 0, false}, {"AH", "AH", 0, true},   {"T", "T", 0, false},
                        {"AHx", "AH", 0, true}, {"ZH7", "ZH", 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    Symbol symbol(c.token);
    EXPECT_STREQ(PhoneList[symbol.GetPhoneId()].name, c.phone);
    EXPECT_EQ(symbol.GetAccent(), c.accent);
    EXPECT_EQ(symbol.IsVowel(), c.vowel);
  }
}

TEST(SymbolDeathTest, UnknownPhoneEndsTheProgram) {
  struct Case {
    const char* token;
    const char* message;
  };
  // The message shows the name as it was looked up: "QQ1" has lost its stress digit, while the
  // four characters of "OWWW" are searched whole.
  const Case cases[] = {
      {"QQ1", "ERROR: could not find phone Id for -->QQ<--\n"},
      {"ah1", "ERROR: could not find phone Id for -->ah<--\n"},
      {"OWWW", "ERROR: could not find phone Id for -->OWWW<--\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EXIT(Symbol symbol(c.token), testing::ExitedWithCode(255), Exactly(c.message));
  }
}

namespace {

struct Parsed {
  std::string name;
  int numSymbols;
  int accentInd;
  int numSyllables;
};

// Word ends the line after the name by writing into it, so it works on a copy. The name is
// returned as a std::string because word and buffer are gone when the function returns.
Parsed Parse(const std::string& line) {
  std::string buffer = line;
  Word word(&buffer[0]);
  EXPECT_STREQ(buffer.c_str(), word.GetNameText()) << "the line is cut down to the word";
  return {word.GetNameText(), word.GetNumSymbols(), word.GetAccentInd(), word.GetNumSyllables()};
}

}  // namespace

TEST(Word, ParsesAnEntryLine) {
  struct Case {
    const char* line;
    Parsed expected;
  };
  // accentInd counts phones, not syllables: in TOPAZ the OW1 is at index 1, and OW and AE make 2
  // syllables. An accentInd of 0 may be a real position, as for AND, or mean that there is no
  // vowel, as for FS and HMM; numSyllables tells them apart.
  const Case cases[] = {
      {"TOPAZ  T OW1 P AE2 Z", {"TOPAZ", 5, 1, 2}},
      {"ABC  EY1 B IY1 S IY1", {"ABC", 5, 4, 3}},   // the later primary stress wins
      {"READ(1)  R EH1 D", {"READ(1)", 3, 1, 1}},
      {"   LEAD   L IY1 D  ", {"LEAD", 3, 1, 1}},   // spaces around and between
      // No primary stress: last secondary, else last vowel, else the start.
      {"ACCREDIT  AH0 K R EH2 D AH0 T", {"ACCREDIT", 7, 3, 3}},
      {"AND  AH0 N D", {"AND", 3, 0, 1}},
      {"FS  F S", {"FS", 2, 0, 0}},
      {"HMM", {"HMM", 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Parsed got = Parse(c.line);
    EXPECT_EQ(got.name, c.expected.name);
    EXPECT_EQ(got.numSymbols, c.expected.numSymbols);
    EXPECT_EQ(got.accentInd, c.expected.accentInd);
    EXPECT_EQ(got.numSyllables, c.expected.numSyllables);
  }
}

TEST(Word, SymbolsInOrderAndBoundsChecked) {
  char line[] = "TOPAZ  T OW1 P AE2 Z";
  Word word(line);
  const char* phones[] = {"T", "OW", "P", "AE", "Z"};
  const int accents[] = {0, 1, 0, 2, 0};
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(word.GetSymbol(i), nullptr);
    EXPECT_STREQ(PhoneList[word.GetSymbol(i)->GetPhoneId()].name, phones[i]);
    EXPECT_EQ(word.GetSymbol(i)->GetAccent(), accents[i]);
  }
  // Both sides of the range give nullptr, so a caller can step past either end and test the
  // pointer.
  EXPECT_EQ(word.GetSymbol(-1), nullptr);
  EXPECT_EQ(word.GetSymbol(5), nullptr);
}

// Names over 31 characters and pronunciations over 32 phones are kept whole;
// only the copy into a caller's 32-byte buffer is cut to fit.
TEST(Word, LongNamesAndLongPronunciationsFit) {
  std::string name = "SUPERCALIFRAGILISTICEXPEALIDOSHUS" + std::string(300, 'S');
  std::string line = name + " ";
  // Turns 0 to 149 add two phones each, so OW1 lands at index 300. With the 149 turns after it
  // that makes 300 + 1 + 298 = 599 phones, and one vowel per turn gives 300 syllables.
  for (int i = 0; i < 300; ++i) line += i == 150 ? " OW1" : " T AH0";
  Word word(&line[0]);
  EXPECT_EQ(std::string(word.GetNameText()), name);
  EXPECT_EQ(word.GetNumSymbols(), 599);
  EXPECT_EQ(word.GetNumSyllables(), 300);
  EXPECT_EQ(word.GetAccentInd(), 300);

  char* dst = static_cast<char*>(malloc(Word::kNameBuffer));   // exact size, so ASan sees overflows
  word.GetName(dst);
  EXPECT_EQ(std::string(dst), name.substr(0, 31));
  free(dst);
  // The size passed to GetName includes the terminator, so 5 bytes hold 4 characters.
  char small[5];
  word.GetName(small, sizeof small);
  EXPECT_STREQ(small, "SUPE");
}

TEST(WordDeathTest, MalformedLinesEndTheProgram) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Only spaces part the tokens. The tab in the last row stays inside one, and "K\tAE1" is looked
  // up as a single name.
  const Case cases[] = {
      {"", "ERROR in Word::Word -- could not get word\n"},
      {"    ", "ERROR in Word::Word -- could not get word\n"},
      {"CAT  K AE1 TT", "ERROR: could not find phone Id for -->TT<--\n"},
      {"CAT  K\tAE1 T", "ERROR: could not find phone Id for -->K\tAE1<--\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The constructor needs a writable line, and c.line points to a literal. CheckLine only reads,
    // so it gets the literal itself.
    std::string buffer = c.line;
    // A null buffer of size 0 is allowed when the caller wants the kind of fault but not the
    // phone.
    int fault = Word::CheckLine(c.line, nullptr, 0);
    if (std::string(c.message).find("could not get word") != std::string::npos) {
      EXPECT_EQ(fault, Word::kLineNoWord);
    }
    EXPECT_EXIT(Word word(&buffer[0]), testing::ExitedWithCode(255), Exactly(c.message));
  }
}

TEST(Word, CheckLineTellsWhatTheConstructorWouldDo) {
  struct Case {
    const char* line;
    int fault;
    const char* badPhone;
  };
  // The bad phone is reported without its stress, as in the constructor's message: "QQ1" gives
  // "QQ". A longer name is cut to the 5 characters that fit in bad beside the terminator.
  const Case cases[] = {
      {"TOPAZ  T OW1 P AE2 Z", Word::kLineOk, ""},
      {"HMM", Word::kLineOk, ""},
      {"", Word::kLineNoWord, ""},
      {"   ", Word::kLineNoWord, ""},
      {"CAT  K AE1 QQ1", Word::kLineBadPhone, "QQ"},
      {"CAT  K AE1 LONGPHONE", Word::kLineBadPhone, "LONGP"},   // cut to the buffer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Starts empty so that rows in which no phone is at fault can be compared with "" too.
    char bad[6] = "";
    EXPECT_EQ(Word::CheckLine(c.line, bad, sizeof bad), c.fault);
    EXPECT_STREQ(bad, c.badPhone);
  }
}
