/*
 * Lets a person edit one pay-off of the current wage category in a grid, and leaves loading,
 * saving, calculating, copying and creating to a manager object. InitFrame insists on a current
 * category; CustomizeFrame then points the manager at the category's latest pay-off or runs the
 * wizard for a first one. A typed amount passes BeforeDataChange, and MarkChanged tags its cell
 * and raises dataChanged_. Steps that swap the rows settle unsaved entries first, while the
 * manager still points at the old pay-off. The option item auditor_ holds the confirmation that
 * decides whether the grid takes typing.
 */
#include "K8_Frame_GzPayOff.h"

#include "K8_Frame_GzSelCondiSet.h"
#include "K8_Util_GzCommFunc.h"
#include "K8_Util_GzQueryComm.h"
#include "K8_Util_QuickEvaluate.h"
#include "platform/core/currency.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

namespace {

// The order follows the enum values, edLeft 0 to edDown 3, because the enum serves as the index
// here. The combo box lists the same texts in another order, so its item index must not be used
// with this array.
constexpr const char* kDirections[] = {"向左", "向上", "向右", "向下"};  // by TGzEntryDirection

// Whether the grid row is a pay-off row (not the head, not an empty filler row).
bool GzIsDataRow(const platform::TK8GridView& grid, int row) {
    // Both row limits are tested before the cell is read, so callers may pass a row beyond either
    // end of the grid and simply get false.
    return row >= GzFirstDataRow && row < grid.RowCount() && grid.CellTag(0, row) == GzDataRowTag;
}

// The pay-off field a grid column shows; nullptr for the others.
const TSelFieldItem* GzColumnField(const platform::TK8GridView& grid, int col) {
    // The pointer form of any_cast yields nullptr instead of throwing when the head cell holds
    // another type, so a column without a field needs no test of its own.
    auto* const* field = std::any_cast<TSelFieldItem*>(&grid.Cell(col, GzHeadRow).Object);
    return field ? *field : nullptr;
}

}  // namespace

TK8FrmGzPayOff::TK8FrmGzPayOff() {
    Act_Save.SetShortCut("Ctrl+S");
    Act_DirUp.SetShortCut("Ctrl+Up");
    Act_DirDown.SetShortCut("Ctrl+Down");
    Act_DirLeft.SetShortCut("Ctrl+Left");
    Act_DirRight.SetShortCut("Ctrl+Right");
    PnlBar.SetAlign(platform::alTop);
    CmbDirection.Style = platform::csDropDownList;
    for (const char* text : {"向上", "向下", "向左", "向右"}) CmbDirection.AddItem(text);
    SetDirection(edDown);
    // The direction is found by its text: item 0 of the list is 向上, while the value of edUp is 1.
    CmbDirection.OnChange = [this](TComponent&) {
        for (int d = edLeft; d <= edDown; ++d)
            if (CmbDirection.Text() == kDirections[d]) direction_ = TGzEntryDirection(d);
    };
    SerialNoCmb.Style = platform::csDropDownList;
    SerialNoCmb.OnChange = [this](TComponent&) { SerialNoCmbChange(); };

    Act_GzAuditor.OnExecute = [this](TComponent&) { Act_GzAuditorExecute(); };
    Act_Save.OnExecute = [this](TComponent&) { Act_SaveExecute(); };
    Act_Save.OnUpdate = [this](TComponent&) { Act_Save.SetEnabled(dataChanged_ && !Confirmed()); };
    Act_Cal.OnExecute = [this](TComponent&) { Act_CalExecute(); };
    Act_NewPayOff.OnExecute = [this](TComponent&) { Act_NewPayOffExecute(); };
    Act_CopyPayoff.OnExecute = [this](TComponent&) { Act_CopyPayoffExecute(); };
    // The action pointer is captured by value, because the loop variable no longer exists when
    // OnUpdate runs.
    for (platform::TAction* action : {&Act_Cal, &Act_NewPayOff, &Act_CopyPayoff})
        action->OnUpdate = [this, action](TComponent&) { action->SetEnabled(!Confirmed()); };
    Act_ImportData.OnExecute = [this](TComponent&) { Act_ImportDataExecute(); };
    Act_RepaidSetValue.OnExecute = [this](TComponent&) { Act_RepaidSetValueExecute(); };
    BtnSetValue.OnClick = [this](TComponent&) { Act_RepaidSetValue.Execute(); };
    Act_EvaluateByCondi.OnExecute = [this](TComponent&) { Act_EvaluateByCondiExecute(); };
    Act_DirUp.OnExecute = [this](TComponent&) { SetDirection(edUp); };
    Act_DirDown.OnExecute = [this](TComponent&) { SetDirection(edDown); };
    Act_DirLeft.OnExecute = [this](TComponent&) { SetDirection(edLeft); };
    Act_DirRight.OnExecute = [this](TComponent&) { SetDirection(edRight); };
    // The base's actions that reload the rows keep what was typed first.
    Act_Freeze.OnExecute = [this](TComponent&) { Act_FixExecute(); };
    Act_Exit.OnExecute = [this](TComponent&) { Act_CloseExecute(); };
    Act_Sort.OnExecute = [this](TComponent&) {
        SaveIfDataChange();
        SortSet();
    };
    Act_ColumnSel.OnExecute = [this](TComponent&) {
        SaveIfDataChange();
        ColumnSel();
    };
    // Only this handler moves the current cell after an entry. AfterDataChange marks the cell as
    // well, but leaves the position alone.
    GvResult.OnSetEditText = [this](platform::TK8GridView&, int col, int row, const std::string&) {
        if (row < GzFirstDataRow) return;
        MarkChanged(col, row);
        MoveAfterEntry(col, row);
    };
}

