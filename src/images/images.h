// The image kit: the layer under ReadImageFile and the image writers. It
// reads image files of many formats into 24-bit RGB pixels and writes them
// back in a few formats; the codecs are libjpeg, libpng and libtiff, the
// simpler formats are read and written here, and metafiles are played
// through GDI.
//
// Every image file comes from outside: every size and count in it is
// checked against the bytes the file holds and against the largest image
// the kit takes before anything is allocated. A damaged file is refused,
// never a crash or a hang, and the libraries' error handlers return to the
// kit instead of ending the program.
//
// The program's entry points come first; the kit's own layer follows.
#ifndef SHEET_IMAGES_IMAGES_H
#define SHEET_IMAGES_IMAGES_H

#include <windows.h>

#include <cstddef>
#include <cstdint>

// ---- image files ---------------------------------------------------------------

// Image files of many formats become 24-bit BMP files, the only pictures
// the sheet paints. The format is named by the last three characters of the
// file name, compared without case (a name of four characters or fewer
// names none): WMF and EMF metafiles, JPG, PNG, TGA (Targa), TIF (the first
// page), BMP and TTX (textures, which are BMP files), PCX and PSD (the
// flattened composite of a Photoshop file); a name ending in ".wbmp" is a
// wireless bitmap. A metafile is played at 100 pixels per inch of its own
// size (an EMF's frame, a placeable WMF's box; a plain WMF's window extent
// counts as pixels), at most 10000 pixels a side. Transparent parts of PNG
// and TIFF images are put on white.

// The size in pixels of the last image ReadImageFile converted; 0 before
// and after a failure.
extern int32_t gImageWidth;
extern int32_t gImageHeight;
// Set when ReadImageFile met a file name whose extension names no format.
extern uint8_t gImageUnrecognised;

// Converts the image file at `sourcePath` into a 24-bit BMP file at
// `bmpPath`; 1 when the BMP file was written whole. The BMP file is
// written beside its final name and takes that name only when complete: a
// failure leaves whatever was at `bmpPath` as it was. Shows no message.
uint8_t ReadImageFile(const char* sourcePath, const char* bmpPath);
// Reads the image at `sourcePath` as ReadImageFile does and writes it to
// `targetPath` in the format its last three characters name: JPG, PNG,
// TGA, BMP, PSD or WMF (a placeable WMF at 100 pixels per inch, so that it
// reads back at its own size). 1 when the target was written whole; a
// failure leaves the target as it was.
uint8_t WriteImageFile(const char* sourcePath, const char* targetPath);
// Writes the rectangle `rect` (pixels, from the top left) of the BMP file
// at `bmpPath` as a new 24-bit BMP file: the part of the rectangle inside
// the picture must be more than 10 pixels wide and high. 1 when written.
uint8_t CropBmpFile(const char* bmpPath, const char* targetPath, const RECT* rect);
// Writes the BMP file at `bmpPath` turned counter-clockwise by `angle`
// degrees (not 0) into a new 24-bit BMP file just large enough for the
// turned picture, on white. 1 when written.
uint8_t RotateBmpFile(const char* bmpPath, const char* targetPath, float angle);
// The width and height of the BMP file at `bmpPath` from its headers; 1
// when they could be read (the outputs are left as they were otherwise).
uint8_t GetBmpFileSize(const char* bmpPath, int32_t* width, int32_t* height);

// ---- images ------------------------------------------------------------------

// Pixels in one block of global memory: rows from the top, three bytes per
// pixel (red, green, blue), no padding. The owner frees the block with
// GlobalFree (FreeKitImage).
struct KitImage {
    HGLOBAL pixels;
    int32_t width;
    int32_t height;
};

// The largest image the kit makes: no side above kKitLargestSide pixels and
// no more than kKitLargestBytes bytes of 24-bit pixels. Larger sizes in a
// file are taken as damage.
const int64_t kKitLargestSide = 65535;
const int64_t kKitLargestBytes = 256ll * 1024 * 1024;

// True when an image of this size may be made.
bool KitSizeAllowed(int64_t width, int64_t height);
// A new zero-filled image of the size; false (and nothing held) when the
// size is not allowed or memory runs out.
bool AllocKitImage(KitImage* image, int64_t width, int64_t height);
void FreeKitImage(KitImage* image);
// The pixel bytes of an image made by AllocKitImage (GMEM_FIXED).
inline uint8_t* KitPixels(const KitImage* image)
{
    return (uint8_t*)image->pixels;
}

// ---- sources -----------------------------------------------------------------

// A file opened for reading, read through a buffer of its own.
struct KitSource {
    HANDLE file;
    int64_t size;        // the file's length
    int64_t bufferStart; // file offset of buffer[0]
    int32_t bufferFill;  // bytes held in buffer
    int32_t bufferPos;   // next byte of buffer to read
    uint8_t buffer[64 * 1024];
};

// Opens the file at `path` for reading (other writers excluded). The record
// is large: callers keep it on the heap (NewKitSource).
bool OpenKitSource(KitSource* source, const char* path);
void CloseKitSource(KitSource* source);
// A new source over the file, or null when it cannot be opened or memory
// runs out; DeleteKitSource closes and frees it.
KitSource* NewKitSource(const char* path);
void DeleteKitSource(KitSource* source);
// Up to n bytes from the position on; the number of bytes read (fewer only
// at the end of the file or on a read error).
size_t KitRead(KitSource* source, void* bytes, size_t n);
// Exactly n bytes, or false (the position is then unspecified).
bool KitReadExact(KitSource* source, void* bytes, size_t n);
bool KitSeek(KitSource* source, int64_t position);
int64_t KitTell(const KitSource* source);
int64_t KitBytesLeft(const KitSource* source);
bool KitSkip(KitSource* source, int64_t n);
// The next byte, or -1 at the end of the file.
inline int KitGetByte(KitSource* source)
{
    if (source->bufferPos < source->bufferFill) return source->buffer[source->bufferPos++];
    uint8_t byte;
    return KitRead(source, &byte, 1) == 1 ? byte : -1;
}

