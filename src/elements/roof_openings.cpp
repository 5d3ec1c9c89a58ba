// Skylights and dormer cut-outs on roofs: the plan-region tests that decide
// whether an attachment lies wholly on a face of its roof and clear of the
// other skylights, the fitting of its heights onto the face, the refit of
// every attachment after a roof rebuild, and the pieces a skylight shows in
// 3D (outline copies; a custom skylight's placed component pieces).
#include "elements/elements.h"
#include "model/document.h"
#include "model/kind_records.h"
#include "model/model.h"
#include "model/records.h"
#include "model/settings.h"
#include "scene/scene.h"
#include "ui/ui.h"
#include "openings/openings.h"
#include "plan/plan.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Generated outline copies get this kind, and their subkind holds the level, 1 for the upper copy
// and 0 for the lower one.
const int16_t kOutlineCopy = 900;
// Nothing here assigns these three kinds. A placed piece is recognised by the kind it carries once
// PlaceSource has made it from its component source, so a source of another kind would be placed
// but not fitted or counted in the skylight's region.
const int16_t kPlacedOutline = 61;
const int16_t kPlacedFrame = 19;
const int16_t kPlacedGlass = 128;
// The heights of the outline copies above (level 1) and below (level 0)
// the skylight's points, and a custom skylight's lower copy below its
// placed piece.
const float kUpperCopyRise = 16.0f;
// Heights are stored so that a smaller y is higher up: the upper copy is made by subtracting its
// rise and the lower one by adding its drop.
const float kLowerCopyDrop = 2.0f;
const float kLowerPieceCopyDrop = 12.0f;
// Frames and glass sit 6 below the outline on the face.
const float kFrameDrop = 6.0f;
// GDI keeps region coordinates within 27 bits; a point beyond that comes
// from a damaged file and makes no region.
const float kMostRegionCoordinate = 67108864.0f;

bool IsRoofAttachment(const DesignObject* object)
{
    return object && (object->kind == kKindSkylight || object->kind == kKindDormerCutOut);
}

// The attachment must not be null, but its record may be. A dormer cut-out gives false through the
// record's own kind.
bool IsCustomSkylight(const DesignObject* attachment)
{
    const RoofOpeningType* record = (const RoofOpeningType*)attachment->kindData;
    return record && record->kind == kKindSkylight && record->style == kSkylightCustom;
}

// The first generated piece of a roof: a plane's first face piece, a
// freehand roof's surface.
DesignObject* FirstRoofPiece(const DesignObject* roof)
{
    // Only this roof kind keeps its generated pieces behind kindData; any other kind is read
    // through firstPart. The result is null when nothing has been generated yet.
    if (roof->kind == kKindRoof) return (DesignObject*)roof->kindData;
    return roof->firstPart;
}

// A coordinate of a region: plus 0.5, truncated toward zero.
bool RegionCoordinate(float v, LONG* out)
{
    // The range test comes before the cast because converting a non-finite or far too large float
    // to LONG is undefined. With the truncation below, 3.7 becomes 4 and -3.7 becomes -3. On
    // failure the output is left untouched.
    if (!std::isfinite(v) || std::fabs(v) > kMostRegionCoordinate) return false;
    *out = (LONG)(v + 0.5f);
    return true;
}

// The plan points of an object as region points; false when one cannot
// be one.
bool CollectRegionPoints(const DesignObject* object, std::vector<POINT>* points)
{
    // Points are appended without clearing the vector, which lets OutlinePiecesRegion gather
    // several pieces in one array. After a false return the vector may hold part of an object and
    // has to be discarded. Coordinates 0 and 2 are the plan; 1 is the height.
    for (const ObjectSegment* s = object->firstSegment; s; s = s->next) {
        POINT p;
        if (!RegionCoordinate(s->point[0], &p.x) || !RegionCoordinate(s->point[2], &p.y))
            return false;
        points->push_back(p);
    }
    return true;
}

// Region A overlaps B when A less B differs from A.
bool RegionOverlaps(HRGN a, HRGN b)
{
    // CombineRgn needs a region that already exists as its target, hence the empty one made first.
    HRGN rest = CreateRectRgn(0, 0, 0, 0);
    if (!rest) return false;
    // If A spans 0 to 10 and B spans 10 to 20, A less B is still A, so neighbours that share an
    // edge do not overlap. With B from 9 the rest shrinks to 0 to 9 and they do. A failed
    // combination counts as no overlap.
    const bool overlaps = CombineRgn(rest, a, b, RGN_DIFF) != ERROR && !EqualRgn(rest, a);
    DeleteObject(rest);
    return overlaps;
}

// The attachment's own region: a custom skylight's placed outline pieces,
// else its points.
HRGN AttachmentRegion(const DesignObject* attachment)
{
    // The caller owns the region and must delete it; it may be null. A custom skylight's own
    // points are only the rectangle around its pieces after a rebuild, so testing them would claim
    // corners that the component leaves open.
    if (IsCustomSkylight(attachment))
        return OutlinePiecesRegion(((const RoofOpeningType*)attachment->kindData)->pieces);
    return ObjectOutlineRegion(attachment);
}

struct FaceHeights {
    RoofFacePlane plane;
    float thickness;

    // Solves the plane for the height at a plan position, so x and z must have their final values
    // before this is called.
    float At(float x, float z) const
    {
        return SolvePlaneForCoordinate(x, z, plane.a, plane.b, plane.c, plane.d);
    }
};

// The face must not be null. Its thickness is read from dims[3].
FaceHeights HeightsOf(const DesignObject* face)
{
    return { RoofFacePlaneOf(face), face->dims[3] };
}

