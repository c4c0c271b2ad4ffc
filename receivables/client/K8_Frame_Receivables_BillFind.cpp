#include "K8_Frame_Receivables_BillFind.h"

#include "K8_Util_Receivables_Organize.h"
#include "platform/analysis/printinfo.h"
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
constexpr int16_t kNoteStyleColumn = 32;
constexpr int16_t kNoteStyleNameColumn = 68;
// The column the total and subtotal labels go to.
constexpr const char* kLabelColumn = "NoteCode";
// The amount a collapsed grid keeps beside the grouped columns.
constexpr const char* kAmountColumn = "NoteMoney";
}  // namespace

TFrmReceivablesBillFind::TFrmReceivablesBillFind() {
    Action_Collapase.OnExecute = [this](TComponent&) { CollapseGrid(true); };
}

std::unique_ptr<TK8QAlysPrinter> TFrmReceivablesBillFind::DefinePrinterClass() {
    return std::make_unique<TPayableCollectPrinter>(*this);
}

void TFrmReceivablesBillFind::DefineQuery(TQELQueryDef& q) {
    TK8AbsFixQAlysBaseFrame::DefineQuery(q);
    q.CreateColumn("票据ID", "RwID", qctInteger);
    q.CreateColumn("票据编号", "NoteCode", qctString);
    q.CreateColumn("票据类型", "NoteStyleMC", qctString);
    q.CreateColumn("票据状态", "NoteStateMC", qctString);
    q.CreateColumn("入帐时间", "RZDate", qctDateTime);
    q.CreateColumn("到期时间", "DQDate", qctDateTime);
    q.CreateColumn("付款期限", "Usance", qctInteger);
    q.CreateColumn("票据金额", "NoteMoney", qctAmount);
    q.CreateColumn("付款人", "Payer", qctString);
}

void TFrmReceivablesBillFind::BeforeFill() {
    TK8AbsFixQAlysBaseFrame::BeforeFill();
    breaks_.clear();
}

void TFrmReceivablesBillFind::AfterAppendRow(TQELQueryFiller& filler, int level, int& row) {
    TK8AbsFixQAlysBaseFrame::AfterAppendRow(filler, level, row);
    const int col = ColByColumnName(kLabelColumn);
    if (level == 0) {
        GetGridView().SetCells(col, row, "合 计");
    } else if (level > 0) {
        GetGridView().SetCells(col, row, "小 计");
        breaks_.push_back(row);
    }
}

void TFrmReceivablesBillFind::CollapseGrid(bool collapse) {
    const TQELQueryColumns& cols = Query().QueryColumns();
    bool grouped = false;
    for (int i = 0; i < cols.Count(); ++i) grouped = grouped || cols.Items(i).Grouped;
    if (!grouped) return;
    TK8GridView& g = GetGridView();
    for (int i = 0; i < cols.Count(); ++i) {
        const TQELQueryColumn& c = cols.Items(i);
        const int col = ColByColumnName(c.FieldName);
        if (col < 0 || c.IsInner) continue;
        g.Columns(col).Visible = collapse ? (c.Grouped || c.FieldName == kAmountColumn) : c.Visibled;
    }
    for (int r = GetHeadRowCount() + 1; r < g.RowCount(); ++r)
        if (TQELQueryFiller::LevelOfRow(g, r) < 0) g.SetRowVisible(r, !collapse);
}

bool TFrmReceivablesBillFind::DblClickCollapse() {
    TK8GridView& g = GetGridView();
    const int row = g.Row();
    int depth = 0;
    for (int i = 0; i < Query().QueryColumns().Count(); ++i) depth += Query().QueryColumns().Items(i).Grouped;
    if (depth == 0 || row <= GetHeadRowCount() || row >= g.RowCount()) return false;
    if (TQELQueryFiller::LevelOfRow(g, row) != depth) return false;
    for (int r = row - 1; r > GetHeadRowCount(); --r) {
        if (TQELQueryFiller::LevelOfRow(g, r) == depth) break;
        g.SetRowVisible(r, !g.RowVisible(r));
    }
    return true;
}