// ---- destinations --------------------------------------------------------------

// A file being written: the bytes go to a temporary file in the target's
// folder, which replaces the target only when every write succeeded.
struct KitDestination {
    HANDLE file;
    bool failed;         // a write or the open failed
    int32_t bufferFill;
    char targetPath[MAX_PATH];
    char tempPath[MAX_PATH];
    uint8_t buffer[64 * 1024];
};

// A new destination for `path`, or null when no temporary file can be made
// beside it (or memory runs out).
KitDestination* NewKitDestination(const char* path);
// Stores n bytes; false once any write has failed.
bool KitWrite(KitDestination* destination, const void* bytes, size_t n);
// Closes the destination and frees it. With `keep` and every write
// successful, the temporary file replaces the target and the result is
// true; otherwise the temporary file is removed, the target is left as it
// was and the result is false.
bool FinishKitDestination(KitDestination* destination, bool keep);

// ---- formats -------------------------------------------------------------------

enum class KitFormat {
    Unknown,
    Metafile,    // WMF or EMF
    Jpeg,
    Png,
    Targa,
    Tiff,
    Bmp,         // also TTX textures
    Pcx,
    Photoshop,
    WirelessBmp,
};

// The format named by a file name: its last three characters compared
// without case; a name of four characters or fewer names none. A name
// ending in ".wbmp" names a wireless bitmap.
KitFormat KitFormatOfName(const char* path);

// The readers: each reads the image at the source's position into a new
// image; false (and nothing held) when the file is damaged or not of the
// format.
bool ReadKitJpeg(KitSource* source, KitImage* image);
bool ReadKitPng(KitSource* source, KitImage* image);
// The page query and the first page of a TIFF file: KitTiffPageCount
// counts the images of the file, then ReadKitTiff reads the first one; both
// start from the source's beginning.
int32_t KitTiffPageCount(KitSource* source);
bool ReadKitTiff(KitSource* source, KitImage* image);
bool ReadKitBmp(KitSource* source, KitImage* image);
// The size of a BMP image from its headers alone.
bool KitBmpSize(KitSource* source, int32_t* width, int32_t* height);
bool ReadKitTarga(KitSource* source, KitImage* image);
bool ReadKitPcx(KitSource* source, KitImage* image);
bool ReadKitPhotoshop(KitSource* source, KitImage* image);
bool ReadKitWirelessBmp(KitSource* source, KitImage* image);
// Plays the WMF (plain or placeable) or EMF file at `path` into a new image
// on white. The image's size is the metafile's own size at `pixelsPerInchX`
// and `pixelsPerInchY` pixels per inch: an EMF's frame, a placeable WMF's
// bounding box. A plain WMF gives no size of its own: its window extent is
// taken as pixels, and one without a window extent is refused. No side
// exceeds kKitLargestMetafileSide (a larger picture is scaled down, keeping
// its ratio) and none is below 1.
const int32_t kKitLargestMetafileSide = 10000;
bool RenderKitMetafile(const char* path, int pixelsPerInchX, int pixelsPerInchY,
                       KitImage* image);

// Reads the file at `path` as the format: opens the source, reads and
// closes it. False when the file cannot be opened or read.
bool ReadKitImageFile(const char* path, KitFormat format, KitImage* image);

// The writers: each writes the whole image to the destination; false when
// a write failed. The formats: 24-bit BMP, JPEG (quality 90), 24-bit PNG,
// uncompressed 24-bit Targa, uncompressed 8-bit RGB Photoshop, and a
// placeable WMF that holds the image as a device-independent bitmap at 100
// pixels per inch.
bool WriteKitBmp(KitDestination* destination, const KitImage* image);
bool WriteKitJpeg(KitDestination* destination, const KitImage* image);
bool WriteKitPng(KitDestination* destination, const KitImage* image);
bool WriteKitTarga(KitDestination* destination, const KitImage* image);
bool WriteKitPhotoshop(KitDestination* destination, const KitImage* image);
bool WriteKitMetafile(KitDestination* destination, const KitImage* image);

// Writes the image to `path` in the format (Bmp, Jpeg, Png, Targa,
// Photoshop or Metafile) through a destination: the file at `path` is
// replaced only by a complete file. False for any other format or a failed
// write.
bool WriteKitImageFile(const char* path, KitFormat format, const KitImage* image);

// ---- byte helpers of the readers -------------------------------------------------

inline uint16_t KitU16LE(const uint8_t* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}
inline uint32_t KitU32LE(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) |
           ((uint32_t)p[3] << 24);
}
inline uint16_t KitU16BE(const uint8_t* p)
{
    return (uint16_t)((p[0] << 8) | p[1]);
}
inline uint32_t KitU32BE(const uint8_t* p)
{
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) |
           (uint32_t)p[3];
}
inline void KitPutU16LE(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
inline void KitPutU32LE(uint8_t* p, uint32_t v)
{
    KitPutU16LE(p, v);
    KitPutU16LE(p + 2, v >> 16);
}
inline void KitPutU16BE(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 8);
    p[1] = (uint8_t)v;
}
inline void KitPutU32BE(uint8_t* p, uint32_t v)
{
    KitPutU16BE(p, v >> 16);
    KitPutU16BE(p + 2, v);
}

#endif
