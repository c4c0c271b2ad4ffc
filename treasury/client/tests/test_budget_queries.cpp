// The final-budget, split-detail and split-tracking queries: their
// statements run on the embedded database, their conditions and drill-downs.
#include <gtest/gtest.h>

#include <set>

#include "K8_Frame_YS_BudgetQueries.h"
#include "K8_TBLB_JZZF.h"
#include "platform/core/filter.h"
#include "platform/data/tablelabel.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"
#include "platform/testing/schemacheck.h"

namespace test_budget_queries {

using namespace platform;
using namespace treasury_client;

namespace {

// Answers the current budget batch as the treasury data module would.
class TBatchInfo : public TQELBase, public TQELFilterParticipant {
public:
    // Tests change this freely; a later question gets the value of that moment, because Answer
    // copies it at each call.
    TYSPCInfoData Data;
    // Registration makes the object a receiver of filter events; the destructor has to take it
    // back, or later events would reach a dead object.
    TBatchInfo() { RegisterObjFilter(); }
    ~TBatchInfo() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &TBatchInfo::Answer);
    }
    void Answer(TQELFilterEvent& e, TYSPCInfoFilter& atom) {
        // Events in another mode pass through untouched, and Handled stays as it was, so other
        // participants can still answer them.
        if (e.Mode != 1) return;
        atom.Data = Data;
        e.Handled = true;
    }
};

// Gives each test a database with the budget tables, five units, the four batches 一上, 一下, 二上 and
// 二下 as ids 1 to 4, four subjects and one project. The current batch is 二下 of 2026 with two
// adjustments, and the login date lies in the same year. Query atoms are filled, turned into SQL
// by BuildSQL and run through the UI context.
class BudgetQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& db = *session.Database();
        for (const char* t : {"JC_YSPC", "JC_YSKM", "JC_ZJXZ", "JC_YSXM", "JC_HZBS", "JC_HZMC", "YS_YSYE", "YS_YSCFDetail",
                              "YS_YSTZDetail"})
            db.ExecScript(CreateTableSql(*treasury_jobs::FindTreasuryTableByName(t)));
        // Works on the tables just created, so it has to follow the loop and precede the inserts.
        EnsureBudgetQueryColumns(db);
        // 001 the department (level 1), 001001 a summary unit below it (level 2)
        // with child 001001001 (detail, level -3), 001002 a summary unit without children.
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid, OrgParent) values "
                   "(1, '001', '财政局', 1, 'G1', 'G1'), (2, '001001', '教育局', 2, 'G2', 'G1'), "
                   "(3, '001001001', '一中', -3, 'G3', 'G2'), (4, '001002', '卫生局', 2, 'G4', 'G1'), "
                   "(5, '002', '外单位', 1, 'G5', 'G5')");
        db.Execute("insert into JC_YSPC (RwID, StdCode, StdName) values (1, '01', '一上'), (2, '02', '一下'), "
                   "(3, '03', '二上'), (4, '04', '二下')");
        db.Execute("insert into JC_YSKM (RwID, StdCode, StdName) values (1, '201', '一般公共服务'), (2, '202', '外交'), "
                   "(3, '203', '国防'), (4, '204', '公共安全')");
        db.Execute("insert into JC_ZJXZ (RwID, StdCode, StdName) values (1, '11', '一般预算')");
        db.Execute("insert into JC_YSXM (RwID, StdCode, StdName, MCID) values (5, 'XM5', '校舍维修', 0)");
        // The login year, 2026, is what the final-budget condition starts with, independently of
        // batch.Data.YSND.
        session.Login(EncodeDate(2026, 5, 20));
        batch.Data.YSND = 2026;
        batch.Data.ZJND = 2026;
        batch.Data.YSPCID = 4;
        batch.Data.YSPCName = "二下";
        batch.Data.TZCount = 2;
    }
    void TearDown() override { GetFrameMgr().CloseAll(); }

    TK8UIContext& Ctx() { return *FindCurrentUIContext(); }
    // Returns one field in the order the rows come back, so comparisons with it depend on the row
    // order of the statement.
    std::vector<std::string> Column(const IQELRecordSet& rs, const char* field) {
        std::vector<std::string> out;
        for (rs->First(); !rs->Eof(); rs->Next()) out.push_back(rs->FieldByName(field).AsString());
        return out;
    }

    // Declared first, so it is constructed before and destroyed after the batch answerer and the
    // query service, which work inside the session.
    platform::testing::TTestSession session;
    TBatchInfo batch;
    TQELSqlQueryService sqlService;
};

