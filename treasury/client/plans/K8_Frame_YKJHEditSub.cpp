/*
 * Drives the dialog that either creates spending plans or adds rows to an existing one, as
 * EditKind in its filter says. Plan nature, report type and plan type decide what the unit and
 * budget item trees offer, so a change in a combo box rebuilds the trees, and ticking units
 * reloads the items. The tick state is set through the node images, while a node's Data marks it
 * as a real unit or item rather than a group. OK sends the ticked items to the service, and a
 * success is remembered in added_, which makes the closing result mrOk.
 */
#include "K8_Frame_YKJHEditSub.h"

#include "K8_TBLB_JZZF.h"
#include "K8_Util_JZZFCtrl.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

namespace {
constexpr uint32_t tblJHXZ = 0x12005;  // JC_JHXZ, plan nature
constexpr uint32_t tblJHLX = 0x12006;  // JC_JHLX, plan type
constexpr uint32_t tblSBLX = 0x12007;  // JC_SBLX, report type

// The rows of a base-data table as combo data (standard columns 1 id, 6 code, 8 name).
std::vector<TYKJHFieldData> BaseDataRows(uint32_t table) {
    TBaseDataGetGivenDataFilterAtom atom(table);
    DoFilterObject(atom, 1);
    std::vector<TYKJHFieldData> out;
    for (TK8CacheItem* row : atom.Rows()) {
        const auto value = [&](int16_t column) {
            // A column the table lacks reads as a null Variant, so a missing id becomes 0 below.
            const int pos = row->IndexOfColumnID(column);
            return pos < 0 ? Variant() : row->GetValue(pos);
        };
        TYKJHFieldData d;
        d.ID = value(1).IsNull() ? 0 : value(1).AsInteger();
        d.Code = value(6).AsString();
        d.Name = value(8).AsString();
        out.push_back(std::move(d));
    }
    return out;
}

// Null for a node without TYKJHFieldData, such as the tree roots and pure group nodes; the loops
// over AllNodes() skip those by it.
const TYKJHFieldData* DataOf(const TTreeNode& node) { return std::any_cast<TYKJHFieldData>(&node.Data); }

// Asks the service anew on each call, so SetInfo_New keeps the two answers in fields for the combo
// box filters.
bool ReadOption(const char* key) {
    TK8JZZF_SysOpt rec;
    rec.OptKey = key;
    SimpleCall(rec, 0, JZZFServiceID);
    return rec.Enabled;
}
}  // namespace

TK8YKJHEditSubFrame::TK8YKJHEditSubFrame() {
    SetBounds(0, 0, 515, 461);
    K8Button_Cancel.SetCaption("关闭(&C)");
    // No result of its own, so that the click handler can choose between mrOk and mrCancel by
    // added_.
    K8Button_Cancel.ModalResult = 0;
    K8Button_Ok.OnClick = [this](TComponent&) { K8Button_OkClick(); };
    K8Button_Cancel.OnClick = [this](TComponent&) { K8Button_CancelClick(); };
    for (TComboBox* c : {&cbJHXZ, &cbSBLX, &cbJHLX}) c->Style = csDropDownList;
    cbJHXZ.OnChange = [this](TComponent&) { cbJHXZChange(); };
    cbSBLX.OnChange = [this](TComponent&) { cbSBLXChange(); };
    cbJHLX.OnChange = [this](TComponent&) { cbJHLXChange(); };
    K8TVOrg.ReadOnly = true;
    K8TVXM.ReadOnly = true;
    K8TVOrg.OnClick = [this](TComponent&) {
        if (K8TVOrg.Selected()) K8TVOrgClick(*K8TVOrg.Selected());
    };
    K8TVXM.OnClick = [this](TComponent&) {
        if (K8TVXM.Selected()) K8TVXMClick(*K8TVXM.Selected());
    };
}

TYKJHFilter& TK8YKJHEditSubFrame::Filter() const {
    // A filter of another type, or none, ends in the exception below instead of a wrong cast.
    auto* f = dynamic_cast<TYKJHFilter*>(EditFilter());
    if (!f) throw EQELException("用款计划新增窗口没有收到用款计划过滤对象。");
    return *f;
}

