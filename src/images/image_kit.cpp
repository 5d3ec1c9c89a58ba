// The image kit's images, file sources and destinations, and the choice of
// a format by a file's name.
#include "images/images.h"
#include "ui/ui.h"

#include <cstdlib>
#include <cstring>

// ---- images ------------------------------------------------------------------

bool KitSizeAllowed(int64_t width, int64_t height)
{
    // Both sides are bounded before the product is formed, so huge sizes from a file's header
    // never reach the multiplication.
    if (width <= 0 || height <= 0) return false;
    if (width > kKitLargestSide || height > kKitLargestSide) return false;
    return width * height * 3 <= kKitLargestBytes;
}

// Blanks the image without freeing it, so it must not own pixels on entry. After a failure it is
// still blank and may go to FreeKitImage.
bool AllocKitImage(KitImage* image, int64_t width, int64_t height)
{
    image->pixels = nullptr;
    image->width = image->height = 0;
    if (!KitSizeAllowed(width, height)) return false;
    // GMEM_FIXED makes the returned handle the memory's own address, so it serves directly as the
    // pixel pointer. The zeroed bytes make a new picture black.
    image->pixels = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, (SIZE_T)(width * height * 3));
    if (!image->pixels) return false;
    image->width = (int32_t)width;
    image->height = (int32_t)height;
    return true;
}

// Frees the pixels but not the KitImage itself. Clearing the fields makes a second call do
// nothing.
void FreeKitImage(KitImage* image)
{
    if (!image) return;
    if (image->pixels) GlobalFree(image->pixels);
    image->pixels = nullptr;
    image->width = image->height = 0;
}

// ---- sources -----------------------------------------------------------------

bool OpenKitSource(KitSource* source, const char* path)
{
    // Set before the first way out, so a failed open leaves a null file, which CloseKitSource and
    // KitRead take as closed.
    source->file = nullptr;
    source->size = 0;
    source->bufferStart = 0;
    source->bufferFill = source->bufferPos = 0;
    if (!path || !path[0]) return false;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // CreateFileA reports failure with INVALID_HANDLE_VALUE, not null; the value is never stored,
    // since the other functions test the file against null.
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return false;
    }
    source->file = file;
    source->size = size.QuadPart;
    return true;
}

void CloseKitSource(KitSource* source)
{
    if (source && source->file) CloseHandle(source->file);
    if (source) source->file = nullptr;
}

// The caller owns the result and gives it back through DeleteKitSource. Null covers both lack of
// memory and a file that would not open.
KitSource* NewKitSource(const char* path)
{
    KitSource* source = (KitSource*)malloc(sizeof(KitSource));
    if (!source) return nullptr;
    if (!OpenKitSource(source, path)) {
        free(source);
        return nullptr;
    }
    return source;
}

void DeleteKitSource(KitSource* source)
{
    if (!source) return;
    CloseKitSource(source);
    free(source);
}

namespace {

// Refills the buffer from the file at the end of what it holds.
bool RefillSource(KitSource* source)
{
    // bufferStart is the file offset of the buffer's first byte. Adding the fill moves it past a
    // used-up buffer; after a seek outside the buffer the fill is 0, so the new position stands.
    source->bufferStart += source->bufferFill;
    source->bufferFill = source->bufferPos = 0;
    if (source->bufferStart >= source->size) return false;
    LARGE_INTEGER to;
    to.QuadPart = source->bufferStart;
    // Needed because KitSeek changes only bufferStart and leaves the handle's own pointer where
    // the last read put it.
    if (!SetFilePointerEx(source->file, to, nullptr, FILE_BEGIN)) return false;
    DWORD read = 0;
    if (!ReadFile(source->file, source->buffer, sizeof source->buffer, &read, nullptr)) return false;
    source->bufferFill = (int32_t)read;
    return read > 0;
}

}  // namespace

// Returns fewer bytes than asked at the end of the file or on a read error, and does not tell the
// two apart.
size_t KitRead(KitSource* source, void* bytes, size_t n)
{
    if (!source || !source->file) return 0;
    uint8_t* out = (uint8_t*)bytes;
    size_t done = 0;
    while (done < n) {
        if (source->bufferPos >= source->bufferFill && !RefillSource(source)) break;
        // A request may span refills: with 10 bytes left in the buffer and 25 wanted, this pass
        // takes 10 and later ones the other 15.
        size_t take = (size_t)(source->bufferFill - source->bufferPos);
        if (take > n - done) take = n - done;
        memcpy(out + done, source->buffer + source->bufferPos, take);
        source->bufferPos += (int32_t)take;
        done += take;
    }
    return done;
}

