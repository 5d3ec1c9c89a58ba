// Metafiles in the image kit: WMF (plain or with the placeable header) and
// EMF files played through GDI into a 24-bit picture, and an image written
// as a placeable WMF. The record structure of a file is walked and checked
// before GDI gets it, so that no record reaches past the file's end.
#include "images/images.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const uint32_t kPlaceableKey = 0x9AC6CDD7;
const uint32_t kPlaceableHeaderBytes = 22;
const uint32_t kEmfSignature = 0x464D4520;   // " EMF"
const uint32_t kEmfHeaderType = 1;
const uint32_t kEmfEndType = 14;
const uint32_t kEmfSmallestHeader = 88;
const uint32_t kWmfHeaderBytes = 18;
const uint16_t kWmfSetWindowOrg = 0x020B;
const uint16_t kWmfSetWindowExt = 0x020C;
const int64_t kLargestMetafileBytes = 64ll * 1024 * 1024;

bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes)
{
    KitSource* source = NewKitSource(path);
    if (!source) return false;
    bool ok = source->size > 0 && source->size <= kLargestMetafileBytes;
    if (ok) {
        try {
            bytes->resize((size_t)source->size);
        } catch (...) {
            ok = false;
        }
    }
    ok = ok && KitReadExact(source, bytes->data(), bytes->size());
    DeleteKitSource(source);
    return ok;
}

// An EMF: every record at least 8 bytes, a multiple of 4, inside the
// file's stated length, which lies inside the bytes; the last one ends it.
bool CheckEmf(const std::vector<uint8_t>& bytes, uint32_t* length)
{
    if (bytes.size() < kEmfSmallestHeader) return false;
    const uint8_t* p = bytes.data();
    if (KitU32LE(p) != kEmfHeaderType || KitU32LE(p + 40) != kEmfSignature) return false;
    *length = KitU32LE(p + 48);
    if (*length > bytes.size() || KitU32LE(p + 4) < kEmfSmallestHeader || KitU32LE(p + 4) > *length)
        return false;
    for (uint32_t at = 0; at + 8 <= *length;) {
        const uint32_t type = KitU32LE(p + at), size = KitU32LE(p + at + 4);
        if (size < 8 || size % 4 || size > *length - at) return false;
        if (type == kEmfEndType) return true;
        at += size;
    }
    return false;
}

// A WMF's records (after its 18-byte header): each at least three words
// and inside the bytes, up to the end record; the window origin and extent
// the records set, when they set them.
struct WmfWindow {
    bool hasExtent;
    int32_t originX, originY, extentX, extentY;
};

bool CheckWmf(const uint8_t* p, size_t size, WmfWindow* window)
{
    window->hasExtent = false;
    window->originX = window->originY = window->extentX = window->extentY = 0;
    if (size < kWmfHeaderBytes) return false;
    const uint16_t type = KitU16LE(p), headerWords = KitU16LE(p + 2), version = KitU16LE(p + 4);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x100 && version != 0x300))
        return false;
    for (size_t at = kWmfHeaderBytes; at + 6 <= size;) {
        const uint64_t bytes = (uint64_t)KitU32LE(p + at) * 2;
        const uint16_t function = KitU16LE(p + at + 4);
        if (bytes < 6 || bytes > size - at) return false;
        if (function == 0) return true;
        if ((function == kWmfSetWindowExt || function == kWmfSetWindowOrg) && bytes >= 10) {
            const int32_t y = (int16_t)KitU16LE(p + at + 6), x = (int16_t)KitU16LE(p + at + 8);
            if (function == kWmfSetWindowExt) {
                window->hasExtent = true;
                window->extentX = x;
                window->extentY = y;
            } else {
                window->originX = x;
                window->originY = y;
            }
        }
        at += (size_t)bytes;
    }
    return false;
}

// The picture's size in pixels within the kit's limits, keeping its ratio.
bool FitMetafileSize(double width, double height, int32_t* outWidth, int32_t* outHeight)
{
    if (!(width > 0) || !(height > 0)) return false;
    double scale = 1.0;
    const double side = width > height ? width : height;
    if (side > kKitLargestMetafileSide) scale = kKitLargestMetafileSide / side;
    const double bytes = width * scale * height * scale * 3;
    if (bytes > (double)kKitLargestBytes) scale *= std::sqrt((double)kKitLargestBytes / bytes);
    *outWidth = (int32_t)(width * scale);
    *outHeight = (int32_t)(height * scale);
    if (*outWidth < 1) *outWidth = 1;
    if (*outHeight < 1) *outHeight = 1;
    return KitSizeAllowed(*outWidth, *outHeight);
}

