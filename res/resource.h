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
#define IDB_RESULTS 125

// Each picture drawn at twice its size, for larger text sizes: its number + 1000.
#define IDB_DOUBLE_SIZE 1000
#define IDB_SCAN_2X 1110
#define IDB_BACKUP_2X 1111
#define IDB_OPTIONS_2X 1112
#define IDB_ABOUT_2X 1113
#define IDB_EXIT_2X 1114
#define IDB_LIST_2X 1115
#define IDB_FOLDER_2X 1116
#define IDB_RESTORE_2X 1117
#define IDB_DELETE_2X 1118
#define IDB_SHIELD_2X 1119
#define IDB_BANNER_2X 1120
#define IDB_GLOBE_2X 1121
#define IDB_TALL_2X 1122
#define IDB_CLOSE_2X 1123
#define IDB_INFO_2X 1124
#define IDB_RESULTS_2X 1125

// The busy animation, at 96 dpi's size, one and a half times and twice that.
#define IDR_BUSY 1130
#define IDR_BUSY_15X 1131
#define IDR_BUSY_2X 1132
