// Writes a file by way of a temporary sibling that replaces the target only once it is complete.
#pragma once
#include <cstdio>
#include <string>
#include "app/crypt/CryptHandles.h"

// Open() creates the temporary file (false also for an existing target that is a folder, read-only
// or not writable); Commit() closes it and moves it over the target. An object
// destroyed without a successful Commit() removes its temporary file and leaves the target as it was.
class ReplacingFile {
public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool Open(const char* path);
  bool Write(const void* data, size_t n);
  bool Commit();
  FILE* Get() const { return m_file.Get(); }

private:
  void Discard();

  std::string m_target;
  std::string m_temp;
  StdioFile m_file;
  bool m_failed = false;
};
