// What the bill-store, query-fill and cash-flow benchmarks set up alike, on
// the embedded engine and on a PostgreSQL server: the bill of the bench
// (table labels, bill model, format, a filled bill), the query rows, the
// cash-flow ledger (units, subjects, cash items and vouchers of five
// kinds), and a fresh database of either engine.
//
// A source saving bench bills registers the bill model with
// K8_REGISTER_BILLMODELS at file scope.
#pragma once

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/formkit.h"
#include "platform/sql/sqldb.h"

namespace bench {

using namespace platform;

// ---- the bill -----------------------------------------------------------------------------

inline constexpr uint32_t tblHead = 0x7D100;
inline constexpr uint32_t tblItem = 0x7D101;
inline constexpr TQELTableLabelData kHead = {"BB_Head", "表头", tblHead, 0, 0, 0x7D110001, 0, tkBill, 4, 0};
inline constexpr TQELColumnLabelData kHeadColumns[] = {
    {"RwID", "", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "", "", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "", "''", "", 0, 0, 0, 6, 30, 0, 0, dtString, 0x14, {}},
    {"BillTag", "", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"Remark", "", "''", "", 0, 0, 0, 20, 100, 0, 0, dtString, 0x10, {}},
};
inline constexpr TQELTableLabelData kItem = {"BB_Item", "明细", tblItem, 0, 0, 0x7D110003, 0, tkOther, 4, 0};
inline constexpr TQELColumnLabelData kItemColumns[] = {
    {"RwID", "", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "", "0", "", tblHead, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"YSYear", "", "0", "", 0, 0, 0, 20, 0, 0, 0, dtInteger, 0x10, {}},
    {"BJDWID", "", "0", "", 0, 0, 0, 21, 0, 0, 0, dtInteger, 0x10, {}},
    {"Kind", "", "''", "", 0, 0, 0, 22, 20, 0, 0, dtString, 0x10, {}},
    {"Summary", "", "''", "", 0, 0, 0, 23, 60, 0, 0, dtString, 0x10, {}},
    {"Amount", "", "0", "", 0, 0, 0, 24, 0, 2, 0, dtCurrency, 0x10, {}},
};
inline constexpr TQELTableDef kDefs[] = {{&kHead, kHeadColumns}, {&kItem, kItemColumns}};
inline const TTableCatalogueRegistrar kRegistrar(kDefs, 1);

class TBenchBill : public TBillBusinessModel {
public:
    K8_BILLMODEL(TBenchBill, 0x7D120001, 9801);
};

// The unit the benchmarks log in to.
inline void AddBenchUnit(TSqlDatabase& db) {
    db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
}

// The bench bill's format, saved on the current login's database.
inline TBillFormat SaveBenchFormat() {
    TBillFormat format;
    format.StdCode = "01";
    format.BillName = "性能";
    format.ModelID = 9801;
    format.MasterTableID = tblHead;
    format.DetialTableID = tblItem;
    format.TableRelation = 1;
    SaveBillFormat(format);
    return format;
}

// A new bill of `details` rows in the model.
inline void FillBill(TBizModel& m, int details) {
    m.Add();
    m.GetMasterCtrlColumnSets().FieldByName("Remark").SetAsString("性能测试单据");
    m.BeginUpdate();
    m.InsertItem(0, -1, details);
    m.EndUpdate();
    for (int i = 0; i < details; ++i) {
        auto& row = m.BillDataObj().DetailItem(i);
        row.FieldByName("YSYear").SetAsInteger(2026);
        row.FieldByName("BJDWID").SetAsInteger(i % 50);
        row.FieldByName("Kind").SetAsString(i % 2 ? "a" : "b");
        row.FieldByName("Summary").SetAsString(fmt::format("第 {} 行的摘要", i));
        row.FieldByName("Amount").SetAsFloat(i * 1.25);
    }
}

// ---- the query rows -----------------------------------------------------------------------

// q_rows: year and department (two grouping levels), bill code, date,
// amount and quantity; the same rows on every engine.
inline void MakeQueryRows(TSqlDatabase& db, int rows) {
    db.ExecScript("create table q_rows (Year INTEGER, Dept VARCHAR(10), Code VARCHAR(20), BillDate DATETIME, "
                  "Amount CURRENCY REAL, Qty REAL)");
    TSqlDatabase::Transaction tx(db);
    TSqlStatement st = db.Prepare("insert into q_rows values (?, ?, ?, ?, ?, ?)");
    TSqlParams values(6);
    uint32_t seed = 12345;
    for (int i = 0; i < rows; ++i) {
        seed = seed * 1103515245u + 12345u;
        values[0] = Variant(int32_t(2020 + int(seed >> 16) % 5));
        values[1] = Variant("D" + std::to_string((seed >> 8) % 40));
        values[2] = Variant("B" + std::to_string(i));
        values[3] = Variant(fmt::format("2024-05-{:02} 00:00:00", 10 + i % 18));
        values[4] = Variant(double(seed % 10000000) / 100);
        values[5] = Variant(double(i % 97) / 4);
        st.Execute(values);
    }
    tx.Commit();
}

// ---- the cash-flow ledger -----------------------------------------------------------------

struct TBenchEntry {
    int KMID;
    double Debit;
    double Credit;
};
// The five kinds of voucher, one after the other: all cash, one non-cash
// debit, several entries on both sides, special, one non-cash credit.
inline const std::vector<std::vector<TBenchEntry>> kVoucherKinds = {
    {{2, 100, 0}, {1, 0, 100}},
    {{7, 100, 0}, {1, 0, 120}, {8, 0, -20}},
    {{3, 50, 0}, {1, 100, 0}, {4, 0, 120}, {5, 0, 30}},
    {{6, 80, 0}, {1, 20, 0}, {4, 0, 60}, {2, 0, 40}},
    {{1, 30, 0}, {3, 0, 30}},
};

// The work-table rows the reading writes per kind of voucher: main,
// offset and special rows.
inline constexpr int kWorkRowsPerKind[5][3] = {{0, 0, 0}, {2, 0, 0}, {3, 3, 0}, {2, 2, 4}, {1, 0, 0}};

// The reading's work-table rows of a month written by hand: one prepared
// insert per work table (main, offset, special), bound as the reading binds.
inline void WriteWorkRowsRaw(const std::vector<sqlite3_stmt*>& stmts, int vouchers) {
    for (int v = 1; v <= vouchers; ++v) {
        const std::string date = fmt::format("2026-03-{:02}", v % 28 + 1);
        for (int t = 0; t < 3; ++t)
            for (int r = 0; r < kWorkRowsPerKind[v % 5][t]; ++r) {
                sqlite3_stmt* stmt = stmts[size_t(t)];
                sqlite3_bind_int(stmt, 1, v);
                sqlite3_bind_int(stmt, 2, v * 10 + r);
                sqlite3_bind_text(stmt, 3, date.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(stmt, 4, v);
                sqlite3_bind_text(stmt, 5, "1122", -1, SQLITE_STATIC);
                sqlite3_bind_text(stmt, 6, "应收账款", -1, SQLITE_STATIC);
                sqlite3_bind_int(stmt, 7, r % 2 ? -1 : 1);
                sqlite3_bind_double(stmt, 8, 50.0 + r);
                sqlite3_step(stmt);
                sqlite3_reset(stmt);
            }
    }
}

// The ledger of March 2026: the unit, the voucher group, the subjects with
// their cash-flow items, and `vouchers` posted vouchers.
inline void MakeCashFlowLedger(TSqlDatabase& db, int vouchers) {
    db.ExecScript(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName) values (1, '001', '本单位');"
        "insert into JC_PzGroup (RwID, PzGroupID, PzGroupName, ViewOrder) values (1, '记', '记账凭证', 1);"
        "insert into JC_KM (RwID, StdCode, StdName, XJLLSX, JFXJXMID, DFXJXMID, TSXJXMID) values"
        " (1, '1001', '库存现金', 0, 0, 0, 0), (2, '1002', '银行存款', 0, 0, 0, 0), (3, '1122', '应收账款', 1, 7, 9, 31),"
        " (4, '6001', '主营业务收入', 1, 0, 9, 31), (5, '2221', '应交税费', 1, 8, 9, 31), (6, '1601', '固定资产', 2, 12, 0, 0),"
        " (7, '6602', '管理费用', 1, 8, 0, 31), (8, '2241', '其他应付款', 1, 8, 9, 31);"
        "insert into JC_XJXM (RwID, StdCode, StdName, XMKind, ViewOrder, Direction) values"
        " (7, '01', '销售商品、提供劳务收到的现金', 0, 1, 1), (9, '03', '收到的其他与经营活动有关的现金', 0, 3, 1),"
        " (8, '10', '支付的其他与经营活动有关的现金', 0, 10, -1), (12, '30', '购建固定资产支付的现金', 1, 30, -1),"
        " (56, '56', '现金及现金等价物净增加额', 4, 56, 1), (31, '61', '经营性应收项目的减少', 5, 61, 1),"
        " (75, '75', '经营活动产生的现金流量净额', 5, 75, 1), (83, '83', '现金及现金等价物净增加额', 7, 83, 1);");
    TSqlDatabase::Transaction tx(db);
    TSqlStatement head = db.Prepare(
        "insert into ZW_AcctVchr (RwID, ZTYear, Period, VchrDate, PzGroupID, Number, PostMask) values (?, 2026, 3, ?, 1, ?, 1)");
    TSqlStatement item = db.Prepare(
        "insert into ZW_AcctVchrItem (RwID, MstrID, KMID, Digest, Debit, Credit, OrderID) values (?, ?, ?, '摘要', ?, ?, ?)");
    int itemID = 0;
    for (int v = 1; v <= vouchers; ++v) {
        head.Execute({Variant(int64_t(v)), Variant(fmt::format("2026-03-{:02}", v % 28 + 1)), Variant(int64_t(v))});
        int order = 0;
        for (const TBenchEntry& e : kVoucherKinds[size_t(v % 5)])
            item.Execute({Variant(int64_t(++itemID)), Variant(int64_t(v)), Variant(int64_t(e.KMID)), Variant(e.Debit),
                          Variant(e.Credit), Variant(int64_t(++order))});
    }
    tx.Commit();
}

// ---- a fresh database of either engine ----------------------------------------------------

// The URL of a database named `name` on the server of `url`.
inline std::string WithDatabase(const std::string& url, const std::string& name) {
    const size_t slash = url.find('/', url.find("://") + 3);
    return url.substr(0, slash + 1) + name;
}

// Databases made for one run: engine 0 a file in a temporary folder,
// engine 1 a database on the PostgreSQL server named by
// K8_TEST_POSTGRES_URL; all removed when the run ends. Make answers ""
// for the server when none was named.
class TBenchDatabases {
public:
    TBenchDatabases() {
        const char* url = std::getenv("K8_TEST_POSTGRES_URL");
        server_ = url ? url : "";
        char folder[] = "/tmp/k8bench-XXXXXX";
        if (mkdtemp(folder)) folder_ = folder;
    }
    ~TBenchDatabases() {
        for (const std::string& name : made_) Admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    TBenchDatabases(const TBenchDatabases&) = delete;
    TBenchDatabases& operator=(const TBenchDatabases&) = delete;

    bool HasServer() const { return !server_.empty(); }

    // The path or URL of a new, empty database called `name`.
    std::string Make(int engine, const std::string& name) {
        if (engine == 0) return (folder_ / (name + ".db")).string();
        if (server_.empty()) return {};
        const std::string db = fmt::format("k8bench_{}_{}", ::getpid(), name);
        Admin("CREATE DATABASE " + db + " TEMPLATE template0 ENCODING 'UTF8'");
        made_.push_back(db);
        return WithDatabase(server_, db);
    }

private:
    // A statement on the server's own database.
    void Admin(const std::string& sql) {
        PGconn* c = PQconnectdb(server_.c_str());
        PQclear(PQexec(c, sql.c_str()));
        PQfinish(c);
    }

    std::string server_;
    std::filesystem::path folder_;
    std::vector<std::string> made_;
};

}  // namespace bench
