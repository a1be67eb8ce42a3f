// The trace tool stand-in, run as its own process: what it logs for genuine and forged parameters.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "app/crypt/CCodeEncryptor.h"
#include "app/crypt/TraceKey.h"
#include "app/crypt/tests/CryptTestSupport.h"

namespace {

std::string ToolPath()
{
    // Builds the tool path from the test's own module path. The erase keeps the trailing
    // separator; with no separator found, npos + 1 wraps to 0, so only the tool name remains.
    char self[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string dir = self;
    dir.erase(dir.find_last_of("\\/") + 1);
    return dir + "TraceBeacon.exe";
}

// Closes a non-null handle when it goes out of scope. Copying is deleted so one handle is never
// closed twice.
class HandleOwner
{
public:
    explicit HandleOwner(HANDLE h) : m_h(h) {}
    ~HandleOwner()
    {
        if (m_h) CloseHandle(m_h);
    }
    HandleOwner(const HandleOwner&) = delete;
    HandleOwner& operator=(const HandleOwner&) = delete;
    HANDLE Get() const { return m_h; }

private:
    HANDLE m_h;
};

// Runs the tool with the parameter string, its log folder redirected; the exit code or -1.
int RunTool(const std::string& param, const std::string& logDir)
{
    // No environment block is passed, so the child inherits this process's environment. The
    // variable is set just before the launch and cleared right after, whether or not the start
    // succeeded.
    SetEnvironmentVariableA("TRACEBEACON_LOG_DIR", logDir.c_str());
    std::string cmd = "\"" + ToolPath() + "\" " + param;
    // CreateProcessA takes a non-const command line, so the string is copied into a writable,
    // terminated buffer. The tool path is quoted in case it holds spaces.
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi = {};
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA("TRACEBEACON_LOG_DIR", nullptr);
    if (!started) return -1;
    HandleOwner process(pi.hProcess), thread(pi.hThread);
    // Waits up to 60 seconds; a timeout or failed wait reports -1, like a failed start.
    if (WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    return static_cast<int>(code);
}

std::vector<std::string> LogLines(const std::string& dir)
{
    std::vector<unsigned char> raw;
    std::vector<std::string> lines;
    // A missing log gives no lines.
    if (!ReadBytes(dir + "TraceBeacon.log", raw)) return lines;
    std::string text(raw.begin(), raw.end());
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        // A last line without CRLF is still taken, and a trailing CRLF adds no empty line because
        // the loop stops at the end of the text.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string Encode(const char* key, const char* command)
{
    char** pair = CCodeEncryptor::EncodePassword(key, command);
    // A null pair gives an empty string, which the test refuses for the install case.
    if (!pair) return std::string();
    std::string param = pair[1];
    CCodeEncryptor::FreeEncodePassword(pair);
    return param;
}

TEST(TraceBeacon, LogsGenuineCommandsAndRejectsOthers)
{
    ScratchDir dir;
    const CString key = GetTraceKey();
    const std::string install = Encode(key, "Install,FXLK");
    const std::string crash =
        Encode(key, "Trace,FXLK,ExceptionAddress : 0040100A, ExceptionCode : ACCESS_VIOLATION(C0000005)");
    const std::string forged = Encode("not the trace key", "Install,FXLK");
    ASSERT_FALSE(install.empty());
    struct Case {
        const char* what;
        std::string param;
        int exitCode;
        const char* logged;  // text after the timestamp
    } cases[] = {
        {"install", install, 0, " accepted Install,FXLK"},
        {"quoted install", "\"" + install + "\"", 0, " accepted Install,FXLK"},
        {"crash report", crash, 0,
         " accepted Trace,FXLK,ExceptionAddress : 0040100A, ExceptionCode : ACCESS_VIOLATION(C0000005)"},
        {"other key", forged, 1, " rejected"},
        {"garbage", "not-base64!", 1, " rejected"},
        {"no parameter", "", 1, " rejected"},
    };
    size_t expectedLines = 0;
    // Every case shares one log, so each run must append exactly one line. Exit code 0 means
    // accepted and 1 means rejected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(RunTool(c.param, dir.Path()), c.exitCode);
        const std::vector<std::string> lines = LogLines(dir.Path());
        ASSERT_EQ(lines.size(), ++expectedLines) << "one line per run, appended";
        const std::string& last = lines.back();
        // The first 19 characters are the timestamp, checked only by its separators at index 4 and
        // 13; the logged text starts right after it.
        ASSERT_GE(last.size(), 19u);
        EXPECT_EQ(last[4], '-');
        EXPECT_EQ(last[13], ':');
        EXPECT_EQ(last.compare(19, std::string(c.logged).size(), c.logged), 0) << last;
    }
}

}  // namespace
