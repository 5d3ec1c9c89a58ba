// A dialog template built in memory, for the dialogs whose templates the
// program's resources do not hold: their procedures are run on it with
// DialogBoxIndirectParamA.
//
//     DialogTemplate t("Color Palette", 200, 120);
//     t.Button(IDOK, "OK", 10, 100, 50, 14);
//     DialogBoxIndirectParamA(module, t.get(), owner, ColourPaletteDlgProc, 0);
//
// Sizes are dialog units; every control is a visible child.
#ifndef SHEET_TESTS_SUPPORT_DIALOG_TEMPLATE_H
#define SHEET_TESTS_SUPPORT_DIALOG_TEMPLATE_H

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

class DialogTemplate {
public:
    DialogTemplate(const char* caption, short width, short height)
    {
        Align(2);
        Dword(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
        Dword(0);          // extended style
        Word(0);           // control count, counted as controls are added
        Word(0);
        Word(0);
        Word((WORD)width);
        Word((WORD)height);
        Word(0);           // no menu
        Word(0);           // the dialog class
        Text(caption);
        Word(8);           // the font of the program's templates
        Text("MS Shell Dlg");
    }

    // A child of a system class ("Button", "Edit", "Static", "ComboBox",
    // "ScrollBar") with its style (WS_CHILD | WS_VISIBLE are added).
    DialogTemplate& Control(const char* className, DWORD style, int id, const char* text, short x,
                            short y, short width, short height)
    {
        Align(4);
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Word((WORD)x);
        Word((WORD)y);
        Word((WORD)width);
        Word((WORD)height);
        Word((WORD)id);
        Text(className);
        Text(text ? text : "");
        Word(0);           // no creation data
        words_[4]++;       // the control count (cdit)
        return *this;
    }
    DialogTemplate& Button(int id, const char* text, short x, short y, short width, short height,
                           DWORD style = BS_PUSHBUTTON | WS_TABSTOP)
    {
        return Control("Button", style, id, text, x, y, width, height);
    }
    DialogTemplate& Edit(int id, short x, short y, short width, short height)
    {
        return Control("Edit", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, id, "", x, y, width, height);
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void Word(WORD w) { words_.push_back(w); }
    void Dword(DWORD d)
    {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    void Text(const char* text)
    {
        for (const char* c = text; *c; c++) Word((WORD)(unsigned char)*c);
        Word(0);
    }
    // Pads to a multiple of `bytes` (2 or 4) from the start.
    void Align(size_t bytes)
    {
        while ((words_.size() * sizeof(WORD)) % bytes) Word(0);
    }

    std::vector<WORD> words_;
};

}  // namespace testing_support

#endif
