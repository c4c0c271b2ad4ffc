/*
 * Holds the behaviour the sales bills share, in three layers of models. The bottom layer locks
 * submitted bills, keeps the head amount equal to the sum of the lines, and sends a copy of the
 * bill to the service, whose answer then replaces it. The middle layer runs a pick from an
 * upstream bill: conditions, query, then a dialog served from rows the model copied out of the
 * answer. The top layer ties lines to upstream lines by a reference number, and reports their
 * quantities when a bill is found, saved or deleted. Each override calls its base version, so the
 * order between the layers matters.
 */
#include "K8JXC_Util_XSBase.h"

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frame_XS_SelCondi.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/money.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace sales_client {

using platform::TK8CacheItem;
namespace sj = platform::sales_jobs;

// ---- helpers ------------------------------------------------------------------------------------

void DefineSalesActions(platform::TActionItemDefiner& d, const TXSActionLayout& layout) {
    using namespace platform;
    d.AddItem(baSave, "保存", 13);
    d.AddItem(baPrint, "打印", 16);
    if (layout.AfterPrint) layout.AfterPrint(d);
    d.AddSeparator();
    d.AddItem(baAdd, "增加", 45);
    if (layout.Liquidate) d.RegLiquidateActionData(1);
    d.AddItem(baModify, "修改", 42);
    d.AddItem(baDelete, "删除", 33);
    d.AddSeparator();
    d.AddSeparator();
    // With OnlyDeleteRow set, the two items that create lines are left out and only the delete
    // item stays in the group.
    if (!layout.OnlyDeleteRow) {
        d.AddItem(baAddRow, "增行", 66);
        d.AddItem(baInsertRow, "插行", 62);
    }
    d.AddItem(baDeleteRow, "删行", 61);
    d.AddSeparator();
    d.AddItem(baFirst, "首张", 57);
    d.AddItem(baPrior, "上张", 56);
    d.AddItem(baNext, "下张", 58);
    d.AddItem(baLast, "末张", 55);
    d.AddItem(baLocate, "定位");
    d.AddItem(baRefresh, "刷新", 37);
    // The hook replaces the separator rather than preceding it, so a hook that wants one before
    // the close item must add it itself, as the quotation does after its history item.
    if (layout.AfterRefresh) layout.AfterRefresh(d);
    else d.AddSeparator();
    d.AddItem(baClose, "关闭", 52);
}

// FieldByColumnID is called on a non-const row, hence the cast; the row is only read here.
int32_t IntOf(const TK8CacheItem& row, int16_t column) {
    return const_cast<TK8CacheItem&>(row).FieldByColumnID(column).AsInteger();
}
double FloatOf(const TK8CacheItem& row, int16_t column) {
    return const_cast<TK8CacheItem&>(row).FieldByColumnID(column).AsFloat();
}
std::string TextOf(const TK8CacheItem& row, int16_t column) {
    return const_cast<TK8CacheItem&>(row).FieldByColumnID(column).AsString();
}
void CopyValue(const TK8CacheItem& from, int16_t fromColumn, TK8CacheItem& to, int16_t toColumn) {
    to.FieldByColumnID(toColumn).SetAsVariant(const_cast<TK8CacheItem&>(from).FieldByColumnID(fromColumn).AsVariant());
}
// Works only where both tables keep identifier, code and name in adjacent columns: from 5 to 9
// copies 5 to 9, 6 to 10 and 7 to 11.
void CopyRef(const TK8CacheItem& from, int16_t fromColumn, TK8CacheItem& to, int16_t toColumn) {
    for (int16_t k = 0; k < 3; ++k) CopyValue(from, int16_t(fromColumn + k), to, int16_t(toColumn + k));
}

platform::TDateTime FirstDayOfLoginMonth(platform::TDateTime loginDate) {
    return platform::EncodeDate(platform::YearOf(platform::Date()), platform::MonthOf(loginDate), 1);
}

// ---- TK8JXCXSBillModel -----------------------------------------------------------------------

bool TK8JXCXSBillModel::DefDefTableRelation(int& relation) const {
    uint32_t master = 0, detail = 0, assist = 0;
    if (!DefDefTable(master, detail, assist)) return false;
    relation = assist ? 2 : 1;
    return true;
}

uint32_t TK8JXCXSBillModel::DetailTableID() const {
    uint32_t master = 0, detail = 0, assist = 0;
    DefDefTable(master, detail, assist);
    return detail;
}

// The order of the tests matters: Head() dereferences the master row, so its presence is checked
// first. Only the value 1 locks the bill; any other flag value leaves it open.
bool TK8JXCXSBillModel::IsSubmitted() const {
    return FlagColumn() != 0 && GetMasterCacheItem() && IntOf(Head(), FlagColumn()) == 1;
}

// The base check goes first, so the lock hint appears only to someone who could otherwise edit the
// bill.
bool TK8JXCXSBillModel::BillCanModify() {
    if (!TK8JXCBillModel::BillCanModify()) return false;
    if (!IsSubmitted()) return true;
    platform::K8MsgHint(modifyLocked_);
    return false;
}

bool TK8JXCXSBillModel::BillCanDelete() {
    if (!TK8JXCBillModel::BillCanDelete()) return false;
    if (!IsSubmitted()) return true;
    platform::K8MsgHint(deleteLocked_);
    return false;
}

// Column 1 of the offered goods row is compared with the goods identifier of every line, the
// current line included. A blank line with identifier 0 therefore hides no goods that has a real
// identifier.
bool TK8JXCXSBillModel::FilterWPIDEvent(TK8CacheItem& goods) {
    const int32_t id = IntOf(goods, 1);
    auto& data = BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i)
        if (IntOf(data.DetailItem(i), kGoodsIDColumn) == id) return false;
    return true;
}

