/*
 * Builds the project's detail screen for the running edition and prepares new rows in the project
 * list. CustomizeFrame hides every tab, binds the common tab by column number, then creates one
 * edition tab's controls from the constant tables and binds them by column name. Boxes that pick
 * from code tables are kept in pickers_: LoadPicker fills them from the row and PickerChanged
 * writes them back. Saving first checks that the code is unique and settles the owning unit,
 * because the bills' lookups depend on it. The list's class copies the selected project into a new
 * row and empties what belongs to one project alone.
 */
#include "K8_Frame_XMZJ_Project.h"

#include <algorithm>

#include <fmt/format.h>

#include "K8_Const_XMZJ.h"
#include "K8_Frame_XMZJ_MasterData.h"
#include "K8_TBLB_XMZJ.h"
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
#include "platform/screens/bindcheck.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace projfund_client {

using namespace platform;

namespace {

constexpr uint32_t kLedgerProjects = 66048;
constexpr int64_t kMoneyCtrlRight = 0x7030;
// Must equal the class ID that TK8MoneyCtrlFrame declares with K8_CLASS, since the screen is
// opened by this number.
constexpr uint32_t kMoneyCtrlFrame = 0x12590065;
// Column IDs of the project's name and mnemonic. EdtNameChange and the new-row clearing use the
// same numbers 8 and 10 as literals, so they have to change together.
constexpr int16_t prjName = 8;
constexpr int16_t prjMnemonic = 10;

// A plain field of an attribute tab: the control's name, caption, the
// column (by the name the table keeps it under) and the kind of control.
enum TPlainKind : uint8_t { pkEdit, pkAmount, pkCheck, pkUnbound };
// One row stands for one control. A null Column means the value is shown on the form but has no
// place in the project row.
struct TPlainField {
    const char* Name;
    const char* Caption;
    const char* Column;
    TPlainKind Kind = pkEdit;
};
// Serves both the tsAll and the tsGX tab.
constexpr TPlainField kFieldsAll[] = {
    {"EdtFloor", "层数:", "FloorCount"},          {"EdtStruct", "结构形式:", "StructType"},
    {"EdtDesign", "设计单位名称:", "DesignUnit"},  {"EdtCstUnit", "施工单位名称:", "CstUnit"},
    {"EdtJLUnit", "监理单位:", "JLUnit"},          {"EdtPactArea", "合同面积:", "PactArea", pkAmount},
    {"EdtActStart", "实际开工日期:", "ActStartDate"}};
// The same PactArea column as in the list above, under another caption.
constexpr TPlainField kFieldsVT[] = {{"EdtFloor", "层数:", "FloorCount"},
                                     {"EdtCstUnit", "施工单位名称:", "CstUnit"},
                                     {"EdtPactArea", "建筑面积:", "PactArea", pkAmount}};
constexpr TPlainField kFieldsCZ[] = {{"EdtPhone", "联系电话:", "Phone"}};
constexpr TPlainField kFieldsUV[] = {{"EdtGovBuy", "是否政府采购:", "IsGovBuy"},
                                     {"EdtFinished", "项目是否完结:", "IsFinished"},
                                     {"EdtDaoZhang", "到帐", "DaoZhangFlag"},
                                     {"EdtBudget", "预算数:", "BudgetMoney", pkAmount}};
// This tab replaces the common one, so it carries the code, name, mnemonic and state itself.
// EdtPWZJM, CkbPWBidFlag, EdtPWBidNO and EdtPWBidMoney are also looked up by these names in
// BindEditionTab; renaming one here silently ends its behaviour there.
constexpr TPlainField kFieldsPW[] = {
    {"EdtPWCode", "项目代码:", "StdCode"},
    {"EdtPWName", "项目名称:", "StdName"},
    {"EdtPWZJM", "助记码:", "ShrtName"},
    {"CkbPWState", "启用", "StartFlag", pkCheck},
    {"CkbPWAudit", "参与", "IsAudit", pkCheck},
    {"EdtPWSGNo", "手工编号:", "SGCode"},
    {"EdtPWAddress", "建设地址:", "BuildAddress"},
    {"EdtPWThing", "建设主要内容:", "BuildCtnt"},
    {"EdtPWDesign", "主要设计单位:", "DesignUnit"},
    {"EdtPWCstUnit", "主要施工企业:", "CstUnit"},
    {"EdtPWXMNo", "立项批准文号:", "CfrmMark"},
    {"EdtPWApprove", "初步设计批准文号:", "BDETMTMark"},
    {"CkbPWBidFlag", "是否招标", "BidFlag", pkCheck},
    {"EdtPWBidNO", "中标编号:", "BidNO"},
    {"EdtPWBidMoney", "中标金额:", "BidMoney", pkAmount},
    {"EdtPWZDArea", "实际征地面积:", "ZDArea", pkAmount},
    {"EdtPWZDMoney", "实际征地费用:", "ZDMoney", pkAmount},
    {"EdtPWFloorArea", "一层占地面积:", "FloorArea", pkAmount},
    {"EdtPWHeight", "建筑高度:", "BuildHeight", pkAmount},
    {"EdtPWFloor", "层数:", "FloorCount"},
    {"EdtPWFloorHeight", "层高:", "FloorHeight", pkAmount},
    {"EdtPWStart", "开工日期:", "StartDate"},
    {"EdtPWEnd", "竣工日期:", "EndDate"},
    {"EdtPWJLUnit", "监理单位:", "JLUnit"},
    {"EdtPWPriceAudit", "审价机构:", "PriceAuditOrg"},
    {"EdtPWLegalPerson", "法定代表人:", "LegalPerson"},
    {"EdtPWMainMan", "项目负责人:", "JurdclPerson"},
    {"EdtPWUnitPerson", "单位负责人:", "UnitPerson"},
    {"EdtPWCWPerson", "财务负责人:", "CWPerson"},
    {"EdtPWCheckDate", "验收日期:", "CheckDate"},
    {"EdtPWCheckResult", "验收情况:", "CheckResult"},
    {"EdtPWTotalMoney", "总投资额:", "TotalMoney", pkAmount},
    {"EdtPWMemo", "备注:", "Remark"},
    // Further amounts of the form, not kept with the project.
    {"EdtPWKWScale", "库务用房批准建设规模:", nullptr, pkUnbound},
    {"EdtPWKFScale", "库房批准建设规模:", nullptr, pkUnbound},
    {"EdtPWZDMu", "可用征地亩数:", nullptr, pkUnbound},
    {"EdtPWZDTotal", "可用地投资总额:", nullptr, pkUnbound},
    {"EdtPWDZDMu", "待征地亩数:", nullptr, pkUnbound},
    {"EdtPWDZDTotal", "待征地投资总额:", nullptr, pkUnbound}};

// A base-data box of the attribute tabs: caption, the column it keeps
// (by the name the table keeps it under), the column shown, the option and
// the tabs that carry it.
enum : uint8_t { tabAll = 1, tabGX = 2, tabCZ = 4, tabVT = 8, tabUV = 16, tabFive = 31, tabFour = 15, tabThree = 7 };
// Tabs is a set of bits, one for each tab: tabFour is 1+2+4+8, that is every tab of the set except
// tsUV, and tabThree is 1+2+4, which also leaves out tsVT.
struct TAttributeBox {
    const char* Name;
    const char* Caption;
    const char* Column;  // the row identifier kept
    uint32_t Option;
    uint8_t Tabs;
    const char* Table;   // the code table picked from
    // The code and name kept beside the identifier (nullptr when not kept).
    const char* CodeColumn = nullptr;
    const char* NameColumn = nullptr;
};
// Only LbeBuildUnit keeps a code and name in the project beside the identifier; the other boxes
// depend wholly on the code table for what they show.
constexpr TAttributeBox kAttributeBoxes[] = {
    {"LbeBuildUnit", "建设单位:", "BuildUnitID", 0, tabFour, "JC_BuildUnit", "BuildUnitCode", "BuildUnitName"},
    {"LbeProjType", "项目类型:", "ProjTypeID", 16, tabFive, "JC_ProjectType"},
    {"LbeProjProp", "项目性质:", "ProjPropID", 16, tabFive, "JC_ProjectProp"},
    {"LbePlanType", "计划类别:", "PlanTypeID", 16, tabThree, "JC_PlanType"},
    {"LbeProjScale", "项目规模:", "ProjScaleID", 16, tabFive, "JC_ProjectScale"},
    {"LbeProjUse", "项目用途:", "ProjUseID", 16, tabFive, "JC_ProjectUse"},
    {"LbeProjPivot", "重点项目标识:", "ProjPivotID", 0, tabFive, "JC_ProjectPivot"},
    {"LbeProjArea", "跨区项目标识:", "ProjAreaID", 16, tabFour, "JC_ProjSpanArea"},
    {"LbeMngRelat", "隶属关系:", "MngRelatID", 0, tabFour, "JC_MngRelat"},
    {"LbeBuildStat", "建设状态:", "BuildStatID", 16, tabFour, "JC_BuildState"},
    // The project's account among the ledger's accounts.
    {"LbeAccount", "项目账户:", "AccountID", 16, tabFour, "JC_KM"},
    {"LbeProjWay", "所属行业:", "ProjWayID", 16, tabFour, "JC_ProjWay"},
    {"LbeBuildArea", "建设地市:", "BuildAreaID", 0, tabThree, "JC_BuildArea"},
    {"LbeCfmUnit", "批准单位:", "CfmUnitID", 0, tabFour, "JC_ConfirmUnit"},
    {"LbeWLUnit", "乙方单位:", "WLUnitID", 0, tabFour, "JC_WLUnit"},
    {"LbeTargetProj", "指标项目:", "TargetProjID", 16, tabCZ, "JC_TargetProj"},
    {"LbeBudgetSubj", "预算科目:", "KMID", 16, tabCZ, "JC_BudgetKM"},
    {"LbeOrgUnit", "组织机构:", "OrgID", 16, tabUV, "Sys_OrgUnit"},
};

}  // namespace

