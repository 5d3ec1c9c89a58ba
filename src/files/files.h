// Design files and data exchange: the big-endian design stream over a file or
// a memory buffer, and the readers and writers built on it.
#ifndef SHEET_FILES_FILES_H
#define SHEET_FILES_FILES_H

#include <windows.h>

#include <cstdint>
#include <cstring>

// ---- design stream ----------------------------------------------------------

// The one serialiser of every design-family file and of the copy buffer.
// Numbers written by the typed primitives are big-endian; raw blocks keep
// the native little-endian bytes. There is one stream, gDesignStream, and
// never more than one open at a time.
//
// Files are opened and closed through OpenStreamForReading,
// OpenStreamForWriting and CloseStream (or DiscardStreamFile). A file
// written through the stream replaces the old file only when every byte was
// stored: the bytes go to a temporary file beside it first.
//
// Reading never goes past the end of the data (file or buffer): a read of
// more bytes than are left stores nothing, moves the position to the end and
// sets atEnd (cleared by opening or closing); ReadRecordTag then reports the
// end tag, so record loops stop.
//
// A file is read and written in blocks of kStreamBlockBytes through a block
// of its own, taken at opening and given back at closing (the last one given
// back is kept for the next file, so that its pages are not made again for
// every file); the file's own position therefore runs ahead of the stream's
// (StreamFilePosition gives the stream's). A routine that opens a second
// file in the middle of reading another keeps the whole of gDesignStream
// aside and puts it back after.
struct DesignStream {
    HANDLE fileHandle;      // the open file (file mode); null when none
    uint8_t memoryMode;     // 1: transfers go to and from memoryBuffer
    uint8_t* memoryBuffer;  // the memory stream, owned by the stream; kept
                            // after writing (the copy buffer)
    int32_t memoryOffset;   // position in memoryBuffer; while writing also
                            // the number of bytes held
    int32_t memorySize;     // bytes held by memoryBuffer
    int32_t memoryCapacity; // bytes allocated for memoryBuffer
    int32_t readVersion;    // DesignFileVersion of the stream being read
    int32_t writeVersion;   // DesignFileVersion to write
    int16_t headerWord;     // the int16 read after the version in the header
    uint8_t atEnd;          // a read was refused at the end of the data
    uint8_t writeFailed;    // a write did not store all its bytes
    uint8_t fileWriting;    // the open file is a temporary file being written
    int64_t fileLength;     // length of the file open for reading
    uint8_t* block;         // the open file's block: bytes read ahead, or
                            // bytes written and not yet stored
    int32_t blockFill;      // bytes held in the block
    int32_t blockPos;       // next byte of the block to read
    int64_t blockStart;     // file offset of the block's first byte
    char targetPath[MAX_PATH];  // the file a write replaces on closing
    char tempPath[MAX_PATH];    // the temporary file being written
};

// The size of the block through which files are read and written: a design
// file of several megabytes takes a few transfers, where blocks of 64 KiB
// took a hundred, each a system call that cost as much as copying a few
// dozen kilobytes.
const int32_t kStreamBlockBytes = 1024 * 1024;

extern DesignStream gDesignStream;

// Mode flags that steer the record readers and writers; 0 normally, set by
// the routine that opens the stream and reset when it is done.
extern uint8_t gTemplateMode;
extern uint8_t gPrintFileMode;
extern uint8_t gMergeMode;
extern uint8_t gTopographyImport;
extern uint8_t gCabinetImport;
// The system's error code (GetLastError) of the last failed open, write or
// close of a stream file; 0 when no reason is known. Cleared whenever a file
// is opened, so that a failure's message can name its reason.
extern DWORD gStreamError;
// Set at the start of a file writer and cleared only after the file has been
// closed; still set afterwards means the write did not complete.
extern uint8_t gFileWriteOpen;

// The tag that ends the records of every design stream.
enum : int16_t { kStreamEndTag = 400 };

// Opens an existing file for reading, other writers excluded, in file mode.
// 0 when it cannot be opened.
int OpenStreamForReading(const char* path);
// Prepares to write path in file mode: the bytes go to a new temporary file
// in the same folder, which replaces path when CloseStream succeeds. 0 when
// path exists but cannot be written (read-only, in use) or no temporary file
// can be made there.
int OpenStreamForWriting(const char* path);
// Closes the open file. After writing, the temporary file replaces the
// target when every write succeeded; otherwise it is removed and the old
// file stays as it was. 1 on success, 0 when the written file could not be
// stored (or no file was open).
int CloseStream();
// Gives up a write: closes and removes the temporary file, leaving any old
// file untouched. After reading it just closes the file.
void DiscardStreamFile();

// The "File Save Error" box of a file that could not be written: the
// writer's text (translated), the file and the system's reason
// (gStreamError).
void ShowFileSaveError(const char* errorText, const char* path);


// For a routine that reads another file in the middle of reading one: the
// whole stream state (the open file, its block, the versions, the flags of
// the stream) goes into `held` and the stream is left with no file; putting
// it back closes whatever file was opened meanwhile and restores the state,
// the memory buffer in force excepted.
void SetStreamAside(DesignStream* held);
void PutStreamBack(const DesignStream* held);

// Memory mode; start and end it with these. A write frees the previous buffer and starts an empty one; it
// ends with memoryMode and memoryOffset reset and the buffer kept. The end
// returns 1 when every byte was stored, 0 when memory ran out (the buffer is
// then null).
void BeginMemoryWrite();
int EndMemoryWrite();
// A read starts at the beginning of the kept buffer; 1 when there is one.
int BeginMemoryRead();
void EndMemoryRead();
// Releases the kept buffer.
void FreeStreamBuffer();

