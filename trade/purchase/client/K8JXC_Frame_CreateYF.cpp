/*
 * Lists purchase documents in a grid with tick boxes and turns the ticked ones into payables
 * bills. A shared base screen asks the condition, loads the documents over a remote job and keeps
 * grid row r in step with document r - 1; the derived screen adds the running total and the
 * creation. Creation goes one document at a time: fill a new bill in the payables model, save it,
 * then mark the document on the server with the bill's row id. Bills saved before a failure stay,
 * so each failure ends in a fresh listing.
 */
#include "K8JXC_Frame_CreateYF.h"

#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Util_CGDefine.h"
#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_UIComm.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/jobs/payables_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::acceptance_tables;
using platform::TK8CacheItem;
using purchase_jobs::TCG2YFDataJob;

K8_REGISTER_FRAMES(TFrmCreateYF);

namespace {

// Head and detail columns of the payables bill (YF_Yfk1, YF_Yfk3) written here.
enum : int16_t {
    yfYear = 4, yfBillCode = 6, yfBillDate = 15, yfGYS = 32, yfGYSCode = 33, yfGYSName = 34, yfMan = 38, yfManCode = 39,
    yfManName = 40, yfCurrency = 41, yfRate = 44, yfMoney = 48, yfLocalMoney = 49, yfUnpaid = 50, yfRemark = 51,
    yfBalance = 52, yfCreditKM = 55, yfCostKM = 61, yfYwDate = 80, yfOperator = 83, yfAccPeriod = 89,
    yfAccYear = 90,
    // These two number columns of the detail row, so they may repeat the head's 32 and 33; use
    // them on a detail item only.
    yfdDate = 32, yfdMoney = 33,
};
// Subjects: the category and the default flag.
constexpr int16_t kmCategory = 0x44, kmDefault = 75;

// The amount a grid cell shows, read as money: 0 when it is no number.
platform::Currency CellMoney(const std::string& text) {
    try {
        return platform::StrToCurr(platform::Trim(text));
    } catch (const std::exception&) {
        return {};
    }
}

// The document's period of the payables module, with its year.
std::pair<int, int> PayablesPeriod(platform::TK8UIContext& payables, platform::TDateTime date) {
    // Year and period are compared as a pair, because a period number alone repeats each year:
    // (2023, 3) and (2024, 3) must differ.
    return {platform::YearOf(date), payables.PeriodOfDate(date)};
}

}  // namespace

// ---- both screens ------------------------------------------------------------------------------

TFrmCGYFBase::TFrmCGYFBase(const char* mainAction, const char* mainCaption)
    : Act_Main(&Actions, mainAction, mainCaption) {
    Act_Query.SetImageIndex(14);
    Act_Main.SetImageIndex(13);
    Act_SelAll.SetImageIndex(35);
    Act_ClearAll.SetImageIndex(34);
    Act_Print.SetImageIndex(16);
    Act_Close.SetImageIndex(52);
    Act_Query.OnExecute = [this](platform::TComponent&) { Query(); };
    Act_SelAll.OnExecute = [this](platform::TComponent&) { SelectAll(true); };
    Act_ClearAll.OnExecute = [this](platform::TComponent&) { SelectAll(false); };
    Act_Print.OnExecute = [this](platform::TComponent&) { Print(); };
    Act_Close.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    // The row test leaves out the title row and the blank body row that stands in an empty list,
    // neither of which has a document to tick.
    Grid.OnClick = [this](platform::TComponent&) {
        if (Grid.Col() == yfcTick && Grid.Row() >= 1 && Grid.Row() <= documents_.Count())
            select_->Toggle(Grid.Row());
    };
    select_ = std::make_unique<platform::TGridViewSelect>(Grid);
    select_->SetSelectCol(yfcTick);
    select_->SetBeginRow(1);
}

// The grid holds a plain pointer to this screen as its listener. Clearing it here covers a screen
// destroyed without FinalFrame, before the members go.
TFrmCGYFBase::~TFrmCGYFBase() { Grid.SetDataEvent(nullptr); }

