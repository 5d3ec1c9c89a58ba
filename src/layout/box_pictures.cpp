// The pictures of the layout boxes: a bitmap box's image is converted once
// into a BMP copy in the plug-in folder's cache ("Data"), and painted from
// that copy; the placeholder pictures stand in for content a box cannot
// show. A picture that cannot be read is reported after the paint, never
// inside it.
#include "layout/layout.h"

#include "images/images.h"
#include "model/model.h"
#include "plan/plan.h"
#include "ui/ui.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kCacheFolder[] = "\\Plugins\\Sheetwright\\Data";
// The longest part of a cache name taken from the picture's own name.
const size_t kCacheStemChars = 40;

// ---- messages put off until the paint is over ---------------------------------

std::vector<std::string> gPendingPictures;
UINT_PTR gPendingTimer = 0;
bool gShowingPending = false;
// The placeholder pictures reported missing in this run, by path: a
// placeholder that stays missing is told of once.
std::string gPlaceholderReported[4];

void CALLBACK ShowPendingOnTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (id == gPendingTimer) gPendingTimer = 0;
    ShowPendingLayoutBoxMessages();
}

void ReportUnreadablePicture(const char* path)
{
    gPendingPictures.push_back(path ? path : "");
    if (!gPendingTimer) gPendingTimer = SetTimer(nullptr, 0, 0, ShowPendingOnTimer);
}

// 0..3 for the four placeholder pictures, -1 for any other path.
int PlaceholderIndex(const char* path)
{
    const char* placeholders[4] = { gPrivate3DPicturePath, gPrivatePlanPicturePath,
                                    gPrivateImagePicturePath, gPrivateBitmapPicturePath };
    for (int i = 0; i < 4; i++)
        if (path == placeholders[i] || strcmp(path, placeholders[i]) == 0) return i;
    return -1;
}

// ---- the cache name ------------------------------------------------------------------

// The file name of a path: what follows its last '\', '/' or ':'.
const char* FileNamePart(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    return name;
}

// FNV-1a over the whole path, letters folded and both slashes alike, as
// Windows names one file.
uint64_t PathHash(const char* path)
{
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char* p = (const unsigned char*)path; *p; p++) {
        unsigned char c = *p == '/' ? '\\' : (unsigned char)tolower(*p);
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The picture's name without its extension, in characters that are safe
// in any file name, at most kCacheStemChars long.
std::string CacheStem(const char* name)
{
    const char* dot = strrchr(name, '.');
    size_t length = dot && dot != name ? (size_t)(dot - name) : strlen(name);
    if (length > kCacheStemChars) length = kCacheStemChars;
    std::string stem;
    for (size_t i = 0; i < length; i++) {
        unsigned char c = (unsigned char)name[i];
        stem += isalnum(c) || c == '-' || c == '_' || c == ' ' ? (char)c : '_';
    }
    return stem.empty() ? "picture" : stem;
}

void MakeCacheFolder()
{
    const char* parts[3] = { "\\Plugins", "\\Plugins\\Sheetwright", kCacheFolder };
    for (const char* part : parts) {
        char path[MAX_PATH];
        int n = snprintf(path, sizeof path, "%s%s", gAppDirectory, part);
        if (n > 0 && (size_t)n < sizeof path) CreateDirectoryA(path, nullptr);
    }
}

// ---- painting a BMP file ------------------------------------------------------------

// The picture read into a block of its own (the plan's current picture
// block is kept aside meanwhile); false when it cannot be read.
struct PictureBlock {
    HGLOBAL saved = gDibBlock;
    bool read = false;

    PictureBlock() { gDibBlock = GlobalAlloc(GMEM_MOVEABLE, kDibBlockStartBytes); }
    ~PictureBlock()
    {
        if (gDibBlock) GlobalFree(gDibBlock);
        gDibBlock = saved;
    }
    bool Read(const char* path)
    {
        read = gDibBlock && path && path[0] && ReadDibFile(0, path);
        return read;
    }
    PictureBlock(const PictureBlock&) = delete;
    PictureBlock& operator=(const PictureBlock&) = delete;
};

// Paints the block read into the rectangle (l, t, r, b) as the box says.
void PaintPicture(HDC dc, const LayoutBox* box, int l, int t, int r, int b)
{
    const BITMAPINFOHEADER* header = (const BITMAPINFOHEADER*)GlobalLock(gDibBlock);
    if (!header) return;
    const float imageWidth = (float)header->biWidth;
    const float imageHeight = (float)(header->biHeight < 0 ? -(float)header->biHeight
                                                           : (float)header->biHeight);
    GlobalUnlock(gDibBlock);
    const int W = r - l, H = b - t;
    if (W <= 1 || H <= 1 || !(imageWidth > 0.0f) || !(imageHeight > 0.0f)) return;
    float x = (float)(l + 1), y = (float)(t + 1);
    float width = (float)(W - 1), height = (float)(H - 1);
    if (!box->stretchToFit) {
        float k = (float)W / imageWidth;
        if (imageHeight * k >= (float)H) {
            k = (float)H / imageHeight;
            width = imageWidth * k;
            x = (float)(l + 1 + (int)(((float)W - imageWidth * k) / 2.0f));
        } else {
            height = imageHeight * k;
            y = (float)(t + 1 + (int)(((float)H - imageHeight * k) / 2.0f));
        }
    }
    const float sx = gRecordingMetafile ? gMetafileScaleX : 1.0f;
    const float sy = gRecordingMetafile ? gMetafileScaleY : 1.0f;
    const int16_t dw = (int16_t)(width * sx), dh = (int16_t)(height * sy);
    if (dw <= 0 || dh <= 0) return;
    PaintDibStretched(dc, dw, dh, (int16_t)(x * sx), (int16_t)(y * sy));
}

}  // namespace