// Raw transfer of n bytes; the number of bytes moved (n, or 0 when the
// write failed or the read was refused).
int32_t WriteStreamBytes(const void* bytes, int32_t n);
int32_t ReadStreamBytes(void* bytes, int32_t n);

// Big-endian typed values. A design holds millions of them, so they go
// straight into or out of the open file's block when it has room, which is
// nearly always, and take the raw transfer otherwise (memory mode, the end
// of the block, a failed write, no file). PutStreamValue and
// TakeStreamValue move a few raw bytes the same way.
inline void PutStreamValue(const void* bytes, int32_t n)
{
    DesignStream& s = gDesignStream;
    if (!s.memoryMode && s.block && s.fileWriting && !s.writeFailed
        && s.blockFill <= kStreamBlockBytes - n) {
        memcpy(s.block + s.blockFill, bytes, (size_t)n);
        s.blockFill += n;
        return;
    }
    WriteStreamBytes(bytes, n);
}

// True when all n bytes were read.
inline bool TakeStreamValue(void* bytes, int32_t n)
{
    DesignStream& s = gDesignStream;
    if (!s.memoryMode && s.block && !s.fileWriting && s.blockFill - s.blockPos >= n) {
        memcpy(bytes, s.block + s.blockPos, (size_t)n);
        s.blockPos += n;
        return true;
    }
    return ReadStreamBytes(bytes, n) == n;
}

inline void WriteShortBE(int16_t value)
{
    const uint16_t v = __builtin_bswap16((uint16_t)value);
    PutStreamValue(&v, 2);
}

inline void WriteLongBE(int32_t value)
{
    const uint32_t v = __builtin_bswap32((uint32_t)value);
    PutStreamValue(&v, 4);
}

// Swapped as its bit pattern: the reversed bytes need not be a valid float,
// so they never pass through a float variable.
inline void WriteFloatBE(float value)
{
    uint32_t v;
    memcpy(&v, &value, sizeof v);
    v = __builtin_bswap32(v);
    PutStreamValue(&v, 4);
}

// A null destination reads nothing; a refused read leaves the destination
// unchanged.
inline void ReadShortBE(int16_t* value)
{
    uint16_t v;
    if (value && TakeStreamValue(&v, 2)) *value = (int16_t)__builtin_bswap16(v);
}

inline void ReadLongBE(int32_t* value)
{
    uint32_t v;
    if (value && TakeStreamValue(&v, 4)) *value = (int32_t)__builtin_bswap32(v);
}

inline void ReadFloatBE(float* value)
{
    uint32_t v;
    if (value && TakeStreamValue(&v, 4)) {
        v = __builtin_bswap32(v);
        memcpy(value, &v, sizeof v);
    }
}

// A record tag; the end tag when the data has ended.
inline int16_t ReadRecordTag()
{
    uint16_t v;
    if (!TakeStreamValue(&v, 2)) return kStreamEndTag;
    return (int16_t)__builtin_bswap16(v);
}

// For the record readers: whether a read was refused at the end of the data
// (atEnd); giving up the rest of the data (the stream moves to its end and
// every record loop stops; returns 0 for the caller to pass on); the bytes
// left to read, counted in 64 bits; and reading n bytes to drop them (0 when
// the data ends first).
inline bool StreamReadFailed()
{
    return gDesignStream.atEnd != 0;
}
int AbandonStream();
int64_t StreamBytesLeft();
int SkipStreamBytes(int64_t n);

int16_t SwapShortBytes(int16_t value);
int32_t SwapLongBytes(int32_t value);
float SwapFloatBytes(uint32_t pattern);

// Length of the open file (the position is left where it was) and the
// current position; 0 for no file. For the stream's own file they are the
// stream's: the bytes written so far count, and the position is that of
// the next byte read or written.
int32_t StreamFileLength(HANDLE handle);
int32_t StreamFilePosition(HANDLE handle);

// The 6-byte header of every design-family file: int32 writeVersion, then
// int16 2; the reader fills readVersion and headerWord without testing them.
void WriteDesignFileHeader();
void ReadDesignFileHeader();

// Little-endian values on the design stream. A read cut off by the end of
// the data leaves the destination unchanged (the stream records the end);
// a null destination reads and drops the bytes.
void ReadShortLE(int16_t* value);
void ReadLongLE(int32_t* value);
void ReadFloatLE(float* value);
void ReadByteLE(uint8_t* value);
void WriteShortLE(int16_t value);
void WriteLongLE(int32_t value);
void WriteFloatLE(float value);
void WriteByteLE(uint8_t value);

// A MaterialCode on the design stream: a big-endian int32; a custom texture
// (20000 and up) as -1, the length of its registered name (0 when it has
// none) and the name's bytes. Reading -1 registers the name read and yields
// its code; any other number is kept as KeptMaterialNumber keeps it. A
// length of 0 or less gives 0; so does a name longer than a
// path, one that could leave the custom textures folder ('\', '/', ':',
// "..") or one whose length runs past the data (the rest of the stream is
// then given up). The name's bytes are consumed in every case.
int32_t ReadMaterialCode();
void WriteMaterialCode(int32_t code);
// A material read as a number: a custom texture code this run has never
// given out (no registered texture, no picture's own id) names nothing
// here, is saved as a nameless custom texture that reads back as none, and
// a later registration would hand it to an unrelated texture; the custom
// texture marker (-1) names nothing either, and would be saved as the
// opening of a name. Both are read as no material (0). Other codes stay.
int32_t KeptMaterialNumber(int32_t code);
// The same with little-endian integers for the host exchange file (nothing
// calls the writer).
int32_t ReadMaterialCodeLE();
void WriteMaterialCodeLE(int32_t code);

// ---- design file format -------------------------------------------------

// Every design-family file: the 6-byte header, for some kinds of file a
// settings block (int32 length, then the raw DesignSettings bytes), the
// tagged records, the end tag 400 and, in layout files only, the 24-byte
// page trailer. The copy buffer holds the records alone.
struct FloorLayer;
struct LayoutBox;

