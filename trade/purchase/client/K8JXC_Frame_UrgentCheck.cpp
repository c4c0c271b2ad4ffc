/*
 * Records the acceptance of urgent purchase lines and saves them as one bill. GetData runs the
 * selection dialog, which leaves the chosen lines in lines_. LoadLine copies one of them into
 * work_, which the panel edits; ConfirmLine checks that copy and writes it back, marked as
 * accepted. SaveData sends the accepted lines, their acceptance rows, the payables document and
 * the budget booking in one request, then drops those lines. title_ holds the checker shared by
 * the lines, workIndex_ names the line being edited, and the flags filling_ and busy_ keep
 * programmatic changes from being taken for user input.
 */
#include "K8JXC_Frame_UrgentCheck.h"

#include <algorithm>
#include <climits>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frame_CheckAcceptBill.h"
#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Job_UrgentProcess.h"
#include "K8JXC_Util_BudgetFA.h"
#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_CGUICommon.h"
#include "K8JXC_Util_CheckConfirm.h"
#include "K8JXC_Util_SHBase.h"
#include "platform/core/money.h"
#include "platform/analysis/gridtools.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/jobs/urgent_tables.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::urgent_tables;
using namespace platform::acceptance_tables;
using platform::TK8CacheItem;

K8_REGISTER_FRAMES(TFrmUrgentCheck);

namespace {

constexpr int16_t kStaffDutyColumn = 35;
constexpr int16_t kStoreDeptColumn = 32;
constexpr uint16_t kCtrlKey = 17;
constexpr int32_t kUrgentAccepted = 6;   // urgent pipe state of a saved acceptance
constexpr int32_t kUrgentKind = 1;       // acceptance kind of the urgent path
constexpr int32_t kUrgentConfirm = 5;    // confirmation state of its acceptance rows
constexpr int32_t kUrgentBillKind = 3;   // new check bill codes ("JJYS")

const platform::TQELDBTableLabel& LineLabel() { return platform::TableLabelByID(tbl_JXC_JJSQDB); }

// Does nothing for a control that has no parent form yet.
void Focus(platform::TControl& control) {
    if (auto* form = control.ParentForm()) platform::SetActiveControl(*form, &control);
}

// The acceptance row (Jxc_shdb) of an accepted urgent line.
void FillAcceptanceRow(TK8CacheItem& row, TK8CacheItem& line) {
    // The two helpers copy values as variants, so each field keeps its type without a conversion
    // here. The line must already carry its check code, since the bill code is built from it:
    // check code A01 gives bill code YSD-A01, while shbCheckCode keeps plain A01. Order unit and
    // stock unit are the same field of the line, which is why the rate is 1.
    auto set = [&row](int16_t column, const platform::Variant& v) { row.FieldByColumnID(column).SetAsVariant(v); };
    auto from = [&line](int16_t column) { return line.FieldByColumnID(column).AsVariant(); };
    const std::string code = ShText(line, jjbCheckCode);
    set(shbBillCode, platform::Variant("YSD-" + code));
    set(shbWP, from(jjbWP));
    set(shbOrderQty, from(jjbQty));
    set(shbCheckQty, from(jjbRealQty));
    set(shbGiftQty, from(jjbGiftQty));
    set(shbTotalQty, from(jjbTotalQty));
    set(shbPrice, from(jjbPrice));
    set(shbMoney, from(jjbMoney));
    set(shbRate, platform::Variant(1.0));
    set(shbOrderDW, from(jjbDW));
    set(shbDW, from(jjbDW));
    set(shbDate, from(jjbCheckDate));
    set(shbGYS, from(jjbGYS));
    set(shbDept, from(jjbDept));
    set(shbStore, from(jjbStore));
    set(shbYHY, from(jjbYHY));
    set(shbYear, from(jjbYear));
    set(shbCGType, from(jjbCGType));
    set(shbKind, platform::Variant(kUrgentKind));
    set(shbPipeState, platform::Variant(kUrgentConfirm));
    set(shbMaker, from(jjbCheckMaker));
    set(shbCheckCode, platform::Variant(code));
    set(shbMemo, from(jjbMemo));
}

}  // namespace

