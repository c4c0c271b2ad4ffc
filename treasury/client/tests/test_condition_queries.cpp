// The cumulative-quota and plan-approval queries on the embedded database,
// the fund-nature dialog and the condition schemes of the condition dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Frame_JZZFQueryCondiBase.h"
#include "K8_Frame_JZZF_YKJHLJQuery.h"
#include "K8_Frame_JZZF_YKJHPFQuery.h"
#include "K8_Frame_JZZF_ZJXZCondi.h"
#include "K8_TBLB_JZZF.h"
#include "platform/analysis/queryfiller.h"
#include "platform/data/tablelabel.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/sqlcompat.h"
#include "platform/testing/fixture.h"
#include "platform/testing/schemacheck.h"

namespace test_condition_queries {

using namespace platform;
using namespace treasury_client;

namespace {

// The logged-in unit's GUID, with the other unit's below it. SetUp stores both in Sys_OrgUnit in
// Oracle text form, and the approval test converts them the same way for the plans' DWBH. Both
// places must use the same conversion or no plan will match its unit.
const char* const kUnitGuid = "{5A0B7C1E-2D3F-4A5B-8C9D-0E1F2A3B4C5D}";
const char* const kOtherGuid = "{11111111-2222-3333-4444-555555555555}";

// Base fixture: a session on the embedded database with two units and the treasury tables. The
// session is declared before the query service and the picker, so it is built before them and
// destroyed after them. Keep that order.
class TreasuryQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& db = *session.Database();
        // The tables start empty. A test that leaves JC_JEDWPZ empty gets the caption 元 for the
        // money unit, and the fund-nature tests fill JC_ZJXZ themselves. The lookup result is
        // dereferenced at once, so a name added here must be a known treasury table.
        for (const char* t : {"JZZF_YKJHZY", "JC_JHLX", "JC_SBLX", "JC_ZJXZ", "JC_JEDWPZ"})
            db.ExecScript(CreateTableSql(*treasury_jobs::FindTreasuryTableByName(t)));
        const std::string own = ChangeGuidToStr(stOracle, StringToGUID(kUnitGuid));
        const std::string other = ChangeGuidToStr(stOracle, StringToGUID(kOtherGuid));
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid) values (1, '001', '财政局', 1, ?)",
                   {own});
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid) values (2, '002', '教育局', -2, ?)",
                   {other});
        // The year of this date matters: the queries below are expected to filter on 2026, so rows
        // of 2025 serve as the ones to be left out.
        session.Login(EncodeDate(2026, 5, 20));
    }
    // Runs before the fixture's members are destroyed, so windows a test left open are closed
    // while the session still exists.
    void TearDown() override { GetFrameMgr().CloseAll(); }

    // Opens a query window and takes the newest one from the frame manager. The result is null
    // when opening does not return 1 and also when the hosted frame is of another class, so
    // callers assert on it first. The pointer is borrowed: the window belongs to the frame manager
    // and goes with CloseAll.
    template <class F>
    F* OpenQuery(ClassID id) {
        if (GetUIMgr().OpenFrame(nullptr, omNonModal, id) != 1) return nullptr;
        return dynamic_cast<F*>(GetFrameMgr().FrameWindows().back()->HostedFrame());
    }
    // The texts of one grid column from the first data row down.
    static std::vector<std::string> Column(TK8AbsFixQAlysBaseFrame& f, const char* field) {
        std::vector<std::string> out;
        const int col = f.ColByColumnName(field);
        // Data starts one row below the head rows, and the loop runs to the last grid row, so
        // subtotals and the total are part of the result.
        for (int r = f.GetHeadRowCount() + 1; r < f.GetGridView().RowCount(); ++r)
            out.push_back(f.GetGridView().Cells(col, r));
        return out;
    }

    platform::testing::TTestSession session;
    TQELSqlQueryService sqlService;
    TBaseDataPicker picker;
};

// ---- cumulative quota