// The format versions; all are read, 10450, 10500 and 10800 are written.
typedef int32_t DesignFileVersion;
enum : int32_t {
    kDesignVersion10000 = 10000,
    kDesignVersion10300 = 10300,
    kDesignVersion10350 = 10350,
    kDesignVersion10351 = 10351,
    kDesignVersion10400 = 10400,
    kDesignVersion10410 = 10410,
    kDesignVersion10450 = 10450,   // the cabinet exchange file
    kDesignVersion10500 = 10500,   // layout files, templates, undo, copy buffer
    kDesignVersion10700 = 10700,
    kDesignVersion10701 = 10701,
    kDesignVersion10750 = 10750,
    kDesignVersion10800 = 10800,   // the print hand-over file
};

// The int16 tags of the records (the end tag is kStreamEndTag).
typedef int16_t DesignRecordTag;
enum : int16_t {
    kRecordTagFloor = 100,
    kRecordTagObject = 200,
    kRecordTagWallAttachment = 201,
    kRecordTagGroupOpen = 202,
    kRecordTagGroupClose = 203,
    kRecordTagDeckAttachment = 204,
    kRecordTagCabinetGroupOpen = 206,
    kRecordTagCabinetGroupClose = 207,
    kRecordTagEmbeddedPairOpen = 208,
    kRecordTagEmbeddedPairClose = 209,
    kRecordTagEmbeddedObjectsOpen = 210,
    kRecordTagEmbeddedObjectsClose = 211,
    kRecordTagComponentsOpen = 212,
    kRecordTagComponentsClose = 213,
    kRecordTagDimensionLabel = 300,
    kRecordTagPlugInBlob = 600,
    kRecordTagPlugInBlobsEnd = 601,
    kRecordTagLayoutBox = 604,
};

// Bytes of a floor record after its tag, of the page trailer, and of the
// settings block that the writer stores.
const int32_t kFloorRecordBytes = 262;
const int32_t kPageTrailerBytes = 24;
const int32_t kSettingsBlockBytes = 3650;

// Everything below works on the current design (gCurrentDesign) and does
// nothing (returning 0 or null) when there is none or it has no settings.
// Readers return 0 when the data ends early or is not a valid record; the
// caller then reports the damaged file with its own message.

// Writes the records of the design and the end tag: per layer a floor
// record (not in template or memory mode) and its objects (in template mode
// only the sheet's objects, identifier -1; in memory mode only objects with
// a selected segment); then, in template or print-file mode, every layout
// box. 0 when a write failed.
int WriteRecordList();
// Reads records up to the end tag. Nothing reaches the design until the
// whole read has succeeded: floors, objects and layout boxes are read into
// fresh records and added to the design (floors appended, objects appended
// to their floors, boxes to the sheet) only once the end tag is reached, and
// the view camera follows the last floor record read. On failure (data
// ending before the end tag, a record that does not fit, an object with no
// floor to go to, an unknown record tag in a file) everything read is freed
// and the design is left as it was; 0.
int ReadDesignRecords();
// The same in two steps, for readers that check more of the file (a page
// trailer, the floors it must bring) before the design takes anything:
// ReadHeldDesignRecords reads up to the end tag and holds what it read
// (null on failure, with everything read freed); FindHeldRecordsFloor finds
// a floor by name among the design's and the held ones; then either
// CommitDesignRecords hands everything to the design or
// DiscardDesignRecords frees it, leaving the design as it was. Both free
// the held record.
struct HeldRecords;
HeldRecords* ReadHeldDesignRecords();
FloorLayer* FindHeldRecordsFloor(const HeldRecords* held, const char* name);
void CommitDesignRecords(HeldRecords* held);
void DiscardDesignRecords(HeldRecords* held);

// The plan view a floor record's name asks for: "X_FRONT" and "X_BACK" the
// front views (view kind 1, headings 0 and 180), "X_LEFT" and "X_RIGHT" the
// side views (kind 3, headings 270 and 90), any other name the top view
// (kind 2, pitch 90); sets the settings' view kind and the view camera.
// Nothing without a current design with settings.
void SetViewForFloorName(const char* name);

// Floor record: tag 100, 256 name bytes (zero-filled after the name),
// shown, editable, height (float BE).
void WriteFloorRecord(FloorLayer* floor);
// Reads the body of a floor record into a new floor that is not yet part of
// the design (the record reader appends it once the whole read succeeded,
// except in merge mode). The name is terminated, "X_TOP" becomes
// "X_TOP_FIRST_FLOOR"; in Sheetwright the floor is shown whatever the file
// held, the print manager keeps the stored flag. Null when the record is cut
// short or memory runs out.
FloorLayer* ReadFloorRecord();
// What both programs' ReadFloorRecord run: with keepShown the stored flag
// stays.
FloorLayer* ReadFloorRecordBody(uint8_t keepShown);
// Reads the 262 bytes of a floor record and drops them; 0 when cut short.
int SkipFloorRecord();

// Settings block: int32 3650, then the 3650 bytes of the design's settings.
int WriteSettingsBlock();
// The bytes of the settings block that the design reader takes for a
// version, and that the symbol and template readers skip (0: the version
// is not accepted).
int32_t DesignSettingsBytes(int32_t version);
int32_t SkippedSettingsBytes(int32_t version);
// The stored length is read and ignored; the bytes are read over a new
// defaulted record, repaired by version and its texts terminated; it then
// replaces the design's settings. When the block is cut short the design
// keeps its settings; 0. ReadSettingsBlock takes 3650 bytes (10800, undo
// snapshots); ReadOldSettingsBlock the size of an older version (0 for
// 10800 and unknown versions).
int ReadSettingsBlock();
int ReadOldSettingsBlock(int32_t version);
// Reads the stored length and `bytes` bytes (at most 3650) and drops them.
int SkipSettingsBlock(int32_t bytes);

