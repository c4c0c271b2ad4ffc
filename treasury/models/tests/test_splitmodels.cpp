// The splittable budget bills on the bill store of the embedded database:
// a fake treasury service answers the split jobs, a host answers the
// current budget batch and the select-rows dialog, the platform's picker
// answers the list lookups.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_SelectRowBase_Filter.h"
#include "K8_Util_YSCFModel.h"
#include "K8_Util_YSEntrySteps.h"
#include "K8_job_YSCF.h"
#include "platform/local/billstoreservice.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/local/basedatapicker.h"
#include "platform/testing/fixture.h"

namespace test_splitmodels {

using namespace platform;
using namespace treasury_jobs;
using namespace treasury_models;

namespace {

// Equal to the default service id that the registered split models report, which the first test
// checks. The fake answers depend on that agreement.
constexpr uint32_t kTreasurySvc = 0x13210001;

// The screen side: the current batch and the select-rows dialog.
class THost : public TQELFilterParticipant {
public:
    // Copied into the filter each time a model asks for the batch. A test therefore changes it
    // before Open, because a model that is already open keeps the batch it was given.
    TYSPCInfoData Batch;
    std::vector<int32_t> Selection;  // rows the dialog answers
    std::string SelectSql;
    std::string SelectCaption;
    int Selections = 0;
    // Handlers are chosen by the type of their filter argument. The base class is called first so
    // that its own definitions remain in force beside the two added here.
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &THost::OnBatch);
        d.Define(this, &THost::OnSelect);
    }
    void OnBatch(TQELFilterEvent& e, TYSPCInfoFilter& a) {
        // Requests in other modes are left unhandled, so they can travel on as if this host had no
        // handler for them.
        if (e.Mode != 1) return;
        a.Data = Batch;
        e.Handled = true;
    }
    void OnSelect(TQELFilterEvent& e, TSelectRowBaseFilter& a) {
        if (e.Mode != 1) return;
        ++Selections;
        // Keeps the SQL and the caption the model supplied for the dialog, then answers with the
        // prepared rows. The rows are not checked against that SQL, so a test can also hand back
        // an id the model must refuse.
        SelectSql = a.GetFilterSQL("A");
        SelectCaption = a.Caption;
        a.SelectedRows = Selection;
        e.Handled = true;
    }
};

// Sets up a unit that has received item 01 from its superior and can pass it on to two direct
// subordinates. The service's view of what is issued lives in the members at the end of the class;
// a test changes those members and lets the model refresh its status.
class SplitModelsTest : public ::testing::Test {
protected:
    SplitModelsTest() {
        Exec("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values "
             "(1, '001', '本单位', '|1|', 1)");
        // The sign of LEVEL tells whether a unit has others below it: unit 2 has 2 because unit 4
        // is under it, while unit 3 has -2 and no subordinates. PrntCode is the path from the top
        // down to the unit itself.
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values "
             "(2, '001001', '二级甲', '|1|2|', 2)");
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values "
             "(3, '001002', '二级乙', '|1|3|', -2)");
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values "
             "(4, '001001001', '三级丙', '|1|2|4|', -3)");
        // The one unit outside the login unit's branch, needed to show that the unit lookup keeps
        // to the branch.
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (5, '002', '外单位', '|5|', -1)");
        Exec("insert into JC_YSKM (RwID, StdCode, StdName, StartFlag) values (11, '20101', '人大事务', 1)");
        Exec("insert into JC_YSKM (RwID, StdCode, StdName, StartFlag) values (12, '20102', '政协事务', 1)");
        Exec("insert into JC_ZJXZ (RwID, StdCode, StdName) values (7, '11', '一般预算')");
        Exec("insert into JC_ZJXZ (RwID, StdCode, StdName) values (8, '12', '基金预算')");
        host.Batch.YSND = 2025;
        host.Batch.YSPCID = 3;
        host.Batch.YSPCName = "一下";
        host.Batch.YSPCCode = "03";
        // Deliberately a different year from YSND. The adjustment bills work with this one, and
        // equal years would hide a mix-up.
        host.Batch.ZJND = 2024;
        session.Login(EncodeDate(2025, 3, 1), 1);
        session.Local().Install<TK8BillStoreService>();  // the bill store
        service = &session.Service(kTreasurySvc);
        // The superior issued one item to this unit.
        service->Answer<TSplitableJob>(jm_Splitable_RefreshAllDownKnown, [this](TSplitableJob& j) {
            j.Data.UnDownKnownCodes = UnDownKnown;
            j.Data.UnDealCodes = UnDeal;
            j.Data.AllDownKnownCodes = AllDown;
            j.Data.ParentDownKnownCodes = Parent;
        });
        service->Answer<TSplitableJob>(jm_Splitable_RefreshDownKnown, [this](TSplitableJob& j) {
            // The two fields together yield three outcomes: issued, partly issued when not issued
            // but with a level above zero, and not issued when both are zero or false.
            j.Data.IsSucceed = Issued;
            j.Data.OrgLevel = Issued ? 0 : PartOrgLevel;
        });
        host.RegisterObjFilter(nullptr);
    }
    ~SplitModelsTest() override {
        // The models hold a pointer to host and must be gone before it is unregistered.
        models.clear();
        host.UnregisterObjFilter();
    }
    void Exec(const std::string& sql) { session.Database()->Execute(sql); }

    // Saves a format, creates the model and shows it at once. The first display fetches the batch,
    // checks the unit's rights and asks for the status, so Open can throw. Whatever decides those
    // checks, such as the login, the batch or the status lists, must be set beforehand.
    template <class M>
    M& Open(const std::string& name = "预算拆分") {
        TBillFormat f;
        f.StdCode = "0" + std::to_string(models.size() + 1);
        f.BillName = name;
        f.ModelID = M::K8ModelID;
        f.ModelClassID = M::K8ClassID;
        M probe;
        uint32_t assist = 0;
        probe.DefDefTable(f.MasterTableID, f.DetialTableID, assist);
        f.TableRelation = 1;
        SaveBillFormat(f);
        // Stored before UpdateView is called, so a model whose opening throws is still owned and
        // is cleaned up together with the others.
        models.push_back(CreateBillModel(M::K8ClassID, &host, &f));
        models.back()->SetMsgLog(&dialog);
        auto& m = static_cast<M&>(*models.back());
        m.UpdateView(true);
        return m;
    }
    // The item the superior issued: a detail row of the superior's bill.
    void IssueItem(int32_t rwID, const std::string& code, int32_t subject = 11, int32_t project = 0) {
        // Unit 1, year 2025 and batch 3 match the default batch, and DownKnown is 1 because the
        // superior has already issued the row. The row carries ids but no name for the income
        // nature, so a name on the opened bill must come from a lookup.
        Exec("insert into YS_YSCFDetail (RwID, YSYear, OrgID, OrgName, OrgCode, OrgLevel, YSPCID, KMID, KMCode, "
             "KMName, JBRY, JBGY, XMZC, YSSLZJ, ZJXZID, DownKnown, XMID, HZMCID, CFItemCode, CFCount) values (" +
             std::to_string(rwID) + ", 2025, 1, '本单位', '001', 1, 3, " + std::to_string(subject) +
             ", '20101', '人大事务', 100, 50, 0, 0, 7, 1, " + std::to_string(project) + ", 0, '" + code + "', 1)");
    }
    static TK8CacheItem& Row(TBizModel& m, int i) { return m.BillDataObj().DetailItem(i); }
    static std::string Text(TBizModel& m, int i, const char* f) { return ysentry::TextOf(Row(m, i), f); }
    static int32_t Int(TBizModel& m, int i, const char* f) { return ysentry::IntOf(Row(m, i), f); }
    // Writes the field alone. Names, codes and levels that a lookup would bring along stay as they
    // are, which several tests use to build rows that do not fit together.
    static void Set(TBizModel& m, int i, const char* f, const Variant& v) { ysentry::SetField(Row(m, i), f, v); }
    static std::string HeadText(TBizModel& m, const char* f) { return ysentry::TextOf(*m.GetMasterCacheItem(), f); }
    static int32_t HeadInt(TBizModel& m, const char* f) { return ysentry::IntOf(*m.GetMasterCacheItem(), f); }
    static void SetHead(TBizModel& m, const char* f, const Variant& v) { ysentry::SetField(*m.GetMasterCacheItem(), f, v); }
    // Rows added to the bill with the given units and codes.
    static void AddRows(TBizModel& m, const std::vector<std::pair<int32_t, std::string>>& rows) {
        for (const auto& r : rows) {
            // The rows are appended, so the first pair stands in row 0 of an empty bill. Id, name
            // and item code are filled, but not the unit code, which the project filter needs and
            // a test must add.
            const int at = m.BillDataObj().DetailCount();
            ASSERT_TRUE(m.InsertItem(0, at, 1));
            Set(m, at, "OrgID", Variant(r.first));
            // Names are made from the id, so unit 3 is called 单位3 and not by its name in the
            // table. The expected messages use these names.
            Set(m, at, "OrgName", Variant("单位" + std::to_string(r.first)));
            Set(m, at, "CFItemCode", Variant(r.second));
        }
    }
    // A list lookup of the units on the row, the picker choosing codes.
    void PickOrgs(TBizModel& m, int row, std::vector<std::string> codes) {
        // The choice has to be queued before the lookup starts, because QueryRefData asks the
        // picker while it runs. The cursor is placed first as well, since the lookup fills the
        // current row.
        picker.QueuePick(std::move(codes));
        auto& d = m.GetDetailCtrlColumnSets();
        d.LocateIndex(row);
        d.QueryRefData(*d.FindColumnSet("OrgName"), {}, nullptr, true);
    }
    // Opens item rwID of the split bill through the select-rows dialog.
    void OpenItem(TSplitableBaseModel& m, int32_t rwID) {
        // The host gives this id as the user's choice when OpenByItem shows its dialog, so it has
        // to be set before the call.
        host.Selection = {rwID};
        ASSERT_TRUE(m.OpenByItem());
    }

    platform::testing::TTestSession session;
    platform::TFakeService* service = nullptr;
    TBaseDataPicker picker;
    THost host;
    TSilentBizDialog dialog{true};
    std::vector<std::unique_ptr<TBizModel>> models;
    // The default state: item 01 has come from the superior and still has to be split. With Parent
    // empty the split bills refuse to open at all.
    std::vector<std::string> UnDownKnown, UnDeal{"01"}, AllDown, Parent{"01"};
    // What the service reports for the current bill. The issue and revoke answers in the tests
    // switch it, so that the status request that follows sees the effect of the job.
    bool Issued = false;
    int32_t PartOrgLevel = 0;
};

