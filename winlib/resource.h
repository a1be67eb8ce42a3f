// Resource identifiers of the window library's own module (grovewin.rc).
#pragma once

#define IDB_CHECKER 101
#define IDI_MENU_CHECK 105
#define IDI_MENU_RADIO 106