// Every point of the object at the face's height less `offset`.
void FitPointsAt(DesignObject* object, const FaceHeights& f, float offset)
{
    // The height is overwritten from the plan position, not adjusted, so fitting the same object
    // again gives the same result. With the face at 100 and an offset of 10, the point goes to 90;
    // a larger offset puts it higher up.
    for (ObjectSegment* s = object->firstSegment; s; s = s->next)
        s->point[1] = f.At(s->point[0], s->point[2]) - offset;
}

// The heights of one generated piece of a skylight on the face, by its
// kind; false for a kind the table leaves alone.
bool FitGeneratedPiece(DesignObject* piece, const FaceHeights& f)
{
    // Each offset below starts from the thickness, which is the offset that the skylight's own
    // points get in FitOnFace.
    const float t = f.thickness;
    switch (piece->kind) {
    case kPlacedOutline:
        FitPointsAt(piece, f, t);
        return true;
    case kPlacedFrame:
        FitPointsAt(piece, f, t + kFrameDrop);
        return true;
    case kPlacedGlass: {
        FitPointsAt(piece, f, t + kFrameDrop);
        // The pane's two faces lie half its thickness above and below.
        const int32_t half = CountOutlinePoints(piece) / 2;
        const float h = piece->dims[3] / 2.0f;
        int32_t i = 0;
        for (ObjectSegment* s = piece->firstSegment; s; s = s->next, i++)
            s->point[1] += i < half ? -h : h;
        return true;
    }
    case kOutlineCopy:
        // With the face at 100 and thickness 10 the outline lies at 90, the upper copy at 74 and
        // the lower copy at 92. Any subkind other than 1 is fitted as the lower copy.
        FitPointsAt(piece, f, piece->subkind == 1 ? t + kUpperCopyRise : t - kLowerCopyDrop);
        return true;
    default:
        // False lets the callers skip the texture and bounds work for a piece whose points were
        // not touched.
        return false;
    }
}

void AppendGenerated(RoofOpeningType* record, DesignObject* piece)
{
    // The record's chain now owns the piece; it is freed with the rest of the list on the next
    // build or when the record's lists are freed.
    AppendToChain(&record->pieces, piece);
}

// The heights of the attachment on the face, and its boxes after them.
void FitOnFace(DesignObject* attachment, DesignObject* face, bool textures)
{
    RoofOpeningType* record = (RoofOpeningType*)attachment->kindData;
    const FaceHeights f = HeightsOf(face);
    // For a custom skylight only the generated pieces get new heights. Its own rectangle points
    // are left alone, and its boxes come from the placed outline pieces once those are fitted.
    if (IsCustomSkylight(attachment)) {
        for (DesignObject* piece = record->pieces; piece; piece = piece->next) {
            if (!FitGeneratedPiece(piece, f)) continue;
            // Texture coordinates are worked out after the new heights, since they are computed
            // from the piece as it now lies.
            if (textures && (piece->kind == kPlacedFrame || piece->kind == kPlacedGlass))
                ComputePlanarTextureCoords(piece);
            UpdateObjectBounds(piece);
        }
        RoofOpeningExtent(attachment, attachment->viewBox, attachment->worldBox);
        return;
    }
    FitPointsAt(attachment, f, f.thickness);
    if (attachment->kind == kKindSkylight) {
        for (DesignObject* piece = record->pieces; piece; piece = piece->next) {
            // A standard skylight's list is fitted for its outline copies only; a dormer cut-out
            // skips this loop altogether.
            if (piece->kind != kOutlineCopy) continue;
            FitGeneratedPiece(piece, f);
            UpdateObjectBounds(piece);
        }
    }
    // Measuring widens the box it is given, so both boxes are emptied first; otherwise the old
    // extent would remain in them.
    SetEmptyViewBox(attachment->viewBox);
    SetEmptyBox3D(attachment->worldBox);
    MeasureObjectView(attachment, 0, attachment->viewBox, 1, 0);
    MeasureObject3D(attachment, 0, attachment->worldBox, 1);
}

// The design's view kind, plan while a skylight's pieces are placed.
struct PlanViewKind {
    DesignSettings* settings;
    int16_t saved;
    // The old view kind is put back when the object goes out of scope, whichever way the block is
    // left. The settings must not be null and must outlive the object.
    explicit PlanViewKind(DesignSettings* s) : settings(s), saved(s->viewKind)
    {
        settings->viewKind = 2;
    }
    ~PlanViewKind() { settings->viewKind = saved; }
};

// Marks every point of the piece selected or not. The placement selects
// its pieces by their points, not through the plan window's selection: the
// exchange reader places skylights before any plan window exists.
void SelectPoints(DesignObject* piece, uint8_t selected)
{
    for (ObjectSegment* s = piece->firstSegment; s; s = s->next) s->selected = selected;
}

// Scale factors, the shift applied after scaling, the centre of the turn, and the turn itself in
// radians.
struct Placement {
    float sx, sz, dx, dz, x, z, turn;
};

