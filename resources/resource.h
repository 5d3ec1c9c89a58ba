// Resource, control and string ids shared by the .rc files and the code.
#ifndef SHEET_RESOURCE_H
#define SHEET_RESOURCE_H

#define IDV_VERSION 1

#endif