// All edition tabs are created whatever the edition is, and CustomizeFrame later decides which are
// seen. Their attribute controls do not exist yet at this point; BindEditionTab and
// BindAttributeBoxes create them.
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

// The first flag that is set wins, so the order of the tests matters if more than one is on.
// Without any of them the general tab is used.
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
    // Everything starts hidden, and BindColumnSetsDft and BindEditionTab then show just the tab
    // they bind.
    for (TTabSheet* tab : {&tsBase, &tsAll, &tsGX, &tsCZ, &tsVT, &tsUV, &tsPW, &tsAux}) tab->SetVisible(false);
    const bool cz = Flag(projfund_jobs::AppVer_CZJJXM);
    btnMoneyCtrl.SetVisible(!cz && !Flag(projfund_jobs::AppVer_UVJJXM));
    lblWanYuan1.SetVisible(cz);
    lblWanYuan2.SetVisible(cz);
    const bool pw = Flag(projfund_jobs::AppVer_XMZJF);
    if (!pw) BindColumnSetsDft();
    TTabSheet& tab = EditionTab();
    // These two act on the common tab: with tsVT the total investment is not shown, with tsUV it
    // is shown but cannot be typed.
    if (&tab == &tsVT) K8LabeledCurrencyEdit_TotalMoney.SetVisible(false);
    if (&tab == &tsUV) K8LabeledCurrencyEdit_TotalMoney.ReadOnly = true;
    BindEditionTab(tab);
    // tsPW has no bit in the attribute table, and BindAttributeBoxes would take it for tsUV, so it
    // must not be passed on.
    if (&tab != &tsPW) BindAttributeBoxes(tab);
    pcDetails.SetActivePage(pw ? &tsPW : &tsBase);
    // Runs after binding, so that the bid number and amount start enabled or disabled according to
    // the bid flag.
    K8CheckBox_BidFlagClick();
}