// Plays the metafile into a white 24-bit picture of the size and copies the
// pixels into the image.
template <typename Play>
bool RenderInto(int32_t width, int32_t height, Play play, KitImage* image)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;    // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return false;
    HDC dc = CreateCompatibleDC(nullptr);
    bool ok = dc != nullptr;
    if (ok) {
        HGDIOBJ previous = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, width, height, WHITENESS);
        ok = play(dc);
        GdiFlush();
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    ok = ok && AllocKitImage(image, width, height);
    if (ok) {
        const size_t stride = ((size_t)width * 3 + 3) & ~(size_t)3;
        uint8_t* pixels = KitPixels(image);
        for (int32_t y = 0; y < height; y++) {
            const uint8_t* in = (const uint8_t*)bits + stride * y;
            uint8_t* out = pixels + (size_t)y * width * 3;
            for (int32_t x = 0; x < width; x++) {
                out[x * 3] = in[x * 3 + 2];
                out[x * 3 + 1] = in[x * 3 + 1];
                out[x * 3 + 2] = in[x * 3];
            }
        }
    }
    DeleteObject(bitmap);
    return ok;
}

bool RenderEmf(const std::vector<uint8_t>& bytes, int ppiX, int ppiY, KitImage* image)
{
    uint32_t length = 0;
    if (!CheckEmf(bytes, &length)) return false;
    // The frame is in hundredths of a millimetre; without one the bounds,
    // in the recording device's pixels, give the size.
    const uint8_t* p = bytes.data();
    const int32_t bounds[4] = { (int32_t)KitU32LE(p + 8), (int32_t)KitU32LE(p + 12),
                                (int32_t)KitU32LE(p + 16), (int32_t)KitU32LE(p + 20) };
    const int32_t frame[4] = { (int32_t)KitU32LE(p + 24), (int32_t)KitU32LE(p + 28),
                               (int32_t)KitU32LE(p + 32), (int32_t)KitU32LE(p + 36) };
    double width = ((double)frame[2] - frame[0]) * ppiX / 2540.0;
    double height = ((double)frame[3] - frame[1]) * ppiY / 2540.0;
    if (!(width >= 1) || !(height >= 1)) {
        width = (double)bounds[2] - bounds[0] + 1;
        height = (double)bounds[3] - bounds[1] + 1;
    }
    int32_t w, h;
    if (!FitMetafileSize(width, height, &w, &h)) return false;
    HENHMETAFILE metafile = SetEnhMetaFileBits(length, p);
    if (!metafile) return false;
    bool ok = RenderInto(w, h, [&](HDC dc) {
        RECT rect = { 0, 0, w, h };
        return PlayEnhMetaFile(dc, metafile, &rect) != FALSE;
    }, image);
    DeleteEnhMetaFile(metafile);
    return ok;
}

bool RenderWmf(const std::vector<uint8_t>& bytes, int ppiX, int ppiY, KitImage* image)
{
    const uint8_t* p = bytes.data();
    size_t size = bytes.size();
    // The placeable header gives the picture's box in units of its own,
    // so many to the inch.
    bool placeable = size >= kPlaceableHeaderBytes && KitU32LE(p) == kPlaceableKey;
    int32_t box[4] = { 0, 0, 0, 0 };
    double width = 0, height = 0;
    if (placeable) {
        for (int i = 0; i < 4; i++) box[i] = (int16_t)KitU16LE(p + 6 + 2 * i);
        const uint16_t unitsPerInch = KitU16LE(p + 14);
        if (unitsPerInch == 0) return false;
        width = ((double)box[2] - box[0]) * ppiX / unitsPerInch;
        height = ((double)box[3] - box[1]) * ppiY / unitsPerInch;
        p += kPlaceableHeaderBytes;
        size -= kPlaceableHeaderBytes;
    }
    WmfWindow window;
    if (!CheckWmf(p, size, &window)) return false;
    if (!placeable) {
        // No size of its own: the window extent counts as pixels.
        if (!window.hasExtent) return false;
        box[0] = window.originX;
        box[1] = window.originY;
        box[2] = window.originX + window.extentX;
        box[3] = window.originY + window.extentY;
        width = std::fabs((double)window.extentX);
        height = std::fabs((double)window.extentY);
    }
    int32_t w, h;
    if (!FitMetafileSize(std::fabs(width), std::fabs(height), &w, &h)) return false;
    HMETAFILE metafile = SetMetaFileBitsEx((UINT)size, p);
    if (!metafile) return false;
    bool ok = RenderInto(w, h, [&](HDC dc) {
        // The box fills the picture; records that set the window again
        // keep the viewport.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, box[0], box[1], nullptr);
        SetWindowExtEx(dc, box[2] - box[0], box[3] - box[1], nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetViewportExtEx(dc, w, h, nullptr);
        return PlayMetaFile(dc, metafile) != FALSE;
    }, image);
    DeleteMetaFile(metafile);
    return ok;
}

}  // namespace

