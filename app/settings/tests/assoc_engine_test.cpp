// Association engine against the real registry and the real registry tool: layout, ownership,
// deletion, New-menu modes, refusals, failures and the shell notification.
#include "app/settings/tests/assoc_fixture.h"

#include <sddl.h>

#include <memory>

#include "app/settings/AssocTexts.h"
#include "winlib/CRegistory.h"

namespace assoc_test {
namespace {

// SetUp builds the backup on the base fixture's data folder and the engine on that backup, so the
// base SetUp must run first; engine is declared after backup and both after runner and prompter,
// so the engine is destroyed first and the objects it was built from outlive it.
class AssocEngineTest : public AssocTest
{
protected:
    void SetUp() override
    {
        AssocTest::SetUp();
        backup = std::make_unique<AssocBackup>(CString(dataFolder.c_str()), runner, prompter, japanese);
        engine = std::make_unique<CountingEngine>(*backup, prompter, japanese);
    }
    // The model of the page: one node per extension, all fields empty.
    SetDlgModel::Node* AddNode(const std::string& ext)
    {
        // Only ext is set, as a new row of the page leaves it.
        SetDlgModel::Node* n = model.AppendNode();
        n->ext = ext.c_str();
        return n;
    }
    // The layout a successful Associate leaves: the extension names Fextor.<ext>.File, whose
    // default is the description, with DefaultIcon, shell\open\command, and a ShellNew key below
    // the extension even in mode 0.
    void ExpectAssociated(const std::string& ext, const SetDlgModel::Node& f)
    {
        const std::string cls = "Fextor." + ext + ".File";
        EXPECT_EQ(cls, Value(HKEY_CLASSES_ROOT, "." + ext));
        EXPECT_EQ(std::string(f.exp), Value(HKEY_CLASSES_ROOT, cls));
        EXPECT_EQ(std::string(f.icon), Value(HKEY_CLASSES_ROOT, cls + "\\DefaultIcon"));
        EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, cls + "\\shell\\open"));
        EXPECT_EQ(std::string(f.com), Value(HKEY_CLASSES_ROOT, cls + "\\shell\\open\\command"));
        EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "." + ext + "\\ShellNew"));
    }
    // Compares every field except ext, which the test set itself.
    void ExpectNodeHolds(const SetDlgModel::Node& n, const SetDlgModel::Node& f)
    {
        EXPECT_STREQ(f.com, n.com);
        EXPECT_STREQ(f.icon, n.icon);
        EXPECT_STREQ(f.exp, n.exp);
        EXPECT_EQ(f.newFlg, n.newFlg);
        EXPECT_STREQ(f.newTemp, n.newTemp);
        EXPECT_STREQ(f.newCom, n.newCom);
    }
    // Checks the fields a failed or cancelled Associate must not have filled in; ext is not
    // checked.
    void ExpectNodeEmpty(const SetDlgModel::Node& n)
    {
        EXPECT_STREQ("", n.com);
        EXPECT_STREQ("", n.exp);
        EXPECT_EQ(0, n.newFlg);
    }
    // A foreign association: .ext -> FxForeign.ext with description, open command and an edit verb.
    std::string MakeForeign(const std::string& ext, bool explorerChoice)
    {
        // The class name comes from NewClass; other tests read it back as FxForeign.<ext>.
        const std::string cls = NewClass(ext);
        PutKey(HKEY_CLASSES_ROOT, "." + ext, cls.c_str(), "Content Type", "text/x-foreign");
        PutKey(HKEY_CLASSES_ROOT, "." + ext + "\\OpenWithProgids", nullptr, cls.c_str(), "");
        PutKey(HKEY_CLASSES_ROOT, cls, "Foreign document");
        PutKey(HKEY_CLASSES_ROOT, cls + "\\shell\\open\\command", "\"C:\\Other\\other.exe\" \"%1\"");
        PutKey(HKEY_CLASSES_ROOT, cls + "\\shell\\edit\\command", "\"C:\\Other\\edit.exe\" \"%1\"");
        // The UserChoice key puts the extension under the per-user Explorer key, which the backup
        // exports as part 2.
        if (explorerChoice)
            PutKey(HKEY_CURRENT_USER, std::string(kAssocFileExtsKey) + "\\." + ext + "\\UserChoice", nullptr, "Progid",
                   cls.c_str());
        return cls;
    }
    // Counts messages by kind: 'Q' questions, 'E' errors, 'I' notices.
    int Count(char kind) const
    {
        int n = 0;
        for (const Shown& s : prompter.shown) n += s.kind == kind;
        return n;
    }

    bool japanese = false;
    ScriptedPrompter prompter;
    RecordingRunner runner;
    SetDlgModel model;
    std::unique_ptr<AssocBackup> backup;
    std::unique_ptr<CountingEngine> engine;
};

