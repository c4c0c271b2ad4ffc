/*
 * Runs the editing and saving shared by the two inquiry entry screens, with the column numbers and
 * texts that differ taken from kind_. The bill lives in head_ with its lines as children, and grid
 * row r shows line r - 1. Typed text passes BeforeDataChange, AfterDataChange writes it to the
 * line, and Changed marks the bill as modified; other edits change the rows first and redraw
 * through ShowLines. Save lets ProcessBeforeSaveData check and complete the bill before a copy
 * goes to the server. CustomizeFrame must have created head_ before lines or head fields are used.
 */
#include "K8JXC_Frame_XJEntry.h"

#include <algorithm>
#include <vector>

#include "K8JXC_Job_XJProcess.h"
#include "K8JXC_Util_BM_XJD.h"
#include "K8JXC_Util_XJCommon.h"
#include "platform/analysis/gridtools.h"
#include "platform/billdesign/billview.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/optstore.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_inquiry;
using platform::TK8CacheItem;

namespace {

constexpr uint16_t kXJEntryCtrlKey = 17;

void XJEntryFocus(platform::TControl& self, platform::TControl& control) {
    if (auto* form = self.ParentForm()) platform::SetActiveControl(*form, &control);
}

// The number of a price cell ("1,234.5" reads 1234.5); false for a text that is no number.
bool XJEntryPrice(const std::string& text, double& value) {
    // An empty cell counts as a valid price of 0. Text that std::stod reads only in part is
    // refused by the length check, and its exceptions for unreadable or out-of-range text end as
    // false.
    const std::string t = platform::FormatFloatStr(platform::Trim(text));
    value = 0;
    if (t.empty()) return true;
    try {
        size_t used = 0;
        value = std::stod(t, &used);
        return used == t.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

// kind is kept by reference, so it must outlive the frame.
TK8JXC_XJEntryBase::TK8JXC_XJEntryBase(const TXJEntryKind& kind) : kind_(kind) {
    edtZDR.ReadOnly = true;
    edtCGY.Hint = "按Ctrl键点击显示所有职员";
    SaveAction.OnExecute = [this](platform::TComponent&) { Save(true); };
    AddLineAction.OnExecute = [this](platform::TComponent&) { AddLine(); };
    DelLineAction.OnExecute = [this](platform::TComponent&) { DelLine(); };
    PrintAction.OnExecute = [this](platform::TComponent&) { Print(); };
    CloseAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    edtCGY.OnButtonClick = [this](platform::TComponent&) { LookupBuyer(); };
    // The button click carries no shift state, so the last key event is remembered here for
    // LookupBuyer.
    edtCGY.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        CtrlDown = key == kXJEntryCtrlKey || (shift & platform::ssCtrl) != 0;
    };
    K8GridView.OnSelectCell = [this](platform::TK8GridView&, int, int row, bool& canSelect) {
        // Moving past the last line appends one unless a line is pending.
        if (row == LineCount() + 1 && head_) {
            // With 3 lines, a move to row 4 adds a line and 4 <= 4 allows it. If AddLine declines
            // because the last line has no key, 4 <= 3 keeps the cursor where it is.
            if (!pending_) AddLine();
            canSelect = row <= LineCount();
        }
    };
}

// The grid holds a pointer to this object, which is withdrawn here too in case FinalFrame did not
// run.
TK8JXC_XJEntryBase::~TK8JXC_XJEntryBase() { K8GridView.SetDataEvent(nullptr); }

void TK8JXC_XJEntryBase::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("采购询价单录入");
}

// SetupGrid has to define the columns before the stored layout is loaded over them. The data event
// is attached only after SetupGrid, so building the grid does not count as input.
void TK8JXC_XJEntryBase::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    model_ = platform::GetBillware().CreateModel(TK8JXCBM_XJD::K8ClassID, this);
    head_ = platform::TableLabelByID(tbl_JXC_XJDH).CreateEmptyCacheItem();
    head_->FieldByColumnID(xjhDate).SetAsFloat(context.GetCurrLoginDate());
    head_->FieldByColumnID(xjhMaker).SetAsString(context.GetCurrUser());
    dtpSaveDate.SetDate(context.GetCurrLoginDate());
    edtZDR.SetText(context.GetCurrUser());
    SetupGrid();
    K8GridView.SetDataEvent(this);
    platform::GridInfoStorage(kind_.LayoutKey, context.GetAppOptInfoProvider()).LoadFromStore(K8GridView);
    // Without a generated number the code stays empty, and ProcessBeforeSaveData refuses the bill
    // until one is typed.
    if (auto* bill = dynamic_cast<platform::TAbstractBillBusinessModel*>(model_.get())) {
        const std::string code = bill->BuildBillCode();
        if (!code.empty()) head_->FieldByColumnID(xjhCode).SetAsString(code);
    }
    edtDJH.SetText(head_->FieldByColumnID(xjhCode).AsString());
    // Attached after the SetText above, so showing the generated number cannot run it.
    edtDJH.OnChange = [this](platform::TComponent&) {
        head_->FieldByColumnID(xjhCode).SetAsString(edtDJH.Text());
        Changed(-1);
    };
    for (int i = 0; i < 2; ++i) platform::TableLabelByID(tbl_JXC_XJDT).CreateEmptyCacheItem(*head_);
    pending_ = true;
    ShowLines();
    K8GridView.FocusCell(kind_.KeyCol, 1);
    // The two blank lines cannot be edited yet; ReplaceLines enables the grid once it has put in
    // rows.
    K8GridView.SetEnabled(false);
    // Reset last, so that nothing done while setting up leaves a new bill marked as changed.
    modified_ = false;
    SaveAction.SetEnabled(false);
}