void TK8JXCXSBillModel::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                              platform::TBaseDataVisualAtom& atom, bool& accept) {
    TK8JXCBillModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    if (!FiltersGoods() || table != DetailTableID() || cs.ColumnID() != kGoodsLookupColumn) return;
    // The filter looks at the lines each time it is called instead of at a snapshot, so goods
    // added or removed later are taken into account. It captures this and must not outlive the
    // model.
    atom.SetUserDynamicFilter([this](platform::TBaseDataAtom&, TK8CacheItem& row) { return FilterWPIDEvent(row); },
                              this, "单据中已有的物品不能再选");
}

bool TK8JXCXSBillModel::CanSubmit() const {
    const uint8_t state = GetBillState();
    return !IsSubmitted() && state != platform::bsNew && state != platform::bsEditing;
}

// Both tables must match. The 0 returned for any other pair switches off the column setup in
// InitBillHelper and the summing in SumLinesIntoHead.
int16_t TK8JXCXSBillModel::HeadMoneyColumn() const {
    uint32_t master = 0, detail = 0, assist = 0;
    DefDefTable(master, detail, assist);
    if (master == sj::tbl_XS_DDH && detail == sj::tbl_XS_DDB) return sj::ddhMoney;
    if (master == sj::tbl_XS_CHDH && detail == sj::tbl_XS_CHDB) return sj::chdhMoney;
    return 0;
}

void TK8JXCXSBillModel::InitBillHelper(trade_common_client::TK8JXCWPBillHelper& helper) {
    trade_common_client::TK8JXCBillModel::InitBillHelper(helper);
    if (HeadMoneyColumn() == 0) return;
    helper.QtyColumnID = sj::lnQty;
    helper.PriceColumnID = sj::lnPrice;
    helper.MoneyColumnID = sj::lnMoney;
}