TFrmUrgentCheck::TFrmUrgentCheck() {
    ActConfirm.SetShortCut("Ctrl+S");
    ActForwardPrint.SetShortCut("Ctrl+P");
    ActClose.SetShortCut("Ctrl+Q");
    BueCheckMan.Hint = "按Ctrl键点击显示所有职员";
    BueCheckMan.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        // Remembers whether Ctrl was down at the last key press in this field; the lookup filter
        // set up in CustomizeFrame reads the flag and resets it.
        CheckManCtrl = key == kCtrlKey || (shift & platform::ssCtrl) != 0;
    };
    EdtInputMan.ReadOnly = true;
    LblCarriage.SetVisible(false);
    CreCarriage.SetVisible(false);
    ActGetData.OnExecute = [this](platform::TComponent&) { GetData(); };
    // Shared by confirming and saving: both need a line loaded in the panel, and the panel is
    // locked whenever they are. SaveData and ConfirmLine test CanConfirm again themselves, so they
    // do not depend on this update having run.
    auto confirmable = [this](platform::TComponent& sender) {
        const bool can = CanConfirm();
        static_cast<platform::TAction&>(sender).SetEnabled(can);
        K8Panel3.SetEnabled(can);
    };
    ActConfirm.OnUpdate = confirmable;
    ActSave.OnUpdate = confirmable;
    ActConfirm.OnExecute = [this](platform::TComponent&) { ConfirmLine(); };
    ActSave.OnExecute = [this](platform::TComponent&) { SaveData(); };
    ActForwardPreview.OnExecute = [this](platform::TComponent&) { ForwardPrint(true); };
    ActForwardPrint.OnExecute = [this](platform::TComponent&) { ForwardPrint(false); };
    ActBackwardPrint.OnExecute = [this](platform::TComponent&) {
        platform::GetFrameMgr().ShowModalFrame(this, cls_FrmCheckPrint, nullptr, 1);
    };
    ActClose.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    // A choice of purchase type is a change of the acceptance row.
    RBOneTime.OnClick = [this](platform::TComponent&) {
        if (!filling_) workEdited_ = true;
    };
    RBDeptStore.OnClick = RBOneTime.OnClick;
    GvOrderDetail.OnSelectCell = [this](platform::TK8GridView& grid, int, int row, bool& canSelect) {
        if (row == grid.Row() || busy_) return;
        canSelect = row >= 1 && row <= lines_.Count() && LoadLine(row - 1);
    };
}

TFrmUrgentCheck::~TFrmUrgentCheck() = default;

void TFrmUrgentCheck::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption(TitleLabel.Caption());
}