TEST_F(AssocEngineTest, FreshAssociationWritesTheLayoutForEveryNewMenuMode)
{
    // Modes 0 to 3 of the Explorer New menu, each with the single ShellNew value it should leave.
    struct Case {
        int mode;
        const char* valueName;  // ShellNew value the mode writes, or null for none
        const char* data;
    } cases[] = {
        {0, nullptr, nullptr},
        {1, "NullFile", "nullfile"},
        {2, "FileName", "fx-none-such-template.txt"},
        {3, "Command", "C:\\Tools\\make.exe \"%1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        prompter.shown.clear();
        const std::string e = NewExt(("m" + std::to_string(c.mode)).c_str());
        AddNode(e);
        // Only mode 2 gets a template name and only mode 3 a command, so a stray field cannot
        // produce a value.
        const SetDlgModel::Node f = Fields(e, c.mode, c.mode == 2 ? c.data : "", c.mode == 3 ? c.data : "");

        EXPECT_EQ(AssocEngine::Outcome::Done, engine->Associate(f, model));
        ExpectAssociated(e, f);
        const std::string shellNew = "." + e + "\\ShellNew";
        // All three value names are checked, so each mode must write its own value and no other.
        for (const char* name : {"NullFile", "FileName", "Command"}) {
            const bool written = c.valueName && std::string(name) == c.valueName;
            EXPECT_EQ(written ? std::string(c.data) : "<no value>", Value(HKEY_CLASSES_ROOT, shellNew, name)) << name;
        }
        // The engine copies the accepted fields into the model node holding the same ext.
        ExpectNodeHolds(*model.GetNode(model.FindNode(e.c_str())), f);
        // No question and no backup for an extension nobody owned; the missing template of mode 2
        // is reported but does not stop the association.
        EXPECT_EQ(0, Count('Q'));
        // The mode 2 template file does not exist: exactly one error, and the outcome is still
        // Done.
        EXPECT_EQ(c.mode == 2 ? 1 : 0, Count('E'));
        EXPECT_FALSE(FileExists(BackupPath(e, 0)));
    }
    // No extension had an owner, so the tool never ran.
    EXPECT_TRUE(runner.calls.empty());
    // One shell notification per Associate call: four cases, four notifications.
    EXPECT_EQ(4, engine->notified);
}

TEST_F(AssocEngineTest, TemplateIsCopiedFromAFullPathOrFromTheProgramTemplatesFolder)
{
    char templates[MAX_PATH] = {};
    DWORD size = sizeof templates;
    ASSERT_EQ(ERROR_SUCCESS, RegGetValueA(HKEY_CURRENT_USER, kAssocShellFoldersKey, "Templates", RRF_RT_REG_SZ, nullptr,
                                          templates, &size));
    // The user's Templates folder as the Shell Folders key lists it, created if it is missing.
    CreateDirectoryA(templates, nullptr);

    const std::string programFolder = dataFolder + "program\\";
    CreateDirectoryA(programFolder.c_str(), nullptr);
    CreateDirectoryA((programFolder + "templates").c_str(), nullptr);
    // A relative template name is looked up below programFolder\templates.
    engine->SetProgramFolder(programFolder.c_str());

    const std::string bare = tag + "bare.txt";
    std::ofstream(programFolder + "templates\\" + bare) << "from program folder";
    const std::string full = dataFolder + tag + "full.txt";
    std::ofstream(full) << "from full path";
    // Explorer looks a relative name up below the Templates folder, subfolder included.
    const std::string sub = tag + "sub";
    CreateDirectoryA((programFolder + "templates\\" + sub).c_str(), nullptr);
    CreateDirectoryA((std::string(templates) + "\\" + sub).c_str(), nullptr);
    extraFolders.push_back(std::string(templates) + "\\" + sub);
    extraFiles.push_back(std::string(templates) + "\\" + tag + "nested.txt");  // where it must not go
    const std::string nested = sub + "\\" + tag + "nested.txt";
    std::ofstream(programFolder + "templates\\" + nested) << "from a subfolder";

    // Bare name: from the program templates folder to the same name; full path: only its file name
    // lands in Templates; nested: the subfolder part is kept on both sides.
    struct Case {
        std::string field;
        std::string targetName;
        const char* content;
    } cases[] = {{bare, bare, "from program folder"},
                 {full, tag + "full.txt", "from full path"},
                 {nested, nested, "from a subfolder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string target = std::string(templates) + "\\" + c.targetName;
        extraFiles.push_back(target);
        // extraFiles already holds one entry, so the three cases get the names t2, t3 and t4.
        const std::string e = NewExt(("t" + std::to_string(extraFiles.size())).c_str());
        AddNode(e);
        EXPECT_EQ(AssocEngine::Outcome::Done, engine->Associate(Fields(e, 2, c.field.c_str()), model));
        // The FileName value keeps the field exactly as typed.
        EXPECT_EQ(c.field, Value(HKEY_CLASSES_ROOT, "." + e + "\\ShellNew", "FileName"));
        EXPECT_EQ(c.content, ReadAll(target));
    }
    EXPECT_EQ(0, Count('E'));

    // A relative name never leads the copy out of the Templates folder; the entry is still written.
    const std::string up = "..\\" + tag + "up.txt";
    std::ofstream(programFolder + tag + "up.txt") << "outside";
    const std::string outside = std::string(templates) + "\\..\\" + tag + "up.txt";
    const std::string inside = std::string(templates) + "\\" + tag + "up.txt";
    extraFiles.push_back(outside);
    extraFiles.push_back(inside);
    const std::string e = NewExt("up");
    EXPECT_EQ(AssocEngine::Outcome::Done, engine->Associate(Fields(e, 2, up.c_str()), model));
    EXPECT_EQ(up, Value(HKEY_CLASSES_ROOT, "." + e + "\\ShellNew", "FileName"));
    // The refusal gives the template copy error while the association itself still completes.
    ASSERT_EQ(1, Count('E'));
    EXPECT_EQ("Failed to copy the template file.", prompter.shown.back().text);
    EXPECT_FALSE(FileExists(outside));
    EXPECT_FALSE(FileExists(inside));
}

// The copy's source and target are judged as CopyFileA reads them (system code page): a byte
// that is a lead byte in code page 932 is a character of its own in 1252, and the backslash after
// it a real separator.
TEST_F(AssocEngineTest, TemplatePathsAreCheckedAsTheFileFunctionsReadThem)
{
    char templates[MAX_PATH] = {};
    DWORD size = sizeof templates;
    ASSERT_EQ(ERROR_SUCCESS, RegGetValueA(HKEY_CURRENT_USER, kAssocShellFoldersKey, "Templates", RRF_RT_REG_SZ, nullptr,
                                          templates, &size));
    const std::string programFolder = dataFolder + "program\\";
    engine->SetProgramFolder(programFolder.c_str());
    engine->recordCopies = true;
    // dbcs flips the expected result of the last two cases.
    const bool dbcs = GetACP() == 932;
    const std::string t = std::string(templates) + "\\";
    // A relative name keeps its folders on both sides, a full or UNC path sends only the file name
    // to Templates, and .., a forward-slash .. and a colon are refused.
    struct Case {
        std::string field;
        bool copied;
        std::string source, target;
    } cases[] = {
        {"a\\b.txt", true, programFolder + "templates\\a\\b.txt", t + "a\\b.txt"},
        {"C:\\x\\y.txt", true, "C:\\x\\y.txt", t + "y.txt"},
        {"\\\\server\\share\\z.txt", true, "\\\\server\\share\\z.txt", t + "z.txt"},
        {"..\\up.txt", false, "", ""},
        {"a/../b.txt", false, "", ""},
        {"ab:stream", false, "", ""},
        {"\x81\\..\\up.txt", dbcs, programFolder + "templates\\\x81\\..\\up.txt", t + "\x81\\..\\up.txt"},
        // an incomplete character in 932 (refused), an ordinary byte in 1252
        {"x\x81", !dbcs, programFolder + "templates\\x\x81", t + "x\x81"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        engine->copies.clear();
        prompter.shown.clear();
        // The case's position in the table names the extension, c0 to c7.
        const std::string e = NewExt(("c" + std::to_string(&c - cases)).c_str());
        AddNode(e);
        EXPECT_EQ(AssocEngine::Outcome::Done, engine->Associate(Fields(e, 2, c.field.c_str()), model));
        EXPECT_EQ(c.field, Value(HKEY_CLASSES_ROOT, "." + e + "\\ShellNew", "FileName"));
        // A refusal shows one error and records no copy; the registry value is written either way.
        if (c.copied) {
            ASSERT_EQ(1u, engine->copies.size());
            EXPECT_EQ(c.source, engine->copies[0].first);
            EXPECT_EQ(c.target, engine->copies[0].second);
            EXPECT_EQ(0, Count('E'));
        } else {
            EXPECT_TRUE(engine->copies.empty());
            EXPECT_EQ(1, Count('E'));
        }
    }
}

TEST_F(AssocEngineTest, ReassociatingTheProgramsOwnClassAsksNothingAndRewritesTheClass)
{
    const std::string e = NewExt();
    const std::string cls = "Fextor." + e + ".File";
    // An association that already names the program's own class, with a ShellNew value and a stale
    // verb.
    PutKey(HKEY_CLASSES_ROOT, "." + e, cls.c_str());
    PutKey(HKEY_CLASSES_ROOT, "." + e + "\\ShellNew", nullptr, "NullFile", "nullfile");
    PutKey(HKEY_CLASSES_ROOT, cls + "\\shell\\stale\\command", "old.exe");
    AddNode(e);

    const SetDlgModel::Node f = Fields(e);
    // The class is rewritten, so the stale verb disappears, and the earlier NullFile value is gone
    // as well.
    EXPECT_EQ(AssocEngine::Outcome::Done, engine->Associate(f, model));
    ExpectAssociated(e, f);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, cls + "\\shell\\stale"));
    EXPECT_EQ("<no value>", Value(HKEY_CLASSES_ROOT, "." + e + "\\ShellNew", "NullFile"));
    // The program's own class raises no question and takes no backup.
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(runner.calls.empty());
    EXPECT_FALSE(FileExists(BackupPath(e, 0)));
}

TEST_F(AssocEngineTest, ForeignOwnerIsAskedAboutAndBackedUpBeforeItIsReplaced)
{
    struct Case {
        bool withClass;
        bool explorerChoice;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.withClass << " choice " << c.explorerChoice);
        prompter.shown.clear();
        runner.calls.clear();
        // Each combination gets its own extension name.
        const std::string ext =
            NewExt(c.withClass ? (c.explorerChoice ? "cx" : "co") : (c.explorerChoice ? "nx" : "no"));
        std::string cls;
        if (c.withClass) {
            cls = MakeForeign(ext, c.explorerChoice);
        } else {
            PutKey(HKEY_CLASSES_ROOT, "." + ext, nullptr, "Content Type", "text/plain");
            // Without a class the choice case uses an OpenWithList key, so any key below the
            // per-user Explorer key counts, not only UserChoice.
            if (c.explorerChoice)
                PutKey(HKEY_CURRENT_USER, std::string(kAssocFileExtsKey) + "\\." + ext + "\\OpenWithList", nullptr, "a",
                       "x.exe");
        }
        // Canary: a key that no step of the association may touch.
        const std::string canary = NewClass(ext + "canary");
        PutKey(HKEY_CLASSES_ROOT, canary, "stays");
        AddNode(ext);
        prompter.answers.push_back(true);

        const SetDlgModel::Node f = Fields(ext);
        EXPECT_EQ(AssocEngine::Outcome::Done, engine->Associate(f, model));
        ASSERT_EQ(1, Count('Q'));
        // The question is the English AskOverwrite text for this extension.
        EXPECT_EQ(AssocMessage(AssocText::AskOverwrite, false, ext.c_str()).operator const char*(),
                  prompter.shown[0].text);
        // The extension key is always exported, the class and the per-user key only when present:
        // one to three calls.
        EXPECT_EQ(1u + c.withClass + c.explorerChoice, runner.calls.size());
        EXPECT_TRUE(FileExists(BackupPath(ext, 0)));
        EXPECT_EQ(c.withClass, FileExists(BackupPath(ext, 1)));
        EXPECT_EQ(c.explorerChoice, FileExists(BackupPath(ext, 2)));
        ExpectAssociated(ext, f);
        if (c.withClass) {
            // The foreign class is deleted and the per-user Explorer key dropped once both have
            // been backed up.
            EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, cls));
        }
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::string(kAssocFileExtsKey) + "\\." + ext));
        EXPECT_EQ("stays", Value(HKEY_CLASSES_ROOT, canary));
        // The question is the only message: a successful association shows no notice.
        EXPECT_EQ(1, Count('Q') + Count('E') + Count('I'));
    }
}