// A copy of a component source laid out in the plan: flattened, scaled
// about the origin, moved and turned about the skylight's centre.
DesignObject* PlaceSource(DesignObject* source, const Placement& p, DesignSettings* settings,
                          FloorLayer* floor, bool band)
{
    // Works on a duplicate so that the source stays unscaled and can serve the next build. The
    // caller owns the result, which is null when the copy or the band cannot be made.
    DesignObject* copy = DuplicateObject(source, nullptr, nullptr, nullptr, 0, kDuplicateCopy);
    if (!copy) return nullptr;
    copy->prev = copy->next = nullptr;
    FlattenWithShapeSteps(settings, copy);
    if (band) {
        // A frame profile becomes a band as wide as its line.
        const int32_t alignment = copy->alignment;
        // The offset paths are built with alignment 0, and the alignment that the copy had goes
        // back onto the result.
        copy->alignment = 0;
        copy = CreateAlignedOffsetPaths(copy, PageToDesignLength(copy->lineWidth, settings, 0), 0);
        if (!copy) return nullptr;
        copy->alignment = alignment;
    }
    // The resize acts on selected points only, so all of them are marked for the call and cleared
    // straight after it.
    SelectPoints(copy, 1);
    TransformRecord scale = {};
    scale.scale[0] = p.sx;
    // The height factor is 1, so scaling changes the plan only.
    scale.scale[1] = 1.0f;
    scale.scale[2] = p.sz;
    ResizeSelectedSegments(copy, &scale);
    SelectPoints(copy, 0);
    for (ObjectSegment* s = copy->firstSegment; s; s = s->next) {
        // The shift must come before the turn: the turn is about the skylight's centre, and the
        // piece is around that centre only after it has been moved there.
        s->point[0] += p.dx;
        s->point[2] += p.dz;
        if (p.turn != 0.0f) RotatePointAbout(&s->point[0], &s->point[2], p.x, p.z, p.turn);
    }
    // The boxes are emptied so that nothing of the extent before scaling and moving is left in
    // them.
    SetEmptyViewBox(copy->viewBox);
    SetEmptyBox3D(copy->worldBox);
    UpdateObjectBounds(copy);
    // On the skylight's floor, in no list of it.
    copy->floor = floor;
    return copy;
}

// One finish on both sides of every point of a piece.
void SetPieceFinish(DesignObject* piece, int32_t material, const int16_t* colour,
                    const int16_t* scales)
{
    // The caller must pass three colour values and at least two scales.
    for (ObjectSegment* s = piece->firstSegment; s; s = s->next) {
        s->materialA = s->materialB = material;
        for (int i = 0; i < 2; i++) s->percentA[i] = s->percentB[i] = scales[i];
        for (int i = 0; i < 3; i++) s->colorA[i] = s->colorB[i] = colour[i];
    }
}

// Frames and glass take the skylight's material, its fill colour and its
// last scale pair on both sides.
void ApplyFrameFinish(DesignObject* piece, const DesignObject* skylight)
{
    int16_t colour[3];
    for (int i = 0; i < 3; i++) colour[i] = (int16_t)skylight->fillColor[i];
    // Passes a pointer to entry 8, so entries 8 and 9 are read as the pair of scales.
    SetPieceFinish(piece, skylight->material, colour, &skylight->percent[8]);
}

}  // namespace

void AppendToChain(DesignObject** head, DesignObject* object)
{
    // Walks to the end, so the chain keeps the order in which objects were added. Both links of
    // the object are overwritten: it must not be in any chain at the time, or its old neighbours
    // would still point at it.
    DesignObject* last = *head;
    while (last && last->next) last = last->next;
    object->prev = last;
    object->next = nullptr;
    if (last) last->next = object;
    else *head = object;
}

bool RegionLiesWithin(HRGN a, HRGN b)
{
    if (!a || !b) return false;
    HRGN joined = CreateRectRgn(0, 0, 0, 0);
    if (!joined) return false;
    // A lies within B when joining the two adds nothing to B. With B from 0 to 100, A from 20 to
    // 100 passes, while A from 20 to 120 makes the union larger and fails. An empty A adds nothing
    // and so passes.
    const bool within = CombineRgn(joined, a, b, RGN_OR) != ERROR && EqualRgn(joined, b);
    DeleteObject(joined);
    return within;
}

void AttachToRoof(DesignObject* attachment, DesignObject* roof)
{
    if (!attachment || !roof) return;
    // The child link and the owner are set together: the roof's loops find attachments through the
    // chain, and RefitCustomSkylight ignores a skylight that has no owner.
    AppendToChain(&roof->firstChild, attachment);
    attachment->owner = roof;
}

HRGN PointsOutlineRegion(const POINT* points, int32_t count)
{
    if (!points || count < 1) return nullptr;
    // GDI keeps its own copy of the shape, so the point array may go away afterwards. The caller
    // deletes the region.
    return CreatePolygonRgn(points, count, WINDING);
}

HRGN ObjectOutlineRegion(const DesignObject* object)
{
    if (!object) return nullptr;
    std::vector<POINT> points;
    // One point that cannot be a region coordinate rejects the whole outline, rather than testing
    // a shape with a corner missing.
    if (!CollectRegionPoints(object, &points) || points.empty()) return nullptr;
    return PointsOutlineRegion(points.data(), (int32_t)points.size());
}

HRGN OutlinePiecesRegion(const DesignObject* firstPiece)
{
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const DesignObject* piece = firstPiece; piece; piece = piece->next) {
        if (piece->kind != kPlacedOutline) continue;
        const size_t before = points.size();
        if (!CollectRegionPoints(piece, &points)) return nullptr;
        // The counts must match the joined point array. Pieces of 4 and 6 points give 10 points
        // and the counts 4 and 6; a piece without points adds nothing to either.
        if (points.size() > before) counts.push_back((INT)(points.size() - before));
    }
    if (counts.empty()) return nullptr;
    return CreatePolyPolygonRgn(points.data(), counts.data(), (int)counts.size(), WINDING);
}

