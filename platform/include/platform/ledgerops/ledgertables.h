// Ledger tables the modules read besides the vouchers: auxiliary-accounting
// combinations (ZW_HsCombs), account balances per period (ZW_KMZD, and
// ZW_KMZD_Y which includes unposted vouchers), the general ledger per account
// and currency (ZW_KMZZ, whose balances the modules reconcile with their
// own), the account set (Sys_Accounts),
// the flat view of the voucher entries zw_vchr_view (KmCode, ZTYear,
// VchrPeriod, PzMainID, Debit, Credit over ZW_AcctVchr, ZW_AcctVchrItem and
// JC_KM; made in every database opened),
// with their helpers: balance lookup, combination find-or-create, the tag
// text of an account, the voucher type of a voucher head.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/collection.h"
#include "platform/core/currency.h"
#include "platform/data/cacheitem.h"

namespace platform {

class TSqlDatabase;

inline constexpr uint32_t tbl_HsCombs = 0x10400;   // ZW_HsCombs: auxiliary-accounting combinations
inline constexpr uint32_t tbl_KMZD = 0x10409;      // ZW_KMZD: account balances of posted vouchers
inline constexpr uint32_t tbl_KMZD_Y = 0x1040a;    // ZW_KMZD_Y: the same including unposted vouchers
inline constexpr uint32_t tbl_KMZZ = 0x10404;      // ZW_KMZZ: the general ledger per account and currency

enum THsCombsColumn : int16_t {
    hcRwID = 1, hcXMID = 33, hcDeptID = 34, hcGysID = 35, hcKHID = 36, hcPersonID = 37, hcHsText = 38, hcMode = 39
};
enum TKMZDColumn : int16_t {
    kzRwID = 1, kzZTYear = 4, kzPzPeriod = 5, kzKMID = 33, kzKM_C = 34, kzKM_JF = 35, kzKM_DF = 36, kzKM_YE = 37,
    kzKM_NC = 38, kzKM_LJJF = 39, kzKM_LJDF = 40
};
// The general ledger's columns: the cumulative balance in the account's
// transaction currency (41) and the cumulative debit in the base currency
// (59) are the figures the receivables reconciliation compares.
enum TKMZZColumn : int16_t {
    kgRwID = 1, kgZTYear = 4, kgPzPeriod = 5, kgKMID = 33, kgHBID = 34, kgWB_LJYE = 41, kgLJJF = 59
};

// ---- account balances

// Loads the balance row of an account for a year and period into rows
// (cleared first; from ZW_KMZD_Y when includeUnposted). Answers the row,
// nullptr when the ledger has none.
TK8CacheItem* LoadKMZDInfoByKmID(TSqlDatabase& db, int32_t kmID, int32_t year, int32_t period, TQELCollection& rows,
                                 bool includeUnposted = false);

// ---- auxiliary-accounting combinations

// The five dimensions of a combination (0 = not used).
struct THsCombValues {
    int32_t XMID = 0;      // project
    int32_t DeptID = 0;    // department
    int32_t GysID = 0;     // supplier
    int32_t KHID = 0;      // customer
    int32_t PersonID = 0;  // person
    bool operator==(const THsCombValues&) const = default;
};

// The values of a combination row.
THsCombValues HsCombValues(TQELCacheItem& row);
// The identifier of the combination of these values: an existing row's,
// else a new row's (with text). All values 0 answers 0 (no combination).
int32_t FindOrCreateHsComb(TSqlDatabase& db, const THsCombValues& values, std::string_view text = {});
// Resolves a combination row as a line sends it: mode "10" finds or
// creates the combination of its five values and sets its identifier;
// mode "11" keeps the identifier given (which must exist, or be 0). Answers
// the identifier; raises EQELException on an unknown mode or identifier.
int32_t ResolveHsComb(TSqlDatabase& db, TQELCacheItem& row);

// ---- an account's auxiliary-accounting tags

// Tag words of an account ("XM" project, "BM" department, "WLGY" supplier,
// "WLKH" customer, "WLGR" person) are kept in one text, separated by ';'
// or ',' (blanks around a tag are ignored; empty tags are skipped).
int GetFzHsTagCount(std::string_view tags);
// The index-th tag (0-based); empty when out of range.
std::string GetFzHsTag(std::string_view tags, int index);
// Whether the text holds the tag (case-insensitive, whole tags only).
bool HasFzHsTag(std::string_view tags, std::string_view tag);

// ---- voucher heads

// Sets the voucher type of a ZW_AcctVchr row (0 an ordinary voucher).
void SetAcctVchrType(TQELCacheItem& voucher, int32_t type);

// ---- the account set

struct TAccountSetInfo {
    int32_t ZtYear = 0;
    int32_t ZTCurrPeriod = 0;
    int32_t ZtOrgid = 0;
    std::string ZtUnitName;
};
// The account set's row; nullopt when the table is empty.
std::optional<TAccountSetInfo> LoadAccountSet(TSqlDatabase& db);
// Writes the account set's row (there is one).
void SaveAccountSet(TSqlDatabase& db, const TAccountSetInfo& info);

}  // namespace platform
