// What the pack and unpack engines report while they work; the progress dialog shows it, tests
// and the silent form pass an object that keeps or drops it.
#pragma once
#include <string>

class CPackProgress
{
public:
    virtual ~CPackProgress() = default;
    virtual void SetMessage(const std::wstring& text) = 0;
    // 0 to 100.
    virtual void SetPercent(int percent) = 0;
};

class CSilentProgress : public CPackProgress
{
public:
    void SetMessage(const std::wstring&) override {}
    void SetPercent(int) override {}
};
