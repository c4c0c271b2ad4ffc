/*
 * Drives four asset query screens and the condition panels of three of them. A panel copies its
 * controls into the Own fields of a shared filter object, the screen's DefineQuery lays out the
 * grid columns, and the rows reach the grid through SetDataSet. The two card queries build SQL
 * from the filter and the node chosen in a tree, while the forecast and the history send the
 * filter's values to the asset service and take the rows from its answer. Either way the filter
 * must hold the new choice before the rows are fetched.
 */
#include "K8_Frame_ASSET_Qalys_Trees.h"

#include "platform/billdesign/billview.h"
#include "platform/billdesign/bizmodel.h"
#include <set>

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/frames.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

using platform::TQELQueryDef;

namespace {

// Maps a stored type to a valid combo index. Anything below 0 or from TreeCardTypeCount upwards
// becomes 0, so -1 selects the first entry.
int TypeIndexOf(int32_t type) { return type >= 0 && type < TreeCardTypeCount ? type : 0; }

// Stores each format's RwID as the item's object, which ComboValue reads back. With no formats it
// returns before Clear, so the combo keeps its old items and does not get the "全部" entry either.
void FillFormatCombo(platform::TComboBox& combo, platform::TK8UIContext& ctx) {
    auto rs = ctx.OpenRecordSet(platform::Format(" select RwID,BillName from JC_BillFormat where ModelID = %d ",
                                                 {CardModelNumber}));
    if (!rs || rs->RecordCount() == 0) return;
    combo.Clear();
    // The explicit int32_t matters: std::any_cast matches the exact type, so an ID stored as
    // another integer type would read back as 0.
    combo.AddItem("全部", int32_t(0));
    for (rs->First(); !rs->Eof(); rs->Next())
        combo.AddItem(rs->FieldByName("BillName").AsString(), int32_t(rs->FieldByName("RwID").AsInteger()));
}

// The pointer form of any_cast gives null instead of throwing, so a missing selection and an item
// with another kind of object both yield 0, the same value as "全部".
int32_t ComboValue(const platform::TComboBox& combo) {
    if (combo.ItemIndex() < 0) return 0;
    const int32_t* v = std::any_cast<int32_t>(&combo.Items(combo.ItemIndex()).Object);
    return v ? *v : 0;
}

}  // namespace

// =====================================================================================
// Layered card query
// =====================================================================================

TK8_Frame_Condic_ASSERT_TreeCard::TK8_Frame_Condic_ASSERT_TreeCard() {
    ShowOnly({&K8LabeledEdit_SCardNO, &K8LabeledEdit_ECardNO, &K8LabeledButtonEdit_ASSETType,
              &K8LabeledComboBox_DPRCTMtd, &K8LabeledButtonEdit_BM, &K8LabeledButtonEdit_Place,
              &K8LabeledButtonEdit_Src, &K8LabeledComboBox_DPRCTState, &K8LabeledComboBox_UseState, &K8LBE_strCatalog,
              &K8LBE_tilCatalog, &K8LCB_TCTypes});
    K8LCB_TCTypes.SetCaption("分层口径");
    K8LCB_TCTypes.Style = platform::csDropDownList;
    // The item index is itself the number stored in TreeCardType, so the order of TreeCardTypes
    // decides what a stored number means.
    for (const char* t : TreeCardTypes) K8LCB_TCTypes.AddItem(t);
}

void TK8_Frame_Condic_ASSERT_TreeCard::FillCtlsValue() {
    TK8_Frame_Condic_ASSERT_Base::FillCtlsValue();
    if (auto* q = dynamic_cast<TQalysASSERT_TreeCard*>(Condition()))
        K8LCB_TCTypes.SetItemIndex(TypeIndexOf(q->Own.TreeCardType));
}

// Handles the type combo here and leaves other controls to the base class. An unselected combo
// reports a negative index, which is stored as 0.
void TK8_Frame_Condic_ASSERT_TreeCard::CtlsChangeValue(platform::TControl& c) {
    auto* q = dynamic_cast<TQalysASSERT_TreeCard*>(Condition());
    if (q && &c == &K8LCB_TCTypes) q->Own.TreeCardType = std::max(0, K8LCB_TCTypes.ItemIndex());
    else TK8_Frame_Condic_ASSERT_Base::CtlsChangeValue(c);
}

