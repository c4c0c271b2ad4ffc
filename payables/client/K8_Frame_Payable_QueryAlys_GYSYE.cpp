/*
 * Shows the balances per supplier and opens the detail ledger behind a row. DefineQuery lays out
 * the columns, and once the grid is filled AfterFill labels the totals and shows the condition in
 * the captions. A double click or the details action goes through OpenDetails, which finds the
 * supplier of the row and passes it to OpenLedger. There the current condition is copied into a
 * new ledger filter; TFrmKMYE has its own OpenLedger, which adds the account.
 */
#include "K8_Frame_Payable_QueryAlys_GYSYE.h"

#include <cstdio>

#include "K8_Util_Payable_DetailsQuery.h"
#include "platform/data/uicontext.h"

namespace payables_client {

using namespace platform;

K8_REGISTER_FRAMES(TTFrmQueryGYSYE, TFrmKMYE);

namespace {

constexpr uint32_t kSupplierTable = 0x10217;
constexpr ClassID kSupplierLedger = 0x11c20015;
constexpr ClassID kAccountLedger = 0x11c20025;

// The format must take four ints in this order: start year, start period, end year, end period.
// Text beyond 127 bytes is cut off.
std::string Period(const std::string& format, const TGYSYEQueryFilterData& d) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format.c_str(), d.StartYear, d.StartPeriod, d.EndYear, d.EndPeriod);
    return buf;
}

}  // namespace

TTFrmQueryGYSYE::TTFrmQueryGYSYE() : Action_YSDetails(ActionList1.AddAction("Action_YSDetails", "明细")) {
    Action_YSDetails.OnExecute = [this](TComponent&) { OpenDetails(); };
    for (TLabel* l : {&LabelTime, &LabelHBName, &LabelGYSRange}) l->SetCaption("");
}

void TTFrmQueryGYSYE::DefineQuery(TQELQueryDef& q) {
    GetFilter().Base.Grouped = false;
    q.CreateColumn("供应商代码", "GYSCode", qctString);
    q.CreateColumn("供应商名称", "GYSName", qctString);
    // Each entry holds the field, the upper heading and the lower heading. OrgnqcBalance, for
    // example, stands under "期初" as "原币".
    const char* cols[][3] = {{"OrgnqcBalance", "期初", "原币"},   {"ntrlqcBalance", "期初", "本位币"},
                             {"OrgnbqCredit", "本期应付", "原币"}, {"ntrlbqcredit", "本期应付", "本位币"},
                             {"OrgnBqDebit", "本期已付", "原币"},  {"ntrlbqdebit", "本期已付", "本位币"},
                             {"OrgnBqBalance", "余额", "原币"},    {"ntrlbqBalance", "余额", "本位币"}};
    for (const auto& c : cols) q.CreateColumn(c[2], c[0], qctAmount).SetGathered(true).AddCptns({c[1], c[2]});
}

void TTFrmQueryGYSYE::AfterFill() {
    TK8AbsFixQAlysBaseFrame::AfterFill();
    TK8GridView& g = GetGridView();
    for (int r = GetHeadRowCount() + 1; r < g.RowCount(); ++r)
        if (TQELQueryFiller::LevelOfRow(g, r) == 0) g.SetCells(ColByColumnName("GYSName"), r, "合计");
    const auto& d = Atom().Data;
    LabelTime.SetCaption(Period(TimeFormat(), d));
    LabelHBName.SetCaption(HBLabelText());
    LabelGYSRange.SetCaption(d.FirstGysName + " -- " + d.LastGysName);
}

// Uses the same TimeFormat as the screen label, so the printed period reads like the one shown.
void TTFrmQueryGYSYE::PreparePrint(TK8QAlysPrinter& printer) {
    TK8AbsFixQAlysBaseFrame::PreparePrint(printer);
    const auto& d = Atom().Data;
    printer.AddAppendString("时间: " + Period(TimeFormat(), d), 3).Name = "GYSName";
    printer.AddAppendString("币种: " + d.CurrencyName, 5).Name = "HBName";
}

void TTFrmQueryGYSYE::DoGridViewDblClick(bool& handled) {
    TK8AbsFixQAlysBaseFrame::DoGridViewDblClick(handled);
    handled = false;
    OpenDetails();
}

void TTFrmQueryGYSYE::OpenDetails() {
    TK8GridView& g = GetGridView();
    const int row = g.Row();
    if (row <= GetHeadRowCount() || row >= g.RowCount()) return;
    const int level = TQELQueryFiller::LevelOfRow(g, row);
    // Level 0 is the grand total, which belongs to no single supplier.
    if (level == 0) return;
    // A total row takes the supplier of the row above.
    const int source = level == -1 ? row : row - 1;
    // A total directly below the headings has no supplier row above it. With 2 as the heading
    // count, row 3 would lead to row 2, and nothing is opened.
    if (source <= GetHeadRowCount()) return;
    const std::string code = g.Cells(ColByColumnName("GYSCode"), source);
    // Column 6 is the supplier code, the same column FillLedgerCondition copies into GysCode. A
    // code that is not found opens nothing.
    TK8CacheItem* supplier = GetFilter().UIContext().LookUpBaseData(kSupplierTable, 6, Variant(code));
    if (!supplier) return;
    OpenLedger(*supplier);
}

void TTFrmQueryGYSYE::FillLedgerCondition(TYFDetailsQueryAtom& atom, TK8CacheItem& supplier) {
    const auto& d = Atom().Data;
    // The ledger works in the context of this query's filter, or in the current one when the
    // filter has none.
    atom.SetUIContext(GetFilter().GetUIContext() ? GetFilter().GetUIContext() : FindCurrentUIContext());
    atom.Data.GysID = supplier.FieldByColumnID(1).AsInteger();
    atom.Data.GysCode = supplier.FieldByColumnID(6).AsString();
    atom.Data.Text8 = supplier.FieldByColumnID(8).AsString();
    // Text60 and Text64 repeat the code and name, so both pairs describe the same supplier.
    atom.Data.Text60 = atom.Data.GysCode;
    atom.Data.Text64 = atom.Data.Text8;
    atom.Data.YearFrom = d.StartYear;
    atom.Data.YearTo = d.EndYear;
    atom.Data.PeriodFrom = d.StartPeriod;
    atom.Data.PeriodTo = d.EndPeriod;
    atom.Data.CurrencyID = d.CurrencyID;
    atom.Data.Text16 = d.CurrencyName;
    atom.SetGivenObject(true);
}

void TTFrmQueryGYSYE::OpenLedger(TK8CacheItem& supplier) {
    auto atom = std::make_unique<TYFDetailsQueryAtom>();
    FillLedgerCondition(*atom, supplier);
    // The filter is handed over by move, so it has to be complete before this call.
    ShowFixQueryFrame(this, 4, kSupplierLedger, std::move(atom));
}

TFrmKMYE::TFrmKMYE() { Action_ExportExcel.SetCaption("导出"); }

void TFrmKMYE::OpenLedger(TK8CacheItem& supplier) {
    const auto& d = Atom().Data;
    auto atom = std::make_unique<TYFKMDetailsFilter>();
    FillLedgerCondition(*atom, supplier);
    // The account is added after the shared part, with the same id, code and name in both sets of
    // fields, as the ledger's own condition dialog does.
    atom->Data.KmID = atom->Data.Value68 = d.KmID;
    atom->Data.KmCodeFrom = atom->Data.KmCodeTo = d.KmCode;
    atom->Data.Text28 = atom->Data.Text76 = d.KmName;
    ShowFixQueryFrame(this, 4, kAccountLedger, std::move(atom));
}

}  // namespace payables_client