// Page trailer: the lot rectangle and the paper width and height of the
// settings, raw. With keep the bytes read replace those fields.
int WritePageTrailer();
int ReadPageTrailer(uint8_t keep);

// Layout box record (tag 604). The writer adds the box's captured image
// after the selection flags in print-file mode for 3D view boxes. The reader
// takes the record after its kind (which the record loop reads); the image
// path is terminated. Sheetwright's reader never reads an image; the print
// manager's, which reads only the print hand-over file, reads the image
// block of every 3D view box.
void WriteLayoutBoxRecord(LayoutBox* box);
int ReadLayoutBoxRecord(LayoutBox* box);
// What both programs' ReadLayoutBoxRecord run: with withImage a 3D view box
// has its image block after the selection flags.
int ReadLayoutBoxRecordBody(LayoutBox* box, uint8_t withImage);
// The captured image block of a 3D view box as the print hand-over file
// carries it: int32 n, then n bits, the 40-byte header and the 4-byte colour
// entry. The box's old image goes. The image is kept only when its header
// describes an uncompressed 24-bit picture (header size 40, one plane,
// width above 0, height not 0) whose rows, padded to 4 bytes, fit the n
// bits; otherwise, and when memory runs out, the n + 44 bytes are passed
// over and the box has no image. 0 (the data is damaged) for a negative
// length or one beyond the data.
int ReadLayoutBoxImage(LayoutBox* box);

// The header of a cabinet group record (tag 206) and of the cabinet
// exchange file: int32 length (not used), then the 158-byte header,
// returned as a new block. While gMergeMode is set and no cabinet is being
// modified, its elevation (the native float at its end) becomes the
// design's working elevation. Null when cut short.
void* ReadCabinetHeader();

// Plug-in data blocks (tag 600: key, size, bytes; tag 601 ends them); no
// file kind holds them. The reader files each block under its key in the
// design's plug-in data list once all were read.
int WritePlugInBlobs();
int ReadPlugInBlobs();

// ---- copy and paste, workshop objects and DXF --------------------------------

struct DoorWindowType;

// Copy: the selection of every floor (each selected object whole) into the
// program's copy buffer, the design stream's memory buffer (version 10500,
// no header, the object records, tag 400), replacing the previous one; the
// working floor's name is kept as the source floor. Paste: the buffer's
// objects as new objects on the source floor (when a floor of that name
// still exists, else on the working floor), selected, moved by
// gPasteOffset along x and z, which then grows by 36; the derived geometry
// of the whole design is rebuilt (kPasteRebuilds). The buffer lives until
// the next Copy; Paste without one does nothing. Both need a current
// design with settings, Paste also the plan window.
void CopySelectionToClipboard();
void PasteFromClipboard();
extern char gCopySourceFloorName[256];
extern float gPasteOffset;
// The rebuilds Paste runs, each over every floor, in order; the list ends
// with null.
struct FloorLayer;
struct DesignObject;
typedef void (*FloorRebuild)(FloorLayer* firstFloor);
extern const FloorRebuild kPasteRebuilds[];
// Reads a workshop object file (".TOB" or the workshop's return file) into
// the working floor, the objects selected; 1 when objects were read.
uint8_t ReadFormcraftObjectFile(const char* path);
// Imports a version-10000 design of the older object layout (floor records
// without height, object records without version fields, coordinates
// stored three times as large and heights from the ground) into the floor
// (the working floor when null): every object becomes a 3D library object
// of the working plans whose pen takes the stored fill colour, over the
// fill (0, 32896, 32896), arrives selected, and every object of the design
// is told of the zoom. A damaged file, or another version, adds nothing and
// is told; 1 when the file was read. Not called by the program.
uint8_t ImportOldDesignFile(const char* path, FloorLayer* floor);
// Reads a text box's payload of a workshop object record from the open
// stream into the object, which becomes a text box (kind 200) whose edit
// window, made disabled over its 2D box less 3 units on every side in the
// plan window, holds the text. 0, with the stream given up and the object
// unchanged, when a length does not fit the bytes left or the payload is
// cut short. Not called by the program.
int ReadFormcraftTextBox(DesignObject* object);
// The exchange file of the workshop ("T!3DFCR.TMP"): a floor record for
// each floor and the objects with a selected point, in the workshop's own
// layout (version 10000, no settings block). 0, with any old file left as
// it was, without a design with settings or when a write failed; 1 when the
// whole file was written.
uint8_t WriteFormcraftExchangeFile(const char* path);
// The cabinet exchange file ("T!Cabinet.TMP", version 10450): header, the
// cabinet's header block with its elevation, its parts' records, end tag.
// The cabinet is the outermost owner of the first object of the working
// floor with a selected point that is a cabinet part or group; it must be
// a cabinet group with its header. gFileWriteOpen is set at the start and
// cleared only when the whole file was written. 0, writing nothing,
// without such a cabinet or a design with settings, or when a write
// failed.
uint8_t WriteCabinetExchangeFile(const char* path);
// Reads the cabinet program's return file (versions 10450 and 10500) into
// the working floor: every part (groups and library objects excepted)
// becomes a cabinet part with the plans of the cabinet being modified or
// the working plans, arrives selected and has its elevation moved into its
// points (AdjustCabinetElevations). 1 when read, with the new 158-byte
// header in `header` (the caller's to free); 0 and a null header when the
// file cannot be opened (no message) or is of another version or damaged
// (told; nothing is added). Needs a design with settings and the plan
// window.
uint8_t ReadCabinetExchangeFile(const char* path, void** header);
// Every part through WriteObjectRecord, then the end tag; 0 when a write
// failed.
struct DesignObject;
int WriteCabinetParts(DesignObject* first);
// Each selected cabinet part of every floor: its points are lowered by its
// elevation in page units, which becomes 0.
void AdjustCabinetElevations();
// The estimator file ("T!CST.TMP", version 10500): header, the design's
// unit system, an item record (tag 200) per quantity, end tag. Written
// beside the target and put in its place only when every byte was stored.
// False without a design with settings or when the file could not be
// stored.
bool WriteEstimatorFile(const char* path);

