/*
 * Fills, recalculates and submits two sales bills, one drawing its lines from orders or a store's
 * goods, the other from a delivery. Action handlers take a mode: 1 refreshes the enabled state, 2
 * carries the action out. A selection arrives in FeedBackSelectedList, which fetches the source
 * lines before it clears the bill's own, and each new line keeps the identifier of the line it
 * came from. On submit, BuildXS2YSRecord derives the receivables record from the bill, and both
 * travel in one request.
 */
#include "K8JXC_Util_XSCHD.h"

#include "platform/core/money.h"
#include "platform/billdesign/billview.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"

namespace sales_client {

K8_REGISTER_BILLMODELS(TK8JXC_XSCHD, TK8JXC_XSTHD);

using platform::TK8CacheItem;
using namespace platform::sales_jobs;

// The result owns one row per bill line taken, and its head amount is the sum of exactly those
// rows. A delivery with amounts 100, -20 and 30 gives two rows and a head amount of 130; a return
// with 100 and 50.5 gives rows of -100 and -50.5 and a head amount of -150.5. If all amounts are
// negative, a delivery yields nullptr, while a return still yields a head without rows.
std::unique_ptr<TK8CacheItem> BuildXS2YSRecord(const TK8CacheItem& bill, const TXS2YSHeadColumns& c, bool isReturn) {
    std::unique_ptr<TK8CacheItem> head;
    // The sum is kept in Currency and turned into a double once, after the last line.
    platform::Currency amount;
    bool anyLine = false;
    for (int i = 0; i < bill.Count(); ++i) {
        const auto* line = dynamic_cast<const TK8CacheItem*>(bill.Items(i));
        if (!line) continue;
        // The head is created before the amount of the line is tested, so a negative first line
        // creates it too. That is why the end of the function needs anyLine as well as head.
        if (!head) {
            auto row = platform::TableLabelByID(tbl_XS_XS2YSH).CreateEmptyCacheItem();
            head.reset(row.release());
            CopyValue(bill, c.KH, *head, ysKH);
            // A reference takes three neighbouring columns: identifier, then code at +1, then name
            // at +2. The customer is copied with all three, the other references with identifier
            // and name only.
            CopyValue(bill, int16_t(c.KH + 1), *head, ysKHCode);
            CopyValue(bill, int16_t(c.KH + 2), *head, ysKHName);
            CopyValue(bill, c.YWY, *head, ysYWY);
            CopyValue(bill, int16_t(c.YWY + 2), *head, ysYWYName);
            CopyValue(bill, c.BM, *head, ysBM);
            CopyValue(bill, int16_t(c.BM + 2), *head, ysBMName);
            CopyValue(bill, c.Store, *head, ysStore);
            CopyValue(bill, int16_t(c.Store + 2), *head, ysStoreName);
            CopyValue(bill, 15, *head, 15);
            CopyValue(bill, 6, *head, ysRefCode);
            // Column number 0 stands for a bill without such a column, so it must not reach
            // CopyValue here.
            if (c.HTCode) CopyValue(bill, c.HTCode, *head, ysHTCode);
            if (c.DDCode) CopyValue(bill, c.DDCode, *head, ysDDCode);
            head->FieldByColumnID(ysKind).SetAsInteger(isReturn ? 2 : 1);
        }
        const double money = FloatOf(*line, c.Money);
        // Zero passes, so a line of amount 0 is still sent and counts for anyLine. The test sees
        // the amount before it is negated, which means a return drops its negative lines as well.
        if (money < 0) continue;
        anyLine = true;
        auto row = platform::TableLabelByID(tbl_XS_XS2YSB).CreateEmptyCacheItem();
        row->FieldByColumnID(ysbWP).SetAsInteger(IntOf(*line, lnWP));
        // Quantity and price keep the sign they have on the bill, also for a return; only the
        // money is negated.
        CopyValue(*line, c.Qty, *row, ysbQty);
        CopyValue(*line, c.Price, *row, ysbPrice);
        row->FieldByColumnID(ysbMoney).SetAsFloat(isReturn ? -money : money);
        row->FieldByColumnID(ysbLineKey).SetAsInteger(IntOf(*line, 1));
        // Customer, department, salesman and date live on the bill's head, and are repeated on
        // each row of the record.
        CopyValue(bill, c.KH, *row, ysbKH);
        CopyValue(bill, c.BM, *row, ysbBM);
        CopyValue(bill, c.YWY, *row, ysbYWY);
        CopyValue(bill, 15, *row, ysbDate);
        amount += platform::MoneyOf(isReturn ? -money : money);
        // The head takes ownership here. The local pointer is empty after the release, so every
        // field has to be set before this statement.
        head->Add(std::unique_ptr<platform::TQELBase>(row.release()));
    }
    if (head) head->FieldByColumnID(ysMoney).SetAsFloat(amount.ToDouble());
    if (!isReturn && !anyLine) return nullptr;
    return head;
}

// ---- the delivery -------------------------------------------------------------------------------

bool TK8JXC_XSCHD::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_XS_CHDH;
    detail = tbl_XS_CHDB;
    assist = 0;
    return true;
}

