// CStmlDisp: parsing, layout and drawing of STML. One walker reads a line for both measuring and
// drawing, so a row breaks in the same place in both and the picture matches its measure.
#include "app/ui/CStmlDisp.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include "winlib/CWnd.h"
#include "winlib/GdiOwner.h"
#include "winlib/CBmp.h"
#include "winlib/WinHelpers.h"

namespace {

// Colour channels are kept in units of 1/128 so that fractional steps survive arithmetic; Assign
// clamps every colour channel to 0..this value.
const int kChannelMax = 32640;     // 255 in units of 1/128
const int kMaxObjectSize = 32767;  // pictures, rules and spaces: no wider or taller than this
// LayOutAll drops the whole font cache once it holds more than this many entries.
const int kFontCacheLimit = 64;

bool IsLead(unsigned char c)
{
    // True when c is the lead byte of a two-byte character in code page 932; the walkers then take
    // the next byte with it as one character.
    return ::IsDBCSLeadByteEx(932, c) != 0;
}

bool IsNameChar(char c)
{
    // Only ASCII letters, digits and underscore count, so any byte of 0x80 or above ends a name.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int HexDigit(char c)
{
    // Returns 0..15 for a hexadecimal digit in either case and -1 otherwise, so ParseHex6 can
    // reject a bad pair.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Six hexadecimal digits RRGGBB at text[i]; false when they are not all there.
bool ParseHex6(const std::string& text, size_t i, int rgb[3])
{
    // The length check comes before any read: "FF00" at index 0 gives 0 + 6 > 4, so it is rejected
    // without touching past the end.
    if (i + 6 > text.size()) return false;
    for (int k = 0; k < 3; ++k) {
        int hi = HexDigit(text[i + 2 * k]), lo = HexDigit(text[i + 2 * k + 1]);
        if (hi < 0 || lo < 0) return false;
        // Each pair gives one channel, for example "1A" becomes 1 * 16 + 10 = 26.
        rgb[k] = hi * 16 + lo;
    }
    return true;
}

std::string Trim(const std::string& s)
{
    // Only spaces and tabs are removed; a string that is all blanks ends with a == b and comes
    // back empty.
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// A variable name at text[i] (letters, digits), cut to the longest name kept; i moves past the
// whole name.
std::string ReadName(const std::string& text, size_t& i)
{
    std::string name;
    while (i < text.size() && IsNameChar(text[i])) {
        // Characters past the limit are skipped but still consumed, so two names that differ only
        // beyond kMaxVarName refer to the same variable.
        if (static_cast<int>(name.size()) < CStmlDisp::kMaxVarName) name += text[i];
        ++i;
    }
    return name;
}

int Clamp(long long v, long long lo, long long hi)
{
    // The comparison happens in 64 bits, so sums and products from Arith are cut to range before
    // they are narrowed to int.
    return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

// One arithmetic step in units of 1/128; false for a division by zero (the target stays).
bool Arith(char op, int a, int b, long long& out)
{
    switch (op) {
    case '+':
        out = static_cast<long long>(a) + b;
        return true;
    case '-':
        out = static_cast<long long>(a) - b;
        return true;
    case '*':
        // Fixed-point product: 1.5 * 2 is 192 * 256 / 128 = 384, which is 3.0.
        out = static_cast<long long>(a) * b / 128;
        return true;
    case '/':
        if (b == 0) return false;
        // Fixed-point quotient: 3 / 2 is 384 * 128 / 256 = 192, which is 1.5; the integer division
        // truncates toward zero.
        out = static_cast<long long>(a) * 128 / b;
        return true;
    default:
        // Any other operator character simply yields the right-hand value.
        out = b;
        return true;
    }
}

void Assign(CStmlDisp::Var& target, char op, const CStmlDisp::Var& value)
{
    // '=' copies the whole Var, including whether it is a colour.
    if (op == '=') {
        target = value;
        return;
    }
    // Two plain numbers stay a plain number, clamped to the int range; on division by zero the
    // target is left as it was.
    if (!target.isColour && !value.isColour) {
        long long r;
        if (Arith(op, target.value, value.value, r)) target.value = Clamp(r, INT_MIN, INT_MAX);
        return;
    }
    // When either side is a colour, a plain number is applied to all three channels; for example a
    // colour multiplied by 64 (0.5) has every channel halved.
    int t[3], v[3];
    for (int k = 0; k < 3; ++k) {
        t[k] = target.isColour ? target.channel[k] : target.value;
        v[k] = value.isColour ? value.channel[k] : value.value;
    }
    for (int k = 0; k < 3; ++k) {
        long long r;
        // A division by zero leaves that channel unchanged, and every channel is clamped to
        // 0..kChannelMax.
        if (!Arith(op, t[k], v[k], r)) r = t[k];
        t[k] = Clamp(r, 0, kChannelMax);
    }
    // A mixed operation always produces a colour, and its plain value is reset.
    target.isColour = 1;
    target.value = 0;
    for (int k = 0; k < 3; ++k) target.channel[k] = t[k];
}

std::vector<std::string> SplitArgs(const std::string& args)
{
    // The result always has at least one entry: "" gives {""}, and "a,,b" gives three entries with
    // an empty middle one. Apply therefore reads a[0] without a size check.
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i <= args.size(); ++i) {
        if (i == args.size() || args[i] == ',') {
            out.push_back(Trim(args.substr(start, i - start)));
            start = i + 1;
        }
    }
    return out;
}

// The parts of one tag: name is one letter or "sp"/"si", and end is the index just past the tag.
struct ParsedTag {
    std::string name;
    bool closing = false;
    std::string args;
    std::string target;
    size_t end = 0;
};

// The tag at s[q] (the tag character) when it is one of the language's tags. Arguments and link
// targets that are not closed run to the end of the line, never past it.
bool ParseTag(const std::string& s, size_t q, char tagChr, ParsedTag& tag)
{
    const size_t n = s.size();
    size_t p = q + 1;
    tag = ParsedTag();
    if (p < n && s[p] == '/') {
        tag.closing = true;
        ++p;
    }
    // "sp(" and "si" are checked before the single letters, because 's' is itself a tag that needs
    // arguments.
    if (!tag.closing && s.compare(p, 3, "sp(") == 0) {
        tag.name = "sp";
    } else if (!tag.closing && s.compare(p, 2, "si") == 0) {
        tag.name = "si";
    } else if (p < n && s[p] && std::strchr(tag.closing ? "bilusSckdea" : "bilusSckdeaCRBILo", s[p])) {
        tag.name.assign(1, s[p]);
    } else {
        return false;
    }
    p += tag.name.size();
    // These names must be followed directly by "(...)". Without it, the tag character is not a tag
    // and is shown as text.
    static const char* const kWithArgs[] = {"S", "s", "c", "k", "e", "B", "I", "L", "sp", "o"};
    bool wantsArgs = false;
    if (!tag.closing)
        for (const char* w : kWithArgs) wantsArgs = wantsArgs || tag.name == w;
    if (wantsArgs) {
        if (p >= n || s[p] != '(') return false;
        size_t close = s.find(')', p + 1);
        if (close == std::string::npos) close = n;
        tag.args = s.substr(p + 1, close - p - 1);
        // When there is no ')', the arguments run to the end and the tag ends at n.
        p = close < n ? close + 1 : n;
    }
    if (tag.name == "a" && !tag.closing) {
        // An opening link tag needs a quoted target right after its name, as in a"target".
        if (p >= n || s[p] != '"') return false;
        size_t close = s.find('"', p + 1);
        if (close == std::string::npos) close = n;
        tag.target = s.substr(p + 1, close - p - 1);
        p = close < n ? close + 1 : n;
    }
    // With '<' as the tag character the tag must end in '>', as in "<b>"; with any other character
    // the tag ends right after its name, arguments or target.
    if (tagChr == '<') {
        if (p >= n || s[p] != '>') return false;
        ++p;
    }
    tag.end = p;
    return true;
}

}  // namespace

struct CStmlDisp::FontEntry {
    SWFont key;
    HFONT font;
    int textHeight;
    // Widths of single-byte characters indexed by byte value; -1 marks one not yet measured.
    int single[256];
    // Widths of two-byte characters, keyed by lead * 256 + trail.
    std::unordered_map<unsigned, int> pairs;
};

// Reads one line; in measure mode it builds the rows, in draw mode it paints along them.
struct CStmlDisp::Walker {
    CStmlDisp& e;
    CDc& dc;
    Line& line;
    bool draw;
    // During measuring this is a scratch copy for lines containing '$'; during drawing it is the
    // engine's own map.
    std::map<std::string, Var>& vars;

    // Font of the dc when the walker starts; closing tags restore attributes from it rather than
    // from any enclosing tag.
    SWFont base;
    SWFont font;
    FontEntry* fe = nullptr;
    COLORREF colour;
    COLORREF back = CNoColor;
    bool shadow = false;
    COLORREF frame = CNoColor;
    // Set when a frame opens, so that only the first run flushed afterwards draws the frame's left
    // edge.
    bool frameLeftPending = false;
    int frameTop = 0, frameBottom = 0;
    // Index into e.m_links of the open link, or -1 when none is open or links are not being
    // recorded.
    int link = -1;
    unsigned char underlineBeforeLink = 0;

    // Row index used only in draw mode, stepping through the rows the measure pass built.
    int row = 0;
    // Width used so far on the current row; a row starts at kRowStart rather than at 0.
    int rowWidth = kRowStart;
    int penX = 0;
    int rowTop = 0;
    int x0 = 0;

    // Consecutive characters placed edge to edge on one row in one style, collected so that they
    // are drawn with a single TextOut.
    std::string run;
    int runX = 0, runY = 0, runW = 0, runH = 0;

    Walker(CStmlDisp& engine, CDc& context, Line& l, bool drawing, std::map<std::string, Var>& v)
        : e(engine), dc(context), line(l), draw(drawing), vars(v), colour(engine.m_textCol)
    {
        // The base font comes from whatever the caller selected into dc; Run later selects cached
        // copies instead.
        base = CurrentFont(dc);
        font = base;
    }

    void UseFont()
    {
        // FontFor may create the HFONT on first use. fe points at a heap entry that stays valid
        // until ClearFonts.
        FontEntry& entry = e.FontFor(dc, font);
        fe = &entry;
        ::SelectObject(dc, entry.font);
    }

    int CharWidth(const char* bytes, int len)
    {
        if (len == 1) {
            // A reference into the cache, so the first measurement is stored and later lookups
            // cost nothing.
            int& w = fe->single[static_cast<unsigned char>(bytes[0])];
            if (w < 0) {
                SIZE size = {};
                ::GetTextExtentPoint32A(dc, bytes, 1, &size);
                w = size.cx;
            }
            return w;
        }
        unsigned key = static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
        auto it = fe->pairs.find(key);
        if (it != fe->pairs.end()) return it->second;
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, bytes, 2, &size);
        fe->pairs[key] = size.cx;
        return size.cx;
    }

    void Run(int x, int y)
    {
        // The caller's font is saved here and selected back at the end of Run.
        HGDIOBJ oldFont = ::GetCurrentObject(dc, OBJ_FONT);
        UseFont();
        x0 = x;
        if (draw) {
            // Draw mode reuses the rows from measuring; a line that has none gets one default row.
            if (line.rows.empty()) line.rows.push_back(Row{kRowStart, fe->textHeight + e.m_lineSpacing + 3, 0});
            rowTop = y;
            // The pen starts at row 0's alignment offset, which LayOut computed.
            penX = x0 + line.rows[0].offset + kRowStart;
        } else {
            // Measuring rebuilds the rows from scratch. The first row starts 3 pixels taller than
            // the rows added later in Place.
            line.rows.assign(1, Row{kRowStart, fe->textHeight + e.m_lineSpacing + 3, 0});
            line.align = 0;
        }
        const std::string& s = line.written;
        const size_t n = s.size();
        size_t p = 0;
        while (p < n) {
            unsigned char c = static_cast<unsigned char>(s[p]);
            if (c == static_cast<unsigned char>(e.m_tag)) {
                // A doubled tag character draws one tag character.
                if (p + 1 < n && s[p + 1] == e.m_tag) {
                    Char(&s[p], 1);
                    p += 2;
                    continue;
                }
                size_t q = p;
                if (Tag(q)) {
                    p = q;
                    continue;
                }
                // A tag character that does not begin a valid tag is drawn as an ordinary
                // character.
                Char(&s[p], 1);
                ++p;
                continue;
            }
            // A lead byte in the last position is treated as a single byte.
            int len = IsLead(c) && p + 1 < n ? 2 : 1;
            Char(&s[p], len);
            p += len;
        }
        Flush();
        if (!draw) {
            // With wrapping on and left alignment, the last row is widened to the full wrap width.
            if (e.m_wrap > 0 && line.align == 0) line.rows.back().width = e.m_wrap;
        }
        ::SelectObject(dc, oldFont);
    }

    // Starts a new row when the piece does not fit the wrap width; returns the piece's left edge
    // and its top (bottom-aligned in its row) in draw mode.
    void Place(int advance, int height, int& x, int& y)
    {
        // A row breaks only when it already holds something, so a piece wider than the wrap width
        // sits alone on its own row. For example, wrap 100, rowWidth 90 and advance 15 give 105 >
        // 100, so a new row starts.
        if (e.m_wrap > 0 && rowWidth > kRowStart && rowWidth + advance > e.m_wrap) {
            Flush();
            if (draw) {
                rowTop += line.rows[row].height;
                // Drawing follows the measured rows; if more breaks occur than there are rows,
                // drawing stays on the last row.
                if (row + 1 < static_cast<int>(line.rows.size())) ++row;
                penX = x0 + line.rows[row].offset + kRowStart;
            } else {
                // Rows after the first start without the extra 3 pixels.
                line.rows.push_back(Row{kRowStart, fe->textHeight + e.m_lineSpacing, 0});
            }
            rowWidth = kRowStart;
        }
        rowWidth += advance;
        if (!draw) {
            Row& r = line.rows.back();
            r.width = rowWidth;
            // A row grows to its tallest piece plus the line spacing.
            r.height = std::max(r.height, height + e.m_lineSpacing);
            x = y = 0;
            return;
        }
        x = penX;
        // Pieces are bottom-aligned: with row height 20, spacing 2 and height 14, y = rowTop + 4.
        y = rowTop + line.rows[row].height - e.m_lineSpacing - height;
        penX += advance;
    }

    void Char(const char* bytes, int len)
    {
        int width = CharWidth(bytes, len);
        int x, y;
        Place(width + e.m_charSpacing, fe->textHeight, x, y);
        if (!draw) return;
        // A new run begins whenever this character does not continue the current one exactly, such
        // as after a row break or an object.
        if (!run.empty() && (y != runY || x != runX + runW)) Flush();
        if (run.empty()) {
            runX = x;
            runY = y;
            runW = 0;
            runH = fe->textHeight;
        }
        run.append(bytes, len);
        runW += width + e.m_charSpacing;
    }

    void AddLinkRect(int x, int y, int w, int h)
    {
        // Rectangles are stored only during Draw and only inside an open link.
        if (link < 0 || !e.m_recordLinks) return;
        e.m_links[link].rects.push_back(RECT{x, y, x + w, y + h});
    }

    void Flush()
    {
        if (run.empty()) return;
        if (e.m_charSpacing == 0) {
            // The shadow is drawn first, one pixel right and down in half the colour; for example
            // 200,100,50 becomes 100,50,25.
            if (shadow) {
                ::SetBkMode(dc, TRANSPARENT);
                ::SetTextColor(dc, RGB(GetRValue(colour) / 2, GetGValue(colour) / 2, GetBValue(colour) / 2));
                ::TextOutA(dc, runX + 1, runY + 1, run.data(), static_cast<int>(run.size()));
            }
            ::SetTextColor(dc, colour);
            if (back != CNoColor) {
                ::SetBkMode(dc, OPAQUE);
                ::SetBkColor(dc, back);
            } else {
                ::SetBkMode(dc, TRANSPARENT);
            }
            ::TextOutA(dc, runX, runY, run.data(), static_cast<int>(run.size()));
        } else {
            // With spacing every character has its own place.
            int x = runX;
            for (size_t i = 0; i < run.size();) {
                int len = IsLead(static_cast<unsigned char>(run[i])) && i + 1 < run.size() ? 2 : 1;
                if (shadow) {
                    ::SetBkMode(dc, TRANSPARENT);
                    ::SetTextColor(dc, RGB(GetRValue(colour) / 2, GetGValue(colour) / 2, GetBValue(colour) / 2));
                    ::TextOutA(dc, x + 1, runY + 1, run.data() + i, len);
                }
                ::SetTextColor(dc, colour);
                ::SetBkMode(dc, back != CNoColor ? OPAQUE : TRANSPARENT);
                if (back != CNoColor) ::SetBkColor(dc, back);
                ::TextOutA(dc, x, runY, run.data() + i, len);
                // The advance uses the same widths and spacing as Place, so each character lands
                // where it was measured.
                x += CharWidth(run.data() + i, len) + e.m_charSpacing;
                i += len;
            }
        }
        ::SetBkMode(dc, TRANSPARENT);
        if (frame != CNoColor) {
            // The left edge is drawn once, the top edge in white and the bottom edge in the frame
            // colour. The closing e tag draws the right edge.
            if (frameLeftPending) dc.Line(runX, runY, runX, runY + runH, 0xFFFFFF, 1);
            frameLeftPending = false;
            dc.Line(runX, runY, runX + runW, runY, 0xFFFFFF, 1);
            dc.Line(runX, runY + runH - 1, runX + runW, runY + runH - 1, frame, 1);
            // The extent of the last framed run is kept so the closing tag knows how tall to draw
            // the right edge.
            frameTop = runY;
            frameBottom = runY + runH;
        }
        AddLinkRect(runX, runY, runW, runH);
        run.clear();
    }

    // ---- values ----
    Var* Lookup(const std::string& name)
    {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : &it->second;
    }

    int Number(const std::string& arg)
    {
        // "$name" gives the integer part of the variable, truncated toward zero: 320 (2.5) gives
        // 2. For a colour it uses the first channel, and an unknown name gives 0.
        if (!arg.empty() && arg[0] == '$') {
            size_t i = 1;
            Var* v = Lookup(ReadName(arg, i));
            if (!v) return 0;
            return (v->isColour ? v->channel[0] : v->value) / 128;
        }
        // Anything that is not a variable is read as a decimal integer; text with no leading
        // digits gives 0.
        return static_cast<int>(std::strtol(arg.c_str(), nullptr, 10));  // out of range: clamped
    }

    COLORREF Colour(const std::string& arg, COLORREF fallback)
    {
        if (!arg.empty() && arg[0] == '$') {
            size_t i = 1;
            Var* v = Lookup(ReadName(arg, i));
            if (!v) return 0;
            // Colour channels are divided by 128 and clamped to 0..255; a plain number becomes a
            // grey, so 12800 gives RGB(100,100,100).
            if (v->isColour)
                return RGB(Clamp(v->channel[0] / 128, 0, 255), Clamp(v->channel[1] / 128, 0, 255),
                           Clamp(v->channel[2] / 128, 0, 255));
            int g = Clamp(v->value / 128, 0, 255);
            return RGB(g, g, g);
        }
        int rgb[3];
        // A literal must be six hexadecimal digits; anything else yields the fallback.
        if (!ParseHex6(arg, 0, rgb)) return fallback;
        return RGB(rgb[0], rgb[1], rgb[2]);
    }

    // Statements "name op value" separated by commas.
    void Assignments(const std::string& args)
    {
        for (const std::string& st : SplitArgs(args)) {
            size_t i = 0;
            // The leading '$' on the target is optional.
            if (i < st.size() && st[i] == '$') ++i;
            std::string name = ReadName(st, i);
            if (name.empty()) continue;
            while (i < st.size() && st[i] == ' ') ++i;
            if (i >= st.size() || !std::strchr("=+-*/", st[i])) continue;
            char op = st[i++];
            // "x+2" and "x+=2" mean the same thing, as do "x=3" and "x==3".
            if (i < st.size() && st[i] == '=') ++i;
            while (i < st.size() && st[i] == ' ') ++i;
            if (i >= st.size()) continue;
            Var value;
            char c = st[i];
            int rgb[3];
            // ".RRGGBB" scales each channel by 128, giving full 0..255 values. ":RRGGBB" stores
            // the digits raw, so FF becomes 255/128, just under 2.
            if (c == '.' || c == ':') {
                if (!ParseHex6(st, i + 1, rgb)) continue;
                value.isColour = 1;
                for (int k = 0; k < 3; ++k) value.channel[k] = c == '.' ? rgb[k] * 128 : rgb[k];
            } else if (c == '$' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') {
                if (c == '$') ++i;
                Var* v = Lookup(ReadName(st, i));
                // A value naming another variable copies it whole, colour flag included.
                if (v) value = *v;
            } else {
                // A number is rounded half away from zero: 1.5 becomes 192.5, which truncates to
                // 192, and -1.5 becomes -192.5, which truncates to -192.
                double d = std::strtod(st.c_str() + i, nullptr);
                // Limiting d to ±1e12 keeps d * 128 within long long before Clamp narrows it to
                // int.
                if (!(d > -1e12 && d < 1e12)) d = d > 0 ? 1e12 : (d < 0 ? -1e12 : 0);  // huge, infinite or NaN
                value.value = Clamp(static_cast<long long>(d * 128 + (d < 0 ? -0.5 : 0.5)), INT_MIN, INT_MAX);
            }
            // operator[] creates the target variable when it does not exist yet.
            Assign(vars[name], op, value);
        }
    }

    // ---- objects ----
    void Object(int width, int height, int kind, int a, COLORREF col)
    {
        // Pending text is drawn before the object so that it keeps its place in the order.
        Flush();
        int x, y;
        Place(width + e.m_objSpacing, height, x, y);
        if (!draw) return;
        switch (kind) {
        case 'B': {
            const Bitmap& bmp = e.m_bitmaps[a];
            // A second colour makes that colour transparent in the bitmap.
            if (col != CNoColor)
                dc.DrawTransBmp(x, y, width, height, bmp.bmp, col);
            else
                dc.DrawBmp(x, y, width, height, bmp.bmp);
            break;
        }
        case 'I':
            ::ImageList_Draw(e.m_images, a, dc, x, y, ILD_TRANSPARENT);
            break;
        case 'L': {
            // The highlight is each channel times 1.5, capped at 255: 200 gives 255 and 100 gives
            // 150.
            COLORREF light = RGB(std::min(255, GetRValue(col) * 3 / 2), std::min(255, GetGValue(col) * 3 / 2),
                                 std::min(255, GetBValue(col) * 3 / 2));
            if (width > 0) {
                dc.Line(x, y + 2, x + width, y + 2, col, 1);
                dc.Line(x, y + 3, x + width, y + 3, light, 1);
            }
            break;
        }
        default:
            break;
        }
        // The link area covers the object together with its spacing.
        AddLinkRect(x, y, width + e.m_objSpacing, height);
    }

    // A tag at s[q]; true when it is one, with q moved past it and its effect applied.
    bool Tag(size_t& q)
    {
        ParsedTag tag;
        if (!ParseTag(line.written, q, e.m_tag, tag)) return false;
        q = tag.end;
        Apply(tag.name, tag.closing, tag.args, tag.target);
        return true;
    }

    void SetFont(const SWFont& f)
    {
        // The font is compared as raw bytes; an identical font neither flushes the run nor selects
        // anything.
        if (std::memcmp(&f, &font, sizeof f) == 0) return;
        // The run must be drawn in the old font before the switch.
        Flush();
        font = f;
        UseFont();
    }

    void Apply(const std::string& name, bool closing, const std::string& args, const std::string& target)
    {
        SWFont f = font;
        std::vector<std::string> a = SplitArgs(args);
        const char t = name.size() == 1 ? name[0] : 0;
        if (name == "sp") {
            // sp(n) is an empty gap n pixels wide with no height, limited to 0..kMaxObjectSize.
            Object(Clamp(Number(a[0]), 0, kMaxObjectSize), 0, 0, 0, CNoColor);
            return;
        }
        if (name == "si") {
            Object(16, 8, 0, 0, CNoColor);
            return;
        }
        switch (t) {
        case 'b':
            // Bold uses weight 1000; closing restores the base weight, not that of an outer b tag.
            f.weight = closing ? base.weight : 1000;
            SetFont(f);
            break;
        case 'i':
            f.italic = closing ? base.italic : 1;
            SetFont(f);
            break;
        case 'l':
            f.underline = closing ? base.underline : 1;
            SetFont(f);
            break;
        case 'u':
            f.strikeOut = closing ? base.strikeOut : 1;
            SetFont(f);
            break;
        case 'S':
        case 's':
            // S sets an absolute height; s adds to the current height, so height 12 with s(4)
            // becomes 16. Both are clamped to kMinFontHeight..kMaxFontHeight.
            if (closing)
                f.height = base.height;
            else
                f.height = Clamp(static_cast<long long>(t == 's' ? f.height : 0) + Number(a[0]), kMinFontHeight,
                                 kMaxFontHeight);
            SetFont(f);
            break;
        case 'c':
            Flush();
            // Closing returns to the engine's text colour, not to an earlier c colour. An
            // unreadable argument keeps the current colour.
            colour = closing ? e.m_textCol : Colour(a[0], colour);
            break;
        case 'k':
            Flush();
            back = closing ? CNoColor : Colour(a[0], 0);
            break;
        case 'd':
            Flush();
            shadow = !closing;
            break;
        case 'e':
            Flush();
            if (closing) {
                // The right edge is drawn at the current pen position, between the top and bottom
                // of the last framed run.
                if (frame != CNoColor && draw) dc.Line(penX, frameTop, penX, frameBottom, frame, 1);
                frame = CNoColor;
            } else {
                frame = Colour(a[0], 0);
                frameLeftPending = true;
            }
            break;
        case 'a':
            if (closing) {
                // The underline state saved when the link opened is restored, so an explicit l
                // around the link survives it.
                f.underline = underlineBeforeLink;
                SetFont(f);
                link = -1;
            } else {
                Flush();
                underlineBeforeLink = font.underline;
                f.underline = 1;
                SetFont(f);
                link = -1;
                // Only drawing adds links; measure passes leave m_links alone.
                if (draw && e.m_recordLinks) {
                    e.m_links.push_back(Link{CString(target.c_str()), {}});
                    link = static_cast<int>(e.m_links.size()) - 1;
                }
            }
            break;
        case 'C':
            // Alignment is only recorded while measuring, and LayOut turns it into row offsets;
            // the last C or R in a line wins.
            if (!draw) line.align = 1;
            break;
        case 'R':
            if (!draw) line.align = 2;
            break;
        case 'B': {
            int index = Number(a[0]);
            // An index outside the bitmap list makes the tag place nothing.
            if (index < 0 || index >= static_cast<int>(e.m_bitmaps.size())) break;
            const Bitmap& bmp = e.m_bitmaps[index];
            COLORREF key = a.size() > 1 && !a[1].empty() ? Colour(a[1], CNoColor) : CNoColor;
            int w = bmp.width, h = bmp.height;
            // The size is overridden only when both width and height are given (four entries).
            if (a.size() > 3) {
                w = Clamp(Number(a[2]), 0, kMaxObjectSize);
                h = Clamp(Number(a[3]), 0, kMaxObjectSize);
            }
            Object(w, h, 'B', index, key);
            break;
        }
        case 'I': {
            int index = Number(a[0]);
            // An image is placed only when a list is set and the index is inside it; it is always
            // 16 by 16.
            if (!e.m_images || index < 0 || index >= ::ImageList_GetImageCount(e.m_images)) break;
            Object(16, 16, 'I', index, CNoColor);
            break;
        }
        case 'L': {
            int w = Clamp(Number(a[0]), 0, kMaxObjectSize);
            // With wrapping on, a rule is kept at least one pixel narrower than the wrap width.
            if (e.m_wrap > 0) w = std::min(w, e.m_wrap - 1);
            COLORREF col = a.size() > 1 ? Colour(a[1], colour) : colour;
            Object(w, 6, 'L', 0, col);
            break;
        }
        case 'o':
            // The raw argument text is passed on, because Assignments splits the statements
            // itself.
            Assignments(args);
            break;
        default:
            break;
        }
    }
};

CStmlDisp::CStmlDisp()
{
    // One empty line always exists, so AppendPiece can always continue m_lines.back().
    m_lines.emplace_back();
    SetBuiltIns();
}

CStmlDisp::~CStmlDisp()
{
    ClearBitmaps();
    // The image list is destroyed only when the engine owns it.
    if (m_images && m_imagesOwned) ::ImageList_Destroy(m_images);
    ClearFonts();
}

void CStmlDisp::SetImageList(HIMAGELIST list, int notOwned)
{
    // Passing the same list again does not destroy it; a nonzero notOwned leaves ownership with
    // the caller.
    if (m_images && m_imagesOwned && m_images != list) ::ImageList_Destroy(m_images);
    m_images = list;
    m_imagesOwned = notOwned ? 0 : 1;
}

void CStmlDisp::LoadImageStrip(int bitmapId, COLORREF mask, HINSTANCE instance)
{
    HIMAGELIST list = CCreateImageListFromBmp(instance ? instance : CGetInstance(), bitmapId, mask);
    // If the strip cannot be loaded, the current list stays.
    if (list) SetImageList(list, 0);
}

int CStmlDisp::AddBitmap(HBITMAP bitmap, int owned)
{
    SIZE size = CGetBmpSize(bitmap);
    // The bitmap's size is read once here. The returned index is the number that B(...) takes, and
    // every line is re-measured because a B tag may now resolve.
    m_bitmaps.push_back(Bitmap{bitmap, static_cast<int>(size.cx), static_cast<int>(size.cy), owned});
    for (Line& line : m_lines) line.measured = false;
    return static_cast<int>(m_bitmaps.size()) - 1;
}

void CStmlDisp::ClearBitmaps()
{
    for (Bitmap& b : m_bitmaps)
        if (b.owned && b.bmp) ::DeleteObject(b.bmp);
    m_bitmaps.clear();
    for (Line& line : m_lines) line.measured = false;
}

void CStmlDisp::SetCol(COLORREF text, COLORREF background)
{
    m_textCol = text;
    // Equal top and bottom make Draw use a plain fill; a top of (COLORREF)-1 makes Draw paint no
    // background at all.
    m_bgTop = m_bgBottom = background;
}

void CStmlDisp::SetGradBgCol(COLORREF top, COLORREF bottom)
{
    m_bgTop = top;
    m_bgBottom = bottom;
}

void CStmlDisp::SetTagChr(char tag)
{
    m_tag = tag;
    // Changing the tag character changes what counts as a tag, so every line is measured again.
    for (Line& line : m_lines) line.measured = false;
}

void CStmlDisp::SetWrapW(int width)
{
    // Setting the same width keeps the existing layout.
    if (width == m_wrap) return;
    m_wrap = width;
    for (Line& line : m_lines) line.measured = false;
}

void CStmlDisp::SetMaxLines(int lines)
{
    m_maxLines = lines;
    // Changing the limit discards all text.
    Clear();
}

void CStmlDisp::SetSpacing(int character, int line, int object)
{
    m_charSpacing = character;
    m_lineSpacing = line;
    m_objSpacing = object;
    for (Line& l : m_lines) l.measured = false;
}

void CStmlDisp::Clear()
{
    // Text, links and the widest width are reset; variables, bitmaps and fonts are kept.
    m_lines.clear();
    m_lines.emplace_back();
    m_links.clear();
    m_widest = 0;
}

void CStmlDisp::AppendPiece(const std::string& piece, bool newLine)
{
    if (newLine) {
        // At most max - 1 lines are kept (one with the default of 1).
        while (!m_lines.empty() && static_cast<int>(m_lines.size()) + 1 >= std::max(2, m_maxLines)) m_lines.pop_front();
        m_lines.emplace_back();
    }
    Line& line = m_lines.back();
    for (char c : piece) {
        // Tabs are expanded to m_tabWidth spaces when the text is stored.
        if (c == '\t')
            line.written.append(m_tabWidth, ' ');
        else
            line.written += c;
    }
    // The plain line: tags removed, a doubled tag character as one, one space at the end.
    line.plain.clear();
    const std::string& w = line.written;
    for (size_t i = 0; i < w.size();) {
        if (w[i] == m_tag) {
            if (i + 1 < w.size() && w[i + 1] == m_tag) {
                line.plain += m_tag;
                i += 2;
                continue;
            }
            ParsedTag tag;
            // A tag character that does not start a valid tag falls through and is copied as text.
            if (ParseTag(w, i, m_tag, tag)) {
                i = tag.end;
                continue;
            }
        }
        size_t len = IsLead(static_cast<unsigned char>(w[i])) && i + 1 < w.size() ? 2 : 1;
        line.plain.append(w, i, len);
        i += len;
    }
    line.plain += ' ';
    line.measured = false;
    // Any '$' marks the line as depending on variables, so Draw and Measure lay it out again every
    // time.
    line.dynamic = line.written.find('$') != std::string::npos;
}

void CStmlDisp::AddText(CWnd* window, const char* text)
{
    AddText(window ? static_cast<HWND>(*window) : nullptr, text);
}

void CStmlDisp::AddText(HWND window, const char* text)
{
    // A null text is treated as empty, and the first piece continues the current last line.
    // "a\r\nb\n" appends "a", then adds "b" as a new line, then an empty line; "\r\n" counts as
    // one break.
    if (!text) text = "";
    std::string all(text);
    size_t start = 0;
    bool first = true;
    while (true) {
        size_t end = all.find_first_of("\r\n", start);
        AppendPiece(all.substr(start, end == std::string::npos ? std::string::npos : end - start), !first);
        first = false;
        if (end == std::string::npos) break;
        start = end + (all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n' ? 2 : 1);
    }
    // Layout uses the window's font when it has one, otherwise the dc's own font.
    gdi::WindowDc screen(window);
    CDc dc(screen.Get());
    HFONT font = window ? reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0)) : nullptr;
    gdi::Select select(screen.Get(), font);
    LayOutAll(dc, false);
    // true is 128, meaning 1.0; false is 0.
    m_vars["true"] = Var{0, 128, {0, 0, 0}};
    m_vars["false"] = Var{0, 0, {0, 0, 0}};
}

SWFont CStmlDisp::CurrentFont(HDC dc)
{
    SWFont font = {};
    CGetSWFont(static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT)), &font);
    if (font.height == 0) {
        // A stock font reports height 0: take the cell height it really has.
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(dc, &tm);
        // A stock font reporting height 0 takes its cell height from the text metrics instead.
        font.height = tm.tmHeight - tm.tmInternalLeading;
        // If that is not positive either, 12 is used.
        if (font.height <= 0) font.height = 12;
    }
    return font;
}