TK8_Frame_Qalys_ASSERT_TreeCard::TK8_Frame_Qalys_ASSERT_TreeCard() {
    Action_RefBill.SetCaption("卡片");
    K8P_Catalog.SetAlign(platform::alLeft);
    K8P_Top.SetAlign(platform::alTop);
    K8L_TCTypes.SetCaption("分层口径列表");
    K8CB_TCTypes.Style = platform::csDropDownList;
    K8TV_Catalog.SetAlign(platform::alClient);
    K8Button_CloseGd.OnClick = [this](platform::TComponent&) { K8P_Catalog.SetVisible(false); };
    // A node picked by the user arrives when the grid is already on screen, hence the true for an
    // immediate grid refresh.
    K8TV_Catalog.OnChange = [this](platform::TTreeView&, platform::TTreeNode* node) {
        FetchCatalogAssets(GetNodeStdCode(node), true);
    };
}

void TK8_Frame_Qalys_ASSERT_TreeCard::DefineQuery(TQELQueryDef& q) {
    TK8_Frame_Qalys_ASSERT_Base::DefineQuery(q);
    AddColumns(q, CardColumnsHead);
    AddColumns(q, CardColumnsTail);
    AddColumns(q, R"(ExptMonth|使用寿命（月）|8|
UsedMonth|已使用月数|8|)");
    AddColumns(q, CardDepreciationColumns);
    AddColumns(q, R"(Period|录入期间|4|
ZTYear|录入年度|4|
OrgID|组织ID|4|H)");
    // Repeated whenever the query is defined, so the combo beside the tree follows a type chosen
    // in the condition panel.
    FillTreeCardTypes();
}

// Detaches the handler while the list is filled and preselected. Otherwise selecting index 0 could
// reach TCTypesChanged, which would overwrite a stored type of 2 with 0 and start a query in the
// middle of the setup.
void TK8_Frame_Qalys_ASSERT_TreeCard::FillTreeCardTypes() {
    K8CB_TCTypes.OnChange = nullptr;
    K8CB_TCTypes.Clear();
    for (const char* t : TreeCardTypes) K8CB_TCTypes.AddItem(t);
    K8CB_TCTypes.SetItemIndex(0);
    K8CB_TCTypes.SetItemIndex(TypeIndexOf(TreeCardFilter().Own.TreeCardType));
    K8CB_TCTypes.OnChange = [this](platform::TComponent&) { TCTypesChanged(); };
}

// Ignores an empty selection and a choice equal to the stored type, so picking the same entry
// again does not rerun the query. The type is written first because the catalog and card SQL are
// both built from this filter.
void TK8_Frame_Qalys_ASSERT_TreeCard::TCTypesChanged() {
    const int index = K8CB_TCTypes.ItemIndex();
    if (index < 0 || index == TreeCardFilter().Own.TreeCardType) return;
    TreeCardFilter().Own.TreeCardType = index;
    ExecuteQuery();
}

// The tree is rebuilt after the base class has finished with the request, because selecting the
// first node replaces the data set with that node's cards.
void TK8_Frame_Qalys_ASSERT_TreeCard::AfterProcessRqst(platform::IQELRequest& request) {
    TK8_Frame_Qalys_ASSERT_Base::AfterProcessRqst(request);
    RefreshCatalogTree();
}

// Refills the tree and loads the cards of its first node. The change handler is taken off for the
// duration, since clearing and selecting could otherwise trigger fetches with a grid refresh. An
// early return added between here and the last line would leave the tree without its handler.
void TK8_Frame_Qalys_ASSERT_TreeCard::RefreshCatalogTree() {
    auto handler = std::move(K8TV_Catalog.OnChange);
    // A moved-from handler is not guaranteed to be empty, so it is cleared explicitly.
    K8TV_Catalog.OnChange = nullptr;
    K8TV_Catalog.Clear();
    auto rs = OpenRecordSet(TreeCardFilter().BuildCatalogSQL());
    if (rs) platform::TK8AbsBuildKMTree::BuildTree(K8TV_Catalog, *rs, "StdCode", "RwID");
    // With no nodes, nothing is fetched and the data set stays as the base class left it.
    if (platform::TTreeNode* first = K8TV_Catalog.GetFirstNode()) {
        K8TV_Catalog.SetSelected(first);
        FetchCatalogAssets(GetNodeStdCode(first), false);
    }
    K8TV_Catalog.OnChange = std::move(handler);
}

// Replaces the data set with the cards of one catalog code. An empty code, as GetNodeStdCode gives
// for no node, leaves the present rows in place.
void TK8_Frame_Qalys_ASSERT_TreeCard::FetchCatalogAssets(const std::string& code, bool refreshGrid) {
    if (code.empty()) return;
    SetDataSet(OpenRecordSet(TreeCardFilter().BuildSingleSQL(code)));
    if (refreshGrid) RefreshGridDatas();
}