// Each line's amount is converted to Currency before it is added, so the total is built from money
// values and does not collect floating-point error.
void TK8JXCXSBillModel::SumLinesIntoHead() {
    const int16_t column = HeadMoneyColumn();
    if (column == 0 || Reinited() || !GetMasterCacheItem() || !HasDetail()) return;
    platform::Currency sum;
    auto& data = BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) sum += platform::MoneyOf(FloatOf(data.DetailItem(i), sj::lnMoney));
    auto field = Head().FieldByColumnID(column);
    // An unchanged total is not written again, which spares the head a needless change. A null
    // head amount is still written, even when the sum is 0.
    if (!field.IsNull() && platform::MoneyOf(field.AsFloat()) == sum) return;
    // The write goes through the head's control column when there is one, and straight into the
    // row otherwise.
    if (platform::TK8CtrlColumnSet* cs = GetMasterCtrlColumnSets().FindColumnSet(column)) cs->SetValue(platform::Variant(sum.ToDouble()));
    else field.SetAsFloat(sum.ToDouble());
}

// The base handler runs first, so the sum reads the line amounts as that handler left them.
void TK8JXCXSBillModel::FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) {
    trade_common_client::TK8JXCBillModel::FieldValueChangedEvent(sets, field);
    if (sets.TableIndex() == 1 && (field.ColumnID() == sj::lnMoney || field.ColumnID() == sj::lnQty ||
                                   field.ColumnID() == sj::lnPrice))
        SumLinesIntoHead();
}

// Outside editing, a change of the lines leaves the head amount as it was stored.
void TK8JXCXSBillModel::DoItemsChanged() {
    trade_common_client::TK8JXCBillModel::DoItemsChanged();
    if (IsEditing()) SumLinesIntoHead();
}

// Summing comes before the base call so that the base works on the request with the head amount
// already up to date.
void TK8JXCXSBillModel::ExtSavedRequest(platform::IQELRequest& request) {
    SumLinesIntoHead();
    trade_common_client::TK8JXCBillModel::ExtSavedRequest(request);
}

std::unique_ptr<TK8CacheItem> TK8JXCXSBillModel::CloneBill() const {
    return const_cast<TK8JXCXSBillModel*>(this)->BillDataObj().CloneHead();
}

// Ownership of the copy passes to the job. The returned reference is for adjusting that copy, and
// is valid only as long as the job keeps it.
TK8CacheItem& TK8JXCXSBillModel::AddBillTo(platform::TQELJob& job) const {
    return static_cast<TK8CacheItem&>(job.Add(std::unique_ptr<platform::TQELBase>(CloneBill().release())));
}

// Jobs and their items are searched in order and the first row of the head table wins. When no job
// carries such a row, the current bill stays as it is.
void TK8JXCXSBillModel::TakeAnsweredBill(platform::IQELRequest& request) {
    uint32_t master = 0, detail = 0, assist = 0;
    DefDefTable(master, detail, assist);
    for (int j = 0; j < request.JobCount(); ++j) {
        auto& job = request.Jobs(j);
        for (int i = 0; i < job.Count(); ++i)
            if (auto* row = dynamic_cast<TK8CacheItem*>(job.Items(i)); row && row->GetTableID() == master) {
                AssignBillData(*row);
                return;
            }
    }
}

// On a declined question fill is not called and nothing is sent. An exception from Execute reaches
// the caller, and the current bill is then not replaced.
bool TK8JXCXSBillModel::SubmitWith(const std::function<void(platform::IQELRequest&)>& fill) {
    if (!platform::K8MsgAsk("单据提交后将不能删除和修改，请确认是否要提交！")) return false;
    platform::IQELRequest request = NewRequest();
    fill(request);
    request.Execute();
    TakeAnsweredBill(request);
    return true;
}

void TK8JXCXSBillModel::ClearLines() {
    ResetDetailData();
    RefreshCtrlColumnSets();
}

// This only asks; removing the old lines is left to the caller, for instance through ClearLines.
bool TK8JXCXSBillModel::ConfirmReplaceLines() {
    auto& data = BillDataObj();
    return data.DetailCount() == 0 || data.DetailItem(0).GetValuesZero() ||
           platform::K8MsgAsk("请确认是否清空表体数据后添加引用数据？");
}