uint32_t TFrmCGYFBase::GetDefaultSvcID() const { return platform::purchase_tables::PurchaseServiceID; }

void TFrmCGYFBase::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetAlign(platform::alClient);
    Grid.SetColCount(yfcColCount);
    // One title row and one body row are the least the grid ever keeps; ShowDocuments and
    // RemoveRows hold to the same minimum.
    Grid.SetRowCount(2);
    Grid.SetFixedRows(1);
    Grid.SetFixedCols(0);
    Grid.FrozenCol = yfcDate + 1;
    Grid.ReadOnly = true;
    const char* titles[] = {"选择", "供应商", "单据日期", "引用单号", "金额", "单据类型"};
    for (int c = 0; c < yfcColCount; ++c) {
        Grid.Columns(c).Caption = titles[c];
        Grid.PutCell(c, 0, titles[c]);
    }
    Grid.Columns(yfcMoney).Alignment = platform::taRightJustify;
    auto& context = GetK8Context();
    // With a login date of 17 May the dialog starts with 1 May to 17 May, and 17 May as the
    // payables date.
    condition_.DateTo = context.GetCurrLoginDate();
    condition_.DateFrom = platform::StartOfTheMonth(condition_.DateTo);
    condition_.PayablesDate = condition_.DateTo;
    platform::GridInfoStorage(LayoutKey(), context.GetAppOptInfoProvider()).LoadFromStore(Grid);
    // The handler is registered before the message is posted, so the message finds it.
    SetFrameMessageHandler(QueryMessage(), [this](platform::TFrameMessage&) { WMMyShowQueryDlg(); });
    PostFrameMessage(QueryMessage());
}

void TFrmCGYFBase::FinalFrame() {
    // Without a current context there is no option store to write to, and the layout is not saved.
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage(LayoutKey(), context->GetAppOptInfoProvider()).SaveToStore(Grid);
    // The listener goes before the documents do, so that no late grid event looks up a document
    // that is gone.
    Grid.SetDataEvent(nullptr);
    documents_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

bool TFrmCGYFBase::AskCondition() {
    // The bill type is reset for every dialog, while the dates, suppliers and the rest of the
    // condition keep their last values.
    condition_.BillType = -1;
    return DoShowGetPeriodDate(GetK8Context(), this, condition_, ShowsPayablesDate());
}

void TFrmCGYFBase::Query() {
    // Cancelling here leaves the present list standing, unlike the first dialog, where cancelling
    // closes the screen.
    if (AskCondition()) LoadInfo();
}

void TFrmCGYFBase::WMMyShowQueryDlg() {
    // CanListAfterOpening runs only after the dialog was confirmed. The grid gets its listener
    // below only once both have passed.
    if (!AskCondition() || !CanListAfterOpening()) {
        CloseParentForm();
        return;
    }
    Grid.SetDataEvent(this);
    LoadInfo();
}

void TFrmCGYFBase::LoadInfo() {
    platform::IQELRequest request = NewRequest();
    auto& job = request.Add<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_LoadData);
    job.Data.DateFrom = platform::DateToStr(condition_.DateFrom);
    job.Data.DateTo = platform::DateToStr(condition_.DateTo);
    job.Data.GYSCodeFrom = condition_.SupplierFrom;
    job.Data.GYSCodeTo = condition_.SupplierTo;
    job.Data.InspectorID = condition_.YHYID;
    job.Data.BillTypeIndex = condition_.BillType;
    // Called after the common fields are set, so a screen can still override them for its own
    // listing.
    DefineListJob(job);
    // The old list is cleared only after the request has come back; when it throws, grid and
    // documents still match each other.
    request.Execute();
    documents_.Clear();
    // Extract takes each item out of the job, and documents_ becomes its owner. Answers that are
    // not cache items are dropped. Pointers or references to the former documents are invalid from
    // here on.
    while (!job.IsEmpty()) {
        auto item = job.Extract(0);
        if (dynamic_cast<TK8CacheItem*>(item.get())) documents_.Add(std::move(item));
    }
    ShowDocuments();
}