void TK8JXC_XJEntryBase::FinalFrame() {
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage(kind_.LayoutKey, context->GetAppOptInfoProvider()).SaveToStore(K8GridView);
    K8GridView.SetDataEvent(nullptr);
    // This handler dereferences head_, so it must go before head_ is released.
    edtDJH.OnChange = nullptr;
    head_.reset();
    model_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8JXC_XJEntryBase::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    // Save(false) skips its own confirmation, since the user has just answered the close question.
    if (canClose) canClose = XJCloseQuery("有数据修改，是否新增保存数据？", modified_, [this] { Save(false); });
}

int TK8JXC_XJEntryBase::LineCount() const { return head_ ? head_->Count() : 0; }
TK8CacheItem& TK8JXC_XJEntryBase::Line(int index) { return head_->ItemAs<TK8CacheItem>(index); }
// Null on the title row and on the blank row shown when the bill has no lines.
TK8CacheItem* TK8JXC_XJEntryBase::CurrentLine() {
    const int index = K8GridView.Row() - 1;
    return index >= 0 && index < LineCount() ? &Line(index) : nullptr;
}

// Pass -1 for a change that belongs to no single line. An edit in the last line ends its pending
// state, so moving below it may append again; the index >= 0 test keeps -1 from matching an empty
// bill, where LineCount() - 1 is also -1.
void TK8JXC_XJEntryBase::Changed(int index) {
    modified_ = true;
    SaveAction.SetEnabled(true);
    if (index >= 0 && index == LineCount() - 1) pending_ = false;
}

void TK8JXC_XJEntryBase::ShowLines() {
    // Detached while cells are filled, so that redrawing does not come back through
    // AfterDataChange as user edits.
    K8GridView.SetDataEvent(nullptr);
    // One title row plus the lines, but at least one data row: 3 lines give 4 rows, none gives 2.
    K8GridView.SetRowCount(std::max(LineCount() + 1, 2));
    for (int r = 1; r < K8GridView.RowCount(); ++r)
        for (int c = 1; c < K8GridView.ColCount(); ++c) K8GridView.SetCells(c, r, "");
    for (int i = 0; i < LineCount(); ++i) ShowLine(i);
    K8GridView.SetDataEvent(this);
}

