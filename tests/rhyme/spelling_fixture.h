// Spelling test helpers: a folder in /tmp, and a Hunspell dictionary of a
// few words written into one, so that a test reads as the words it checks.
#ifndef TAVLEN_TESTS_RHYME_SPELLING_FIXTURE_H
#define TAVLEN_TESTS_RHYME_SPELLING_FIXTURE_H

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// A folder in /tmp; removed with the files and folders in it when the
// object goes.
class TempFolder {
public:
  TempFolder() {
    char name[] = "/tmp/tavlen-spell-XXXXXX";
    if (mkdtemp(name) == nullptr) abort();
    path_ = name;
  }
  ~TempFolder() { Remove(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file under the folder and returns its path.
  std::string Write(const std::string& name, const std::string& content) const {
    std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }

private:
  static void Remove(const std::string& path) {
    if (DIR* dir = opendir(path.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") Remove(path + "/" + name);
      }
      closedir(dir);
      rmdir(path.c_str());
    } else {
      unlink(path.c_str());
    }
  }
  std::string path_;
};

// Writes NAME.aff and NAME.dic (the words, one a line) into folder and
// returns the base path a HunspellDictionary loads.
inline std::string WriteHunspellDictionary(const TempFolder& folder, const std::string& name,
                                           const std::vector<std::string>& words) {
  folder.Write(name + ".aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzqxj'\nICONV 1\nICONV \xE2\x80\x99 '\n");
  std::string dic = std::to_string(words.size()) + "\n";
  for (const std::string& word : words) dic += word + "\n";
  folder.Write(name + ".dic", dic);
  return folder.path() + "/" + name;
}

#endif
