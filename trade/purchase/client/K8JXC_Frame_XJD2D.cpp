#include "K8JXC_Frame_XJD2D.h"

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

K8_REGISTER_FRAMES(TK8JXC_Frame_XJD2);

namespace {

constexpr uint16_t kXGCtrlKey = 17;
int32_t XGInt(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsInteger(); }
double XGFloat(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsFloat(); }
std::string XGText(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsString(); }

void XGFocus(platform::TControl& self, platform::TControl& control) {
    if (auto* form = self.ParentForm()) platform::SetActiveControl(*form, &control);
}

}  // namespace

TK8JXC_Frame_XJD2::TK8JXC_Frame_XJD2() {
    edtZDR.ReadOnly = edtJLDW.ReadOnly = edtGGXH.ReadOnly = true;
    edtCGY.Hint = "按Ctrl键点击显示所有职员";
    SaveAction.OnExecute = [this](platform::TComponent&) { Save(true); };
    AddLineAction.OnExecute = [this](platform::TComponent&) { AddLine(); };
    DelLineAction.OnExecute = [this](platform::TComponent&) { DelLine(); };
    PrintAction.OnExecute = [this](platform::TComponent&) { Print(); };
    CloseAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    edtCGY.OnButtonClick = [this](platform::TComponent&) {
        const bool all = CtrlDown;
        CtrlDown = false;
        TXJPickedStaff picked;
        if (PickXJBuyer(all, picked)) SetBuyer(picked.ID, picked.Code, picked.Name);
    };
    edtCGY.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        CtrlDown = key == kXGCtrlKey || (shift & platform::ssCtrl) != 0;
    };
    edtWP.OnButtonClick = [this](platform::TComponent&) {
        platform::TBaseDataVisualAtom atom(platform::tbl_Goods);
        platform::DoFilterObject(atom, 1);
        if (atom.ResultCode == platform::brConfirmed && atom.CacheItem()) SetGoods(XGInt(*atom.CacheItem(), 1));
    };
    K8GridView.OnDblClick = [this](platform::TComponent&) {
        const int index = K8GridView.Row() - 1;
        if (K8GridView.Col() != xgGYS || index < 0 || index >= LineCount()) return;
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

TK8JXC_Frame_XJD2::~TK8JXC_Frame_XJD2() { K8GridView.SetDataEvent(nullptr); }

void TK8JXC_Frame_XJD2::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("采购询价单录入");
}

void TK8JXC_Frame_XJD2::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    model_ = platform::GetBillware().CreateModel(TK8JXCBM_XJD::K8ClassID, this);
    head_ = platform::TableLabelByID(tbl_JXC_XJDH).CreateEmptyCacheItem();
    head_->FieldByColumnID(xjhDate).SetAsFloat(context.GetCurrLoginDate());
    head_->FieldByColumnID(xjhMaker).SetAsString(context.GetCurrUser());
    dtpSaveDate.SetDate(context.GetCurrLoginDate());
    edtZDR.SetText(context.GetCurrUser());
    SetupXJGrid(K8GridView, {"供应商", "价格", "最低价", "最高价", "平均价", "询价备注"}, 1, {xgPrice, xgRemark});
    K8GridView.SetDataEvent(this);
    platform::GridInfoStorage("JXCCG询价单2", context.GetAppOptInfoProvider()).LoadFromStore(K8GridView);
    if (auto* bill = dynamic_cast<platform::TAbstractBillBusinessModel*>(model_.get())) {
        const std::string code = bill->BuildBillCode();
        if (!code.empty()) head_->FieldByColumnID(xjhCode).SetAsString(code);
    }
    edtDJH.SetText(XGText(*head_, xjhCode));
    edtDJH.OnChange = [this](platform::TComponent&) {
        head_->FieldByColumnID(xjhCode).SetAsString(edtDJH.Text());
        Changed(-1);
    };
    for (int i = 0; i < 2; ++i) platform::TableLabelByID(tbl_JXC_XJDT).CreateEmptyCacheItem(*head_);
    pending_ = true;
    ShowLines();
    K8GridView.FocusCell(xgGYS, 1);
    K8GridView.SetEnabled(false);
    modified_ = false;
    SaveAction.SetEnabled(false);
}

void TK8JXC_Frame_XJD2::FinalFrame() {
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage("JXCCG询价单2", context->GetAppOptInfoProvider()).SaveToStore(K8GridView);
    K8GridView.SetDataEvent(nullptr);
    edtDJH.OnChange = nullptr;
    head_.reset();
    model_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8JXC_Frame_XJD2::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    if (canClose) canClose = XJCloseQuery("有数据修改，是否新增保存数据？", modified_, [this] { Save(false); });
}

