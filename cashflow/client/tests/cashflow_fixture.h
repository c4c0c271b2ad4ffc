// The cash-flow tests' session: an in-memory database logged in to unit 001
// on 2026-03-31 with the cash-flow service registered (its SQL job answered
// by the built-in answer), and helpers to read the database.
#pragma once

#include <string>

#include "platform/core/datetime.h"
#include "platform/jobs/cashflow_jobs.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"

namespace cashflow_test {

class TCashFlowSession {
public:
    explicit TCashFlowSession(int sqlType = 1)
        : session(Settings(sqlType)) {
        session.Database()->ExecScript("insert into Sys_OrgUnit (RwID, StdCode, StdName) values (1, '001', '本单位')");
        session.Login(platform::EncodeDate(2026, 3, 31));
        session.Service(platform::cashflow_jobs::XJLLServiceID);
    }
    // The ledger of the tests: voucher groups 记 (1) and 收 (2); accounts with
    // their cash-flow settings (1001, 1002 cash; 1122, 6001, 2221, 6602 and
    // 2241 operating; 1601 investing; 1801 off the statement); cash-flow
    // items 7 and 9 (inflows), 8 and 12 (outflows), 31 (supplementary); and
    // vouchers of period 3 of 2026:
    //   1 记1 03-02 all cash: 1002 100 / 1001 100
    //   2 记2 03-05 one non-cash debit: 6602 100 / 1001 120, 2241 -20
    //   3 记3 03-10 several on both sides: 1122 50, 1001 100 / 6001 120, 2221 30
    //   4 记4 03-12 unposted: 1001 10 / 6001 10
    //   5 记5 03-15 special: 1601 80, 1001 20 / 6001 60, 1002 40
    //   6 收1 03-20: 1001 30 / 1122 30
    void SeedLedger() {
        Db().ExecScript(R"SQL(
insert into JC_PzGroup (RwID, PzGroupID, PzGroupName, ViewOrder) values (1, '记', '记账凭证', 1), (2, '收', '收款凭证', 2);
insert into JC_KM (RwID, StdCode, StdName, XJLLSX, JFXJXMID, DFXJXMID, TSXJXMID) values
  (1, '1001', '库存现金', 0, 0, 0, 0), (2, '1002', '银行存款', 0, 0, 0, 0),
  (3, '1122', '应收账款', 1, 7, 9, 31), (4, '6001', '主营业务收入', 1, 0, 9, 31),
  (5, '2221', '应交税费', 1, 8, 9, 31), (6, '1601', '固定资产', 2, 12, 0, 0),
  (7, '6602', '管理费用', 1, 8, 0, 31), (8, '2241', '其他应付款''100%', 1, 8, 9, 31),
  (9, '1801', '备查', 5, 0, 0, 0);
insert into JC_XJXM (RwID, StdCode, StdName, XMKind, ViewOrder, Direction) values
  (7, '01', '销售商品、提供劳务收到的现金', 0, 1, 1), (9, '03', '收到的其他与经营活动有关的现金', 0, 3, 1),
  (8, '08', '支付的其他与经营活动有关的现金', 0, 8, -1), (12, '22', '购建固定资产支付的现金', 1, 22, -1),
  (31, '61', '经营性应收项目的减少', 5, 61, 1);
insert into ZW_AcctVchr (RwID, ZTYear, Period, VchrDate, PzGroupID, Number, PostMask) values
  (1, 2026, 3, '2026-03-02', 1, 1, 1), (2, 2026, 3, '2026-03-05', 1, 2, 1), (3, 2026, 3, '2026-03-10', 1, 3, 1),
  (4, 2026, 3, '2026-03-12', 1, 4, 0), (5, 2026, 3, '2026-03-15', 1, 5, 1), (6, 2026, 3, '2026-03-20', 2, 1, 1);
insert into ZW_AcctVchrItem (RwID, MstrID, KMID, Digest, Debit, Credit, OrderID) values
  (11, 1, 2, '存现', 100, 0, 1), (12, 1, 1, '存现', 0, 100, 2),
  (21, 2, 7, '付费用', 100, 0, 1), (22, 2, 1, '付费用', 0, 120, 2), (23, 2, 8, '冲''账 5%', 0, -20, 3),
  (31, 3, 3, '销售', 50, 0, 1), (32, 3, 1, '销售', 100, 0, 2), (33, 3, 4, '销售', 0, 120, 3), (34, 3, 5, '销售', 0, 30, 4),
  (41, 4, 1, '未记账', 10, 0, 1), (42, 4, 4, '未记账', 0, 10, 2),
  (51, 5, 6, '以物易物', 80, 0, 1), (52, 5, 1, '以物易物', 20, 0, 2), (53, 5, 4, '以物易物', 0, 60, 3), (54, 5, 2, '以物易物', 0, 40, 4),
  (61, 6, 1, '收款', 30, 0, 1), (62, 6, 3, '收款', 0, 30, 2);
)SQL");
    }

    platform::TSqlDatabase& Db() { return *session.Database(); }
    // The rows of a query as "a|b;c|d".
    std::string Rows(const std::string& sql) {
        auto rs = Db().Query(sql);
        std::string out;
        for (int r = 0; r < rs->RecordCount(); ++r) {
            rs->MoveTo(r);
            if (r) out += ";";
            for (int c = 0; c < rs->FieldCount(); ++c) out += (c ? "|" : "") + rs->Fields(c).AsString();
        }
        return out;
    }
    // The cash-flow jobs the service received.
    int Sent() {
        return session.Service(platform::cashflow_jobs::XJLLServiceID).Calls<platform::cashflow_jobs::TK8_XJLL_Job>();
    }
    // Makes every change of the table fail (a failing request).
    void RefuseChangesOf(const std::string& table) {
        Db().ExecScript("create trigger refuse_" + table + "_u before update on " + table +
                        " begin select raise(abort, '拒绝修改'); end;"
                        "create trigger refuse_" + table + "_i before insert on " + table +
                        " begin select raise(abort, '拒绝插入'); end;"
                        "create trigger refuse_" + table + "_d before delete on " + table +
                        " begin select raise(abort, '拒绝删除'); end;");
    }
    // The scripted user cancels at the call-th pending-message run, as the
    // screen's cancel button does after "您真的要取消当前操作吗？" is confirmed.
    void CancelAt(int call, bool& cancelFlag) {
        session.User().OnProcessMessages([call, &cancelFlag](int n) {
            if (n == call && platform::K8MsgAsk("您真的要取消当前操作吗？", false)) cancelFlag = true;
        });
        session.User().ExpectAsk("您真的要取消当前操作吗？", true);
    }
    int64_t Count(const std::string& table) { return Db().QueryValue("select count(*) from " + table).AsInt64(); }

    platform::testing::TTestSession session;
    platform::TBaseDataPicker picker;

private:
    static platform::TAppSettings Settings(int sqlType) {
        platform::TAppSettings settings;
        settings.Set("SQLType", std::to_string(sqlType));
        return settings;
    }
};

}  // namespace cashflow_test
