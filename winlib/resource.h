// Resource identifiers of the window library's own module (grovewin.rc).
#pragma once

#define IDB_CHECKER 101
