// Token query and the "runas" self-restart.
#include "app/ui/Elevation.h"

#include <shellapi.h>

namespace {

// Closes the token on every return of IsElevated, including the early ones.
class TokenHandle
{
public:
    TokenHandle() = default;
    ~TokenHandle()
    {
        if (m_h) CloseHandle(m_h);
    }
    TokenHandle(const TokenHandle&) = delete;
    TokenHandle& operator=(const TokenHandle&) = delete;
    HANDLE* Out() { return &m_h; }
    HANDLE Get() const { return m_h; }

private:
    HANDLE m_h = nullptr;
};

}  // namespace

bool Elevation::IsElevated()
{
    TokenHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Out())) return true;
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    if (!GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size)) return true;
    return elevation.TokenIsElevated != 0;
}

void Elevation::RestartElevated()
{
    char self[MAX_PATH * 2] = {};
    const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    // When n equals the buffer size, the path was cut to fit, so nothing is started.
    if (n == 0 || n >= sizeof self) return;
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    // SEE_MASK_NOASYNC makes ShellExecuteExA finish its work before returning;
    // SEE_MASK_NOCLOSEPROCESS hands back a process handle, which is closed at once.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_NO_CONSOLE | SEE_MASK_WAITFORINPUTIDLE;
    info.lpVerb = "runas";
    info.lpFile = self;
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExA(&info) && info.hProcess) CloseHandle(info.hProcess);
}