class QuotaQueryTest : public TreasuryQueryTest {
protected:
    // The base SetUp goes first, since it creates the units and logs in. The rows then cover two
    // payment codes that count (10 and 20), one that does not (30), a wrong year and a wrong unit.
    // The odd amounts 99, 7 and 8 would show up in the sums if a row slipped through.
    void SetUp() override {
        TreasuryQueryTest::SetUp();
        struct Row { const char* dw; const char* nd; const char* km; const char* xm; const char* zclx; const char* zffs;
                     double snjy, bnys, sbje; };
        const Row rows[] = {
            {"001", "2026", "2010101", "办公经费", "工资福利支出", "10", 10, 100, 30},
            {"001", "2026", "2010101", "办公经费", "工资福利支出", "20", 5, 50, 20},
            {"001", "2026", "2010102", "会议经费", "工资福利支出", "10", 0, 40, 10},
            {"001", "2026", "2050101", "设备购置", "资本性支出", "20", 1, 200, 150},
            {"001", "2026", "2050101", "设备购置", "资本性支出", "30", 99, 99, 99},  // neither part
            {"001", "2025", "2010101", "办公经费", "工资福利支出", "10", 7, 7, 7},    // another year
            {"002", "2026", "2010101", "办公经费", "工资福利支出", "10", 8, 8, 8},    // another unit
        };
        // The subject name is put together in the SQL from the code, as in 科目2010101. The unit
        // name is the same for both units, so it cannot be the source of the caption the tests
        // expect.
        for (const Row& r : rows)
            session.Database()->Execute(
                "insert into JZZF_YKJHLJView (DWBM, DWMC, ND, KMBM, KMMC, XMMC, ZCLXMC, ZFFSBM, SNJY, BNYS, SBJE) "
                "values (?, '单位', ?, ?, '科目' || ?, ?, ?, ?, ?, ?, ?)",
                {std::string(r.dw), std::string(r.nd), std::string(r.km), std::string(r.km), std::string(r.xm),
                 std::string(r.zclx), std::string(r.zffs), r.snjy, r.bnys, r.sbje});
    }
};

// Follows the seeded rows through grouping: rows with the same subject and project become one
// line, each expenditure type gets a subtotal line, and a total closes the grid.
TEST_F(QuotaQueryTest, TwoExpenditureTypesGiveLabelledSubtotalsAndATotal) {
    // The answer has to be scripted before the window opens, because the query asks for the unit
    // while opening. Verify afterwards proves the question was really asked.
    session.User().ExpectInput("单位编号：", "001");
    auto* f = OpenQuery<TFrmYKJHLJQuery>(0x13220014);
    ASSERT_NE(f, nullptr);
    session.User().Verify();
    // The name comes from Sys_OrgUnit; the view rows carry 单位 for both units.
    EXPECT_EQ(f->lbDWMC.Caption(), "财政局");
    EXPECT_EQ(f->LbJEDWMC.Caption(), "元");
    // Five rows of unit 001 in 2026 become three lines, since 2010101 has one row for code 10 and
    // one for 20. The subtotal and total labels stand in the subject code column.
    EXPECT_EQ(Column(*f, "KMBM"),
              (std::vector<std::string>{"2010101", "2010102", "工资福利支出", "2050101", "资本性支出", "合计"}));
    // For 2010101 both payment codes add up, 10 + 5 = 15. For 2050101 the result is 1 and not 100,
    // because the row with code 30 is left out. The total is 15 + 1 = 16.
    EXPECT_EQ(Column(*f, "SNJYHJ"), (std::vector<std::string>{"15.00", "0.00", "15.00", "1.00", "1.00", "16.00"}));
    // Takes BNYS of payment code 10 alone: 100 and 40. 2050101 has no such row, so it shows 0.00
    // rather than an empty cell.
    EXPECT_EQ(Column(*f, "BNYSZJ"), (std::vector<std::string>{"100.00", "40.00", "140.00", "0.00", "0.00", "140.00"}));
    // The counterpart for payment code 20: 50 for 2010101, nothing for 2010102 and 200 for
    // 2050101, 250 in total.
    EXPECT_EQ(Column(*f, "BNYSSQ"), (std::vector<std::string>{"50.00", "0.00", "50.00", "200.00", "200.00", "250.00"}));
    // What is left is BNYS less SBJE over both codes: 2010101 gives (100 - 30) + (50 - 20) = 100.
    // SNJY is not added, otherwise the first line would read 115.
    EXPECT_EQ(Column(*f, "SYEDHJ"), (std::vector<std::string>{"100.00", "30.00", "130.00", "50.00", "50.00", "180.00"}));
    // The same difference for code 20 alone: 50 - 20 = 30 and 200 - 150 = 50. 2010102 has no row
    // with code 20 and stays at 0.
    EXPECT_EQ(Column(*f, "SYEDSQ"), (std::vector<std::string>{"30.00", "0.00", "30.00", "50.00", "50.00", "80.00"}));
    // The subtotal and total rows have their code to project cells merged.
    TK8GridView& g = f->GetGridView();
    // The total is the last grid row. MergeAt gives an optional, so its presence is asserted
    // before the right edge is read; the first data row must have no merge.
    const int last = g.RowCount() - 1;
    ASSERT_TRUE(g.MergeAt(f->ColByColumnName("KMBM"), last).has_value());
    EXPECT_EQ(g.MergeAt(f->ColByColumnName("KMBM"), last)->Right, f->ColByColumnName("XMMC"));
    EXPECT_FALSE(g.MergeAt(f->ColByColumnName("KMBM"), f->GetHeadRowCount() + 1).has_value());

    // Run again: the merges and labels are rebuilt, not stacked.
    f->ReQueryResult();
    // Opening the window was already the first run, so one repeat makes a run count of 2. The
    // total must still be the last line after it.
    EXPECT_EQ(Column(*f, "KMBM").back(), "合计");
    EXPECT_EQ(f->RunCount(), 2);
}

