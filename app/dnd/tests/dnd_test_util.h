// Shared helpers of the drag-and-drop tests: OLE and the shell objects for the whole program,
// scratch files with unique names, blocks that end right before an unreadable page, and data
// objects holding hand-made blocks.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "app/dnd/CDataObject2.h"
#include "app/dnd/CItemIDList.h"
#include "app/dnd/ShellObjects.h"

namespace dndtest {

// A name no earlier run in the same Wine prefix has used.
inline std::string UniqueName(const char* stem)
{
    static int counter = 0;
    char text[128];
    std::snprintf(text, sizeof text, "%s_%lu_%lu_%d", stem, ::GetCurrentProcessId(), ::GetTickCount(), ++counter);
    return text;
}

// A folder of its own under the temporary folder, removed with everything in it.
class ScratchDir
{
public:
    ScratchDir()
    {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        m_path = std::string(temp) + UniqueName("fxdnd");
        ::CreateDirectoryA(m_path.c_str(), nullptr);
    }
    ~ScratchDir()
    {
        std::string from = m_path;
        from.push_back('\0');  // double-terminated list
        SHFILEOPSTRUCTA op = {};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
        ::SHFileOperationA(&op);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Creates a small file and gives its full path.
    std::string MakeFile(const char* name, const char* text = "x") const
    {
        std::string path = m_path + "\\" + name;
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            ::WriteFile(h, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
            ::CloseHandle(h);
        }
        return path;
    }

private:
    std::string m_path;
};

// Copies bytes so that their last byte is the last readable one: the next page is
// inaccessible, so any read past the block faults instead of passing unnoticed.
class GuardedBlock
{
public:
    explicit GuardedBlock(const std::vector<BYTE>& bytes)
    {
        SYSTEM_INFO info;
        ::GetSystemInfo(&info);
        m_page = info.dwPageSize;
        size_t pages = (bytes.size() + m_page - 1) / m_page + 1;
        if (bytes.empty()) pages = 2;
        m_base = static_cast<BYTE*>(::VirtualAlloc(nullptr, pages * m_page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        BYTE* guard = m_base + (pages - 1) * m_page;
        m_ok = m_base && ::VirtualProtect(guard, m_page, PAGE_NOACCESS, &old);
        m_data = guard - bytes.size();
        if (!bytes.empty()) std::memcpy(m_data, bytes.data(), bytes.size());
        m_size = bytes.size();
    }
    ~GuardedBlock()
    {
        if (m_base) ::VirtualFree(m_base, 0, MEM_RELEASE);
    }
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    bool Ok() const { return m_ok; }
    const void* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    size_t m_page = 4096;
    BYTE* m_base = nullptr;
    BYTE* m_data = nullptr;
    size_t m_size = 0;
    bool m_ok = false;
};

// Little-endian builders of hand-made blocks.
inline void PutU16(std::vector<BYTE>& b, unsigned v)
{
    b.push_back(static_cast<BYTE>(v & 0xFF));
    b.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
}

inline void PutU32(std::vector<BYTE>& b, unsigned v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>((v >> (8 * i)) & 0xFF));
}

inline void PutWide(std::vector<BYTE>& b, const std::wstring& s, bool terminate = true)
{
    for (wchar_t c : s) PutU16(b, static_cast<unsigned>(c));
    if (terminate) PutU16(b, 0);
}

// A DROPFILES block with wide paths.
inline std::vector<BYTE> FileDropBlock(const std::vector<std::wstring>& paths)
{
    std::vector<BYTE> b;
    PutU32(b, 20);
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, 1);
    for (const std::wstring& p : paths) PutWide(b, p);
    PutU16(b, 0);
    return b;
}

// Stores a copy of `bytes` in the data object under `format`, as global memory.
inline HRESULT Offer(CDataObject2* data, CLIPFORMAT format, const std::vector<BYTE>& bytes)
{
    return data->StoreBlock(format, bytes) == 0 ? S_OK : E_OUTOFMEMORY;
}

inline CLIPFORMAT Format(const char* name)
{
    return static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(name));
}

// Holds a reference and gives it back.
template <typename T> class Ref
{
public:
    explicit Ref(T* p = nullptr) : m_p(p) {}
    ~Ref()
    {
        if (m_p) m_p->Release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    T** Out() { return &m_p; }

private:
    T* m_p;
};

// A hidden message-only window whose messages go to a callback.
class MessageWindow
{
public:
    typedef LRESULT (*Handler)(void* user, UINT msg, WPARAM wParam, LPARAM lParam);
    MessageWindow(Handler handler, void* user) : m_handler(handler), m_user(user)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "FextorDndTestWindow";
        ::RegisterClassA(&wc);
        m_hwnd =
            ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, this);
    }
    ~MessageWindow()
    {
        if (::IsWindow(m_hwnd)) ::DestroyWindow(m_hwnd);
    }
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    HWND Get() const { return m_hwnd; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        }
        auto* self = reinterpret_cast<MessageWindow*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self && self->m_handler) {
            LRESULT r = self->m_handler(self->m_user, msg, wParam, lParam);
            if (r) return r;
        }
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }

    Handler m_handler;
    void* m_user;
    HWND m_hwnd = nullptr;
};

inline void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

}  // namespace dndtest
