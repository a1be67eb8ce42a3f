// Resource identifiers of the window library's own module (grovewin.rc).
#pragma once

#define IDB_CHECKER 101
#define IDI_MENU_CHECK 105
#define IDI_MENU_RADIO 106

// Colour dialog (CColorDlg): the four component rows are laid out alike, red first.
#define IDD_COLOR 107
#define IDC_COL_RTRACK 1001
#define IDC_COL_GTRACK 1002
#define IDC_COL_BTRACK 1003
#define IDC_COL_ATRACK 1004
#define IDC_COL_REDIT 1011
#define IDC_COL_GEDIT 1012
#define IDC_COL_BEDIT 1013
#define IDC_COL_AEDIT 1014
#define IDC_COL_RSPIN 1021
#define IDC_COL_GSPIN 1022
#define IDC_COL_BSPIN 1023
#define IDC_COL_ASPIN 1024
#define IDC_COL_RBAR 1031
#define IDC_COL_GBAR 1032
#define IDC_COL_BBAR 1033
#define IDC_COL_ABAR 1034
#define IDC_COL_RLABEL 1041
#define IDC_COL_GLABEL 1042
#define IDC_COL_BLABEL 1043
#define IDC_COL_ALABEL 1044
#define IDC_COL_PREVIEW 1050
#define IDC_COL_BRIGHT 1051
#define IDC_COL_BRIGHTBAR 1052
#define IDC_COL_HUE 1053
#define IDC_COL_WEB 1054