void TFrmCGYFBase::ShowDocuments() {
    // The listener is taken off while cells are written, so that filling the grid cannot reach
    // AfterDataChange and alter a total. The previous one is put back, which may be none.
    auto* listener = Grid.DataEvent();
    Grid.SetDataEvent(nullptr);
    Grid.BeginUpdate();
    // Going down to the title row first keeps old body rows from surviving. Three documents then
    // give 4 rows; none give 2, the body row staying blank.
    Grid.SetRowCount(1);
    Grid.SetRowCount(std::max(documents_.Count() + 1, 2));
    for (int i = 0; i < documents_.Count(); ++i) {
        TK8CacheItem& d = documents_.ItemAs<TK8CacheItem>(i);
        const int r = i + 1;
        Grid.PutCell(yfcSupplier, r, d.FieldByColumnID(ysGYSName).AsString());
        Grid.PutCell(yfcDate, r, platform::DateToStr(d.FieldByColumnID(ysDate).AsDateTime()));
        Grid.PutCell(yfcBillCode, r, d.FieldByColumnID(ysBillCode).AsString());
        Grid.PutCell(yfcMoney, r,
                     trade_common_client::GetFormatedMoneyStr(d.FieldByColumnID(ysMoney).AsCurrency()));
        Grid.PutCell(yfcBillKind, r, purchase_jobs::GetBillCaptionByTagText(d.FieldByColumnID(ysBillKind).AsString()));
    }
    Grid.EndUpdate();
    Grid.SetDataEvent(listener);
}

void TFrmCGYFBase::SelectAll(bool ticked) { select_->SelectAll(ticked); }

void TFrmCGYFBase::RemoveRows(const std::vector<int>& rows) {
    // The rows must come in ascending order, as TickedRows gives them. Working from the end keeps
    // the numbers still to do right: for rows 2 and 4, deleting 4 first leaves row 2 where it was.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int r = *it;
        if (r < 1 || r > documents_.Count()) continue;
        documents_.Delete(r - 1);
        // The last body row is blanked instead of deleted, to keep the two-row minimum. Its
        // document is already gone, so a change event for it falls outside the document range and
        // is ignored.
        if (Grid.RowCount() > 2) Grid.DeleteRows(r);
        else for (int c = 0; c < yfcColCount; ++c) Grid.PutCell(c, r, "");
    }
}

void TFrmCGYFBase::Print() {
    auto& context = GetK8Context();
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(DefineClassID());
    auto& info = printer.CreateGridPrintData();
    info.TitleRows.push_back(1);
    Grid.SetRowCount(Grid.RowCount() + 1);  // every body row printed
    trade_common_client::MakePrintGridData(Grid, printer.GridData(), true, &info);
    // Takes back the row added for the print data; left in, it would break the match between row
    // count and documents.
    Grid.SetRowCount(Grid.RowCount() - 1);
    auto& title = printer.AddAppendString(PrintTitle(), 1, 16, true);
    title.Style |= platform::fsUnderline;
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    printer.AddAppendString("制表日期：{#日期:yyyy年mm月dd日}", 8);
    printer.AddAppendString(platform::Format("制表人：%s", {context.GetCurrUser()}), 6);
    // A screen opened to print goes to the printer at once, else to the preview.
    if (Tag != 0) printer.QPrint();
    else printer.PrintView();
}

// ---- creation ----------------------------------------------------------------------------------

TFrmCreateYF::TFrmCreateYF() : TFrmCGYFBase("Act_CreateYF", "生成应付") {
    // The total is worked out from the ticks and is not an input.
    TotalPriceCE.ReadOnly = true;
    Act_Main.OnExecute = [this](platform::TComponent&) { CreateYF(); };
}

