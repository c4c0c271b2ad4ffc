#include "K8_Frame_XMZJ_Project.h"

#include <algorithm>

#include <fmt/format.h>

#include "K8_Const_XMZJ.h"
#include "K8_Frame_XMZJ_MasterData.h"
#include "K8_Util_XMZJ_Filter.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ctlpack/pinyin.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/data/xmzjctrlitem.h"
#include "platform/remote/request.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/basedatasync.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace projfund_client {

using namespace platform;

namespace {

constexpr uint32_t kLedgerProjects = 66048;
constexpr int64_t kMoneyCtrlRight = 0x7030;
constexpr uint32_t kMoneyCtrlFrame = 0x12590065;

// A plain field of an attribute tab: caption and column.
struct TPlainField {
    const char* Name;
    const char* Caption;
    int16_t Column;
};
constexpr TPlainField kFieldsAll[] = {{"EdtFloor", "层数:", 90},        {"EdtStruct", "结构形式:", 91},
                                      {"EdtDesign", "设计单位名称:", 92}, {"EdtCstUnit", "施工单位名称:", 93},
                                      {"EdtJLUnit", "监理单位:", 94},     {"EdtPactArea", "合同面积:", 95},
                                      {"EdtActStart", "实际开工日期:", 96}};
constexpr TPlainField kFieldsVT[] = {{"EdtFloor", "层数:", 90}, {"EdtCstUnit", "施工单位名称:", 93},
                                     {"EdtPactArea", "建筑面积:", 95}};
constexpr TPlainField kFieldsCZ[] = {{"EdtPhone", "联系电话:", 99}};
constexpr TPlainField kFieldsUV[] = {{"EdtGovBuy", "是否政府采购:", 111}, {"EdtFinished", "项目是否完结:", 114},
                                     {"EdtDaoZhang", "到帐", 135},          {"EdtBudget", "预算数:", 136}};
constexpr TPlainField kFieldsPW[] = {
    {"EdtPWCode", "项目代码:", 6},         {"EdtPWName", "项目名称:", 8},           {"EdtPWZJM", "助记码:", 10},
    {"EdtPWSGNo", "手工编号:", 33},        {"EdtPWAddress", "建设地址:", 59},      {"EdtPWThing", "建设主要内容:", 58},
    {"EdtPWDesign", "主要设计单位:", 92},  {"EdtPWCstUnit", "主要施工企业:", 93},  {"EdtPWXMNo", "立项批准文号:", 65},
    {"EdtPWApprove", "初步设计批准文号:", 66}, {"EdtPWBidNO", "中标编号:", 75},    {"EdtPWFloor", "层数:", 90},
    {"EdtPWStart", "开工日期:", 63},       {"EdtPWEnd", "竣工日期:", 64},           {"EdtPWJLUnit", "监理单位:", 94},
    {"EdtPWMainMan", "项目负责人:", 73},   {"EdtPWUnitPerson", "单位负责人:", 97}, {"EdtPWCWPerson", "财务负责人:", 98},
    {"EdtPWMemo", "备注:", 18}};

// A base-data box of the attribute tabs: caption, the column it keeps
// (by the name the table keeps it under), the column shown, the option and
// the tabs that carry it.
enum : uint8_t { tabAll = 1, tabGX = 2, tabCZ = 4, tabVT = 8, tabUV = 16, tabFive = 31, tabFour = 15, tabThree = 7 };
struct TAttributeBox {
    const char* Name;
    const char* Caption;
    const char* Column;
    const char* Shown;
    uint32_t Option;
    uint8_t Tabs;
    const char* Table = nullptr;  // the code table a box kept by row identifier picks from
};
constexpr TAttributeBox kAttributeBoxes[] = {
    {"LbeBuildUnit", "建设单位:", "BuildUnitCode", "BuildUnitName", 0, tabFour},
    {"LbeProjType", "项目类型:", "ProjTypeID", nullptr, 16, tabFive, "JC_ProjectType"},
    {"LbeProjProp", "项目性质:", "ProjPropID", nullptr, 16, tabFive, "JC_ProjectProp"},
    {"LbePlanType", "计划类别:", "PlanTypeID", nullptr, 16, tabThree, "JC_PlanType"},
    {"LbeProjScale", "项目规模:", "ProjScaleID", nullptr, 16, tabFive, "JC_ProjectScale"},
    {"LbeProjUse", "项目用途:", "ProjUseID", nullptr, 16, tabFive, "JC_ProjectUse"},
    {"LbeProjPivot", "重点项目标识:", "ProjPivotID", nullptr, 0, tabFive, "JC_ProjectPivot"},
    {"LbeProjArea", "跨区项目标识:", "ProjAreaID", nullptr, 16, tabFour, "JC_ProjSpanArea"},
    {"LbeMngRelat", "隶属关系:", "MngRelatID", nullptr, 0, tabFour, "JC_MngRelat"},
    {"LbeBuildStat", "建设状态:", "BuildStatID", nullptr, 16, tabFour, "JC_BuildState"},
    {"LbeAccount", "项目账户:", "AccountID", nullptr, 16, tabFour},
    {"LbeProjWay", "所属行业:", "ProjWayID", nullptr, 16, tabFour, "JC_ProjWay"},
    {"LbeBuildArea", "建设地市:", "BuildAreaID", nullptr, 0, tabThree, "JC_BuildArea"},
    {"LbeCfmUnit", "批准单位:", "CfmUnitID", nullptr, 0, tabFour, "JC_ConfirmUnit"},
    {"LbeWLUnit", "乙方单位:", "WLUnitID", nullptr, 0, tabFour, "JC_WLUnit"},
    {"LbeTargetProj", "指标项目:", "TargetProjID", nullptr, 16, tabCZ, "JC_TargetProj"},
    {"LbeBudgetSubj", "预算科目:", "KMID", nullptr, 16, tabCZ, "JC_BudgetKM"},
    {"LbeOrgUnit", "组织机构:", "OrgID", nullptr, 16, tabUV},
};

}  // namespace

