// Page lengths and the plan zoom. Object geometry lives in page units, 72 per
// inch of paper at the design's plan scale; the plan window shows page units
// multiplied by the view zoom. The conversions here are called for nearly
// every coordinate that is drawn.
#include "model/model.h"
#include "ui/ui.h"

#include <windows.h>
#include <math.h>

// A float becomes a view integer by adding 0.5 and truncating toward zero;
// far out-of-range values are held at the int32 limits first.
int ToViewInt(double value)
{
    value += 0.5;
    if (value != value) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483647.0) return -2147483647;
    return (int)value;
}

// View coordinates are held within ±32767 before they become 16-bit values.
short ToShort(int value)
{
    if (value > 32767) return 32767;
    if (value < -32767) return -32767;
    return (short)value;
}

float ClampedZoom(double zoom)
{
    if (!(zoom >= kMinimumViewZoom)) return kMinimumViewZoom;
    return (float)zoom;
}

// A plan view layout box draws the design at the sheet's zoom times its fit,
// which may lie well below the smallest zoom the zoom settings allow; a
// zoom below kSmallestDrawnZoom (0, negative or not a number, which only a
// damaged file can hold) is taken as kMinimumViewZoom, so that nothing
// divides by 0.
bool ZoomInForce(double* zoom)
{
    if (!gCurrentDesign || !gCurrentDesign->settings) return false;
    float z = gCurrentDesign->settings->viewZoom;
    if (z == 1.0f) return false;
    if (!(z >= kSmallestDrawnZoom)) z = kMinimumViewZoom;
    *zoom = z;
    return true;
}

// ---- design lengths and page lengths -------------------------------------------

float DesignToPageLength(float value, const DesignSettings* settings, unsigned char applyZoom)
{
    if (!settings) return value;
    float inches = DisplayToInches(value, settings);
    float page = (float)((double)inches / settings->planScaleRatio * 72.0);
    if (applyZoom) page = ZoomFloat(page);
    return page;
}

// With applyZoom the result is multiplied by the zoom, like the page length:
// the selection size readout keeps such zoomed sizes and divides them by the
// zoom again before it shows them.
float PageToDesignLength(float value, const DesignSettings* settings, unsigned char applyZoom)
{
    if (!settings) return value;
    float inches = (value / 72.0f) * settings->planScaleRatio;
    float design = InchesToDisplay(inches, settings);
    if (applyZoom) design = ZoomFloat(design);
    return design;
}

// ---- zoom of values, rectangles and points -------------------------------------

float ZoomFloat(float value)
{
    double zoom;
    if (!ZoomInForce(&zoom)) return value;
    return (float)(value * zoom);
}

void ZoomPoint(float* x, float* y, float* z)
{
    double zoom;
    if (!ZoomInForce(&zoom)) return;
    *x = (float)(*x * zoom);
    *y = (float)(*y * zoom);
    *z = (float)(*z * zoom);
}

int ZoomInt(int value)
{
    double zoom;
    if (!ZoomInForce(&zoom)) return value;
    return ToViewInt(value * zoom);
}

float UnzoomFloat(float value)
{
    double zoom;
    if (!ZoomInForce(&zoom)) return value;
    return (float)(value / zoom);
}

int UnzoomInt(int value)
{
    double zoom;
    if (!ZoomInForce(&zoom)) return value;
    return ToViewInt(value / zoom);
}

void ZoomRectShort(RECT* rect)
{
    double zoom;
    if (!rect || !ZoomInForce(&zoom)) return;
    rect->left = ToShort(ZoomInt(rect->left));
    rect->top = ToShort(ZoomInt(rect->top));
    rect->right = ToShort(ZoomInt(rect->right));
    rect->bottom = ToShort(ZoomInt(rect->bottom));
}

void ZoomRectInt(RECT* rect)
{
    double zoom;
    if (!rect || !ZoomInForce(&zoom)) return;
    rect->left = ZoomInt(rect->left);
    rect->top = ZoomInt(rect->top);
    rect->right = ZoomInt(rect->right);
    rect->bottom = ZoomInt(rect->bottom);
}

void ZoomRectFloat(float* rect)
{
    double zoom;
    if (!rect || !ZoomInForce(&zoom)) return;
    for (int i = 0; i < 4; ++i) rect[i] = (float)(rect[i] * zoom);
}

void UnzoomRectFloat(float* rect)
{
    double zoom;
    if (!rect || !ZoomInForce(&zoom)) return;
    for (int i = 0; i < 4; ++i) rect[i] = (float)(rect[i] / zoom);
}

void ZoomSegmentPoint(ObjectSegment* segment)
{
    double zoom;
    if (!segment || !ZoomInForce(&zoom)) return;
    for (int i = 0; i < 2; ++i) {
        segment->point[i] = (float)(segment->point[i] * zoom);
        if (segment->inTangent[i] != 0.0f) segment->inTangent[i] = (float)(segment->inTangent[i] * zoom);
        if (segment->outTangent[i] != 0.0f) segment->outTangent[i] = (float)(segment->outTangent[i] * zoom);
    }
}

unsigned char ClampZoomToLot(DesignSettings* settings)
{
    if (!settings) return 0;
    double width = (double)settings->lotRect[3] - settings->lotRect[1];
    double height = (double)settings->lotRect[2] - settings->lotRect[0];
    double larger = width > height ? width : height;
    // A lot wider than 32000 page units would give a zoom of 0: the zoom
    // stays at least the smallest the zoom settings allow.
    double limit = ClampedZoom(floor(32000.0 / larger));
    if (settings->viewZoom > limit) {
        settings->viewZoom = (float)limit;
        return 1;
    }
    return 0;
}