TFrmCreateYF::~TFrmCreateYF() = default;

void TFrmCreateYF::InitFrame() {
    TFrmCGYFBase::InitFrame();
    SetCaption("采购生成应付");
    // The model lives from here to FinalFrame. This screen is its message log, so what the model
    // reports while saving arrives in LogMsg.
    model_ = platform::GetBillware().CreateModel(kPayableBillModelClass, this);
    model_->SetMsgLog(this);
    SetTotal({});
}

void TFrmCreateYF::CustomizeFrame() {
    TFrmCGYFBase::CustomizeFrame();
    Grid.Columns(yfcMoney).DisplayFormat = "#,##0.00";
}

void TFrmCreateYF::FinalFrame() {
    TFrmCGYFBase::FinalFrame();
    // The model lets go of the screen before it is destroyed. The test allows for a screen whose
    // model was never created.
    if (model_) model_->SetMsgLog(nullptr);
    model_.reset();
}

bool TFrmCreateYF::CanListAfterOpening() {
    // Payables and inventory must work in the same year.
    auto years = GetK8Context().OpenRecordSet(
        "select count(1) from JC_PeriodSet where serviceid in (297861136,303104000) group by ztyear");
    if (years->RecordCount() != 2) return true;
    platform::K8MsgHint("库存和应付的年度不同，不能生成应付。");
    return false;
}

void TFrmCreateYF::DefineListJob(TCG2YFDataJob& job) {
    job.SetMethod(purchase_jobs::jm_jxc_cg2ys_LoadData);
    job.Data.CreateListFlag = false;
}

void TFrmCreateYF::LoadInfo() {
    TFrmCGYFBase::LoadInfo();
    // The total is kept by adding and subtracting, so it has to restart at zero with a list that
    // has no ticks.
    SetTotal({});
}

void TFrmCreateYF::SelectAll(bool ticked) {
    TFrmCGYFBase::SelectAll(ticked);
    // Clearing sets zero outright, so nothing is left over from the single additions.
    if (!ticked) SetTotal({});
}

void TFrmCreateYF::SetTotal(platform::Currency total) {
    // Sums are carried on in total_ as Currency; the edit only receives a double for display and
    // is never read back.
    total_ = total;
    TotalPriceCE.SetValue(total.ToDouble());
}

// Adds or subtracts the row's amount after its tick has changed: from 100.00, ticking a row of
// 25.50 gives 125.50 and unticking it gives 100.00 again. It counts on one call per change, since
// a repeated call would count the row twice.
void TFrmCreateYF::AfterDataChange(platform::TK8GridView&, int col, int row) {
    if (col != yfcTick || row < 1 || row > Documents().Count()) return;
    const platform::Currency money = CellMoney(Grid.Cells(yfcMoney, row));
    SetTotal(Selector().IsSelected(row) ? total_ + money : total_ - money);
}

void TFrmCreateYF::LogMsg(int, const std::string& text, bool& flag) {
    if (!text.empty()) platform::K8MsgHint(text);
    flag = false;
}

bool TFrmCreateYF::AskMsg(const std::string&) { return false; }

int TFrmCreateYF::QueryMsg(const std::string&) { return platform::bqNo; }

void TFrmCreateYF::CreateYF() {
    const std::vector<int> rows = TickedRows();
    std::vector<TK8CacheItem*> documents;
    // These pointers refer to items owned by the document list, so nothing may reload the list
    // until Create has finished with them.
    for (int r : rows) documents.push_back(&Document(r));
    if (documents.empty()) platform::RaiseMsgToUI("请选择数据!");
    if (!Create(documents)) {
        // Some documents may have got their bills before the refusal, so the list is read again
        // instead of being patched.
        LoadInfo();
        return;
    }
    RemoveRows(rows);
    SetTotal({});
}

