// Shading and colour conversion: the 3D view uses no OpenGL lighting, so the
// drawers darken each colour's HSV value by the angle between the face and a
// fixed sun direction. Arithmetic is in single precision on 16-bit channels.
#include "scene/scene.h"

#include <cmath>

// Converts 16-bit RGB colours to hue, saturation and value and back, and dims the value according
// to a face normal. A caller shades a colour by running ColorToHsv, passing the value through
// ShadeFactor as a 32-bit integer, then running HsvToColor. The sun's cosines are shared state
// derived from the angles. The remaining functions are a 3x3 box blur for pixel rows or a device
// context, and a weighted grey conversion.
float gSunAngles[3] = { 90.0f, 150.0f, 0.0f };
// Cosines of gSunAngles, which are in degrees. ShadeFactor reads only these, so a changed angle
// has no effect until UpdateSunDirection runs. The vector is not normalised: the initial one is
// about 1.32 long.
float gSunCosines[3] = { 0.0f, -0.8660254f, 1.0f };
float gShadeBrightness = 1.2f;

void UpdateSunDirection()
{
    for (int i = 0; i < 3; i++) gSunCosines[i] = std::cos(gSunAngles[i] * 0.017453292f);
}

// Scales *value in place and never raises it. With plain set, the result is simply value times the
// cosine term, so a face edge-on to the sun goes black. Otherwise 60% ambient is a floor and
// gShadeBrightness lifts the result: at 50000 and a cosine term of 0.5, 25000 becomes 30000, then
// 36000.
void ShadeFactor(int, float nx, float ny, float nz, const uint16_t* color, int32_t* value,
                 uint8_t plain)
{
    if (!color || !value) return;
    const float e = (float)*value;
    const float m = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A face without a direction (all-zero normal) gets no sunlight.
    float d = 0.0f;
    // The absolute value lights both sides of a face alike, so normal orientation doesn't matter.
    // The result can exceed 1 because the sun vector is longer than 1; the final comparison with e
    // caps it.
    if (m > 0.0f && std::isfinite(m))
        d = std::fabs(nx / m * gSunCosines[0] + ny / m * gSunCosines[1] + nz / m * gSunCosines[2]);
    int32_t s = (int32_t)(e * d + 0.5f);
    const int32_t ambient = (int32_t)(e * 0.6f + 0.5f);
    if (!plain) {
        if (s < ambient) s = ambient;
        s = (int32_t)((float)s * gShadeBrightness);
        // Repeats the floor because a gShadeBrightness below 1 would push the value back under
        // ambient.
        if (s < ambient) s = ambient;
    }
    *value = (float)s < e ? s : (int32_t)e;
}

uint16_t MinChannel(const uint16_t* color)
{
    uint16_t m = color[0];
    if (color[1] < m) m = color[1];
    if (color[2] < m) m = color[2];
    return m;
}

uint16_t MaxChannel(const uint16_t* color)
{
    uint16_t m = color[0];
    if (color[1] > m) m = color[1];
    if (color[2] > m) m = color[2];
    return m;
}

void ColorToHsv(const uint16_t* color, HsvColor* hsv)
{
    if (!color || !hsv) return;
    const float v = MaxChannel(color);
    const float delta = v - (float)MinChannel(color);
    hsv->value = (uint16_t)v;
    hsv->saturation = v == 0.0f ? 0 : (uint16_t)(int32_t)(delta / v * 65535.0f + 0.5f);
    // Greys must leave here, since delta is zero and the divisions below need it. HsvToColor tests
    // saturation first and so ignores this placeholder hue.
    if (hsv->saturation == 0) {
        hsv->hue = 65535;
        return;
    }
    const float r = color[0], g = color[1], b = color[2];
    const float rc = (v - r) / delta, gc = (v - g) / delta, bc = (v - b) / delta;
    float h = 0.0f;
    if (r == v) h = bc - gc;
    else if (g == v) h = 2.0f + rc - bc;
    else h = 4.0f + gc - rc;
    // Hue in degrees can be negative when red is largest: 40000, 20000, 30000 gives -30, wrapped
    // to 330 and stored as 60074.
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
    hsv->hue = (uint16_t)(int32_t)(h * 182.04166666666666f + 0.5f);
}