bool OverlapsRoofSkylight(DesignObject* roof, HRGN region, uint8_t ignoreOwn, int32_t identifier)
{
    if (!roof || !region) return false;
    for (DesignObject* child = roof->firstChild; child; child = child->next) {
        if (child->kind != kKindSkylight || !child->kindData) continue;
        // The skylight is left out by identifier, not by pointer. When ignoreOwn is 0 the
        // identifier is not looked at and every skylight of the roof counts.
        if (ignoreOwn && child->identifier == identifier) continue;
        HRGN other = AttachmentRegion(child);
        // A skylight that yields no region cannot be tested and is treated as not being in the
        // way. Dormer cut-outs are passed over above, so a skylight may share space with one.
        if (!other) continue;
        const bool overlaps = RegionOverlaps(region, other);
        DeleteObject(other);
        if (overlaps) return true;
    }
    return false;
}

bool FindOtherRoofSurface(DesignObject* roof, DesignObject* attachment, DesignObject** face)
{
    if (!roof || !attachment || roof->kind != kKindRoof || !attachment->kindData) return false;
    RoofOpeningType* record = (RoofOpeningType*)attachment->kindData;
    HRGN own = AttachmentRegion(attachment);
    if (!own) return false;
    DesignObject* found = nullptr;
    DesignObject* first = (DesignObject*)roof->kindData;
    for (DesignObject* piece = first; piece && !found; piece = piece->next) {
        // The side already recorded is skipped, because the caller comes here after that face has
        // failed. Among the others, the first in the chain that fits wins.
        if (piece->kind != kKindRoofPlaneA || piece->subkind == record->sideCode) continue;
        HRGN region = ObjectOutlineRegion(piece);
        if (!region) continue;
        if (RegionLiesWithin(own, region)
            && (attachment->kind != kKindSkylight
                || !OverlapsRoofSkylight(roof, own, 1, attachment->identifier)))
            found = piece;
        DeleteObject(region);
    }
    DeleteObject(own);
    if (!found) return false;
    // The recorded side changes only on success; after a false return the record and the caller's
    // face are as they were.
    record->sideCode = found->subkind;
    if (face) *face = found;
    return true;
}

// Returns 1 when the attachment was freed, after which the caller must not use it, and 0 in every
// other case, including input that was not fit to test.
int FitRoofAttachment(DesignObject* attachment, DesignObject* roof)
{
    if (!attachment || !roof || !IsRoofAttachment(attachment) || !attachment->kindData) return 0;
    if (!FirstRoofPiece(roof) || !CurrentDesignSettings()) return 0;
    const bool plane = roof->kind == kKindRoof;
    // A plane roof is tested against the face found for the attachment. A freehand roof is tested
    // against its own outline but takes its heights from its first generated piece.
    DesignObject* face = plane ? FindRoofOpeningCut(attachment, roof) : FirstRoofPiece(roof);
    HRGN roofRegion = plane ? ObjectOutlineRegion(face) : ObjectOutlineRegion(roof);
    HRGN own = AttachmentRegion(attachment);
    if (!roofRegion || !own) {
        // Without a face for the recorded side (or an outline to test) the
        // attachment stays as it is.
        if (roofRegion) DeleteObject(roofRegion);
        if (own) DeleteObject(own);
        return 0;
    }
    bool misfit = !RegionLiesWithin(own, roofRegion);
    // The overlap test is needed only if the outline lies on the face, and only for skylights. The
    // skylight itself is still among the roof's children, so it is left out by its identifier.
    if (!misfit && attachment->kind == kKindSkylight)
        misfit = OverlapsRoofSkylight(roof, own, 1, attachment->identifier);
    DeleteObject(roofRegion);
    DeleteObject(own);
    if (misfit) {
        DesignObject* other = nullptr;
        // Only a plane roof has other faces to try; on a freehand roof a misfit removes the
        // attachment at once.
        if (plane && FindOtherRoofSurface(roof, attachment, &other)) {
            face = other;
        } else {
            FreeDesignObject(attachment);
            return 1;
        }
    }
    if (face) FitOnFace(attachment, face, true);
    return 0;
}

void ValidateRoofAttachments(DesignObject* roof)
{
    if (!roof) return;
    int removed = 0;
    DesignObject* next = nullptr;
    for (DesignObject* child = roof->firstChild; child; child = next) {
        // The next child is read first because the fit may free the current one.
        next = child->next;
        if (IsRoofAttachment(child)) removed += FitRoofAttachment(child, roof);
    }
    // With nothing removed, the roof keeps its boxes and no message appears. Otherwise there is
    // one message, however many attachments went.
    if (removed < 1) return;
    float view[4], world[6];
    SetEmptyViewBox(view);
    SetEmptyBox3D(world);
    // The roof is measured again because an attachment that went may have counted in its extent.
    // The results go through local boxes and replace the roof's boxes only when complete.
    MeasureObjectView(roof, 0, view, 0, 0);
    MeasureObject3D(roof, 0, world, 0);
    memcpy(roof->viewBox, view, sizeof view);
    memcpy(roof->worldBox, world, sizeof world);
    const DesignSettings* settings = CurrentDesignSettings();
    if (settings && settings->CrosshairCursor) SetCursorShown(true);
    // The system's own wording, spelling included.
    ShowMessageBox(TranslateText("The roof is either not large enough to hold one or more of "
                                 "the attachments or at least one attachment was moved outisde "
                                 "of the roof reigon."),
                   gCaption, MB_TASKMODAL | MB_ICONINFORMATION);
}

// Fits the generated pieces alone, without any region test. The skylight's points and boxes, and
// the texture coordinates, stay as they are, so a caller that needs new boxes must measure them
// afterwards, as RebuildSkylight does.
void FitRoofOpeningPieces(DesignObject* skylight, DesignObject* face)
{
    if (!skylight || !face || !skylight->kindData) return;
    const FaceHeights f = HeightsOf(face);
    for (DesignObject* piece = ((RoofOpeningType*)skylight->kindData)->pieces; piece;
         piece = piece->next)
        if (FitGeneratedPiece(piece, f)) UpdateObjectBounds(piece);
}

