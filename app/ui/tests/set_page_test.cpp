// The extension settings page driven as a user would: commands and field texts sent as
// messages, message boxes answered by a hook, the registry checked afterwards.
#include "app/ui/tests/ui_fixture.h"

namespace {

using ui_test::Pump;

class SetPageTest : public ui_test::UiTest
{
protected:
    CSetDlg& Page() { return main->ExtPage(); }
    // It types the extension and clicks Add. Add selects the new row and empties the field.
    void Add(const std::string& ext)
    {
        Type(Page(), IDC_SET_EXT, ext);
        Click(Page(), IDC_SET_ADD);
    }
    // It looks the row up by exact text. ADD_FAILURE records a failure without stopping the test.
    void Select(const std::string& ext)
    {
        RowList& list = Page().ExtList();
        for (int i = 0; i < list.GetCount(); ++i)
            if (std::string(list.GetItemText(i)) == ext) {
                list.SetSelectIdx(i);
                return;
            }
        ADD_FAILURE() << "no row " << ext;
    }
    std::string Selected()
    {
        const int i = Page().ExtList().GetSelectIdx();
        // It returns an empty string when nothing is selected (index -1).
        return i < 0 ? std::string() : std::string(Page().ExtList().GetItemText(i));
    }
    // Whether the registry tool finds the key.
    static bool ToolFinds(const std::string& key)
    {
        // This checks through the registry tool, separately from Value, and counts a key as found
        // only when the tool started and exited with 0.
        ShellRegToolRunner tool(nullptr);
        const RegToolRunner::Result r = tool.Run(CString(("QUERY \"" + key + "\"").c_str()));
        return r.started && r.exitCode == 0;
    }
    // A foreign association: .ext -> FxForeign.ext with description, open command and an edit verb.
    std::string MakeForeign(const std::string& ext)
    {
        const std::string cls = NewClass(ext);
        PutKey(HKEY_CLASSES_ROOT, "." + ext, cls.c_str(), "Content Type", "text/x-foreign");
        PutKey(HKEY_CLASSES_ROOT, cls, "Foreign document");
        PutKey(HKEY_CLASSES_ROOT, cls + "\\DefaultIcon", "C:\\windows\\system32\\shell32.dll,3");
        PutKey(HKEY_CLASSES_ROOT, cls + "\\shell\\open\\command", "\"C:\\Other\\other.exe\" \"%1\"");
        PutKey(HKEY_CLASSES_ROOT, cls + "\\shell\\edit\\command", "\"C:\\Other\\edit.exe\" \"%1\"");
        return cls;
    }
};

TEST_F(SetPageTest, SessionAddsAssociatesAndRemoves)
{
    const std::string e = NewExt("q1");
    OpenMain();
    // Add is disabled while the extension field is empty.
    EXPECT_FALSE(Enabled(Page(), IDC_SET_ADD));
    Add(e);
    ASSERT_EQ(e, Selected());
    EXPECT_EQ("", Text(Page(), IDC_SET_EXT));
    EXPECT_EQ("Drag and drop the registration file or icon here", Text(Page(), IDC_SET_DROP_AREA));
    EXPECT_TRUE(Enabled(Page(), IDC_SET_ASSOCIATE));
    EXPECT_TRUE(Enabled(Page(), IDC_SET_COMMAND));

    // For each "new file" radio, value and data give the ShellNew entry expected, if any. templ
    // and command tell whether the template and command fields are enabled.
    struct Mode {
        int radio;
        const char* value;
        const char* data;
        bool templ, command;
    } modes[] = {
        {IDC_SET_NEW_NONE, nullptr, nullptr, false, false},
        {IDC_SET_NEW_EMPTY, "NullFile", "nullfile", false, false},
        {IDC_SET_NEW_TEMPLATE, "FileName", "fxq-none-such.txt", true, false},
        {IDC_SET_NEW_COMMAND, "Command", "C:\\Tools\\make.exe \"%1\"", false, true},
    };
    const std::string cls = "Fextor." + e + ".File";
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.radio);
        // Rebuilding the list after an association leaves nothing selected.
        Select(e);
        boxes.shown.clear();
        Type(Page(), IDC_SET_DESCRIPTION, "Quick note");
        Type(Page(), IDC_SET_COMMAND, "C:\\Tools\\view.exe \"%1\"");
        Type(Page(), IDC_SET_ICON, "C:\\windows\\system32\\shell32.dll,4");
        CheckRadio(Page(), m.radio);
        EXPECT_EQ(m.templ, Enabled(Page(), IDC_SET_TEMPLATE));
        EXPECT_EQ(m.templ, Enabled(Page(), IDC_SET_BROWSE));
        // Only the template radio enables the template field and its browse button, and only the
        // command radio enables the command text.
        EXPECT_EQ(m.command, Enabled(Page(), IDC_SET_NEW_COMMAND_TEXT));
        if (m.radio == IDC_SET_NEW_TEMPLATE) Type(Page(), IDC_SET_TEMPLATE, m.data);
        if (m.radio == IDC_SET_NEW_COMMAND) Type(Page(), IDC_SET_NEW_COMMAND_TEXT, m.data);
        Click(Page(), IDC_SET_ASSOCIATE);