void TFrmReceivablesBillFind::DoGridViewDblClick(bool& handled) {
    if (DblClickCollapse()) {
        handled = false;
        return;
    }
    TK8AbsFixQAlysBaseFrame::DoGridViewDblClick(handled);
}

void TFrmReceivablesBillFind::QueryRefBill() {
    TK8GridView& g = GetGridView();
    const std::string text = g.Cells(ColByColumnName("RwID"), g.Row());
    char* end = nullptr;
    const long id = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0) return;
    TBillReferenceFilterAtom ref;
    ref.Sender = this;
    ref.Data.BillIDs = {int32_t(id)};
    ref.Data.BillFlag = kNoteBillFlag;
    ref.Data.RefKind = 2;
    DoFilterObject(ref, 0);
}

void TFrmReceivablesBillFind::PreparePrint(TK8QAlysPrinter& printer) {
    TK8AbsFixQAlysBaseFrame::PreparePrint(printer);
    printer.PageBreaks.clear();
    for (int r : breaks_) printer.PageBreaks.push_back(r - 1);  // sheet rows leave grid row 0 out
    TK8UIContext& ctx = RcvModuleContext();
    printer.AddAppendString(GetFilter().Caption(), 1);
    printer.AddAppendString(std::to_string(ctx.GetModuleYear()) + " 年" + std::to_string(ctx.GetCurrPeriod()) + " 月", 4);
    printer.AddAppendString("单位: 元", 5);
    printer.AddAppendString("打印人:" + ctx.GetCurrUser(), 6);
}

// ---- the condition frame

TFrmReceivalbesBillFindCnd::TFrmReceivalbesBillFindCnd() {
    for (TSpinEdit* e : {&SpeSM, &SpeEM}) {
        e->MinValue = 1;
        e->MaxValue = 12;
    }
}

TFrmReceivalbesBillFindCnd::~TFrmReceivalbesBillFindCnd() = default;

void TFrmReceivalbesBillFindCnd::InitFrame() {
    TK8AbsFixQAlysCondiBaseFrame::InitFrame();
    const TQELDBTableLabel& label = TableLabelByID(receivables_jobs::tbl_YS_Note);
    row_ = label.CreateEmptyCacheItem();
    sets_ = std::make_unique<TK8CtrlColumnSets>(nullptr, 0, label);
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
    SpeSY.SetValue(d.StartYear ? d.StartYear : ctx.GetCurrYear());
    SpeSM.SetValue(d.StartMonth ? d.StartMonth : ctx.GetCurrPeriod());
    SpeEY.SetValue(d.EndYear ? d.EndYear : ctx.GetCurrYear());
    SpeEM.SetValue(d.EndMonth ? d.EndMonth : ctx.GetCurrPeriod());
    BeNoteCodeBeg.SetText(d.CodeFrom);
    BeNoteCodeEnd.SetText(d.CodeTo);
    if (d.NoteStyle != 0 && row_) {
        row_->FieldByColumnID(kNoteStyleColumn).SetAsInteger(d.NoteStyle);
        row_->FieldByColumnID(kNoteStyleNameColumn).SetAsString(d.NoteStyleName);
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
    d.NoteStyle = style.IsNull() ? 0 : style.AsInteger();
    d.NoteStyleName = row_->FieldByColumnID(kNoteStyleNameColumn).AsString();
    d.StartYear = SpeSY.Value();
    d.StartMonth = SpeSM.Value();
    d.EndYear = SpeEY.Value();
    d.EndMonth = SpeEM.Value();
}

void TFrmReceivalbesBillFindCnd::FinalFrame() {
    if (sets_) sets_->Bind(nullptr, nullptr);
    sets_.reset();
    row_.reset();
    TK8AbsFixQAlysCondiBaseFrame::FinalFrame();
}

}  // namespace receivables_client