CStmlDisp::FontEntry& CStmlDisp::FontFor(HDC dc, const SWFont& font)
{
    // A linear search comparing the whole SWFont as raw bytes.
    for (FontEntry* f : m_fonts)
        if (std::memcmp(&f->key, &font, sizeof font) == 0) return *f;
    FontEntry* f = new FontEntry;
    f->key = font;
    f->font = CCreateFontIndirect(&font);
    // The new font is selected only long enough to read its text height, then the previous font is
    // put back.
    HGDIOBJ old = ::SelectObject(dc, f->font);
    f->textHeight = CGetTextH(dc);
    ::SelectObject(dc, old);
    std::fill(std::begin(f->single), std::end(f->single), -1);
    m_fonts.push_back(f);
    return *f;
}

void CStmlDisp::ClearFonts()
{
    for (FontEntry* f : m_fonts) {
        if (f->font) ::DeleteObject(f->font);
        delete f;
    }
    m_fonts.clear();
}

void CStmlDisp::LayOut(CDc& dc, Line& line)
{
    std::map<std::string, Var> scratch;
    if (line.dynamic) scratch = m_vars;  // measuring runs o(...) on a copy; only drawing assigns
    // A line without '$' works on m_vars directly.
    Walker walker(*this, dc, line, false, line.dynamic ? scratch : m_vars);
    walker.Run(0, 0);
    line.height = 0;
    for (Row& r : line.rows) {
        r.offset = 0;
        // With wrap 200 and a row 120 wide, centring gives offset 40 and right alignment gives 80;
        // without wrapping the offset stays 0.
        if (m_wrap > 0 && line.align == 1) r.offset = (m_wrap - r.width) / 2;
        if (m_wrap > 0 && line.align == 2) r.offset = m_wrap - r.width;
        line.height += r.height;
        // m_widest only grows; only Clear resets it.
        m_widest = std::max(m_widest, r.width);
    }
    line.measured = true;
}

