// Uncompressed Windows BMP files read into one block of global memory and
// painted with their own palette: at their own size, at a position, or
// stretched into a rectangle.
//
// A picture file comes from outside: every size in it is checked against
// the bytes the file holds before anything is allocated or read.
#include "plan/plan.h"
#include "ui/ui.h"
#include "model/model.h"

#include <cmath>
#include <cstring>

HGLOBAL gDibBlock = nullptr;
uint32_t gDibBitsOffset = 0;
HPALETTE gDibPalette = nullptr;

namespace {

const uint16_t kBitmapFileType = 19778;   // "BM"
const uint32_t kFileHeaderBytes = 14;
const uint32_t kCoreHeaderBytes = 12;
const uint32_t kInfoHeaderBytes = 40;
const uint32_t kLargestHeaderBytes = 124; // BITMAPV5HEADER
const uint32_t kChunkBytes = 32768;
// Pictures above this many bytes of pixels are refused as damaged.
const uint64_t kLargestImageBytes = 256ull * 1024 * 1024;
// The frame's command that loads a trace image.
const WPARAM kLoadTraceImageCommand = 5280;
// A zoomed picture side beyond this is not painted: GDI coordinates hold
// 16-bit values on the way to the screen.
const double kLargestPaintedSide = 32767.0;

uint32_t ReadU32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

bool ReadWhole(HANDLE file, void* buffer, DWORD length)
{
    DWORD read = 0;
    return ReadFile(file, buffer, length, &read, nullptr) && read == length;
}

// The colour-table entries of a picture: the header's colours-used value
// (its low 16 bits), else 2 to the power of the bit count for 1, 4 and 8
// bits; never more than 256 and never more than those bits can index.
uint32_t ColourCount(const BITMAPINFOHEADER& header)
{
    uint32_t used = header.biClrUsed & 0xFFFF;
    uint32_t indexable = header.biBitCount <= 8 ? 1u << header.biBitCount : 256u;
    if (used == 0) return header.biBitCount <= 8 ? indexable : 0;
    return used < indexable ? used : indexable;
}

bool IsSupportedFormat(const BITMAPINFOHEADER& header)
{
    switch (header.biBitCount) {
    case 1: case 4: case 8: case 24:
        return header.biCompression == BI_RGB;
    case 16: case 32:
        return header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS;
    default:
        return false;
    }
}

BITMAPINFOHEADER* LockHeader()
{
    return gDibBlock ? (BITMAPINFOHEADER*)GlobalLock(gDibBlock) : nullptr;
}

enum class Paint { AtSize, Stretched };

void PaintBlock(HDC dc, Paint how, int x, int y, int width, int height)
{
    if (!dc) return;
    BITMAPINFOHEADER* header = LockHeader();
    if (!header) return;
    FreeDibPalette();
    HPALETTE previous = nullptr;
    bool paint = true;
    if (header->biClrUsed != 0) {
        gDibPalette = CreateDibPalette(header);
        if (gDibPalette) {
            previous = SelectPalette(dc, gDibPalette, FALSE);
            RealizePalette(dc);
        } else {
            paint = false;
        }
    }
    if (paint) {
        const BITMAPINFO* info = (const BITMAPINFO*)header;
        const uint8_t* bits = (const uint8_t*)header + gDibBitsOffset;
        int w = header->biWidth;
        int h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
        if (how == Paint::Stretched && (width != 0 || height != 0))
            StretchDIBits(dc, x, y, width, height, 0, 0, w, h, bits, info, DIB_RGB_COLORS,
                          SRCCOPY);
        else
            SetDIBitsToDevice(dc, x, y, (DWORD)w, (DWORD)h, 0, 0, 0, (UINT)h, bits, info,
                              DIB_RGB_COLORS);
    }
    if (gDibPalette) {
        SelectPalette(dc, previous, FALSE);
        DeleteObject(gDibPalette);
        gDibPalette = nullptr;
        RealizePalette(dc);
    }
    GlobalUnlock(gDibBlock);
}

// Reads the file into a block of its own and paints it; nothing when the
// file cannot be read.
void PaintFile(HDC dc, const char* path, Paint how, int x, int y, int width, int height)
{
    if (!dc || !path) return;
    HGLOBAL saved = gDibBlock;
    gDibBlock = GlobalAlloc(GMEM_MOVEABLE, kDibBlockStartBytes);
    if (!gDibBlock) {
        gDibBlock = saved;
        return;
    }
    if (ReadDibFile(0, path)) PaintBlock(dc, how, x, y, width, height);
    GlobalFree(gDibBlock);
    gDibBlock = saved;
}

}  // namespace

