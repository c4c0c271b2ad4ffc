/*
 * Takes one supplier's quotes, with the head row and the lines held by the base class. SetSupplier
 * fills the head and swaps the line list for that supplier's earlier rows. LookupGoods picks goods
 * for one line and hands them to SetLineGoods, which fills in the names and the last default
 * price. Each call to the service goes through a TXJBillInputJob: the constant given to Add
 * selects the operation, and Data carries the parameters out and the answer back once Execute has
 * run. ShowLine then copies a line into the grid.
 */
#include "K8JXC_Frame_XJD.h"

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

K8_REGISTER_FRAMES(TK8JXC_Frame_CG_XJ);

namespace {

// Passed to the base class constructor. The values are matched by position to the fields of
// TXJEntryKind, so their order must not change. The leading 0 is the same number SetSupplier sends
// as BillKind, and the last three are columns of this grid.
constexpr TXJEntryKind kByGYS = {0, xjhGYS, xjtGYS, xjtWP, "请输入供货商。", "请输入物品询价信息。",
                                 "请确认物品或价格是否都输入正确。", "JXCCG询价单1", xeWPCode, xePrice, xeRemark};

// These readers serve head rows, lines and base data rows alike; column is a column ID, not a
// position in the row.
int32_t XEInt(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsInteger(); }
double XEFloat(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsFloat(); }
std::string XEText(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsString(); }

}  // namespace

TK8JXC_Frame_CG_XJ::TK8JXC_Frame_CG_XJ() : TK8JXC_XJEntryBase(kByGYS) {
    // The action is hidden and also gets an empty handler, so triggering it some other way does
    // nothing.
    InsertLineAction.SetVisible(false);
    NoUseAction.OnExecute = [this](platform::TComponent&) { NoUse(); };
    InsertLineAction.OnExecute = [](platform::TComponent&) {};
    edtGHS.OnButtonClick = [this](platform::TComponent&) { LookupSupplier(); };
    K8GridView.OnDblClick = [this](platform::TComponent&) {
        if (K8GridView.Col() == xeWPCode) LookupGoods();
    };
}

void TK8JXC_Frame_CG_XJ::SetupGrid() {
    SetupXJGrid(K8GridView, {"物品编码", "物品名称", "计量单位", "规格型号", "价格", "当前默认供应商", "当前失效日期", "询价备注"}, 3,
                {xePrice, xeRemark});
}

void TK8JXC_Frame_CG_XJ::ShowLine(int index) {
    auto& line = Line(index);
    const int r = index + 1;
    K8GridView.SetDataEvent(nullptr);
    K8GridView.SetCells(xeWPCode, r, XEText(line, xjtWPCode));
    K8GridView.SetCells(xeWPName, r, XEText(line, xjtWPName));
    K8GridView.SetCells(xeUnit, r, XEText(line, xjtUnitName));
    K8GridView.SetCells(xeModel, r, XEText(line, xjtModel));
    const double price = XEFloat(line, xjtPrice);
    K8GridView.SetCells(xePrice, r, price == 0 ? "" : platform::FloatToStr(price));
    K8GridView.SetCells(xeDefGYS, r, XEText(line, xjtDefGYSName));
    const double date = XEFloat(line, xjtShownInvalidDate);
    K8GridView.SetCells(xeInvalidDate, r, date == 0 ? "" : platform::DateToStr(date));
    K8GridView.SetCells(xeRemark, r, XEText(line, xjtRemark));
    K8GridView.SetDataEvent(this);
}

void TK8JXC_Frame_CG_XJ::SetSupplier(int32_t id, const std::string& code, const std::string& name) {
    TK8CacheItem* current = CurrentLine();
    // Refusing here leaves before the head is touched, so the old supplier and its lines stay
    // together.
    if (current && XEInt(*current, xjtWP) != 0 && !platform::K8MsgAsk("表体有物品数据,请确认是否清空?")) return;
    head_->FieldByColumnID(xjhGYS).SetAsInteger(id);
    head_->FieldByColumnID(xjhGYSCode).SetAsString(code);
    head_->FieldByColumnID(xjhGYSName).SetAsString(name);
    edtGHS.SetText(name);
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_LoadXJBody);
    // BillKind 0 goes with GYSID as the key of the query; the entry by goods sends 1 and WPID. The
    // rows come back as items of the job and are moved out one by one, so the vector owns them
    // afterwards.
    job.Data.GYSID = id;
    job.Data.CGYID = XEInt(*head_, xjhBuyer);
    job.Data.BillKind = 0;
    request.Execute();
    std::vector<std::unique_ptr<platform::TQELBase>> rows;
    while (!job.IsEmpty()) rows.push_back(job.Extract(0));
    // The question appears only when there are earlier rows. Any answer but yes empties the
    // vector, and ReplaceLines still runs, so the lines of the former supplier go in either case.
    if (!rows.empty() && platform::K8MessageBox("是否提取历史询价数据？", "提示", platform::mtConfirmation,
                                                platform::mbYesNo, platform::mrNo) != platform::mrYes)
        rows.clear();
    SortXJRows(rows, xjtWPCode);
    ReplaceLines(std::move(rows), xePrice);
}