// Takes the code from the node's caption, up to the first blank: "0101 Desk" gives "0101". A
// caption without a blank gives an empty string, so this relies on captions of the form code,
// blank, name and on codes that contain no blank.
std::string TK8_Frame_Qalys_ASSERT_TreeCard::GetNodeStdCode(const platform::TTreeNode* node) {
    if (!node) return {};
    const size_t blank = node->Text.find(' ');
    return blank == std::string::npos ? std::string() : node->Text.substr(0, blank);
}

void TK8_Frame_Qalys_ASSERT_TreeCard::DoGridViewDblClick(bool& handled) {
    TK8_Frame_Qalys_ASSERT_Base::DoGridViewDblClick(handled);
    // Overrides whatever the base class reported, so the caller sees the double click as not
    // handled, even when the drill-down below opens.
    handled = false;
    if (!OnDataRow()) return;
    const int32_t id = RowInt("RwID");
    // A row without a card ID has nothing to drill into.
    if (id == 0) return;
    auto cfg = std::make_unique<TQalysASSERT_AssertConfig>();
    cfg->SetUIContext(&GetK8Context());
    cfg->Data.SCardID = id;
    // Ownership of the filter passes to DrillDown, so the context and the card ID have to be set
    // before this call.
    DrillDown(QalysAssertConfigFrameID, std::move(cfg));
}

// =====================================================================================
// Edition card query
// =====================================================================================

TK8_Frame_Qalys_ASSERT_WUFCardQAlys::TK8_Frame_Qalys_ASSERT_WUFCardQAlys() {
    K8P_Dock.SetVisible(true);
    K8P_Top.SetAlign(platform::alTop);
    K8LCB_BillTag.SetCaption("资产类型：");
    K8LCB_BillTag.Style = platform::csDropDownList;
    K8TV_BM.SetAlign(platform::alClient);
    // There is no condition panel to query again from; changing the combo or the tree node fetches
    // the rows at once.
    Action_ReQuery.SetVisible(false);
}

// Fills both selectors, preselects their first entries and attaches the handlers last, so that the
// preselection does not run RefreshGridResult twice during setup.
void TK8_Frame_Qalys_ASSERT_WUFCardQAlys::CustomizeFrame() {
    TK8_Frame_Qalys_ASSERT_Base::CustomizeFrame();
    InitComBox();
    InitTreeView();
    if (K8LCB_BillTag.Count() > 0) K8LCB_BillTag.SetItemIndex(0);
    if (platform::TTreeNode* first = K8TV_BM.GetFirstNode()) K8TV_BM.SetSelected(first);
    K8LCB_BillTag.OnChange = [this](platform::TComponent&) { RefreshGridResult(); };
    K8TV_BM.OnChange = [this](platform::TTreeView&, platform::TTreeNode*) { RefreshGridResult(); };
}

void TK8_Frame_Qalys_ASSERT_WUFCardQAlys::InitComBox() { FillFormatCombo(K8LCB_BillTag, GetK8Context()); }

// Reads the departments once and finds the greatest level, which tells BuildTree how many passes
// to make. LEVEL may be negative and counts by its absolute value, so levels 1, -2 and 3 give 3.
// With no departments the tree does not even get its root.
void TK8_Frame_Qalys_ASSERT_WUFCardQAlys::InitTreeView() {
    auto rs = GetK8Context().OpenRecordSet(" select * from JC_BM order by StdCode ");
    if (!rs || rs->RecordCount() == 0) return;
    int deepest = 0;
    for (rs->First(); !rs->Eof(); rs->Next())
        deepest = std::max(deepest, int(std::abs(rs->FieldByName("LEVEL").AsInteger())));
    BuildTree(rs, deepest);
}