bool RenderKitMetafile(const char* path, int pixelsPerInchX, int pixelsPerInchY, KitImage* image)
{
    image->pixels = nullptr;
    image->width = image->height = 0;
    if (pixelsPerInchX <= 0 || pixelsPerInchY <= 0) return false;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes)) return false;
    if (bytes.size() >= kEmfSmallestHeader && KitU32LE(bytes.data()) == kEmfHeaderType)
        return RenderEmf(bytes, pixelsPerInchX, pixelsPerInchY, image);
    return RenderWmf(bytes, pixelsPerInchX, pixelsPerInchY, image);
}

bool WriteKitMetafile(KitDestination* destination, const KitImage* image)
{
    // The placeable header keeps the box in 16-bit values; 100 units to
    // the inch, so that the file reads back at its own size.
    const int32_t kLargestSide = 32767;
    const uint16_t kUnitsPerInch = 100;
    const int32_t width = image->width, height = image->height;
    if (width > kLargestSide || height > kLargestSide) return false;

    const size_t stride = ((size_t)width * 3 + 3) & ~(size_t)3;
    std::vector<uint8_t> bits;
    try {
        bits.assign(stride * height, 0);
    } catch (...) {
        return false;
    }
    const uint8_t* pixels = KitPixels(image);
    for (int32_t y = 0; y < height; y++) {
        const uint8_t* in = pixels + (size_t)(height - 1 - y) * width * 3;
        uint8_t* out = bits.data() + stride * y;
        for (int32_t x = 0; x < width; x++) {
            out[x * 3] = in[x * 3 + 2];
            out[x * 3 + 1] = in[x * 3 + 1];
            out[x * 3 + 2] = in[x * 3];
        }
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // The recorder stores as many bytes of pixels as the header states.
    info.bmiHeader.biSizeImage = (DWORD)bits.size();

    HDC dc = CreateMetaFileA(nullptr);
    if (!dc) return false;
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, width, height, nullptr);
    const bool drawn = StretchDIBits(dc, 0, 0, width, height, 0, 0, width, height, bits.data(),
                                     &info, DIB_RGB_COLORS, SRCCOPY) != (int)GDI_ERROR;
    HMETAFILE metafile = CloseMetaFile(dc);
    if (!metafile) return false;
    std::vector<uint8_t> records;
    const UINT size = drawn ? GetMetaFileBitsEx(metafile, 0, nullptr) : 0;
    bool ok = size > 0;
    if (ok) {
        try {
            records.resize(size);
        } catch (...) {
            ok = false;
        }
    }
    ok = ok && GetMetaFileBitsEx(metafile, size, records.data()) == size;
    DeleteMetaFile(metafile);
    if (!ok) return false;

    uint8_t header[kPlaceableHeaderBytes] = {};
    KitPutU32LE(header, kPlaceableKey);
    KitPutU16LE(header + 10, (uint32_t)width);    // box: left 0, top 0, right, bottom
    KitPutU16LE(header + 12, (uint32_t)height);
    KitPutU16LE(header + 14, kUnitsPerInch);
    uint16_t checksum = 0;
    for (int i = 0; i < 10; i++) checksum ^= KitU16LE(header + 2 * i);
    KitPutU16LE(header + 20, checksum);
    return KitWrite(destination, header, sizeof header) &&
           KitWrite(destination, records.data(), records.size());
}