void TFrmJJXMSet::BindColumnSetsDft() {
    tsBase.SetVisible(true);
    struct Bind {
        TControl* Control;
        int16_t Column;
    };
    // Column IDs of the project table for the common tab. These are fixed numbers, unlike the
    // attribute tabs, which look their columns up by name.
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
    // IndexOfName gives a position in the row, while binding needs the column ID, so the field at
    // that position is asked for it. A table without the column leaves the control unbound.
    if (const int c = row.IndexOfName("TotalMoney"); c >= 0)
        BaseDataBindColumnSet(K8LabeledCurrencyEdit_TotalMoney, TQELPrmtrObjFld(CurrentItem(), c).ColumnID());
    if (const int c = row.IndexOfName("IsAudit"); c >= 0)
        BaseDataBindColumnSet(CkbAudit, TQELPrmtrObjFld(CurrentItem(), c).ColumnID());
}

// Creates, captions and binds the controls of one tab, in the order of its field list. It must run
// once per screen, since each call creates the controls anew.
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
        TControl* control = nullptr;
        switch (f.Kind) {
            case pkCheck: control = &tab.Create<TCheckBox>(f.Name, f.Caption); break;
            case pkAmount:
            // Unbound fields are amounts too; they differ only in having no column to bind
            // afterwards.
            case pkUnbound: {
                auto& amount = tab.Create<TAmountEdit>(f.Name, 2);
                XMZJAddCaption(tab, amount, f.Caption);
                control = &amount;
                break;
            }
            default: {
                auto& edit = tab.Create<TEdit>(f.Name);
                XMZJAddCaption(tab, edit, f.Caption);
                control = &edit;
            }
        }
        if (!f.Column) continue;  // on the form only
        const int16_t column = ColumnOf(f.Column);
        // A column the table lacks is reported and its control hidden, so one missing column does
        // not stop the rest of the tab.
        if (column < 0) {
            ReportMissingColumn(*control, CurrentItem()->TableLabel(), f.Column);
            control->SetVisible(false);
            continue;
        }
        BaseDataBindColumnSet(*control, column);
        // Only the tsPW list contains the name column; the common tab has EdtNameChange for the
        // same purpose.
        if (column == prjName)
            if (auto* edit = dynamic_cast<TEdit*>(control))
                edit->OnChange = [this, edit](TComponent&) {
                    // The mnemonic goes into the row and into its box. The box is looked up at
                    // each change because it comes after the name in the list and does not exist
                    // yet when this handler is set.
                    const std::string mnemonic = ctlpack::MnemonicOf(edit->Text());
                    if (CurrentItem()) CurrentItem()->FieldByColumnID(prjMnemonic).SetAsString(mnemonic);
                    if (auto* zjm = dynamic_cast<TEdit*>(tsPW.FindComponent("EdtPWZJM"))) zjm->SetText(mnemonic);
                    Modified = true;
                };
    }
    if (&tab == &tsPW) {
        // The bid number and amount of the tab follow its own bid box.
        auto* bid = dynamic_cast<TCheckBox*>(tsPW.FindComponent("CkbPWBidFlag"));
        if (bid) {
            // Looks the two controls up by name on each call and skips one that is not found.
            const auto follow = [this, bid] {
                for (const char* name : {"EdtPWBidNO", "EdtPWBidMoney"})
                    if (auto* c = dynamic_cast<TControl*>(tsPW.FindComponent(name))) c->SetEnabled(bid->Checked());
            };
            bid->OnClick = [this, follow](TComponent&) {
                follow();
                Modified = true;
            };
            // Sets the first state without touching Modified, which the click handler sets;
            // opening a project is no edit.
            follow();
        }
    }
    // The budget box is created and bound like the others but kept out of sight.
    if (&tab == &tsUV)
        if (auto* budget = dynamic_cast<TControl*>(tsUV.FindComponent("EdtBudget"))) budget->SetVisible(false);
}

