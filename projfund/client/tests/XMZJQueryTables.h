// Rows in the tables the project-funds queries read (the product's
// registered tables of a test's embedded database), a few each: projects 01 (unit 1) and 02, money
// sources 01 > 0101 and 02, contractors W1 and W2, contracts, payments,
// receipts, applications, purchase contracts and project attributes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <memory>

#include "K8_Util_QalysFilter_XMZJ.h"
#include "XMZJFixture.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/testing/schemacheck.h"

namespace xmzjquerytest {

// Fills a test's embedded database with a small, fixed set of rows and gives query tests a fixture
// to run builders against it. The fill keeps one column list per table and splices it into short
// insert statements, so the rows below can be written as bare values. TQueryTest does the fill,
// then logs in; Builder hands out builders bound to that session, and Run executes a builder's
// text and returns its rows as strings to compare. Builders point at the fixture's context and
// check their text as they are destroyed, so they must go before the fixture does.
inline void CreateQueryTables(platform::TK8UIContext& ctx) {
    // Nothing is created from this map: it only supplies the column names for the inserts below.
    // The order of names in an entry is the order of the values in that table's rows, so moving a
    // name without moving the values puts data in the wrong column. An entry with no insert below,
    // such as JC_NewBudgetKM, has no effect. Adjacent string pieces join into one, which is why a
    // continued piece starts with a space.
    std::map<std::string, std::string> tables = {
        {"JC_FinacSrc", "RwID, StdCode, StdName, Level, OrgID"},
        {"JJ_SourceRoll", "RwID, ProjID, SrcID, OrgID, PlanMoney, RcvMoney, PayMoney, UnPayMoney"},
        {"JJ_Pay_H", "RwID, BillTag, OrgID, ConfirmFlag, SGCode, ProjID, ZtYear, BillCode, BillDate, IsPrePay, IsRepPay,"
                     " ItemID, Remark, UnitID, PayMoney, MstrID, BillTypeID"},
        {"JC_WLUnit", "RwID, StdCode, StdName"},
        {"JC_ContractItem", "RwID, StdCode, StdName, Level"},
        {"JC_TicketType", "RwID, StdCode, StdName"},
        {"JJ_ProjRcv_H", "RwID, BillTag, OrgID, ConfirmFlag, SGCode, ProjectID, Ztyear, BillCode, BillDate, KHID, BillTypeID"},
        {"JJ_ProjRcv_I", "RwID, MstrID, MoneySrcID, Money, IProjectID"},
        {"JC_MngRelat", "RwID, StdCode, StdName"},
        {"JJ_ContractRoll_H", "RwID, MstrID, OrgID, TotalMoney, PreMoney, PrePayMoney, PreUnPayMoney, OffsetMoney,"
                              " UnOffsetMoney, OffRepMoney, IsAudit, PayMoney, UnPayMoney"},
        {"JJ_ContractRoll_I", "RwID, MstrID, ItemID, ItemMoney, PayMoney, UnPayMoney"},
        {"JJ_Contract_H", "RwID, StdCode, StdName, ProjID, UnitID, OrgID, PactTypeID, BillTag, BillDate, IsSupply, MstrID,"
                          " TotalMoney, PreMoney, Remark"},
        {"JC_PactType", "RwID, StdCode, StdName"},
        {"JJ_PactRoll", "RwID, PactID, FKLXID, SubMoney, AuditMoney, TotalMoney, Money, PayMoney, UnPayMoney, OffsetMoney,"
                        " OrgID"},
        {"JJ_PayPact_I", "RwID, MstrID, PayTypeID, PayDate, Money, UnPayMoney"},
        {"JJ_RepPayRoll", "RwID, ProjID, UnitID, TotalMoney, PayMoney, UnPayMoney"},
        {"JJ_ProjAudit_H", "RwID, BillTag, AuditOrg, SyndicName, AuditStrDate, AuditTilDate, ProjectID, ProjDepart, PlanMark,"
                           " AuditTypeCode, RepMoney, AuditMoney, DecMoney, DecRatio, Audit, ProjProblem, ProjSuggest, OrgID"},
        {"JJ_ProjAudit_I", "RwID, MstrID, MoneySrcID, Money"},
        {"JJ_PactAudit_H", "RwID, BillTag, PactID, RepMoney, AuditMoney, ReduceMoney, ReduceRatio, Remark, OrgID"},
        {"JJ_PayAudit_H", "RwID, BillTag, BillDate, BillCode, ProjectID, CstUnitID, PreLJMoney, CurMoney, LJMoney, PactID,"
                          " Context, PactMoney, OrgID"},
        {"JJ_PayApply_H", "RwID, BillTag, BillCode, BillDate, ProjID, UnitID, MstrID, ItemID, BMID, RYID, IsPrePay,"
                          " ApplyMoney, OffsetMoney, ApplyActMoney, PayMoney, UnPayMoney, OffsetPay, OffsetUnPay,"
                          " OffRepMoney, OffRepPay, OffRepUnPay, OrgID"},
        {"JC_BM", "RwID, StdCode, StdName"},
        {"JC_ZY", "RwID, StdCode, StdName"},
        {"JJ_PayPact_H", "RwID, BillTag, BillCode, BillDate, PactMark, PactName, RcvUnitID, OrgID, ProjectID, ModelID,"
                         " MstrPactID, PactTypeID, TotalMoney, AuditMoney, AuditFlag"},
        {"JJ_StockPact_I", "RwID, MstrID, WPID, QTY, Price, Money, PayMoney, UnPayMoney"},
        {"JC_WP", "RwID, StdCode, StdName"},
        {"JJ_ProjPay_I", "RwID, MstrID, MoneySrcID, IProjectID, Money, OffsetMoney, PayTypeID, OffsetID"},
        {"JJ_ProjPay_H", "RwID, RcvUnitID, OrgID, ProjectID, ZTYear, ConfirmFlag"},
        {"JJ_Pay_I", "RwID, MstrID, PayMoney"},
        {"JC_PayContent", "RwID, StdCode, StdName, Level"},
        {"JC_EnumDict", "EnumID, EnumValue"},
        {"JC_NewBudgetKM", "RwID, StdCode, StdName"},
        {"JJ_ProjBudget_H", "RwID, BillTag, ZtYear, ProjectID, OrgID, ConfirmFlag, BudgetMode, TotalMoney, JZFlag, Remark"},
        {"JJ_ProjBudget_I", "RwID, MstrID, IProjectID, Money, BudgetMode, MoneySrcID"},
        {"JJ_ProjBudget_I_Src", "RwID, MstrID, IProjectID, Money, BudgetMode, MoneySrcID"},
        {"JJ_BankRoll", "RwID, ZtYear, ProjectID, XM_JF, XM_DF"},
        {"JJ_ProjBdgtPay_H", "RwID, BillTag, ZTYear, ProjectID, BillDate, PlanFileCode, TgtFileCode, MoneySrcID, Year,"
                             " ConfirmFlag, OrgID"},
        {"JJ_ProjBdgtPay_I", "RwID, MstrID, Money, ProjID, UtilID, NewBudKMID, BuildState, BaseInfo, IvstPlanID"},
        {"JJ_ProjPlan_H", "RwID, BillTag, ProjectID, OrgID, ConfirmFlag, PPModeCode, TotalMoney, Remark"},
        {"JJ_ProjPlan_I", "RwID, MstrID, Money, MoneySrcID, PPModeCode"},
        {"JJ_ProjIvstPlan_H", "RwID, BillTag, ZTYear, ProjectID, OrgID, ConfirmFlag, TNCTotalMoney, TCHGTotalMoney,"
                              " NCTotalMoney, CHGTotalMoney"},
        {"JJ_ProjIvstPlan_I", "RwID, MstrID, MoneySrcID, Money, CHGMoney, TNCMoney, TCHGMoney"},
        {"JC_TargetProj", "RwID, StdCode, StdName, Level, WayID, KMID, AreaID"},
        {"JJ_ProjTgt_H", "RwID, BillTag, Year, FileCode, ZIRFileCode, FGWFileCode, CZJFileCode, MoneySrcID, OrgID"},
        {"JJ_ProjTgt_I", "RwID, MstrID, ITgtProjID, Money"},
        {"JJ_TgtProjIvstPlan_H", "RwID, BillTag, Year, FileCode, SupFileCode, AdjustFlag, TgtProjID, MoneySrcID, OrgID"},
        {"JJ_TgtProjIvstPlan_I", "RwID, MstrID, ProjID, Money, APRTMoney, UnAPRTMoney, NewBudKMID"},
    };
    // These attribute tables share one column list, so indexing the map adds the same entry for
    // each name. Only JC_BuildUnit and JC_ProjWay get rows below; the others stay without rows
    // from here.
    for (const char* attr : {"JC_BuildUnit", "JC_ProjectType", "JC_ProjectProp", "JC_PlanType", "JC_ProjectScale",
                             "JC_ProjectUse", "JC_ProjectPivot", "JC_ProjSpanArea", "JC_BuildState", "JC_ProjWay",
                             "JC_ConfirmUnit", "JC_BuildArea", "JC_BudgetKM"})
        tables[attr] = "RwID, StdCode, StdName, Level";
    // Every table is the product's own (registered, made with the database):
    // the test adds rows only, so a column the product lacks fails here.
    // The mode names (157 正常, 159 调减) are the ones the product ships.
    platform::testing::InstallShippedRows(ctx.Database(), K8_TESTS_DIR "/../setup/projfund.setup.json", {"JC_EnumDict"});

    // The statements run from top to bottom. Rows refer to each other by RwID, not by code:
    // project 02 is ID 3, as in the plan item of 30. The closing updates expect projects '01' and
    // '0105' to be in JC_Project already, since no insert here makes them. Dates are fixed around
    // the login day, except the term of P-1, which is ten days from the database's current date:
    // it falls inside a 30-day warning and outside a 5-day one.
    const char* rows[] = {
        // Leaf money sources carry a negative level.
        "insert into JC_FinacSrc values (1, '01', '财政资金', 1, 1), (2, '0101', '中央', -2, 1), (3, '02', '自筹', -1, 4)",
        "insert into JJ_SourceRoll values (1, 1, 2, 1, 100, 60, 20, 40), (2, 1, 3, 1, 10, 5, 1, 4)",
        "insert into JC_WLUnit values (1, 'W1', '一建'), (2, 'W2', '二建')",
        // Leaf clauses (level below 0) C1 and C2 under C0.
        "insert into JC_ContractItem values (1, 'C1', '进度款', -1), (2, 'C2', '质保金', -1), (3, 'C0', '条款', 1)",
        "insert into JC_TicketType values (1, 'T1', '发票')",
        "insert into JC_MngRelat values (1, 'K1', '财政局')",
        // Payments: an ordinary one in January, a prepayment, one in March, one unconfirmed.
        "insert into JJ_Pay_H values (1, 240, 1, 1, 'S1', 1, 2026, 'FK1', '2026-01-10', 0, 0, 1, '一月', 1, 50, 1, 1),"
        " (2, 240, 1, 1, 'S2', 1, 2026, 'FK2', '2026-01-20', 1, 0, 1, '预付', 1, 30, 1, 1),"
        " (3, 240, 1, 1, 'S3', 3, 2026, 'FK3', '2026-03-05', 0, 0, 1, '三月', 2, 70, 2, 1),"
        " (4, 240, 1, 0, 'S4', 1, 2026, 'FK4', '2026-01-25', 0, 0, 1, '未确认', 1, 9, 1, 1)",
        "insert into JJ_ProjRcv_H values (1, 230, 1, 1, 'R1', 1, 2026, 'SK1', '2026-01-15', 1, 1)",
        "insert into JJ_ProjRcv_I values (1, 1, 2, 80, 1)",
        "insert into JJ_Contract_H values (1, 'HT-01', '主楼合同', 1, 1, 1, 1, 290, '2026-01-03', 0, 1, 500, 40, ''),"
        " (2, 'HT-02', '附属合同', 3, 2, 1, 1, 290, '2026-02-03', 1, 1, 300, 0, '')",
        // Contract 01 has money left to pay; contract 02 is paid off.
        "insert into JJ_ContractRoll_H values (1, 1, 1, 500, 40, 30, 10, 20, 10, 0, 1, 50, 450),"
        " (2, 2, 1, 300, 0, 0, 0, 0, 0, 5, 0, 300, 0)",
        "insert into JJ_ContractRoll_I values (1, 1, 1, 300, 50, 250), (2, 1, 2, 200, 0, 200)",
        "insert into JC_PactType values (1, 'L1', '施工')",
        "insert into JJ_RepPayRoll values (1, 1, 1, 10, 4, 6)",
        "insert into JJ_PayAudit_H values (1, 300, '2026-01-20', 'SP1', 1, 1, 0, 30, 30, 1, '一期', 1000, 1)",
        "insert into JC_BM values (1, 'B1', '工程部')",
        "insert into JC_ZY values (1, 'Z1', '张三')",
        "insert into JJ_PayApply_H values (1, 250, 'SQ1', '2026-01-12', 1, 1, 1, 1, 1, 1, 0, 100, 0, 100, 50, 50, 0, 0,"
        " 0, 0, 0, 1), (2, 250, 'SQ2', '2026-02-12', 3, 2, 2, 1, 1, 1, 0, 70, 0, 70, 0, 70, 0, 0, 0, 0, 0, 1)",
        "insert into JC_WP values (1, 'G1', '钢材')",
        "insert into JJ_PayPact_H values (1, 260, 'CG1', '2026-01-08', 'P-1', '钢材采购', 1, 1, 1, 230, null, 1, 1000, 0, 1),"
        " (2, 260, 'CG2', '2026-01-09', 'P-2', '钢材补购', 2, 1, 3, 231, 1, 1, 1234.5, 0, 0)",
        // A term of P-1 due in ten days.
        "insert into JJ_PactRoll values (1, 1, 1, 0, 0, 1000, 300, 100, 200, 0, 1)",
        "insert into JJ_PayPact_I values (1, 1, 1, date('now', '+10 day'), 300, 200)",
        "insert into JJ_StockPact_I values (1, 1, 1, 10, 100, 1000, 400, 600), (2, 2, 1, 1, 1234.5, 1234.5, 0, 1234.5)",
        "insert into JJ_ProjPay_H values (1, 2, 1, 3, 2026, 1)",
        "insert into JJ_Pay_I values (1, 1, 50), (3, 3, 70)",
        "insert into JC_PayContent values (1, '01', '土建', 1), (4, '02', '安装', 1)",
        // The 2026 budget of project 01: 200 by use less a reduction of 50; 300 by source.
        "insert into JJ_ProjBudget_H values (1, 270, 2026, 1, 1, 1, 0, 200, 0, '年度预算')",
        "insert into JJ_ProjBudget_I values (1, 1, 1, 200, 0, 4), (2, 1, 1, 50, 159, 1)",
        "insert into JJ_ProjBudget_I_Src values (1, 1, 1, 300, 0, 2)",
        "insert into JJ_BankRoll values (1, 2026, 1, 100, 120)",
        "insert into JJ_ProjBdgtPay_H values (1, 280, 2026, 1, '2026-01-05', 'A[1]号', 'T-9', 2, 2026, 1, 1),"
        " (2, 280, 2026, 2, '2026-01-06', 'A1号', 'T-8', 2, 2026, 0, 1)",
        "insert into JJ_ProjBdgtPay_I values (1, 1, 80, 1, 1, null, '在建', '', 1), (2, 2, 20, 2, 1, null, '在建', '', 2)",
        // The estimate of project 01: 400 on content 02, a reduction of 100 on 01.
        "insert into JJ_ProjPlan_H values (1, 152, 1, 1, 1, 0, 500, '概算')",
        "insert into JJ_ProjPlan_I values (1, 1, 400, 4, 0), (2, 1, 100, 1, 159)",
        // The 2026 investment plan of project 01: 60 (changed 65) central, 40 self-raised.
        "insert into JJ_ProjIvstPlan_H values (1, 340, 2026, 1, 1, 1, 1000, 1050, 100, 105)",
        "insert into JJ_ProjIvstPlan_I values (1, 1, 2, 60, 65, 600, 650), (2, 1, 3, 40, 40, 400, 400)",
        // Targets: 50 on T1 and 100 on T101 below it, both of industry H1.
        "insert into JC_TargetProj values (1, 'T1', '目标一', 1, 1, null, null), (2, 'T101', '目标子', 2, 1, null, null)",
        "insert into JJ_ProjTgt_H values (1, 320, 2026, 'CZ[1]', 'D1', 'F1', 'J1', 2, 1)",
        "insert into JJ_ProjTgt_I values (1, 1, 2, 100), (2, 1, 1, 50)",
        // An investment plan of 2026: 70 for project 01, 30 for project 02.
        "insert into JJ_TgtProjIvstPlan_H values (1, 330, 2026, 'F-01', '', 0, 1, 2, 1)",
        "insert into JJ_TgtProjIvstPlan_I values (1, 1, 1, 70, 20, 50, null), (2, 1, 3, 30, 0, 30, null)",
        "insert into JJ_ProjPay_I values (1, 1, 3, 3, 25, 5, 1, 0)",
        "insert into JC_BuildUnit values (1, 'J1', '基建处', 1)",
        "insert into JC_ProjWay values (1, 'H1', '教育', 1)",
        "update JC_Project set BuildUnitID = 1, BuildUnitCode = 'J1', BuildUnitName = '基建处', ProjWayID = 1, StartDate = '2026-01-01', TotalGS = 500 where StdCode = '01'",
        "update JC_Project set TotalGS = 100 where StdCode = '0105'",
    };
    for (const char* sql : rows) {
        // "insert into T values ..." names the columns of T above.
        std::string text = sql;
        const std::string head = "insert into ";
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test. The updates fail it and run exactly as written.
        if (text.rfind(head, 0) == 0) {
            // The head is 12 characters long, so the name runs from position 12 to the next space.
            // For "insert into JC_WP values (1, ..." the space is at 17 and the name is JC_WP. An
            // insert must therefore have one space before the table name and one after it.
            const size_t nameEnd = text.find(' ', head.size());
            const std::string name = text.substr(head.size(), nameEnd - head.size());
            // The example becomes "insert into JC_WP (RwID, StdCode, StdName) values (1, ...", the
            // space before "values" coming from the kept rest of the text. The list is named once
            // and holds for every tuple of a multi-row insert. Using at() makes a table missing
            // from the map throw std::out_of_range, where operator[] would quietly give an empty
            // column list.
            text = head + name + " (" + tables.at(name) + ")" + text.substr(nameEnd);
        }
        ctx.ExecuteSQL(text);
    }
}

// The query builders' test: the tables above, a login on 15 January 2026,
// builders set to that context, their text run with the rows read back.
class TQueryTest : public ::testing::Test {
protected:
    // Derived fixtures pass their settings through here, and they reach the session's fixture
    // before any row is written or anyone logs in.
    explicit TQueryTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {
        CreateQueryTables(f.session.Context());
        // The fixed day makes defaults taken from the login date predictable: year 2026, month 1,
        // in step with the January rows above.
        f.session.Login(platform::EncodeDate(2026, 1, 15));
    }
    // A builder whose last text is prepared on the product's schema when it
    // goes: a text naming a table or column the product lacks fails.
    template <class B>
    class TCheckedBuilder final : public B {
    public:
        explicit TCheckedBuilder(int sqlType) : sqlType_(sqlType) {}
        // The check runs before B's own part is destroyed, so BuildSQL can still read the
        // conditions the test set. It covers the text as the conditions stand at the end; a text
        // built earlier with other conditions is not checked here. Since the builder is held
        // through a pointer to B, B needs a virtual destructor for this to run at all.
        ~TCheckedBuilder() override {
            std::string sql;
            // A destructor is noexcept by default, so an exception leaving it would end the whole
            // test program. A builder that throws here is left unchecked, so a test that wants the
            // schema check must leave its conditions complete.
            try {
                sql = this->BuildSQL();
            } catch (const std::exception&) {
                return;  // conditions the test left incomplete
            }
            if (platform::testing::IsServerScript(sql)) return;  // the server's engine runs it
            const std::string problem = platform::testing::PrepareOnProductSchema(sql, sqlType_);
            // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function
            // and cannot be used in a destructor. An empty problem means the text could be
            // prepared; otherwise the caption tells which builder failed.
            EXPECT_EQ(problem, "") << this->Caption();
        }

