#include "K8JXC_Frame_CheckAcceptBill.h"

#include <algorithm>
#include <cmath>

#include "CalcUnitPriceUnit.h"
#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Job_SHProcess.h"
#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_CGUICommon.h"
#include "K8JXC_Util_NoOrderAccept.h"
#include "K8JXC_Util_SHBase.h"
#include "platform/analysis/gridtools.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::acceptance_tables;
using namespace platform::purchase_tables;
using platform::TK8CacheItem;

K8_REGISTER_FRAMES(TFrmSHBill);

namespace {

constexpr int16_t kStaffDutyColumn = 35;
constexpr const char* kOneOff = "一次性采购";

double RoundMoney(double v) { return std::round(v * 100) / 100; }

void Focus(platform::TControl& control) {
    if (auto* form = control.ParentForm()) platform::SetActiveControl(*form, &control);
}

}  // namespace

std::string HasCheckedText(int32_t flag) {
    if (flag == 0) return "否";
    if (flag == 1) return "是";
    throw platform::EQELException("RegHasCheckedIntegerConvertToText");
}

TFrmSHBill::TFrmSHBill() {
    ActConfirm.SetShortCut("Ctrl+S");
    actCalcUP.SetShortCut("F6");
    ActForwardPrint.SetShortCut("Ctrl+P");
    ActClose.SetShortCut("Ctrl+Q");
    BueCheckMan.Hint = "按Ctrl键点击显示所有职员";
    EdtInputMan.ReadOnly = true;
    TotalPriceCE.ReadOnly = true;
    BtnDeleteItem.SetAction(&act_deleteItem);
    LblWarning.Color = platform::clRed;
    CkbIsComplete.SetChecked(true);
    for (platform::TControl* hidden : {static_cast<platform::TControl*>(&CkbIsComplete), static_cast<platform::TControl*>(&LblOrderState),
                                       static_cast<platform::TControl*>(&GbCGType), static_cast<platform::TControl*>(&PanelWarning)})
        hidden->SetVisible(false);
    ActGetData.OnExecute = [this](platform::TComponent&) { GetData(); };
    ActGetData.OnUpdate = [this](platform::TComponent&) {
        ActGetData.SetEnabled(title_ && Title().FieldByColumnID(jhbGYS).AsInteger() != 0);
    };
    auto confirmable = [this](platform::TComponent& sender) {
        const bool can = CanConfirm();
        static_cast<platform::TAction&>(sender).SetEnabled(can);
        K8Panel3.SetEnabled(can);
        actCalcUP.SetEnabled(can);
    };
    ActConfirm.OnUpdate = confirmable;
    ActSave.OnUpdate = confirmable;
    actCalcUP.OnUpdate = [this](platform::TComponent&) { actCalcUP.SetEnabled(CanConfirm()); };
    ActConfirm.OnExecute = [this](platform::TComponent&) { ConfirmLine(); };
    ActSave.OnExecute = [this](platform::TComponent&) { SaveData(); };
    actCalcUP.OnExecute = [this](platform::TComponent&) { CalcUnitPrice(); };
    act_deleteItem.OnExecute = [this](platform::TComponent&) { DeleteItem(); };
    // Closing a line is offered where its warning shows: an order line
    // approved with quantity 0.
    act_deleteItem.OnUpdate = [this](platform::TComponent&) { act_deleteItem.SetEnabled(PanelWarning.Visible()); };
    ActForwardPreview.OnExecute = [this](platform::TComponent&) { ForwardPrint(true); };
    ActForwardPrint.OnExecute = [this](platform::TComponent&) { ForwardPrint(false); };
    ActBackForwardPrint.OnExecute = [this](platform::TComponent&) {
        platform::GetFrameMgr().ShowModalFrame(this, cls_FrmCheckPrint, nullptr, 0);
    };
    ActClose.OnExecute = [this](platform::TComponent&) {
        busy_ = true;
        CloseParentForm();
        busy_ = false;
    };
    K8Panel3.OnExit = [this](platform::TComponent&) { PanelExit(); };
    GvOrderDetail.OnSelectCell = [this](platform::TK8GridView& grid, int, int row, bool& canSelect) {
        if (row == grid.Row()) return;
        canSelect = row >= 1 && row <= lines_.Count() && LoadLine(row - 1);
    };
}

