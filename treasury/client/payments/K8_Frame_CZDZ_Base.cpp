/*
 * Common base of a reconciliation screen with a unit tree on the left and bill pages beside it.
 * InitFrame settles the user's role, CustomizeFrame derives entryMode_ from it, and GetCurrDW then
 * decides which unit is current: the login unit in entry mode, otherwise the selected tree node.
 * Bill queries, printing and export go through billUtil_ and do nothing while it is null.
 * BuildOrgTree and LogMsg call QueryModelBill and WorkflowWord, which a derived frame can
 * override.
 */
#include "K8_Frame_CZDZ_Base.h"
#include "platform/core/color.h"

#include <cmath>
#include <filesystem>

#include "K8_Util_JZZFCtrl.h"
#include "K8_Util_JZZFFilterNZJY.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/guid.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/printjob.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
using treasury_models::TModelOpType;

namespace {
// The blue part sits in the high byte of a TColor, so this is pure blue, not red.
constexpr TColor kBlue = 0xFF0000;
}  // namespace

TK8FrmCZDZBase::TK8FrmCZDZBase() {
    SetBounds(0, 0, 443, 266);
    SetAlign(alClient);
    ToolBar1.SetAlign(alTop);
    ToolBar1.ButtonWidth = 51;
    ToolBar1.ShowCaptions = true;
    Bevel1.SetAlign(alTop);
    plLeft.SetBounds(0, 0, 185, 200);
    plLeft.SetAlign(alLeft);
    K8TVOrg.SetAlign(alClient);
    K8TVOrg.ReadOnly = true;
    Splitter1.SetAlign(alLeft);
    plMain.SetAlign(alClient);
    PnlSHJG.SetAlign(alBottom);
    PnlSHJG.SetVisible(false);
    PageControlMain.SetAlign(alClient);
    for (TAction* a : {&Close, &ActCloseTab, &ActExport, &ActPreview, &ActPrint}) a->Category = "UIAction";
    Close.SetShortCut("Esc");
    Close.OnExecute = [this](TComponent&) { CloseExecute(); };
    ActCloseTab.OnExecute = [this](TComponent&) { ActCloseTabExecute(); };
    ActExport.OnExecute = [this](TComponent&) { ActExportExecute(); };
    ActPreview.OnExecute = [this](TComponent&) { ActPreviewExecute(); };
    ActPrint.OnExecute = [this](TComponent&) { ActPrintExecute(); };
    K8TVOrg.OnClick = [this](TComponent&) { K8TVOrgClick(); };
    // Vetoes every collapse, so the units stay visible once BuildOrgTree has expanded the root.
    K8TVOrg.OnCollapsing = [](TTreeView&, TTreeNode&, bool& allow) { allow = false; };
}

TK8FrmCZDZBase::~TK8FrmCZDZBase() = default;

void TK8FrmCZDZBase::ToggleLeftPanel(TButton& splitterButton) {
    const bool show = !plLeft.Visible();
    plLeft.SetVisible(show);
    splitterButton.SetCaption(show ? "<<" : ">>");
    // Placed again after the visibility change, because the button takes its position from the
    // splitter, which moves with the panel.
    PlaceSplitterButton(splitterButton);
}

void TK8FrmCZDZBase::PlaceSplitterButton(TButton& splitterButton) {
    splitterButton.SetLeft(Splitter1.Left());
    splitterButton.SetTop(int(std::lround(Splitter1.Height() / 2.0)));
}

TToolButton& TK8FrmCZDZBase::AddButton(TAction* action) {
    // The number comes from the component count before creation: with two on the bar the next is
    // "ToolButton3". A null action gives a separator.
    auto& b = ToolBar1.Create<TToolButton>("ToolButton" + std::to_string(ToolBar1.Components().size() + 1));
    if (action)
        b.SetAction(action);
    else
        b.Separator = true;
    return b;
}

uint32_t TK8FrmCZDZBase::GetDefaultSvcID() const { return JZZFServiceID; }

void TK8FrmCZDZBase::InitFrame() {
    zjxzdm_ = "11";
    // The role is checked before the inherited set-up, so a user without rights is turned away
    // first. CustomizeFrame needs role_ to be set by then.
    role_ = treasury_models::GetJZZFOrgAthrztn(GetK8Context(), zjxzdm_);
    if (role_ == treasury_models::athNone) RaiseMsgToUI("没有对帐权限。");
    TK8ClientBaseFrame::InitFrame();
}

void TK8FrmCZDZBase::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    entryMode_ = role_ == treasury_models::athEntry;
    auto& ctx = GetK8Context();
    loginName_ = ctx.OpenValue(Format("Select StdName From sys_orgunit where rwid = %d", {ctx.GetOrgRwID()})).AsString();
}

void TK8FrmCZDZBase::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    DisposeOrgTree();
}