    private:
        // Taken when the builder is made, so the destructor need not ask the context for it.
        int sqlType_;
    };
    // The test sees a plain B and sets its conditions as usual; the checking subclass stays hidden
    // behind the pointer.
    template <class B>
    std::unique_ptr<B> Builder() {
        std::unique_ptr<B> b(new TCheckedBuilder<B>(f.session.Context().GetSqlType()));
        // The builder gets the address of the fixture's own context, after its constructor has
        // finished. A builder local to the test body is gone before the fixture, so the address
        // stays valid through its final check.
        b->SetUIContext(&f.session.Context());
        return b;
    }
    // The fields of every row joined by spaces, in the order given.
    std::vector<std::string> Run(platform::TAbsFixFilterBase& b, const std::vector<const char*>& fields,
                                 const char* order) {
        // The text is built anew on each call, so it follows the conditions as they are now. It is
        // wrapped as a subquery, so it must be a single select, and the order can name only
        // columns that select returns. The order is needed because tests compare whole lists, and
        // SQL promises no row order without one.
        auto rs = f.session.Context().OpenRecordSet("select * from (" + b.BuildSQL() + ") t order by " + order);
        std::vector<std::string> rows;
        for (rs->First(); !rs->Eof(); rs->Next()) {
            std::string line;
            // The space depends on the line being non-empty, not on the field's position. Fields
            // "A", "", "B" give "A  B" with two spaces, but "", "A" give just "A", so an empty
            // leading field leaves no trace in the expected text.
            for (const char* field : fields) line += (line.empty() ? "" : " ") + rs->FieldByName(field).AsString();
            rows.push_back(line);
        }
        return rows;
    }
    static bool EndsWith(const std::string& text, const std::string& tail) {
        // The size test must come first: the sizes are unsigned, so a tail longer than the text
        // would make the subtraction wrap to a huge position and compare would throw. An empty
        // tail matches any text.
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }

    // Owns the session and, through it, the context the builders and Run use. As a base class
    // member it is made before the members of derived fixtures and destroyed after them, so those
    // may use it throughout their lives.
    projfund_jobs::testkit::TXMZJFixture f;
};

}  // namespace xmzjquerytest
