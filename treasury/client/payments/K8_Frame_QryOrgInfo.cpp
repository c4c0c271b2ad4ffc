/*
 * Fills a tree with organisation units and tells the query screens which unit is chosen.
 * DockQryOrgTree embeds the frame with a condition object; CreateNotify adds the conversion
 * exclusion to that text, keeps the result in condition_ and has CreateOrgTree run the query. A
 * selection then goes through OrgsChange, which reads code and name back out of the node's text
 * and sends them in a filter atom. The change handler and docking_ together decide whether a
 * selection is announced, so the handler is detached while the tree is rebuilt.
 */
#include "K8_Frame_QryOrgInfo.h"

#include <vector>

#include "K8_Util_OrgConvSettings.h"
#include "platform/analysis/fixqalys.h"
#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/rightskit/authcert.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/recordset.h"

namespace treasury_client {

using namespace platform;

namespace {

std::string Str(int64_t v) { return std::to_string(v); }

}  // namespace

// A text that parses as a GUID, blanks around it allowed, is rewritten by the context; other text
// comes back untrimmed and unchanged.
std::string OrgGuidSqlText(TK8UIContext& context, const std::string& orgGuid) {
    TGUID guid;
    if (TryStringToGUID(Trim(orgGuid), guid)) return context.ChangeGuidToStr(guid);
    return orgGuid;
}

TK8QryOrgInfoFrame::TK8QryOrgInfoFrame() {
    SetCaption("组织机构");
    SetBounds(0, 0, 178, 302);
    K8P_Client.SetAlign(alClient);
    K8P_Title.SetAlign(alTop);
    K8TV_Orgs.SetAlign(alClient);
    K8TV_Orgs.ReadOnly = true;
}

// Builds a fragment to append to an existing where clause, hence the leading " and". Unit ids and
// names are loaded into the list before its entries are read.
std::string TK8QryOrgInfoFrame::ConvExclusion(TK8UIContext& context) {
    std::string text = " and stdcode not in (\r\n";
    // The id list opens with 0, so the SQL stays valid when no conversion adds an id.
    text += "  select a.stdcode from sys_orgunit a,(select stdcode from sys_orgunit where rwid in (0";
    treasury_jobs::TOrgConvList list;
    auto units = context.OpenRecordSet("Select RwID,StdName From sys_orgunit");
    for (; !units->Eof(); units->Next()) {
        list.OrgIDs.push_back(units->FieldByName("RwID").AsInteger());
        list.OrgNames.push_back(units->FieldByName("StdName").AsString());
    }
    auto conv = context.OpenRecordSet(
        "Select pzcs from jc_xtpz where Upper(stdcode) = Upper(?) and pzlx_dm = (Select YSND from jc_dqyspc)",
        {Variant(std::string("YBYSOrgConv"))});
    // Without a configuration row the list is emptied, and the fragment then carries just the id
    // 0.
    if (conv->Eof())
        list.Clear();
    else
        list.SetText(conv->FieldByName("pzcs").AsString());
    for (int i = 0; i < list.Count(); ++i) {
        std::vector<std::string> parts;
        if (!treasury_jobs::TOrgConvList::ParseConv(list.Strings(i), parts)) RaiseMsgToUI("单位衔接配置解析失败！");
        // Part 0 is left out of the exclusion. An entry parsed into 5, 7, 9 adds ",7,9", giving
        // "rwid in (0,7,9".
        for (size_t p = 1; p < parts.size(); ++p) {
            // Only row identifiers go into the text.
            const std::string id = Trim(parts[p]);
            // Starts false for an empty part, so a gap in the configuration is refused just like a
            // part such as "12a". The ids are concatenated, not bound, which makes this check
            // necessary.
            bool digits = !id.empty();
            for (char c : id) digits = digits && c >= '0' && c <= '9';
            if (!digits) RaiseMsgToUI("单位衔接配置解析失败！");
            text += "," + id;
        }
    }
    // The prefix comparison drops a listed unit together with the units below it: a listed code
    // 001 removes 001 and also 00102.
    text += ")) b \r\n     where substr(a.stdcode,1,length(b.stdcode)) = b.stdcode )\r\n";
    return text;
}

void TK8QryOrgInfoFrame::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // An object of another type, or none, ends here before a query runs, and the tree is not
    // built.
    auto* condition = dynamic_cast<TQryOrgInfoCondition*>(object);
    if (!condition) return;
    hasCondition_ = true;
    // The combined text is the frame's own string, so it outlives the condition object, which is a
    // local of DockQryOrgTree.
    condition_ = condition->Text + ConvExclusion(GetK8Context());
    CreateOrgTree();
}

