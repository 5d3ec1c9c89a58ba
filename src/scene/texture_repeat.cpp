// Texture repeats: a texture image stands for a piece of material of a known
// size in inches; a surface whose texture coordinates run from 0 to 1 over a
// span gets the number of times the texture fits into that span.
#include "scene/scene.h"
#include "model/model.h"

#include <windows.h>

namespace {

const int32_t kLastLibraryTexture = 14999;
const int32_t kFirstCustomTexture = 20000;

bool IsLibraryTexture(int32_t code)
{
    return code >= 1 && code <= kLastLibraryTexture;
}

}  // namespace

void ReadTextureSize(int32_t material, int32_t* width, int32_t* height)
{
    material = ResolvePaletteCode(material);
    if (!IsLibraryTexture(material) || !width || !height) return;
    *width = 100;
    *height = 100;
    char path[MAX_PATH] = "";
    BuildTextureInfoPath(material, path, sizeof path);
    if (!path[0]) return;
    *width = (int32_t)GetPrivateProfileIntA("Size", "Width", 100, path);
    *height = (int32_t)GetPrivateProfileIntA("Size", "Height", 100, path);
}

void TexRepeatForMaterial(int32_t material, float width, float height, float* u, float* v)
{
    if (!u || !v) return;
    *u = 1.0f;
    *v = 1.0f;
    material = ResolvePaletteCode(material);
    const DesignSettings* settings = CurrentDesignSettings();
    if (IsLibraryTexture(material)) {
        if (!settings) return;
        int32_t w = -1, h = -1;
        ReadTextureSize(material, &w, &h);
        if (w == -1 && h == -1) return;
        const float pageWidth = DesignToPageLength((float)w, settings, 0);
        const float pageHeight = DesignToPageLength((float)h, settings, 0);
        if (pageWidth != 0.0f) *u = width / pageWidth;
        if (pageHeight != 0.0f) *v = height / -pageHeight;
        return;
    }
    if (material >= kFirstCustomTexture) {
        if (!gCurrentDesign) return;
        *u = 1.0f;
        *v = -1.0f;
        if (!settings) return;
        int32_t w = -1, h = -1;
        GetCustomTextureSize(material, &w, &h);
        const float pageWidth = DesignToPageLength((float)w, settings, 0);
        const float pageHeight = DesignToPageLength((float)h, settings, 0);
        if (w != -1 && pageWidth != 0.0f) *u = width / pageWidth;
        if (h != -1 && pageHeight != 0.0f) *v = height / -pageHeight;
    }
}
