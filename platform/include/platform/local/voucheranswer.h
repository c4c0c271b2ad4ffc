// The voucher server's creation and removal of vouchers (TCreatePzJob on
// the voucher service), answered as the server's stand-in on the login
// context's database: a bill's voucher is written into the general
// ledger's tables (ZW_AcctVchr with its entries in ZW_AcctVchrItem), where
// the ledger and the cash-flow reading read it, and the bill is marked.
//
// The server makes a voucher from the templates kept for a bill type; this
// stand-in keeps none and takes the entries from the accounts the bill
// itself names. Each module says where its bills' entries are, one source
// per bill type of its service:
//
//     const platform::TStandInVoucherSourceRegistrar kReceipts{{
//         0x11810001, 39, "YS_GatheringBill1",
//         "select BankKMID as KMID, BillCode as Digest, BWBSKMoney as Debit, 0 as Credit from ..."
//         " where RwID = :RowID"}};
//
// The statement answers the voucher's entries of the bill :RowID (columns
// KMID, Digest, Debit, Credit; an entry whose amounts are both 0 is left
// out; an optional column Field names, by the bill's caption, the field
// that holds the entry's account, which the refusal of an entry without an
// account names); the voucher's year, period and date are the bill's AccYear,
// AccPeriod and BillDate (the head table's columns). The head table has
// the columns IsCreatePz and PzID, which the answer sets.
//
// Creating (methods 0 and 2): a bill that has its voucher already keeps it;
// every other bill gets one voucher (method 2: one voucher for all of them,
// its date the latest bill's) in the job's voucher group (GroupValue; the
// first group of JC_PzGroup when 0), not posted (PostMask 0), numbered in its
// group, year and period. Removing (methods 1 and 3): the bills' vouchers
// are deleted, unless one is posted, and the bills unmarked. A bill type
// without a source, a bill without entries or accounts, or entries whose
// debits and credits differ fail the job with the system's message; the
// whole job is one transaction.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct TStandInVoucherSource {
    uint32_t Service = 0;
    int32_t BillType = 0;
    std::string HeadTable;
    std::string LinesSql;
};

// Registers in its constructor, unregisters in its destructor.
class TStandInVoucherSourceRegistrar {
public:
    explicit TStandInVoucherSourceRegistrar(TStandInVoucherSource source);
    ~TStandInVoucherSourceRegistrar();
    TStandInVoucherSourceRegistrar(const TStandInVoucherSourceRegistrar&) = delete;
    TStandInVoucherSourceRegistrar& operator=(const TStandInVoucherSourceRegistrar&) = delete;

private:
    uint32_t service_;
    int32_t billType_;
};

// The source of a bill type; nullptr when none is registered.
const TStandInVoucherSource* FindStandInVoucherSource(uint32_t service, int32_t billType);

}  // namespace platform
