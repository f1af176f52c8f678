// TextFile: whole files read and written safely, for every format the
// program keeps (documents, configuration, settings, recovery files).
//
// Reading takes only a regular file (a FIFO would block for good) and at
// most a given number of bytes. Writing replaces a file's content through a
// temporary file in the same folder that is synced and renamed over it, so
// a failed write leaves the old file whole. A symbolic link is followed (the
// file it names is written, even one that does not exist yet); a file with
// several hard links, or in a folder where no temporary file can be made, is
// written in place. What is not a regular file is refused.
#ifndef TAVLEN_FORMATS_TEXTFILE_H
#define TAVLEN_FORMATS_TEXTFILE_H

#include <cstddef>
#include <string>

// How a read or a write went, and why not when it failed.
struct FileResult {
  enum Outcome {
    kDone,
    kNotOpened,    // missing, not a regular file, or not to be created or opened
    kNotRead,      // opened, but reading failed
    kNotWritten,   // opened or made, but writing, syncing or renaming failed
  };
  Outcome outcome = kDone;
  std::string reason;   // the system's words, or ours; empty when done

  explicit operator bool() const { return outcome == kDone; }
  // Sets the status (a reason is kept only for a failure) and gives the result.
  FileResult Finish(Outcome how);
};

class TextFile {
public:
  // Up to limit bytes of path into text (emptied first).
  static FileResult Read(const std::string& path, size_t limit, std::string& text);
  // Replaces path's content with content, as above.
  static FileResult Write(const std::string& path, const std::string& content);
};

#endif