// The current index is forced into the range from 0 to the line count: with 3 lines, -1 becomes 0
// and 7 becomes 3, which appends. With n of 0 or less nothing is inserted, but the position is
// still returned.
int TK8JXCXSBillModel::InsertLinesAtCurrent(int n) {
    int at = GetDetailCtrlColumnSets().CurrentIndex();
    if (at < 0) at = 0;
    if (at > BillDataObj().DetailCount()) at = BillDataObj().DetailCount();
    if (n > 0) InsertItem(0, at, n);
    return at;
}

void TK8JXCXSBillModel::FillUnitOfPickedGoods(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                              platform::TBaseDataVisualAtom& atom, int16_t unitColumn) {
    if (table != DetailTableID() || cs.ColumnID() != kGoodsLookupColumn) return;
    if (TK8CacheItem* line = GetDetailCtrlColumnSets().CurrentItem()) {
        // The goods picked by its code: the line takes its identifier, code
        // and name, whichever way the pick came.
        if (atom.ResultCode == platform::brConfirmed && atom.CacheItem()) {
            TK8CacheItem& goods = *atom.CacheItem();
            line->FieldByColumnID(kGoodsIDColumn).SetAsInteger(IntOf(goods, platform::bcRwID));
            line->FieldByColumnID(kGoodsLookupColumn).SetAsString(TextOf(goods, platform::bcCode));
            line->FieldByColumnID(platform::sales_jobs::lnWPName).SetAsString(TextOf(goods, platform::bcName));
        }
        // The query uses the identifier now in the line, so it has to follow the block that stores
        // the picked goods. The left join still returns a record when the unit row is missing; an
        // inner join would return none, and the line would keep the unit of its former goods.
        auto rs = GetK8Context().OpenRecordSet(
            "select w.JLDWID, d.StdCode, d.StdName from JC_WP w left join JC_JLDW d on d.RwID = w.JLDWID "
            "where w.RwID = ?",
            {platform::Variant(IntOf(*line, kGoodsIDColumn))});
        if (rs && rs->RecordCount() > 0) {
            line->FieldByColumnID(unitColumn).SetAsInteger(rs->Fields(0).AsInteger());
            line->FieldByColumnID(int16_t(unitColumn + 1)).SetAsString(rs->Fields(1).AsString());
            line->FieldByColumnID(int16_t(unitColumn + 2)).SetAsString(rs->Fields(2).AsString());
        }
    }
    // The fields above were written directly into the row, so the column sets are refreshed
    // afterwards.
    RefreshCtrlColumnSets(DetailTableID());
}

void TK8JXCXSBillModel::CalcByRate(int16_t rateColumn, int16_t baseColumn, int16_t calcColumn) {
    // An identifier of 0 or less means no rate is chosen, and the lines keep their values.
    if (IntOf(Head(), rateColumn) <= 0) return;
    const double x = platform::StrToFloat(TextOf(Head(), int16_t(rateColumn + 1)));
    auto& data = BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) {
        auto& line = data.DetailItem(i);
        // With rate text 2.5 and a base of 400 the line gets 2.5 x 400 / 10 = 100.
        line.FieldByColumnID(calcColumn).SetAsFloat(x * FloatOf(line, baseColumn) / 10);
    }
    RefreshDataObj();
}

// ---- TK8JXCXSPickModel ------------------------------------------------------------------------

void TK8JXCXSPickModel::InitModel() {
    TK8JXCXSBillModel::InitModel();
    // GetMainData dereferences this atom without a test, so a model that answers false here must
    // not call it.
    if (UsesCondiAtom()) {
        atom_ = std::make_unique<TJXCXSBillSelCondiAtom>();
        atom_->BillFlag = InitialBillFlag();
    }
    GetK8Context().TableLabelOfID(SelectionTableID(), true);
}

void TK8JXCXSPickModel::FinalModel() {
    atom_.reset();
    offered_.Clear();
    lines_.Clear();
    TK8JXCXSBillModel::FinalModel();
}

void TK8JXCXSPickModel::RefUpdate(platform::TQELUIActionInfo& info) const {
    info.Enabled = GetBillState() == platform::bsNew;
}

