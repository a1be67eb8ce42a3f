// Shell start of the registry console tool.
#include "app/settings/RegToolRunner.h"

#include <shellapi.h>

#include "base/UniqueHandle.h"

RegToolRunner::Result ShellRegToolRunner::Run(const CString& parameters)
{
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    // No shell error box: a start that fails is reported by the caller's own message.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hwnd = m_owner;
    info.lpFile = m_program;
    info.lpParameters = parameters;
    info.nShow = SW_HIDE;

    Result result = {false, 0};
    const BOOL ok = ShellExecuteExA(&info);
    const UniqueHandle process(info.hProcess);
    if (!ok || reinterpret_cast<INT_PTR>(info.hInstApp) <= 32 || !process.Get()) return result;
    result.started = true;
    DWORD code = 1;
    if (WaitForSingleObject(process.Get(), INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(process.Get(), &code))
        code = 1;
    result.exitCode = code;
    return result;
}
