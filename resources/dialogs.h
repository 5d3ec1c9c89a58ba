// Ids of the properties and settings dialogs: their templates (resources/
// dialogs.rc), their controls and the pictures they show. Included by
// resource.h, so the resource scripts and the code read one set of names.
//
// Each dialog has a block: IDD_ for the template, IDC_ for its controls
// (several dialogs use the same small numbers for different controls, so
// every control name carries its dialog's name), IDB_ for its pictures.
#ifndef SHEET_RESOURCES_DIALOGS_H
#define SHEET_RESOURCES_DIALOGS_H

// Templates that stand in the resources of neither program (their show
// functions get -1 and change nothing): the free plan scale (1011), colour
// palette (1017), colour swatch (1022) and working floor (1024) dialogs,
// the illustrated unit, lot and grid dialogs (1054 to 1056) and the initial
// picture (1059).
#define IDD_FREE_PLAN_SCALE 1011
#define IDD_COLOUR_PALETTE 1017
#define IDD_COLOUR_SWATCH 1022
#define IDD_LOT_SIZE_ILLUSTRATED 1055
#define IDD_GRID_SPACING_ILLUSTRATED 1056
#define IDD_INITIAL_PICTURE 1059

// ---- walls ---------------------------------------------------------------------
// 1018 for exterior walls; 1081 holds the same controls with the flooring and
// foundation ones hidden.
#define IDD_EXTERIOR_WALL 1018
#define IDD_INTERIOR_WALL 1081
#define IDC_WALL_THICKNESS_2 8          // 8..13: 2, 4, 6, 8, 10, 12 inches
#define IDC_WALL_THICKNESS_12 13
#define IDC_WALL_THICKNESS_CUSTOM 14
#define IDC_WALL_CUSTOM_FIELD 5
#define IDC_WALL_AUTO_FLOORING 15
#define IDC_WALL_FLOORING_FIELD 6
#define IDC_WALL_FLOORING_LABEL 110
#define IDC_WALL_FOUNDATION 16
#define IDC_WALL_FOOTING_FIELD 7
#define IDC_WALL_FOOTING_LABEL 111
#define IDC_WALL_OPTIONS_GROUP 101
#define IDC_WALL_STUD_FIELD 43
#define IDC_WALL_STUD_LABEL 200
#define IDC_WALL_STUD_NOTE 201

// ---- doors ---------------------------------------------------------------------
#define IDD_DOOR 1019
#define IDC_DOOR_STYLE_FIRST 3023       // 3023..3034, in the order of the style table
#define IDC_DOOR_STYLE_LAST 3034
#define IDC_DOOR_ICON_FIRST 300         // 300..311 beside the style radios
#define IDC_DOOR_TYPE_GROUP 44
#define IDC_DOOR_DIMENSIONS_GROUP 19
#define IDC_DOOR_WIDTH 23
#define IDC_DOOR_HEIGHT 24
#define IDC_DOOR_ELEVATION 25
#define IDC_DOOR_TRIM 28
#define IDC_DOOR_ATTRIBUTES_GROUP 101
#define IDC_DOOR_SWING_LABEL 84
#define IDC_DOOR_SWING_FIELD 85
#define IDC_DOOR_REVERSE_HINGES 3000
#define IDC_DOOR_FLIP 3001
#define IDB_DOOR_ICON_FIRST 16300       // 16300..16311: the pictures of the icons

// ---- windows -------------------------------------------------------------------
#define IDD_WINDOW 1020
#define IDC_WINDOW_STYLE_FIRST 3023     // 3023..3041, in the order of the style table
#define IDC_WINDOW_STYLE_LAST 3041
#define IDC_WINDOW_ICON_FIRST 300       // 300..318 beside the style radios
#define IDC_WINDOW_TYPE_GROUP 44
#define IDC_WINDOW_DIMENSIONS_GROUP 19
#define IDC_WINDOW_WIDTH 23
#define IDC_WINDOW_HEIGHT 24
#define IDC_WINDOW_ELEVATION 25
#define IDC_WINDOW_TRIM 28
#define IDC_WINDOW_GRILLE_GROUP 6
#define IDC_WINDOW_COLUMNS_BAR 26       // horizontal scroll bar: bars across
#define IDC_WINDOW_ROWS_BAR 17          // vertical scroll bar: bars down
#define IDC_WINDOW_PREVIEW 29
#define IDC_WINDOW_FLIP_H 200
#define IDC_WINDOW_FLIP_V 201
#define IDB_WINDOW_ICON_FIRST 16400     // 16400..16418

