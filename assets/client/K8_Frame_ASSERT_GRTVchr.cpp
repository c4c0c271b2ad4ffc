/*
 * Runs a paged bill list on which bills are confirmed, unconfirmed, deleted or turned into
 * vouchers. CustomizeFrame builds list_, which fetches and remembers selection, and then disp_,
 * which acts on the selection; nearly all button handlers need both. The kind and state controls
 * write to list_ at once, while dates and catalogue text reach it only through Query. Fetched rows
 * come back through list_->OnVisit into ShowRow, which fills rows_ and the grid in step, so a grid
 * line can be turned back into its row.
 */
#include "K8_Frame_ASSERT_GRTVchr.h"

#include <fmt/format.h>

#include "K8_ASSET_Editions.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8ASSERTGenerateVchr);

using assets_jobs::TPageOpeType;

namespace {
// With no current UI context the flag counts as off, so callers need no null check of their own.
bool VchrAppFlag(const char* name) {
    const platform::TK8UIContext* ctx = platform::FindCurrentUIContext();
    return ctx && ctx->GetAppFlag(name);
}
}  // namespace

// The handlers are only stored here; list_ and disp_ are created later in CustomizeFrame, so no
// action that uses them may run before that.
TK8ASSERTGenerateVchr::TK8ASSERTGenerateVchr() {
    ConfirmAction.SetHint("确认单据");
    ConfirmAction.SetShortCut("Ctrl+O");
    UnConfirmAction.SetHint("反确认单据");
    UnConfirmAction.SetShortCut("Ctrl+U");
    UnConfirmAction.SetVisible(false);
    VchrAction.SetHint("生成凭证");
    CancelVchrAction.SetHint("取消生成凭证");
    BillAction.SetHint("显示单据");
    AllDatesCheck.SetCaption("所有日期范围");
    StateGroup.SetCaption("单据状态");
    StateGroup.Columns = 2;
    MessageMemo.SetVisible(false);

    KindCombo.OnChange = [this](platform::TComponent&) { KindChanged(); };
    StateGroup.OnClick = [this](platform::TComponent&) { StateChanged(); };
    QueryAction.OnExecute = [this](platform::TComponent&) { Query(assets_jobs::potFirst); };
    // Paging reuses the conditions already held by list_. Dates edited since the last Query
    // therefore have no effect on these four buttons.
    FirstAction.OnExecute = [this](platform::TComponent&) { list_->ReGetDatas(assets_jobs::potFirst, true); };
    PriorAction.OnExecute = [this](platform::TComponent&) { list_->ReGetDatas(assets_jobs::potPre, true); };
    NextAction.OnExecute = [this](platform::TComponent&) { list_->ReGetDatas(assets_jobs::potNext, true); };
    LastAction.OnExecute = [this](platform::TComponent&) { list_->ReGetDatas(assets_jobs::potLast, true); };
    // Asks first only above 2000 rows: a count of 2000 loads straight away, 2001 needs a yes.
    ShowAllAction.OnExecute = [this](platform::TComponent&) {
        const int count = list_->GetCountBill();
        if (count > 2000 &&
            !platform::K8MsgAsk(fmt::format("由于您的数据量是{}条记录，全部显示将需要等待较长时间，确认是否执行全部显示操作？", count)))
            return;
        list_->ReGetDatas(assets_jobs::potAll, true);
    };
    SelAllAction.OnExecute = [this](platform::TComponent&) { SetAllSelected(true); };
    UnSelAllAction.OnExecute = [this](platform::TComponent&) { SetAllSelected(false); };
    ExitAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    ConfirmAction.OnExecute = [this](platform::TComponent&) { Confirm(true); };
    UnConfirmAction.OnExecute = [this](platform::TComponent&) { Confirm(false); };
    // Needs no ticked rows, unlike Confirm, so the question is the only stop before the call for
    // all bills.
    ConfirmAllAction.OnExecute = [this](platform::TComponent&) {
        if (!platform::K8MsgAsk("该操作完成后数据将不能修改，您确定吗？")) return;
        disp_->ConfirmAllBill(true);
        ShowMessageText(disp_->ResultText());
    };
    VchrAction.OnExecute = [this](platform::TComponent&) { disp_->GenerateVchr(true); };
    CancelVchrAction.OnExecute = [this](platform::TComponent&) {
        if (platform::K8MsgAsk("确定要对选中单据做取消凭证操作吗？")) disp_->GenerateVchr(false);
    };
    DeleteAction.OnExecute = [this](platform::TComponent&) { disp_->DeleteBill(); };
    // Asks the other listeners to show the bill of the current grid line. On the heading line or
    // an empty grid RowAt gives null and nothing is sent. The bill type also serves as the format
    // ID.
    BillAction.OnExecute = [this](platform::TComponent&) {
        platform::TK8CacheItem* row = RowAt(Grid.Row());
        if (!row) return;
        platform::TBillReferenceFilterAtom atom;
        atom.Owner = this;
        atom.Data.RefKind = 2;
        atom.Data.Value = 4;
        atom.Data.BillIDs = {row->FieldByColumnID(1).AsInteger()};
        atom.Data.BillType = row->FieldByColumnID(13).AsInteger();
        atom.Data.FormatID = atom.Data.BillType;
        DoFilterObject(atom, 0);
    };
    Grid.OnDblClick = [this](platform::TComponent&) { BillAction.Execute(); };
    // A click in column 0 flips the row's selection. The mark is drawn from IsSelected read again
    // afterwards, so the grid shows what list_ really holds. The heading line has no row and is
    // ignored.
    Grid.OnSelectCell = [this](platform::TK8GridView&, int col, int row, bool&) {
        if (col != 0) return;
        if (platform::TK8CacheItem* item = RowAt(row)) {
            list_->SelectedItem(*item, !list_->IsSelected(*item));
            Grid.SetCells(0, row, list_->IsSelected(*item) ? "√" : "");
        }
    };
}

