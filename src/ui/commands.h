// The WM_COMMAND numbers of the menus, accelerators, context menus and tool
// buttons, and of the commands that code sends to the frame to reuse them.
// The numbers that the menu bar and the accelerator table carry are defined
// once, in resource.h, for the resource script; the enumerators take them.
#ifndef SHEET_UI_COMMANDS_H
#define SHEET_UI_COMMANDS_H

#include "resource.h"

enum CommandId : int {
    // File, edit, setup, window and help commands, and the internal commands
    // that start, save and close designs.
    kCmdExit = IDM_EXIT,                  // record a clean exit, close the frame
    kCmdNewDesign = 2,                    // open a new design window
    kCmdOpenDesign = IDM_OPEN_DESIGN,     // Ctrl+O: no action of its own
    kCmdCloseWindow = IDM_CLOSE_WINDOW,   // close the active design window
    kCmdWriteExchange = 5,                // write the host exchange file back
    kCmdSaveLayoutAs = 6,                 // save the layout under a chosen name
    kCmdPrinterSetup = 8,                 // the print manager's printer set-up
    kCmdPrint = IDM_PRINT,
    kCmdCut = IDM_CUT,
    kCmdCopy = IDM_COPY,
    kCmdPaste = IDM_PASTE,
    kCmdImportObject = 5000,              // import a library object file
    kCmdPaperSize = IDM_PAPER_SIZE,
    kCmdSelectAll = IDM_SELECT_ALL,
    kCmdMakeAllSelectable = 5004,
    kCmdMakeAllUnselectable = 5005,
    kCmdNudgeDistance = 5040,
    kCmdExportDxf = 5095,
    kCmdImportDxfBinary = 5097,
    kCmdHelpContents = IDM_HELP_CONTENTS,
    kCmdAbout = IDM_ABOUT,
    kCmdCascadeWindows = 5193,            // the window arrangements: the default
    kCmdTileHorizontal = 5194,            // frame procedure sees them too
    kCmdArrangeIcons = 5195,
    kCmdTileVertical = 5196,
    kCmdQuickTips = 5200,                 // WinHelp keys
    kCmdCustomerService = 5201,
    kCmdExport3DDxf = 5211,
    kCmdExportSpaceviewBmp = 5245,        // the 3D view saved as a BMP
    kCmd3DQuarterView = 5258,             // shows the 3D view beside the plan
    kCmdExportImageJpeg = 5420,           // image exports no menu offers
    kCmdExportImagePhotoshop = 5421,
    kCmdExportImagePng = 5422,
    kCmdExportImageTarga = 5423,
    kCmdExportImageMetafile = 5424,
    kCmdMoveDialog = IDM_MOVE,
    kCmdRotateDialog = IDM_ROTATE,
    kCmdHelpIndex = IDM_HELP_INDEX,
    kCmdPrintInColour = 5273,             // ask for colour, print the sheet
    kCmdReadExchange = 5307,              // read the host exchange file
    kCmdWritePrintFile = 5308,            // write the print hand-over file
    kCmdWorkshopNewObject = 5231,         // start the workshop for a new object
    kCmdScaleModel = 5272,                // the 3D print program (no handler here)
    kCmdEstimator = 5303,                 // start or update the estimator
    kCmdUndo = IDM_UNDO,
    kCmdRedo = IDM_REDO,
    kCmdUndoPreferences = IDM_UNDO_PREFERENCES,
    kCmdSaveLayoutTemplate = IDM_SAVE_LAYOUT_TEMPLATE,
    kCmdShowTemplateLibrary = 8201,       // also a library command
    kCmdDeleteLayoutTemplate = 8202,
    kCmdNewSheet = IDM_NEW_SHEET,         // Select All, then Clear
    kCmdCloseAllDesigns = 9000,
    kCmdDesignProgram1 = 5221,            // the maker's design programs: forwarded,
    kCmdDesignProgram2 = 5222,            // and they run without a design too
    kCmdDesignProgram3 = 5223,

