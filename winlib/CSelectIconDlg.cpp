// CSelectIconDlg: the picker is an unnamed export, so it is looked up by number at run time.
#include "winlib/CSelectIconDlg.h"
#include <cstring>
#include <cwchar>
#include "winlib/TextCut.h"
#include "winlib/WinHelpers.h"

namespace {

const int kIconPathChars = MAX_PATH;
const WORD kPickIconOrdinal = 62;

using PickIconProc = BOOL(WINAPI*)(HWND, void* path, UINT chars, int* index);

// Frees the shell library on every path.
class LibraryOwner {
public:
  explicit LibraryOwner(const char* name) : m_module(::LoadLibraryA(name)) {}
  ~LibraryOwner() {
    if (m_module) ::FreeLibrary(m_module);
  }
  LibraryOwner(const LibraryOwner&) = delete;
  LibraryOwner& operator=(const LibraryOwner&) = delete;
  HMODULE Get() const { return m_module; }

private:
  HMODULE m_module;
};

}  // namespace

CSelectIconDlg::CSelectIconDlg(HWND owner, const CString& iconFile, DWORD index)
    : m_owner(owner), m_file(iconFile), m_index(index) {}

CSelectIconDlg::~CSelectIconDlg() {}

int CSelectIconDlg::DoModal() {
  LibraryOwner shell("SHELL32.DLL");
  if (!shell.Get()) return 0;
  FARPROC found =
      ::GetProcAddress(shell.Get(), reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(kPickIconOrdinal)));
  auto pick = reinterpret_cast<PickIconProc>(reinterpret_cast<void*>(found));
  if (!pick) return 0;
  int index = static_cast<int>(m_index);
  if (CGetPlatformNT()) {
    // The NT picker takes the path in UTF-16.
    wchar_t path[kIconPathChars] = {};
    CWString wide(m_file);
    int length = wide.GetLength() < kIconPathChars - 1 ? wide.GetLength() : kIconPathChars - 1;
    std::wmemcpy(path, reinterpret_cast<const wchar_t*>(static_cast<const unsigned short*>(wide)), length);
    pick(m_owner, path, kIconPathChars, &index);
    path[kIconPathChars - 1] = L'\0';
    m_file = CWString(path);
  } else {
    char path[kIconPathChars] = {};
    int length = GroveWholeCharBytes(m_file, m_file.GetLength(), kIconPathChars - 1);
    std::memcpy(path, static_cast<const char*>(m_file), length);
    pick(m_owner, path, kIconPathChars, &index);
    path[kIconPathChars - 1] = '\0';
    m_file = path;
  }
  m_index = static_cast<DWORD>(index);
  return 1;
}

CString CSelectIconDlg::GetIconFile() const { return m_file; }

DWORD CSelectIconDlg::GetIndex() const { return m_index; }