void CStmlDisp::LayOutAll(CDc& dc, bool dynamicToo)
{
    // The cache is dropped before any walker runs, so no walker holds an entry across the clear.
    if (m_fonts.size() > kFontCacheLimit) ClearFonts();
    SWFont base = CurrentFont(dc);
    // A different base font or wrap width invalidates every line.
    if (std::memcmp(&base, &m_layoutFont, sizeof base) != 0 || m_wrap != m_layoutWrap) {
        m_layoutFont = base;
        m_layoutWrap = m_wrap;
        for (Line& line : m_lines) line.measured = false;
    }
    for (Line& line : m_lines)
        if (!line.measured || (dynamicToo && line.dynamic)) LayOut(dc, line);
}

int CStmlDisp::MeasureLine(CDc& dc, int index, int* rows, int* height)
{
    // -1 means the index is out of range; otherwise the result is the line's widest row.
    if (index < 0 || index >= GetLineCount()) return -1;
    LayOutAll(dc, false);
    Line& line = m_lines[index];
    if (line.dynamic) LayOut(dc, line);
    if (rows) *rows = static_cast<int>(line.rows.size());
    if (height) *height = line.height;
    int widest = 0;
    for (const Row& r : line.rows) widest = std::max(widest, r.width);
    return widest;
}