// ---- final budget

TEST_F(BudgetQueryTest, FinalBudgetPercentages) {
    auto& db = *session.Database();
    // The percentage is the change from the split to the final figure, relative to the split: (120
    // - 100) / 100 = 20% and (90 - 100) / 100 = -10%. A split of 0 allows no ratio and gives 100%
    // when there is a final figure and 0% when both are 0.
    struct Case {
        int km;
        double final_, split;
        const char* expected;
    } cases[] = {{1, 120, 100, "20%"}, {2, 120, 0, "100%"}, {3, 0, 0, "0%"}, {4, 90, 100, "-10%"}};
    // The subject id doubles as row id, so case n appears under subject code 200 + n.
    for (const Case& c : cases) {
        db.Execute("insert into YS_YSYE (RwID, YSYear, OrgID, YSPCID, TZCount, KMID, ZJXZID, XMID, CFItemCode, JBRY, JBGY, "
                   "XMZC) values (?, 2026, 2, 4, 0, ?, 1, null, 'A', ?, 0, 0)",
                   {c.km, c.km, c.final_});
        db.Execute("insert into YS_YSCFDetail (RwID, YSYear, OrgID, YSPCID, KMID, ZJXZID, XMID, CFItemCode, JBRY, JBGY, "
                   "XMZC) values (?, 2026, 2, 4, ?, 1, null, 'A', ?, 0, 0)",
                   {c.km, c.km, c.split});
    }
    // Another batch and a unit outside the code range are not listed.
    db.Execute("insert into YS_YSYE (RwID, YSYear, OrgID, YSPCID, KMID, ZJXZID, CFItemCode, JBRY) values "
               "(9, 2026, 2, 2, 1, 1, 'A', 5), (10, 2026, 5, 4, 1, 1, 'A', 5)");
    TYSYEQueryAtom atom;
    atom.SetUIContext(&Ctx());
    // Unit 1 has code 001, and units are chosen by code range: unit 2 with 001001 falls inside,
    // unit 5 with 002 does not.
    atom.SetOrgID(1);
    atom.Data.YSYear = 2026;
    auto rs = Ctx().OpenRecordSet(platform::testing::CheckedSql(atom.BuildSQL()));
    // The test gave no batch; the atom has taken 二下 with id 4 from the batch answer.
    EXPECT_EQ(atom.Data.YSPCID, 4);
    EXPECT_EQ(atom.Data.YSPCName, "二下");
    std::vector<std::string> p;
    for (rs->First(); !rs->Eof(); rs->Next()) p.push_back(rs->FieldByName("KMCode").AsString() + " " +
                                                          rs->FieldByName("pjbry").AsString());
    std::sort(p.begin(), p.end());
    EXPECT_EQ(p, (std::vector<std::string>{"201 20%", "202 100%", "203 0%", "204 -10%"}));

    // A unit missing from the organisation table matches nothing.
    atom.SetOrgID(77);
    EXPECT_EQ(Ctx().OpenRecordSet(platform::testing::CheckedSql(atom.BuildSQL()))->RecordCount(), 0);
}

// Adds the split and adjustment rows behind the final budget of unit 2, subject 1. Detail(0) asks
// for the row without project, Detail(5) for project 5.
class FinalBudgetDetailTest : public BudgetQueryTest {
protected:
    void SetUp() override {
        BudgetQueryTest::SetUp();
        auto& db = *session.Database();
        // The split of "二下" and three adjustments, for a row without project and one with project 5.
        db.Execute("insert into YS_YSCFDetail (RwID, YSYear, OrgID, YSPCID, KMID, ZJXZID, XMID, CFItemCode, JBRY, "
                   "DownKnownDate) values "
                   "(1, 2026, 2, 4, 1, 1, null, 'A', 100, '2026-03-01'), (2, 2026, 2, 4, 1, 1, 5, 'A', 50, '2026-03-01'), "
                   "(3, 2026, 2, 2, 1, 1, null, 'A', 7, '2026-01-01')");
        // The row without project is written once with XMID 0 and otherwise with null; the query
        // has to treat both as no project. The amounts 10, 20, 30 and 40 differ so that a result
        // identifies its source row.
        db.Execute("insert into YS_YSTZDetail (RwID, YSYear, OrgID, KMID, ZJXZID, XMID, CFCount, JBRY) values "
                   "(1, 2026, 2, 1, 1, 0, 1, 10), (2, 2026, 2, 1, 1, null, 2, 20), (3, 2026, 2, 1, 1, null, 3, 30), "
                   "(4, 2026, 2, 1, 1, 5, 1, 40)");
    }
    std::vector<std::string> Detail(int xmid) {
        TYSYEMXQueryAtom atom;
        atom.SetUIContext(&Ctx());
        atom.ZJXZID = 1;
        atom.Data.YSYear = 2026;
        atom.Data.YSPCID = 4;
        // Adjustments up to this number are listed, so 2 leaves out the third one with 30.
        atom.Data.TZCount = 2;
        atom.OrgRowID = 2;
        atom.KMID = 1;
        atom.XMID = xmid;
        auto rs = Ctx().OpenRecordSet(platform::testing::CheckedSql(atom.BuildSQL()));
        std::vector<std::string> out;
        for (rs->First(); !rs->Eof(); rs->Next())
            out.push_back(rs->FieldByName("DataSourceType").AsString() + " " + rs->FieldByName("JBRY").AsString());
        return out;
    }
};

