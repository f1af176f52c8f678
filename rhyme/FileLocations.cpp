/*
 * Builds candidate paths and folders from the executable's own location, the environment and the
 * password database. Data files and the help page go through FirstReadable, which takes the first
 * regular, readable candidate; settings and state folders go through UserFolder, which prefers an
 * existing config folder beside the executable. An empty string from a lookup means not known or
 * not found. Only MakeFolder creates anything on disk.
 */
#include "rhyme/FileLocations.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rhyme/FileManip.h"

namespace {

// The folder above folder, by name: the executable's folder comes from the
// system with every link resolved, so ".." and dropping the last name agree.
std::string ParentFolder(const std::string& folder) {
  // For /bin this gives an empty string, so adding /share/tavlen still yields the right path from
  // the root.
  size_t slash = folder.find_last_of('/');
  return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

// HOME wins over the password entry; a relative value in either is skipped, since the result would
// depend on the working directory.
std::string HomeFolder() {
  const char* home = getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* user = getpwuid(getuid());
  if (user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/') return user->pw_dir;
  return std::string();
}

bool IsReadableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

}  // namespace

std::string FileLocations::ExecutablePath() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  // readlink neither terminates the path nor reports truncation, so a result that fills all 4095
  // bytes offered may be cut short and counts as unknown.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof(path) - 1) return std::string();
  return std::string(path, static_cast<size_t>(n));
}

std::string FileLocations::ExecutableFolder() {
  std::string path = ExecutablePath();
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> FileLocations::DataFileCandidates(const char* name,
                                                           const std::string& exeFolder) {
  std::vector<std::string> places = {std::string("./data/") + name};
  if (!exeFolder.empty()) {
    places.push_back(exeFolder + "/data/" + name);
    places.push_back(ParentFolder(exeFolder) + "/share/tavlen/" + name);
  }
  return places;
}

std::string FileLocations::FindDataFile(const char* name, const std::string& exeFolder) {
  return FirstReadable(DataFileCandidates(name, exeFolder));
}

std::string FileLocations::FindDataFile(const char* name) {
  return FindDataFile(name, ExecutableFolder());
}

std::vector<std::string> FileLocations::HelpPageCandidates(const std::string& exeFolder) {
  if (exeFolder.empty()) return {};
  return {exeFolder + "/doc/TAVLEN_help.htm",
          ParentFolder(exeFolder) + "/share/tavlen/doc/TAVLEN_help.htm"};
}

std::string FileLocations::FindHelpPage(const std::string& exeFolder) {
  return FirstReadable(HelpPageCandidates(exeFolder));
}

std::string FileLocations::SettingsFolder(const std::string& exeFolder) {
  return UserFolder(exeFolder, "XDG_CONFIG_HOME", ".config");
}

std::string FileLocations::StateFolder(const std::string& exeFolder) {
  return UserFolder(exeFolder, "XDG_STATE_HOME", ".local/state");
}

std::string FileLocations::UserFolder(const std::string& exeFolder, const char* xdgVariable,
                                      const char* underHome) {
  if (!exeFolder.empty()) {
    std::string portable = exeFolder + "/config";
    if (FileManip::IsDir(portable.c_str())) return portable;
  }
  // The XDG rules: a relative value is invalid and is ignored.
  const char* base = getenv(xdgVariable);
  if (base != nullptr && base[0] == '/') return std::string(base) + "/tavlen";
  std::string home = HomeFolder();
  if (home.empty()) return std::string();
  return home + "/" + underHome + "/tavlen";
}

bool FileLocations::MakeFolder(const std::string& path) {
  if (path.empty()) return false;
  if (FileManip::IsDir(path.c_str())) return true;
  std::string parent = ParentFolder(path);
  // For /home/u/.config/tavlen with only /home/u present, the call recurses to .config, makes it,
  // then makes tavlen. An empty parent ends the recursion: path is then directly under the root or
  // a plain relative name.
  if (!parent.empty() && !MakeFolder(parent)) return false;
  // EEXIST covers another process making the folder in between; the IsDir check then rejects a
  // plain file of that name.
  return (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) && FileManip::IsDir(path.c_str());
}

std::string FileLocations::FirstReadable(const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates) {
    if (IsReadableFile(path)) return path;
  }
  for (const std::string& path : candidates) {
    fprintf(stderr, "ERROR: could not open %s for reading\n", path.c_str());
  }
  fflush(stderr);
  return std::string();
}