// ---- class answers ------------------------------------------------------------------------------------

TEST_F(SplitModelsTest, RegisteredModelsAnswerTheirClassAndTables) {
    struct Case {
        ClassID Class;
        int32_t Number;
        const char* Description;
        uint32_t Master, Detail;
    } cases[] = {
        {0x13230002, 2501, "部门预算-预算批复录入", tbl_YS_YSCFMain, tbl_YS_YSCFDetail},
        {0x13230003, 2502, "部门预算-预算拆分录入", tbl_YS_YSCFMain, tbl_YS_YSCFDetail},
        {0x13230004, 2503, "部门预算-预算调整录入", tbl_YS_YSTZMain, tbl_YS_YSTZDetail},
        {0x13230005, 2504, "部门预算-预算调整录入", tbl_YS_YSTZMain, tbl_YS_YSTZDetail},
    };
    const auto all = GetAllModel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        const TBillModelClassInfo* info = nullptr;
        for (const auto& i : all)
            if (i.ClassIDValue == c.Class) info = &i;
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->ModelId, c.Number);
        EXPECT_EQ(info->Description, c.Description);
        EXPECT_EQ(info->DefaultSvcID, kTreasurySvc);
        // Created by the registry alone, without host, format or display. The table and relation
        // answers must not depend on any of them.
        auto created = ModelRegistry().Create(c.Class);
        auto* m = dynamic_cast<TYSCFSplitableModel*>(created.get());
        // All four classes, the entry bills included, share this base class. Tests and callers can
        // therefore treat them alike.
        ASSERT_NE(m, nullptr);
        uint32_t master = 0, detail = 0, assist = 9;
        EXPECT_TRUE(m->DefDefTable(master, detail, assist));
        EXPECT_EQ(master, c.Master);
        EXPECT_EQ(detail, c.Detail);
        int relation = 0;
        EXPECT_TRUE(m->DefDefTableRelation(relation));
        EXPECT_EQ(relation, 1);
    }
}

