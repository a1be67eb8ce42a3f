// Message boxes under a scripted answer: captions, icons' buttons, results, and texts longer
// than the format buffer.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "winlib/CMessageBox.h"
#include "winlib/TextFormat.h"
#include "winlib/tests/dialogs/dialogs_test_util.h"

namespace {

// The static control that holds a message box's text.
const int kBoxTextId = 0xFFFF;

// The text as Shift-JIS bytes, read in UTF-16 so the system's code page does not matter.
std::string Text932(HWND hwnd)
{
    // The text is read in UTF-16 so that it can be turned into code page 932 explicitly, whatever
    // the process's ANSI code page is.
    wchar_t wide[4096] = {};
    ::GetWindowTextW(hwnd, wide, 4096);
    // This buffer is twice the wide buffer, because each UTF-16 unit becomes at most two bytes in
    // code page 932.
    char text[8192] = {};
    ::WideCharToMultiByte(932, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// Holds what the helper reads from the box before answering it. It is filled on the helper thread
// and read after the Driver has joined.
struct Seen {
    std::string caption;
    std::string text;
    bool hasYes = false;
    bool hasOk = false;
};

// Shows a box through show() while a helper reads it and then sends it the command answer
// (or WM_CLOSE when answer is 0).
template <class Show> int Answer(int answer, Seen& seen, Show show)
{
    // seen is captured by reference and answer by value. The Driver's destructor runs after show()
    // has returned its value, so seen is complete when Answer returns.
    dlgtest::Driver driver([&seen, answer](DWORD thread) {
        // No caption is given because the caption is one of the things under test. Any visible
        // dialog of the thread is taken.
        HWND box = dlgtest::WaitDialog(thread, nullptr, 15000);
        if (!box) return;
        seen.caption = Text932(box);
        seen.text = Text932(::GetDlgItem(box, kBoxTextId));
        seen.hasYes = ::GetDlgItem(box, IDYES) != nullptr;
        seen.hasOk = ::GetDlgItem(box, IDOK) != nullptr;
        // Zero means closing the box instead of pressing a button. The yes/no case expects 0 for
        // this, just as for No.
        if (answer)
            dlgtest::Press(box, answer);
        else
            ::PostMessageA(box, WM_CLOSE, 0, 0);
        // This waits for the box to disappear before the Driver's CloseAll runs, so CloseAll finds
        // nothing left.
        dlgtest::WaitGone(box, 5000);
    });
    return show();
}

TEST(MsgBox, YesNoAnswersOneOnlyForYes)
{
    struct Case {
        int answer;
        int expected;
    } cases[] = {{IDYES, 1}, {IDNO, 0}, {0, 0}};
    for (const Case& c : cases) {
        Seen seen;
        int result = Answer(c.answer, seen, [] { return CMessageYNBox(nullptr, "Delete %s?", "*.set"); });
        EXPECT_EQ(result, c.expected) << "answer " << c.answer;
        EXPECT_EQ(seen.caption, "Confirmation");
        EXPECT_EQ(seen.text, "Delete *.set?");
        EXPECT_TRUE(seen.hasYes);
    }
}

TEST(MsgBox, WideYesNoAnswersOneOnlyForYes)
{
    Seen yes, no;
    EXPECT_EQ(Answer(IDYES, yes, [] { return CMessageYNBoxW(nullptr, L"Keep %d?", 2); }), 1);
    EXPECT_EQ(Answer(IDNO, no, [] { return CMessageYNBoxW(nullptr, L"Keep %d?", 2); }), 0);
    EXPECT_EQ(yes.caption, "Confirmation");
    EXPECT_EQ(yes.text, "Keep 2?");
}

TEST(MsgBox, OkBoxesCarryTheirCaptions)
{
    struct Case {
        const char* caption;
        // These share the printf-style variadic signature, so each row pairs a narrow and a wide
        // box that have the same caption.
        void (*narrow)(HWND, const char*, ...);
        void (*wide)(HWND, const wchar_t*, ...);
    } cases[] = {{"Error", CMessageEBox, CMessageEBoxW},
                 {"Information", CMessageIBox, CMessageIBoxW},
                 {"Warning", CMessageWBox, CMessageWBoxW}};
    for (const Case& c : cases) {
        Seen narrow, wide;
        Answer(IDOK, narrow, [&] {
            // "%%" yields a single percent sign, so the text comes out as "50% done".
            c.narrow(nullptr, "%d%% done", 50);
            return 0;
        });
        Answer(IDOK, wide, [&] {
            c.wide(nullptr, L"%d%% done", 50);
            return 0;
        });
        EXPECT_EQ(narrow.caption, c.caption);
        EXPECT_EQ(narrow.text, "50% done");
        EXPECT_TRUE(narrow.hasOk);
        EXPECT_EQ(wide.caption, c.caption);
        EXPECT_EQ(wide.text, "50% done");
    }
}

TEST(MsgBox, JapaneseTextAndOutOfMemoryNotice)
{
    Seen japanese, memory;
    Answer(IDOK, japanese, [] {
        CMessageEBox(nullptr, "%s を開けません", "設定ファイル");
        return 0;
    });
    EXPECT_EQ(japanese.text, "設定ファイル を開けません");
    Answer(IDOK, memory, [] {
        // The out-of-memory box takes no format and shows its own fixed caption and text.
        CMessageMemEBox(nullptr);
        return 0;
    });
    EXPECT_EQ(memory.caption, "エラー");
    EXPECT_EQ(memory.text, "メモリ不足です!\n正常に処理が行われていません");
}

// 1,500 double-byte characters: the 1,023-byte limit falls on a lead byte, which must go.
TEST(MsgBox, LongTextIsCutAtAWholeCharacter)
{
    std::string long_text;
    // Each character is two bytes in code page 932, so the text is 3,000 bytes.
    for (int i = 0; i < 1500; ++i) long_text += "あ";
    Seen seen;
    Answer(IDOK, seen, [&] {
        CMessageIBox(nullptr, "%s", long_text.c_str());
        return 0;
    });
    // The first 511 characters fill bytes 0 to 1021. Byte 1022 is the lead byte of character 512,
    // so the result stops at 1022 bytes.
    EXPECT_EQ(seen.text.size(), 1022u);
    EXPECT_EQ(seen.text, long_text.substr(0, 1022));
}

TEST(TextFormat, CutsAtWholeCharacters)
{
    struct Case {
        const char* text;
        int size;
        const char* expected;
    } cases[] = {
        {"abc", 8, "abc"}, {"abcdefgh", 4, "abc"}, {"aあい", 5, "aあ"},
        {"あい", 4, "あ"}, {"あい", 5, "あい"},    {"ｱｲｳｴ", 3, "ｱｲ"},
    };
    for (const Case& c : cases) {
        char buffer[16];
        // The 'Z' fill lets the last check detect any write at index size, just past the allowed
        // buffer.
        std::memset(buffer, 'Z', sizeof buffer);
        // This is a C-style variadic lambda, so the arguments can be forwarded as a va_list the
        // way a real caller of GroveFormatWhole would pass them.
        auto format = [&](const char* f, ...) {
            va_list args;
            va_start(args, f);
            int n = GroveFormatWhole(buffer, c.size, f, args);
            va_end(args);
            return n;
        };
        int length = format("%s", c.text);
        EXPECT_STREQ(buffer, c.expected) << c.text << " in " << c.size;
        // The return value is the length actually kept, not the length the full text would need.
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.expected)));
        EXPECT_EQ(buffer[c.size], 'Z') << "wrote past the buffer";
    }
}

TEST(TextFormat, WideCutNeverSplitsASurrogatePair)
{
    wchar_t buffer[8];
    auto format = [&](const wchar_t* f, ...) {
        va_list args;
        va_start(args, f);
        // Only 4 of the 8 units are offered, which leaves room for three units and the terminator.
        int n = GroveFormatWV(buffer, 4, f, args);
        va_end(args);
        return n;
    };
    // "ab" and a pair: the pair does not fit in the three units left.
    EXPECT_EQ(format(L"ab\xD83D\xDE00"), 2);
    EXPECT_STREQ(buffer, L"ab");
    // "a" and the pair take exactly three units, so the pair stays and "z" is dropped.
    EXPECT_EQ(format(L"a\xD83D\xDE00z"), 3);
    EXPECT_STREQ(buffer, L"a\xD83D\xDE00");
}

}  // namespace
