// 3D view and rendering: the OpenGL 3D window, its cameras, rendering,
// textures, shadows, picking and image capture.
#ifndef SHEET_VIEW3D_VIEW3D_H
#define SHEET_VIEW3D_VIEW3D_H

#include <windows.h>

#include <cstdint>

#include "model/mesh.h"
#include "model/settings.h"

// The camera of one final-quality pass: sets the viewport to the render
// window's client area; an elevation view loads its orthographic projection
// shifted by the jitter (in pixels), the walk-through and fly-around cameras
// multiply their transform onto the modelview matrix; then the ground of the
// pass. The field of view (degrees) and the aspect serve the elevation
// jitter; the focus is not read.
void SetCameraProjection(double fieldOfView, double aspect, double jitterX, double jitterY,
                         double focus);

struct DesignObject;
struct SurfaceGroup;

// ---- terrain height grid -------------------------------------------------------

// Replaces the grid by a flat one over the lot in whole cells of the
// settings' TerrainCellSize (72 when it is no positive number); no grid
// without a design, for an extent of no sane size, or when it would hold
// more than a few million nodes.
void BuildTerrainGrid();
bool HasTerrainGrid();
// True without a grid or when every height is 0.
bool TerrainGridIsFlat();
// Adds the heights of the topography regions and lot slopes of the design
// to the grid; nothing calls it.
void AccumulateTopography();

// ---- 3D camera values ---------------------------------------------------------

// The walk-through eye height (inches, 96 at start) and the fly-around
// camera's distance from its target (2000 at start).
extern float gEyeHeight;
extern float gFlyAroundDistance;
// The field-of-view command of the 3D cameras (5316 narrowest .. 5320
// widest); 5318 at start.
extern int32_t gFieldOfViewStep;
// Set by the commands for a paint of the render window that must not draw
// from old display lists; a full frame never draws from them (and each
// preview interaction compiles its lists afresh), so the paint needs no
// more.
extern uint8_t gRebuildLists3D;
struct LayoutBox;
// Renders the 3D view for a 3D image box of the sheet and makes the
// capture the box's image (the old blocks freed): a 44-byte BITMAPINFO and
// 24-bit rows whose length is the header's image size. While
// gRecordingMetafile is set (the images are made for printing) the box's
// own view is loaded and rendered in final quality at the box's
// proportions; otherwise the current view is rendered once more. The box
// keeps no image when the capture fails. The render window is hidden
// afterwards.
void RenderForLayoutBox(LayoutBox* box);

// ---- render window and cut-away pane ------------------------------------------

struct DesignSettings;

// The cut-away pane and its thumb; null while they do not exist.
extern HWND gSlicePane;
extern HWND gSliceThumb;
// Length of the cut-away slider's range along the cut direction; never 0.
extern float gCutAwayRange;

// Measures the design's extent along the cut direction into gCutAwayRange.
void MeasureSceneExtent();

// The window procedure of the cut-away pane.
LRESULT CALLBACK SlicePaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SliceTrackWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Set by the interactive 3D operations; while set, off-screen plan buffers
// are filled white. The buffered plan repaint clears it.
extern uint8_t gLiveUpdate3D;
// The zoom drag of the plan while a mouse button is held; the plan is
// redrawn when it is released.
void ZoomDragPlan();

// ---- scene, template previews and plant growth ------------------------------

// Writes a 50 x 50 preview picture of the sheet for a layout template: the
// plan window is made square, fitted and drawn in its preview form, then
// given back its size.
void MakeTemplateThumbnail(const char* path);
// Writes the plan window's client area shrunk to 50 x 50 pixels as a 24-bit
// BMP file of 7654 bytes; a beep when the file cannot be written.
void WriteTemplateThumbnail(const char* path);
// While the mouse button is held, steps the plants' age in the 3D view
// from the growth step in the direction (-1 or +1); returns when it is
// released.
void AnimatePlantGrowth(int step, int direction);

// ---- render window and its OpenGL context -----------------------------------