TFrmSHBill::~TFrmSHBill() = default;

void TFrmSHBill::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("验货单");
}

void TFrmSHBill::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    const auto& lineLabel = platform::TableLabelByID(tbl_JXC_CGJHDB);
    const auto& rowLabel = platform::TableLabelByID(tbl_JXC_SHDB);
    title_ = lineLabel.CreateEmptyCacheItem();
    work_ = rowLabel.CreateEmptyCacheItem();
    Title().FieldByColumnID(jhbOrderDate).SetAsFloat(context.GetCurrLoginDate());
    DpeSHDate.SetDate(context.GetCurrLoginDate());
    DpeSHDate.OnChange = [this](platform::TComponent&) { Title().FieldByColumnID(jhbOrderDate).SetAsFloat(DpeSHDate.Date()); };
    EdtInputMan.SetText(context.GetCurrUser());

    titleSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, lineLabel);
    titleSets_->Bind(nullptr, title_.get());
    titleSets_->BindColumnSet(BueGYS, jhbGYS + 1, 255, platform::cloRefLookup, jhbGYSName);
    titleSets_->BindColumnSet(BueCheckMan, jhbBuyer, 255, platform::cloRefLookup, jhbBuyerName);
    // A typed supplier code: the supplier of that code, or none.
    BueGYS.OnTextEntered = [this](platform::TButtonEdit&, const std::string& text) {
        Title().FieldByColumnID(jhbGYS + 1).SetAsString(text);
        SupplierByCode(GetK8Context(), Title(), jhbGYS);
        titleSets_->LoadBoundControls();
        SupplierChanged();
    };
    auto& titleMonitor = titleSets_->GetDataMonitor();
    titleMonitor.RegisterValueChange([this](platform::TK8CtrlColumnSet& cs) {
        if (cs.ColumnID() == jhbGYS) SupplierChanged();
    });
    titleMonitor.RegisterBeforeLookup([this](platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool&) {
        const bool all = CheckManCtrl;
        CheckManCtrl = false;
        if (cs.ColumnID() != jhbBuyer || all) return;
        atom.SetUserDynamicFilter(
            [](platform::TBaseDataAtom&, TK8CacheItem& row) {
                const int32_t duty = row.FieldByColumnID(kStaffDutyColumn).AsInteger();
                return duty == 406 || duty == 505;
            },
            this);
    });

    workSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 1, rowLabel);
    workSets_->Bind(nullptr, work_.get());
    const TPanelField fields[] = {
        {&BueWp, shbWPCode, shbWPName, false},   {&EdtXHGG, shbWPModel, 0, false},
        {&EdtWpUnit, shbOrderUnitName, 0, false}, {&CreSGNum, shbOrderQty, 0, false},
        {&CreUnitPrice, shbPrice, 0, false},     {&EdtCheckUnit, shbDWName, 0, false},
        {&CrePlanSum, shbPlanQty, 0, false},     {&CreRealNum, shbCheckQty, 0, true},
        {&CrePresentNum, shbGiftQty, 0, true},   {&CreTotalNum, shbTotalQty, 0, false},
        {&CreTotalMoney, shbMoney, 0, false},    {&EdtMemo, shbMemo, 0, true},
    };
    BindPanelFields(*workSets_, fields);
    workSets_->GetDataMonitor().RegisterValueChange([this](platform::TK8CtrlColumnSet& cs) {
        if (filling_) return;
        workEdited_ = true;
        WorkValueChanged(cs.ColumnID());
    });

    GvOrderDetail.SetColCount(ysColCount);
    GvOrderDetail.SetRowCount(2);
    GvOrderDetail.SetFixedRows(1);
    GvOrderDetail.SetFixedCols(1);
    GvOrderDetail.FrozenCol = 3;
    GvOrderDetail.ReadOnly = true;
    const char* titles[] = {"物品编码", "物品名称", "已验收", "申购部门", "申购库房", "规格型号", "计量单位",
                            "申购备注", "采购备注", "订单数量", "验收数量", "库房确认", "备 注"};
    for (int c = 1; c < ysColCount; ++c) {
        GvOrderDetail.Columns(c).Caption = titles[c - 1];
        GvOrderDetail.Columns(c).ReadOnly = true;
        GvOrderDetail.Columns(c).Visible = c < ysCheckQty;
        GvOrderDetail.PutCell(c, 0, titles[c - 1]);
    }
    newCode_ = true;
    ShowLines();
    ShowPanel();
    platform::GridInfoStorage("JXCCG" + TitleLabel.Caption(), context.GetAppOptInfoProvider()).LoadFromStore(GvOrderDetail);
}

