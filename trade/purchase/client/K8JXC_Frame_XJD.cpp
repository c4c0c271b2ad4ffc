#include "K8JXC_Frame_XJD.h"

#include <algorithm>
#include <set>
#include <vector>

#include "K8JXC_Job_XJProcess.h"
#include "K8JXC_Util_BM_XJD.h"
#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_CGUICommon.h"
#include "K8JXC_Util_XJCommon.h"
#include "platform/analysis/gridtools.h"
#include "platform/billdesign/billview.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_inquiry;
using platform::TK8CacheItem;
using purchase_jobs::TXJBillInputJob;

K8_REGISTER_FRAMES(TK8JXC_Frame_CG_XJ);

namespace {

constexpr uint16_t kXECtrlKey = 17;
int32_t XEInt(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsInteger(); }
double XEFloat(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsFloat(); }
std::string XEText(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsString(); }

void XEFocus(platform::TControl& self, platform::TControl& control) {
    if (auto* form = self.ParentForm()) platform::SetActiveControl(*form, &control);
}

}  // namespace

TK8JXC_Frame_CG_XJ::TK8JXC_Frame_CG_XJ() {
    edtZDR.ReadOnly = true;
    edtCGY.Hint = "按Ctrl键点击显示所有职员";
    InsertLineAction.SetVisible(false);
    SaveAction.OnExecute = [this](platform::TComponent&) { Save(true); };
    NoUseAction.OnExecute = [this](platform::TComponent&) { NoUse(); };
    AddLineAction.OnExecute = [this](platform::TComponent&) { AddLine(); };
    InsertLineAction.OnExecute = [](platform::TComponent&) {};
    DelLineAction.OnExecute = [this](platform::TComponent&) { DelLine(); };
    PrintAction.OnExecute = [this](platform::TComponent&) { Print(); };
    CloseAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    edtCGY.OnButtonClick = [this](platform::TComponent&) { LookupBuyer(); };
    edtCGY.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        CtrlDown = key == kXECtrlKey || (shift & platform::ssCtrl) != 0;
    };
    edtGHS.OnButtonClick = [this](platform::TComponent&) { LookupSupplier(); };
    K8GridView.OnDblClick = [this](platform::TComponent&) {
        if (K8GridView.Col() == xeWPCode) LookupGoods();
    };
    K8GridView.OnSelectCell = [this](platform::TK8GridView&, int, int row, bool& canSelect) {
        // Moving past the last line appends one unless a line is pending.
        if (row == LineCount() + 1 && head_) {
            if (!pending_) AddLine();
            canSelect = row <= LineCount();
        }
    };
}

TK8JXC_Frame_CG_XJ::~TK8JXC_Frame_CG_XJ() { K8GridView.SetDataEvent(nullptr); }

void TK8JXC_Frame_CG_XJ::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("采购询价单录入");
}

void TK8JXC_Frame_CG_XJ::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    model_ = platform::GetBillware().CreateModel(TK8JXCBM_XJD::K8ClassID, this);
    head_ = platform::TableLabelByID(tbl_JXC_XJDH).CreateEmptyCacheItem();
    head_->FieldByColumnID(xjhDate).SetAsFloat(context.GetCurrLoginDate());
    head_->FieldByColumnID(xjhMaker).SetAsString(context.GetCurrUser());
    dtpSaveDate.SetDate(context.GetCurrLoginDate());
    edtZDR.SetText(context.GetCurrUser());
    SetupXJGrid(K8GridView, {"物品编码", "物品名称", "计量单位", "规格型号", "价格", "当前默认供应商", "当前失效日期", "询价备注"}, 3,
                {xePrice, xeRemark});
    K8GridView.SetDataEvent(this);
    platform::GridInfoStorage("JXCCG询价单1", context.GetAppOptInfoProvider()).LoadFromStore(K8GridView);
    if (auto* bill = dynamic_cast<platform::TAbstractBillBusinessModel*>(model_.get())) {
        const std::string code = bill->BuildBillCode();
        if (!code.empty()) head_->FieldByColumnID(xjhCode).SetAsString(code);
    }
    edtDJH.SetText(XEText(*head_, xjhCode));
    edtDJH.OnChange = [this](platform::TComponent&) {
        head_->FieldByColumnID(xjhCode).SetAsString(edtDJH.Text());
        Changed();
    };
    AppendEmptyLine();
    AppendEmptyLine();
    pending_ = true;
    ShowLines();
    K8GridView.FocusCell(xeWPCode, 1);
    K8GridView.SetEnabled(false);
    modified_ = false;
    SaveAction.SetEnabled(false);
}