// The program's one OpenGL rendering context: made the first time the
// render window draws or is read (EnsureRenderContext), current from then
// until the window's destruction; null before and when it could not be made.
extern HGLRC gRenderContext;
// 1 while a mouse navigation that began in the render window runs.
extern uint8_t gNavigating3D;
// Toggled by each right-button press in the render window: the direction
// (raise or lower) of the right-button change of the navigation.
extern uint8_t gRightButtonRaises;

LRESULT CALLBACK RenderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the render window's OpenGL context when it has none yet; 1 when
// there is one. Loading OpenGL costs a start more than everything else it
// does, and a layout sheet is mostly drawn without it. A window whose
// context could not be made reports that once and is not tried again.
int EnsureRenderContext();
// Invalidates the whole render window and repaints it at once; 1 in every
// case.
int RedrawSpaceview();
// Shows the frame drawn in the back buffer; nothing without the render
// window or after an interrupted frame.
void SwapSpaceview();
// Waits (up to two seconds) until the render window's OpenGL drawable has
// the window's client size, clearing its back buffer. Some systems size
// the drawable only when the thread takes in its window system events, so
// a frame drawn right after the window was sized would land in the old
// size and leave the rest black. False when it never fits (or there is no
// render window or context).
bool SettleRenderDrawable();
// Told of changed view values; nothing depends on it.
void NotifyViewChanged(float a, float b, float c);
// The pixel format the render window asks for: double-buffered RGBA with
// 24 colour, 32 accumulation, 32 depth and 8 stencil bits.
PIXELFORMATDESCRIPTOR RenderPixelFormatRequest();
// The format to set on the device context: the system's choice for the
// request when it has at least 24 depth and 8 stencil bits, else the first
// double-buffered RGBA OpenGL window format that does; 0 when there is none.
int ChooseRenderPixelFormat(HDC dc);
// The translated text in a message box captioned "OpenGL Error".
void ShowOpenGlError(const char* text);

// ---- frame state (painted by the frame renderer) ---------------------------

// Final quality (accumulated passes) wanted for the frame being painted.
extern uint8_t gFinalQuality;
// Set when a mouse press stopped the drawing of a frame.
extern uint8_t gRenderInterrupted;
// Set during the first accumulation pass of a final frame.
extern uint8_t gFirstAccumPass;
// Set while the scene is drawn again for its shadows.
extern uint8_t gShadowPassActive;
// Set during the shadow pass onto the ground.
extern uint8_t gGroundShadowPass;
// The receiving surface of the current per-surface shadow pass; null
// otherwise.
extern SurfaceGroup* gShadowReceiver;
// The next stencil reference of the scene passes; frames start it at 2.
extern int32_t gNextStencilValue;
// Set while a 3D image is captured; a mouse press does not stop the drawing.
extern uint8_t gCapturingImage;
// Set while the preview scene is drawn in OpenGL selection mode for a pick.
extern uint8_t gSelectionPass;

// Paints one frame of the current design into the render window.
void RenderSpaceviewFrame();
// The mouse navigation of the 3D view; returns when every button is up.
void NavigateSpaceview();

void SetFrustumFromFieldOfView(double fieldOfView, double aspect, double nearPlane,
                               double farPlane, double pixelJitterX, double pixelJitterY,
                               double eyeJitterX, double eyeJitterY, double focus);
void SetJitteredFrustum(double left, double right, double bottom, double top,
                        double nearPlane, double farPlane, double pixelJitterX,
                        double pixelJitterY, double eyeJitterX, double eyeJitterY,
                        double focus);
// ---- frames and cameras -------------------------------------------------------------

// Set while a frame or an interactive update draws.
extern uint8_t gRendering3D;
// The vertical field of view of the current frame (degrees), taken at every
// frame set-up from the fly-around one (camera mode 2) or the walk-through
// one (every other mode).
extern float gFieldOfView;
extern float gFlyAroundFieldOfView;
extern float gWalkFieldOfView;

// Multiplies the walk-through (camera mode 1) or fly-around (any other
// mode) camera transform onto the current modelview matrix.
void ApplySpaceviewCamera(const DesignSettings* settings);
// Loads the orthographic camera of the design's elevation view, around the
// measured design (the lot when the design has no objects), shifted by the
// jitter in pixels; a zoom of 0 or less is mended to 1 and kept.
void LoadElevationCamera(DesignSettings* settings, double fieldOfView, double aspect,
                         double jitterX, double jitterY);