// Left out are the third adjustment, the split row with 7 of batch 2 and the rows of project 5.
TEST_F(FinalBudgetDetailTest, AdjustmentCountTwoListsTheSplitAndAdjustmentsTwoAndOne) {
    const auto rows = Detail(0);
    ASSERT_EQ(rows.size(), 3u);
    std::set<std::string> all(rows.begin(), rows.end());
    EXPECT_EQ(all, (std::set<std::string>{"二下 100", "第2次调整 20", "第1次调整 10"}));
    // (The order of the rows is the engine's: the statement sorts only inside its union.)
}

TEST_F(FinalBudgetDetailTest, AProjectRowListsOnlyThatProject) {
    const auto rows = Detail(5);
    std::set<std::string> all(rows.begin(), rows.end());
    EXPECT_EQ(all, (std::set<std::string>{"二下 50", "第1次调整 40"}));
}

// The condition starts at the login's year, the year the budget bills a
// person enters carry, even when the current batch is of another year.
TEST_F(FinalBudgetDetailTest, TheConditionStartsAtTheLoginsYear) {
    batch.Data.YSND = 2025;
    // The lambda runs while OpenFrame shows the condition dialog, so it must be queued first. It
    // ends with OK, after which the query screen is the last frame window.
    session.User().ExpectModalFrame(0x13220068, [](TQELClientBaseFrame& f) {
        EXPECT_EQ(dynamic_cast<TFrmYSYECondi&>(f).SpinEditYear.Value(), 2026);
        dynamic_cast<TFrmYSYECondi&>(f).K8Button_OkClick();
    });
    ASSERT_EQ(GetUIMgr().OpenFrame(nullptr, omNonModal, 0x13220052), 1);
    auto* f = dynamic_cast<TFrmYSYEQuery*>(GetFrameMgr().FrameWindows().back()->HostedFrame());
    ASSERT_NE(f, nullptr);
    session.User().Verify();
    EXPECT_EQ(f->lbYSND.Caption(), "2026");
    EXPECT_EQ(f->lbJEDW.Caption(), "元");  // the figures' unit: the budget tables keep yuan
}

TEST_F(FinalBudgetDetailTest, ScreenDrillsDownInModeFourAndReleasesTheDetailCondition) {
    auto& db = *session.Database();
    // Final 130 against the split of 100 without project gives 30%. The 50 of project 5 must not
    // be added to the split, which would give about -13%.
    db.Execute("insert into YS_YSYE (RwID, YSYear, OrgID, YSPCID, TZCount, KMID, ZJXZID, XMID, CFItemCode, JBRY) values "
               "(1, 2026, 2, 4, 2, 1, 1, null, 'A', 130)");
    session.User().ExpectModalFrame(0x13220068, [](TQELClientBaseFrame& f) {
        auto& condi = dynamic_cast<TFrmYSYECondi&>(f);
        EXPECT_EQ(condi.SpinEditYear.Value(), 2026);
        condi.SpinEditYear.SetText("2026");
        condi.K8Button_OkClick();
    });
    ASSERT_EQ(GetUIMgr().OpenFrame(nullptr, omNonModal, 0x13220052), 1);
    auto* f = dynamic_cast<TFrmYSYEQuery*>(GetFrameMgr().FrameWindows().back()->HostedFrame());
    ASSERT_NE(f, nullptr);
    session.User().Verify();
    EXPECT_EQ(f->lbDWMC.Caption(), "财政局");
    EXPECT_EQ(f->lbYSND.Caption(), "2026");
    const int row = f->GetHeadRowCount() + 1;
    ASSERT_LT(row, f->GetGridView().RowCount());
    EXPECT_EQ(f->GetGridView().Cells(f->ColByColumnName("PJBRY"), row), "30%");
    std::vector<std::string> detail;
    std::string caption, unit;
    session.User().ExpectModalFrame(0x13220053, [&](TQELClientBaseFrame& d) {
        auto& mx = dynamic_cast<TFrmYSYEMXQuery&>(d);
        caption = mx.GetFilter().Caption();
        unit = mx.lbDWMC.Caption();
        // The cells are read inside the lambda, as the detail frame is open just while it runs.
        for (int r = mx.GetHeadRowCount() + 1; r < mx.GetGridView().RowCount(); ++r)
            detail.push_back(mx.GetGridView().Cells(mx.ColByColumnName("DataSourceType"), r));
        mx.SetModalResult(mrCancel);
    });
    f->GetGridView().FocusCell(f->ColByColumnName("KMCode"), row);
    // Starts as true so that the false expected below shows a write by the handler.
    bool handled = true;
    f->DoGridViewDblClick(handled);
    session.User().Verify();
    EXPECT_FALSE(handled);
    EXPECT_EQ(unit, "教育局");
    EXPECT_EQ(std::set<std::string>(detail.begin(), detail.end()),
              (std::set<std::string>{"二下", "第2次调整", "第1次调整"}));
}