int TK8JXC_Frame_XJD2::LineCount() const { return head_ ? head_->Count() : 0; }
TK8CacheItem& TK8JXC_Frame_XJD2::Line(int index) { return head_->ItemAs<TK8CacheItem>(index); }

void TK8JXC_Frame_XJD2::Changed(int index) {
    modified_ = true;
    SaveAction.SetEnabled(true);
    if (index >= 0 && index == LineCount() - 1) pending_ = false;
}

void TK8JXC_Frame_XJD2::ShowLine(int index) {
    auto& line = Line(index);
    const int r = index + 1;
    K8GridView.SetDataEvent(nullptr);
    K8GridView.SetCells(xgGYS, r, XGText(line, xjtGYSName));
    const double price = XGFloat(line, xjtPrice);
    K8GridView.SetCells(xgPrice, r, price == 0 ? "" : platform::FloatToStr(price));
    K8GridView.SetCells(xgRemark, r, XGText(line, xjtRemark));
    K8GridView.SetDataEvent(this);
}

void TK8JXC_Frame_XJD2::ShowLines() {
    K8GridView.SetDataEvent(nullptr);
    K8GridView.SetRowCount(std::max(LineCount() + 1, 2));
    for (int c = 1; c < xgColCount; ++c) K8GridView.SetCells(c, 1, "");
    for (int i = 0; i < LineCount(); ++i) {
        for (int c = xgLow; c <= xgAvg; ++c) K8GridView.SetCells(c, i + 1, "");
        ShowLine(i);
    }
    K8GridView.SetDataEvent(this);
}

void TK8JXC_Frame_XJD2::SetBuyer(int32_t id, const std::string& code, const std::string& name) {
    head_->FieldByColumnID(xjhBuyer).SetAsInteger(id);
    head_->FieldByColumnID(xjhBuyerCode).SetAsString(code);
    head_->FieldByColumnID(xjhBuyerName).SetAsString(name);
    edtCGY.SetText(name);
    Changed(-1);
}

void TK8JXC_Frame_XJD2::SetGoods(int32_t id) {
    const int current = K8GridView.Row() - 1;
    if (current >= 0 && current < LineCount() && XGInt(Line(current), xjtGYS) != 0 &&
        !platform::K8MsgAsk("表体有供应商数据,请确认是否清空?"))
        return;
    auto& context = GetK8Context();
    TK8CacheItem* wp = context.GetBaseDataProvider(platform::tbl_Goods).FindByRwID(id);
    TK8CacheItem* unit =
        wp ? context.GetBaseDataProvider(platform::tbl_MeasureUnit).FindByRwID(XGInt(*wp, platform::wpUnit)) : nullptr;
    head_->FieldByColumnID(xjhWP).SetAsInteger(id);
    head_->FieldByColumnID(xjhWPCode).SetAsString(wp ? XGText(*wp, 6) : "");
    head_->FieldByColumnID(xjhWPName).SetAsString(wp ? XGText(*wp, 8) : "");
    edtWP.SetText(wp ? XGText(*wp, 8) : "");
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_LoadXJBody);
    job.Data.WPID = id;
    job.Data.CGYID = XGInt(*head_, xjhBuyer);
    job.Data.BillKind = 1;
    request.Execute();
    head_->Clear();
    while (!job.IsEmpty()) head_->Add(job.Extract(0));
    pending_ = false;
    ShowLines();
    if (LineCount() > 0) K8GridView.FocusCell(xgPrice, 1);
    edtJLDW.SetText(unit ? XGText(*unit, 8) : "");
    edtGGXH.SetText(wp ? XGText(*wp, platform::wpMode) : "");
    K8GridView.SetEnabled(true);
    Changed(-1);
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
    job.Data.WPID = XGInt(*head_, xjhWP);
    request.Execute();
    if (job.Data.Price.ToDouble() != 0) line.FieldByColumnID(xjtPrice).SetAsFloat(job.Data.Price.ToDouble());
    ShowLine(index);
    // The earlier prices are shown, not kept; a zero leaves the cell as it was.
    const platform::Currency stats[] = {job.Data.PriceStat1, job.Data.PriceStat2, job.Data.PriceStat3};
    for (int i = 0; i < 3; ++i)
        if (stats[i].ToDouble() != 0) K8GridView.SetCells(xgLow + i, index + 1, platform::CurrToStr(stats[i]));
    Changed(index);
}

void TK8JXC_Frame_XJD2::AddLine() {
    if (LineCount() > 0 && XGInt(Line(LineCount() - 1), xjtGYS) == 0) return;
    platform::TableLabelByID(tbl_JXC_XJDT).CreateEmptyCacheItem(*head_);
    ShowLines();
    K8GridView.FocusCell(xgGYS, LineCount());
    pending_ = true;
}