uint32_t ReadInChunks(HANDLE file, void* buffer, uint32_t length)
{
    if (!file || file == INVALID_HANDLE_VALUE || (!buffer && length)) return 0;
    uint8_t* p = (uint8_t*)buffer;
    for (uint32_t done = 0; done < length;) {
        DWORD piece = length - done < kChunkBytes ? length - done : kChunkBytes;
        if (!ReadWhole(file, p + done, piece)) return 0;
        done += piece;
    }
    return length;
}

int ReadDibFile(int, const char* path)
{
    if (!path || !gDibBlock || GlobalSize(gDibBlock) < kInfoHeaderBytes) return 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    int ok = 0;
    LARGE_INTEGER fileSize = {};
    uint8_t fileHeader[kFileHeaderBytes];
    uint8_t headerBytes[kLargestHeaderBytes] = {};
    do {
        if (!GetFileSizeEx(file, &fileSize)) break;
        if (!ReadWhole(file, fileHeader, kFileHeaderBytes)) break;
        if ((uint16_t)(fileHeader[0] | (fileHeader[1] << 8)) != kBitmapFileType) break;
        uint32_t bitsOffset = ReadU32(fileHeader + 10);
        if (!ReadWhole(file, headerBytes, 4)) break;
        uint32_t headerSize = ReadU32(headerBytes);
        // The older core header (12 bytes) and unknown sizes are refused; a
        // longer header puts the colour table after its own size.
        if (headerSize == kCoreHeaderBytes || headerSize < kInfoHeaderBytes
            || headerSize > kLargestHeaderBytes)
            break;
        if (!ReadWhole(file, headerBytes + 4, headerSize - 4)) break;
        BITMAPINFOHEADER header;
        memcpy(&header, headerBytes, sizeof header);
        if (!IsSupportedFormat(header) || header.biWidth <= 0 || header.biHeight == 0
            || header.biHeight == INT32_MIN || header.biPlanes != 1)
            break;
        uint32_t colours = ColourCount(header);
        // Bit-field masks after a 40-byte header take the place of a table.
        if (header.biCompression == BI_BITFIELDS && headerSize == kInfoHeaderBytes && colours == 0)
            colours = 3;
        if (header.biClrUsed == 0) header.biClrUsed = header.biCompression == BI_BITFIELDS ? 0 : colours;
        uint64_t stride = (((uint64_t)header.biBitCount * (uint64_t)header.biWidth + 31) / 32) * 4;
        uint64_t rows = (uint64_t)(header.biHeight < 0 ? -(int64_t)header.biHeight : header.biHeight);
        uint64_t imageBytes = stride * rows;
        uint64_t tableEnd = kFileHeaderBytes + (uint64_t)headerSize + colours * 4ull;
        uint64_t bitsStart = bitsOffset != 0 ? bitsOffset : tableEnd;
        if (imageBytes == 0 || imageBytes > kLargestImageBytes || tableEnd > (uint64_t)fileSize.QuadPart
            || bitsStart > (uint64_t)fileSize.QuadPart
            || imageBytes > (uint64_t)fileSize.QuadPart - bitsStart)
            break;
        header.biSizeImage = (DWORD)imageBytes;
        uint64_t blockBytes = headerSize + colours * 4ull + imageBytes;
        HGLOBAL grown = GlobalReAlloc(gDibBlock, (SIZE_T)blockBytes, GMEM_MOVEABLE);
        if (!grown) break;
        gDibBlock = grown;
        uint8_t* block = (uint8_t*)GlobalLock(gDibBlock);
        if (!block) break;
        memcpy(headerBytes, &header, sizeof header);
        memcpy(block, headerBytes, headerSize);
        bool read = colours == 0 || ReadWhole(file, block + headerSize, colours * 4);
        gDibBitsOffset = headerSize + colours * 4;
        if (read && bitsOffset != 0) {
            LARGE_INTEGER to;
            to.QuadPart = bitsOffset;
            read = SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
        }
        if (read) read = ReadInChunks(file, block + gDibBitsOffset, (uint32_t)imageBytes) != 0;
        GlobalUnlock(gDibBlock);
        ok = read ? 1 : 0;
    } while (false);
    CloseHandle(file);
    return ok;
}