// ---- roofs ---------------------------------------------------------------------
#define IDD_ROOF 1021
#define IDC_ROOF_PITCH_4 9              // 9..13: 4, 6, 8, 10, 12 per 12
#define IDC_ROOF_PITCH_12 13
#define IDC_ROOF_PITCH_CUSTOM 14
#define IDC_ROOF_PITCH_GROUP 6
#define IDC_ROOF_CUSTOM_FIELD 5
#define IDC_ROOF_CUSTOM_LABEL 100
#define IDC_ROOF_CATHEDRAL 25           // hidden in the template
#define IDC_ROOF_COLOR_GROUP 7          // outside the dialog's area
#define IDC_ROOF_COLOR_BUTTON 3         // outside the dialog's area

// ---- colours -------------------------------------------------------------------
#define IDC_PALETTE_SWATCH_FIRST 3      // 3..18: the sixteen swatches
#define IDC_PALETTE_SWATCH_LAST 18
#define IDC_PALETTE_OTHER 19            // "another colour": the colour chooser
#define IDC_SWATCH_BUTTON 3

// ---- dimensions ----------------------------------------------------------------
#define IDD_DIMENSION 1023
#define IDC_DIMENSION_MARK_FIRST 8      // 8..14: the seven end marks
#define IDC_DIMENSION_MARK_LAST 14
#define IDC_DIMENSION_STYLE_GROUP 6
#define IDC_DIMENSION_ARROWS 15         // owner-drawn: the "ARROWS" picture
#define IDC_DIMENSION_FONT 16
#define IDC_DIMENSION_COLOR_GROUP 7     // outside the dialog's area
#define IDC_DIMENSION_COLOR_BUTTON 3    // outside the dialog's area
#define IDB_ARROWS "ARROWS"

// ---- elevations and topography -------------------------------------------------
#define IDD_CUSTOM_TOPOGRAPHY 1040
#define IDD_SET_ELEVATION 1049
#define IDD_ELEVATE_ROOF 1050
#define IDD_ROOF_ELEVATION 1067
#define IDD_WORKING_ELEVATION 1068
#define IDD_SLOPE_TOPOGRAPHY 1069
#define IDC_ELEVATION_FIELD 5           // the one length of each of these dialogs
#define IDC_TOPOGRAPHY_LABEL 6
#define IDC_TOPOGRAPHY_RAISE 7
#define IDC_TOPOGRAPHY_LOWER 82
#define IDC_ELEVATION_LABEL 101
#define IDC_ELEVATION_FLOAT 6           // Set Elevation: "Float Above Topography"
#define IDC_ROOF_ELEVATION_NOTE 105
#define IDC_ROOF_ELEVATION_LOWEST 6
#define IDC_ROOF_ELEVATION_HIGHEST 7
#define IDC_ROOF_ELEVATION_LOWEST_ICON 200
#define IDC_ROOF_ELEVATION_HIGHEST_ICON 201
#define IDB_ROOF_ELEVATION_LOWEST 16200
#define IDB_ROOF_ELEVATION_HIGHEST 16201