        EXPECT_TRUE(ToolFinds("HKCR\\." + e));
        EXPECT_TRUE(ToolFinds("HKCR\\" + cls + "\\shell\\open\\command"));
        EXPECT_EQ(cls, Value(HKEY_CLASSES_ROOT, "." + e));
        EXPECT_EQ("Quick note", Value(HKEY_CLASSES_ROOT, cls));
        EXPECT_EQ("C:\\Tools\\view.exe \"%1\"", Value(HKEY_CLASSES_ROOT, cls + "\\shell\\open\\command"));
        EXPECT_EQ("C:\\windows\\system32\\shell32.dll,4", Value(HKEY_CLASSES_ROOT, cls + "\\DefaultIcon"));
        // The "none" radio expects no ShellNew value, so none is checked.
        if (m.value) EXPECT_EQ(m.data, Value(HKEY_CLASSES_ROOT, "." + e + "\\ShellNew", m.value));
        // The model took the fields; the page shows them again after a reselection.
        const SetDlgModel::Node* n = Page().Model().GetNode(Page().Model().FindNode(e.c_str()));
        EXPECT_STREQ("Quick note", n->exp);
        // newFlg holds the chosen radio as its offset from IDC_SET_NEW_NONE. GetMode reports the
        // same offset once the row is selected again.
        EXPECT_EQ(m.radio - IDC_SET_NEW_NONE, n->newFlg);
        EXPECT_EQ(-1, Page().ExtList().GetSelectIdx());
        Select(e);
        EXPECT_EQ(m.radio - IDC_SET_NEW_NONE, Page().GetMode());
        EXPECT_EQ("Quick note", Text(Page(), IDC_SET_DESCRIPTION));
    }
    Select(e);
    // Only the template copy complains (no such template file); nothing asked.
    EXPECT_EQ(0, boxes.Questions());

    // The association is the program's own, so removing it asks nothing. The extension key and the
    // class key both go, and the command field is cleared.
    Click(Page(), IDC_SET_REMOVE);
    EXPECT_FALSE(ToolFinds("HKCR\\." + e));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, cls));
    EXPECT_EQ("", Text(Page(), IDC_SET_COMMAND));
    EXPECT_EQ(0, boxes.Questions());
}

TEST_F(SetPageTest, ForeignAssociationComesBackByteForByte)
{
    const std::string e = NewExt("fb");
    const std::string cls = MakeForeign(e);
    // Exports taken before the page touches anything are the reference for the exact comparison
    // after removal.
    const std::string extBefore = Export("HKCR\\." + e), clsBefore = Export("HKCR\\" + cls);
    ASSERT_FALSE(extBefore.empty());
    OpenMain();
    Add(e);
    // The page shows the foreign settings before anything is changed.
    EXPECT_EQ("Foreign document", Text(Page(), IDC_SET_DESCRIPTION));
    EXPECT_EQ("\"C:\\Other\\other.exe\" \"%1\"", Text(Page(), IDC_SET_COMMAND));
    EXPECT_EQ("C:\\windows\\system32\\shell32.dll,3", Text(Page(), IDC_SET_ICON));

    Type(Page(), IDC_SET_COMMAND, "C:\\Mine\\mine.exe \"%1\"");
    // The queued Yes answers the one question asked before a foreign association is replaced.
    boxes.answers.push_back(true);
    Click(Page(), IDC_SET_ASSOCIATE);
    ASSERT_EQ(1, boxes.Questions());
    EXPECT_EQ("Fextor." + e + ".File", Value(HKEY_CLASSES_ROOT, "." + e));

    Select(e);
    boxes.shown.clear();
    Click(Page(), IDC_SET_REMOVE);
    EXPECT_EQ(0, boxes.Questions());  // ours to remove: it has a backup
    EXPECT_EQ(extBefore, Export("HKCR\\." + e));
    EXPECT_EQ(clsBefore, Export("HKCR\\" + cls));
}