HPALETTE CreateDibPalette(const BITMAPINFOHEADER* header)
{
    if (!header) return nullptr;
    uint32_t count = header->biClrUsed & 0xFFFF;
    if (count == 0) return (HPALETTE)GetStockObject(DEFAULT_PALETTE);
    if (count > 256) count = 256;
    size_t bytes = sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY);
    LOGPALETTE* palette = (LOGPALETTE*)GlobalAlloc(GPTR, bytes);
    if (!palette) return nullptr;
    palette->palVersion = 0x300;
    palette->palNumEntries = (WORD)count;
    const RGBQUAD* table = (const RGBQUAD*)((const uint8_t*)header + header->biSize);
    for (uint32_t i = 0; i < count; i++) {
        palette->palPalEntry[i].peRed = table[i].rgbRed;
        palette->palPalEntry[i].peGreen = table[i].rgbGreen;
        palette->palPalEntry[i].peBlue = table[i].rgbBlue;
        palette->palPalEntry[i].peFlags = 0;
    }
    HPALETTE made = CreatePalette(palette);
    GlobalFree(palette);
    return made;
}

void FreeDibPalette()
{
    if (!gDibPalette) return;
    DeleteObject(gDibPalette);
    gDibPalette = nullptr;
}

void PaintDib(HDC dc)
{
    PaintBlock(dc, Paint::AtSize, 0, 0, 0, 0);
}

void PaintDibAt(HDC dc, int16_t x, int16_t y)
{
    PaintBlock(dc, Paint::AtSize, x, y, 0, 0);
}

void PaintDibStretched(HDC dc, int16_t width, int16_t height, int16_t x, int16_t y)
{
    PaintBlock(dc, Paint::Stretched, x, y, width, height);
}

void PaintDibFile(int, HDC dc, const char* path)
{
    PaintFile(dc, path, Paint::AtSize, 0, 0, 0, 0);
}

void PaintDibFileAt(int, HDC dc, const char* path, int16_t x, int16_t y)
{
    PaintFile(dc, path, Paint::AtSize, x, y, 0, 0);
}

void PaintDibFileStretched(int, HDC dc, const char* path, int16_t width, int16_t height,
                           int16_t x, int16_t y)
{
    PaintFile(dc, path, Paint::Stretched, x, y, width, height);
}

void PaintTraceImage(HDC dc)
{
    const DesignSettings* settings = CurrentDesignSettings();
    if (!dc || !settings) return;
    BITMAPINFOHEADER* header = LockHeader();
    if (!header) return;
    double width = header->biWidth;
    double height = header->biHeight < 0 ? -(double)header->biHeight : header->biHeight;
    GlobalUnlock(gDibBlock);
    // The picture is centred on the design origin at its zoomed size, so
    // both its place and its size follow the zoom.
    double w = ZoomFloat((float)(width * settings->traceScaleX));
    double h = ZoomFloat((float)(height * settings->traceScaleY));
    // Scales from a damaged file (not numbers, negative, huge) paint nothing.
    if (!(w >= 0.5 && h >= 0.5 && w <= kLargestPaintedSide && h <= kLargestPaintedSide)) return;
    int paintedW = (int)std::lround(w), paintedH = (int)std::lround(h);
    PaintBlock(dc, Paint::Stretched, -(paintedW / 2), -(paintedH / 2), paintedW, paintedH);
}

void PaintTraceImageFile(int, HDC dc, const char* path)
{
    DesignSettings* settings = CurrentDesignSettings();
    if (!dc || !settings) return;
    HGLOBAL saved = gDibBlock;
    gDibBlock = GlobalAlloc(GMEM_MOVEABLE, kDibBlockStartBytes);
    bool read = gDibBlock && path && ReadDibFile(0, path);
    if (read) PaintTraceImage(dc);
    if (gDibBlock) GlobalFree(gDibBlock);
    gDibBlock = saved;
    if (read) return;
    settings->traceImagePath[0] = '\0';
    settings->traceImageShown = 0;
    settings->traceScaleX = settings->traceScaleY = 1.0f;
    int answer = ShowMessageBox(
        "The Floorplan Trace image file associated with this design was not found.  The file "
        "was either deleted or has been moved to a different directory location.  Would you "
        "like to load a new Floorplan Trace image file?",
        gCaption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL);
    if (answer == IDYES && gFrameWindow)
        PostMessageA(gFrameWindow, WM_COMMAND, kLoadTraceImageCommand, 0);
}
