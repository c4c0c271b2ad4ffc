// Budget and balance project models, the project text bills and their
// export to word-processor documents, on the bill store of the embedded
// database with a fake treasury service.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "K8_Form_TextToWord.h"
#include "K8_TBLB_JZZF.h"
#include "K8_Util_TextToWord.h"
#include "K8_Util_YSEntrySteps.h"
#include "K8_Util_YSXMModel.h"
#include "K8_job_DeleteBaseData.h"
#include "platform/local/billstoreservice.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/frames.h"
#include "platform/testing/fixture.h"

namespace test_projectmodels {

using namespace platform;
using namespace platform::sharedclient;
using namespace treasury_jobs;
using namespace treasury_models;

namespace {

// The fake service is fetched under this id, and the models have to send their jobs to the same
// one. With a different id here, neither the canned answers nor the recorded calls used below
// would belong to the jobs the models send.
constexpr uint32_t kTreasurySvc = 0x13210001;

// Stands in for the project-text frame: keeps the project it was opened for.
int32_t gOpenedXMID = -1;
// The frame is created through its registration, so a test holds no pointer to it. That is why the
// project id leaves it through the global above, which has to be reset before each use.
class TXMInfoBrowseFrameDouble : public TK8ClientBaseFrame {
public:
    K8_CLASS(TXMInfoBrowseFrameDouble, 0x13220059);
    void CreateNotify(TQELBase* object, int code) override {
        TK8ClientBaseFrame::CreateNotify(object, code);
        auto* filter = dynamic_cast<TXMFilter*>(object);
        // A null object and an object of another type both end up here, because dynamic_cast
        // yields null for either. Opening the frame therefore also checks that the model passes a
        // TXMFilter and not a bare id.
        if (!filter) throw EQELException("参数错误");
        gOpenedXMID = filter->XMID;
        // The result is set while the frame is still being created, so a modal showing can end
        // without anyone pressing a button. Without it a test that opens the frame could wait
        // forever.
        SetModalResult(2);
    }
};
K8_REGISTER_FRAMES(TXMInfoBrowseFrameDouble);

// Adds nothing to the base class. It is the common parent of the models a test opens: a filter
// object given to host.DoFilterObject travels down to them, which is how several text bills
// receive the same project or operation.
class THost : public TQELFilterParticipant {};

// Runs the models against an embedded database with real tables. A test inserts its rows, opens
// one or more models with Open, works on them through the Head helpers, and then looks at the
// bill, the recorded dialog, the jobs sent or the log table.
class ProjectModelsTest : public ::testing::Test {
protected:
    ProjectModelsTest() {
        // Insert or replace works whether or not the session has already put a unit with RwID 1
        // into the table. Unit 1 is the login unit and the parent of the units that follow.
        Exec("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid, OrgParent) values "
             "(1, '001', '本单位', '|1|', 1, 'G1', 'G1')");
        // The last three digits of the codes pick the branches of the project numbering: 456 and
        // 105 give their last two digits, while 111, 400 and 100 have replacements. Unit 15 has
        // five characters instead of six, for the case in which no code can be built.
        const char* units[][3] = {{"10", "001456", "甲"}, {"11", "001105", "乙"}, {"12", "001111", "丙"},
                                  {"13", "001400", "丁"}, {"14", "001100", "戊"}, {"15", "00145", "短"}};
        for (auto& u : units)
            Exec(std::string("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid, OrgParent, "
                             "OrgTel, OrgAddress, OrgPostalCode) values (") +
                 u[0] + ", '" + u[1] + "', '" + u[2] + "', '|1|" + u[0] + "|', -2, 'G" + u[0] +
                 "', 'G1', '010-1', '长安街', '100000')");
        // Batch 3 and year 2025 are also the YSPCID and YSYear of the budget entry that the text
        // test inserts. Change them together, or that entry no longer belongs to the current
        // batch.
        Exec("insert into JC_DQYSPC (RwID, YSND, JYND, YSPCID, SBPCID) values (1, 2025, 2024, 3, 3)");
        // The three subjects are nested by code prefix: 201, 20101, 2010101. Projects made by
        // AddProject name the lowest one, and the declaration finds the two upper names through
        // the first three and five characters.
        Exec("insert into JC_YSKM (RwID, StdCode, StdName) values (11, '201', '一般公共服务')");
        Exec("insert into JC_YSKM (RwID, StdCode, StdName) values (12, '20101', '人大事务')");
        Exec("insert into JC_YSKM (RwID, StdCode, StdName) values (13, '2010101', '行政运行')");
        session.Login(EncodeDate(2025, 3, 1), 1);
        session.Local().Install<TK8BillStoreService>();  // the bill store
        service = &session.Service(kTreasurySvc);
        // The answer reads InUse through the captured fixture each time the job runs. A test can
        // therefore load a project first and declare it in use afterwards.
        service->Answer<TDeleteBaseDataJob>(jm_DeleteBaseData_Check, [this](TDeleteBaseDataJob& j) { j.Data.Msg = InUse; });
        host.RegisterObjFilter(nullptr);
    }
    ~ProjectModelsTest() override {
        // The models were created with a pointer to host, so they have to go before the host is
        // unregistered. Leaving this to the member destructors would be too late, since those run
        // after this body.
        models.clear();
        host.UnregisterObjFilter();
    }
    void Exec(const std::string& sql) { session.Database()->Execute(sql); }

