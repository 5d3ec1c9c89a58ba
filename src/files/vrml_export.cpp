// The VRML export: the surfaces of the current 3D scene as a VRML 2.0 text,
// one Shape with an indexed face set per surface polygon.
#include "files/files.h"

#include "ui/ui.h"
#include "model/document.h"
#include "ui/commands.h"
#include "scene/scene.h"
#include "view3d/view3d.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

const char kSaveError[] =
    "An error was encountered while attempting to save this file.  Make sure this file's "
    "attributes are not set to Read Only, and that the file location is not located on a Read "
    "Only device.";

// Writes the formatted text through the stream; a text too long for the
// buffer counts as a failed write.
void Put(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0 || length >= (int)sizeof text) {
        gDesignStream.writeFailed = 1;
        return;
    }
    WriteStreamBytes(text, length);
}

long Rounded(float value)
{
    return (long)(value + 0.5f);
}

// Caps take their first material set's colour, every other group its
// second set's; a group whose record has no colour keeps its own.
const uint16_t* GroupColour(const SurfaceGroup* group)
{
    bool cap = group->drawClass == kDrawCap;
    if (cap && group->firstSet.colorLink) return group->firstSet.colorLink;
    if (group->secondSet.colorLink) return group->secondSet.colorLink;
    return cap ? group->colorB : group->colorA;
}

void WriteGroupList(const SurfaceGroup* group)
{
    for (; group; group = group->next) {
        if (group->drawClass == kDrawPlantBillboard || group->drawClass == kDrawPicture) continue;
        WriteGroupList(group->stencilList);
        WriteVrmlShape(group);
        WriteGroupList(group->childList);
    }
}

}  // namespace

void WriteVrmlHeader()
{
    Put("#VRML V2.0 utf8\n");
    const DesignSettings* settings = CurrentDesignSettings();
    float bottom = settings ? settings->lotRect[2] : 0.0f;
    Put("Viewpoint {position 0 %ld %ld}\n", Rounded(gEyeHeight), Rounded(bottom));
}

void WriteVrmlShape(const SurfaceGroup* group)
{
    if (!group) return;
    const uint16_t* colour = GroupColour(group);
    for (const SurfacePolygon* polygon = group->polygons; polygon; polygon = polygon->next) {
        if (!polygon->vertices || polygon->vertexCount <= 0) continue;
        Put("Shape {\nappearance Appearance {\nmaterial Material {\nambientIntensity .35\n"
            "diffuseColor ");
        Put("%0.2f %0.2f %0.2f\n}\n}\n", colour[0] / 65535.0, colour[1] / 65535.0,
            colour[2] / 65535.0);
        Put("geometry IndexedFaceSet {\ncoord Coordinate {\npoint [");
        for (int32_t i = 0; i < polygon->vertexCount; i++) {
            const MeshVertex& v = polygon->vertices[i];
            Put("%0.2f %0.2f %0.2f%s", (double)v.x, (double)-v.y, (double)v.z,
                i + 1 < polygon->vertexCount ? ",\n" : "]\n}\n");
        }
        Put("coordIndex [");
        for (int32_t i = 0; i < polygon->vertexCount; i++) Put("%ld ", (long)i);
        Put("]\nconvex FALSE\nsolid FALSE\n}\n}\n");
    }
}

void WriteVrmlScene(const SurfaceGroup* first)
{
    WriteGroupList(first);
}

uint8_t ExportVrmlFile(const char* path)
{
    if (!gCurrentDesign || !gCurrentDesign->settings || !path) return 0;
    if (!OpenStreamForWriting(path)) {
        ShowFileSaveError(kSaveError, path);
        return 0;
    }
    WriteVrmlHeader();
    if (gSpaceviewWindow && gFrameWindow) {
        // Showing the 3D view builds its scene.
        if (!IsWindowVisible(gSpaceviewWindow))
            SendMessageA(gFrameWindow, WM_COMMAND, kCmd3DQuarterView, 0);
        WriteVrmlScene(gScene3D);
    }
    if (!CloseStream()) {
        ShowFileSaveError(kSaveError, path);
        return 0;
    }
    return 1;
}
