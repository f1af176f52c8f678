// FileLocations: where the program's own files are. A build tree or a
// portable copy keeps them beside the executable, as it always has; an
// installed copy (bin/tavlen under a prefix) finds its data under
// PREFIX/share/tavlen and keeps the user's files in the XDG folders, since
// it may not write beside itself.
#ifndef TAVLEN_RHYME_FILELOCATIONS_H
#define TAVLEN_RHYME_FILELOCATIONS_H

#include <string>
#include <vector>

class FileLocations {
public:
  // Full path of the running executable, "" when the system does not say.
  static std::string ExecutablePath();
  // Its folder without the trailing '/', "" when unknown.
  static std::string ExecutableFolder();

  // Where a data file (the dictionary, the word frequencies) is looked for,
  // in this order: ./data/NAME in the working directory, data/NAME beside
  // the executable, ../share/tavlen/NAME from the executable's folder. An
  // unknown executable folder ("") leaves only the first.
  static std::vector<std::string> DataFileCandidates(const char* name, const std::string& exeFolder);
  // The first candidate that can be read. When none can, each place tried
  // gets the file reader's message on stderr ("ERROR: could not open %s for
  // reading") and the result is "". The short form uses ExecutableFolder().
  static std::string FindDataFile(const char* name, const std::string& exeFolder);
  static std::string FindDataFile(const char* name);

  // The help page: doc/ beside the executable, then ../share/tavlen/doc/.
  // Reports like FindDataFile when it is in neither.
  static std::vector<std::string> HelpPageCandidates(const std::string& exeFolder);
  static std::string FindHelpPage(const std::string& exeFolder);

  // The folder for the settings file and anything else kept between runs:
  // config/ beside the executable when that folder exists (a portable copy
  // or a build tree), else $XDG_CONFIG_HOME/tavlen (~/.config/tavlen when the
  // variable is unset or not an absolute path). "" when there is neither a
  // portable folder nor a home folder. The folder may not exist yet: writers
  // call MakeFolder first.
  static std::string SettingsFolder(const std::string& exeFolder);
  // The same for files that are state rather than settings (recovery files):
  // config/ beside the executable in portable use, else $XDG_STATE_HOME/tavlen
  // (~/.local/state/tavlen).
  static std::string StateFolder(const std::string& exeFolder);

  // Creates path and any missing parents, new ones readable only by the
  // user; true when the folder exists afterwards.
  static bool MakeFolder(const std::string& path);

private:
  static std::string FirstReadable(const std::vector<std::string>& candidates);
  static std::string UserFolder(const std::string& exeFolder, const char* xdgVariable,
                                const char* underHome);
};

#endif