    // Commands that the frame accepts and that do nothing.
    kCmdInert16 = 16,
    kCmdInert22 = 22,
    kCmdInert40 = 40,
    kCmdInert41 = 41,
    kCmdInert42 = 42,
    kCmdInert5001 = 5001,
    kCmdInert5007 = 5007,
    kCmdInert5012 = 5012,
    kCmdInert5014 = 5014,
    kCmdInert5016 = 5016,
    kCmdInert5021 = 5021,
    kCmdInert5022 = 5022,
    kCmdInert5027 = 5027,
    kCmdInert5112 = 5112,
    kCmdInert5137 = 5137,
    kCmdInert5140 = 5140,
    kCmdInert5141 = 5141,
    kCmdInert5142 = 5142,
    kCmdInert5143 = 5143,
    kCmdInert5144 = 5144,
    kCmdInert5147 = 5147,
    kCmdInert5242 = 5242,
    kCmdInert5243 = 5243,
    kCmdInert5244 = 5244,

    // View, design and library commands that the commands above send.
    kCmdTopPlanView = 5149,               // switch the plan to the top plan view
    kCmdGroupQuiet = 5205,                // group without redrawing the handles
    kCmdGroupAlways = 5381,               // as 5205, also a single object
    kCmdResetPlanView = IDM_RESET_PLAN_VIEW,
    kCmdActualSize = 5028,                // the plan zoom back to 1.0, the plan recentred
    kCmdWorkOnFirstFloor = 5275,

    // The library commands: while one is gLibraryCommand a library is shown.
    kCmdLibraryColours = 5246,
    kCmdLibraryTextures = 5247,
    kCmdLibraryObjects = 5248,
    kCmdLibraryPlants = 5251,
    kCmdLibraryMouldings = 5328,
    kCmdLibraryColourRamp = 5332,
    kCmdLibraryCustomTextures = 5371,

    // Commands that are also object commands (their duplicate commands 5006,
    // 5008 and 5138 are the duplicate modes of model/model.h).
    kCmdDelete = 21,                      // delete the selection
    kCmdDimensionFont = IDM_TEXT_FONT,    // the dimension font (value: LOGFONT)
    kCmdSnapSelectionToGrid = 5015,
    kCmdForegroundColour = 5019,          // value: DesignSettings
    kCmdGroup = 5025,
    kCmdUngroup = 5026,
    kCmdMirrorSelectionHorizontal = 5034, // flip the selection
    kCmdMirrorSelectionVertical = 5035,
    kCmdNudgeUp = IDM_NUDGE_UP,           // value: DesignSettings
    kCmdNudgeDown = IDM_NUDGE_DOWN,
    kCmdNudgeLeft = IDM_NUDGE_LEFT,
    kCmdNudgeRight = IDM_NUDGE_RIGHT,
    kCmdSmoothSelection = 5041,
    kCmdStraightenSelection = 5043,
    kCmdShapeLineStyle = 5065,            // value: DesignSettings
    kCmdShapeLineWidth = 5066,
    kCmdLineWeightFirst = 5086,           // 5086..5092: the seven line weights
    kCmdLineWeightLast = 5092,
    kCmdBringToFront = 5105,
    kCmdSendToBack = 5106,
    kCmdFillColour = 5134,                // value: DesignSettings
    kCmdMoveToFloorAbove = 5168,
    kCmdMoveToFloorBelow = 5169,
    kCmdCopyToFloorAbove = 5170,
    kCmdCopyToFloorBelow = 5171,
    kCmdClear = IDM_CLEAR,
    kCmdMaterialSideA = 5224,             // value: MaterialCode
    kCmdMaterialSideB = 5225,
    kCmdPlanarTexture = 5226,
    kCmdPathTexture = 5227,
    kCmdSmoothPath = 5228,
    kCmdStraightenPath = 5229,
    kCmdPlantSize = 5230,
    kCmdPlantingAge = 5238,               // value: the age offset
    kCmdPlantGrowth = 5261,               // value: years added
    kCmdSetElevation = 5324,              // from gElevationValue
    kCmdFloatAboveTopography = 5326,
    kCmdMoveToPlanFirst = 5335,           // 5335..5342: Foundation .. Landscape
    kCmdMoveToPlanLast = 5342,
    kCmdMoveEntirePlan = 5361,            // value: TransformRecord
    kCmdRotateEntirePlan = 5362,          // value: TransformRecord
    kCmdMirrorPlanHorizontal = 5363,
    kCmdMirrorPlanVertical = 5364,