void CStmlDisp::Measure(CDc& dc, int* width, int* height)
{
    // dynamicToo is true, so lines containing '$' are laid out again with the current variables.
    LayOutAll(dc, true);
    int w = 0, h = 0;
    for (const Line& line : m_lines) {
        for (const Row& r : line.rows) w = std::max(w, r.width);
        h += line.height;
    }
    if (width) *width = w;
    if (height) *height = h;
}

void CStmlDisp::Measure(HWND window, int* width, int* height)
{
    gdi::WindowDc screen(window);
    CDc dc(screen.Get());
    HFONT font = window ? reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0)) : nullptr;
    gdi::Select select(screen.Get(), font);
    Measure(dc, width, height);
}

void CStmlDisp::SetBuiltIns()
{
    // blink is a triangle wave over 64 frames: m = 16 gives 16 * 128 / 32 = 64 (0.5), and m = 32
    // gives 128 (1.0). The negative-remainder correction keeps m within 0..63.
    int m = m_frame % 64;
    if (m < 0) m += 64;
    int triangle = m < 32 ? m : 64 - m;
    m_vars["blink"] = Var{0, triangle * 128 / 32, {0, 0, 0}};
    int m2 = m_frame % 32;
    if (m2 < 0) m2 += 32;
    // blink2 is 1.0 for 16 frames and then 0 for 16 frames.
    m_vars["blink2"] = Var{0, m2 < 16 ? 128 : 0, {0, 0, 0}};
}