    // Builds and saves a bill format for M, creates the model from it and returns a reference. The
    // models vector keeps ownership, and since it holds pointers, earlier references stay valid
    // when a later Open makes it grow. With view set, the model also goes through its first
    // display, where a budget project starts as a new one.
    template <class M>
    M& Open(const std::string& name = "项目", bool view = false) {
        TBillFormat f;
        // Counting the open models gives each format of a test its own code: 01 for the first, 02
        // for the second.
        f.StdCode = "0" + std::to_string(models.size() + 1);
        f.BillName = name;
        f.ModelID = M::K8ModelID;
        f.ModelClassID = M::K8ClassID;
        // A throwaway instance that is asked for nothing but its table ids. They are written
        // straight into the format, and a model without a detail table leaves that id at zero,
        // which then gives relation 0 instead of 1.
        M probe;
        uint32_t assist = 0;
        probe.DefDefTable(f.MasterTableID, f.DetialTableID, assist);
        f.TableRelation = f.DetialTableID ? 1 : 0;
        // The format is saved before the model is created from it. Tests later rely on GetFormatID
        // to tag projects and to address operations to one particular bill.
        SaveBillFormat(f);
        models.push_back(CreateBillModel(M::K8ClassID, &host, &f));
        // The dialog has to be in place before UpdateView, since the first display may already
        // have something to ask or report.
        models.back()->SetMsgLog(&dialog);
        // The cast holds because the registry was asked for exactly the class id of M.
        auto& m = static_cast<M&>(*models.back());
        if (view) m.UpdateView(true);
        return m;
    }
    static std::string HeadText(TBizModel& m, const char* f) { return ysentry::TextOf(*m.GetMasterCacheItem(), f); }
    static int32_t HeadInt(TBizModel& m, const char* f) { return ysentry::IntOf(*m.GetMasterCacheItem(), f); }
    // Writes the field of the head row directly. The column's follow-up steps are not asked for
    // this way; a test that wants them goes through the column set or QueryRefData instead.
    static void SetHead(TBizModel& m, const char* f, const Variant& v) { ysentry::SetField(*m.GetMasterCacheItem(), f, v); }
    // Unit name, unit code and subject are the same for every project added here, whatever org is
    // passed. Two projects of different units therefore differ in OrgID but not in OrgCode.
    void AddProject(int id, const std::string& code, int org = 10) {
        Exec("insert into JC_YSXM (RwID, StdCode, StdName, OrgID, OrgName, OrgCode, KMID, KMCode, KMName, ZYBM, XMFZR, "
             "XMLBName, XMSXName, ZGDW, CGFSName, PSFSName) values (" +
             std::to_string(id) + ", '" + code + "', '项目" + std::to_string(id) + "', " + std::to_string(org) +
             ", '甲', '001456', 13, '2010101', '行政运行', '财政部', '张三', '专项', '延续', '本单位', '公开招标', "
             "'专家评审')");
    }

