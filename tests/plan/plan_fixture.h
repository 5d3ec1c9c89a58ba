// Shared pieces of the plan drawing tests: a current design drawn in the top
// plan view at zoom 1 with the plan's output globals put back afterwards,
// an enhanced-metafile recording read back record by record, and a 32-bit
// DIB section whose pixels can be read.
#ifndef SHEET_TESTS_PLAN_PLAN_FIXTURE_H
#define SHEET_TESTS_PLAN_PLAN_FIXTURE_H

#include "support/design_fixture.h"

#include "files/files.h"
#include "model/kind_records.h"
#include "plan/plan.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plan_testing {

// One stroke of a recording, with the pen that was selected for it.
struct Stroke {
    // The start is the current position before the line and the end is the line's own point, both
    // as the records store them, with no mapping or scale applied.
    int x1, y1, x2, y2;
    LOGPEN pen;
    // The mix mode in force when the line was recorded, R2_COPYPEN until a record changes it.
    int rop;
};

// The records of a recording of interest to the tests, in drawing order.
struct Recording {
    std::vector<Stroke> strokes;
    // Polygons, polygonPens and polygonBrushes run in step: entry i of each describes the same
    // polygon, so anything added to one must be added to all three.
    std::vector<std::vector<POINT>> polygons;
    std::vector<LOGPEN> polygonPens;
    std::vector<LOGBRUSH> polygonBrushes;
    std::vector<EMRARC> arcs;
    // The four text vectors run in step as well, one entry in each for a text record.
    std::vector<std::string> texts;
    std::vector<POINT> textPoints;
    std::vector<LONG> textEscapements;
    std::vector<LOGFONTW> textFonts;
    // Counts pen creation records, while deletedObjects counts deletions of whatever kind, brushes
    // and fonts included, so the two need not agree.
    int createdPens = 0;
    int deletedObjects = 0;
};

// An enhanced-metafile context that stands in for the plan window, a
// printer page or the clipboard copy; Finish() reads its records back.
class EmfRecorder {
public:
    // With no file name the metafile lives in memory, and with no reference context GDI takes the
    // display as its model.
    EmfRecorder() { dc_ = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr); }
    // Closing the context yields a metafile handle that has to be deleted in turn. After Finish()
    // the context is null and there is nothing left to release here.
    ~EmfRecorder()
    {
        if (dc_) DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
    }
    HDC dc() const { return dc_; }

    // Closes the context, so the drawing has to be complete before the call and dc() is null after
    // it. A second call returns an empty Recording.
    Recording Finish()
    {
        Recording r;
        if (!dc_) return r;
        HENHMETAFILE emf = CloseEnhMetaFile(dc_);
        // Cleared at once, so that the destructor does not close the same context again.
        dc_ = nullptr;
        State state;
        state.out = &r;
        // The callback just reads the records and plays none of them, which is why neither a
        // target context nor a picture rectangle is needed.
        EnumEnhMetaFile(nullptr, emf, Collect, &state, nullptr);
        DeleteEnhMetaFile(emf);
        return r;
    }