void TK8JXC_Frame_CG_XJ::FinalFrame() {
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage("JXCCG询价单1", context->GetAppOptInfoProvider()).SaveToStore(K8GridView);
    K8GridView.SetDataEvent(nullptr);
    edtDJH.OnChange = nullptr;
    head_.reset();
    model_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8JXC_Frame_CG_XJ::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    if (canClose) canClose = XJCloseQuery("有数据修改，是否新增保存数据？", modified_, [this] { Save(false); });
}

int TK8JXC_Frame_CG_XJ::LineCount() const { return head_ ? head_->Count() : 0; }
TK8CacheItem& TK8JXC_Frame_CG_XJ::Line(int index) { return head_->ItemAs<TK8CacheItem>(index); }
TK8CacheItem* TK8JXC_Frame_CG_XJ::CurrentLine() {
    const int index = K8GridView.Row() - 1;
    return index >= 0 && index < LineCount() ? &Line(index) : nullptr;
}

void TK8JXC_Frame_CG_XJ::Changed() {
    modified_ = true;
    SaveAction.SetEnabled(true);
}

void TK8JXC_Frame_CG_XJ::AppendEmptyLine() { platform::TableLabelByID(tbl_JXC_XJDT).CreateEmptyCacheItem(*head_); }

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

void TK8JXC_Frame_CG_XJ::ShowLines() {
    K8GridView.SetDataEvent(nullptr);
    K8GridView.SetRowCount(std::max(LineCount() + 1, 2));
    for (int c = 1; c < xeColCount; ++c) K8GridView.SetCells(c, 1, "");
    for (int i = 0; i < LineCount(); ++i) ShowLine(i);
    K8GridView.SetDataEvent(this);
}

void TK8JXC_Frame_CG_XJ::SetBuyer(int32_t id, const std::string& code, const std::string& name) {
    head_->FieldByColumnID(xjhBuyer).SetAsInteger(id);
    head_->FieldByColumnID(xjhBuyerCode).SetAsString(code);
    head_->FieldByColumnID(xjhBuyerName).SetAsString(name);
    edtCGY.SetText(name);
    Changed();
}

void TK8JXC_Frame_CG_XJ::SetSupplier(int32_t id, const std::string& code, const std::string& name) {
    TK8CacheItem* current = CurrentLine();
    if (current && XEInt(*current, xjtWP) != 0 && !platform::K8MsgAsk("表体有物品数据,请确认是否清空?")) return;
    head_->FieldByColumnID(xjhGYS).SetAsInteger(id);
    head_->FieldByColumnID(xjhGYSCode).SetAsString(code);
    head_->FieldByColumnID(xjhGYSName).SetAsString(name);
    edtGHS.SetText(name);
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_LoadXJBody);
    job.Data.GYSID = id;
    job.Data.CGYID = XEInt(*head_, xjhBuyer);
    job.Data.BillKind = 0;
    request.Execute();
    head_->Clear();
    std::vector<std::unique_ptr<platform::TQELBase>> rows;
    while (!job.IsEmpty()) rows.push_back(job.Extract(0));
    pending_ = false;
    if (!rows.empty() && platform::K8MessageBox("是否提取历史询价数据？", "提示", platform::mtConfirmation,
                                                platform::mbYesNo, platform::mrNo) != platform::mrYes)
        rows.clear();
    SortXJRows(rows, xjtWPCode);
    for (auto& r : rows) head_->Add(std::move(r));
    ShowLines();
    if (LineCount() > 0) K8GridView.FocusCell(xePrice, 1);
    K8GridView.SetEnabled(true);
    Changed();
}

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
    auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetLastDefPrice);
    job.Data.WPID = goods;
    request.Execute();
    line.FieldByColumnID(xjtPrice).SetAsFloat(job.Data.Price.ToDouble());
    line.FieldByColumnID(xjtDefGYSName).SetAsString(job.Data.GYSName);
    line.FieldByColumnID(xjtShownInvalidDate).SetAsFloat(job.Data.PriceValidDate);
    if (index == LineCount() - 1) pending_ = false;
    ShowLine(index);
    Changed();
}

void TK8JXC_Frame_CG_XJ::LookupBuyer() {
    const bool all = CtrlDown;
    CtrlDown = false;
    TXJPickedStaff picked;
    if (PickXJBuyer(all, picked)) SetBuyer(picked.ID, picked.Code, picked.Name);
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

void TK8JXC_Frame_CG_XJ::AddLine() {
    if (LineCount() > 0 && XEInt(Line(LineCount() - 1), xjtWP) == 0) return;
    AppendEmptyLine();
    ShowLines();
    K8GridView.FocusCell(xeWPCode, LineCount());
    pending_ = true;
}

void TK8JXC_Frame_CG_XJ::DelLine() {
    const int index = K8GridView.Row() - 1;
    if (index < 0 || index >= LineCount()) return;
    if (index == LineCount() - 1) pending_ = false;
    head_->Delete(index);
    ShowLines();
    K8GridView.FocusCell(K8GridView.Col(), std::max(1, std::min(index + 1, LineCount())));
    Changed();
}

void TK8JXC_Frame_CG_XJ::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    if (row < 1 || row > LineCount()) {
        accept = false;
        return;
    }
    if (col == xePrice) {
        // Only a number is a price; a text keeps the line's price.
        const std::string t = platform::FormatFloatStr(platform::Trim(text));
        double v = 0;
        if (t.empty()) return;
        try {
            size_t used = 0;
            v = std::stod(t, &used);
            accept = used == t.size();
        } catch (...) {
            accept = false;
        }
        (void)v;
    }
}

