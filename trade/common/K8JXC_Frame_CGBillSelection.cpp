/*
 * Shows a list of bills supplied by whichever screen or model opened the dialog and hands the
 * ticked ones back to it. InitFrame creates the selector over the grid, so it must run before
 * CustomizeFrame, which finds the opener, takes its table label and columns, and fills the grid.
 * Data item i in rows_ belongs to grid row i + 1 throughout; filling, filtering and confirming all
 * rely on that offset. OK passes pointers to the chosen items to the opener, and FinalFrame drops
 * the rows, the visitor and the selector.
 */
#include "K8JXC_Frame_CGBillSelection.h"

#include "K8JXC_Util_CGPrint.h"
#include "platform/core/errors.h"
#include "platform/core/filterhost.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace trade_common_client {

K8_REGISTER_FRAMES(TFrmGLBillSelection);

namespace {
constexpr int kSelTickCol = 1;
constexpr uint16_t kSelEnter = 13;
enum { ftSelExact = 0, ftSelLeft = 1, ftSelAll = 2 };
}  // namespace

TFrmGLBillSelection::TFrmGLBillSelection() {
    BtnOK.SetAction(&ActOK);
    BtnCancel.SetAction(&ActCancel);
    ActOK.OnUpdate = [this](platform::TComponent&) { ActOKUpdate(); };
    ActOK.OnExecute = [this](platform::TComponent&) { ActOKExecute(); };
    ActCancel.OnExecute = [this](platform::TComponent&) { SetModalResult(platform::mrCancel); };
    BtnSelAll.OnClick = [this](platform::TComponent&) { select_->SelectAll(true); };
    BtnClear.OnClick = [this](platform::TComponent&) { select_->SelectAll(false); };
    K8ButtonPrn.OnClick = [this](platform::TComponent&) { PrintGrid(); };
    GvDetail.OnClick = [this](platform::TComponent&) {
        // Row 0 holds the headings, so a click there must not toggle anything; clicks in the other
        // columns leave the tick alone too.
        if (select_ && GvDetail.Col() == kSelTickCol && GvDetail.Row() >= 1) select_->Toggle(GvDetail.Row());
    };
    GvDetail.OnDblClick = [this](platform::TComponent&) { ActOK.Execute(); };
    GvDetail.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState) {
        if (key == kSelEnter) ActOK.Execute();
    };
    EdtFilterKey.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState) {
        if (key == kSelEnter) ApplyFilter();
    };
    CbbFilterType.Style = platform::csDropDownList;
    // The entries must stay in the order of ftSelExact, ftSelLeft and ftSelAll, because
    // ApplyFilter compares the item index with those values.
    for (const char* item : {"完全匹配", "模糊匹配", "所有记录"}) CbbFilterType.AddItem(item);
    CbbFilterType.SetItemIndex(ftSelAll);
    CbbFilterCols.Style = platform::csDropDownList;
    FilterPanel.SetVisible(false);
}

TFrmGLBillSelection::~TFrmGLBillSelection() = default;

void TFrmGLBillSelection::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    select_ = std::make_unique<platform::TGridViewSelect>(GvDetail);
    rows_.Clear();
}

void TFrmGLBillSelection::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetAlign(platform::alClient);
    // The search loop stops as soon as opener_ is set, so a value left from an earlier call would
    // end it before it looked at anything.
    opener_ = nullptr;
    for (platform::TQELFilterParticipant* p = this; p && !opener_; p = platform::FilterHostOf(*p))
        opener_ = dynamic_cast<IBillSelection*>(p);
    if (!opener_) throw platform::EQELException("IBillSelection not implenmented");
    label_ = GetK8Context().TableLabelOfID(opener_->GetDataTableID(), true);
    // A visitor is built from one label; dropping it makes Visitor() build the next one from the
    // label just fetched.
    visitor_.reset();
    GroupBox1.SetCaption(label_->Caption());
    SetCaption("请选择您所需要的单据");
    head_ = opener_->GetGridHeadArr();
    CbbFilterCols.Clear();
    // The column ID travels with the caption as the entry's object, and ApplyFilter reads it back
    // from there as an int32_t.
    for (const TBillSelectionGridRecord& h : head_) CbbFilterCols.AddItem(h.Caption, h.ColumnID);
    if (CbbFilterCols.Count() > 0) CbbFilterCols.SetItemIndex(0);
    // The head goes first: it sets the column count that FillGridRows uses when it blanks the
    // cells.
    FillGridHead();
    FillGridRows();
    const bool multi = opener_->GetCanMutilSelect();
    BtnSelAll.SetVisible(multi);
    BtnClear.SetVisible(multi);
    GvDetail.FocusCell(kSelTickCol, 1);
}

void TFrmGLBillSelection::FinalFrame() {
    rows_.Clear();
    visitor_.reset();
    select_.reset();
    opener_ = nullptr;
    TK8ClientBaseFrame::FinalFrame();
}

platform::TQELCacheItemVisitor& TFrmGLBillSelection::Visitor() {
    // Built on first use and then shared by filling and filtering; label_ must already be set.
    if (!visitor_) visitor_ = std::make_unique<platform::TQELCacheItemVisitor>(label_->CreateCacheItemVisitor());
    return *visitor_;
}

void TFrmGLBillSelection::FillGridHead() {
    select_->SetSelectCol(kSelTickCol);
    select_->SetBeginRow(1);
    select_->SetIsOnlySelect(!opener_->GetCanMutilSelect());
    // Two fixed columns, number and tick, come before the opener's own, so head_[c] sits in grid
    // column c + 2. Three head columns give a grid of five.
    GvDetail.SetColCount(int(head_.size()) + 2);
    GvDetail.SetCells(0, 0, "序号");
    GvDetail.SetCells(kSelTickCol, 0, "选择");
    for (size_t c = 0; c < head_.size(); ++c) GvDetail.SetCells(int(c) + 2, 0, head_[c].Caption);
}