// The collection receives new rows built on the selection table's own label, so whatever happens
// to them there leaves the offered rows intact.
void TK8JXCXSPickModel::FetchDataCollection(platform::TQELCollection& collection) {
    const auto* label = GetK8Context().TableLabelOfID(SelectionTableID(), true);
    for (int i = 0; i < offered_.Count(); ++i) {
        auto row = label->CreateEmptyCacheItem();
        row->Assign(*offered_.Items(i));
        collection.Add(std::unique_ptr<platform::TQELBase>(row.release()));
    }
}

// The job belongs to a request that ends with the query, while the offered rows are needed after
// it, so they are deep copies including their sub-rows. Items that are not cache rows are skipped.
void TK8JXCXSPickModel::ReplaceOffered(const platform::TQELJob& job) {
    offered_.Clear();
    for (int i = 0; i < job.Count(); ++i)
        if (auto* row = dynamic_cast<const TK8CacheItem*>(job.Items(i))) {
            auto copy = row->NewInstance();
            static_cast<platform::TQELCollection&>(*copy).AssignSelfAndSub(*row);
            offered_.Add(std::move(copy));
        }
}

void TK8JXCXSPickModel::KeepLines(const platform::TQELJob& job, std::initializer_list<int16_t> needed) {
    std::vector<TK8CacheItem*> rows;
    for (int i = 0; i < job.Count(); ++i)
        if (auto* row = dynamic_cast<TK8CacheItem*>(const_cast<platform::TQELJob&>(job).Items(i))) rows.push_back(row);
    // Checked before the old lines are cleared: a missing column raises here and the lines fetched
    // earlier survive.
    CheckColumns(rows, needed);
    lines_.Clear();
    for (auto* row : rows) {
        auto copy = row->NewInstance();
        static_cast<platform::TQELCollection&>(*copy).AssignSelfAndSub(*row);
        lines_.Add(std::move(copy));
    }
}

void TK8JXCXSPickModel::CheckColumns(const std::vector<TK8CacheItem*>& rows, std::initializer_list<int16_t> needed) {
    for (auto* row : rows)
        for (int16_t column : needed)
            if (!row->FindFieldByColumnID(column).Item())
                platform::RaiseMsgToUI(platform::Format("销售服务返回的数据缺少字段 %d（%s），未能引用。",
                                                        {int(column), row->TableLabel().Caption()}));
}

// The pointers are borrowed from the list; the caller must not delete them or use them after the
// rows' owner has gone.
std::vector<TK8CacheItem*> TK8JXCXSPickModel::Rows(const trade_common_client::TQELList& list) {
    std::vector<TK8CacheItem*> rows;
    for (auto* item : list)
        if (auto* row = dynamic_cast<TK8CacheItem*>(item)) rows.push_back(row);
    return rows;
}

int TK8JXCXSPickModel::ShowSelection() {
    return platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID);
}

// The job is created before the condition frame opens, but nothing is sent until the frame returns
// 1. On any other result the request is simply dropped and the offered rows stay unchanged.
void TK8JXCXSPickModel::GetMainData() {
    platform::IQELRequest request = NewRequest();
    auto& job = AddQueryJob(request);
    auto& a = *atom_;
    const platform::TDateTime login = GetK8Context().GetCurrLoginDate();
    // A date of practically zero counts as not set. The defaults go into the atom, which lives as
    // long as the model, so dates already set are kept for the next pick.
    if (a.DateFrom <= 0.0001) a.DateFrom = FirstDayOfLoginMonth(login);
    if (a.DateTo <= 0.0001) a.DateTo = login;
    if (platform::GetFrameMgr().ShowModalFrame(this, TFrmSelCondi::K8ClassID, &a) != 1) return;
    // The condition row is optional and is read by the column numbers of the order head; without
    // it the four identifiers are not set here.
    if (a.CondiRow) {
        job.Data.KHID = IntOf(*a.CondiRow, sj::ddhKH);
        job.Data.BMID = IntOf(*a.CondiRow, sj::ddhBM);
        job.Data.StoreID = IntOf(*a.CondiRow, sj::ddhStore);
        job.Data.YWYID = IntOf(*a.CondiRow, sj::ddhYWY);
    }
    job.Data.DateFrom = a.DateFrom;
    job.Data.DateTo = a.DateTo;
    if (SendsRefCode()) job.Data.RefCode = a.RefCode;
    request.Execute();
    // Must come before the dialog, because FetchDataCollection serves its rows from offered_.
    ReplaceOffered(job);
    ShowSelection();
}

