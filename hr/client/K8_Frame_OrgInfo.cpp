/*
 * Shows the companies and departments as a tree, edits the unit chosen in it, and exchanges units
 * and employees with data files. Selecting a node runs ShowUnit, which fills the fields and
 * remembers the unit in unitGuid_, parentGuid_ and parentType_. An edit then moves state_ from
 * browsing to modifying, while DoAdd moves it to new; DoSave checks the entry, sends it as a job
 * and brings the tree into line. tracking_ is off while code fills the fields, so that this does
 * not count as an edit. orgRange_ limits the tree and is passed on to the dialogs opened from
 * here.
 */
#include "K8_Frame_OrgInfo.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "K8_Frame_DataTransferOut.h"
#include "K8_Frame_DeptSelect.h"
#include "K8_Util_DataTransfer.h"
#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/data/batchdatajob.h"
#include "platform/data/codelevels.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/remote/request.h"
#include "platform/rightskit/authcert.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace hr_client {

using hr_models::GetNodeData;
using hr_models::TStdNodeData;
using hr_models::TTreeStrucMgr;
using platform::TComponent;
namespace hj = platform::hr_jobs;

namespace {

constexpr uint32_t kOrgTableID = 0x10202;

// The caption must start with the bracket: "(0101)Sales" has its closing bracket at 5, so four
// characters from position 1 give "0101". Other captions give an empty code.
std::string CodeOfCaption(const std::string& caption) {
    const auto open = caption.find('(');
    const auto close = caption.find(')');
    if (open != 0 || close == std::string::npos) return {};
    return caption.substr(1, close - 1);
}

// The first closing bracket ends the code, so brackets inside the name survive: "(01)A(B)" gives
// "A(B)". A caption without one is taken whole.
std::string NameOfCaption(const std::string& caption) {
    const auto close = caption.find(')');
    return close == std::string::npos ? caption : caption.substr(close + 1);
}

// CodeOfCaption and NameOfCaption take this form apart again, so the three must change together.
std::string CaptionOf(const std::string& code, const std::string& name) { return "(" + code + ")" + name; }

// The nearest company at or above node.
platform::TTreeNode* ParentCorp(platform::TTreeNode* node) {
    for (platform::TTreeNode* n = node; n; n = n->Parent()) {
        const TStdNodeData* d = GetNodeData(n);
        if (d && d->NodeTypeId == HrCorpNodeType) return n;
    }
    // With no company on the way up the node itself is returned, and null for null, so callers can
    // compare the result with the first node directly.
    return node;
}

}  // namespace

// The length is counted in GBK bytes, where a Chinese character takes two, so a limit of 60 holds
// 30 of them. A MaxBytes of 0 means no limit, and empty text passes both tests.
std::string THrLimitedEdit::AcceptTyped(const std::string& text) const {
    if (DigitsOnly && !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        platform::RaiseControlInput(*this, "只能输入数字");
    if (MaxBytes > 0 && platform::gbkLength(text) > size_t(MaxBytes))
        platform::RaiseControlInput(*this, fmt::format("最多 {} 个字节", MaxBytes));
    return platform::TEdit::AcceptTyped(text);
}

// The first child gets "01" appended: under "01" it is "0101". Otherwise the largest number is
// raised by one and the parent's leading zeros are put back, because the conversion loses them:
// "0101" and "0102" below "01" give 102, then 103, then "0103". Gaps left by deleted units are not
// filled.
std::string ProposeOrgCode(const std::string& parentCode, const std::vector<std::string>& childCodes) {
    if (childCodes.empty()) return parentCode + "01";
    long long largest = std::strtoll(parentCode.c_str(), nullptr, 10);
    for (const auto& c : childCodes) largest = std::max(largest, std::strtoll(c.c_str(), nullptr, 10));
    size_t zeros = 0;
    while (zeros < parentCode.size() && parentCode[zeros] == '0') ++zeros;
    return std::string(zeros, '0') + std::to_string(largest + 1);
}

TK8HrOrgInfoFrame::TK8HrOrgInfoFrame() {
    tvOrg.ReadOnly = true;
    cbNodeType.SetCaption("机构类型");
    cbNodeType.Style = platform::csDropDownList;
    edCode.SetCaption("机构代码");
    edCode.DigitsOnly = true;
    edParent.SetCaption("上级机构");
    edParent.ReadOnly = true;
    edName.SetCaption("机构名称");
    edName.MaxBytes = 60;
    mmRemark.SetCaption("备注");
    mmRemark.MaxBytes = 250;
    const std::pair<THrLimitedEdit*, const char*> edits[] = {
        {&edCorpCode, "青岚集团单位代码"}, {&edOrgManager, "企业负责人"},   {&edHrManager, "人力资源部负责人"},
        {&edHrSoftManager, "人力资源软件负责人"}, {&edSuperOrg, "上级主管单位"}, {&edFax, "传真"}};
    for (const auto& [edit, caption] : edits) {
        edit->SetCaption(caption);
        edit->MaxBytes = 30;
    }
    edTel.SetCaption("联系电话");
    edTel.MaxBytes = 100;
    edAddress.SetCaption("通讯地址");
    edAddress.MaxBytes = 200;
    edEstYear.SetCaption("成立年份");
    edEstYear.DigitsOnly = true;
    const std::pair<platform::TComboBox*, const char*> boxes[] = {
        {&cbWorkArea, "经营所在地区"}, {&cbTaxArea, "纳税所在地"}, {&cbEcoCode, "国民经济行业代码"}, {&cbScale, "经营规模"},
        {&cbEcoType, "经济类型"},      {&cbWorkExp, "工效挂钩识别码"}, {&cbIndustry, "行业类别"}};
    for (const auto& [box, caption] : boxes) {
        box->SetCaption(caption);
        box->Style = platform::csDropDownList;
    }
    cbEcoCode.SetVisible(false);
    // These three actions are hidden, but they stay wired to their handlers, and ActionsUpdate
    // goes on setting their enabled state.
    SendDownAction.SetVisible(false);
    ReceiveAction.SetVisible(false);
    ReassignAction.SetVisible(false);
    SaveAction.SetShortCut("Ctrl+S");
    CancelAction.SetShortCut("Ctrl+Z");
    DelAction.SetShortCut("Ctrl+D");
    AddAction.SetShortCut("Ctrl+N");
    ReassignAction.SetShortCut("Ctrl+E");

    auto on = [](platform::TAction& action, auto fn) { action.OnExecute = [fn](TComponent&) { fn(); }; };
    on(AddAction, [this] { DoAdd(); });
    on(SaveAction, [this] { DoSave(); });
    on(CancelAction, [this] { DoCancel(); });
    on(DelAction, [this] { DoDelete(); });
    on(ReassignAction, [this] { DoReassign(); });
    on(ExitAction, [this] { DoExit(); });
    on(ReportUpAction, [this] { DoReportUp(); });
    on(SendDownAction, [this] { DoSendDown(); });
    on(ReceiveAction, [this] { DoReceiveUnits(); });
    on(ReceiveDataAction, [this] { DoReceiveData(); });
    edParent.OnButtonClick = [this](TComponent&) { DoPickParent(); };
    // The node comes as an argument because the selection is still changing at this moment;
    // ShowUnit keeps it in shown_ for code that would otherwise ask the tree.
    tvOrg.OnChanging = [this](platform::TTreeView&, platform::TTreeNode* node, bool&) { ShowUnit(node); };
    tvOrg.OnKeyDown = [this](TComponent&, uint16_t& key, platform::TShiftState shift) {
        // The plain Delete key works while browsing; during an edit it must not remove the unit
        // being edited.
        if (key == 46 /* Delete */ && shift == 0 && state_ == hr_models::ssBrowse) DoDelete();
    };
    // edParent is not in this list, so a new parent does not reach ControlChanged; DoPickParent
    // sets the state itself.
    for (platform::TEdit* edit : {static_cast<platform::TEdit*>(&edCode), static_cast<platform::TEdit*>(&edName),
                                  static_cast<platform::TEdit*>(&mmRemark), static_cast<platform::TEdit*>(&edCorpCode),
                                  static_cast<platform::TEdit*>(&edOrgManager), static_cast<platform::TEdit*>(&edHrManager),
                                  static_cast<platform::TEdit*>(&edHrSoftManager),
                                  static_cast<platform::TEdit*>(&edEstYear), static_cast<platform::TEdit*>(&edSuperOrg),
                                  static_cast<platform::TEdit*>(&edAddress), static_cast<platform::TEdit*>(&edTel),
                                  static_cast<platform::TEdit*>(&edFax)})
        edit->OnChange = [this](TComponent&) { ControlChanged(); };
    for (platform::TComboBox* box : {&cbWorkArea, &cbTaxArea, &cbEcoCode, &cbScale, &cbEcoType, &cbWorkExp, &cbIndustry})
        box->OnChange = [this](TComponent&) { ControlChanged(); };
    cbNodeType.OnChange = [this](TComponent&) {
        const int16_t type = CurrentNodeType();
        // A company may not stand below a department. The choice goes back to department, and the
        // early return leaves the company fields as they were.
        if (state_ == hr_models::ssNew && parentType_ == HrDeptNodeType && type == HrCorpNodeType) {
            platform::K8MsgHint("单位的上级类型必须也为单位!");
            SelectChoice(cbNodeType, nodeTypes_, "");
            for (size_t i = 0; i < nodeTypes_.size(); ++i)
                if (nodeTypes_[i].ID == HrDeptNodeType) cbNodeType.SetItemIndex(int(i));
            return;
        }
        ShowCorpGroup(type == HrCorpNodeType);
        ControlChanged();
    };
    Actions.OnUpdate = [this](platform::TAction& action, bool& handled) {
        // The recalculation covers all actions at once, so it runs for one of them and not again
        // for the others.
        if (&action == &AddAction) ActionsUpdate();
        handled = true;
    };
}

TK8HrOrgInfoFrame::~TK8HrOrgInfoFrame() = default;

uint32_t TK8HrOrgInfoFrame::GetDefaultSvcID() const { return hj::HrServiceID; }

void TK8HrOrgInfoFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8HrOrgInfoFrame::FilterOrgRange);
}