TEST_F(QuotaQueryTest, UnitWithoutPlansShowsOnlyTheTotalAndMoneyUnitFollowsTheYear) {
    // Goes in before the window opens, because the caption is checked straight after opening. It
    // carries the login year 2026 and replaces the 元 seen without such a row.
    session.Database()->Execute("insert into JC_JEDWPZ (RwID, StdCode, StdName, MKBS, ND, JEDW_BZ) "
                                "values (1, '01', '万元', 'ykjhglCen', '2026', '02')");
    session.User().ExpectInput("单位编号：", "002");
    // SetUp gave unit 002 one row; without it the query finds nothing, yet the grid still has a
    // total line.
    session.Database()->Execute("delete from JZZF_YKJHLJView where DWBM = '002'");
    auto* f = OpenQuery<TFrmYKJHLJQuery>(0x13220014);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->LbJEDWMC.Caption(), "万元");
    EXPECT_EQ(f->lbDWMC.Caption(), "教育局");
    EXPECT_EQ(Column(*f, "KMBM"), (std::vector<std::string>{"合计"}));
}

// Works on the condition object without a window, so the SQL text and the refusal can be checked
// directly.
TEST_F(QuotaQueryTest, ConditionSqlQuotesTheUnitAndRefusesAnEmptyOne) {
    TYKJHLJFilter c;
    // No frame hands the condition its context here, so the test must do it before BuildSQL is
    // called.
    c.SetUIContext(&session.Context());
    // Two blanks rather than an empty text: a unit code of blanks counts as empty too.
    c.DWBM = "  ";
    try {
        c.BuildSQL();
        FAIL() << "no error";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "查询错误，单位代码(DWDM)不能为空。");
    }
    // The quotes inside the code must come out doubled, so that the whole text remains one
    // literal. No unit has such a code, and the query therefore finds 0 records instead of the
    // rows of 001.
    c.DWBM = "001' or '1'='1";
    const std::string sql = c.BuildSQL();
    EXPECT_NE(sql.find("V.DWBM = '001'' or ''1''=''1' and V.ND = '2026'"), std::string::npos) << sql;
    EXPECT_EQ(session.Context().OpenRecordSet(sql)->RecordCount(), 0);
    c.DWBM = "001";
    auto rs = session.Context().OpenRecordSet(platform::testing::CheckedSql(c.BuildSQL()));
    // Three records, one for each subject and project. The grid shows six lines for the same unit,
    // so the two subtotals and the total are added after the query and are not part of its result.
    EXPECT_EQ(rs->RecordCount(), 3);
}

// ---- plan approval