void TK8QryOrgInfoFrame::CreateOrgTree() {
    TK8UIContext& context = GetK8Context();
    docking_ = false;
    SetCaption("组织机构");
    // Detached before clearing, so that neither emptying nor filling the tree announces a unit.
    K8TV_Orgs.OnChange = nullptr;
    K8TV_Orgs.Clear();
    const bool filterOrg = context.GetAppFlag("AppMode_FilterOrg");
    const bool bottomUp = context.GetAppFlag("AppMode_SupOrgDownToUp");
    std::string root, codeField;
    // Bottom-up mode without rights filtering leaves root empty and so reads units beyond the
    // login unit's branch. In the other modes root is the login unit's code, or stays empty when
    // its row is not found.
    if (bottomUp && !filterOrg) {
        codeField = "stdcode";
    } else {
        auto rs = context.OpenRecordSet("select StdCode from sys_orgunit where rwid=" + Str(context.GetOrgRwID()));
        if (!rs->Eof()) root = Trim(rs->FieldByName("StdCode").AsString());
        codeField = "StdCode";
    }
    // The root code is the unit's own code; bound all the same.
    const std::string rootLike = root + "%";
    IQELRecordSet units;
    if (filterOrg) {
        auto candidates = context.OpenRecordSet(
            "select OrgGuid, RwID from Sys_OrgUnit where stdcode like ? order by RwID", {Variant(rootLike)});
        std::string allowed;
        // The certificate is looked up once there is a candidate to check; with no candidates its
        // absence raises no message.
        if (!candidates->Eof()) {
            rightskit::TAuthCert* cert = rightskit::FindServiceAuthCert();
            if (!cert) RaiseMsgToUI(rightskit::kAuthCertMissing);
            const TGUID& user = context.GetCurrUserGUID();
            for (; !candidates->Eof(); candidates->Next()) {
                const std::string guid = candidates->FieldByName("OrgGuid").AsString();
                // Either of the two rights is enough to keep the unit.
                if (cert->CheckRight(guid, user, rightskit::aok_OrgUnit, 1) ||
                    cert->CheckRight(guid, user, rightskit::aok_OrgUnit, 2)) {
                    if (!allowed.empty()) allowed += ",";
                    allowed += Str(candidates->FieldByName("RwID").AsInteger());
                }
            }
        }
        // An empty list would produce "in ()", which is not valid SQL. The tree stays empty, but
        // the handler is attached again before leaving.
        if (allowed.empty()) {
            K8TV_Orgs.OnChange = [this](TTreeView&, TTreeNode* node) { OrgsChange(node); };
            return;
        }
        if (!root.empty())
            units = context.OpenRecordSet(" select * from Sys_OrgUnit where RwID in (" + allowed +
                                              ") and stdcode like ? " + condition_ + " order by PrntCode",
                                          {Variant(rootLike)});
        else
            units = context.OpenRecordSet(" select * from Sys_OrgUnit where RwID in (" + allowed + ") " + condition_ +
                                          " order by PrntCode");
    } else if (!root.empty()) {
        units = context.OpenRecordSet(" select * from Sys_OrgUnit where stdcode like ? " + condition_ +
                                          " order by PrntCode",
                                      {Variant(rootLike)});
    } else {
        units = context.OpenRecordSet(" select * from Sys_OrgUnit order by PrntCode");
    }
    K8TV_Orgs.BeginUpdate();
    TK8AbsBuildKMTree::BuildTree(K8TV_Orgs, *units, codeField, "RwID");
    K8TV_Orgs.EndUpdate();
    // Attached after the build, so the selection changes announced are those made from here on.
    K8TV_Orgs.OnChange = [this](TTreeView&, TTreeNode* node) { OrgsChange(node); };
}

