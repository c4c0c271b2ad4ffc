/*
 * Takes the quotes of several suppliers for one goods item, with the head row and the lines held
 * by the base class. SetGoods comes first: it writes the goods into the head and replaces the
 * lines with the earlier ones for that item. A double click in the supplier column then leads to
 * SetLineSupplier, which asks the service about the pair of line supplier and head goods. Unit,
 * model and the three price statistics live only in the controls, not in the head or the lines.
 */
#include "K8JXC_Frame_XJD2D.h"

#include <set>
#include <vector>

#include "K8JXC_Job_XJProcess.h"
#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_CGUICommon.h"
#include "K8JXC_Util_XJCommon.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/format.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_inquiry;
using platform::TK8CacheItem;
using purchase_jobs::TXJBillInputJob;

K8_REGISTER_FRAMES(TK8JXC_Frame_XJD2);

namespace {

// The counterpart of the description used for the entry by supplier, with the roles of goods and
// supplier exchanged. The leading 1 is the same number SetGoods sends as BillKind; the values are
// matched to the fields by position.
constexpr TXJEntryKind kByWP = {1, xjhWP, xjtWP, xjtGYS, "请输入物品。", "请输入供应商询价信息。",
                                "请确认供应商或价格是否都输入正确。", "JXCCG询价单2", xgGYS, xgPrice, xgRemark};

int32_t XGInt(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsInteger(); }
double XGFloat(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsFloat(); }
std::string XGText(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsString(); }

}  // namespace

TK8JXC_Frame_XJD2::TK8JXC_Frame_XJD2() : TK8JXC_XJEntryBase(kByWP) {
    // Both edits only display what SetGoods derives from the chosen goods, so typing into them is
    // blocked.
    edtJLDW.ReadOnly = edtGGXH.ReadOnly = true;
    edtWP.OnButtonClick = [this](platform::TComponent&) {
        platform::TBaseDataVisualAtom atom(platform::tbl_Goods);
        platform::DoFilterObject(atom, 1);
        if (atom.ResultCode == platform::brConfirmed && atom.CacheItem()) SetGoods(XGInt(*atom.CacheItem(), 1));
    };
    K8GridView.OnDblClick = [this](platform::TComponent&) {
        const int index = K8GridView.Row() - 1;
        // Grid row r shows line r - 1, so the header row gives -1 and is refused, as is a row that
        // has no line behind it.
        if (K8GridView.Col() != xgGYS || index < 0 || index >= LineCount()) return;
        // Suppliers already on a line are hidden from the lookup, including the one on the clicked
        // line, so each can be picked for one line only. The set is copied into the filter.
        std::set<int32_t> present;
        for (int i = 0; i < LineCount(); ++i) present.insert(XGInt(Line(i), xjtGYS));
        platform::TBaseDataVisualAtom atom(platform::tbl_Supplier);
        atom.SetUserDynamicFilter(
            [present](platform::TBaseDataAtom&, TK8CacheItem& row) { return !present.count(row.FieldByColumnID(1).AsInteger()); },
            this);
        platform::DoFilterObject(atom, 1);
        if (atom.ResultCode == platform::brConfirmed && atom.CacheItem())
            SetLineSupplier(index, XGInt(*atom.CacheItem(), 1), XGText(*atom.CacheItem(), 6), XGText(*atom.CacheItem(), 8));
    };
}

void TK8JXC_Frame_XJD2::SetupGrid() {
    SetupXJGrid(K8GridView, {"供应商", "价格", "最低价", "最高价", "平均价", "询价备注"}, 1, {xgPrice, xgRemark});
}

void TK8JXC_Frame_XJD2::ShowLine(int index) {
    auto& line = Line(index);
    const int r = index + 1;
    // The data event is off while the cells are written, so filling them does not count as an
    // edit. The lowest, highest and average cells are not written here, because the line does not
    // hold them; redrawing a line leaves them as they are.
    K8GridView.SetDataEvent(nullptr);
    K8GridView.SetCells(xgGYS, r, XGText(line, xjtGYSName));
    const double price = XGFloat(line, xjtPrice);
    K8GridView.SetCells(xgPrice, r, price == 0 ? "" : platform::FloatToStr(price));
    K8GridView.SetCells(xgRemark, r, XGText(line, xjtRemark));
    K8GridView.SetDataEvent(this);
}