void FitPointsToRoofSurface(DesignObject* object, DesignObject* face)
{
    if (!object || !face) return;
    // An object is left unchanged when the face is of any other kind.
    if (face->kind != kKindRoofPlaneA && face->kind != kKindInternal59) return;
    const FaceHeights f = HeightsOf(face);
    FitPointsAt(object, f, f.thickness);
    UpdateObjectBounds(object);
}

void AddRoofOpeningOutline(DesignObject* opening, uint8_t level)
{
    if (!opening || !opening->kindData || !CurrentDesignSettings()) return;
    static const uint16_t kNone[3] = { 0xFFFF, 0xFFFF, 0xFFFF };
    DesignObject* copy = CreateDesignObject(kOutlineCopy, 1, 1, kNone, kNone, 1.0f, 6, 0, nullptr,
                                            nullptr, nullptr, nullptr, opening->floor, nullptr);
    if (!copy) return;
    copy->subkind = level;
    // The copy starts from the heights that the points have now, so the points must be on the face
    // first. A point at 90 gives 74 for level 1 and 92 for level 0, the same heights that
    // FitGeneratedPiece sets later.
    const float dy = level == 1 ? -kUpperCopyRise : kLowerCopyDrop;
    for (ObjectSegment* s = opening->firstSegment; s; s = s->next) {
        ObjectSegment* p = NewObjectSegment(1, 0, 0, 0, 0, 0, s->point[0], s->point[1] + dy,
                                            s->point[2], 0, 0, 0, 0, 0, 0, copy);
        if (p) AppendSegment(p, copy);
    }
    UpdateObjectBounds(copy);
    AppendGenerated((RoofOpeningType*)opening->kindData, copy);
}

void AddRoofOpeningPieceOutline(DesignObject* opening, DesignObject* piece, uint8_t level)
{
    if (!opening || !piece || !opening->kindData) return;
    DesignObject* copy = DuplicateObject(piece, nullptr, nullptr, nullptr, 0, kDuplicateCopy);
    if (!copy) return;
    // The placed piece is already in the record's chain, so the duplicate must not keep links to
    // that piece's neighbours.
    copy->prev = copy->next = nullptr;
    // The new kind keeps the copy out of the skylight's region and extent, which count placed
    // outline pieces only.
    copy->kind = kOutlineCopy;
    copy->subkind = level;
    copy->floor = opening->floor;
    copy->closed = 1;
    // Level 1 starts at the height of the piece itself. Both heights are provisional: a later fit
    // onto a face replaces them with the offsets of FitGeneratedPiece.
    if (level == 0) {
        for (ObjectSegment* s = copy->firstSegment; s; s = s->next)
            s->point[1] += kLowerPieceCopyDrop;
        UpdateObjectBounds(copy);
    }
    AppendGenerated((RoofOpeningType*)opening->kindData, copy);
}

void BuildRoofOpeningPieces(DesignObject* opening, float centreX, float centreZ, float angle)
{
    if (!opening || !opening->kindData) return;
    DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return;
    RoofOpeningType* record = (RoofOpeningType*)opening->kindData;
    float w0 = 0.0f, d0 = 0.0f, box[6];
    MeasureChildObjectsExtent(record, &w0, &d0, box);
    // Tested before the old pieces are freed, so a component without a size leaves them in place.
    // Written as a negation so that a NaN is refused too, and it also guards the divisions below.
    if (!(w0 > 0.0f) || !(d0 > 0.0f)) return;
    FreeDetachedList(record->pieces);
    record->pieces = nullptr;

    Placement p;
    p.sx = record->width / w0;
    p.sz = record->length / d0;
    // The shift brings the centre of the scaled component onto the skylight's centre. A component
    // from 0 to 20 with a record width of 40 has scale 2; for centre 100 the shift is 100 - 2 * 20
    // / 2 = 80, so it spans 80 to 120.
    p.dx = centreX - p.sx * (box[kWorldMinX] + box[kWorldMaxX]) / 2.0f;
    p.dz = centreZ - p.sz * (box[kWorldMinZ] + box[kWorldMaxZ]) / 2.0f;
    p.x = centreX;
    p.z = centreZ;
    // An angle of 90 means no turn; 180 turns by a quarter and 0 by a quarter the other way.
    p.turn = (angle - 90.0f) * 3.14159265f / 180.0f;

    // Scaling, turning and mirroring work in the plan whatever view the
    // design was left in.
    PlanViewKind plan(settings);
    for (DesignObject* source = record->outlineSources; source; source = source->next) {
        DesignObject* placed = PlaceSource(source, p, settings, opening->floor, false);
        if (!placed) continue;
        // The placed piece goes into the chain before its two copies, and the copies are
        // duplicated from it after scaling and turning, so they match it in the plan.
        AppendGenerated(record, placed);
        AddRoofOpeningPieceOutline(opening, placed, 1);
        AddRoofOpeningPieceOutline(opening, placed, 0);
    }
    for (DesignObject* source = record->frameSources; source; source = source->next) {
        DesignObject* placed = PlaceSource(source, p, settings, opening->floor, true);
        if (!placed) continue;
        ApplyFrameFinish(placed, opening);
        AppendGenerated(record, placed);
    }
    for (DesignObject* source = record->glassSources; source; source = source->next) {
        DesignObject* placed = PlaceSource(source, p, settings, opening->floor, false);
        if (!placed) continue;
        const int32_t half = CountOutlinePoints(placed) / 2;
        int32_t i = 0;
        // The second half of the points is moved by the full thickness, which makes the two faces
        // of the pane. FitGeneratedPiece later spreads them half the thickness to each side, so
        // the gap is the same.
        for (ObjectSegment* s = placed->firstSegment; s; s = s->next, i++)
            if (i >= half) s->point[1] += placed->dims[3];
        ApplyFrameFinish(placed, opening);
        AppendGenerated(record, placed);
    }
    // The centre is a global and must be set before the mirror calls. Mirroring comes last, over
    // the whole list, so that outlines, copies, frames and glass flip together after the turn.
    gMirrorCentre[0] = centreX;
    gMirrorCentre[1] = centreZ;
    if (record->mirrorX) ApplyKindOpToList(record->pieces, 1);
    if (record->mirrorZ) ApplyKindOpToList(record->pieces, 0);
}

