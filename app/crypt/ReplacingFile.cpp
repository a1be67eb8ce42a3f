// Temporary-file-then-rename writing, so a failed write never leaves a half-written target.
#include "app/crypt/ReplacingFile.h"
#include <windows.h>
#include <atomic>
#include <cstdio>

namespace {
std::atomic<unsigned> g_tempCounter{0};
}

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open(const char* path) {
  Discard();
  if (!path || !*path) return false;
  // An existing target that could not be opened for writing is refused before any work: the
  // rename would otherwise replace a read-only file, or fail only after the whole output was made.
  const DWORD attrs = GetFileAttributesA(path);
  if (attrs != INVALID_FILE_ATTRIBUTES) {
    if (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
    const HANDLE probe = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return false;
    CloseHandle(probe);
  }
  m_target = path;
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, ".~%lu-%u.tmp", static_cast<unsigned long>(GetCurrentProcessId()),
                g_tempCounter.fetch_add(1));
  m_temp = m_target + suffix;
  m_failed = false;
  if (!m_file.Open(m_temp.c_str(), "wb")) {
    m_temp.clear();
    return false;
  }
  return true;
}

bool ReplacingFile::Write(const void* data, size_t n) {
  if (!m_file || m_failed) return false;
  if (n && std::fwrite(data, 1, n, m_file.Get()) != n) m_failed = true;
  return !m_failed;
}

bool ReplacingFile::Commit() {
  if (!m_file || m_failed) return false;
  if (!m_file.Close()) {
    m_failed = true;
    return false;
  }
  if (!MoveFileExA(m_temp.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
    m_failed = true;
    return false;
  }
  m_temp.clear();
  return true;
}

void ReplacingFile::Discard() {
  m_file.Close();
  if (!m_temp.empty()) DeleteFileA(m_temp.c_str());
  m_temp.clear();
}