// Only declares the entries; their handlers are tied to the same xsa identifiers in
// DefineObjFilter. An entry added here needs a Bind there.
void TK8JXC_XSCHD::DefineActionData(platform::TActionItemDefiner& definer) {
    DefineSalesActions(definer, {[](auto& d) { d.AddItem(xsaSubmit, "提交", 35); },
                                 [](auto& d) {
                                     d.AddSeparator();
                                     d.AddItem(xsaRef, "引用", 38);
                                     d.AddItem(xsaCalc, "计算", 40);
                                     d.AddSeparator();
                                 }});
}

void TK8JXC_XSCHD::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCXSRefModel::DefineObjFilter(definer);
    Bind(xsaSubmit, &TK8JXC_XSCHD::ActionSubmit);
    Bind(xsaRef, &TK8JXC_XSCHD::ActionRef);
    Bind(xsaCalc, &TK8JXC_XSCHD::ActionCalc);
    Bind(xsaLoadGoods, &TK8JXC_XSCHD::ActionLoadGoods);
}

void TK8JXC_XSCHD::CreateNotify(platform::TQELBase* sender, int param) {
    TK8JXCXSRefModel::CreateNotify(sender, param);
    // For any other sender the cast gives null and processMode_ keeps its last value, from which
    // the visibility below is then set again.
    if (auto* atom = dynamic_cast<platform::TBillReferenceFilterAtom*>(sender)) processMode_ = atom->Data.Value;
    // "提交" belongs to the bills opened for processing only.
    if (auto* submit = FindAction(xsaSubmit)) submit->Visible = processMode_ == 1;
}

void TK8JXC_XSCHD::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                        platform::TBaseDataVisualAtom& atom) {
    TK8JXCXSRefModel::CCSAfterQueryRefData(table, cs, atom);
    // Comes after the base class has handled the answer; lnDW names the unit column of the
    // delivery lines.
    FillUnitOfPickedGoods(table, cs, atom, lnDW);
}

trade_common_client::TBillSelectionGridHeadArr TK8JXC_XSCHD::GetGridHeadArr() {
    return {{"订单日期", 15}, {"单据编号", 6}, {"订单编号", ddhDDCode}, {"客户", ddhKH + 1}};
}

TXSBillJob& TK8JXC_XSCHD::AddQueryJob(platform::IQELRequest& request) {
    return request.Add<Tk8JXC_XS_CHDJob>(jm_CHD_Query);
}

TXSBillJob& TK8JXC_XSCHD::AddRefJob(platform::IQELRequest& request, TRefKind kind) {
    // Whatever is neither load nor save is sent as a delete, so a further TRefKind value needs its
    // own branch here.
    const TXSCHDJobMethod method = kind == rkLoad ? jm_CHD_RefLoad : kind == rkSave ? jm_CHD_RefSave : jm_CHD_RefDelete;
    return request.AddFor<Tk8JXC_XS_CHDJob>(method, SalesServiceID);
}