    // Declared first and so destroyed last: the database and the service outlive the models, the
    // dialog and the host that use them.
    platform::testing::TTestSession session;
    platform::TFakeService* service = nullptr;
    THost host;
    // Answers yes to whatever it is asked and keeps the questions and messages for later
    // comparison. Tests that need a refusal install a local dialog built with false.
    TSilentBizDialog dialog{true};
    std::vector<std::unique_ptr<TBizModel>> models;
    std::string InUse;
};

// ---- project codes -------------------------------------------------------------------------------------

TEST_F(ProjectModelsTest, UnitDigitsAndSmallestFreeNumber) {
    // Plain last two digits would give 11 for 111 and 00 for both 400 and 100, so the last two
    // would share a project number range. The replacements 99, 98 and 97 keep them apart. A small
    // number is padded: 7 gives 07.
    const std::pair<int, const char*> digits[] = {{456, "56"}, {105, "05"}, {111, "99"}, {400, "98"}, {100, "97"}, {7, "07"}};
    for (const auto& d : digits) EXPECT_EQ(TYSXMModel::UnitDigits(d.first), d.second) << d.first;
    EXPECT_EQ(TYSXMModel::SmallestFree({}), 1);
    // Gaps are filled: with 1 and 3 taken the answer is 2, not 4. The split item codes of the
    // budget bills follow the opposite rule and continue after the highest number.
    EXPECT_EQ(TYSXMModel::SmallestFree({1, 3}), 2);
    std::vector<int> all;
    for (int i = 1; i <= 100; ++i) all.push_back(i);
    // Zero means that no number is left. The limit is 100 numbers although three digits would hold
    // more, so a caller must test for zero before it formats a code.
    EXPECT_EQ(TYSXMModel::SmallestFree(all), 0);
}

TEST_F(ProjectModelsTest, BuildCodeFromTheUnitTheYearAndTheNumbersInUse) {
    // A code is the first three characters of the unit code, two digits of the year, the two unit
    // digits and a three-digit number. For unit 11 with code 001105 that is 001, 25, 05 and 001,
    // together 0012505001.
    struct Case {
        int32_t Org;
        std::string Expected;
    } cases[] = {{10, "00125560001"}, {11, "0012505001"}, {12, "0012599001"}, {13, "0012598001"}, {14, "0012597001"}};
    // (the first case is checked below with numbers in use)
    auto& m = Open<TYSXMModel>();
    EXPECT_EQ(m.Year, 2025);
    // Add supplies the head row that SetHead writes to and BuildCode reads the unit from.
    ASSERT_TRUE(m.Add());
    for (const auto& c : cases) {
        if (c.Org == 10) continue;
        SetHead(m, "OrgID", Variant(c.Org));
        std::string code;
        EXPECT_TRUE(m.BuildCode(code));
        EXPECT_EQ(code, c.Expected) << c.Org;
    }
    // Suffixes 001 and 003 in use (and codes of other lengths): 002.
    Exec("insert into JC_YSXM (RwID, StdCode, StdName) values (901, '0012556001', 'a')");
    Exec("insert into JC_YSXM (RwID, StdCode, StdName) values (902, '0012556003', 'b')");
    Exec("insert into JC_YSXM (RwID, StdCode, StdName) values (903, '00125560020', 'c')");
    SetHead(m, "OrgID", Variant(int32_t(10)));
    std::string code;
    EXPECT_TRUE(m.BuildCode(code));
    EXPECT_EQ(code, "0012556002");
    // A unit code shorter than six characters: no code.
    SetHead(m, "OrgID", Variant(int32_t(15)));
    EXPECT_FALSE(m.BuildCode(code));
    // The variable still held 0012556002 from the call before, so an empty string shows that
    // BuildCode clears its output when it returns false.
    EXPECT_EQ(code, "");
    // 1 to 100 in use: overflow.
    for (int i = 1; i <= 100; ++i) {
        // Pads the number to three digits: 7 becomes 007 and 100 stays as it is. Numbers 1 and 3
        // were inserted above, and "or ignore" lets the loop pass over them if the table refuses a
        // second row with the same code.
        const std::string n = std::to_string(i);
        const std::string c = "0012556" + std::string(3 - n.size(), '0') + n;
        Exec("insert or ignore into JC_YSXM (RwID, StdCode, StdName) values (" + std::to_string(1000 + i) + ", '" + c +
             "', 'x')");
    }
    SetHead(m, "OrgID", Variant(int32_t(10)));
    try {
        m.BuildCode(code);
        // Reached when BuildCode returns normally. Without it the test would pass even if no
        // exception were raised.
        ADD_FAILURE();
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "项目编号溢出，无法生成项目编码。");
    }
}

TEST_F(ProjectModelsTest, NewProjectDefaultsUnitChangeAndSave) {
    auto& m = Open<TYSXMModel>("预算项目", true);  // opened without a reference: a new project at once
    ASSERT_EQ(m.GetState(), bmsNew);
    EXPECT_EQ(HeadInt(m, "StartYear"), 2025);
    EXPECT_EQ(HeadText(m, "ND"), "2025");
    EXPECT_EQ(HeadInt(m, "PXH"), 9999);
    EXPECT_EQ(HeadText(m, "XMLX"), "01");
    // Choosing the unit rebuilds the code and finds the supervising unit.
    SetHead(m, "OrgID", Variant(int32_t(10)));
    // Going through the column set, unlike SetHead, runs what belongs to a change of unit. OrgID
    // has to be set beforehand, because the new code is built from the unit it points to: 001, 25,
    // 56 and 001.
    m.GetMasterCtrlColumnSets().FindColumnSet("OrgCode")->SetValue(Variant("001456"));
    EXPECT_EQ(HeadText(m, "StdCode"), "0012556001");
    EXPECT_EQ(HeadText(m, "CSXMCode"), "0012556001");
    EXPECT_EQ(HeadText(m, "ZGDW"), "本单位");
    // The name is normalised on saving.
    SetHead(m, "StdName", Variant("办公(一期),设备，维修\"甲\""));
    ASSERT_TRUE(m.Save());
    EXPECT_EQ(HeadText(m, "StdName"), "办公（一期）、设备、维修“甲“");
    // The newest log row carries the normalised name, so the name is converted before the
    // operation is logged and not just before it is stored.
    auto log = session.Database()->QueryValue("select LogText from Sys_OperationLog order by rowid desc limit 1");
    EXPECT_EQ(log.AsString(), "编制项目【办公（一期）、设备、维修“甲“】基本信息成功。");
    // A code taken meanwhile: asked, rebuilt.
    auto& n = Open<TYSXMModel>("预算项目", true);
    SetHead(n, "OrgID", Variant(int32_t(10)));
    // This code was saved by the first model a moment ago. The dialog says yes to the question,
    // and the rebuilt code takes the next free number, 002.
    SetHead(n, "StdCode", Variant("0012556001"));
    SetHead(n, "StdName", Variant("二期"));
    ASSERT_TRUE(n.Save());
    EXPECT_EQ(dialog.Questions.back(), "项目编码0012556001已经存在,是否重新生成并继续保存？");
    EXPECT_EQ(HeadText(n, "StdCode"), "0012556002");
    // A code with a quote goes into the count query quoted.
    auto& q = Open<TYSXMModel>("预算项目", true);
    // Unit 15 has a code too short for BuildCode, so no rebuilt code can take the place of the
    // entered one here.
    SetHead(q, "OrgID", Variant(int32_t(15)));
    SetHead(q, "StdCode", Variant("x' or '1'='1"));
    EXPECT_TRUE(q.Save());
}

TEST_F(ProjectModelsTest, LookupFiltersAndBrowseCondition) {
    auto& m = Open<TYSXMModel>();
    ASSERT_TRUE(m.Add());
    // These three head fields drive the lookups below: the subject code decides which flags are
    // offered, and the project's own code gives the year for the previous-year projects.
    SetHead(m, "KMCode", Variant("2010101"));
    SetHead(m, "HZBSID", Variant(int32_t(4)));
    SetHead(m, "StdCode", Variant("0012556001"));
    TK8CacheItem* row = session.Context().LookUpBaseData(platform::tbl_OrgUnit, 1, Variant(int32_t(10)));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(m.DoFilterOrgItem(*row));
    // A flag is offered when its subject code is a prefix of the head's. 20101 begins 2010101,
    // while 202 does not.
    Exec("insert into JC_HZBS (RwID, StdCode, StdName, KMCode) values (4, '01', '标识', '20101')");
    Exec("insert into JC_HZBS (RwID, StdCode, StdName, KMCode) values (5, '02', '他标识', '202')");
    EXPECT_TRUE(m.DoFilterHZBSItem(*session.Context().LookUpBaseData(tbl_JC_HZBS, 1, Variant(int32_t(4)))));
    EXPECT_FALSE(m.DoFilterHZBSItem(*session.Context().LookUpBaseData(tbl_JC_HZBS, 1, Variant(int32_t(5)))));
    // Previous-year projects: ten characters and year digits one less.
    Exec("insert into JC_YSXM (RwID, StdCode, StdName) values (801, '0012456001', 'a')");
    Exec("insert into JC_YSXM (RwID, StdCode, StdName) values (802, '0012356001', 'b')");
    // This one has the right year digits, 24, in fourth and fifth place, but nine characters. It
    // fails on its length alone, as 802 fails on its year alone.
    Exec("insert into JC_YSXM (RwID, StdCode, StdName) values (803, '001245600', 'c')");
    auto found = [&](int id) -> TK8CacheItem& { return *session.Context().LookUpBaseData(tbl_JC_YSXM, 1, Variant(int32_t(id))); };
    EXPECT_TRUE(m.DoFilterSNXMItem(found(801)));
    EXPECT_FALSE(m.DoFilterSNXMItem(found(802)));
    EXPECT_FALSE(m.DoFilterSNXMItem(found(803)));
    std::string condition;
    // The condition compares unit codes by prefix: the code of login unit 1 followed by a percent
    // sign covers the unit itself and whatever is numbered below it.
    m.CaseFilter("A", condition);
    EXPECT_EQ(condition,
              "A.OrgID in (select RWID from Sys_OrgUnit where StdCode like(select StdCode from Sys_OrgUnit where RWID "
              "=1)||'%')");
    // The bill list keeps to the branch.
    AddProject(70, "0012556001");
    Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (20, '009001', '外', '|20|', -1)");
    AddProject(71, "0092556001", 20);
    // Both projects get the tag of this format. The unit is then the one thing that can keep 71
    // out of the list: its unit code starts with 009 and not with 001.
    Exec("update JC_YSXM set BillTag = " + std::to_string(m.GetFormatID()));
    const auto ids = m.BrowseBillIDs();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 70), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 71), ids.end());
}

