// The layout box: a box on the layout sheet that shows a plan view of the
// design, an image captured from the 3D view, or an image file. The boxes of
// the sheet form one list (gLayoutBoxes, owned by the layout sheet).
//
// The record lives in memory; design files read and write it field by field
// (record tag 604), so its in-memory layout is free.
#ifndef SHEET_MODEL_LAYOUTBOX_H
#define SHEET_MODEL_LAYOUTBOX_H

#include <windows.h>

#include <cstdint>

typedef int16_t LayoutBoxKind;

enum : int16_t {
    kLayoutBoxPlanView = 10,    // a plan view of the design
    kLayoutBoxSpaceview = 11,   // an image rendered from the 3D view
    kLayoutBoxBitmap = 12,      // an image file
};

const int kLayoutImagePathBytes = 512;
// The captured image's BITMAPINFO: the 40-byte header and one 4-byte colour
// entry.
const int kLayoutImageInfoBytes = 44;
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(BITMAPINFO) == kLayoutImageInfoBytes, "BITMAPINFO is 44 bytes");

struct LayoutBox {
    LayoutBox* prev;
    LayoutBoxKind kind;
    uint8_t showFirstFloor;         // plan box: the floors it draws
    uint8_t showSecondFloor;
    uint8_t showThirdFloor;
    int16_t activeFloor;            // 1..3: the floor a plan box draws as working floor
    uint8_t stretchToFit;           // bitmap box: 1 stretch, 0 keep the image's proportions
    char imagePath[kLayoutImagePathBytes];  // bitmap box: the image file, zero-terminated
    uint8_t hasImage;               // bitmap box: an image file is assigned
    int32_t visiblePlans;           // PlanMask of a plan box; 0x100 the detail plan
    int16_t reservedShort;          // carried, never interpreted
    uint16_t frameColor[3];
    float frameWidth;               // 0 draws no frame
    int16_t frameStyle;
    float rect[4];                  // top, left, bottom, right on the sheet
    uint8_t selected;
    uint8_t wholeBoxHit;            // a drag moves the whole box
    uint8_t cornerTopLeft;
    uint8_t cornerTopRight;
    uint8_t cornerBottomLeft;
    uint8_t cornerBottomRight;
    uint8_t* imageBits;             // 3D view box: pixel bits of the captured image; owned
    BITMAPINFO* imageInfo;          // its 44-byte BITMAPINFO; owned
    uint8_t spaceviewOpen;          // the 3D view shows this box's view
    // The view snapshot the box keeps of the design's 3D view settings.
    float viewHeading;
    float viewCameraX;
    float viewCameraZ;
    int32_t viewCutAwayPosition;
    int16_t viewCutAwayDirection;
    float viewPitch;
    float viewOrbitHeading;
    int32_t viewLightMode;
    int32_t viewRenderPasses;
    int32_t viewFinalQuality;
    int16_t viewRenderMode;
    uint8_t viewShadows;
    uint8_t viewSeeThrough;
    float viewLightValue;
    int16_t viewShadowQuality;
    int16_t viewAlpha;
    int16_t reservedViewShort;
    int16_t viewMoveSpeed;
    int32_t viewCategoryFilter;
    int16_t viewCameraMode;
    LayoutBox* next;
    // The camera values stored with the snapshot.
    int32_t viewNavigationSpeed;
    float viewBrightness;
    float viewOtherZoom;
    float viewEyeHeight;
    float viewOrbitDistance;
};

// Codes of ApplyLayoutBoxCommand besides the select, nudge and line
// commands of the frame (kCmdSelectAll, kCmdNudgeUp .. kCmdNudgeRight,
// kCmdShapeLineStyle, kCmdShapeLineWidth).
enum : int32_t {
    kLayoutBoxesOffset = 6000,        // argument: a plan vector of three floats (x, y, z)
    kLayoutBoxesStoreView = 8100,     // store and capture the open 3D view of a box
    kLayoutBoxesClearAll = 8101,      // select every box, then delete them
    kLayoutBoxesDeselect = 8102,      // deselect every box, storing an open 3D view
};

#endif