// A false result does not rewind: the bytes that could be read are consumed and already stored in
// the caller's buffer.
bool KitReadExact(KitSource* source, void* bytes, size_t n)
{
    return KitRead(source, bytes, n) == n;
}

// The reader's position, which usually lies behind the handle's file pointer because the buffer
// reads ahead.
int64_t KitTell(const KitSource* source)
{
    return source->bufferStart + source->bufferPos;
}

int64_t KitBytesLeft(const KitSource* source)
{
    int64_t left = source->size - KitTell(source);
    return left > 0 ? left : 0;
}

// Seeking to exactly the file's size is allowed; the next read then returns nothing. A refused
// seek leaves the position as it was.
bool KitSeek(KitSource* source, int64_t position)
{
    if (!source || !source->file || position < 0 || position > source->size) return false;
    // Inside the buffer only the index moves: with bufferStart 4096 and 100 bytes held, position
    // 4150 sets bufferPos to 54. The end counts as inside, since the next read refills from there
    // anyway.
    if (position >= source->bufferStart && position <= source->bufferStart + source->bufferFill) {
        source->bufferPos = (int32_t)(position - source->bufferStart);
        return true;
    }
    // The next read refills from the new position.
    source->bufferStart = position;
    source->bufferFill = source->bufferPos = 0;
    return true;
}

bool KitSkip(KitSource* source, int64_t n)
{
    // Compared with what is left before anything is added, so a huge count from a file cannot
    // overflow the position.
    if (n < 0 || n > KitBytesLeft(source)) return false;
    return KitSeek(source, KitTell(source) + n);
}

// ---- destinations --------------------------------------------------------------

namespace {

// A failure sticks: once set, failed makes later writes and the final flush return false. A short
// write counts as failure too, and the buffer is emptied either way.
bool FlushDestination(KitDestination* destination)
{
    if (destination->bufferFill == 0) return !destination->failed;
    DWORD written = 0;
    if (!WriteFile(destination->file, destination->buffer, (DWORD)destination->bufferFill,
                   &written, nullptr) ||
        written != (DWORD)destination->bufferFill)
        destination->failed = true;
    destination->bufferFill = 0;
    return !destination->failed;
}

}  // namespace

// Output goes to a temporary file, and the target's name is only remembered until
// FinishKitDestination. The caller must end with that call, which closes the file and frees the
// object.
KitDestination* NewKitDestination(const char* path)
{
    if (!path || !path[0] || strlen(path) >= MAX_PATH) return nullptr;
    KitDestination* destination = (KitDestination*)calloc(1, sizeof(KitDestination));
    if (!destination) return nullptr;
    strcpy(destination->targetPath, path);
    destination->file = CreateFileBeside(path, destination->tempPath, nullptr);
    if (!destination->file) {
        free(destination);
        return nullptr;
    }
    return destination;
}

// True means the bytes were accepted, not that they are on disk; the remainder waits in the buffer
// for FinishKitDestination.
bool KitWrite(KitDestination* destination, const void* bytes, size_t n)
{
    if (!destination || destination->failed) return false;
    const uint8_t* in = (const uint8_t*)bytes;
    while (n > 0) {
        size_t room = sizeof destination->buffer - (size_t)destination->bufferFill;
        size_t take = n < room ? n : room;
        memcpy(destination->buffer + destination->bufferFill, in, take);
        destination->bufferFill += (int32_t)take;
        in += take;
        n -= take;
        // Flushed as soon as it is full, so each pass starts with room and the loop always
        // advances.
        if (destination->bufferFill == (int32_t)sizeof destination->buffer &&
            !FlushDestination(destination))
            return false;
    }
    return true;
}

// Frees the destination whatever the outcome, so the pointer is dead afterwards. With keep false
// the buffered bytes are dropped and the temporary file is deleted.
bool FinishKitDestination(KitDestination* destination, bool keep)
{
    if (!destination) return false;
    bool ok = keep && FlushDestination(destination);
    // Closed before the file is put in place, and a failed close also stops the replacement.
    if (!CloseHandle(destination->file)) ok = false;
    if (ok && !PutFileInPlace(destination->tempPath, destination->targetPath, nullptr))
        ok = false;
    if (!ok) DeleteFileA(destination->tempPath);
    free(destination);
    return ok;
}