int32_t TK8FrmCZDZBase::QueryBillTag(int32_t modelID) {
    auto rs = GetK8Context().OpenRecordSet(
        Format("Select RwID as BillTag From JC_BillFormat Where ModelID=%0:d and BillType=3", {modelID}));
    if (rs->Eof()) RaiseMsgToUI("ModelID为" + std::to_string(modelID) + "的单据不存在.");
    return rs->FieldByName("BillTag").AsInteger();
}

int TK8FrmCZDZBase::GetND() { return GetK8Context().GetCurrYearByLoginDate(); }

std::string TK8FrmCZDZBase::LoginGuidText() {
    auto& ctx = GetK8Context();
    return ctx.ChangeGuidToStr(ctx.GetOrgGUID());
}

bool TK8FrmCZDZBase::CurrentIsLoginUnit() {
    TGUID guid;
    std::string name;
    GetCurrDW(guid, name);
    // GetCurrDW leaves guid empty when it finds no unit, so that case is ruled out before the
    // comparison.
    return !guid.IsEmpty() && guid == GetK8Context().GetOrgGUID();
}

void TK8FrmCZDZBase::ReleaseBillHost(TTabSheet& billSheet) {
    // Walks a local copy of the list, last control first, so that freeing does not disturb the
    // loop. Controls the sheet does not own are left alone.
    const auto controls = billSheet.Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if (billSheet.OwnsComponent(**it)) billSheet.FreeComponent(**it);
    // Finalize needs the object still alive; the reset afterwards leaves the null that QueryBill
    // and the print actions test for.
    if (billUtil_) billUtil_->Finalize();
    billUtil_.reset();
}

// Puts the current unit, year, month and mode into the filter, then lets BillOp run the query from
// it. False also means that there was no utility or filter to ask. With no unit selected, the unit
// fields are overwritten with empty values rather than kept from the last query.
bool TK8FrmCZDZBase::QueryBill(const std::string& month) {
    if (!billUtil_ || !billUtil_->Filter) return false;
    TGUID guid;
    std::string name;
    GetCurrDW(guid, name);
    auto& f = *billUtil_->Filter;
    f.OrgGuid = guid;
    f.OrgName = name;
    f.Year = treasury_models::GetJZZFCurrYear(GetK8Context().GetCurrLoginDate());
    f.Month = month;
    f.IsEntryUnit = entryMode_;
    return billUtil_->BillOp(TModelOpType::motQuery);
}

// Null for a missing node and for one whose Data holds another type, so callers must test the
// result.
TCZDZOrgItem* TK8FrmCZDZBase::ItemOf(TTreeNode* node) {
    return node ? std::any_cast<TCZDZOrgItem>(&node->Data) : nullptr;
}

// Both outputs stay untouched when no node is selected or the unit is not found, so callers should
// pass in fresh, empty values.
void TK8FrmCZDZBase::GetCurrDW(TGUID& guid, std::string& name) {
    auto& ctx = GetK8Context();
    int32_t id = 0;
    if (entryMode_) {
        id = ctx.GetOrgRwID();
    } else {
        const TCZDZOrgItem* item = ItemOf(K8TVOrg.Selected());
        if (!item) return;
        id = item->OrgID;
    }
    TK8CacheItem* row = ctx.LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(id));
    if (!row) return;
    const std::string text = row->FieldByColumnID(orgGuid).AsString();
    TGUID g;
    // Tries the usual GUID notation first, then plain hex digits. Text that fits neither gives an
    // empty GUID, though the name is still filled in.
    if (!TryStringToGUID(text, g)) {
        try {
            g = Hex32ToGUID(text);
        } catch (const std::exception&) {
            g = TGUID{};
        }
    }
    guid = g;
    name = row->FieldByColumnID(orgStdName).AsString();
}

void TK8FrmCZDZBase::ApplyNodeColour(TTreeNode& node) {
    const TCZDZOrgItem* item = ItemOf(&node);
    if (!item) return;
    // The state outranks IsHZ: a unit in state "03" is blue even with IsHZ set, and green remains
    // for units in neither "03" nor "02".
    if (item->SBZTCode == "03")
        node.FontColor = kBlue;
    else if (item->SBZTCode == "02")
        node.FontColor = clRed;
    else if (item->IsHZ)
        node.FontColor = clGreen;
}

