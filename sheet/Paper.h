// Paper: the page size a sheet is drawn on, A4 or Letter, and which one the
// user's system asks for. The order of the sources is libpaper's and the C
// library's: the locale's LC_PAPER when one is set (en_US: 216 x 279 mm,
// Letter; de_DE: 210 x 297 mm, A4), else the PAPERSIZE variable, else the
// first word of /etc/papersize ("a4", "letter"); A4 when none says.
#ifndef TAVLEN_SHEET_PAPER_H
#define TAVLEN_SHEET_PAPER_H

#include <string>

struct Paper {
  const char* name;   // "a4", "letter"
  double width;       // in points (1/72 inch)
  double height;

  static const Paper kA4;
  static const Paper kLetter;

  // The paper of that name, ignoring letter case; false when it is neither.
  static bool FromName(const std::string& name, Paper* paper);
  // The paper nearest a size in millimetres, as LC_PAPER gives it; Letter
  // when it is within 2 mm of 216 x 279, A4 otherwise.
  static Paper FromMillimetres(int width, int height);
  // The choice from what the system says: the LC_PAPER locale's name and
  // size (name empty, "C" or "POSIX": no locale set), then the PAPERSIZE
  // variable's text, then the text of /etc/papersize (empty when missing).
  static Paper Choose(const std::string& locale, int widthMm, int heightMm,
                      const std::string& variable, const std::string& papersizeFile);
  // Choose() from this process's environment and files; sets LC_PAPER from
  // the environment (setlocale) on the way.
  static Paper FromSystem();
};

#endif