void TK8HrOrgInfoFrame::FilterOrgRange(platform::TQELFilterEvent& e, TOrgRange& range) {
    if (e.Mode != 6) return;
    orgRange_ = range.Data.OrgRange;
    e.Handled = true;
}

void TK8HrOrgInfoFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // A range handed over as the frame's opening object arrives here, before the tree is built;
    // one sent later comes through FilterOrgRange.
    if (auto* range = dynamic_cast<TOrgRange*>(object)) orgRange_ = range->Data.OrgRange;
}

void TK8HrOrgInfoFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    // The organisation store belongs to whichever object answers this message. Without an answer
    // orgStore_ can be null, which the methods using it check.
    hr_models::TOrgStructNotifyFilter msg;
    DoFilterObject(msg, hr_models::TOrgStructNotifyFilter::DispatchMode);
    orgStore_ = msg.OrgStruct();
    FillChoiceLists();
}

void TK8HrOrgInfoFrame::FillChoiceLists() {
    auto& ctx = GetK8Context();
    // The box and its list are filled side by side, so item i of the box is entry i of the list.
    // CurrentNodeType and ChoiceID turn an index into an identifier on that basis.
    auto fill = [](platform::TComboBox& box, std::vector<TOrgChoice>& list, const std::vector<THrChoice>& from) {
        list.clear();
        box.Clear();
        for (const auto& c : from) {
            list.push_back({c.ID, c.Text});
            box.AddItem(c.Text);
        }
    };
    auto tableChoices = [&](uint32_t table) {
        // A table that cannot be read gives an empty list, so the screen still opens with the
        // other choices.
        try {
            return HrBaseDataChoices(ctx, table);
        } catch (const platform::EQELException&) {
            return std::vector<THrChoice>{};
        }
    };
    fill(cbNodeType, nodeTypes_, HrEnumChoices(ctx, 89));
    fill(cbScale, scales_, HrEnumChoices(ctx, 86));
    fill(cbWorkExp, workExps_, HrEnumChoices(ctx, 87));
    fill(cbWorkArea, areas_, tableChoices(0x1022d));
    // Both area boxes are filled from the same table, so this list is dropped and areas_ serves
    // for both when a unit is shown and saved.
    std::vector<TOrgChoice> taxAreas;
    fill(cbTaxArea, taxAreas, tableChoices(0x1022d));
    fill(cbEcoCode, ecoCodes_, tableChoices(0x1022e));
    fill(cbEcoType, ecoTypes_, tableChoices(0x1022f));
    fill(cbIndustry, industries_, tableChoices(0x10230));
    if (nodeTypes_.empty()) {  // the dictionary lacks the family: the two kinds the tree knows
        nodeTypes_ = {{HrCorpNodeType, "单位"}, {HrDeptNodeType, "部门"}};
        for (const auto& t : nodeTypes_) cbNodeType.AddItem(t.Caption);
    }
}

void TK8HrOrgInfoFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption(Caption() + "组织机构");
    // This must be known before the tree is built, because selecting the first node can lead to
    // ShowUnit, and from there to CanEditNode.
    superiorRights_ = Hr_GetSysOpt(GetK8Context()).SuperiorHoldsRights();
    if (GetK8Context().GetAppFlag("AppVer_GroupUnitCode")) edCorpCode.SetCaption("集团单位代码");
    RebuildTree();
    state_ = hr_models::ssBrowse;
    SetControlsEditable();
}

void TK8HrOrgInfoFrame::RebuildTree() {
    if (!orgStore_) return;
    // The nodes are about to go, so the pointer to the shown one is dropped first. Then the node
    // data and the store's rows are released, and the store fills the tree again within orgRange_.
    // Node pointers held by callers are invalid afterwards. The first unit ends up selected,
    // whatever was selected before.
    shown_ = nullptr;
    TTreeStrucMgr::FreeTreeNodeData(tvOrg);
    orgStore_->FreeAllDb();
    auto request = NewRequest();
    orgStore_->CreateOrgStruc(&request, &tvOrg, 6, 4, orgRange_, true);
    if (platform::TTreeNode* first = tvOrg.GetFirstNode()) tvOrg.SetSelected(first);
}

