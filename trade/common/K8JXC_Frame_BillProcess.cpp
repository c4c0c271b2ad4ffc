/*
 * Lists bills in a grid, lets the user tick some and runs them through a processor chosen by class
 * identifier. CreateNotify must come first, because the later steps use the processor without a
 * check. Find leads to Refresh, which refills the grid; Process takes the ticked bills, runs them,
 * drops the finished rows, refreshes and ticks the leftovers again. The grid itself holds the bill
 * identities, in the tags of its first two columns. For voucher creation the frame also listens to
 * tick changes and keeps a running money total.
 */
#include "K8JXC_Frame_BillProcess.h"

#include <algorithm>
#include <unordered_set>

#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace trade_common_client {

K8_REGISTER_FRAMES(TBillProcessFrame);

namespace {
// Grid columns: the row header, the tick column, then the display columns.
constexpr int kBillIDCol = 0;
constexpr int kTickCol = 1;
constexpr int kFirstDataCol = 2;
constexpr int kBatchSize = 10;
}  // namespace

TBillProcessFrame::TBillProcessFrame() {
    SetCaption("单据处理");
    FindButton.SetAction(&FindAction);
    ProcessButton.SetAction(&ProcessAction);
    ShowBillButton.SetAction(&ShowBillAction);
    SelAllButton.SetAction(&SelAllAction);
    NoSelButton.SetAction(&NoSelAction);
    SepButton.Separator = true;
    ExitButton.SetAction(&ExitAction);
    FindAction.OnExecute = [this](platform::TComponent&) { Find(); };
    ProcessAction.OnExecute = [this](platform::TComponent&) { Process(); };
    ShowBillAction.OnExecute = [this](platform::TComponent&) { ShowBill(); };
    SelAllAction.OnExecute = [this](platform::TComponent&) { SelectAll(true); };
    NoSelAction.OnExecute = [this](platform::TComponent&) { SelectAll(false); };
    ExitAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };

    // The grid starts with a header row and one blank body row, the same shape Refresh gives an
    // empty list. The data columns come with the first Refresh.
    fAuditDataGridView.SetColCount(kFirstDataCol);
    fAuditDataGridView.SetRowCount(2);
    fAuditDataGridView.SetFixedRows(1);
    fAuditDataGridView.SetFixedCols(1);
    fAuditDataGridView.Columns(kBillIDCol).Width = 30;
    fAuditDataGridView.Columns(kTickCol).Width = 50;
    fAuditDataGridView.SetCells(kTickCol, 0, "选择");
    select_.SetSelectCol(kTickCol);
    select_.SetBeginRow(1);
    // A click on a tick cell ticks or unticks the bill; a double click shows it.
    fAuditDataGridView.OnClick = [this](platform::TComponent&) {
        // Clicks on the header, on the blank row (bill ID 0) or during a refill must not tick
        // anything.
        const int col = fAuditDataGridView.Col(), row = fAuditDataGridView.Row();
        if (!filling_ && col == kTickCol && row >= 1 && RowBillID(row) != 0) select_.Toggle(row);
    };
    fAuditDataGridView.OnDblClick = [this](platform::TComponent&) { ShowBillAction.Execute(); };
    BottomPanel.SetVisible(false);
    LCEdtTotalMoney.ReadOnly = true;
}

TBillProcessFrame::~TBillProcessFrame() {
    // Covers a frame destroyed without FinalFrame: the grid must not keep a pointer to a listener
    // that is going away. FinalFrame clears the flag, so the listener is detached once.
    if (listening_) fAuditDataGridView.SetDataEvent(nullptr);
}

void TBillProcessFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // The code is the processor's class identifier. Titles and help context are read from the
    // processor, so it has to exist before InitByBillProcessor.
    CreateBillProcessor(platform::ClassID(code));
    InitByBillProcessor();
}

void TBillProcessFrame::CreateBillProcessor(platform::ClassID classID) {
    processor_ = platform::ModelRegistry().TryCreateAs<TK8JXCBillProcessor>(classID);
    platform::CheckObjNotNil(processor_.get(), "TBillProcessFrame.CreateBillProcessor");
    processor_->SetOwner(this);
    // The merging stock-in processor is not among these four, so progressOn_ stays true for it.
    progressOn_ = classID != RKDCreatePZProcessorID && classID != RKDUnCreatePZProcessorID &&
                  classID != CKDCreatePZProcessorID && classID != CKDUnCreatePZProcessorID;
}

void TBillProcessFrame::InitByBillProcessor() {
    helpContext_ = processor_->GetHelpContext();
    std::string title, caption;
    int image = -1;
    processor_->GetTitles(title, caption, image);
    SetCaption(title);
    ProcessAction.SetCaption(caption);
    // With -1, the value set before GetTitles, the action keeps the image it has.
    if (image != -1) ProcessAction.SetImageIndex(image);
}

void TBillProcessFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    Find();
    // The listener is attached after the first Find. From then on listening_ tells Refresh to
    // attach it again after each refill.
    if (processor_->ProcessIndex() == piCreatePZ) {
        BottomPanel.SetVisible(true);
        fAuditDataGridView.SetDataEvent(this);
        listening_ = true;
    }
}

void TBillProcessFrame::FinalFrame() {
    // The processor may be missing here if its creation failed, hence the test.
    const int index = processor_ ? processor_->ProcessIndex() : 0;
    if ((index == piCreatePZ || index == piUnCreatePZ) && listening_) {
        fAuditDataGridView.SetDataEvent(nullptr);
        listening_ = false;
    }
    // The layout store exists only after a first Refresh; a frame closed before that has nothing
    // to save.
    if (layout_) layout_->SaveToStore(fAuditDataGridView);
    TK8ClientBaseFrame::FinalFrame();
}

bool TBillProcessFrame::NvgtTestIsSameFrame(int param) const {
    return processor_ && processor_->DefineClassID() == platform::ClassID(param);
}

// ---- the list ------------------------------------------------------------------------------

int32_t TBillProcessFrame::RowBillID(int row) const { return fAuditDataGridView.Cell(kBillIDCol, row).Tag; }

// The row header's tag carries the bill ID and the tick cell's tag the bill tag. An ID of 0 marks
// a row without a bill, and the other methods test for it.
void TBillProcessFrame::SetRowBill(int row, int32_t billID, int32_t billTag) {
    fAuditDataGridView.Cell(kBillIDCol, row).Tag = billID;
    fAuditDataGridView.Cell(kTickCol, row).Tag = billTag;
}

void TBillProcessFrame::ClearRow(int row) {
    for (int c = kTickCol; c < fAuditDataGridView.ColCount(); ++c) fAuditDataGridView.SetCells(c, row, "");
    SetRowBill(row, 0, 0);
}

void TBillProcessFrame::Find() {
    // A new search may bring other columns, so they are built anew. The Refresh after a run
    // normally finds the flag cleared and leaves captions and alignment alone.
    rebuildColumns_ = true;
    if (const platform::ClassID condition = processor_->GetCondiFrameClassID()) {
        if (platform::GetFrameMgr().ShowModalFrame(this, condition, processor_.get()) == 1) Refresh();
    } else {
        Refresh();
    }
}

void TBillProcessFrame::Refresh() {
    // The bills are selected before the grid is touched, so a query that throws leaves the old
    // list standing.
    auto view = processor_->SelectBills();
    auto& grid = fAuditDataGridView;
    {
        platform::TUpdateScope update(grid);
        filling_ = true;
        // Resets filling_ on every way out of the block, an exception included; a flag left set
        // would make the grid ignore tick clicks.
        struct TFillEnd {
            bool& flag;
            ~TFillEnd() { flag = false; }
        } fillEnd{filling_};
        // The total is recounted from nothing below: no tick counts meanwhile.
        grid.SetDataEvent(nullptr);
        // Columns first, while the grid is small: the rows then grow at its end.
        if (rebuildColumns_) grid.SetColCount(view->GetColumnCount() + kFirstDataCol);
        // At least two rows, header and one body row: 12 bills give 13 rows, no bills give 2 with
        // the body row blank.
        grid.SetRowCount(std::max(view->GetRowCount() + 1, 2));
        if (rebuildColumns_) {
            for (int i = 0; i < view->GetColumnCount(); ++i) {
                grid.SetCells(i + kFirstDataCol, 0, view->GetColumnCaption(i));
                const auto type = view->GetColumn(i).DataType();
                grid.Columns(i + kFirstDataCol).Alignment =
                    type == platform::dtFloat || type == platform::dtCurrency ? platform::taRightJustify
                                                                             : platform::taLeftJustify;
            }
        }
        // All body rows are cleared first, so a blank row ends with ID 0 and no row keeps the tags
        // of an earlier bill.
        for (int r = 1; r < grid.RowCount(); ++r) ClearRow(r);
        for (int r = 1; !view->GetIsEOF() && r < grid.RowCount(); ++r, view->MoveNext()) {
            select_.SetSelected(r, false);
            for (int i = 0; i < view->GetColumnCount(); ++i) grid.SetCells(i + kFirstDataCol, r, view->GetColumnText(i));
            SetRowBill(r, view->GetBillID(), view->GetBillTag());
        }
        // Done once per frame, after the columns exist, so that the stored layout has columns to
        // apply to. The key holds the processor's class in hex, for example JXCBP_0x1212001b, so
        // each processor has a layout of its own.
        if (!layout_) {
            layout_ = std::make_unique<platform::GridInfoStorage>(
                platform::Format("JXCBP_0x%x", {int64_t(processor_->DefineClassID())}),
                GetK8Context().GetAppOptInfoProvider());
            layout_->LoadFromStore(grid);
        }
        if (listening_) grid.SetDataEvent(this);
    }
    rebuildColumns_ = false;
    // The refill has unticked the listed bills, so the total starts again from zero.
    totalMoney_ = 0;
    ShowTotal();
}