// The drill-down looks up the batch 二下 by name in JC_YSPC, so deleting that row makes it raise.
TEST_F(BudgetQueryTest, DrillDownWithoutTheFinalBatchRaises) {
    session.Database()->Execute("delete from JC_YSPC where StdName = '二下'");
    TFrmYSYEQuery f;
    ASSERT_TRUE(f.GetGridView().FocusCell(1, 2));  // a data row
    bool handled = true;
    try {
        f.DoGridViewDblClick(handled);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "无法取得批次[二下]的RwID!");
    }
    // The handler has already set this to false when it raises.
    EXPECT_FALSE(handled);
}

// ---- split detail

TEST_F(BudgetQueryTest, SplitDetailConditions) {
    struct Case {
        const char* name;
        TYSCFMXData data;
        const char* expected;
    };
    TYSCFMXData all;
    all.ZJXZID = 1;
    all.HZBSID = 2;
    all.KMIDs = {3, 4};
    all.HZMCID = 5;
    all.StartDate = EncodeDate(2026, 3, 1);
    all.EndDate = EncodeDate(2026, 3, 31);
    // A period counts when both dates are set; a single date adds no condition at all and leaves
    // the neutral 1 = 1.
    TYSCFMXData startOnly;
    startOnly.StartDate = EncodeDate(2026, 3, 1);
    TYSCFMXData endOnly;
    endOnly.EndDate = EncodeDate(2026, 3, 1);
    // The expected texts are compared character by character, including leading and double spaces.
    // The upper date gets + 1 so that times on the last day are still found.
    const Case cases[] = {
        {"none", {}, " 1 = 1"},
        {"start date alone", startOnly, " 1 = 1"},
        {"end date alone", endOnly, " 1 = 1"},
        {"all", all,
         " cf.zjxzid = 1 and  xm.HZBSID = 2 and  cf.KMID in (3,4) and  xm.MCID = 5 and  cf.DownKnownDate >= "
         "to_date('2026-03-01','yyyy-mm-dd')  and  cf.DownKnownDate <= to_date('2026-03-31','yyyy-mm-dd') + 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TYSCFMXQueryAtom atom;
        atom.Data = c.data;
        EXPECT_EQ(atom.Conditions(), c.expected);
    }
}

TEST_F(BudgetQueryTest, SplitDetailRowsOfTheBatchOrOfTheAdjustmentWithTheEndDateIncluded) {
    auto& db = *session.Database();
    // The bound is 2026-03-31 plus one day, midnight of April 1: row 1 at 16:00 on March 31 is in,
    // row 2 at 09:00 on April 1 is out. Row 3 has a fitting date but belongs to batch 2.
    db.Execute("insert into YS_YSCFDetail (RwID, YSYear, OrgID, YSPCID, KMID, ZJXZID, JBRY, DownKnown, DownKnownDate) values "
               "(1, 2026, 2, 4, 1, 1, 10, 1, '2026-03-31 16:00:00'), (2, 2026, 2, 4, 2, 1, 20, 1, '2026-04-01 09:00:00'), "
               "(3, 2026, 2, 2, 1, 1, 30, 1, '2026-03-02')");
    db.Execute("insert into YS_YSTZDetail (RwID, YSYear, OrgID, KMID, ZJXZID, JBRY, CFCount, DownKnown) values "
               "(1, 2026, 2, 1, 1, 40, 2, 1), (2, 2026, 2, 1, 1, 50, 1, 1)");
    TYSCFMXQueryAtom atom;
    atom.SetUIContext(&Ctx());
    atom.SetOrgID(2);
    atom.Data.YSYear = 2026;
    atom.Data.YSPCID = 4;
    atom.Data.YSPCName = "二下";
    // "二下" without adjustment: the split rows of the batch, the end date's day included.
    atom.Data.StartDate = EncodeDate(2026, 3, 1);
    atom.Data.EndDate = EncodeDate(2026, 3, 31);
    EXPECT_EQ(Column(Ctx().OpenRecordSet(platform::testing::CheckedSql(atom.BuildSQL())), "JBRY"), (std::vector<std::string>{"10"}));
    // With the second adjustment: the rows of that adjustment.
    atom.Data.StartDate = atom.Data.EndDate = 0;
    // The adjustment number picks the table as well as the rows: CFCount 2 has amount 40, CFCount
    // 1 has 50. The dates were cleared before, since these adjustment rows are inserted without a
    // DownKnownDate.
    atom.Data.TZCount = 2;
    const std::string sql = atom.BuildSQL();
    EXPECT_NE(sql.find("From ys_ystzdetail cf"), std::string::npos);
    EXPECT_EQ(Column(Ctx().OpenRecordSet(sql), "JBRY"), (std::vector<std::string>{"40"}));
    // "一下" ignores the adjustment.
    atom.Data.YSPCName = "一下";
    // TZCount is still 2 here, so the change of batch alone turns the query back to the split
    // table.
    atom.Data.YSPCID = 2;
    EXPECT_NE(atom.BuildSQL().find("From ys_yscfdetail cf"), std::string::npos);
}

// ---- split tracking

class SplitTrackingTest : public BudgetQueryTest {
protected:
    void SetUp() override {
        BudgetQueryTest::SetUp();
        auto& db = *session.Database();
        // Issued to 教育局 (level 2: DownKnown 1) 100; its child 一中 (level -3: DownKnown 2) 60 + 40.
        // 卫生局 (level 2) received 80 and has no children.
        db.Execute("insert into YS_YSCFDetail (RwID, YSYear, OrgID, YSPCID, KMID, ZJXZID, YSSLZJ, JBRY, JBGY, XMZC, DownKnown, "
                   "CFCount) values "
                   "(1, 2026, 2, 2, 1, 1, 100, 0, 0, 0, 1, 0), (2, 2026, 3, 2, 1, 1, 60, 0, 0, 0, 2, 0), "
                   "(3, 2026, 3, 2, 1, 1, 40, 0, 0, 0, 2, 0), (4, 2026, 4, 2, 1, 1, 80, 0, 0, 0, 1, 0)");
    }
    // Checks the statement against the product schema before running it on the embedded database,
    // so a statement that merely works here is not enough.
    IQELRecordSet Run(TYSCFInvalidQueryAtom& atom) {
        const std::string sql = atom.BuildSQL();
        platform::testing::ExpectOnProductSchema(sql);
        return Ctx().OpenRecordSet(sql);
    }
};

TEST_F(SplitTrackingTest, ASplitUnitIsDoneAndAUnitWithoutChildrenIsNot) {
    TYSCFInvalidQueryAtom atom;
    atom.SetUIContext(&Ctx());  // takes the current batch: 二下, adjustment 2
    EXPECT_EQ(atom.Data.YSPCName, "二下");
    EXPECT_EQ(atom.Data.TZCount, 2);
    atom.SetOrgID(1);
    // Id and name both have to be set after SetUIContext, which filled in 二下. TZCount stays at 2
    // and must have no effect for 一下.
    atom.Data.YSPCID = 2;
    atom.Data.YSPCName = "一下";
    auto rs = Run(atom);
    std::map<std::string, std::vector<std::string>> byUnit;
    for (rs->First(); !rs->Eof(); rs->Next())
        byUnit[rs->FieldByName("orgname").AsString()] = {
            rs->FieldByName("slover").AsString(), rs->FieldByName("jbryover").AsString(),
            rs->FieldByName("jbgyover").AsString(), rs->FieldByName("xmzcover").AsString()};
    // The status texts come padded with blanks, and the comparison includes them.
    const std::string done = "已完成      ", open = "未完成      ";
    ASSERT_EQ(byUnit.count("教育局"), 1u);
    // 教育局 received 100 and its child holds 60 + 40 = 100, which makes the split complete. 卫生局
    // received 80 and has no child, so it stays open in all four columns, even where its amounts
    // are 0.
    EXPECT_EQ(byUnit["教育局"][0], done);
    EXPECT_EQ(byUnit["卫生局"], (std::vector<std::string>{open, open, open, open}));
}

TEST_F(SplitTrackingTest, AdjustmentsOfTheFinalBatchReadTheAdjustmentTable) {
    TYSCFInvalidQueryAtom atom;
    atom.SetUIContext(&Ctx());
    atom.SetOrgID(1);
    // With 二下 from the context and an adjustment number, rows are chosen by CFCount and the batch
    // column must vanish from the statement. Both spellings are searched because find is
    // case-sensitive.
    atom.Data.TZCount = 1;
    const std::string sql = atom.BuildSQL();
    EXPECT_EQ(sql.find("yspcid"), std::string::npos);
    EXPECT_EQ(sql.find("YSPCID"), std::string::npos);
    EXPECT_NE(sql.find("From ys_ystzdetail cf"), std::string::npos);
    EXPECT_NE(sql.find("cf.CFCount = 1 and"), std::string::npos);
    EXPECT_NO_THROW(Ctx().OpenRecordSet(sql));
}

TEST_F(SplitTrackingTest, DetailListsTheUnitAndItsDirectChildrenOnly) {
    auto& db = *session.Database();
    // A grandchild of unit 2 with its own amount; it would appear as a fourth row if the query
    // followed the code prefix 001001 instead of the direct parent.
    db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid, OrgParent) values "
               "(6, '001001001001', '一中分校', -4, 'G6', 'G3')");
    db.Execute("insert into YS_YSCFDetail (RwID, YSYear, OrgID, YSPCID, KMID, ZJXZID, YSSLZJ, DownKnown) values "
               "(9, 2026, 6, 2, 1, 1, 5, 3)");
    TYSCFInvalidMXQueryAtom atom;
    atom.SetUIContext(&Ctx());
    atom.Data.YSYear = 2026;
    atom.Data.YSPCID = 2;
    atom.Data.YSPCName = "一下";
    atom.OrgRowID = 2;
    atom.KMID = 1;
    atom.ZJXZID = 1;
    auto rs = Ctx().OpenRecordSet(platform::testing::CheckedSql(atom.BuildSQL()));
    EXPECT_EQ(Column(rs, "OrgCode"), (std::vector<std::string>{"001001", "001001001", "001001001"}));
    // The unit's own row has DownKnown 1 and reads as not issued; the two child rows have 2 and
    // read as issued.
    EXPECT_EQ(Column(rs, "DownKnown"), (std::vector<std::string>{"未下达      ", "已下达      ", "已下达      "}));
}