// ---- staircase, railing and wall segment -------------------------------------------
#define IDD_STAIRCASE 1062
#define IDC_STAIR_HEIGHT 9
#define IDC_STAIR_WIDTH 3
#define IDC_STAIR_RISER 4
#define IDC_STAIR_TREAD 5
#define IDC_STAIR_HANDRAIL 6
#define IDC_STAIR_LEFT_RAILS 7
#define IDC_STAIR_RIGHT_RAILS 8
#define IDC_STAIR_SKIRT_WALLS 10
#define IDC_STAIR_OPEN_STEPS 11
#define IDD_RAILING 1063
#define IDC_RAILING_HEIGHT 3
#define IDC_RAILING_SPACING 4
#define IDC_RAILING_POSTS 5
#define IDD_WALL_SEGMENT 1064
#define IDC_SEGMENT_ELEVATION 6
#define IDC_SEGMENT_ELEVATION_GROUP 106
#define IDC_SEGMENT_ELEVATION_LABEL 102
#define IDC_SEGMENT_STYLE_GROUP 105
#define IDC_SEGMENT_SHAPE_FIRST 50      // 50..61: the top shapes 0..11
#define IDC_SEGMENT_SHAPE_LAST 61
#define IDC_SEGMENT_PICTURE_LEVEL 330   // the pictures above the radios: 330, then 319..329
#define IDC_SEGMENT_PICTURE_FIRST 319
#define IDC_SEGMENT_BASE 3
#define IDC_SEGMENT_BASE_LABEL 101
#define IDC_SEGMENT_BASE_ICON 361       // the red bar of the base side
#define IDC_SEGMENT_C 7
#define IDC_SEGMENT_C_LABEL 103
#define IDC_SEGMENT_D 8
#define IDC_SEGMENT_D_LABEL 104
#define IDC_SEGMENT_A 9
#define IDC_SEGMENT_A_LABEL 107
#define IDC_SEGMENT_A_UNIT 179
#define IDC_SEGMENT_B 10
#define IDC_SEGMENT_B_LABEL 108
#define IDC_SEGMENT_B_UNIT 180
#define IDC_SEGMENT_AUTO_DIMENSION 4
#define IDC_SEGMENT_CALLOUTS 5
#define IDB_SEGMENT_SHAPE_FIRST 16319   // 16319..16330: the pictures of shapes 1..11, then 0
#define IDB_SEGMENT_SHAPE_LEVEL 16330
#define IDB_SEGMENT_BASE 16061

// ---- foundation, duct, fixture and electrical options ---------------------------------
#define IDD_STIFFENER_BEAM 1071
#define IDD_FOUNDATION_PIER 1072
#define IDD_HVAC_DUCT 1073
#define IDD_FIXTURE 1080
#define IDC_SIZE_FIRST 5
#define IDC_SIZE_FIRST_LABEL 6
#define IDC_SIZE_SECOND 7
#define IDC_SIZE_SECOND_LABEL 8
#define IDD_OUTLET_OPTIONS 1074
#define IDD_RECEPTACLE_MOUNT 1075
#define IDD_RECEPTACLE_220_MOUNT 1076
#define IDD_MULTIWAY_SWITCH 1077
#define IDD_SWITCH_KIND 1078
#define IDD_VENT_LIGHT 1079
#define IDC_OPTION_FIRST 8              // 8..10: the radios of the options
#define IDC_OPTION_LAST 10

// ---- floor, floor cutout and segment lengths ---------------------------------------
#define IDD_FLOOR_PROPERTIES 1082
#define IDD_FLOOR_CUTOUT 1083
#define IDC_FLOOR_VALUE 10
#define IDC_FLOOR_VALUE_LABEL 6
#define IDD_SEGMENT_LENGTH 1087
#define IDD_CUSTOM_WALL_LENGTH 1088
#define IDC_SEGMENT_LENGTH 5
#define IDC_SEGMENT_LENGTH_LABEL 203
#define IDC_SEGMENT_DIRECTION_GROUP 202
#define IDC_SEGMENT_CENTRE 6
#define IDC_SEGMENT_RED_END 7
#define IDC_SEGMENT_GREEN_END 8
#define IDC_SEGMENT_RED_ICON 200
#define IDC_SEGMENT_GREEN_ICON 201
#define IDC_SEGMENT_LINKED 9
#define IDB_SEGMENT_RED_DOT 16202
#define IDB_SEGMENT_GREEN_DOT 16203

// ---- decks ---------------------------------------------------------------------------
#define IDD_DECK_SEGMENT 1065
#define IDC_DECK_HANDRAIL 50
#define IDC_DECK_HANDRAIL_HEIGHT 20
#define IDC_DECK_SPACING 21
#define IDC_DECK_HANDRAIL_GROUP 201
#define IDC_DECK_SKIRT_TRIM 51
#define IDC_DECK_TRIM_GROUP 203
#define IDC_DECK_SELECTED_SIDE 10
#define IDC_DECK_ENTIRE_DECK 11
#define IDD_DECK_HEIGHT 1066
#define IDC_DECK_HEIGHT 5
#define IDC_DECK_HEIGHT_LABEL 101
#define IDD_DECK_STEPS 1070
#define IDC_DECK_STEP_WIDTH 22
#define IDC_DECK_STEP_HEIGHT 23
#define IDC_DECK_STEP_LEFT 53
#define IDC_DECK_STEP_RIGHT 54

