// Drawing one object: whether it is drawn in the mode, the pen of its kind,
// the drawer of its kind or its plain outline, then its children; and the
// outline edges, straight or sampled from their cubic, moved on the fly
// during a drag preview.
#include "plan/plan.h"

#include "ui/ui.h"
#include "model/kind_records.h"
#include "model/model.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Pen colour for objects drawn in XOR or highlight mode, whatever their kind.
const COLORREF kRed = RGB(255, 0, 0);

// The pen of an object's kind on screen: style and width.
void PenOfKind(const DesignObject* object, int* style, int* width)
{
    *width = 0;
    // Width stays 0 unless a case sets it; GDI draws such a pen one pixel wide at any scale. The
    // dash and dot cases rely on that, because CreatePen keeps a broken style only for thin pens
    // and turns wider ones solid.
    switch (object->kind) {
    case kKindRoof:
    case kKindGroundFill:
    case kKindStaircase:
    case kKindPier:
    case kKindPostTensionStrand:
    case kKindFoundationSlope:
    case kKindRoofPiece:
        *style = PS_SOLID;
        return;
    case kKindPropertyLine:
    case kKindInternal113:
    case kKindStiffenerBeam:
        *style = PS_DASH;
        return;
    case kKindPathway:
    case kKindEdging:
    case kKindFence:
    case kKindTopography:
    case kKindLotSlope:
    case kKindAirDuct:
    case kKindLotSectionSlope:
    case kKindRailing:
    case kKindSprinklerHead:
    case kKindWallHungComponent:
    case kKindDormerCutOut:
        *style = PS_DOT;
        return;
    case kKindCadShape:
        *style = object->subkind == kSubkindSwitchConnector ? PS_DOT : PS_SOLID;
        return;
    // The subkind is compared with a kind constant here: a cut-out whose subkind equals kKindDeck
    // is dotted, the others solid.
    case kKindFloorCutOut:
        *style = object->subkind == kKindDeck ? PS_DOT : PS_SOLID;
        return;
    case kKindPhotoImage:
        *style = PS_SOLID;
        *width = 3;
        return;
    default:
        *style = PS_SOLID;
        *width = 1;
        return;
    }
}

// The pens of one redraw of the floors on a screen or memory context: each
// pen is made the first time an object asks for it and deleted when the
// redraw ends, instead of once per object.
struct KeptPen {
    // Style, width and colour together form the lookup key in MakePen. The handle belongs to the
    // table until ReleaseRedrawPens deletes it, so code that was given it with `kept` true must
    // not delete it.
    int style;
    int width;
    COLORREF colour;
    HPEN pen;
};
// A seventeenth distinct pen no longer fits. MakePen still returns it, but with `kept` false, so
// the caller deletes it after use.
const int kKeptPens = 16;
KeptPen gKeptPens[kKeptPens];
int gKeptPenCount = 0;
// The one context that pens and brushes are kept for. Null means nothing is being kept, and each
// request then makes an object of its own.
HDC gKeptPenDC = nullptr;
// The solid brushes of the same redraw, by colour.
struct KeptBrush {
    // The colour alone is the key, since these brushes are all solid.
    COLORREF colour;
    HBRUSH brush;
};
const int kKeptBrushes = 16;
KeptBrush gKeptBrushes[kKeptBrushes];
int gKeptBrushCount = 0;
// The pen the context held when the redraw began, put back at its end.
HGDIOBJ gKeptPenOriginal = nullptr;
// How deep DrawObject calls are nested: 1 for an object drawn straight
// from the redraw loop.
int gDrawObjectDepth = 0;

// A pen of the style, width and colour: kept for the redraw when `kept`
// comes back true (the caller then leaves it alone), else the caller's to
// delete.
HPEN MakePen(HDC dc, int style, int width, COLORREF colour, bool* kept)
{
    *kept = false;
    // Outside a redraw, on another context or while recording, the pen is made afresh and stays
    // the caller's, because `*kept` is still false.
    if (!gKeptPenDC || dc != gKeptPenDC || gRecordingMetafile)
        return CreatePen(style, width, colour);
    for (int i = 0; i < gKeptPenCount; i++) {
        const KeptPen& k = gKeptPens[i];
        if (k.style == style && k.width == width && k.colour == colour) {
            *kept = true;
            return k.pen;
        }
    }
    HPEN pen = CreatePen(style, width, colour);
    // A failed creation or a full table leaves `*kept` false. The caller must therefore cope with
    // a null pen as well as with one it has to delete.
    if (pen && gKeptPenCount < kKeptPens) {
        gKeptPens[gKeptPenCount++] = { style, width, colour, pen };
        *kept = true;
    }
    return pen;
}

