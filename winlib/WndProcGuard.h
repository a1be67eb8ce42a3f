// Internal to the window library: the nesting counter scope and the exception barrier that every
// window procedure puts around the object's handlers.
#pragma once
#include <exception>
#include "winlib/CWnd.h"

// Raises the object's message nesting counter for the length of one procedure call.
class MesUseScope
{
public:
    explicit MesUseScope(CWnd& wnd) : m_wnd(wnd) { m_wnd.MesUseAdd(); }
    ~MesUseScope() { m_wnd.MesUseRelease(); }
    MesUseScope(const MesUseScope&) = delete;
    MesUseScope& operator=(const MesUseScope&) = delete;

private:
    CWnd& m_wnd;
};

// Hands an exception caught at a window procedure to the registered handler.
void GroveReportProcError(const char* where, const char* what);

// Runs call(); an exception is reported and turned into onError, so none leaves the procedure.
template <class R, class F> R GroveGuardedCall(const char* where, R onError, F call)
{
    try {
        return call();
    } catch (const std::exception& e) {
        GroveReportProcError(where, e.what());
    } catch (...) {
        GroveReportProcError(where, "unknown exception");
    }
    return onError;
}
