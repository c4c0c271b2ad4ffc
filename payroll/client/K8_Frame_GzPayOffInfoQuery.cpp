/*
 * Shows a pay-off of the current wage category for reading, with printing of payslips, bank export
 * and text export. Choosing a year refills the list of pay-offs, and choosing a pay-off sets year,
 * period and serial number on the query before LoadData fetches the rows. The list entries point
 * into recs_, which must outlive them. The scheme name depends on recChosen_, so the scheme is
 * stored before the list is rebuilt. Payslip printing borrows the same query and grid and then
 * puts the screen's own scheme back.
 */
#include "K8_Frame_GzPayOffInfoQuery.h"

#include "K8_Frame_GzSelCondiSet.h"
#include "K8_Frame_Gz_BankAsstExportScheme.h"
#include "K8_Util_GzCommFunc.h"
#include "K8_Util_GzFilter.h"
#include "platform/core/collection.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/fontdialog.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

namespace {

// The category's row identifier is appended, so each category keeps its own payslip columns.
constexpr const char* kWageSchemeName = "工资条列选方案";
// The payslip printer's print scheme is kept under this key.
constexpr int32_t kWagePrintSchemeKey = 0x12420037;

}  // namespace

TK8FrmPfInfo::TK8FrmPfInfo() {
    CmbYear.Style = platform::csDropDownList;
    CmbPayOffRec.Style = platform::csDropDownList;
    Act_WagePreview.OnExecute = [this](TComponent&) { WagePrint(true); };
    Act_WagePrint.OnExecute = [this](TComponent&) { WagePrint(false); };
    Act_BankExport.OnExecute = [this](TComponent&) { BankExport(); };
    Act_TextExport.OnExecute = [this](TComponent&) { TextExport(); };
    Act_GridFont.OnExecute = [this](TComponent&) { GridFont(); };
}

TK8FrmPfInfo::~TK8FrmPfInfo() = default;

std::unique_ptr<TGzQueryBase> TK8FrmPfInfo::DefineQueryClass() { return std::make_unique<TGzPayOffQuery>(); }

void TK8FrmPfInfo::InitFrame() {
    TK8FrmQueryResult::InitFrame();
    auto& query = PayOffQuery();
    // These values are only a start: LoadPayOffRecs replaces them with those of the first listed
    // pay-off. The year list must be filled here, because that method reads the chosen year from
    // it.
    if (currGzLb_) {
        query.GzYear = GzRowInt(*currGzLb_, pj::gzlbGzYear);
        query.GzPeriod = GzRowInt(*currGzLb_, pj::gzlbGzPeriod);
        query.GzSerialNo = GzRowInt(*currGzLb_, pj::gzlbGzSerialNo);
        AddYearList(*currGzLb_, CmbYear);
    }
    query.GzLbID = CurrGzLbID();
}

