// Writes the sample house as a host exchange file:
//   make_sample_exchange OUTPUT [VERSION] [HOST-FOLDER] [EXTRA-ELEMENTS]
// The host folder defaults to the current folder, so that a program started
// there finds its plug-in folder below it ("." names it too). It is the
// run command's sample (RunSampleOptions): the sheet holds a plan view box
// and a 3D view box; the house has its stairs and railing, a railed deck
// with steps stands beside it, and a fence, a pathway and an edging lie in
// front. EXTRA-ELEMENTS further elements beyond the house make a large
// design.
#include "sample_exchange.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr,
                "usage: make_sample_exchange OUTPUT [VERSION] [HOST-FOLDER] [EXTRA-ELEMENTS]\n");
        return 2;
    }
    std::string host;
    if (argc >= 4 && strcmp(argv[3], ".") != 0) {
        host = argv[3];
    } else {
        char folder[MAX_PATH];
        DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
        if (n == 0 || n >= sizeof folder) {
            fprintf(stderr, "make_sample_exchange: cannot tell the current folder\n");
            return 1;
        }
        host = folder;
    }
    sample_exchange::Options options = sample_exchange::RunSampleOptions(host);
    if (argc >= 3) options.version = atoi(argv[2]);
    if (argc >= 5) options.extraElements = atoi(argv[4]);
    std::vector<uint8_t> bytes = sample_exchange::SampleHouse(options);
    FILE* out = fopen(argv[1], "wb");
    if (!out) {
        fprintf(stderr, "make_sample_exchange: cannot create %s\n", argv[1]);
        return 1;
    }
    bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (fclose(out) != 0 || !written) {
        fprintf(stderr, "make_sample_exchange: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
