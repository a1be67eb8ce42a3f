// Registry key owner, key-stack walkers and file-type helpers (ANSI registry functions).
#include "winlib/CRegistory.h"

#include <shellapi.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Put into outputs when a value could not be read; CGetExtInfo also compares iconPath with it to
// decide whether to fill iconPath from the open command.
const char kErrorText[] = "$ERROR$";

// Reads a value of any type as text into `out`; the data is zero-terminated here, so a REG_SZ
// stored without its terminator never runs past the buffer. Short values take one call.
int ReadText(HKEY key, const char* name, CString& out)
{
    if (!key) return -1;
    char small[512];
    // Two bytes are held back so that the two zeros written below fit even when the value fills
    // the rest.
    DWORD size = sizeof small - 2;
    LONG r = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size);
    if (r == ERROR_SUCCESS) {
        // size is the byte count read, at most 510, so indexes 510 and 511 are still inside the
        // buffer.
        small[size] = '\0';
        small[size + 1] = '\0';
        out = small;
        return 0;
    }
    // With ERROR_MORE_DATA the call has set size to the bytes the value needs.
    if (r != ERROR_MORE_DATA) return -1;
    // Two more zeroed bytes than the value needs, so the text is terminated even without a stored
    // terminator.
    std::vector<char> buf(size + 2, 0);
    // Passing only size leaves the two extra zeros unwritten; a value that grew between the calls
    // fails here and gives -1.
    DWORD got = size;
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf.data()), &got) != ERROR_SUCCESS)
        return -1;
    out = buf.data();
    return 0;
}

CString SoftwarePath(CString const& first)
{
    // "Tool" gives "Software\Tool", relative to HKEY_CURRENT_USER in the callers below.
    return CString("Software\\") + first;
}

}  // namespace

// ---- CRegistory ----------------------------------------------------------------------------

CRegistory::CRegistory() : m_key(nullptr) {}

// Takes ownership of key: it is closed on destruction unless it is a root key.
CRegistory::CRegistory(HKEY key) : m_key(key) {}

CRegistory::~CRegistory()
{
    if (m_key && !IsRootKey(m_key)) RegCloseKey(m_key);
}

// The predefined handles run from HKEY_CLASSES_ROOT (0x80000000) to HKEY_DYN_DATA (0x80000006);
// these belong to the system and must never be closed.
bool CRegistory::IsRootKey(HKEY key)
{
    const ULONG_PTR v = reinterpret_cast<ULONG_PTR>(key);
    return v >= 0x80000000UL && v <= 0x80000006UL;
}

void CRegistory::Replace(HKEY key)
{
    // Assigning the handle already held keeps it open instead of closing it.
    if (m_key && m_key != key && !IsRootKey(m_key)) RegCloseKey(m_key);
    m_key = key;
}

CRegistory& CRegistory::operator=(HKEY key)
{
    Replace(key);
    return *this;
}

int CRegistory::Create(CRegistory const& parent, CString const& name)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    char emptyClass[] = "";
    // Opens the key when it exists and creates it otherwise, with full access; a parent without a
    // key fails with ERROR_INVALID_HANDLE.
    LONG r = parent.m_key ? RegCreateKeyExA(parent.m_key, name, 0, emptyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                            nullptr, &key, &disposition)
                          : ERROR_INVALID_HANDLE;
    // On failure the previous key is closed and this object holds null, so later value calls
    // answer -1.
    Replace(r == ERROR_SUCCESS ? key : nullptr);
    return r == ERROR_SUCCESS ? 0 : -1;
}

int CRegistory::Open(CRegistory const& parent, CString const& name, int readOnly)
{
    HKEY key = nullptr;
    // readOnly chooses KEY_READ; otherwise the key is opened with full access.
    LONG r = parent.m_key ? RegOpenKeyExA(parent.m_key, name, 0, readOnly ? KEY_READ : KEY_ALL_ACCESS, &key)
                          : ERROR_INVALID_HANDLE;
    Replace(r == ERROR_SUCCESS ? key : nullptr);
    return r == ERROR_SUCCESS ? 0 : -1;
}