TFrmJJXMSet::TFrmJJXMSet()
    : tsAll(pcDetails.AddPage("项目属性(全)", "tsAll")),
      tsGX(pcDetails.AddPage("项目属性(高校)", "tsGX")),
      tsCZ(pcDetails.AddPage("项目属性(财政)", "tsCZ")),
      tsVT(pcDetails.AddPage("项目属性(青岚)", "tsVT")),
      tsUV(pcDetails.AddPage("项目属性(鸿川)", "tsUV")),
      tsPW(pcDetails.AddPage("项目(沧湄署)", "tsPW")),
      tsAux(pcDetails.AddPage("辅助信息", "tsAux")) {
    XMZJAddCaption(tsBase, EdtCode, "项目代码:");
    EdtCode.MaxLength = 50;
    XMZJAddCaption(tsBase, EdtName, "项目名称:");
    EdtName.MaxLength = 60;
    XMZJAddCaption(tsBase, EdtZJM, "助记码:");
    XMZJAddCaption(tsBase, EdtSGNo, "手工编号:");
    XMZJAddCaption(tsBase, EdtMainMan, "项目负责人:");
    XMZJAddCaption(tsBase, K8LE_UnitPerson, "单位负责人:");
    XMZJAddCaption(tsBase, K8LE_CWPerson, "财务负责人:");
    XMZJAddCaption(tsBase, K8LabeledCurrencyEdit_TotalMoney, "总投资额:");
    XMZJAddCaption(tsBase, DpeStartDate, "开工日期:");
    XMZJAddCaption(tsBase, DpeEndDate, "竣工日期:");
    XMZJAddCaption(tsBase, EdtConstrutThing, "主要建设内容:");
    XMZJAddCaption(tsBase, K8LabeledEdit_BuildAddress, "建设地址:");
    XMZJAddCaption(tsBase, EdtXMNo, "立项批复文号:");
    XMZJAddCaption(tsBase, EdtApproveNo, "概算批准文号:");
    XMZJAddCaption(tsBase, K8LabeledEdit_BidNO, "中标编号:");
    XMZJAddCaption(tsBase, K8LabeledCurrencyEdit_BidMoney, "中标金额:");
    XMZJAddCaption(tsBase, EdtMemo, "备注:");
    EdtName.OnChange = [this](TComponent&) { EdtNameChange(); };
    K8CheckBox_BidFlag.OnClick = [this](TComponent&) { K8CheckBox_BidFlagClick(); };
    btnAcsris.OnClick = [this](TComponent&) { Action_AcsrisExecute(); };
    btnMoneyCtrl.OnClick = [this](TComponent&) { Action_MoneyCtrlExecute(); };
    pmSync.AddItem("N1", "将基建项目同步到账务的项目").OnClick = [this](TComponent&) { N1Click(); };
    pmSync.AddItem("N2", "将账务的项目同步到基建项目").OnClick = [this](TComponent&) { N2Click(); };
}