TEST_F(ProjectModelsTest, ProjectInUseIsLockedAndNotDeleted) {
    AddProject(70, "0012556001");
    auto& m = Open<TYSXMModel>();
    ASSERT_TRUE(m.Load(70));
    InUse = "项目已被预算引用。";
    // Editing still succeeds for a project in use. The service's text locks the name and the unit
    // but leaves other columns, such as the person in charge, open.
    ASSERT_TRUE(m.Edit());
    EXPECT_TRUE(m.GetMasterCtrlColumnSets().FindColumnSet("StdName")->ReadOnly());
    EXPECT_TRUE(m.GetMasterCtrlColumnSets().FindColumnSet("OrgID")->ReadOnly());
    EXPECT_FALSE(m.GetMasterCtrlColumnSets().FindColumnSet("XMFZR")->ReadOnly());
    // Leaves the editing state first, so that the refusal that follows comes from the usage check
    // and not from an unfinished edit.
    ASSERT_TRUE(m.Reset(0));
    EXPECT_FALSE(m.Deleted());
    EXPECT_EQ(dialog.Messages.back().Text, "项目已被预算引用。");
    const auto& sent = service->LastSent<TDeleteBaseDataJob>(jm_DeleteBaseData_Check);
    EXPECT_EQ(sent.Data.TableID, int32_t(tbl_JC_YSXM));
    EXPECT_EQ(sent.Data.RwID, 70);
}

TEST_F(ProjectModelsTest, DeleteQuestionsPerModel) {
    struct Case {
        bool Balance;
        const char* Mark;
        const char* Question;
    } cases[] = {{false, "xfsj", "该项目为导入项目，是否删除？"}, {true, "ImFlag", "该项目为结转项目，是否删除？"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Question);
        const char* table = c.Balance ? "JC_JYXM" : "JC_YSXM";
        Exec(std::string("delete from ") + table);
        Exec(std::string("insert into ") + table + " (RwID, StdCode, StdName, " + c.Mark + ") values (80, '0012556001', '导入项', 1)");
        // The cast gives both branches of the conditional the same type, TBizModel. Without it the
        // two model classes have no common type for the compiler to choose.
        TBizModel& m = c.Balance ? static_cast<TBizModel&>(Open<TJYXMModel>()) : Open<TYSXMModel>();
        ASSERT_TRUE(m.Load(80));
        // A local dialog that refuses. The model lives on in the fixture after this loop pass, so
        // the shared dialog must be put back before this one goes out of scope.
        TSilentBizDialog no(false);
        m.SetMsgLog(&no);
        EXPECT_FALSE(m.Deleted());
        EXPECT_EQ(no.Questions, std::vector<std::string>{c.Question});
        m.SetMsgLog(&dialog);
        // Resets the counters after the refused attempt, so the number below belongs to the
        // confirmed deletion alone.
        service->ClearCalls();
        EXPECT_TRUE(m.Deleted());
        // Only the budget project asks the service to delete it with its texts.
        EXPECT_EQ(service->Calls<TDeleteBaseDataJob>(jm_DeleteBaseData_Delete), c.Balance ? 0 : 1);
    }
    auto log = session.Database()->QueryValue("select LogText from Sys_OperationLog where Caption = '删除项目'");
    EXPECT_EQ(log.AsString(), "删除项目【导入项】及相关文本成功。");
}

TEST_F(ProjectModelsTest, TextActionOpensTheProjectTextFrame) {
    AddProject(70, "0012556001");
    auto& m = Open<TYSXMModel>();
    ASSERT_TRUE(m.Load(70));
    m.UpdateActions();
    EXPECT_FALSE(m.FindAction(xaText)->Visible);
    // The text action depends on this head field and is evaluated in UpdateActions. After a change
    // the actions have to be updated again before their visibility can be trusted.
    SetHead(m, "WBLBName", Variant("填文本"));
    m.UpdateActions();
    ASSERT_TRUE(m.FindAction(xaText)->Visible);
    // Clears what an earlier opening may have left in the global, so that 70 can come from this
    // action alone.
    gOpenedXMID = -1;
    ASSERT_TRUE(m.ExecuteAction(xaText));
    EXPECT_EQ(gOpenedXMID, 70);
    EXPECT_EQ(m.FindAction(xaImport)->Category, "项目");
}

// ---- project texts -------------------------------------------------------------------------------------------