void CStmlDisp::Draw(CDc& dc, int x, int y, int width, int height, int scrollX, int scrollY)
{
    // Each Draw advances the frame counter, so blink and blink2 change between calls.
    ++m_frame;
    SetBuiltIns();
    // Links are rebuilt on every Draw, so LinkAt reflects the last picture drawn.
    m_links.clear();
    m_recordLinks = true;
    // The clip rectangle and other dc settings are restored when saved goes out of scope.
    gdi::SavedState saved(dc);
    ::IntersectClipRect(dc, x, y, x + width, y + height);
    if (m_bgTop != static_cast<COLORREF>(-1)) {
        if (m_bgTop == m_bgBottom)
            dc.Fill(x, y, width, height, m_bgTop);
        else
            dc.Gradation(x, y, width, height, m_bgTop, m_bgBottom, 0);
    }
    ::SetBkMode(dc, TRANSPARENT);
    LayOutAll(dc, true);
    int top = y - scrollY;
    for (int i = 0; i < GetLineCount(); ++i) {
        int h = m_lines[i].height;
        // Lines lying wholly above the visible area are skipped, though their heights still
        // advance top.
        if (top + h <= y) {
            top += h;
            continue;
        }
        // Drawing stops at the first line that starts below the area.
        if (top >= y + height) break;
        DrawLine(dc, x - scrollX, top, i);
        top += h;
    }
    m_recordLinks = false;
}

