// A block of data that a plug-in keeps with the design: one node of the
// design's plug-in data list (DesignDocument::plugInData), appended at the
// tail. The node owns its data block.
#ifndef SHEET_MODEL_PLUGINBLOB_H
#define SHEET_MODEL_PLUGINBLOB_H

#include <cstdint>

struct PlugInBlob {
    PlugInBlob* prev;
    int32_t size;       // bytes of data
    void* data;         // heap block; owned
    int32_t key;        // the plug-in's ID
    PlugInBlob* next;
};

#endif