private:
    // What a context would hold at the current record. The records refer to pens, brushes and
    // fonts by an index in the metafile's handle table, so the maps keep each description under
    // that index until a select record names it.
    struct State {
        Recording* out = nullptr;
        std::map<DWORD, LOGPEN> pens;
        std::map<DWORD, LOGBRUSH> brushes;
        std::map<DWORD, LOGFONTW> fonts;
        LOGPEN pen{ PS_SOLID, { 1, 0 }, 0 };
        LOGBRUSH brush{ BS_SOLID, RGB(255, 255, 255), 0 };
        LOGFONTW font{};
        POINT at{ 0, 0 };
        int rop = R2_COPYPEN;
    };

    // Both polygon record forms end here, so the points, pen and brush are stored together and the
    // three vectors keep the same length.
    static void AddPolygon(State* s, const POINT* points, DWORD count)
    {
        s->out->polygons.emplace_back(points, points + count);
        s->out->polygonPens.push_back(s->pen);
        s->out->polygonBrushes.push_back(s->brush);
    }

    // Called by GDI for one record after another in drawing order; param is the State that
    // Finish() set up. Creation records fill the maps, select records change the current objects,
    // and drawing records copy those objects into the output.
    static int CALLBACK Collect(HDC, HANDLETABLE*, const ENHMETARECORD* rec, int, LPARAM param)
    {
        State* s = reinterpret_cast<State*>(param);
        switch (rec->iType) {
        case EMR_CREATEPEN: {
            const EMRCREATEPEN* p = reinterpret_cast<const EMRCREATEPEN*>(rec);
            s->pens[p->ihPen] = p->lopn;
            s->out->createdPens++;
            break;
        }
        case EMR_EXTCREATEPEN: {
            const EMREXTCREATEPEN* p = reinterpret_cast<const EMREXTCREATEPEN*>(rec);
            // An extended pen is folded into a LOGPEN so that tests read one pen type. The mask
            // keeps the dash style and drops the type, end cap and join bits; the width goes into
            // x, as LOGPEN has it.
            LOGPEN pen{ p->elp.elpPenStyle & PS_STYLE_MASK, { (LONG)p->elp.elpWidth, 0 },
                        p->elp.elpColor };
            s->pens[p->ihPen] = pen;
            s->out->createdPens++;
            break;
        }
        case EMR_CREATEBRUSHINDIRECT: {
            const EMRCREATEBRUSHINDIRECT* b = reinterpret_cast<const EMRCREATEBRUSHINDIRECT*>(rec);
            LOGBRUSH brush{ b->lb.lbStyle, b->lb.lbColor, (ULONG_PTR)b->lb.lbHatch };
            s->brushes[b->ihBrush] = brush;
            break;
        }
        case EMR_EXTCREATEFONTINDIRECTW: {
            const EMREXTCREATEFONTINDIRECTW* f =
                reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(rec);
            s->fonts[f->ihFont] = f->elfw.elfLogFont;
            break;
        }
        case EMR_SELECTOBJECT: {
            DWORD ih = reinterpret_cast<const EMRSELECTOBJECT*>(rec)->ihObject;
            // The high bit marks a stock object, with the GetStockObject number in the remaining
            // bits: 0x80000007 is BLACK_PEN. Stock objects have no creation record, so their
            // descriptions are written out here.
            if (ih & 0x80000000) {
                DWORD stock = ih & 0x7FFFFFFF;
                if (stock == BLACK_PEN) s->pen = LOGPEN{ PS_SOLID, { 0, 0 }, RGB(0, 0, 0) };
                else if (stock == WHITE_PEN) s->pen = LOGPEN{ PS_SOLID, { 0, 0 }, RGB(255, 255, 255) };
                else if (stock == NULL_PEN) s->pen = LOGPEN{ PS_NULL, { 0, 0 }, 0 };
                else if (stock == NULL_BRUSH) s->brush = LOGBRUSH{ BS_NULL, 0, 0 };
                else if (stock == WHITE_BRUSH) s->brush = LOGBRUSH{ BS_SOLID, RGB(255, 255, 255), 0 };
                else if (stock == BLACK_BRUSH) s->brush = LOGBRUSH{ BS_SOLID, RGB(0, 0, 0), 0 };
            } else if (s->pens.count(ih)) {
                s->pen = s->pens[ih];
            } else if (s->brushes.count(ih)) {
                s->brush = s->brushes[ih];
            } else if (s->fonts.count(ih)) {
                s->font = s->fonts[ih];
            }
            break;
        }
        case EMR_DELETEOBJECT:
            s->out->deletedObjects++;
            break;
        case EMR_SETROP2:
            s->rop = (int)reinterpret_cast<const EMRSETROP2*>(rec)->iMode;
            break;
        case EMR_MOVETOEX: {
            // A move draws nothing; it sets the point from which the next line starts.
            const EMRMOVETOEX* m = reinterpret_cast<const EMRMOVETOEX*>(rec);
            s->at = { m->ptl.x, m->ptl.y };
            break;
        }
        case EMR_LINETO: {
            const EMRLINETO* l = reinterpret_cast<const EMRLINETO*>(rec);
            // The stroke takes the pen and mix of this moment, then the position moves on to its
            // end. A move to 0, 0 followed by lines to 40, 0 and 40, 20 gives the strokes 0, 0 -
            // 40, 0 and 40, 0 - 40, 20.
            s->out->strokes.push_back(
                Stroke{ (int)s->at.x, (int)s->at.y, (int)l->ptl.x, (int)l->ptl.y, s->pen, s->rop });
            s->at = { l->ptl.x, l->ptl.y };
            break;
        }
        case EMR_POLYGON16: {
            // GDI writes this compact form when the coordinates fit in 16 bits. They are widened
            // to POINT, so a test need not know which form was recorded.
            const EMRPOLYGON16* p = reinterpret_cast<const EMRPOLYGON16*>(rec);
            std::vector<POINT> points;
            for (DWORD i = 0; i < p->cpts; i++) points.push_back({ p->apts[i].x, p->apts[i].y });
            AddPolygon(s, points.data(), p->cpts);
            break;
        }
        case EMR_POLYGON: {
            const EMRPOLYGON* p = reinterpret_cast<const EMRPOLYGON*>(rec);
            std::vector<POINT> points;
            for (DWORD i = 0; i < p->cptl; i++) points.push_back({ p->aptl[i].x, p->aptl[i].y });
            AddPolygon(s, points.data(), p->cptl);
            break;
        }
        case EMR_ARC:
            s->out->arcs.push_back(*reinterpret_cast<const EMRARC*>(rec));
            break;
        case EMR_EXTTEXTOUTW: {
            const EMREXTTEXTOUTW* t = reinterpret_cast<const EMREXTTEXTOUTW*>(rec);
            // The string's offset counts bytes from the start of the record, hence the step
            // through a BYTE pointer before the cast to wide characters.
            const WCHAR* w = reinterpret_cast<const WCHAR*>(
                reinterpret_cast<const BYTE*>(rec) + t->emrtext.offString);
            std::string text;
            // The length comes from nChars, not from a terminator. Cutting each character to a
            // char keeps plain ASCII text as it was drawn.
            for (DWORD i = 0; i < t->emrtext.nChars; i++) text += (char)w[i];
            s->out->texts.push_back(text);
            s->out->textPoints.push_back({ t->emrtext.ptlReference.x, t->emrtext.ptlReference.y });
            s->out->textEscapements.push_back(s->font.lfEscapement);
            s->out->textFonts.push_back(s->font);
            break;
        }
        case EMR_EXTTEXTOUTA: {
            const EMREXTTEXTOUTA* t = reinterpret_cast<const EMREXTTEXTOUTA*>(rec);
            const char* a = reinterpret_cast<const char*>(rec) + t->emrtext.offString;
            s->out->texts.push_back(std::string(a, t->emrtext.nChars));
            s->out->textPoints.push_back({ t->emrtext.ptlReference.x, t->emrtext.ptlReference.y });
            s->out->textEscapements.push_back(s->font.lfEscapement);
            s->out->textFonts.push_back(s->font);
            break;
        }
        default:
            break;
        }
        // A nonzero result keeps the enumeration going; zero would end it at this record.
        return 1;
    }

    HDC dc_ = nullptr;
};

