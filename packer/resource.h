// Resource identifiers of the settings packer.
#pragma once

#define IDD_PROGRESS 131
#define IDC_PROGRESS_BAR 1026
#define IDC_PROGRESS_TEXT 1027
