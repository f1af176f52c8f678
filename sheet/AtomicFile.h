// AtomicFile: a file written beside its destination under a temporary name
// and renamed over it only when every byte is on disk, so a failure never
// leaves half a file where the old one was. The program's documents are
// saved the same way (app/gui_document.cpp); this one has no toolkit.
#ifndef TAVLEN_SHEET_ATOMICFILE_H
#define TAVLEN_SHEET_ATOMICFILE_H

#include <cstddef>
#include <string>

class AtomicFile {
public:
  AtomicFile() = default;
  ~AtomicFile();   // removes the temporary file unless committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Makes the temporary file in path's folder; false with a reason when the
  // path is a folder or not a regular file, or the folder cannot be written.
  bool Open(const std::string& path, std::string* reason);
  bool Write(const void* data, size_t length);
  // Syncs, closes and renames it over the path; false with a reason when a
  // write before or any of these failed (the temporary file is then gone).
  bool Commit(std::string* reason);
  // The errno of the first write that failed, 0 while none has.
  int WriteError() const { return error_; }

private:
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;   // the first write's errno, 0 while all went well
};

#endif