// Rebuilds the tree from an executed job. The first item becomes the root and the later ones its
// direct children, so the job must list the parent unit first. A failed job leaves the tree empty
// and shows its message; a job without items goes straight to the bill.
void TK8FrmCZDZBase::BuildOrgTree(TCZDZJYJob& job) {
    DisposeOrgTree();
    if (!job.Data.IsSucceed) {
        K8MsgHint(job.Data.ErrMsg);
        return;
    }
    if (job.Count() == 0) {
        QueryModelBill();
        return;
    }
    {
        // The inner block ends this update scope before a node is selected below.
        TUpdateScope<TTreeView> update(K8TVOrg);
        TTreeNode* root = nullptr;
        for (int i = 0; i < job.Count(); ++i) {
            const TCZDZOrgItem& item = job.GetItem(i).Data;
            // With root still null, the first node lands at the top level. Data holds a copy of
            // the item, so ItemOf keeps working after the job is gone.
            TTreeNode& node = K8TVOrg.AddChild(root, item.OrgName, std::any(item));
            node.ImageIndex = node.SelectedIndex = 1;
            if (drawStateColours_) ApplyNodeColour(node);
            if (!root) root = &node;
        }
        root->Expand();
    }
    if (entryMode_) {
        K8TVOrg.SetSelected(K8TVOrg.GetFirstNode());
    } else if (K8TVOrg.Count() > 1) {
        K8TVOrg.SetSelected(K8TVOrg.GetFirstNode()->Item(0));
        K8TVOrgClick();
    }
}

void TK8FrmCZDZBase::DisposeOrgTree() { K8TVOrg.Clear(); }

void TK8FrmCZDZBase::K8TVOrgClick() {
    TTreeNode* clicked = K8TVOrg.Selected();
    TUpdateScope<TTreeView> update(K8TVOrg);
    for (TTreeNode* n : K8TVOrg.AllNodes()) {
        if (n == clicked) {
            // Image 2 marks the clicked node and 1 the others. A second click on the same node
            // turns 2 back into 1, but it stays selected, which is what GetCurrDW reads.
            const int next = n->ImageIndex == 2 ? 1 : 2;
            n->ImageIndex = n->SelectedIndex = next;
        } else {
            n->ImageIndex = n->SelectedIndex = 1;
        }
    }
}

// The text states success, so call this only after the operation has gone through. Operation "上报"
// with the word "财政对账" is logged under "上报财政对账".
void TK8FrmCZDZBase::LogMsg(const std::string& operation, const std::string& detail) {
    const std::string word = WorkflowWord();
    GetK8Context().LogMsg(operation + word,
                          Format("【%s】%s%s【%s】成功。", {loginName_, operation, word, detail}));
}

void TK8FrmCZDZBase::WhenPrint(TK8QAlysPrinter& printer) {
    // Reached through the printer callback without a null check of its own; the print and preview
    // actions have tested billUtil_ before they call PrintProcess.
    const auto& info = billUtil_->Filter->PrintInfo;
    FixQAlysPreparePrint(GetK8Context(), printer, 0, info.SubTitle, true, info.Title);
}

void TK8FrmCZDZBase::PrintProcess(TK8GridView& grid, bool print) {
    TK8QAlysPrinter printer(GridToSheet(grid, true));
    // Attached before either output call, because the titles are applied in this callback.
    printer.OnPreparePrint = [this](TK8QAlysPrinter& p) { WhenPrint(p); };
    printer.SetFillNull(false);
    if (print)
        printer.GridPrint();
    else
        printer.GridPrintView();
}

void TK8FrmCZDZBase::CloseExecute() {
    if (CheckCanCloseParentForm()) CloseParentForm();
}

void TK8FrmCZDZBase::ActCloseTabExecute() {
    if (TTabSheet* page = PageControlMain.ActivePage()) PageControlMain.DeletePage(*page);
}

void TK8FrmCZDZBase::ActPreviewExecute() {
    // PrintInfo.Grid is read only after motGetGridView has succeeded, and it may still be null, in
    // which case nothing is shown.
    if (!billUtil_ || !billUtil_->BillOp(TModelOpType::motGetGridView)) return;
    if (auto* grid = billUtil_->Filter->PrintInfo.Grid) PrintProcess(*grid, false);
}

void TK8FrmCZDZBase::ActPrintExecute() {
    if (!billUtil_ || !billUtil_->BillOp(TModelOpType::motGetGridView)) return;
    if (auto* grid = billUtil_->Filter->PrintInfo.Grid) PrintProcess(*grid, true);
}

void TK8FrmCZDZBase::ActExportExecute() {
    if (!billUtil_ || !billUtil_->BillOp(TModelOpType::motGetGridView)) return;
    TK8GridView* grid = billUtil_->Filter->PrintInfo.Grid;
    if (!grid) return;
    TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options = ofPathMustExist;
    if (!dialog.Execute()) return;
    // Only an existing file brings up the question; declining leaves it untouched.
    if (std::filesystem::exists(dialog.FileName) &&
        !K8MsgAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？"))
        return;
    SaveGridToXls(*grid, dialog.FileName, "");
}

K8_REGISTER_FRAMES(TK8FrmCZDZBase);

}  // namespace treasury_client