void HsvToColor(const HsvColor* hsv, uint16_t* color)
{
    if (!hsv || !color) return;
    if (hsv->saturation == 0) {
        color[0] = color[1] = color[2] = hsv->value;
        return;
    }
    // Hue is rounded to whole degrees, so a round trip can shift a colour slightly. Hues near
    // 65535 round to 360 and must wrap to 0, or the sector would be 6.
    int32_t degrees = (int32_t)((float)hsv->hue * 0.005493247882810712f + 0.5f);
    if (degrees >= 360) degrees = 0;
    const int32_t sector = degrees / 60;
    const float f = (float)degrees / 60.0f - (float)sector;
    const float s = hsv->saturation / 65535.0f;
    const float v = hsv->value / 65535.0f;
    const uint16_t p = (uint16_t)(int32_t)(v * (1.0f - s) * 65535.0f + 0.5f);
    const uint16_t q = (uint16_t)(int32_t)(v * (1.0f - s * f) * 65535.0f + 0.5f);
    const uint16_t t = (uint16_t)(int32_t)(v * (1.0f - s * (1.0f - f)) * 65535.0f + 0.5f);
    const uint16_t value = hsv->value;
    uint16_t rgb[3];
    switch (sector) {
    case 0: rgb[0] = value; rgb[1] = t; rgb[2] = p; break;
    case 1: rgb[0] = q; rgb[1] = value; rgb[2] = p; break;
    case 2: rgb[0] = p; rgb[1] = value; rgb[2] = t; break;
    case 3: rgb[0] = p; rgb[1] = q; rgb[2] = value; break;
    case 4: rgb[0] = t; rgb[1] = p; rgb[2] = value; break;
    default: rgb[0] = value; rgb[1] = p; rgb[2] = q; break;
    }
    color[0] = rgb[0];
    color[1] = rgb[1];
    color[2] = rgb[2];
}

// ---- filters that nothing calls ----------------------------------------------

// Rows of 8-bit red, green, blue pixels covering the rectangle; filtered in
// place, so pixels above and to the left are already blurred.
void BlurRgbRows(uint8_t** rows, const RECT* rect)
{
    if (!rows || !rect) return;
    MessageBeep(MB_OK);
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    // The outermost pixels stay unfiltered because they lack a full 3x3 neighbourhood; anything
    // under 3 pixels wide or high is left unchanged. The rectangle supplies only the size, and
    // rows are indexed from 0.
    for (int r = 1; r <= height - 2; r++) {
        for (int c = 1; c <= width - 2; c++) {
            for (int channel = 0; channel < 3; channel++) {
                int sum = 0;
                for (int dr = -1; dr <= 1; dr++)
                    for (int dc = -1; dc <= 1; dc++) sum += rows[r + dr][3 * (c + dc) + channel];
                rows[r][3 * c + channel] = (uint8_t)(int)((float)sum * 0.11111111f);
            }
        }
    }
}

void BlurWindowPixels(HDC dc, HWND window)
{
    if (!dc || !window) return;
    MessageBeep(MB_OK);
    POINT origin = {};
    GetWindowOrgEx(dc, &origin);
    RECT client = {};
    GetClientRect(window, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    // Starts from the window origin because GetPixel and SetPixel take logical coordinates. As it
    // writes to the same surface it reads, later sums include pixels already blurred.
    for (int y = origin.y + 1; y <= origin.y + height - 2; y++) {
        for (int x = origin.x + 1; x <= origin.x + width - 2; x++) {
            int sum[3] = {};
            for (int dy = -1; dy <= 1; dy++) {
                for (int dx = -1; dx <= 1; dx++) {
                    const COLORREF pixel = GetPixel(dc, x + dx, y + dy);
                    sum[0] += GetRValue(pixel);
                    sum[1] += GetGValue(pixel);
                    sum[2] += GetBValue(pixel);
                }
            }
            const BYTE r = (BYTE)(int)((float)sum[0] * 0.11111111f);
            const BYTE g = (BYTE)(int)((float)sum[1] * 0.11111111f);
            const BYTE b = (BYTE)(int)((float)sum[2] * 0.11111111f);
            SetPixel(dc, x, y, PALETTERGB(r, g, b));
        }
    }
}

void ColorToGrey(const uint16_t* color, uint16_t* grey)
{
    if (!color || !grey) return;
    // The weights add up to 1, so the result fits 16 bits. It is computed before any write, so
    // grey may point to the same array as color.
    const uint16_t value =
        (uint16_t)(int32_t)(0.30f * color[0] + 0.59f * color[1] + 0.11f * color[2]);
    grey[0] = grey[1] = grey[2] = value;
}