HPEN CreateObjectPen(HDC dc, const DesignObject* object, DrawMode mode, bool* kept)
{
    *kept = false;
    // A recording takes no account of kind or mode: each object gets the same thin solid pen in
    // the symbol colour, and the caller deletes it.
    if (gRecordingMetafile)
        return CreatePen(PS_SOLID, 0, SymbolColour());
    // XOR and highlight replace the pen of the kind with a solid red one. Only the width still
    // depends on the kind: 1 for walls, 2 for kind 54, 0 for the rest.
    if (mode & (kDrawXor | kDrawHighlight)) {
        int width = object->kind == kKindWall ? 1 : object->kind == 54 ? 2 : 0;
        return MakePen(dc, PS_SOLID, width, kRed, kept);
    }
    int style = PS_SOLID, width = 1;
    PenOfKind(object, &style, &width);
    return MakePen(dc, style, width, ForegroundColour(), kept);
}

// The value text of a kind-201 object: "0.00" while its value is 0.
void DrawValueText(HDC dc, DesignObject* object)
{
    const DimensionValueRecord* record = (const DimensionValueRecord*)object->kindData;
    // A missing record counts as a value of 0, so the text appears for it too. A value other than
    // 0 draws nothing here.
    if (record && record->value1 != 0) return;
    float box[4];
    // ZoomRectFloat changes the box in place, so it works on a copy and the object's own box keeps
    // its unzoomed numbers.
    memcpy(box, object->viewBox, sizeof box);
    ZoomRectFloat(box);
    HDC target = gRecordingMetafile && gOutputDC ? gOutputDC : dc;
    // The 3 is added after zooming, so the inset from the box corner is the same at each zoom: a
    // zoomed left of 100 and bottom of 50 put the text at 103, 47.
    MovePenTo(target, RoundToDevice(box[kBoxLeft] + 3.0f), RoundToDevice(box[kBoxBottom] - 3.0f));
    TextAtCurrentPointOnDC(target, "0.00");
}

// The kinds drawn by a drawer of their own before any outline; true when
// the object was one of them.
bool DrawBySymbolDrawer(HDC dc, DesignObject* object, int viewMode)
{
    switch (object->kind) {
    case kKindDoor:
        DrawDoorSymbol(dc, object);
        return true;
    case kKindWindow:
        DrawWindowSymbol(dc, object);
        return true;
    case kKindPlant:
        DrawPlantSymbol(dc, object);
        return true;
    // One kind has two drawers: the wall-hung subkind gets a dimension from the wall, the other
    // subkinds a fixture symbol.
    case kKindTubShowerSpa:
        if (object->subkind == kSubkindWallHungComponent) DrawWallHungDimension(dc, object);
        else DrawBathFixture(dc, object, object->subkind);
        return true;
    case kKindRoofPiece:
        DrawRoofPieceArrow(dc, object);
        return true;
    case kKindWallHungComponent:
        DrawWallBox(dc, object);
        return true;
    // True is returned in the other views as well, so outside the plan view the object draws
    // neither text nor an outline.
    case kKindValueDimension:
        if (viewMode == kViewPlan) DrawValueText(dc, object);
        return true;
    default:
        return false;
    }
}

// The second dispatch; true when the outline is to be drawn afterwards.
bool DrawByKindDrawer(HDC dc, DesignObject* object)
{
    // A false result means the drawer's work replaces the outline; true means it only adds a
    // label, arrow or dimension to it. DrawObject skips this dispatch during previews and fast
    // redraws, where these kinds fall back to their plain outline.
    switch (object->kind) {
    case kKindRoof: DrawRoofPlan(dc, object); return false;
    case kKindPathway: DrawPathwayDimension(dc, object); return true;
    case kKindStaircase: DrawStaircase(dc, object); return false;
    case kKindDeck: DrawDeckLabel(dc, object); return true;
    case kKindLotSlope: DrawLotSlopeArrow(dc, object); return true;
    case kKindDimension104:
    case 106: DrawTwoPointDimension(dc, object); return false;
    case kKindDimension108: DrawLeader(dc, object); return false;
    case kKindStiffenerBeam: DrawBoxObject(dc, object); return false;
    case kKindPier: DrawPier(dc, object); return false;
    case kKindPostTensionStrand: DrawStrand(dc, object); return false;
    case kKindAirDuct: DrawDuct(dc, object); return false;
    case kKindSprinklerHead: DrawSprinkler(dc, object); return true;
    case kKindFoundationSlope: DrawSlopeArrow(dc, object); return false;
    case kKindLotSectionSlope: DrawLotSectionSlopeArrow(dc, object); return true;
    case kKindDimension137: DrawEdgeDimensions(dc, object); return false;
    case 141:
    case 142:
    case 143: DrawDimensionObject(dc, object); return false;
    // A thumbnail leaves the text out but still returns false, so no outline shows up in its
    // place.
    case kKindText:
        if (!gDrawingThumbnail) DrawRotatedText(dc, object);
        return false;
    case kKindText145:
        if (!gDrawingThumbnail) DrawMultiLineText(dc, object);
        return false;
    default:
        return true;
    }
}

