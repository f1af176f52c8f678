// The program's own preferences (the View toggles added after the first
// release), kept in a file of their own beside config.dat so that config.dat
// keeps its format. One "name=value" per line, for example:
//
//   stress=on
//   near-rhymes=off
//   top-pane=synonyms
//
// A damaged or missing file means the defaults, never an error: a line the
// reader does not understand is skipped, a value that is not "on" or "off"
// reads as the caller's default. Names it does not know are kept and written
// back, so a newer program's preferences survive a run of an older one.
#ifndef TAVLEN_FORMATS_SETTINGS_H
#define TAVLEN_FORMATS_SETTINGS_H

#include <map>
#include <string>

class Settings {
public:
  // Replaces everything held with what text says.
  void Parse(const std::string& text);
  // The file's text: one line per name, sorted by name.
  std::string Format() const;

  bool GetFlag(const std::string& name, bool fallback) const;
  void SetFlag(const std::string& name, bool on);
  // A setting that is one of several words ("synonyms"): the fallback when
  // the file does not name it; the caller judges a word it does not know.
  std::string GetWord(const std::string& name, const std::string& fallback) const;
  void SetWord(const std::string& name, const std::string& word);

private:
  static bool IsName(const std::string& name);
  std::map<std::string, std::string> mValues;
};

#endif
