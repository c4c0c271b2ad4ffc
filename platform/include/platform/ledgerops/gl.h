// The general ledger as the modules reach it: voucher groups, ledger
// vouchers (saved and numbered per group and period), the voucher-editor
// atom, and middle vouchers transferred into ledger vouchers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/currency.h"
#include "platform/core/datetime.h"
#include "platform/core/filter.h"
#include "platform/data/cacheitem.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/remote/job.h"

namespace platform {

class TK8UIContext;
class TSqlDatabase;

// Ledger tables (registered for the ledger service).
inline constexpr uint32_t GLServiceID = 0x12520010;
inline constexpr uint32_t tbl_AcctVchr = 0x10406;       // ZW_AcctVchr: voucher heads
inline constexpr uint32_t tbl_AcctVchrItem = 0x10407;   // ZW_AcctVchrItem: voucher entries
inline constexpr uint32_t tbl_PzGroup = 0x10408;        // JC_PzGroup: voucher groups

enum TPzGroupColumn : int16_t { pzgRwID = 1, pzgPzGroupID = 6, pzgName = 8, pzgViewOrder = 9 };
enum TAcctVchrColumn : int16_t {
    avRwID = 1, avZTYear = 4, avPeriod = 5, avVchrDate = 15, avPzGroupID = 33, avNumber = 34, avPostMask = 35,
    avVchrType = 36, avMaker = 37, avTemplateID = 38, avModuleID = 39, avSummary = 40
};
enum TAcctVchrItemColumn : int16_t {
    aviRwID = 1, aviMstrID = 2, aviKMID = 33, aviDigest = 34, aviDebit = 35, aviCredit = 36, aviOrderID = 37,
    aviCurrencyID = 38
};

// ---- voucher groups: one source, two entry points

// The voucher groups as rows of JC_PzGroup (ordered by ViewOrder, then
// row ID) into list (cleared first). flag is reserved (0).
void GetPzGroupList(TK8UIContext& context, TQELCollection& list, int flag = 0);
// The text a group shows: "word name", or the word alone.
std::string PzGroupDisplayText(TQELCacheItem& group);

struct TPzGroupEntry {
    std::string Name;   // display text
    int32_t ID = 0;     // row ID
    std::string Word;   // PzGroupID
};
// The same groups as (name, ID) pairs, in the same order.
std::vector<TPzGroupEntry> FetchPzGroupProcedure(TK8UIContext& context);

// ---- ledger vouchers

// Saves a voucher head row of ZW_AcctVchr with its entry rows (held under
// it) in one transaction: a new row ID, the next number of its group in its
// year and period, the entries' MstrID and order. Raises EQELException
// (nothing written) when the head names no group or period, when there are
// no entries, or when debits and credits differ.
void SaveLedgerVoucher(TSqlDatabase& db, TK8CacheItem& head);

// The voucher-editor atom: a row to be edited for a table; the answering
// editor gives back the saved row.
class TK8CchItmEditrWithInstFA : public TQELFilterAtom {
public:
    K8_CLASS(TK8CchItmEditrWithInstFA, 0x12500501);
    uint32_t TableID = 0;
    int32_t EditKind = 0;
    int32_t EditAction = 0;
    TK8CacheItem* Row = nullptr;   // not owned
};

// The ledger's voucher editor: answers the atom for ZW_AcctVchr (edit
// action 2, mode 1) by saving the voucher and numbering it.
class TLedgerVoucherEditor : public TQELBase, public TQELFilterParticipant {
public:
    explicit TLedgerVoucherEditor(TSqlDatabase& db) : db_(db) {}
    void DefineObjFilter(TQELObjFilterDefiner& d) override;

private:
    void FilterEdit(TQELFilterEvent& e, TK8CchItmEditrWithInstFA& atom);
    TSqlDatabase& db_;
};

// ---- middle vouchers

struct TCreatePzDetailData {
    std::string Summary;
    int32_t KmID = 0;
    int32_t Direction = 1;   // 1 debit, -1 credit
    int32_t CurrencyID = 0;
    Currency Amount;
    Currency OrgnAmount;
};
K8_RECORD(TCreatePzDetailData, Summary, KmID, Direction, CurrencyID, Amount, OrgnAmount);

class CreatePzDetail : public TQELRecordObj<TQELCollectionItem, TCreatePzDetailData> {
public:
    K8_CLASS(CreatePzDetail, 0x12500502);
};

struct TMiddlePzData {
    int32_t RwID = 0;
    int32_t PzWordId = 0;     // voucher group row ID
    TDateTime PzDate = 0;
    int32_t CreateMode = 0;
    int32_t AccPeriod = 0;
    int32_t ZtYear = 0;
    int32_t AccYear = 0;
    uint32_t ModuleID = 0;
    int32_t SourceTypeId = 0;
    Currency Debit, Credit;
    int32_t PzID = 0;         // the ledger voucher it was transferred into
};
K8_RECORD(TMiddlePzData, RwID, PzWordId, PzDate, CreateMode, AccPeriod, ZtYear, AccYear, ModuleID, SourceTypeId,
          Debit, Credit, PzID);

class TMiddlePz : public TQELCollectionOf<CreatePzDetail> {
public:
    K8_CLASS(TMiddlePz, 0x12500503);
    TMiddlePzData Data;
    void DefineRecord(IQELFilter& f) override {
        TQELCollectionOf<CreatePzDetail>::DefineRecord(f);
        f.DefineRecordData(Data);
    }
};

enum TMiddlePzMethod : int32_t { mpmCreate = 2, mpmDelete = 3, mpmTransfer = 4 };

struct TMiddlePzJobData {
    uint32_t ModuleID = 0;
    bool Flag = false;
};
K8_RECORD(TMiddlePzJobData, ModuleID, Flag);

class TMiddlePzJob : public TQELJob {
public:
    K8_JOB(TMiddlePzJob, 0x12500504, TMiddlePzMethod, TMiddlePz);
    TMiddlePzJobData Data;
    void DefineRecord(IQELFilter& f) override {
        TQELJob::DefineRecord(f);
        f.DefineRecordData(Data);
    }
};

// Turns middle vouchers into ledger vouchers.
class TMiddlePzTransfer {
public:
    explicit TMiddlePzTransfer(TSqlDatabase& db) : db_(db) {}
    // Makes one ledger voucher of pz (its group, year, period, date and
    // lines) and attaches its row ID to pz (PzID). Answers the ID.
    int32_t MiddlePzAppendFormaPz(TMiddlePz& pz, int32_t a, int32_t b);

private:
    TSqlDatabase& db_;
};

// Transfers the chosen middle vouchers of a module: FillBillList takes the
// chosen ones, MergeTransferMiddlePz makes the ledger vouchers (one each by
// default; a module may merge), then the voucher service is told which
// were transferred (TMiddlePzJob method 4 on the voucher service).
class TMiddlePzManager {
public:
    TMiddlePzManager(TSqlDatabase& db, uint32_t moduleID) : transfer_(db), moduleID_(moduleID) {}
    virtual ~TMiddlePzManager() = default;

    // The chosen middle vouchers (copies), replacing the earlier choice.
    void FillBillList(const std::vector<const TMiddlePz*>& chosen);
    TQELCollectionOf<TMiddlePz>& BillList() { return list_; }
    // Transfers the list; answers the number of ledger vouchers made.
    int Transfer();

protected:
    virtual int MergeTransferMiddlePz(TQELCollectionOf<TMiddlePz>& list);
    TMiddlePzTransfer transfer_;

private:
    uint32_t moduleID_;
    TQELCollectionOf<TMiddlePz> list_;
};

}  // namespace platform