// Replaces the bill's lines with those of all picked orders, in two passes: fetch everything into
// orderLines, then clear and write. Declining the question changes nothing. Confirming with an
// empty pick clears the lines but leaves the head fields as they are.
void TK8JXC_XSCHD::FeedBackSelectedList(trade_common_client::TQELList& list) {
    const auto picked = Rows(list);
    if (!ConfirmReplaceLines()) return;
    CheckColumns(picked, {1, ddhKH, ddhYWY, ddhBM, ddhStore, ddhDDCode, ddhHTCode});
    // Every order's lines first, so that a bad answer leaves the bill as it was.
    std::vector<std::unique_ptr<platform::TQELCollection>> orderLines;
    for (auto* order : picked) {
        FetchLines<Tk8JXC_XS_CHDJob>(jm_CHD_Lines, IntOf(*order, 1),
                                     {1, lnWP, lnWPCode, lnWPName, lnWPModel, lnDW, lnQty, lnPrice, lnMoney});
        // All fetches share the one FetchedLines collection, so its rows are moved out before the
        // next order is fetched. Each Extract(0) shortens it by one, which ends the loop.
        auto keep = std::make_unique<platform::TQELCollection>();
        while (FetchedLines().Count() > 0) keep->Add(FetchedLines().Extract(0));
        orderLines.push_back(std::move(keep));
    }
    ClearLines();
    if (!picked.empty()) {
        // The bill has a single head but may draw on several orders, so the references, codes and
        // order identifier come from the first one picked. Later orders contribute lines only.
        const TK8CacheItem& first = *picked[0];
        TK8CacheItem& head = Head();
        CopyRef(first, ddhKH, head, chdhKH);
        CopyRef(first, ddhYWY, head, chdhYWY);
        CopyRef(first, ddhBM, head, chdhBM);
        CopyRef(first, ddhStore, head, chdhStore);
        CopyValue(first, ddhHTCode, head, chdhHTCode);
        CopyValue(first, ddhDDCode, head, chdhDDCode);
        head.FieldByColumnID(chdhDDID).SetAsInteger(IntOf(first, 1));
    }
    auto& data = BillDataObj();
    int total = 0;
    // One insertion makes room for all orders, and the position then runs on across them. With
    // orders of 2 and 3 lines the total is 5; if the insertion starts at row 0, the first order
    // fills rows 0 and 1 and the second rows 2 to 4.
    for (auto& lines : orderLines) total += lines->Count();
    int at = InsertLinesAtCurrent(total);
    for (auto& lines : orderLines) {
        for (int i = 0; i < lines->Count(); ++i) {
            const auto& from = static_cast<const TK8CacheItem&>(*lines->Items(i));
            TK8CacheItem& line = data.DetailItem(at++);
            // Order lines and delivery lines use the same numbers for these columns, so one list
            // serves as source and target.
            for (int16_t c : {lnWP, lnWPCode, lnWPName, lnWPModel, lnDW, lnDWCode, lnDWName, lnQty, lnPrice, lnMoney})
                CopyValue(from, c, line, c);
            // Column 1 of a fetched row is its identifier; stored in lnRef, it ties the delivery
            // line to its order line.
            line.FieldByColumnID(lnRef).SetAsInteger(IntOf(from, 1));
        }
        // Copying into the bill must be finished by now, because the move below empties the
        // order's own collection.
        FetchedLines().Clear();
        while (lines->Count() > 0) FetchedLines().Add(lines->Extract(0));
    }
    // Left out for an empty pick; otherwise it has to follow the head and line copies above.
    if (!picked.empty()) AfterFind(LoadedRowID());
    RefreshDataObj();
}