// Adds the departments level by level, with one pass over the rows for each level from 0 to
// deepest. Parents are thus in the tree before their children look for them, whatever the order of
// the rows.
void TK8_Frame_Qalys_ASSERT_WUFCardQAlys::BuildTree(const platform::IQELRecordSet& rows, int deepest) {
    K8TV_BM.Clear();
    const platform::TQELDBTableLabel* label = GetK8Context().TableLabelOfID(0x10202);
    // The root carries no TNodeData. It therefore never matches as a parent by path, and selecting
    // it means no department filter value, that is BMID 0.
    platform::TTreeNode& root = K8TV_BM.AddChild(nullptr, label ? label->Caption() : "部门");
    root.ImageIndex = 8;
    root.SelectedIndex = 7;
    for (int level = 0; level <= deepest; ++level) {
        for (rows->First(); !rows->Eof(); rows->Next()) {
            if (std::abs(rows->FieldByName("LEVEL").AsInteger()) != level) continue;
            TNodeData node;
            node.RwID = int32_t(rows->FieldByName("RwID").AsInteger());
            node.StdCode = rows->FieldByName("StdCode").AsString();
            node.StdName = rows->FieldByName("StdName").AsString();
            node.PrntCode = rows->FieldByName("PrntCode").AsString();
            node.Level = int16_t(level);
            // Under every node whose path, the new row's ID and "|", is the new row's path.
            std::vector<platform::TTreeNode*> parents;
            // A row's PrntCode ends with its own ID. Row 7 with path "3|7|" goes under a node with
            // path "3|", because "3|" + "7" + "|" is equal to it. Matches are collected first so
            // that the tree does not change while its nodes are being walked.
            for (platform::TTreeNode* n : K8TV_BM.AllNodes()) {
                const auto* d = std::any_cast<TNodeData>(&n->Data);
                if (d && platform::SameText(d->PrntCode + std::to_string(node.RwID) + "|", node.PrntCode))
                    parents.push_back(n);
            }
            // A top-level row such as ID 3 with path "3|", or one whose parent is not in the tree,
            // goes under the root instead of being dropped.
            if (parents.empty()) parents.push_back(&root);
            for (platform::TTreeNode* p : parents) {
                platform::TTreeNode& n = K8TV_BM.AddChild(p, node.StdCode + " " + node.StdName, node);
                n.ImageIndex = n.SelectedIndex = 9;
            }
        }
    }
}

// Fetches the rows for the current combo entry and tree node. Both values are read afresh on every
// call, so a change in one selector keeps the choice in the other.
void TK8_Frame_Qalys_ASSERT_WUFCardQAlys::RefreshGridResult() {
    auto& q = Condition();
    const platform::TTreeNode* node = K8TV_BM.Selected();
    const auto* d = node ? std::any_cast<TNodeData>(&node->Data) : nullptr;
    // No selection and the root node both give 0 here.
    q.Own.BMID = d ? d->RwID : 0;
    q.Own.BillTag = ComboValue(K8LCB_BillTag);
    SetDataSet(OpenRecordSet(q.BuildSQL()));
    RefreshGridDatas();
    // Called by hand so that the count label follows the rows just fetched.
    AfterFill();
}

void TK8_Frame_Qalys_ASSERT_WUFCardQAlys::DefineQuery(TQELQueryDef& q) {
    TK8_Frame_Qalys_ASSERT_Base::DefineQuery(q);
    AddColumns(q, R"(RwID|卡片编号|4|I
BillTag|单据标识|4|I
BillDate|单据日期|6|
BillCode|固定资产编码|10|K
StdName|名称|10|
CatalogID|国标码ID|4|H
CatalogCode|国标码编码|10|H
CatalogName|国标码|10|
GBID|国别ID|4|H
GBCode|国别编码|10|H
GBName|国别|10|
BuildDate|取得日期|6|
SrcID|取得方式ID|4|H
SrcCode|取得方式编码|10|H
SrcName|取得方式|10|
PlaceID|存放地点ID|4|H
PlaceCode|存放地点编码|10|H
PlaceName|存放地点|10|
BMID|使用部门ID|4|H
BMCode|使用部门编码|10|H
BMName|使用部门|10|
ZYID|领用人ID|4|H
ZYCode|领用人编码|10|H
ZYName|领用人|10|
JZLXCode|价值类型编码|4|H
JZLXName|价值类型|10|
OrgnValue|价值|8|S
UseState|使用情况编码|4|H
UseStateName|使用情况|10|
DPRCTState|折旧状态编码|4|H
DPRCTStateName|折旧状态|10|
Remark|备注|10|
OrgID|组织ID|4|H)");
}

void TK8_Frame_Qalys_ASSERT_WUFCardQAlys::AfterFill() {
    // Here the base class runs first, then the count is taken from the current data set; a missing
    // one shows as 0.
    TK8_Frame_Qalys_ASSERT_Base::AfterFill();
    K8L_Count.SetCaption("结果数目：" + std::to_string(DataSet() ? DataSet()->RecordCount() : 0));
}

// =====================================================================================
// Depreciation forecast
// =====================================================================================

