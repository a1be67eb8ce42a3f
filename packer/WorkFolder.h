// The working folder of one packer run: a folder of its own inside "<temp>\\Crateforge", so two
// runs never share or delete each other's files; removed with everything in it when the object
// goes away, whether the run succeeded or not.
#pragma once
#include <string>

class WorkFolder
{
public:
    // root empty: the user's temporary folder (long form) + "Crateforge".
    explicit WorkFolder(const std::wstring& root = std::wstring());
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool Valid() const { return !m_path.empty(); }
    const std::wstring& Path() const { return m_path; }
    std::wstring File(const wchar_t* name) const { return m_path + L"\\" + name; }

    static std::wstring DefaultRoot();

private:
    std::wstring m_root;
    std::wstring m_path;
};
