// Resource, control and string ids shared by the .rc files and the code.
#ifndef SHEET_RESOURCE_H
#define SHEET_RESOURCE_H

#define IDV_VERSION 1

// The program icon, shared by every window class.
#define IDI_PROGRAM 1

// The corner between a maximised design window's scroll bars; only a
// language resource module supplies it.
#define IDB_CORNER 17000

// The in-place edit window of a text box, a child of the plan window.
#define IDC_TEXT_EDIT 1

// The menu bar.
#define IDR_MAIN_MENU 128

// The unchecked-state marks of the Nudge items of the Edit menu.
#define IDB_NUDGE_UP 107
#define IDB_NUDGE_DOWN 108
#define IDB_NUDGE_LEFT 109
#define IDB_NUDGE_RIGHT 110

// The plant-growth control of the frame, normal and hot.
#define IDB_PLANT_GROWTH 11000
#define IDB_PLANT_GROWTH_HOT 11001
// The Spaceview window's painted controls: the first of each run of five
// (speed 6..10, field of view 5316..5320, transparency 175..255, cut-away
// direction 0..4); the elevation arrows are one bitmap.
#define IDB_SPACEVIEW_SPEED 11005
#define IDB_SPACEVIEW_FIELD_OF_VIEW 11010
#define IDB_SPACEVIEW_ELEVATION 11015
#define IDB_SPACEVIEW_TRANSPARENCY 11020
#define IDB_SPACEVIEW_CUT_AWAY 15100

// The thumb of the cut-away slider: a right-pointing triangle, 8 x 13.
#define IDB_SLICE_THUMB 14060

// Command numbers of the menu bar and the accelerator table. The command
// enumerators of ui/commands.h take these values, so each number is
// written once.
#define IDM_EXIT 1
#define IDM_OPEN_DESIGN 3
#define IDM_CLOSE_WINDOW 4
#define IDM_PRINT 9
#define IDM_CUT 18
#define IDM_COPY 19
#define IDM_PASTE 20
#define IDM_TEXT_FONT 30
#define IDM_PAPER_SIZE 5002
#define IDM_SELECT_ALL 5003
#define IDM_NUDGE_UP 5036
#define IDM_NUDGE_DOWN 5037
#define IDM_NUDGE_LEFT 5038
#define IDM_NUDGE_RIGHT 5039
#define IDM_HELP_CONTENTS 5111
#define IDM_ABOUT 5113
#define IDM_WALK_THROUGH 5189
#define IDM_FLY_AROUND 5190
#define IDM_CLEAR 5199
#define IDM_REFRESH 5202
#define IDM_PLAN_VIEW_ZOOM 5206
#define IDM_MOVE 5215
#define IDM_ROTATE 5216
#define IDM_HELP_INDEX 5218
#define IDM_WALK_THROUGH_ELEVATION 5239
#define IDM_FLY_AROUND_ALTITUDE 5240
#define IDM_RESET_3D_VIEW 5241
#define IDM_LIGHTING_3D 5253
#define IDM_RESET_PLAN_VIEW 5262
#define IDM_RENDER_FINAL_QUALITY 5285
#define IDM_SHADOWS_3D 5286
#define IDM_FINAL_QUALITY_LOW 5291
#define IDM_FINAL_QUALITY_HIGH 5292
#define IDM_FINAL_QUALITY_ULTRA_HIGH 5293
#define IDM_FINAL_QUALITY_EXCELLENT 5294
#define IDM_RENDER_GLASSVIEW 5325
#define IDM_SHADOW_QUALITY_LOW 5333
#define IDM_SHADOW_QUALITY_HIGH 5334
#define IDM_ELEVATION_FRONT 5351
#define IDM_ELEVATION_BACK 5352
#define IDM_ELEVATION_LEFT 5353
#define IDM_ELEVATION_RIGHT 5354
#define IDM_UNDO 5367
#define IDM_REDO 5368
#define IDM_UNDO_PREFERENCES 5369
#define IDM_SAVE_LAYOUT_TEMPLATE 8200
#define IDM_NEW_SHEET 8203

// The open-image dialog: the template added to the Explorer open dialog
// (by name), its preview area (an owner-drawn button) and the value texts
// of the picture's width and height.
#define IDD_OPEN_IMAGE "OPENIMAGE"
#define IDC_OPEN_IMAGE_PREVIEW 1154
#define IDC_OPEN_IMAGE_WIDTH 100
#define IDC_OPEN_IMAGE_HEIGHT 200

// The controls of the units dialog (no template of the program holds it):
// the design's system, angle format, precision label and list, the
// feet-inches label and list, the fractions and decimals buttons; then the
// same for the defaults of new designs, and their ForceNewPlanDefaults box.
#define IDC_UNITS_SYSTEM 10
#define IDC_UNITS_ANGLE 11
#define IDC_UNITS_PRECISION_LABEL 12
#define IDC_UNITS_PRECISION 13
#define IDC_UNITS_FEET_LABEL 14
#define IDC_UNITS_FEET 15
#define IDC_UNITS_FRACTIONS 16
#define IDC_UNITS_DECIMALS 17
#define IDC_UNITS_DEFAULT_SYSTEM 18
#define IDC_UNITS_DEFAULT_ANGLE 19
#define IDC_UNITS_DEFAULT_PRECISION_LABEL 20
#define IDC_UNITS_DEFAULT_PRECISION 21
#define IDC_UNITS_DEFAULT_FEET_LABEL 22
#define IDC_UNITS_DEFAULT_FEET 23
#define IDC_UNITS_DEFAULT_FRACTIONS 24
#define IDC_UNITS_DEFAULT_DECIMALS 25
#define IDC_UNITS_FORCE_DEFAULTS 26

// The Layout Box Properties dialog: the box's kind, the plans and floors of
// a plan view box with its working floor, and the fit of a bitmap box.
#define IDD_LAYOUT_BOX 3000
#define IDC_BOX_KIND_PLAN 10
#define IDC_BOX_KIND_SPACEVIEW 11
#define IDC_BOX_KIND_BITMAP 12
#define IDC_BOX_PLAN_FIRST 20          // Foundation .. Landscape: plan bits 1 .. 128
#define IDC_BOX_PLAN_LAST 27
#define IDC_BOX_PLAN_DETAIL 28         // the sheet's own plan, 0x100
#define IDC_BOX_STRETCH 30
#define IDC_BOX_KEEP_RATIO 31
#define IDC_BOX_SHOW_FLOOR_FIRST 40    // First, Second, Third Floor
#define IDC_BOX_SHOW_FLOOR_LAST 42
#define IDC_BOX_ACTIVE_FLOOR_FIRST 50  // First, Second, Third Floor
#define IDC_BOX_ACTIVE_FLOOR_LAST 52
#define IDC_BOX_PLANS_GROUP 201
#define IDC_BOX_IMAGE_GROUP 301
#define IDC_BOX_FLOORS_GROUP 401
#define IDC_BOX_ACTIVE_GROUP 501

// The properties and settings dialogs.
#include "dialogs.h"

#endif