TEST_F(TreasuryQueryTest, ApprovalListsOnlyApprovedSummaryPlansNewestFirst) {
    auto& db = *session.Database();
    db.Execute("insert into JC_JHLX (RwID, StdCode, StdName) values (1, '01', '月度计划')");
    db.Execute("insert into JC_SBLX (RwID, StdCode, StdName) values (1, '01', '正常上报')");
    const std::string own = ChangeGuidToStr(stOracle, StringToGUID(kUnitGuid));
    const std::string other = ChangeGuidToStr(stOracle, StringToGUID(kOtherGuid));
    // The unit is held as a pointer to one of the two strings above, which outlive the array.
    struct Plan { int id; const char* name; const char* sbsj; const char* zt; const char* hz; const char* wz;
                  const std::string* dw; const char* nd; };
    // Plans 1 and 2 meet the condition. Each of the others differs from them in one respect, so a
    // dropped filter term shows up as one extra name in the list.
    const Plan plans[] = {
        {1, "三月计划", "2026-03-02 10:00:00", "05", "Y", "05", &own, "2026"},
        {2, "五月计划", "2026-05-03 09:00:00", "05", "Y", "05", &own, "2026"},
        {3, "单位计划", "2026-05-04 09:00:00", "05", "N", "05", &own, "2026"},    // not a summary
        {4, "未批计划", "2026-05-05 09:00:00", "03", "Y", "05", &own, "2026"},    // not approved
        {5, "在途计划", "2026-05-06 09:00:00", "05", "Y", "04", &own, "2026"},    // not with the finance office
        {6, "外单位计划", "2026-05-07 09:00:00", "05", "Y", "05", &other, "2026"},
        {7, "去年计划", "2025-05-07 09:00:00", "05", "Y", "05", &own, "2025"},
    };
    // Number and document code follow the id, so plan 2 becomes ZY2 and DH2, which lets the JHDH
    // column below identify the plan.
    for (const Plan& p : plans)
        db.Execute("insert into JZZF_YKJHZY (RwID, JHZYBH, JHDH, JHMC, SBSJ, JHZT_DM, HZJH_BZ, JHWZ_DM, DWBH, ND, "
                   "JHLX_DM, SBLX_DM) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '01', '01')",
                   {p.id, "ZY" + std::to_string(p.id), "DH" + std::to_string(p.id), std::string(p.name),
                    std::string(p.sbsj), std::string(p.zt), std::string(p.hz), std::string(p.wz), *p.dw,
                    std::string(p.nd)});
    // No input is scripted: unlike the quota query, this one takes the unit from the login.
    auto* f = OpenQuery<TFrmYKJHPFQuery>(0x13220021);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lbDWMC.Caption(), "财政局");
    // The condition holds a complete SQL expression around the GUID text, not the bare GUID.
    EXPECT_EQ(f->Condition().DWBH, "HEXTORAW('" + own + "')");
    // Sorted by report time, descending: May 3 stands before March 2, the reverse of the order in
    // which they were inserted.
    EXPECT_EQ(Column(*f, "JHMC"), (std::vector<std::string>{"五月计划", "三月计划"}));
    // The type name is looked up through JHLX_DM 01 in JC_JHLX; the plan row itself holds no name.
    EXPECT_EQ(Column(*f, "JHLXNAME"), (std::vector<std::string>{"月度计划", "月度计划"}));
    EXPECT_EQ(Column(*f, "JHDH"), (std::vector<std::string>{"DH2", "DH1"}));
    EXPECT_EQ(f->GetGridView().Cells(1, f->GetHeadRowCount() + 1), "1");  // row numbers
}

// ---- fund-nature dialog

class FundNatureDialogTest : public TreasuryQueryTest {
protected:
    // Runs the dialog modally on a filter and returns its result: 1 after OK, 2 after Cancel. The
    // steps are scripted first because OpenFrame does not return until the dialog is closed, so
    // they must end by closing it. The dialog writes into the caller's object, which is read after
    // the return.
    int Open(TQELBase& atom, std::function<void(TK8ZJXZCondiFrame&)> act) {
        session.User().ExpectModalFrame(0x1322009a, [act](TQELClientBaseFrame& f) {
            act(dynamic_cast<TK8ZJXZCondiFrame&>(f));
        });
        const int result = GetUIMgr().OpenFrame(nullptr, omModal, 0x1322009a, &atom);
        session.User().Verify();
        return result;
    }
};

