/*
 * Edits the configuration of one bill type in a modal dialog. The incoming message's configuration
 * is copied into cfg_, CustomizeFrame shows the copy in the controls, and the handlers change it
 * while the user works. OkActionExecute gathers the remaining control values, writes the button
 * resources to Sys_PurFunRes in one transaction and then assigns cfg_ back to the message, so a
 * failed write leaves the caller's configuration as it was. The flag filling_ is set while
 * controls are loaded, so that their handlers do not take the loading for a user's edit. InitFrame
 * has to run before the message arrives, because it creates cfg_.
 */
#include "K8_Frame_ASSET_BillCfg.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <cstdlib>

#include "K8_TBLB_ASSET.h"
#include "platform/billdesign/billcfgpages.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqldb.h"

namespace assets_client {

using namespace platform;

K8_REGISTER_FRAMES(TK8_Frame_AssetBillCfg);

namespace {

// GetResId counts upwards from here, so lower IDs are not handed out by this dialog.
constexpr int32_t FirstResID = 0xC00000;
// Tree codes grow by three digits per level from this root: with BizType 12 the toolbar row gets
// "7BT012" and its button 3 gets "7BT012003".
constexpr char RootTree[] = "7BT";
// AddResourceToDB decides by this title, not by the tree code, whether the root row exists
// already.
constexpr char RootTitle[] = "单据工具栏";
// Bill type of the card.
constexpr int32_t CardBillType = 176;

// Cuts blanks, tabs and line ends from both sides; text made up of nothing else gives "". For "
// 517 " the first kept position is 2 and the last is 4, so three characters are taken.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

// The sign is dropped, longer numbers lose their leading digits and shorter ones are padded: 5
// gives "005", -42 gives "042" and 1825 gives "825".
std::string TailCode(int64_t number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (digits.size() > 3) digits = digits.substr(digits.size() - 3);
    return std::string(3 - digits.size(), '0') + digits;
}

// The mask keeps the low 32 bits, so the hexadecimal part has exactly eight digits: 0xC00000 ends
// in "AA00C00000". GetResId compares this text with the resid column, so rows must be written in
// the same form.
std::string ResourceString(int64_t resID) {
    return fmt::format("0000000000000000000000AA{:08X}", uint32_t(uint64_t(resID) & 0xFFFFFFFFu));
}

TK8_Frame_AssetBillCfg::TK8_Frame_AssetBillCfg() {
    CardRadio.SetCaption("卡片");
    BillRadio.SetCaption("单据");
    // FillCardSelected sets both radio buttons itself; the filling_ test keeps a click event
    // raised by that from starting another fill.
    CardRadio.OnClick = [this](TComponent&) { if (!filling_) FillCardSelected(0); };
    BillRadio.OnClick = [this](TComponent&) { if (!filling_) FillCardSelected(1); };
    TailHint.SetCaption("（可以增加条件，格式为：:单据表名.字段名 例： and RwID <> :GD_AssetCHG_H.CardID）");
    FilterHint.SetCaption("（允许在用户选完单据后再对其选择过滤，写法：:GD_AssetCHG_H.SFYBYY=1 and :GD_AssetCHG_H.Field2=3）");
    CHGList.CheckBoxes = true;
    CHGList.Columns = {{"选择", 40}, {"变动项目名称", 160}, {"变动项目标识", 120}};
    CZSBList.CheckBoxes = true;
    CZSBList.Columns = {{"选择", 40}, {"列名称", 120}, {"列标题", 160}, {"表ID", 60}};
    LedgerCheck.SetCaption("需要生成台帐");
    GeneralQueryCheck.SetCaption("是否显示卡片选择功能中的“一般查询”页签");
    MultiSelCheck.SetCaption("是否允许“卡片选择”进行多选");
    ShowCardCheck.SetCaption("是否显示当前单据上的“卡片”按钮（需要重新进入当前单据才生效）");
    ShowBillCheck.SetCaption("是否显示当前单据上的“单据”按钮（需要重新进入当前单据才生效）");
    CardTypesHint.SetCaption("注：填写卡片的单据RWID，并且以逗号分隔，例：517,518");
    ButtonAuthGroup.SetCaption("启用按钮权限");
    BeforeSaveMemo.SetCaption("新增保存前执行脚本：");
    CheckScriptHint.SetCaption("说明：{select '假如检查不通过的提示信息' from 表名 where 条件}");
    ExecScriptHint.SetCaption("说明：每一条语句由“{}”号包括， 参数由 :表名称.字段名称  表示");
    BizDescHint.SetCaption("说明：业务描述中参数由 :表名称.字段名称  表示");
    BeforeDelMemo.SetCaption("删除前执行脚本：");
    ConfirmMemo.SetCaption("确认时扩展脚本：");
    UnConfirmMemo.SetCaption("反确认时扩展脚本：");
    BeforeConfirmMemo.SetCaption("确认前扩展脚本：");
    BeforeUnConfirmMemo.SetCaption("反确认前扩展脚本：");
    LedgerTableCombo.OnChange = [this](TComponent&) {
        if (filling_) return;
        // Another table: its columns are offered and the card-ID column starts over.
        const int index = LedgerTableCombo.ItemIndex();
        // The combo's objects are cast back to the exact type they were added with, here uint32_t
        // for a table ID and in SaveBillProp int16_t for a column ID. Adding an item with another
        // integer type would make any_cast throw.
        cfg_->Data.LedgerCardTableID = index >= 0 ? std::any_cast<uint32_t>(LedgerTableCombo.Items(index).Object) : 0;
        cfg_->Data.LedgerCardColumnID = 0;
        LedgerColumnCombo.Clear();
        if (index >= 0)
            for (const TQELDBColumnLabel& c : TableLabelByID(cfg_->Data.LedgerCardTableID).GetColumns())
                LedgerColumnCombo.AddItem(c.Caption(), c.ColumnID());
    };
    OkAction.OnExecute = [this](TComponent&) { OkActionExecute(); };
    CancelAction.OnExecute = [this](TComponent&) { SetModalResult(mrCancel); };
    SelAllAction.OnExecute = [this](TComponent&) { for (auto& i : CHGList.Items) i.Checked = true; };
    UnSelAllAction.OnExecute = [this](TComponent&) { for (auto& i : CHGList.Items) i.Checked = false; };
    ReCalChgItemAction.OnExecute = [this](TComponent&) { ReCalChgItemActionExecute(); };
    // Both select actions share this update handler, which shows them just while the change item
    // page is the active one, since they tick nothing but CHGList.
    auto onChgPage = [this](TComponent&) {
        const bool shown = Pages.ActivePage() == &CHGItemTab;
        SelAllAction.SetVisible(shown);
        UnSelAllAction.SetVisible(shown);
    };
    SelAllAction.OnUpdate = onChgPage;
    UnSelAllAction.OnUpdate = onChgPage;
}

void TK8_Frame_AssetBillCfg::DefineObjFilter(TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8_Frame_AssetBillCfg::OnCfgFilter);
}

// Keeps a pointer to the caller's message for the write-back on OK, but works on a copy of its
// configuration, so cancelling needs no undo. Without a configuration in the message cfg_ stays as
// InitFrame created it.
void TK8_Frame_AssetBillCfg::OnCfgFilter(TQELFilterEvent& e, TK8BillCfgFilter& msg) {
    if (e.Mode != 6) return;
    msg_ = &msg;
    if (msg.BillCfg) cfg_->Assign(*msg.BillCfg);
    e.Handled = true;
}

void TK8_Frame_AssetBillCfg::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("单据配置");
    cfg_ = std::make_unique<TK8BillCfg>();
    for (int i = 0; i < 12; ++i) {
        auto& box = ButtonAuthGroup.Create<TCheckBox>(fmt::format("cbButton{}", i));
        box.SetParent(&ButtonAuthGroup);
        box.SetCaption(BillButtons[size_t(i)]);
        // Twelve boxes in two rows of six: box 7 is column 1 of row 1, so it stands at x = 19 + 82
        // = 101 and y = 27 + 24 = 51.
        box.SetBounds(19 + 82 * (i % 6), 27 + 24 * (i / 6), 54, 17);
        box.OnClick = [this, i](TComponent&) { if (!filling_) ButtonCheckClicked(i); };
        ButtonChecks[size_t(i)] = &box;
    }
}