void TK8HrOrgInfoFrame::FinalFrame() {
    // The nodes and their data are released before the base class takes down the frame, and shown_
    // must not outlive them.
    shown_ = nullptr;
    TTreeStrucMgr::FreeTreeNodeData(tvOrg);
    nodeTypes_.clear();
    TK8ClientBaseFrame::FinalFrame();
}

int TK8HrOrgInfoFrame::OpenModal(platform::ClassID classID, platform::TQELBase* atom) {
    return platform::GetUIMgr().OpenFrame(this, platform::omModal, classID, atom);
}

// ---- showing a unit -----------------------------------------------------------------------------

int16_t TK8HrOrgInfoFrame::CurrentNodeType() const {
    const int i = cbNodeType.ItemIndex();
    // Without a choice the result is 0, which is neither company nor department as far as the
    // comparisons here go.
    return i >= 0 && size_t(i) < nodeTypes_.size() ? int16_t(nodeTypes_[size_t(i)].ID) : int16_t(0);
}

void TK8HrOrgInfoFrame::SelectChoice(platform::TComboBox& box, const std::vector<TOrgChoice>& list,
                                     const std::string& caption) {
    // The search goes by caption because ShowUnit's query returns the names of the choices, not
    // their identifiers. An empty or unknown name leaves the box without a selection.
    box.SetItemIndex(-1);
    if (caption.empty()) return;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Caption == caption) {
            box.SetItemIndex(int(i));
            return;
        }
}

int32_t TK8HrOrgInfoFrame::ChoiceID(const platform::TComboBox& box, const std::vector<TOrgChoice>& list) const {
    const int i = box.ItemIndex();
    // -1 stands for no choice and is sent to the job as it is.
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].ID : -1;
}

void TK8HrOrgInfoFrame::ShowCorpGroup(bool shown) { gbCorp.SetVisible(shown); }

void TK8HrOrgInfoFrame::ClearFields(bool withCode) {
    // The code is cleared on request only: ShowUnit and DoAdd have already set it when they call
    // this, while DoDelete has no unit left to show.
    if (withCode) edCode.SetText("");
    for (platform::TEdit* e : {static_cast<platform::TEdit*>(&edName), static_cast<platform::TEdit*>(&mmRemark),
                               static_cast<platform::TEdit*>(&edCorpCode), static_cast<platform::TEdit*>(&edOrgManager),
                               static_cast<platform::TEdit*>(&edHrManager), static_cast<platform::TEdit*>(&edHrSoftManager),
                               static_cast<platform::TEdit*>(&edEstYear), static_cast<platform::TEdit*>(&edSuperOrg),
                               static_cast<platform::TEdit*>(&edAddress), static_cast<platform::TEdit*>(&edTel),
                               static_cast<platform::TEdit*>(&edFax)})
        e->SetText("");
    for (platform::TComboBox* box : {&cbWorkArea, &cbTaxArea, &cbEcoCode, &cbScale, &cbEcoType, &cbWorkExp, &cbIndustry})
        box->SetItemIndex(-1);
}

void TK8HrOrgInfoFrame::ShowUnit(platform::TTreeNode* node) {
    const TStdNodeData* d = node ? GetNodeData(node) : nullptr;
    // A node without data leaves the fields, the state and the remembered unit untouched.
    if (!d) return;
    // Setting the fields below fires their change handlers; with tracking on, merely selecting a
    // unit would count as modifying it.
    tracking_ = false;
    state_ = hr_models::ssBrowse;
    shown_ = node;
    unitGuid_ = d->NodeGuid;
    parentGuid_ = d->ParentGuid;
    const TStdNodeData* parent = node->Parent() ? GetNodeData(node->Parent()) : nullptr;
    // A top unit counts as standing under a company, so the rules for a company parent apply to
    // it.
    parentType_ = parent ? parent->NodeTypeId : HrCorpNodeType;
    for (size_t i = 0; i < nodeTypes_.size(); ++i)
        if (nodeTypes_[i].ID == d->NodeTypeId) cbNodeType.SetItemIndex(int(i));
    edCode.SetText(d->StdCode);
    std::string name = orgStore_ ? orgStore_->GetDeptAlias(d->NodeGuid) : std::string();
    // The store's name comes first; the name cut out of the caption is the fallback when the store
    // is absent or does not know the unit.
    if (name.empty()) name = NameOfCaption(node->Text);
    edName.SetText(name);
    edParent.SetText(orgStore_ && !parentGuid_.empty() ? orgStore_->GetDeptAlias(parentGuid_) : std::string());
    ClearFields(false);
    // ClearFields has just emptied the name along with the rest, so it is set again.
    edName.SetText(name);
    const bool corp = d->NodeTypeId == HrCorpNodeType;
    ShowCorpGroup(corp);
    // Left joins keep the unit's row when a choice was never filled in; that name then comes back
    // empty and its box stays unselected. The fields are read by position below, so the column
    // order here must match.
    auto rs = HrOpenSql(
        "select T1.Description,T1.QinglanCode,T1.OrgManager,T1.HrManager,T1.HrSoftManager,_r1.stdname WorkAreaName,\n\r "
        "_r2.stdname TaxAreaName,_r4.EnumValue CorpScaleName,\n\r _r5.stdname EcoTypeName,_r6.EnumValue WorkExpName "
        ",t1.EstYear,\n\r_r7.stdname IndustryTypeName,t1.SuperOrg,OrgAddress,OrgTel,OrgFax\n\r from [JC_BM] T1 \n\r left "
        "join [Jc_EmpArea] _r1 on _r1.RwID = T1.WorkAreaId\n\r left join [Jc_EmpArea] _r2 on _r2.RwID = "
        "T1.TaxAreaId\n\r left join [JC_EnumDict] _r4 on _r4.EnumID = T1.CorpScaleId\n\r left join [Jc_CorpType] _r5 on "
        "_r5.RwId = T1.EcoTypeID \n\r left join [JC_EnumDict] _r6 on _r6.EnumID = T1.WorkExpId\n\r left join "
        "[Jc_IndustryType] _r7 on _r7.RwId = T1.IndustryTypeId Where Orgguid =" +
        platform::QuotedStr(d->NodeGuid));
    if (rs && !rs->Eof()) {
        rs->First();
        mmRemark.SetText(rs->Fields(0).AsString());
        // For a department these fields are hidden and stay cleared from ClearFields, so nothing
        // of the unit shown before remains in them.
        if (corp) {
            edCorpCode.SetText(rs->Fields(1).AsString());
            edOrgManager.SetText(rs->Fields(2).AsString());
            edHrManager.SetText(rs->Fields(3).AsString());
            edHrSoftManager.SetText(rs->Fields(4).AsString());
            SelectChoice(cbWorkArea, areas_, rs->Fields(5).AsString());
            SelectChoice(cbTaxArea, areas_, rs->Fields(6).AsString());
            SelectChoice(cbScale, scales_, rs->Fields(7).AsString());
            SelectChoice(cbEcoType, ecoTypes_, rs->Fields(8).AsString());
            SelectChoice(cbWorkExp, workExps_, rs->Fields(9).AsString());
            // A founding year stored as 0 means none was entered and is shown blank.
            edEstYear.SetText(rs->Fields(10).AsString() == "0" ? std::string() : rs->Fields(10).AsString());
            SelectChoice(cbIndustry, industries_, rs->Fields(11).AsString());
            edSuperOrg.SetText(rs->Fields(12).AsString());
            edAddress.SetText(rs->Fields(13).AsString());
            edTel.SetText(rs->Fields(14).AsString());
            edFax.SetText(rs->Fields(15).AsString());
        }
    }
    // The state and shown_ must be set by now, since both decide what is editable; tracking goes
    // on last.
    SetControlsEditable();
    tracking_ = true;
}