TEST_F(SplitModelsTest, UnitFunctionsAndBaseInfo) {
    std::vector<int32_t> a;
    EXPECT_EQ(BulidIntArrayString(a), "");
    EXPECT_EQ(AddIDToArray(a, 4), 1);
    EXPECT_EQ(AddIDToArray(a, 12), 2);
    EXPECT_EQ(BulidIntArrayString(a), "4,12");
    EXPECT_TRUE(ArrayIDExist(a, 12));
    EXPECT_FALSE(ArrayIDExist(a, 5));
    // The exact blanks matter to the comparisons further down. Put between brackets, the list for
    // one code becomes ( '01' ), as in the item condition.
    EXPECT_EQ(QuotedCodeList({"01", "02"}), " '01',  '02' ");

    auto& m = Open<TYSCFModel>();
    EXPECT_EQ(m.CurOrgID, 1);
    EXPECT_EQ(m.CurOrgCode, "001");
    EXPECT_EQ(m.CurOrgLevel, 1);
    // Direct subordinates only: level 2 (with or without units below), code under the login unit.
    EXPECT_EQ(m.ChildOrgIDs, (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(m.WorkEnabled);
    // The based-on column is the subject, mirrored into its name and code.
    EXPECT_EQ(m.BaseOnColumnName(), "KMID");
    EXPECT_EQ(m.BasedOnNameColumnID, 41);
    EXPECT_EQ(m.BasedOnCodeColumnID, 42);
    EXPECT_EQ(m.MasterTableName(), "YS_YSCFMain");
    EXPECT_EQ(m.DetailTableName(), "YS_YSCFDetail");
    // Conditions keep every query inside the year and batch.
    EXPECT_EQ(m.ExtraCondition("A"), "(( A.YSYear = 2025) and ( A.YSPCID = 3))");
    // Without an alias the names stand bare, and the blank where the alias would have been
    // remains. The jobs that send this condition are compared with the same spacing.
    EXPECT_EQ(m.ExtraCondition(""), "((  YSYear = 2025) and ( YSPCID = 3))");
    EXPECT_EQ(m.GetBrowseFilter("****"), "(****.OrgID = 1 and (( ****.YSYear = 2025) and ( ****.YSPCID = 3)))");
    // The unit status went to the server with the alias mark.
    const auto& sent = service->LastSent<TSplitableJob>(jm_Splitable_RefreshAllDownKnown);
    EXPECT_EQ(sent.Data.Condition, "(( ****.YSYear = 2025) and ( ****.YSPCID = 3))");
    // The condition is sent with a placeholder where the table alias belongs, and this field names
    // the placeholder, so the receiver can recognise it in the text.
    EXPECT_EQ(sent.Data.AliasMark, "****");
    EXPECT_EQ(sent.Data.BasedOnColumn, "KMID");
    // The number of digits a split bill adds to its item's code: item 01 yields rows 01001, 01002
    // and so on. The entry bills send 4.
    EXPECT_EQ(sent.Data.CodeLen, 3);
    EXPECT_EQ(sent.Data.OrgID, 1);
    EXPECT_EQ(m.GetUnDealCFItemCondtion("A"),
              "(A.OrgID = 1 and (( A.YSYear = 2025) and ( A.YSPCID = 3))) and CFItemCode in ( '01' ) Order by "
              "zjxzid,kmcode,xmcode ");
    m.UnDealItems.clear();
    // With nothing left to split the condition matches no row. An empty list between the brackets
    // would not be accepted by every database.
    EXPECT_EQ(m.GetUnDealCFItemCondtion("A"), "1 = 0");
}

TEST_F(SplitModelsTest, UnitWithoutSubordinatesMayNotSplit) {
    // Unit 3 has level -2, so nobody is below it to split anything to. The login is repeated
    // before Open because the right is checked while the bill opens.
    session.Login(EncodeDate(2025, 3, 1), 3);
    EXPECT_THROW(
        {
            try {
                Open<TYSCFModel>();
            } catch (const EQELException& e) {
                EXPECT_STREQ(e.what(), "您不具备拆分数据的权限!");
                // Passed on after its text has been compared. Swallowed here, it would make the
                // surrounding EXPECT_THROW fail.
                throw;
            }
        },
        EQELException);
}

// ---- split item codes ------------------------------------------------------------------------------

TEST_F(SplitModelsTest, SplitItemCodesNumberAfterTheHighestInUse) {
    // New numbers follow the highest in use: 001, 002 and 007 lead to 008, and the gap stays.
    // Codes that are not the head's two characters plus three digits are skipped, so 0100 and
    // 010019 do not count and 01003 leads to 01004.
    struct Case {
        const char* Name;
        std::vector<std::string> Codes;  // codes of rows already there
        std::string Expected;            // code of the new row, or the message raised
    } cases[] = {
        {"gaps not reused", {"01001", "01002", "01007"}, "01008"},
        {"other lengths ignored", {"0100", "010019", "01003"}, "01004"},
        {"none yet", {}, "01001"},
        {"999 in use overflows", {"01999"}, "生成新拆分项编码出现溢出错误!"},
        {"a suffix that is no number names the row", {"01001", "0100A"},
         "第2行单位[单位2]的拆分项编码[0100A]不是数字，无法生成新拆分项编码!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& m = Open<TYSCFModel>();
        // The head's code is the prefix for the rows. Without it neither the existing suffixes nor
        // the new code could be worked out.
        SetHead(m, "CFItemCode", Variant("01"));
        SetHead(m, "CFCount", Variant(int32_t(1)));
        SetHead(m, "KMID", Variant(int32_t(11)));
        std::vector<std::pair<int32_t, std::string>> rows;
        for (const auto& code : c.Codes) rows.push_back({2, code});
        // The row with an empty code comes last and is the one to be numbered. Rows that already
        // have a code keep it.
        rows.push_back({2, ""});
        AddRows(m, rows);
        const int last = m.BillDataObj().DetailCount() - 1;
        // An expected code starts with a zero and an expected message does not, so the one field
        // serves both kinds of case.
        if (c.Expected.starts_with("0")) {
            // Calls the base class's version by name. The rows all belong to unit 2, and the check
            // of the derived class would refuse them as duplicates before the numbering could be
            // examined.
            EXPECT_TRUE(m.TSplitableBaseModel::ValidateDetailItems());
            EXPECT_EQ(Text(m, last, "CFItemCode"), c.Expected);
            EXPECT_EQ(Int(m, last, "CFCount"), 1);
            EXPECT_EQ(Int(m, last, "KMID"), 11);  // the based-on column follows the head
        } else {
            try {
                m.TSplitableBaseModel::ValidateDetailItems();
                ADD_FAILURE() << "no error";
            } catch (const EQELException& e) {
                EXPECT_EQ(std::string(e.what()), c.Expected);
            }
            // After the exception the new row is still without a code, so a failed numbering
            // leaves nothing half assigned.
            EXPECT_EQ(Text(m, last, "CFItemCode"), "");
        }
    }
}

TEST_F(SplitModelsTest, RowWithoutUnitIsDroppedOnlyWhenTheUserAgrees) {
    auto& m = Open<TYSCFModel>();
    SetHead(m, "CFItemCode", Variant("01"));
    // The second row has unit 0, which counts as not set.
    AddRows(m, {{2, ""}, {0, ""}});
    TSilentBizDialog no(false);
    m.SetMsgLog(&no);
    EXPECT_FALSE(m.ValidateDetailItems());
    EXPECT_EQ(no.Questions, (std::vector<std::string>{"某些记录[单位]未设置，忽略这些记录吗?"}));
    // After a refusal both rows are still there, so the user can complete the unit and try again.
    // After consent the row is removed, and the one that remains receives 01001.
    EXPECT_EQ(m.BillDataObj().DetailCount(), 2);
    m.SetMsgLog(&dialog);
    EXPECT_TRUE(m.ValidateDetailItems());
    EXPECT_EQ(m.BillDataObj().DetailCount(), 1);
    EXPECT_EQ(Text(m, 0, "CFItemCode"), "01001");
}

// ---- statuses ------------------------------------------------------------------------------------------

TEST_F(SplitModelsTest, BillStatusAnswers) {
    auto& m = Open<TYSCFModel>();
    // No rows: 0 without a request, and the detail list reads "(0)".
    const int before = service->Calls<TSplitableJob>(jm_Splitable_RefreshDownKnown);
    // A value no status uses, so the 0 below must have been written by the refresh.
    m.DownKnownStatus = 5;
    m.RefreshDownKnownStatus();
    EXPECT_EQ(m.DownKnownStatus, 0);
    EXPECT_EQ(service->Calls<TSplitableJob>(jm_Splitable_RefreshDownKnown), before);
    // The list must stay valid inside an SQL condition even without rows, and an id of 0 stands
    // for none.
    EXPECT_EQ(m.BuildDetailItems(), "(0)");

    AddRows(m, {{2, "01001"}, {3, "01002"}});
    // The bill has not been saved, so its rows have no ids of their own yet. They are set by hand
    // to make the list predictable.
    Set(m, 0, "RwID", Variant(int32_t(41)));
    Set(m, 1, "RwID", Variant(int32_t(42)));
    EXPECT_EQ(m.BuildDetailItems(), "( 41,42)");
    struct Case {
        bool Succeed;
        int32_t OrgLevel;
        int Expected;
    } cases[] = {{true, 0, 1}, {false, 1, -1}, {false, 0, 0}};
    for (const auto& c : cases) {
        Issued = c.Succeed;
        PartOrgLevel = c.OrgLevel;
        m.RefreshDownKnownStatus();
        // Issued gives 1, partly issued gives -1 and not issued gives 0. HasDownKnown is true for
        // 1 alone, so a partly issued bill does not count as issued.
        EXPECT_EQ(m.DownKnownStatus, c.Expected);
        EXPECT_EQ(m.HasDownKnown(), c.Expected == 1);
    }
    const auto& sent = service->LastSent<TSplitableJob>(jm_Splitable_RefreshDownKnown);
    EXPECT_EQ(sent.Data.DetailTable, "YS_YSCFDetail");
    EXPECT_EQ(sent.Data.DetailItems, "( 41,42)");
    EXPECT_EQ(sent.Data.OrgLevel, 1);
    // A failing status request stops the bill's work.
    service->Fail<TSplitableJob>(jm_Splitable_RefreshDownKnown, "网络中断");
    EXPECT_THROW(m.RefreshDownKnownStatus(), EQELException);
    // With an unknown status the bill could be edited although it has been issued, so work on it
    // is switched off besides the exception.
    EXPECT_FALSE(m.WorkEnabled);
}

TEST_F(SplitModelsTest, IssueAllIsOfferedOnlyWhenEverythingIsSplitAndSomethingIsLeftToSend) {
    // Issuing everything needs two empty lists, the items not yet issued to the unit's rows and
    // those not yet split, and at least one code left to send. With all three empty the unit
    // counts as finished, status 1.
    struct Case {
        std::vector<std::string> UnDownKnown, UnDeal, AllDown;
        bool Enabled;
        int AllStatus;
    } cases[] = {
        {{}, {}, {"01001"}, true, 0},
        {{}, {"02"}, {"01001"}, false, 0},
        {{"01002"}, {}, {"01001"}, false, 0},
        {{}, {}, {}, false, 1},
    };
    auto& m = Open<TYSCFModel>();
    for (const auto& c : cases) {
        // The fake answer reads these members, so they have to be set before the refresh.
        UnDownKnown = c.UnDownKnown;
        UnDeal = c.UnDeal;
        AllDown = c.AllDown;
        m.RefreshAllDownKnownStatus();
        EXPECT_EQ(m.AllDownKnownStatus, c.AllStatus);
        EXPECT_EQ(m.CanAllDownKnown(), c.Enabled);
        m.UpdateActions();
        EXPECT_EQ(m.FindAction(saAllDownKnown)->Enabled, c.Enabled);
    }
    // Everything issued: opening by item says so.
    EXPECT_FALSE(m.OpenByItem());
    EXPECT_EQ(dialog.Messages.back().Text, "数据已全部下达!");
}

// ---- opening, splitting, saving and issuing an item ----------------------------------------------------

TEST_F(SplitModelsTest, ItemOpenedSplitBetweenTwoUnitsSavedAndIssued) {
    IssueItem(100, "01");
    auto& m = Open<TYSCFModel>("预算拆分录入");
    // Opening goes through the real path: the model builds the condition for the dialog, the host
    // answers with row 100, and the head is filled from that row.
    OpenItem(m, 100);
    EXPECT_EQ(host.SelectCaption, "拆分科目选择");
    EXPECT_EQ(host.SelectSql,
              "(A.OrgID = 1 and (( A.YSYear = 2025) and ( A.YSPCID = 3))) and CFItemCode in ( '01' ) Order by "
              "zjxzid,kmcode,xmcode ");
    EXPECT_EQ(m.GetState(), bmsNew);
    EXPECT_EQ(HeadText(m, "CFItemCode"), "01");
    EXPECT_EQ(HeadInt(m, "KMID"), 11);
    EXPECT_EQ(HeadText(m, "KMName"), "人大事务");
    EXPECT_EQ(HeadText(m, "KMCode"), "20101");
    EXPECT_EQ(HeadInt(m, "ZJXZID"), 7);
    // The issued row holds the id 7 alone, so the name was fetched from the base data.
    EXPECT_EQ(HeadText(m, "ZJXZName"), "一般预算");
    EXPECT_EQ(m.GetMasterCacheItem()->FieldByName("JBRY").AsCurrency(), Currency::FromInt(100));
    EXPECT_EQ(HeadInt(m, "OrgID"), 1);

    // One lookup, two units: the row and one inserted after it.
    m.AddLineExecute();
    // One lookup with two choices: the empty row added before takes the first unit, and the second
    // gets a row of its own behind it.
    PickOrgs(m, 0, {"001001", "001002"});
    ASSERT_EQ(m.BillDataObj().DetailCount(), 2);
    EXPECT_EQ(Int(m, 0, "OrgID"), 2);
    EXPECT_EQ(Int(m, 0, "OrgLevel"), 2);
    EXPECT_EQ(Text(m, 1, "OrgName"), "二级乙");
    // 60 and 40 share out the 100 of the item's staff amount between the two units.
    Set(m, 0, "JBRY", Variant(Currency::FromInt(60)));
    Set(m, 1, "JBRY", Variant(Currency::FromInt(40)));
    ASSERT_TRUE(m.Save());
    EXPECT_EQ(dialog.Messages.back().Text, "保存成功。");
    // The codes are given out while saving, in row order: the item's 01 followed by 001 and 002.
    EXPECT_EQ(Text(m, 0, "CFItemCode"), "01001");
    EXPECT_EQ(Text(m, 1, "CFItemCode"), "01002");
    // Batch, income nature and unit are copied into each row on saving. The queries select the
    // detail rows by these fields, so a row without them would not be found again.
    EXPECT_EQ(Int(m, 1, "YSPCID"), 3);
    EXPECT_EQ(Int(m, 1, "BJDWID"), 3);
    EXPECT_EQ(Int(m, 1, "ZJXZID"), 7);
    const int32_t id = HeadInt(m, "RwID");
    ASSERT_GT(id, 0);
    auto log = session.Database()->QueryValue("select LogText from Sys_OperationLog order by rowid desc limit 1");
    EXPECT_EQ(log.AsString(), "2025年一下_预算拆分录入， 拆分预算数据【本单位】【一般预算】【人大事务】【】成功。");

    // The bill reads its rows back by its item's code.
    ASSERT_TRUE(m.Load(id));
    ASSERT_EQ(m.BillDataObj().DetailCount(), 2);
    EXPECT_EQ(Text(m, 1, "CFItemCode"), "01002");

    // Issue down: a question, the job, the statuses and the bill reloaded.
    service->Answer<TSplitableJob>(jm_Splitable_DownKnown, [this](TSplitableJob&) { Issued = true; });
    // Removes what was asked earlier, so the comparison below sees the question of this action
    // alone.
    dialog.Questions.clear();
    m.UpdateActions();
    ASSERT_TRUE(m.FindAction(saDownKnown)->Enabled);
    ASSERT_TRUE(m.ExecuteAction(saDownKnown));
    EXPECT_EQ(dialog.Questions, (std::vector<std::string>{"数据下达后，拆分数据将无法修改\r\n是否继续?"}));
    EXPECT_EQ(dialog.Messages.back().Text, "数据下达成功!");
    const auto& sent = service->LastSent<TSplitableJob>(jm_Splitable_DownKnown);
    EXPECT_EQ(sent.Data.DetailTable, "YS_YSCFDetail");
    EXPECT_EQ(sent.Data.OrgLevel, 1);
    EXPECT_TRUE(m.HasDownKnown());
    // The issued bill has been read again and is shown, not edited.
    EXPECT_EQ(m.GetState(), bmsBrowsing);
    // Issued: no edit, no delete, revoke offered.
    EXPECT_FALSE(m.Edit());
    EXPECT_EQ(dialog.Messages.back().Text, "数据已下达，无法修改!");
    m.UpdateActions();
    EXPECT_FALSE(m.FindAction(saModify)->Enabled);
    EXPECT_TRUE(m.FindAction(saRudeForceDelete)->Enabled);
}

TEST_F(SplitModelsTest, RowsDroppedFromASavedBillLeaveTheTable) {
    IssueItem(100, "01");
    auto& m = Open<TYSCFModel>();
    OpenItem(m, 100);
    m.AddLineExecute();
    PickOrgs(m, 0, {"001001", "001002"});
    ASSERT_TRUE(m.Save());
    const int32_t id = HeadInt(m, "RwID");
    ASSERT_TRUE(m.Edit());
    // Removes the second row from the bill in memory. The row leaves the table with the next save.
    ASSERT_TRUE(m.DeleteItem(0, 1, 1));
    ASSERT_TRUE(m.Save());
    // Three underscores stand for exactly three characters, so the split rows 01001 and 01002 are
    // counted but not the superior's own item 01.
    EXPECT_EQ(session.Database()->QueryValue("select count(*) from YS_YSCFDetail where CFItemCode like '01___'").AsInteger(),
              1);
    ASSERT_TRUE(m.Load(id));
    EXPECT_EQ(m.BillDataObj().DetailCount(), 1);
}

TEST_F(SplitModelsTest, OpeningRefusals) {
    auto& m = Open<TYSCFModel>();
    // Not exactly one row chosen.
    host.Selection = {};
    EXPECT_FALSE(m.OpenByItem());
    // Two rows are as wrong as none, because a bill belongs to one item. In both cases the opening
    // ends with false and without an exception.
    host.Selection = {100, 101};
    EXPECT_FALSE(m.OpenByItem());
    // A row outside the unit's batch.
    host.Selection = {999};
    try {
        m.OpenByItem();
        ADD_FAILURE();
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "拆分项不存在!");
    }
    EXPECT_FALSE(m.WorkEnabled);
    // Adding is never allowed.
    auto& n = Open<TYSCFModel>();
    EXPECT_FALSE(n.Add());
    EXPECT_EQ(dialog.Messages.back().Text, "拆分模型中，新增请用[打开]操作!");
}

// ---- the four operations' refusals ----------------------------------------------------------------------

TEST_F(SplitModelsTest, OperationRefusals) {
    IssueItem(100, "01");
    // Each case prepares a saved bill, fixes the user's answer and lists what may be asked and
    // said. The number of jobs sent is the important part: a refusal must never reach the server.
    struct Case {
        const char* Name;
        int Action;
        std::function<void(TYSCFModel&)> Prepare;
        bool Answer;                          // the user's answer to every question
        std::vector<std::string> Questions;   // asked, in order
        std::string Message;                  // last message ("" none)
        int JobsSent;
    } cases[] = {
        {"modified bill whose save fails", saDownKnown,
         [](TYSCFModel& m) {
             ASSERT_TRUE(m.Edit());
             // A head without its subject cannot be saved. The user agrees to save first, the save
             // fails, and the issuing stops there.
             SetHead(m, "KMID", Variant(int32_t(0)));
         },
         true, {"数据已修改是否保存下达?"}, "保存失败,无法进行下达操作!", 0},
        {"already issued", saDownKnown, [](TYSCFModel& m) { m.DownKnownStatus = 1; }, true, {},
         "单据已为下达状态或者没有用于下达的数据，下达操作失败!", 0},
        {"no to the question sends nothing", saDownKnown, [](TYSCFModel&) {}, false,
         {"数据下达后，拆分数据将无法修改\r\n是否继续?"}, "", 0},
        {"revoke of a bill not issued", saRudeForceDelete, [](TYSCFModel&) {}, true, {},
         "只有[已下达]项可以被全部撤消!", 0},
        {"revoke row of a row from the superior", saThinForceDelete,
         [](TYSCFModel& m) {
             Set(m, 0, "DownKnown", Variant(int32_t(1)));
             // The row's code is as long as the head's instead of three digits longer. That marks
             // a row which came from the superior and which this unit cannot take back.
             Set(m, 0, "CFItemCode", Variant("01"));
         },
         true, {}, "此项可能为上级直接按单位撤消，非本单位数据，无法强制撤消!", 0},
        {"revoke row two levels down, no to the first question", saThinForceDelete,
         [](TYSCFModel& m) {
             Set(m, 0, "DownKnown", Variant(int32_t(1)));
             // Unit 4 lies under unit 2, two levels below the login unit. Revoking such a row
             // skips the unit in between, so a warning comes before the usual question.
             Set(m, 0, "OrgID", Variant(int32_t(4)));
         },
         false, {"按单位撤消跨级拆分项，需要将其中间单位相关的跨分项一起按单位撤消!\r\n否则可能出现业务不完整问题!"}, "",
         0},
        {"revoke row two levels down, yes twice", saThinForceDelete,
         [](TYSCFModel& m) {
             Set(m, 0, "DownKnown", Variant(int32_t(1)));
             // The same row with a user who agrees. Both questions are asked in this order, and
             // then one job is sent.
             Set(m, 0, "OrgID", Variant(int32_t(4)));
         },
         true,
         {"按单位撤消跨级拆分项，需要将其中间单位相关的跨分项一起按单位撤消!\r\n否则可能出现业务不完整问题!",
          "按单位撤消会使所有下级单位关于此拆分项的的数据丢失！\r\n是否继续按单位撤消?"},
         "按单位撤消成功!", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& m = Open<TYSCFModel>("预算拆分录入");
        OpenItem(m, 100);
        m.AddLineExecute();
        PickOrgs(m, 0, {"001001"});
        ASSERT_TRUE(m.Save());
        c.Prepare(m);
        TSilentBizDialog user(c.Answer);
        m.SetMsgLog(&user);
        // Opening and saving have sent jobs of their own. Clearing them leaves the jobs of the
        // action alone in the count.
        service->ClearCalls();
        const TActionCollectionItem* a = m.FindAction(c.Action);
        ASSERT_NE(a, nullptr);
        // The action might be disabled for the prepared state. Enabling it by force makes sure the
        // refusal comes from the operation's own check and not from the button.
        const_cast<TActionCollectionItem*>(a)->Enabled = true;  // called anyway
        m.GetDetailCtrlColumnSets().LocateIndex(0);
        m.ExecuteAction(c.Action);
        EXPECT_EQ(user.Questions, c.Questions);
        EXPECT_EQ(user.Messages.empty() ? std::string() : user.Messages.back().Text, c.Message);
        const int jobs = service->Calls<TSplitableJob>(jm_Splitable_DownKnown) +
                         service->Calls<TSplitableJob>(jm_Splitable_RudeForceDelete) +
                         service->Calls<TSplitableJob>(jm_Splitable_ThinForceDelete);
        EXPECT_EQ(jobs, c.JobsSent);
        // The user dialog ends with this loop pass, while the model stays in the fixture until the
        // end of the test.
        m.SetMsgLog(&dialog);
    }
}

TEST_F(SplitModelsTest, CaptionChangedOnTheScreenBecomesTheOperationText) {
    IssueItem(100, "01");
    auto& m = Open<TYSCFModel>();
    OpenItem(m, 100);
    m.AddLineExecute();
    PickOrgs(m, 0, {"001001"});
    ASSERT_TRUE(m.Save());
    TActionCollectionItem* a = m.FindAction(saDownKnown);
    // The caption is more than a label: messages, log names and action texts are put together from
    // it. After the change each place that read 下达 reads 分发.
    a->Caption = "分发";
    a->Enabled = true;
    // Sets the status directly to reach the refusal message, which contains the action text three
    // times.
    m.DownKnownStatus = 1;  // already issued
    m.ExecuteAction(saDownKnown);
    EXPECT_EQ(dialog.Messages.back().Text, "单据已为分发状态或者没有用于分发的数据，分发操作失败!");
    EXPECT_EQ(m.GetActTextByActType(atDownKnown), "分发");
    EXPECT_EQ(m.GetActName(lmtDownKnown), "分发预算数据");
}

TEST_F(SplitModelsTest, RefreshStepsRunAfterAFailingJob) {
    IssueItem(100, "01");
    auto& m = Open<TYSCFModel>();
    OpenItem(m, 100);
    m.AddLineExecute();
    PickOrgs(m, 0, {"001001"});
    ASSERT_TRUE(m.Save());
    const int32_t id = HeadInt(m, "RwID");
    service->Fail<TSplitableJob>(jm_Splitable_DownKnown, "服务器错误");
    service->ClearCalls();
    // The exception is passed on, but the refresh steps run all the same. A job that failed
    // halfway may have changed something on the server, and the screen must not keep showing the
    // old state.
    EXPECT_THROW(m.ExecuteAction(saDownKnown), EQELException);
    // Once by the operation, once by the reload.
    EXPECT_EQ(service->Calls<TSplitableJob>(jm_Splitable_RefreshDownKnown), 2);
    EXPECT_EQ(service->Calls<TSplitableJob>(jm_Splitable_RefreshAllDownKnown), 1);
    // The same bill is still open after the reload, in the browsing state and not in the middle of
    // an edit.
    EXPECT_EQ(HeadInt(m, "RwID"), id);
    EXPECT_EQ(m.GetState(), bmsBrowsing);
    // Revoke row: the same steps, and the cursor comes back to its row.
    m.DownKnownStatus = 1;
    Set(m, 0, "DownKnown", Variant(int32_t(1)));
    service->Fail<TSplitableJob>(jm_Splitable_ThinForceDelete, "服务器错误");
    service->ClearCalls();
    m.GetDetailCtrlColumnSets().LocateIndex(0);
    EXPECT_THROW(m.ExecuteAction(saThinForceDelete), EQELException);
    EXPECT_EQ(service->Calls<TSplitableJob>(jm_Splitable_RefreshAllDownKnown), 1);
    // The reload replaces the detail rows, so the position has to be remembered and restored.
    EXPECT_EQ(m.GetDetailCtrlColumnSets().CurrentIndex(), 0);
    const auto& sent = service->LastSent<TSplitableJob>(jm_Splitable_ThinForceDelete);
    EXPECT_EQ(sent.Data.OrgID, 2);
    EXPECT_EQ(sent.Data.CFItemCode, "01001");
    // This condition starts with "and" because it is appended to another one on the receiving
    // side. The jobs that issue or revoke everything send it without the leading word.
    EXPECT_EQ(sent.Data.Condition, " and ((  YSYear = 2025) and ( YSPCID = 3))");
}

TEST_F(SplitModelsTest, IssueAllSendsTheCodesAndSubordinates) {
    auto& m = Open<TYSCFModel>();
    // The fixture starts with item 01 not yet split, which would block issuing everything. The
    // refresh below lets the model see the change.
    UnDeal = {};
    AllDown = {"01001", "01002"};
    m.RefreshAllDownKnownStatus();
    // Emptying the list is how the fake says that everything has gone out. The model decides
    // between its two closing messages by asking for the status again after the job.
    service->Answer<TSplitableJob>(jm_Splitable_AllDownKnown, [this](TSplitableJob&) { AllDown.clear(); });
    ASSERT_TRUE(m.ExecuteAction(saAllDownKnown));
    const auto& sent = service->LastSent<TSplitableJob>(jm_Splitable_AllDownKnown);
    EXPECT_EQ(sent.Data.CFItemCodes, "( '01001',  '01002' )");
    EXPECT_EQ(sent.Data.ChildOrgList, "(2,3)");
    EXPECT_EQ(sent.Data.Condition, "((  YSYear = 2025) and ( YSPCID = 3))");
    EXPECT_EQ(sent.Data.CodeLen, 3);
    EXPECT_EQ(dialog.Messages.back().Text, "数据全部下达成功");
    // The server left the unit not fully issued.
    AllDown = {"01003"};
    m.RefreshAllDownKnownStatus();
    // This answer changes nothing, so code 01003 is still waiting after the job. The action itself
    // returns true, and the message alone tells the user that the amounts do not add up.
    service->Answer<TSplitableJob>(jm_Splitable_AllDownKnown, [](TSplitableJob&) {});
    ASSERT_TRUE(m.ExecuteAction(saAllDownKnown));
    EXPECT_EQ(dialog.Messages.back().Text, "拆分数据之和不等于上级下达的数据，请检查!");
}

// ---- batch rules -------------------------------------------------------------------------------------------

TEST_F(SplitModelsTest, BatchRules) {
    // The split bills look at the batch name and at PCQR. The adjustment bills look at TZCount and
    // TZQR instead, so a confirmed batch does not stop them. The entry bill adds the level of the
    // unit.
    struct Case {
        const char* Name;
        int Model;  // 0 split, 1 adjustment split, 2 entry, 3 adjustment entry
        std::string Batch;
        bool PCQR;
        int32_t TZCount;
        bool TZQR;
        int32_t Login;
        std::string Raised;  // "" when the bill opens
    } cases[] = {
        {"split in 一下", 0, "一下", false, 0, false, 1, ""},
        {"split in 二上", 0, "二上", false, 0, false, 1, "当前预算批次为[ 二上 ]，无法进行[预算拆分]!"},
        {"split in a confirmed batch", 0, "二下", true, 0, false, 1, "当前预算批次已经确认，无法进行修改!"},
        {"adjustment without one open", 1, "二下", false, 0, false, 1, "当前预算批次状态，不允许进行预算调整!"},
        {"adjustment confirmed", 1, "二下", false, 2, true, 1, "当前预算批次已经确认，无法进行修改!"},
        {"adjustment in a confirmed batch", 1, "二下", true, 2, false, 1, ""},
        {"entry at level 2", 2, "一下", false, 0, false, 2, "只有一级单位才能进行[预算拆分]!"},
        {"adjustment entry", 3, "二下", true, 1, false, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Batch and login are set before Open, since the rules are checked while the bill opens.
        // All fields are written in every pass, so nothing carries over from the case before.
        host.Batch.YSPCName = c.Batch;
        host.Batch.PCQR = c.PCQR;
        host.Batch.TZCount = c.TZCount;
        host.Batch.TZQR = c.TZQR;
        session.Login(EncodeDate(2025, 3, 1), c.Login);
        std::string raised;
        try {
            switch (c.Model) {
                case 0: Open<TYSCFModel>(); break;
                case 1: Open<TYSTZModel>(); break;
                case 2: Open<TYSCF_PFLRModel>(); break;
                case 3: Open<TYSTZ_TZLRModel>(); break;
            }
        } catch (const EQELException& e) {
            raised = e.what();
        }
        EXPECT_EQ(raised, c.Raised);
    }
    // The split bills need something from the superior.
    host.Batch = {};
    host.Batch.YSND = 2025;
    host.Batch.YSPCName = "一下";
    Parent.clear();
    session.Login(EncodeDate(2025, 3, 1), 1);
    try {
        Open<TYSCFModel>();
        ADD_FAILURE();
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "上级主管单位未下达数据，无法进行拆分!!");
    }
}

TEST_F(SplitModelsTest, AdjustmentsWorkInTheFundYear) {
    host.Batch.YSPCName = "二下";
    host.Batch.TZCount = 2;
    auto& m = Open<TYSTZModel>();
    // The model replaces the budget year 2025 with the fund year 2024 from ZJND in its own copy of
    // the batch.
    EXPECT_EQ(m.Batch().YSND, 2024);
    // Adjustments are told apart by their number within the year, TZCount 2, where the split bills
    // use the batch id.
    EXPECT_EQ(m.ExtraCondition("A"), "(( A.YSYear = 2024) and ( A.CFCount = 2))");
    EXPECT_EQ(m.GetYSPCName(), "2024年第2次调整");
    EXPECT_TRUE(m.ValidateMasterItem());
    EXPECT_EQ(HeadInt(m, "CFCount"), 2);
}

// ---- row checks of the split bills ------------------------------------------------------------------------------

TEST_F(SplitModelsTest, SplitRowChecks) {
    struct Case {
        const char* Name;
        std::function<void(TYSCFModel&)> Prepare;
        std::string Message;
    } cases[] = {
        {"project row with staff amount",
         [](TYSCFModel& m) {
             // A row with a project may not carry staff amounts, so the 5 alone is enough for a
             // refusal.
             Set(m, 0, "XMID", Variant(int32_t(70)));
             Set(m, 0, "XMName", Variant("修缮"));
             Set(m, 0, "JBRY", Variant(Currency::FromInt(5)));
         },
         "单位[ 单位2 ]项目[ 修缮 ]的拆分项，其基本支出必须为空!"},
        {"same unit twice without project",
         [](TYSCFModel& m) { Set(m, 1, "OrgID", Variant(int32_t(2))); },
         "单位[ 单位3 ]项目[ 空项目 ]出现重复记录，请检查数据!"},
        {"project of another summary name",
         [](TYSCFModel& m) {
             SetHead(m, "XMID", Variant(int32_t(70)));
             SetHead(m, "HZMCID", Variant(int32_t(9)));
             // The first row has the head's summary name 9 and passes. The second has 8, so the
             // message names the second row.
             Set(m, 0, "HZMCID", Variant(int32_t(9)));
             Set(m, 1, "HZMCID", Variant(int32_t(8)));
             Set(m, 1, "XMName", Variant("设备"));
         },
         "请选择单位[单位3]项目[设备]，与表头项目应该属于同一汇总名称!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& m = Open<TYSCFModel>();
        SetHead(m, "CFItemCode", Variant("01"));
        AddRows(m, {{2, ""}, {3, ""}});
        c.Prepare(m);
        EXPECT_FALSE(m.ValidateDetailItems());
        EXPECT_EQ(dialog.Messages.back().Text, c.Message);
    }
}

TEST_F(SplitModelsTest, IssuedRowsCannotBeRemovedAndDeletionGoesThroughTheJob) {
    IssueItem(100, "01");
    auto& m = Open<TYSCFModel>();
    OpenItem(m, 100);
    m.AddLineExecute();
    PickOrgs(m, 0, {"001001", "001002"});
    ASSERT_TRUE(m.Save());
    ASSERT_TRUE(m.Edit());
    // Marks one row as issued while the bill is being edited. Such a row may not be taken out,
    // even though the bill as a whole still allows changes.
    Set(m, 0, "DownKnown", Variant(int32_t(1)));
    EXPECT_FALSE(m.DeleteItem(0, 0, 1));
    EXPECT_EQ(dialog.Messages.back().Text, "您没有编辑上级下达数据的权限!");
    // Ends the edit, so the deletion below is decided by the job's answer.
    ASSERT_TRUE(m.Reset(0));
    // A failing delete job: false and the message in the sink.
    service->Fail<TYSCFJob>(jm_YSCF_DeleteBill, "已被引用");
    // A failure of the job becomes a false result with a message here. The issue and revoke
    // actions behave differently and let the exception through.
    EXPECT_FALSE(m.Deleted());
    EXPECT_EQ(dialog.Messages.back().Kind, 3);
    EXPECT_EQ(dialog.Messages.back().Text, "删除单据失败[已被引用]");
    const auto& sent = service->LastSent<TYSCFJob>(jm_YSCF_DeleteBill);
    EXPECT_EQ(sent.Data.MasterRwID, HeadInt(m, "RwID"));
    EXPECT_EQ(sent.Data.CFItemCode, "01");
    // Item code and length together describe the rows to delete: those that begin with 01 and have
    // three more digits.
    EXPECT_EQ(sent.Data.CodeLen, 3);
    EXPECT_EQ(sent.Data.MasterTable, "YS_YSCFMain");
    // Replaces the failing answer, so the same bill can now be deleted.
    service->Answer<TYSCFJob>(jm_YSCF_DeleteBill, [](TYSCFJob&) {});
    EXPECT_TRUE(m.Deleted());
    auto log = session.Database()->QueryValue("select Caption from Sys_OperationLog order by rowid desc limit 1");
    EXPECT_EQ(log.AsString(), "删除预算数据");
}

// ---- projects ---------------------------------------------------------------------------------------------------

class SplitProjectsTest : public SplitModelsTest {
protected:
    // Each project departs from the first in the point that should decide about it: year digits
    // 08, no owner, a summary name without an owned relative, an unreadable year, another subject.
    // An empty or wrong filter result can thus be traced to one rule.
    SplitProjectsTest() {
        // Projects of subject 11: owned by unit 3 (year 25), by unit 3 of year 08,
        // unowned ones with and without an owned sibling of their summary name.
        const char* rows[][7] = {
            // RwID, StdCode, StdName, OrgID, MCID, ND, KMID
            {"70", "001250001", "修缮", "3", "9", "2025", "11"},
            {"71", "001080002", "旧项目", "3", "9", "2025", "11"},
            {"72", "001250003", "公用项目", "0", "9", "2025", "11"},
            {"73", "001250004", "无同类", "0", "6", "2025", "11"},
            {"74", "001250005", "年度错", "0", "9", "abc", "11"},
            {"75", "001250006", "他科目", "3", "9", "2025", "12"},
            {"76", "001250007", "设备", "3", "9", "2025", "11"},
            {"77", "001250008", "培训", "3", "9", "2025", "11"},
        };
        for (auto& r : rows)
            Exec(std::string("insert into JC_YSXM (RwID, StdCode, StdName, OrgID, MCID, ND, KMID) values (") + r[0] +
                 ", '" + r[1] + "', '" + r[2] + "', " + r[3] + ", " + r[4] + ", '" + r[5] + "', " + r[6] + ")");
    }
    std::vector<std::string> Offered(TYSCFModel& m, int row) {
        // The filter judges a project for the current row, so the cursor has to be on the row
        // before the first call.
        m.GetDetailCtrlColumnSets().LocateIndex(row);
        std::vector<std::string> codes;
        // Walks through the cached projects in the provider's order. The expected lists are in
        // that same order.
        auto& rows = session.Context().GetBaseDataProvider(tbl_JC_YSXM).Rows();
        for (int i = 0; i < rows.Count(); ++i) {
            auto& p = rows.ItemAs<TK8CacheItem>(i);
            if (m.DoFilterXMItem(p)) codes.push_back(ysentry::TextOf(p, "StdCode"));
        }
        return codes;
    }
};

TEST_F(SplitProjectsTest, ProjectFilter) {
    auto& m = Open<TYSCFModel>();
    SetHead(m, "KMID", Variant(int32_t(11)));
    AddRows(m, {{3, ""}, {2, ""}});
    // AddRows leaves the unit code empty, and the filter compares codes to find the branch of the
    // row's unit.
    Set(m, 0, "OrgCode", Variant("001002"));
    Set(m, 1, "OrgCode", Variant("001001"));
    // Unit 3 (no subordinates): its own projects of year 25 only.
    EXPECT_EQ(Offered(m, 0), (std::vector<std::string>{"001250001", "001250007", "001250008"}));
    // Unit 2 (with subordinates): unowned projects of the year whose summary
    // name has an owned sibling below it; unit 2 owns none, so nothing.
    EXPECT_EQ(Offered(m, 1), (std::vector<std::string>{}));
    // Login unit's branch owns a sibling through unit 3: the top code "001" row.
    Set(m, 1, "OrgCode", Variant("001"));
    // Project 72 is left alone: 73 has summary name 6, which no owned project shares, and 74 has a
    // year that is no number. The owned projects are not offered to a unit that has others below
    // it.
    EXPECT_EQ(Offered(m, 1), (std::vector<std::string>{"001250003"}));
    // A project once per bill.
    Set(m, 1, "OrgID", Variant(int32_t(3)));
    Set(m, 1, "OrgCode", Variant("001002"));
    // The second row now uses project 70, so the first row is no longer offered 001250001.
    Set(m, 1, "XMID", Variant(int32_t(70)));
    EXPECT_EQ(Offered(m, 0), (std::vector<std::string>{"001250007", "001250008"}));
    // Year 08 projects are offered while the budget year ends in 08.
    host.Batch.YSND = 2008;
    auto& old = Open<TYSCFModel>();
    SetHead(old, "KMID", Variant(int32_t(11)));
    AddRows(old, {{3, ""}});
    Set(old, 0, "OrgCode", Variant("001002"));
    // Project 71 has 2025 in its ND column and is offered all the same. For a unit's own projects
    // the digits 08 in the code count.
    EXPECT_EQ(Offered(old, 0), (std::vector<std::string>{"001080002"}));
}

TEST_F(SplitProjectsTest, ThreeProjectsPickedOnRowTwoFillItAndInsertTwoRows) {
    auto& m = Open<TYSCFModel>();
    SetHead(m, "KMID", Variant(int32_t(11)));
    AddRows(m, {{2, ""}, {3, ""}});
    Set(m, 1, "OrgCode", Variant("001002"));
    Set(m, 1, "OrgName", Variant("二级乙"));
    // The three choices are queued for one lookup on the second row. That row takes the first, and
    // two new rows behind it take the others.
    picker.QueuePick({"001250001", "001250007", "001250008"});
    auto& d = m.GetDetailCtrlColumnSets();
    d.LocateIndex(1);
    d.QueryRefData(*d.FindColumnSet("XMName"), {}, nullptr, true);
    ASSERT_EQ(m.BillDataObj().DetailCount(), 4);
    EXPECT_EQ(Text(m, 1, "XMCode"), "001250001");
    EXPECT_EQ(Text(m, 2, "XMCode"), "001250007");
    EXPECT_EQ(Text(m, 3, "XMCode"), "001250008");
    for (int i = 1; i < 4; ++i) {
        // The inserted rows carry over the unit of the row they came from, while summary name and
        // owner come from the project chosen for each.
        EXPECT_EQ(Int(m, i, "OrgID"), 3);
        EXPECT_EQ(Text(m, i, "OrgName"), "二级乙");
        EXPECT_EQ(Int(m, i, "HZMCID"), 9);
        EXPECT_EQ(Int(m, i, "XMOrgID"), 3);
    }
    // The cursor returns to the row the lookup started from and does not stay on the last one
    // inserted.
    EXPECT_EQ(d.CurrentIndex(), 1);
}

// ---- the entry bills ---------------------------------------------------------------------------------------------

TEST_F(SplitModelsTest, EntryBillNumbersRowsWithFourDigitsAfterTheDistribution) {
    // The batch name decides the number of the distribution: 二下 gives CFCount 2 and item code 02,
    // whereas the default 一下 gives 1 and 01.
    host.Batch.YSPCName = "二下";
    auto& m = Open<TYSCF_PFLRModel>("预算批复录入");
    EXPECT_EQ(m.GetState(), bmsNew);
    EXPECT_EQ(HeadInt(m, "CFCount"), 2);
    EXPECT_EQ(HeadInt(m, "OrgID"), 1);
    // An entry bill finds its rows by unit, distribution, year and batch and not by the code of
    // one item. The last part ties the expression to heads without a subject, which is how entry
    // heads differ from split heads.
    EXPECT_EQ(m.GetBillQuery().SelectExpression(),
              "(单据.Details.OrgID = 单据.Field.OrgID)and (单据.Details.CFCount = 单据.Field.CFCount)and "
              "(单据.Details.YSYear = 单据.Field.YSYear)and (单据.Details.YSPCID = 单据.Field.YSPCID)and "
              "(单据.Field.KMID = 0)");
    EXPECT_TRUE(m.ValidateMasterItem());
    EXPECT_EQ(HeadText(m, "CFItemCode"), "02");
    AddRows(m, {{0, ""}, {0, ""}, {0, ""}});
    for (int i = 0; i < 3; ++i) Set(m, i, "ZJXZID", Variant(int32_t(7)));
    Set(m, 0, "KMID", Variant(int32_t(11)));
    Set(m, 1, "KMID", Variant(int32_t(12)));
    EXPECT_TRUE(m.ValidateDetailItems());  // row 3 has no subject: dropped after the question
    EXPECT_EQ(dialog.Questions.back(), "某些记录[科目或收入性质]未设置，忽略这些记录吗?");
    ASSERT_EQ(m.BillDataObj().DetailCount(), 2);
    // Item code 02 with four digits behind it, where the split bills have three. The two kinds of
    // rows differ in the length of their codes.
    EXPECT_EQ(Text(m, 0, "CFItemCode"), "020001");
    EXPECT_EQ(Text(m, 1, "CFItemCode"), "020002");
    EXPECT_EQ(Int(m, 1, "OrgID"), 1);
    EXPECT_EQ(Int(m, 1, "BJDWID"), 1);
    EXPECT_EQ(Int(m, 1, "CFCount"), 2);
    // A duplicate pair is refused by name.
    Set(m, 1, "KMID", Variant(int32_t(11)));
    Set(m, 1, "ZJXZName", Variant("一般预算"));
    Set(m, 1, "KMName", Variant("人大事务"));
    EXPECT_FALSE(m.ValidateDetailItems());
    EXPECT_EQ(dialog.Messages.back().Text, "收入性质[ 一般预算 ]科目[ 人大事务 ]出现重复记录，请检查数据!");
    // Width 4 overflows after 9999.
    Set(m, 1, "KMID", Variant(int32_t(12)));
    Set(m, 0, "CFItemCode", Variant("029999"));
    AddRows(m, {{0, ""}});
    Set(m, 2, "ZJXZID", Variant(int32_t(8)));
    Set(m, 2, "KMID", Variant(int32_t(11)));
    try {
        m.ValidateDetailItems();
        ADD_FAILURE();
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "生成新拆分项编码出现溢出错误!");
    }
    // The entry bill has no issue all and a revoke of its own.
    EXPECT_FALSE(m.CanAllDownKnown());
    EXPECT_EQ(m.GetActTextByActType(atThinForceDelete), "按科目撤消");
}

TEST_F(SplitModelsTest, EntryBillRevokeSendsTheEntryJob) {
    auto& m = Open<TYSCF_PFLRModel>("预算批复录入");
    AddRows(m, {{0, ""}});
    Set(m, 0, "ZJXZID", Variant(int32_t(7)));
    Set(m, 0, "KMID", Variant(int32_t(11)));
    ASSERT_TRUE(m.Save());
    const int32_t id = HeadInt(m, "RwID");
    ASSERT_GT(id, 0);
    EXPECT_EQ(HeadText(m, "CFItemCode"), "01");
    // Marks the bill as issued from the service's side. Revoking is refused for a bill that has
    // not been issued, and the model learns of it through the refresh.
    Issued = true;
    m.RefreshDownKnownStatus();
    // The entry bill sends its own job type, with code length 4, instead of the job the split
    // bills use. The answer takes back the issued state for the status request that follows.
    service->Answer<TYSCFJob>(jm_YSCF_LR_RudeForceDelete, [this](TYSCFJob&) { Issued = false; });
    ASSERT_TRUE(m.ExecuteAction(saRudeForceDelete));
    EXPECT_EQ(dialog.Questions.back(), "全部撤消会使所有下级单位关于此拆分项的的数据丢失！\r\n是否继续全部撤消?");
    const auto& sent = service->LastSent<TYSCFJob>(jm_YSCF_LR_RudeForceDelete);
    EXPECT_EQ(sent.Data.CodeLen, 4);
    EXPECT_EQ(sent.Data.CFItemCode, "01");
    EXPECT_EQ(sent.Data.Condition, "((  YSYear = 2025) and ( YSPCID = 3))");
    EXPECT_EQ(dialog.Messages.back().Text, "全部撤消成功!");
    EXPECT_EQ(HeadInt(m, "RwID"), id);
    // Reopened, the unit's rows of the distribution come back by the select expression.
    EXPECT_EQ(m.BillDataObj().DetailCount(), 1);
}

}  // namespace

namespace {

TEST_F(SplitModelsTest, ActionsOfTheSplitBills) {
    auto& m = Open<TYSCFModel>();
    struct Case {
        int ID;
        const char* Caption;
        int Image;
        const char* ShortCut;
        const char* Category;
    } cases[] = {
        {saDownKnown, "下达", 22, "Ctrl+L", "业务操作"},          {saAllDownKnown, "全部下达", 22, "Ctrl+Shift+L", "业务操作"},
        {saRudeForceDelete, "撤消", 22, "Ctrl+Shift+P", "业务操作"}, {saThinForceDelete, "按行撤消", 22, "Ctrl+P", "业务操作"},
        {saModify, "修改", 42, "Ctrl+E", "业务操作"},             {saDelete, "删除", 33, "Ctrl+D", "业务操作"},
        {saAddLine, "增行", 62, "", "基本"},                      {saFreeze, "固定", 87, "", "显示控制"},
    };
    // Holds the position of the previous action. As each following position must be greater, the
    // table above also fixes the order of the actions.
    int last = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        const TActionCollectionItem* a = m.FindAction(c.ID);
        ASSERT_NE(a, nullptr);
        // The caption of this action switches between two words according to the grid's state, so
        // it is checked in the test for freezing.
        if (c.ID != saFreeze) {
            EXPECT_EQ(a->Caption, c.Caption);
        }
        EXPECT_EQ(a->ImageIndex, c.Image);
        EXPECT_EQ(a->ShortCut, c.ShortCut);
        EXPECT_EQ(a->Category, c.Category);
        // In the order of the table, after the platform's actions.
        int at = 0;
        for (const auto& item : m.ActionItems()) {
            // Compares addresses, so the count is the place of this very action in the list.
            if (item.get() == a) break;
            ++at;
        }
        EXPECT_GT(at, last);
        last = at;
    }
    // The split models' own revoke texts.
    EXPECT_EQ(m.GetActTextByActType(atRudeForceDelete), "全部撤消");
    EXPECT_EQ(m.GetActTextByActType(atThinForceDelete), "按单位撤消");
    EXPECT_EQ(m.GetActTextByActType(atDownKnown), "下达");
}

TEST_F(SplitModelsTest, FreezePressedTwiceReleases) {
    auto& m = Open<TYSCFModel>();
    TYSDetailGrid& g = m.DetailGrid();
    g.CurrentCol = 3;
    m.UpdateActions();
    EXPECT_EQ(m.FindAction(saFreeze)->Caption, "固定");
    EXPECT_TRUE(m.FindAction(saFreeze)->Enabled);
    ASSERT_TRUE(m.ExecuteAction(saFreeze));
    // With the cursor in column 3, columns 0 to 3 stay in place, which makes 4 frozen columns.
    // Releasing goes back to 1 and not to 0.
    EXPECT_EQ(g.FrozenCol, 4);
    m.UpdateActions();
    EXPECT_EQ(m.FindAction(saFreeze)->Caption, "取消");
    ASSERT_TRUE(m.ExecuteAction(saFreeze));
    EXPECT_EQ(g.FrozenCol, 1);
    // The last column cannot be frozen.
    g.CurrentCol = m.DetailGrid().ColCount - 1;
    ASSERT_TRUE(m.ExecuteAction(saFreeze));
    EXPECT_EQ(dialog.Messages.back().Text, "锁定列无效。");
    EXPECT_EQ(g.FrozenCol, 1);
}

TEST_F(SplitModelsTest, OrganisationFilter) {
    auto& m = Open<TYSCFModel>();
    AddRows(m, {{0, ""}});
    auto org = [&](int id) -> TK8CacheItem& {
        return *session.Context().LookUpBaseData(platform::tbl_OrgUnit, 1, Variant(int32_t(id)));
    };
    // The filter works on the current row, so one has to exist and be selected even though it is
    // still empty.
    m.GetDetailCtrlColumnSets().LocateIndex(0);
    EXPECT_FALSE(m.DoFilterOrgItem(org(1)));  // the login unit itself
    EXPECT_TRUE(m.DoFilterOrgItem(org(2)));
    EXPECT_TRUE(m.DoFilterOrgItem(org(4)));   // two levels down
    EXPECT_FALSE(m.DoFilterOrgItem(org(5)));  // outside the branch
    // With a project on the head: units with subordinates need an unowned
    // project of the subject and summary name, units without one their own.
    Exec("insert into JC_YSXM (RwID, StdCode, StdName, OrgID, MCID, ND, KMID) values (90, '001250009', '共用', 0, 9, '2025', 11)");
    SetHead(m, "XMID", Variant(int32_t(90)));
    SetHead(m, "KMID", Variant(int32_t(11)));
    // Subject and summary name have to agree with the project, because the filter searches by both
    // for projects the unit could use.
    SetHead(m, "HZMCID", Variant(int32_t(9)));
    EXPECT_TRUE(m.DoFilterOrgItem(org(2)));
    // Unit 3 has nobody below it and owns no project of this summary name yet. The shared project
    // 90 does not help it.
    EXPECT_FALSE(m.DoFilterOrgItem(org(3)));
    Exec("insert into JC_YSXM (RwID, StdCode, StdName, OrgID, MCID, ND, KMID) values (91, '001250010', '自有', 3, 9, '2025', 11)");
    // The filter has already read the projects into the cache. Without the reset it would not see
    // the one inserted just now.
    session.Context().ResetBaseData(tbl_JC_YSXM);
    EXPECT_TRUE(m.DoFilterOrgItem(org(3)));
}

}  // namespace

namespace {

TEST_F(SplitModelsTest, EntrySubjectLookupAndFilter) {
    auto& m = Open<TYSCF_PFLRModel>("预算批复录入");
    Exec("insert into JC_YSKM (RwID, StdCode, StdName, StartFlag) values (13, '20103', '政府办公厅', 1)");
    // The new subject has to be visible to the lookup, which works on cached rows and not on the
    // table.
    session.Context().ResetBaseData(tbl_JC_YSKM);
    AddRows(m, {{0, ""}, {0, ""}});
    Set(m, 0, "ZJXZID", Variant(int32_t(7)));
    Set(m, 0, "ZJXZName", Variant("一般预算"));
    Set(m, 0, "KMID", Variant(int32_t(11)));
    Set(m, 1, "ZJXZID", Variant(int32_t(7)));
    auto subject = [&](int id) -> TK8CacheItem& {
        return *session.Context().LookUpBaseData(tbl_JC_YSKM, 1, Variant(int32_t(id)));
    };
    auto& d = m.GetDetailCtrlColumnSets();
    d.LocateIndex(1);
    EXPECT_FALSE(m.DoFilterKMItem(subject(11)));  // used by another row of the same income nature
    EXPECT_TRUE(m.DoFilterKMItem(subject(12)));
    d.LocateIndex(0);
    EXPECT_TRUE(m.DoFilterKMItem(subject(11)));   // the row's own
    // As long as the row has no income nature, there is no pair that could be repeated, so subject
    // 11 is offered again.
    Set(m, 1, "ZJXZID", Variant(int32_t(0)));
    d.LocateIndex(1);
    EXPECT_TRUE(m.DoFilterKMItem(subject(11)));   // no income nature yet
    // Two subjects on row 2: it takes the first, a new row after it the second,
    // with the income nature of the row it follows.
    Set(m, 1, "ZJXZID", Variant(int32_t(8)));
    Set(m, 1, "ZJXZName", Variant("基金预算"));
    // Subjects 12 and 13 in one lookup. The row inserted for the second takes over income nature 8
    // with its name, so the two new pairs stay apart from the first row's.
    picker.QueuePick({"20102", "20103"});
    d.QueryRefData(*d.FindColumnSet("KMName"), {}, nullptr, true);
    ASSERT_EQ(m.BillDataObj().DetailCount(), 3);
    EXPECT_EQ(Int(m, 1, "KMID"), 12);
    EXPECT_EQ(Text(m, 2, "KMCode"), "20103");
    EXPECT_EQ(Text(m, 2, "ZJXZName"), "基金预算");
    EXPECT_EQ(Int(m, 2, "ZJXZID"), 8);
    EXPECT_EQ(d.CurrentIndex(), 1);
}

}  // namespace

}  // namespace test_splitmodels