void TK8JXC_Frame_XJD2::SetGoods(int32_t id) {
    const int current = K8GridView.Row() - 1;
    // The current grid row may have no line behind it, so the index is checked before Line is
    // called. A refusal returns with head and lines unchanged.
    if (current >= 0 && current < LineCount() && XGInt(Line(current), xjtGYS) != 0 &&
        !platform::K8MsgAsk("表体有供应商数据,请确认是否清空?"))
        return;
    auto& context = GetK8Context();
    TK8CacheItem* wp = context.GetBaseDataProvider(platform::tbl_Goods).FindByRwID(id);
    TK8CacheItem* unit =
        wp ? context.GetBaseDataProvider(platform::tbl_MeasureUnit).FindByRwID(XGInt(*wp, platform::wpUnit)) : nullptr;
    // An unknown goods ID is still stored in the head, while its code, name, unit and model become
    // empty.
    head_->FieldByColumnID(xjhWP).SetAsInteger(id);
    head_->FieldByColumnID(xjhWPCode).SetAsString(wp ? XGText(*wp, 6) : "");
    head_->FieldByColumnID(xjhWPName).SetAsString(wp ? XGText(*wp, 8) : "");
    edtWP.SetText(wp ? XGText(*wp, 8) : "");
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_LoadXJBody);
    job.Data.WPID = id;
    job.Data.CGYID = XGInt(*head_, xjhBuyer);
    // BillKind 1 makes WPID the key of the query. The rows found replace the lines without a
    // further question, in the order the service returned them.
    job.Data.BillKind = 1;
    request.Execute();
    std::vector<std::unique_ptr<platform::TQELBase>> rows;
    while (!job.IsEmpty()) rows.push_back(job.Extract(0));
    ReplaceLines(std::move(rows), xgPrice);
    edtJLDW.SetText(unit ? XGText(*unit, 8) : "");
    edtGGXH.SetText(wp ? XGText(*wp, platform::wpMode) : "");
}

void TK8JXC_Frame_XJD2::SetLineSupplier(int index, int32_t id, const std::string& code, const std::string& name) {
    if (index < 0 || index >= LineCount()) return;
    auto& line = Line(index);
    line.FieldByColumnID(xjtGYS).SetAsInteger(id);
    line.FieldByColumnID(xjtGYSCode).SetAsString(code);
    line.FieldByColumnID(xjtGYSName).SetAsString(name);
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetWPPriceInfo);
    job.Data.GYSID = id;
    // The goods are taken from the head, so SetGoods has to run before a line's supplier is looked
    // up.
    job.Data.WPID = XGInt(*head_, xjhWP);
    request.Execute();
    // A price of 0 means no earlier price was found, and the price already in the line stays. This
    // must precede ShowLine, which draws the price from the line.
    if (job.Data.Price.ToDouble() != 0) line.FieldByColumnID(xjtPrice).SetAsFloat(job.Data.Price.ToDouble());
    ShowLine(index);
    // The earlier prices are shown, not kept; a zero leaves the cell as it was.
    const platform::Currency stats[] = {job.Data.PriceStat1, job.Data.PriceStat2, job.Data.PriceStat3};
    // Relies on the lowest, highest and average columns standing side by side as 3, 4 and 5. For
    // index 1 and the values 4, 9 and 0, row 2 gets 4 in column 3 and 9 in column 4, and column 5
    // is left alone.
    for (int i = 0; i < 3; ++i)
        if (stats[i].ToDouble() != 0) K8GridView.SetCells(xgLow + i, index + 1, platform::CurrToStr(stats[i]));
    Changed(index);
}


void TK8JXC_Frame_XJD2::Print() {
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(K8ClassID);
    auto& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    // One more row is needed only while the print data is built; the second call restores the
    // count.
    K8GridView.SetRowCount(K8GridView.RowCount() + 1);
    trade_common_client::MakePrintGridData(K8GridView, printer.GridData(), true, &info);
    K8GridView.SetRowCount(K8GridView.RowCount() - 1);
    // The order of date, goods name and model must match the indexes used below. Model and unit
    // are taken from the edits, since SetGoods does not store them in the head.
    std::vector<std::string> padded = {platform::DateToStr(XGFloat(*head_, xjhDate)), XGText(*head_, xjhWPName),
                                       edtGGXH.Text()};
    PrepareStringsForPrint(padded);
    printer.AddAppendString(TitleLabel.Caption(), 1, 24, true);
    printer.AddAppendString("单 据 号  " + XGText(*head_, xjhCode), 3);
    printer.AddAppendString("登记日期  " + padded[0], 5);
    printer.AddAppendString("采 购 员  " + XGText(*head_, xjhBuyerName), 3);
    printer.AddAppendString("物    品  " + padded[1], 5);
    printer.AddAppendString("计量单位  " + edtJLDW.Text(), 3);
    printer.AddAppendString("规格型号  " + padded[2], 5);
    printer.AddAppendString("制 单 人  " + XGText(*head_, xjhMaker), 8);
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    printer.QPrint();
}

}  // namespace purchase_client
