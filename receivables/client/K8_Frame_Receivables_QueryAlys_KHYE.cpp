/*
 * Lays out the balance table's columns by the chosen currency, touches up the rows as they are
 * filled and leads from a row to the detail ledger. DefineQuery decides the columns,
 * AfterAppendRow labels the total and hides empty rows, and AfterFill colours the level 2 rows
 * once they are all there. The button and the double click both go through ShowDetails, which
 * takes its condition from DetailsCondition. The filter is the shared state: title, print and
 * ledger read period and currency from it.
 */
#include "K8_Frame_Receivables_QueryAlys_KHYE.h"

#include <cstdio>

#include "K8_Util_Receivables_DetailsQuery.h"
#include "K8_Util_Receivables_Organize.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace receivables_client {

using namespace platform;

K8_REGISTER_FRAMES(TFrmQueryKHYE);

namespace {
constexpr TColor kLevel2Color = TColor(12632256);  // silver
constexpr ClassID kDetailsFrame = 0x11820193;
}  // namespace

TFrmQueryKHYE::TFrmQueryKHYE() : Action_YSDetails(ActionList1.AddAction("Action_YSDetails", "明细")) {
    Action_YSDetails.OnExecute = [this](TComponent&) { ShowDetails(); };
    // Both captions are set anew at each update of this action, so they follow the filter without
    // its writers having to touch the labels.
    Action_Close.OnUpdate = [this](TComponent&) {
        LabelTime.SetCaption(TimeText());
        LabelHB.SetCaption(Filter().Data.HBName);
    };
}

void TFrmQueryKHYE::InitFrame() {
    TK8AbsFixQAlysBaseFrame::InitFrame();
    SetAlign(alClient);
}

std::string TFrmQueryKHYE::TimeText() const {
    // Filter() is not const, hence the cast; the data is only read here.
    const auto& d = const_cast<TFrmQueryKHYE*>(this)->Filter().Data;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%d年%d月－－%d年%d月", d.StartYear, d.StartPeriod, d.EndYear, d.EndPeriod);
    return buf;
}

void TFrmQueryKHYE::DefineQuery(TQELQueryDef& q) {
    Filter().Base.Grouped = true;
    // Currency c decides the layout below: a positive one adds the currency name column, a
    // negative one the subtotal columns.
    const int32_t c = Filter().Data.HBID;
    const int32_t b = RcvModuleContext().GetCurrBWBID();
    q.CreateColumn("客户代码", "KHCode", qctString);
    q.CreateColumn("客户名称", "KHName", qctString);
    if (c > 0) q.CreateColumn("货币名称", "HBName", qctString);
    struct Group {
        const char* Head;
        const char* Orgn;
        const char* Ntrl;
        const char* HJ;
    };
    const Group groups[] = {
        {"期初", "OrgnQCBalance", "NtrlQCBalance", "OrgQCHJ"},
        {"本期借方", "OrgnBqDebit", "NtrlBqDebit", "OrgBqDebitHJ"},
        {"本期贷方", "OrgnbqCredit", "NtrlBqCredit", "OrgBqCreditHJ"},
        {"本期余额", "OrgnBqBalance", "NtrlBqBalance", "OrgnNtrlBqBalanceHJ"},
    };
    // If c equals b, a group gets its Ntrl column alone; otherwise Orgn and Ntrl, and with a
    // negative c the HJ column as well. When Ntrl stands alone its captions are swapped, so that
    // all four columns have 本位币 as their first caption.
    for (const Group& g : groups) {
        if (c != b) q.CreateColumn("原币", g.Orgn, qctAmount).SetGathered(true).AddCptns({g.Head, "原币"});
        if (c == b)
            q.CreateColumn("本位币", g.Ntrl, qctAmount).SetGathered(true).AddCptns({"本位币", g.Head});
        else
            q.CreateColumn("本位币", g.Ntrl, qctAmount).SetGathered(true).AddCptns({g.Head, "本位币"});
        if (c < 0) q.CreateColumn("小计", g.HJ, qctAmount).SetGathered(true).AddCptns({g.Head, "小计"});
    }
}

