// The WM_COMMAND numbers of the menus, accelerators, context menus and tool
// buttons, and of the commands that code sends to the frame to reuse them.
#ifndef SHEET_APP_COMMANDS_H
#define SHEET_APP_COMMANDS_H

enum CommandId : int {
    kCmdNewDesign = 2,          // open a new design window
    kCmdWriteExchange = 5,      // write the host exchange file back
    kCmdTopPlanView = 5149,     // switch the plan to the top plan view

    // Commands that are also object commands (their duplicate commands 5006,
    // 5008 and 5138 are the duplicate modes of model/model.h).
    kCmdDelete = 21,                      // delete the selection
    kCmdDimensionFont = 30,               // the dimension font (value: LOGFONT)
    kCmdSnapSelectionToGrid = 5015,
    kCmdForegroundColour = 5019,          // value: DesignSettings
    kCmdGroup = 5025,
    kCmdUngroup = 5026,
    kCmdMirrorSelectionHorizontal = 5034, // flip the selection
    kCmdMirrorSelectionVertical = 5035,
    kCmdNudgeUp = 5036,                   // value: DesignSettings
    kCmdNudgeDown = 5037,
    kCmdNudgeLeft = 5038,
    kCmdNudgeRight = 5039,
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
    kCmdClear = 5199,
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
};

#endif