TEST_F(BudgetQueryTest, SplitDetailConditionScreenChoosesSubjectsBatchAndSummaryNames) {
    auto& db = *session.Database();
    db.Execute("update JC_YSKM set StartFlag = 1 where RwID in (1, 2, 3)");
    db.Execute("insert into JC_HZBS (RwID, StdCode, StdName) values (1, '01', '标识一'), (2, '02', '标识二')");
    db.Execute("insert into JC_HZMC (RwID, StdCode, StdName, HZBSID) values (1, '01', '名称甲', 1), (2, '02', '名称乙', 2), "
               "(3, '03', '名称丙', 1)");
    TBaseDataPicker picker;
    TYSCFMXQueryAtom atom;
    atom.SetUIContext(&Ctx());
    atom.Data.KMIDs = {2, 99};  // 99 is gone from the subject table
    session.User().ExpectModalFrame(0x13220055, [&](TQELClientBaseFrame& f) {
        auto& c = dynamic_cast<TFrmYSCFMXCondi&>(f);
        // The text is built from subjects found in the table, so 99 has no name in it, yet it
        // stays in KMIDs until a confirmed choice replaces the list.
        EXPECT_EQ(c.BtnEdtKM.Text(), "'外交'");
        EXPECT_EQ(c.CBYSPC.Count(), 2);
        EXPECT_EQ(c.CBYSTZ.Text(), "第2次调整");  // the batch info's 二下 with two adjustments
        EXPECT_TRUE(c.CBYSTZ.Enabled());
        // A cancelled choice keeps the subjects; a confirmed one replaces them.
        picker.QueueCancel();
        c.BtnKM.UserClick();
        EXPECT_EQ(atom.Data.KMIDs, (std::vector<int32_t>{2, 99}));
        // Codes are picked, ids are stored: 201 and 203 become 1 and 3.
        picker.QueuePick({"201", "203"});
        c.BtnKM.UserClick();
        EXPECT_EQ(c.BtnEdtKM.Text(), "'一般公共服务','国防'");
        // Summary names follow the chosen mark.
        c.CBHZBS.UserSetValue("01 标识一");
        EXPECT_EQ(c.CBHZMC.Count(), 3);  // the empty item and the two names of mark 1
        c.CBYSPC.UserSetValue("一下");
        EXPECT_FALSE(c.CBYSTZ.Enabled());
        c.K8Button_OkClick();
    });
    // The condition frame works on the atom passed in, so the checks after the call read the
    // choices from it.
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x13220055, &atom), mrOk);
    session.User().Verify();
    EXPECT_EQ(atom.Data.KMIDs, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(atom.Data.YSPCName, "一下");
    EXPECT_EQ(atom.Data.YSPCID, 2);
    EXPECT_EQ(atom.Data.TZCount, 0);  // the adjustment list is off for "一下"
    EXPECT_EQ(atom.Data.HZBSID, 1);
    EXPECT_EQ(atom.Data.YSYear, 2026);
    EXPECT_EQ(atom.OrgID(), 1);
    EXPECT_NE(atom.BuildSQL().find(" xm.HZBSID = 1 and  cf.KMID in (1,3)"), std::string::npos);
}