// Sets the viewport, clears, draws the sky (normal quality), sets the
// camera, the shadow matrix and the cut-away plane, and draws the ground of
// a normal frame.
void SetupSpaceviewFrame();
// One jittered pass of a final-quality frame into the back buffer: the
// sky, the camera of the pass with its ground, and the scene with its
// shadows. The pass's jitter pair comes from the set for `passes`.
void DrawAccumulationPass(int32_t pass, int32_t passes);
// ---- the 3D view kept in a layout box -------------------------------------------

struct LayoutBox;

// The box's 3D view snapshot taken from the design's settings and the 3D
// view's camera values, and given back to them; both refresh the menus.
// Nothing when either pointer is null.
void StoreViewInLayoutBox(LayoutBox* box, DesignSettings* settings);
void LoadViewFromLayoutBox(LayoutBox* box, DesignSettings* settings);
// A new box of the kind with the given frame and rectangle (four floats,
// top, left, bottom, right; null for an empty one) and the defaults of a new
// box, appended at the tail of gLayoutBoxes. Without a current design the
// zeroed box is returned unlinked; without its settings the user is told and
// the zeroed box is returned unlinked. Null when memory runs out.
LayoutBox* CreateLayoutBox(int16_t kind, float frameWidth, int16_t frameStyle,
                           const float* rect);
// The snapshot's fields copied from the settings and the 3D view's values
// into the box, back, and from one box to another.
void CopyViewIntoBox(LayoutBox* box, DesignSettings* settings);
void CopyViewFromBox(LayoutBox* box, DesignSettings* settings);
void CopyViewBetweenBoxes(LayoutBox* to, const LayoutBox* from);

// ---- image capture ------------------------------------------------------------------

// A picture read from the OpenGL frame buffer: rows bottom up, three bytes
// blue, green, red a pixel, each row padded to a multiple of 4 bytes, and
// a 44-byte BITMAPINFO whose 40-byte header describes them (24 bits,
// 2952 pixels per metre). Both blocks belong to the receiver.
struct CapturedImage {
    uint8_t* rows;
    BITMAPINFO* header;
};
// While set, a frame that is painted to its end reads its back buffer into
// it just before the swap (the swap leaves the back buffer undefined).
extern CapturedImage* gFrameCapture;

// The current viewport of the current context read from the front or the
// back buffer; null (and no header) when memory runs out.
uint8_t* ReadFrontBufferPixels(BITMAPINFO** header);
uint8_t* ReadBackBufferPixels(BITMAPINFO** header);
// Writes a BMP file of the picture (file header, the 40-byte header, the
// rows); 0 when it was written whole, else the system's error code (the
// partial file is removed).
DWORD WriteCapturedBmp(const char* path, const BITMAPINFO* header, const uint8_t* rows);
// Renders the current view (final quality for 5379 with 4 passes and 5380
// with 8 passes, outside elevation views; one normal pass for 5377 and
// 5378), writes it as "PRINT3D.BMP" in the program folder and starts the 3D
// print program "Solidpress.EXE" there.
void PrintSpaceview(int command);
// Renders the current view in final quality (outside elevation views) and
// writes it as a BMP file at the path, taken from the program folder when
// relative; 1 when the file was written.
int SaveSpaceviewImage(const char* path);
// Renders into a memory bitmap with a context of its own and, for mode 3,
// stores the picture in the box. Nothing calls it.
void RenderOffscreen(int mode, LayoutBox* box);
// Renders a final-quality frame and writes the render window's client area
// as a BMP file. Nothing calls it.
void CaptureSpaceviewBitmap(const char* path);

// ---- textures -----------------------------------------------------------------

// Pixels read from an image file: width x height pixels of 3 bytes (R, G,
// B), bottom row first, rows packed without gaps. The texture loaders turn
// them into 4-byte RGBA pixels in place of the RGB ones.
struct RgbImage {
    int32_t width;
    int32_t height;
    uint8_t* pixels;
};