TEST_F(SetPageTest, ForeignAssociationWithoutBackupIsNeverDestroyedUnasked)
{
    const std::string e = NewExt("nb");
    const std::string cls = MakeForeign(e);
    const std::string extBefore = Export("HKCR\\." + e), clsBefore = Export("HKCR\\" + cls);
    OpenMain();
    Add(e);

    // Remove association asks, and No keeps everything.
    boxes.answers.push_back(false);
    Click(Page(), IDC_SET_REMOVE);
    ASSERT_EQ(1, boxes.Questions());
    EXPECT_NE(std::string::npos, boxes.shown[0].text.find("cannot be restored"));
    EXPECT_EQ(extBefore, Export("HKCR\\." + e));

    // Remove all skips it without asking about it (the one question is the "all" confirmation).
    boxes.shown.clear();
    boxes.answers.push_back(true);
    Click(Page(), IDC_SET_REMOVE_ALL);
    EXPECT_EQ(1, boxes.Questions());
    EXPECT_EQ(clsBefore, Export("HKCR\\" + cls));

    // Delete extension drops only the list entry.
    Select(e);
    boxes.shown.clear();
    // Deleting the extension drops its node but leaves this foreign registry entry untouched and
    // asks nothing.
    Click(Page(), IDC_SET_DELETE);
    EXPECT_EQ(0, boxes.Questions());
    EXPECT_EQ(-1, Page().Model().FindNode(e.c_str()));
    EXPECT_EQ(extBefore, Export("HKCR\\." + e));
    EXPECT_EQ(clsBefore, Export("HKCR\\" + cls));

    // Asked and answered Yes, it goes.
    Add(e);
    boxes.shown.clear();
    boxes.answers.push_back(true);
    Click(Page(), IDC_SET_REMOVE);
    EXPECT_EQ(1, boxes.Questions());
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "." + e));
}

TEST_F(SetPageTest, DeleteRemovesWhatTheProgramAssociated)
{
    const std::string e = NewExt("del");
    // Unlike the foreign case above, the program's own association is removed from the registry
    // when its extension is deleted, leaving the list empty.
    OpenMain();
    Add(e);
    Type(Page(), IDC_SET_COMMAND, "C:\\x.exe \"%1\"");
    Click(Page(), IDC_SET_ASSOCIATE);
    ASSERT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "." + e));
    Select(e);
    Click(Page(), IDC_SET_DELETE);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "." + e));
    EXPECT_EQ(-1, Page().Model().FindNode(e.c_str()));
    EXPECT_EQ(0, Page().ExtList().GetCount());
}

TEST_F(SetPageTest, CopyThenAssociateGivesTheNewExtensionTheSettings)
{
    const std::string a = NewExt("ca"), b = NewExt("cb"), c = NewExt("cc");
    OpenMain();
    Add(a);
    Type(Page(), IDC_SET_DESCRIPTION, "Source type");
    Type(Page(), IDC_SET_COMMAND, "C:\\src.exe \"%1\"");
    Click(Page(), IDC_SET_ASSOCIATE);

    Select(a);
    Type(Page(), IDC_SET_EXT, b);
    EXPECT_TRUE(Enabled(Page(), IDC_SET_COPY));
    // Copy needs a new name in the field. It creates and selects that row with the source row's
    // fields shown, and Associate writes them under the new class.
    Click(Page(), IDC_SET_COPY);
    EXPECT_EQ(b, Selected());
    EXPECT_EQ("Source type", Text(Page(), IDC_SET_DESCRIPTION));
    Click(Page(), IDC_SET_ASSOCIATE);
    const std::string cls = "Fextor." + b + ".File";
    EXPECT_EQ("Source type", Value(HKEY_CLASSES_ROOT, cls));
    EXPECT_EQ("C:\\src.exe \"%1\"", Value(HKEY_CLASSES_ROOT, cls + "\\shell\\open\\command"));

    // Copy, then another selection: the copied fields are gone with it.
    Select(a);
    Type(Page(), IDC_SET_EXT, c);
    Click(Page(), IDC_SET_COPY);
    Select(a);
    // Copying alone stores nothing in c's node, so after another selection c shows empty fields.
    Select(c);
    EXPECT_EQ("", Text(Page(), IDC_SET_DESCRIPTION));
}