// ---- TK8JXCXSRefModel -------------------------------------------------------------------------

void TK8JXCXSRefModel::LoadRefQuantities() {
    // Answers are matched to lines by position, not by identifier. Lines with references 11, 0 and
    // 12 send two entries, and the second answer belongs to the third line. Both loops must
    // therefore skip the same lines, and the lines must not change in between.
    auto& data = BillDataObj();
    platform::IQELRequest request = NewRequest();
    auto& job = AddRefJob(request, rkLoad);
    for (int i = 0; i < data.DetailCount(); ++i)
        if (const int32_t ref = IntOf(data.DetailItem(i), sj::lnRef); ref > 0) job.AddRefinfo(ref, 0, 0);
    // A bill without references costs no call to the service.
    if (job.Data.RefInfos.empty()) return;
    request.Execute();
    size_t next = 0;
    for (int i = 0; i < data.DetailCount() && next < job.Data.RefInfos.size(); ++i) {
        auto& line = data.DetailItem(i);
        if (IntOf(line, sj::lnRef) <= 0) continue;
        line.FieldByColumnID(sj::lnRefQty).SetAsFloat(job.Data.RefInfos[next++].OldQty);
    }
}

void TK8JXCXSRefModel::AfterFind(int32_t rowID) {
    TK8JXCXSPickModel::AfterFind(rowID);
    LoadRefQuantities();
}

// The reference job joins the request that saves the bill, so both go out in one call.
void TK8JXCXSRefModel::ExtSavedRequest(platform::IQELRequest& request) {
    TK8JXCXSPickModel::ExtSavedRequest(request);
    auto& job = AddRefJob(request, rkSave);
    const uint8_t state = GetBillState();
    job.Data.BillState = state;
    // Quantities as they were before editing, keyed by column 1 of the line, which identifies it
    // across the edit.
    std::map<int32_t, double> loaded;
    if (const TK8CacheItem* original = BillDataObj().OriginalHead())
        for (int i = 0; i < original->Count(); ++i)
            if (auto* line = dynamic_cast<const TK8CacheItem*>(original->Items(i)))
                loaded[IntOf(*line, 1)] = FloatOf(*line, sj::lnQty);
    auto& data = BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) {
        const auto& line = data.DetailItem(i);
        const int32_t ref = IntOf(line, sj::lnRef);
        if (ref <= 0) continue;
        double before = 0;
        // Lines without a positive identifier may share one key in the map, so they are not looked
        // up and count as 0 before. A stored line changed from 10 to 15 sends 10 and 15; a line
        // added with 4 sends 0 and 4. In a new bill every line starts from 0.
        if (state != platform::bsNew)
            if (auto it = loaded.find(IntOf(line, 1)); it != loaded.end() && IntOf(line, 1) > 0) before = it->second;
        job.AddRefinfo(ref, before, FloatOf(line, sj::lnQty));
    }
}

// The release is a request of its own, run before the deletion goes on. If it raises a standard
// exception the answer is false, the same as a refusal by the base check.
bool TK8JXCXSRefModel::BeforeDelete() {
    if (!TK8JXCXSPickModel::BeforeDelete()) return false;
    try {
        platform::IQELRequest request = NewRequest();
        auto& job = AddRefJob(request, rkDelete);
        auto& data = BillDataObj();
        for (int i = 0; i < data.DetailCount(); ++i)
            if (const int32_t ref = IntOf(data.DetailItem(i), sj::lnRef); ref > 0)
                job.AddRefinfo(ref, 0, FloatOf(data.DetailItem(i), sj::lnQty));
        request.Execute();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace sales_client