TEST_F(BudgetQueryTest, SplitDetailOkWithoutABatchIsRefused) {
    session.Database()->Execute("delete from JC_YSPC");
    TYSCFMXQueryAtom atom;
    atom.SetUIContext(&Ctx());
    session.User().ExpectModalFrame(0x13220055, [&](TQELClientBaseFrame& f) {
        auto& c = dynamic_cast<TFrmYSCFMXCondi&>(f);
        EXPECT_EQ(c.CBYSPC.Count(), 0);
        // OK is refused and the dialog stays open, so Cancel has to end it; mrCancel as the result
        // shows that OK did not close it.
        c.K8Button_OkClick();
        c.K8Button_CancelClick();
    });
    // Queued before the call because the hint comes while the modal frame runs.
    session.User().ExpectHint("预算批次不能为空");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x13220055, &atom), mrCancel);
}

TEST_F(BudgetQueryTest, FinalBudgetConditionKeepsTheYearWhenTheTextIsNoNumber) {
    TYSYEQueryAtom atom;
    atom.Data.YSYear = 2024;
    session.User().ExpectModalFrame(0x13220068, [](TQELClientBaseFrame& f) {
        auto& c = dynamic_cast<TFrmYSYECondi&>(f);
        EXPECT_EQ(c.SpinEditYear.Value(), 2024);  // a set year is not replaced by the batch's
        // A text that is no number keeps the earlier value and does not block OK.
        c.SpinEditYear.SetText("20x6");
        c.K8Button_OkClick();
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x13220068, &atom), mrOk);
    session.User().Verify();
    EXPECT_EQ(atom.Data.YSYear, 2024);
    EXPECT_EQ(atom.OrgID(), 1);
    EXPECT_EQ(atom.Caption(), "最终预算数查询");
}