// Fund nature 13 is inserted first to show that it is filtered out and that the list goes by code,
// not by insertion.
TEST_F(FundNatureDialogTest, OffersElevenAndTwelveAndSplitsAtTheFirstBlank) {
    auto& db = *session.Database();
    db.Execute("insert into JC_ZJXZ (RwID, StdCode, StdName) values (3, '13', '其他资金')");
    db.Execute("insert into JC_ZJXZ (RwID, StdCode, StdName) values (1, '11', '一般预算')");
    db.Execute("insert into JC_ZJXZ (RwID, StdCode, StdName) values (2, '12', '政府性 基金 预算')");
    TZJXZCondiFilter filter;
    const int result = Open(filter, [](TK8ZJXZCondiFrame& d) {
        EXPECT_EQ(d.Caption(), "选择资金性质");
        ASSERT_EQ(d.CBZJXZ.Count(), 2);
        EXPECT_EQ(d.CBZJXZ.ItemIndex(), 0);
        EXPECT_EQ(d.CBZJXZ.Items(0).Text, "11 一般预算");
        // Items read as code, blank, name. This name has blanks of its own, so a cut at the last
        // blank would put part of the name into the code.
        d.Select("CBZJXZ", "12 政府性 基金 预算");
        d.Execute("确定");
    });
    EXPECT_EQ(result, 1);
    // The id is the row's RwID. The chosen entry stands at index 1, so an index taken by mistake
    // would be noticed.
    EXPECT_EQ(filter.ZJXZID, 2);
    EXPECT_EQ(filter.ZJXZDM, "12");
    EXPECT_EQ(filter.ZJXZMC, "政府性 基金 预算");
}

