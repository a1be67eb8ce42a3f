// Stand-in for the external trace tool: authenticates its one encoded parameter with the trace
// key and appends the command, with a timestamp, to TraceBeacon.log in the data folder.
//
// The log goes to <application data>\Fextor\ unless the environment variable
// TRACEBEACON_LOG_DIR names another folder (the tests point it at a scratch folder).
// Exit code: 0 command logged, 1 parameter rejected (and logged as such), 2 log not writable.
#include <windows.h>
#include <shlobj.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "app/crypt/CCodeEncryptor.h"
#include "app/crypt/TraceKey.h"
#include "base/UniqueHandle.h"

namespace {

constexpr const char* kLogName = "TraceBeacon.log";
constexpr size_t kMaxLoggedCommand = 1024;

std::string LogFolder()
{
    char buf[MAX_PATH + 1] = {};
    const DWORD n = GetEnvironmentVariableA("TRACEBEACON_LOG_DIR", buf, sizeof buf);
    std::string dir;
    if (n > 0 && n < sizeof buf) {
        dir = buf;
    } else {
        if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, buf))) return std::string();
        dir = buf;
        if (dir.empty() || dir.back() != '\\') dir += '\\';
        dir += "Fextor";
    }
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

// The parameter as the program passes it: the whole command tail, possibly quoted.
std::string Parameter(const char* tail)
{
    std::string s = tail ? tail : "";
    const char* blanks = " \t\r\n";
    s.erase(0, s.find_first_not_of(blanks) == std::string::npos ? s.size() : s.find_first_not_of(blanks));
    s.erase(s.find_last_not_of(blanks) + 1);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// One log line per entry whatever the command holds.
std::string OneLine(const CString& text)
{
    std::string s(static_cast<const char*>(text));
    if (s.size() > kMaxLoggedCommand) s.resize(kMaxLoggedCommand);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return s;
}

bool AppendLine(const std::string& folder, const std::string& line)
{
    const std::string path = folder + kLogName;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const UniqueHfile file(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.IsValid()) {
            DWORD written = 0;
            // one write per line, so lines of tools running at the same time never interleave
            return WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
                   written == line.size();
        }
        if (GetLastError() != ERROR_SHARING_VIOLATION) return false;
        Sleep(20);
    }
    return false;
}

std::string Timestamp()
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return buf;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int)
{
    const std::string param = Parameter(cmdLine);
    const CString command = param.empty() ? CString() : CCodeEncryptor::DecodePassword(GetTraceKey(), param.c_str());
    const bool accepted = command.GetLength() > 0;

    std::string line = Timestamp();
    if (accepted) {
        line += " accepted ";
        line += OneLine(command);
    } else {
        char what[64];
        std::snprintf(what, sizeof what, " rejected (parameter of %u characters)", static_cast<unsigned>(param.size()));
        line += what;
    }
    line += "\r\n";

    const std::string folder = LogFolder();
    if (folder.empty() || !AppendLine(folder, line)) return 2;
    return accepted ? 0 : 1;
}