void TFrmSHBill::FinalFrame() {
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage("JXCCG" + TitleLabel.Caption(), context->GetAppOptInfoProvider()).SaveToStore(GvOrderDetail);
    GvOrderDetail.OnSelectCell = nullptr;
    K8Panel3.OnExit = nullptr;
    if (titleSets_) titleSets_->Bind(nullptr, nullptr);
    if (workSets_) workSets_->Bind(nullptr, nullptr);
    titleSets_.reset();
    workSets_.reset();
    lines_.Clear();
    rows_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

void TFrmSHBill::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    if (!canClose || lines_.IsEmpty()) return;
    canClose = platform::K8MsgAsk("还有订单待处理，您确定要退出吗?");
}

TK8CacheItem* TFrmSHBill::Line(int index) {
    return index >= 0 && index < lines_.Count() ? &lines_.ItemAs<TK8CacheItem>(index) : nullptr;
}

TK8CacheItem& TFrmSHBill::Row(int index) { return rows_.ItemAs<TK8CacheItem>(index); }

bool TFrmSHBill::CanConfirm() {
    TK8CacheItem* line = Line(workIndex_);
    // After the supplier changed the lines have no acceptance rows until
    // they are extracted again: nothing to confirm or save.
    return line && work_ && rows_.Count() == lines_.Count() &&
           ShInt(*work_, shbWP) == line->FieldByColumnID(jhbWP).AsInteger();
}

// ---- the grid and the panel ------------------------------------------------------------

void TFrmSHBill::ShowLine(int index) {
    TK8CacheItem& line = *Line(index);
    auto text = [&line](int16_t column) { return line.FieldByColumnID(column).AsString(); };
    const int r = index + 1;
    GvOrderDetail.PutCell(ysWPCode, r, text(jhbWPCode));
    GvOrderDetail.PutCell(ysWPName, r, text(jhbWPName));
    GvOrderDetail.PutCell(ysChecked, r, HasCheckedText(Accepted(index) ? 1 : 0));
    GvOrderDetail.PutCell(ysDept, r, text(jhbDeptName));
    GvOrderDetail.PutCell(ysStore, r, text(jhbStoreName));
    GvOrderDetail.PutCell(ysModel, r, text(jhbWPModel));
    GvOrderDetail.PutCell(ysUnit, r, text(jhbUnitName));
    GvOrderDetail.PutCell(ysSQRemark, r, text(jhbSQRemark));
    GvOrderDetail.PutCell(ysCGRemark, r, text(jhbApproveRemark));
    GvOrderDetail.PutCell(ysOrderQty, r, platform::FloatToStr(line.FieldByColumnID(jhbRealQty).AsFloat()));
}

void TFrmSHBill::ShowLines() {
    GvOrderDetail.SetRowCount(std::max(lines_.Count() + 1, 2));
    for (int c = 1; c < ysColCount; ++c) GvOrderDetail.PutCell(c, 1, "");
    for (int i = 0; i < lines_.Count(); ++i) ShowLine(i);
}

void TFrmSHBill::ShowPanel() {
    workSets_->LoadBoundControls();
    TK8CacheItem* line = Line(workIndex_);
    const bool has = line != nullptr;
    const int32_t type = ShInt(*work_, shbCGType);
    GbCGType.SetVisible(has && type != cgtStore);
    PanelWarning.SetVisible(has && line->FieldByColumnID(jhbRealQty).AsFloat() == 0);
    K8Panel3.SetEnabled(CanConfirm());
}

