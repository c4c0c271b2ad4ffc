/*
 * Answers a selection dialog's layout questions and checks the chosen rows, for contract terms and
 * for payment request lines; smaller objects just carry parameters. The base class gives neutral
 * answers and the two variants override those that differ. SelectDataIsOK applies the single-row
 * rule, then the variant's one-owner rule, and ReleaseAll hands the rows over. Each DefineRecord
 * passes the object's own values on after the inherited part.
 */
#include "K8_Util_XMZJ_Filter.h"

#include <algorithm>

#include "platform/data/tablelabel.h"

namespace projfund_jobs {

namespace {

constexpr TXMZJColumnSet kPactRollShown{33, 34, 37, 40, 43, 44, 45, 46, 50, 51};
constexpr TXMZJColumnSet kPactRollAddedUp{44, 45, 46};
// Shares no column with the summed set, so the order of the tests in CheckColumnGathered does not
// matter. Column 43 is shown but in neither set, so the sum row leaves it out.
constexpr TXMZJColumnSet kPactRollTakingValue{32, 33, 34, 37, 40, 48, 50, 51};
constexpr TXMZJColumnSet kProjReqShown{6, 15, 35, 38, 41, 44, 47};

}  // namespace

// ---- TXMZJFilter -------------------------------------------------------------------

void TXMZJFilter::Assign(const platform::TQELBase& source) {
    // The cast also matches derived filters, so the source's TableID and flags replace those set
    // by this object's constructor. The early return skips the inherited assignment.
    if (const auto* other = dynamic_cast<const TXMZJFilter*>(&source)) {
        Data = other->Data;
        return;
    }
    TQELCollection::Assign(source);
}

void TXMZJFilter::DefineRecord(platform::IQELFilter& filter) {
    TQELCollection::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

bool TXMZJFilter::ValidateItem(const platform::TQELBase& item) const {
    return IsRowOfTable(item, uint32_t(Data.TableID));
}

bool TXMZJFilter::CheckColumnVisibled(const platform::TQELDBColumnLabel&) const { return true; }

bool TXMZJFilter::CheckColumnGathered(const platform::TQELDBColumnLabel&, bool&) const { return false; }

bool TXMZJFilter::SelectDataIsOK(std::string& message) {
    if (Data.SingleSelect && Count() > 1) {
        message = "只能选择一条数据，请重新选择!";
        return false;
    }
    return true;
}

int16_t TXMZJFilter::DefineFixCol() const { return 0; }

void TXMZJFilter::DefineGroupedCol(TXMZJColumnIDs&) const {}

// Taking the last row each time keeps the other indexes valid; rows 0, 1, 2 come out as 2, 1, 0
// and are then reversed. The filter ends up empty.
std::vector<std::unique_ptr<platform::TQELBase>> TXMZJFilter::ReleaseAll() {
    std::vector<std::unique_ptr<platform::TQELBase>> rows;
    rows.reserve(size_t(Count()));
    while (Count() > 0) rows.push_back(Extract(Count() - 1));
    std::reverse(rows.begin(), rows.end());
    return rows;
}

// Counts changes of value from row to row, not distinct values. Owners 5, 5, 5 make one change
// from the initial 0 and pass; 5, 5, 7 make a second at the 7 and fail. An empty choice passes.
bool TXMZJFilter::CheckOneOwner(int16_t column, const char* failure, std::string& message) const {
    int32_t owner = 0;
    int changes = 0;
    for (int i = 0; i < Count(); ++i) {
        platform::TK8CacheItem& row = GetItems(i);
        const int at = row.IndexOfColumnID(column);
        // A missing column or a null counts as owner 0.
        const int32_t value = at < 0 || row.IsNull(at) ? 0 : row.GetValue(at).AsInteger();
        if (value == owner) continue;
        owner = value;
        if (++changes > 1) {
            message = failure;
            return false;
        }
    }
    return true;
}

// ---- TXMZJPactRollFilter -----------------------------------------------------------

TXMZJPactRollFilter::TXMZJPactRollFilter() {
    Data.TableID = int32_t(tbl_PactRoll);
    Data.SingleSelect = false;
    Data.StartFolded = true;
}

bool TXMZJPactRollFilter::CheckColumnVisibled(const platform::TQELDBColumnLabel& column) const {
    return kPactRollShown.Has(column.ColumnID());
}

bool TXMZJPactRollFilter::CheckColumnGathered(const platform::TQELDBColumnLabel& column, bool& addUp) const {
    if (kPactRollAddedUp.Has(column.ColumnID())) {
        addUp = true;
        return true;
    }
    if (kPactRollTakingValue.Has(column.ColumnID())) {
        addUp = false;
        return true;
    }
    return false;
}

bool TXMZJPactRollFilter::SelectDataIsOK(std::string& message) {
    // The base rule runs first; if it fails, the owner check is skipped and message keeps the
    // single-row reason.
    return TXMZJFilter::SelectDataIsOK(message) &&
           CheckOneOwner(XMZJPactRollContractColumn, "只能选择同一张主合同的多种付款类型，请重新选择", message);
}

void TXMZJPactRollFilter::DefineGroupedCol(TXMZJColumnIDs& columns) const {
    // Groups by the column that SelectDataIsOK checks, so rows chosen within one group share their
    // owner. Earlier entries in columns are replaced.
    columns.assign({XMZJPactRollContractColumn});
}

// ---- TXMZJProjReqFilter ------------------------------------------------------------

TXMZJProjReqFilter::TXMZJProjReqFilter() {
    Data.TableID = int32_t(tbl_ProjReqRoll);
    // The base's grouping answers stay in force here, so no column reaches a sum row.
    Data.SingleSelect = false;
}

bool TXMZJProjReqFilter::CheckColumnVisibled(const platform::TQELDBColumnLabel& column) const {
    return kProjReqShown.Has(column.ColumnID());
}

bool TXMZJProjReqFilter::SelectDataIsOK(std::string& message) {
    return TXMZJFilter::SelectDataIsOK(message) &&
           CheckOneOwner(XMZJProjReqBillColumn, "只能选择同一张请款单的多种付款类型，请重新选择", message);
}

// ---- frame-parameter objects -----------------------------------------------------

void TXMZJAcsrisFilter::Assign(const platform::TQELBase& source) {
    TQELCollection::Assign(source);
    if (const auto* other = dynamic_cast<const TXMZJAcsrisFilter*>(&source)) Data = other->Data;
}

void TXMZJAcsrisFilter::DefineRecord(platform::IQELFilter& filter) {
    TQELCollection::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

void TXMZJProjInfosFilter::Assign(const platform::TQELBase& source) {
    TQELCollection::Assign(source);
    if (const auto* other = dynamic_cast<const TXMZJProjInfosFilter*>(&source)) Data = other->Data;
}

void TXMZJProjInfosFilter::DefineRecord(platform::IQELFilter& filter) {
    TQELCollection::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

void TXMZJMoneyCtrlFilter::DefineRecord(platform::IQELFilter& filter) {
    TQELCollection::DefineRecord(filter);
    filter.DefineField(ProjectID);
}

void TXMZJMoneyStateFilter::DefineRecord(platform::IQELFilter& filter) {
    TQELCollection::DefineRecord(filter);
    // Plain members without a record struct are defined one by one.
    filter.DefineField(MoneyApplyID);
    filter.DefineField(ProjectID);
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TXMZJFilterData, TXMZJAcsrisData, TXMZJProjInfosData);

}  // namespace projfund_jobs
