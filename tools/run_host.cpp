// The house design program's side of the run command: it hands Sheetwright
// the sample house and keeps the sheet between runs as a host keeps it with
// its design.
//   run_host EXCHANGE-FILE KEPT-SHEET [--fresh]
// It runs in the host's folder (the current folder, written into the
// exchange file's header).
// 1. When EXCHANGE-FILE holds a sheet that Sheetwright wrote back (closed
//    with Yes), that write-back becomes the kept sheet, KEPT-SHEET.
//    --fresh forgets the kept sheet instead, whatever the file holds.
// 2. EXCHANGE-FILE is written anew: the sample house with the kept sheet in
//    place of the sample's own sheet, or the sample as it is without one.
// A kept sheet that is not a complete write-back is left alone and the
// sample's sheet is handed over.
#include "sample_exchange.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    FILE* in = fopen(path, "rb");
    if (!in) return false;
    uint8_t buffer[64 * 1024];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) bytes->insert(bytes->end(), buffer, buffer + n);
    const bool read = !ferror(in);
    fclose(in);
    return read;
}

// The bytes go to a file beside the target, which then takes the target's
// place: a write cut short leaves the earlier file as it was.
bool WriteWholeFile(const char* path, const std::vector<uint8_t>& bytes)
{
    const std::string temp = std::string(path) + ".new";
    FILE* out = fopen(temp.c_str(), "wb");
    if (!out) return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (fclose(out) != 0) written = false;
    if (written && MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temp.c_str());
    return false;
}

bool Exists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool fresh = argc == 4 && strcmp(argv[3], "--fresh") == 0;
    if (argc != 3 && !fresh) {
        fprintf(stderr, "usage: run_host EXCHANGE-FILE KEPT-SHEET [--fresh]\n");
        return 2;
    }
    const char* exchange = argv[1];
    const char* kept = argv[2];
    char folder[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) {
        fprintf(stderr, "run_host: cannot tell the current folder\n");
        return 1;
    }

    std::vector<uint8_t> bytes;
    if (fresh) {
        if (Exists(kept) && !DeleteFileA(kept)) {
            fprintf(stderr, "run_host: cannot remove the kept sheet %s\n", kept);
            return 1;
        }
    } else if (ReadWholeFile(exchange, &bytes)) {
        const std::vector<uint8_t> sheet = sample_exchange::WriteBackSheet(bytes);
        if (!sheet.empty()) {
            // The write-back up to its final tag: the header, the floors'
            // end and the sheet.
            const size_t end = (size_t)(sample_exchange::ParseWriteBack(bytes).end);
            if (!WriteWholeFile(kept, std::vector<uint8_t>(bytes.begin(), bytes.begin() + end))) {
                fprintf(stderr, "run_host: cannot keep the sheet written back in %s\n", kept);
                return 1;
            }
            printf("run_host: the sheet Sheetwright wrote back is kept in %s\n", kept);
        }
    }

    sample_exchange::Options options = sample_exchange::RunSampleOptions(folder);
    if (!fresh && ReadWholeFile(kept, &bytes)) {
        options.sheet = sample_exchange::WriteBackSheet(bytes);
        if (options.sheet.empty())
            fprintf(stderr, "run_host: %s holds no sheet written back; the sample's sheet is handed over\n",
                    kept);
        else
            printf("run_host: the house is handed over with the kept sheet\n");
    } else {
        printf("run_host: the sample house is handed over with the sample's sheet\n");
    }
    if (!WriteWholeFile(exchange, sample_exchange::SampleHouse(options))) {
        fprintf(stderr, "run_host: cannot write %s\n", exchange);
        return 1;
    }
    fflush(stdout);
    return 0;
}
