/*
 * Shows a bill configuration in a dialog and edits it in a private copy, cfg_. InitFrame creates
 * the copy, the filter message fills it and leaves a pointer to the caller's message in msg_, and
 * CustomizeFrame loads the controls before it connects their handlers. From then on text, ledger
 * and mapping changes go into the copy as they happen, while the two check lists and the two
 * property boxes are read when OK is pressed. OK then assigns the copy to the caller's
 * configuration. The filling_ flag keeps values set by the program from being taken for user
 * input.
 */
#include "K8_Frame_HR_BillCfg.h"

#include <any>

#include "platform/billdesign/billcfgpages.h"
#include "platform/data/tablelabel.h"

namespace hr_models {

using namespace platform;

K8_REGISTER_FRAMES(TK8_Frame_HRBillCfg);

TK8_Frame_HRBillCfg::TK8_Frame_HRBillCfg() {
    CHGList.CheckBoxes = true;
    CHGList.Columns = {{"选择", 40}, {"变动项目名称", 160}, {"变动项目标识", 120}};
    CZSBList.CheckBoxes = true;
    CZSBList.Columns = {{"选择", 40}, {"列名称", 120}, {"列标题", 160}, {"表ID", 60}};
    TailMemo.SetCaption("过滤条件");
    LedgerCheck.SetCaption("需要生成台帐");
    LedgerTableCombo.SetCaption("单据表列表");
    LedgerColumnCombo.SetCaption("单据字段列表");
    LedgerBizTypeEdit.SetCaption("业务类型");
    LedgerBizDescMemo.SetCaption("业务描述");
    GeneralQueryCheck.SetCaption("是否显示卡片选择功能中的“一般查询”页签");
    MultiSelCheck.SetCaption("是否允许“卡片选择”进行多选");
    BeforeSaveMemo.SetCaption("新增保存前执行脚本：");
    BeforeDelMemo.SetCaption("删除前执行脚本：");
    ConfirmMemo.SetCaption("保存后扩展脚本：");
    UnConfirmMemo.SetCaption("反确认时扩展脚本：");
    BeforeConfirmMemo.SetCaption("确认前扩展脚本：");
    BeforeUnConfirmMemo.SetCaption("反确认前扩展脚本：");
    CheckScriptHint.SetCaption("说明：{select '假如检查不通过的提示信息' from 表名 where 条件}");
    ExecScriptHint.SetCaption("说明：每一条语句由“{}”号包括， 参数由 :表名称.字段名称  表示");
    // Only the script page shows; the others are kept and written back.
    for (TTabSheet* tab : {&CardSelTab, &CHGItemTab, &CZSBTab, &ScriptTab, &LedgerTab, &OtherTab}) tab->TabVisible = false;
    Pages.SetActivePage(&ScriptTab);
    OkAction.OnExecute = [this](TComponent&) { OkActionExecute(); };
    CancelAction.OnExecute = [this](TComponent&) { SetModalResult(mrCancel); };
    SelAllAction.OnExecute = [this](TComponent&) { for (auto& i : CHGList.Items) i.Checked = true; };
    UnSelAllAction.OnExecute = [this](TComponent&) { for (auto& i : CHGList.Items) i.Checked = false; };
    // Both actions belong to the change list, so they hide unless its page is active. With the
    // script page made active above, their first update hides them.
    auto onChgPage = [this](TComponent&) {
        const bool shown = Pages.ActivePage() == &CHGItemTab;
        SelAllAction.SetVisible(shown);
        UnSelAllAction.SetVisible(shown);
    };
    SelAllAction.OnUpdate = onChgPage;
    UnSelAllAction.OnUpdate = onChgPage;
}

void TK8_Frame_HRBillCfg::DefineObjFilter(TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8_Frame_HRBillCfg::OnCfgFilter);
}

void TK8_Frame_HRBillCfg::OnCfgFilter(TQELFilterEvent& e, TK8BillCfgFilter& msg) {
    // A message of another mode returns with Handled unset, left to whoever else takes it.
    if (e.Mode != 6) return;
    // The message is kept by address, not copied, so it has to live until FinalFrame clears the
    // pointer. OK writes through it.
    msg_ = &msg;
    if (msg.BillCfg && cfg_) cfg_->Assign(*msg.BillCfg);
    e.Handled = true;
}