TEST_F(FundNatureDialogTest, WithoutFundNaturesOkAsksForOneAndCancelLeavesTheFilter) {
    session.Database()->Execute("insert into JC_ZJXZ (RwID, StdCode, StdName) values (3, '13', '其他资金')");
    TZJXZCondiFilter filter;
    // A marker value: if Cancel or the refused OK wrote anything back, it would be lost.
    filter.ZJXZDM = "kept";
    const int result = Open(filter, [this](TK8ZJXZCondiFrame& d) {
        // The table is not empty, but its one row has code 13, which the dialog does not offer.
        EXPECT_EQ(d.CBZJXZ.Count(), 0);
        session.User().ExpectError("资金性质不能为空");
        d.Execute("确定");
        // A result of 0 means the dialog is still open after the refused OK, so Cancel is needed
        // to end it.
        EXPECT_EQ(d.GetModalResult(), 0);
        d.Execute("取消");
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(filter.ZJXZDM, "kept");
}

// The dialog needs its own filter class as the opening object. With another class it reports an
// error from its creation step, and OpenFrame must not return 1.
TEST_F(FundNatureDialogTest, AnotherOpeningObjectIsRefused) {
    TYKJHLJFilter wrong;
    session.User().ExpectError("TK8ZJXZCondiFrame.CreateNotify，参数错误");
    EXPECT_NE(GetUIMgr().OpenFrame(nullptr, omModal, 0x1322009a, &wrong), 1);
    session.User().Verify();
}

// ---- combo fillers

TEST_F(TreasuryQueryTest, ComboFillersTakeRowFilterLevelsAndDictionaryKind) {
    auto& db = *session.Database();
    // The levels matter for the second fill: 12 has level 1, the other two are at -1.
    const struct { int id; const char* code; const char* name; int level; } natures[] = {
        {1, "11", "一般预算", -1}, {2, "12", "基金预算", 1}, {3, "13", "其他资金", -1}};
    for (const auto& n : natures)
        db.Execute("insert into JC_ZJXZ (RwID, StdCode, StdName, \"LEVEL\") values (?, ?, ?, ?)",
                   {n.id, std::string(n.code), std::string(n.name), n.level});
    auto texts = [](const TComboBox& c) {
        std::vector<std::string> out;
        for (const auto& item : c.ItemList()) out.push_back(item.Text);
        return out;
    };
    TComboBox combo;
    // Wraps the shared fund-nature filter as a plain row test. It lets 11 and 12 through and drops
    // 13.
    const TBaseDataRowFilter fundNatures = [](const TQELCacheItem& row) { return ZJXZFilter.DoFilterZJXZ(row); };
    AddBaseDataValuesToCbb(combo, treasury_jobs::tbl_JC_ZJXZ, fundNatures, 0);
    EXPECT_EQ(texts(combo), (std::vector<std::string>{"", "11 一般预算", "12 基金预算"}));
    EXPECT_EQ(combo.ItemIndex(), 0);
    // The entry carries the RwID as int32_t; any_cast throws if the stored type is another one.
    // Index 2 is fund nature 12, since the blank entry takes index 0.
    EXPECT_EQ(std::any_cast<int32_t>(combo.Items(2).Object), 2);
    AddBaseDataValuesToCbb(combo, treasury_jobs::tbl_JC_ZJXZ, fundNatures, 2);  // rows above level 0 dropped
    EXPECT_EQ(texts(combo), (std::vector<std::string>{"", "11 一般预算"}));
    // Without a row filter 13 comes back: the blank entry plus three rows make 4. The count also
    // shows that a fill replaces the earlier entries instead of adding to them.
    AddBaseDataValuesToCbb(combo, treasury_jobs::tbl_JC_ZJXZ, nullptr, 0);
    EXPECT_EQ(combo.Count(), 4);

    db.Execute("insert into JC_EnumDict (EnumID, EnumCode, EnumValue, EnumFamily) values (901, '1', '是', 57), "
               "(902, '0', '否', 57), (903, 'x', '别的', 58)");
    // Family 57 selects 901 and 902; 903 belongs to 58. The code 0 sorts before 1, so 否 with id
    // 902 comes first although it was inserted second.
    AddEnumValuesToCbb(combo, 57);
    EXPECT_EQ(texts(combo), (std::vector<std::string>{"", "否", "是"}));  // in code order
    EXPECT_EQ(std::any_cast<int32_t>(combo.Items(1).Object), 902);
    EXPECT_EQ(combo.ItemIndex(), 0);
}

// ---- condition schemes

struct TTestCondiData {
    int32_t MinAmount = 0;
};
K8_RECORD(TTestCondiData, MinAmount);
K8_RECORDS_DEFINE(TTestCondiData);

// The smallest condition that can be stored in a scheme: one number, declared as a record above so
// that it can be saved and loaded.
class TTestSchemeCondition : public TQELRecordObj<TAbsFixFilterBase, TTestCondiData> {
public:
    K8_CLASS(TTestSchemeCondition, 0x7F2201A1);
};

// Dialog under test, with one edit for the one number. The base class handles the schemes and uses
// the two Fill methods to move values between edit and condition.
class TTestCondiDialog : public TK8FrameJZZFQueryCondiBase {
public:
    K8_CLASS(TTestCondiDialog, 0x7F2201A0);
    TK8Edit EdtMin{&K8Panel_Client, "EdtMin"};
    // An unchecked cast: it is valid because the helper below opens this dialog on a
    // TTestSchemeCondition.
    TTestSchemeCondition& Condition() { return static_cast<TTestSchemeCondition&>(*GetFilter()); }
    void FillCtlsValue() override { EdtMin.SetText(std::to_string(Condition().Data.MinAmount)); }
    // std::stoi throws on a text that does not start with a number, so tests must put digits into
    // the edit.
    void FillCtlsValueBack() override { Condition().Data.MinAmount = std::stoi(EdtMin.Text()); }
};

// Both registrations are needed: the dialog is opened by its class identifier, and a stored
// condition can be created again only while its class is registered.
K8_REGISTER_CLASSES(TTestSchemeCondition);
K8_REGISTER_FRAMES(TTestCondiDialog);

class SchemeTest : public TreasuryQueryTest {
protected:
    // Opens the dialog on a condition with that caption.
    void Dialog(const std::string& caption, std::function<void(TTestCondiDialog&)> act) {
        // A new condition for each opening. Whatever a later opening still knows must therefore
        // have come from the option store.
        TTestSchemeCondition condition;
        condition.SetCaption(caption);
        session.User().ExpectModalFrame(0x7F2201A0, [act](TQELClientBaseFrame& f) {
            auto& d = dynamic_cast<TTestCondiDialog&>(f);
            act(d);
            // Steps that leave the dialog open are ended with Cancel, otherwise the modal call
            // would not return.
            if (d.GetModalResult() == 0) d.Execute("取消(&C)");
        });
        GetUIMgr().OpenFrame(nullptr, omModal, 0x7F2201A0, &condition);
        session.User().Verify();
    }
    // Fills the edit and saves under a new name. The answer to the name question is queued before
    // the action that asks it.
    void SaveAs(TTestCondiDialog& d, const std::string& name, int minAmount) {
        d.SetValue("EdtMin", std::to_string(minAmount));
        session.User().ExpectInput("请输入方案名称：", name);
        d.Execute("另存方案");
    }
    static std::vector<std::string> Listed(TTestCondiDialog& d) {
        std::vector<std::string> out;
        for (const auto& item : d.SchemeK8ListBox.Items) out.push_back(item.Text);
        return out;
    }
    // The raw text in the option store. A store without the item also gives an empty string, so
    // the two cases cannot be told apart here.
    std::string StoredText() {
        auto item = session.Context().GetAppOptInfoProvider().FindItem(kSchemeOptionType, kSchemeOptionKey);
        return item ? item->BlobText : std::string();
    }
};

// The caption of the condition is the key that separates schemes, while the schemes of both
// captions share one stored option item.
TEST_F(SchemeTest, TwoCaptionsKeepTheirOwnSchemes) {
    Dialog("甲查询", [this](TTestCondiDialog& d) {
        SaveAs(d, "甲一", 5);
        SaveAs(d, "", 6);  // an empty name is listed as it is
        EXPECT_EQ(Listed(d), (std::vector<std::string>{"甲一", ""}));
        EXPECT_EQ(d.SchemeK8ListBox.ItemIndex(), 1);
    });
    Dialog("乙查询", [this](TTestCondiDialog& d) {
        EXPECT_TRUE(Listed(d).empty());
        SaveAs(d, "乙一", 7);
    });
    Dialog("甲查询", [](TTestCondiDialog& d) {
        EXPECT_EQ(Listed(d), (std::vector<std::string>{"甲一", ""}));
        // Picking loads the scheme into the condition as well as into the edit, so both are
        // checked.
        d.Select("SchemeK8ListBox", "甲一");  // pick
        EXPECT_EQ(d.EdtMin.Text(), "5");
        EXPECT_EQ(d.Condition().Data.MinAmount, 5);
        d.SetValue("EdtMin", "50");
        d.Execute("保存(&S)");  // over the picked scheme only
    });
    Dialog("乙查询", [](TTestCondiDialog& d) {
        EXPECT_EQ(Listed(d), (std::vector<std::string>{"乙一"}));
        d.Select("SchemeK8ListBox", "乙一");
        EXPECT_EQ(d.EdtMin.Text(), "7");
    });
    // Reads the store directly, past the dialog and its filtering by caption, to see the schemes
    // of both captions together.
    TJZZFFndCndiScheme stored;
    auto item = session.Context().GetAppOptInfoProvider().FindItem(kSchemeOptionType, kSchemeOptionKey);
    ASSERT_TRUE(item.has_value());
    item->LoadObject(stored);
    ASSERT_EQ(stored.Count(), 3);
    // Stored in the order of saving. Only 甲一 has changed, from 5 to 50 and in its place; the other
    // two keep 6 and 7.
    const struct { const char* owner; const char* name; int min; } expected[] = {
        {"甲查询", "甲一", 50}, {"甲查询", "", 6}, {"乙查询", "乙一", 7}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stored[i].OwnerKey, expected[i].owner);
        EXPECT_EQ(stored[i].SchemeName, expected[i].name);
        auto* c = dynamic_cast<TTestSchemeCondition*>(stored[i].Condition.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Data.MinAmount, expected[i].min);
    }
}

TEST_F(SchemeTest, DeletingTheLastOfThreeLoadsTheNewLastAndTheOnlyOneLeavesNothing) {
    Dialog("甲查询", [this](TTestCondiDialog& d) {
        SaveAs(d, "一", 1);
        SaveAs(d, "二", 2);
        SaveAs(d, "三", 3);
        session.User().ExpectInputCancel("请输入方案名称：");
        d.Execute("另存方案");  // cancelled: nothing added
        EXPECT_EQ(Listed(d).size(), 3u);
        // An unsaved edit value. After 三 is deleted the edit must read 2, which shows that the
        // scheme 二 was really loaded over it.
        d.SetValue("EdtMin", "99");
        d.Execute("删除方案");
        EXPECT_EQ(Listed(d), (std::vector<std::string>{"一", "二"}));
        EXPECT_EQ(d.SchemeK8ListBox.ItemIndex(), 1);
        EXPECT_EQ(d.EdtMin.Text(), "2");
        // Deletes from the front this time: 二 moves up, is loaded, and leaves 2 in the edit.
        d.Select("SchemeK8ListBox", "一");
        d.Execute("删除方案");
        EXPECT_EQ(Listed(d), (std::vector<std::string>{"二"}));
        d.Execute("删除方案");
        EXPECT_TRUE(Listed(d).empty());
        EXPECT_EQ(d.EdtMin.Text(), "2");  // nothing loaded
        // The enabled states are refreshed by hand here, before they are read; with no scheme left
        // there is nothing to save over or delete.
        d.UpdateActions();
        EXPECT_FALSE(d.SaveAction.Enabled());
        EXPECT_FALSE(d.DeleteAction.Enabled());
    });
    TJZZFFndCndiScheme stored;
    // The item is dereferenced without a check, so this also relies on the option item remaining
    // in the store when its last scheme is gone.
    session.Context().GetAppOptInfoProvider().FindItem(kSchemeOptionType, kSchemeOptionKey)->LoadObject(stored);
    EXPECT_EQ(stored.Count(), 0);
}

TEST_F(SchemeTest, ASchemeOfAnUnregisteredClassLoadsWithoutCondition) {
    Dialog("甲查询", [this](TTestCondiDialog& d) { SaveAs(d, "旧方案", 4); });
    // Taken out after saving, so that the stored scheme names a class that can no longer be
    // created.
    BaseRegistry().Unregister<TTestSchemeCondition>();
    Dialog("甲查询", [](TTestCondiDialog& d) {
        ASSERT_EQ(Listed(d), (std::vector<std::string>{"旧方案"}));
        EXPECT_EQ(d.SchemeOfEntry(0)->Condition, nullptr);
        // A value unlike the stored 4, to show that picking the scheme leaves the edit alone.
        d.SetValue("EdtMin", "8");
        d.Select("SchemeK8ListBox", "旧方案");  // nothing to load
        EXPECT_EQ(d.EdtMin.Text(), "8");
    });
    // The registry outlives this test, so the class must be put back for tests that run later in
    // the same process.
    BaseRegistry().Register<TTestSchemeCondition>();
}

TEST_F(SchemeTest, AnUnreadableStoreIsWarnedOnceAndLeftUntouched) {
    auto& store = session.Context().GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(kSchemeOptionType, kSchemeOptionKey);
    // A text that cannot be loaded as a scheme list, written straight into the store before the
    // dialog opens.
    item.BlobText = "0102ZZ";
    store.SaveItem(item);
    // One warning is scripted, for the opening. The save further down must not bring a second one.
    session.User().ExpectWarning("保存的查询方案无法读取，本次不显示也不保存查询方案。");
    Dialog("甲查询", [this](TTestCondiDialog& d) {
        EXPECT_TRUE(d.StoreUnreadable());
        EXPECT_TRUE(Listed(d).empty());
        SaveAs(d, "新方案", 1);  // works for this opening
        EXPECT_EQ(Listed(d), (std::vector<std::string>{"新方案"}));
    });
    // The new scheme was listed in the dialog but not written, so the old text is still there
    // unchanged.
    EXPECT_EQ(StoredText(), "0102ZZ");
}

}  // namespace

}  // namespace test_condition_queries