void TFrmUrgentCheck::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    const auto& label = LineLabel();
    // Two separate rows back the controls: title_ for the checker, work_ for the line being
    // edited. The column sets bind to these objects, so they are created first.
    title_ = label.CreateEmptyCacheItem();
    work_ = label.CreateEmptyCacheItem();
    DpeCheckDate.SetDate(context.GetCurrLoginDate());
    EdtInputMan.SetText(context.GetCurrUser());
    lastType_ = -1;

    titleSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, label);
    titleSets_->Bind(nullptr, title_.get());
    titleSets_->BindColumnSet(BueCheckMan, jjbYHYCode, 255, platform::cloRefLookup, jjbYHYName);
    // The checker lookup offers checkers (duty 406) unless Ctrl was held.
    titleSets_->GetDataMonitor().RegisterBeforeLookup(
        [this](platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool&) {
            const bool all = CheckManCtrl;
            // The Ctrl choice is good for one lookup only; without the reset the following lookups
            // would stay unfiltered too.
            CheckManCtrl = false;
            if (cs.ColumnID() == jjbYHYCode && !all) atom.AddNewFilter({kStaffDutyColumn, 0, platform::Variant(406)});
        });
    // The checker's code gives the checker (identifier and name), or none.
    titleSets_->GetDataMonitor().RegisterValueChange([this](platform::TK8CtrlColumnSet& cs) {
        if (cs.ColumnID() != jjbYHYCode) return;
        // An empty or unknown code sets the identifier to 0 and the name to blank, and
        // SaveCurrCheckRecord then refuses the line because the identifier is 0. The controls are
        // reloaded at the end since the fields were set in code.
        const std::string code = Title().FieldByColumnID(jjbYHYCode).AsString();
        TK8CacheItem* staff =
            code.empty() ? nullptr : GetK8Context().LookUpBaseData(platform::tbl_Staff, 6, platform::Variant(code));
        Title().FieldByColumnID(jjbYHY).SetAsInteger(staff ? staff->FieldByColumnID(1).AsInteger() : 0);
        Title().FieldByColumnID(jjbYHYName).SetAsString(staff ? staff->FieldByColumnID(8).AsString() : "");
        titleSets_->LoadBoundControls();
    });

    workSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 1, label);
    workSets_->Bind(nullptr, work_.get());
    const TPanelField fields[] = {
        {&BueWp, jjbWPCode, jjbWPName, false},  {&EdtXHGG, jjbWPModel, 0, false},   {&CreSGNum, jjbQty, 0, false},
        {&CreUnitPrice, jjbPrice, 0, false},    {&BueGYS, jjbGYS, jjbGYSName, false}, {&BueCGY, jjbCGY, jjbCGYName, false},
        {&EdtCheckUnit, jjbUnitName, 0, false}, {&CreRealNum, jjbRealQty, 0, true}, {&CrePresentNum, jjbGiftQty, 0, true},
        {&CreTotalNum, jjbTotalQty, 0, false},  {&CreTotalMoney, jjbMoney, 0, false}, {&EdtMemo, jjbMemo, 0, true},
    };
    BindPanelFields(*workSets_, fields);
    // Quantities are numbers; a gift lies between 0 and 2147483647.
    workSets_->GetDataMonitor().RegisterUnformat([](platform::TK8CtrlColumnSet& cs, std::string& text, bool&) {
        if (cs.ColumnID() != jjbRealQty && cs.ColumnID() != jjbGiftQty) return;
        double value = 0;
        // Thousands separators are removed before parsing, so "1,250" is stored as 1250, and an
        // emptied field becomes 0 instead of an error. The range test covers gifts only; the real
        // quantity merely has to be a number.
        const std::string typed = platform::StringReplace(platform::Trim(text), ",", "", platform::rfReplaceAll);
        if (typed.empty()) {
            text = "0";
            return;
        }
        if (!platform::TryStrToFloat(typed, value)) platform::RaiseMsgToUI("请输入有效的数字!");
        if (cs.ColumnID() == jjbGiftQty && (value < 0 || value > INT_MAX))
            platform::RaiseMsgToUI("赠品数量必须在0到2147483647之间!");
        text = typed;
    });
    workSets_->GetDataMonitor().RegisterValueChange([this](platform::TK8CtrlColumnSet& cs) {
        // WorkValueChanged and LoadLine write to work_ themselves. Without this guard such writes
        // would mark the line as edited by the user and start the calculation again from inside
        // itself.
        if (filling_) return;
        workEdited_ = true;
        WorkValueChanged(cs.ColumnID());
    });

    GvOrderDetail.SetColCount(ucColCount);
    GvOrderDetail.SetRowCount(2);
    GvOrderDetail.SetFixedRows(1);
    GvOrderDetail.SetFixedCols(1);
    GvOrderDetail.FrozenCol = 2;
    GvOrderDetail.ReadOnly = true;
    // The captions stand in column order beginning at column 1, hence the index c - 1. A column
    // added to the enumeration needs its caption at the matching place here, or the loop reads the
    // wrong entry or runs past the end.
    const char* titles[] = {"物品", "申购部门", "已验收", "规格型号", "物品单位", "订单数量", "最大限额", "验收数量", "备注"};
    for (int c = 1; c < ucColCount; ++c) {
        GvOrderDetail.Columns(c).Caption = titles[c - 1];
        GvOrderDetail.Columns(c).ReadOnly = true;
        // Columns from ucCheckQty on start hidden, though ShowLine fills them as well.
        GvOrderDetail.Columns(c).Visible = c < ucCheckQty;
        GvOrderDetail.PutCell(c, 0, titles[c - 1]);
    }
    ShowLines();
    ShowPanel();
    // Loaded last, so that a stored layout is applied over the defaults set above. FinalFrame
    // saves under the same key, and the key contains the title, so changing the title text
    // abandons stored layouts.
    platform::GridInfoStorage("JXCCG" + TitleLabel.Caption(), context.GetAppOptInfoProvider()).LoadFromStore(GvOrderDetail);
}