int TK8FrmPfInfo::LoadPayOffRecs() {
    // The entries hold pointers to rows of recs_, so they are removed before recs_ is replaced
    // below.
    CmbPayOffRec.Clear();
    recChosen_ = false;
    // A year text that is not a number becomes 0, which switches the year filter off.
    const int year = platform::StrToIntDef(CmbYear.Text(), 0);
    recs_ = GetPayOffRec(GetK8Context(), CurrGzLbID(), "", year, 0);
    const int currYear = currGzLb_ ? GzRowInt(*currGzLb_, pj::gzlbGzYear) : 0;
    const int currPeriod = currGzLb_ ? GzRowInt(*currGzLb_, pj::gzlbGzPeriod) : 0;
    for (int i = 0; i < recs_->Count(); ++i) {
        auto& rec = recs_->ItemAs<platform::TK8CacheItem>(i);
        const int y = GzRowInt(rec, pj::gzprGzYear), p = GzRowInt(rec, pj::gzprGzPeriod),
                  n = GzRowInt(rec, pj::gzprGzSerialNo);
        if (n == 0 || (year != 0 && y != year)) continue;
        // Within the category's current year, later periods are left out. With 2024 period 5
        // current, 2024 period 6 is skipped, while 2023 period 12 stays.
        if (y == currYear && p > currPeriod) continue;
        // The serial number appears only where a period can have several pay-offs: 2024年5期 for a
        // single one, otherwise 2024年5期2次.
        const std::string text = GzRowInt(rec, pj::gzprIsSinglePay) != 0
                                     ? platform::Format("%d年%d期", {y, p})
                                     : platform::Format("%d年%d期%d次", {y, p, n});
        CmbPayOffRec.AddItem(text, &rec);
    }
    if (CmbPayOffRec.Count() == 0) return 0;
    CmbPayOffRec.SetItemIndex(0);
    auto& query = PayOffQuery();
    auto* rec = std::any_cast<platform::TK8CacheItem*>(CmbPayOffRec.SelectedObject());
    query.GzYear = GzRowInt(*rec, pj::gzprGzYear);
    query.GzPeriod = GzRowInt(*rec, pj::gzprGzPeriod);
    query.GzSerialNo = GzRowInt(*rec, pj::gzprGzSerialNo);
    recChosen_ = true;
    return CmbPayOffRec.Count();
}

void TK8FrmPfInfo::CustomizeFrame() {
    // The list is loaded before the base sets up the screen, so that the query already names a
    // pay-off and GetFaName gives the real scheme name. With no pay-off the form closes before the
    // printer is made.
    if (LoadPayOffRecs() == 0) {
        TK8GzBaseFrame::CustomizeFrame();
        platform::K8MsgHint("当前工资类别下未发放过工资,无法查看工资发放表");
        CloseParentForm(true);
        return;
    }
    TK8FrmQueryResult::CustomizeFrame();
    // The handlers are attached after the first fill, so building the screen does not set off a
    // reload through them.
    CmbYear.OnChange = [this](TComponent&) {
        // The scheme is stored first, because LoadPayOffRecs may change recChosen_ and with it the
        // name that GetFaName returns.
        query_->SaveQuerySetAs(GetFaName(""), -1);
        LoadPayOffRecs();
        LoadQuerySet();
        LoadData();
    };
    CmbPayOffRec.OnChange = [this](TComponent&) { PayOffRecChange(); };
    wagePrinter_ = std::make_unique<TK8GzWagePrinter>(&GvResult);
    wagePrinter_->Tag = kWagePrintSchemeKey;
    wagePrinter_->BindPrintScheme(kWagePrintSchemeKey);
    wagePrinter_->LoadCurrentScheme();
    wagePrinter_->OnPreparePrint = [this](platform::TK8QAlysPrinter& printer) { WagePreparePrint(printer); };
}

void TK8FrmPfInfo::FinalFrame() {
    // The printer holds a pointer to the grid, so it goes before the base closes down. The records
    // go last, since the list entries still point to them.
    wagePrinter_.reset();
    TK8FrmQueryResult::FinalFrame();
    recs_.reset();
}

std::string TK8FrmPfInfo::GetFaName(const std::string& name) {
    // A given name is left to the base; an empty one asks for the screen's own scheme.
    if (!name.empty()) return TK8FrmQueryResult::GetFaName(name);
    return recChosen_ ? "工资发放表" + std::to_string(CurrGzLbID()) : "无发放记录";
}

void TK8FrmPfInfo::PayOffRecChange() {
    const std::any& object = CmbPayOffRec.SelectedObject();
    // With nothing usable selected, the cast gives nullptr or the pointer is null, and the pay-off
    // shown stays.
    auto* const* rec = std::any_cast<platform::TK8CacheItem*>(&object);
    if (!rec || !*rec) return;
    auto& query = PayOffQuery();
    query.GzYear = GzRowInt(**rec, pj::gzprGzYear);
    query.GzPeriod = GzRowInt(**rec, pj::gzprGzPeriod);
    query.GzSerialNo = GzRowInt(**rec, pj::gzprGzSerialNo);
    // Only the rows are loaded: the scheme name carries the category, not the period, so the
    // columns stay the same.
    LoadData();
}

