// ViewSnapshot: a named copy of the 3D view state of a design's settings
// (navigation mode, camera, cut-away, sky and lighting values). A design
// keeps its snapshots in a list from DesignDocument::viewSnapshots.
//
// The record lives in memory only; its fields mirror DesignSettings members
// (offsets in the comments are those of the settings record).
#ifndef SHEET_MODEL_SNAPSHOT_H
#define SHEET_MODEL_SNAPSHOT_H

#include <cstdint>

enum : int32_t {
    kViewSnapshotNameSize = 128     // name field, terminator included
};

// Zero-filled at creation.
struct ViewSnapshot {
    ViewSnapshot* prev;
    char     name[kViewSnapshotNameSize];  // empty at creation
    int16_t  navigationMode;      //  410 cameraMode
    uint8_t  viewFlagA;           // 3519
    float    flyAltitude;         //  412 flyPitch
    float    flyAzimuth;          //  416 flyHeading
    float    walkHeading;         //  354 cameraHeading
    float    walkPosition[2];     //  358, 362 cameraX, cameraZ
    uint32_t viewValues[4];       // 1724, 1728, 1732, 1736 (raw 32-bit values)
    int32_t  cutAwayHeight;       // 1628 cutAwayDepth
    int16_t  cutAwayState;        // 1632 cutAwayShown
    int32_t  categoryFilter;      // 1614
    uint8_t  viewFlagB;           //  420
    int32_t  modelViewToggle;     // 1414
    uint8_t  viewFlagC;           // 2953
    uint8_t  viewFlagD;           // 3520
    int16_t  elevationView;       // 1492
    int16_t  renderMode;          //  234
    uint8_t  glassviewOn;         // 1490
    int16_t  spaceviewSetting;    // 1488
    float    lightingRange;       // 1382
    uint8_t  skyShown;            // 1882
    float    skyValueA;           // 1884
    float    skyValueB;           // 1888
    int16_t  skyPercent;          // 1894
    uint32_t skyValueC;           // 1896
    float    groundValue;         // 1900
    uint8_t  viewFlagE;           // 3516
    ViewSnapshot* next;
};

#endif