TEST_F(AssocEngineTest, NoToTheOwnershipQuestionChangesNothing)
{
    const std::string e = NewExt();
    const std::string cls = MakeForeign(e, true);
    AddNode(e);
    // No to the question.
    prompter.answers.push_back(false);

    EXPECT_EQ(AssocEngine::Outcome::Cancelled, engine->Associate(Fields(e), model));
    EXPECT_EQ(cls, Value(HKEY_CLASSES_ROOT, "." + e));
    EXPECT_EQ("Foreign document", Value(HKEY_CLASSES_ROOT, cls));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, std::string(kAssocFileExtsKey) + "\\." + e));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Fextor." + e + ".File"));
    EXPECT_EQ(1u, prompter.shown.size());
    EXPECT_TRUE(runner.calls.empty());
    // The node keeps its empty fields: Cancelled leaves model, registry, backup folder and shell
    // untouched.
    ExpectNodeEmpty(*model.GetNode(0));
    EXPECT_EQ(0, engine->notified);
}

TEST_F(AssocEngineTest, FailingBackupStopsTheAssociationBeforeAnythingIsDeleted)
{
    struct Case {
        const char* name;
        RecordingRunner::Mode mode;
        bool dataFolderUnusable;  // the real tool runs but cannot write its file
    } cases[] = {
        {"tool cannot start", RecordingRunner::Mode::NotStarted, false},
        {"tool exits with 1", RecordingRunner::Mode::ExitOne, false},
        {"real tool fails", RecordingRunner::Mode::Real, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        runner.calls.clear();
        runner.mode = c.mode;
        // The folder the backup gets; in the third case it leads through a plain file.
        std::string folder = dataFolder;
        if (c.dataFolderUnusable) {
            // A file where the data folder should be: no Backup folder can exist below it.
            folder = dataFolder + "plainfile\\";
            std::ofstream(dataFolder + "plainfile") << "x";
        }
        // Each case has a backup and engine of its own on that folder.
        AssocBackup failing(folder.c_str(), runner, prompter, false);
        CountingEngine eng(failing, prompter, false);
        const std::string ext = NewExt(("f" + std::to_string(static_cast<int>(c.mode))).c_str());
        const std::string cls = MakeForeign(ext, true);
        SetDlgModel::Node* node = AddNode(ext);
        prompter.answers.push_back(true);

        // Failed: the tool was tried, the question was asked, and the backup error follows it.
        EXPECT_EQ(AssocEngine::Outcome::Failed, eng.Associate(Fields(ext), model));
        EXPECT_FALSE(runner.calls.empty());
        ASSERT_EQ(2u, prompter.shown.size());
        EXPECT_EQ('E', prompter.shown[1].kind);
        EXPECT_EQ("The backup of the extension association settings failed.", prompter.shown[1].text);
        // The foreign association and the per-user key are still there, and no backup part was
        // left behind.
        EXPECT_EQ(cls, Value(HKEY_CLASSES_ROOT, "." + ext));
        EXPECT_EQ("Foreign document", Value(HKEY_CLASSES_ROOT, cls));
        EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, std::string(kAssocFileExtsKey) + "\\." + ext));
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Fextor." + ext + ".File"));
        for (int part = 0; part < 3; ++part)
            EXPECT_FALSE(FileExists(folder + "Backup\\" + ext + "." + std::to_string(part) + ".reg"));
        // The model is not filled in after a failed backup.
        ExpectNodeEmpty(*node);
        EXPECT_EQ(0, eng.notified);
    }
}