bool TK8HrOrgInfoFrame::CanEditNode(platform::TTreeNode* node) const {
    const TStdNodeData* d = node ? GetNodeData(node) : nullptr;
    if (!d) return false;
    // Units other than departments can be edited in any case. A department needs the superior
    // right, or its nearest company must be the first node of the tree, that is the company at the
    // top of this range.
    if (d->NodeTypeId != HrDeptNodeType) return true;
    return superiorRights_ || ParentCorp(node) == tvOrg.GetFirstNode();
}

void TK8HrOrgInfoFrame::SetControlsEditable() {
    const bool browse = state_ == hr_models::ssBrowse;
    // During a change of selection the tree may still report the former node, so the shown one
    // takes precedence.
    platform::TTreeNode* node = shown_ ? shown_ : tvOrg.Selected();
    const bool editable = !browse || CanEditNode(node);
    // The type can be chosen only for a new unit below a company. Below a department it must be a
    // department, and the very first unit must be a company, so there the box is locked.
    cbNodeType.SetEnabled(state_ == hr_models::ssNew && tvOrg.Count() > 0 && parentType_ == HrCorpNodeType);
    edCode.SetEnabled(editable);
    edName.SetEnabled(editable);
    mmRemark.SetEnabled(editable);
    // The parent can be changed from browsing, except for the first node. While adding it is fixed
    // to the selected unit, and once an edit has begun it is locked until saving or cancelling.
    edParent.SetEnabled(browse ? editable && node && node != tvOrg.GetFirstNode() : false);
}

void TK8HrOrgInfoFrame::ControlChanged() {
    // The first edit moves browsing to modifying. A new unit stays new, otherwise DoSave would
    // send it as a modification of a row that does not exist.
    if (!tracking_ || !tvOrg.Selected() || state_ != hr_models::ssBrowse) return;
    state_ = hr_models::ssModify;
}

void TK8HrOrgInfoFrame::ActionsUpdate() {
    const bool browse = state_ == hr_models::ssBrowse || state_ == hr_models::ssDelete;
    platform::TTreeNode* node = tvOrg.Selected();
    platform::TTreeNode* first = tvOrg.GetFirstNode();
    const TStdNodeData* d = node ? GetNodeData(node) : nullptr;
    // During an edit saving and cancelling are the two ways out; even the exit action is disabled.
    if (!browse) {
        for (platform::TAction* a : {&AddAction, &DelAction, &SendDownAction, &ReceiveAction, &ExitAction,
                                     &ReportUpAction, &ReceiveDataAction, &ReassignAction})
            a->SetEnabled(false);
        CancelAction.SetEnabled(true);
        SaveAction.SetEnabled(true);
        return;
    }
    for (platform::TAction* a : Actions.Actions()) a->SetEnabled(true);
    CancelAction.SetEnabled(false);
    SaveAction.SetEnabled(false);
    if (!node || !d) {
        DelAction.SetEnabled(false);
        SendDownAction.SetEnabled(false);
        ReceiveAction.SetEnabled(false);
        // Nothing selected allows adding in an empty tree only, where the new unit becomes the top
        // company.
        AddAction.SetEnabled(tvOrg.Count() == 0);
        return;
    }
    // For a company ParentCorp returns the node itself, so without the superior right a
    // subordinate company fails this test and can be neither deleted nor given new units.
    // Departments of the first company pass it.
    const bool corpIsFirst = ParentCorp(node) == first;
    AddAction.SetEnabled(superiorRights_ || node == first || (d->NodeTypeId == HrDeptNodeType && corpIsFirst));
    DelAction.SetEnabled(superiorRights_ || node == first || corpIsFirst);
    // Sending down is for a company directly under the first one: the search starts at its parent,
    // so departments in between do not matter, but another company in between does. The test
    // against first comes before the use of the parent.
    SendDownAction.SetEnabled(d->NodeTypeId == HrCorpNodeType && node != first &&
                              ParentCorp(node->Parent()) == first);
    ReceiveAction.SetEnabled(node == first);
}

// ---- adding ---------------------------------------------------------------------------------------

void TK8HrOrgInfoFrame::DoAdd() {
    if (!GetK8Context().HasResourceRight(hrrOrgAdd)) {
        platform::K8MsgHint(HrNoRightMsg);
        return;
    }
    const std::string guid = platform::GUIDToString(platform::CreateGUID());
    if (guid.empty()) return;
    tracking_ = false;
    state_ = hr_models::ssNew;
    // The identifier is made here and not by the server, so DoSave can find the new row by it
    // after the job has run.
    unitGuid_ = guid;
    platform::TTreeNode* node = tvOrg.Selected();
    const TStdNodeData* d = node ? GetNodeData(node) : nullptr;
    // Under a company the type saved last is proposed again, which helps when several units of one
    // kind are entered in a row.
    int16_t type = proposedType_;
    // With no unit selected the new one is a top company without a parent; DoSave later replaces
    // the empty parent by the empty identifier.
    if (!d) {
        type = HrCorpNodeType;
        parentGuid_.clear();
        parentType_ = HrCorpNodeType;
        edParent.SetText("");
        edCode.SetText("");
    } else {
        parentGuid_ = d->NodeGuid;
        parentType_ = d->NodeTypeId;
        if (d->NodeTypeId == HrDeptNodeType) type = HrDeptNodeType;
        edParent.SetText(d->StdName);
        std::vector<std::string> children;
        for (int i = 0; i < node->Count(); ++i)
            if (const TStdNodeData* c = GetNodeData(node->Item(i))) children.push_back(c->StdCode);
        // The codes of the direct children go in, so the proposal follows the largest of them. It
        // stays editable and is checked on saving.
        edCode.SetText(ProposeOrgCode(d->StdCode, children));
    }
    for (size_t i = 0; i < nodeTypes_.size(); ++i)
        if (nodeTypes_[i].ID == type) cbNodeType.SetItemIndex(int(i));
    ShowCorpGroup(type == HrCorpNodeType);
    ClearFields(false);
    SetControlsEditable();
    edParent.SetEnabled(false);
    tracking_ = true;
}