// The filter registration points at this object, so it is withdrawn in the destructor body, while
// the members still exist.
TK8ASSERTGenerateVchr::~TK8ASSERTGenerateVchr() { UnregisterObjFilter(); }

int TK8ASSERTGenerateVchr::GetHelpContext() const {
    switch (mngType_) {
    case assets_jobs::btBillMng: return 9030100;
    case assets_jobs::btGRTVchr: return 9040200;
    case assets_jobs::btBillDel: return 9030200;
    default: return 0;
    }
}

void TK8ASSERTGenerateVchr::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8ASSERTGenerateVchr::FilterBillMng, 1);
}

// Takes over the management type from a mode 6 message only. It must arrive before CustomizeFrame,
// which derives the caption and visible buttons from the type once.
void TK8ASSERTGenerateVchr::FilterBillMng(platform::TQELFilterEvent& e, assets_jobs::TK8AssetBillMngFilter& msg) {
    if (e.Mode == 6) mngType_ = msg.BillMngType;
}

void TK8ASSERTGenerateVchr::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    platform::TK8UIContext& ctx = platform::CurrentUIContext();
    const bool xzsy = assets_jobs::VerCfgIsXZSY();
    const assets_jobs::TBillMngType type = MngType();
    SetCaption(type == assets_jobs::btBillDel ? "批量删除" : (xzsy || VchrAppFlag("AppVer_ZCGL_RAHM")) ? "批量入账" : "单据管理");
    CatalogEdit.SetVisible(xzsy);
    CatalogLabel.SetVisible(xzsy);
    if (VchrAppFlag("AppVer_ZCGL_WUF")) CatalogLabel.SetCaption("国标码");
    if (VchrAppFlag("AppVer_ZCGL_RAHM")) CatalogLabel.SetCaption("资产类别");

    // The order matters: disp_ is constructed from *list_, and the callbacks must be in place
    // before the first fetch delivers rows.
    list_ = std::make_unique<TK8ASSERTGRTVchrUtil>(&ctx);
    disp_ = std::make_unique<TK8GRTVChrDispUtil>(*list_);
    list_->OnVisit = [this](platform::TK8CacheItem* row, int index) { ShowRow(row, index); };
    // Lets listeners supply an extra condition for the given table and alias. The message is sent
    // synchronously and its Condition is read back right after; if nobody answers, it stays as
    // constructed.
    list_->OnAuthority = [this](const platform::TQELTableLabel& label, const std::string& alias) {
        assets_jobs::TAthrConditionFilter msg;
        msg.Data.TableLabel = &label;
        msg.Data.Alias = alias;
        DoFilterObject(msg, 1);
        return msg.Data.Condition;
    };
    disp_->Broadcast = [this](platform::TQELBase& obj, int mode) { DoFilterObject(obj, mode); };

    // btNone acts as the unrestricted type: it turns on the voucher, confirm and delete groups
    // together, while each other type gets just its own.
    const bool vchr = type == assets_jobs::btNone || type == assets_jobs::btGRTVchr;
    VchrAction.SetVisible(vchr);
    CancelVchrAction.SetVisible(vchr);
    const bool confirm = type == assets_jobs::btNone || type == assets_jobs::btBillMng;
    ConfirmAction.SetVisible(confirm);
    ConfirmAction.SetEnabled(confirm);
    DeleteAction.SetVisible(type == assets_jobs::btNone || type == assets_jobs::btBillDel);
    DeleteAction.SetEnabled(DeleteAction.Visible());
    ConfirmAllAction.SetVisible(confirm);
    ShowAllAction.SetVisible(type != assets_jobs::btGRTVchr);
    StateGroup.SetVisible(type != assets_jobs::btBillDel);
    if (type == assets_jobs::btBillMng || type == assets_jobs::btBillDel) list_->SetBillState(gbsNone);

    // The controls.
    KindCombo.Clear();
    for (int k = 0; k < 10; ++k) KindCombo.AddItem(GRTVchrBills[k], k);
    StateGroup.Items.assign(GRTVchrBillStates, GRTVchrBillStates + 3);
    DateFrom.SetDate(list_->SPC.DateFrom);
    DateTo.SetDate(list_->SPC.DateTo);
    AllDatesCheck.SetChecked(list_->SPC.AllDates);
    DateLabel.SetEnabled(!list_->SPC.AllDates);
    // The combo index is cast directly to TGRTVchrType, so the items must keep the enum's order.
    // The index has to be set before KindChanged below, which reads it.
    KindCombo.SetItemIndex(xzsy ? 1 : 0);
    KindCombo.SetEnabled(!xzsy);
    if (xzsy) DateLabel.SetCaption("建卡日期");
    KindChanged();
}

