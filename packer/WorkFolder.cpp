// Per-run working folders inside the shared "Crateforge" temporary folder.
#include "packer/WorkFolder.h"
#include <windows.h>
#include <cstdio>
#include "packer/PackFiles.h"

namespace {

// Attempts at a fresh folder name before giving up (each name is new unless another run took it).
constexpr int kNameAttempts = 1000;

}  // namespace

std::wstring WorkFolder::DefaultRoot()
{
    wchar_t temp[MAX_PATH + 1];
    DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH) return std::wstring();
    wchar_t longForm[MAX_PATH + 1];
    DWORD m = ::GetLongPathNameW(temp, longForm, MAX_PATH + 1);
    std::wstring root = (m > 0 && m <= MAX_PATH) ? longForm : temp;
    return packfs::Normalise(root) + L"\\Crateforge";
}

WorkFolder::WorkFolder(const std::wstring& root) : m_root(root.empty() ? DefaultRoot() : root)
{
    if (m_root.empty()) return;
    ::CreateDirectoryW(m_root.c_str(), nullptr);
    for (int i = 0; i < kNameAttempts; ++i) {
        wchar_t name[64];
        std::swprintf(name, 64, L"\\run%lu-%lu-%d", ::GetCurrentProcessId(), ::GetTickCount(), i);
        std::wstring candidate = m_root + name;
        if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
            m_path = candidate;
            return;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
}

WorkFolder::~WorkFolder()
{
    if (m_path.empty()) return;
    packfs::RemoveTree(m_path);
    // Gone only when no other run is using it.
    ::RemoveDirectoryW(m_root.c_str());
}
