// Resource identifiers of the framework tests' own resources (framework_test.rc).
#pragma once

#define IDD_FW_MODAL 2001
#define IDD_FW_MODELESS 2002
#define IDR_FW_DATA 2003
#define IDM_FW_MENU 2004
#define IDC_FW_EDIT1 2101
#define IDC_FW_EDIT2 2102
#define IDC_FW_LABEL 2103
#define IDM_FW_EXIT 2201
#define IDM_FW_TILE 2202
#define IDA_FW_ACCEL 2005
#define IDM_FW_ACCEL_CMD 2203
#define IDD_FW_PAGE 2006
