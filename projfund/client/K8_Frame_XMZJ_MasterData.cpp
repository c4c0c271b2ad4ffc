/*
 * Runs the detail screens for contractors, budget-target projects and money sources on a shared
 * base. A derived constructor builds captions and menus, then CustomizeFrame calls the screen's
 * BindColumns to tie controls to columns of the current row. Boxes that pick from a code table are
 * handled by the base itself: it remembers them in pickers_, fills them on load and reload, and
 * writes ID, code and name back on a change. Some menu items copy rows between master tables
 * through the platform's synchronisation.
 */
#include "K8_Frame_XMZJ_MasterData.h"

#include "K8_Frame_XMZJ_Project.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "platform/screens/bindcheck.h"
#include "platform/core/errors.h"
#include "platform/ctlpack/pinyin.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/basedatasync.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace projfund_client {

using namespace platform;

namespace {

// EdtNameChange writes the mnemonic to this column by number, whatever the table calls it.
constexpr int16_t kMnemonicColumn = 10;

// The target project's "项目属性": the attribute boxes (code table and the
// prefix of the row's ID/Code/Name columns) and the plain fields.
struct TTargetPropBox {
    const char* Name;
    const char* Caption;
    const char* Table;
    // BindPicker appends the suffixes: "ProjType" stands for the columns ProjTypeID, ProjTypeCode
    // and ProjTypeName.
    const char* Prefix;
};
constexpr TTargetPropBox kTargetPropBoxes[] = {
    {"LbeBudgetKM", "预算科目:", "JC_BudgetKM", "KM"},        {"lbeBuildUnit", "建设单位:", "JC_BuildUnit", "BuildUnit"},
    {"lbeXMType", "项目类型:", "JC_ProjectType", "ProjType"}, {"lbeXMProp", "项目性质:", "JC_ProjectProp", "ProjProp"},
    {"lbePlanType", "计划类别:", "JC_PlanType", "PlanType"},  {"lbeXMSize", "项目规模:", "JC_ProjectScale", "ProjScale"},
    {"lbeXMUsage", "项目用途:", "JC_ProjectUse", "ProjUse"},  {"lbeMainXMFlag", "重点项目标识:", "JC_ProjectPivot", "ProjPivot"},
};
struct TTargetPropField {
    const char* Name;
    const char* Caption;
    const char* Column;
    char Kind;  // 'm' amount, else text (dates as the project screen takes them)
};
constexpr TTargetPropField kTargetPropFields[] = {
    {"DpeStartDate", "开工日期:", "StartDate", 'd'},        {"DpeEndDate", "竣工日期:", "EndDate", 'd'},
    {"EdtConstrutThing", "主要建设内容:", "BuildCtnt", 't'}, {"EdtBuildAddress", "建设地址:", "BuildAddress", 't'},
    {"EdtXMNo", "立项批复文号:", "CfrmMark", 't'},           {"EdtApproveNo", "概算批准文号:", "BDETMTMark", 't'},
    {"EdtMainMan", "项目负责人:", "JurdclPerson", 't'},      {"EdtUnitPerson", "单位负责人:", "UnitPerson", 't'},
    {"EdtCWPerson", "财务负责人:", "CWPerson", 't'},         {"EdtConstructUnit", "施工单位:", "CstUnit", 't'},
    {"LceTotalMoney", "总投资额:", "TotalMoney", 'm'},
};
// Without this resource right the whole property page is hidden.
constexpr int64_t kTargetPropertyRight = 0x7033;

// Shows page and puts the focus on control (when the screen is in a window).
void FocusOn(TPageControl& pages, TTabSheet& page, TControl& control) {
    // The page is switched first, so that the control is on the visible page when it gets the
    // focus.
    pages.SetActivePage(&page);
    if (TForm* form = control.ParentForm()) SetActiveControl(*form, &control);
}

}  // namespace

// ---- shared

void XMZJAddCaption(TControl& parent, TControl& control, const std::string& caption) {
    // The label's name is derived from the control's, so the control must already have its name,
    // and one that is unique within parent.
    parent.Create<TLabel>("Lbl" + control.Name, caption);
    control.Hint = caption;
}

// Maps a master table to the class identifier of its detail screen; 0 means the table has none
// here.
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
    // The mnemonic is worked out from the name in EdtNameChange, so it is not typed.
    EdtZJM.ReadOnly = true;
}

void TFrmXMZJMasterDataSet::CustomizeFrame() {
    TFrmDetailsComplexBase::CustomizeFrame();
    // Binding looks columns up through the current row, so it has to follow the base class's
    // set-up.
    BindColumns();
    pcDetails.SetActivePage(&tsBase);
}