// The listener is taken off only if it is still this object, so running after FinalFrame, which
// does the same, is harmless and another listener would stay in place.
TK8FrmGzPayOff::~TK8FrmGzPayOff() {
    if (GvResult.DataEvent() == this) GvResult.SetDataEvent(nullptr);
}

std::unique_ptr<TGzQueryBase> TK8FrmGzPayOff::DefineQueryClass() { return std::make_unique<TGzPayOffMng>(); }

// The cast is unchecked and relies on DefineQueryClass making a TGzPayOffMng; the two must change
// together.
TGzPayOffMng& TK8FrmGzPayOff::DataQuery() const { return static_cast<TGzPayOffMng&>(Query()); }

// Without a current category the result is 0, which CustomizeFrame would read as "no pay-off yet".
int32_t TK8FrmGzPayOff::CurrInt(int16_t column) const {
    return currGzLb_ ? GzRowInt(*currGzLb_, column) : 0;
}

std::string TK8FrmGzPayOff::GetFaName(const std::string&) { return "工资发放" + std::to_string(CurrGzLbID()); }

// The slashes keep the parts apart. Year 2024, period 1, category 12 gives GZAuditor2024/1/12;
// with the digits run together it would equal the key of period 11, category 2, both being
// GZAuditor2024112.
std::string TK8FrmGzPayOff::AuditorKey(int32_t year, int32_t period, int32_t gzLbID) {
    return platform::Format("GZAuditor%d/%d/%d", {year, period, gzLbID});
}

std::string TK8FrmGzPayOff::OldAuditorKey(int32_t year, int32_t period, int32_t gzLbID) {
    return platform::Format("GZAuditor%d%d%d", {year, period, gzLbID});
}

void TK8FrmGzPayOff::InitFrame() {
    TK8FrmQueryResult::InitFrame();
    SetEditing(true);
    // The next line dereferences currGzLb_, so InitFrame depends on this call leaving the method
    // by an exception.
    if (!currGzLb_) platform::RaiseMsgToUI("尚未设置工资类别。");
    Act_NewPayOff.SetVisible(currGzLb_->FieldByColumnID(pj::gzlbIsMultiPay).AsBoolean());
    query_->SaveFaOnClose = false;  // stored for the user when the screen closes
    DataQuery().GzLbID = CurrGzLbID();
    InitialSysoption();
}