// Linear objects whose edges carry length labels.
bool HasEdgeLabels(const DesignObject* object)
{
    switch (object->kind) {
    case kKindPropertyLine:
    case kKindFence:
    case kKindGroundFill:
    case kKindCadShape:
    case kKindRailing:
    case kKindDeck:
    case kKindFreehandRoof:
    case kKindPhotoImage:
        // A switch connector gets no labels even when its kind is in the list.
        return object->subkind != kSubkindSwitchConnector;
    default:
        return false;
    }
}

// The wall a wall outline object (kind 10 or 11, subkind 140) belongs to;
// null for any other object.
DesignObject* OutlineWall(const DesignObject* object)
{
    // Kind and subkind are checked before `image` is read, because only for these outlines is that
    // field taken as a pointer to the owning wall.
    if (object->subkind != kSubkindWallOutline
        || (object->kind != kKindClosedOutline && object->kind != kKindOpenOutline))
        return nullptr;
    DesignObject* wall = (DesignObject*)object->image;
    return wall && wall->kind == kKindWall ? wall : nullptr;
}

// The plain outline: a single contour edge by edge, or k contours of
// segmentCount / k points each, joined point to point by connectors. Walks
// stop at the end of the real list whatever the counts claim.
void DrawOutline(HDC dc, DesignObject* object, DrawMode mode, const DragRecord* preview)
{
    // An object without points draws nothing, and a contour count below 1 draws no edges either.
    ObjectSegment* first = object->firstSegment;
    if (!first) return;
    int contours = object->contourCount;
    if (contours == 1) {
        // Edges are numbered from 1, so 0 skips none. A kind-113 object leaves out its middle
        // edge: with 8 points, edge 4 (from the 4th point to the 5th) is missing, which leaves two
        // open runs of 4 points.
        int32_t skipped = object->kind == kKindInternal113 ? object->segmentCount / 2 : 0;
        int32_t edge = 1;
        ObjectSegment* last = first;
        for (ObjectSegment* s = first; s->next; s = s->next, edge++) {
            if (edge != skipped) DrawOutlineSegment(dc, object, s, s->next, mode, preview);
            last = s->next;
        }
        // The closing edge runs from the last point back to the first. A single point has none,
        // and kind 113 gets none even when marked closed, as that would join its two runs.
        if (object->closed && object->kind != kKindInternal113 && last != first)
            DrawOutlineSegment(dc, object, last, first, mode, preview);
    } else if (contours > 1) {
        // Integer division drops a remainder: 14 points in 3 contours give n = 4, and the last 2
        // points are not drawn. With n below 1 there is no row to build, and the division by n
        // further down would fail.
        int32_t n = object->segmentCount / contours;
        if (n < 1) return;
        std::vector<ObjectSegment*> points;
        // The product is taken in 64 bits so that large counts cannot overflow it. The test on `s`
        // ends the walk when the list is shorter than the counts say.
        for (ObjectSegment* s = first; s && (int64_t)points.size() < (int64_t)n * contours;
             s = s->next)
            points.push_back(s);
        // Only complete contours are drawn. If 10 points were found where n is 4, `whole` is 2 and
        // the last 2 points are ignored, so no row reads past the vector.
        int whole = (int)(points.size() / (size_t)n);
        for (int c = 0; c < whole; c++) {
            ObjectSegment** row = &points[(size_t)c * n];
            for (int32_t i = 0; i + 1 < n; i++)
                DrawOutlineSegment(dc, object, row[i], row[i + 1], mode, preview);
            if (object->closed && n > 1)
                DrawOutlineSegment(dc, object, row[n - 1], row[0], mode, preview);
            // The first contour has no predecessor. Each later one is joined to the one before it,
            // point i to point i, along the `extra` tangents that DrawCurvedSegment reads.
            if (c == 0) continue;
            ObjectSegment** before = row - n;
            for (int32_t i = 0; i < n; i++)
                DrawCurvedSegment(dc, object, before[i], row[i], mode, preview);
        }
    }
    // Elevation labels are drawn only for topography on the design's topography layer.
    if (object->kind == kKindTopography && gCurrentDesign->topoLayer
        && object->floor == gCurrentDesign->topoLayer) {
        // The labels are not part of the stroke run, so its pending lines are flushed before the
        // first one.
        FlushStrokeRun();
        int32_t index = 1;
        // Every second point is labelled, and the last one in any case: 5 points get labels at 2,
        // 4 and 5.
        for (ObjectSegment* s = first; s; s = s->next, index++)
            if (index % 2 == 0 || !s->next) DrawContourElevationLabel(dc, object, s);
    }
}