int CRegistory::Close()
{
    if (m_key && !IsRootKey(m_key)) RegCloseKey(m_key);
    m_key = nullptr;
    // Always succeeds, and is harmless to call on an empty object.
    return 0;
}

int CRegistory::AddDWord(char const* valueName, unsigned long value)
{
    if (!m_key) return -1;
    DWORD v = value;
    return RegSetValueExA(m_key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v) == ERROR_SUCCESS
               ? 0
               : -1;
}

int CRegistory::AddBin(char const* valueName, char const* data, long size)
{
    // Size 0 with null data is allowed and stores an empty binary value.
    if (!m_key || size < 0 || (size > 0 && !data)) return -1;
    return RegSetValueExA(m_key, valueName, 0, REG_BINARY, reinterpret_cast<const BYTE*>(data),
                          static_cast<DWORD>(size)) == ERROR_SUCCESS
               ? 0
               : -1;
}

int CRegistory::AddStr(char const* valueName, CString const& value)
{
    if (!m_key) return -1;
    const char* text = value;
    // The size counts the terminator, which REG_SZ data includes.
    const DWORD size = static_cast<DWORD>(std::strlen(text) + 1);
    return RegSetValueExA(m_key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size) == ERROR_SUCCESS ? 0
                                                                                                                   : -1;
}

