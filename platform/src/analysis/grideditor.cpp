// The sheet editor's tool frame.

#include "platform/analysis/grideditor.h"

#include "platform/analysis/gridtools.h"
#include "platform/core/stream.h"

namespace platform {

K8_REGISTER_FRAMES(TGridEditorFrame);

TGridEditorFrame::TGridEditorFrame() { gvSheet.SetAlign(alClient); }

void TGridEditorFrame::EnableCellSettings() {
    TK8GridView& grid = Grid();
    grid.Options |= goEditing | goRangeSelect;
    grid.ReadOnly = false;
    for (int c = 0; c < grid.ColCount(); ++c) grid.Columns(c).ReadOnly = false;
}

bool TGridEditorFrame::LoadGridData(const std::string& text) {
    // Read into a grid of its own first: a text that is no grid data leaves
    // the sheet untouched.
    TK8GridView loaded;
    try {
        TQELBlob blob = text;
        TQELReader reader(blob);
        LoadGridFromStream(loaded, reader);
    } catch (const std::exception&) {
        return false;
    }
    CopyGridContent(loaded, Grid());
    return true;
}

std::string TGridEditorFrame::SaveGridData() {
    TQELBlob blob;
    {
        TQELWriter writer(blob);
        SaveGridToStream(Grid(), writer);
    }
    return blob;
}

}  // namespace platform