bool TFrmJJXMSet::Flag(const char* name) const { return GetK8Context().GetAppFlag(name); }

TTabSheet& TFrmJJXMSet::EditionTab() const {
    if (Flag(projfund_jobs::AppVer_GXJJXM)) return tsGX;
    if (Flag(projfund_jobs::AppVer_CZJJXM)) return tsCZ;
    if (Flag(projfund_jobs::AppVer_XMZJA)) return tsVT;
    if (Flag(projfund_jobs::AppVer_UVJJXM)) return tsUV;
    if (Flag(projfund_jobs::AppVer_XMZJF)) return tsPW;
    return tsAll;
}

void TFrmJJXMSet::CustomizeFrame() {
    TFrmDetailsComplexBase::CustomizeFrame();
    for (TTabSheet* tab : {&tsBase, &tsAll, &tsGX, &tsCZ, &tsVT, &tsUV, &tsPW, &tsAux}) tab->SetVisible(false);
    const bool cz = Flag(projfund_jobs::AppVer_CZJJXM);
    btnMoneyCtrl.SetVisible(!cz && !Flag(projfund_jobs::AppVer_UVJJXM));
    lblWanYuan1.SetVisible(cz);
    lblWanYuan2.SetVisible(cz);
    const bool pw = Flag(projfund_jobs::AppVer_XMZJF);
    if (!pw) BindColumnSetsDft();
    TTabSheet& tab = EditionTab();
    if (&tab == &tsVT) K8LabeledCurrencyEdit_TotalMoney.SetVisible(false);
    if (&tab == &tsUV) K8LabeledCurrencyEdit_TotalMoney.ReadOnly = true;
    BindEditionTab(tab);
    if (&tab != &tsPW) BindAttributeBoxes(tab);
    pcDetails.SetActivePage(pw ? &tsPW : &tsBase);
    K8CheckBox_BidFlagClick();
}

void TFrmJJXMSet::BindColumnSetsDft() {
    tsBase.SetVisible(true);
    struct Bind {
        TControl* Control;
        int16_t Column;
    };
    const Bind binds[] = {{&EdtCode, 6},          {&EdtName, 8},
                          {&EdtZJM, 10},          {&CkbState, 12},
                          {&EdtSGNo, 33},         {&EdtMainMan, 73},
                          {&K8LE_UnitPerson, 97}, {&K8LE_CWPerson, 98},
                          {&DpeStartDate, 63},    {&DpeEndDate, 64},
                          {&EdtConstrutThing, 58}, {&K8LabeledEdit_BuildAddress, 59},
                          {&EdtXMNo, 65},         {&EdtApproveNo, 66},
                          {&K8CheckBox_BidFlag, 74}, {&K8LabeledEdit_BidNO, 75},
                          {&K8LabeledCurrencyEdit_BidMoney, 76}, {&EdtMemo, 18}};
    for (const Bind& b : binds) BaseDataBindColumnSet(*b.Control, b.Column);
    // The total investment and the review flag, by the names the table keeps them under.
    const TK8CacheItem& row = *CurrentItem();
    if (const int c = row.IndexOfName("TotalMoney"); c >= 0)
        BaseDataBindColumnSet(K8LabeledCurrencyEdit_TotalMoney, TQELPrmtrObjFld(CurrentItem(), c).ColumnID());
    if (const int c = row.IndexOfName("IsAudit"); c >= 0)
        BaseDataBindColumnSet(CkbAudit, TQELPrmtrObjFld(CurrentItem(), c).ColumnID());
}

