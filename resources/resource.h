// Resource, control and string ids shared by the .rc files and the code.
#ifndef SHEET_RESOURCE_H
#define SHEET_RESOURCE_H

#define IDV_VERSION 1

// The corner between a maximised design window's scroll bars; only a
// language resource module supplies it.
#define IDB_CORNER 17000

#endif
