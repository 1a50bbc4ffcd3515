// Resource numbers shared by the code and the resource scripts.
#pragma once

#define IDI_ZARNEX 1
#define IDC_HAND_POINTER 2

#define IDB_XPCMDBUTTON 101
#define IDB_XPGROUPBOX 102

#define IDB_SCAN 110
#define IDB_BACKUP 111
#define IDB_OPTIONS 112
#define IDB_ABOUT 113
#define IDB_EXIT 114
#define IDB_LIST 115
#define IDB_FOLDER 116
#define IDB_RESTORE 117
#define IDB_DELETE 118
#define IDB_SHIELD 119
#define IDB_BANNER 120
#define IDB_GLOBE 121
#define IDB_TALL 122
#define IDB_CLOSE 123
#define IDB_INFO 124