// Gives -1 both when no row is loaded and when the table has no such column. Callers test for a
// negative result before binding.
int16_t TFrmJJXMSet::ColumnOf(const char* name) const {
    const auto* column = CurrentItem() ? CurrentItem()->TableLabel().FindColumnLabelByName(name) : nullptr;
    return column ? column->Data().ColumnID : int16_t(-1);
}

void TFrmJJXMSet::BindAttributeBoxes(TTabSheet& tab) {
    // Turns the tab into its bit of the Tabs mask. The last alternative is tabUV, whatever the
    // tab, so callers may pass only the five attribute tabs.
    const uint8_t bit = &tab == &tsAll ? tabAll : &tab == &tsGX ? tabGX : &tab == &tsCZ ? tabCZ : &tab == &tsVT ? tabVT : tabUV;
    for (const TAttributeBox& b : kAttributeBoxes) {
        // For example, LbeTargetProj carries tabCZ (4) alone: on tsCZ 4 & 4 is not zero and the
        // box is made, on tsAll 4 & 1 is 0 and it is skipped.
        if (!(b.Tabs & bit)) continue;
        auto& box = tab.Create<TButtonEdit>(b.Name);
        XMZJAddCaption(tab, box, b.Caption);
        const int16_t column = ColumnOf(b.Column);
        if (column < 0) {
            ReportMissingColumn(box, CurrentItem()->TableLabel(), b.Column);
            box.SetVisible(false);
            continue;
        }
        // Kept by row identifier, shown and typed by code with the name
        // beside it.
        pickers_.push_back({&box, column, b.Table, b.CodeColumn ? ColumnOf(b.CodeColumn) : int16_t(-1),
                            b.NameColumn ? ColumnOf(b.NameColumn) : int16_t(-1)});
        LoadPicker(pickers_.back());
        // Set after the first load, so that filling the box is not taken for typing. Later loads
        // are kept apart by pickerLoading_.
        box.OnChange = [this, &box](TComponent&) { PickerChanged(box); };
    }
}