TK8_Frame_Condic_ASSERT_ForceCast::TK8_Frame_Condic_ASSERT_ForceCast() {
    ShowOnly({&K8RG_Type, &K8SE_Period});
    // The position in this list is what CtlsChangeValue stores as ForeCastType, so the order must
    // agree with the value of fctMonth.
    K8RG_Type.Items = {"按年度", "按  月"};
    K8RG_Type.Columns = 2;
    // The same limits apply to years and months; changing the type does not adjust them.
    K8SE_Period.MinValue = 1;
    K8SE_Period.MaxValue = 12000;
}

void TK8_Frame_Condic_ASSERT_ForceCast::FillCtlsValue() {
    TK8_Frame_Condic_ASSERT_Base::FillCtlsValue();
    if (auto* q = dynamic_cast<TQalysASSERT_ForceCast*>(Condition())) {
        // Any stored type other than fctMonth is shown as the yearly forecast.
        K8RG_Type.SetItemIndex(q->Own.ForeCastType == assets_jobs::fctMonth ? 1 : 0);
        K8SE_Period.SetValue(q->Own.ForeCastCount);
    }
}

// Stores one changed control at a time. If the condition is not a forecast filter, q is null and
// even these two controls go to the base class.
void TK8_Frame_Condic_ASSERT_ForceCast::CtlsChangeValue(platform::TControl& c) {
    auto* q = dynamic_cast<TQalysASSERT_ForceCast*>(Condition());
    if (q && &c == &K8RG_Type) q->Own.ForeCastType = std::max(0, K8RG_Type.ItemIndex());
    else if (q && &c == &K8SE_Period) q->Own.ForeCastCount = K8SE_Period.Value();
    else TK8_Frame_Condic_ASSERT_Base::CtlsChangeValue(c);
}

TK8_Frame_Qalys_ASSERT_ForceCast::TK8_Frame_Qalys_ASSERT_ForceCast() {
    Action_ReQuery.SetCaption("预测");
    Action_RefBill.SetVisible(false);
}

void TK8_Frame_Qalys_ASSERT_ForceCast::DefineQuery(TQELQueryDef& q) {
    TK8_Frame_Qalys_ASSERT_Base::DefineQuery(q);
    // Adds to the options already set by the base class instead of replacing them.
    q.Options |= 1 | 2;
    q.SetCollapsed(true);
    const bool kvd = GetK8Context().GetAppFlag("AppVer_ZCGL_KVD");
    AddColumns(q, "RwID|卡片编号|4|K\nBillTag|单据标识|4|H");
    // The caption is the same in both cases and the flag just picks the field behind it. The call
    // stands between the two AddColumns calls so that the code is created after the card number
    // and before the name.
    q.CreateColumn("资产代码", kvd ? "BillStdCode" : "BillCode", platform::qctString);
    AddColumns(q, R"(StdName|资产名称|10|
TypeCode|资产类别编码|10|H
TypeName|资产类别|10|G
SrcCode|资产来源编码|10|H
SrcName|资产来源|10|
BillDate|建卡日期|6|H
BuildDate|构建日期|6|H
UseDate|使用日期|6|H
PlaceCode|存放地点编码|10|H
PlaceName|存放地点|10|
BMCode|使用部门编码|10|H
BMName|使用部门|10|
Spec|型号规格|10|H
QTYUnit|单位|10|H
QTY|数量|8|H
Price|单价|8|H
DPRCTWayID|折旧方法编号|4|H
DPRCTWayName|折旧方法|10|
OrgnValue|资产原值|8|S
DeValue|减值准备|8|S
ExptMonth|使用寿命（月）|8|
UsedMonth|已使用月数|8|
RMValueRate|残值率|8|H
RMValue|预计残值|8|S
FCDPRCTValue|预测折旧金额|8|S
DPRCTRate|折旧率|8|H
DPRCTValue|折旧金额|8|SH
DPRCTTotal|累计折旧|8|S
CurrValue|账面净值|8|S
DPRCTStateName|折旧状态|10|
FCOld|是否逾龄|0|
FCOldAssetValue|逾龄资产|8|S
FCOldRatio|逾龄比例(%)|8|S
FCCount|卡片数量|4|S)");
}

void TK8_Frame_Qalys_ASSERT_ForceCast::AfterProcessRqst(platform::IQELRequest& request) {
    // The embedded engine runs no scripts: the service answers the rows for
    // every dialect.
    auto& q = dynamic_cast<TQalysASSERT_ForceCast&>(GetFilter());
    // The call works on a copy, so the organisation set for it does not end up in the filter's own
    // data.
    assets_jobs::TK8ASSETForecastSPCData rec = q.Own;
    rec.OrgID = q.OrgID();
    auto sets = platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID, {}, {0, 1, 3});
    // Copied back before the rows are looked at, so the message reaches the filter even if the
    // service returns no row set.
    q.Own.Msg = rec.Msg;
    if (!sets.empty() && sets.front()) SetDataSet(sets.front());
    // The base class comes last here, so it already finds the service's rows in the data set.
    TK8_Frame_Qalys_ASSERT_Base::AfterProcessRqst(request);
}