// Both modes test processMode_, so the action has no effect outside processing even when it is
// reached by another way than its hidden entry.
void TK8JXC_XSCHD::ActionSubmit(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) info.Enabled = processMode_ == 1 && CanSubmit();
    if (mode != 2 || processMode_ != 1) return;
    SubmitWith([this](platform::IQELRequest& r) {
        auto& job = r.Add<Tk8JXC_XS_CHDJob>(jm_CHD_Submit);
        job.Data.UserName = GetK8Context().GetCurrUser();
        // The bill goes into its job first, since the receivables record is built from the object
        // returned here.
        const TK8CacheItem& bill = AddBillTo(job);
        auto& ys = r.Add<Tk8JXC_XS_XS2ysJob>(jm_XS2YS_Save);
        const TXS2YSHeadColumns columns{chdhKH, chdhYWY, chdhBM, chdhStore, chdhHTCode, chdhDDCode,
                                        lnQty,  lnPrice, lnMoney};
        // When no line qualifies, the receivables job stays in the request without a record.
        if (auto head = BuildXS2YSRecord(bill, columns, false))
            ys.Add(std::unique_ptr<platform::TQELBase>(head.release()));
    });
}

void TK8JXC_XSCHD::ActionRef(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) RefUpdate(info);
    if (mode == 2) GetMainData();
}

void TK8JXC_XSCHD::ActionCalc(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) CalcUpdate(info);
    if (mode == 2) CalcByRate(chdhRate, lnBase, lnCalc);
}

// Replaces the lines with the goods of the store in the head. The answer is fetched and its
// columns checked before the old lines are cleared. Unit, price and money are not among the copied
// columns.
void TK8JXC_XSCHD::ActionLoadGoods(platform::TQELUIActionInfo& info, int mode) {
    const int32_t store = IntOf(Head(), chdhStore);
    if (mode == 1) info.Enabled = GetBillState() == platform::bsNew && store > 0;
    // The store is tested again because this branch does not rely on the enabled state set in mode
    // 1.
    if (mode != 2 || store <= 0) return;
    platform::IQELRequest request = NewRequest();
    auto& job = request.Add<Tk8JXC_XS_CHDJob>(jm_CHD_Goods);
    job.Data.StoreID = store;
    request.Execute();
    std::vector<TK8CacheItem*> rows;
    for (int i = 0; i < job.Count(); ++i)
        if (auto* row = dynamic_cast<TK8CacheItem*>(job.Items(i))) rows.push_back(row);
    CheckColumns(rows, {lnWP, lnWPCode, lnWPName, lnWPModel, lnQty});
    ClearLines();
    // The rows go in at position 0 after the clearing, so answer row i belongs to detail row i in
    // the loop below.
    if (!rows.empty()) InsertItem(0, 0, int(rows.size()));
    auto& data = BillDataObj();
    for (size_t i = 0; i < rows.size(); ++i)
        for (int16_t c : {lnWP, lnWPCode, lnWPName, lnWPModel, lnQty}) CopyValue(*rows[i], c, data.DetailItem(int(i)), c);
    RefreshDataObj();
}

// ---- the return ---------------------------------------------------------------------------------

bool TK8JXC_XSTHD::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_XS_THDH;
    detail = tbl_XS_THDB;
    assist = 0;
    return true;
}

void TK8JXC_XSTHD::DefineActionData(platform::TActionItemDefiner& definer) {
    TXSActionLayout layout;
    layout.AfterPrint = [](auto& d) { d.AddItem(xsaSubmit, "提交", 35); };
    layout.AfterRefresh = [](auto& d) {
        d.AddSeparator();
        d.AddItem(xsaRef, "引用", 38);
        d.AddSeparator();
    };
    layout.OnlyDeleteRow = true;
    DefineSalesActions(definer, layout);
}

// Builds on the pick model rather than the reference model of the delivery, so there is no
// AddRefJob here. The returned quantities are reported in ActionSubmit instead.
void TK8JXC_XSTHD::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCXSPickModel::DefineObjFilter(definer);
    Bind(xsaSubmit, &TK8JXC_XSTHD::ActionSubmit);
    Bind(xsaRef, &TK8JXC_XSTHD::ActionRef);
}

trade_common_client::TBillSelectionGridHeadArr TK8JXC_XSTHD::GetGridHeadArr() {
    return {{"提货日期", 15}, {"提货单编号", 6}, {"客户", chdhKH + 2}};
}

TXSBillJob& TK8JXC_XSTHD::AddQueryJob(platform::IQELRequest& request) {
    return request.Add<Tk8JXC_XS_THDJob>(jm_THD_Query);
}