// Takes ownership of rows. The old lines are dropped first, so references obtained from Line
// before the call are no longer valid.
void TK8JXC_XJEntryBase::ReplaceLines(std::vector<std::unique_ptr<platform::TQELBase>> rows, int focusCol) {
    head_->Clear();
    for (auto& r : rows) head_->Add(std::move(r));
    pending_ = false;
    ShowLines();
    if (LineCount() > 0) K8GridView.FocusCell(focusCol, 1);
    K8GridView.SetEnabled(true);
    Changed(-1);
}

void TK8JXC_XJEntryBase::SetBuyer(int32_t id, const std::string& code, const std::string& name) {
    head_->FieldByColumnID(xjhBuyer).SetAsInteger(id);
    head_->FieldByColumnID(xjhBuyerCode).SetAsString(code);
    head_->FieldByColumnID(xjhBuyerName).SetAsString(name);
    edtCGY.SetText(name);
    Changed(-1);
}

void TK8JXC_XJEntryBase::LookupBuyer() {
    const bool all = CtrlDown;
    // Cleared before the dialog opens, so one Ctrl press affects one lookup only.
    CtrlDown = false;
    TXJPickedStaff picked;
    if (PickXJBuyer(all, picked)) SetBuyer(picked.ID, picked.Code, picked.Name);
}

// Does nothing while the last line lacks its key. The grid is redrawn before the focus moves
// because the new row does not exist in it until then.
void TK8JXC_XJEntryBase::AddLine() {
    if (LineCount() > 0 && Line(LineCount() - 1).FieldByColumnID(kind_.LineKey).AsInteger() == 0) return;
    platform::TableLabelByID(tbl_JXC_XJDT).CreateEmptyCacheItem(*head_);
    ShowLines();
    K8GridView.FocusCell(kind_.KeyCol, LineCount());
    pending_ = true;
}

void TK8JXC_XJEntryBase::DelLine() {
    const int index = K8GridView.Row() - 1;
    if (index < 0 || index >= LineCount()) return;
    // Compared before the deletion, while LineCount() still includes the line.
    if (index == LineCount() - 1) pending_ = false;
    head_->Delete(index);
    ShowLines();
    K8GridView.FocusCell(K8GridView.Col(), std::max(1, std::min(index + 1, LineCount())));
    Changed(-1);
}

void TK8JXC_XJEntryBase::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    // AfterDataChange indexes the line without a check of its own and relies on this refusal.
    if (row < 1 || row > LineCount()) {
        accept = false;
        return;
    }
    double price = 0;
    // Only a number is a price; a text keeps the line's price.
    if (col == kind_.PriceCol) accept = XJEntryPrice(text, price);
}

void TK8JXC_XJEntryBase::AfterDataChange(platform::TK8GridView&, int col, int row) {
    auto& line = Line(row - 1);
    const std::string text = platform::Trim(K8GridView.Cells(col, row));
    if (col == kind_.PriceCol) {
        double price = 0;
        // The result can be ignored because BeforeDataChange has already refused text that is no
        // number; an emptied cell stores 0.
        XJEntryPrice(text, price);
        line.FieldByColumnID(xjtPrice).SetAsFloat(price);
    } else if (col == kind_.RemarkCol) {
        line.FieldByColumnID(xjtRemark).SetAsString(text);
    }
    Changed(row - 1);
}

