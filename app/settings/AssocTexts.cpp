// Message table of the association engine and backup.
#include "app/settings/AssocTexts.h"

#include <cstdio>
#include <vector>

namespace {

// Holds one message in both languages. Each text is a printf format taking at most one %s.
struct Pair {
    const char* ja;
    const char* en;
};

// AssocMessage indexes this array by the AssocText value, so the entries must stay in enum order,
// with nine entries for nine values. Because the texts are formats, a literal percent sign would
// have to be written as %%.
const Pair kTexts[] = {
    {"既に拡張子\"%s\"は別アプリケーションによって関連付けが行われています、\n"
     "設定を行うと上書きされて不具合が起きる可能性がありますがよろしいです？\n"
     "(\"Yes\"選択した場合、念のためバックアップを取り設定を上書きします。)",
     "The extension \"%s\" is already associated with another application.\n"
     "If you proceed with the setting, it may overwrite the existing association and cause issues.\n"
     "Are you sure you want to continue?\n"
     "(Selecting \"Yes\" will backup the current settings before overwriting.)"},
    {"レジストリにアクセスできませんでした。", "Could not access the registry."},
    {"テンプレートファイルのコピーに失敗しました。", "Failed to copy the template file."},
    {"拡張子の関連付けのバックアップに失敗しました。", "The backup of the extension association settings failed."},
    {"拡張子\"%s\"の関連付けのバックアップから復元しました。",
     "The association for the extension \"%s\" has been restored from the backup."},
    {"拡張子\"%s\"の関連付けのバックアップからの復元に失敗しました。",
     "Failed to restore the association for the extension \"%s\" from the backup."},
    {"拡張子\"%s\"は使用できません。\n"
     "拡張子は空にできず、区切り文字(\\ / :)、ワイルドカード(* ?)、引用符、< > |、制御文字を含めることはできません。",
     "The extension \"%s\" cannot be used.\n"
     "An extension must not be empty or contain path separators (\\ / :), wildcards (* ?), quotes, < > | or "
     "control characters."},
    {"拡張子\"%s\"はプログラムの実行に使われるため、関連付けを変更できません。",
     "The extension \"%s\" starts programs; its association cannot be changed."},
    {"拡張子\"%s\"の関連付けは別のアプリケーションのもので、このソフトによるバックアップがありません。\n"
     "解除すると元に戻すことはできません。本当に解除しますか？",
     "The association of the extension \"%s\" belongs to another application and this program has no "
     "backup of it.\nIf you remove it, it cannot be restored. Are you sure you want to remove it?"},
};

}  // namespace

CString AssocMessage(AssocText id, bool japanese, const char* arg)
{
    // For example, Restored with "txt" in English gives: The association for the extension "txt"
    // has been restored from the backup.
    const Pair& p = kTexts[static_cast<int>(id)];
    const char* format = japanese ? p.ja : p.en;
    // A null arg becomes "", so %s never reads a null pointer. Texts without %s ignore the extra
    // argument.
    if (!arg) arg = "";
    // The first call only measures the result. A negative result is an encoding error, and then
    // the raw format is returned unfilled.
    const int needed = std::snprintf(nullptr, 0, format, arg);
    if (needed < 0) return CString(format);
    std::vector<char> buf(static_cast<size_t>(needed) + 1);
    std::snprintf(buf.data(), buf.size(), format, arg);
    return CString(buf.data());
}
