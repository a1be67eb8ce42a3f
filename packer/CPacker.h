// Packs a file or a folder tree into one settings file: the tag, then the gzip stream of the
// payload. Headless; reports through CPackProgress.
#pragma once
#include <string>
#include <vector>
#include "packer/CPackProgress.h"

class CPacker
{
public:
    // workRoot empty: the user's temporary folder + "Crateforge".
    explicit CPacker(CPackProgress& progress, std::wstring workRoot = std::wstring());

    // A PackResult: 0, 1 when some file could not be packed (unreadable, 2^31 - 1 bytes or more,
    // or a name or relative path too long for its field: such files get no record), -1 when the
    // source cannot be read or the destination cannot be written (it is then left as it was).
    // Folders named exactly like an exclusion are left out at any depth.
    int Pack(const std::wstring& source, const std::wstring& destination, const std::string& tag,
             const std::vector<std::wstring>& exclusions);

private:
    CPackProgress& m_progress;
    std::wstring m_workRoot;
};