void TK8FrmGzPayOff::CustomizeFrame() {
    // The serial number counts the pay-offs of the category's current period. With 3, the screen
    // opens on pay-off 3; with 0 there is nothing to load and the wizard has to create the first
    // one.
    if (CurrInt(pj::gzlbGzSerialNo) > 0) {
        TGzPayOffMng& mng = DataQuery();
        mng.GzYear = CurrInt(pj::gzlbGzYear);
        mng.GzPeriod = CurrInt(pj::gzlbGzPeriod);
        mng.GzSerialNo = CurrInt(pj::gzlbGzSerialNo);
        // The owner is set before the base builds the screen. The other branch needs no such line,
        // since NewPayOff sets the owner itself.
        mng.SetOwner(this);
        TK8FrmQueryResult::CustomizeFrame();
    } else {
        TK8GzBaseFrame::CustomizeFrame();
        SetCaption(faCaption_);
        TvBmInfo.ReadOnly = true;
        // A cancelled wizard leaves no pay-off to show, so the form closes and the steps below,
        // which fill and lock the screen, are skipped.
        if (!NewPayOff()) {
            CloseParentForm(true);
            return;
        }
    }
    FillSerialNoCmb();
    ShowAuditState();
    TellLockedItems();
}

// The wage items whose cells stay locked and empty for want of the user's
// right, named once when the screen opens.
void TK8FrmGzPayOff::TellLockedItems() {
    const auto& locked = DataQuery().LockedItems();
    if (locked.empty()) return;
    std::string names;
    for (const std::string& caption : locked) names += (names.empty() ? "" : "、") + caption;
    platform::K8MsgHint(platform::Format("您没有工资项目[%s]的权限，这些项目的数据不能查看和录入。", {names}));
}

void TK8FrmGzPayOff::FrameCloseQuery(bool& canClose) {
    TK8FrmQueryResult::FrameCloseQuery(canClose);
    // The question comes only after the base has agreed to close. Answering no discards the
    // entries but does not keep the screen open, as canClose is not touched here.
    if (canClose) SaveIfDataChange();
}

void TK8FrmGzPayOff::FinalFrame() {
    if (GvResult.DataEvent() == this) GvResult.SetDataEvent(nullptr);
    // Stored only when a pay-off was shown (the screen may close before, when the wizard is cancelled).
    if (query_ && !query_->Data.FaName.empty()) {
        try {
            const std::string name = GetFaName("");
            // This must precede SaveFaAs, which stores the scheme as it stands at that moment; in
            // the other order the column widths shown would be lost.
            query_->SaveQuerySetAs("", -1);  // the shown widths go back into the fields
            query_->Scheme().SaveFaAs(name, query_->QueryCaption(), true, query_->QueryType(), CurrGzLbID(),
                                      GetK8Context().GetCurrUserGUID());
        } catch (const std::exception&) {
            // The screen closes all the same.
        }
    }
    TK8FrmQueryResult::FinalFrame();
}

void TK8FrmGzPayOff::LoadQuerySet() {
    // The name and the user's GUID are the same pair that FinalFrame stores under, so a change to
    // one of these methods must be made in the other too.
    query_->LoadQuerySet(GetFaName(""), -1, GetK8Context().GetCurrUserGUID());
}

void TK8FrmGzPayOff::InitialSysoption() {
    auto& store = GetK8Context().GetAppOptInfoProvider();
    const int32_t year = CurrInt(pj::gzlbGzYear), period = CurrInt(pj::gzlbGzPeriod), id = CurrGzLbID();
    auditor_ = store.FindItem(GzAuditorInfoType, AuditorKey(year, period, id));
    // An item that was found but never stored counts as missing and is set up below like a new
    // one.
    if (auditor_ && auditor_->IsStored()) return;
    auditor_ = store.GetOrCreateItem(GzAuditorInfoType, AuditorKey(year, period, id));
    auditor_->IntValue = 0;
    // A confirmation stored under the former key (digits run together) is taken over.
    if (auto old = store.FindItem(GzAuditorInfoType, OldAuditorKey(year, period, id)); old && old->IsStored())
        auditor_->IntValue = old->IntValue == 1 ? 1 : 0;
    // Once stored under the new key, the item is found at the top of the method next time, so the
    // former key is consulted once per category and period. Only a former value of exactly 1
    // counts as confirmed.
    store.SaveItem(*auditor_);
}