void TFrmJJXMSet::BindEditionTab(TTabSheet& tab) {
    tab.SetVisible(true);
    tab.SetCaption(&tab == &tsPW ? "项目信息" : "项目属性");
    std::span<const TPlainField> fields;
    if (&tab == &tsAll || &tab == &tsGX) fields = kFieldsAll;
    else if (&tab == &tsVT) fields = kFieldsVT;
    else if (&tab == &tsCZ) fields = kFieldsCZ;
    else if (&tab == &tsUV) fields = kFieldsUV;
    else fields = kFieldsPW;
    for (const TPlainField& f : fields) {
        if (CurrentItem()->IndexOfColumnID(f.Column) < 0) continue;  // a column the table does not keep
        auto& edit = tab.Create<TEdit>(f.Name);
        XMZJAddCaption(tab, edit, f.Caption);
        BaseDataBindColumnSet(edit, f.Column);
        if (f.Column == 8) edit.OnChange = [this, &edit](TComponent&) {
            if (CurrentItem()) CurrentItem()->FieldByColumnID(10).SetAsString(ctlpack::MnemonicOf(edit.Text()));
            if (auto* zjm = dynamic_cast<TEdit*>(tsPW.FindComponent("EdtPWZJM")))
                zjm->SetText(ctlpack::MnemonicOf(edit.Text()));
        };
    }
}

int16_t TFrmJJXMSet::ColumnOf(const char* name) const {
    const auto* column = CurrentItem() ? CurrentItem()->TableLabel().FindColumnLabelByName(name) : nullptr;
    return column ? column->Data().ColumnID : int16_t(-1);
}

void TFrmJJXMSet::BindAttributeBoxes(TTabSheet& tab) {
    const uint8_t bit = &tab == &tsAll ? tabAll : &tab == &tsGX ? tabGX : &tab == &tsCZ ? tabCZ : &tab == &tsVT ? tabVT : tabUV;
    for (const TAttributeBox& b : kAttributeBoxes) {
        if (!(b.Tabs & bit)) continue;
        auto& box = tab.Create<TButtonEdit>(b.Name);
        XMZJAddCaption(tab, box, b.Caption);
        const int16_t column = ColumnOf(b.Column);
        if (column < 0) {
            box.SetVisible(false);  // a reference the table does not keep
            continue;
        }
        if (b.Table && GetK8Context().Database().TableExists(b.Table)) {
            // Kept by row identifier, shown and typed by code with the name
            // beside it, as the other pickers.
            pickers_.push_back({&box, column, b.Table});
            LoadPicker(pickers_.back());
            box.OnChange = [this, &box](TComponent&) { PickerChanged(box); };
            continue;
        }
        const int16_t shown = b.Shown ? ColumnOf(b.Shown) : int16_t(-1);
        if (shown > 0) BaseDataBindColumnSet(box, column, shown, b.Option);
        else BaseDataBindColumnSet(box, column, b.Option);
    }
}

void TFrmJJXMSet::LoadPicker(const TPicker& p) {
    if (!CurrentItem()) return;
    const int32_t id = CurrentItem()->FieldByColumnID(p.Column).AsInteger();
    std::string code, name;
    if (id > 0) {
        auto rs = GetK8Context().Database().Query(fmt::format("select StdCode, StdName from {} where RwID = ?", p.Table),
                                                  {platform::Variant(id)});
        if (!rs->Eof()) {
            code = rs->Fields(0).AsString();
            name = rs->Fields(1).AsString();
        }
    }
    ++pickerLoading_;
    p.Box->SetText(code);
    p.Box->SetCaption(name);
    --pickerLoading_;
}