void TFrmSHBill::ClearWork() {
    auto blank = platform::TableLabelByID(tbl_JXC_SHDB).CreateEmptyCacheItem();
    work_->Assign(*blank);
    workEdited_ = false;
}

void TFrmSHBill::GoToLine(int index) {
    if (GvOrderDetail.Row() == index + 1) {
        LoadLine(index);
        return;
    }
    GvOrderDetail.FocusCell(std::max(GvOrderDetail.Col(), 1), index + 1);
}

bool TFrmSHBill::LoadLine(int index) {
    TK8CacheItem* line = Line(index);
    if (!line) return false;
    auto& context = GetK8Context();
    if (Accepted(index)) {
        work_->Assign(Row(index));
        workEdited_ = false;
        CkbIsComplete.SetChecked(line->FieldByColumnID(jhbPipeState).AsInteger() == 9);
    } else {
        if (workEdited_ && Line(workIndex_)) {
            const int answer = platform::K8MsgQuery("当前验收记录已更改，是否确定?");
            if (answer == platform::mrCancel) return false;
            if (answer == platform::mrYes && !CheckLine()) return false;
        }
        filling_ = true;
        ClearWork();
        TK8CacheItem& w = *work_;
        auto set = [&w](int16_t column, const platform::Variant& v) { w.FieldByColumnID(column).SetAsVariant(v); };
        auto from = [line](int16_t column) { return line->FieldByColumnID(column).AsVariant(); };
        set(shbWP, from(jhbWP));
        set(shbWPCode, from(jhbWPCode));
        set(shbWPName, from(jhbWPName));
        set(shbWPModel, from(jhbWPModel));
        set(shbGYS, from(jhbGYS));
        set(shbCGY, from(jhbBuyer));
        set(shbDept, from(jhbDept));
        set(shbDeptName, from(jhbDeptName));
        set(shbStore, from(jhbStore));
        set(shbCGType, from(jhbCGType));
        set(shbPipeState, platform::Variant(0));
        set(shbKind, platform::Variant(0));
        const double ordered = line->FieldByColumnID(jhbRealQty).AsFloat();
        set(shbRate, from(jhbRate));
        set(shbOrderQty, platform::Variant(ordered));
        set(shbPlanQty, platform::Variant(ordered));
        for (int16_t c : {shbCheckQty, shbGiftQty, shbTotalQty, shbAddMoney, shbMoney}) set(c, platform::Variant(0.0));
        set(shbPrice, from(jhbPrice));
        set(shbPubRelation, from(jhbPubRelation));
        const std::string unitName = line->FieldByColumnID(jhbUnitName).AsString();
        TK8CacheItem* unit =
            unitName.empty() ? nullptr : context.LookUpBaseData(platform::tbl_MeasureUnit, 8, platform::Variant(unitName));
        set(shbOrderDW, platform::Variant(unit ? unit->FieldByColumnID(1).AsInteger() : 0));
        set(shbOrderDWCode, platform::Variant(unit ? unit->FieldByColumnID(6).AsString() : std::string()));
        set(shbOrderUnitName, platform::Variant(unitName));
        set(shbDW, platform::Variant(unit ? unit->FieldByColumnID(1).AsInteger() : 0));
        set(shbDWCode, platform::Variant(unit ? unit->FieldByColumnID(6).AsString() : std::string()));
        set(shbDWName, platform::Variant(unitName));
        lastGift_ = 0;
        const int32_t dept = ShInt(w, shbDept);
        if (dept != 0 && ShInt(w, shbStore) == 0 && ShInt(w, shbCGType) == cgtOneOff) {
            if (const int32_t store = DeptRealStore(context, dept)) {
                set(shbStore, platform::Variant(store));
                set(shbCGType, platform::Variant(int32_t(cgtDirect)));
            }
        }
        const int32_t type = ShInt(w, shbCGType);
        if (type != cgtStore) {
            RBOneTime.SetChecked(type == cgtOneOff);
            RBDeptStore.SetChecked(type == cgtDirect);
        }
        CkbIsComplete.SetChecked(true);
        filling_ = false;
        workEdited_ = false;
    }
    workIndex_ = index;
    busy_ = false;
    ShowPanel();
    if (ShFloat(*work_, shbCheckQty) == 0) Focus(CreRealNum);
    return true;
}