// ---- lot size ------------------------------------------------------------------
#define IDD_LOT_SIZE 1027
#define IDC_LOT_WIDTH 8
#define IDC_LOT_DEPTH 9
#define IDC_LOT_UNIT 20

// ---- plan zoom -----------------------------------------------------------------
#define IDD_PLAN_ZOOM 1031
#define IDC_PLAN_ZOOM_FIELD 6
#define IDC_PLAN_ZOOM_LABEL 120
#define IDC_PLAN_ZOOM_SIGN 100

// ---- free plan scale (no template) -------------------------------------------------
#define IDC_FREE_SCALE_PAPER 7
#define IDC_FREE_SCALE_DESIGN 8
#define IDC_FREE_SCALE_PAPER_UNIT 9
#define IDC_FREE_SCALE_DESIGN_UNIT 10
#define IDC_FREE_SCALE_RESCALE 12

// ---- floor height, working floor, unit of measure ---------------------------------
#define IDD_FLOOR_HEIGHT 1025
#define IDC_FLOOR_HEIGHT_FIELD 7
#define IDC_FLOOR_HEIGHT_LABEL 101
#define IDD_WORKING_FLOOR 1024          // no template
#define IDC_SHOWN_FLOOR_FIRST 18        // 18..20: first, second, third floor shown
#define IDC_WORKING_FLOOR_FIRST 21      // 21..23: the working floor
#define IDD_UNIT_OF_MEASURE 1026
#define IDD_UNIT_ILLUSTRATED 1054       // no template
#define IDC_UNIT_ENGLISH 3
#define IDC_UNIT_METRIC 4

// ---- 3D lighting, Snapview properties, line weight ----------------------------------
#define IDD_LINE_WEIGHT 1001
#define IDC_LINE_WEIGHT_FIELD 6
#define IDC_LINE_WEIGHT_LABEL 101
#define IDC_LINE_WEIGHT_ARROWS 7
#define IDD_LIGHTING 1051
#define IDC_LIGHT_DIRECTION_GROUP 3
#define IDC_LIGHT_DIRECTION_FIRST 50    // 50..57: bottom, then round through the left
#define IDC_LIGHT_DIRECTION_LAST 57
#define IDC_LIGHT_COMPASS_FIRST 200     // 200..208: the compass's marks, 208 its middle
#define IDC_LIGHT_BRIGHTNESS_GROUP 100
#define IDC_LIGHT_BRIGHTNESS 15
#define IDC_LIGHT_DIM 25
#define IDC_LIGHT_BRIGHT 26
#define IDC_LIGHT_DIM_ICON 23
#define IDC_LIGHT_BRIGHT_ICON 22
#define IDC_LIGHT_INTENSITY_GROUP 115
#define IDC_LIGHT_INTENSITY 31
#define IDC_LIGHT_LOW 34
#define IDC_LIGHT_HIGH 42
#define IDC_LIGHT_LOW_ICON 33
#define IDC_LIGHT_HIGH_ICON 32
#define IDD_SNAPVIEW 1086
#define IDC_SNAPVIEW_WIDTH 5
#define IDC_SNAPVIEW_HEIGHT 6
#define IDC_SNAPVIEW_FLIP 10

// ---- move and rotate ---------------------------------------------------------------
#define IDD_MOVE 500
#define IDD_MOVE_PLAN 1089
#define IDC_MOVE_CARTESIAN 9
#define IDC_MOVE_POLAR 10
#define IDC_MOVE_FIRST 5                // x offset, or the angle
#define IDC_MOVE_SECOND 6               // y offset, or the distance
#define IDC_MOVE_FIRST_LABEL 7
#define IDC_MOVE_SECOND_LABEL 8
#define IDD_ROTATE 505
#define IDD_ROTATE_PLAN 1090
#define IDC_ROTATE_DEGREES 6
#define IDC_ROTATE_RADIANS 7
#define IDC_ROTATE_LABEL 100
#define IDC_ROTATE_ANGLE 3
// The rotate dialogs open here, in dialog units from the frame's client
// area, rather than centred.
#define ROTATE_TEMPLATE_LEFT 60
#define ROTATE_TEMPLATE_TOP 40