// ---- formats -------------------------------------------------------------------

KitFormat KitFormatOfName(const char* path)
{
    if (!path) return KitFormat::Unknown;
    size_t length = strlen(path);
    if (length <= 4) return KitFormat::Unknown;
    // Tested before the table, because the last three characters of ".wbmp" would match "bmp" and
    // choose the wrong reader.
    if (length > 5 && _stricmp(path + length - 5, ".wbmp") == 0) return KitFormat::WirelessBmp;
    // WMF and EMF share one format, since RenderKitMetafile tells them apart by their first bytes,
    // not by name.
    static const struct {
        const char* extension;
        KitFormat format;
    } kFormats[] = {
        { "wmf", KitFormat::Metafile }, { "emf", KitFormat::Metafile },
        { "jpg", KitFormat::Jpeg },     { "png", KitFormat::Png },
        { "tga", KitFormat::Targa },    { "tif", KitFormat::Tiff },
        { "bmp", KitFormat::Bmp },      { "ttx", KitFormat::Bmp },
        { "pcx", KitFormat::Pcx },      { "psd", KitFormat::Photoshop },
    };
    for (const auto& entry : kFormats)
        if (_stricmp(path + length - 3, entry.extension) == 0) return entry.format;
    return KitFormat::Unknown;
}

bool ReadKitImageFile(const char* path, KitFormat format, KitImage* image)
{
    // Blanked without being freed, so the caller must not pass an image that still owns pixels.
    image->pixels = nullptr;
    image->width = image->height = 0;
    // Metafiles open the path themselves, so no source is made here. The 100 pixels per inch match
    // the 100 units per inch WriteKitMetafile stores: a box 300 units wide reads back as 300
    // pixels.
    if (format == KitFormat::Metafile) return RenderKitMetafile(path, 100, 100, image);
    if (format == KitFormat::Unknown) return false;
    KitSource* source = NewKitSource(path);
    if (!source) return false;
    bool ok = false;
    switch (format) {
    case KitFormat::Jpeg: ok = ReadKitJpeg(source, image); break;
    case KitFormat::Png: ok = ReadKitPng(source, image); break;
    case KitFormat::Targa: ok = ReadKitTarga(source, image); break;
    case KitFormat::Tiff:
        // The page query first; the reader then starts again from the
        // beginning of the file and reads the first page.
        ok = KitTiffPageCount(source) > 0 && KitSeek(source, 0) && ReadKitTiff(source, image);
        break;
    case KitFormat::Bmp: ok = ReadKitBmp(source, image); break;
    case KitFormat::Pcx: ok = ReadKitPcx(source, image); break;
    case KitFormat::Photoshop: ok = ReadKitPhotoshop(source, image); break;
    case KitFormat::WirelessBmp: ok = ReadKitWirelessBmp(source, image); break;
    default: break;
    }
    DeleteKitSource(source);
    // A reader may fail after allocating pixels, so they are released here and a failed read hands
    // back a blank image.
    if (!ok) FreeKitImage(image);
    return ok;
}

// The writer is chosen and the image checked before a destination exists, so a refused call leaves
// no temporary file.
bool WriteKitImageFile(const char* path, KitFormat format, const KitImage* image)
{
    bool (*writer)(KitDestination*, const KitImage*) = nullptr;
    switch (format) {
    case KitFormat::Bmp: writer = WriteKitBmp; break;
    case KitFormat::Jpeg: writer = WriteKitJpeg; break;
    case KitFormat::Png: writer = WriteKitPng; break;
    case KitFormat::Targa: writer = WriteKitTarga; break;
    case KitFormat::Photoshop: writer = WriteKitPhotoshop; break;
    case KitFormat::Metafile: writer = WriteKitMetafile; break;
    default: return false;
    }
    if (!image || !image->pixels) return false;
    KitDestination* destination = NewKitDestination(path);
    if (!destination) return false;
    bool ok = writer(destination, image);
    // The writer's result decides whether the file is kept; even after it succeeds, the last
    // flush, the close or the replacement can still make this false.
    return FinishKitDestination(destination, ok);
}
