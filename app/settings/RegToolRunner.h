// RegToolRunner: starts the Windows registry console tool and waits for it to end.
#pragma once
#include <windows.h>
#include "base/CString.h"

class RegToolRunner
{
public:
    struct Result {
        bool started;            // the process could be created
        unsigned long exitCode;  // meaningful only when started; 0 = the tool did its work
    };
    virtual ~RegToolRunner() = default;
    virtual Result Run(const CString& parameters) = 0;
};

// Runs "REG <parameters>" hidden through the shell and waits without a time limit.
class ShellRegToolRunner : public RegToolRunner
{
public:
    explicit ShellRegToolRunner(HWND owner, const char* program = "REG") : m_owner(owner), m_program(program) {}
    Result Run(const CString& parameters) override;

private:
    HWND m_owner;
    CString m_program;
};