// The code and name of a row of the picker's table (empty when none).
bool TFrmJJXMSet::LookUp(const TPicker& p, const char* where, const Variant& key, int32_t& id, std::string& code,
                         std::string& name) const {
    auto& db = GetK8Context().Database();
    // A code table the database does not have counts as no match, so the box still works with
    // whatever the project itself keeps.
    if (!db.TableExists(p.Table)) return false;
    // The table and column names come from constants in this code and are put into the text; the
    // key, which may be typed by the user, goes in as a parameter.
    auto rs = db.Query(fmt::format("select RwID, StdCode, StdName from {} where {} = ?", p.Table, where), {key});
    // The output arguments are left as they were when nothing is found, so callers set them
    // beforehand.
    if (rs->Eof()) return false;
    id = int32_t(rs->Fields(0).AsInteger());
    code = rs->Fields(1).AsString();
    name = rs->Fields(2).AsString();
    return true;
}

// Shows the row's stored identifier as code and name. An identifier of 0 or less leaves the box
// blank.
void TFrmJJXMSet::LoadPicker(const TPicker& p) {
    if (!CurrentItem()) return;
    const int32_t id = CurrentItem()->FieldByColumnID(p.Column).AsInteger();
    int32_t found = 0;
    std::string code, name;
    // The lookup runs only for a real identifier, and the fallback only when it fails and the
    // project keeps a code. If a project has BuildUnitID 12 and that unit is gone, the box shows
    // the project's own BuildUnitCode and BuildUnitName.
    if (id > 0 && !LookUp(p, "RwID", Variant(id), found, code, name) && p.CodeColumn > 0) {
        // A row the table no longer has: what the project kept of it.
        code = CurrentItem()->FieldByColumnID(p.CodeColumn).AsString();
        if (p.NameColumn > 0) name = CurrentItem()->FieldByColumnID(p.NameColumn).AsString();
    }
    // Makes PickerChanged ignore the change event of SetText. Otherwise loading a vanished row
    // would look its code up again, find nothing and overwrite the stored identifier with 0.
    ++pickerLoading_;
    p.Box->SetText(code);
    p.Box->SetCaption(name);
    --pickerLoading_;
}