TEST_F(AssocEngineTest, WriteProtectedKeyIsReportedAndTheModelKeepsItsValues)
{
    struct Case {
        bool japanese;
        const char* message;
    } cases[] = {{false, "Could not access the registry."}, {true, "レジストリにアクセスできませんでした。"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompter.shown.clear();
        const std::string e = NewExt(c.japanese ? "j" : "n");
        const std::string cls = "Fextor." + e + ".File";
        // The extension already names the program's class, so no question is asked before the
        // write fails.
        PutKey(HKEY_CLASSES_ROOT, "." + e, cls.c_str());
        // Wine lets a key without subkeys be deleted whatever its ACL, so the locked key keeps one.
        PutKey(HKEY_CLASSES_ROOT, "." + e + "\\OpenWithProgids");
        // Everyone may read the key but not write, delete or add below it.
        HKEY k;
        // WRITE_DAC is enough to replace the key's access list.
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CLASSES_ROOT, ("." + e).c_str(), 0, WRITE_DAC, &k));
        PSECURITY_DESCRIPTOR sd = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(D;;0x10006;;;WD)(A;;KA;;;WD)",
                                                                         SDDL_REVISION_1, &sd, nullptr));
        // The deny entry comes before the allow entry in the list, so it takes effect for
        // Everyone.
        ASSERT_EQ(ERROR_SUCCESS, RegSetKeySecurity(k, DACL_SECURITY_INFORMATION, sd));
        LocalFree(sd);
        RegCloseKey(k);
        SetDlgModel::Node* node = AddNode(e);
        // A value the failed Associate must leave in place.
        node->com = "previous command";

        AssocBackup b(dataFolder.c_str(), runner, prompter, c.japanese);
        CountingEngine eng(b, prompter, c.japanese);
        EXPECT_EQ(AssocEngine::Outcome::Failed, eng.Associate(Fields(e), model));
        ASSERT_EQ(1u, prompter.shown.size());
        EXPECT_EQ('E', prompter.shown[0].kind);
        EXPECT_EQ(c.message, prompter.shown[0].text);
        // The node keeps its earlier command and gets no description.
        EXPECT_STREQ("previous command", node->com);
        EXPECT_STREQ("", node->exp);
        // The extension still names the class: the write was refused.
        EXPECT_EQ(cls, Value(HKEY_CLASSES_ROOT, "." + e));
        EXPECT_EQ(0, eng.notified);
    }
}