// ---- elevation zoom, plan scale, cameras, nudge, trace image --------------------------
#define IDD_ELEVATION_ZOOM 1084
#define IDC_ELEVATION_ZOOM_FIELD 6
#define IDC_ELEVATION_ZOOM_LABEL 120
#define IDC_ELEVATION_ZOOM_SIGN 100
#define IDD_PLAN_SCALE 1032
#define IDC_PLAN_SCALE_EIGHTH 8         // 8..11: 1/8, 1/4, 1/3, 1/2 inch to the foot
#define IDC_PLAN_SCALE_QUARTER 9
#define IDC_PLAN_SCALE_THIRD 10
#define IDC_PLAN_SCALE_HALF 11
#define IDD_WALK_THROUGH_ELEVATION 1047
#define IDD_FLY_AROUND_ALTITUDE 1048
#define IDC_CAMERA_HEIGHT_FIELD 5
#define IDC_CAMERA_HEIGHT_LABEL 101
#define IDD_NUDGE_DISTANCE 1007
#define IDC_NUDGE_FIELD 6
#define IDC_NUDGE_LABEL 101
#define IDD_RESIZE_TRACE_IMAGE 1061
#define IDC_TRACE_HORIZONTAL 5
#define IDC_TRACE_VERTICAL 6
#define IDC_TRACE_HORIZONTAL_LABEL 7
#define IDC_TRACE_VERTICAL_LABEL 8
#define IDC_TRACE_PERCENT_LABEL 100
#define IDC_TRACE_HORIZONTAL_SIGN 101
#define IDC_TRACE_VERTICAL_SIGN 109
#define IDC_TRACE_ORIGINAL 3

// ---- grid properties sheet --------------------------------------------------------------
#define IDD_GRID_SPACING 1004
#define IDC_GRID_SPACING_X 7
#define IDC_GRID_SPACING_Z 8
#define IDC_SNAP_SPACING_X 9
#define IDC_SNAP_SPACING_Z 10
#define IDC_GRID_SPACING_GROUP 103
#define IDC_SNAP_SPACING_GROUP 108
#define IDD_GRID_STYLE 1060
#define IDC_GRID_STYLE_DOTS 3000
#define IDC_GRID_STYLE_LINES 3001
#define IDC_GRID_STYLE_SAMPLE 3002      // owner-drawn

// ---- text dialogs -----------------------------------------------------------------------
// The text box dialog comes in three templates that differ only in the
// alignment of their multi-line edit (left, centred, right); the rotated
// text dialog chooses the angle on a compass of radios.
#define IDD_TEXT_STYLE_LEFT 1098
#define IDD_TEXT_STYLE_CENTRE 1099
#define IDD_TEXT_STYLE_RIGHT 1100
#define IDD_EDIT_TEXT 1101
#define IDC_TEXT_FIELD 3
#define IDC_TEXT_FONT 4
#define IDC_TEXT_ANGLE_LABEL 100
#define IDC_TEXT_ANGLE_FIRST 300        // 300..307: 0, 45, ... 315 degrees
#define IDC_TEXT_ANGLE_LAST 307
#define IDC_TEXT_ANGLE_CUSTOM 308
#define IDC_TEXT_ANGLE_FIELD 309
#define IDC_TEXT_ANGLE_UNIT 410
#define IDC_TEXT_ANGLE_ICON_FIRST 600   // 600..607: the compass arrows
#define IDB_TEXT_ANGLE_FIRST 16600      // 16600..16607: their pictures