void TFrmSHBill::WorkValueChanged(int16_t column) {
    TK8CacheItem& w = *work_;
    filling_ = true;
    try {
        if (column == shbCheckQty) {
            const double received = ShFloat(w, shbCheckQty);
            w.FieldByColumnID(shbTotalQty).SetAsFloat(received + ShFloat(w, shbGiftQty));
            w.FieldByColumnID(shbMoney).SetAsFloat(received * ShFloat(w, shbPrice));
        } else if (column == shbGiftQty) {
            if (ShFloat(w, shbCheckQty) == 0) {
                w.FieldByColumnID(shbGiftQty).SetAsFloat(0);
                filling_ = false;
                workSets_->LoadBoundControls();
                Focus(CreRealNum);
                platform::RaiseMsgToUI("请先录入实收数量再输入赠品数量!");
            }
            const double gift = ShFloat(w, shbGiftQty);
            const double total = ShFloat(w, shbTotalQty) - lastGift_ + gift;
            w.FieldByColumnID(shbTotalQty).SetAsFloat(total);
            lastGift_ = gift;
            if (total != 0) w.FieldByColumnID(shbPrice).SetAsFloat(ShFloat(w, shbMoney) / total);
        } else if (column == shbRate) {
            w.FieldByColumnID(shbCheckQty).SetAsFloat(ShFloat(w, shbOrderQty) * ShFloat(w, shbRate));
        }
    } catch (...) {
        filling_ = false;
        throw;
    }
    filling_ = false;
    workSets_->LoadBoundControls();
}

// ---- confirming and saving --------------------------------------------------------------

bool TFrmSHBill::CheckLine() {
    TK8CacheItem* line = Line(workIndex_);
    if (!line) return false;
    TK8CacheItem& w = *work_;
    auto& context = GetK8Context();
    if (platform::Trim(EdtBillCode.Text()).empty()) {
        Focus(EdtBillCode);
        platform::RaiseMsgToUI("验货单号不能为空!");
    }
    if (Title().FieldByColumnID(jhbBuyer).AsInteger() == 0) {
        Focus(BueCheckMan);
        platform::RaiseMsgToUI("验货员不能为空!");
    }
    w.FieldByColumnID(shbMoney).SetAsFloat(RoundMoney(ShFloat(w, shbMoney)));
    if (ShFloat(w, shbCheckQty) == 0) {
        platform::K8MsgHint("验收数量不能为0！");
        Focus(CreRealNum);
        return false;
    }
    if (ShFloat(w, shbCheckQty) > line->FieldByColumnID(jhbRealQty).AsFloat() && !CkbIsComplete.Checked())
        platform::RaiseMsgToUI("订单状态为未结束时，实收数量必须小于订单数量!");
    const int32_t state = CkbIsComplete.Checked() ? 9 : 8;
    line->FieldByColumnID(jhbPipeState).SetAsInteger(state);
    w.FieldByColumnID(shbPlanState).SetAsInteger(state);
    w.FieldByColumnID(shbBillCode).SetAsString(EdtBillCode.Text());
    w.FieldByColumnID(shbYHY).SetAsInteger(Title().FieldByColumnID(jhbBuyer).AsInteger());
    w.FieldByColumnID(shbYHYName).SetAsString(Title().FieldByColumnID(jhbBuyerName).AsString());
    w.FieldByColumnID(shbMaker).SetAsString(EdtInputMan.Text());
    w.FieldByColumnID(shbDate).SetAsFloat(DpeSHDate.Date());
    w.FieldByColumnID(shbYear).SetAsInteger(context.GetCurrYear());
    if (ShInt(w, shbCGType) != cgtStore && ShInt(w, shbChecked) == 0) {
        const int32_t dept = ShInt(w, shbDept);
        bool hasStore = false;
        int32_t kind = -1;
        const int32_t store = DeptRealStore(context, dept, &hasStore, &kind);
        if (hasStore) {
            if (RBOneTime.Checked()) {
                if (!platform::K8MsgAsk(ShText(w, shbDeptName) + "存在实地库，您设置的采购类型为" + kOneOff +
                                        "，请确认是否正确？"))
                    return false;
                w.FieldByColumnID(shbCGType).SetAsInteger(cgtOneOff);
            } else if (store != 0) {
                w.FieldByColumnID(shbStore).SetAsInteger(store);
                w.FieldByColumnID(shbCGType).SetAsInteger(cgtDirect);
            }
        } else if (RBDeptStore.Checked()) {
            platform::RaiseMsgToUI(
                platform::Format("您必须在仓库中为%s设置实地库后才能进行直入直出的业务!", {ShText(w, shbDeptName)}));
        }
    }
    w.FieldByColumnID(shbChecked).SetAsInteger(1);
    lastType_ = ShInt(w, shbCGType);
    return true;
}

