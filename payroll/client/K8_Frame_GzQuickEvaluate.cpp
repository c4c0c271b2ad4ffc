/*
 * Builds an expression out of picked column names and operators and hands it to the atom the
 * dialog was opened with. CreateNotify keeps the atom and fills both lists; a pick goes through
 * InsertAtCaret, which rebuilds the memo's text around caret_. The caret is counted in characters,
 * not bytes, so the UTF-8 helpers translate it before the string is cut.
 */
#include "K8_Frame_GzQuickEvaluate.h"

#include "K8_Util_GzQueryComm.h"
#include "K8_Util_QuickEvaluate.h"
#include "platform/core/text.h"
#include "platform/screens/gridview.h"

namespace payroll_client {

namespace {

// The byte offset of the character at index (the text's length past its end).
size_t GzCharOffset(const std::string& text, size_t index) {
    // UTF-8 continuation bytes have the form 10xxxxxx and belong to the character before them, so
    // index 1 in "工a" gives offset 3.
    size_t offset = 0;
    for (size_t n = 0; n < index && offset < text.size(); ++n) {
        ++offset;
        while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
    }
    return offset;
}

size_t GzCharCount(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace

const char* const TK8QuickEvaluateFrm::Operators[6] = {"+", "-", "*", "/", "(", ")"};

TK8QuickEvaluateFrm::TK8QuickEvaluateFrm() {
    SetCaption("按条件快速赋值");
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    using platform::TComponent;
    // A change in the memo puts the caret at the end of the text; one made by InsertAtCaret is
    // left out, because that method sets caret_ itself.
    MemExpr.OnChange = [this](TComponent&) {
        if (!inserting_) caret_ = int(GzCharCount(MemExpr.Text()));
    };
    LstColumns.OnDblClick = [this](TComponent&) {
        const int i = LstColumns.ItemIndex();
        if (i >= 0) InsertAtCaret("GzValues(\"" + LstColumns.Items[size_t(i)].Text + "\")");
    };
    LstOperators.OnClick = [this](TComponent&) {
        const int i = LstOperators.ItemIndex();
        if (i >= 0) InsertAtCaret(LstOperators.Items[size_t(i)].Text);
    };
    BtnOK.OnClick = [this](TComponent&) {
        if (atom_) atom_->Expression = platform::Trim(MemExpr.Text());
        SetModalResult(platform::mrOk);
    };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
}

void TK8QuickEvaluateFrm::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    atom_ = dynamic_cast<TGzQuickEvaluateAtom*>(object);
    FillValue();
}

void TK8QuickEvaluateFrm::FillValue() {
    LstColumns.Clear();
    LstOperators.Clear();
    if (atom_ && atom_->Grid) {
        const platform::TK8GridView& grid = *atom_->Grid;
        for (int col = 1; col < grid.ColCount(); ++col)
            if (GzTakesDirectInput(grid, col)) LstColumns.AddItem(grid.Cells(col, GzHeadRow));
    }
    for (const char* op : Operators) LstOperators.AddItem(op);
}

void TK8QuickEvaluateFrm::InsertAtCaret(const std::string& text) {
    const std::string old = MemExpr.Text();
    // A negative caret counts as 0, and one past the end appends.
    const size_t cut = GzCharOffset(old, size_t(std::max(caret_, 0)));
    const std::string rest = old.substr(cut);
    const std::string after = rest.substr(0, GzCharOffset(rest, 1000));
    // With "1 + 2", caret 3 and "*" this gives "1 +*2", and caret_ becomes 5.
    const std::string result = platform::Trim(old.substr(0, cut)) + text + platform::Trim(after);
    inserting_ = true;
    MemExpr.SetText(result);
    inserting_ = false;
    caret_ = int(GzCharCount(result));
}

K8_REGISTER_FRAMES(TK8QuickEvaluateFrm);

}  // namespace payroll_client
