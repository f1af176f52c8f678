/*
 * Works out the page size in points from what the system reports. FromSystem gathers the raw
 * values and hands them to Choose, which does the deciding without touching the environment, so it
 * can be run with made-up input. The results are copies of the two constants.
 */
#include "sheet/Paper.h"

#include <langinfo.h>
#include <locale.h>
#include <stdint.h>
#include <strings.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// A point is 1/72 inch and an inch 25.4 mm, so A4's 210 mm become about 595.28 points.
const double kPointsPerMm = 72.0 / 25.4;

// The first word of a papersize text, comment lines (#) passed over.
std::string FirstWord(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    // A blank line yields no word and is passed over like a comment.
    if (words >> word && word[0] != '#') return word;
  }
  return "";
}

// A file that cannot be opened gives an empty text, which Choose takes as no answer.
std::string ReadFile(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

const Paper Paper::kA4 = {"a4", 210 * kPointsPerMm, 297 * kPointsPerMm};
const Paper Paper::kLetter = {"letter", 612, 792};

// On false *paper is left as it was.
bool Paper::FromName(const std::string& name, Paper* paper) {
  for (const Paper* known : {&kA4, &kLetter}) {
    if (strcasecmp(name.c_str(), known->name) == 0) {
      *paper = *known;
      return true;
    }
  }
  return false;
}

Paper Paper::FromMillimetres(int width, int height) {
  // 214 x 281 still counts as Letter, 213 x 279 does not; the turned sheet, 279 x 216, gives A4.
  if (std::abs(width - 216) <= 2 && std::abs(height - 279) <= 2) return kLetter;
  return kA4;
}

Paper Paper::Choose(const std::string& locale, int widthMm, int heightMm,
                    const std::string& variable, const std::string& papersizeFile) {
  // A usable locale ends the search here, even when PAPERSIZE names another paper.
  if (!locale.empty() && locale != "C" && locale != "POSIX" && widthMm > 0 && heightMm > 0) {
    return FromMillimetres(widthMm, heightMm);
  }
  Paper paper = kA4;
  // An unknown name such as "a5" does not stop the search: the file is tried next.
  if (!variable.empty() && FromName(variable, &paper)) return paper;
  if (FromName(FirstWord(papersizeFile), &paper)) return paper;
  return kA4;
}

Paper Paper::FromSystem() {
  // Must come before the nl_langinfo calls, which read the locale set here. A null result becomes
  // an empty name, so Choose skips the sizes.
  const char* locale = setlocale(LC_PAPER, "");
  // The C library gives the sizes as numbers in place of a string.
  const int width = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
  const int height = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
  const char* variable = getenv("PAPERSIZE");
  return Choose(locale != nullptr ? locale : "", width, height, variable != nullptr ? variable : "",
                ReadFile("/etc/papersize"));
}