bool TFrmCreateYF::Create(std::vector<TK8CacheItem*> documents) {
    platform::IQELRequest request = NewRequest();
    auto& payables = GetK8Context().GetModuleContext(platform::payables_tables::PayablesServiceID);
    const auto period = PayablesPeriod(payables, Condition().PayablesDate);
    std::string message;
    // All periods are checked before the first bill, and one mismatch stops the whole batch. With
    // monthly periods, a document of 28 April does not go with a payables date of 3 May. Counting
    // down keeps the remaining indices valid when an entry is erased.
    for (int i = int(documents.size()) - 1; i >= 0; --i) {
        TK8CacheItem& d = *documents[i];
        if (PayablesPeriod(payables, d.FieldByColumnID(ysDate).AsDateTime()) == period) continue;
        message += "\r\n" + platform::Format("单据(%s)采购日期与生成应付日期所在期间不一致。",
                                             {d.FieldByColumnID(ysBillCode).AsString()});
        documents.erase(documents.begin() + i);
    }
    if (!message.empty()) {
        platform::K8MsgHint(message);
        return false;
    }
    // The reference cast throws when the model is not a bill model, before anything has been
    // created.
    auto& bill = dynamic_cast<platform::TAbstractBillBusinessModel&>(*model_);
    try {
        for (TK8CacheItem* d : documents) {
            bill.NoneBill();
            // A model that refuses a new bill has said why.
            if (!bill.AddBill() || !bill.GetMasterCacheItem()) return false;
            FillBill(*d);
            // A refused save ends the batch; bills of earlier documents remain stored and marked.
            if (!bill.SaveBill(nullptr)) {
                bill.NoneBill();
                return false;
            }
            // The request is reused for each document, and the reset makes it carry this
            // document's job alone.
            request.Reset();
            // LoadedRowID is read while the saved bill is still loaded, so this and the job below
            // must come before NoneBill.
            d->FieldByColumnID(ysYFBill).SetAsInteger(bill.LoadedRowID());
            auto& job = request.Add<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_UpdateData);
            job.Data.DocRwIDText = std::to_string(d->FieldByColumnID(1).AsInteger());
            job.Data.NewYFBillID = bill.LoadedRowID();
            try {
                request.Execute();
            } catch (const std::exception& e) {
                // The bill is stored but its document is not marked: the
                // document is listed again, and the user must not create a
                // second bill for it.
                std::string code = bill.GetMasterCacheItem()->FieldByColumnID(yfBillCode).AsString();
                // A bill without a code is named by its row id, so the message can always point to
                // it.
                if (code.empty()) code = std::to_string(bill.LoadedRowID());
                platform::RaiseMsgToUI(platform::Format(
                    "应付单（%s）已生成，但采购单据“%s”未能标记为已生成应付：%s\r\n处理已停止，请先核对该应付单，勿重复生成。",
                    {code, d->FieldByColumnID(ysBillCode).AsString(), std::string(e.what())}));
            }
            request.Reset();
            bill.NoneBill();
        }
    } catch (...) {
        // Also reached by the message raised above, whose text is complete by then. LoadInfo
        // destroys the items behind the pointers in documents, so only the rethrow may follow.
        bill.NoneBill();
        LoadInfo();
        throw;
    }
    return true;
}