void TFrmSHBill::ConfirmLine() {
    if (!CanConfirm()) return;
    const int index = workIndex_;
    busy_ = true;
    try {
        if (!CheckLine()) {
            busy_ = false;
            return;
        }
    } catch (...) {
        busy_ = false;
        throw;
    }
    accepted_[size_t(index)] = true;
    total_ = total_ - ShFloat(Row(index), shbMoney) + ShFloat(*work_, shbMoney);
    Row(index).Assign(*work_);
    ShowLine(index);
    TotalPriceCE.SetText(platform::FormatFloat("0.00", total_));
    ClearWork();
    workSets_->LoadBoundControls();
    if (index + 1 < lines_.Count()) {
        GoToLine(index + 1);
    } else {
        GoToLine(0);
    }
    busy_ = false;
}

void TFrmSHBill::PanelExit() {
    if (busy_ || !Line(workIndex_) || ShFloat(*work_, shbCheckQty) <= 0) return;
    ConfirmLine();
}

void TFrmSHBill::FetchNewBillCode() {
    TCGGetNewBillCodeFilterAtom atom;
    atom.BillKind = 1;
    atom.CodeColumnID = 32;
    DoFilterObject(atom, 1);
    EdtBillCode.SetText(atom.NewCode);
}

void TFrmSHBill::RemoveLine(int index) {
    lines_.Delete(index);
    if (index < rows_.Count()) rows_.Delete(index);
    if (index < int(accepted_.size())) accepted_.erase(accepted_.begin() + index);
    if (index < int(loadedStates_.size())) loadedStates_.erase(loadedStates_.begin() + index);
}