// Gives -1 both when there is no current row and when its table lacks the column; callers test for
// a negative result.
int16_t TFrmXMZJMasterDataSet::ColumnOf(const char* name) const {
    if (!CurrentItem()) return -1;
    const auto* column = CurrentItem()->TableLabel().FindColumnLabelByName(name);
    return column ? column->Data().ColumnID : int16_t(-1);
}

// Binds a control by column name, so that a table without the column still opens: the control is
// hidden, and the gap is reported if there is a row to judge by. When shown names an existing
// column, the control is bound to both columns.
void TFrmXMZJMasterDataSet::BindByName(TControl& control, const char* column, const char* shown, uint32_t option) {
    const int16_t id = ColumnOf(column);
    if (id < 0) {
        if (CurrentItem()) ReportMissingColumn(control, CurrentItem()->TableLabel(), column);
        control.SetVisible(false);
        return;
    }
    const int16_t shownID = shown ? ColumnOf(shown) : int16_t(-1);
    if (shownID > 0) BaseDataBindColumnSet(control, id, shownID, option);
    else BaseDataBindColumnSet(control, id, option);
}

void TFrmXMZJMasterDataSet::BindPicker(TButtonEdit& box, const char* table, const char* prefix, uint32_t option) {
    const std::string id = std::string(prefix) + "ID", code = std::string(prefix) + "Code",
                      name = std::string(prefix) + "Name";
    // With no ID column, or no such code table in the database, the box falls back to a plain
    // binding of the code and name columns and does not enter pickers_.
    if (ColumnOf(id.c_str()) < 0 || !GetK8Context().Database().TableExists(table)) {
        BindByName(box, code.c_str(), name.c_str(), option);
        return;
    }
    pickers_.push_back({&box, table, id, code, name});
    LoadPicker(pickers_.back());
    // The handler is attached after the first load, so that filling the box does not count as a
    // user's change.
    box.OnChange = [this, &box](TComponent&) { PickerChanged(box); };
}

// Shows the code and name for the row's ID. The code table wins over the copies kept in the row,
// so a renamed entry appears under its new name. The copies are used when the ID is not positive
// or its entry is gone.
void TFrmXMZJMasterDataSet::LoadPicker(const TCodePicker& p) {
    TK8CacheItem* row = CurrentItem();
    if (!row) return;
    const auto text = [&](const std::string& column) {
        // The code and name columns are optional; a missing one reads as empty text.
        return row->IndexOfName(column) >= 0 ? row->FieldByName(column).AsString() : std::string();
    };
    std::string code = text(p.Code), name = text(p.Name);
    if (const int32_t id = row->FieldByName(p.ID).AsInteger(); id > 0) {
        auto rs = GetK8Context().Database().Query(fmt::format("select StdCode, StdName from {} where RwID = ?", p.Table),
                                                  {Variant(id)});
        if (!rs->Eof()) {
            code = rs->Fields(0).AsString();
            name = rs->Fields(1).AsString();
        }
    }
    // While this counter is above zero PickerChanged returns at once, so setting the text cannot
    // write back to the row.
    ++pickerLoading_;
    p.Box->SetText(code);
    p.Box->SetCaption(name);
    --pickerLoading_;
}

// Looks the typed code up and stores the result in the row. An unknown code stores ID 0 with an
// empty code and name, while the box keeps the typed text and its caption says that no such entry
// exists. An empty box clears the three values the same way, without the notice.
void TFrmXMZJMasterDataSet::PickerChanged(TButtonEdit& box) {
    TK8CacheItem* row = CurrentItem();
    if (pickerLoading_ > 0 || !row) return;
    const auto it = std::find_if(pickers_.begin(), pickers_.end(), [&](const TCodePicker& p) { return p.Box == &box; });
    if (it == pickers_.end()) return;
    const std::string code = Trim(box.Text());
    int32_t id = 0;
    // name goes into the row and shown only into the caption, which keeps the "not found" notice
    // out of the data.
    std::string name, shown;
    if (!code.empty()) {
        // A table name cannot be a query parameter, so it comes from the picker's own entry; the
        // typed code is passed as a parameter.
        auto rs = GetK8Context().Database().Query(fmt::format("select RwID, StdName from {} where StdCode = ?", it->Table),
                                                  {Variant(code)});
        if (!rs->Eof()) {
            id = int32_t(rs->Fields(0).AsInteger());
            name = shown = rs->Fields(1).AsString();
        } else {
            shown = "（没有编码为" + code + "的项）";
        }
    }
    row->FieldByName(it->ID).SetAsInteger(id);
    if (row->IndexOfName(it->Code) >= 0) row->FieldByName(it->Code).SetAsString(id > 0 ? code : std::string());
    if (row->IndexOfName(it->Name) >= 0) row->FieldByName(it->Name).SetAsString(name);
    box.SetCaption(shown);
    // The change is reported under the ID column, and only after the row holds the new values.
    FieldValueChanged(box, ColumnOf(it->ID.c_str()));
}