void TK8HrOrgInfoFrame::DoPickParent() {
    platform::TTreeNode* node = tvOrg.Selected();
    const TStdNodeData* d = node ? GetNodeData(node) : nullptr;
    if (!d) return;
    hr_models::THrFilterDeptSelect pick;
    pick.Data.MultiSelect = false;
    pick.Data.NodeType = d->NodeTypeId;
    pick.Data.CurGuid = d->NodeGuid;
    pick.Data.OrgRange = orgRange_;
    pick.Data.OwnGuids = TTreeStrucMgr::GetNodeIdString(node);
    // The list of allowed units is given for a department when the superior right is missing; in
    // the other cases it stays empty.
    pick.Data.FriendGuids = superiorRights_ || d->NodeTypeId != HrDeptNodeType ? std::string() : FriendGuids(node);
    pick.Data.PickOption = superiorRights_;
    OpenModal(TK8HrDeptSelectFrame::K8ClassID, &pick);
    if (!pick.Data.Selected) return;
    parentGuid_ = pick.Data.PickedGuid;
    parentType_ = int16_t(pick.Data.NodeType);
    edParent.SetText(pick.Data.PickedName);
    // The picked code replaces the unit's own, so CheckBeforeSave tests it against the new parent
    // before anything is sent. The tree keeps its old shape until then.
    edCode.SetText(pick.Data.PickedCode);
    // Setting edParent has no change handler that would do this, and without it DoSave would
    // ignore the new parent.
    if (state_ == hr_models::ssBrowse) state_ = hr_models::ssModify;
}

// The result is the identifier of the nearest company followed by its departments, each after a
// comma, as in "C,D1,D2". Subordinate companies and what lies below them are not entered. Without
// a company or node data it is empty.
std::string TK8HrOrgInfoFrame::FriendGuids(platform::TTreeNode* node) const {
    platform::TTreeNode* corp = ParentCorp(node);
    const TStdNodeData* c = corp ? GetNodeData(corp) : nullptr;
    if (!c) return {};
    std::string list;
    // A node that is no company adds itself, then its first child and that child's siblings up to a company.
    std::function<void(platform::TTreeNode*)> visit = [&](platform::TTreeNode* n) {
        const TStdNodeData* d = GetNodeData(n);
        if (!d || d->NodeTypeId == HrCorpNodeType) return;
        list += "," + d->NodeGuid;
        for (platform::TTreeNode* child = n->GetFirstChild(); child; child = child->GetNextSibling()) {
            const TStdNodeData* cd = GetNodeData(child);
            if (!cd || cd->NodeTypeId == HrCorpNodeType) break;
            visit(child);
        }
    };
    for (platform::TTreeNode* child = corp->GetFirstChild(); child; child = child->GetNextSibling()) {
        const TStdNodeData* cd = GetNodeData(child);
        if (!cd || cd->NodeTypeId == HrCorpNodeType) break;
        visit(child);
    }
    return c->NodeGuid + list;
}

// ---- saving -----------------------------------------------------------------------------------------

bool TK8HrOrgInfoFrame::CheckBeforeSave() {
    // The tests on the typed text come first, then the code levels, and last the queries. The
    // first failure shows its message and ends the check, so later tests can rely on the earlier
    // ones.
    const std::string code = edCode.Text();
    if (code.empty() || edName.Text().empty()) {
        platform::K8MsgWarnEx("机构编号与机构名称为必填项!");
        return false;
    }
    if (CurrentNodeType() == HrCorpNodeType && cbEcoType.ItemIndex() < 0) {
        // An empty list is base data nobody has entered yet: say where it is kept.
        platform::K8MsgWarnEx(cbEcoType.Count() > 0
                                  ? "经济类型为必填项!"
                                  : "经济类型为必填项!还没有经济类型：请先在“人力资源/基础数据维护/经济类型”中增加。");
        return false;
    }
    if (platform::Trim(code).empty()) {
        platform::K8MsgAsk("您所录入的代码不可以为空格!");
        return false;
    }
    if (code.find(' ') != std::string::npos) {
        platform::K8MsgWarnEx("机构编码设置了级次管理，所以代码中不允许有空格，请检查!");
        return false;
    }
    if (!platform::IsLettersAndDigits(code)) {
        platform::K8MsgWarnEx("基础数据的代码只能由数字和英文字母组成，请重新录入!");
        return false;
    }
    std::string levels;
    try {
        levels = platform::CodeStructureText(GetK8Context().GetBaseDataProvider(kOrgTableID));
    } catch (const platform::EQELException&) {
        platform::K8MsgWarnEx("代码级次设置错误，请重新设置!");
        return false;
    }
    platform::TTreeNode* node = tvOrg.Selected();
    // A new unit hangs below the selected node; an existing one is the selected node, so its
    // parent is one step up.
    platform::TTreeNode* parentNode = state_ == hr_models::ssNew ? node : (node ? node->Parent() : nullptr);
    const std::string parentCode = parentNode ? CodeOfCaption(parentNode->Text) : std::string();
    // Without configured levels the length and parent tests are skipped, and uniqueness is the
    // remaining rule.
    if (!levels.empty()) {
        if (!parentCode.empty() && code == parentCode) {
            platform::K8MsgWarnEx("代码级次设置错误，请重新设置!");
            return false;
        }
        size_t length = 0;
        bool fits = false;
        for (const std::string& part : platform::SplitString(levels, '|')) {
            // The parts are added up and the code must end exactly at a level: "2|2|2" allows
            // lengths 2, 4 and 6, so "0101" fits and "01011" does not.
            length += size_t(std::stoi(part));
            if (code.size() == length) fits = true;
        }
        if (!fits) {
            platform::K8MsgWarnEx("机构代码级次与设置不符，应为" + levels + ",请重新输入!");
            return false;
        }
        const std::string wanted = platform::GetPrntStdCodeByCurCode(code, levels);
        if (tvOrg.Count() > 0 && !wanted.empty()) {
            std::string actual;
            // For a new unit the parent's code comes from its caption. For an existing one it is
            // read from the database by parentGuid_, because DoPickParent may have chosen another
            // parent while the tree still shows the old one.
            if (state_ == hr_models::ssNew) actual = parentCode;
            else if (!parentGuid_.empty() && parentGuid_ != hj::EmptyGuidStr)
                if (auto rs = HrOpenSql("select stdcode from jc_bm where orgguid = " + platform::QuotedStr(parentGuid_));
                    rs && !rs->Eof()) {
                    rs->First();
                    actual = rs->Fields(0).AsString();
                }
            if (actual != wanted) {
                platform::K8MsgWarnEx("此代码不存在父代码，请重新输入!");
                return false;
            }
        }
    }
    // The unit's own row is left out, so saving an unchanged code is no duplicate. If the query
    // gives no result at all, saving is refused.
    auto rs = HrOpenSql("SELECT COUNT(RWID)FROM JC_BM WHERE STDCODE=" + platform::QuotedStr(code) +
                        " AND ORGGUID <> " + platform::QuotedStr(unitGuid_));
    if (!rs) return false;
    rs->First();
    if (!rs->Eof() && rs->Fields(0).AsInteger() > 0) {
        platform::K8MsgWarnEx("组织机构编号不能重复");
        return false;
    }
    return true;
}