TEST_F(SetPageTest, AddRulesForTypedExtensions)
{
    const std::string e = NewExt("ad");
    OpenMain();
    Add(e);
    Type(Page(), IDC_SET_EXT, e);
    // The typed extension already exists, so Add and Copy are both disabled. The upper-case
    // spelling counts as new because the comparison keeps case.
    EXPECT_FALSE(Enabled(Page(), IDC_SET_ADD));
    EXPECT_FALSE(Enabled(Page(), IDC_SET_COPY));
    std::string upper = e;
    for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    Type(Page(), IDC_SET_EXT, upper);
    EXPECT_TRUE(Enabled(Page(), IDC_SET_ADD));
    EXPECT_TRUE(Enabled(Page(), IDC_SET_COPY));

    // A typed leading dot is dropped: no "..ext" key, and ".ext" counts as the existing one.
    Type(Page(), IDC_SET_EXT, "." + e);
    EXPECT_FALSE(Enabled(Page(), IDC_SET_ADD));
    const std::string d = NewExt("dot");
    // The dot is dropped before the row is made, so the row and the key use the bare name.
    Add("." + d);
    EXPECT_EQ(d, Selected());
    Click(Page(), IDC_SET_ASSOCIATE);
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "." + d));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ".." + d));
    Type(Page(), IDC_SET_EXT, "." + NewExt("cp"));
    Click(Page(), IDC_SET_COPY);
    // A copy to a dotted name is selected under the bare name, which is the one NewExt just
    // created.
    EXPECT_EQ(exts.back(), Selected());
}

TEST_F(SetPageTest, AssociateAllAsksOnceForTheForeignExtension)
{
    const std::string a = NewExt("aa"), b = NewExt("ab"), c = NewExt("ac");
    MakeForeign(b);
    OpenMain();
    for (const std::string& e : {a, b, c}) Add(e);
    boxes.shown.clear();
    // The first Yes confirms the whole run and the second replaces the foreign b. shown[1] is that
    // second question and names b.
    boxes.answers = {true, true};
    Click(Page(), IDC_SET_ASSOCIATE_ALL);
    ASSERT_EQ(2, boxes.Questions());
    EXPECT_NE(std::string::npos, boxes.shown[1].text.find(b));
    for (const std::string& e : {a, b, c}) EXPECT_EQ("Fextor." + e + ".File", Value(HKEY_CLASSES_ROOT, "." + e));

    // No to the confirmation: nothing happens.
    boxes.shown.clear();
    boxes.answers = {false};
    // No to the remove-all confirmation changes nothing.
    Click(Page(), IDC_SET_REMOVE_ALL);
    EXPECT_EQ(1, boxes.Questions());
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "." + a));

    boxes.answers = {true};
    Click(Page(), IDC_SET_REMOVE_ALL);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "." + a));
    // After Yes, a is gone, and b points at its foreign class again.
    EXPECT_EQ("FxForeign." + b, Value(HKEY_CLASSES_ROOT, "." + b));  // restored from its backup
}