    // View and 3D commands.
    kCmdZoom100 = 5028,                   // the plan at zoom 1
    kCmdViewFromBelow = 5150,
    kCmdLotEdgeLeft = 5151,               // the walk-through camera at a lot edge
    kCmdLotEdgeRight = 5152,
    kCmdLotEdgeFront = 5153,
    kCmdLotEdgeBack = 5154,
    kCmdProjectedView = 5155,             // the plan's own 3D views
    kCmdAerialView = 5162,
    kCmdProjectedFlatView = 5179,
    kCmdRenderModeFirst = 5163,           // 5163..5167: 3D drawing styles 1..5
    kCmdRenderModeLast = 5167,
    kCmdWalkThrough = IDM_WALK_THROUGH,
    kCmdFlyAround = IDM_FLY_AROUND,
    kCmdRefresh = IDM_REFRESH,
    kCmdPlanZoomDialog = IDM_PLAN_VIEW_ZOOM,
    kCmdPlanScaleDialog = 5207,
    kCmdSpaceviewOnOff = 5220,
    kCmdWalkElevationDialog = IDM_WALK_THROUGH_ELEVATION,
    kCmdFlyAltitudeDialog = IDM_FLY_AROUND_ALTITUDE,
    kCmdReset3DView = IDM_RESET_3D_VIEW,
    kCmdLightingDialog = IDM_LIGHTING_3D,
    kCmdPlanFullView = 5257,              // window arrangements of plan and 3D
    kCmdQuarterView = 5258,
    kCmdSplitView = 5259,
    kCmdSpaceviewFull = 5260,
    kCmdTextureModeFirst = 5267,          // 5267..5269: texture modes 6..8
    kCmdTextureModeLast = 5269,
    kCmdSpaceviewWindow = 5270,
    kCmdPreviewOptionOn = 5283,
    kCmdPreviewOptionOff = 5284,
    kCmdRenderFinal = IDM_RENDER_FINAL_QUALITY,
    kCmdShadows = IDM_SHADOWS_3D,
    kCmdFramingPhase = 5287,
    kCmdCompletionPhase = 5288,
    kCmdFinalQualityLow = IDM_FINAL_QUALITY_LOW,
    kCmdFinalQualityHigh = IDM_FINAL_QUALITY_HIGH,
    kCmdFinalQualityUltra = IDM_FINAL_QUALITY_ULTRA_HIGH,
    kCmdFinalQualityExcellent = IDM_FINAL_QUALITY_EXCELLENT,
    kCmdFieldOfViewFirst = 5316,          // 5316..5320: narrowest .. widest
    kCmdFieldOfViewLast = 5320,
    kCmdInert5321 = 5321,
    kCmdModelViewToggle = 5322,
    kCmdGlassview = IDM_RENDER_GLASSVIEW,
    kCmdShadowQualityLow = IDM_SHADOW_QUALITY_LOW,
    kCmdShadowQualityHigh = IDM_SHADOW_QUALITY_HIGH,
    kCmdElevationFront = IDM_ELEVATION_FRONT,
    kCmdElevationBack = IDM_ELEVATION_BACK,
    kCmdElevationLeft = IDM_ELEVATION_LEFT,
    kCmdElevationRight = IDM_ELEVATION_RIGHT,
    kCmdFramingWood = 5366,
    kCmdPrint3DLow = 5377,                // 5377..5380: the 3D view printed
    kCmdPrint3DHigh = 5378,
    kCmdPrint3DUltra = 5379,
    kCmdPrint3DExcellent = 5380,