void TFrmXMZJMasterDataSet::ReloadData() {
    TFrmDetailsComplexBase::ReloadData();
    // Pickers are not bound through BaseDataBindColumnSet, so they are filled again here from the
    // current row.
    for (const TCodePicker& p : pickers_) LoadPicker(p);
}

void TFrmXMZJMasterDataSet::EdtNameChange() {
    if (!CurrentItem()) return;
    const std::string mnemonic = ctlpack::MnemonicOf(EdtName.Text());
    // The row is updated only if it has the mnemonic column; the edit shows the mnemonic either
    // way.
    if (CurrentItem()->IndexOfColumnID(kMnemonicColumn) >= 0)
        CurrentItem()->FieldByColumnID(kMnemonicColumn).SetAsString(mnemonic);
    EdtZJM.SetText(mnemonic);  // the bound edit is stored back on saving
}

bool TFrmXMZJMasterDataSet::SaveData() {
    if (!CurrentItem()) return false;
    // The request is addressed to the platform's base data service, and the form base's overload
    // that takes a request does the saving.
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
    // The menu items run the same synchronisation in opposite directions; the first argument is
    // the source table and the second the target.
    pmSync.AddItem("N1", "将乙方单位同步到账务的供应商").OnClick = [this](TComponent&) { SyncToSuppliers(); };
    pmSync.AddItem("N2", "将账务的供应商同步到乙方单位").OnClick = [this](TComponent&) { SyncFromSuppliers(); };
}

// The columns are bound by fixed number here. Number 10 for the mnemonic has to agree with
// kMnemonicColumn, which EdtNameChange fills.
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
    XMZJAddCaption(tsBase, LbeFuncKM, "功能科目:");
    XMZJAddCaption(tsBase, LbeEconomicKM, "经济科目:");
    // These controls have no members of their own. BindColumns finds them again by name on tsProp,
    // so the names in the tables are the only link.
    for (const TTargetPropBox& b : kTargetPropBoxes) XMZJAddCaption(tsProp, tsProp.Create<TButtonEdit>(b.Name), b.Caption);
    for (const TTargetPropField& f : kTargetPropFields) {
        TControl* c = nullptr;
        // Only kind 'm' gets an amount edit; dates and texts both get a plain edit.
        if (f.Kind == 'm') c = &tsProp.Create<TAmountEdit>(f.Name);
        else c = &tsProp.Create<TEdit>(f.Name);
        XMZJAddCaption(tsProp, *c, f.Caption);
    }
    XMZJAddCaption(tsProp, EdtBidNO, "中标编号:");
    XMZJAddCaption(tsProp, LceBidMoney, "中标金额:");
    CkbBidFlag.OnClick = [this](TComponent&) { UpdateBidControls(); };
    pmSync.AddItem("N1", "将直属指标项目手工同步到基建项目").OnClick = [this](TComponent&) { SyncDirectManually(); };
    pmSync.AddItem("N2", "将直属指标项目自动同步到基建项目").OnClick = [this](TComponent&) { SyncDirectAutomatically(); };
}

void TFrmTargetProjSet::CustomizeFrame() {
    TFrmXMZJMasterDataSet::CustomizeFrame();
    // This comes after the base call, so the page's controls are bound even when the page is
    // hidden.
    tsProp.SetVisible(GetK8Context().HasResourceRight(kTargetPropertyRight));
}

void TFrmTargetProjSet::BindColumns() {
    BaseDataBindColumnSet(EdtCode, 6);
    BaseDataBindColumnSet(EdtName, 8);
    BindByName(EdtZJM, "ShrtName");
    BindByName(CkbState, "StartFlag");
    BindByName(EdtMemo, "Remark");
    BindPicker(LbeProjWay, "JC_ProjWay", "Way", 272);
    BindPicker(LbeArea, "JC_BuildArea", "Area", 272);
    BindByName(CkbDirect, "IsDirect");
    BindPicker(LbeFuncKM, "JC_FuncKM", "FuncKM");
    BindPicker(LbeEconomicKM, "JC_EconomicKM", "EconomicKM");
    BindByName(CkbAudit, "IsAudit");
    for (const TTargetPropBox& b : kTargetPropBoxes)
        if (auto* box = dynamic_cast<TButtonEdit*>(tsProp.FindComponent(b.Name))) {
            BindPicker(*box, b.Table, b.Prefix);
            // The KM box is hidden after binding but stays a picker, so it is still loaded with
            // the others. The string_view makes this a comparison of text, not of pointers.
            if (std::string_view(b.Prefix) == "KM") box->SetVisible(false);
        }
    for (const TTargetPropField& f : kTargetPropFields)
        if (auto* c = dynamic_cast<TControl*>(tsProp.FindComponent(f.Name))) BindByName(*c, f.Column);
    BindByName(CkbBidFlag, "BidFlag");
    BindByName(EdtBidNO, "BidNO");
    BindByName(LceBidMoney, "BidMoney");
}