void TFrmQueryKHYE::AfterAppendRow(TQELQueryFiller& filler, int level, int& row) {
    TK8AbsFixQAlysBaseFrame::AfterAppendRow(filler, level, row);
    TK8GridView& g = GetGridView();
    if (level == 0) g.SetCells(ColByColumnName("KHName"), row, "合计");
    const auto& d = Filter().Data;
    // Rows are hidden only with a negative HBID and ShowZero off; the column count guards the
    // fixed indexes used next.
    if (d.ShowZero || d.HBID >= 0 || g.ColCount() <= 13) return;
    // The displayed text is compared, so one cell with anything but "0.00", an empty one included,
    // keeps the row visible.
    for (int col : {5, 8, 11, 13})
        if (g.Cells(col, row) != "0.00") return;
    // The row stays in the grid, and row indexes don't shift.
    g.SetRowVisible(row, false);
}

void TFrmQueryKHYE::AfterFill() {
    TK8AbsFixQAlysBaseFrame::AfterFill();
    TK8GridView& g = GetGridView();
    for (int r = 1; r < g.RowCount(); ++r) {
        if (TQELQueryFiller::LevelOfRow(g, r) != 2) continue;
        for (int c = 1; c < g.ColCount(); ++c) {
            g.Cell(c, r).Bold = true;
            g.Cell(c, r).Color = kLevel2Color;
        }
    }
}

std::unique_ptr<TYSDetailsQueryAtom> TFrmQueryKHYE::DetailsCondition() {
    TK8GridView& g = GetGridView();
    const int row = g.Row();
    // Heading rows and the last row have no ledger: with GetHeadRowCount() 2 and RowCount() 10,
    // rows 3 to 8 pass.
    if (row <= GetHeadRowCount() || row >= g.RowCount() - 1) return nullptr;
    const std::string code = g.Cells(ColByColumnName("KHCode"), row);
    TKHYEQueryFilter& f = Filter();
    // The filter's own context comes first, the module's stands in; the same one serves the lookup
    // and the ledger.
    TK8UIContext& context = f.GetUIContext() ? *f.GetUIContext() : RcvModuleContext();
    // The row holds just the code, so the customer is looked up by column 6, the one KHCode is
    // read from below.
    TK8CacheItem* customer = context.LookUpBaseData(tbl_Customer, 6, Variant(code));
    if (!customer) return nullptr;
    auto atom = std::make_unique<TYSDetailsQueryAtom>();
    // The ledger keeps this screen's context, so its range is not reset to
    // the current period when it opens.
    atom->SetUIContext(&context);
    TYSDetailsQuerySetData& d = atom->Data;
    d.KHID = customer->FieldByColumnID(1).AsInteger();
    d.KHCode = customer->FieldByColumnID(6).AsString();
    d.KHName = customer->FieldByColumnID(8).AsString();
    d.BillType = YSDetailsAllBills;
    d.StartYear = f.Data.StartYear;
    d.StartPeriod = f.Data.StartPeriod;
    d.EndYear = f.Data.EndYear;
    d.EndPeriod = f.Data.EndPeriod;
    d.HBID = f.Data.HBID;
    d.HBName = f.Data.HBName;
    d.KMID = f.Data.KMID;
    d.KMCode = f.Data.KMCode;
    d.KMName = f.Data.KMName;
    d.IsInitBill = false;
    d.IncludeNotAudited = f.Data.IncludeNotAudited;
    atom->SetGivenObject(true);
    return atom;
}

void TFrmQueryKHYE::ShowDetails() {
    // Without a condition nothing opens; otherwise the ledger frame takes over the atom.
    if (auto atom = DetailsCondition()) ShowFixQueryFrame(this, 4, kDetailsFrame, std::move(atom));
}

void TFrmQueryKHYE::DoGridViewDblClick(bool& handled) {
    TK8AbsFixQAlysBaseFrame::DoGridViewDblClick(handled);
    // Overrides what the base class set: the click is reported as not handled although the ledger
    // opens.
    handled = false;
    ShowDetails();
}

void TFrmQueryKHYE::PreparePrint(TK8QAlysPrinter& printer) {
    TK8AbsFixQAlysBaseFrame::PreparePrint(printer);
    // Uses TimeText like the title, so paper and screen show the same range.
    printer.AddAppendString("时间: " + TimeText(), 3).Name = "KHName";
    printer.AddAppendString("币种: " + Filter().Data.HBName, 5).Name = "HBName";
}

}  // namespace receivables_client
