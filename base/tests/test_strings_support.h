// Shared helpers of the string tests: the process locale and short spellings for wide literals.
#pragma once
#include <gtest/gtest.h>
#include <clocale>
#include <string>
#include "base/CString.h"

// The process set-up runs with the "japanese" locale; the multibyte steps and conversions need it.
class JapaneseLocaleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { std::setlocale(LC_ALL, "japanese"); }
};

inline const unsigned short* W(const char16_t* s)
{
    return reinterpret_cast<const unsigned short*>(s);
}

inline std::string Bytes(const CString& s)
{
    return std::string(static_cast<const char*>(s));
}
inline std::u16string Units(const CWString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(static_cast<const unsigned short*>(s)));
}