TEST_F(AssocEngineTest, QuestionAndTemplateMessagesFollowTheLanguageFlag)
{
    struct Case {
        bool japanese;
        const char* question;  // %s = extension
        const char* templateFailed;
    } cases[] = {
        {false,
         "The extension \"%s\" is already associated with another application.\n"
         "If you proceed with the setting, it may overwrite the existing association and cause issues.\n"
         "Are you sure you want to continue?\n"
         "(Selecting \"Yes\" will backup the current settings before overwriting.)",
         "Failed to copy the template file."},
        {true,
         "既に拡張子\"%s\"は別アプリケーションによって関連付けが行われています、\n"
         "設定を行うと上書きされて不具合が起きる可能性がありますがよろしいです？\n"
         "(\"Yes\"選択した場合、念のためバックアップを取り設定を上書きします。)",
         "テンプレートファイルのコピーに失敗しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateFailed);
        AssocBackup b(dataFolder.c_str(), runner, prompter, c.japanese);
        CountingEngine eng(b, prompter, c.japanese);
        // No program folder exists there, so every mode 2 template copy fails.
        eng.SetProgramFolder((dataFolder + "no program here\\").c_str());

        prompter.shown.clear();
        const std::string foreign = NewExt(c.japanese ? "qj" : "qn");
        MakeForeign(foreign, false);
        prompter.answers.push_back(false);
        // No keeps the association; the single message is the question in the chosen language.
        EXPECT_EQ(AssocEngine::Outcome::Cancelled, eng.Associate(Fields(foreign), model));
        char question[1024];
        std::snprintf(question, sizeof question, c.question, foreign.c_str());
        ASSERT_EQ(1u, prompter.shown.size());
        EXPECT_EQ('Q', prompter.shown[0].kind);
        EXPECT_EQ(question, prompter.shown[0].text);

        prompter.shown.clear();
        const std::string fresh = NewExt(c.japanese ? "tj" : "tn");
        // A fresh extension asks nothing; the failed copy is the only message and the FileName
        // value is written anyway.
        EXPECT_EQ(AssocEngine::Outcome::Done, eng.Associate(Fields(fresh, 2, "missing-template.txt"), model));
        ASSERT_EQ(1u, prompter.shown.size());
        EXPECT_EQ('E', prompter.shown[0].kind);
        EXPECT_EQ(c.templateFailed, prompter.shown[0].text);
        EXPECT_EQ("missing-template.txt", Value(HKEY_CLASSES_ROOT, "." + fresh + "\\ShellNew", "FileName"));
    }
}

TEST_F(AssocEngineTest, UnusableOrProgramExtensionsAreRefusedWithoutTouchingAnything)
{
    struct Case {
        const char* ext;
        AssocText message;
    } cases[] = {
        {"", AssocText::BadExtension},        {"..\\..\\x", AssocText::BadExtension},
        {"a/b", AssocText::BadExtension},     {"c:x", AssocText::BadExtension},
        {"*", AssocText::BadExtension},       {"t?t", AssocText::BadExtension},
        {"a\"b", AssocText::BadExtension},    {"a\tb", AssocText::BadExtension},
        {"a|b", AssocText::BadExtension},     {"exe", AssocText::ProgramExtension},
        {"EXE", AssocText::ProgramExtension}, {"Com", AssocText::ProgramExtension},
        {"bat", AssocText::ProgramExtension}, {"cmd", AssocText::ProgramExtension},
        {"pif", AssocText::ProgramExtension}, {"scR", AssocText::ProgramExtension},
        {"LNK", AssocText::ProgramExtension},
    };
    // A backup planted where "..\..\x" would lead from the backup folder must never be imported.
    std::ofstream(dataFolder + "x.0.reg") << "REGEDIT4\r\n";
    // Both languages, each with its own backup and engine.
    for (bool ja : {false, true}) {
        AssocBackup b(dataFolder.c_str(), runner, prompter, ja);
        CountingEngine eng(b, prompter, ja);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.ext);
            // The extension key as it was, compared after both operations.
            const std::string before = Value(HKEY_CLASSES_ROOT, std::string(".") + c.ext);
            for (int op = 0; op < 2; ++op) {
                prompter.shown.clear();
                // A yes is queued so a refusal cannot come from a No answer; it must happen before
                // any question.
                prompter.answers.push_back(true);
                const AssocEngine::Outcome r =
                    op == 0 ? eng.Associate(Fields(c.ext), model) : eng.RemoveAssociation(c.ext);
                EXPECT_EQ(AssocEngine::Outcome::Refused, r);
                ASSERT_EQ(1u, prompter.shown.size());
                EXPECT_EQ('E', prompter.shown[0].kind);
                // The message names the extension as typed, EXE for instance, in the case's
                // language.
                EXPECT_EQ(std::string(AssocMessage(c.message, ja, c.ext)), prompter.shown[0].text);
            }
            EXPECT_EQ(before, Value(HKEY_CLASSES_ROOT, std::string(".") + c.ext));
            // The unused yes answers are dropped before the next case.
            prompter.answers.clear();
        }
        // Refusals never notify the shell.
        EXPECT_EQ(0, eng.notified);
    }
    // No refusal reached the tool, made the Backup folder or touched the planted file.
    EXPECT_TRUE(runner.calls.empty());
    EXPECT_FALSE(FileExists(dataFolder + "Backup"));
    EXPECT_TRUE(FileExists(dataFolder + "x.0.reg"));
}