TEST_F(ProjectModelsTest, FirstOpeningCreatesOneRowPerTextBill) {
    AddProject(70, "0012556001");
    // The five ZZC amounts add up to the total asserted below: 100 + 20 + 5 + 3 + 2 = 130. The BN
    // amounts are not part of that sum.
    Exec("insert into YSLR03_XMZC (RwID, XMID, YSPCID, YSYear, ZZC_CZXJ, BN_CZXJ, ZZC_YSW, ZZC_QT, ZZC_ZXJS, ZZC_YHDK, "
         "BN_QTZX, BN_QTJJY) values (1, 70, 3, 2025, 100, 60, 20, 5, 3, 2, 1, 4)");
    auto& sb = Open<TXMSBModel>("项目申报书");
    auto& mx = Open<TXMZCMXModel>("项目支出预算明细表");
    auto& ps = Open<TXMPSModel>("项目评审报告");
    auto& kx = Open<TXMKXXBGModel>("项目可行性报告");
    // The first pass creates the rows and the second must find them again. If it inserted instead,
    // the counts below would be 2.
    for (int pass = 0; pass < 2; ++pass) {
        TXMFilter filter;
        filter.XMID = 70;
        // One call on the host reaches all four models, and each opens its own bill for the
        // project. No model is addressed by name.
        host.DoFilterObject(filter, 5);
    }
    const char* tables[] = {"BMYS_XMSBS_H", "BMYS_XMZCMX_H", "BMYS_XMPSBG_H", "BMYS_XMKXXBG"};
    for (const char* t : tables)
        EXPECT_EQ(session.Database()->QueryValue(std::string("select count(*) from ") + t + " where XMID = 70").AsInteger(), 1)
            << t;
    for (TBizModel* m : std::initializer_list<TBizModel*>{&sb, &mx, &ps, &kx}) {
        EXPECT_EQ(m->GetState(), bmsEditing);
        EXPECT_EQ(HeadText(*m, "XMName"), "项目70");
        EXPECT_EQ(HeadText(*m, "XMCode"), "0012556001");
    }
    EXPECT_EQ(HeadText(sb, "DWName"), "甲");
    EXPECT_EQ(HeadText(sb, "LXDH"), "010-1");
    // The project stores subject code 2010101 alone. The upper names are looked up by its prefixes
    // 201 and 20101.
    EXPECT_EQ(HeadText(sb, "YSKMLMC"), "一般公共服务");
    EXPECT_EQ(HeadText(sb, "YSKMKMC"), "人大事务");
    EXPECT_EQ(HeadText(sb, "SJDWName"), "本单位");
    EXPECT_EQ(HeadText(ps, "PSFSMC"), "专家评审");
    EXPECT_EQ(HeadText(ps, "XMDWMC"), "甲");
    // The expenditure sheet follows the budget entry.
    EXPECT_EQ(mx.GetMasterCacheItem()->FieldByName("CZBK_SQS").AsCurrency(), Currency::FromInt(100));
    EXPECT_EQ(mx.GetMasterCacheItem()->FieldByName("QTZJ_SQS").AsCurrency(), Currency::FromInt(10));
    EXPECT_EQ(mx.GetMasterCacheItem()->FieldByName("QTZJ_CZJYSQS").AsCurrency(), Currency::FromInt(5));
    EXPECT_EQ(mx.GetMasterCacheItem()->FieldByName("HJSQS").AsCurrency(), Currency::FromInt(130));
}

TEST_F(ProjectModelsTest, RowLimitsAndOperationsForTheOwnFormatOnly) {
    AddProject(70, "0012556001");
    auto& sb = Open<TXMSBModel>("项目申报书");
    auto& mx = Open<TXMZCMXModel>("项目支出预算明细表");
    auto& ps = Open<TXMPSModel>("项目评审报告");
    TXMFilter filter;
    filter.XMID = 70;
    host.DoFilterObject(filter, 5);
    struct Case {
        TBizModel* Model;
        int Limit;
    } cases[] = {{&sb, 12}, {&mx, 13}, {&ps, 11}};
    for (const auto& c : cases) {
        TYSLRBillOpNotifyFilter op;
        op.OpType = eibotAddItem;
        op.BillFormatID = c.Model->GetFormatID();
        // Sends two requests more than the bill may hold, 14 for the declaration with its limit of
        // 12. The surplus ones must be turned down without disturbing the rows already there.
        for (int i = 0; i < c.Limit + 2; ++i) host.DoFilterObject(op, 5);
        EXPECT_EQ(c.Model->BillDataObj().DetailCount(), c.Limit) << c.Model->GetName();
    }
    // An operation of another format leaves the bill alone.
    TYSLRBillOpNotifyFilter del;
    del.OpType = eibotDelItem;
    // The host passes the operation to all three bills, and each compares the format id with its
    // own. The declaration drops from 12 rows to 11, while the expenditure sheet keeps its 13.
    del.BillFormatID = sb.GetFormatID();
    host.DoFilterObject(del, 5);
    EXPECT_EQ(sb.BillDataObj().DetailCount(), 11);
    EXPECT_EQ(mx.BillDataObj().DetailCount(), 13);
    TYSLRBillOpNotifyFilter save;
    save.OpType = eibotSave;
    save.BillFormatID = mx.GetFormatID();
    host.DoFilterObject(save, 5);
    // Succeed is how a bill reports back to the sender of an operation, since DoFilterObject's own
    // result is not looked at here.
    EXPECT_TRUE(save.Succeed);
    EXPECT_EQ(sb.GetState(), bmsEditing);
    EXPECT_EQ(mx.GetState(), bmsBrowsing);
    auto log = session.Database()->QueryValue("select LogText from Sys_OperationLog order by rowid desc limit 1");
    EXPECT_EQ(log.AsString(), "编制项目【项目70】的项目支出预算明细表成功。");
    // Exit of a changed bill asks first.
    TSilentBizDialog no(false);
    sb.SetMsgLog(&no);
    TYSLRBillOpNotifyFilter exit;
    exit.OpType = eibotExit;
    exit.BillFormatID = sb.GetFormatID();
    host.DoFilterObject(exit, 5);
    EXPECT_FALSE(exit.Succeed);
    EXPECT_EQ(no.Questions, std::vector<std::string>{"数据已修改，是否保存吗？"});
    // The refusing dialog is local to this test, but the model is destroyed later, in the
    // fixture's destructor. It must not keep the pointer.
    sb.SetMsgLog(&dialog);
}