// Stops at the first problem with a message and the focus on the place to correct. It also changes
// the bill: lines get the head's buyer and party, and blank lines are removed, even if a later
// line then fails.
bool TK8JXC_XJEntryBase::ProcessBeforeSaveData() {
    TK8CacheItem& head = *head_;
    if (head.FieldByColumnID(xjhCode).AsString().empty()) {
        platform::K8MsgWarnEx("请输入单据号。");
        XJEntryFocus(*this, edtDJH);
        return false;
    }
    if (head.FieldByColumnID(xjhBuyer).AsInteger() == 0) {
        platform::K8MsgWarnEx("请输入采购员。");
        XJEntryFocus(*this, edtCGY);
        return false;
    }
    if (head.FieldByColumnID(kind_.HeadParty).AsInteger() == 0) {
        platform::K8MsgWarnEx(kind_.NoParty);
        XJEntryFocus(*this, PartyEdit());
        return false;
    }
    TK8CacheItem* current = CurrentLine();
    // A blank current line counts as having no lines at all; Save moves to row 1 first, so there
    // it is the first line that decides.
    if (LineCount() == 0 || (current && current->GetValuesZero())) {
        platform::K8MsgWarnEx(kind_.NoLines);
        return false;
    }
    auto& context = GetK8Context();
    head.FieldByColumnID(xjhYear).SetAsInteger(context.GetCurrYear());
    head.FieldByColumnID(xjhOrg).SetAsInteger(context.GetOrgRwID());
    // i advances only past a completed line. For A, blank, B: A is filled at 0, the blank is
    // deleted at 1, B moves to 1 and is filled, and the loop ends at 2.
    for (int i = 0; i < LineCount();) {
        auto& line = Line(i);
        if (line.FieldByColumnID(kind_.LineKey).AsInteger() != 0 && line.FieldByColumnID(xjtPrice).AsFloat() != 0) {
            line.FieldByColumnID(xjtBuyerID).SetAsInteger(head.FieldByColumnID(xjhBuyer).AsInteger());
            // Identifier, code and name must have consecutive column numbers in both head and
            // line, as the loop below copies offsets 1 and 2.
            line.FieldByColumnID(kind_.LineParty).SetAsInteger(head.FieldByColumnID(kind_.HeadParty).AsInteger());
            for (int16_t k = 1; k < 3; ++k)  // code and name
                line.FieldByColumnID(int16_t(kind_.LineParty + k))
                    .SetAsString(head.FieldByColumnID(int16_t(kind_.HeadParty + k)).AsString());
            line.FieldByColumnID(xjtYear).SetAsInteger(context.GetCurrYear());
            line.FieldByColumnID(xjtOrg).SetAsInteger(context.GetOrgRwID());
            line.FieldByColumnID(xjtJoin).SetAsInteger(1);
            line.FieldByColumnID(xjtFlag2).SetAsInteger(0);
            ++i;
            continue;
        }
        // Reached when the key is missing or the price is 0; a line that still holds some value is
        // reported rather than dropped.
        if (!line.GetValuesZero()) {
            platform::K8MsgWarnEx(kind_.BadLine);
            K8GridView.FocusCell(kind_.PriceCol, i + 1);
            return false;
        }
        // A blank line goes; the line after it is looked at next.
        head_->Delete(i);
        ShowLines();
        K8GridView.FocusCell(kind_.KeyCol, 1);
    }
    return true;
}

void TK8JXC_XJEntryBase::Save(bool userStarted) {
    if (userStarted && !platform::K8MsgAsk("请确认是否要保存新增数据？")) return;
    K8GridView.FocusCell(K8GridView.Col() > 0 ? K8GridView.Col() : kind_.KeyCol, 1);
    if (!ProcessBeforeSaveData()) return;
    try {
        auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
        auto& job = request.Add<purchase_jobs::TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill);
        // The job gets its own copy, so head_ stays with the screen if the request fails.
        job.Add(head_->Clone());
        job.Data.BillKind = kind_.BillKind;
        request.Execute();
    } catch (const std::exception& e) {
        // The bill stays as it is and still counts as changed, so closing asks again.
        platform::K8MsgWarnEx(e.what());
        return;
    }
    modified_ = false;
    SaveAction.SetEnabled(false);
    XJEntryFocus(*this, PartyEdit());
}

}  // namespace purchase_client