// The order matters in two places. CodeModeCombo needs its entries before FillFrameValues checks
// the saved mode against their count, and FillCardTypeRwIDsTipLabel comes after FillFrameValues,
// which would otherwise overwrite the suggested card types with the empty saved text.
void TK8_Frame_AssetBillCfg::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    filling_ = true;
    VisibledTabs();
    CodeModeCombo.Clear();
    for (const char* mode : K8BillCodeMode) CodeModeCombo.AddItem(mode);
    FillCardSelected(0);
    FillFrameValues();
    FillCHGItemList();
    FillCZSBItemList();
    FillCardTypeRwIDsTipLabel();
    FillButtonAuths();
    filling_ = false;
}

// The message belongs to the caller, so just the pointer is dropped, while the working copy is
// freed. From here on FrameCfg returns null and OkActionExecute does nothing.
void TK8_Frame_AssetBillCfg::FinalFrame() {
    msg_ = nullptr;
    cfg_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

// Exactly one of these three tabs is shown: the change items for type 176, the declaration for
// types 1825 and 1853, and the card selection for every other type. The remaining tabs are left
// alone.
void TK8_Frame_AssetBillCfg::VisibledTabs() {
    const int32_t type = cfg_->Data.BillType;
    CHGItemTab.TabVisible = type == CardBillType;
    CZSBTab.TabVisible = type == 1825 || type == 1853;
    CardSelTab.TabVisible = !CHGItemTab.TabVisible && !CZSBTab.TabVisible;
}

// Stores the source kind first and then loads the tail condition, the filter and the mapping grid
// from cfg_.
void TK8_Frame_AssetBillCfg::FillCardSelected(int kind) {
    cfg_->Data.SrcKind = kind;
    // CustomizeFrame calls this with the flag already set, so the former value is restored; plain
    // false would end its guard before the other controls are filled.
    const bool was = filling_;
    filling_ = true;
    CardRadio.SetChecked(kind == 0);
    BillRadio.SetChecked(kind != 0);
    filling_ = was;
    TailMemo.SetText(cfg_->GetTailSQL());
    FilterEdit.SetText(cfg_->GetFilters());
    // The grid's event receiver is taken away during the refill, so that AfterDataChange is not
    // called for cells written by the program.
    MapGrid.SetDataEvent(nullptr);
    FillBillCfgMapGrid(MapGrid, *cfg_, msg_);
    MapGrid.SetDataEvent(this);
}

// Leaves text and accept as the grid passed them; the edit is dealt with afterwards in
// AfterDataChange.
void TK8_Frame_AssetBillCfg::BeforeDataChange(TK8GridView&, int, int, std::string&, bool&) {}

// Row 0 holds the titles, so grid row 1 belongs to Items[0]. Other columns than 3 and 4 change
// nothing in the configuration.
void TK8_Frame_AssetBillCfg::AfterDataChange(TK8GridView& sender, int col, int row) {
    if (filling_ || !msg_ || row < 1 || (col != 3 && col != 4)) return;
    auto& items = cfg_->Data.Items;
    if (size_t(row) > items.size()) return;  // the empty line of a configuration without items
    TK8BillCfgItem& item = items[size_t(row) - 1];
    const TQELDBTableLabel* label = SetBillCfgMapSource(item, *msg_, col, sender.Cells(col, row));
    // A table that names no master table is the source of the selection.
    if (col == 3 && label) {
        const auto* link = label->FindColumnLabel(bcMstrID);
        if (!link || link->RefTableID() == 0) cfg_->Data.SrcTableID = label->TableID();
    }
}

void TK8_Frame_AssetBillCfg::FillFrameValues() {
    const TK8BillCfgData& d = cfg_->Data;
    BeforeSaveMemo.SetText(d.BeforeSaveSQL);
    BeforeDelMemo.SetText(d.BeforeDelSQL);
    ConfirmMemo.SetText(d.CfmExSQL);
    UnConfirmMemo.SetText(d.UnCfmExSQL);
    BeforeConfirmMemo.SetText(d.BeforeCfmSQL);
    BeforeUnConfirmMemo.SetText(d.BeforeUnCfmSQL);
    LedgerTableCombo.Clear();
    LedgerColumnCombo.Clear();
    if (msg_)
        for (const TQELTableLabel* label : msg_->MasterLabels) {
            LedgerTableCombo.AddItem(label->Caption(), label->TableID());
            if (label->TableID() == d.LedgerCardTableID) LedgerTableCombo.SetItemIndex(LedgerTableCombo.Count() - 1);
        }
    // The columns are offered only if the saved table is among the message's master tables;
    // otherwise both combos stay without a choice and SaveBillProp stores 0 for table and column.
    if (LedgerTableCombo.ItemIndex() >= 0) {
        const auto& label = TableLabelByID(d.LedgerCardTableID);
        for (const TQELDBColumnLabel& c : label.GetColumns()) {
            LedgerColumnCombo.AddItem(c.Caption(), c.ColumnID());
            if (c.ColumnID() == d.LedgerCardColumnID) LedgerColumnCombo.SetItemIndex(LedgerColumnCombo.Count() - 1);
        }
    }
    LedgerCheck.SetChecked(d.NeedLedger);
    LedgerBizTypeEdit.SetText(d.LedgerBizType);
    LedgerBizDescMemo.SetText(d.LedgerBizDesc);
    GeneralQueryCheck.SetChecked(d.GeneralQuery);
    // Any mode but 1 counts as multiple selection, and SaveBillProp writes 2 or 1; a stored 0
    // therefore becomes 2 after OK.
    MultiSelCheck.SetChecked(d.SelMode != 1);
    ShowCardCheck.SetChecked(d.ShowCard);
    ShowBillCheck.SetChecked(d.ShowBillButton);
    CardTypesEdit.SetText(d.CardTypes);
    if (d.CodeMode >= 0 && d.CodeMode < CodeModeCombo.Count()) CodeModeCombo.SetItemIndex(d.CodeMode);
}

// Lists the enabled change items and ticks them from one of two sources. Saved items win as soon
// as there is one; with none saved, an item is ticked if its code equals a field name in the
// message's column sets, compared without surrounding blanks.
void TK8_Frame_AssetBillCfg::FillCHGItemList() {
    CHGList.Clear();
    IQELRecordSet rs = GetK8Context().OpenRecordSet("select * from JC_AssetCHGItm where StartFlag=1 order by RwID");
    const auto& items = cfg_->Data.CHGItems;
    for (; !rs->Eof(); rs->Next()) {
        const std::string code = rs->FieldByName("StdCode").AsString();
        auto& line = CHGList.AddItem(rs->FieldByName("RwID").AsString(), {rs->FieldByName("StdName").AsString(), code});
        if (!items.empty()) {
            for (const auto& i : items)
                if (i.Key == code) line.Checked = true;
        } else if (msg_) {
            for (TK8CtrlColumnSets* sets : msg_->ColumnSetsList)
                for (int k = 0; sets && k < sets->Count(); ++k)
                    if (Trim(sets->Items(k).FieldName()) == Trim(code)) line.Checked = true;
        }
    }
}

void TK8_Frame_AssetBillCfg::FillCZSBItemList() { FillBillCfgDeclList(CZSBList, *cfg_, GetK8Context()); }

// Builds the hint with three bill formats per line, so seven formats fill three lines with 3, 3
// and 1 entries. The first format has n = 0 and opens a line, which is why lines.back() has
// something to extend. A blank card type setting is prefilled with all the IDs, joined by commas.
void TK8_Frame_AssetBillCfg::FillCardTypeRwIDsTipLabel() {
    std::vector<std::string> lines;
    std::string ids;
    int n = 0;
    for (const TBillFormat& f : BillFormatsOfModel(CardBillType)) {
        const std::string entry = fmt::format("【{}:  {}】", f.BillName, f.RwID);
        if (n % 3 == 0) lines.push_back(entry);
        else lines.back() += "    " + entry;
        ++n;
        ids += (ids.empty() ? "" : ",") + std::to_string(f.RwID);
    }
    CardTypesTip.SetLines(lines);
    if (Trim(cfg_->Data.CardTypes).empty()) CardTypesEdit.SetText(ids);
}

void TK8_Frame_AssetBillCfg::FillButtonAuths() {
    for (int i = 0; i < 12; ++i) ButtonChecks[size_t(i)]->SetChecked(cfg_->GetResID(i) != 0);
}

// Ticking reserves a resource ID in the configuration and unticking gives it up; the database is
// not written before OK. A button that already has an entry keeps its ID.
void TK8_Frame_AssetBillCfg::ButtonCheckClicked(int index) {
    auto& list = cfg_->Data.ButtonAthrztns;
    const bool checked = ButtonChecks[size_t(index)]->Checked();
    auto found = std::find_if(list.begin(), list.end(), [index](const auto& b) { return b.ButtonIndex == index; });
    if (checked && found == list.end()) list.push_back({index, GetResId()});
    else if (!checked && found != list.end()) list.erase(found);
}

// IDs reserved by ticked buttons may not be in the table yet, so the configuration is searched as
// well. If 0xC00000 has a row and 0xC00001 is held by a button, the answer is 0xC00002. Nothing is
// reserved here: the caller must store the ID before asking again, or it gets the same one.
int32_t TK8_Frame_AssetBillCfg::GetResId() {
    TK8UIContext& context = GetK8Context();
    for (int32_t id = FirstResID;; ++id) {
        bool held = false;
        for (const auto& b : cfg_->Data.ButtonAthrztns)
            if (b.ResID == id) held = true;
        if (held) continue;
        if (context.OpenRecordSet("select treecode, restitle from Sys_PurFunRes where resid = ?",
                                  {Variant(ResourceString(id))})
                ->Eof())
            return id;
    }
}

// The toolbar's row is looked up by this very text, so searching and inserting must both build it
// here.
std::string TK8_Frame_AssetBillCfg::ToolbarTitle() const { return cfg_->Data.BillName + "工具栏"; }

void TK8_Frame_AssetBillCfg::SaveCHGItmList() { ReadBillCfgChangeList(CHGList, *cfg_); }

void TK8_Frame_AssetBillCfg::SaveCZSBItmList() { ReadBillCfgDeclList(CZSBList, *cfg_); }

// The counterpart of FillFrameValues: every setting loaded there has to be read back here, or the
// user's edit is lost on OK.
void TK8_Frame_AssetBillCfg::SaveBillProp() {
    TK8BillCfgData& d = cfg_->Data;
    d.SrcKind = BillRadio.Checked() ? 1 : 0;
    d.TailSQL = TailMemo.Text();
    d.Filters = FilterEdit.Text();
    d.BeforeSaveSQL = BeforeSaveMemo.Text();
    d.BeforeDelSQL = BeforeDelMemo.Text();
    d.CfmExSQL = ConfirmMemo.Text();
    d.UnCfmExSQL = UnConfirmMemo.Text();
    d.BeforeCfmSQL = BeforeConfirmMemo.Text();
    d.BeforeUnCfmSQL = BeforeUnConfirmMemo.Text();
    d.NeedLedger = LedgerCheck.Checked();
    const int table = LedgerTableCombo.ItemIndex();
    d.LedgerCardTableID = table >= 0 ? std::any_cast<uint32_t>(LedgerTableCombo.Items(table).Object) : 0;
    const int column = LedgerColumnCombo.ItemIndex();
    d.LedgerCardColumnID = table >= 0 && column >= 0 ? std::any_cast<int16_t>(LedgerColumnCombo.Items(column).Object) : 0;
    d.LedgerBizType = LedgerBizTypeEdit.Text();
    d.LedgerBizDesc = LedgerBizDescMemo.Text();
    d.GeneralQuery = GeneralQueryCheck.Checked();
    d.SelMode = MultiSelCheck.Checked() ? 2 : 1;
    d.ShowCard = ShowCardCheck.Checked();
    d.ShowBillButton = ShowBillCheck.Checked();
    // A combo without a choice has a negative index, which is stored as mode 0.
    d.CodeMode = std::max(CodeModeCombo.ItemIndex(), 0);
    d.CardTypes = Trim(CardTypesEdit.Text());
}

// Inserts one button's row below its toolbar. If the toolbar has no row yet, it is created too,
// and the root row with it if that is missing, so the next button already finds its toolbar.
void TK8_Frame_AssetBillCfg::AddResourceToDB(int32_t resID, int buttonIndex) {
    TK8UIContext& context = GetK8Context();
    const std::string buttonTitle = cfg_->Data.BillName + "_" + BillButtons[size_t(buttonIndex)];
    // Titles and codes are values: bound, never pasted into the text.
    auto insert = [&context](const std::string& tree, const std::string& res, const std::string& title) {
        try {
            context.ExecuteSQL("insert into Sys_PurFunRes(treecode, resID, resTitle) values(?, ?, ?)",
                               {Variant(tree), Variant(res), Variant(title)});
        } catch (const EQELException& e) {
            throw EQELException(fmt::format("权限资源“{}”（{}）无法写入，可能已被同时打开的单据配置占用，请重新确定。\n{}",
                                            title, res, e.what()));
        }
    };
    IQELRecordSet toolbar = context.OpenRecordSet(
        "select treecode, resID, resTitle from Sys_PurFunRes where resTitle = ?", {Variant(ToolbarTitle())});
    if (!toolbar->Eof()) {
        insert(toolbar->FieldByName("treecode").AsString() + TailCode(buttonIndex), ResourceString(resID), buttonTitle);
        return;
    }
    const std::string tree = RootTree + TailCode(cfg_->Data.BizType);
    insert(tree + TailCode(buttonIndex), ResourceString(resID), buttonTitle);
    // The toolbar row must be in the table before GetResId is asked again for the root row,
    // otherwise both would receive the same ID.
    insert(tree, ResourceString(GetResId()), ToolbarTitle());
    if (context.OpenRecordSet("select treecode from Sys_PurFunRes where resTitle = ?", {Variant(std::string(RootTitle))})
            ->Eof())
        insert(RootTree, ResourceString(GetResId()), RootTitle);
}

// Rewrites the button rows from scratch. The toolbar row itself is spared by the second condition,
// so it keeps its tree code and ID and AddResourceToDB can hang the buttons below it. Without the
// delete, a button that kept its ID would collide with its own old row.
void TK8_Frame_AssetBillCfg::SaveButtonAuths() {
    TK8UIContext& context = GetK8Context();
    IQELRecordSet toolbar =
        context.OpenRecordSet("select treecode from Sys_PurFunRes where resTitle = ?", {Variant(ToolbarTitle())});
    if (!toolbar->Eof()) {
        const std::string tree = toolbar->FieldByName("treecode").AsString();
        context.ExecuteSQL("delete from Sys_PurFunRes where treecode like ? and treecode <> ?",
                           {Variant(tree + "%"), Variant(tree)});
    }
    for (const auto& b : cfg_->Data.ButtonAthrztns) AddResourceToDB(b.ResID, b.ButtonIndex);
}

void TK8_Frame_AssetBillCfg::OkActionExecute() {
    if (!msg_ || !cfg_) return;
    SaveCHGItmList();
    SaveCZSBItmList();
    SaveBillProp();
    {
        // One OK writes its deletes and inserts together or not at all; a
        // resource ID is held by one row only, so a dialog that chose the
        // same ID concurrently fails clearly instead of sharing it.
        TK8UIContext& context = GetK8Context();
        context.ExecuteSQL("create unique index if not exists Sys_PurFunRes_resID on Sys_PurFunRes (resID)");
        TSqlDatabase::Transaction tx(context.Database());
        SaveButtonAuths();
        tx.Commit();
    }
    // Reached after the commit only; an exception above leaves the message unchanged and sets no
    // modal result.
    if (msg_->BillCfg) msg_->BillCfg->Assign(*cfg_);
    SetModalResult(mrOk);
}

// Refreshes the column ID and data type of the change items from the card table's current
// definition, matching an item's StdCode with the column name. Items whose code names no card
// column keep their values.
void TK8_Frame_AssetBillCfg::ReCalChgItemActionExecute() {
    const TQELDBTableLabel& card = TableLabelByID(assets_jobs::tbl_GD_AssetCard_H);
    TK8UIContext& context = GetK8Context();
    // The statements of one block, run together.
    TSqlDatabase::Transaction tx(context.Database());
    for (const TQELDBColumnLabel& c : card.GetColumns())
        context.ExecuteSQL("update JC_AssetCHGItm set CHGColID = ?, ColDataType = ? where StdCode = ?",
                           {Variant(int32_t(c.ColumnID())), Variant(int32_t(c.DataType())), Variant(std::string(c.Name()))});
    tx.Commit();
}

}  // namespace assets_client