void TK8YKJHEditSubFrame::InitFrame() {
    TK8YKJHSubFrameBase::InitFrame();
    auto& context = GetK8Context();
    loginOrgID_ = context.GetOrgRwID();
    // The year comes from the login date, not from the machine's clock, and is used in the queries
    // and jobs of this dialog.
    loginYear_ = DecodeDate(context.GetCurrLoginDate()).Year;
}

void TK8YKJHEditSubFrame::CustomizeFrame() {
    TK8YKJHSubFrameBase::CustomizeFrame();
    auto& f = Filter();
    // Set before SetInfo_New, which picks the unit tree or the item tree by it.
    onBehalf_ = f.Data.EditType == TYKJHEditType::yetCreateForSub;
    K8GBXM.SetCaption("预算科目");
    if (f.Data.EditKind == TYKJHEditKind::yekCreateNew) {
        SetCaption("用款计划新增");
        K8Button_Ok.SetCaption("新增(&O)");
        K8GBOrg.SetVisible(onBehalf_);
        for (TComboBox* c : {&cbJHXZ, &cbSBLX, &cbJHLX}) c->SetEnabled(true);
        SetInfo_New();
    } else {
        SetCaption("用款计划添行");
        K8Button_Ok.SetCaption("添行(&O)");
        K8GBOrg.SetVisible(false);
        // Added rows take these three values from their plan, so the boxes show them but cannot be
        // changed.
        for (TComboBox* c : {&cbJHXZ, &cbSBLX, &cbJHLX}) c->SetEnabled(false);
        SetInfo_Add();
    }
    // Reset at each setup, so a success from an earlier use does not turn a cancel into mrOk.
    added_ = false;
}

void TK8YKJHEditSubFrame::FinalFrame() {
    cbJHXZ.Clear();
    cbSBLX.Clear();
    cbJHLX.Clear();
    K8TVOrg.Clear();
    K8TVXM.Clear();
    TK8YKJHSubFrameBase::FinalFrame();
}

// The order matters: the options filter the first two lists, the report types depend on the chosen
// nature, and the tree queries read the codes of all three boxes. BuildOrgTree goes on to the
// items by itself, hence the either-or at the end.
void TK8YKJHEditSubFrame::SetInfo_New() {
    fjhEnabled_ = ReadOption("FJHQYZT");
    eddbEnabled_ = ReadOption("YKJHEDDB");
    SetCB_JHXZ();
    SetCB_SBLX();
    SetCB_JHLX();
    lbZJXZ.SetCaption(Filter().ZJXZMC);
    if (onBehalf_)
        BuildOrgTree();
    else
        UpdateXMTree();
}

void TK8YKJHEditSubFrame::SetInfo_Add() {
    auto request = IQELRequest(JZZFServiceID);
    auto& job = request.Add<TZFXMJob>(jm_ZFXM_THLoad);
    job.SetND(loginYear_);
    job.SetJHZYBH(Filter().Data.JHZYBH);
    request.Execute();
    // The boxes are filled before BuildXMTree, because BuildXMTreeNode takes the plan type from
    // cbJHLX.
    SetCB(job.JHXZName, job.JHXZ, cbJHXZ);
    SetCB(job.SBLXName, job.SBLX, cbSBLX);
    SetCB(job.JHLXName, job.JHLX, cbJHLX);
    lbZJXZ.SetCaption(Filter().ZJXZDM);
    addDWBH_ = job.DWBH;
    BuildXMTree(job);
}

void TK8YKJHEditSubFrame::SetCB_JHXZ() {
    cbJHXZ.Clear();
    for (auto& d : BaseDataRows(tblJHXZ))
        if (fjhEnabled_ || d.Name != "负计划") cbJHXZ.AddItem(d.Name, d);
    if (cbJHXZ.Count() > 0) cbJHXZ.SetItemIndex(0);
}

