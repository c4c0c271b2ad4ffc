// The sheet editor's tool frame: one sheet grid with its cell settings, and
// the sheet's grid data read from and written to a text (the grid stream of
// gridtools.h).
//
//     platform::TGridEditorFrame editor;
//     editor.BindGrid(&gvMain);                 // or the frame's own sheet
//     if (!editor.LoadGridData(text)) ...       // the sheet stays as it was
//     const std::string saved = editor.SaveGridData();
#pragma once

#include <string>

#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {

class TGridEditorFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TGridEditorFrame, 0x11930012);
    TGridEditorFrame();

    // The sheet the frame edits (its own until another is bound).
    TK8GridView& Grid() { return grid_ ? *grid_ : gvSheet; }
    void BindGrid(TK8GridView* grid) { grid_ = grid; }

    // Cell settings switched on for every cell of the sheet: editing and the
    // row, column and range selection.
    void EnableCellSettings();

    // Replaces the sheet by the grid data of the text; false, the sheet
    // unchanged, when the text is no grid data.
    bool LoadGridData(const std::string& text);
    // The sheet's grid data.
    std::string SaveGridData();

    TK8GridView gvSheet{this, "gvSheet"};

private:
    TK8GridView* grid_ = nullptr;
};

}  // namespace platform
