// Resource numbers of the program module (Fextor.rc and the files it includes).
#pragma once

// About box: the borderless dialog, the markup view filling it, and its picture (384 x 256).
#define IDD_ABOUT 117
#define IDC_ABOUT_VIEW 1035
#define IDB_ABOUT 118
