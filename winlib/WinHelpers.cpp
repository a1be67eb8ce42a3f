// Free helpers of the window library and the reporting of exceptions caught at window procedures.
#include <vector>
#include "winlib/WinHelpers.h"
#include <process.h>
#include <shlwapi.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "winlib/CApp.h"
#include "winlib/LibraryState.h"
#include "winlib/WndProcGuard.h"

namespace {

HICON g_fingerCursor = nullptr;
bool g_fingerOwned = false;
int g_toolTipSize = 0;

void DefaultProcErrorHandler(const char* where, const char* what)
{
    char text[512];
    snprintf(text, sizeof text, "An error occurred while handling a window message.\n%s: %s", where, what);
    ::OutputDebugStringA(text);
    ::MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

CWndProcErrorHandler g_procErrorHandler = DefaultProcErrorHandler;

// A block of version information read from a file.
class VersionBlock
{
public:
    explicit VersionBlock(const char* file)
    {
        DWORD ignored = 0;
        DWORD size = ::GetFileVersionInfoSizeA(file, &ignored);
        if (!size) return;
        m_data.resize(size);
        if (!::GetFileVersionInfoA(file, 0, size, m_data.data())) m_data.clear();
    }

    // The value at a sub-block path, with its size in units; null when missing.
    const void* Query(const char* path, UINT* length) const
    {
        void* value = nullptr;
        UINT n = 0;
        if (m_data.empty() || !::VerQueryValueA(const_cast<char*>(m_data.data()), path, &value, &n) || !value)
            return nullptr;
        if (length) *length = n;
        return value;
    }

private:
    std::vector<char> m_data;
};

// A string value of the version block, cut to 511 characters; false when not there.
bool QueryString(const VersionBlock& block, unsigned language, unsigned codePage, const char* key, CString& out)
{
    char path[300];
    snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", language, codePage, key);
    UINT length = 0;
    const char* value = static_cast<const char*>(block.Query(path, &length));
    if (!value) return false;
    char text[512];
    size_t n = length < sizeof text ? length : sizeof text - 1;
    std::memcpy(text, value, n);
    text[n] = '\0';
    out = text;
    return true;
}

typedef HRESULT(CALLBACK* DllGetVersionProc)(DLLVERSIONINFO*);

int QueryToolTipSize()
{
    // The library imports common controls, so the module is normally there already.
    HMODULE comctl = ::GetModuleHandleA("comctl32.dll");
    bool loaded = false;
    if (!comctl) {
        comctl = ::LoadLibraryA("comctl32.dll");
        loaded = comctl != nullptr;
    }
    int size = 44;
    if (comctl) {
        DllGetVersionProc getVersion =
            reinterpret_cast<DllGetVersionProc>(reinterpret_cast<void*>(::GetProcAddress(comctl, "DllGetVersion")));
        DLLVERSIONINFO info = {};
        info.cbSize = sizeof info;
        if (getVersion && SUCCEEDED(getVersion(&info)) && info.dwMajorVersion >= 6) size = 48;
        if (loaded) ::FreeLibrary(comctl);
    }
    return size;
}

}  // namespace

void GroveReportProcError(const char* where, const char* what)
{
    CWndProcErrorHandler handler = g_procErrorHandler;
    if (handler) handler(where, what ? what : "");
}

CWndProcErrorHandler CSetWndProcErrorHandler(CWndProcErrorHandler handler)
{
    CWndProcErrorHandler previous = g_procErrorHandler;
    g_procErrorHandler = handler ? handler : DefaultProcErrorHandler;
    return previous;
}

HINSTANCE CGetInstance()
{
    CApp* app = CGetApp();
    return app ? app->GetInstance() : ::GetModuleHandleA(nullptr);
}

void CSetInstance(HINSTANCE instance)
{
    if (CApp* app = CGetApp()) app->SetInstance(instance);
}

HINSTANCE CGetDLLInstance()
{
    // The module that holds this code: the DLL, or the program when the library is linked in.
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&CGetDLLInstance), &module);
    return module;
}

int CGetDLLVersion()
{
    return 2517;
}

int CGetPlatformNT()
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (!::GetVersionExA(&info)) return 0;
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT ? 1 : 0;
}

HICON CLoadIcon(int id)
{
    return ::LoadIconA(CGetInstance(), MAKEINTRESOURCEA(id));
}

HBITMAP CLoadBitmap(int id)
{
    return ::LoadBitmapA(CGetInstance(), MAKEINTRESOURCEA(id));
}

CString CRsrcLoadString(int id)
{
    char text[512];
    int n = ::LoadStringA(CGetInstance(), static_cast<UINT>(id), text, sizeof text);
    text[n > 0 && n < static_cast<int>(sizeof text) ? n : 0] = '\0';
    return CString(text);
}