// ---- undo preferences, tool options and tips ------------------------------------------
#define IDD_UNDO_PREFERENCES 1092
#define IDC_UNDO_DEACTIVATE 10
#define IDC_UNDO_LEVELS 5
#define IDC_UNDO_LEVELS_LABEL 203
#define IDC_UNDO_LIMIT_LABEL 204
#define IDC_UNDO_NOTE 205
#define IDC_UNDO_GROUP 210
#define IDD_FOUR_POINT_ROOF_TOOL 1093
#define IDD_THREE_POINT_ROOF_TOOL 1094
#define IDC_ROOF_TOOL_NO_SOFFIT 10
#define IDC_ROOF_TOOL_DEPTH 5
#define IDC_ROOF_TOOL_GROUP 210
#define IDC_ROOF_TOOL_BASE 100
#define IDC_ROOF_TOOL_LEFT 101
#define IDC_ROOF_TOOL_RIGHT 102
#define IDC_ROOF_TOOL_BASE_ICON 550     // the three-point form: 560
#define IDC_ROOF_TOOL_LEFT_ICON 551
#define IDC_ROOF_TOOL_RIGHT_ICON 552
#define IDC_ROOF_TOOL_THREE_BASE_ICON 560
#define IDB_ROOF_SOFFIT_BASE 16550
#define IDB_ROOF_SOFFIT_LEFT 16551
#define IDB_ROOF_SOFFIT_RIGHT 16552
#define IDB_ROOF_SOFFIT_THREE_BASE 16560
#define IDD_CURVED_WALL_TOOL 1095
#define IDC_CURVED_WALL_ANGLE 5
#define IDC_CURVED_WALL_UNIT 204
#define IDC_CURVED_WALL_GROUP 210
#define IDC_CURVED_WALL_ICON 570
#define IDC_CURVED_WALL_NOTE 300
#define IDB_CURVED_WALL_STEPS 16570
#define IDD_TOOL_TIPS 1096
#define IDC_TIPS_TEXT 5
#define IDC_TIPS_HEADING 100
#define IDC_TIPS_POSITION 6
#define IDC_TIPS_BACK 4
#define IDC_TIPS_NEXT 3
#define IDB_TIPS_BULB 103

// ---- layout template save and snap offset -----------------------------------------------
#define IDD_SAVE_LAYOUT_TEMPLATE 30002
#define IDC_TEMPLATE_NAME 201
#define IDC_TEMPLATE_DESCRIPTION 202
#define IDC_TEMPLATE_NAME_LABEL 1000
#define IDC_TEMPLATE_DESCRIPTION_LABEL 1001
#define IDC_TEMPLATE_GROUP 1003
#define IDD_SNAP_OFFSET 1103
#define IDC_SNAP_OFFSET_FIELD 6
#define IDC_SNAP_OFFSET_LABEL 101
#define IDD_MULTIGON 1097
#define IDC_MULTIGON_SIDES 3
#define IDC_MULTIGON_LABEL 100

// ---- pathway, fence, gate and edging -----------------------------------------------------
#define IDD_GATE 1041
#define IDD_FENCE 1042
#define IDD_PATHWAY 1043
#define IDD_EDGING 1044                 // no template
#define IDC_LANDSCAPE_WIDTH 11          // pathway and gate width
#define IDC_LANDSCAPE_WIDTH_LABEL 10
#define IDC_LANDSCAPE_EDGING 8          // pathway and edging: "Include Edging"
#define IDC_FENCE_GROUP 6
#define IDC_FENCE_PRIVACY 3000          // 3000..3003: privacy, picket, ranch, split-rail
#define IDC_FENCE_SPLIT_RAIL 3003

// ---- plant dialogs -----------------------------------------------------------------
#define IDD_FIND_PLANT 1091
#define IDC_FIND_PLANT_TEXT 5
#define IDC_FIND_PLANT_FIRST 10         // 10..21: the twelve plant categories
#define IDD_PLANT_FINDER 1085
#define IDC_PLANT_FINDER_FIRST 5        // 5..14 zones, 15..18 sunlight, 19..26 soil,
#define IDC_PLANT_FINDER_LAST 34        // 27..30 water, 31..34 propagation
#define IDC_PLANT_FINDER_ALL_FIRST 100  // 100..104: "View All" of each group
#define IDD_GROWTH_PROJECTION 1045
#define IDD_PLANTING_AGE 1046
#define IDC_PLANT_AGE_FIELD 6
#define IDC_PLANT_AGE_SCROLL 7
#define IDD_ZONE_MAP 2002
#define IDD_PLANT_DETAILS 1052

#endif