// Uses the first picked row only, in keeping with GetCanMutilSelect. The delivery's lines are
// fetched before the bill is cleared, and an empty pick skips both the fetch and the copying.
void TK8JXC_XSTHD::FeedBackSelectedList(trade_common_client::TQELList& list) {
    const auto picked = Rows(list);
    if (!ConfirmReplaceLines()) return;
    if (!picked.empty()) {
        CheckColumns(picked, {1, chdhKH, chdhYWY, chdhBM, chdhStore});
        FetchLines<Tk8JXC_XS_THDJob>(jm_THD_Lines, IntOf(*picked[0], 1),
                                     {1, lnWP, lnWPCode, lnWPName, lnWPModel, lnDW, lnQty, lnPrice, lnMoney});
    }
    ClearLines();
    if (!picked.empty()) {
        const TK8CacheItem& delivery = *picked[0];
        TK8CacheItem& head = Head();
        CopyRef(delivery, chdhKH, head, thdhKH);
        CopyRef(delivery, chdhYWY, head, thdhYWY);
        CopyRef(delivery, chdhBM, head, thdhBM);
        CopyRef(delivery, chdhStore, head, thdhStore);
        // Keeps the identifier of the delivery on the head, while thdbRef below does the same for
        // each line.
        head.FieldByColumnID(thdhCHDID).SetAsInteger(IntOf(delivery, 1));
        auto& lines = FetchedLines();
        auto& data = BillDataObj();
        const int at = InsertLinesAtCurrent(lines.Count());
        for (int i = 0; i < lines.Count(); ++i) {
            const auto& from = static_cast<const TK8CacheItem&>(*lines.Items(i));
            TK8CacheItem& line = data.DetailItem(at + i);
            for (int16_t c : {lnWP, lnWPCode, lnWPName, lnWPModel, lnDW, lnDWCode, lnDWName}) CopyValue(from, c, line, c);
            // The delivered quantity fills two columns that start out equal. Submitting reads
            // thdbQty2, both for the returned quantities and for the receivables record, so that
            // column decides what is booked.
            CopyValue(from, lnQty, line, thdbQty);
            CopyValue(from, lnQty, line, thdbQty2);
            CopyValue(from, lnPrice, line, thdbPrice);
            CopyValue(from, lnMoney, line, thdbMoney);
            line.FieldByColumnID(thdbRef).SetAsInteger(IntOf(from, 1));
        }
    }
    RefreshDataObj();
}

void TK8JXC_XSTHD::ActionSubmit(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) info.Enabled = CanSubmit();
    if (mode != 2) return;
    // One request carries three jobs: the returned quantity per delivery line, the bill itself,
    // and its receivables record.
    SubmitWith([this](platform::IQELRequest& r) {
        auto& returned = r.Add<Tk8JXC_XS_THDJob>(jm_THD_Returned);
        auto& data = BillDataObj();
        // Detail rows that report zero values are skipped. A row with thdbRef 812 and thdbQty2 3
        // adds the entry (812, 0, 3).
        for (int i = 0; i < data.DetailCount(); ++i)
            if (const auto& line = data.DetailItem(i); !line.GetValuesZero())
                returned.AddRefinfo(IntOf(line, thdbRef), 0, FloatOf(line, thdbQty2));
        auto& job = r.Add<Tk8JXC_XS_THDJob>(jm_THD_Submit);
        job.Data.UserName = GetK8Context().GetCurrUser();
        const TK8CacheItem& bill = AddBillTo(job);
        auto& ys = r.Add<Tk8JXC_XS_XS2ysJob>(jm_XS2YS_Save);
        // The two zeros say that a return has no contract code and no order code to pass on.
        const TXS2YSHeadColumns columns{thdhKH, thdhYWY, thdhBM, thdhStore, 0, 0, thdbQty2, thdbPrice, thdbMoney};
        if (auto head = BuildXS2YSRecord(bill, columns, true)) ys.Add(std::unique_ptr<platform::TQELBase>(head.release()));
    });
}

void TK8JXC_XSTHD::ActionRef(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) RefUpdate(info);
    if (mode == 2) GetMainData();
}

}  // namespace sales_client
