// Unpacks a settings file onto a destination file or folder. A settings file may come from
// anyone: every record is checked, nothing is written outside the run's working folder until the
// finished result replaces the destination in one step.
#pragma once
#include <string>
#include "packer/CPackProgress.h"

class CUnpacker
{
public:
    explicit CUnpacker(CPackProgress& progress, std::wstring workRoot = std::wstring());

    // A PackResult: 0; -2 when the first 4 bytes are not the tag; -1 when the source cannot be
    // read, the stream or a record is damaged or hostile, the kind of the destination does not
    // match (a folder for a single file, a file for a tree) or the destination cannot be replaced.
    // On every failure the destination is left exactly as it was.
    int Unpack(const std::wstring& source, const std::wstring& destination, const std::string& tag);

private:
    CPackProgress& m_progress;
    std::wstring m_workRoot;
};

// The 4 tag bytes the settings file starts with: the first 4 bytes of text, zeros after a
// shorter one.
std::string PackTagBytes(const std::string& text);