void ShowPendingLayoutBoxMessages()
{
    // A box shown here lets paints run, which may queue more; they are
    // shown by this loop, one box at a time.
    if (gShowingPending) return;
    gShowingPending = true;
    while (!gPendingPictures.empty()) {
        std::string path = gPendingPictures.front();
        gPendingPictures.erase(gPendingPictures.begin());
        std::string text = std::string(TranslateText("Cannont open file: ")) + path
            + TranslateText("\n\nThe file needs to be reassigned to the BMP Layout Box.");
        MessageBoxA(gPlanWindow, text.c_str(), gCaption, MB_OK | MB_ICONERROR);
    }
    gShowingPending = false;
}

int LayoutImageCachePath(const char* imagePath, char* out, size_t outSize)
{
    if (!out || outSize == 0) return 0;
    out[0] = '\0';
    if (!imagePath || !gAppDirectory) return 0;
    const char* name = FileNamePart(imagePath);
    if (strlen(name) <= 4) return 0;
    int n = snprintf(out, outSize, "%s%s\\%s_%016llx.bmp", gAppDirectory, kCacheFolder,
                     CacheStem(name).c_str(), (unsigned long long)PathHash(imagePath));
    if (n <= 0 || (size_t)n >= outSize) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

void DeleteLayoutImageCopy(const char* imagePath)
{
    char copy[MAX_PATH];
    if (LayoutImageCachePath(imagePath, copy, sizeof copy)) DeleteFileA(copy);
}

int MakeLayoutImageCopy(const char* imagePath)
{
    char copy[MAX_PATH];
    if (!imagePath || !LayoutImageCachePath(imagePath, copy, sizeof copy)) return 1;
    DeleteFileA(copy);
    MakeCacheFolder();
    if (ReadImageFile(imagePath, copy) && CanOpenFile(copy)) return 1;
    const char* why = gImageUnrecognised
        ? "Its name does not end in the extension of a picture format this program reads "
          "(BMP, JPG, PNG, TIF, TGA, PCX, PSD, WMF or EMF)."
        : "It is not a picture of the format its name says, or the file is damaged or cut short.";
    char message[2 * MAX_PATH + 600];
    snprintf(message, sizeof message, "%s\n\n%s\n\n%s",
             TranslateText("The picture could not be placed in the layout box:"), imagePath,
             TranslateText(why));
    ShowMessageBox(message, gCaption, MB_OK | MB_ICONWARNING);
    return 0;
}

void LayoutImageFolderPath(char* imagePath, size_t imageSize, char* out, size_t outSize)
{
    if (!gAppDirectory || !gCurrentDesign || !gPlanWindow || !imagePath || !out || outSize == 0)
        return;
    if (strnlen(imagePath, imageSize) <= 4 || strnlen(imagePath, imageSize) >= imageSize) return;
    ResolveContentPath(imagePath, imageSize);
    if (!LayoutImageCachePath(imagePath, out, outSize)) return;
    if (CanOpenFile(out)) return;
    MakeCacheFolder();
    if (ReadImageFile(imagePath, out) && CanOpenFile(out)) return;
    out[0] = '\0';
}

void DrawBitmapLayoutBox(HDC dc, const char* bmpPath, LayoutBox* box, int left, int top,
                         int right, int bottom)
{
    if (!dc || !box || !bmpPath || !bmpPath[0]) return;
    PictureBlock picture;
    if (!gDibBlock) return;
    const int placeholder = PlaceholderIndex(bmpPath);
    bool read = picture.Read(bmpPath);
    if (!read && placeholder < 0 && box->imagePath[0]) {
        // The copy may be damaged while the picture itself is fine: it is
        // made again from the picture.
        DeleteFileA(bmpPath);
        char again[MAX_PATH] = "";
        LayoutImageFolderPath(box->imagePath, sizeof box->imagePath, again, sizeof again);
        read = picture.Read(again);
    }
    if (!read) {
        if (placeholder >= 0) {
            if (gPlaceholderReported[placeholder] != bmpPath) ReportUnreadablePicture(bmpPath);
            gPlaceholderReported[placeholder] = bmpPath;
        } else {
            // The box shows nothing until it is given a picture again; the
            // user is told of the picture that was assigned.
            std::string assigned = box->imagePath[0] ? box->imagePath : bmpPath;
            box->imagePath[0] = '\0';
            ReportUnreadablePicture(assigned.c_str());
        }
        return;
    }
    PaintPicture(dc, box, left, top, right, bottom);
}
