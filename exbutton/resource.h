// Resource identifiers of the button library's module (glimmer.rc): the skin, four sets of a
// left end, a one-pixel middle slice and a right end.
#pragma once

#define IDB_SKIN_NORMAL_LEFT 103
#define IDB_SKIN_NORMAL_MIDDLE 104
#define IDB_SKIN_NORMAL_RIGHT 105
#define IDB_SKIN_PRESSED_LEFT 106
#define IDB_SKIN_PRESSED_MIDDLE 107
#define IDB_SKIN_PRESSED_RIGHT 108
#define IDB_SKIN_DEFAULT_LEFT 109
#define IDB_SKIN_DEFAULT_MIDDLE 110
#define IDB_SKIN_DEFAULT_RIGHT 111
#define IDB_SKIN_SPARE_LEFT 112
#define IDB_SKIN_SPARE_MIDDLE 113
#define IDB_SKIN_SPARE_RIGHT 114
#define IDB_SKIN_FIRST IDB_SKIN_NORMAL_LEFT