void TFrmUrgentCheck::FinalFrame() {
    // The context may already be gone when the frame closes; the layout is then not saved.
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage("JXCCG" + TitleLabel.Caption(), context->GetAppOptInfoProvider()).SaveToStore(GvOrderDetail);
    // The order matters: the select handler goes first so that no late cell change can call
    // LoadLine, then the column sets are unbound from their rows and destroyed, and only then are
    // the lines cleared.
    GvOrderDetail.OnSelectCell = nullptr;
    if (titleSets_) titleSets_->Bind(nullptr, nullptr);
    if (workSets_) workSets_->Bind(nullptr, nullptr);
    titleSets_.reset();
    workSets_.reset();
    lines_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

void TFrmUrgentCheck::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    // Lines leave lines_ when they are saved or a new extraction starts, so the question also
    // comes up for lines that are confirmed but not yet saved.
    if (!canClose || lines_.IsEmpty()) return;
    canClose = platform::K8MsgAsk("还有订单待处理，您确定要退出吗?");
}

TK8CacheItem* TFrmUrgentCheck::Line(int index) {
    // An index out of range gives null, so a workIndex_ of -1 simply means that no line is being
    // edited.
    return index >= 0 && index < lines_.Count() ? &lines_.ItemAs<TK8CacheItem>(index) : nullptr;
}

bool TFrmUrgentCheck::CanConfirm() {
    TK8CacheItem* line = Line(workIndex_);
    // The work row must still be the copy of the line at workIndex_: same identifier, same goods,
    // and goods not 0. After ClearWork the comparison fails, which locks the panel and both
    // actions until LoadLine fills the row again.
    return line && work_ && work_->FieldByColumnID(1).AsInteger() == line->FieldByColumnID(1).AsInteger() &&
           work_->FieldByColumnID(jjbWP).AsInteger() == line->FieldByColumnID(jjbWP).AsInteger() &&
           work_->FieldByColumnID(jjbWP).AsInteger() != 0;
}

// ---- the grid and the panel ------------------------------------------------------------

void TFrmUrgentCheck::ShowLine(int index) {
    // The index must be valid, since the line is dereferenced unchecked.
    TK8CacheItem& line = *Line(index);
    auto text = [&line](int16_t column) { return line.FieldByColumnID(column).AsString(); };
    auto number = [&line](int16_t column) { return platform::FloatToStr(line.FieldByColumnID(column).AsFloat()); };
    const int r = index + 1;
    GvOrderDetail.PutCell(ucWP, r, text(jjbWPName));
    GvOrderDetail.PutCell(ucDept, r, text(jjbDeptName));
    GvOrderDetail.PutCell(ucChecked, r, HasCheckedText(line.FieldByColumnID(jjbChecked).AsInteger()));
    GvOrderDetail.PutCell(ucModel, r, text(jjbWPModel));
    GvOrderDetail.PutCell(ucUnit, r, text(jjbUnitName));
    GvOrderDetail.PutCell(ucOrderQty, r, number(jjbQty));
    GvOrderDetail.PutCell(ucMaxMoney, r, number(jjbMaxMoney));
    GvOrderDetail.PutCell(ucCheckQty, r, number(jjbRealQty));
    GvOrderDetail.PutCell(ucMemo, r, text(jjbMemo));
}

void TFrmUrgentCheck::ShowLines() {
    // At least one row stays below the captions even without lines. It is blanked first, so an
    // empty list does not go on showing the text of the previous one.
    GvOrderDetail.SetRowCount(std::max(lines_.Count() + 1, 2));
    for (int c = 1; c < ucColCount; ++c) GvOrderDetail.PutCell(c, 1, "");
    for (int i = 0; i < lines_.Count(); ++i) ShowLine(i);
}