// For a negative plan with eddbEnabled_ off, both "正式上报" and "额度调拨" are left out; for another plan
// with it on, the full table is offered. The match is on the display name, so renaming a base-data
// row would end its filtering.
void TK8YKJHEditSubFrame::SetCB_SBLX() {
    cbSBLX.Clear();
    const bool negative = cbJHXZ.Text() == "负计划";
    for (auto& d : BaseDataRows(tblSBLX)) {
        if (negative && d.Name == "正式上报") continue;
        if (!eddbEnabled_ && d.Name == "额度调拨") continue;
        cbSBLX.AddItem(d.Name, d);
    }
    if (cbSBLX.Count() > 0) cbSBLX.SetItemIndex(0);
}

void TK8YKJHEditSubFrame::SetCB_JHLX() {
    cbJHLX.Clear();
    for (auto& d : BaseDataRows(tblJHLX)) cbJHLX.AddItem(d.Name, d);
    if (cbJHLX.Count() > 0) cbJHLX.SetItemIndex(0);
}

// Makes a one-entry list with the code in the item's data, so that GetCode reads it just as it
// reads the lists from base data.
void TK8YKJHEditSubFrame::SetCB(const std::string& name, const std::string& code, TComboBox& combo) {
    combo.Clear();
    TYKJHFieldData d;
    d.Code = code;
    d.Name = name;
    combo.AddItem(name, d);
    combo.SetItemIndex(0);
}

std::string TK8YKJHEditSubFrame::GetCode(const TComboBox& combo) {
    if (combo.ItemIndex() < 0) return {};
    const auto* d = std::any_cast<TYKJHFieldData>(&combo.Items(combo.ItemIndex()).Object);
    return d ? d->Code : std::string();
}

std::string TK8YKJHEditSubFrame::GetCurZJXZCode() const { return Filter().ZJXZDM; }

// The allowed report types depend on the nature, so they are rebuilt before the trees, whose
// queries read the chosen report type.
void TK8YKJHEditSubFrame::cbJHXZChange() {
    SetCB_SBLX();
    cbJHLXChange();
}

void TK8YKJHEditSubFrame::cbSBLXChange() { cbJHLXChange(); }

void TK8YKJHEditSubFrame::cbJHLXChange() {
    if (onBehalf_)
        BuildOrgTree();
    else
        UpdateXMTree();
}

// Sets image 2 for ticked and 1 for unticked, and passes the state down depth levels. Parents are
// not touched: unticking one unit leaves a ticked root as it is, which does not change the units
// collected, as the root has no data.
void TK8YKJHEditSubFrame::Tick(TTreeNode& node, bool on, int depth) {
    node.ImageIndex = on ? 2 : 1;
    node.SelectedIndex = node.ImageIndex;
    if (depth <= 0) return;
    for (int i = 0; i < node.Count(); ++i) Tick(*node.Item(i), on, depth - 1);
}

void TK8YKJHEditSubFrame::K8TVOrgClick(TTreeNode& node) {
    Tick(node, !Ticked(node), 1);
    K8TVOrg.SetSelected(nullptr);
    if (!onBehalf_) return;
    // UpdateXMTree returns early when no unit is ticked and would leave the old items standing, so
    // the tree is cleared here.
    if (GetTreeList().empty())
        K8TVXM.Clear();
    else
        UpdateXMTree();
}

void TK8YKJHEditSubFrame::K8TVXMClick(TTreeNode& node) {
    // Depth 3 reaches from the root through the subject and the optional second level down to the
    // leaves.
    Tick(node, !Ticked(node), 3);
    K8TVXM.SetSelected(nullptr);
}

// Gives one line per ticked unit, as "12=Name". Readers split at the first "=", so a name
// containing that sign stays whole.
std::vector<std::string> TK8YKJHEditSubFrame::GetTreeList() const {
    std::vector<std::string> out;
    for (TTreeNode* n : K8TVOrg.AllNodes())
        if (const auto* d = DataOf(*n); d && Ticked(*n)) out.push_back(std::to_string(d->ID) + "=" + d->Name);
    return out;
}