// Reads a BMP file into a new RgbImage; null when it cannot be read, is
// damaged, or is of a form not supported (compressed, core header, no
// pixels).
RgbImage* LoadDibImage(const char* path);
// Frees the image and its pixels; nothing for null.
void FreeRgbImage(RgbImage* image);

// Loads a library texture (1 to 14999) from the program's TEXTURES folder
// into the texture object of its number.
void LoadLibraryTexture(int32_t number);
// Loads a custom texture (20000 and up) from the custom textures folder as
// 512 x 512 RGBA; a black-keyed texture gets transparent black texels.
void LoadCustomTexture(int32_t number, const char* fileName);
// Loads the texture of the number unless it already received an image:
// library numbers by their catalogue name, custom ones by their registered
// file name.
void LoadMissingTexture(int32_t number);
// Texturing on with the number bound, its filters (GL_LINEAR or GL_NEAREST)
// and environment (GL_MODULATE or GL_REPLACE); custom textures (20000 and
// up) are cut out where their alpha is not above the reference and take
// GL_NEAREST. Nothing for 0, and texturing off for a number that holds no
// picture (the surface keeps its colour); the unbinding turns off what the
// binding turned on.
void BindDrawingTexture(int32_t number, int filter, int environment, float alphaReference);
void UnbindDrawingTexture(int32_t number);
// Texturing on with the number bound, its filters and environment, and the
// texels at or below the alpha reference cut out, whatever the number; the
// end turns both off.
void BindCutOutTexture(int32_t number, int filter, int environment, float alphaReference);
void EndCutOutTexture();
// Uploads RGBA pixels under the number (wrap repeat, linear filters,
// modulate), scaled down first when OpenGL takes no texture that large.
void UploadRgbaTexture(int32_t number, int32_t width, int32_t height, const uint8_t* rgba);
// Scales the image's pixels of 3 or 4 bytes to the size; false (the image
// unchanged) when that cannot be done.
bool ScaleImagePixels(RgbImage* image, int components, int32_t width, int32_t height);
// Turns the image into RGBA of the alpha at 512 x 512, as custom textures
// are kept: an image of another size has its border cleared first. False
// when memory runs out.
bool MakeCustomTextureImage(RgbImage* image, float alpha);
// Whether the texture object of the number received an image in the current
// OpenGL context. A number that was only bound has none.
bool TextureHasImage(int32_t number);
// Records that the number's texture object received an image.
void NoteTextureImage(int32_t number);
// Forgets every recorded image (the context that held them ends).
void ForgetTextureImages();

// Image operations. Pixel counts are width x height (n x n, or 256 x 256
// for the ...256 forms); an alpha argument from 0 to 1 becomes the byte
// trunc(alpha x 255); null buffers and empty sizes do nothing.
uint8_t* MakeRgbaImage(const uint8_t* rgb, float alpha, int32_t width, int32_t height);
uint8_t* MakeRgbaImage256(const uint8_t* rgb, float alpha);
uint8_t* MakeRgbaImageSquare(const uint8_t* rgb, float alpha, int32_t n);
// Pure black texels (R = G = B = 0) get the alpha byte.
void KeyBlackTexels(uint8_t* rgba, float alpha, int32_t width, int32_t height);
void KeyBlackTexels256(uint8_t* rgba, float alpha);
// Texels that are not pure black take the low bytes of the colour's
// channels; alpha unchanged.
void RecolourTexels(uint8_t* rgba, const uint16_t* colour, int32_t width, int32_t height);
void RecolourTexels256(uint8_t* rgba, const uint16_t* colour);
// Zeroes the first and last rows and the first and last texel of every
// other row.
void ClearImageBorder(uint8_t* rgba, int32_t width, int32_t height);
// For n x n texels: A := the texel's red byte, then R, G, B := the bytes
// given.
void AlphaMaskImage(uint8_t* rgba, uint8_t r, uint8_t g, uint8_t b, int32_t n);
// Reads a 256 x 256 RGB image with a text header ("P6 256 256 255");
// null when the file cannot be opened or is of another size.
RgbImage* ReadRawImage256(const char* path);