// Expects a bill just added, with its master item present, as Create has checked. It changes the
// model only; saving is left to Create.
void TFrmCreateYF::FillBill(TK8CacheItem& d) {
    auto& bill = dynamic_cast<platform::TAbstractBillBusinessModel&>(*model_);
    auto& context = GetK8Context();
    TK8CacheItem& h = *bill.GetMasterCacheItem();
    auto copy = [&](int16_t from, int16_t to) {
        // A target column that the head's table does not have is skipped.
        if (h.TableLabel().FindColumnLabel(to)) h.FieldByColumnID(to).SetAsVariant(d.FieldByColumnID(from).AsVariant());
    };
    copy(ysGYS, yfGYS);
    copy(ysGYSCode, yfGYSCode);
    copy(ysGYSName, yfGYSName);
    copy(ysCGY, yfMan);
    copy(ysCGYCode, yfManCode);
    copy(ysCGYName, yfManName);
    // Currency 1 at rate 1 makes the local amount equal the bill amount, so all four money columns
    // below take one figure: 1200.00 gives 1200.00 in each.
    h.FieldByColumnID(yfCurrency).SetAsInteger(1);
    h.FieldByColumnID(yfRate).SetAsFloat(1);
    const platform::Currency amount = d.FieldByColumnID(ysMoney).AsCurrency();
    for (int16_t column : {yfMoney, yfLocalMoney, yfUnpaid, yfBalance}) h.FieldByColumnID(column).SetAsCurrency(amount);
    // The bill is dated by the condition's payables date, and its year and period follow from
    // that. The document's own date is kept in yfYwDate; Create has made sure both fall in the
    // same period.
    const platform::TDateTime date = Condition().PayablesDate;
    h.FieldByColumnID(yfBillDate).SetAsDateTime(date);
    h.FieldByColumnID(yfYwDate).SetAsDateTime(d.FieldByColumnID(ysDate).AsDateTime());
    h.FieldByColumnID(yfOperator).SetAsString(context.GetCurrUser());
    h.FieldByColumnID(yfYear).SetAsInteger(platform::YearOf(date));
    h.FieldByColumnID(yfAccYear).SetAsInteger(platform::YearOf(date));
    h.FieldByColumnID(yfAccPeriod)
        .SetAsInteger(context.GetModuleContext(platform::payables_tables::PayablesServiceID).PeriodOfDate(date));
    h.FieldByColumnID(yfRemark).SetAsString(
        "由" + purchase_jobs::GetBillCaptionByTag(d.FieldByColumnID(ysBillKind).AsInteger()) + "自动生成，单据号为" +
        d.FieldByColumnID(ysBillCode).AsString());
    // Both lookups raise a message when no default subject is set. The bill is still unsaved then,
    // and Create discards it.
    h.FieldByColumnID(yfCreditKM).SetAsInteger(GetYFDefKMID(kYFSubjectCategory));
    h.FieldByColumnID(yfCostKM).SetAsInteger(GetYFJSKMID());
    bill.InsertItem(0, -1, 1);
    // The row just inserted is taken as the last one. It carries the head's date and full amount,
    // so head and detail agree.
    TK8CacheItem& row = bill.BillDataObj().DetailItem(bill.BillDataObj().DetailCount() - 1);
    row.FieldByColumnID(yfdDate).SetAsDateTime(date);
    row.FieldByColumnID(yfdMoney).SetAsCurrency(amount);
    bill.RefreshCtrlColumnSets();
}

namespace {
// The default subject of the category; the message when there is none.
int32_t DefaultSubjectOf(int32_t category, const char* missing) {
    platform::TBaseDataGetGivenDataFilterAtom atom(platform::tbl_Account);
    // The filter narrows the accounts to the category, and the first one flagged as default wins.
    // Rows lacking the flag column are passed over, so a category with subjects but no default
    // also ends in the message.
    atom.SetUserDynamicFilter([category](platform::TBaseDataAtom&, TK8CacheItem& row) {
        return row.FieldByColumnID(kmCategory).AsInteger() == category;
    });
    platform::DoFilterObject(atom, 1);
    for (TK8CacheItem* row : atom.Rows())
        if (row->FindFieldByColumnID(kmDefault).Item() && row->FieldByColumnID(kmDefault).AsBoolean())
            return row->FieldByColumnID(1).AsInteger();
    platform::RaiseMsgToUI(missing);
}
}  // namespace

int32_t TFrmCreateYF::GetYFDefKMID(int32_t category) {
    return DefaultSubjectOf(category, "请先在科目大类中设置应付科目！");
}

int32_t TFrmCreateYF::GetYFJSKMID() {
    return DefaultSubjectOf(kYFJSSubjectCategory, "请先在科目大类中设置采购和应付之间的中间科目！");
}

}  // namespace purchase_client