// Takes the code typed in a box, finds its row and stores the identifier, with code and name where
// the project keeps them.
void TFrmJJXMSet::PickerChanged(TButtonEdit& box) {
    if (pickerLoading_ > 0 || !CurrentItem()) return;
    const auto it = std::find_if(pickers_.begin(), pickers_.end(), [&](const TPicker& p) { return p.Box == &box; });
    if (it == pickers_.end()) return;
    const std::string typed = Trim(box.Text());
    int32_t id = 0;
    std::string code, name;
    // An empty box skips the lookup and so clears the choice: identifier 0, empty code and name.
    // An unknown code is stored the same way, and only the caption beside the box tells the user
    // that no such entry exists.
    if (!typed.empty() && !LookUp(*it, "StdCode", Variant(typed), id, code, name)) {
        code.clear();
        name = "（没有编码为" + typed + "的项）";
    }
    TK8CacheItem& row = *CurrentItem();
    row.FieldByColumnID(it->Column).SetAsInteger(id);
    if (it->CodeColumn > 0) row.FieldByColumnID(it->CodeColumn).SetAsString(code);
    // The name is stored only with a real identifier, since at this point it may hold the message
    // for the user.
    if (it->NameColumn > 0) row.FieldByColumnID(it->NameColumn).SetAsString(id > 0 ? name : std::string());
    box.SetCaption(name);
    Modified = true;
}

// Null when the tab has no industry box, which depends on the Tabs mask in the attribute table.
TButtonEdit* TFrmJJXMSet::IndustryBoxOf(const TTabSheet& tab) const {
    return dynamic_cast<TButtonEdit*>(tab.FindComponent("LbeProjWay"));
}

// The platform reloads the row first; the pickers are not bound through the platform and have to
// be refilled from it afterwards.
void TFrmJJXMSet::ReloadData() {
    TFrmDetailsComplexBase::ReloadData();
    for (const TPicker& p : pickers_) LoadPicker(p);
    K8CheckBox_BidFlagClick();
}

int TFrmJJXMSet::GetFrameHeight() const { return Flag(projfund_jobs::AppVer_XMZJF) ? 580 : 300; }

// Writes the mnemonic to the row directly as well as to its box, so the stored value does not
// depend on the box passing it on.
void TFrmJJXMSet::EdtNameChange() {
    if (!CurrentItem()) return;
    const std::string mnemonic = ctlpack::MnemonicOf(EdtName.Text());
    CurrentItem()->FieldByColumnID(10).SetAsString(mnemonic);
    EdtZJM.SetText(mnemonic);
}

// Only enables or disables the controls; a number or amount already entered stays when the flag is
// taken off.
void TFrmJJXMSet::K8CheckBox_BidFlagClick() {
    const bool bid = K8CheckBox_BidFlag.Checked();
    K8LabeledEdit_BidNO.SetEnabled(bid);
    K8LabeledCurrencyEdit_BidMoney.SetEnabled(bid);
    lblWanYuan2.SetEnabled(bid);
}