// One quantity of the estimate, in the module's list.
const int kEstimatorLabelBytes = 64;
struct EstimatorItem {
    EstimatorItem* previous;
    int32_t itemCode;        // what the item is: a code of its own, a style, kind or subkind
    int32_t number;          // a count, a floor number or a code, by item
    int32_t unused;          // never set, never written
    float length;
    float width;
    float height;
    int32_t pattern;         // a roof's fill pattern
    float wallThickness;     // the host wall's line width
    float quantity;          // an area or a total
    float lineWidth;         // a roof's line width
    float studSpacing;
    int32_t ageOffset;       // a plant's age offset
    char label[kEstimatorLabelBytes];   // untranslated, terminated
    int32_t reserved[4];     // always 0
    EstimatorItem* next;
};
// The list: rebuilt from the current design (nothing without a design with
// settings), its first item, a zeroed item appended at its end (null when
// memory runs out), and freeing it all.
void BuildEstimateList();
const EstimatorItem* FirstEstimatorItem();
EstimatorItem* NewEstimatorItem();
void FreeEstimateList();
// Every item as tag 200 and its record, then the end tag.
void WriteEstimatorItems();
void WriteEstimatorItem(const EstimatorItem* item);
// The area (square feet, square metres in a metric design) of the objects
// of the kind on the floor, rasterised on the scratch surface over the lot
// (first contours only); 0 without the floor, the scratch surface, a lot or
// anything drawn.
float MeasureFloorAreaByRaster(FloorLayer* floor, int16_t kind, uint8_t clearFirst);
// The same for one object, from its sampled outline (its first contour,
// curves followed); 0 without an outline of more than two vertices. Not
// called by the program.
float MeasureObjectAreaByRaster(DesignObject* object, uint8_t clearFirst);
// Fills the object's sampled outline, scaled by `scale` about the origin,
// in black on the scratch surface; 1 when it was drawn.
int RasterizeObjectOutline(DesignObject* object, float scale);
// Size texts of at most 63 characters: feet and inches ("3'-0\" x 6'-8\"")
// in an English design, metres ("0.91 m. x 2.03 m.") otherwise. Openings
// take their record's width and height (page units) and give them back in
// design units.
struct DesignSettings;
void FormatOpeningSize(const DoorWindowType* record, float* width, float* height, char* text,
                       const DesignSettings* settings);
void FormatDuctSize(float width, float height, char* text, const DesignSettings* settings);
void FormatPierSize(float size, char* text, const DesignSettings* settings);
// The DXF export in the mode (2: DXF, the only one) to the path: the header
// (resource "HDRS" 1), every line the plan drawing of all floors draws
// while a line flag is set, the trailer (resource "TLRS" 1); an empty file
// for a design without floors. Written beside the target and put in its
// place only when every byte was stored; a file that cannot be made gets a
// beep, a failed write the save error message. Nothing without a current
// design or a path. 1 when the file was stored.
uint8_t ExportDxfFile(int16_t mode, const char* path);
// The line hooks of the DXF export: one LINE entity (view coordinates, y
// written negated; z 0 in the 2D form) to the open file when the mode is 2,
// nothing otherwise; the export's own file is the stream's. The
// plan drawers call them for every line while gDxfLines2D or gDxfLines3D is
// set.
void EmitDxfLine2D(float x1, float y1, float x2, float y2, int16_t mode, HANDLE file);
void EmitDxfLine3D(float x1, float y1, float z1, float x2, float y2, float z2, int16_t mode,
                   HANDLE file);
// The header and trailer texts, copied from their resources to the stream;
// nothing when a resource is missing. The IfDxf forms only for mode 2.
void WriteDxfHeader();
void WriteDxfTrailer();
void WriteDxfHeaderIfDxf(int16_t mode);
void WriteDxfTrailerIfDxf(int16_t mode);
// Every edge of every object (dimensions excepted) of the shown floors, with
// their children, as 2D lines of the first two coordinates of the points;
// curved edges in the design's curve steps. Nothing calls it.
void EmitFloorsAsLines();
// The bytes of a resource of the program's resource module (the language
// module when one is loaded), with its handle and size; null when it cannot
// be found or loaded. FreeCustomResource releases it; nothing for null.
const void* LoadCustomResource(const char* type, const char* name, HGLOBAL* handle,
                               DWORD* size);
void FreeCustomResource(HGLOBAL handle);
// The VRML 2.0 export of the current 3D scene: a viewpoint at the walk-
// through eye height over the bottom of the lot, then a Shape per surface
// polygon in its group's colour (plant billboards and pictures left out).
// When the 3D view window is hidden it is shown first (command 5258), which
// builds the scene; without a 3D view window the file holds the header
// only. Written beside the target and put in its place only when every
// byte was stored; a file that cannot be made or written is told. Nothing
// without a current design with settings or a path; no command calls it.
// 1 when the file was stored.
struct SurfaceGroup;
uint8_t ExportVrmlFile(const char* path);
void WriteVrmlHeader();
// The groups of the list in order, each with its stencil list before it and
// its child list after it.
void WriteVrmlScene(const SurfaceGroup* first);
// A Shape for every polygon of the group that has vertices.
void WriteVrmlShape(const SurfaceGroup* group);
// The binary DXF import: every entity of the little-endian file becomes a
// CAD shape (kind 29) or a text (144, 145) on the working floor with the
// working plans; circles and arcs are rebuilt as a polygon and a polyline,
// deleted entities (type 700) leave nothing. Counts and text lengths beyond
// the file end the reading with what was read whole; the zoom, set to 1
// while texts are measured, is always put back. Nothing ends up selected.
// 0 without a current design with settings, a working floor, the plan
// window or a path, or when the file cannot be opened; else 1.
uint8_t ImportDxfBinaryFile(const char* path);
// The width of the text in the plan window's font, plus 2.
int MeasureTextWidth(const char* text);