// Only the goEditing bit is set or cleared, so the other grid options survive.
void TK8FrmGzPayOff::SetEditing(bool on) {
    if (on)
        GvResult.Options |= platform::goEditing;
    else
        GvResult.Options &= ~uint32_t(platform::goEditing);
}

void TK8FrmGzPayOff::ShowAuditState() {
    // The caption is more than display: Act_GzAuditorExecute reads it to decide whether a click
    // confirms or takes back. It must therefore always follow the stored value.
    Act_GzAuditor.SetCaption(Confirmed() ? "取消确认" : "确认");
    SetEditing(!Confirmed());
    UpdateActions();
}

// The member and the combo box are set together. Should setting the text raise OnChange, its
// handler finds the same direction again.
void TK8FrmGzPayOff::SetDirection(TGzEntryDirection direction) {
    direction_ = direction;
    CmbDirection.SetText(kDirections[direction]);
}

bool TK8FrmGzPayOff::NewPayOff() {
    TGzPayOffWizardAtom atom;
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, GzPayOffWizardFrameID, &atom) != platform::mrOk)
        return false;
    const auto& choice = atom.Data;
    // The question is asked only when the wizard named a source pay-off, that is, when both year
    // and period are not zero. Without a source nothing is copied over.
    if (choice.SrcYear != 0 && choice.SrcPeriod != 0 &&
        !platform::K8MsgAsk("数据拷贝将对数据库中的数据进行修改，您确认吗？"))
        return false;
    TGzPayOffMng& mng = DataQuery();
    mng.SetOwner(this);
    // The new pay-off takes the next number: 2 becomes 3, and a period without a pay-off starts at
    // 1.
    mng.NewPayOff(CurrInt(pj::gzlbGzYear), CurrInt(pj::gzlbGzPeriod), CurrInt(pj::gzlbGzSerialNo) + 1,
                  choice.CopyFaName, choice.SrcYear, choice.SrcPeriod, choice.SrcSerialNo);
    // The category row was read before the new pay-off existed. It is read again so that CurrInt
    // gives the raised serial number to later callers such as FillSerialNoCmb.
    RefreshCurrGzLb();
    mng.LoadQuerySet(GetFaName(""), -1);
    mng.Refresh();
    return true;
}

void TK8FrmGzPayOff::FillSerialNoCmb() {
    SerialNoCmb.Clear();
    const int32_t count = CurrInt(pj::gzlbGzSerialNo);
    // Counting down puts the latest pay-off on top, where index 0 selects it: a count of 3 lists
    // 3, 2, 1. A count of 0 leaves the list empty and nothing selected.
    for (int32_t n = count; n >= 1; --n) SerialNoCmb.AddItem(std::to_string(n));
    if (SerialNoCmb.Count() > 0) SerialNoCmb.SetItemIndex(0);
}

void TK8FrmGzPayOff::SerialNoCmbChange() {
    if (SerialNoCmb.ItemIndex() < 0) return;
    // Unsaved entries belong to the pay-off still shown, so they are settled before GzSerialNo
    // changes. Afterwards SaveInfo would run with the manager pointing at the newly chosen number.
    SaveIfDataChange();
    TGzPayOffMng& mng = DataQuery();
    mng.GzYear = CurrInt(pj::gzlbGzYear);
    mng.GzPeriod = CurrInt(pj::gzlbGzPeriod);
    mng.GzSerialNo = platform::StrToInt(SerialNoCmb.Text());
    mng.LoadQuerySet(GetFaName(""), -1);
    mng.Refresh();
}

void TK8FrmGzPayOff::SaveIfDataChange() {
    if (!dataChanged_) return;
    // A confirmed period takes no changes: what quick assignment wrote there is dropped.
    if (!Confirmed() && platform::K8MsgAsk("是否保存当前信息?")) DataQuery().SaveInfo();
    // The flag falls after a refusal as well, so the same entries are not asked about twice. If
    // SaveInfo throws, this line is not reached and the entries still count as unsaved.
    dataChanged_ = false;
}

void TK8FrmGzPayOff::TvBmInfoChange(platform::TTreeNode* node) {
    // The base call changes the department shown, so the entries are settled while their rows are
    // still in the grid.
    SaveIfDataChange();
    TK8FrmQueryResult::TvBmInfoChange(node);
}