void CLoadFingerCursor()
{
    if (g_fingerCursor) return;
    char path[MAX_PATH + 20];
    UINT n = ::GetWindowsDirectoryA(path, MAX_PATH);
    HMODULE module = nullptr;
    if (n > 0 && n < MAX_PATH) {
        std::strcat(path, "\\winhlp32.exe");
        module = ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    if (module) {
        HCURSOR cursor = ::LoadCursorA(module, MAKEINTRESOURCEA(106));
        if (cursor) {
            g_fingerCursor = ::CopyIcon(cursor);
            g_fingerOwned = g_fingerCursor != nullptr;
        }
        ::FreeLibrary(module);
    }
    if (!g_fingerCursor) {
        // The shared system arrow is borrowed, never destroyed.
        g_fingerCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        g_fingerOwned = false;
    }
}

HICON CGetFingerCursor()
{
    return g_fingerCursor;
}

// Unload work of the library: the copied cursor is the library's own.
void GroveDestroyFingerCursor()
{
    if (g_fingerCursor && g_fingerOwned) ::DestroyCursor(g_fingerCursor);
    g_fingerCursor = nullptr;
    g_fingerOwned = false;
}

int CGetToolTipSize()
{
    if (!g_toolTipSize) g_toolTipSize = QueryToolTipSize();
    return g_toolTipSize;
}

CString CGetFileVersion(const char* format)
{
    char file[MAX_PATH + 1];
    DWORD n = ::GetModuleFileNameA(nullptr, file, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return CString();
    file[n] = '\0';
    VersionBlock block(file);
    UINT length = 0;
    const VS_FIXEDFILEINFO* fixed = static_cast<const VS_FIXEDFILEINFO*>(block.Query("\\", &length));
    if (!fixed || length < sizeof(VS_FIXEDFILEINFO)) return CString();
    char text[1024];
    int written =
        snprintf(text, sizeof text, format, static_cast<int>(HIWORD(fixed->dwFileVersionMS)),
                 static_cast<int>(LOWORD(fixed->dwFileVersionMS)), static_cast<int>(HIWORD(fixed->dwFileVersionLS)),
                 static_cast<int>(LOWORD(fixed->dwFileVersionLS)));
    if (written < 0) return CString();
    return CString(text);
}

CString CGetVersionInfo(const CString& file, const CString& key)
{
    VersionBlock block(file);
    CString value;
    UINT length = 0;
    const WORD* translation = static_cast<const WORD*>(block.Query("\\VarFileInfo\\Translation", &length));
    if (translation && length >= 2 * sizeof(WORD) && QueryString(block, translation[0], translation[1], key, value)) {
        return value;
    }
    static const unsigned kCodePages[] = {0, 932, 949, 950, 1200, 1250, 1251, 1252, 1253, 1254, 1255, 1256};
    static const unsigned kExtraLanguages[] = {0x0421, 0x0804, 0x0807, 0x0809, 0x080A, 0x080C, 0x0810,
                                               0x0813, 0x0814, 0x0816, 0x081A, 0x0C0C, 0x100C};
    for (unsigned codePage : kCodePages) {
        for (unsigned language = 0x0401; language <= 0x0420; ++language) {
            if (QueryString(block, language, codePage, key, value)) return value;
        }
        for (unsigned language : kExtraLanguages) {
            if (QueryString(block, language, codePage, key, value)) return value;
        }
    }
    return CString();
}

unsigned CBeginThread(void (*proc)(void*), unsigned stackSize, void* argument)
{
    return static_cast<unsigned>(_beginthread(proc, stackSize, argument));
}

void CEndThread()
{
    _endthread();
}

int CClipboard_GetText(HWND owner, CString& text)
{
    if (!::OpenClipboard(owner)) return -1;
    int result = -1;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(data))) {
            // Another program wrote this block: stop at its end even without a terminator.
            SIZE_T size = ::GlobalSize(data);
            size_t length = strnlen(p, size);
            CString copy;
            char* buffer = copy.GetBuffer(static_cast<int>(length));
            std::memcpy(buffer, p, length);
            buffer[length] = '\0';
            copy.ReleaseBuffer();
            text = copy;
            ::GlobalUnlock(data);
            result = 0;
        }
    }
    ::CloseClipboard();
    return result;
}

int CClipboard_SetText(HWND owner, const CString& text)
{
    size_t length = static_cast<size_t>(text.GetLength());
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, length + 1);
    if (!block) return -1;
    char* p = static_cast<char*>(::GlobalLock(block));
    if (!p) {
        ::GlobalFree(block);
        return -1;
    }
    std::memcpy(p, static_cast<const char*>(text), length + 1);
    ::GlobalUnlock(block);
    if (!::OpenClipboard(owner)) {
        ::GlobalFree(block);
        return -1;
    }
    ::EmptyClipboard();
    bool ok = ::SetClipboardData(CF_TEXT, block) != nullptr;
    ::CloseClipboard();
    if (!ok) {
        ::GlobalFree(block);
        return -1;
    }
    return 0;
}

void CCaptureButtonUp(HWND hwnd, int right)
{
    UINT up = right ? WM_RBUTTONUP : WM_LBUTTONUP;
    ::SetCapture(hwnd);
    MSG msg;
    // Ends on the release, and also when the capture is taken away or the program is quitting,
    // so a lost button-up never leaves this loop waiting for ever.
    while (::GetCapture() == hwnd) {
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got == -1 || msg.message == up) break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == hwnd) ::ReleaseCapture();
}

void CClickEvent(CClickEventKind kind, int x, int y)
{
    DWORD down = MOUSEEVENTF_LEFTDOWN, up = MOUSEEVENTF_LEFTUP;
    if (kind == CClickRight) {
        down = MOUSEEVENTF_RIGHTDOWN;
        up = MOUSEEVENTF_RIGHTUP;
    } else if (kind == CClickMiddle) {
        down = MOUSEEVENTF_MIDDLEDOWN;
        up = MOUSEEVENTF_MIDDLEUP;
    }
    POINT old = {};
    ::GetCursorPos(&old);
    ::SetCursorPos(x, y);
    ::mouse_event(down, 0, 0, 0, 0);
    ::mouse_event(up, 0, 0, 0, 0);
    ::SetCursorPos(old.x, old.y);
}