// Selects the children of the login organisation that appear in the chosen table for the year,
// plan type and ZJXZ. The condition OrgParent <> OrgGUID keeps out an organisation that is its own
// parent. The values are matched to the placeholders by position, so both must change together.
std::string TK8YKJHEditSubFrame::OrgTreeSql() const {
    auto& context = GetK8Context();
    std::string zffs, zclx;
    SetJHLX(GetCode(cbJHLX), zffs, zclx);
    int32_t zjxzID = 0;
    auto rs = context.OpenRecordSet("Select RwID From JC_ZJXZ where StdCode=" + QuotedStr(GetCurZJXZCode()));
    if (!rs->Eof()) zjxzID = rs->FieldByName("RwID").AsInteger();
    // Plans of nature "02" also list units whose zfje is 0, while other natures need a non-zero
    // amount. Report type "99" looks for the units in a different table.
    const std::string extra = GetCode(cbJHXZ) != "02" ? " and lj.zfje <> 0 " : "";
    const std::string table = GetCode(cbSBLX) == "99" ? "JZZF_QVNZJY" : "JZZF_ZFZBLJ";
    const int level = treasury_models::GetFWHFOrgLevel(context, GetCurZJXZCode());
    return Format(
        "Select StdName as OrgName,StdCode as OrgCode,RwID as OrgID From Sys_OrgUnit "
        "Where (\"LEVEL\" < 0 or \"LEVEL\" = %d) "
        "and OrgParent = (Select OrgGuid From Sys_OrgUnit Where RwID = %d) and OrgParent <> OrgGUID "
        "and OrgGuid in (Select lj.DWBH From %s lj left join JC_YSZB zb on zb.YSZBBH = lj.YSZBBH "
        "Where lj.ND = %d and lj.ZFFS_DM = %s and zb.ZCLX_DM = %s and lj.ZJXZID = %d%s) "
        "Order by StdCode",
        {level, loginOrgID_, table, loginYear_, QuotedStr(zffs), QuotedStr(zclx), zjxzID, extra});
}

void TK8YKJHEditSubFrame::BuildOrgTree() {
    std::vector<int32_t> noted;
    for (TTreeNode* n : K8TVOrg.AllNodes())
        if (const auto* d = DataOf(*n)) noted.push_back(d->ID);
    auto rs = GetK8Context().OpenRecordSet(OrgTreeSql());
    K8TVOrg.Clear();
    // Without units there can be no items either, so both trees end up empty.
    if (rs->Eof()) {
        K8TVXM.Clear();
        return;
    }
    auto& root = K8TVOrg.AddChild(nullptr, "");
    root.ImageIndex = root.SelectedIndex = 1;
    for (; !rs->Eof(); rs->Next()) {
        TYKJHFieldData d;
        d.ID = rs->FieldByName("OrgID").AsInteger();
        d.Code = rs->FieldByName("OrgCode").AsString();
        d.Name = rs->FieldByName("OrgName").AsString();
        const bool was = std::find(noted.begin(), noted.end(), d.ID) != noted.end();
        auto& node = K8TVOrg.AddChild(&root, d.Name, d);
        node.ImageIndex = node.SelectedIndex = was ? 2 : 1;
    }
    root.Expand();
    // Comes after the nodes have their images, since the item request is built from the ticked
    // units.
    UpdateXMTree();
}

void TK8YKJHEditSubFrame::UpdateXMTree() {
    auto request = IQELRequest(JZZFServiceID);
    auto& job = request.Add<TZFXMJob>(jm_ZFXM_Load);
    job.SetND(loginYear_);
    job.SetJHLX(GetCode(cbJHLX));
    job.SetSBLX(GetCode(cbSBLX));
    job.ZJXZ = GetCurZJXZCode();
    job.SetJHXZ(GetCode(cbJHXZ));
    job.SetIsDB(onBehalf_);
    if (onBehalf_) {
        job.SetDBDW(loginOrgID_);
        std::string list;
        // Turns "12=A" and "15=B" into '12','15': the part before "=" is quoted and the parts are
        // joined with commas.
        for (const auto& line : GetTreeList()) {
            if (!list.empty()) list += ",";
            list += "'" + line.substr(0, line.find('=')) + "'";
        }
        if (list.empty()) return;
        job.DWBHList = list;
    } else {
        job.SetDWID(loginOrgID_);
    }
    request.Execute();
    BuildXMTree(job);
}