void TFrmUrgentCheck::ShowPanel() {
    // Setting the radio buttons may raise their click handler, which would otherwise count as an
    // edit.
    filling_ = true;
    workSets_->LoadBoundControls();
    const int32_t type = work_->FieldByColumnID(jjbCGType).AsInteger();
    RBOneTime.SetChecked(type == cgtOneOff);
    RBDeptStore.SetChecked(type == cgtDirect);
    filling_ = false;
    // The purchase type can be chosen only for a loaded line whose type is not cgtStore.
    GbCGType.SetVisible(CanConfirm() && type != cgtStore);
    K8Panel3.SetEnabled(CanConfirm());
}

void TFrmUrgentCheck::ClearWork() {
    // The content is overwritten in place rather than the object replaced, because workSets_ is
    // bound to this very row.
    work_->Assign(*LineLabel().CreateEmptyCacheItem());
    workEdited_ = false;
}

void TFrmUrgentCheck::GoToLine(int index) {
    // The select handler ignores a move to the row the cursor is already on, so that line has to
    // be loaded directly. For another row, moving the focus leads to LoadLine through the handler.
    if (GvOrderDetail.Row() == index + 1) {
        LoadLine(index);
        return;
    }
    GvOrderDetail.FocusCell(std::max(GvOrderDetail.Col(), 1), index + 1);
}

bool TFrmUrgentCheck::LoadLine(int index) {
    TK8CacheItem* line = Line(index);
    if (!line) return false;
    // The user is asked only when the panel holds unsaved edits of a line that is still valid.
    // Cancel stays on that line, Yes checks it and writes it back as accepted, and No falls
    // through, so the edits are overwritten by the new line.
    if (workEdited_ && Line(workIndex_) && CanConfirm()) {
        const int answer = platform::K8MsgQuery("当前验收记录已更改，是否确定");
        if (answer == platform::mrCancel) return false;
        if (answer == platform::mrYes) {
            if (!SaveCurrCheckRecord()) return false;
            Line(workIndex_)->Assign(*work_);
            ShowLine(workIndex_);
        }
    }
    filling_ = true;
    work_->Assign(*line);
    // Once a line has been confirmed, its purchase type replaces the type of each line loaded
    // afterwards; -1 means that none has been confirmed yet.
    if (lastType_ != -1) work_->FieldByColumnID(jjbCGType).SetAsInteger(lastType_);
    filling_ = false;
    workEdited_ = false;
    workIndex_ = index;
    ShowPanel();
    Focus(CreRealNum);
    return true;
}

void TFrmUrgentCheck::WorkValueChanged(int16_t column) {
    TK8CacheItem& w = *work_;
    auto value = [&w](int16_t c) { return w.FieldByColumnID(c).AsFloat(); };
    filling_ = true;
    if (column == jjbRealQty || column == jjbGiftQty) {
        // A new real quantity changes the money, a new gift quantity spreads the same money over
        // more pieces. With price 6, entering 10 real pieces gives money 60; adding 2 gifts makes
        // the total 12 and the price 60 / 12 = 5; changing the real quantity to 8 then gives total
        // 10 and money 10 * 5 = 50. A total or money of 0 leaves the price alone, which also
        // avoids dividing by zero.
        const double total = value(jjbRealQty) + value(jjbGiftQty);
        w.FieldByColumnID(jjbTotalQty).SetAsFloat(total);
        if (column == jjbRealQty)
            w.FieldByColumnID(jjbMoney).SetAsFloat(total * value(jjbPrice));
        else if (total != 0 && value(jjbMoney) != 0)
            w.FieldByColumnID(jjbPrice).SetAsFloat(value(jjbMoney) / total);
    } else if (column == jjbPrice) {
        w.FieldByColumnID(jjbMoney).SetAsFloat(value(jjbTotalQty) * value(jjbPrice));
    }
    // The reload shows the calculated fields and must happen before filling_ is released.
    workSets_->LoadBoundControls();
    filling_ = false;
}

// ---- confirming and saving --------------------------------------------------------------