void TK8FrmGzPayOff::SelCondiSet() {
    SaveIfDataChange();
    TGzSelCondiSetAtom atom;
    atom.Fields = unionFields_;
    // The dialog receives the live scheme by pointer, not a copy, and the rows are loaded again
    // only when it is left with OK.
    atom.Scheme = &query_->Scheme();
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8FrmSelCondi::K8ClassID, &atom) == platform::mrOk)
        query_->Refresh();
}

// ---- the actions ------------------------------------------------------------------------------

void TK8FrmGzPayOff::Act_SaveExecute() {
    DataQuery().SaveInfo();
    GetK8Context().LogMsg("工资发放保存", "工资发放保存");
    dataChanged_ = false;
}

void TK8FrmGzPayOff::Act_CalExecute() {
    if (!platform::K8MsgAsk("计算将直接针对数据库操作,确实要计算吗?")) return;
    TGzPayOffMng& mng = DataQuery();
    // The calculation works on the database, so typed amounts must be stored first or it would use
    // the old ones. No question is asked here, because the user has just agreed to calculate. The
    // Refresh below brings the results into the grid.
    if (dataChanged_) {
        mng.SaveInfo();
        dataChanged_ = false;
    }
    GetK8Context().LogMsg("工资计算公式", "工资计算公式");
    mng.CalInfo();
    mng.Refresh();
    platform::K8MsgHint("计算完毕");
}

void TK8FrmGzPayOff::Act_NewPayOffExecute() {
    SaveIfDataChange();
    if (!NewPayOff()) return;
    RefreshCurrGzLb();
    // The list is rebuilt after the category row has been read again, since its length comes from
    // that row's serial number.
    FillSerialNoCmb();
}

void TK8FrmGzPayOff::Act_CopyPayoffExecute() {
    SaveIfDataChange();
    TGzPayOffWizardAtom atom;
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, GzPayOffWizardFrameID, &atom) != platform::mrOk) return;
    const auto& choice = atom.Data;
    if (choice.SrcYear != 0 && choice.SrcPeriod != 0 &&
        !platform::K8MsgAsk("数据拷贝将对数据库中的数据进行修改，您确认吗？"))
        return;
    TGzPayOffMng& mng = DataQuery();
    // Unlike NewPayOff, this fills the pay-off already shown: no serial number is raised and the
    // scheme is not loaded again, only the rows.
    mng.CopyPayOff(choice.CopyFaName, choice.SrcYear, choice.SrcPeriod, choice.SrcSerialNo);
    mng.Refresh();
}

void TK8FrmGzPayOff::Act_GzAuditorExecute() {
    if (!GetK8Context().HasResourceRight(GzAuditorResourceID)) {
        platform::K8MsgHint("您没有此功能的权限！");
        return;
    }
    if (!auditor_) InitialSysoption();
    // The caption names what the click does: 确认 stores 1, and 取消确认 stores 0. ShowAuditState then
    // turns the caption round and switches editing.
    auditor_->IntValue = Act_GzAuditor.Caption() == "确认" ? 1 : 0;
    GetK8Context().GetAppOptInfoProvider().SaveItem(*auditor_);
    ShowAuditState();
}

void TK8FrmGzPayOff::Act_RepaidSetValueExecute() {
    const std::string text = EdtValue.ValueText();
    for (const platform::TGridRect& range : GvResult.Selection())
        for (int col = std::max(range.Left, 0); col <= range.Right && col < GvResult.ColCount(); ++col) {
            // A column takes the value only if it shows an editable salary detail field of data
            // type 8 and is not read-only; other columns inside the selection are passed over
            // silently.
            const TSelFieldItem* field = GzColumnField(GvResult, col);
            if (!field || field->Data.TableLabel != GzLabelSalaryDetail || field->Data.DataType != 8 ||
                !field->GetCanEdit() || GvResult.Columns(col).ReadOnly)
                continue;
            // The top is raised to the first data row, so selecting whole columns spares the head.
            // The bottom needs no limit, because GzIsDataRow rejects rows past the end.
            for (int row = std::max(range.Top, GzFirstDataRow); row <= range.Bottom; ++row) {
                if (!GzIsDataRow(GvResult, row) || GvResult.Cell(col, row).ReadOnly) continue;
                GvResult.SetCells(col, row, text);
                MarkChanged(col, row);
            }
        }
}