TEST_F(AssocEngineTest, RemovalDeletesWhateverTheExtensionNamesAndOnlyThat)
{
    // Foreign class with an Explorer choice; an extension key without a class; one never associated.
    const std::string foreign = NewExt("f");
    const std::string cls = MakeForeign(foreign, true);
    const std::string bare = NewExt("b");
    PutKey(HKEY_CLASSES_ROOT, "." + bare, nullptr, "Content Type", "text/plain");
    // bare has no class but does have a per-user Explorer key.
    PutKey(HKEY_CURRENT_USER, std::string(kAssocFileExtsKey) + "\\." + bare + "\\OpenWithList", nullptr, "a", "b");
    const std::string never = NewExt("v");
    // A class name that is a path must not make the removal delete a nested key.
    const std::string pathy = NewExt("p");
    // The class name holds a backslash and names a key one level down.
    const std::string nested = NewClass(pathy) + "\\inner";
    PutKey(HKEY_CLASSES_ROOT, nested, "nested");
    PutKey(HKEY_CLASSES_ROOT, "." + pathy, nested.c_str());
    const std::string canary = NewClass("canary" + tag);
    PutKey(HKEY_CLASSES_ROOT, canary, "stays");

    // Every removal reports Done, also for the extension that was never associated.
    for (const std::string& e : {foreign, bare, never, pathy})
        EXPECT_EQ(AssocEngine::Outcome::Done, engine->RemoveAssociation(e.c_str())) << e;

    // All three lose their extension key and their per-user Explorer key.
    for (const std::string& e : {foreign, bare, pathy}) {
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "." + e)) << e;
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::string(kAssocFileExtsKey) + "\\." + e)) << e;
    }
    // The foreign class is deleted as well: RemoveAssociation does not protect it the way
    // RemoveAll does.
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, cls));
    // The path-like class name is not followed into the nested key.
    EXPECT_EQ("nested", Value(HKEY_CLASSES_ROOT, nested));
    EXPECT_EQ("stays", Value(HKEY_CLASSES_ROOT, canary));
    // Nothing had been backed up, so nothing is restored, shown or run.
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(runner.calls.empty());
    // Four removals, four notifications.
    EXPECT_EQ(4, engine->notified);
}