bool TFrmUrgentCheck::SaveCurrCheckRecord() {
    TK8CacheItem& w = *work_;
    auto& context = GetK8Context();
    // Mandatory fields raise a message and leave the function by exception, which is why no return
    // follows; questions answered with no return false. Either way the caller must not copy work_
    // back to the line. The checks come before the first write to the work row.
    if (Title().FieldByColumnID(jjbYHY).AsInteger() == 0) {
        Focus(BueCheckMan);
        platform::RaiseMsgToUI("验货员不能为空!");
    }
    if (w.FieldByColumnID(jjbRealQty).AsFloat() == 0 && !platform::K8MsgAsk("实收数量为零，确认吗?")) {
        Focus(CreRealNum);
        return false;
    }
    if (platform::Trim(EdtBillCode.Text()).empty()) {
        Focus(EdtBillCode);
        platform::RaiseMsgToUI("验货单号不能为空!");
    }
    if (w.FieldByColumnID(jjbGYS).AsInteger() == 0) platform::RaiseMsgToUI("供应商不能为空!");
    if (w.FieldByColumnID(jjbCGY).AsInteger() == 0) platform::RaiseMsgToUI("采购员不能为空!");
    if (w.FieldByColumnID(jjbPrice).AsFloat() <= 0) platform::RaiseMsgToUI("物品单价不能小于或等于零!");
    const double money = w.FieldByColumnID(jjbMoney).AsFloat();
    const double limit = w.FieldByColumnID(jjbMaxMoney).AsFloat();
    // Exceeding the limit is a question, not a ban: the user may confirm the amount and go on.
    if (!platform::WithinLimit(money, limit) &&
        !platform::K8MsgAsk(platform::Format("当前物品总金额 %f 超过了最大限额 %f，确定吗?", {money, limit})))
        return false;
    int32_t type = 0;
    if (RBOneTime.Checked())
        type = cgtOneOff;
    else if (RBDeptStore.Checked())
        type = cgtDirect;
    else
        throw platform::EQELException("SaveCurrCheckRecord");
    w.FieldByColumnID(jjbCGType).SetAsInteger(type);
    // A direct purchase goes to the store that belongs to the requesting department, replacing the
    // store on the line. If no store is found the line is not accepted. A one-off purchase keeps
    // its store.
    if (type == cgtDirect) {
        TK8CacheItem* store = context.LookUpBaseData(platform::tbl_Store, kStoreDeptColumn, w.FieldByColumnID(jjbDept).AsVariant());
        if (!store) throw platform::EQELException("FindRelatedDept");
        w.FieldByColumnID(jjbStore).SetAsInteger(store->FieldByColumnID(1).AsInteger());
    }
    w.FieldByColumnID(jjbCheckCode).SetAsString(EdtBillCode.Text());
    w.FieldByColumnID(jjbCheckDate).SetAsFloat(DpeCheckDate.Date());
    // The checker is copied at the moment of confirming, so changing the checker later affects
    // only lines confirmed after that.
    for (int16_t c : {jjbYHY, jjbYHYCode, jjbYHYName}) w.FieldByColumnID(c).SetAsVariant(Title().FieldByColumnID(c).AsVariant());
    w.FieldByColumnID(jjbCheckMaker).SetAsString(EdtInputMan.Text());
    w.FieldByColumnID(jjbYear).SetAsInteger(context.GetCurrYear());
    w.FieldByColumnID(jjbChecked).SetAsInteger(1);
    lastType_ = type;
    return true;
}

void TFrmUrgentCheck::ConfirmLine() {
    if (!CanConfirm()) return;
    const int index = workIndex_;
    if (!SaveCurrCheckRecord()) return;
    Line(index)->Assign(*work_);
    ShowLine(index);
    // Clearing the work row also resets workEdited_, so moving on does not ask about the line just
    // written back.
    ClearWork();
    ShowPanel();
    // After the last line the cursor wraps to the first: with 3 lines, confirming index 2 goes to
    // index 0. With a single line it returns to the same row.
    GoToLine(index + 1 < lines_.Count() ? index + 1 : 0);
}

// The code comes back in the atom and goes into the edit field, from where SaveCurrCheckRecord
// copies it to each line it accepts. It is fetched for a new extraction and again after a save
// that leaves lines over.
void TFrmUrgentCheck::FetchNewBillCode() {
    TCGGetNewBillCodeFilterAtom atom;
    atom.BillKind = kUrgentBillKind;
    atom.CodeColumnID = jjbCheckCode;
    DoFilterObject(atom, 1);
    EdtBillCode.SetText(atom.NewCode);
}