// Each row is associated with what selecting it would show: the model's values, the registry's
// where the model has none, and the fields as typed for the row that is already selected.
TEST_F(SetPageTest, AssociateAllUsesTheFieldsEachRowWouldShow)
{
    const std::string a = NewExt("fa"), b = NewExt("fb"), c = NewExt("fc");
    MakeForeign(b);
    OpenMain();
    for (const std::string& e : {a, b, c}) Add(e);
    // The node is changed directly in the model, without selecting it, to show that Associate All
    // reads unselected rows from the model.
    SetDlgModel::Node* n = Page().Model().GetNode(Page().Model().FindNode(c.c_str()));
    n->exp = "Model note";
    n->com = "C:\\Model\\m.exe \"%1\"";
    Select(a);
    // a is selected, so its typed description is not yet in the model when Associate All runs.
    Type(Page(), IDC_SET_DESCRIPTION, "Typed note");
    boxes.shown.clear();
    boxes.answers = {true, true};
    Click(Page(), IDC_SET_ASSOCIATE_ALL);
    Pump();
    EXPECT_EQ(2, boxes.Questions());

    EXPECT_EQ("Typed note", Value(HKEY_CLASSES_ROOT, "Fextor." + a + ".File"));
    const std::string bc = "Fextor." + b + ".File";
    // b's node was empty, so its class gets the foreign values read from the registry.
    EXPECT_EQ("Foreign document", Value(HKEY_CLASSES_ROOT, bc));
    EXPECT_EQ("\"C:\\Other\\other.exe\" \"%1\"", Value(HKEY_CLASSES_ROOT, bc + "\\shell\\open\\command"));
    EXPECT_EQ("C:\\windows\\system32\\shell32.dll,3", Value(HKEY_CLASSES_ROOT, bc + "\\DefaultIcon"));
    const std::string cc = "Fextor." + c + ".File";
    EXPECT_EQ("Model note", Value(HKEY_CLASSES_ROOT, cc));
    EXPECT_EQ("C:\\Model\\m.exe \"%1\"", Value(HKEY_CLASSES_ROOT, cc + "\\shell\\open\\command"));

    // The rebuilt list has no selection and the fields say so.
    EXPECT_EQ(3, Page().ExtList().GetCount());
    EXPECT_EQ(-1, Page().ExtList().GetSelectIdx());
    EXPECT_FALSE(Enabled(Page(), IDC_SET_COMMAND));
    EXPECT_EQ("Please select an extension from the left list", Text(Page(), IDC_SET_DROP_AREA));

    boxes.answers = {true};
    Click(Page(), IDC_SET_REMOVE_ALL);
    EXPECT_EQ("FxForeign." + b, Value(HKEY_CLASSES_ROOT, "." + b));
}

TEST_F(SetPageTest, DropHooksFillTheFieldsOfTheSelectedExtension)
{
    const std::string e = NewExt("dr");
    OpenMain();
    // With no row selected, a dropped file is ignored.
    Page().SetCommandFromFile("C:\\Apps\\app.exe");
    EXPECT_EQ("", Text(Page(), IDC_SET_COMMAND));  // nothing selected: ignored
    Add(e);
    Page().SetCommandFromFile("C:\\Apps\\app.exe");
    // The dropped executable becomes a command with " \"%1\"" appended. A dropped icon becomes
    // "path,index" and gives the preview an icon.
    EXPECT_EQ("C:\\Apps\\app.exe \"%1\"", Text(Page(), IDC_SET_COMMAND));
    Page().SetIconFromFile("C:\\windows\\system32\\shell32.dll", 5);
    EXPECT_EQ("C:\\windows\\system32\\shell32.dll,5", Text(Page(), IDC_SET_ICON));
    EXPECT_NE(nullptr, Page().Preview().GetIcon());
    Page().SetDropHover(true);
    EXPECT_TRUE(Page().IsDropHover());
    Page().SetDropHover(false);
}

TEST_F(SetPageTest, ExtensionsSurviveARestart)
{
    const std::string e = NewExt("rs");
    OpenMain();
    Add(e);
    Type(Page(), IDC_SET_COMMAND, "C:\\keep.exe \"%1\"");
    Click(Page(), IDC_SET_ASSOCIATE);
    CloseMain();
    OpenMain();
    // After the restart, the one extension is node 0 with its saved command, and no row is
    // selected.
    ASSERT_EQ(0, Page().Model().FindNode(e.c_str()));
    EXPECT_STREQ("C:\\keep.exe \"%1\"", Page().Model().GetNode(0)->com);
    EXPECT_EQ("Please select an extension from the left list", Text(Page(), IDC_SET_DROP_AREA));
}

}  // namespace