void RoofOpeningExtent(DesignObject* opening, float* viewBox, float* worldBox)
{
    if (!opening || !opening->kindData || !viewBox || !worldBox) return;
    // Collected in local boxes and copied at the end, so the caller may pass the opening's own
    // boxes. With no placed outline piece the result is an empty box, whose minimum exceeds its
    // maximum; callers have to test for that.
    float view[4], world[6];
    SetEmptyViewBox(view);
    SetEmptyBox3D(world);
    const RoofOpeningType* record = (const RoofOpeningType*)opening->kindData;
    for (DesignObject* piece = record->pieces; piece; piece = piece->next) {
        if (piece->kind != kPlacedOutline) continue;
        MeasureObjectView(piece, 0, view, 0, 0);
        MeasureObject3D(piece, 0, world, 0);
    }
    memcpy(viewBox, view, sizeof view);
    memcpy(worldBox, world, sizeof world);
}

void SetRoofOpeningRectPoints(DesignObject* object, const float* worldBox)
{
    if (!object || !worldBox) return;
    FreeSegmentList(object);
    // The corners go round the rectangle in order, so the outline does not cross itself. The
    // points get height 0, since a custom skylight's fitted heights are in its pieces.
    const float corners[4][2] = { { worldBox[kWorldMinX], worldBox[kWorldMinZ] },
                                  { worldBox[kWorldMaxX], worldBox[kWorldMinZ] },
                                  { worldBox[kWorldMaxX], worldBox[kWorldMaxZ] },
                                  { worldBox[kWorldMinX], worldBox[kWorldMaxZ] } };
    for (const auto& corner : corners) {
        ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, corner[0], 0, corner[1], 0, 0, 0, 0,
                                            0, 0, object);
        if (s) AppendSegment(s, object);
    }
}

void FreeRoofOpeningSources(RoofOpeningType* record)
{
    if (!record) return;
    DesignObject** lists[] = { &record->pieces,       &record->outlineSources,
                               &record->frameSources, &record->glassSources,
                               &record->panelSources, &record->extraSources };
    for (DesignObject** list : lists) {
        // Each head is cleared after its list is freed, so calling this again is harmless. The
        // record itself is not freed.
        FreeDetachedList(*list);
        *list = nullptr;
    }
}

void SetSkylightFrameFinish(DesignObject* skylight, int32_t material, const int16_t* colour,
                            const int16_t* scales)
{
    if (!skylight || !skylight->kindData || !colour || !scales) return;
    for (DesignObject* piece = ((RoofOpeningType*)skylight->kindData)->pieces; piece;
         piece = piece->next)
        if (piece->kind == kPlacedFrame || piece->kind == kPlacedGlass)
            SetPieceFinish(piece, material, colour, scales);
}

// ---- outlines of the standard skylights -------------------------------------------

namespace {

const float kRadiansPerDegree = 3.14159265f / 180.0f;

// The width and length of an outline: the record's, else the defaults'.
void OutlineSize(const RoofOpeningType* record, float* width, float* length)
{
    *width = *length = 0.0f;
    if (record) {
        *width = record->width;
        *length = record->length;
        return;
    }
    // The record's sizes are used as they stand, while the defaults are converted first. Without
    // settings both sizes stay 0 and the outline shrinks to its centre.
    const DesignSettings* settings = CurrentDesignSettings();
    if (!settings) return;
    *width = DesignToPageLength(settings->skylightValues[0], settings, 0);
    *length = DesignToPageLength(settings->skylightValues[1], settings, 0);
}

// Points at the angles (degrees) on the circle of half the width.
SkylightOutline RoundOutline(const RoofOpeningType* record, float x, float z, int count,
                             float (*angleOf)(int))
{
    SkylightOutline outline = {};
    float width = 0.0f, length = 0.0f;
    // The length is read but not used: a round outline depends on the width alone.
    OutlineSize(record, &width, &length);
    for (int i = 0; i < count && i < kMostSkylightOutlinePoints; i++) {
        float du = 0.0f, dv = 0.0f;
        PolarOffset(angleOf(i) * kRadiansPerDegree, width / 2.0f, &du, &dv);
        outline.points[i][0] = x + du;
        outline.points[i][1] = z + dv;
        outline.count++;
    }
    return outline;
}

}  // namespace

SkylightOutline RectSkylightOutline(const RoofOpeningType* record, float x, float z)
{
    SkylightOutline outline = {};
    float w = 0.0f, l = 0.0f;
    OutlineSize(record, &w, &l);
    const float corners[4][2] = { { x - w / 2, z - l / 2 },
                                  { x + w / 2, z - l / 2 },
                                  { x + w / 2, z + l / 2 },
                                  { x - w / 2, z + l / 2 } };
    for (const auto& corner : corners) {
        outline.points[outline.count][0] = corner[0];
        outline.points[outline.count][1] = corner[1];
        outline.count++;
    }
    return outline;
}