bool TFrmJJXMSet::CheckDataValid() {
    TK8CacheItem& row = *CurrentItem();
    // The options are loaded again at each check, so a changed setting applies to the next save
    // without reopening the screen.
    TXmZjCtrlItem options(GetK8Context());
    options.Load();
    // Column 77 is tested as an identifier: anything below 1 means that no industry was chosen.
    if (options.Data.IndustryRequired && row.FieldByColumnID(77).AsInteger() < 1) {
        TTabSheet& tab = Flag(projfund_jobs::AppVer_CZJJXM)   ? tsCZ
                         : Flag(projfund_jobs::AppVer_GXJJXM) ? tsGX
                         : Flag(projfund_jobs::AppVer_XMZJA)  ? tsVT
                                                              : tsAll;
        pcDetails.SetActivePage(&tab);
        if (TButtonEdit* box = IndustryBoxOf(tab); box && box->ParentForm()) SetActiveControl(*box->ParentForm(), box);
        RaiseMsgToUI("所属行业不能为空！");
    }
    // The unit is compulsory in this edition alone. Elsewhere an empty one is allowed here, and
    // KeepOwningUnit fills in the login unit on saving.
    if (Flag(projfund_jobs::AppVer_UVJJXM) && row.FieldByColumnID(11).AsInteger() < 1) {
        pcDetails.SetActivePage(&tsUV);
        if (auto* box = dynamic_cast<TButtonEdit*>(tsUV.FindComponent("LbeOrgUnit")); box && box->ParentForm())
            SetActiveControl(*box->ParentForm(), box);
        K8MsgHint("组织机构不能为空！");
        return false;
    }
    return true;
}

// Refuses a code that another project has. The row's own identifier (column 1) is left out of the
// count, so saving project 7 again under its unchanged code finds 0, while the same code on
// project 9 gives 1 and stops the save.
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
    // Has to come before the save, because it changes the row that is about to be sent.
    KeepOwningUnit(*CurrentItem());
    return TFrmDetailsFormBase::SaveData(request);
}

// A project belongs to a unit. Without one chosen the login unit owns it, and
// its unit code begins with the owning unit's code: the bills' project
// lookups offer a unit exactly the projects whose unit code begins with its
// own, so a project without one could never be picked on a bill.
void TFrmJJXMSet::KeepOwningUnit(TK8CacheItem& row) {
    // A table without the organisation column is left untouched.
    TQELPrmtrObjFld org = row.FindFieldByColumnID(projfund_jobs::prj_OrgID);
    if (!org.Item()) return;
    if (org.IsNull() || org.AsInteger() < 1) {
        const int32_t login = GetK8Context().GetOrgRwID();
        // Without a login unit there is nobody to assign, and the project stays without an owner.
        if (login < 1) return;
        org.SetAsInteger(login);
    }
    // Looked up by column 1, the row identifier, whether the unit was chosen on the screen or just
    // taken from the login.
    TK8CacheItem* unit = GetK8Context().LookUpBaseData(tbl_OrgUnit, 1, Variant(org.AsInteger()));
    TQELPrmtrObjFld unitCode = row.FindFieldByColumnID(projfund_jobs::prj_UnitCode);
    if (!unit || !unitCode.Item()) return;
    const std::string owner = Trim(unit->FieldByName("StdCode").AsString());
    const std::string current = unitCode.IsNull() ? std::string() : Trim(unitCode.AsString());
    // rfind with position 0 tests for a prefix. With owner code 0102, a unit code 010203 is kept
    // because it lies below the owner, while 02 or an empty code is replaced by 0102.
    if (owner.empty() || current.rfind(owner, 0) == 0) return;
    unitCode.SetAsString(owner);
}

void TFrmJJXMSet::Action_AcsrisExecute() {
    const int32_t id = CurrentItem() ? CurrentItem()->FieldByColumnID(1).AsInteger() : 0;
    // Attachments are tied to the project by its row identifier, which a project not yet saved
    // does not have. The code below relies on this call not returning.
    if (id <= 0) RaiseMsgToUI("请先保存项目基本信息再添加附件!");
    projfund_jobs::TXMZJAcsrisFilter filter;
    filter.Data = {int32_t(projfund_jobs::tbl_JC_Project), "JC_Project", id};
    DoFilterObject(filter, 1);
}

