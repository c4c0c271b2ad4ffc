// Fixture rows of the customer balance table: a customer category, the
// home currency and dollars, balances of customer 01 in both over 2026/1 to
// 2026/3 (none for 02), and bills of 01: an unaudited receivables bill of
// 2026/2, an opening bill, a receipt and a refund of 2026/3.
#pragma once

#include "RcvFixture.h"

namespace receivables_testkit {

inline void InsertBalanceRows(TRcvFixture& f) {
    f.session.Database()->ExecScript(
        "insert into JC_KH (RwID, StdCode, StdName, LEVEL) values (3, '0', '客户类', 1);"
        "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
        " (2, 'USD', '美元', -1, 6, 7, 0);"
        "insert into YS_ReceivablesBalance (RwID, AccYear, UnitID, CurrencyID, KMID, Period, OrgnNCBalance,"
        " OrgnQCBalance, OrgnBqDebit, OrgnBqCredit, OrgnBqBalance, OrgnLjDebit, OrgnLjCredit, NtrlNCBalance,"
        " NtrlQCBalance, NtrlBqDebit, NtrlBqCredit, NtrlBqBalance, NtrlLjDebit, NtrlLjCredit) values"
        " (1, 2026, 1, 1, 11, 1, 0, 0, 0, 0, 0, 0, 0, 100, 100, 50, 20, 130, 50, 20),"
        " (2, 2026, 1, 1, 11, 2, 0, 0, 0, 0, 0, 0, 0, 100, 130, 10, 0, 140, 60, 20),"
        " (3, 2026, 1, 1, 11, 3, 0, 0, 0, 0, 0, 0, 0, 100, 140, 0, 40, 100, 60, 60),"
        " (4, 2026, 1, 2, 11, 1, 10, 10, 5, 0, 15, 5, 0, 70, 70, 35, 0, 105, 35, 0),"
        " (5, 2026, 1, 2, 11, 3, 10, 15, 0, 5, 10, 5, 5, 70, 105, 0, 35, 70, 35, 35);"
        // unaudited bills of the range count, opening bills never
        "insert into YS_ReceAcco1 (RwID, BillCode, KHID, CurrencyID, YSMoney, BWBYSMoney, AccYear, AccPeriod, IsAudit,"
        " IsInit) values (1, 'YS1', 1, 1, 30, 30, 2026, 2, 0, 0), (2, 'YS0', 1, 1, 1000, 1000, 2026, 1, 1, 1),"
        " (3, 'YS4', 1, 1, 7, 7, 2026, 4, 1, 0);"
        "insert into YS_GatheringBill1 (RwID, BillCode, KHID, CurrencyID, AllSKMoney, BWBAllSKMoney, AccYear,"
        " AccPeriod, IsInit) values (1, 'SK1', 1, 1, 20, 20, 2026, 3, 0);"
        "insert into YS_TK1 (RwID, BillCode, KHID, CurrencyID, TKMoney, BWBTKMoney, AccYear, AccPeriod, IsInit)"
        " values (1, 'TK1', 1, 1, 5, 5, 2026, 3, 0);");
    for (uint32_t t : {0x10204u, 0x10206u}) f.session.Context().ResetBaseData(t);
}

}  // namespace receivables_testkit