SkylightOutline OctagonSkylightOutline(const RoofOpeningType* record, float x, float z)
{
    // The angles run 45, 90 and so on up to 360. The corners lie on the circle, so the width is
    // measured from corner to opposite corner, not between flat sides.
    return RoundOutline(record, x, z, 8, [](int i) { return 45.0f * (float)(i + 1); });
}

SkylightOutline CircleSkylightOutline(const RoofOpeningType* record, float x, float z)
{
    // From 180 degrees down in steps of 10; 0 is written 360.
    return RoundOutline(record, x, z, 36, [](int i) {
        // Point 0 is at 180 and point 17 at 10; point 18 would be 0 and becomes 360, point 19
        // becomes 350 and point 35 ends at 190.
        const float a = 180.0f - 10.0f * (float)i;
        return a > 0.0f ? a : a + 360.0f;
    });
}

SkylightOutline SkylightOutlineOfStyle(int16_t style, const RoofOpeningType* record, float x,
                                       float z)
{
    if (style == kSkylightOctagonal) return OctagonSkylightOutline(record, x, z);
    if (style == kSkylightCircular) return CircleSkylightOutline(record, x, z);
    // Every other style gets the rectangle.
    return RectSkylightOutline(record, x, z);
}

void AddSkylightOutlinePoints(DesignObject* skylight, DesignObject* roof, DesignObject* face,
                              const SkylightOutline& outline, float x, float z, float angle)
{
    if (!skylight) return;
    // The face is chosen in order: the one found for the skylight on a plane roof, then the face
    // passed in if it is a roof plane, then the roof's first piece. With none of them the points
    // get height 0.
    DesignObject* on = roof && roof->kind == kKindRoof ? FindRoofOpeningCut(skylight, roof) : nullptr;
    if (!on && face && face->kind == kKindRoofPlaneA) on = face;
    if (!on && roof) on = FirstRoofPiece(roof);
    const float turn = angle - 90.0f;
    for (int32_t i = 0; i < outline.count && i < kMostSkylightOutlinePoints; i++) {
        float px = outline.points[i][0], pz = outline.points[i][1];
        // The turn comes before the height, because a turned corner lies over another part of the
        // slope. At an angle of 90 it is skipped and the points stay exact.
        if (turn != 0.0f) RotatePointAbout(&px, &pz, x, z, turn * kRadiansPerDegree);
        float py = 0.0f;
        if (on) {
            const FaceHeights f = HeightsOf(on);
            py = f.At(px, pz) - f.thickness;
        }
        ObjectSegment* s = NewObjectSegment(1, 0, 0, 0, 0, 0, px, py, pz, 0, 0, 0, 0, 0, 0,
                                            skylight);
        // Points are added to those already there, so a skylight being rebuilt must have its old
        // segments freed first.
        if (s) AppendSegment(s, skylight);
    }
    UpdateObjectBounds(skylight);
}

// ---- the roof under a point or an outline -------------------------------------------

namespace {

// The roof of the working floor, with its face, whose face region (a
// plane's top face, a freehand roof's outline) the test accepts; the last
// one in the floor's order.
template <typename Test>
DesignObject* LastRoofWhere(Test accepts, DesignObject** face)
{
    if (face) *face = nullptr;
    const DesignDocument* design = gCurrentDesign;
    if (!design || !design->workingFloor) return nullptr;
    DesignObject* found = nullptr;
    DesignObject* foundFace = nullptr;
    // Takes over the region and deletes it after the test, so the test must not keep or delete it.
    // Each acceptance replaces the one before, which is how the last roof, and the last face
    // within it, wins.
    auto consider = [&](DesignObject* roof, DesignObject* candidate, HRGN region) {
        if (!region) return;
        if (accepts(roof, region)) {
            found = roof;
            foundFace = candidate;
        }
        DeleteObject(region);
    };
    for (DesignObject* o = design->workingFloor->firstObject; o; o = o->next) {
        if (o->kind == kKindFreehandRoof) {
            consider(o, FirstRoofPiece(o), ObjectOutlineRegion(o));
        } else if (o->kind == kKindRoof) {
            for (DesignObject* piece = (DesignObject*)o->kindData; piece; piece = piece->next)
                if (piece->kind == kKindRoofPlaneA) consider(o, piece, ObjectOutlineRegion(piece));
        }
    }
    if (face) *face = foundFace;
    return found;
}

// The roof that holds the outline region wholly, clear of its skylights.
DesignObject* RoofUnderRegion(HRGN own, DesignObject** face)
{
    if (face) *face = nullptr;
    if (!own) return nullptr;
    DesignObject* roof = LastRoofWhere(
        [own](DesignObject* candidate, HRGN region) {
            // No skylight is exempt here: 0 for ignoreOwn makes each one on the candidate roof
            // count as an obstacle.
            return RegionLiesWithin(own, region) && !OverlapsRoofSkylight(candidate, own, 0, 0);
        },
        face);
    // This function owns the region it is given, so its callers pass a newly made one and do not
    // delete it.
    DeleteObject(own);
    return roof;
}

}  // namespace

DesignObject* FindRoofAtPoint(float x, float z, DesignObject** face)
{
    if (face) *face = nullptr;
    LONG px = 0, pz = 0;
    // The point is rounded in the same way as the region outlines, so both are compared on the
    // same grid.
    if (!RegionCoordinate(x, &px) || !RegionCoordinate(z, &pz)) return nullptr;
    return LastRoofWhere(
        [px, pz](DesignObject*, HRGN region) { return PtInRegion(region, px, pz) != FALSE; },
        face);
}