// The BMP image at the path, or else the one of the same name in the
// program's "\Content\" folder, or else the custom textures' "NA.TTX";
// null when none can be read.
RgbImage* LoadTextureImageWithFallback(const char* path);

// ---- scene drawing passes -------------------------------------------------------

// Groups counted in the first accumulation pass, and drawn so far in the
// frame: the progress of a final-quality frame.
extern int32_t gSceneGroupCount;
extern int32_t gRenderedGroups;

// Draws the list for a full frame: opaque groups, then per floor the floor
// surfaces around their cut-outs and the paired surfaces, then the
// translucent groups. Stops early, with gRenderInterrupted set, when a
// mouse button is pressed.
void DrawScene3D(SurfaceGroup* list);
// Draws the list for the interactive preview and for picking; the static
// part is compiled into gSceneList once and replayed until the scene
// changes.
void DrawScenePreview(SurfaceGroup* list);
// Draws the groups of source kind 900 into the depth buffer only.
void DrawDepthOnlyGroups(SurfaceGroup* list);

// Selection names of a pick: 0 nothing, 1 the ground, and from 2 on the
// groups the preview named while gSelectionPass was set.
const uint32_t kFirstGroupPickName = 2;
// The group a selection name stands for; null for the reserved names and
// names the last preview drawing did not give.
SurfaceGroup* PickedGroup(uint32_t name);
// Forgets the names given (the scene list that loads them is gone).
void ForgetPickNames();
// The scene list died with its OpenGL context: it is forgotten without
// being deleted.
void ForgetSceneList();

// ---- surface drawing ------------------------------------------------------------

// Draws the group's polygons into the current OpenGL context in final
// quality: material, sun shading, gradient and the join memory. Groups of
// excavations (source kind 134) only with drawExcavations.
void DrawSurfaceGroup(SurfaceGroup* group, int16_t drawExcavations);
// The same for the cached preview: plainer colours, no gradient.
void DrawPreviewSurface(SurfaceGroup* group, int16_t drawExcavations);
// The colour of render mode 4: the foreground colour moved towards the
// background colour by the ratio of the shaded value to the unshaded one (1
// when either is 0).
void RampColour(const DesignSettings* settings, int32_t value, int32_t unshaded, uint16_t* colour);

// The group's own colour: the colour its source record links to, else its
// fallback colour (colour B for caps, colour A for the rest).
void SurfaceOwnColour(const SurfaceGroup* group, uint16_t* colour);
// The colour sent as bytes (channel / 257) with the alpha.
void SendSurfaceColour(const uint16_t* colour, uint8_t alpha);
struct HsvColor;
// The colour of a gradient value (truncated, clamped to 0 .. 65535): on the
// foreground-to-background ramp in render mode 4 against the unshaded
// value, else the shade's hue and saturation at that value.
void ShadedValueColour(const DesignSettings* settings, const HsvColor* shade, float value,
                       int32_t unshaded, uint16_t* colour);

// ---- shadows ------------------------------------------------------------------

// Set while shadows are shown in the 3D view.
extern uint8_t gShadowsShown;
// Brings the sun direction up to date and builds the ground's shadow
// matrix from the settings' light; 0 without settings, else 1.
float UpdateShadowDirection(DesignSettings* settings);
// UpdateShadowDirection while shadows are shown; the values are not read.
void UpdateShadowDirectionIfShown(float a, float b, float c);

