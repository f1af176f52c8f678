// Which Hunspell dictionary is read: the user's language when it is
// installed, en_US otherwise, and a clear message when neither is.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "rhyme/HunspellDictionary.h"
#include "spelling_fixture.h"

namespace {

// Sets the locale variables for one test and puts them back afterwards.
class LocaleVariables {
public:
  // Value and presence are kept apart because a variable set to "" differs from one that is not
  // set: the destructor gives the first back with setenv and removes the second with unsetenv.
  LocaleVariables() {
    for (int i = 0; i < 3; ++i) {
      const char* value = getenv(kNames[i]);
      // The text is copied because the pointer from getenv may no longer be valid once setenv
      // changes the same variable.
      saved[i] = value != nullptr ? value : "";
      had[i] = value != nullptr;
    }
  }
  ~LocaleVariables() {
    for (int i = 0; i < 3; ++i) {
      if (had[i]) {
        setenv(kNames[i], saved[i].c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }
  // The arguments stand in the order of kNames. A nullptr removes the variable, while "" leaves it
  // set but empty, so a test can tell the two states apart.
  void Set(const char* all, const char* messages, const char* lang) {
    const char* values[] = {all, messages, lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr) {
        setenv(kNames[i], values[i], 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }

private:
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  bool had[3];
};

TEST(HunspellDictionary, UserLanguageFromTheLocale) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    const char* language;
  };
  // LC_ALL goes before LC_MESSAGES, and that before LANG. An empty value is passed over like an
  // unset one, and the part from the dot on is cut, so {"", "", "de_DE.UTF-8"} gives de_DE. C,
  // POSIX and no value at all give en_US.
  const Case kCases[] = {
      {nullptr, nullptr, "en_GB.UTF-8", "en_GB"},
      {nullptr, "en_AU.UTF-8@euro", "en_GB.UTF-8", "en_AU"},
      {"en_CA", "en_AU", "en_GB", "en_CA"},
      {"", "", "de_DE.UTF-8", "de_DE"},
      {nullptr, nullptr, "C.UTF-8", "en_US"},
      {nullptr, nullptr, "POSIX", "en_US"},
      {nullptr, nullptr, nullptr, "en_US"},
  };
  LocaleVariables variables;
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.language);
    variables.Set(row.all, row.messages, row.lang);
    EXPECT_EQ(HunspellDictionary::UserLanguage(), row.language);
  }
}

TEST(HunspellDictionary, FindsTheLanguageThenEnUs) {
  TempFolder first, second;
  // British goes into the second folder and American into the first. Finding en_GB below thus
  // proves that the wanted language is looked for in all folders before en_US is accepted from an
  // earlier one.
  std::string gb = WriteHunspellDictionary(second, "en_GB", {"colour"});
  std::string us = WriteHunspellDictionary(first, "en_US", {"color"});
  std::vector<std::string> folders = {first.path(), second.path()};
  EXPECT_EQ(HunspellDictionary::FindDictionary("en_GB", folders), gb);
  EXPECT_EQ(HunspellDictionary::FindDictionary("de_DE", folders), us);
  EXPECT_EQ(HunspellDictionary::FindDictionary("../en_GB", folders), us);   // a name, never a path
  // A dictionary needs both files.
  TempFolder halfOnly;
  halfOnly.Write("en_US.aff", "SET UTF-8\n");
  EXPECT_EQ(HunspellDictionary::FindDictionary("en_US", {halfOnly.path()}), "");

  // The path has no extension and is of the kind FindDictionary returns, so its result can go
  // straight to the constructor.
  HunspellDictionary british(gb);
  EXPECT_TRUE(british.IsLoaded());
  EXPECT_TRUE(british.Spell("colour"));
  EXPECT_TRUE(british.Spell("Colour"));
  EXPECT_FALSE(british.Spell("color"));
  EXPECT_EQ(british.Problem(), "");
}

TEST(HunspellDictionary, MissingDictionarySaysSoAndAcceptsNothing) {
  TempFolder folder;
  // The constructor adds .aff and .dic to this path itself, which is why the message names two
  // files.
  HunspellDictionary missing(folder.path() + "/en_US");
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_EQ(missing.Problem(), "no Hunspell dictionary at " + folder.path() + "/en_US.aff and " +
                                   folder.path() + "/en_US.dic");
  // Spell and Suggest can still be called on a dictionary that did not load: the one refuses the
  // word, the other gives an empty list.
  EXPECT_FALSE(missing.Spell("color"));
  EXPECT_TRUE(missing.Suggest("colr").empty());
}

}  // namespace