void TK8FrmGzPayOff::Act_EvaluateByCondiExecute() {
    TGzQuickEvaluateAtom atom;
    atom.Grid = &GvResult;
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, GzQuickEvaluateFrameID, &atom) != platform::mrOk)
        return;
    try {
        if (atom.Expression.empty()) {
            platform::K8MsgHint("表达式无效，请重新输入！");
            return;
        }
        const int col = GvResult.Col();
        // The flag is raised before the calculation, so cells written before an expression fails
        // halfway are still offered for saving.
        dataChanged_ = true;
        if (col >= 0 && GzTakesDirectInput(GvResult, col)) {
            // Each GzValues("<column>") of the editor reads the row at hand; the cells written are marked for the
            // save and show the amount it stores, in cents.
            GzCalculateColumn(GvResult, col, platform::Trim(atom.Expression), 2);
        } else if (col < 0) {
            platform::K8MsgHint("您没有选择任何列，请重新选择列！");
        } else {
            platform::K8MsgHint("此列不能直接赋值，请重新选择列！");
        }
    } catch (const std::exception&) {
        platform::K8MsgHint("表达式错误，请重新输入！");
    }
}

void TK8FrmGzPayOff::Act_ImportDataExecute() {
    SaveIfDataChange();
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, GzImportDataFrameID, nullptr) == platform::mrOk)
        query_->Refresh();
}

void TK8FrmGzPayOff::Act_FixExecute() {
    if (GvResult.Row() >= GzFirstDataRow) FreezeAtCurrentCell();
}

void TK8FrmGzPayOff::Act_CloseExecute() { CloseParentForm(); }

// ---- the grid's cells ---------------------------------------------------------------------------

void TK8FrmGzPayOff::BeforeDataChange(platform::TK8GridView&, int, int row, std::string& text, bool& accept) {
    // Rows above the first data row are not amounts and skip the number test.
    if (row < GzFirstDataRow) return;
    try {
        // A number that no amount can hold is refused here, not at the save.
        // An amount is typed as it is shown, with its thousands separators.
        const std::string plain = platform::StringReplace(platform::Trim(text), ",", "", platform::rfReplaceAll);
        double number = 0;
        // Typing "1,234.50" leaves "1234.50", which is parsed and then replaces the typed text.
        // Text such as "12a" does not parse and is refused.
        accept = platform::TryStrToFloat(plain, number) && GzFitsMoney(number);
        if (accept) text = plain;
    } catch (const std::exception&) {
        // A failure while checking becomes a refusal. The message is thrown below, outside the try
        // block, so this handler cannot swallow it.
        accept = false;
    }
    // Refused aloud: the person is told the cell kept its amount.
    if (!accept) throw platform::EQELException("“" + text + "”不是有效的金额，单元格没有改变。");
}

void TK8FrmGzPayOff::AfterDataChange(platform::TK8GridView&, int col, int row) {
    if (row >= GzFirstDataRow) MarkChanged(col, row);
}

void TK8FrmGzPayOff::MarkChanged(int col, int row) {
    // The tag tells which cell to save, and the flag tells that there is something to save; code
    // that writes amounts needs both.
    GvResult.PutCellTag(col, row, GzEditedCellTag);
    dataChanged_ = true;
}

void TK8FrmGzPayOff::MoveAfterEntry(int col, int row) {
    static constexpr int kStep[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};  // by TGzEntryDirection
    const int nextCol = col + kStep[direction_][0], nextRow = row + kStep[direction_][1];
    // Going down from column 4, row 6 leads to column 4, row 7. If the target is a fixed column,
    // outside the grid or not a data row, the current cell stays where it is.
    if (nextCol < GvResult.FixedCols() || nextCol >= GvResult.ColCount() || !GzIsDataRow(GvResult, nextRow)) return;
    GvResult.FocusCell(nextCol, nextRow);
}

K8_REGISTER_FRAMES(TK8FrmGzPayOff);

}  // namespace payroll_client