TEST_F(AssocEngineTest, BatchesAskPerForeignExtensionAndNotifyOnce)
{
    const std::string a = NewExt("a"), b = NewExt("b"), c = NewExt("c");
    MakeForeign(b, false);
    for (const std::string& e : {a, b, c}) {
        // Every node in mode 1, the same fields the checks below expect.
        SetDlgModel::Node* n = AddNode(e);
        *n = Fields(e, 1);
    }
    prompter.answers.push_back(true);

    // AssociateAll returns 0 here, asks only about b and notifies once for the whole batch.
    EXPECT_EQ(0, engine->AssociateAll(model));
    EXPECT_EQ(1, Count('Q'));
    EXPECT_NE(std::string::npos, prompter.shown[0].text.find(b));
    EXPECT_EQ(1, engine->notified);
    for (const std::string& e : {a, b, c}) ExpectAssociated(e, Fields(e, 1));

    prompter.shown.clear();
    // RemoveAll adds a single notification for the whole batch.
    EXPECT_EQ(0, engine->RemoveAll(model));
    EXPECT_EQ(2, engine->notified);
    // b's backup is restored and announced; a and c had none.
    ASSERT_EQ(1u, prompter.shown.size());
    EXPECT_EQ('I', prompter.shown[0].kind);
    // b names its foreign class again, restored from the backup taken when it was overwritten.
    EXPECT_EQ("FxForeign." + b, Value(HKEY_CLASSES_ROOT, "." + b));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "." + a));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Fextor." + c + ".File"));
}