TEST_F(BudgetQueryTest, TrackingConditionWithoutAdjustmentsOffersNoAdjustmentOnly) {
    // Zero adjustments leave the single entry 无调整, and the list is disabled although the batch is
    // 二下, for which it is enabled when adjustments exist.
    batch.Data.TZCount = 0;
    TYSCFInvalidQueryAtom atom;
    atom.SetUIContext(&Ctx());
    session.User().ExpectModalFrame(0x1322006c, [](TQELClientBaseFrame& f) {
        auto& c = dynamic_cast<TFrmYSCFInvalidCondi&>(f);
        EXPECT_EQ(c.CBYSTZ.Count(), 1);
        EXPECT_EQ(c.CBYSTZ.Text(), "无调整");
        EXPECT_FALSE(c.CBYSTZ.Enabled());
        c.K8Button_OkClick();
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x1322006c, &atom), mrOk);
    session.User().Verify();
    EXPECT_EQ(atom.Data.YSPCName, "二下");
    EXPECT_EQ(atom.Data.TZCount, 0);
}

TEST_F(SplitTrackingTest, ScreenRunsTheChosenBatchAndDrillsDownToTheUnitAndItsChildren) {
    // The screen checks the current batch when it opens and its condition starts from it, so the
    // batch is switched before OpenFrame.
    batch.Data.YSPCName = "一下";
    batch.Data.YSPCID = 2;
    batch.Data.TZCount = 0;
    session.User().ExpectModalFrame(0x1322006c, [](TQELClientBaseFrame& f) {
        auto& c = dynamic_cast<TFrmYSCFInvalidCondi&>(f);
        EXPECT_EQ(c.CBYSPC.Text(), "一下");
        c.K8Button_OkClick();
    });
    ASSERT_EQ(GetUIMgr().OpenFrame(nullptr, omNonModal, 0x13220056), 1);
    auto* f = dynamic_cast<TFrmYSCFInvalidQuery*>(GetFrameMgr().FrameWindows().back()->HostedFrame());
    ASSERT_NE(f, nullptr);
    session.User().Verify();
    EXPECT_EQ(f->lbYSPC.Caption(), "一下");
    TK8GridView& g = f->GetGridView();
    // Starts at -1 so that the assertion after the loop catches a missing 教育局; its row is searched
    // for rather than assumed.
    int row = -1;
    for (int r = f->GetHeadRowCount() + 1; r < g.RowCount(); ++r)
        if (g.Cells(f->ColByColumnName("OrgName"), r) == "教育局") row = r;
    ASSERT_GT(row, 0);
    std::vector<std::string> codes;
    std::string caption;
    session.User().ExpectModalFrame(0x13220057, [&](TQELClientBaseFrame& d) {
        auto& mx = dynamic_cast<TFrmYSCFInvalidMXQuery&>(d);
        caption = mx.lbYSPC.Caption() + " " + mx.lbDWMC.Caption();
        for (int r = mx.GetHeadRowCount() + 1; r < mx.GetGridView().RowCount(); ++r)
            codes.push_back(mx.GetGridView().Cells(mx.ColByColumnName("OrgCode"), r));
        mx.SetModalResult(mrCancel);
    });
    // The double-click acts on the focused row, so the focus has to be on 教育局 first.
    g.FocusCell(f->ColByColumnName("OrgName"), row);
    f->GridViewDblClick();
    session.User().Verify();
    EXPECT_EQ(caption, "一下 教育局");
    std::sort(codes.begin(), codes.end());
    // The child 001001001 appears twice since it has two split rows, 60 and 40.
    EXPECT_EQ(codes, (std::vector<std::string>{"001001", "001001001", "001001001"}));
}