    // Design commands: floors, plans and tool groups.
    kCmdFloorHeightFirst = 5156,          // 5156..5158: ceiling heights of floors 1..3
    kCmdFloorHeightLast = 5158,
    kCmdWorkingFloorDialog = 5178,
    kCmdWorkOnSecondFloor = 5276,
    kCmdWorkOnThirdFloor = 5277,
    kCmdViewAllFloors = 5278,
    kCmdViewWorkingFloorOnly = 5279,
    kCmdWorkOnPlanFirst = 5343,           // 5343..5350: tool groups 0..7
    kCmdWorkOnPlanLast = 5350,
    // Grid, colours and screen.
    kCmdToolbar = 5010,
    kCmdUnitOfMeasure = 5011,
    kCmdPhotoImageOption = 5018,
    kCmdBackgroundColour = 5030,
    kCmdGridVisible = 5044,
    kCmdSnapToGrid = 5045,
    kCmdGridProperties = 5046,
    kCmdTitleModeFirst = 5100,            // 5100..5103
    kCmdTitleModeLast = 5103,
    kCmdGridDots = 5263,
    kCmdGridLines = 5264,
    kCmdWorkingFloorColour = 5265,
    kCmdResetColours = 5266,
    kCmdInactiveFloorColour = 5297,
    kCmdFourthColour = 5298,
    // Drawing style.
    kCmdLineStyleDashed = 5054,           // 5054..5056 toggle the display bits
    kCmdPrecisionFirst = 5058,            // 5058..5064: display precision
    kCmdPrecisionLast = 5064,
    kCmdLineWidth1 = 5122,                // 5122..5126: widths 1, 2, 4, 6, 8
    kCmdLineWidthCustom = 5127,
    kCmdLineStyle6 = 5129,                // 5129..5133: line styles 6..10
    kCmdLineWidthHairline = 5135,
    kCmdLineWidthMinus = 5136,
    kCmdLineStyle12 = 5386,
    kCmdLineStyle14 = 5387,
    kCmdLineStyle13 = 5388,
    kCmdGroupAlwaysHandles = 5382,        // as 5025, also a single object
    // Elevations and element properties.
    kCmdWallProperties = 5172,            // 5172..5176: wall, door, window, roof, swatch
    kCmdDimensionProperties = 5177,
    kCmdPathwayProperties = 5232,         // 5232..5234: pathway, fence, gate
    kCmdEdgingProperties = 5235,
    kCmdGrowthProjection = 5236,
    kCmdPlantingAgeDialog = 5237,
    kCmdObjectElevation = 5271,
    kCmdStaircaseProperties = 5295,
    kCmdRailingProperties = 5296,
    kCmdElevateRoof = 5299,
    kCmdDeckHeight = 5310,
    kCmdFreehandRoofElevation = 5323,
    kCmdWorkingElevation = 5327,
    // Trace image, library, pictures, zone maps and tool keys.
    kCmdLoadTraceImage = 5280,
    kCmdTraceImageVisible = 5281,
    kCmdResizeTraceImage = 5282,
    kCmdLibraryTextures2 = 5249,
    kCmdLibraryEmpty = 5250,
    kCmdDeleteCustomTexture = 5373,
    kCmdInsertSnapviewImage = 5355,
    kCmdZoneMapFirst = 5356,              // 5356..5360: USA, AKHI, EUROPE, CANADA, AUSTRALIA
    kCmdZoneMapLast = 5360,
    kCmdToolTips = 5383,
    kCmdToolHelp = 5384,                  // lParam: the help context
    kCmdKeySelectTool = 5180,             // tool keys: press the tool's button
    kCmdKeyRotateTool = 5181,
    kCmdKeyPanTool = 5197,
    kCmdKeyZoomTool = 5191,
    kCmdKeyOtherToolFirst = 5182,         // 5182..5187: tools of no strip the keys press
    kCmdKeyOtherToolLast = 5187,
    kCmdKeyWalkFlyTool = 5188,
};

#endif
