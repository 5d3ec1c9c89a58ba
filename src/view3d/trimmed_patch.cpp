// Trimmed bilinear patches: the ground surfaces that have holes. A patch
// maps the unit parameter square bilinearly onto its four corners, with
// their colours and texture coordinates; hole loops in the parameter square
// cut it. The region kept, inside the square and outside every loop, is
// triangulated with the GLU tessellator and each parameter point is mapped
// through the patch.
#include "view3d/view3d.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>
#include <new>
#include <vector>

struct TrimmedPatch {
    float position[4][3];
    float colour[4][4];
    float texture[4][2];
    bool hasColour;
    bool hasTexture;
    std::vector<std::vector<double>> loops;   // u, v pairs
};

namespace {

// The tessellator's points: the parameters given and those it makes where
// loops cross; they stay in place until the patch is drawn.
struct Tessellation {
    const TrimmedPatch* patch;
    std::deque<std::array<double, 3>> points;
};

double SignedArea(const std::vector<double>& loop)
{
    const size_t n = loop.size() / 2;
    double area = 0.0;
    for (size_t i = 0; i < n; i++) {
        const size_t j = (i + 1) % n;
        area += loop[2 * i] * loop[2 * j + 1] - loop[2 * j] * loop[2 * i + 1];
    }
    return area / 2.0;
}

// The patch at (u, v): the corners weighted bilinearly.
void Evaluate(const TrimmedPatch* patch, double u, double v)
{
    const float w[4] = { (float)((1 - u) * (1 - v)), (float)((1 - u) * v), (float)(u * (1 - v)),
                         (float)(u * v) };
    if (patch->hasColour) {
        float c[4] = {};
        for (int k = 0; k < 4; k++)
            for (int i = 0; i < 4; i++) c[i] += w[k] * patch->colour[k][i];
        glColor4f(c[0], c[1], c[2], c[3]);
    }
    if (patch->hasTexture) {
        float t[2] = {};
        for (int k = 0; k < 4; k++)
            for (int i = 0; i < 2; i++) t[i] += w[k] * patch->texture[k][i];
        glTexCoord2f(t[0], t[1]);
    }
    float p[3] = {};
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 3; i++) p[i] += w[k] * patch->position[k][i];
    glVertex3f(p[0], p[1], p[2]);
}

void CALLBACK OnBegin(GLenum type, void*)
{
    glBegin(type);
}

void CALLBACK OnVertex(void* vertex, void* data)
{
    const double* uv = (const double*)vertex;
    Evaluate(((Tessellation*)data)->patch, uv[0], uv[1]);
}

void CALLBACK OnEnd(void*)
{
    glEnd();
}

// Asking for edge flags makes the tessellator hand out separate triangles.
void CALLBACK OnEdgeFlag(GLboolean, void*)
{
}

void CALLBACK OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data)
{
    Tessellation* t = (Tessellation*)data;
    t->points.push_back({ coords[0], coords[1], 0.0 });
    *out = t->points.back().data();
}

void CALLBACK OnError(GLenum, void*)
{
}

void Contour(GLUtesselator* tess, Tessellation* t, const double* uv, size_t count, bool reversed)
{
    gluTessBeginContour(tess);
    for (size_t k = 0; k < count; k++) {
        const size_t i = reversed ? count - 1 - k : k;
        t->points.push_back({ uv[2 * i], uv[2 * i + 1], 0.0 });
        double* p = t->points.back().data();
        gluTessVertex(tess, p, p);
    }
    gluTessEndContour(tess);
}

}  // namespace

TrimmedPatch* NewTrimmedPatch()
{
    TrimmedPatch* patch = new (std::nothrow) TrimmedPatch();
    return patch;
}

void FreeTrimmedPatch(TrimmedPatch* patch)
{
    delete patch;
}

void SetPatchCorner(TrimmedPatch* patch, int corner, const float* position, const float* colour,
                    const float* texture)
{
    if (!patch || corner < 0 || corner > 3 || !position) return;
    for (int i = 0; i < 3; i++) patch->position[corner][i] = position[i];
    if (colour) {
        for (int i = 0; i < 4; i++) patch->colour[corner][i] = colour[i];
        patch->hasColour = true;
    }
    if (texture) {
        for (int i = 0; i < 2; i++) patch->texture[corner][i] = texture[i];
        patch->hasTexture = true;
    }
}

void AddPatchHoleLoop(TrimmedPatch* patch, const float* uv, int32_t count)
{
    if (!patch || !uv || count < 3) return;
    std::vector<double> loop;
    double lo[2] = { 1e300, 1e300 }, hi[2] = { -1e300, -1e300 };
    for (int32_t i = 0; i < count; i++)
        for (int k = 0; k < 2; k++) {
            const double c = uv[2 * i + k];
            if (!std::isfinite(c)) return;
            loop.push_back(c);
            lo[k] = c < lo[k] ? c : lo[k];
            hi[k] = c > hi[k] ? c : hi[k];
        }
    // A loop wholly beside the square cuts nothing from it.
    if (hi[0] <= 0.0 || lo[0] >= 1.0 || hi[1] <= 0.0 || lo[1] >= 1.0) return;
    // The closing point repeats the first: the tessellator closes contours.
    if (loop.size() >= 4 && loop[0] == loop[loop.size() - 2] && loop[1] == loop.back())
        loop.resize(loop.size() - 2);
    patch->loops.push_back(loop);
}

void DrawTrimmedPatch(TrimmedPatch* patch)
{
    if (!patch) return;
    GLUtesselator* tess = gluNewTess();
    if (!tess) return;
    Tessellation t;
    t.patch = patch;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, (void(CALLBACK*)())OnBegin);
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, (void(CALLBACK*)())OnVertex);
    gluTessCallback(tess, GLU_TESS_END_DATA, (void(CALLBACK*)())OnEnd);
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, (void(CALLBACK*)())OnEdgeFlag);
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, (void(CALLBACK*)())OnCombine);
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, (void(CALLBACK*)())OnError);
    // The square counts +1 and every hole loop -1 whatever its direction,
    // so the positive winding keeps the square less the union of the holes,
    // and a loop's parts beyond the square add nothing.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    const double square[8] = { 0, 0, 1, 0, 1, 1, 0, 1 };
    gluTessBeginPolygon(tess, &t);
    Contour(tess, &t, square, 4, false);
    for (const std::vector<double>& loop : patch->loops)
        Contour(tess, &t, loop.data(), loop.size() / 2, SignedArea(loop) > 0.0);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
}
