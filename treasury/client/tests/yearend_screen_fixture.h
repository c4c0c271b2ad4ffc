// A year-end balance screen under test: an in-memory database with the
// organisation (a top unit 001 and units below it), the module options,
// the year-end state names and the scripted user, logged in on 2025-12-20.
#pragma once

#include <string>

#include "K8_TBLB_JZZF.h"
#include "K8_job_JZZF.h"
#include "platform/analysis/fixqalys.h"
#include "platform/core/guid.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"
#include "platform/testing/schemacheck.h"

namespace yearendtest {

using namespace platform;

// The GUID text of unit n as the organisation table keeps it.
inline std::string UnitGuid(int n) {
    char text[64];
    // The decimal digits of n are read as hex digits, so n = 12 gives
    // {00000012-2222-3333-4444-555555555555}. n must be non-negative with at most eight digits, or
    // the text loses its GUID form.
    std::snprintf(text, sizeof text, "{%08d-2222-3333-4444-555555555555}", n);
    return GUIDToHex32(StringToGUID(text));
}

// The constructor leaves unit 1 and the base rows but logs nobody in. A test adds its units and
// balances, calls Login and then Open.
struct YearEndFixture {
    platform::testing::TTestSession session;
    TQELSqlQueryService sqlService;

    explicit YearEndFixture(TAppSettings settings = {}) : session(std::move(settings)) {
        // The tables must exist before the inserts below. Sys_OrgUnit is not in this list, so the
        // session's database has to bring it.
        for (const char* t : {"JC_XTPZ", "JC_JEDWPZ", "JC_DQYSPC", "JC_DZSBZT", "JZZF_NZJYZT", "JZZF_CZNZJY",
                              "JZZF_QVNZJY", "JC_YSKM", "JC_ZFXM", "JC_ZCLX", "JC_ZFFS", "JZZF_CZDZ", "JZZF_CZDZSJ"})
            Ensure(t);
        Exec("delete from Sys_OrgUnit");
        // The top unit is its own parent: OrgGuid and OrgParent are equal in row 1.
        Unit(1, "001", "鸿川总局", 1, 1);
        Exec("insert into jc_xtpz (RwID, StdCode, StdName, PZCS, QY_BZ) values "
             "(1, 'YBYSORGLEVEL', '一般预算起始级次', '3', 'Y')");
        // This year must agree with the '2025' that State, Sector and Finance write and with the
        // year of the login date.
        Exec("insert into jc_dqyspc (RwID, StdCode, StdName, YSND, ZJND) values (1, '1', '当前', '2025', '2025')");
        Exec("insert into jc_yskm (RwID, StdCode, StdName, \"LEVEL\") values (1, '2010101', '行政运行', -3), "
             "(2, '2010102', '一般行政', -3), (3, '20101', '行政类', 2)");
        platform::testing::InstallShippedRows(*session.Database(), K8_TESTS_DIR "/../setup/treasury.setup.json",
                                              {"JC_ZCLX", "JC_ZFFS", "JC_DZSBZT"});
    }

    // The destructor body runs before the members are destroyed, so the screens close while the
    // session and its database still exist.
    ~YearEndFixture() { GetFrameMgr().CloseAll(); }

    // Does nothing when the table is already there. The name must be in the treasury catalogue,
    // because the lookup result is dereferenced.
    void Ensure(const char* table) {
        if (session.Database()->QueryValue("select count(*) from sqlite_master where upper(name) = upper(?)",
                                           {std::string(table)}).AsInt64() == 0)
            session.Database()->ExecScript(CreateTableSql(*treasury_jobs::FindTreasuryTableByName(table)));
    }
    void Exec(const std::string& sql) { session.Database()->Execute(sql); }
    std::string Value(const std::string& sql) { return session.Context().OpenValue(sql).AsString(); }

    // Unit rwid with its code, name and level under parent (row id).
    void Unit(int rwid, const std::string& code, const std::string& name, int level, int parent,
              const std::string& seal = "") {
        // PrntCode holds only the unit's own row id, "|5|" for unit 5; the link to the parent is
        // in OrgParent.
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, \"LEVEL\", OrgGuid, OrgParent, yqm) values (" +
             std::to_string(rwid) + ", '" + code + "', '" + name + "', '|" + std::to_string(rwid) + "|', " +
             std::to_string(level) + ", '" + UnitGuid(rwid) + "', '" + UnitGuid(parent) + "', '" + seal + "')");
    }
    void Login(int rwid = 1) { session.Login(EncodeDate(2025, 12, 20), rwid); }
    void State(int rwid, const std::string& code) {
        // Deleting first lets a test call State again to move a unit to another state, leaving one
        // row for it.
        Exec("delete from JZZF_NZJYZT where DWBH = '" + UnitGuid(rwid) + "'");
        Exec("insert into JZZF_NZJYZT (RwID, ND, JYZTBH, JYZT_DM, DWBH) values (" + std::to_string(rwid) +
             ", '2025', 'JY" + std::to_string(rwid) + "', '" + code + "', '" + UnitGuid(rwid) + "')");
    }
    // A sector balance row of the unit.
    void Sector(int id, int unit, const char* subject, const char* zclx, const char* zffs, double snjy, double pf,
                double zf) {
        Exec("insert into JZZF_QVNZJY (RwID, MstrID, ND, YSKMDM, ZCLXDM, ZFFS_DM, DWBH, QVSNJYJE, JHPFJE, ZFJE) values (" +
             std::to_string(id) + ", 10, '2025', '" + subject + "', '" + zclx + "', '" + zffs + "', '" +
             UnitGuid(unit) + "', " + std::to_string(snjy) + ", " + std::to_string(pf) + ", " + std::to_string(zf) +
             ")");
    }
    // A finance row of the unit: basic direct plan, payment and balance, and
    // the amount applied to carry (SQJZHJ).
    void Finance(int id, int unit, const char* subject, double plan, double spent, double balance, double carry = 0) {
        // The plan fills both QNYSSHJ and PFYKJHSJBZJ. The balance is stored as given, not
        // computed: for plan 100 and spent 60 the caller passes 40 itself.
        Exec("insert into JZZF_CZNZJY (RwID, ND, KMBM, DWBH, QNYSSHJ, PFYKJHSJBZJ, QNSJZCJBZJ, ZBJYSHJJBZJ, SQJZHJ) "
             "values (" + std::to_string(id) + ", '2025', '" + subject + "', '" + UnitGuid(unit) + "', " +
             std::to_string(plan) + ", " + std::to_string(plan) + ", " + std::to_string(spent) + ", " +
             std::to_string(balance) + ", " + std::to_string(carry) + ")");
    }

    template <class Frame>
    Frame* Open() {
        // The result is null when the shown frame is not a Frame. The caller doesn't own it, as
        // the destructor closes it through the frame manager.
        return dynamic_cast<Frame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, Frame::K8ClassID));
    }
};

}  // namespace yearendtest