void TFrmGLBillSelection::FillGridRows() {
    rows_.Clear();
    opener_->FetchDataCollection(rows_);
    const int count = rows_.Count();
    // One body row remains even without data: 0 items give 2 grid rows, 5 items give 6.
    GvDetail.SetRowCount(std::max(count + 1, 2));
    for (int r = 1; r < GvDetail.RowCount(); ++r)
        for (int c = 0; c < GvDetail.ColCount(); ++c) GvDetail.SetCells(c, r, "");
    // The blank row of an empty list stands for no bill, so the selector is active only when there
    // is data.
    select_->Active = count > 0;
    const platform::ClassID rowClass = label_->GetCacheItemClass();
    auto& visitor = Visitor();
    for (size_t c = 0; c < head_.size(); ++c) {
        const auto* column = label_->FindColumnLabel(int16_t(head_[c].ColumnID));
        for (int i = 0; i < count; ++i) {
            auto* row = dynamic_cast<platform::TQELCacheItem*>(&rows_.ItemAs<platform::TQELCollectionItem>(i));
            // The visitor reads fields by the label's item class, so a row of another class is
            // refused before the visitor is pointed at it.
            if (!row || row->DefineClassID() != rowClass) throw platform::EQELException("CacheItemClassNotMatch");
            visitor.SetOrgItem(row);
            auto& field = visitor.FieldByColumnID(int16_t(head_[c].ColumnID));
            // Currency columns get the money format; other columns, and those the label doesn't
            // know, are formatted by the opener.
            std::string text = column && column->DataType() == platform::dtCurrency
                                   ? GetFormatedMoneyStr(field.AsCurrency())
                                   : opener_->GetFormatedString(field.AsString(), head_[c].ColumnID);
            GvDetail.SetCells(int(c) + 2, i + 1, std::move(text));
        }
    }
    for (int i = 0; i < count; ++i) GvDetail.SetCells(0, i + 1, std::to_string(i + 1));
    // The visitor outlives this call, so it must not keep pointing at an item that a later
    // rows_.Clear() removes.
    visitor.SetOrgItem(nullptr);
}

void TFrmGLBillSelection::ActOKUpdate() {
    // select_ is null before InitFrame and after FinalFrame, hence the test before it is used.
    ActOK.SetEnabled(select_ && rows_.Count() > 0 && !select_->GetSelectedRows().empty());
}

void TFrmGLBillSelection::ActOKExecute() {
    TQELList list;
    for (int r : select_->GetSelectedRows())
        if (r >= 1 && r <= rows_.Count()) list.push_back(&rows_.ItemAs<platform::TQELCollectionItem>(r - 1));
    try {
        opener_->FeedBackSelectedList(list);
    } catch (...) {
        // If the opener fails to take the choice, the dialog's result is cancel, not OK, and the
        // exception still reaches the caller.
        SetModalResult(platform::mrCancel);
        throw;
    }
    SetModalResult(platform::mrOk);
}

void TFrmGLBillSelection::ApplyFilter() {
    if (!label_) return;
    const std::any& object = CbbFilterCols.SelectedObject();
    // With no column chosen the ID falls back to 0, and the label lookup for it goes through the
    // same check as any other.
    const int32_t columnID = object.has_value() ? std::any_cast<int32_t>(object) : 0;
    platform::CheckObjNotNil(label_->FindColumnLabel(int16_t(columnID)), "MatchCol");
    // Each item needs its own grid row, because visibility is set by position below.
    if (GvDetail.RowCount() < rows_.Count() + 1) throw platform::EQELException("Invalid GridRow");
    const int mode = CbbFilterType.ItemIndex();
    const std::string& key = EdtFilterKey.Text();
    auto& visitor = Visitor();
    for (int i = 0; i < rows_.Count(); ++i) {
        visitor.SetOrgItem(&rows_.ItemAs<platform::TQELCacheItem>(i));
        const std::string text = visitor.FieldByColumnID(int16_t(columnID)).AsString();
        bool show = true;
        if (mode == ftSelExact) show = text == key;
        else if (mode == ftSelLeft) show = text.compare(0, key.size(), key) == 0;
        // Rows are hidden, not removed, so grid row numbers still lead to the right items in
        // rows_.
        GvDetail.SetRowVisible(i + 1, show);
    }
    visitor.SetOrgItem(nullptr);
}

void TFrmGLBillSelection::PrintGrid() {
    const int extra = GvDetail.RowCount();
    // Adds one row at the bottom for printing. With 6 rows before, the new one has index 6, and
    // DropRow deletes from there on every way out, exceptions included.
    GvDetail.SetRowCount(extra + 1);
    struct DropRow {
        platform::TK8GridView& grid;
        int row;
        ~DropRow() {
            if (grid.RowCount() > row) grid.DeleteRows(row);
        }
    } drop{GvDetail, extra};
    TK8CGPrinter printer(*this);
    // The class ID must be set before the print data is created, since creating it loads the
    // current scheme and the scheme handlers use that ID as their key.
    printer.SetFrameClassID(DefineClassID());
    TCGGridPrintInfo& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    MakePrintGridData(GvDetail, printer.GridData(), true, &info);
    printer.Clear();
    printer.ClearAppendStrings();
    printer.AddAppendString(GroupBox1.Caption(), 1, 20, true);
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    printer.Print();
}

}  // namespace trade_common_client
