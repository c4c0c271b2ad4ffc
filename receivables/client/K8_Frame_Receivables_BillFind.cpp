/*
 * Provides the query over receivable notes and the frame in which its conditions are entered. The
 * condition frame loads the period, code range and note style from the shared filter and writes
 * them back on OK. The query frame defines the note columns, keeps the user's grouping when
 * results are collapsed, and opens the bill behind the current row. The hidden RwID column links a
 * row to its bill, so its name must match in both places.
 */
#include "K8_Frame_Receivables_BillFind.h"

#include "K8_Util_Receivables_Interface.h"
#include "K8_Util_Receivables_Organize.h"
#include "platform/billdesign/billdata.h"
#include "platform/billdesign/billview.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/receivables_jobs.h"

namespace receivables_client {

using namespace platform;

K8_REGISTER_FRAMES(TFrmReceivablesBillFind, TFrmReceivalbesBillFindCnd);

namespace {
constexpr int32_t kNoteBillFlag = 97;
// Column IDs in the note table's label: the style's ID and the name shown for it. The edit
// binding, the load and the save all use this pair.
constexpr int16_t kNoteStyleColumn = 32;
constexpr int16_t kNoteStyleNameColumn = 68;
}  // namespace

void TFrmReceivablesBillFind::DefineQuery(TQELQueryDef& q) {
    DefineCollectQuery(q);
    q.CreateColumn("票据ID", "RwID", qctInteger).SetVisibled(false);  // the key of 联查单据
    q.CreateColumn("票据编号", "NoteCode", qctString);
    q.CreateColumn("票据类型", "NoteStyleMC", qctString);
    q.CreateColumn("票据状态", "NoteStateMC", qctString);
    q.CreateColumn("入帐时间", "RZDate", qctDateTime);
    q.CreateColumn("到期时间", "DQDate", qctDateTime);
    q.CreateColumn("付款期限", "Usance", qctInteger);
    q.CreateColumn("票据金额", "NoteMoney", qctAmount);
    q.CreateColumn("付款人", "Payer", qctString);
}

std::vector<std::string> TFrmReceivablesBillFind::CollapseFields() const {
    // The groups are the ones a person makes: the grouped columns stay,
    // beside the note amount.
    const TQELQueryColumns& cols = const_cast<TFrmReceivablesBillFind*>(this)->Query().QueryColumns();
    std::vector<std::string> kept;
    for (int i = 0; i < cols.Count(); ++i)
        if (cols.Items(i).Grouped) kept.push_back(cols.Items(i).FieldName);
    // The amount is kept whatever the grouping: grouping by Payer gives Payer and NoteMoney, no
    // grouping gives NoteMoney alone.
    kept.push_back("NoteMoney");
    return kept;
}

void TFrmReceivablesBillFind::QueryRefBill() {
    TK8GridView& g = GetGridView();
    const std::string text = g.Cells(ColByColumnName("RwID"), g.Row());
    char* end = nullptr;
    const long id = std::strtol(text.c_str(), &end, 10);
    // The whole cell must be a number: "125" passes, while an empty cell or "12a" stops here, so
    // rows without a note ID open nothing.
    if (text.empty() || *end != 0) return;
    TBillReferenceFilterAtom ref;
    ref.Sender = this;
    ref.Data.BillIDs = {int32_t(id)};
    ref.Data.BillFlag = kNoteBillFlag;
    ref.Data.ModelClassID = cls_ReceNoteModel;
    ref.Data.RefKind = 2;
    DoFilterObject(ref, 0);
}

// ---- the condition frame

TFrmReceivalbesBillFindCnd::TFrmReceivalbesBillFindCnd() {
    // Limits the months only; the year edits get no range here.
    for (TSpinEdit* e : {&SpeSM, &SpeEM}) {
        e->MinValue = 1;
        e->MaxValue = 12;
    }
}

TFrmReceivalbesBillFindCnd::~TFrmReceivalbesBillFindCnd() = default;

void TFrmReceivalbesBillFindCnd::InitFrame() {
    TK8AbsFixQAlysCondiBaseFrame::InitFrame();
    const TQELDBTableLabel& label = TableLabelByID(receivables_jobs::tbl_YS_Note);
    // An empty row serves as the buffer behind the note style edit. It is never added to a table
    // here, only read on OK.
    row_ = label.CreateEmptyCacheItem();
    sets_ = std::make_unique<TK8CtrlColumnSets>(nullptr, 0, label);
    // Repainting is held back until the row and the control are both bound.
    sets_->DisableInvalidate();
    sets_->Bind(nullptr, row_.get());
    sets_->BindColumnSet(BeNoteStyle, kNoteStyleColumn, 255, 0, kNoteStyleNameColumn);
    sets_->EnableInvalidate();
}

void TFrmReceivalbesBillFindCnd::CustomizeFrame() {
    TK8AbsFixQAlysCondiBaseFrame::CustomizeFrame();
    InitFormCtrls();
}

void TFrmReceivalbesBillFindCnd::InitFormCtrls() {
    TBillFindFilter* f = Filter();
    if (!f) return;
    const TBillFindFilterData& d = f->Data;
    TK8UIContext& ctx = RcvModuleContext();
    // Zero means not set, and each field falls back by itself: a StartMonth of 0 in period 5 shows
    // 5, even if StartYear was given.
    SpeSY.SetValue(d.StartYear ? d.StartYear : ctx.GetCurrYear());
    SpeSM.SetValue(d.StartMonth ? d.StartMonth : ctx.GetCurrPeriod());
    SpeEY.SetValue(d.EndYear ? d.EndYear : ctx.GetCurrYear());
    SpeEM.SetValue(d.EndMonth ? d.EndMonth : ctx.GetCurrPeriod());
    BeNoteCodeBeg.SetText(d.CodeFrom);
    BeNoteCodeEnd.SetText(d.CodeTo);
    if (d.NoteStyle != 0 && row_) {
        row_->FieldByColumnID(kNoteStyleColumn).SetAsInteger(d.NoteStyle);
        row_->FieldByColumnID(kNoteStyleNameColumn).SetAsString(d.NoteStyleName);
        // The fields were written directly to the row, so the bound edit has to be told to reload.
        sets_->LoadBoundControls();
    }
}

void TFrmReceivalbesBillFindCnd::K8Button_OkClick() {
    TK8AbsFixQAlysCondiBaseFrame::K8Button_OkClick();
    TBillFindFilter* f = Filter();
    if (!f || !row_) return;
    TBillFindFilterData& d = f->Data;
    d.CodeFrom = BeNoteCodeBeg.Text();
    d.CodeTo = BeNoteCodeEnd.Text();
    auto style = row_->FieldByColumnID(kNoteStyleColumn);
    // An empty style is stored as 0, which InitFormCtrls reads as no style chosen.
    d.NoteStyle = style.IsNull() ? 0 : style.AsInteger();
    d.NoteStyleName = row_->FieldByColumnID(kNoteStyleNameColumn).AsString();
    d.StartYear = SpeSY.Value();
    d.StartMonth = SpeSM.Value();
    d.EndYear = SpeEY.Value();
    d.EndMonth = SpeEM.Value();
}

void TFrmReceivalbesBillFindCnd::FinalFrame() {
    // The column sets hold a pointer to row_, so they are unbound and freed before the row is.
    if (sets_) sets_->Bind(nullptr, nullptr);
    sets_.reset();
    row_.reset();
    TK8AbsFixQAlysCondiBaseFrame::FinalFrame();
}

}  // namespace receivables_client