TEST_F(ProjectModelsTest, GetBlobStrReadsTheStoredRichText) {
    AddProject(70, "0012556001");
    auto& sb = Open<TXMSBModel>("项目申报书");
    TXMFilter filter;
    filter.XMID = 70;
    host.DoFilterObject(filter, 5);
    SetHead(sb, "LYNRtext", Variant("{\\rtf1\\ansi 第一段\\par 第二段\\par}"));
    // Paragraph ends become line breaks between the paragraphs. The last one adds nothing, so the
    // text does not end in an empty line.
    EXPECT_EQ(sb.GetBlobStr("LYNRtext"), "第一段\r\n第二段");
    ASSERT_NE(sb.Functions, nullptr);
    // The same reader is also reachable by name, with its arguments as variants. Both ways have to
    // give the same text.
    const auto* fn = sb.Functions->Find("GetBlobStr");
    ASSERT_NE(fn, nullptr);
    Variant result;
    (*fn)(sb, {Variant("LYNRtext")}, result);
    EXPECT_EQ(result.AsString(), "第一段\r\n第二段");
}

// ---- documents -------------------------------------------------------------------------------------------------

class ProjectDocumentsTest : public ProjectModelsTest {
protected:
    ProjectDocumentsTest() {
        // The process id in the name keeps test runs that go on at the same time out of each
        // other's folder, which the destructor removes with all its contents.
        folder = std::filesystem::temp_directory_path() / ("k8_texts_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~ProjectDocumentsTest() override { std::filesystem::remove_all(folder); }
    // The paragraph texts of the document, tables as "[table c x r]".
    static std::vector<std::string> Outline(const TFADocument& doc) {
        std::vector<std::string> out;
        for (const auto& item : doc.Items()) {
            // Columns come before rows, here as in ShownText, Cell and the merges: "[table 20x40]"
            // has 20 columns and 40 rows.
            if (item.ItemKind == TFADocItem::Table)
                out.push_back("[table " + std::to_string(item.TableData->ColCount()) + "x" +
                              std::to_string(item.TableData->RowCount()) + "]");
            else
                out.push_back(item.Text);
        }
        return out;
    }
    // A merge counts when all four corners and the option agree. A larger merge that merely covers
    // the cells is not accepted, and vertical blocks in these tests need option 1 passed
    // explicitly.
    static bool HasMerge(const TFADocTable& t, int c1, int r1, int c2, int r2, int option = 0) {
        for (const auto& m : t.Merges())
            if (m.Col1 == c1 && m.Row1 == r1 && m.Col2 == c2 && m.Row2 == r2 && m.Option == option) return true;
        return false;
    }
    std::filesystem::path folder;
};

TEST_F(ProjectDocumentsTest, DeclarationWithThreeRows) {
    AddProject(70, "0012556001");
    auto& sb = Open<TXMSBModel>("项目申报书");
    TXMFilter filter;
    filter.XMID = 70;
    host.DoFilterObject(filter, 5);
    SetHead(sb, "LYNRtext", Variant("{\\rtf1 理由\\par}"));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(sb.InsertItem(0, i, 1));
        auto& row = sb.BillDataObj().DetailItem(i);
        ysentry::SetField(row, "PMName", Variant("品" + std::to_string(i + 1)));
        ysentry::SetField(row, "TheSL", Variant(double(i + 1)));
        ysentry::SetField(row, "TheJE", Variant(Currency::FromDouble(12.5 * (i + 1))));
    }
    TFADocument doc;
    doc.NewDocument(0);
    // Writes into a document in memory, so the layout can be examined cell by cell without a file.
    // NewDocument and EndDocument have to enclose the call.
    WriteSBDocument(sb.BillDataObj(), doc, nullptr);
    doc.EndDocument(0);
    const auto outline = Outline(doc);
    std::vector<std::string> expected = {"第 1 页", "", "项目申报书", "", "", "", "", "", ""};
    const char* cover[] = {"        项目名称：\t项目70", "        项目编码：\t0012556001", "        项目单位：\t甲",
                           "        上级单位：\t本单位", "        中央部门：\t财政部"};
    for (int i = 0; i < 5; ++i) {
        expected.push_back(cover[i]);
        // Three empty paragraphs separate the cover entries and eighteen follow the last one. The
        // comparison is exact, so a change of spacing on the cover shows up here.
        for (int k = 0; k < (i < 4 ? 3 : 18); ++k) expected.push_back("");
    }
    expected.push_back("[table 20x40]");
    expected.insert(expected.end(), {"", "", "第 2 页", "[table 20x40]", "", "", "", "[table 20x40]"});
    EXPECT_EQ(outline, expected);
    const auto tables = doc.Tables();
    // The tables are used by index below, so a wrong number of them has to end the test at this
    // point.
    ASSERT_EQ(tables.size(), 3u);
    const TFADocTable& t1 = *tables[0];
    EXPECT_EQ(t1.ShownText(1, 7), "项目申请理由及项目主要内容");
    EXPECT_TRUE(HasMerge(t1, 1, 7, 1, 40, 1));
    EXPECT_EQ(t1.ShownText(2, 7), "理由");
    EXPECT_TRUE(HasMerge(t1, 1, 5, 3, 6, 1));
    EXPECT_EQ(t1.ShownText(4, 5), "一般公共服务");
    EXPECT_EQ(t1.ShownText(19, 6), "款");
    EXPECT_EQ(t1.ShownText(1, 1), "项目负责人");
    EXPECT_EQ(t1.ShownText(4, 1), "张三");
    EXPECT_EQ(t1.ShownText(14, 2), "100000");
    const TFADocTable& t3 = *tables[2];
    EXPECT_TRUE(HasMerge(t3, 1, 1, 1, 14, 1));
    EXPECT_EQ(t3.ShownText(2, 1), "公开招标");
    EXPECT_EQ(t3.ShownText(2, 2), "品名");
    // Row 2 of the block holds the headings, so item i, counted from zero, stands in row i + 3.
    // The third item is therefore in row 5, with 12.5 * 3 = 37.5 as its amount.
    EXPECT_EQ(t3.ShownText(2, 3), "品1");
    EXPECT_EQ(t3.ShownText(12, 4), "2");
    EXPECT_EQ(t3.ShownText(16, 5), "37.5");
    EXPECT_EQ(t3.Cell(20, 5).Alignment, 3);
    // Rows of the item block past the three rows stay empty.
    for (int r = 6; r <= 14; ++r) EXPECT_EQ(t3.ShownText(2, r), "") << r;
    EXPECT_TRUE(HasMerge(t3, 2, 14, 11, 14));
    EXPECT_EQ(t3.ShownText(1, 15), "项目绩效评价结论");
}

TEST_F(ProjectDocumentsTest, ExpenditureDetailWithoutRows) {
    AddProject(70, "0012556001");
    auto& mx = Open<TXMZCMXModel>("项目支出预算明细表");
    TXMFilter filter;
    filter.XMID = 70;
    host.DoFilterObject(filter, 5);
    SetHead(mx, "HJSQS", Variant(Currency::FromDouble(1234.5)));
    TFADocument doc;
    doc.NewDocument(0);
    WriteMXDocument(mx.BillDataObj(), doc, nullptr);
    doc.EndDocument(0);
    const auto tables = doc.Tables();
    ASSERT_EQ(tables.size(), 2u);
    const TFADocTable& t = *tables[0];
    EXPECT_EQ(t.RowCount(), 22);
    EXPECT_TRUE(HasMerge(t, 1, 1, 1, 22, 1));
    EXPECT_EQ(t.ShownText(1, 1), "项  目  支  出  预  算  及  测  算  依  据");
    EXPECT_TRUE(HasMerge(t, 2, 1, 2, 7, 1));
    EXPECT_TRUE(HasMerge(t, 2, 8, 2, 22, 1));
    EXPECT_EQ(t.ShownText(3, 1), "来源项目");
    EXPECT_EQ(t.ShownText(3, 2), "合计");
    EXPECT_EQ(t.ShownText(11, 2), "1234.5");
    EXPECT_EQ(t.ShownText(3, 7), "其中：当年使用以前年度财政拨款结余资金");
    EXPECT_EQ(t.ShownText(3, 9), "合计");
    // Without detail rows the total of the lower block stays empty and is not written as zero.
    EXPECT_EQ(t.ShownText(16, 9), "");
    // Rows 10 to 22 are the numbered lines, thirteen of them, the same as the row limit of this
    // bill. They are printed with their numbers even when nothing was entered.
    for (int n = 1; n <= 13; ++n) {
        EXPECT_EQ(t.ShownText(3, 9 + n), std::to_string(n) + "、");
        EXPECT_TRUE(HasMerge(t, 3, 9 + n, 15, 9 + n));
    }
    EXPECT_EQ(Outline(doc)[6], "单位：万元  ");
}

TEST_F(ProjectDocumentsTest, ReviewReportWithoutDates) {
    AddProject(70, "0012556001");
    auto& ps = Open<TXMPSModel>("项目评审报告");
    TXMFilter filter;
    filter.XMID = 70;
    host.DoFilterObject(filter, 5);
    ASSERT_TRUE(ps.InsertItem(0, 0, 1));
    ysentry::SetField(ps.BillDataObj().DetailItem(0), "TheXM", Variant("李四"));
    ysentry::SetField(ps.BillDataObj().DetailItem(0), "TheBH", Variant(int32_t(0)));
    TFADocument doc;
    doc.NewDocument(0);
    WritePSDocument(ps.BillDataObj(), doc, nullptr);
    doc.EndDocument(0);
    const auto outline = Outline(doc);
    // Without a date the separators stay and the numbers are left as blanks, which leaves room to
    // fill them in by hand. The tables do the same with the characters for year, month and day.
    EXPECT_NE(std::find(outline.begin(), outline.end(), "        评审日期：\t  -  -  "), outline.end());
    EXPECT_NE(std::find(outline.begin(), outline.end(), "        评审方式：\t专家评审"), outline.end());
    const auto tables = doc.Tables();
    ASSERT_EQ(tables.size(), 5u);
    EXPECT_EQ(tables[0]->ShownText(5, 6), "  \t年  \t月  \t日");
    EXPECT_EQ(tables[0]->ShownText(15, 6), "  \t年  \t月  \t日");
    EXPECT_EQ(tables[0]->ShownText(11, 6), "项目完成时");
    EXPECT_TRUE(HasMerge(*tables[0], 1, 10, 2, 40, 1));
    EXPECT_EQ(tables[1]->RowCount(), 39);
    EXPECT_EQ(tables[1]->ShownText(1, 27), "预 期 社 会 经 济 效 益");
    const TFADocTable& t5 = *tables[4];
    EXPECT_EQ(t5.RowCount(), 30);
    EXPECT_EQ(t5.ShownText(2, 9), "编号");
    EXPECT_EQ(t5.ShownText(4, 10), "李四");
    EXPECT_EQ(t5.ShownText(2, 10), "");  // number 0 left empty
    EXPECT_TRUE(HasMerge(t5, 2, 21, 20, 30, 1));
    EXPECT_EQ(t5.ShownText(2, 21), "    评审专家组组长（签字）：\r\n\r\n\r\n    评审日期：  \t年  \t月  \t日");
    EXPECT_EQ(t5.ShownText(1, 8), "评     审    专    家    组    ");
}

TEST_F(ProjectDocumentsTest, ExportsSaveUnderTheProjectNameAndReportFailure) {
    AddProject(70, "0012556001");
    Exec("update JC_YSXM set StdName = 'A/B' where RwID = 70");
    // The name was changed in the table behind the cache's back. The reset makes the next lookup
    // read A/B instead of a row cached earlier.
    session.Context().ResetBaseData(tbl_JC_YSXM);
    auto& kx = Open<TXMKXXBGModel>("项目可行性报告");
    TXMFilter filter;
    filter.XMID = 70;
    host.DoFilterObject(filter, 5);
    SetHead(kx, "BGtext", Variant("{\\rtf1 可行\\par}"));
    std::vector<int> steps;
    std::string reason;
    ASSERT_TRUE(KXXBGToWord(kx.BillDataObj(), folder.string(), &reason, &steps));
    EXPECT_TRUE(std::filesystem::exists(folder / "A_B项目可行性报告.doc"));
    // The same vector is handed to the later exports and compared for equality each time, so an
    // export has to empty it before it adds its own steps.
    EXPECT_EQ(steps, (std::vector<int>{0, 10, 20, 100}));
    // Through the bill operation.
    TYSLRBillOpNotifyFilter op;
    op.OpType = eibotToWord;
    op.BillFormatID = kx.GetFormatID();
    op.FilePath = folder.string();
    // Removes the first export's file, so its presence below proves that the bill operation wrote
    // one itself.
    std::filesystem::remove(folder / "A_B项目可行性报告.doc");
    host.DoFilterObject(op, 5);
    EXPECT_TRUE(op.Succeed);
    EXPECT_TRUE(std::filesystem::exists(folder / "A_B项目可行性报告.doc"));
    // A folder that cannot be written: false, the reason, no file.
    op.FilePath = (folder / "missing").string();
    // Set back to true, so the false expected below must have been written by the failing export
    // and is not left over.
    op.Succeed = true;
    host.DoFilterObject(op, 5);
    EXPECT_FALSE(op.Succeed);
    EXPECT_NE(dialog.Messages.back().Text.find("导出项目可行性报告失败"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    // Progress steps of the others.
    auto& sb = Open<TXMSBModel>("项目申报书");
    auto& mx = Open<TXMZCMXModel>("项目支出预算明细表");
    auto& ps = Open<TXMPSModel>("项目评审报告");
    // These three models were opened after the project had been announced and know nothing of it
    // yet. The filter has to go round again before their bills can be exported.
    host.DoFilterObject(filter, 5);
    ASSERT_TRUE(SBToWord(sb.BillDataObj(), folder.string(), &reason, &steps));
    EXPECT_EQ(steps, (std::vector<int>{0, 10, 20, 40, 60, 70, 90, 100}));
    ASSERT_TRUE(MXToWord(mx.BillDataObj(), folder.string(), &reason, &steps));
    EXPECT_EQ(steps, (std::vector<int>{0, 10, 20, 40, 60, 80, 100}));
    ASSERT_TRUE(PSToWord(ps.BillDataObj(), folder.string(), &reason, &steps));
    EXPECT_EQ(steps, (std::vector<int>{0, 10, 20, 35, 50, 65, 80, 90, 100}));
    EXPECT_TRUE(std::filesystem::exists(folder / "A_B项目评审报告.doc"));
    // The backslash is replaced like the slash above, since both would act as path separators in a
    // file name. This call composes the path and needs no file.
    EXPECT_EQ(TextToWordPath("/out", "x\\y", "项目申报书.doc"), "/out/x_y项目申报书.doc");
}

}  // namespace

namespace {

TEST_F(ProjectModelsTest, AfterLookupsKeepFlagNameAndSubjectConsistent) {
    Exec("insert into JC_HZBS (RwID, StdCode, StdName, KMCode, XMLBID, XMLBCode, XMLBName) values (4, '01', '标识', '201', 3, "
         "'03', '专项类')");
    // The code lies under 202, while the flag above belongs to 201. That difference is what makes
    // the subject change further down drop the flag.
    Exec("insert into JC_YSKM (RwID, StdCode, StdName, PrntCode) values (21, '20201', '外交', '202')");
    auto& m = Open<TYSXMModel>();
    ASSERT_TRUE(m.Add());
    SetHead(m, "MCID", Variant(int32_t(9)));
    SetHead(m, "MCName", Variant("名称"));
    SetHead(m, "StdName", Variant("旧名"));
    auto& sets = m.GetMasterCtrlColumnSets();
    // Takes the place of the user's choice in the lookup: the first candidate, or nothing when the
    // list is empty.
    auto pickFirst = [](const std::vector<TK8CacheItem*>& rows) {
        return rows.empty() ? std::vector<TK8CacheItem*>{} : std::vector<TK8CacheItem*>{rows.front()};
    };
    auto rowsOf = [&](uint32_t table, int id) {
        return std::vector<TK8CacheItem*>{session.Context().LookUpBaseData(table, 1, Variant(int32_t(id)))};
    };
    SetHead(m, "KMCode", Variant("2010101"));
    // Runs the real lookup with the steps that follow it. Taking a flag brings its project class
    // along and empties the chosen name and the project name, which had been picked under the
    // previous flag.
    sets.QueryRefData(*sets.FindColumnSet("HZBSID"), rowsOf(tbl_JC_HZBS, 4), pickFirst);
    EXPECT_EQ(HeadText(m, "XMLBName"), "专项类");
    EXPECT_EQ(HeadInt(m, "MCID"), 0);
    EXPECT_EQ(HeadText(m, "MCName"), "");
    EXPECT_EQ(HeadText(m, "StdName"), "");
    // A subject of another class drops the summary flag.
    SetHead(m, "HZBSID", Variant(int32_t(4)));
    // Subject 20201 has parent 202, and flag 4 is valid for 201. Keeping the flag would leave a
    // head whose flag and subject contradict each other, so its id goes back to 0.
    sets.QueryRefData(*sets.FindColumnSet("KMID"), rowsOf(tbl_JC_YSKM, 21), pickFirst);
    EXPECT_EQ(HeadText(m, "ForeignParentCode"), "202");
    EXPECT_EQ(HeadInt(m, "HZBSID"), 0);
}

}  // namespace

}  // namespace test_projectmodels