// ---- object record --------------------------------------------------------

// A design object travels as a tag-200 record: its header and the version
// fields, its segment list, then the data of its kind; which fields are
// present follows writeVersion and readVersion. Walls and decks carry their
// attachments (a header, segments and door and window record each) inside
// their kind data, door and window records their custom parts and trim
// objects, and in 10800 a wall segment's sides their embedded objects.
//
// Records carry no lengths, so a record that cannot be read to its end
// leaves the rest of the stream unreadable: every reader below then frees
// what it had read for the record, moves the stream to its end (atEnd is
// set, so every record loop stops) and returns 0 or null.
struct DesignObject;
struct DoorWindowType;
struct ObjectSegment;
struct WallSideRecord;

// Writes the object and its children as records, tag included. In memory
// mode only objects with a selected segment (their own or, except for
// walls and decks, a child's) are written. A group without owner whose
// first child is not a dimension brackets its members with 202 .. 203, a
// cabinet group (subkind 136 with its header) with 206 and its header ..
// 207. Kind 201 has no record of its own.
void WriteObjectRecord(DesignObject* object);
// The parts of a record, by writeVersion. A dimension (kinds 100 to 108)
// loses its kind data, which the record does not carry, and takes its kind
// as subkind; WriteObjectRecord does so before the header, which carries
// the subkind that tells the reader that no dimension data follows.
void WriteObjectHeader(DesignObject* object);
void WriteObjectSegments(DesignObject* object);
void WriteObjectKindData(DesignObject* object);
// The door and window record of an attachment in its 10800 form and in the
// 60-byte raw form of the older versions. Its two anchors must hold segment
// indices (SegmentRefToIndex); a null record writes the all-zero record.
void WriteDoorWindowRecord(const DoorWindowType* record);
void WriteDoorWindowRecordOld(const DoorWindowType* record);
// 208, side reference A and B (each with its object when the reference is
// 0x10000 and the object exists), 209; a null side writes 208, 0, 0, 209.
void WriteEmbeddedObjectPair(const WallSideRecord* side);

// Reads the body of a tag-200 record (the caller read the tag) into a new
// object on `floor`, added to the floor's list with addToFloor; upgrades an
// older version and rebuilds the object's derived geometry. Null without a
// floor (nothing is read), for a roof piece (kind 58, regenerated by its
// roof), and on failure, which also sets gDesignStream.atEnd.
DesignObject* ReadObjectRecord(FloorLayer* floor, uint8_t addToFloor);
// The parts of a record, by readVersion; 1 when read, 0 on failure (see
// above). ReadObjectSegments appends to the object's list; the object's
// segmentCount ends as the number of segments it holds.
int ReadObjectHeader(DesignObject* object);
int ReadObjectSegments(DesignObject* object);
int ReadObjectKindData(DesignObject* object, FloorLayer* floor);
// Door and window records; the anchors come back as segment indices that
// SegmentIndexToRef turns into the host's segments. The 10800 form reads
// the custom parts (owner the attachment, no floor) and the trim objects
// with ReadObjectRecord on `floor`.
int ReadDoorWindowRecord(DoorWindowType* record, DesignObject* attachment, FloorLayer* floor);
int ReadDoorWindowRecordOld(DoorWindowType* record, DesignObject* attachment);
// Reads an embedded pair into the side record; its objects are read onto
// the working floor and keep no floor. Needs a design with a working floor.
int ReadEmbeddedObjectPair(WallSideRecord* side);
// Text (144, 145) and text box (200, which becomes a text of kind 145) data.
int ReadTextData(DesignObject* object);
int ReadTextBoxData(DesignObject* object);

// Attachment anchors and segment indices. A door and window record's two
// anchors are written as the 0-based positions of the host's segments (0
// when not found) and read back as positions; between reading and
// SegmentIndexToRef the anchor fields hold those positions. A position
// outside the host's list becomes its first segment.
void SegmentRefToIndex(DesignObject* host, DoorWindowType* record);
void SegmentIndexToRef(DesignObject* host, DoorWindowType* record);
// The same for every attachment of a wall or deck that has a record.
void SegmentRefsToIndices(DesignObject* host);
void SegmentIndicesToRefs(DesignObject* host);

// Cabinet groups and version-10350 deck steps. WriteCabinetHeader writes
// int32 158 and the 158 bytes of the header; nothing for null.
// AddDeckStepsFromSegment: a deck side whose flags have the steps bit
// (0x02) gets a deck-steps object whose width and height are the side's
// second offsetsA and first offsetsB values in page units, with a left and
// a right handrail by the bits 0x08 and 0x10; nothing without a design with
// settings.
void WriteCabinetHeader(const void* header);
void AddDeckStepsFromSegment(DesignObject* deck, ObjectSegment* segment,
                             ObjectSegment* next);

// ---- files on the design stream, undo and redo ----

// Each routine opens its file, runs the record writer or reader and closes
// the file again within the one call. A writer replaces the target only when
// every byte was stored (an older, longer file is replaced whole; a failed
// write leaves the old file as it was) and tells the user when it could not
// save; gFileWriteOpen stays 1 after a failed write. A reader returns 0
// without a message when its file cannot be opened.