bool IsPassChildKind(int kind)
{
    // Children of these kinds are drawn only when they belong to the plan pass being shown;
    // DrawChildren leaves the test out for other kinds.
    return kind == kKindDoor || kind == kKindWindow || kind == kKindTubShowerSpa
        || kind == kKindWallHungComponent;
}

void DrawChildren(HDC dc, DesignObject* object, const RECT* clip, DrawMode mode,
                  const DragRecord* preview)
{
    int32_t pass = gCurrentDesign->settings->shownPlans;
    for (DesignObject* child = object->firstChild; child; child = child->next) {
        if (IsPassChildKind(child->kind)) {
            // A child outside the pass is skipped together with its own children, since the
            // recursion goes through DrawObject.
            if (IsObjectInPass(child, pass)) DrawObject(dc, child, clip, mode, preview);
            continue;
        }
        if (child->kind != kKindSkylight) {
            DrawObject(dc, child, clip, mode, preview);
            continue;
        }
        // The record tells whether the skylight is drawn as itself or through its pieces. Without
        // a record it is not drawn at all.
        const RoofOpeningType* record = (const RoofOpeningType*)child->kindData;
        if (!record) continue;
        if (record->style != kSkylightCustom) {
            DrawObject(dc, child, clip, mode, preview);
            continue;
        }
        // A moved or turned custom skylight previews its placed outline
        // pieces, which the transforms move only while they are selected.
        bool carry = (mode & (kDrawPreviewMove | kDrawPreviewRotate)) && IsAnySegmentSelected(child);
        // For a custom skylight the pieces of kind 61 are drawn instead of the skylight object.
        // `carry` is settled once before the loop, so the two selection calls around a piece are
        // either both made or both left out.
        for (DesignObject* piece = record->pieces; piece; piece = piece->next) {
            if (piece->kind != 61) continue;
            if (carry) SetObjectSelected(piece, 1, 0);
            DrawObject(dc, piece, clip, mode, preview);
            if (carry) SetObjectSelected(piece, 2, 0);
        }
    }
}

// An arrowhead of a stair line at the projected point `tip`, pointing
// back towards `from`.
void StairArrowAt(HDC dc, DesignObject* object, const float* tip, const float* from)
{
    // ProjectSegmentToView rewrites its arguments, so the points are copied first and the caller's
    // stay unprojected.
    float x1 = tip[0], y1 = tip[1], z1 = tip[2];
    float x2 = from[0], y2 = from[1], z2 = from[2];
    ProjectSegmentToView(&x1, &y1, &z1, &x2, &y2, &z2, gViewPerspective);
    DrawStairArrow(gRecordingMetafile ? gOutputDC : dc, object, x1, y1, x2, y2);
}

bool IsZero3(const float* v)
{
    // The comparison is exact: the smallest nonzero tangent makes the edge a sampled curve.
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
}

// The pieces of a sampled edge as lines; the last piece is kept for the
// arrowhead of a stair line.
struct EdgePieces {
    // Passed as the untyped context through SampleCubicEdge. The two points are overwritten by
    // each piece, so after sampling they hold the final one, whose direction is that of the
    // curve's end.
    HDC dc;
    float lastFrom[3];
    float lastTo[3];
};

void EdgePiece(const float* a, const float* b, void* context)
{
    EdgePieces* edge = (EdgePieces*)context;
    DrawClippedLine(edge->dc, a[0], a[1], a[2], b[0], b[1], b[2], 0);
    memcpy(edge->lastFrom, a, sizeof edge->lastFrom);
    memcpy(edge->lastTo, b, sizeof edge->lastTo);
}

int SettingsCurveSteps()
{
    // Without settings a curve is cut into 10 pieces.
    const DesignSettings* settings = CurrentDesignSettings();
    int steps = settings ? settings->curveSteps : 10;
    // A count from a damaged file would lose the edge (0) or never end.
    return steps < 1 ? 1 : steps;
}

}  // namespace

// Moves one point in place, so callers that must leave the design untouched pass a copy. Without a
// preview the point stays as it is, which lets DrawCurvedSegment call this unconditionally.
void ApplyDragPreview(ObjectSegment* segment, const DesignObject* object, DrawMode mode,
                      const DragRecord* preview)
{
    if (!preview || !segment || !object) return;
    // Text boxes and value dimensions follow a move or a resize, but not a handle drag or a
    // rotation.
    bool textKind = object->kind == kKindTextBox || object->kind == kKindValueDimension;
    // At most one transform is applied. If several bits are set, the order of the tests decides,
    // with move first.
    if (mode & kDrawPreviewMove) DragSegmentPoint(segment, mode, preview);
    else if (mode & kDrawPreviewResize) DragSegmentResize(segment, mode, preview);
    else if ((mode & kDrawPreviewHandle) && !textKind) DragHandleResize(segment, mode, preview);
    else if ((mode & kDrawPreviewRotate) && !textKind) DragSegmentRotate(segment, mode, preview);
}