// The projection of the current receiving plane along the light, column
// major, and the plane's height (up) before its lift of 2; 0 on the ground.
extern float gShadowMatrix[16];
extern float gShadowReceiverHeight;
// The shadow matrix of the plane through three points (9 floats) for the
// light (x, y, z, w; w 0 for a light at infinity).
void BuildShadowMatrix(const float* points, const float* light, float* matrix);
// The unit normal of the plane through three points (zero when they span
// none); a vector divided by its length in place (by 1 when that is 0).
void PlaneNormalFromPoints(const float* points, float* normal);
void NormalizeVector3(float* v);
// Whether the group receives shadows in a pass of its own at high quality:
// floors, decks and the other horizontal surfaces, ground fills and paths.
bool IsShadowReceiver(const SurfaceGroup* group);
// Set up a shadow pass: the shadow matrix of the receiving plane, and the
// stencil buffer 0 where the receiver lies and 1 everywhere else.
void PrepareGroundShadowPass();
void PrepareSurfaceShadowPass(SurfaceGroup* group);
// The casters, called by the scene pass while gShadowPassActive is set: the
// projections of a group's openings, a group's shadow, a plant's shadow.
void MarkShadowStencil(SurfaceGroup* group);
void DrawShadowPass(SurfaceGroup* group);
void DrawPlantShadow(SurfaceGroup* group);
// Copies the stencil buffer of the viewport to memory, the openings' marks
// undone, and back; without a copy the restore does nothing.
void SaveStencilBuffer();
void RestoreStencilBuffer();
// A black silhouette of the RGBA image (pure black transparent) under a
// texture name of its own; 0 when none could be made. The shadow state
// around a silhouette draws it through the shadow matrix where the stencil
// is open, closing what it darkens; the end deletes the silhouette.
unsigned int MakeSilhouetteTexture(uint8_t* rgba, int32_t width, int32_t height);
void BeginSilhouetteShadow(unsigned int silhouette);
void EndSilhouetteShadow(unsigned int silhouette);

// ---- plant billboards and picture surfaces --------------------------------------

// Plants stand as pictures that face the viewer; nothing in Glassview.
void DrawPlantBillboard(SurfaceGroup* group);
void DrawPreviewBillboard(SurfaceGroup* group);
// The corners of a plant's camera-facing quad (top left, top right, bottom
// right, bottom left) for the current matrices and viewport, standing on
// the middle of its footprint; false for a footprint of other than four
// vertices or matrices that cannot place it.
bool BillboardQuad(const SurfaceGroup* group, float corners[4][3]);
// A library plant's picture by its texture number, at 256 x 256 whatever
// the file's size; null when it cannot be read.
RgbImage* LoadPlantImage256(int32_t number);
// Photo image objects' pictures: final quality, shadow pass and preview.
void DrawImageSurface(SurfaceGroup* group);
void DrawImageSurfaceShadow(SurfaceGroup* group);
void DrawPreviewImageSurface(SurfaceGroup* group);

// ---- texture-generated surfaces and height meshes ----------------------------------

struct SurfacePolygon;

// The rules of the surfaces whose texture coordinates OpenGL generates
// from one pair of object planes per polygon, so that a texture keeps its
// real size: doors, windows and skylights, and library objects flagged for
// it (alt). They also draw render mode 11 (custom textures only, on white)
// and have a gradient of their own.
struct TexGenRules {
    uint8_t alt;
    // The texture's size (width, height) for the group, its material code
    // and the texture that code resolves to.
    void (*textureSize)(SurfaceGroup* group, int32_t code, int32_t texture, float* size);
    // The polygon's axis: 1 thinnest along z, 2 along y, 3 along x.
    int16_t (*axis)(const SurfaceGroup* group, const SurfacePolygon* polygon);
};
// The surface drawers with those rules; with null rules, DrawSurfaceGroup
// and DrawPreviewSurface.
void DrawSurfaceGroupAs(SurfaceGroup* group, int16_t drawExcavations, const TexGenRules* rules);
void DrawPreviewSurfaceAs(SurfaceGroup* group, int16_t drawExcavations, const TexGenRules* rules);
// Object-linear generation of s, t, r and q on; the planes of s and t for
// the axis with the coefficients given (r and q identity); off again.
void BeginTexGen();
void SetTexGenPlanes(int16_t axis, float s, float t);
void EndTexGen();
// The texture's size in its info file (custom textures from 20000 up,
// library ones below); 100 each when it has none.
void TextureInfoSize(int32_t texture, int32_t* width, int32_t* height);
void DrawTexGenSurface(SurfaceGroup* group, int16_t drawExcavations);
void DrawPreviewTexGenSurface(SurfaceGroup* group, int16_t drawExcavations);
void DrawTexGenSurfaceAlt(SurfaceGroup* group, int16_t drawExcavations);
void DrawPreviewTexGenSurfaceAlt(SurfaceGroup* group, int16_t drawExcavations);
// A height mesh (kind 10, subkind 173): its cells shaded per node, smoothed
// over the neighbours, with a generated texture.
void DrawHeightMesh(SurfaceGroup* group, int16_t drawExcavations);
void ShadeHeightMesh(uint16_t* colours, const uint16_t* base, int32_t columns, int32_t rows,
                     float cellWidth, float cellDepth, const DesignObject* object);

