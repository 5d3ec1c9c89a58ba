// New design objects and outline segments with their starting values, and
// the rule that tells a straight edge from a curved one.
#include "model/model.h"
#include "ui/ui.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

// Builds the records that outlines are made of: design objects, and the segments that hold their
// points. Each creator takes a record from an allocator, gives up with null or false when none is
// had, and only then fills it in. Single segments and bulk points pass through the same
// StartSegment, so both get equal defaults and draw ids from one shared counter. Creating an
// object needs a current design with settings, since some starting values are copied from there.
int32_t gNextSegmentId = 1;
int32_t gNextObjectId = 1;

namespace {

const int16_t kStartPercent = 100;
const int16_t kNoSideColor = -1;

void CopyColor(uint16_t* to, const uint16_t* from)
{
    // A null colour leaves the record's three components as the allocator set them.
    if (from) memcpy(to, from, 3 * sizeof(uint16_t));
}

}  // namespace

// The new object stores its owner and floor but is not linked into either one's list;
// CreateOffsetOutline, for one, calls AddObjectToLayer afterwards.
DesignObject* CreateDesignObject(int16_t kind, uint8_t closed, uint8_t shown,
                                 const uint16_t* penColor, const uint16_t* fillColor,
                                 float lineWidth, int16_t lineStyle, int16_t fillPattern,
                                 const float* viewBox, ObjectSegment* firstSegment,
                                 DesignObject* firstChild, DesignObject* owner,
                                 FloorLayer* floor, void* kindData)
{
    // No design gives a silent null, while a design without settings also tells the user.
    if (!gCurrentDesign) return nullptr;
    const DesignSettings* settings = gCurrentDesign->settings;
    if (!settings) {
        ShowMessageBox(
            TranslateText("Cannot create the object - this document is not initialized."),
            gCaption, MB_OK);
        return nullptr;
    }
    DesignObject* object = AllocateObjectRecord();
    if (!object) return nullptr;

    object->kind = kind;
    object->closed = closed;
    object->shown = shown;
    CopyColor(object->penColor, penColor);
    CopyColor(object->fillColor, fillColor);
    object->lineWidth = lineWidth;
    object->lineStyle = lineStyle;
    object->fillPattern = fillPattern;
    if (viewBox) memcpy(object->viewBox, viewBox, sizeof(object->viewBox));
    object->firstSegment = firstSegment;
    // The tail depends on the chain, so this has to follow the assignment of firstSegment.
    ResetSegmentTail(object);
    object->firstChild = firstChild;
    object->owner = owner;
    object->floor = floor;
    object->kindData = kindData;
    object->contourCount = 1;
    object->segmentCount = 0;
    object->faceFlag = 1;
    object->textureAxis = 2;
    object->surfacesStale = 1;
    object->plantAge = settings->growthProjectionAge;
    object->elevation = settings->workingElevation;
    for (int16_t& p : object->percent) p = kStartPercent;
    return object;
}

namespace {

// A new segment's starting values on a zero-filled record.
void StartSegment(ObjectSegment* segment, int16_t kind, uint8_t selected, uint8_t pinned,
                  float inX, float inY, float inZ, float x, float y, float z, float outX,
                  float outY, float outZ, float extraX, float extraY, float extraZ,
                  DesignObject* owner)
{
    segment->kind = kind;
    segment->selected = selected;
    segment->selectable = 1;
    segment->pinned = pinned;
    segment->inTangent[0] = inX;
    segment->inTangent[1] = inY;
    segment->inTangent[2] = inZ;
    segment->point[0] = x;
    segment->point[1] = y;
    segment->point[2] = z;
    segment->outTangent[0] = outX;
    segment->outTangent[1] = outY;
    segment->outTangent[2] = outZ;
    segment->extra[0] = extraX;
    segment->extra[1] = extraY;
    segment->extra[2] = extraZ;
    segment->owner = owner;
    // Texture scales must be set explicitly, because a zero-filled record would leave them at 0.
    segment->scaleU = 1.0f;
    segment->scaleV = 1.0f;
    for (int i = 0; i < 3; i++) {
        segment->colorA[i] = kNoSideColor;
        segment->colorB[i] = kNoSideColor;
    }
    segment->percentA[0] = segment->percentA[1] = kStartPercent;
    segment->percentB[0] = segment->percentB[1] = kStartPercent;
    segment->id = gNextSegmentId;
    // Wraps instead of overflowing after 2^31 segments in one run.
    gNextSegmentId = (int32_t)((uint32_t)gNextSegmentId + 1u);
}

}  // namespace