void TFrmJJXMSet::PickerChanged(TButtonEdit& box) {
    if (pickerLoading_ > 0 || !CurrentItem()) return;
    const auto it = std::find_if(pickers_.begin(), pickers_.end(), [&](const TPicker& p) { return p.Box == &box; });
    if (it == pickers_.end()) return;
    const std::string code = Trim(box.Text());
    int32_t id = 0;
    std::string name;
    if (!code.empty()) {
        auto rs = GetK8Context().Database().Query(
            fmt::format("select RwID, StdName from {} where StdCode = ?", it->Table), {platform::Variant(code)});
        if (!rs->Eof()) {
            id = int32_t(rs->Fields(0).AsInteger());
            name = rs->Fields(1).AsString();
        } else {
            name = "（没有编码为" + code + "的项）";
        }
    }
    CurrentItem()->FieldByColumnID(it->Column).SetAsInteger(id);
    box.SetCaption(name);
    Modified = true;
}

TButtonEdit* TFrmJJXMSet::IndustryBoxOf(const TTabSheet& tab) const {
    return dynamic_cast<TButtonEdit*>(tab.FindComponent("LbeProjWay"));
}

void TFrmJJXMSet::ReloadData() {
    TFrmDetailsComplexBase::ReloadData();
    for (const TPicker& p : pickers_) LoadPicker(p);
    K8CheckBox_BidFlagClick();
}

int TFrmJJXMSet::GetFrameHeight() const { return Flag(projfund_jobs::AppVer_XMZJF) ? 580 : 300; }

void TFrmJJXMSet::EdtNameChange() {
    if (!CurrentItem()) return;
    const std::string mnemonic = ctlpack::MnemonicOf(EdtName.Text());
    CurrentItem()->FieldByColumnID(10).SetAsString(mnemonic);
    EdtZJM.SetText(mnemonic);
}

void TFrmJJXMSet::K8CheckBox_BidFlagClick() {
    const bool bid = K8CheckBox_BidFlag.Checked();
    K8LabeledEdit_BidNO.SetEnabled(bid);
    K8LabeledCurrencyEdit_BidMoney.SetEnabled(bid);
    lblWanYuan2.SetEnabled(bid);
}

bool TFrmJJXMSet::CheckDataValid() {
    TK8CacheItem& row = *CurrentItem();
    TXmZjCtrlItem options(GetK8Context());
    options.Load();
    if (options.Data.IndustryRequired && row.FieldByColumnID(77).AsInteger() < 1) {
        TTabSheet& tab = Flag(projfund_jobs::AppVer_CZJJXM)   ? tsCZ
                         : Flag(projfund_jobs::AppVer_GXJJXM) ? tsGX
                         : Flag(projfund_jobs::AppVer_XMZJA)  ? tsVT
                                                              : tsAll;
        pcDetails.SetActivePage(&tab);
        if (TButtonEdit* box = IndustryBoxOf(tab); box && box->ParentForm()) SetActiveControl(*box->ParentForm(), box);
        RaiseMsgToUI("所属行业不能为空！");
    }
    if (Flag(projfund_jobs::AppVer_UVJJXM) && row.FieldByColumnID(11).AsInteger() < 1) {
        pcDetails.SetActivePage(&tsUV);
        if (auto* box = dynamic_cast<TButtonEdit*>(tsUV.FindComponent("LbeOrgUnit")); box && box->ParentForm())
            SetActiveControl(*box->ParentForm(), box);
        K8MsgHint("组织机构不能为空！");
        return false;
    }
    return true;
}

bool TFrmJJXMSet::SaveData() {
    if (!CurrentItem()) return false;
    auto request = NewRequestFor(PlatformBaseDataServiceID, 0);
    const std::string code = EdtCode.Text();
    auto rs = GetK8Context().OpenRecordSet(
        fmt::format("select count(*) \r\n from jc_Project \r\n where StdCode = {} and rwid not in ({}) ",
                    QuotedStr(code), CurrentItem()->FieldByColumnID(1).AsInteger()));
    if (!rs->Eof() && rs->Fields(0).AsInt64() > 0) {
        K8MsgHint(fmt::format("本级基建项目已存在代码为{}的记录！", code));
        return false;
    }
    return TFrmDetailsFormBase::SaveData(request);
}