// Layout file or layout template (".TLD", version 10500): header, records,
// end tag, page trailer. With gTemplateMode (set by the caller) the records
// are the sheet's objects and the layout boxes, without it every floor with
// its objects. Needs a current design with settings, the frame window and
// the MDI client. 1 when the whole file was stored.
uint8_t SaveLayoutFile(const char* path);
// The print hand-over file ("PRINT.TMP", version 10800): header, settings
// block, every floor with its objects, the layout boxes (with their 3D
// images while the caller keeps gPrintFileMode set), end tag. Needs a
// current design with settings. 1 when the whole file was stored.
uint8_t SavePrintFile(const char* path);
// Reads a full design file (versions 10000 to 10800: header, settings
// block, records) into the current design: its settings, its topography
// file and, in place of the design's floors (merge mode keeps them), the
// file's floors and objects. A damaged file, or one that would leave the
// design without "First Floor", "Second Floor" and "Third Floor", is
// reported and leaves the design, its floors and its settings as they were;
// 0. Needs a current design and its plan window. 1 when read. The print
// manager's form keeps the camera mode and the colours of the file.
uint8_t LoadLayoutFile(const char* path);
// What LoadLayoutFile runs; the print manager's variant calls it with
// layoutProgram 0, which leaves the design's camera mode and takes no
// colour preferences.
uint8_t ReadFullDesignFile(const char* path, uint8_t layoutProgram);
// Reads the records and the page trailer of a layout file or template
// (versions 10000 to 10500, no settings block) into the current design; the
// caller sets gTemplateMode for templates. With keep the trailer's lot
// rectangle and paper size replace the design's. Needs a current design and
// its plan window. 1 when read and the three floors exist.
uint8_t LoadLayoutRecords(const char* path, uint8_t keep);
// 1 when the file opens and its header carries a version that
// LoadLayoutRecords reads; nothing of it is loaded.
uint8_t IsReadableLayoutFile(const char* path);

// The topography file a design file names is taken only as a plain file
// name (no folder, drive or ".." part) of the folder of the design file
// `designPath`; ImportTopographyFile looks in the content folder when it is
// not there. Writes that path into `path` (an empty text for an empty
// name); 0, with an empty text, for a name that is not a plain file name or
// does not fit.
int BuildTopographyPath(const char* designPath, const char* name, char* path, size_t size);
// Imports the topography file (versions 8000 and 9000): its terrain grid
// and lot values replace the design's, and its topography objects (kind 30;
// all others are dropped) fill a new "TopoLayer" that replaces the design's
// topography layer. A path that cannot be opened is tried in the content
// folder; without a file the design gets a flat terrain grid. A damaged file
// or one of another version is told, gets a flat grid and keeps the old
// layer and lot values. The stream being read meanwhile is set aside and put
// back, and gMergeMode and gTopographyImport keep their values. Needs a
// current design with settings and the plan window. 1 when imported.
uint8_t ImportTopographyFile(const char* path);

// The symbol libraries (model/model.h) are read by these.
void LoadSymbolLibrary2D();
void LoadSymbolLibrary3D();
// After the stream was opened for a symbol or template file: reads the
// header and drops the settings block of an accepted version. 0 for a
// version these readers do not take or a file cut short.
int SkipToLibraryRecords();
// Reads a symbol file (versions 10000 to 10500) into the node's parts; a
// damaged file is reported and leaves the node without parts. Needs a
// current design with a working floor and its plan window. 1 when read.
uint8_t ReadSymbolFile(const char* path, DesignObject* node);
// The record loop of a symbol file: floor records are skipped, objects
// become parts of the node (group members too: a symbol keeps no groups).
// 0 when the records end before the end tag.
int ReadSymbolRecords(DesignObject* node);
// Reads one object record into an object made on `floor` but not added to
// it; with attach set (and a kind other than 1000) it becomes a part of the
// node. No upgrade or rebuild. Null on failure.
DesignObject* ReadSymbolObject(FloorLayer* floor, uint8_t attach, DesignObject* node);
// Gives the object the node's kind and appends it to the node's parts.
void AttachToSymbolNode(DesignObject* object, DesignObject* node);
// Moves the node's parts so that their 3D box is centred in x and starts at
// z 0 (centred in z as well for the ceiling, floor and HVAC kinds).
void CentreSymbolParts(DesignObject* node);

// Design templates and the custom door, window and skylight components
// (versions 10000 to 10500): their objects are added to the working floor
// (to gAttachDefLayer while gLoadingAttachment is set), selected, fitted to
// the current design and rebuilt. A damaged file is
// reported. Needs a current design with a working floor and its plan
// window. 1 when read.
uint8_t ReadTemplateFile(const char* path);
// 0 when the records end before the end tag.
int ReadTemplateRecords();
// Reads one object record onto `floor` (added to it with addToFloor), fits
// it to the current design and rebuilds it; null on failure and for a roof
// piece (kind 58), which its roof regenerates.
DesignObject* ReadTemplateObject(FloorLayer* floor, uint8_t addToFloor);

// Undo keeps a ring of snapshot files of the layout sheet (the settings,
// the sheet's objects and the layout boxes); slots are numbered 1 to size.
// The label of slot k names the step that led from the snapshot in slot k to
// the one after it: the Undo item shows the label of the slot before
// current, the Redo item that of current.
const int kUndoLabelCount = 52;
const int kUndoLabelBytes = 64;
const int32_t kUndoMaxLevels = 50;      // the most slots the ring may have
const int32_t kUndoDefaultLevels = 25;