int CRegistory::GetDWord(char const* valueName, unsigned long* out) const
{
    if (!m_key || !out) return -1;
    DWORD type = 0, v = 0, size = sizeof v;
    // Fails when the value is missing, is not REG_DWORD, or is not exactly 4 bytes; *out is then
    // left as it was.
    if (RegQueryValueExA(m_key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof v)
        return -1;
    *out = v;
    return 0;
}

int CRegistory::GetBin(char const* valueName, char* buffer, long bufferSize) const
{
    if (!m_key || !buffer || bufferSize < 0) return -1;
    DWORD type = 0, size = 0;
    // The first call asks only for type and size, so a value larger than the buffer is refused
    // instead of being cut short.
    if (RegQueryValueExA(m_key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY ||
        size > static_cast<DWORD>(bufferSize))
        return -1;
    // size now holds the value's own length, which is at most bufferSize.
    return RegQueryValueExA(m_key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS
               ? 0
               : -1;
}

long CRegistory::GetBinSize(char const* valueName) const
{
    if (!m_key) return -1;
    DWORD type = 0, size = 0;
    // -1 for a missing value and also for a value that is not REG_BINARY.
    if (RegQueryValueExA(m_key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY)
        return -1;
    return static_cast<long>(size);
}

int CRegistory::GetStr(char const* valueName, CString& out) const
{
    return ReadText(m_key, valueName, out);
}

int CRegistory::Del(char const* valueName)
{
    if (!m_key) return -1;
    return RegDeleteValueA(m_key, valueName) == ERROR_SUCCESS ? 0 : -1;
}

int CRegistory::DelKey(CString const& subKey)
{
    if (!m_key) return -1;
    // A key without subkeys goes in one call (the registry refuses this for a key with subkeys),
    // and a missing key is known missing after it.
    const LONG direct = RegDeleteKeyA(m_key, subKey);
    // Removes a key that has no subkeys in one call.
    if (direct == ERROR_SUCCESS) return 0;
    if (direct == ERROR_FILE_NOT_FOUND) return -1;
    // The key has subkeys: they are deleted one by one through recursion, then the key itself.
    HKEY childKey = nullptr;
    if (RegOpenKeyExA(m_key, subKey, 0, KEY_ALL_ACCESS, &childKey) != ERROR_SUCCESS) return -1;
    bool failed = false;
    {
        // child owns childKey and closes it at the end of this block, before the key is deleted
        // below.
        CRegistory child(childKey);
        for (;;) {
            char name[256];
            DWORD nameSize = sizeof name;
            // Always index 0: each deletion shifts the remaining subkeys down, so the first entry
            // is the next one to delete.
            LONG r = RegEnumKeyExA(childKey, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
            if (r == ERROR_NO_MORE_ITEMS) break;
            // A subkey that can't be enumerated or deleted ends the loop, which would otherwise
            // retry the same first entry forever.
            if (r != ERROR_SUCCESS || child.DelKey(CString(name)) != 0) {
                failed = true;
                break;
            }
        }
    }
    // The delete is still tried after a failure; it succeeds only if all subkeys are gone.
    if (RegDeleteKeyA(m_key, subKey) != ERROR_SUCCESS) failed = true;
    return failed ? -1 : 0;
}

int CRegistory::CreateApply(CString const& first, CString const& second, CString const& value)
{
    // A root key, so its destructor doesn't close it.
    CRegistory user(HKEY_CURRENT_USER);
    CRegistory software;
    // E.g. first "Tool" and second "Settings" create HKEY_CURRENT_USER\Software\Tool\Settings,
    // whose default value is then set to value.
    if (software.Create(user, SoftwarePath(first)) != 0) return -1;
    if (Create(software, second) != 0) return -1;
    return AddStr("", value);
}

int CRegistory::OpenApply(CString const& first, CString const& second)
{
    CRegistory user(HKEY_CURRENT_USER);
    // Opens with full access, because readOnly is 0.
    return Open(user, SoftwarePath(first) + "\\" + second, 0);
}

// ---- walkers -------------------------------------------------------------------------------

CRegWalker::~CRegWalker()
{
    // Deletes every key on the stack, which closes them.
    AllClose();
}

CRegistory* CRegWalker::Current() const
{
    // The top of the stack is the deepest key opened.
    return m_stack.IsEmpty() ? nullptr : m_stack.Top();
}

int CRegWalker::Open(CString const& first, CString const& second)
{
    // A new walk discards the previous stack, so the opened key becomes the stack's bottom.
    AllClose();
    CRegistory* key = new CRegistory;
    if (key->OpenApply(first, second) != 0) {
        delete key;
        return -1;
    }
    m_stack.Push(key);
    return 0;
}

void CRegWalker::Back()
{
    // Drops the deepest key, making its parent current again.
    delete m_stack.Pop();
}

void CRegWalker::AllClose()
{
    while (!m_stack.IsEmpty()) delete m_stack.Pop();
}

int CRegWalker::PushSub(CString const& name, bool create)
{
    CRegistory* parent = Current();
    if (!parent) return -1;
    // The new key is made relative to the current one; on failure it is deleted and the stack
    // stays unchanged.
    CRegistory* key = new CRegistory;
    const int r = create ? key->Create(*parent, name) : key->Open(*parent, name, 0);
    if (r != 0) {
        delete key;
        return -1;
    }
    m_stack.Push(key);
    return 0;
}

int CRegRead::OpenSub(CString const& name)
{
    // Opens with full access even in the reader, because PushSub passes readOnly 0.
    return PushSub(name, false);
}

int CRegRead::GetStr(char const* valueName, CString& out) const
{
    CRegistory* key = Current();
    // -1 when no key is open.
    return key ? key->GetStr(valueName, out) : -1;
}

int CRegRead::GetDWord(char const* valueName, unsigned long* out) const
{
    CRegistory* key = Current();
    return key ? key->GetDWord(valueName, out) : -1;
}

int CRegRead::GetBin(char const* valueName, char* buffer, long bufferSize) const
{
    CRegistory* key = Current();
    return key ? key->GetBin(valueName, buffer, bufferSize) : -1;
}

int CRegWrite::Create(CString const& first, CString const& second, CString const& value)
{
    // Like Open, this starts a new stack with the created key at its bottom.
    AllClose();
    CRegistory* key = new CRegistory;
    if (key->CreateApply(first, second, value) != 0) {
        delete key;
        return -1;
    }
    m_stack.Push(key);
    return 0;
}

int CRegWrite::CreateSub(CString const& name)
{
    // Creates the subkey when missing and opens it otherwise.
    return PushSub(name, true);
}

int CRegWrite::AddStr(char const* valueName, CString const& value)
{
    CRegistory* key = Current();
    return key ? key->AddStr(valueName, value) : -1;
}

int CRegWrite::AddDWord(char const* valueName, unsigned long value)
{
    CRegistory* key = Current();
    return key ? key->AddDWord(valueName, value) : -1;
}

int CRegWrite::AddBin(char const* valueName, char const* data, long size)
{
    CRegistory* key = Current();
    return key ? key->AddBin(valueName, data, size) : -1;
}

int CRegWrite::Del(char const* valueName)
{
    CRegistory* key = Current();
    return key ? key->Del(valueName) : -1;
}

int CRegWrite::DelKey(CString const& subKey)
{
    CRegistory* key = Current();
    return key ? key->DelKey(subKey) : -1;
}

// ---- file-type helpers ---------------------------------------------------------------------

namespace {

// For ext "abc": .abc gets default "abcfile"; abcfile gets the description, an empty
// AlwaysShowExt, DefaultIcon "exe,index" and Shell\open\command. If the class key or the command
// chain can't be made, the result is -1 at once; other failures are remembered while the remaining
// values are still written.
int CreateFileType(CString const& ext, CString const& exePath, CString const& description, int iconIndex)
{
    CRegistory classes(HKEY_CLASSES_ROOT);
    const CString className = ext + "file";
    bool failed = false;

    CRegistory extKey;
    if (extKey.Create(classes, CString(".") + ext) != 0 || extKey.AddStr("", className) != 0) failed = true;
    // Closed here because the extension key is not needed again.
    extKey.Close();

    CRegistory classKey;
    if (classKey.Create(classes, className) != 0) return -1;
    if (classKey.AddStr("", description) != 0 || classKey.AddStr("AlwaysShowExt", CString("")) != 0) failed = true;

    CRegistory iconKey;
    if (iconKey.Create(classKey, CString("DefaultIcon")) != 0) {
        failed = true;
    } else {
        char number[16];
        // Index 3 yields ",3", which is appended to the program path.
        std::snprintf(number, sizeof number, ",%d", iconIndex);
        if (iconKey.AddStr("", exePath + number) != 0) failed = true;
    }

    CRegistory shell, open, command;
    if (shell.Create(classKey, CString("Shell")) != 0 || open.Create(shell, CString("open")) != 0 ||
        command.Create(open, CString("command")) != 0)
        return -1;
    // Quotes around the program and %1 keep paths that contain blanks whole.
    if (command.AddStr("", CString("\"") + exePath + "\" \"%1\"") != 0) failed = true;
    return failed ? -1 : 0;
}

// Index of the first blank that follows a full stop, or -1.
int BlankAfterDot(const char* s)
{
    // "Tools\a b.exe x" gives 9: the blank at 7 comes before any dot and is passed over.
    bool dotSeen = false;
    for (int i = 0; s[i]; ++i) {
        if (s[i] == '.')
            dotSeen = true;
        else if (s[i] == ' ' && dotSeen)
            return i;
    }
    return -1;
}

CString WithoutQuotes(const char* s)
{
    // Removes every double quote wherever it stands, not only at the ends.
    std::string t;
    for (; *s; ++s)
        if (*s != '"') t += *s;
    return CString(t.c_str());
}

const char* SkipBlanks(const char* s)
{
    while (*s == ' ' || *s == '\t') ++s;
    return s;
}

}  // namespace

int CRegistoryCreateFileType(CString const& ext, CString const& exePath, CString const& description)
{
    return CreateFileType(ext, exePath, description, 0);
}

int CRegistoryCreateFileType(CString const& ext, CString const& exePath, CString const& description, int iconIndex)
{
    return CreateFileType(ext, exePath, description, iconIndex);
}

int CRegistoryDelFileType(CString const& ext)
{
    // Extensions longer than 3 characters are refused before the registry is touched.
    if (ext.GetLength() > 3) return -1;
    CRegistory classes(HKEY_CLASSES_ROOT);
    // Both deletions are always tried, even when the first one fails.
    const int a = classes.DelKey(CString(".") + ext);
    const int b = classes.DelKey(ext + "file");
    return (a == 0 && b == 0) ? 0 : -1;
}

int CRegistoryDelApply(CString const& first, CString const& second)
{
    CRegistory parent;
    CRegistory user(HKEY_CURRENT_USER);
    // Deletes HKEY_CURRENT_USER\Software\first\second and all its subkeys.
    if (parent.Open(user, SoftwarePath(first), 0) != 0) return -1;
    return parent.DelKey(second);
}

void CGetExtInfo(CString const& ext, CString* exePath, CString* iconPath, HICON* icon, CString* description)
{
    CRegistory classes(HKEY_CLASSES_ROOT);
    CString className;
    {
        CRegistory extKey;
        // The class name is the default value of ".ext"; without it every output stays unchanged.
        if (extKey.Open(classes, CString(".") + ext, 1) != 0 || extKey.GetStr("", className) != 0) return;
    }

    if (description) {
        CRegistory classKey;
        if (classKey.Open(classes, className, 1) == 0) {
            // A class key whose default value can't be read gives the marker; a missing class key
            // leaves description unchanged.
            if (classKey.GetStr("", *description) != 0) *description = kErrorText;
        }
    }

    if (iconPath || icon) {
        CRegistory iconKey;
        if (iconKey.Open(classes, className + "\\DefaultIcon", 1) == 0) {
            CString iconSource;
            if (iconKey.GetStr("", iconSource) != 0) {
                if (icon) *icon = nullptr;
                if (iconPath) *iconPath = kErrorText;
            } else {
                // "\"x y.dll\",-3" splits at the comma into the path x y.dll and the index -3.
                std::string text = SkipBlanks(iconSource);
                int index = 0;
                const std::string::size_type comma = text.find(',');
                if (comma != std::string::npos) {
                    // strtol keeps the sign, so negative indexes reach ExtractIconExA.
                    index = static_cast<int>(std::strtol(text.c_str() + comma + 1, nullptr, 10));
                    text.resize(comma);
                }
                const CString path = WithoutQuotes(text.c_str());
                if (icon) {
                    // The plain icon call answers -1 with a count and a file without icons with 1,
                    // neither an icon; this one reads -n as resource n and gives null for nothing.
                    HICON found = nullptr;
                    *icon = ExtractIconExA(path, index, &found, nullptr, 1) > 0 ? found : nullptr;
                }
                if (iconPath) *iconPath = path;
            }
        }
    }

    // The command is also read to fill an iconPath that holds the marker.
    if (exePath || iconPath) {
        CRegistory commandKey;
        if (commandKey.Open(classes, className + "\\shell\\open\\command", 1) == 0) {
            CString command;
            CString program;
            if (commandKey.GetStr("", command) != 0) {
                program = kErrorText;
            } else {
                std::string text = SkipBlanks(command);
                // A quoted command keeps what lies between its first two quotes: "\"x y.exe\"
                // \"%1\"" gives x y.exe; an unquoted command is cut at its first blank after a
                // dot.
                if (!text.empty() && text[0] == '"') {
                    const std::string::size_type close = text.find('"', 1);
                    text = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
                } else {
                    const int cut = BlankAfterDot(text.c_str());
                    if (cut >= 0) text.resize(static_cast<std::string::size_type>(cut));
                }
                const CString bare = WithoutQuotes(text.c_str());
                char expanded[1024];
                // n is the expanded length including the terminator; 0 is failure and a value
                // above 1024 means the buffer is too small, so the unexpanded text is kept in both
                // cases.
                const DWORD n = ExpandEnvironmentStringsA(bare, expanded, sizeof expanded);
                program = (n > 0 && n <= sizeof expanded) ? CString(expanded) : bare;
            }
            if (exePath) *exePath = program;
            // iconPath is replaced only when it holds the marker.
            if (iconPath && std::strcmp(*iconPath, kErrorText) == 0) *iconPath = program;
        }
    }
}
