// Shared helpers for the engine tests: temporary files, small dictionaries
// written from a few lines, and exact-message regexes for child-process tests.
#ifndef TAVLEN_TESTS_RHYME_ENGINE_FIXTURE_H
#define TAVLEN_TESTS_RHYME_ENGINE_FIXTURE_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rhyme/RhymeDictionary.h"

// A file in /tmp holding the given bytes; removed when the object goes.
class TempFile {
public:
  explicit TempFile(const std::string& content) {
    char name[] = "/tmp/tavlen-engine-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) abort();
    size_t done = 0;
    while (done < content.size()) {
      ssize_t n = write(fd, content.data() + done, content.size() - done);
      if (n <= 0) abort();
      done += static_cast<size_t>(n);
    }
    close(fd);
    path_ = name;
  }
  ~TempFile() { unlink(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const char* path() const { return path_.c_str(); }

private:
  std::string path_;
};

// A dictionary loaded from a file of the given lines (each ends in LF).
struct FixtureDict {
  explicit FixtureDict(const std::string& content) : file(content), dict(file.path()) {}
  TempFile file;
  RhymeDictionary dict;
};

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

inline std::unique_ptr<FixtureDict> DictWith(const std::vector<std::string>& lines) {
  return std::make_unique<FixtureDict>(JoinLines(lines));
}

// A thesaurus in the MyThes format, from entries such as
//   {"happy", {"(adj)|glad|cheerful (similar term)|unhappy (antonym)"}}:
// the data file's text and the index's, which points at each entry.
struct ThesaurusTexts {
  std::string index;
  std::string data;
};

inline ThesaurusTexts ThesaurusWith(const std::map<std::string, std::vector<std::string>>& entries) {
  ThesaurusTexts texts{"UTF-8\n" + std::to_string(entries.size()) + "\n", "UTF-8\n"};
  for (const auto& entry : entries) {
    texts.index += entry.first + "|" + std::to_string(texts.data.size()) + "\n";
    texts.data += entry.first + "|" + std::to_string(entry.second.size()) + "\n";
    for (const std::string& meaning : entry.second) texts.data += meaning + "\n";
  }
  return texts;
}

// A regex that matches exactly this text and nothing around it.
inline std::string Exactly(const std::string& text) {
  std::string regex = "^";
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) regex += '\\';
    regex += c;
  }
  return regex + "$";
}

// The name of an entry as a string, whole.
inline std::string NameOf(const Word* word) { return word != nullptr ? word->GetNameText() : "(null)"; }

#endif