void TFrmUrgentCheck::SaveData() {
    if (!CanConfirm()) return;
    for (int i = 0; i < lines_.Count(); ++i) {
        // The first unaccepted line triggers the question, and the break keeps it from being asked
        // for each further one. Answering no moves to that line.
        if (Line(i)->FieldByColumnID(jjbChecked).AsInteger() == 1) continue;
        if (!platform::K8MsgAsk("还有物品未验收，确认要保存吗?")) {
            GoToLine(i);
            return;
        }
        break;
    }
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& checked = request.Add<purchase_jobs::TUrgentCheckJob>(purchase_jobs::jm_uc_SaveCheckedBill);
    for (int i = 0; i < lines_.Count(); ++i) {
        if (Line(i)->FieldByColumnID(jjbChecked).AsInteger() != 1) continue;
        // The jobs get copies, so the state and carriage set below do not touch lines_, and a
        // failed request leaves the screen's lines as they were.
        LineLabel().CreateEmptyCacheItem(checked).Assign(*Line(i));
    }
    if (checked.Count() == 0) platform::RaiseMsgToUI("请至少确认一条验收记录后再保存!");
    for (int i = 0; i < checked.Count(); ++i) checked.ItemAs<TK8CacheItem>(i).FieldByColumnID(jjbPipeState).SetAsInteger(kUrgentAccepted);
    double carriage = 0;
    // Carriage that is empty or not a number counts as 0. The amount goes on the first accepted
    // line alone, so it enters the bill once.
    if (!platform::TryStrToFloat(platform::Trim(CreCarriage.Text()), carriage)) carriage = 0;
    checked.ItemAs<TK8CacheItem>(0).FieldByColumnID(jjbAddMoney).SetAsFloat(carriage);

    auto& rows = request.Add<purchase_jobs::TUrgentCheckJob>(purchase_jobs::jm_uc_RewriteCheckBill);
    for (int i = 0; i < checked.Count(); ++i)
        FillAcceptanceRow(platform::TableLabelByID(tbl_JXC_SHDB).CreateEmptyCacheItem(rows), checked.ItemAs<TK8CacheItem>(i));

    // The payables source document: headed from the first accepted line,
    // one line per accepted line, dated with the requisition date.
    auto& yf = request.Add<purchase_jobs::TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData);
    TK8CacheItem& first = checked.ItemAs<TK8CacheItem>(0);
    const double billDate = first.FieldByColumnID(jjbSQDate).AsFloat();
    TK8CacheItem& doc = AddPayablesDocument(yf, rows.ItemAs<TK8CacheItem>(0), PayablesKindTag(kUrgentKind));
    // These fields are set after AddPayablesDocument so that they replace whatever it took from
    // the acceptance row.
    doc.FieldByColumnID(ysBillCode).SetAsString(ShText(first, jjbCheckCode));
    doc.FieldByColumnID(ysGYSCode).SetAsString(ShText(first, jjbGYSText));
    doc.FieldByColumnID(ysGYSName).SetAsString(ShText(first, jjbGYSText));
    doc.FieldByColumnID(ysCGY).SetAsInteger(ShInt(first, jjbCGY));
    doc.FieldByColumnID(ysDate).SetAsFloat(billDate);
    platform::Currency sum;
    for (int i = 0; i < rows.Count(); ++i) {
        sum += platform::MoneyOf(AddPayablesLine(doc, rows.ItemAs<TK8CacheItem>(i), PayablesKindTag(kUrgentKind)));
        // The line just appended is the last item of the document; it gets the same date as the
        // head.
        static_cast<TK8CacheItem&>(*doc.Items(doc.Count() - 1)).FieldByColumnID(ysbDate).SetAsFloat(billDate);
    }
    doc.FieldByColumnID(ysMoney).SetAsFloat(sum.ToDouble());

    // The budget booking travels in the same request.
    TBudgetRecord budget;
    // Each accepted line books its money plus its additional money: 500 with carriage 20 books
    // 520. This has to be finished before Execute sends the request.
    for (int i = 0; i < checked.Count(); ++i) {
        TK8CacheItem& line = checked.ItemAs<TK8CacheItem>(i);
        budget.Items.push_back({ShInt(line, jjbDept), ShInt(line, jjbWP), ShFloat(line, jjbMoney) + ShFloat(line, jjbAddMoney)});
    }
    budget.Action = baUpdate;
    budget.UIUtil = this;
    budget.Request = &request;
    BudgetProcessForCG(budget);
    request.Execute();

    for (int i = lines_.Count() - 1; i >= 0; --i)
        if (Line(i)->FieldByColumnID(jjbChecked).AsInteger() == 1) lines_.Delete(i);
    workIndex_ = -1;
    ClearWork();
    // The grid is rebuilt with row loading switched off; the first remaining line is then loaded
    // explicitly.
    busy_ = true;
    ShowLines();
    GvOrderDetail.FocusCell(1, 1);
    busy_ = false;
    if (!lines_.IsEmpty()) {
        LoadLine(0);
        FetchNewBillCode();
    }
    ShowPanel();
}