TBillIDPairDArray TBillProcessFrame::SelectedBills() const {
    TBillIDPairDArray bills;
    const auto& grid = fAuditDataGridView;
    // An empty list still has its blank body row; a tick there must not pass for a bill with ID 0.
    if (grid.RowCount() == 2 && grid.Cell(kBillIDCol, 1).Tag == 0) return bills;
    for (int row : select_.GetSelectedRows())
        bills.push_back({grid.Cell(kBillIDCol, row).Tag, grid.Cell(kTickCol, row).Tag});
    return bills;
}

namespace {
// A set keeps the lookup per grid row cheap when both the list and the leftovers are long.
std::unordered_set<int32_t> BillIDsOf(const TBillIDPairDArray& bills) {
    std::unordered_set<int32_t> ids;
    ids.reserve(bills.size());
    for (const auto& p : bills) ids.insert(p.BillID);
    return ids;
}
}  // namespace

// The bills that came back unprocessed stay ticked in the new list, so that
// the user sees them and may run them again.
void TBillProcessFrame::TickBills(const TBillIDPairDArray& bills) {
    if (bills.empty()) return;
    const auto ids = BillIDsOf(bills);
    // Matches by bill ID, not by row, because the refreshed list may have other rows in another
    // order. A leftover bill no longer listed is passed over.
    for (int r = 1; r < fAuditDataGridView.RowCount(); ++r)
        if (const int32_t id = RowBillID(r); id != 0 && ids.count(id)) select_.SetSelected(r, true);
}

void TBillProcessFrame::SelectAll(bool selected) {
    for (int r = 1; r < fAuditDataGridView.RowCount(); ++r)
        if (RowBillID(r) != 0) select_.SetSelected(r, selected);
    if (!selected) {
        // With nothing ticked the total is set to exactly zero, whatever rounding the additions
        // and subtractions left behind.
        totalMoney_ = 0;
        ShowTotal();
    }
}


// From the last body row up, a ticked row of a processed bill goes; the
// last body row left is emptied instead. Neighbouring rows go in one
// deletion, so that a long list loses its rows in one pass.
void TBillProcessFrame::RemoveProcessedRows(const TBillIDPairDArray& unprocessed) {
    auto& grid = fAuditDataGridView;
    platform::TUpdateScope update(grid);
    const auto kept = BillIDsOf(unprocessed);
    int runEnd = -1;  // the last row of the run of rows to delete, below the current one
    auto flush = [&](int runStart) {
        if (runEnd < 0) return;
        // With body rows 1 to 5 and rows 2, 3 and 5 going, row 5 is deleted first, then rows 2 and
        // 3 in one call; working upwards keeps the row numbers still to visit valid. If all of 3
        // body rows go, count is 3 and RowCount 4, so row 1 is emptied and rows 2 and 3 are
        // deleted.
        int count = runEnd - runStart + 1;
        // The grid keeps one body row: the last one left is emptied.
        if (count >= grid.RowCount() - 1) {
            --count;
            ClearRow(runStart);
            ++runStart;
        }
        if (count > 0) grid.DeleteRows(runStart, count);
        runEnd = -1;
    };
    for (int r = grid.RowCount() - 1; r >= 1; --r) {
        const bool goes = select_.IsSelected(r) && !kept.count(RowBillID(r));
        if (goes) {
            if (runEnd < 0) runEnd = r;
        } else {
            flush(r + 1);
        }
    }
    // Deletes a run that reaches up to row 1, which no staying row above has closed.
    flush(1);
}

// ---- processing -------------------------------------------------------------------------------

