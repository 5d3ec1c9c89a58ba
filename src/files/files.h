// Design files and data exchange: the big-endian design stream over a file or
// a memory buffer, and the readers and writers built on it.
#ifndef SHEET_FILES_FILES_H
#define SHEET_FILES_FILES_H

#include <windows.h>

#include <cstdint>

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
struct DesignStream {
    HANDLE fileHandle;      // the open file (file mode); null when none
    uint8_t memoryMode;     // 1: transfers go to and from memoryBuffer
    uint8_t* memoryBuffer;  // the memory stream, owned by the stream; kept
                            // after writing (the copy buffer)
    int32_t memoryOffset;   // position in memoryBuffer; while writing also
                            // the number of bytes held
    int32_t memorySize;     // bytes held by memoryBuffer
    int32_t readVersion;    // DesignFileVersion of the stream being read
    int32_t writeVersion;   // DesignFileVersion to write
    int16_t headerWord;     // the int16 read after the version in the header
    uint8_t atEnd;          // a read was refused at the end of the data
    uint8_t writeFailed;    // a write did not store all its bytes
    uint8_t fileWriting;    // the open file is a temporary file being written
    int64_t fileLength;     // length of the file open for reading
    char targetPath[MAX_PATH];  // the file a write replaces on closing
    char tempPath[MAX_PATH];    // the temporary file being written
};

extern DesignStream gDesignStream;

// Mode flags that steer the record readers and writers; 0 normally, set by
// the routine that opens the stream and reset when it is done.
extern uint8_t gTemplateMode;
extern uint8_t gPrintFileMode;
extern uint8_t gMergeMode;
extern uint8_t gTopographyImport;
extern uint8_t gCabinetImport;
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

// Big-endian typed values.
void WriteShortBE(int16_t value);
void WriteLongBE(int32_t value);
void WriteFloatBE(float value);
// A null destination reads nothing; a refused read leaves the destination
// unchanged.
void ReadShortBE(int16_t* value);
void ReadLongBE(int32_t* value);
void ReadFloatBE(float* value);
// A record tag; the end tag when the data has ended.
int16_t ReadRecordTag();

int16_t SwapShortBytes(int16_t value);
int32_t SwapLongBytes(int32_t value);
float SwapFloatBytes(uint32_t pattern);

// Length of the open file (the position is left where it was) and the
// current position; 0 for no file.
int32_t StreamFileLength(HANDLE handle);
int32_t StreamFilePosition(HANDLE handle);

// The 6-byte header of every design-family file: int32 writeVersion, then
// int16 2; the reader fills readVersion and headerWord without testing them.
void WriteDesignFileHeader();
void ReadDesignFileHeader();

// ---- design file format -------------------------------------------------

// ---- object record --------------------------------------------------------

#endif
