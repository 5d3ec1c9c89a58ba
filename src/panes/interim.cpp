// Provisional forms of content library services that the design model calls
// until the panes and libraries are built.
#include "panes/panes.h"
#include "model/kind_records.h"

#include <cstdlib>
#include <cstring>

int32_t gNextCustomTextureId = 20000;

PlantInfo* CopyPlantInfo(const PlantInfo* info)
{
    if (!info) return nullptr;
    PlantInfo* copy = (PlantInfo*)malloc(sizeof(PlantInfo));
    if (copy) memcpy(copy, info, sizeof(PlantInfo));
    return copy;
}

void FreePlantInfo(PlantInfo* info)
{
    free(info);
}