// ---- ground, soil, sky and ground masks -------------------------------------

// The settings of the ground and the sky by what the 3D view reads in them.
inline int32_t& SkyMaterial(DesignSettings* s) { return s->paintAtPointValue; }
inline uint16_t* SkyColour(DesignSettings* s) { return s->previewColor; }
inline int16_t& GroundMaterial(DesignSettings* s) { return s->groundValue; }
inline uint16_t* GroundColour(DesignSettings* s) { return s->layoutColor; }
// The ground texture's repeat percentages across and down; 0 for unset.
inline int16_t* GroundTextureScales(DesignSettings* s) { return s->texturePercents + 2; }
// The sky texture's repeat percentages.
inline int16_t* SkyTextureScales(DesignSettings* s) { return s->texturePercents; }
inline float& Brightness3D(DesignSettings* s) { return s->groundValue3D; }
// The sky follows the brightness, not below the floor percentage when that
// is on.
inline uint8_t& SkyBrightnessOn(DesignSettings* s) { return s->skyShown; }
inline uint8_t& SkyBrightnessFloorOn(DesignSettings* s) { return s->skyBrightnessFloorOn; }
inline int16_t& SkyBrightnessFloor(DesignSettings* s) { return s->skyPercent; }

// The level (0 to 1) a colour's value is set to by the brightness setting.
double BrightnessLevel(float brightness);
// The ground's colour in the wire-frame mode.
extern uint16_t gWireFrameGroundColour[3];

// The final-quality ground: the flat lot or the terrain, with their holes.
void DrawGroundPlane();
void DrawGroundMaterialPlane();
// The preview's ground, compiled once into gFlatGroundList or gGroundList.
void DrawPreviewGround();
void DrawPreviewFlatGround();
// The soil block under the lot.
void DrawTerrainSides();

// A bilinear patch over the unit parameter square: corner 0 at (u 0, v 0),
// 1 at (0, 1), 2 at (1, 0), 3 at (1, 1), each with its position and,
// when given, its RGBA colour and texture coordinate. Hole loops of (u, v)
// points cut it; what is drawn is the square less every loop.
struct TrimmedPatch;
TrimmedPatch* NewTrimmedPatch();
void FreeTrimmedPatch(TrimmedPatch* patch);
void SetPatchCorner(TrimmedPatch* patch, int corner, const float* position, const float* colour,
                    const float* texture);
void AddPatchHoleLoop(TrimmedPatch* patch, const float* uv, int32_t count);
void DrawTrimmedPatch(TrimmedPatch* patch);

// Ground holes. A cell is given by its corners (x, z): P0 (x0, z0), P3 (x0,
// z1), P1 (x1, z0), P2 (x1, z1). True when a hole outline touches the cell;
// *inside becomes 1 when one encloses it.
bool CellTouchesGroundHole(const float* p0, const float* p3, const float* p1, const float* p2,
                           uint8_t* inside);
// Adds every hole outline that closes cleanly as a loop of the cell's patch.
void AddGroundHoleTrims(TrimmedPatch* patch, const float* p0, const float* p3, const float* p1,
                        const float* p2);
// Leaves out the hole outlines that lie inside or across others, until
// ClearHoleMarks.
void ResolveOverlappingHoles();
void ClearHoleMarks();
// True when a corner of the cell lies inside the object's 3D box in x and z
// (edges included), or a corner of that box inside the cell; not called.
bool CellTouchesBox(const float* p0, const float* p3, const float* p1, const float* p2,
                    const DesignObject* object);

