// Resource identifiers of the control tests' own resources (controls_test.rc).
#pragma once

#define IDB_CT_STRIP 3001
#define IDM_CT_MENU 3002
#define IDD_CT_MENUDLG 3003
#define IDM_CT_OPEN 3101
#define IDM_CT_SAVE 3102
#define IDM_CT_EXIT 3103
