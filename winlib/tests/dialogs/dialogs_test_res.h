// Resource identifiers of the dialog tests' own resources (dialogs_test.rc).
#pragma once

#define IDD_DT_HOOK 3001
#define IDC_DT_HOOKBTN 3101
#define IDC_DT_HOOKLABEL 3102