// An index outside the list is ignored. In base data rows column 1 is read as the ID, 6 as the
// code and 8 as the name. If the goods ID is not found, the line still takes the ID but its texts
// become empty and its unit 0.
void TK8JXC_Frame_CG_XJ::SetLineGoods(int index, int32_t goods) {
    if (index < 0 || index >= LineCount()) return;
    auto& line = Line(index);
    auto& context = GetK8Context();
    TK8CacheItem* wp = context.GetBaseDataProvider(platform::tbl_Goods).FindByRwID(goods);
    line.FieldByColumnID(xjtWP).SetAsInteger(goods);
    line.FieldByColumnID(xjtWPCode).SetAsString(wp ? XEText(*wp, 6) : "");
    line.FieldByColumnID(xjtWPName).SetAsString(wp ? XEText(*wp, 8) : "");
    line.FieldByColumnID(xjtModel).SetAsString(wp ? XEText(*wp, platform::wpMode) : "");
    TK8CacheItem* unit =
        wp ? context.GetBaseDataProvider(platform::tbl_MeasureUnit).FindByRwID(XEInt(*wp, platform::wpUnit)) : nullptr;
    line.FieldByColumnID(xjtUnit).SetAsInteger(unit ? XEInt(*unit, 1) : 0);
    line.FieldByColumnID(xjtUnitCode).SetAsString(unit ? XEText(*unit, 6) : "");
    line.FieldByColumnID(xjtUnitName).SetAsString(unit ? XEText(*unit, 8) : "");
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    // The last default price replaces the price in the line, together with the supplier name and
    // expiry date shown beside it. The line must be filled before ShowLine, which reads only from
    // the line.
    auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetLastDefPrice);
    job.Data.WPID = goods;
    request.Execute();
    line.FieldByColumnID(xjtPrice).SetAsFloat(job.Data.Price.ToDouble());
    line.FieldByColumnID(xjtDefGYSName).SetAsString(job.Data.GYSName);
    line.FieldByColumnID(xjtShownInvalidDate).SetAsFloat(job.Data.PriceValidDate);
    ShowLine(index);
    Changed(index);
}

void TK8JXC_Frame_CG_XJ::LookupSupplier() {
    platform::TBaseDataVisualAtom atom(platform::tbl_Supplier);
    platform::DoFilterObject(atom, 1);
    if (atom.ResultCode != platform::brConfirmed || !atom.CacheItem()) return;
    SetSupplier(XEInt(*atom.CacheItem(), 1), XEText(*atom.CacheItem(), 6), XEText(*atom.CacheItem(), 8));
}

void TK8JXC_Frame_CG_XJ::LookupGoods() {
    const int index = K8GridView.Row() - 1;
    if (index < 0 || index >= LineCount()) return;
    // Goods already in the list are hidden from the lookup, so one bill does not get the same item
    // twice this way: with lines for goods 7 and 9, rows 7 and 9 are left out. The filter keeps
    // its own copy of the set.
    std::set<int32_t> present;
    for (int i = 0; i < LineCount(); ++i) present.insert(XEInt(Line(i), xjtWP));
    platform::TBaseDataVisualAtom atom(platform::tbl_Goods);
    atom.SetUserDynamicFilter(
        [present](platform::TBaseDataAtom&, TK8CacheItem& row) { return !present.count(row.FieldByColumnID(1).AsInteger()); },
        this);
    platform::DoFilterObject(atom, 1);
    if (atom.ResultCode != platform::brConfirmed || !atom.CacheItem()) return;
    SetLineGoods(index, XEInt(*atom.CacheItem(), 1));
}

void TK8JXC_Frame_CG_XJ::NoUse() {
    TK8CacheItem* line = CurrentLine();
    if (!line) {
        platform::K8MsgWarnEx("请选择要失效的物品所在行。");
        return;
    }
    const std::string goods = XEText(*line, xjtWPCode) + " " + XEText(*line, xjtWPName);
    if (!platform::K8MsgAsk("请确认是否要将 " + goods + " 设置成无效？")) return;
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    // Runs at once in its own request, apart from saving the bill, and names only the goods, not a
    // supplier. BillKind is reused for the answer: 1 means the price was made invalid, any other
    // value that there was nothing to invalidate.
    auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_MakeWPPriceInvalid);
    job.Data.WPID = XEInt(*line, xjtWP);
    request.Execute();
    if (job.Data.BillKind == 1) {
        platform::K8MsgHint(goods + " 已经成功设置成失效。\r\n" + "注：如果您再次采购该物品请重新录入价格。");
        SetLineGoods(K8GridView.Row() - 1, XEInt(*line, xjtWP));  // its price information anew
    } else {
        platform::K8MsgHint(goods + " 当前已经无效或未录入价格，不需要失效。");
    }
}

void TK8JXC_Frame_CG_XJ::Print() {
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(K8ClassID);
    auto& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    // The extra row exists only while the print data is built; the count must be put back
    // afterwards, or the grid would keep a row without a line.
    K8GridView.SetRowCount(K8GridView.RowCount() + 1);
    trade_common_client::MakePrintGridData(K8GridView, printer.GridData(), true, &info);
    K8GridView.SetRowCount(K8GridView.RowCount() - 1);
    // The prepared texts are read back by index below, so the order here, date and then supplier,
    // must match those uses.
    std::vector<std::string> padded = {platform::DateToStr(XEFloat(*head_, xjhDate)), XEText(*head_, xjhGYSName)};
    PrepareStringsForPrint(padded);
    printer.AddAppendString(TitleLabel.Caption(), 1, 24, true);
    printer.AddAppendString("单 据 号  " + XEText(*head_, xjhCode), 3);
    printer.AddAppendString("登记日期  " + padded[0], 5);
    printer.AddAppendString("采 购 员  " + XEText(*head_, xjhBuyerName), 3);
    printer.AddAppendString("供 货 商  " + padded[1], 5);
    printer.AddAppendString("制 单 人  " + XEText(*head_, xjhMaker), 8);
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    printer.QPrint();
}

}  // namespace purchase_client
