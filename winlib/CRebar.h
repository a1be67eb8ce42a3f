// Rebar ("ReBarWindow32", WS_EX_TOOLWINDOW): bands holding child windows, tool-bar bands, and
// the band layout as CRebar::BPos records that a program can store and restore.
#pragma once
#include "winlib/CCtl.h"

class CTool;

class GROVEWIN_API CRebar : public CCtl
{
public:
    // One band's place: its identifier, width and whether it starts a new row.
    struct BPos {
        UINT id;
        int width;
        int newLine;
    };
    using CCtl::Create;
    virtual void Create(HWND parent, int id, DWORD style);
    // A band holding child, minHeight pixels high; bandId identifies it in BPos records.
    virtual int AddBand(UINT bandId, HWND child, const char* text, int width, int minHeight, int newLine);
    virtual int AddToolBand(UINT bandId, CTool& tool, int width, int newLine);
    virtual int GetBandCount() const;
    // Fills up to count records in band order; the number filled.
    virtual int GetBandPos(BPos* positions, int count) const;
    // Moves each band named in positions to its place, width and row start.
    virtual void SetBandPos(const BPos* positions, int count);
    virtual int GetHeight() const;
};