// =====================================================================================
// Card history
// =====================================================================================

TK8_Frame_Condic_ASSERT_CardHistory::TK8_Frame_Condic_ASSERT_CardHistory() {
    ShowOnly({&K8Label_BillDate, &K8DatePickEdit_BillDate, &K8LabeledEdit_SCardNO, &K8LabeledComboBox_UseState});
    K8Label_BillDate.SetCaption("查询日期");
    // The use-state box is reused as the list of card formats; its value is kept as BillTag, not
    // as a use state.
    K8LabeledComboBox_UseState.SetCaption("卡片类型");
}

void TK8_Frame_Condic_ASSERT_CardHistory::FillBillTagList() { FillFormatCombo(K8LabeledComboBox_UseState, GetK8Context()); }

// Calls TK8AbsFixQAlysCondiBaseFrame directly, so the fill of the immediate parent
// TK8_Frame_Condic_ASSERT_Base does not run. The formats are loaded before SetEnumValue, which
// needs the entry to be in the list.
void TK8_Frame_Condic_ASSERT_CardHistory::FillCtlsValue() {
    TK8AbsFixQAlysCondiBaseFrame::FillCtlsValue();
    FillBillTagList();
    auto* q = History();
    if (!q) return;
    K8DatePickEdit_BillDate.SetDate(q->Own.QueryDate);
    K8LabeledEdit_SCardNO.SetText(q->Own.CardCode);
    // This box is not in the ShowOnly list, but CtlsChangeValue writes its text back, so it has to
    // carry the stored value or that value would be lost.
    K8LabeledEdit_ECardNO.SetText(q->Own.CardCodeTo);
    SetEnumValue(K8LabeledComboBox_UseState, q->Own.BillTag);
    K8Panel_Org.SetVisible(false);
    K8LabeledEdit_SCardNO.SetCaption(GetK8Context().GetAppFlag("AppVer_ZCGL_KVD") ? "资产编号" : "固定资产编号");
}

// Writes every condition field back whichever control changed, so each control must already hold
// its stored value when a change arrives.
void TK8_Frame_Condic_ASSERT_CardHistory::CtlsChangeValue(platform::TControl& c) {
    TK8AbsFixQAlysCondiBaseFrame::CtlsChangeValue(c);
    auto* q = History();
    if (!q) return;
    // The organisation panel is hidden, so the organisation comes from the context.
    q->SetOrgID(GetK8Context().GetOrgRwID());
    q->Own.QueryDate = K8DatePickEdit_BillDate.Date();
    q->Own.CardCode = K8LabeledEdit_SCardNO.Text();
    q->Own.CardCodeTo = K8LabeledEdit_ECardNO.Text();
    q->Own.BillTag = std::max(0, GetEnumValue(K8LabeledComboBox_UseState));
}

TK8_Frame_Qalys_ASSERT_CardHistory::TK8_Frame_Qalys_ASSERT_CardHistory() { K8P_TmpBill.SetVisible(false); }

TK8_Frame_Qalys_ASSERT_CardHistory::~TK8_Frame_Qalys_ASSERT_CardHistory() = default;

// Hosts a bill view for the format and returns the first bill model found among the panel's
// controls. The panel is visible just while the view is created and searched.
platform::TBizModel* TK8_Frame_Qalys_ASSERT_CardHistory::GetBusinessModel(int32_t format) {
    if (format == 0) return nullptr;
    K8P_TmpBill.SetVisible(true);
    platform::TBillReferenceFilterAtom atom;
    atom.Owner = this;
    atom.Parent = &K8P_TmpBill;
    atom.Data.FormatID = format;
    DoFilterObject(atom, 0);
    platform::TBizModel* model = nullptr;
    for (platform::TControl* c : K8P_TmpBill.Controls()) {
        if (auto* view = dynamic_cast<platform::TBillView*>(c))
            if (view->Model() && dynamic_cast<platform::TAbstractBillBusinessModel*>(view->Model())) {
                model = view->Model();
                break;
            }
    }
    // The panel is hidden but not emptied, because the returned model still depends on its view.
    K8P_TmpBill.SetVisible(false);
    return model;
}

