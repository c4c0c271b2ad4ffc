/*
 * Offers an opener's rows in a grid and sends the ticked ones back in a feedback atom.
 * CustomizeFrame finds the opener along the filter hosts, takes the table label from it, draws the
 * head and then fills the rows. select_ and rows_ exist from InitFrame to FinalFrame, so the
 * filling and the answer have to happen between the two. OK and cancel both send an atom before
 * they set the modal result.
 */
#include "K8_Frame_Receivables_BadDebt_BillSelection.h"

#include "K8_Util_BadDebetCommon.h"
#include "platform/core/errors.h"
#include "platform/core/filterhost.h"
#include "platform/screens/activecontrol.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TFrmBillSelection);

namespace {
constexpr int kTickCol = 1;
constexpr uint16_t kEnter = 13;
constexpr uint16_t kSpace = 32;
}  // namespace

TFrmBillSelection::TFrmBillSelection() {
    SetBounds(0, 0, 644, 386);
    K8GroupBox1.SetAlign(platform::alClient);
    GvDetail.SetAlign(platform::alClient);
    BtnOK.SetAction(&ActOK);
    BtnCancel.SetAction(&ActCancel);
    ActOK.OnUpdate = [this](platform::TComponent&) { ActOKUpdate(); };
    ActOK.OnExecute = [this](platform::TComponent&) { ActOKExecute(); };
    ActCancel.OnExecute = [this](platform::TComponent&) { ActCancelExecute(); };
    // A click toggles in the tick column; elsewhere this handler does nothing. select_ is null
    // before InitFrame, hence the check.
    GvDetail.OnClick = [this](platform::TComponent&) {
        if (select_ && GvDetail.Col() == kTickCol) select_->Toggle(GvDetail.Row());
    };
    // Runs the action rather than ActOKExecute itself, so a double click takes the same path as
    // the button.
    GvDetail.OnDblClick = [this](platform::TComponent&) { ActOK.Execute(); };
    GvDetail.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState) {
        if (key == kEnter) {
            ActOK.Execute();
        } else if (key == kSpace && select_) {
            select_->Toggle(GvDetail.Row());
        }
    };
}

TFrmBillSelection::~TFrmBillSelection() = default;

void TFrmBillSelection::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    select_ = std::make_unique<platform::TGridViewSelect>(GvDetail);
    rows_ = std::make_unique<platform::TQELCollection>();
}

void TFrmBillSelection::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    opener_ = nullptr;
    // The search starts at the frame itself and climbs host by host, so the nearest participant
    // that implements the interface answers for the picker.
    for (const platform::TQELFilterParticipant* p = this; p && !opener_; p = platform::FilterHostOf(*p))
        opener_ = dynamic_cast<IBadDebtBillSelection*>(const_cast<platform::TQELFilterParticipant*>(p));
    if (!opener_) {
        FocusGrid();
        throw platform::EQELException("IBadDebtBillSelection not implenmented");
    }
    label_ = GetK8Context().TableLabelOfID(opener_->GetDataTableID(), true);
    K8GroupBox1.SetCaption(label_->Caption());
    SetCaption("请选择您所需要的单据");
    DrawGridHead();
    FillGridData();
    FocusGrid();
}

void TFrmBillSelection::FocusGrid() {
    if (platform::TForm* form = ParentForm()) platform::SetActiveControl(*form, &GvDetail);
}

void TFrmBillSelection::FinalFrame() {
    // The selector and the rows are released here, while opener_ is borrowed and merely forgotten.
    select_.reset();
    rows_.reset();
    opener_ = nullptr;
    TK8ClientBaseFrame::FinalFrame();
}