// The sky behind the frame; the pass's jitter with the jitter flag.
void DrawSky(uint8_t jitter, int32_t pass);
void DrawPreviewSky();
// The horizontal texture coordinates of the sky quad's corners: top left,
// top right, bottom right, bottom left.
extern float gSkyTextureS[4];
// 0 while the sky does not turn with the camera (the fastest speed).
extern uint8_t gSkyScrollEnabled;
// Turns the sky texture with the camera heading, unless bit 0x40 of the
// hidden categories is set.
void UpdateSkyOffsets(DesignSettings* settings);
void UpdateCurrentSkyOffsets(float a, float b, float c);
// The sub-pixel offset (pixels, -0.5 to 0.5) of pass `index` of a final
// frame of `passes` passes: the 4-, 15- and 24-sample sets for 4, 15 and 24
// passes, the 8-sample set (repeating after eight) for any other count.
void JitterPair(int32_t passes, int32_t index, float* jx, float* jy);

// Rebuilds gGroundMasks from the scene's exterior-wall and excavation
// surfaces: flat copies around the eye height and tall curtains.
void BuildGroundMasks();
// A copy of the group (materials, colours and object links; no sub-lists,
// material links or alpha) appended to gGroundMasks; null for null or when
// memory runs out.
SurfaceGroup* CopyGroupToGroundMasks(const SurfaceGroup* source);

// ---- preview pipeline of the interactive updates ---------------------------

// Display lists of the preview's static parts, built on first use after
// SetupPreviewView (compiled and drawn at once) and replayed until dropped;
// 0 when there is none. The scene's own list is gSceneList.
extern uint32_t gCameraList;
extern uint32_t gSkyList;
extern uint32_t gGroundList;
extern uint32_t gFlatGroundList;
extern uint32_t gTerrainSidesList;
void DropCameraList();
void DropSkyList();
void DropGroundList();
void DropFlatGroundList();
void DropTerrainSidesList();
// Client width / height of the render window, set by SetupPreviewView.
extern float gPreviewAspect;
// Starts an interaction: drops the six lists, sets the viewport, clear
// colour, flat state and projection, and rebuilds the ground masks. Nothing
// without a render window or a current design with settings.
void SetupPreviewView();
// One update's background, sky, camera, cut-away plane and ground.
void DrawPreviewFrame(DesignSettings* settings);
// The scene groups of the list, clipped by the cut-away while it is set.
void DrawPreviewGroups(SurfaceGroup* list);
// Flushes and shows the back buffer of the render window.
void SwapPreview();
// The soil block of the preview: straight sides between the terrain
// grid's corner nodes.
void DrawPreviewTerrainSides();
// A whole preview frame of the scene, and the plain group drawer it
// compiles; nothing calls them.
void RenderPreviewFrame();
void DrawPreviewGroupList(SurfaceGroup* list);
// The pick point in window pixels while picking.
extern float gPickPointX;
extern float gPickPointY;

// ---- cut-away pane -----------------------------------------------------------

// The design's object bounds: minimum height, x, z, then maximum height,
// x, z, widened by 100 on every side after measuring.
extern float gSceneBounds[6];
// a, b, c, d of the cutting plane, recomputed before every frame.
extern float gCutAwayPlane[4];
// The plane of the current design's cut-away depth and direction; all
// zeros for an unknown direction.
void ComputeCutAwayPlane();
// Repaints the render window and the pane, and moves the thumb to the
// design's depth.
void UpdateSliceSlider();
// The pane's left press: the depth at the cursor, then the drag.
void MoveSliceThumbToCursor(HWND pane);
// The thumb drag without a live preview; nothing calls it.
void DragSliceThumb(HWND thumb);

// ---- navigation and interactive view changes -------------------------------

// The cut-away thumb follows the cursor with a live preview until every
// button is up.
void ApplyCutAway();
// Ages every plant of the scene by the years and resizes its billboard.
void RaisePlantSurfaces(float years);
// Camera drags in the plan; nothing calls them.
void TurnCameraInPlan();
void MoveCameraInPlan();
// Set while AnimatePlantGrowth runs.
extern uint8_t gGrowthAnimating;
// The number of plant growth steps (23 at start).
extern int16_t gGrowthStepCount;

// ---- the layer's hooks ------------------------------------------------------------

// Registers what this layer does for the layers below it (the model's
// terrain grid and the scene's pick names); the programs do it as they
// start (RegisterLayerHooks).
void RegisterView3DHooks();

#endif
