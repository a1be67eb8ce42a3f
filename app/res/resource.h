// Resource numbers of the program module (Fextor.rc and the files it includes).
#pragma once

// Menus behind the caption icon, Japanese / English.
#define IDM_CAPTION_JA 101
#define IDM_CAPTION_EN 102
#define ID_FILE_EXIT 40001
#define ID_FILE_ABOUT 40002

#define IDR_ACCEL 107

// Icons: window class, fallback for files without icons, caption close and minimise, caption.
#define IDI_PROGRAM 104
#define IDI_EXECUTABLE 110
#define IDI_CLOSE 111
#define IDI_MINIMIZE 112
#define IDI_CAPTION 114

// Bitmaps: the pages' button images (twelve 16 x 16) and the caption menu's images (two).
#define IDB_BUTTONS 113
#define IDB_MENU 119

// Pages: executable files (Japanese 106, English 118), extension settings (109, 119).
#define IDD_FILEPAGE_JA 106
#define IDD_FILEPAGE_EN 118
#define IDD_SETPAGE_JA 109
#define IDD_SETPAGE_EN 119

// About box: the borderless dialog, the markup view filling it, and its picture (384 x 256).
#define IDD_ABOUT 117
#define IDC_ABOUT_VIEW 1035
#define IDB_ABOUT 118

// Executable files page.
#define IDC_FILE_LIST 1000
#define IDC_FILE_ICONS 1001
#define IDC_FILE_REMOVE 1012
#define IDC_FILE_IMPORT 1013
#define IDC_FILE_ADD 1016
#define IDC_FILE_EXPORT 1017
#define IDC_FILE_LIST_LABEL 1024
#define IDC_FILE_ICONS_LABEL 1025
#define IDC_FILE_ABOUT 1035
#define IDC_FILE_DONATE 1036

// Extension settings page.
#define IDC_SET_LIST 1003
#define IDC_SET_ADD 1004
#define IDC_SET_DELETE 1005
#define IDC_SET_COMMAND 1006
#define IDC_SET_ICON 1007
#define IDC_SET_PREVIEW 1008
#define IDC_SET_ASSOCIATE 1009
#define IDC_SET_REMOVE 1010
#define IDC_SET_COPY 1011
#define IDC_SET_EXT 1013
#define IDC_SET_ASSOCIATE_ALL 1015
#define IDC_SET_REMOVE_ALL 1016
#define IDC_SET_NEW_NONE 1017
#define IDC_SET_NEW_EMPTY 1018
#define IDC_SET_NEW_TEMPLATE 1019
#define IDC_SET_NEW_COMMAND 1020
#define IDC_SET_TEMPLATE 1021
#define IDC_SET_NEW_COMMAND_TEXT 1022
#define IDC_SET_DESCRIPTION 1023
#define IDC_SET_LIST_LABEL 1024
#define IDC_SET_LABEL_LAST 1030
#define IDC_SET_DROP_AREA 1032
#define IDC_SET_BROWSE 1033
#define IDC_SET_EXT_LABEL 1034
