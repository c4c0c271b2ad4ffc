#include "K8_Frame_XMZJ_MasterData.h"

#include "K8_Frame_XMZJ_Project.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/ctlpack/pinyin.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/basedatasync.h"
#include "platform/screens/msgbox.h"

namespace projfund_client {

using namespace platform;

namespace {

constexpr int16_t kMnemonicColumn = 10;
constexpr int64_t kTargetPropertyRight = 0x7033;

// Shows page and puts the focus on control (when the screen is in a window).
void FocusOn(TPageControl& pages, TTabSheet& page, TControl& control) {
    pages.SetActivePage(&page);
    if (TForm* form = control.ParentForm()) SetActiveControl(*form, &control);
}

}  // namespace

// ---- shared

void XMZJAddCaption(TControl& parent, TControl& control, const std::string& caption) {
    parent.Create<TLabel>("Lbl" + control.Name, caption);
    control.Hint = caption;
}

uint32_t XMZJDetailFrameOf(uint32_t tableID) {
    switch (tableID) {
    case tbl_XMZJ_WLUnit: return TFrmWLUnitSet::K8ClassID;
    case tbl_XMZJ_TargetProj: return TFrmTargetProjSet::K8ClassID;
    case tbl_XMZJ_FinacSrc: return TFrmMoneySrcSet::K8ClassID;
    case tbl_XMZJ_Project: return TFrmJJXMSet::K8ClassID;
    default: return 0;
    }
}

TFrmXMZJMasterDataSet::TFrmXMZJMasterDataSet() {
    EdtName.OnChange = [this](TComponent&) { EdtNameChange(); };
    EdtZJM.ReadOnly = true;
}

void TFrmXMZJMasterDataSet::CustomizeFrame() {
    TFrmDetailsComplexBase::CustomizeFrame();
    BindColumns();
    pcDetails.SetActivePage(&tsBase);
}

int16_t TFrmXMZJMasterDataSet::ColumnOf(const char* name) const {
    if (!CurrentItem()) return -1;
    const auto* column = CurrentItem()->TableLabel().FindColumnLabelByName(name);
    return column ? column->Data().ColumnID : int16_t(-1);
}

void TFrmXMZJMasterDataSet::BindByName(TControl& control, const char* column, const char* shown, uint32_t option) {
    const int16_t id = ColumnOf(column);
    if (id < 0) {
        control.SetVisible(false);  // the table keeps no such column
        return;
    }
    const int16_t shownID = shown ? ColumnOf(shown) : int16_t(-1);
    if (shownID > 0) BaseDataBindColumnSet(control, id, shownID, option);
    else BaseDataBindColumnSet(control, id, option);
}

void TFrmXMZJMasterDataSet::EdtNameChange() {
    if (!CurrentItem()) return;
    const std::string mnemonic = ctlpack::MnemonicOf(EdtName.Text());
    if (CurrentItem()->IndexOfColumnID(kMnemonicColumn) >= 0)
        CurrentItem()->FieldByColumnID(kMnemonicColumn).SetAsString(mnemonic);
    EdtZJM.SetText(mnemonic);  // the bound edit is stored back on saving
}

bool TFrmXMZJMasterDataSet::SaveData() {
    if (!CurrentItem()) return false;
    auto request = NewRequestFor(PlatformBaseDataServiceID, 0);
    return TFrmDetailsFormBase::SaveData(request);
}

// ---- contractors

TFrmWLUnitSet::TFrmWLUnitSet() {
    tsBase.SetCaption("乙方单位");
    XMZJAddCaption(tsBase, EdtCode, "乙方单位代码:");
    EdtCode.MaxLength = 50;
    XMZJAddCaption(tsBase, EdtName, "乙方单位名称:");
    EdtName.MaxLength = 60;
    XMZJAddCaption(tsBase, EdtZJM, "助记码:");
    XMZJAddCaption(tsBase, K8LE_Aptitude, "资质:");
    XMZJAddCaption(tsBase, K8LE_RunRange, "经营范围:");
    pmSync.AddItem("N1", "将乙方单位同步到账务的供应商").OnClick = [this](TComponent&) { SyncToSuppliers(); };
    pmSync.AddItem("N2", "将账务的供应商同步到乙方单位").OnClick = [this](TComponent&) { SyncFromSuppliers(); };
}

void TFrmWLUnitSet::BindColumns() {
    BaseDataBindColumnSet(EdtCode, 6);
    BaseDataBindColumnSet(EdtName, 8);
    BaseDataBindColumnSet(EdtZJM, 10);
    BaseDataBindColumnSet(CkbState, 12);
    BaseDataBindColumnSet(K8LE_Aptitude, 33);
    BaseDataBindColumnSet(K8LE_RunRange, 34);
}

void TFrmWLUnitSet::SyncToSuppliers() { SynchronizeBaseData(tbl_XMZJ_WLUnit, tbl_Ledger_Supplier, bsmInteractive); }
void TFrmWLUnitSet::SyncFromSuppliers() { SynchronizeBaseData(tbl_Ledger_Supplier, tbl_XMZJ_WLUnit, bsmInteractive); }

// ---- budget-target projects

TFrmTargetProjSet::TFrmTargetProjSet()
    : tsProp(pcDetails.AddPage("项目属性", "tsProp")),
      CkbBidFlag(&tsProp, "CkbBidFlag", "是否招标"),
      EdtBidNO(&tsProp, "EdtBidNO"),
      LceBidMoney(&tsProp, "LceBidMoney") {
    tsBase.SetCaption("基本信息");
    XMZJAddCaption(tsBase, EdtCode, "项目代码:");
    XMZJAddCaption(tsBase, EdtName, "项目名称:");
    XMZJAddCaption(tsBase, EdtZJM, "助记码:");
    XMZJAddCaption(tsBase, EdtMemo, "备注:");
    XMZJAddCaption(tsBase, LbeProjWay, "所属行业:");
    XMZJAddCaption(tsBase, LbeArea, "所属地区:");
    XMZJAddCaption(tsProp, EdtBidNO, "中标编号:");
    CkbBidFlag.OnClick = [this](TComponent&) { UpdateBidControls(); };
    pmSync.AddItem("N1", "将直属指标项目手工同步到基建项目").OnClick = [this](TComponent&) { SyncDirectManually(); };
    pmSync.AddItem("N2", "将直属指标项目自动同步到基建项目").OnClick = [this](TComponent&) { SyncDirectAutomatically(); };
}

void TFrmTargetProjSet::CustomizeFrame() {
    TFrmXMZJMasterDataSet::CustomizeFrame();
    tsProp.SetVisible(GetK8Context().HasResourceRight(kTargetPropertyRight));
}

void TFrmTargetProjSet::BindColumns() {
    BaseDataBindColumnSet(EdtCode, 6);
    BaseDataBindColumnSet(EdtName, 8);
    BindByName(EdtZJM, "ShrtName");
    BindByName(CkbState, "StartFlag");
    BindByName(EdtMemo, "Remark");
    BindByName(LbeProjWay, "WayCode", "WayName", 272);
    BindByName(LbeArea, "AreaCode", "AreaName", 272);
    BindByName(CkbDirect, "IsDirect");
    BindByName(CkbAudit, "IsAudit");
    BindByName(CkbBidFlag, "BidFlag");
    BindByName(EdtBidNO, "BidNO");
    BindByName(LceBidMoney, "BidMoney");
}

void TFrmTargetProjSet::ReloadData() {
    TFrmXMZJMasterDataSet::ReloadData();
    UpdateBidControls();
}

void TFrmTargetProjSet::FieldValueChanged(TControl& control, int16_t columnID) {
    if (&control == &CkbAudit) return;
    for (const TControl* c = &control; c; c = c->Parent())
        if (c == &tsProp) return;
    TFrmXMZJMasterDataSet::FieldValueChanged(control, columnID);
}

void TFrmTargetProjSet::UpdateBidControls() {
    EdtBidNO.SetEnabled(CkbBidFlag.Checked());
    LceBidMoney.SetEnabled(CkbBidFlag.Checked());
}

bool TFrmTargetProjSet::CheckDataValid() {
    TK8CacheItem& row = *CurrentItem();
    const auto idOf = [&](const char* name) {
        const int c = row.IndexOfName(name);
        return c < 0 ? 0 : row.FieldByName(name).AsInteger();
    };
    if (idOf("WayID") <= 0) {
        FocusOn(pcDetails, tsBase, LbeProjWay);
        RaiseMsgToUI("所属行业不能为空！");
    }
    if (idOf("AreaID") <= 0) {
        FocusOn(pcDetails, tsBase, LbeArea);
        RaiseMsgToUI("所属地区不能为空！");
    }
    return true;
}

std::vector<TK8CacheItem*> TFrmTargetProjSet::DirectRows(const TQELCollection& rows,
                                                        const std::vector<std::string>* projectCodes) {
    std::vector<TK8CacheItem*> out;
    for (int i = 0; i < rows.Count(); ++i) {
        auto* row = dynamic_cast<TK8CacheItem*>(rows.Items(i));
        if (!row || row->IndexOfName("IsDirect") < 0 || !row->FieldByName("IsDirect").AsBoolean()) continue;
        if (projectCodes && std::find(projectCodes->begin(), projectCodes->end(),
                                      row->FieldByName("StdCode").AsString()) != projectCodes->end())
            continue;
        out.push_back(row);
    }
    return out;
}

void TFrmTargetProjSet::SyncDirectManually() {
    if (!CheckBaseDataService()) return;
    TQELCollection targets;
    GetCatchItems(tbl_XMZJ_TargetProj, targets);
    const auto rows = DirectRows(targets);
    if (rows.empty()) {
        K8MsgHint("没有可以同步的数据！");
        return;
    }
    SynchronizeBaseData(tbl_XMZJ_TargetProj, tbl_XMZJ_Project, bsmInteractive, &rows);
}

void TFrmTargetProjSet::SyncDirectAutomatically() {
    if (!CheckBaseDataService()) return;
    TQELCollection projects, targets;
    GetCatchItems(tbl_XMZJ_Project, projects);
    std::vector<std::string> codes;
    for (int i = 0; i < projects.Count(); ++i)
        codes.push_back(dynamic_cast<TK8CacheItem&>(*projects.Items(i)).FieldByName("StdCode").AsString());
    GetCatchItems(tbl_XMZJ_TargetProj, targets);
    const auto rows = DirectRows(targets, &codes);
    if (rows.empty()) {
        K8MsgHint("没有可以同步的数据！");
        return;
    }
    SynchronizeBaseData(tbl_XMZJ_TargetProj, tbl_XMZJ_Project, bsmAutomatic, &rows);
}

// ---- money sources

TFrmMoneySrcSet::TFrmMoneySrcSet() {
    tsBase.SetCaption("资金来源");
    XMZJAddCaption(tsBase, EdtCode, "资金来源代码:");
    XMZJAddCaption(tsBase, EdtName, "资金来源名称:");
    XMZJAddCaption(tsBase, EdtZJM, "助记码:");
    XMZJAddCaption(tsBase, LbeSrcType, "资金类别:");
    XMZJAddCaption(tsBase, EdtMemo, "备注:");
}

void TFrmMoneySrcSet::BindColumns() {
    BaseDataBindColumnSet(EdtCode, 6);
    BaseDataBindColumnSet(EdtName, 8);
    BindByName(CkbState, "StartFlag");
    BindByName(EdtZJM, "ShrtName");
    BindByName(LbeSrcType, "SrcTypeID", nullptr, 1);
    BindByName(EdtMemo, "Remark");
}

bool TFrmMoneySrcSet::CheckDataValid() {
    if (!GetK8Context().GetAppFlag("AppVer_UVJJXM")) return true;
    TK8CacheItem& row = *CurrentItem();
    if (row.IndexOfName("SrcTypeID") < 0 || row.FieldByName("SrcTypeID").AsInteger() <= 0) {
        FocusOn(pcDetails, tsBase, LbeSrcType);
        RaiseMsgToUI("资金来源类别不能为空！");
    }
    return true;
}

K8_REGISTER_FRAMES(TFrmWLUnitSet, TFrmTargetProjSet, TFrmMoneySrcSet);

}  // namespace projfund_client