void TFrmJJXMSet::Action_AcsrisExecute() {
    const int32_t id = CurrentItem() ? CurrentItem()->FieldByColumnID(1).AsInteger() : 0;
    if (id <= 0) RaiseMsgToUI("请先保存项目基本信息再添加附件!");
    projfund_jobs::TXMZJAcsrisFilter filter;
    filter.Data = {int32_t(projfund_jobs::tbl_JC_Project), "JC_Project", id};
    DoFilterObject(filter, 1);
}

void TFrmJJXMSet::Action_MoneyCtrlExecute() {
    if (!GetK8Context().HasResourceRight(kMoneyCtrlRight)) RaiseMsgToUI("没有当前操作的权限。");
    const int32_t id = CurrentItem() ? CurrentItem()->FieldByColumnID(1).AsInteger() : 0;
    if (id <= 0) RaiseMsgToUI("请先保存项目基本信息再进行金额控制!");
    projfund_jobs::TXMZJMoneyCtrlFilter filter;
    filter.ProjectID = id;
    GetFrameMgr().ShowModalFrame(this, kMoneyCtrlFrame, &filter);
}

void TFrmJJXMSet::N1Click() {
    SynchronizeBaseData(projfund_jobs::tbl_JC_Project, kLedgerProjects, bsmInteractive);
}
void TFrmJJXMSet::N2Click() {
    SynchronizeBaseData(kLedgerProjects, projfund_jobs::tbl_JC_Project, bsmInteractive);
}

// ---- the list

void TFrmSupplyKKXM::InitNewItemBeforeEdit(TQELCacheItemVisitor& row) {
    TFrmAddiSupply::InitNewItemBeforeEdit(row);
    TK8CacheItem* selected = SelectedTreeRow();
    TQELCacheItem* item = row.GetOrgItem();
    if (!selected || !item) return;
    item->Assign(*selected);
    // A new row: saving it must not write over the project it was copied from.
    for (const char* name : {"RwID", "RwVrsn"})
        if (auto* f = row.FindField(name)) f->SetAsInteger(0);
    auto clear = [&row](int16_t column) {
        if (auto* f = row.FindFieldByColumnID(column)) {
            if (f->DataType() == dtString || f->DataType() == dtFixedString) f->SetAsString("");
            else f->SetAsInteger(0);
        }
    };
    for (int16_t column : {8, 10, 18, 33, 58, 59, 73, 97, 98, 65, 66, 75, 112, 113}) clear(column);
    if (auto* f = row.FindFieldByColumnID(74)) f->SetAsBoolean(false);
    if (auto* f = row.FindFieldByColumnID(76)) f->SetAsFloat(0);
    if (auto* f = row.FindField("TotalMoney")) f->SetAsFloat(0);
    const TDateTime login = GetK8Context().GetCurrLoginDate();
    for (int16_t column : {63, 64})
        if (auto* f = row.FindFieldByColumnID(column)) f->SetAsDateTime(login);
    // The attributes, the industry and the organisation, by the names the table keeps them under.
    for (const char* name : {"BuildUnitID", "BuildUnitCode", "BuildUnitName", "ProjTypeID", "ProjPropID", "PlanTypeID",
                             "ProjScaleID", "ProjUseID", "ProjPivotID", "ProjAreaID", "ProjWayID", "OrgID"})
        if (auto* f = row.FindField(name)) clear(f->ColumnID());
}

K8_REGISTER_FRAMES(TFrmJJXMSet, TFrmSupplyKKXM);

namespace {
// The maintenance of the projects opens the module's list.
const bool kProjectListRegistered =
    (RegisterBaseDataListFrame(projfund_jobs::tbl_JC_Project, TFrmSupplyKKXM::K8ClassID), true);
}  // namespace

}  // namespace projfund_client
