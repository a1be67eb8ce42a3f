// CStmlDisp: the STML engine. Keeps lines of tagged 8-bit text, lays them out in rows (with
// optional wrapping and alignment) and draws them on any context; a plain class, so a test can
// drive it with a memory context and no window.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <deque>
#include <map>
#include <string>
#include <vector>
#include "base/CString.h"
#include "winlib/CDc.h"
#include "winlib/SWFont.h"

class CWnd;

class CStmlDisp
{
public:
    // A named value in units of 1/128: a scalar, or a colour of three channels (0 ... 32640).
    struct Var {
        int isColour = 0;
        int value = 0;
        int channel[3] = {0, 0, 0};  // red, green, blue
    };
    // One laid-out row of a line.
    struct Row {
        int width;
        int height;
        int offset;
    };
    // A link drawn in the last Draw: its target and the rectangles of its pieces.
    struct Link {
        CString target;
        std::vector<RECT> rects;
    };

    static constexpr int kRowStart = 3;       // left margin of every row
    static constexpr int kMaxVarName = 31;    // longer names are cut
    static constexpr int kMinFontHeight = 1;  // sizes from S(n)/s(n) are kept within these
    static constexpr int kMaxFontHeight = 1000;

    CStmlDisp();
    virtual ~CStmlDisp();
    CStmlDisp(const CStmlDisp&) = delete;
    CStmlDisp& operator=(const CStmlDisp&) = delete;

    // The icons of I(n); the engine destroys the list unless notOwned is set.
    virtual void SetImageList(HIMAGELIST list, int notOwned);
    // A strip of 16-pixel-wide images from a bitmap resource (the program's instance when null).
    virtual void LoadImageStrip(int bitmapId, COLORREF mask, HINSTANCE instance);
    // Bitmap n of B(n); returns its index.
    virtual int AddBitmap(HBITMAP bitmap, int owned);
    virtual void ClearBitmaps();
    virtual void SetCol(COLORREF text, COLORREF background);
    // Equal colours fill solid, different ones make a top-to-bottom gradient, -1 no background.
    virtual void SetGradBgCol(COLORREF top, COLORREF bottom);
    virtual void SetTagChr(char tag);
    virtual void SetWrapW(int width);
    virtual void SetMaxLines(int lines);
    virtual void AddText(CWnd* window, const char* text);
    virtual void AddText(HWND window, const char* text);
    // Lays out one line with the context's font; gives its row count and height, returns the
    // widest row. -1 for a line that does not exist.
    virtual int MeasureLine(CDc& dc, int line, int* rows, int* height);
    // Widest row and total height of all lines.
    virtual void Measure(CDc& dc, int* width, int* height);
    virtual void Measure(HWND window, int* width, int* height);
    virtual void Clear();
    virtual void Draw(CDc& dc, int x, int y, int width, int height, int scrollX, int scrollY);
    virtual void Draw(CDc& dc, HWND fontOf, int x, int y, int width, int height, int scrollX, int scrollY);
    // Draws line `line` with its top-left corner at (x, y); returns the line's height.
    virtual int DrawLine(CDc& dc, int x, int y, int line);
    virtual Var& GetVar(const char* name);
    virtual int HasVar(const char* name);
    virtual int RemoveVar(const char* name);

    // The target of the first link (in drawing order) holding the point, else empty text.
    CString LinkAt(POINT point) const;

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    CString GetLine(int line) const;       // as written, tags included
    CString GetPlainLine(int line) const;  // tags removed
    const std::vector<Row>& GetRows(int line) const;
    const std::vector<Link>& GetLinks() const { return m_links; }
    int GetWidestLine() const { return m_widest; }
    int GetFrame() const { return m_frame; }
    void SetFrame(int frame) { m_frame = frame; }
    int GetWrapW() const { return m_wrap; }
    void SetSpacing(int character, int line, int object);
    void SetTabWidth(int spaces) { m_tabWidth = spaces < 0 ? 0 : spaces; }

private:
    struct Line {
        std::string written;
        std::string plain;
        std::vector<Row> rows;
        int height = 0;
        int align = 0;  // 0 left, 1 centre, 2 right
        bool measured = false;
        bool dynamic = false;  // reads variables: laid out again at every draw
    };
    struct Bitmap {
        HBITMAP bmp;
        int width, height, owned;
    };
    struct FontEntry;
    struct Walker;
    friend struct Walker;

    void AppendPiece(const std::string& piece, bool newLine);
    void LayOut(CDc& dc, Line& line);
    void LayOutAll(CDc& dc, bool dynamicOnly);
    void SetBuiltIns();
    FontEntry& FontFor(HDC dc, const SWFont& font);
    void ClearFonts();
    static SWFont CurrentFont(HDC dc);

    std::deque<Line> m_lines;
    int m_maxLines = 1;
    COLORREF m_textCol = 0x000000;
    COLORREF m_bgTop = 0xFFFFFF;
    COLORREF m_bgBottom = 0xFFFFFF;
    int m_tabWidth = 4;
    char m_tag = '\\';
    int m_wrap = -1;
    int m_charSpacing = 0;
    int m_lineSpacing = 1;
    int m_objSpacing = 1;
    HIMAGELIST m_images = nullptr;
    int m_imagesOwned = 0;
    std::vector<Bitmap> m_bitmaps;
    std::map<std::string, Var> m_vars;
    std::vector<Link> m_links;
    bool m_recordLinks = false;
    int m_widest = 0;
    int m_frame = 0;
    // Layout is kept between draws while the base font and wrap width stay the same.
    SWFont m_layoutFont = {};
    int m_layoutWrap = -2;
    std::vector<FontEntry*> m_fonts;
};