void TK8HrOrgInfoFrame::DoSave() {
    if (state_ != hr_models::ssNew && state_ != hr_models::ssModify) return;
    if (!GetK8Context().HasResourceRight(hrrOrgSave)) {
        platform::K8MsgHint(HrNoRightMsg);
        return;
    }
    if (!CheckBeforeSave()) return;
    const bool isNew = state_ == hr_models::ssNew;
    platform::TTreeNode* node = tvOrg.Selected();
    // The selected node means different things: for a new unit it is the parent, for an existing
    // one the unit itself.
    const TStdNodeData* selected = node ? GetNodeData(node) : nullptr;
    const int16_t type = CurrentNodeType();
    auto request = NewRequest();
    auto& job = request.Add<hj::TSetOrgDataJob>(isNew ? hj::jm_SetOrgData_New : hj::jm_SetOrgData_Modify);
    auto& j = job.Data;
    j.NodeTypeId = type;
    std::string prntCode;
    if (isNew && selected)
        if (auto rs = HrOpenSql("Select PrntCode From JC_BM Where OrgGuid=" + platform::QuotedStr(selected->NodeGuid));
            rs && !rs->Eof()) {
            rs->First();
            prntCode = rs->Fields(0).AsString();
        }
    j.PrntCode = prntCode;
    j.StdName = edName.Text();
    j.StdCode = edCode.Text();
    // The sign tells whether the selected node has children: a node whose Level() is 1 gives 2
    // with children and -2 without. With nothing selected the value is 0.
    j.Level = node ? (node->Level() + 1) * (node->Count() == 0 ? -1 : 1) : 0;
    j.OrgGuid = unitGuid_;
    // The parent from the node data is the one before the edit, as DoPickParent changes
    // parentGuid_ alone. It is copied because RebuildTree releases the node data.
    const std::string oldParent = selected ? selected->ParentGuid : std::string();
    // The first unit has no parent; the empty identifier marks it as a top unit, and its own name
    // is shown as parent.
    if (isNew && parentGuid_.empty()) {
        parentGuid_ = hj::EmptyGuidStr;
        edParent.SetText(edName.Text());
    }
    j.OrgParent = parentGuid_;
    if (!isNew) j.OldParent = oldParent;
    j.Remark = mmRemark.Text();
    // For a department the company values are not sent, since their fields are hidden.
    if (type == HrCorpNodeType) {
        j.CorpCode = edCorpCode.Text();
        j.Principal = edOrgManager.Text();
        j.HrPrincipal = edHrManager.Text();
        j.HrSoftPrincipal = edHrSoftManager.Text();
        j.Address = edAddress.Text();
        j.Telephone = edTel.Text();
        j.Fax = edFax.Text();
        j.AreaId = ChoiceID(cbWorkArea, areas_);
        j.TaxAreaId = ChoiceID(cbTaxArea, areas_);
        j.EconomyCodeId = ChoiceID(cbEcoCode, ecoCodes_);
        j.ScaleId = ChoiceID(cbScale, scales_);
        j.EconomicTypeId = ChoiceID(cbEcoType, ecoTypes_);
        j.WorkEfficiencyId = ChoiceID(cbWorkExp, workExps_);
        j.FoundYear = edEstYear.Text();
        j.IndustryCategory = std::to_string(ChoiceID(cbIndustry, industries_));
        j.SuperiorUnit = edSuperOrg.Text();
    }
    // An exception here leaves state_ and the fields as they are, so the person can correct the
    // entry and save again.
    request.Execute();
    if (isNew) {
        // The row number is given by the database, so it is read back by the identifier made in
        // DoAdd. The current user then gets an access entry for the new row.
        if (auto rs = HrOpenSql("Select Rwid From JC_BM Where Orgguid = " + platform::QuotedStr(unitGuid_));
            rs && !rs->Eof()) {
            rs->First();
            if (auto* cert = platform::rightskit::FindAuthCert(GetK8Context()))
                cert->AddAccessEntry(GetK8Context().GetCurrUserGUID(), 16, true,
                                     platform::rightskit::TableRowObject(kOrgTableID, rs->Fields(0).AsInt64()), 13);
        }
    }
    if (j.Result && type != HrCorpNodeType) GetK8Context().ResetBaseData(kOrgTableID);
    tracking_ = false;
    if (isNew) {
        // The new node is built from the fields instead of reloading the tree, so it must hold
        // what later methods read: identifiers, type, code and name.
        auto data = std::make_shared<TStdNodeData>();
        data->NodeGuid = unitGuid_;
        data->ParentGuid = parentGuid_;
        data->NodeTypeId = type;
        data->StdCode = edCode.Text();
        data->StdName = edName.Text();
        data->ExtData = hr_models::TNodeExtData::Of(platform::Variant(prntCode));
        auto& added = tvOrg.AddChild(node, CaptionOf(data->StdCode, data->StdName), data);
        added.ImageIndex = added.SelectedIndex = type == HrCorpNodeType ? 6 : 4;
        added.StateIndex = added.ImageIndex;
        // With other units present the screen goes straight on to the next new one. The selection
        // has not moved from the parent, so DoAdd offers a sibling: after "0103" is saved, it is
        // already among the children and "0104" is proposed. The very first unit is selected and
        // shown instead.
        if (tvOrg.Count() > 1) {
            proposedType_ = type;
            state_ = hr_models::ssBrowse;
            DoAdd();
            return;
        }
        tvOrg.SetSelected(&added);
        state_ = hr_models::ssBrowse;
        ShowUnit(&added);
        return;
    }
    if (parentGuid_ != oldParent) {
        // RebuildTree selects the first unit, which can overwrite unitGuid_, so the identifier is
        // copied first and used to find the moved unit again.
        const std::string guid = unitGuid_;
        RebuildTree();
        hr_models::TFinderMgr::LocateDepartment(guid, tvOrg);
    } else if (node) {
        // With the same parent the node keeps its place, so updating its caption and data is
        // enough.
        node->Text = CaptionOf(edCode.Text(), edName.Text());
        if (auto* d = GetNodeData(node)) {
            d->StdCode = edCode.Text();
            d->StdName = edName.Text();
        }
    }
    state_ = hr_models::ssBrowse;
    tracking_ = true;
}

void TK8HrOrgInfoFrame::DoCancel() {
    // The state is set here as well because ShowUnit returns early when no node is selected, and a
    // cancelled first unit would otherwise leave the screen in adding.
    state_ = hr_models::ssBrowse;
    ShowUnit(tvOrg.Selected());
}

// ---- deleting and reassigning -------------------------------------------------------------------