// Frees the controls that the panel owns and leaves others alone. With an empty panel, as after
// format 0, it does nothing.
void TK8_Frame_Qalys_ASSERT_CardHistory::ReleaseTmpBill() {
    for (platform::TControl* c : K8P_TmpBill.Controls())
        if (K8P_TmpBill.OwnsComponent(*c)) K8P_TmpBill.FreeComponent(*c);
}

// Builds the columns from the label of the history table, narrowed by the bill model of the chosen
// format. BillTag must therefore be in the filter beforehand, and both ways out have to release
// the hosted view.
void TK8_Frame_Qalys_ASSERT_CardHistory::DefineQuery(TQELQueryDef& q) {
    TK8_Frame_Qalys_ASSERT_Base::DefineQuery(q);
    auto& h = History();
    h.Base.Grouped = true;
    auto& ctx = GetK8Context();
    label_ = ctx.TableLabelOfID(assets_jobs::tbl_GD_AssetCard_H);
    platform::TBizModel* model = GetBusinessModel(h.Own.BillTag);
    if (!label_) {
        ReleaseTmpBill();
        return;
    }
    // With this flag BillStdCode becomes the first of these columns. The loop below skips it in
    // any case, so it appears neither twice nor without the flag.
    if (ctx.GetAppFlag("AppVer_ZCGL_KVD"))
        if (const auto* c = label_->FindColumnLabelByName("BillStdCode"))
            q.CreateColumn(c->Caption(), c->Name(), platform::ColumnTypeOfDataType(c->DataType()));
    const bool xzsy = ctx.GetAppFlag("VerCfgIsXZSY");
    for (int i = 0; i < label_->ColumnCount(); ++i) {
        const auto& c = label_->Columns(i);
        const std::string name = c.Name();
        if (platform::SameText(name, "BillStdCode")) continue;
        const int16_t id = c.ColumnID();
        const std::string caption = c.Caption();
        auto endsWith = [&](const std::string& tail) {
            return caption.size() >= tail.size() && caption.compare(caption.size() - tail.size(), tail.size(), tail) == 0;
        };
        // The cast turns 0xFFFF into -1, the form it has in a 16-bit signed column ID; compared
        // with plain 65535, such an ID would never match.
        bool taken = c.RefColumnID() != 1 && id != int16_t(0xFFFF) && !endsWith("*") && !endsWith("??") &&
                     !c.HasFlag(platform::cfKey);
        // Columns 1 and 13 are kept even if a test above ruled them out, for instance by the key
        // flag.
        if (!taken && (id == 1 || id == 13)) taken = true;
        if (!taken) continue;
        // Column IDs from 32 up must also exist in the format's model with neither option bit 0x02
        // nor 0x80 set: options 0x81 drop the column, 0x01 keep it. Without a model, as for "全部",
        // this test is skipped.
        if (id >= 32 && model) {
            auto* set = model->GetMasterCtrlColumnSets().FindColumnSet(id);
            if (!set || (set->Options() & (0x02 | 0x80)) != 0) continue;
        }
        auto& col = q.CreateColumn(caption, name, platform::ColumnTypeOfDataType(c.DataType()));
        static const std::set<int> inner = {1, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 17, 75, 76, 77, 78, 79};
        static const std::set<int> xzsyHidden = {1, 4, 52, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
                                                 64, 65, 72, 73, 74, 87, 88, 89, 90};
        if (inner.count(id)) col.SetIsInner(true);
        // A column with RefColumnID 6 is hidden whatever its ID. The second set applies to columns
        // not marked inner, so IDs 1 and 4, which are in both sets, are left as inner.
        if (c.RefColumnID() == 6) col.SetVisibled(false);
        else if (!col.IsInner && xzsy && xzsyHidden.count(id)) col.SetVisibled(false);
        if (platform::SameText(name, "OrgnValue")) col.SetGathered(true);
    }
    // Not before this point, since the loop still asks the model for its column sets.
    ReleaseTmpBill();
}