DesignObject* FindRoofUnderOutline(const float (*points)[2], int32_t count, DesignObject** face)
{
    if (face) *face = nullptr;
    if (!points || count < 1) return nullptr;
    std::vector<POINT> corners((size_t)count);
    for (int32_t i = 0; i < count; i++)
        if (!RegionCoordinate(points[i][0], &corners[i].x)
            || !RegionCoordinate(points[i][1], &corners[i].y))
            return nullptr;
    return RoofUnderRegion(PointsOutlineRegion(corners.data(), count), face);
}

DesignObject* FindRoofUnderPieces(const DesignObject* firstPiece, DesignObject** face)
{
    return RoofUnderRegion(OutlinePiecesRegion(firstPiece), face);
}

// ---- rebuilding and refitting skylights ---------------------------------------------

void RebuildSkylight(DesignObject* skylight, DesignObject* roof)
{
    if (!skylight || skylight->kind != kKindSkylight || !skylight->kindData) return;
    if (!CurrentDesignSettings()) return;
    RoofOpeningType* record = (RoofOpeningType*)skylight->kindData;
    float box[6];
    SetEmptyBox3D(box);
    MeasureObject3D(skylight, 1, box, 0);
    // A skylight none of whose points is selected stays where it is rather
    // than moving to the centre of an empty box.
    if (box[kWorldMinX] > box[kWorldMaxX]) MeasureObject3D(skylight, 0, box, 0);
    // With no points at all there is no centre to rebuild about, and the skylight is left
    // unchanged.
    if (box[kWorldMinX] > box[kWorldMaxX]) return;
    const float x = (box[kWorldMinX] + box[kWorldMaxX]) / 2.0f;
    const float z = (box[kWorldMinZ] + box[kWorldMaxZ]) / 2.0f;
    if (record->style == kSkylightCustom) {
        // The component is loaded before the build, which measures and copies the sources held in
        // the record.
        gElementHooks.loadCustomSkylight(skylight);
        BuildRoofOpeningPieces(skylight, x, z, record->angle);
        // The pieces are placed at the component's own height: they go
        // onto the face the skylight lies on, as the tools put them.
        DesignObject* face = nullptr;
        if (roof) face = roof->kind == kKindRoof ? FindRoofOpeningCut(skylight, roof)
                                                 : FirstRoofPiece(roof);
        if (face) FitRoofOpeningPieces(skylight, face);
        float view[4], world[6];
        SetEmptyViewBox(view);
        SetEmptyBox3D(world);
        RoofOpeningExtent(skylight, view, world);
        // Without placed outline pieces there is no rectangle to take: the
        // points stay.
        if (world[kWorldMinX] <= world[kWorldMaxX]) {
            SetRoofOpeningRectPoints(skylight, world);
            memcpy(skylight->viewBox, view, sizeof view);
            memcpy(skylight->worldBox, world, sizeof world);
        }
    } else {
        const SkylightOutline outline = SkylightOutlineOfStyle(record->style, record, x, z);
        // The centre and the new outline are already worked out, so the old points can go. They
        // have to, because the new ones are appended.
        FreeSegmentList(skylight);
        // Besides the old outline copies, this drops component sources left in the record, which a
        // standard style does not use.
        FreeRoofOpeningSources(record);
        AddSkylightOutlinePoints(skylight, roof, nullptr, outline, x, z, record->angle);
        // A standard skylight always carries its two outline copies.
        AddRoofOpeningOutline(skylight, 1);
        AddRoofOpeningOutline(skylight, 0);
    }
    SetObjectSelected(skylight, 1, 0);
}

int RefitCustomSkylight(DesignObject* skylight, DesignObject* roof)
{
    if (!skylight || !roof || skylight->kind != kKindSkylight || !skylight->owner) return 0;
    if (!skylight->kindData || !IsCustomSkylight(skylight)) return 0;
    // The centre comes from the stored world box, which must therefore be current. Unlike
    // RebuildSkylight, this does not load the component again but builds from the sources already
    // in the record.
    const float* box = skylight->worldBox;
    BuildRoofOpeningPieces(skylight, (box[kWorldMinX] + box[kWorldMaxX]) / 2.0f,
                           (box[kWorldMinZ] + box[kWorldMaxZ]) / 2.0f,
                           ((RoofOpeningType*)skylight->kindData)->angle);
    // A result of 1 means that the skylight no longer fitted anywhere on the roof and has been
    // freed.
    return FitRoofAttachment(skylight, roof);
}

int RefitCustomSkylightsOnFloor(FloorLayer* floor)
{
    // A floor that is not shown is skipped whole, so its skylights keep their present pieces.
    if (!floor || !floor->shown) return 0;
    int removed = 0;
    for (DesignObject* roof = floor->firstObject; roof; roof = roof->next) {
        if (roof->kind != kKindRoof && roof->kind != kKindFreehandRoof) continue;
        DesignObject* next = nullptr;
        for (DesignObject* child = roof->firstChild; child; child = next) {
            // A refit may free the skylight.
            next = child->next;
            removed += RefitCustomSkylight(child, roof);
        }
    }
    // The plan is redrawn even when nothing was removed, since refitted skylights may have new
    // pieces.
    InvalidatePlanView();
    return removed;
}

// Adds up the skylights removed on all shown floors. No message is given here, so the count is how
// the caller learns of them.
int RefitAllCustomSkylights(FloorLayer* firstFloor)
{
    int removed = 0;
    for (FloorLayer* floor = firstFloor; floor; floor = floor->next)
        removed += RefitCustomSkylightsOnFloor(floor);
    return removed;
}