void TK8HrOrgInfoFrame::DoDelete() {
    if (!GetK8Context().HasResourceRight(hrrOrgDelete)) {
        platform::K8MsgHint(HrNoRightMsg);
        return;
    }
    platform::TTreeNode* node = tvOrg.Selected();
    const TStdNodeData* d = node ? GetNodeData(node) : nullptr;
    if (!d || !platform::K8MsgAsk("您确认删除该机构么?")) return;
    // A unit with children is refused, since they would lose their parent.
    if (node->Count() > 0) {
        platform::K8MsgHint("所选中节点有下级机构，不能删除！");
        return;
    }
    // Employees hang on departments, so the count is made for them alone. A query without a result
    // does not block the deletion.
    if (d->NodeTypeId == HrDeptNodeType) {
        auto rs = HrOpenSql("select Count(rwid) from Hr_EmpBaseInfo info where EmpStatusID = 23 and deptguid=" +
                            platform::QuotedStr(d->NodeGuid));
        if (rs && !rs->Eof()) {
            rs->First();
            if (rs->Fields(0).AsInteger() > 0) {
                platform::K8MsgHint("所选中部门下有在岗员工，不能删除！");
                return;
            }
        }
    }
    // ActionsUpdate treats this state like browsing, and ControlChanged ignores edits in it. A
    // failed job puts browsing back and passes the exception on, with the node still in the tree.
    state_ = hr_models::ssDelete;
    auto request = NewRequest();
    request.Add<hj::TSetOrgDataJob>(hj::jm_SetOrgData_Delete).Data.OrgGuid = d->NodeGuid;
    try {
        request.Execute();
    } catch (...) {
        state_ = hr_models::ssBrowse;
        throw;
    }
    // From here on d must not be used. shown_ is cleared before the node goes, because
    // SetControlsEditable would otherwise follow a deleted node.
    node->Data.reset();
    if (shown_ == node) shown_ = nullptr;
    tvOrg.Delete(*node);
    if (orgStore_) {
        // The store still holds the deleted unit, so its rows are dropped and read again.
        orgStore_->FreeAllDb();
        auto reload = NewRequest();
        orgStore_->InitDeptDb(reload);
    }
    if (tvOrg.Count() == 0) {
        // With the tree empty there is no node whose ShowUnit would refill the fields, so they are
        // cleared by hand, the code included, without counting as an edit.
        tracking_ = false;
        ClearFields(true);
        edParent.SetText("");
    }
    state_ = hr_models::ssBrowse;
}

void TK8HrOrgInfoFrame::DoReassign() {
    // Every employee's company is rewritten: the organisation save right is needed.
    if (!GetK8Context().HasResourceRight(hrrOrgSave)) {
        platform::K8MsgHint(HrNoRightMsg);
        return;
    }
    if (!platform::K8MsgAsk("将会为所以员工重新指定公司，是否继续")) return;
    std::string sql;
    // One Update is added for each company in the tree that has departments, and the whole text is
    // sent in one call. A company without departments is skipped, since an empty list would make
    // "In ()", which is not valid SQL.
    for (platform::TTreeNode* n : tvOrg.AllNodes()) {
        const TStdNodeData* d = GetNodeData(n);
        if (!d || d->NodeTypeId != HrCorpNodeType) continue;
        const std::string depts = TTreeStrucMgr::GetJuniorDeptGuids(n);
        if (depts.empty()) continue;
        sql += " Update Hr_Empbaseinfo Set CorpGuid=" + platform::QuotedStr(d->NodeGuid) + " Where DeptGuid In (" + depts + ")";
    }
    if (sql.empty()) return;
    if (HrExecSql(sql)) platform::K8MsgHint("公司指定成功！");
}

// ---- data packages ----------------------------------------------------------------------------------

void TK8HrOrgInfoFrame::DoReportUp() {
    if (!GetK8Context().HasResourceRight(hrrOrgReportUp)) {
        platform::K8MsgHint(HrNoRightMsg);
        return;
    }
    TOrgRange range;
    range.Data.OrgRange = orgRange_;
    OpenModal(TK8HrDataTransferOutFrame::K8ClassID, &range);
}

void TK8HrOrgInfoFrame::DoSendDown() {
    if (!GetK8Context().HasResourceRight(hrrOrgSendDown)) {
        platform::K8MsgHint(HrNoRightMsg);
        return;
    }
    platform::TTreeNode* node = tvOrg.Selected();
    const TStdNodeData* d = node ? GetNodeData(node) : nullptr;
    if (!d) return;
    if (platform::K8MessageBox("是否下发机构\"" + d->StdName + "\"之组织机构", "提示", platform::mtConfirmation,
                               platform::mbOKCancel, platform::mrOk) != platform::mrOk)
        return;
    platform::TSaveDialog dialog;
    dialog.Title = "选择导出数据文件";
    dialog.Filter = "*.mdb|*.mdb";
    dialog.FileName = d->StdName + ".mdb";
    if (!dialog.Execute()) return;
    // The file gets the row of the chosen unit alone, which is the form DoReceiveUnits expects.
    TTransferTables tables = {{"JC_BM", {"", "WHERE ORGGUID = " + platform::QuotedStr(d->NodeGuid)}}};
    auto request = NewRequest();
    try {
        TDataTransfer(request, WithPackageExtension(dialog.FileName), tables, true).ExcuteExport();
    } catch (const platform::EQELException& e) {
        platform::K8MsgHint(e.what());
    }
}

void TK8HrOrgInfoFrame::DoReceiveUnits() {
    if (!GetK8Context().HasResourceRight(hrrOrgReceiveUnits)) {
        platform::K8MsgHint(HrNoRightMsg);
        return;
    }
    platform::TOpenDialog dialog;
    dialog.Title = "选择数据文件";
    dialog.Filter = "*.mdb|*.mdb";
    dialog.Options |= platform::ofAllowMultiSelect;
    if (!dialog.Execute()) return;
    if (platform::K8MessageBox("数据导入将覆盖原有数据，是否继续？", "提示", platform::mtConfirmation, platform::mbOKCancel,
                               platform::mrOk) != platform::mrOk)
        return;
    const TTransferTables tables = {{"JC_BM", {"", "ORGGUID"}}};
    for (const std::string& file : dialog.Files) {
        // Each file has its own request and its own error handling, so a bad one is reported and
        // the next is still tried.
        try {
            auto request = NewRequest();
            TDataTransfer transfer(request, file, tables, false);
            // A file of this kind must hold exactly one unit; a full personnel package is refused
            // here.
            if (transfer.GetField("JC_BM", "Count(RwId)") != "1") {
                platform::K8MsgHint("组织机构数据不正确，请检查数据文件");
                continue;
            }
            const std::string condition = transfer.GetCondition("JC_BM", "OrgGuid");
            // 0 means the unit is not known here, and the file's own row number is then left
            // alone.
            int64_t rwID = 0;
            if (auto rs = HrOpenSql("select rwid from jc_bm " + condition); rs && !rs->Eof()) {
                rs->First();
                rwID = rs->Fields(0).AsInt64();
            }
            // The unit becomes a top unit again, keeping the row identifier it had here.
            const std::string top =
                rwID != 0 ? "Update jc_bm set orgparent='{00000000-0000-0000-0000-000000000000}',rwId = " +
                                std::to_string(rwID) + condition
                          : std::string("Update jc_bm set orgparent='{00000000-0000-0000-0000-000000000000}") + "'" +
                                condition;
            // The statement goes along with the import and turns the received row into a top unit,
            // whatever parent the file names.
            transfer.ExcuteImport({}, {top});
            RebuildTree();
        } catch (const platform::EQELException&) {
            platform::K8MsgHint("文件数据不正确，请检查！");
        }
    }
}