TEST_F(BudgetQueryTest, TrackingScreenIsRefusedOffIssueDownBatches) {
    batch.Data.YSPCName = "二上";
    session.User().ExpectError("只有[一下]和[二下]才能进行拆分跟踪查询");
    // No condition dialog is queued here: the refusal comes first, and no frame window may be left
    // behind.
    GetUIMgr().OpenFrame(nullptr, omNonModal, 0x13220056);
    session.User().Verify();
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
}

TEST_F(BudgetQueryTest, TrackingConditionOffersAdjustmentsOnlyForTheFinalBatchOfTheFundYear) {
    TYSCFInvalidQueryAtom atom;
    atom.SetUIContext(&Ctx());
    session.User().ExpectModalFrame(0x1322006c, [](TQELClientBaseFrame& f) {
        auto& c = dynamic_cast<TFrmYSCFInvalidCondi&>(f);
        EXPECT_EQ(c.CBYSPC.Count(), 2);  // 一下, 二下
        // Three entries: no adjustment, the first and the second one, following TZCount 2. The
        // highest is preselected.
        EXPECT_EQ(c.CBYSTZ.Count(), 3);
        EXPECT_EQ(c.CBYSTZ.Text(), "第2次调整");
        EXPECT_TRUE(c.CBYSTZ.Enabled());
        // Choosing 一下 disables the adjustment list, and the count is then stored as 0 instead of
        // the 2 preselected before.
        c.CBYSPC.UserSetValue("一下");
        EXPECT_FALSE(c.CBYSTZ.Enabled());
        c.K8Button_OkClick();
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x1322006c, &atom), mrOk);
    session.User().Verify();
    EXPECT_EQ(atom.Data.YSPCName, "一下");
    EXPECT_EQ(atom.Data.YSPCID, 2);
    EXPECT_EQ(atom.Data.TZCount, 0);
    EXPECT_EQ(atom.OrgID(), 1);
}

}  // namespace

}  // namespace test_budget_queries