// Splits the cubic between p0 and p1, with tangents t0 and t1, into straight pieces and hands each
// to `piece` in order from p0. The two points passed are locals, so a callback that needs them
// later has to copy them, as EdgePiece does.
void SampleCubicEdge(const float* p0, const float* t0, const float* p1, const float* t1,
                     int steps, CubicPiece piece, void* context)
{
    if (steps < 1) steps = 1;
    float c[3][4];
    // Each axis has a cubic of its own in the shared parameter t.
    for (int i = 0; i < 3; i++)
        ComputeCubicCoefficients(p0[i], t0[i], p1[i], t1[i], &c[i][0], &c[i][1], &c[i][2],
                                 &c[i][3]);
    float step = 1.0f / (float)steps;
    float previous[3] = { 0.0f, 0.0f, 0.0f };
    float t = 0.0f;
    // Adding the step up in floats can overshoot 1: ten times 0.1f gives slightly more than 1.0.
    // The limit of 1.01 still lets that end point through, so 10 steps give 11 points and 10
    // pieces. The bound on n ends the loop however t rounds.
    for (int n = 0; t <= 1.01f && n <= steps + 1; n++, t += step) {
        float t2 = t * t, t3 = t2 * t;
        float point[3];
        for (int i = 0; i < 3; i++)
            point[i] = EvaluateCubic(c[i][0], c[i][1], c[i][2], c[i][3], t, t2, t3);
        // The first point only starts the line; a piece needs a point before it.
        if (n > 0) piece(previous, point, context);
        memcpy(previous, point, sizeof point);
    }
}

bool IsObjectDrawnInMode(const DesignObject* object, DrawMode mode)
{
    if (!object) return false;
    // kDrawAll wins over kDrawSelectedOnly when both are set. With neither bit, nothing is drawn.
    if (mode & kDrawAll) return true;
    return (mode & kDrawSelectedOnly) && IsAnySegmentSelected(object);
}

// Sets up the context and pen, then tries the symbol drawers, the kind drawers and the outline in
// that order, and finally recurses into the children. The caller's drawing mode is put back before
// the children, as each of them sets its own.
void DrawObject(HDC dc, DesignObject* object, const RECT* clip, DrawMode mode,
                const DragRecord* preview)
{
    // This test comes before the depth count goes up. Past it there is a single way out, which
    // keeps the count balanced; a new early return further down would have to lower it too.
    if (!dc || !object || !gCurrentDesign || !gCurrentDesign->settings) return;
    gDrawObjectDepth++;
    int oldRop = 0;
    bool ropChanged = false;
    if (!gRecordingMetafile && !gFastRedraw) {
        oldRop = SetROP2(dc, R2_COPYPEN);
        ropChanged = true;
    }
    bool drawn = true;
    int viewMode = 0;
    // A fast redraw skips the mode test, so each shown object is drawn, and it leaves viewMode at
    // 0.
    if (!gFastRedraw) {
        drawn = IsObjectDrawnInMode(object, mode);
        SetBkMode(dc, TRANSPARENT);
        viewMode = CurrentViewMode();
    }
    // A hidden object is not drawn in any mode, but its children are still visited below.
    if (!object->shown) drawn = false;

    if (drawn) {
        // With this mode, drawing the same line twice restores what was there, which lets a
        // preview be erased by repeating it. On white the pen keeps its colour: (255,0,0) XOR
        // white is (0,255,255), and its inverse is red again.
        if (mode & kDrawXor) SetROP2(dc, R2_NOTXORPEN);
        HDC penDC = gRecordingMetafile && gOutputDC ? gOutputDC : dc;
        bool keptPen = false;
        HPEN pen = CreateObjectPen(penDC, object, mode, &keptPen);
        // An object drawn straight from the redraw loop leaves its kept pen
        // selected for the next one, which often shares it (the redraw puts
        // its first pen back when it ends); an object drawn inside another
        // puts the pen back for the rest of the other's drawing.
        const bool leavePen = keptPen && gDrawObjectDepth == 1;
        HGDIOBJ oldPen = nullptr;
        if (pen && !leavePen) oldPen = SelectObject(penDC, pen);
        else if (pen && GetCurrentObject(penDC, OBJ_PEN) != pen) SelectObject(penDC, pen);

        // This dispatch also runs during previews and fast redraws, unlike the kind drawers below.
        if (!DrawBySymbolDrawer(dc, object, viewMode)) {
            bool outline = true;
            // Outside a preview a wall draws nothing of its own here, though its children still
            // follow. During a drag its plain outline stands in for it.
            if (object->kind == kKindWall && !preview) {
                outline = false;
            } else if (object->kind == kKindCadShape && object->subkind >= kSubkindCadLineStyleFirst
                       && object->subkind <= kSubkindCadLineStyleLast) {
                // Line-style shapes have their own drawer, which receives the preview itself, so
                // they never reach the plain outline.
                DrawCadShape(dc, object, clip, mode, preview);
                if (!gFastRedraw && !gDragOutline) DrawEdgeDimensions(dc, object);
                outline = false;
            } else if (!gFastRedraw) {
                if (HasEdgeLabels(object) && !gDragOutline) DrawEdgeDimensions(dc, object);
                // With a preview or a drag outline the kind drawer is skipped and `outline` stays
                // true, so a staircase, for example, is dragged as its bare edges.
                if (!preview && !gDragOutline) outline = DrawByKindDrawer(dc, object);
            }
            if (outline) {
                DesignObject* wall = OutlineWall(object);
                // A wall outline gets its special drawing only in a full redraw of the plan view;
                // otherwise it is drawn edge by edge like other objects.
                if (wall && !gFastRedraw && viewMode == kViewPlan) {
                    DrawWallOutlineObject(dc, object, wall);
                } else {
                    // The edges are gathered in a stroke run. Code between begin and end must
                    // flush the run before it changes the pen or draws anything else, as
                    // DrawOutlineSegment does.
                    BeginStrokeRun(dc);
                    DrawOutline(dc, object, mode, preview);
                    EndStrokeRun();
                }
            }
        }

        // The old pen goes back before the delete, because GDI does not delete a pen that is still
        // selected.
        if (pen && !leavePen) {
            if (oldPen) SelectObject(penDC, oldPen);
            if (!keptPen) DeleteObject(pen);
        }
    }
    if (ropChanged) SetROP2(dc, oldRop);
    SetBkMode(dc, TRANSPARENT);

    // Outside the `drawn` block on purpose of the recursion: a child may be selected or shown when
    // its parent is not.
    DrawChildren(dc, object, clip, mode, preview);
    gDrawObjectDepth--;
}