void TK8HrOrgInfoFrame::RenewOrgCodeLevels() {
    const std::string levels = platform::CodeStructureText(GetK8Context().GetBaseDataProvider(platform::tbl_Dept));
    // Without configured levels there is nothing to renew, and no job is sent.
    if (levels.empty()) return;
    auto request = platform::NewRequestFor(platform::PlatformBaseDataServiceID);
    auto& job = request.Add<platform::TBatchDataOperationJob>(platform::jm_BatchData_RenewCodeLevels);
    job.Data.TableText = levels;
    job.Data.TableID = platform::tbl_Dept;
    request.Execute();
}

std::string TK8HrOrgInfoFrame::ReceivedUnitParent(const std::string& guid, const std::string& code) {
    // A unit known here keeps its parent.
    if (auto rs = HrOpenSql("Select OrgParent from jc_bm where orgguid=" + platform::QuotedStr(guid)); rs && !rs->Eof()) {
        rs->First();
        return rs->Fields(0).AsString();
    }
    const std::string levels = platform::CodeStructureText(GetK8Context().GetBaseDataProvider(platform::tbl_Dept));
    // The parent's code is the front part of the unit's code, cut to the length the level rule
    // gives. With an empty result, or more or less than one matching row, the person is asked
    // instead.
    const std::string parentCode = code.substr(0, platform::GetPrntStdCodeByCurCode(code, levels).size());
    if (auto rs = HrOpenSql("Select OrgGuid From JC_BM where StdCode =" + platform::QuotedStr(parentCode));
        rs && rs->RecordCount() == 1) {
        rs->First();
        return rs->Fields(0).AsString();
    }
    platform::TTreeNode* node = tvOrg.Selected();
    const TStdNodeData* d = node ? GetNodeData(node) : nullptr;
    // Three outcomes must be told apart: an identifier names the parent, the empty identifier
    // makes the unit a top one when nothing is selected in the tree, and an empty text means the
    // person declined, which ends the import.
    if (!d) return platform::hr_jobs::EmptyGuidStr;
    hr_models::THrFilterDeptSelect pick;
    pick.Data.NodeType = HrCorpNodeType;
    pick.Data.CurGuid = d->NodeGuid;
    pick.Data.OrgRange = orgRange_;
    pick.Data.MultiSelect = false;
    OpenModal(TK8HrDeptSelectFrame::K8ClassID, &pick);
    if (!pick.Data.Selected) return {};
    if (!platform::K8MsgAsk("导入数据在组织机构中没有默认上级，是否将公司：" + pick.Data.PickedName + " 设为上级？"))
        return {};
    return pick.Data.PickedGuid;
}

void TK8HrOrgInfoFrame::DoReceiveData() {
    if (!GetK8Context().HasResourceRight(hrrOrgReceiveData)) {
        platform::K8MsgHint(HrNoRightMsg);
        return;
    }
    if (!platform::K8MsgAsk("数据导入将覆盖原有数据，您确定要进行数据导入么？")) return;
    platform::TOpenDialog dialog;
    dialog.Title = "打开";
    dialog.Filter = "*.mdb|*.mdb";
    if (!dialog.Execute()) return;
    try {
        TTransferTables tables;
        // The package decides which tables are transferred, so the list is read from the file
        // before the transfer object is made.
        for (const std::string& name : platform::TPackageFile::Open(dialog.FileName)->TableNames())
            tables.push_back({name, {}});
        auto request = NewRequest();
        TDataTransfer transfer(request, dialog.FileName, tables, false);
        // The unit whose parent is the empty identifier is the top of the package; its identifier
        // and code decide where the whole package is attached.
        const std::string top = " Where OrgParent='{00000000-0000-0000-0000-000000000000}'";
        const std::string guid = transfer.GetField("jc_bm", "OrgGuid", top);
        const std::string code = transfer.GetField("jc_bm", "StdCode", top);
        if (!IsGuidText(guid)) throw platform::EQELException("GUID“" + guid + "”无效。");
        const std::string parent = ReceivedUnitParent(guid, code);
        // Declining the parent ends the import quietly, before any removal has been sent.
        if (parent.empty()) return;
        if (!IsGuidText(parent)) throw platform::EQELException("GUID“" + parent + "”无效。");

        // The units and employees of the package replace those held here, in
        // the same job as the package's rows.
        const std::string units = transfer.GetCondition("jc_bm", "ORGGUID");
        const std::string emps = transfer.GetCondition("Hr_EmpBaseInfo", "EmpGuid");
        std::string removal = "Delete from jc_bm " + units + "\r\n";
        // A package without employees replaces units only, and the personnel tables stay
        // untouched.
        if (!emps.empty()) {
            for (const std::string& table : HrPersonnelTables()) {
                // The base table is handled after the loop, because its deletion carries a further
                // condition on the department.
                if (platform::SameText(table, "Hr_EmpBaseInfo")) continue;
                // This query is a probe: no result set means the table cannot be read by EmpGuid.
                // The import stops here, while the removal is still only text.
                if (!HrOpenSql("select top 1 EmpGuid from " + table)) {
                    platform::K8MsgHint("请检查数据库结构,员工信息子表是否有EmpGuid字段!");
                    return;
                }
                removal += " Delete From " + table + " " + emps + "\r\n";
            }
            // The bracketed list of the unit condition is reused for the departments: from a
            // condition ending in "in ('A','B')" the part "('A','B')" is cut out. Employees of the
            // package are thus removed from the base table when they stand in one of its units.
            const size_t open = units.find('(');
            removal += " Delete From Hr_EmpBaseInfo " + emps + " and DeptGuid in " +
                       (open == std::string::npos ? std::string("('')") : units.substr(open));
        }
        // The package's top unit arrives with the empty identifier as parent, so the last
        // statement hangs it below the parent found above.
        transfer.ExcuteImport({removal}, {"Update jc_bm Set OrgParent=" + platform::QuotedStr(parent) +
                                          " where orgguid=" + platform::QuotedStr(guid)});
        RenewOrgCodeLevels();
        // The received units may lie outside the old range, so it is computed again before
        // RebuildTree uses it. Without an answer the old range stays.
        hr_models::TRefreshOrgRangeFilter refresh;
        DoFilterObject(refresh, hr_models::TRefreshOrgRangeFilter::DispatchMode);
        if (refresh.Data.Answered) orgRange_ = refresh.Data.OrgRange;
        RenewOrgCodeLevels();
        RebuildTree();
    } catch (const platform::EQELException&) {
        platform::K8MsgHint("文件数据不正确，请检查！");
        return;
    }
    platform::K8MsgHint("数据导入成功！");
}

void TK8HrOrgInfoFrame::DoExit() { CloseParentForm(); }

void TK8HrOrgInfoFrame::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    // When the base class refuses to close, the screen stays open and nothing is handed over.
    if (!canClose) return;
    // The tree goes to the store and the range is computed again, so that
    // the other personnel screens see the units made here.
    if (orgStore_) orgStore_->SaveOrgStrucToRam(tvOrg);
    hr_models::TRefreshOrgRangeFilter refresh;
    DoFilterObject(refresh, hr_models::TRefreshOrgRangeFilter::DispatchMode);
    if (refresh.Data.Answered) orgRange_ = refresh.Data.OrgRange;
}

K8_REGISTER_FRAMES(TK8HrOrgInfoFrame);

}  // namespace hr_client