struct UndoHistory {
    int32_t oldest;     // slot of the oldest snapshot; -1 when empty
    int32_t newest;     // slot of the newest snapshot
    int32_t size;       // number of slots, 1 to kUndoMaxLevels
    int32_t current;    // slot whose snapshot the sheet shows now
    uint8_t enabled;    // undo is switched on
    char labels[kUndoLabelCount][kUndoLabelBytes];  // zero-terminated
};

// Starts empty, with 25 slots and undo switched on.
extern UndoHistory gUndoHistory;
// While set, PushUndoStep does nothing (the exchange file is being read).
extern uint8_t gUndoSuspended;

// Stores a snapshot of the sheet after a change, labelled (the label is cut
// to 63 characters). Nothing while suspended or switched off, for a null
// label, or without a current design with settings. A snapshot that cannot
// be stored is reported and leaves the history as it was. 1 when stored.
// The print manager records no undo: its PushUndoStep does nothing (0).
int PushUndoStep(const char* label);
// The recording itself, which Sheetwright's PushUndoStep does.
int RecordUndoStep(const char* label);
// Commands 5367 and 5368: restore the snapshot before or after current. A
// snapshot that cannot be read is reported and the sheet stays as it was.
void UndoStep();
void RedoStep();
// Empties the history and stores the state of now as its first snapshot;
// nothing while undo is switched off. The pictures kept for it go.
void ClearUndoHistory();
// The view a 3D image box took back when its view closed is no step of its
// own: it goes into the snapshot that the history shows now, so that an
// undo of a later step keeps it, when the sheet differs from that snapshot
// in this view alone (a change under way, stored as a step of its own
// afterwards, is left to that step). `before` is the box as it was before
// its view changed. Nothing without a history, while suspended or switched
// off; a snapshot that cannot be stored is reported.
void FoldBoxViewIntoUndoSnapshot(LayoutBox* box, const LayoutBox* before);
// Snapshots hold no captured pictures. A 3D image box that an undo or a redo
// brings back takes the picture of a box of the sheet it replaces that has
// the same view (the same box first), else a picture kept here of that
// view; no box is ever rendered for it. Kept here: the pictures that no
// restored box took, and those that a capture of a new view replaced, each
// with the view it shows, until the history is cleared (a picture of a view
// kept before is replaced; the oldest go first beyond kKeptBoxPictures).
const int kKeptBoxPictures = 16;
// Takes over the picture (bits and 44-byte header) of the box's view.
void KeepBoxPicture(const LayoutBox* view, uint8_t* bits, BITMAPINFO* info);
void FreeKeptBoxPictures();
// Whether two boxes hold the same view snapshot, field by field.
bool SameLayoutBoxView(const LayoutBox* a, const LayoutBox* b);
// The number of slots from `from` to `to`, both counted, stepping forward
// around the ring; 0 when either is not a slot of the ring.
int32_t UndoRingDistance(int32_t from, int32_t to);
// Sets the number of slots from the undo preferences, kept within 1 to
// kUndoMaxLevels so that every slot has a label.
void SetUndoLevels(int32_t levels);
// The slot file: the program folder + "\PlugIns\Sheetwright\Data\LayoutData"
// + the slot number + ".dat"; 0, with an empty text, without a program
// folder or when it does not fit.
int UndoSlotPath(int32_t slot, char* path, size_t size);
// Snapshot files: header (10500), the 3650-byte settings block, the sheet's
// objects and layout boxes, end tag. The writer tells the user when it
// could not store the file. The reader checks the whole file before it
// replaces the settings, the sheet's objects and the layout boxes; a
// damaged file leaves them as they were. Both need a current design; the
// reader also its plan window. 1 on success.
// The print manager's WriteUndoSnapshot writes nothing and answers 1;
// StoreUndoSnapshotFile is the writing that Sheetwright's does.
uint8_t WriteUndoSnapshot(const char* path);
uint8_t StoreUndoSnapshotFile(const char* path);
uint8_t ReadUndoSnapshot(const char* path);

// ---- preferences file --------------------------------------------------------

// Records the undo slot in force (-1 after a clean exit) as "Rescue" in
// section "State" of the preferences file in the plug-in folder. 1 when the
// value was written; 0 when it was not, or without gAppDirectory. The print
// manager keeps no rescue state: its WriteRescueState records nothing and
// answers 1.
int WriteRescueState(int32_t slot);
// The writing itself, which Sheetwright's WriteRescueState does.
int StoreRescueState(int32_t slot);
// Records a clean exit (WriteRescueState with -1). When the record cannot be
// written the user is told, once until a record succeeds again, which file
// could not be written and why: the next start would take the end for a
// crash. 1 when recorded.
int RecordCleanExit();
// Reads the plan colours (sections "ForegroundColor", "BackgroundColor" and
// "InactiveColor", keys "Red", "Green", "Blue") of the preferences file in
// gAppDirectory into the current design's settings; missing values take
// the defaults of a new design. Nothing without a current design, its
// settings or gAppDirectory.
void ReadColorPreferences();
// Records the undo slot in force after an undo step, told like a clean exit
// that cannot be recorded. 1 when recorded.
int RecordRescueSlot(int32_t slot);

// ---- what the layers above do for the design files ---------------------------

// The layout sheets: a command of the sheet's layout boxes (the undo clears
// the boxes of the sheet it gives up); the panes: the tool group made
// current when a design is read, and its plan made the working plan after
// an undo step. Those layers register them at start; until then a box
// command does nothing (0) and no tool group changes.
struct FileHooks {
    int32_t (*applyLayoutBoxCommand)(int32_t command, void* argument);
    void (*selectToolGroup)(int16_t group);
    void (*activateToolGroupPlan)();
};
extern FileHooks gFileHooks;

// ---- the layer's hooks ------------------------------------------------------------

// Registers what this layer does for the layers below it (the DXF export's
// lines of plan drawing); the programs do it as they start
// (RegisterLayerHooks).
void RegisterFileHooks();

#endif
