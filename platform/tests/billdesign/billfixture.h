// A sample bill of the tests' own: head table BD_Head (0x7E600) and detail
// table BD_Item (0x7E601), an in-memory database with the bill store
// installed, a login, and a format of bill-model number 9001.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/local/billstoreservice.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"
#include "platform/testing/scripteduser.h"

namespace billtest {

// These IDs tie the parts together: the labels below, the format's master and detail tables and
// the lookups in StoreBill use the same two values.
inline constexpr uint32_t tblHead = 0x7E600;
inline constexpr uint32_t tblItem = 0x7E601;
inline constexpr int32_t kModelNumber = 9001;

inline constexpr platform::TQELTableLabelData kHead = {"BD_Head", "单据表头", tblHead, 0, 0, 0x7E610001, 0, platform::tkBill, 4, 0};
inline constexpr platform::TQELColumnLabelData kHeadColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, platform::dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "", "", 0, 0, 0, 3, 0, 0, 0, platform::dtInteger, 0x11, {}},
    {"BillCode", "单据号", "''", "", 0, 0, 0, 6, 30, 0, 0, platform::dtString, 0x14, {}},
    {"BillTag", "格式", "0", "", 0, 0, 0, 13, 0, 0, 0, platform::dtInteger, 0x11, {}},
    {"SQDBH", "申请单编号", "''", "", 0, 0, 0, 20, 30, 0, 0, platform::dtString, 0x10, {}},
    {"Total", "合计", "0", "", 0, 0, 0, 21, 0, 4, 0, platform::dtCurrency, 0x10, {}},
};
inline constexpr platform::TQELTableLabelData kItem = {"BD_Item", "单据明细", tblItem, 0, 0, 0x7E610003, 0, platform::tkOther, 4, 0};
// MstrID carries tblHead as its related table; StoreBill fills it with the head's RwID, which is
// how detail rows belong to a bill.
inline constexpr platform::TQELColumnLabelData kItemColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, platform::dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tblHead, 1, 0, 2, 0, 0, 0, platform::dtInteger, 0x13, {}},
    {"SQDBH", "申请单编号", "''", "", 0, 0, 0, 20, 30, 0, 0, platform::dtString, 0x10, {}},
    {"YSYear", "年度", "0", "", 0, 0, 0, 21, 0, 0, 0, platform::dtInteger, 0x10, {}},
    {"BJDWID", "单位", "0", "", 0, 0, 0, 22, 0, 0, 0, platform::dtInteger, 0x10, {}},
    {"Kind", "类别", "''", "", 0, 0, 0, 23, 20, 0, 0, platform::dtString, 0x10, {}},
    {"Amount", "金额", "0", "", 0, 0, 0, 24, 0, 4, 0, platform::dtCurrency, 0x10, {}},
    {"Price", "单价", "0", "", 0, 0, 0, 25, 0, 2, 0, platform::dtFloat, 0x10, {}},
    {"PayDate", "支付日期", "", "", 0, 0, 0, 26, 0, 0, 0, platform::dtDateTime, 0x10, {}},
};
inline constexpr platform::TQELTableDef kTables[] = {{&kHead, kHeadColumns}, {&kItem, kItemColumns}};

class BillFixture {
public:
    // Both constructors rely on members being initialised in the order of their declaration: the
    // tables are registered, then the session is built, then db and user are taken from it.
    // Prepare uses the session, so it runs in the body.
    BillFixture() : tables_(kTables, 1), db(session.Database()), user(session.User()) { Prepare(); }
    // On a database of the test's own (a server's): the tables are made there.
    explicit BillFixture(std::shared_ptr<platform::TSqlDatabase> on)
        : tables_(kTables, 1), session((on->EnsureSchema(), on)), db(session.Database()), user(session.User()) {
        Prepare();
    }
    // The unit is inserted before the login that passes its RwID, 1. The login month feeds the
    // bill codes: format 01 and March 2026 make codes start with 01202603.
    void Prepare() {
        db->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
        session.Login(platform::EncodeDate(2026, 3, 15), 1);
        store = &session.Local().Install<platform::TK8BillStoreService>();
        format.StdCode = "01";
        format.BillName = "测试单据";
        format.ModelID = kModelNumber;
        format.MasterTableID = tblHead;
        format.DetialTableID = tblItem;
        format.TableRelation = 1;
        // Comes last, once the table IDs are filled in; StoreBill and the tests' formulas then use
        // format.RwID as the link to this format.
        platform::SaveBillFormat(format);
    }
    // A stored bill with the detail values (SQDBH, year, unit, kind, amount).
    struct Row {
        const char* SQDBH;
        int Year;
        int Unit;
        const char* Kind;
        double Amount;
    };
    // Writes the head and its detail rows through the table labels, without a model, and returns
    // the head's RwID for a later Load or FindBill. Empty rows store a head alone. Columns not set
    // here, such as BillCode and Total, stay as CreateEmptyCacheItem left them.
    int32_t StoreBill(const std::string& sqdbh, const std::vector<Row>& rows) {
        const auto& head = platform::TableLabelByID(tblHead);
        const auto& item = platform::TableLabelByID(tblItem);
        auto h = head.CreateEmptyCacheItem();
        // Drawn before the loop because each detail row stores it in MstrID.
        const int32_t id = head.NewRowID(*db);
        h->FieldByName("RwID").SetAsInteger(id);
        h->FieldByName("BillTag").SetAsInteger(format.RwID);
        h->FieldByName("SQDBH").SetAsString(sqdbh);
        head.InsertCacheItem(*db, *h);
        for (const auto& r : rows) {
            auto d = item.CreateEmptyCacheItem();
            d->FieldByName("RwID").SetAsInteger(item.NewRowID(*db));
            d->FieldByName("MstrID").SetAsInteger(id);
            d->FieldByName("SQDBH").SetAsString(r.SQDBH);
            d->FieldByName("YSYear").SetAsInteger(r.Year);
            d->FieldByName("BJDWID").SetAsInteger(r.Unit);
            d->FieldByName("Kind").SetAsString(r.Kind);
            d->FieldByName("Amount").SetAsFloat(r.Amount);
            item.InsertCacheItem(*db, *d);
        }
        return id;
    }
    // Meant for queries that answer a single number, such as a count(*).
    int64_t Count(const std::string& sql) { return db->QueryValue(sql).AsInt64(); }

    // Must stay declared before session: the registrar then exists when the session is built or
    // EnsureSchema runs, and is destroyed after the session.
    platform::TTableCatalogueRegistrar tables_;
    platform::testing::TTestSession session;  // database, login and user, restored when the test ends
    std::shared_ptr<platform::TSqlDatabase> db;
    platform::TScriptedUser& user;
    // Not owned: it points at the service Install returned, and is null until Prepare has run.
    platform::TK8BillStoreService* store = nullptr;
    platform::TBillFormat format;
};

}  // namespace billtest