void TK8YKJHEditSubFrame::BuildXMTree(const TZFXMJob& job) {
    K8TVXM.Clear();
    // The root has to exist before the rows are added, as BuildXMTreeNode hangs them under
    // Root(0).
    auto& root = K8TVXM.AddChild(nullptr, "全部");
    root.ImageIndex = root.SelectedIndex = 1;
    for (int i = 0; i < job.Count(); ++i) BuildXMTreeNode(job.GetItem(i).Data);
    K8TVXM.SetSelected(&root);
    root.Expand();
}

// Places one row below its subject. With KMBM "201", KMMC "A", XMBM "01", XMMC "B" and an empty
// ZJMC, the row becomes leaf "01B" under "201A", and a second row of that subject joins the same
// parent. The two keys go into the data of the node where the row ends, which makes that node an
// item SetJobInfo can send.
void TK8YKJHEditSubFrame::BuildXMTreeNode(const TZFXMItemData& row) {
    std::string zffs, zclx;
    SetJHLX(GetCode(cbJHLX), zffs, zclx);
    // With zffs "10", rows whose XMBM is listed in SpecialKMConvs are not offered.
    for (const auto& conv : SpecialKMConvs)
        if (row.XMBM == conv.ZFXMCode && zffs == "10") return;
    TYKJHFieldData data;
    data.Code = row.Key1;
    data.Code2 = row.Key2;
    TTreeNode* root = K8TVXM.Root(0);
    auto childByText = [&](TTreeNode& parent, const std::string& text) -> TTreeNode& {
        for (int i = 0; i < parent.Count(); ++i)
            if (SameText(parent.Item(i)->Text, text)) return *parent.Item(i);
        auto& n = K8TVXM.AddChild(&parent, text);
        n.ImageIndex = n.SelectedIndex = 1;
        return n;
    };
    auto leaf = [&](TTreeNode& parent) {
        auto& n = K8TVXM.AddChild(&parent, row.XMBM + row.XMMC, data);
        n.ImageIndex = n.SelectedIndex = 1;
    };
    TTreeNode& level1 = childByText(*root, row.KMBM + row.KMMC);
    // A row that names neither ZJ nor XM ends at the subject, which then carries the keys itself.
    if (row.ZJMC.empty() && row.XMMC.empty()) {
        level1.Data = data;
    } else if (!row.ZJMC.empty() && GetK8Context().GetAppFlag("AppVer_QVJZZF")) {
        // Reached with AppVer_QVJZZF alone; without that flag the same row becomes a leaf directly
        // under the subject.
        TTreeNode& level2 = childByText(level1, row.ZJBM + row.ZJMC);
        if (row.XMMC.empty())
            level2.Data = data;
        else
            leaf(level2);
    } else {
        leaf(level1);
    }
}

// Shared by new plans and added rows. Ticked nodes without data are groups and are skipped, so
// ticking "全部" sends the items below it and not the root.
void TK8YKJHEditSubFrame::SetJobInfo(TZFXMJob& job) {
    job.SetND(loginYear_);
    job.SetJHXZ(GetCode(cbJHXZ));
    job.SetJHXZName(cbJHXZ.Text());
    job.SetJHLX(GetCode(cbJHLX));
    job.SetJHLXName(cbJHLX.Text());
    job.SetSBLX(GetCode(cbSBLX));
    job.SetSBLXName(cbSBLX.Text());
    job.ZJXZ = GetCurZJXZCode();
    for (TTreeNode* n : K8TVXM.AllNodes()) {
        const auto* d = DataOf(*n);
        if (!d || !Ticked(*n)) continue;
        auto& item = job.Add<TZFXMJobItem>();
        item.Data.Key1 = d->Code;
        item.Data.Key2 = d->Code2;
    }
}