void DrawOutlineSegment(HDC dc, DesignObject* object, const ObjectSegment* from,
                        const ObjectSegment* to, DrawMode mode, const DragRecord* preview)
{
    if (!from || !to || !object || !gCurrentDesign || !gCurrentDesign->settings) return;
    // A preview moves copies of the two points; a plain redraw reads them.
    ObjectSegment movedA, movedB;
    // The copies are made only for a preview, which spares a plain redraw two struct copies per
    // edge.
    if (preview) {
        movedA = *from;
        movedB = *to;
    }
    // The references bind to the copies before these are moved, so the code below sees the
    // previewed positions without choosing again.
    const ObjectSegment& a = preview ? movedA : *from;
    const ObjectSegment& b = preview ? movedB : *to;

    HPEN fencePen = nullptr;
    HGDIOBJ oldPen = nullptr;
    HDC penDC = gRecordingMetafile && gOutputDC ? gOutputDC : dc;
    // The segment an edge starts from decides its look: a fence edge leaving a segment of this
    // kind is drawn 3 wide. The run is flushed first so that earlier edges keep the thinner pen.
    if (object->kind == kKindFence && from->kind == kSegmentKind6 && penDC) {
        FlushStrokeRun();
        COLORREF color = ForegroundColour();
        // Black replaces the foreground colour in a recording that is not in colour and, on
        // screen, in XOR or highlight mode.
        if (gRecordingMetafile ? !gPrintInColor : (mode & (kDrawXor | kDrawHighlight)) != 0)
            color = RGB(0, 0, 0);
        fencePen = CreatePen(PS_SOLID, 3, color);
        if (fencePen) oldPen = SelectObject(penDC, fencePen);
    }

    if (preview) {
        ApplyDragPreview(&movedA, object, mode, preview);
        ApplyDragPreview(&movedB, object, mode, preview);
    }

    // An edge is straight when the tangent leaving its first point and the one entering its second
    // are both zero; one nonzero tangent is enough to sample it.
    if (IsZero3(a.outTangent) && IsZero3(b.inTangent)) {
        DrawClippedLine(dc, a.point[0], a.point[1], a.point[2], b.point[0], b.point[1],
                        b.point[2], 0);
        // Subkind 800 puts an arrowhead on straight edges, and 801 does so on sampled ones, where
        // the last piece gives the direction.
        if (object->subkind == 800) {
            FlushStrokeRun();
            StairArrowAt(dc, object, b.point, a.point);
        }
    } else {
        int steps = SettingsCurveSteps();
        // A fast redraw halves the count before zooming, and the limits come last: a setting of 10
        // becomes 5, is zoomed, and still ends up between 8 and 20.
        if (gFastRedraw) steps = steps / 2 < 1 ? 1 : steps / 2;
        steps = ZoomInt(steps);
        if (steps < 8) steps = 8;
        if (steps > 20) steps = 20;
        EdgePieces edge = { dc, {}, {} };
        SampleCubicEdge(a.point, a.outTangent, b.point, b.inTangent, steps, EdgePiece, &edge);
        if (object->subkind == 801) {
            FlushStrokeRun();
            StairArrowAt(dc, object, edge.lastTo, edge.lastFrom);
        }
    }

    // The wide edge has to leave the run while its pen is still selected, hence the flush before
    // the old pen returns.
    if (fencePen) {
        FlushStrokeRun();
        if (oldPen) SelectObject(penDC, oldPen);
        DeleteObject(fencePen);
    }
}