void TK8JXC_Frame_XJD2::DelLine() {
    const int index = K8GridView.Row() - 1;
    if (index < 0 || index >= LineCount()) return;
    if (index == LineCount() - 1) pending_ = false;
    head_->Delete(index);
    ShowLines();
    K8GridView.FocusCell(K8GridView.Col(), std::max(1, std::min(index + 1, LineCount())));
    Changed(-1);
}

void TK8JXC_Frame_XJD2::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    if (row < 1 || row > LineCount()) {
        accept = false;
        return;
    }
    if (col == xgPrice) {
        const std::string t = platform::FormatFloatStr(platform::Trim(text));
        if (t.empty()) return;
        try {
            size_t used = 0;
            (void)std::stod(t, &used);
            accept = used == t.size();
        } catch (...) {
            accept = false;
        }
    }
}

void TK8JXC_Frame_XJD2::AfterDataChange(platform::TK8GridView&, int col, int row) {
    auto& line = Line(row - 1);
    const std::string text = platform::Trim(K8GridView.Cells(col, row));
    if (col == xgPrice) {
        const std::string t = platform::FormatFloatStr(text);
        line.FieldByColumnID(xjtPrice).SetAsFloat(t.empty() ? 0 : std::stod(t));
    } else if (col == xgRemark) {
        line.FieldByColumnID(xjtRemark).SetAsString(text);
    }
    Changed(row - 1);
}

bool TK8JXC_Frame_XJD2::ProcessBeforeSaveData() {
    if (XGText(*head_, xjhCode).empty()) {
        platform::K8MsgWarnEx("请输入单据号。");
        XGFocus(*this, edtDJH);
        return false;
    }
    if (XGInt(*head_, xjhBuyer) == 0) {
        platform::K8MsgWarnEx("请输入采购员。");
        XGFocus(*this, edtCGY);
        return false;
    }
    if (XGInt(*head_, xjhWP) == 0) {
        platform::K8MsgWarnEx("请输入物品。");
        XGFocus(*this, edtWP);
        return false;
    }
    const int current = K8GridView.Row() - 1;
    if (LineCount() == 0 || (current >= 0 && current < LineCount() && Line(current).GetValuesZero())) {
        platform::K8MsgWarnEx("请输入供应商询价信息。");
        return false;
    }
    auto& context = GetK8Context();
    head_->FieldByColumnID(xjhYear).SetAsInteger(context.GetCurrYear());
    head_->FieldByColumnID(xjhOrg).SetAsInteger(context.GetOrgRwID());
    for (int i = 0; i < LineCount();) {
        auto& line = Line(i);
        if (XGInt(line, xjtGYS) != 0 && XGFloat(line, xjtPrice) != 0) {
            line.FieldByColumnID(xjtBuyerID).SetAsInteger(XGInt(*head_, xjhBuyer));
            line.FieldByColumnID(xjtWP).SetAsInteger(XGInt(*head_, xjhWP));
            line.FieldByColumnID(xjtWPCode).SetAsString(XGText(*head_, xjhWPCode));
            line.FieldByColumnID(xjtWPName).SetAsString(XGText(*head_, xjhWPName));
            line.FieldByColumnID(xjtYear).SetAsInteger(context.GetCurrYear());
            line.FieldByColumnID(xjtOrg).SetAsInteger(context.GetOrgRwID());
            line.FieldByColumnID(xjtJoin).SetAsInteger(1);
            line.FieldByColumnID(xjtFlag2).SetAsInteger(0);
            ++i;
            continue;
        }
        if (!line.GetValuesZero()) {
            platform::K8MsgWarnEx("请确认供应商或价格是否都输入正确。");
            K8GridView.FocusCell(xgPrice, i + 1);
            return false;
        }
        head_->Delete(i);
        ShowLines();
        K8GridView.FocusCell(xgGYS, 1);
    }
    return true;
}

void TK8JXC_Frame_XJD2::Save(bool userStarted) {
    if (userStarted && !platform::K8MsgAsk("请确认是否要保存新增数据？")) return;
    K8GridView.FocusCell(K8GridView.Col() > 0 ? K8GridView.Col() : xgGYS, 1);
    if (!ProcessBeforeSaveData()) return;
    try {
        auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
        auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill);
        job.Add(head_->Clone());
        job.Data.BillKind = 1;
        request.Execute();
    } catch (const std::exception& e) {
        // The bill stays as it is and still counts as changed, so closing asks again.
        platform::K8MsgWarnEx(e.what());
        return;
    }
    modified_ = false;
    SaveAction.SetEnabled(false);
    XGFocus(*this, edtWP);
}

void TK8JXC_Frame_XJD2::Print() {
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(K8ClassID);
    auto& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    K8GridView.SetRowCount(K8GridView.RowCount() + 1);
    trade_common_client::MakePrintGridData(K8GridView, printer.GridData(), true, &info);
    K8GridView.SetRowCount(K8GridView.RowCount() - 1);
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
