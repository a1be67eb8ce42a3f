// Backup and restore with the real registry tool: files written and removed, tool parameters,
// failure handling, messages in both languages and a byte-exact round trip of a foreign association.
#include "app/settings/tests/assoc_fixture.h"

#include "app/settings/AssocTexts.h"

namespace assoc_test {
namespace {

// Each test gets its own prompter, whose shown list records every message with its kind and whose
// answers queue replies to questions, and its own runner, which records every parameter string in
// calls and by its mode runs the real tool, fails to start or exits with 1.
class AssocBackupTest : public AssocTest
{
protected:
    // The per-user Explorer key of one extension: for ext abc, kAssocFileExtsKey followed by
    // \.abc.
    std::string FileExtsKey(const std::string& ext) const { return std::string(kAssocFileExtsKey) + "\\." + ext; }

    ScriptedPrompter prompter;
    RecordingRunner runner;
};

TEST_F(AssocBackupTest, ExportParametersQuoteEveryNameAndNeverWaitForAnAnswer)
{
    const std::string e = NewExt();
    const std::string cls = NewClass(e);
    PutKey(HKEY_CLASSES_ROOT, "." + e, cls.c_str());
    PutKey(HKEY_CLASSES_ROOT, cls, "Foreign");
    PutKey(HKEY_CURRENT_USER, FileExtsKey(e) + "\\UserChoice", nullptr, "Progid", cls.c_str());
    // The last argument is the language flag; false gives English messages.
    AssocBackup backup(dataFolder.c_str(), runner, prompter, false);

    // Three exports in a fixed order: the extension key to part 0, the class key to part 1 and the
    // per-user Explorer key to part 2, every name quoted and /y so the tool overwrites without
    // asking.
    ASSERT_TRUE(backup.BackupExt(e.c_str(), cls.c_str(), true));
    const std::vector<std::string> expected = {
        "EXPORT \"HKEY_CLASSES_ROOT\\." + e + "\" \"" + BackupPath(e, 0) + "\" /y",
        "EXPORT \"HKEY_CLASSES_ROOT\\" + cls + "\" \"" + BackupPath(e, 1) + "\" /y",
        "EXPORT \"HKEY_CURRENT_USER\\" + FileExtsKey(e) + "\" \"" + BackupPath(e, 2) + "\" /y",
    };
    EXPECT_EQ(expected, runner.calls);
    for (int part = 0; part < 3; ++part)
        EXPECT_NE(std::string::npos, ReadAll(BackupPath(e, part)).find('['));  // the tool really wrote it
    // A successful backup shows no message at all.
    EXPECT_TRUE(prompter.shown.empty());

    // A second backup over the existing files replaces them without asking.
    runner.calls.clear();
    ASSERT_TRUE(backup.BackupExt(e.c_str(), cls.c_str(), true));
    EXPECT_EQ(3u, runner.calls.size());
}

TEST_F(AssocBackupTest, BackupWithoutClassOrChoiceWritesOnlyTheExtensionAndDropsAStaleChoiceFile)
{
    const std::string e = NewExt();
    PutKey(HKEY_CLASSES_ROOT, "." + e, nullptr, "Content Type", "text/plain");
    AssocBackup backup(dataFolder.c_str(), runner, prompter, false);
    CreateDirectoryA((dataFolder + "Backup").c_str(), nullptr);
    // Stale class and choice files that this extension's new backup has no use for.
    std::ofstream(BackupPath(e, 1)) << "stale";
    std::ofstream(BackupPath(e, 2)) << "stale";

    // An empty class name and false lead to a single export, of the extension key.
    ASSERT_TRUE(backup.BackupExt(e.c_str(), "", false));
    EXPECT_EQ(1u, runner.calls.size());
    EXPECT_TRUE(FileExists(BackupPath(e, 0)));
    // The part files this backup does not write are removed, so the folder holds only what this
    // backup wrote.
    EXPECT_FALSE(FileExists(BackupPath(e, 1)));
    EXPECT_FALSE(FileExists(BackupPath(e, 2)));

    // A class that the extension names but nobody registered has nothing to export.
    runner.calls.clear();
    ASSERT_TRUE(backup.BackupExt(e.c_str(), ("Unregistered." + e).c_str(), false));
    EXPECT_EQ(1u, runner.calls.size());
}

TEST_F(AssocBackupTest, RestoreImportsWhatIsThereAndKeepsFilesAfterAFailure)
{
    struct Case {
        const char* name;
        bool japanese;
        RecordingRunner::Mode mode;
        const char* expected;  // message, %s = extension
    } cases[] = {
        {"restored en", false, RecordingRunner::Mode::Real,
         "The association for the extension \"%s\" has been restored from the backup."},
        {"restored ja", true, RecordingRunner::Mode::Real, "拡張子\"%s\"の関連付けのバックアップから復元しました。"},
        {"failed en", false, RecordingRunner::Mode::ExitOne,
         "Failed to restore the association for the extension \"%s\" from the backup."},
        {"failed ja", true, RecordingRunner::Mode::NotStarted,
         "拡張子\"%s\"の関連付けのバックアップからの復元に失敗しました。"},
    };
    for (const Case& c : cases) {
        // Each case makes a fresh extension named from the language letter and the mode number, so
        // the backups of earlier cases do not collide with it.
        SCOPED_TRACE(c.name);
        const std::string ext =
            NewExt((std::string(c.japanese ? "j" : "n") + std::to_string(static_cast<int>(c.mode))).c_str());
        PutKey(HKEY_CLASSES_ROOT, "." + ext, nullptr, "Content Type", "text/restored");
        // The backup always runs the real tool so that part 0 exists; only the restore uses the
        // case's mode.
        runner.mode = RecordingRunner::Mode::Real;
        AssocBackup backup(dataFolder.c_str(), runner, prompter, c.japanese);
        ASSERT_TRUE(backup.BackupExt(ext.c_str(), "", false));
        // With the key deleted, the Content Type coming back is the proof that the import ran.
        DeleteTree(HKEY_CLASSES_ROOT, "." + ext);

        prompter.shown.clear();
        runner.calls.clear();
        runner.mode = c.mode;
        const bool ok = c.mode == RecordingRunner::Mode::Real;
        EXPECT_EQ(ok ? AssocBackup::Restore::Restored : AssocBackup::Restore::Failed, backup.RestoreExt(ext.c_str()));
        // Only part 0 was written, so the restore runs exactly one import.
        EXPECT_EQ(std::vector<std::string>{"IMPORT \"" + BackupPath(ext, 0) + "\""}, runner.calls);
        ASSERT_EQ(1u, prompter.shown.size());
        EXPECT_EQ(ok ? 'I' : 'E', prompter.shown[0].kind);
        char text[512];
        std::snprintf(text, sizeof text, c.expected, ext.c_str());
        EXPECT_EQ(text, prompter.shown[0].text);
        EXPECT_EQ(ok ? "text/restored" : "<no key>", Value(HKEY_CLASSES_ROOT, "." + ext, "Content Type"));
        // A successful restore removes its backup file; after a failure the file is kept.
        EXPECT_EQ(!ok, FileExists(BackupPath(ext, 0)));
    }
}

// Part 0 is what a restore looks for: with only part 1 present nothing is run, shown or deleted.
TEST_F(AssocBackupTest, NoRestoreWithoutTheExtensionFile)
{
    const std::string e = NewExt();
    CreateDirectoryA((dataFolder + "Backup").c_str(), nullptr);
    std::ofstream(BackupPath(e, 1)) << "not a marker";
    AssocBackup backup(dataFolder.c_str(), runner, prompter, false);

    EXPECT_EQ(AssocBackup::Restore::NoBackup, backup.RestoreExt(e.c_str()));
    EXPECT_TRUE(runner.calls.empty());
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(FileExists(BackupPath(e, 1)));
}

// Names of the backup folder's files, as the folder listing shows them (no device lookup).
std::vector<std::string> ListedNames(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    // Listing by pattern yields the names stored in the folder, whereas opening a device name
    // would reach the device; no match or a missing folder gives an empty list.
    HANDLE h = FindFirstFileA((folder + "*.reg").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.push_back(fd.cFileName);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

TEST_F(AssocBackupTest, ExtensionsNamedLikeDevicesGetRealBackupFiles)
{
    // aux (TeX) and prn (printer output) are everyday extensions, yet "aux.0.reg" names the AUX
    // device to the file system: the backup would vanish into it and a restore would read from it.
    const std::string own = NewExt();
    AssocBackup backup(dataFolder.c_str(), runner, prompter, false);
    CreateDirectoryA((dataFolder + "Backup").c_str(), nullptr);
    // Mixed spellings, each of which must end up as a real file in the folder.
    for (const char* device : {"aux", "PRN", "nul", "con", "Com1", "lpt1"}) {
        SCOPED_TRACE(device);
        prompter.shown.clear();
        // The device name as Content Type shows after the restore that this iteration's file was
        // the one imported.
        PutKey(HKEY_CLASSES_ROOT, "." + own, nullptr, "Content Type", device);
        const std::string name = std::string(device) + ".0.reg";
        // The real tool writes the extension's backup file where the backup looks for it.
        ASSERT_TRUE(backup.RunRegTool(CString(
            ("EXPORT \"HKEY_CLASSES_ROOT\\." + own + "\" \"" + std::string(backup.BackupFile(device, 0)) + "\" /y")
                .c_str())));
        // Stop here when it is missing: the restore would then wait on the device.
        ASSERT_EQ(std::vector<std::string>{name}, ListedNames(dataFolder + "Backup\\"));
        DeleteTree(HKEY_CLASSES_ROOT, "." + own);

        EXPECT_EQ(AssocBackup::Restore::Restored, backup.RestoreExt(device));
        EXPECT_EQ(device, Value(HKEY_CLASSES_ROOT, "." + own, "Content Type"));
        // The restore removed the file, so every iteration starts with an empty folder and its
        // listing must hold exactly one name.
        EXPECT_TRUE(ListedNames(dataFolder + "Backup\\").empty());
        ASSERT_EQ(1u, prompter.shown.size());
        EXPECT_EQ('I', prompter.shown[0].kind);
    }
}

TEST_F(AssocBackupTest, FailedBackupIsReportedInJapaneseAndLeavesNoPartialFiles)
{
    const std::string e = NewExt();
    const std::string cls = NewClass(e);
    PutKey(HKEY_CLASSES_ROOT, "." + e, cls.c_str());
    PutKey(HKEY_CLASSES_ROOT, cls, "Foreign");
    // The extension exports, the class export fails.
    struct SecondFails : RecordingRunner {
        Result Run(const CString& p) override
        {
            // calls holds one entry when the second call arrives: that call is recorded and
            // answered with exit code 5 without running the tool, while every other call goes to
            // the recording runner.
            if (calls.size() != 1) return RecordingRunner::Run(p);
            calls.push_back(std::string(p));
            return Result{true, 5};
        }
    } failing;
    // true selects the Japanese message.
    AssocBackup backup(dataFolder.c_str(), failing, prompter, true);

    EXPECT_FALSE(backup.BackupExt(e.c_str(), cls.c_str(), false));
    ASSERT_EQ(1u, prompter.shown.size());
    EXPECT_EQ('E', prompter.shown[0].kind);
    EXPECT_EQ("拡張子の関連付けのバックアップに失敗しました。", prompter.shown[0].text);
    // Part 0, already written by the successful first export, is removed as well.
    for (int part = 0; part < 3; ++part) EXPECT_FALSE(FileExists(BackupPath(e, part)));
}

TEST_F(AssocBackupTest, ForeignAssociationSurvivesAssociateAndRemoveByteForByte)
{
    const std::string e = NewExt();
    const std::string cls = NewClass(e);
    // Several value kinds, subkeys and a Japanese FriendlyTypeName make the byte-exact comparison
    // cover more than default values.
    PutKey(HKEY_CLASSES_ROOT, "." + e, cls.c_str(), "Content Type", "application/x-foreign");
    PutKey(HKEY_CLASSES_ROOT, "." + e + "\\ShellNew", nullptr, "NullFile", "");
    PutKey(HKEY_CLASSES_ROOT, "." + e + "\\OpenWithProgids", nullptr, cls.c_str(), "");
    PutKey(HKEY_CLASSES_ROOT, cls, "Foreign document", "FriendlyTypeName", "外部の文書");
    PutKey(HKEY_CLASSES_ROOT, cls + "\\DefaultIcon", "C:\\Other\\other.exe,1");
    PutKey(HKEY_CLASSES_ROOT, cls + "\\shell\\open\\command", "\"C:\\Other\\other.exe\" \"%1\"");
    PutKey(HKEY_CLASSES_ROOT, cls + "\\shell\\print\\command", "\"C:\\Other\\other.exe\" /p \"%1\"");
    PutKey(HKEY_CURRENT_USER, FileExtsKey(e) + "\\OpenWithList", nullptr, "a", "other.exe");
    PutKey(HKEY_CURRENT_USER, FileExtsKey(e) + "\\UserChoice", nullptr, "Progid", cls.c_str());

    const std::string keys[] = {"HKEY_CLASSES_ROOT\\." + e, "HKEY_CLASSES_ROOT\\" + cls,
                                "HKEY_CURRENT_USER\\" + FileExtsKey(e)};
    std::vector<std::string> before;
    for (const std::string& k : keys) {
        // The exports taken before any change are the reference; an empty one would mean the key
        // was not set up.
        before.push_back(Export(k));
        ASSERT_FALSE(before.back().empty()) << k;
    }

    AssocBackup backup(dataFolder.c_str(), runner, prompter, false);
    CountingEngine engine(backup, prompter, false);
    SetDlgModel model;
    model.AppendNode()->ext = e.c_str();
    // Yes to the overwrite question, the only answer queued.
    prompter.answers.push_back(true);
    ASSERT_EQ(AssocEngine::Outcome::Done, engine.Associate(Fields(e, 1), model));
    EXPECT_EQ("Fextor." + e + ".File", Value(HKEY_CLASSES_ROOT, "." + e));
    // Associating deleted the foreign class, so only the backup can bring it back.
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, cls));

    ASSERT_EQ(AssocEngine::Outcome::Done, engine.RemoveAssociation(e.c_str()));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Fextor." + e + ".File"));
    // After the removal every key must export exactly as it did before.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], Export(keys[i])) << keys[i];
    // The first message is the overwrite question, the second the restore notice.
    ASSERT_EQ(2u, prompter.shown.size());
    EXPECT_EQ('I', prompter.shown[1].kind);
    // The restore used up and removed all three backup files.
    for (int part = 0; part < 3; ++part) EXPECT_FALSE(FileExists(BackupPath(e, part)));
}

}  // namespace
}  // namespace assoc_test