void TK8FrmPfInfo::SelCondiSet() {
    TGzSelCondiSetAtom atom;
    atom.Fields = unionFields_;
    atom.Scheme = &query_->Scheme();
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8FrmSelCondi::K8ClassID, &atom) == platform::mrOk)
        query_->Refresh();
}

void TK8FrmPfInfo::WagePrint(bool preview) {
    // The printer exists only between CustomizeFrame and FinalFrame.
    if (!wagePrinter_) return;
    const std::string wageScheme = kWageSchemeName + std::to_string(CurrGzLbID());
    try {
        // The screen's columns are stored before the payslip scheme takes their place in the same
        // query, because they are read back from there at the end.
        query_->SaveQuerySetAs(GetFaName(""), -1);
    } catch (const std::exception&) {
        // the screen's scheme is kept as it was
    }
    query_->LoadQuerySet(wageScheme, -1);
    TGzSelCondiSetAtom atom;
    atom.Fields = unionFields_;
    atom.Scheme = &query_->Scheme();
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8FrmSelCondi::K8ClassID, &atom) != platform::mrOk) {
        // Back to the screen's own columns, so that closing does not store the payslip ones under its name.
        LoadQuerySet();
        return;
    }
    query_->Refresh();
    // The columns just chosen are stored under the payslip name while they are still loaded, so
    // the next printing starts from them.
    query_->SaveQuerySetAs(wageScheme, -1);
    wagePrinter_->SetCurrGrid(&GvResult);
    if (preview)
        wagePrinter_->WagePrintView(false);
    else
        wagePrinter_->WagePrint();
    // The scheme comes before the data, so the rows are loaded for the screen's own columns again.
    LoadQuerySet();
    LoadData();
}

void TK8FrmPfInfo::BankExport() {
    TGzBankExportSchemeEditAtom atom;
    atom.Grid = &GvResult;
    platform::GetUIMgr().OpenFrame(this, platform::omModal, TFrmExportScheme::K8ClassID, &atom);
}

void TK8FrmPfInfo::WagePreparePrint(platform::TK8QAlysPrinter& printer) {
    GzWagePreparePrint(printer, wagePrinter_->Settings);
}

void TK8FrmPfInfo::TextExport() {
    platform::TK8GridView text(nullptr, "GvText");
    // The first grid column is not exported, so the others move one to the left: grid column 3
    // becomes text column 2. The text grid keeps at least one column.
    text.SetColCount(std::max(GvResult.ColCount() - 1, 1));
    text.SetRowCount(GvResult.RowCount());
    for (int row = 0; row < GvResult.RowCount(); ++row) {
        text.SetRowVisible(row, GvResult.RowVisible(row));
        for (int col = 1; col < GvResult.ColCount(); ++col) text.SetCells(col - 1, row, GvResult.Cells(col, row));
    }
    auto& fields = query_->GetSelFields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSelFieldItem& field = fields.GetSelField(i);
        // The heads copied above are overwritten with the fields' alias names, using the same
        // shift. Grid column 1 keeps its copied head, as the replacement starts at column 2.
        if (field.Sel.GridColumn >= 2 && field.Sel.GridColumn < GvResult.ColCount())
            text.SetCells(field.Sel.GridColumn - 1, GzHeadRow, field.GetAliasName());
    }
    platform::TextExportGuide(text);
}

void TK8FrmPfInfo::GridFont() {
    platform::TFontDialog dialog;
    dialog.Font = GvResult.Font;
    // The grid's font is replaced only when the dialog is confirmed; cancelling leaves it as it
    // was.
    if (dialog.Execute()) GvResult.Font = dialog.Font;
}

K8_REGISTER_FRAMES(TK8FrmPfInfo);

}  // namespace payroll_client