void TBillProcessFrame::Process() {
    const TBillIDPairDArray bills = SelectedBills();
    lastCalls_ = 0;
    lastProgressMax_ = 0;
    lastProgressPosition_ = 0;
    if (bills.empty()) return;
    // A one-call processor gets the largest int as its batch size, so its bills always take the
    // single-call branch below.
    const int batch = processor_->OneCall() ? 2147483647 : kBatchSize;
    const std::string user = GetK8Context().GetCurrUser();
    const int n = int(bills.size());
    if (n <= batch) {
        TBillIDPairDArray left = bills;
        std::string msg;
        ++lastCalls_;
        // The processor works on the list in place: what is still in it afterwards counts as
        // unprocessed. The order then matters: RemoveProcessedRows needs the old ticks, Refresh
        // clears them, and TickBills sets those of the leftovers.
        processor_->Process(left, msg, user);
        RemoveProcessedRows(left);
        if (!left.empty()) platform::K8MsgHint(msg);
        Refresh();
        TickBills(left);
        return;
    }
    // One step for each batch and one for removing the rows: 25 bills give 2 + 1 + 1 = 4 steps, 20
    // bills give 3. The loop below therefore runs steps - 1 times.
    const int steps = n / batch + (n % batch > 0 ? 1 : 0) + 1;
    std::unique_ptr<TJXCProgress> progress;
    if (progressOn_) {
        progress = std::make_unique<TJXCProgress>(this, &fAuditDataGridView);
        progress->SetMinStep(0);
        progress->SetMaxStep(steps);
        progress->SetOneStep(1);
    }
    auto step = [&] {
        if (progress) progress->StepProgress();
        // Lets the window repaint and react between batches, with or without a bar.
        platform::ProcessMessages();
    };
    TBillIDPairDArray unprocessed;
    std::string collected;
    for (int k = 0; k < steps - 1; ++k) {
        const int from = k * batch;
        // The last batch takes the rest: for 25 bills the third starts at 20 and holds 5.
        const int count = k == steps - 2 ? n - from : batch;
        TBillIDPairDArray slice(bills.begin() + from, bills.begin() + from + count);
        std::string msg;
        ++lastCalls_;
        processor_->Process(slice, msg, user);
        if (!slice.empty()) {
            // Leftovers and messages are gathered over all batches; a batch with leftovers does
            // not stop the next ones.
            unprocessed.insert(unprocessed.end(), slice.begin(), slice.end());
            collected += "\n\r" + msg;
        }
        step();
    }
    RemoveProcessedRows(unprocessed);
    step();
    Refresh();
    TickBills(unprocessed);
    // Read before the reset below, which destroys the progress object.
    if (progress) {
        lastProgressMax_ = progress->MaxStep();
        lastProgressPosition_ = progress->Frame()->HintProgressBar.Position();
    }
    progress.reset();
    // The message comes last, when the bar is closed and the list already shows the leftovers
    // ticked.
    if (!collected.empty()) platform::RaiseMsgToUI(collected);
}

void TBillProcessFrame::ShowBill() {
    const auto& grid = fAuditDataGridView;
    const int col = grid.Col(), row = grid.Row();
    if (col <= 0 || row <= 0 || row >= grid.RowCount()) return;
    const int32_t id = grid.Cell(kBillIDCol, row).Tag;
    const int32_t tag = grid.Cell(kTickCol, row).Tag;
    // A blank row has neither ID nor tag, so a double click on it does nothing. For a real bill
    // the tag serves as both bill tag and format ID.
    if (id == 0 || tag == 0) return;
    platform::TBillReferenceFilterAtom atom;
    atom.Sender = this;
    atom.Data.RefKind = 2;
    atom.Data.BillTag = tag;
    atom.Data.FormatID = tag;
    atom.Data.BillIDs = {id};
    platform::DoFilterObject(atom, 0, 0);
}

// ---- the money total of voucher runs -----------------------------------------------------------

double TBillProcessFrame::BillMoney(int32_t billID) const {
    if (billID == 0) return 0;
    const platform::ClassID cls = processor_->DefineClassID();
    // The three stock-in voucher processors read JXC_RKDB; any other class falls to JXC_CKDB. The
    // isnull makes a bill without lines count as 0.
    const char* table = cls == RKDCreatePZProcessorID || cls == RKDMergeCreatePZProcessorID ||
                                cls == RKDUnCreatePZProcessorID
                            ? "JXC_RKDB"
                            : "JXC_CKDB";
    auto rs = GetK8Context().OpenRecordSet(
        platform::Format(" select isnull(sum(Money),0) from %s where MstrID = %d ", {table, billID}));
    return rs && !rs->Eof() ? rs->Fields(0).AsFloat() : 0;
}

void TBillProcessFrame::AfterDataChange(platform::TK8GridView& sender, int col, int row) {
    (void)sender;
    // Only tick changes on body rows count, and only for voucher creation. Text written during a
    // refill is kept out by filling_.
    if (filling_ || col != kTickCol || row < 1 || processor_->ProcessIndex() != piCreatePZ) return;
    const double money = BillMoney(RowBillID(row));
    // The row's state after the change gives the sign: ticking bills of 100 and 50.5 and then
    // unticking the first goes 100, 150.5, 50.5, shown as 50.50. Each change costs one query for
    // the bill's money.
    totalMoney_ += select_.IsSelected(row) ? money : -money;
    ShowTotal();
}

void TBillProcessFrame::ShowTotal() { LCEdtTotalMoney.SetText(platform::FormatFloat("0.00", totalMoney_)); }

}  // namespace trade_common_client