// The segment knows its owner but is in no list yet; the caller appends or inserts it. A failed
// allocation uses up no id.
ObjectSegment* NewObjectSegment(int16_t kind, uint8_t selected, uint8_t pinned,
                                float inX, float inY, float inZ,
                                float x, float y, float z,
                                float outX, float outY, float outZ,
                                float extraX, float extraY, float extraZ,
                                DesignObject* owner)
{
    ObjectSegment* segment = AllocateSegmentRecord();
    if (!segment) return nullptr;
    StartSegment(segment, kind, selected, pinned, inX, inY, inZ, x, y, z, outX, outY, outZ,
                 extraX, extraY, extraZ, owner);
    return segment;
}

bool AppendPlainPoints(DesignObject* object, const float* points, int32_t count, bool backward)
{
    // Zero points count as success even with a null object, while a negative count or missing
    // input with points to add fails.
    if (!object || !points || count < 1) return count == 0;
    // Rebuilds make their pieces' points by the hundred thousand: the
    // records come in one request and are linked here rather than one
    // call after another.
    const int32_t kStackRecords = 64;
    ObjectSegment* stackRecords[kStackRecords];
    ObjectSegment** records = stackRecords;
    if (count > kStackRecords) {
        records = (ObjectSegment**)malloc((size_t)count * sizeof(ObjectSegment*));
        if (!records) return false;
    }
    // On failure nothing has been linked yet, so the outline stays as it was.
    const bool made = AllocateSegmentRecords(records, (size_t)count);
    if (made) {
        ObjectSegment* last = nullptr;
        for (int32_t k = 0; k < count; k++) {
            // With count 3 and backward set, k = 0 reads point 2, at floats 6 to 8. Ids follow the
            // order of linking, so that last point gets the lowest one.
            const float* p = &points[3 * (backward ? count - 1 - k : k)];
            ObjectSegment* s = records[k];
            StartSegment(s, kSegmentPoint, 1, 0, 0.0f, 0.0f, 0.0f, p[0], p[1], p[2], 0.0f, 0.0f,
                         0.0f, 0.0f, 0.0f, 0.0f, object);
            if (k == 0) {
                // Only the first record goes through AppendSegment, which joins the run to
                // whatever outline the object already has.
                AppendSegment(s, object);
            } else {
                s->prev = last;
                last->next = s;
            }
            last = s;
        }
        // The hand-linked records bypassed AppendSegment, so tail and count are brought up to date
        // here. The count grows by count - 1 because the first record was already counted.
        object->lastSegment = last;
        object->segmentCount += count - 1;
    }
    // This releases just the array of pointers; the records now belong to the outline.
    if (records != stackRecords) free(records);
    return made;
}

int16_t ValidContourCount(int16_t stored, int32_t segments)
{
    // Every contour holds at least one point, and the outline code divides
    // the points by the count: a count that no outline can have (none,
    // negative, more contours than points) becomes one contour.
    const int32_t most = segments > 1 ? segments : 1;
    // With 3 segments a stored 3 is kept and a stored 4 becomes 1; with none, only 1 can result.
    return stored < 1 || stored > most ? 1 : stored;
}

// Only the two tangents facing each other across the edge matter, and the test is exact: any
// nonzero component, however small, makes a curve. A missing end counts as straight.
bool IsStraightEdge(const ObjectSegment* from, const ObjectSegment* to)
{
    if (!from || !to) return true;
    for (int i = 0; i < 3; i++) {
        if (from->outTangent[i] != 0.0f || to->inTangent[i] != 0.0f) return false;
    }
    return true;
}