void TFrmUrgentCheck::ForwardPrint(bool preview) {
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(K8ClassID);
    PrintEveryGridRow(printer, GvOrderDetail);
    // The spending limit and the accepted mark are for the screen and are left off the paper.
    printer.RemovePrintCol(ucMaxMoney);
    printer.RemovePrintCol(ucChecked);
    printer.AddAppendString(TitleLabel.Caption(), 1, 16, true);
    printer.AddAppendString(LblGYS.Caption() + "  " + Title().FieldByColumnID(jjbGYSName).AsString(), 3);
    printer.AddAppendString("验货日期:  " + platform::DateToStr(DpeCheckDate.Date()), 4);
    printer.AddAppendString(LblCheckMan.Caption() + "  " + Title().FieldByColumnID(jjbYHYName).AsString(), 5);
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    if (preview)
        printer.PrintView();
    else
        printer.Print();
}

// ---- extraction -------------------------------------------------------------------------

void TFrmUrgentCheck::GetData() {
    if (!lines_.IsEmpty() && !platform::K8MsgAsk("还有验收记录未保存，确定要重新选择申购单吗?")) return;
    // The old lines are dropped before the dialog opens, so cancelling it does not bring them
    // back. Resetting the index and the work row keeps LoadLine from asking about a line that no
    // longer exists.
    workIndex_ = -1;
    ClearWork();
    lines_.Clear();
    busy_ = true;
    int result = 0;
    try {
        result = platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID);
    } catch (...) {
        // If busy_ stayed set after an exception, the grid would no longer load a line when the
        // row changes.
        busy_ = false;
        throw;
    }
    if (result == 1 && !lines_.IsEmpty()) {
        FetchNewBillCode();
        ShowLines();
        GvOrderDetail.FocusCell(1, 1);
        busy_ = false;
        LoadLine(0);
    } else {
        // FetchDataCollection may already have filled lines_ with all orders on offer, so a
        // cancelled dialog must empty it again.
        lines_.Clear();
        ShowLines();
    }
    busy_ = false;
    ShowPanel();
}

trade_common_client::TBillSelectionGridHeadArr TFrmUrgentCheck::GetGridHeadArr() {
    return {{"紧急订单号", jjbOrderCode}, {"部门", jjbDeptName}, {"申购日期", jjbSQDate}};
}

uint32_t TFrmUrgentCheck::GetDataTableID() { return tbl_JXC_JJSQDB; }

void TFrmUrgentCheck::FetchDataCollection(platform::TQELCollection& collection) {
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TUrgentCheckJob>(purchase_jobs::jm_uc_LoadAllOrder);
    request.Execute();
    lines_.Clear();
    // The rows are copied because the job belongs to the local request. lines_ keeps them in full
    // until FeedBackSelectedList reduces them to the choice, while the dialog works on collection.
    for (int i = 0; i < job.Count(); ++i) LineLabel().CreateEmptyCacheItem(lines_).Assign(job.ItemAs<TK8CacheItem>(i));
    RunSelectionRows(lines_, collection, tbl_JXC_JJSQDB, jjbOrderCode, jjbMoney);
}

void TFrmUrgentCheck::FeedBackSelectedList(trade_common_client::TQELList& list) {
    // The choice is returned through lines_ itself, which GetData tests for emptiness after the
    // dialog closes.
    KeepChosenRuns(lines_, list, jjbOrderCode, jjbWP);
}

}  // namespace purchase_client
