/*
 * Keeps preferences in a map from name to word and converts it to and from "name=value" lines.
 * Parse and SetWord admit an entry only if IsName and IsValue accept it, so what Format writes
 * Parse reads back unchanged. Flags have no storage of their own: they are the words "on" and
 * "off".
 */
#include "formats/Settings.h"

#include <cstddef>

namespace {

// Counting '\r' as a blank lets files with CR LF line ends read the same. Blanks inside the text
// stay, so "a b" is later refused by IsValue.
std::string Trimmed(const std::string& s) {
  const char* blanks = " \t\r";
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  size_t last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

// Values are single words; anything else came from a damaged file.
bool IsValue(const std::string& value) {
  if (value.empty() || value.size() > 64) return false;
  for (unsigned char c : value) {
    if (c <= ' ' || c >= 0x7f) return false;
  }
  return true;
}

}  // namespace

// Lower-case letters, digits and '-', as the program's own names are; a
// bound on the length keeps a garbage file from growing what is written back.
bool Settings::IsName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

void Settings::Parse(const std::string& text) {
  mValues.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line end is still read; start then passes the size and ends the loop.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // The first '=' splits the line, so "a=b=c" gives name "a" and value "b=c".
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string name = Trimmed(line.substr(0, equals));
    std::string value = Trimmed(line.substr(equals + 1));
    // When a name is repeated the last acceptable line wins; a refused one leaves the earlier
    // value standing.
    if (IsName(name) && IsValue(value)) mValues[name] = value;
  }
}

std::string Settings::Format() const {
  std::string text;
  for (const auto& entry : mValues) text += entry.first + "=" + entry.second + "\n";
  return text;
}

bool Settings::GetFlag(const std::string& name, bool fallback) const {
  auto found = mValues.find(name);
  if (found == mValues.end()) return fallback;
  if (found->second == "on") return true;
  if (found->second == "off") return false;
  return fallback;
}

void Settings::SetFlag(const std::string& name, bool on) { SetWord(name, on ? "on" : "off"); }

std::string Settings::GetWord(const std::string& name, const std::string& fallback) const {
  auto found = mValues.find(name);
  return found == mValues.end() ? fallback : found->second;
}

void Settings::SetWord(const std::string& name, const std::string& word) {
  // A refused name or word changes nothing and is not reported to the caller.
  if (IsName(name) && IsValue(word)) mValues[name] = word;
}