// Applies the chosen bill kind: captions, state choices, columns and then button states. No choice
// (index -1) is treated as kind 0.
void TK8ASSERTGenerateVchr::KindChanged() {
    const auto kind = TGRTVchrType(std::max(0, KindCombo.ItemIndex()));
    list_->SetGRTVchrType(kind);
    const bool card = kind == gvtCard;
    const bool xzsy = assets_jobs::VerCfgIsXZSY();
    const bool shortStates = xzsy || VchrAppFlag("AppVer_ZCGL_RAHM");
    ConfirmAction.SetCaption(card ? "入账" : "确认");
    ConfirmAction.SetHint(card ? "卡片入账" : "确认单据");
    UnConfirmAction.SetCaption(card ? "反入账" : "反确认");
    UnConfirmAction.SetHint(card ? "卡片反入账" : "反确认单据");
    ConfirmAllAction.SetCaption(card ? "全部入账" : "全部确认");
    ConfirmAllAction.SetHint(card ? "全部卡片入账" : "确认全部单据");
    StateGroup.Items = {card ? "未入账" : "未确认",
                        card ? (shortStates ? "已入账" : "已入账 未生成凭证") : (shortStates ? "已确认" : "已确认 未生成凭证"),
                        GRTVchrBillStates[2]};
    if (xzsy) StateGroup.Items.pop_back();
    BuildColumns();
    // The list's state is clamped to the choices left. With two items, state 2 becomes 1, and
    // StateChanged then writes that back to list_, keeping both in agreement.
    StateGroup.SetItemIndex(std::min<int>(list_->GetBillState(), int(StateGroup.Items.size()) - 1));
    StateChanged();
    if (kind == gvtNone) ShowRow(nullptr, -1);
}

// State 0 allows confirming and deleting, 1 allows vouchers and undoing the confirmation, 2 allows
// cancelling a voucher. Confirm and delete also test Visible, so a button hidden for this
// management type is not enabled by a state change.
void TK8ASSERTGenerateVchr::StateChanged() {
    const int state = std::max(0, StateGroup.ItemIndex());
    list_->SetBillState(TGRTVchrBillState(state));
    ConfirmAction.SetEnabled(state == 0 && ConfirmAction.Visible());
    DeleteAction.SetEnabled(state == 0 && DeleteAction.Visible());
    ConfirmAllAction.SetEnabled(state == 0);
    ShowAllAction.SetEnabled(state != 2);
    VchrAction.SetEnabled(state == 1);
    UnConfirmAction.SetVisible(state == 1 && MngType() != assets_jobs::btGRTVchr);
    UnConfirmAction.SetEnabled(state == 1);
    CancelVchrAction.SetEnabled(state == 2);
}