void TFrmSHBill::SaveData() {
    if (!CanConfirm()) return;
    auto first = std::find(accepted_.begin(), accepted_.end(), false);
    if (first != accepted_.end() && !platform::K8MsgAsk("还有物品未验收，确认要保存吗?")) {
        if (!workEdited_) GoToLine(int(first - accepted_.begin()));
        return;
    }
    auto& context = GetK8Context();
    const std::string oldCode = EdtBillCode.Text();
    const platform::Variant used =
        context.OpenValue(" select count(*) from JXC_shdb where BillCode=" + platform::QuotedStr(oldCode) + " ");
    FetchNewBillCode();
    newCode_ = false;
    if (!used.IsNull() && used.AsInteger() > 0) {
        std::string text = platform::Format("单子号%s重复,并已经重取为", {oldCode});
        platform::K8MsgHint(text + EdtBillCode.Text());
    }
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TSHInputJob>(purchase_jobs::jm_shi_SaveNewSHRec);
    const auto& label = platform::TableLabelByID(tbl_JXC_SHDB);
    for (int i = 0; i < rows_.Count(); ++i) label.CreateEmptyCacheItem(job).Assign(Row(i));
    const double date = DpeSHDate.Date();
    const int year = platform::DecodeDate(date).Year;
    for (int i = job.Count() - 1; i >= 0; --i) {
        auto& row = job.ItemAs<TK8CacheItem>(i);
        row.FieldByColumnID(shbBillCode).SetAsString(EdtBillCode.Text());
        row.FieldByColumnID(shbMoney).SetAsFloat(RoundMoney(ShFloat(row, shbMoney)));
        row.FieldByColumnID(shbDate).SetAsFloat(date);
        row.FieldByColumnID(shbYear).SetAsInteger(year);
        if (ShInt(row, shbChecked) == 0) job.Delete(i);
    }
    if (job.Count() == 0) platform::RaiseMsgToUI("请至少确认一条验收记录后再保存!");
    std::string relations;
    for (int i = 0; i < job.Count(); ++i) {
        auto& row = job.ItemAs<TK8CacheItem>(i);
        if (ShFloat(row, shbCheckQty) > ShFloat(row, shbOrderQty))
            platform::RaiseMsgToUI(platform::Format("物品[%s]验收数量要小于等于订单数量！", {ShText(row, shbWPName)}));
        if (ShFloat(row, shbTotalQty) <= 0)
            platform::RaiseMsgToUI(platform::Format("物品[%s]的收货数量要大于0!", {ShText(row, shbWPName)}));
        if (!relations.empty()) relations += ",";
        relations += std::to_string(ShInt(row, shbPubRelation));
    }
    const platform::Variant taken = context.OpenValue(
        platform::Format(" select count(*) from jxc_cgjhdb where pipestate=9 and PubRelation in (%s) ", {relations}));
    if (!taken.IsNull() && taken.AsInteger() > 0) {
        // Nothing is sent; the accepted lines stay for the user to refresh.
        platform::K8MsgHint("记录已被其他人验收过,请重新刷新!");
        return;
    }
    request.Execute();
    newCode_ = true;
    for (int i = lines_.Count() - 1; i >= 0; --i)
        if (ShInt(Row(i), shbChecked) != 0) RemoveLine(i);
    workIndex_ = -1;
    ClearWork();
    ShowLines();
    GvOrderDetail.FocusCell(1, 1);
    if (!lines_.IsEmpty()) {
        LoadLine(0);
        FetchNewBillCode();
    }
    ShowPanel();
    total_ = 0;
    TotalPriceCE.SetText("0");
}

void TFrmSHBill::DeleteItem() {
    TK8CacheItem* line = Line(workIndex_);
    if (!line) return;
    auto& context = GetK8Context();
    const std::string remark = platform::Format("在验收环节由于订单审批数量为零关闭，%s",
                                                {platform::DateToStr(context.GetCurrLoginDate())});
    // Only a plan line still as it was loaded is closed.
    const int64_t changed = context.ExecuteSQL(
        " update Jxc_cgjhdb set pipestate = -1,ApproveRemark =" + platform::QuotedStr(" " + remark) +
        platform::Format(" where rwid = %d and pipestate = %d ",
                         {line->FieldByColumnID(1).AsInteger(), size_t(workIndex_) < loadedStates_.size()
                                                                     ? loadedStates_[size_t(workIndex_)]
                                                                     : line->FieldByColumnID(jhbPipeState).AsInteger()}));
    if (changed <= 0) {
        platform::K8MsgHint("该订单记录已被其他人处理过,请重新刷新!");
        return;
    }
    if (Accepted(workIndex_) && workIndex_ < rows_.Count()) {
        total_ -= ShFloat(Row(workIndex_), shbMoney);
        TotalPriceCE.SetText(platform::FormatFloat("0.00", total_));
    }
    RemoveLine(workIndex_);
    workIndex_ = -1;
    ClearWork();
    ShowLines();
    GvOrderDetail.FocusCell(1, 1);
    if (!lines_.IsEmpty()) LoadLine(0);
    ShowPanel();
}

void TFrmSHBill::CalcUnitPrice() {
    if (!CanConfirm()) return;
    TK8CacheItem& w = *work_;
    double total = ShFloat(w, shbMoney), qty = ShFloat(w, shbCheckQty);
    double price = ShFloat(w, shbPrice), gift = ShFloat(w, shbGiftQty);
    if (!DoCalcUnitPrice(total, qty, price, gift)) return;
    w.FieldByColumnID(shbMoney).SetAsFloat(total);
    w.FieldByColumnID(shbCheckQty).SetAsFloat(qty);
    w.FieldByColumnID(shbPrice).SetAsFloat(price);
    w.FieldByColumnID(shbGiftQty).SetAsFloat(gift);
    w.FieldByColumnID(shbTotalQty).SetAsFloat(qty + gift);
    lastGift_ = gift;
    workEdited_ = true;
    ShowPanel();
}

