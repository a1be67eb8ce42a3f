// CNoDblApp: the named-mutex check that keeps a second instance of a program from running.
#include "winlib/CNoDblApp.h"

CNoDblApp::CNoDblApp() : m_mutex(nullptr) {}

CNoDblApp::~CNoDblApp()
{
    // The handle stays open on purpose: the name must stay taken until the process ends.
    if (m_mutex) ::ReleaseMutex(m_mutex);
}

int CNoDblApp::Start(const CString& name)
{
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, name);
    if (!mutex) return 1;
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        // Dropped but not closed, as the first instance's mutex is: it lives until the process ends.
        return 1;
    }
    m_mutex = mutex;
    return 0;
}
