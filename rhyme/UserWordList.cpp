/*
 * Keeps the user's words in two forms: words holds the spelling and order for the file, folded
 * answers lookups without regard to ASCII case. The constructor loads the file, and Add updates
 * both before Save rewrites the whole list. Load sets damaged when it rejects the content, and
 * Save clears it once the old file has been moved out of the way.
 */
#include "rhyme/UserWordList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "rhyme/FileLocations.h"

const char* const UserWordList::kFileName = "words.txt";

namespace {

// Longest line the list keeps: a word, not a paragraph.
const size_t kMaxWordBytes = 100;

// True when text is valid UTF-8 (no overlong forms or surrogates).
bool IsUtf8(std::string_view text) {
  // Smallest code point that needs 0, 1, 2 or 3 extra bytes; a lower result is an overlong form.
  // The bytes C0 80 decode to 0, below 0x80, and are refused.
  static const unsigned long kSmallest[] = {0, 0x80, 0x800, 0x10000};
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
    // 4 marks a byte that cannot start a character. The second test refuses a sequence cut off by
    // the end of the text, so the loop below stays within it.
    if (extra == 4 || extra > text.size() - i - 1) return false;
    // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07. For C3 A9, C3 gives 3,
    // and (3 << 6) | 0x29 is 0xE9.
    unsigned long code = extra == 0 ? c : c & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string ParentFolder(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// write may take only part of the text or be interrupted by a signal, so it goes on from done
// until everything is out.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

UserWordList::UserWordList(std::string listPath) : path(std::move(listPath)) { Load(); }

std::string UserWordList::Folded(std::string_view word) {
  std::string result(word);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// The length limit counts bytes, not characters. Refusing control characters also keeps a line
// feed out of a word, which would split it in two on the next load.
bool UserWordList::IsWord(std::string_view word) {
  if (word.empty() || word.size() > kMaxWordBytes || !IsUtf8(word)) return false;
  for (char c : word) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool UserWordList::IsWellFormed(std::string_view text) {
  return text.find('\0') == std::string_view::npos && IsUtf8(text);
}

void UserWordList::Load() {
  if (path.empty()) return;
  // Only a regular file is read: a FIFO in its place would block the start.
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;   // missing: an empty list
  std::ostringstream content;
  content << in.rdbuf();
  std::string text = content.str();
  if (!IsWellFormed(text)) {
    damaged = true;
    return;
  }
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank or over-long lines are passed over; the rest of the list stands.
    if (IsWord(line) && folded.insert(Folded(line)).second) words.push_back(line);
  }
}

bool UserWordList::Contains(std::string_view word) const {
  return folded.count(Folded(word)) > 0;
}

bool UserWordList::Add(std::string_view word, std::string* reason) {
  if (!IsWord(word)) {
    if (reason != nullptr) *reason = "not a word";
    return false;
  }
  if (!folded.insert(Folded(word)).second) return true;
  words.emplace_back(word);
  return Save(reason);
}

bool UserWordList::Save(std::string* reason) {
  if (path.empty()) return true;
  std::string folder = ParentFolder(path);
  if (!folder.empty() && !FileLocations::MakeFolder(folder)) {
    if (reason != nullptr) *reason = "could not make the folder " + folder;
    return false;
  }
  if (damaged) {
    std::string aside = path + ".damaged";
    // ENOENT is accepted because a file that has gone leaves nothing to keep.
    if (rename(path.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
      if (reason != nullptr) *reason = "could not keep the damaged " + path + " aside";
      return false;
    }
    // Cleared so that the next save does not move the newly written list over the one kept aside.
    damaged = false;
  }
  std::string text;
  for (const std::string& word : words) text += word + "\n";
  // The temporary file sits in the same folder because rename cannot cross file systems. mkstemp
  // writes the real name into the string, which rename and unlink then use.
  std::string temporary = path + ".XXXXXX";
  int fd = mkstemp(&temporary[0]);
  // The data is synced before the rename, so that a crash does not leave the list's name on
  // unwritten content. A failed close also counts as a failed write.
  bool written = fd >= 0 && WriteAll(fd, text) && fsync(fd) == 0;
  if (fd >= 0 && close(fd) != 0) written = false;
  if (written && rename(temporary.c_str(), path.c_str()) == 0) return true;
  // The message is built before unlink, which could change errno.
  if (reason != nullptr) *reason = "could not write " + path + ": " + strerror(errno);
  if (fd >= 0) unlink(temporary.c_str());
  return false;
}