// The right is checked before the project, so a user without it gets that message even on an
// unsaved project.
void TFrmJJXMSet::Action_MoneyCtrlExecute() {
    if (!GetK8Context().HasResourceRight(kMoneyCtrlRight)) RaiseMsgToUI("没有当前操作的权限。");
    const int32_t id = CurrentItem() ? CurrentItem()->FieldByColumnID(1).AsInteger() : 0;
    if (id <= 0) RaiseMsgToUI("请先保存项目基本信息再进行金额控制!");
    // A local object is enough because the screen is modal: the settings screen keeps a pointer to
    // it and is done with it when ShowModalFrame returns.
    projfund_jobs::TXMZJMoneyCtrlFilter filter;
    filter.ProjectID = id;
    GetFrameMgr().ShowModalFrame(this, kMoneyCtrlFrame, &filter);
}

// The source table comes first and the target second; N2Click passes the same two tables the other
// way round.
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
    // With no row selected in the tree, or no item behind the visitor, the new row stays as the
    // platform prepared it.
    if (!selected || !item) return;
    // Copies the whole selected project, so whatever is not reset below carries over. That
    // includes the code (column 6), which SaveData refuses as long as another project still has
    // it.
    item->Assign(*selected);
    // A new row: saving it must not write over the project it was copied from.
    for (const char* name : {"RwID", "RwVrsn"})
        if (auto* f = row.FindField(name)) f->SetAsInteger(0);
    // Empties a column according to its type, so one list can mix texts and identifiers. A column
    // the table lacks is skipped.
    auto clear = [&row](int16_t column) {
        if (auto* f = row.FindFieldByColumnID(column)) {
            if (f->DataType() == dtString || f->DataType() == dtFixedString) f->SetAsString("");
            else f->SetAsInteger(0);
        }
    };
    // Texts that describe one project: among them name, mnemonic, remarks, persons, addresses and
    // approval numbers.
    for (int16_t column : {8, 10, 18, 33, 58, 59, 73, 97, 98, 65, 66, 75, 112, 113}) clear(column);
    // The bid flag and the amounts get setters of their own type, as clear would write them as
    // integers.
    if (auto* f = row.FindFieldByColumnID(74)) f->SetAsBoolean(false);
    if (auto* f = row.FindFieldByColumnID(76)) f->SetAsFloat(0);
    if (auto* f = row.FindField("TotalMoney")) f->SetAsFloat(0);
    // Start and end date both begin at the login date instead of those of the copied project.
    const TDateTime login = GetK8Context().GetCurrLoginDate();
    for (int16_t column : {63, 64})
        if (auto* f = row.FindFieldByColumnID(column)) f->SetAsDateTime(login);
    // The attributes, the industry and the organisation, by the names the table keeps them under.
    for (const char* name : {"BuildUnitID", "BuildUnitCode", "BuildUnitName", "ProjTypeID", "ProjPropID", "PlanTypeID",
                             "ProjScaleID", "ProjUseID", "ProjPivotID", "ProjAreaID", "ProjWayID", "OrgID"})
        if (auto* f = row.FindField(name)) clear(f->ColumnID());
}

// Makes both classes known to the platform; the initialiser below then names the list's class ID
// as the screen for the project table.
K8_REGISTER_FRAMES(TFrmJJXMSet, TFrmSupplyKKXM);

namespace {
// The maintenance of the projects opens the module's list.
const bool kProjectListRegistered =
    (RegisterBaseDataListFrame(projfund_jobs::tbl_JC_Project, TFrmSupplyKKXM::K8ClassID), true);
}  // namespace

}  // namespace projfund_client