void TK8JXC_Frame_CG_XJ::AfterDataChange(platform::TK8GridView&, int col, int row) {
    auto& line = Line(row - 1);
    const std::string text = platform::Trim(K8GridView.Cells(col, row));
    if (col == xePrice) {
        const std::string t = platform::FormatFloatStr(text);
        line.FieldByColumnID(xjtPrice).SetAsFloat(t.empty() ? 0 : std::stod(t));
    } else if (col == xeRemark) {
        line.FieldByColumnID(xjtRemark).SetAsString(text);
    }
    if (row == LineCount()) pending_ = false;
    Changed();
}

bool TK8JXC_Frame_CG_XJ::ProcessBeforeSaveData() {
    if (XEText(*head_, xjhCode).empty()) {
        platform::K8MsgWarnEx("请输入单据号。");
        XEFocus(*this, edtDJH);
        return false;
    }
    if (XEInt(*head_, xjhBuyer) == 0) {
        platform::K8MsgWarnEx("请输入采购员。");
        XEFocus(*this, edtCGY);
        return false;
    }
    if (XEInt(*head_, xjhGYS) == 0) {
        platform::K8MsgWarnEx("请输入供货商。");
        XEFocus(*this, edtGHS);
        return false;
    }
    TK8CacheItem* current = CurrentLine();
    if (LineCount() == 0 || (current && current->GetValuesZero())) {
        platform::K8MsgWarnEx("请输入物品询价信息。");
        return false;
    }
    auto& context = GetK8Context();
    head_->FieldByColumnID(xjhYear).SetAsInteger(context.GetCurrYear());
    head_->FieldByColumnID(xjhOrg).SetAsInteger(context.GetOrgRwID());
    for (int i = 0; i < LineCount();) {
        auto& line = Line(i);
        if (XEInt(line, xjtWP) != 0 && XEFloat(line, xjtPrice) != 0) {
            line.FieldByColumnID(xjtBuyerID).SetAsInteger(XEInt(*head_, xjhBuyer));
            line.FieldByColumnID(xjtGYS).SetAsInteger(XEInt(*head_, xjhGYS));
            line.FieldByColumnID(xjtGYSCode).SetAsString(XEText(*head_, xjhGYSCode));
            line.FieldByColumnID(xjtGYSName).SetAsString(XEText(*head_, xjhGYSName));
            line.FieldByColumnID(xjtYear).SetAsInteger(context.GetCurrYear());
            line.FieldByColumnID(xjtOrg).SetAsInteger(context.GetOrgRwID());
            line.FieldByColumnID(xjtJoin).SetAsInteger(1);
            line.FieldByColumnID(xjtFlag2).SetAsInteger(0);
            ++i;
            continue;
        }
        if (!line.GetValuesZero()) {
            platform::K8MsgWarnEx("请确认物品或价格是否都输入正确。");
            K8GridView.FocusCell(xePrice, i + 1);
            return false;
        }
        // A blank line goes; the line after it is looked at next.
        head_->Delete(i);
        ShowLines();
        K8GridView.FocusCell(xeWPCode, 1);
    }
    return true;
}

void TK8JXC_Frame_CG_XJ::Save(bool userStarted) {
    if (userStarted && !platform::K8MsgAsk("请确认是否要保存新增数据？")) return;
    K8GridView.FocusCell(K8GridView.Col() > 0 ? K8GridView.Col() : xeWPCode, 1);
    if (!ProcessBeforeSaveData()) return;
    try {
        auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
        auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill);
        job.Add(head_->Clone());
        job.Data.BillKind = 0;
        request.Execute();
    } catch (const std::exception& e) {
        // The bill stays as it is and still counts as changed, so closing asks again.
        platform::K8MsgWarnEx(e.what());
        return;
    }
    modified_ = false;
    SaveAction.SetEnabled(false);
    XEFocus(*this, edtGHS);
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
    K8GridView.SetRowCount(K8GridView.RowCount() + 1);
    trade_common_client::MakePrintGridData(K8GridView, printer.GridData(), true, &info);
    K8GridView.SetRowCount(K8GridView.RowCount() - 1);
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