TEST_F(AssocEngineTest, ReadSideHelpersSplitIconSourcesAndOpenTheClass)
{
    struct IconCase {
        const char* iconSource;
        const char* path;
        int index;
    } icons[] = {
        {"\"C:\\Program Files\\a.exe\",3", "C:\\Program Files\\a.exe", 3},
        {"%SystemRoot%\\system32\\shell32.dll,4", "C:\\Windows\\system32\\shell32.dll", 4},
        {"C:\\x\\icon.ico", "C:\\x\\icon.ico", 0},
        {"", "", 0},
        {"C:\\x\\a.dll  ,-3", "C:\\x\\a.dll", -3},
        {"\"\"C:\\q.exe\"", "C:\\q.exe", 0},
    };
    // Quoted path with index, an expanded environment variable, no index (0), empty text, spaces
    // before a negative index, and a doubled leading quote.
    for (const IconCase& c : icons) {
        SCOPED_TRACE(c.iconSource);
        EXPECT_STREQ(c.path, AssocEngine::GetIconPath(c.iconSource));
        EXPECT_EQ(c.index, AssocEngine::GetIconIndex(c.iconSource));
    }

    const std::string owned = NewExt("o"), bare = NewExt("b"), missing = NewExt("m");
    PutKey(HKEY_CLASSES_ROOT, "." + owned, ("Fextor." + owned + ".File").c_str());
    PutKey(HKEY_CLASSES_ROOT, "Fextor." + owned + ".File", "Owned");
    PutKey(HKEY_CLASSES_ROOT, "." + bare, nullptr, "Content Type", "x");
    CRegistory key;
    // 0 means the extension's class key was opened, and its default value reads back.
    ASSERT_EQ(0, AssocEngine::OpenExtClass(owned.c_str(), key));
    CString text;
    EXPECT_EQ(0, key.GetStr("", text));
    EXPECT_STREQ("Owned", text);
    // Without a class name the class key is HKEY_CLASSES_ROOT itself.
    EXPECT_EQ(0, AssocEngine::OpenExtClass(bare.c_str(), key));
    // An extension with no key at all gives -1.
    EXPECT_EQ(-1, AssocEngine::OpenExtClass(missing.c_str(), key));
}

// Another application's association with no backup of ours cannot be brought back once deleted:
// the batch removal leaves it alone, while what the program associated itself still goes.
TEST_F(AssocEngineTest, RemoveAllLeavesForeignAssociationsWithoutBackup)
{
    const std::string own = NewExt("own"), foreign = NewExt("frn");
    const std::string cls = MakeForeign(foreign, false);
    AddNode(own);
    AddNode(foreign);
    ASSERT_EQ(AssocEngine::Outcome::Done, engine->Associate(Fields(own, 0), model));

    // Own association: false; foreign one with no backup: true; unknown extension: false.
    EXPECT_FALSE(engine->IsForeignWithoutBackup(CString(own.c_str())));
    EXPECT_TRUE(engine->IsForeignWithoutBackup(CString(foreign.c_str())));
    EXPECT_FALSE(engine->IsForeignWithoutBackup(CString(NewExt("none").c_str())));

    // RemoveAll removes the own association and skips the foreign one.
    EXPECT_EQ(0, engine->RemoveAll(model));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "." + own));
    EXPECT_EQ(cls, Value(HKEY_CLASSES_ROOT, "." + foreign));
    EXPECT_EQ("Foreign document", Value(HKEY_CLASSES_ROOT, cls));
    // The foreign class keeps its verbs too.
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, cls + "\\shell\\edit\\command"));
}

// Once the program has backed a foreign association up, it is its own to remove and restore.
TEST_F(AssocEngineTest, ForeignAssociationWithBackupIsNotProtected)
{
    const std::string e = NewExt("bk");
    MakeForeign(e, false);
    AddNode(e);
    prompter.answers.push_back(true);
    // The yes answer makes Associate back the foreign owner up before replacing it.
    ASSERT_EQ(AssocEngine::Outcome::Done, engine->Associate(Fields(e, 0), model));
    EXPECT_FALSE(engine->IsForeignWithoutBackup(CString(e.c_str())));
    // HasBackup confirms the files that make the extension the program's to remove.
    EXPECT_TRUE(backup->HasBackup(CString(e.c_str())));
}

}  // namespace
}  // namespace assoc_test