void TK8_Frame_Qalys_ASSERT_CardHistory::AfterProcessRqst(platform::IQELRequest& request) {
    TK8_Frame_Qalys_ASSERT_Base::AfterProcessRqst(request);
    // The embedded engine runs no scripts: the service answers the rows for every dialect.
    auto& h = History();
    auto& ctx = GetK8Context();
    assets_jobs::TK8ASSETCardHistoryData rec;
    // Outside the mode that filters by organisation, 0 is sent instead of the current
    // organisation.
    rec.OrgID = ctx.GetAppFlag("AppMode_FilterOrg") ? ctx.GetOrgRwID() : 0;
    rec.ToDate = h.Own.QueryDate;
    rec.BillTag = h.Own.BillTag;
    rec.BillCode = h.Own.CardCode;
    // CardCodeTo travels in Text2 and the filter's SQL in Text3, so these assignments must not be
    // swapped.
    rec.Text2 = h.Own.CardCodeTo;
    rec.Text3 = h.SourceSQL;
    auto sets = platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID, {}, {0, 1, 3});
    // Without a usable first set, the data set from the base class stays.
    if (!sets.empty() && sets.front()) SetDataSet(sets.front());
    // The cards the service could not restore, with the card and column.
    if (sets.size() > 1 && sets[1] && sets[1]->RecordCount() > 0) {
        std::string text;
        for (sets[1]->First(); !sets[1]->Eof(); sets[1]->Next()) text += sets[1]->Fields(0).AsString() + "\n";
        // Cuts the last line break, so "A\nB\n" becomes "A\nB". The record count above is greater
        // than 0, so the text is not empty and the subtraction cannot wrap.
        platform::K8MsgHint(text.substr(0, text.size() - 1));
    }
}

void TK8_Frame_Qalys_ASSERT_CardHistory::AfterFill() {
    TK8_Frame_Qalys_ASSERT_Base::AfterFill();
    K8L_Count.SetCaption("结果数目：" + std::to_string(DataSet() ? DataSet()->RecordCount() : 0));
}

// Finds the data set row by RwID and copies its fields by name into an empty item of the history
// table. Fields unknown to the table are skipped. The result is null if DefineQuery found no
// label, no data row is current or the ID is not positive.
std::unique_ptr<platform::TK8CacheItem> TK8_Frame_Qalys_ASSERT_CardHistory::BuildBillCacheItem() {
    if (!label_ || !OnDataRow()) return nullptr;
    const int32_t id = RowInt("RwID");
    const auto& rs = DataSet();
    if (id <= 0 || !rs) return nullptr;
    for (int r = 0; r < rs->RecordCount(); ++r) {
        // The search moves the data set's own cursor and leaves it on the matching row.
        rs->MoveTo(r);
        if (rs->FieldByName("RwID").AsInteger() != id) continue;
        auto row = label_->CreateEmptyCacheItem();
        for (int f = 0; f < rs->FieldCount(); ++f) {
            const auto field = rs->Fields(f);
            const int col = row->IndexOfName(field.FieldName());
            if (col >= 0) row->SetValue(col, field.Value());
        }
        return row;
    }
    return nullptr;
}

void TK8_Frame_Qalys_ASSERT_CardHistory::QueryRefBill() {
    // Taken before the card is opened, while the grid row the user chose is still the current one.
    std::unique_ptr<platform::TK8CacheItem> row = BuildBillCacheItem();
    TK8_Frame_Qalys_ASSERT_Base::QueryRefBill();
    if (!row) return;
    // The card opened shows its values on the query date.
    auto windows = platform::GetFrameMgr().FrameWindows();
    // The last window in the list is taken to be the card just opened. If it does not host a bill
    // view with a bill model, the method stops without changing anything in it.
    if (windows.empty()) return;
    auto* frame = dynamic_cast<platform::TBillViewFrame*>(windows.back()->HostedFrame());
    auto* model = frame ? dynamic_cast<platform::TAbstractBillBusinessModel*>(frame->Model()) : nullptr;
    if (!model) return;
    platform::TK8CacheItem* head = model->BillDataObj().GetMasterCacheItem();
    if (!head) return;
    for (int c = 0; c < head->TableLabel().ColumnCount(); ++c) {
        const int from = row->IndexOfName(head->TableLabel().Columns(c).Name());
        // A field that is null or absent in the history row keeps the value the opened card
        // already has.
        if (from >= 0 && !row->IsNull(from)) head->SetValue(c, row->GetValue(from));
    }
    model->BillDataObj().CleanOriginalData();
    // The view is refreshed after the copy so that it shows the values from the history row.
    if (frame->View()) frame->View()->RefreshGrid();
}

// The query screens name their condition panels by class ID number, so the panels are registered
// here beside the screens. The edition query has no panel and adds a single class.
K8_REGISTER_FRAMES(TK8_Frame_Condic_ASSERT_TreeCard, TK8_Frame_Qalys_ASSERT_TreeCard,
                   TK8_Frame_Qalys_ASSERT_WUFCardQAlys, TK8_Frame_Condic_ASSERT_ForceCast,
                   TK8_Frame_Qalys_ASSERT_ForceCast, TK8_Frame_Condic_ASSERT_CardHistory,
                   TK8_Frame_Qalys_ASSERT_CardHistory);

}  // namespace assets_client