void TFrmSHBill::ForwardPrint(bool preview) {
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(K8ClassID);
    PrintEveryGridRow(printer, GvOrderDetail);
    printer.AddAppendString(TitleLabel.Caption(), 1, 16, true);
    printer.AddAppendString(LblGYS.Caption() + "  " + Title().FieldByColumnID(jhbGYSName).AsString(), 3);
    printer.AddAppendString("验货日期:  " + platform::DateToStr(DpeSHDate.Date()), 4);
    printer.AddAppendString(LblCheckMan.Caption() + "  " + Title().FieldByColumnID(jhbBuyerName).AsString(), 5);
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    if (preview)
        printer.PrintView();
    else
        printer.QPrint();
}

// ---- extraction -------------------------------------------------------------------------

void TFrmSHBill::SupplierChanged() {
    workIndex_ = -1;
    ClearWork();
    rows_.Clear();
    accepted_.assign(accepted_.size(), false);
    total_ = 0;
    TotalPriceCE.SetText("0");
    ShowLines();
    ShowPanel();
}

void TFrmSHBill::GetData() {
    if (!lines_.IsEmpty() && !platform::K8MsgAsk("还有验收记录未保存，确定要重新选择订单吗?")) return;
    workIndex_ = -1;
    ClearWork();
    rows_.Clear();
    busy_ = true;
    int result = 0;
    try {
        result = platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID);
    } catch (...) {
        busy_ = false;
        throw;
    }
    if (result == 1 && !lines_.IsEmpty()) {
        if (newCode_) FetchNewBillCode();
        ShowLines();
        total_ = 0;
        TotalPriceCE.SetText("0");
        GvOrderDetail.FocusCell(1, 1);
        LoadLine(0);
    } else {
        lines_.Clear();
        rows_.Clear();
        accepted_.clear();
        loadedStates_.clear();
        ShowLines();
    }
    busy_ = false;
    ShowPanel();
}

trade_common_client::TBillSelectionGridHeadArr TFrmSHBill::GetGridHeadArr() {
    return {{"订单号", jhbOrderCode}, {"订单日期", jhbOrderDate}, {"供应商", jhbGYSName}, {"金额", jhbMoney}};
}

uint32_t TFrmSHBill::GetDataTableID() { return tbl_JXC_CGJHDB; }

void TFrmSHBill::FetchDataCollection(platform::TQELCollection& collection) {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TSHInputJob>(purchase_jobs::jm_shi_LoadOrderData);
    job.Data.GYSID = Title().FieldByColumnID(jhbGYS).AsInteger();
    job.Data.CloseList = false;
    request.Execute();
    GvOrderDetail.SetRowCount(2);
    for (int c = 1; c < ysColCount; ++c) GvOrderDetail.PutCell(c, 1, "");
    lines_.Clear();
    const auto& label = platform::TableLabelByID(tbl_JXC_CGJHDB);
    for (int i = 0; i < job.Count(); ++i) label.CreateEmptyCacheItem(lines_).Assign(job.ItemAs<TK8CacheItem>(i));
    OrderSelectionRows(lines_, collection);
}

void TFrmSHBill::FeedBackSelectedList(trade_common_client::TQELList& list) {
    KeepChosenOrders(lines_, list);
    rows_.Clear();
    accepted_.assign(size_t(lines_.Count()), false);
    loadedStates_.clear();
    const auto& rowLabel = platform::TableLabelByID(tbl_JXC_SHDB);
    for (int i = 0; i < lines_.Count(); ++i) {
        loadedStates_.push_back(Line(i)->FieldByColumnID(jhbPipeState).AsInteger());
        rowLabel.CreateEmptyCacheItem(rows_).FieldByColumnID(shbChecked).SetAsInteger(0);
    }
    ShowLines();
}

}  // namespace purchase_client