// Rebuilds the columns for the current kind's label and drops the shown rows, since their cells
// would no longer match the headings. Without a label only the tick column remains.
void TK8ASSERTGenerateVchr::BuildColumns() {
    columns_.clear();
    const platform::TQELDBTableLabel* label = list_->Label();
    rows_.clear();
    Grid.ClearCells();
    Grid.SetRowCount(1);
    if (!label) {
        Grid.SetColCount(1);
        return;
    }
    const bool kvd = VchrAppFlag("AppVer_ZCGL_KVD");
    if (kvd && label->FindColumnLabelByName("BillStdCode")) columns_.push_back("BillStdCode");
    for (const platform::TQELDBColumnLabel& c : label->GetColumns()) {
        const std::string caption = c.Caption();
        // The cast to 16 bits makes a column ID of -1 match as well as 65535; both are left out.
        if (caption.ends_with("*") || caption.ends_with("??") || uint16_t(c.ColumnID()) == 0xffff) continue;
        const int id = c.ColumnID();
        const bool amount = c.DataType() == platform::dtCurrency && c.HasFlag(platform::cfReferenced) &&
                            !c.HasFlag(platform::cfKey);
        const bool period = std::string(c.Name()) == "Period" && !assets_jobs::VerCfgIsXZSY();
        if (id == 4 || id == 6 || id == 15 || amount || period || (kvd && id == 8)) columns_.push_back(c.Name());
    }
    Grid.SetColCount(int(columns_.size()) + 1);
    Grid.SetCells(0, 0, "选择");
    // Column 0 holds the tick, so columns_[i] sits in grid column i + 1; ShowRow relies on the
    // same shift.
    for (size_t i = 0; i < columns_.size(); ++i)
        Grid.SetCells(int(i) + 1, 0, label->FindColumnLabelByName(columns_[i])->Caption());
}

// Only the sign of index matters: negative empties the grid, and row may then be null. Otherwise
// row must be valid and is appended; its line number comes from the size of rows_, not from index.
void TK8ASSERTGenerateVchr::ShowRow(platform::TK8CacheItem* row, int index) {
    if (index < 0) {
        rows_.clear();
        Grid.SetRowCount(1);
        return;
    }
    rows_.push_back(row);
    const int r = int(rows_.size());
    Grid.SetRowCount(r + 1);
    Grid.SetCells(0, r, list_->IsSelected(*row) ? "√" : "");
    for (size_t i = 0; i < columns_.size(); ++i) Grid.SetCells(int(i) + 1, r, row->FieldByName(columns_[i]).AsString());
}

platform::TK8CacheItem* TK8ASSERTGenerateVchr::RowAt(int gridRow) const {
    return gridRow >= 1 && gridRow <= int(rows_.size()) ? rows_[size_t(gridRow - 1)] : nullptr;
}

// Reaches just the rows now in the grid; selections on pages not shown are not touched here.
void TK8ASSERTGenerateVchr::SetAllSelected(bool flag) {
    for (size_t i = 0; i < rows_.size(); ++i) {
        list_->SelectedItem(*rows_[i], flag);
        Grid.SetCells(0, int(i) + 1, flag ? "√" : "");
    }
}

// Resets the conditions first and then fills them from the controls, as the reset would otherwise
// undo them. With all dates ticked, the date controls are not read.
void TK8ASSERTGenerateVchr::Query(TPageOpeType ope) {
    MessageMemo.SetVisible(false);
    list_->ReInitSPCInfo();
    list_->SPC.AllDates = AllDatesCheck.Checked();
    if (!list_->SPC.AllDates) {
        list_->SPC.DateFrom = DateFrom.Date();
        list_->SPC.DateTo = DateTo.Date();
    }
    list_->CatalogPrefix = CatalogEdit.Text();
    list_->ReGetDatas(ope, true);
}

bool TK8ASSERTGenerateVchr::Confirm(bool confirm) {
    if (!list_->HasSelected()) {
        platform::ShowMessage("请选择卡片！");
        return false;
    }
    // The undo question borrows the button's caption, which KindChanged fits to the kind: for
    // cards it asks about 反入账, otherwise about 反确认.
    const std::string ask = confirm ? std::string("该操作完成后数据将不能修改，您确定吗？")
                                    : fmt::format("确定要对选中单据做{}操作吗？", UnConfirmAction.Caption());
    if (!platform::K8MsgAsk(ask)) return false;
    const bool ok = disp_->ConfirmBill(confirm);
    // The result text is shown on success and failure alike; the return value alone tells them
    // apart.
    ShowMessageText(disp_->ResultText());
    return ok;
}

// Text of nothing but blanks hides the memo, so an action with no message also clears away the
// previous one.
void TK8ASSERTGenerateVchr::ShowMessageText(const std::string& text) {
    MessageMemo.SetText(text);
    MessageMemo.SetVisible(!platform::Trim(text).empty());
}

}  // namespace assets_client