// Does the work as well as the check: true means that at least one plan was created or that the
// rows were added.
bool TK8YKJHEditSubFrame::CheckCanOk() {
    return Filter().Data.EditKind == TYKJHEditKind::yekCreateNew ? CreateNewJH() : InsertYKJH();
}

namespace {
// The service's reason for a refusal; one that gives none is named as such.
std::string YKJHEditFailureReason(const std::string& errMsg) {
    return Trim(errMsg).empty() ? std::string("服务没有给出原因。") : errMsg;
}
}  // namespace

// Sends one request per unit, so a refusal for one does not stop the next. With "12=A" accepted
// and "15=B" refused, the result is true, the filter holds A's plan and the message names B. An
// exception from Execute leaves the loop, and the units after it are not sent.
bool TK8YKJHEditSubFrame::CreateNewJH() {
    std::vector<std::string> units;
    if (onBehalf_) {
        units = GetTreeList();
        if (units.empty()) {
            K8MsgHint("请选择单位。");
            return false;
        }
    } else {
        // The own organisation goes through the same loop, as a line with an id and an empty name.
        units.push_back(std::to_string(loginOrgID_) + "=");
    }
    bool result = false;
    std::string errors;
    for (const auto& line : units) {
        const auto eq = line.find('=');
        const std::string name = line.substr(eq + 1);
        auto request = IQELRequest(JZZFServiceID);
        auto& job = request.Add<TZFXMJob>(jm_ZFXM_New);
        SetJobInfo(job);
        job.SetDWID(StrToInt(line.substr(0, eq)));
        job.SetIsDB(onBehalf_);
        if (onBehalf_) job.SetDBDW(loginOrgID_);
        request.Execute();
        if (job.IsSucceed) {
            // After several successes the last plan stays in the filter.
            Filter().Data.JHZYBH = job.JHZYBH;
            Filter().Data.JHLXDM = GetCode(cbJHLX);
            result = true;
        } else {
            errors += name + "新增失败，原因为" + YKJHEditFailureReason(job.ErrMsg) + "\r\n";
        }
    }
    // A dialog where no unit got its plan has failed: the person is warned,
    // not merely told, so no caller reads the step as done.
    if (errors.empty()) K8MsgHint("新增成功。");
    else if (result) K8MsgHint(errors);
    else K8MsgWarnEx(errors);
    return result;
}

// addDWBH_ comes from SetInfo_Add, which must have loaded the plan before; JHZYBH names the plan
// that gets the rows.
bool TK8YKJHEditSubFrame::InsertYKJH() {
    auto request = IQELRequest(JZZFServiceID);
    auto& job = request.Add<TZFXMJob>(jm_ZFXM_Insert);
    job.SetIsDB(onBehalf_);
    job.SetDWBH(addDWBH_);
    SetJobInfo(job);
    job.SetJHZYBH(Filter().Data.JHZYBH);
    request.Execute();
    if (!job.IsSucceed) {
        K8MsgWarnEx("添行失败，原因为" + YKJHEditFailureReason(job.ErrMsg) + "\r\n");
        return false;
    }
    K8MsgHint("添行成功。");
    return true;
}

void TK8YKJHEditSubFrame::K8Button_OkClick() {
    if (!CheckCanOk()) return;
    // Stays set until the next setup, so a later refusal does not hide an earlier success.
    added_ = true;
    FeedBackFilter(EditFilter());
}

void TK8YKJHEditSubFrame::K8Button_CancelClick() { SetModalResult(added_ ? mrOk : mrCancel); }

void TK8YKJHEditSubFrame::FrameCloseQuery(bool& canClose) {
    TK8YKJHSubFrameBase::FrameCloseQuery(canClose);
    // Covers closing without a button: the result follows added_ as in K8Button_CancelClick, while
    // a result already set is kept.
    if (GetModalResult() == mrNone) SetModalResult(added_ ? mrOk : mrCancel);
}

K8_REGISTER_FRAMES(TK8YKJHEditSubFrame);

}  // namespace treasury_client