void TFrmBillSelection::DrawGridHead() {
    const TBadDebtGridHeadArr head = opener_->GetGridHeadArr();
    select_->Active = true;
    select_->SetSelectCol(kTickCol);
    select_->SetBeginRow(1);
    // The selector's flag has the opposite sense, so an opener that permits several ticks gives
    // false here.
    select_->SetIsOnlySelect(!opener_->GetCanMutilSelect());
    platform::TUpdateScope update(GvDetail);
    // The running number and the tick take columns 0 and 1, so head entry c lands in column c + 2;
    // three entries make five columns.
    GvDetail.SetColCount(int(head.size()) + 2);
    GvDetail.SetCells(0, 0, "序号");
    GvDetail.SetCells(kTickCol, 0, "选择");
    for (size_t c = 0; c < head.size(); ++c) GvDetail.SetCells(int(c) + 2, 0, head[c].Caption);
}

void TFrmBillSelection::FillGridData() {
    const TBadDebtGridHeadArr head = opener_->GetGridHeadArr();
    opener_->FetchDataCollection(*rows_);
    const int count = rows_->Count();
    // Row 0 is the head, so seven rows need a count of eight. An empty result still gets 2, which
    // leaves one blank line under the head.
    GvDetail.SetRowCount(count > 0 ? count + 1 : 2);
    // Overrides the true set in DrawGridHead when there are no rows, since the blank line stands
    // for no bill.
    select_->Active = count > 0;
    const platform::ClassID rowClass = label_->GetCacheItemClass();
    platform::TQELCacheItemVisitor visitor = label_->CreateCacheItemVisitor();
    platform::TUpdateScope update(GvDetail);
    for (size_t c = 0; c < head.size(); ++c) {
        const auto* column = label_->FindColumnLabel(int16_t(head[c].ColumnID));
        // Amount columns: currency columns, and the two-decimal float columns
        // the receivables tables keep their amounts in.
        const bool money = column && (column->DataType() == platform::dtCurrency ||
                                      (column->DataType() == platform::dtFloat && column->Decimals() == 2));
        for (int i = 0; i < count; ++i) {
            auto* row = dynamic_cast<platform::TQELCacheItem*>(rows_->Items(i));
            // The visitor is made for the label's row class. A null row or one of another class
            // stops the fill here instead of being read through the wrong layout.
            if (!row || row->DefineClassID() != rowClass) throw platform::EQELException("CacheItemClassNotMatch");
            visitor.SetOrgItem(row);
            auto field = visitor.FieldByColumnID(int16_t(head[c].ColumnID));
            GvDetail.SetCells(int(c) + 2, i + 1, money ? GetFormatedMoneyStr(field.AsCurrency()) : field.AsString());
        }
    }
    visitor.SetOrgItem(nullptr);
    for (int i = 0; i < count; ++i) GvDetail.SetCells(0, i + 1, std::to_string(i + 1));
}

void TFrmBillSelection::ActOKUpdate() {
    // The null checks cover the time before InitFrame and after FinalFrame.
    ActOK.SetEnabled(select_ && rows_ && rows_->Count() > 0 && !select_->GetSelectedRows().empty());
}

void TFrmBillSelection::ActOKExecute() {
    TBadDebtBillSelectionFeedBackAtom atom;
    atom.Confirmed = true;
    // Grid row r is item r - 1, so ticks in rows 1 and 3 send items 0 and 2; the range test keeps
    // out the head and the blank line. The atom carries pointers to the items, not copies, and
    // FinalFrame releases rows_, so the receiver should take what it needs while handling the
    // atom.
    for (int r : select_->GetSelectedRows())
        if (r >= 1 && r <= rows_->Count()) atom.List.push_back(&rows_->ItemAs<TK8CacheItem>(r - 1));
    DoFilterObject(atom, 2);
    SetModalResult(platform::mrOk);
}

void TFrmBillSelection::ActCancelExecute() {
    // Neither Confirmed nor List is touched, so the receiver sees the atom's defaults.
    TBadDebtBillSelectionFeedBackAtom atom;
    DoFilterObject(atom, 2);
    SetModalResult(platform::mrCancel);
}

}  // namespace receivables_client