void TFrmTargetProjSet::ReloadData() {
    TFrmXMZJMasterDataSet::ReloadData();
    // A reload can change the tick without a click, so the bid boxes are brought in line here as
    // well.
    UpdateBidControls();
}

// Keeps changes of the audit box and of anything on the property page from reaching the base
// handler. The loop climbs the parents, so controls nested deeper on that page are caught too.
// PickerChanged has already stored its values by then, so they are not lost.
void TFrmTargetProjSet::FieldValueChanged(TControl& control, int16_t columnID) {
    if (&control == &CkbAudit) return;
    for (const TControl* c = &control; c; c = c->Parent())
        if (c == &tsProp) return;
    TFrmXMZJMasterDataSet::FieldValueChanged(control, columnID);
}

// Only the enabled state follows the tick; a number or amount already entered stays in its box.
void TFrmTargetProjSet::UpdateBidControls() {
    EdtBidNO.SetEnabled(CkbBidFlag.Checked());
    LceBidMoney.SetEnabled(CkbBidFlag.Checked());
}

// Needs a current row, which it uses without a test. Industry and area must both have a positive
// ID.
bool TFrmTargetProjSet::CheckDataValid() {
    TK8CacheItem& row = *CurrentItem();
    const auto idOf = [&](const char* name) {
        const int c = row.IndexOfName(name);
        // A missing column counts as 0, so it is treated like a field left empty.
        return c < 0 ? 0 : row.FieldByName(name).AsInteger();
    };
    if (idOf("WayID") <= 0) {
        // The focus moves before the message is raised, so the user is already at the box to fill.
        FocusOn(pcDetails, tsBase, LbeProjWay);
        RaiseMsgToUI("所属行业不能为空！");
    }
    if (idOf("AreaID") <= 0) {
        FocusOn(pcDetails, tsBase, LbeArea);
        RaiseMsgToUI("所属地区不能为空！");
    }
    return true;
}

// Picks the rows flagged as direct, leaving out those whose code is in projectCodes; a null list
// leaves none out. With direct rows A and C, a non-direct B and the list {C}, only A is returned.
// The pointers refer to the collection's own items, not to copies, so they must not be used after
// those items are gone.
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

// Offers the direct rows without regard to codes that already exist among the projects, and leaves
// the rest to the interactive mode.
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

// Gathers the existing project codes first, so that only direct rows with a new code are sent in
// automatic mode. Projects already there are not among the rows passed on.
void TFrmTargetProjSet::SyncDirectAutomatically() {
    if (!CheckBaseDataService()) return;
    TQELCollection projects, targets;
    GetCatchItems(tbl_XMZJ_Project, projects);
    std::vector<std::string> codes;
    for (int i = 0; i < projects.Count(); ++i)
        codes.push_back(dynamic_cast<TK8CacheItem&>(*projects.Items(i)).FieldByName("StdCode").AsString());
    GetCatchItems(tbl_XMZJ_TargetProj, targets);
    const auto rows = DirectRows(targets, &codes);
    // An empty list ends here with a hint, so the synchronisation is not started with nothing to
    // do.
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
    // No separate display column is given, so the box is bound to the ID column alone.
    BindByName(LbeSrcType, "SrcTypeID", nullptr, 1);
    BindByName(EdtMemo, "Remark");
}

bool TFrmMoneySrcSet::CheckDataValid() {
    // The money type is compulsory only when this application flag is set; otherwise a row passes
    // without being looked at.
    if (!GetK8Context().GetAppFlag("AppVer_UVJJXM")) return true;
    TK8CacheItem& row = *CurrentItem();
    // A table without the column fails the check just as an unset type does.
    if (row.IndexOfName("SrcTypeID") < 0 || row.FieldByName("SrcTypeID").AsInteger() <= 0) {
        FocusOn(pcDetails, tsBase, LbeSrcType);
        RaiseMsgToUI("资金来源类别不能为空！");
    }
    return true;
}

// Registration makes the screens reachable by class identifier, the value XMZJDetailFrameOf
// returns for their tables.
K8_REGISTER_FRAMES(TFrmWLUnitSet, TFrmTargetProjSet, TFrmMoneySrcSet);

}  // namespace projfund_client