// A memory context over a top-down 32-bit DIB section, cleared to white.
class DibCanvas {
public:
    DibCanvas(int width, int height) : w_(width), h_(height)
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w_;
        // The negative height puts the top row first in memory. With four bytes a pixel the rows
        // need no padding, so pixel x, y is at index y * width + x.
        bi.bmiHeader.biHeight = -h_;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        void* p = nullptr;
        bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits_ = static_cast<uint32_t*>(p);
        // The bitmap the context came with is kept, because the destructor has to select it again
        // before it can delete ours.
        if (bitmap_) old_ = SelectObject(dc_, bitmap_);
        Clear(RGB(255, 255, 255));
    }
    ~DibCanvas()
    {
        // The order matters: a bitmap cannot be deleted while it is selected into a context, so it
        // is taken out first.
        if (old_) SelectObject(dc_, old_);
        if (bitmap_) DeleteObject(bitmap_);
        if (dc_) DeleteDC(dc_);
    }
    // A copy would own the same context and bitmap and release them a second time.
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return w_; }
    int height() const { return h_; }
    bool ok() const { return bits_ != nullptr; }
    // The colour at a device pixel as a COLORREF (0x00BBGGRR).
    COLORREF At(int x, int y) const
    {
        // GDI may hold drawing calls in a batch; without the flush the memory could still show the
        // pixels from before them. There is no range check, so x and y must lie on the canvas.
        GdiFlush();
        uint32_t v = bits_[y * w_ + x];
        // The DIB stores 0x00RRGGBB, so red and blue change places: RGB(168, 176, 200) is stored
        // as 0x00A8B0C8 and returned as 0x00C8B0A8.
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    void Clear(COLORREF colour)
    {
        // Pending drawing is finished first, or it could land on top of the new colour.
        GdiFlush();
        uint32_t v = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        for (int i = 0; i < w_ * h_; i++) bits_[i] = v;
    }
    int Count(COLORREF colour) const
    {
        int n = 0;
        for (int y = 0; y < h_; y++)
            for (int x = 0; x < w_; x++)
                if (At(x, y) == colour) n++;
        return n;
    }
    std::vector<uint32_t> Pixels() const
    {
        // The copy holds the raw 32-bit values, top byte included, so comparing two of them is
        // stricter than comparing colours through At().
        GdiFlush();
        return std::vector<uint32_t>(bits_, bits_ + w_ * h_);
    }

private:
    int w_, h_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// A top-level window whose device context keeps its origin, as the plan
// window's does; `width` x `height` is its whole size (a popup's client).
inline HWND MakeOwnDCWindow(int width, int height, DWORD style = WS_POPUP, int x = 0, int y = 0)
{
    // The class can be registered once in a process, so the atom is kept between calls and later
    // windows reuse it.
    static ATOM atom = 0;
    if (!atom) {
        WNDCLASSA wc{};
        // CS_OWNDC gives the window one lasting context. An origin set through GetDC is still
        // there after ReleaseDC and the next GetDC, which the scroll bar tests depend on.
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PlanTestOwnDCWindow";
        atom = RegisterClassA(&wc);
    }
    // The caller owns the window and must destroy it; the result is null if creation failed.
    return CreateWindowExA(0, "PlanTestOwnDCWindow", "", style, x, y, width, height, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

inline COLORREF Colour16(const uint16_t* c)
{
    // Maps a 16-bit channel to 8 bits: 65535 / 257 is 255 and 0 stays 0. The division truncates,
    // so 256 still gives 0.
    return RGB(c[0] / 257, c[1] / 257, c[2] / 257);
}

// A current design with default settings at zoom 1 in the top plan view,
// drawing the layout sheet's own plan; the plan's output globals are put
// back after each test.
class PlanFixture : public testing_support::DesignFixture {
protected:
    void SetUp() override
    {
        // Must come first, since the lines below write through settings_; a fatal failure in it
        // ends SetUp here.
        ASSERT_NO_FATAL_FAILURE(MakeDesign(true));
        settings_->viewZoom = 1.0f;
        settings_->shownPlans = kPlanLayoutSheet;
        settings_->workingPlans = kPlanLayoutSheet;
        // The camera, pitch and heading are saved before the lines below overwrite them.
        // gViewEye[1] is not set here; the derived fixtures set it to 0 after calling this.
        savedCamera_.emplace();
        savedPitch_ = gViewPitch;
        savedHeading_ = gViewHeading;
        gViewEye[0] = gViewEye[2] = 0.0f;
        gViewPerspective = 0;
        gViewPitch = 90.0f;
        gViewHeading = 0.0f;
        UseTopPlanView();
    }
    void TearDown() override
    {
        DropDesign();
        // These go to fixed resting values, not to saved ones, so a test may end with recording
        // still on or gOutputDC naming a recorder that has gone out of scope.
        gRecordingMetafile = 0;
        gOutputDC = nullptr;
        gMetafileScaleX = gMetafileScaleY = 1.0f;
        gPrintInColor = 0;
        gDxfLines2D = gDxfLines3D = 0;
        gExportMode = 0;
        // The handle is forgotten, not closed; the test that opened the file closes it.
        gExportFile = nullptr;
        gFastRedraw = gDragOutline = gDrawingLayoutBox = gDrawingThumbnail = 0;
        savedCamera_.reset();
        gViewPitch = savedPitch_;
        gViewHeading = savedHeading_;
        UseTopPlanView();
    }

    // An object of the layout sheet in its plan, on the floor, through the
    // given plan points (x, z) at height 0.
    DesignObject* SheetObject(int16_t kind, uint8_t closed, FloorLayer* floor,
                              std::initializer_list<std::pair<float, float>> points)
    {
        DesignObject* o = MakeBlackObject(kind, closed);
        EXPECT_NE(o, nullptr);
        // The failed expectation does not stop the test, so the caller gets null. The object's
        // identifier, plan mask and points are all set before Place puts it on the floor.
        if (!o) return nullptr;
        o->identifier = kLayoutSheetIdentifier;
        o->planMask = kPlanLayoutSheet;
        for (const auto& p : points) LinkPoint(o, p.first, 0.0f, p.second);
        Place(o, floor);
        return o;
    }

    COLORREF Foreground() const { return Colour16(settings_->foregroundColor); }
    COLORREF Inactive() const { return Colour16(settings_->inactiveColor); }

    // Optional, so that saving and releasing happen in SetUp and TearDown and not when the fixture
    // object itself is built and destroyed.
    std::optional<testing_support::ScopedViewCamera> savedCamera_;
    float savedPitch_ = 90.0f;
    float savedHeading_ = 0.0f;
};

// A plan fixture whose labels can be drawn: a window standing in for the
// plan window (labels measure on it), the program's default fonts and no
// live-text block; the fonts and the block are put back afterwards.
class LabelFixture : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        gViewEye[1] = 0.0f;
        ASSERT_NO_FATAL_FAILURE(MakePlanWindow());
        // Saved before SetDefaultFonts can replace it.
        savedFont_ = gFirstDefaultFont;
        SetDefaultFonts();
        savedMeasureDC_ = gTextMeasureDC;
        gTextMeasureDC = nullptr;
    }
    void TearDown() override
    {
        // The label globals are put back before the base class drops the design, the reverse of
        // the order in SetUp.
        gFirstDefaultFont = savedFont_;
        gTextMeasureDC = savedMeasureDC_;
        PlanFixture::TearDown();
    }

    LOGFONTA savedFont_{};
    HDC savedMeasureDC_ = nullptr;
};

// The strokes drawn in one colour.
inline std::vector<Stroke> StrokesIn(const Recording& r, COLORREF colour)
{
    std::vector<Stroke> out;
    for (const Stroke& s : r.strokes)
        if (s.pen.lopnColor == colour) out.push_back(s);
    return out;
}

// The length text of a distance in page units, as dimensions write it.
inline std::string Length(float pageUnits)
{
    char text[kLengthTextSize];
    // Reads the units from the current design's settings, so it can be called only while a design
    // exists.
    FormatLength(PageToDesignLength(pageUnits, gCurrentDesign->settings, 0), text, sizeof text);
    return text;
}

inline bool HasStroke(const Recording& r, int x1, int y1, int x2, int y2)
{
    // Matches a single stroke with exactly these ends, in either direction. Two strokes that
    // together cover the span do not count.
    for (const Stroke& s : r.strokes)
        if ((s.x1 == x1 && s.y1 == y1 && s.x2 == x2 && s.y2 == y2)
            || (s.x1 == x2 && s.y1 == y2 && s.x2 == x1 && s.y2 == y1))
            return true;
    return false;
}

}  // namespace plan_testing

#endif
