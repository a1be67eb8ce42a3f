// Internal to the window library: a module loaded for a run-time lookup, freed on every path.
#pragma once
#include <windows.h>
#include "base/UniqueHandle.h"

class GroveModule
{
public:
    explicit GroveModule(const char* name) : m_module(::LoadLibraryA(name)) {}
    HMODULE Get() const { return m_module.Get(); }
    // An export by name, or by number when name is MAKEINTRESOURCEA(n); null when missing.
    template <class Proc> Proc Find(const char* name) const
    {
        if (!m_module) return nullptr;
        return reinterpret_cast<Proc>(reinterpret_cast<void*>(::GetProcAddress(m_module.Get(), name)));
    }

private:
    UniqueHmodule m_module;
};