void TK8_Frame_HRBillCfg::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("单据配置");
    cfg_ = std::make_unique<TK8BillCfg>();
}

void TK8_Frame_HRBillCfg::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // The handlers test this flag. On a first run they are not connected yet, but a second call
    // would find them in place and write half-filled values back.
    filling_ = true;
    FillFrameValues();
    FillCZSBItemList();
    filling_ = false;
    SetCtrlEvents();
}

void TK8_Frame_HRBillCfg::FinalFrame() {
    msg_ = nullptr;
    cfg_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8_Frame_HRBillCfg::FillFrameValues() {
    if (!cfg_) return;
    // The grid reports to this frame through AfterDataChange, which edits the items being shown,
    // so it is detached while the grid is filled.
    MapGrid.SetDataEvent(nullptr);
    FillBillCfgMapGrid(MapGrid, *cfg_, msg_);
    MapGrid.SetDataEvent(this);
    // The source tables offered are the detail tables (a personnel model hands in none).
    SrcTableItems.clear();
    if (msg_)
        for (const TQELTableLabel* label : msg_->DetailLabels) SrcTableItems.push_back(label->Caption());
    const TK8BillCfgData& d = cfg_->Data;
    TailMemo.SetText(cfg_->GetTailSQL());
    BeforeSaveMemo.SetText(d.BeforeSaveSQL);
    BeforeDelMemo.SetText(d.BeforeDelSQL);
    ConfirmMemo.SetText(d.CfmExSQL);
    UnConfirmMemo.SetText(d.UnCfmExSQL);
    BeforeConfirmMemo.SetText(d.BeforeCfmSQL);
    BeforeUnConfirmMemo.SetText(d.BeforeUnCfmSQL);
    LedgerTableCombo.Clear();
    if (msg_)
        for (const TQELTableLabel* label : msg_->MasterLabels) {
            LedgerTableCombo.AddItem(label->Caption(), label->TableID());
            // The item just added is the last one, so Count() - 1 is its index. The table ID
            // stored with it is read back later by any_cast, which raises if the stored type is
            // not exactly uint32_t.
            if (label->TableID() == d.LedgerCardTableID) LedgerTableCombo.SetItemIndex(LedgerTableCombo.Count() - 1);
        }
    FillLedgerColumns();
    LedgerCheck.SetChecked(d.NeedLedger);
    LedgerBizTypeEdit.SetText(d.LedgerBizType);
    LedgerBizDescMemo.SetText(d.LedgerBizDesc);
    GeneralQueryCheck.SetChecked(d.GeneralQuery);
    // A mode other than 2 shows as unchecked, and OK then writes 1. A stored 0 therefore comes
    // back as 1.
    MultiSelCheck.SetChecked(d.SelMode == 2);
}

void TK8_Frame_HRBillCfg::FillLedgerColumns() {
    LedgerColumnCombo.Clear();
    // Without a chosen table the column list stays empty. With one, LedgerCardTableID already
    // names it: FillFrameValues selects by that ID, and the combo's handler stores it before
    // calling here.
    if (LedgerTableCombo.ItemIndex() < 0) return;
    for (const TQELDBColumnLabel& c : TableLabelByID(cfg_->Data.LedgerCardTableID).GetColumns()) {
        LedgerColumnCombo.AddItem(c.Caption(), c.ColumnID());
        if (c.ColumnID() == cfg_->Data.LedgerCardColumnID) LedgerColumnCombo.SetItemIndex(LedgerColumnCombo.Count() - 1);
    }
}

void TK8_Frame_HRBillCfg::FillCZSBItemList() {
    if (cfg_) FillBillCfgDeclList(CZSBList, *cfg_, GetK8Context());
}

void TK8_Frame_HRBillCfg::SetCtrlEvents() {
    // Each control writes its value into the dialog's copy at once.
    auto memo = [this](TEdit& m, std::string TK8BillCfgData::*field) {
        // The control is captured by reference, which holds because the controls are members of
        // the frame that the handler also uses.
        m.OnChange = [this, &m, field](TComponent&) {
            if (!filling_ && cfg_) cfg_->Data.*field = m.Text();
        };
    };
    memo(BeforeSaveMemo, &TK8BillCfgData::BeforeSaveSQL);
    memo(BeforeDelMemo, &TK8BillCfgData::BeforeDelSQL);
    memo(ConfirmMemo, &TK8BillCfgData::CfmExSQL);
    memo(UnConfirmMemo, &TK8BillCfgData::UnCfmExSQL);
    memo(BeforeConfirmMemo, &TK8BillCfgData::BeforeCfmSQL);
    memo(BeforeUnConfirmMemo, &TK8BillCfgData::BeforeUnCfmSQL);
    memo(TailMemo, &TK8BillCfgData::TailSQL);
    memo(LedgerBizTypeEdit, &TK8BillCfgData::LedgerBizType);
    memo(LedgerBizDescMemo, &TK8BillCfgData::LedgerBizDesc);
    LedgerCheck.OnClick = [this](TComponent&) {
        if (!filling_ && cfg_) cfg_->Data.NeedLedger = LedgerCheck.Checked();
    };
    LedgerTableCombo.OnChange = [this](TComponent&) {
        if (filling_ || !cfg_) return;
        const int index = LedgerTableCombo.ItemIndex();
        cfg_->Data.LedgerCardTableID = index >= 0 ? std::any_cast<uint32_t>(LedgerTableCombo.Items(index).Object) : 0;
        // A column ID means something only within its table, so the old one is dropped before the
        // list is filled for the new table.
        cfg_->Data.LedgerCardColumnID = 0;
        FillLedgerColumns();
    };
    LedgerColumnCombo.OnChange = [this](TComponent&) {
        if (filling_ || !cfg_) return;
        const int index = LedgerColumnCombo.ItemIndex();
        cfg_->Data.LedgerCardColumnID = index >= 0 ? std::any_cast<int16_t>(LedgerColumnCombo.Items(index).Object) : 0;
    };
    MapGrid.OnSelectCell = [this](TK8GridView&, int col, int row, bool&) { GridViewAfterSelectCell(col, row); };
}

void TK8_Frame_HRBillCfg::GridViewAfterSelectCell(int col, int row) {
    // Row 0 is the heading, so row 1 shows Items[0] and the last valid row equals the number of
    // items.
    if (col != 4 || !msg_ || !cfg_ || row < 1 || size_t(row) > cfg_->Data.Items.size()) return;
    // Cleared before the lookup, so a row whose source table is not found offers no fields instead
    // of those of the row before.
    SrcFieldItems.clear();
    if (const TQELTableLabel* label = msg_->TableLabelByID(cfg_->Data.Items[size_t(row) - 1].SrcTableID))
        for (const TQELDBColumnLabel& c : static_cast<const TQELDBTableLabel*>(label)->GetColumns())
            SrcFieldItems.push_back(c.Caption());
}

void TK8_Frame_HRBillCfg::BeforeDataChange(TK8GridView&, int, int, std::string&, bool&) {}

void TK8_Frame_HRBillCfg::AfterDataChange(TK8GridView& sender, int col, int row) {
    if (filling_ || !msg_ || !cfg_ || row < 1 || (col != 3 && col != 4)) return;
    auto& items = cfg_->Data.Items;
    if (size_t(row) > items.size()) return;  // the empty line of a configuration without items
    SetBillCfgMapSource(items[size_t(row) - 1], *msg_, col, sender.Cells(col, row));
}

void TK8_Frame_HRBillCfg::OkActionExecute() {
    if (!msg_ || !cfg_) return;
    // The lists and the two boxes below have no change handler, so this is where they reach the
    // copy. It has to happen before the Assign.
    ReadBillCfgChangeList(CHGList, *cfg_);
    ReadBillCfgDeclList(CZSBList, *cfg_);
    cfg_->Data.GeneralQuery = GeneralQueryCheck.Checked();
    cfg_->Data.SelMode = MultiSelCheck.Checked() ? 2 : 1;
    if (msg_->BillCfg) msg_->BillCfg->Assign(*cfg_);
    SetModalResult(mrOk);
}

}  // namespace hr_models
