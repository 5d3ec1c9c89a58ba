// The sheet's layout box records: their selection, and whether a 3D view
// box's captured image can be painted.
#include "model/document.h"
#include "model/layoutbox.h"
#include "model/model.h"

#include <cstdint>

void SetLayoutBoxSelection(LayoutBox* box, uint8_t value)
{
    box->selected = box->wholeBoxHit = value;
    box->cornerTopLeft = box->cornerTopRight = value;
    box->cornerBottomLeft = box->cornerBottomRight = value;
}

bool LayoutImagePaintable(const LayoutBox* box)
{
    if (!box || !box->imageBits || !box->imageInfo) return false;
    const BITMAPINFOHEADER& h = box->imageInfo->bmiHeader;
    if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB)
        return false;
    // Fewer bits per pixel would need a colour table beyond the one entry
    // that the image's header block holds.
    if (h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32) return false;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
    const uint64_t rows = (uint64_t)(h.biHeight < 0 ? -(int64_t)h.biHeight : h.biHeight);
    const uint64_t stride = ((uint64_t)h.biWidth * h.biBitCount + 31) / 32 * 4;
    return stride * rows <= h.biSizeImage;
}

bool AnyBoxShowsItsView()
{
    for (const LayoutBox* box = gLayoutBoxes; box; box = box->next)
        if (box->kind == kLayoutBoxSpaceview && box->spaceviewOpen) return true;
    return false;
}