void CStmlDisp::Draw(CDc& dc, HWND fontOf, int x, int y, int width, int height, int scrollX, int scrollY)
{
    // The window's font is selected for the duration of the Draw call.
    HFONT font = fontOf ? reinterpret_cast<HFONT>(::SendMessageA(fontOf, WM_GETFONT, 0, 0)) : nullptr;
    gdi::Select select(dc, font);
    Draw(dc, x, y, width, height, scrollX, scrollY);
}

int CStmlDisp::DrawLine(CDc& dc, int x, int y, int index)
{
    if (index < 0 || index >= GetLineCount()) return 0;
    Line& line = m_lines[index];
    if (!line.measured) LayOut(dc, line);
    // Drawing uses m_vars itself, so o(...) assignments take effect here and persist into later
    // lines and frames.
    Walker walker(*this, dc, line, true, m_vars);
    walker.Run(x, y);
    // The height is returned so the caller can advance y to the next line.
    return line.height;
}

CStmlDisp::Var& CStmlDisp::GetVar(const char* name)
{
    // A missing variable is created; a null name refers to the variable with an empty name.
    return m_vars[name ? name : ""];
}

int CStmlDisp::HasVar(const char* name)
{
    return name && m_vars.count(name) ? 1 : 0;
}

int CStmlDisp::RemoveVar(const char* name)
{
    if (!name) return -1;
    // Returns 0 when a variable was removed, and -1 for a null or unknown name.
    return m_vars.erase(name) ? 0 : -1;
}

CString CStmlDisp::LinkAt(POINT point) const
{
    // The first link, in drawing order, with a rectangle holding the point wins; right and bottom
    // edges are exclusive.
    for (const Link& link : m_links)
        for (const RECT& r : link.rects)
            if (r.left <= point.x && point.x < r.right && r.top <= point.y && point.y < r.bottom) return link.target;
    return CString();
}

CString CStmlDisp::GetLine(int line) const
{
    if (line < 0 || line >= GetLineCount()) return CString();
    // The written text, tags included, as opposed to GetPlainLine's tag-free text.
    return CString(m_lines[line].written.c_str());
}

CString CStmlDisp::GetPlainLine(int line) const
{
    if (line < 0 || line >= GetLineCount()) return CString();
    return CString(m_lines[line].plain.c_str());
}

const std::vector<CStmlDisp::Row>& CStmlDisp::GetRows(int line) const
{
    // An out-of-range line gets a shared empty vector, so a reference can always be returned.
    static const std::vector<Row> none;
    if (line < 0 || line >= GetLineCount()) return none;
    return m_lines[line].rows;
}
