// Internal to the window library: where a scroll bar's notification code moves its position,
// shared by the window bars (CWScroll) and the scroll-bar control (CScroll).
#pragma once
#include <windows.h>

// The unclamped new position for code, or false for a code that moves nothing; track() gives the
// thumb's tracking position and is asked only for the thumb codes.
template <class Track> bool GroveScrollStep(WORD code, int pos, int page, Track track, int* moved)
{
    switch (code) {
    case SB_LINEUP:
        *moved = pos - 1;
        return true;
    case SB_LINEDOWN:
        *moved = pos + 1;
        return true;
    case SB_PAGEUP:
        *moved = pos - page;
        return true;
    case SB_PAGEDOWN:
        *moved = pos + page;
        return true;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        *moved = track();
        return true;
    default:
        return false;
    }
}
