// Recursive directory walks over FindFirstFile/FindNextFile, narrow and wide.
#include "base/FindFile.h"
#include <windows.h>

#include "base/UniqueHandle.h"

namespace {

// The narrow and wide traits give Walk its string type, unit type, find record and Find calls, so
// one template serves both.
struct NarrowApi {
    typedef CString Str;
    typedef char Unit;
    typedef WIN32_FIND_DATAA Data;
    static HANDLE First(const Str& pattern, Data* d) { return FindFirstFileA(pattern, d); }
    static BOOL Next(HANDLE h, Data* d) { return FindNextFileA(h, d); }
    static const char* Pattern() { return "*.*"; }
    static const char* Sep() { return "\\"; }
};

struct WideApi {
    typedef CWString Str;
    typedef unsigned short Unit;
    typedef WIN32_FIND_DATAW Data;
    static HANDLE First(const Str& pattern, Data* d) { return FindFirstFileW(pattern.GetW(), d); }
    static BOOL Next(HANDLE h, Data* d) { return FindNextFileW(h, d); }
    static const wchar_t* Pattern() { return L"*.*"; }
    static const wchar_t* Sep() { return L"\\"; }
};

// Skips "." and ".."; following them would list the same folder again without end. Other names
// starting with a dot, such as ".git", pass.
template <typename Unit> bool IsDotEntry(const Unit* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// One walk: Visit(full, name, kind, context) returns whether to descend into a directory and the
// context for its contents; End(dir, name, context) closes a listed sub-folder.
template <typename Api, typename Visitor>
int Walk(const typename Api::Str& dir, bool recursive, bool reportDirs, int level, void* context, Visitor& v)
{
    typedef typename Api::Str Str;
    typename Api::Data data;
    // Files always count; folders count only when reportDirs is set.
    int count = 0;
    {
        // dir must end in a separator, which Start's GetDir(0) and the Sep added at each descent
        // supply. The block closes the find handle before End is reported, while a descent keeps
        // the parent's handle open, one per level.
        UniqueFindHandle find(Api::First(dir + Str(Api::Pattern()), &data));
        // A folder that cannot be listed returns 0 at once, so no End is reported for it.
        if (!find.IsValid()) return 0;
        do {
            // cFileName is read as the API's unit type; for the wide record this relies on WCHAR
            // being 16-bit.
            const typename Api::Unit* raw = reinterpret_cast<const typename Api::Unit*>(data.cFileName);
            if (IsDotEntry(raw)) continue;
            Str name(raw);
            Str full = dir + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // Without reportDirs the visitor is never asked about a folder, so recursive alone
                // decides and the context passes down unchanged.
                void* inner = context;
                bool descend = recursive;
                if (reportDirs) {
                    ++count;
                    descend = v.Dir(full, name, context, inner) && recursive;
                }
                if (descend) count += Walk<Api>(full + Str(Api::Sep()), recursive, reportDirs, level + 1, inner, v);
            } else {
                ++count;
                v.File(full, name, context);
            }
        } while (Api::Next(find.Get(), &data));
    }
    // The starting folder (level 0) gets no End. End receives the folder path as walked, still
    // ending in the separator, and a name taken from a copy passed through LastYMark(0) and
    // GetName(0).
    if (reportDirs && level > 0) {
        Str trimmed = dir;
        trimmed.LastYMark(0);
        v.End(dir, trimmed.GetName(0), context);
    }
    return count;
}

template <typename Str, typename Proc> struct PlainVisitor {
    Proc cb;
    void* user;
    // The callback's return is ignored, so every folder is entered when recursive.
    void File(const Str& full, const Str& name, void*) { cb(full, name, 0, user); }
    bool Dir(const Str& full, const Str& name, void*, void*&)
    {
        cb(full, name, 1, user);
        return true;
    }
    void End(const Str& dir, const Str& name, void*) { cb(dir, name, -1, user); }
};

template <typename Str, typename Proc> struct PruningVisitor {
    Proc cb;
    void* user;
    void File(const Str& full, const Str& name, void*) { cb(full, name, 0, user); }
    // A negative return for a folder skips its contents, and since no nested Walk runs, that
    // folder gets no End either.
    bool Dir(const Str& full, const Str& name, void*, void*&) { return cb(full, name, 1, user) >= 0; }
    void End(const Str& dir, const Str& name, void*) { cb(dir, name, -1, user); }
};

template <typename Str, typename Proc> struct ContextVisitor {
    Proc cb;
    void* user;
    void File(const Str& full, const Str& name, void* ctx) { cb(full, name, 0, user, ctx); }
    bool Dir(const Str& full, const Str& name, void* ctx, void*& inner)
    {
        // The value returned for a folder becomes the context of its contents and of its End,
        // since End runs inside the nested Walk with that context.
        inner = cb(full, name, 1, user, ctx);
        return true;
    }
    void End(const Str& dir, const Str& name, void* ctx) { cb(dir, name, -1, user, ctx); }
};

template <typename Api, typename Visitor>
int Start(const typename Api::Str& path, bool recursive, bool reportDirs, void* context, Visitor& v)
{
    // Walk lists with its own "*.*", so it is given GetDir(0) of path rather than path itself,
    // starting at level 0.
    return Walk<Api>(path.GetDir(0), recursive, reportDirs, 0, context, v);
}

}  // namespace

int CFindFile(const char* path, int recursive, int reportDirs, void* user, CFindFileProc cb)
{
    PlainVisitor<CString, CFindFileProc> v{cb, user};
    return Start<NarrowApi>(CString(path), recursive != 0, reportDirs != 0, nullptr, v);
}

int CFindFile2(const char* path, int recursive, int reportDirs, void* user, CFindFileProc2 cb)
{
    PruningVisitor<CString, CFindFileProc2> v{cb, user};
    return Start<NarrowApi>(CString(path), recursive != 0, reportDirs != 0, nullptr, v);
}

int CFindFileEx(const char* path, void* user, void* context, CFindFileProcEx cb)
{
    ContextVisitor<CString, CFindFileProcEx> v{cb, user};
    // Always recursive and reporting folders, since the context only flows through folder
    // callbacks.
    return Start<NarrowApi>(CString(path), true, true, context, v);
}

int CFindFileW(const unsigned short* path, int recursive, int reportDirs, void* user, CFindFileProcW cb)
{
    PlainVisitor<CWString, CFindFileProcW> v{cb, user};
    return Start<WideApi>(CWString(path), recursive != 0, reportDirs != 0, nullptr, v);
}

int CFindFileW2(const unsigned short* path, int recursive, int reportDirs, void* user, CFindFileProcW2 cb)
{
    PruningVisitor<CWString, CFindFileProcW2> v{cb, user};
    return Start<WideApi>(CWString(path), recursive != 0, reportDirs != 0, nullptr, v);
}

int CFindFileExW(const unsigned short* path, void* user, void* context, CFindFileProcExW cb)
{
    ContextVisitor<CWString, CFindFileProcExW> v{cb, user};
    return Start<WideApi>(CWString(path), true, true, context, v);
}