void KeepRedrawPens(HDC dc)
{
    // Starting with a release empties both tables, so pens of an earlier redraw cannot be handed
    // out on this context. If the next test then returns, nothing is kept and callers own their
    // pens.
    ReleaseRedrawPens();
    if (!gBatchPlanDrawing || !dc || gRecordingMetafile) return;
    // Metafiles record every pen as it is made and deleted; they keep that.
    const DWORD type = GetObjectType(dc);
    if (type != OBJ_MEMDC && type != OBJ_DC) return;
    gKeptPenDC = dc;
    // Taken before any kept pen is selected; this is what lets the release bring the context back
    // to its former state.
    gKeptPenOriginal = GetCurrentObject(dc, OBJ_PEN);
}

void ReleaseRedrawPens()
{
    // The last object drawn may have left a kept pen selected, so the original goes back before
    // the deletes. The context must therefore still exist when this runs.
    if (gKeptPenDC && gKeptPenOriginal) SelectObject(gKeptPenDC, gKeptPenOriginal);
    for (int i = 0; i < gKeptPenCount; i++) DeleteObject(gKeptPens[i].pen);
    // Zeroed counts and a null context make a second call in a row do nothing.
    gKeptPenCount = 0;
    for (int i = 0; i < gKeptBrushCount; i++) DeleteObject(gKeptBrushes[i].brush);
    gKeptBrushCount = 0;
    gKeptPenDC = nullptr;
    gKeptPenOriginal = nullptr;
}

bool HasRedrawPens()
{
    return gKeptPenDC != nullptr;
}

PlanBrush::PlanBrush(HDC dc, COLORREF colour) : dc_(dc)
{
    // The same conditions as for the pens: a brush is shared only on the redraw's own context and
    // outside a recording.
    if (gKeptPenDC && dc == gKeptPenDC && !gRecordingMetafile) {
        for (int i = 0; i < gKeptBrushCount; i++) {
            if (gKeptBrushes[i].colour == colour) {
                brush_ = gKeptBrushes[i].brush;
                kept_ = true;
                return;
            }
        }
        brush_ = CreateSolidBrush(colour);
        // When the table is full, the brush is not marked as kept, so the destructor deletes it.
        if (brush_ && gKeptBrushCount < kKeptBrushes) {
            gKeptBrushes[gKeptBrushCount++] = { colour, brush_ };
            kept_ = true;
        }
        return;
    }
    brush_ = CreateSolidBrush(colour);
}

PlanBrush::~PlanBrush()
{
    // The former brush is selected back first, so the brush is free of the context when it is
    // deleted. A kept one is left for ReleaseRedrawPens.
    if (old_) SelectObject(dc_, old_);
    if (brush_ && !kept_) DeleteObject(brush_);
}

void PlanBrush::Select()
{
    // A second call does nothing, which stops `old_` from being overwritten with this object's own
    // brush.
    if (dc_ && brush_ && !old_) old_ = SelectObject(dc_, brush_);
}

// Draws a connector between two contours. It takes its tangents from `extra`, not from the in and
// out tangents of the contour edges, and is a straight line when both are zero.
void DrawCurvedSegment(HDC dc, DesignObject* object, const ObjectSegment* from,
                       const ObjectSegment* to, DrawMode mode, const DragRecord* preview)
{
    if (!from || !to || !object || !gCurrentDesign) return;
    ObjectSegment a = *from, b = *to;
    ApplyDragPreview(&a, object, mode, preview);
    ApplyDragPreview(&b, object, mode, preview);
    if (IsZero3(a.extra) && IsZero3(b.extra)) {
        DrawClippedLine(dc, a.point[0], a.point[1], a.point[2], b.point[0], b.point[1],
                        b.point[2], 0);
        return;
    }
    // The count is neither zoomed nor held between 8 and 20 here, so a fast redraw can go down to
    // a single piece.
    int steps = SettingsCurveSteps();
    if (gFastRedraw) steps = steps / 2 < 1 ? 1 : steps / 2;
    EdgePieces edge = { dc, {}, {} };
    SampleCubicEdge(a.point, a.extra, b.point, b.extra, steps, EdgePiece, &edge);
}