// Splits at the first blank: "001 City Office" gives code "001" and name "City Office". Without a
// blank both outputs receive the whole text.
void TK8QryOrgInfoFrame::ParseCodeName(const TTreeNode& node, std::string& code, std::string& name) {
    const size_t blank = node.Text.find(' ');
    if (blank == std::string::npos) {
        code = node.Text;
        name = node.Text;
        return;
    }
    code = node.Text.substr(0, blank);
    name = node.Text.substr(blank + 1);
}

// Appends the node's code and then those below it, depth first. A node 001 with children 00101 and
// 00102 yields '001','00101','00102'. The caller passes codes in empty; a node with a blank code
// adds nothing, but its children are still visited.
void TK8QryOrgInfoFrame::GetChildOrgCodes(const TTreeNode& node, std::string& codes) {
    std::string code, name;
    ParseCodeName(node, code, name);
    if (!Trim(code).empty()) {
        if (!codes.empty()) codes += ",";
        codes += "'" + code + "'";
    }
    for (int i = 0; i < node.Count(); ++i) GetChildOrgCodes(*node.Item(i), codes);
}

void TK8QryOrgInfoFrame::OrgsChange(TTreeNode* node) {
    if (!node || docking_) return;
    K8TV_Orgs.SetEnabled(false);
    // The destructor enables the tree again on every way out, including an exception from a filter
    // handler.
    struct Enable {
        TTreeView& tree;
        ~Enable() { tree.SetEnabled(true); }
    } enable{K8TV_Orgs};
    TK8QalysOrgInfoFilter atom;
    // Node data must hold exactly an int32_t, since any_cast throws for another type. A node
    // without data is sent as unit 0.
    atom.Data.OrgRwID = node->Data.has_value() ? std::any_cast<int32_t>(node->Data) : 0;
    std::string code, name;
    ParseCodeName(*node, code, name);
    std::string codes;
    // A leaf, or a node in rights-filter mode, sends its bare code without quotes; otherwise the
    // quoted list of the whole branch is sent.
    if (node->Count() == 0 || GetK8Context().GetAppFlag("AppMode_FilterOrg"))
        codes = code;
    else
        GetChildOrgCodes(*node, codes);
    atom.Data.OrgCodes = {codes};
    atom.Data.OrgName = name;
    atom.Data.HasChildren = node->Count() > 0;
    DoFilterObject(atom, 0);
}

void TK8QryOrgInfoFrame::DoStartDock() { docking_ = true; }

void TK8QryOrgInfoFrame::DoEndDock(TControl*) { docking_ = false; }

TK8QryOrgInfoFrame* DockQryOrgTree(TQELFilterParticipant* owner, TControl& dockPanel, const std::string& condition) {
    // Lives just for this call, so the embedded frame has to take the text before EmbedFrame
    // returns.
    TQryOrgInfoCondition text(condition);
    auto* tree = dynamic_cast<TK8QryOrgInfoFrame*>(GetFrameMgr().EmbedFrame(owner, QryOrgInfoFrameID, dockPanel, &text));
    if (tree) {
        tree->SetVisible(true);
        dockPanel.SetVisible(true);
    }
    return tree;
}

K8_REGISTER_FRAMES(TK8QryOrgInfoFrame);

}  // namespace treasury_client