// ---- small drawers of the dispatch ---------------------------------------------------------

void DrawDeckLabel(HDC dc, DesignObject* deck)
{
    if (!dc || !deck) return;
    // The label sits at the centre of the world box in plan coordinates x and z: a box from 0 to
    // 10 puts it at 5.
    float x = (deck->worldBox[kWorldMinX] + deck->worldBox[kWorldMaxX]) / 2.0f;
    float z = (deck->worldBox[kWorldMinZ] + deck->worldBox[kWorldMaxZ]) / 2.0f;
    DrawPlanLabel(dc, TranslateText("DECK"), x, z, 0.0f);
}

void DrawPathwayDimension(HDC dc, DesignObject* pathway)
{
    if (!dc || !pathway || !gCurrentDesign || !gCurrentDesign->settings) return;
    if (!gCurrentDesign->settings->autoDimensions) return;
    // For a pathway, kindData is another object, and the dimension spans the first and last points
    // of its list.
    const DesignObject* piece = (const DesignObject*)pathway->kindData;
    if (!piece || !piece->firstSegment) return;
    const ObjectSegment* first = piece->firstSegment;
    const ObjectSegment* last = first;
    while (last->next) last = last->next;
    DrawDimensionLine(dc, first->point[0], first->point[2], last->point[0], last->point[2],
                      first->point[0], first->point[2], last->point[0], last->point[2], 1, 0.0f,
                      0, 0, 0.0f, 0, nullptr);
}

void DrawSprinkler(HDC dc, DesignObject* sprinkler)
{
    if (!dc || !sprinkler || !gCurrentDesign || !gCurrentDesign->settings) return;
    const ObjectSegment* first = sprinkler->firstSegment;
    if (!first) return;
    const ObjectSegment* last = first;
    while (last->next) last = last->next;
    // The setting governs only the dimension line; the angle label below is drawn either way.
    if (gCurrentDesign->settings->autoDimensions)
        DrawDimensionLine(dc, first->point[0], first->point[2], last->point[0], last->point[2],
                          first->point[0], first->point[2], last->point[0], last->point[2], 1,
                          0.0f, 0, 0, 0.0f, 0, TranslateText(" R"));
    char angle[kLengthTextSize];
    FormatAngle(sprinkler->rotation, angle, sizeof angle);
    char label[2 * kLengthTextSize + 64];
    snprintf(label, sizeof label, "%s%s", angle, TranslateText(" Sprinkler"));
    // The label is placed 15 units less in z than the last point, clear of the end of the line.
    DrawPlanLabel(dc, label, last->point[0], last->point[2] - 15.0f, 0.0f);
}

void DrawWallHungDimension(HDC dc, DesignObject* fixture)
{
    if (!dc || !fixture || !gCurrentDesign || !gCurrentDesign->settings) return;
    const DesignObject* wall = fixture->owner;
    const DoorWindowType* record = (const DoorWindowType*)fixture->kindData;
    // The dimension needs the owning wall and both segments that carry the fixture; if one is
    // missing, nothing is drawn.
    if (!wall || wall->kind != kKindWall || !record || !record->startSegment
        || !record->endSegment)
        return;
    const float* w1 = record->startSegment->point;
    const float* w2 = record->endSegment->point;
    float length = 0.0f;
    // The first point lies centreOffset along the wall line from its start. The second lies
    // `height` away from it at a right angle, on the side chosen by `flipped`.
    float a = DistanceAndAngle(w1[0], w1[2], w2[0], w2[2], &length);
    float dx = 0.0f, dz = 0.0f;
    PolarOffset(a, record->centreOffset, &dx, &dz);
    float px = w1[0] + dx, pz = w1[2] + dz;
    const float kHalfPi = 1.5707964f;
    float d = record->flipped ? a + kHalfPi : a - kHalfPi;
    PolarOffset(d, record->height, &dx, &dz);
    float qx = px + dx, qz = pz + dz;
    // With the offset flag set, only the first point moves, by half the wall's line width towards
    // the second. The measure then starts at the wall's face: a height of 20 and a width of 6 give
    // 17.
    if (fixture->firstSegment && fixture->firstSegment->offsetFlag != 0) {
        float half = DesignToPageLength(wall->lineWidth, gCurrentDesign->settings, 0) / 2.0f;
        PolarOffset(d, half, &dx, &dz);
        px += dx;
        pz += dz;
    }
    DrawDimensionLineAlt(dc, px, pz, qx, qz, px, pz, qx, qz, 1, 0.0f, 0, 0, 0.0f, 0, nullptr);
}
