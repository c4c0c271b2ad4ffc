// The budget-entry and balance-entry bill models on the bill store of the
// embedded database, with a fake treasury service answering the find and
// save-time jobs and the platform's picker answering the list lookups.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_JYLRBaseModel.h"
#include "K8_Util_JYLRModel.h"
#include "K8_Util_YSEntrySteps.h"
#include "K8_Util_YSLRBaseModel.h"
#include "K8_Util_YSLRModel.h"
#include "K8_job_JYLR.h"
#include "platform/local/billstoreservice.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/local/basedatapicker.h"
#include "platform/testing/fixture.h"

namespace test_ysentrymodels {

using namespace platform;
using namespace treasury_jobs;
using namespace treasury_models;
namespace ys = treasury_models::K8_Util_YSLRModel;
namespace jy = treasury_models::K8_Util_JYLRModel;

namespace {

// The fixture takes its fake service from the session under this id, and the class table test
// expects the same id as DefaultSvcID of each listed model. The find, save-time and summary jobs
// of the models are therefore recorded by the one object in the service member.
constexpr uint32_t kTreasurySvc = 0x13210001;

// Stands in for the window that hosts bill models. It adds nothing to its base: the tests need it
// as the host passed to CreateBillModel and as the registered participant through which
// DoFilterObject reaches an opened model.
class THost : public TQELFilterParticipant {};

// googletest builds a new fixture for each test, so the base rows are laid down again each time
// and no model, queued pick or service answer passes from one test to the next. Expected ids and
// codes in the tests lean on the rows inserted by the constructor.
class EntryModelsTest : public ::testing::Test {
protected:
    // Base data goes in before the login, so unit 1 already has its code, name and nature when the
    // session starts to work for it. The store and the service follow, and the host is registered
    // last, before a test opens its first model.
    EntryModelsTest() {
        Exec("insert into Jc_IndustryType (RwID, StdCode, StdName) values (4, '04', '事业')");
        Exec("insert into Jc_IndustryType (RwID, StdCode, StdName) values (5, '05', '行政')");
        // The replace form succeeds whether or not the session already holds a unit with key 1;
        // the units after it use a plain insert. Unit 1 has nature 4, unit 2 lies below it with
        // nature 5, and unit 3 has no nature, which lets tests tell the three apart by the values
        // copied from them.
        Exec("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, IndustryTypeId, "
             "IndustryTypeCode, IndustryTypeName, NationalCode) values (1, '001', '本单位', '|1|', 1, 4, '04', '事业', "
             "'GB001')");
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, IndustryTypeId, IndustryTypeCode, "
             "IndustryTypeName) values (2, '001001', '下级单位', '|1|2|', -2, 5, '05', '行政')");
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (3, '002', '外单位', '|3|', -1)");
        Exec("insert into JC_YSPC (RwID, StdCode, StdName) values (1, '01', '一上')");
        Exec("insert into JC_YSPC (RwID, StdCode, StdName) values (2, '02', '二上')");
        // The last column is StartFlag. Only 20101, 20102 and 20103 are both started and
        // expenditure subjects; 20104 is switched off, and the two codes beginning with 1 are
        // there to be filtered out.
        const char* subjects[][4] = {{"11", "20101", "人大事务", "1"},   {"12", "20102", "政协事务", "1"},
                                     {"13", "20103", "政府办公厅", "1"}, {"14", "20104", "停用科目", "0"},
                                     {"15", "10301", "税收收入", "1"},   {"16", "11001", "转移性收入", "1"}};
        for (auto& s : subjects)
            Exec(std::string("insert into JC_YSKM (RwID, StdCode, StdName, StartFlag) values (") + s[0] + ", '" + s[1] +
                 "', '" + s[2] + "', " + s[3] + ")");
        Exec("insert into JC_ZCFL (RwID, StdCode, StdName) values (21, '301', '工资福利支出')");
        Exec("insert into JC_ZCFL (RwID, StdCode, StdName) values (22, '302', '商品和服务支出')");
        // A new bill of TYSWModel gets rows for items 031 and 041, and a row inserted by hand gets
        // 013. Without these three the expectations of the missing-bill test have nothing to
        // match.
        Exec("insert into JC_ZDYSZ (RwID, StdCode, StdName) values (31, '013', '收入')");
        Exec("insert into JC_ZDYSZ (RwID, StdCode, StdName) values (32, '031', '小计一')");
        Exec("insert into JC_ZDYSZ (RwID, StdCode, StdName) values (33, '041', '小计二')");
        // The date and the unit key decide what new models start with: CurYear 2025 and CurOrg 1.
        // Year-dependent expectations, such as bill numbers beginning with 2025 and last year's
        // balances being those of 2024, follow from this line.
        session.Login(EncodeDate(2025, 3, 1), 1);
        session.Local().Install<TK8BillStoreService>();  // the bill store
        service = &session.Service(kTreasurySvc);
        host.RegisterObjFilter(nullptr);
    }
    ~EntryModelsTest() override {
        // The models go first, while the host they were created under is still registered.
        // Swapping the two lines would take the registration away from under living models.
        models.clear();
        host.UnregisterObjFilter();
    }
    void Exec(const std::string& sql) { session.Database()->Execute(sql); }

    // A model of the class on a new format of the tables, hosted under host.
    template <class M>
    M& Open(uint32_t master, uint32_t detail, const std::string& name = "基本支出预算") {
        TBillFormat f;
        // The code comes from the number of models opened so far, so formats within a test differ:
        // the first is 01, the second 02. This holds because a test never removes a model from the
        // vector.
        f.StdCode = "0" + std::to_string(models.size() + 1);
        f.BillName = name;
        f.ModelID = M::K8ModelID;
        f.ModelClassID = M::K8ClassID;
        f.MasterTableID = master;
        f.DetialTableID = detail;
        f.TableRelation = 1;
        SaveBillFormat(f);
        // The vector owns the model. Growing it moves the unique_ptr and not the model, so
        // references returned by earlier Open calls stay valid when a test opens several models.
        models.push_back(CreateBillModel(M::K8ClassID, &host, &f));
        models.back()->SetMsgLog(&dialog);
        // The cast is unchecked: it relies on CreateBillModel building the class registered under
        // M::K8ClassID, which the registration test covers.
        return static_cast<M&>(*models.back());
    }
    // Row indexes here and in the helpers below count from 0, while messages to the user count
    // from 1: index 1 is the row called 第 2 行.
    static TK8CacheItem& Row(TBizModel& m, int i) { return m.BillDataObj().DetailItem(i); }
    static std::string Text(TBizModel& m, int i, const char* f) { return ysentry::TextOf(Row(m, i), f); }
    static int32_t Int(TBizModel& m, int i, const char* f) { return ysentry::IntOf(Row(m, i), f); }
    static void Set(TBizModel& m, int i, const char* f, const Variant& v) { ysentry::SetField(Row(m, i), f, v); }
    static std::string HeadText(TBizModel& m, const char* f) { return ysentry::TextOf(*m.GetMasterCacheItem(), f); }
    static int32_t HeadInt(TBizModel& m, const char* f) { return ysentry::IntOf(*m.GetMasterCacheItem(), f); }

    // The codes a single lookup on the column offers for the current row.
    std::vector<std::string> Offers(TBizModel& m, int row, const char* column) {
        // Puts the grid on the row, hands every row of the column's reference table to the model's
        // filter, and notes the codes that reach the callback. Going through QueryRefData means
        // the side effects of a lookup run too, which the amount tests use.
        auto& d = m.GetDetailCtrlColumnSets();
        d.LocateIndex(row);
        TK8CtrlColumnSet* cs = d.FindColumnSet(column);
        EXPECT_NE(cs, nullptr) << column;
        // EXPECT_NE only records the failure and lets the function go on, and an ASSERT cannot be
        // used in a function that returns a value. This return keeps the null column set from
        // being dereferenced below.
        if (!cs) return {};
        std::vector<TK8CacheItem*> offered;
        auto& rows = session.Context().GetBaseDataProvider(cs->RefTableID()).Rows();
        for (int i = 0; i < rows.Count(); ++i) offered.push_back(&rows.ItemAs<TK8CacheItem>(i));
        std::vector<std::string> codes;
        d.QueryRefData(*cs, offered, [&](const std::vector<TK8CacheItem*>& kept) {
            for (auto* r : kept) codes.push_back(r->FieldByName("StdCode").AsString());
            // An empty answer means the user chose nothing, so asking for the offers leaves the
            // row's lookup fields as they were and can be repeated on the same row.
            return std::vector<TK8CacheItem*>{};
        });
        return codes;
    }
    // A list lookup on the column of the row, the picker choosing codes.
    void ListLookup(TBizModel& m, int row, const char* column, std::vector<std::string> codes) {
        // The answer must be queued before the lookup, because the picker is asked inside
        // QueryRefData. The codes are given by StdCode, not by row key.
        picker.QueuePick(std::move(codes));
        auto& d = m.GetDetailCtrlColumnSets();
        d.LocateIndex(row);
        TK8CtrlColumnSet* cs = d.FindColumnSet(column);
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // an unchanged bill and reports further failures.
        ASSERT_NE(cs, nullptr) << column;
        d.QueryRefData(*cs, {}, nullptr, true);
    }

    // Members are destroyed in reverse order of declaration. The session comes first, so it
    // outlives the picker, host, dialog and models declared below it; keep it on top when adding
    // members.
    platform::testing::TTestSession session;
    // Points into the session, which owns the service; set by the constructor and valid for the
    // fixture's life.
    platform::TFakeService* service = nullptr;
    TBaseDataPicker picker;
    THost host;
    // Set as the message log of each opened model. Refusals that a model reports instead of
    // throwing end up here, and tests read them with Text().
    TSilentBizDialog dialog{true};
    std::vector<std::unique_ptr<TBizModel>> models;
};

// ---- class answers and registration --------------------------------------------------------------

struct ClassCase {
    ClassID Class;
    // The number by which ResolveBillModelClass finds a class. The fixed asset class has 0 here,
    // so it is told apart by its class id alone.
    int32_t Number;
    const char* Description;
};

TEST_F(EntryModelsTest, ClassAnswersAndRegistration) {
    const ClassCase cases[] = {
        {0x13230001, 2517, "部门预算—预算录入基类模型"},
        {0x13230007, 2518, "部门预算—基本支出预算录入模型"},
        {0x13230008, 2519, "部门预算—项目支出预算录入模型"},
        {0x13230009, 2520, "部门预算—预算外资金收入模型"},
        {0x1323000a, 2521, "部门预算—政府性基金收入模型"},
        {0x1323000b, 2522, "部门预算—政府性基金支出模型"},
        {0x1323000c, 2523, "部门预算—政府采购模型"},
        {0x1323000d, 2524, "部门预算—预算内行政事业性收费收入模型"},
        {0x13230013, 2525, "部门预算—住房改革模型"},
        {0x13230017, 2526, "部门预算—空管数据统计模型"},
        {0x13230029, 0, "部门预算—固定资产模型"},
        {0x13230040, 2550, "部门预算—结余录入基类模型"},
        {0x13230038, 2548, "部门预算—财政拨款基本支出结余资金录入模型"},
        {0x13230039, 2549, "部门预算—财政拨款项目支出结余资金录入模型"},
    };
    // The list is taken once and searched for each case. A class missing from it leaves info null
    // and stops the test there, with the description in the trace naming the case.
    const auto all = GetAllModel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        const TBillModelClassInfo* info = nullptr;
        for (const auto& i : all)
            if (i.ClassIDValue == c.Class) info = &i;
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->ModelId, c.Number);
        EXPECT_EQ(info->Description, c.Description);
        EXPECT_EQ(info->DefaultSvcID, kTreasurySvc);
        EXPECT_TRUE(info->InheritsFrom(typeid(TYSBaseModel)));
        auto created = ModelRegistry().Create(c.Class);
        auto* m = dynamic_cast<TYSBaseModel*>(created.get());
        ASSERT_NE(m, nullptr);
        // Starts at 0 so that the 1 expected below can only have been written by the call.
        int relation = 0;
        EXPECT_TRUE(m->DefDefTableRelation(relation));
        EXPECT_EQ(relation, 1);
    }
    // The two units' classes of the same name are two classes.
    EXPECT_STREQ(ys::TJBZCModel::K8ClassName, jy::TJBZCModel::K8ClassName);
    EXPECT_NE(ys::TJBZCModel::K8ClassID, jy::TJBZCModel::K8ClassID);
    // The class names are equal, so the model number has to tell them apart: 2548 leads to the
    // balance class and 2518 to the budget class.
    EXPECT_EQ(ResolveBillModelClass(2548, 0, 0), jy::TJBZCModel::K8ClassID);
    EXPECT_EQ(ResolveBillModelClass(2518, 0, 0), ys::TJBZCModel::K8ClassID);
    // The balance base is no budget-entry model.
    jy::TXMZCModel balance;
    // The object is first seen as its common base and then cast down. The null result depends on
    // the real type of the object, so it shows that TXMZCModel does not derive from
    // TYSLRBaseModel.
    EXPECT_EQ(dynamic_cast<TYSLRBaseModel*>(static_cast<TYSBaseModel*>(&balance)), nullptr);
    // The value 9 for assist is one the call must overwrite: the expected 0 proves that it was
    // written. A class without default tables, as TJBZCModel below, answers false.
    uint32_t master = 0, detail = 0, assist = 9;
    EXPECT_TRUE(ys::TYSWModel().DefDefTable(master, detail, assist));
    EXPECT_EQ(master, 0x12027u);
    EXPECT_EQ(detail, 0x1202cu);
    EXPECT_EQ(assist, 0u);
    EXPECT_FALSE(ys::TJBZCModel().DefDefTable(master, detail, assist));
}

// ---- a new bill and its rows ------------------------------------------------------------------------

TEST_F(EntryModelsTest, NewBillHeadAndRowsTakeUnitYearAndBatch) {
    // The constructor's login and base rows are the source of each expected value. DWGBM on the
    // head is the unit's NationalCode, and DWXZName on the row is its IndustryTypeName, so a unit
    // without these columns filled would give other results.
    auto& m = Open<ys::TJBZCModel>(tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    EXPECT_EQ(m.CurYear, 2025);
    EXPECT_EQ(m.CurBatch, 1);
    EXPECT_EQ(m.CurOrg, 1);
    ASSERT_TRUE(m.Add());
    EXPECT_GT(HeadInt(m, "RwID"), 0);
    EXPECT_EQ(HeadInt(m, "YSYear"), 2025);
    EXPECT_EQ(HeadText(m, "YSPCCode"), "01");
    EXPECT_EQ(HeadText(m, "YSZTCode"), "01");
    EXPECT_EQ(HeadText(m, "YSZTName"), "编辑");
    EXPECT_EQ(HeadText(m, "OrgName"), "本单位");
    EXPECT_EQ(HeadText(m, "DWGBM"), "GB001");
    EXPECT_EQ(HeadInt(m, "YSWZ"), 1);
    // The second argument is the position and the third the number of rows. The new row takes
    // unit, nature, year and batch at once, and MstrID ties it to the head, which already has its
    // key before the first save.
    ASSERT_TRUE(m.InsertItem(0, 0, 1));
    EXPECT_EQ(Int(m, 0, "OrgID"), 1);
    EXPECT_EQ(Text(m, 0, "DWXZName"), "事业");
    EXPECT_EQ(Int(m, 0, "YSYear"), 2025);
    EXPECT_EQ(Int(m, 0, "YSPCID"), 1);
    EXPECT_EQ(Int(m, 0, "MstrID"), HeadInt(m, "RwID"));
    EXPECT_EQ(Int(m, 0, "BJDWID"), 1);
}

TEST_F(EntryModelsTest, SaveSendsSaveTimeAndLogsTheBill) {
    auto& m = Open<ys::TJBZCModel>(tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    ASSERT_TRUE(m.Add());
    ASSERT_TRUE(m.InsertItem(0, 0, 2));
    Set(m, 0, "ZCFLID", Variant(int32_t(21)));  // the second row stays empty and is not saved
    ASSERT_TRUE(m.Save());
    const auto sent = service->Sent<TYSLRJob>(jm_YSLR_SaveTime);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->Data.BillRwID, HeadInt(m, "RwID"));
    EXPECT_EQ(session.Database()->QueryValue("select count(*) from YSLR02_JBZC").AsInteger(), 1);
    // The log line is put together from the unit name and the bill name of the format, here the
    // default name of Open. A test that opens a model under another name gets another text.
    EXPECT_EQ(session.Database()->QueryValue("select LogText from Sys_OperationLog where Caption = '编制预算'").AsString(),
              "编制预算【本单位】的基本支出预算成功。");
}

// The save time the service writes at the save shows on the bill after the
// save, as it shows when the bill is opened again.
TEST_F(EntryModelsTest, TheSaveTimeTheServiceWritesShowsAfterTheSave) {
    auto& m = Open<ys::TJBZCModel>(tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    // Deliberately not the login date of March 1: a model that simply filled in its own date would
    // fail the comparison.
    const TDateTime saved = EncodeDate(2025, 3, 4);
    // The answer changes only the database, not the job or the model. For the value to show, the
    // bill's row must already be written when the job is sent, and the model must read the head
    // again afterwards.
    service->Answer<TYSLRJob>(jm_YSLR_SaveTime, [&](TYSLRJob& job) {
        session.Database()->Execute("update YSLR_ZY set EditTime = ? where RwID = ?",
                                    {Variant::FromDateTime(saved), Variant(job.Data.BillRwID)});
    });
    ASSERT_TRUE(m.Add());
    ASSERT_TRUE(m.Save());
    EXPECT_DOUBLE_EQ(m.GetMasterCacheItem()->FindField("EditTime").AsDateTime(), saved);
}

// A budget or balance bill gets its number at its first save: year, batch
// code and unit code (one bill per year, batch and unit); a later save keeps
// it. A head that cannot be numbered (no unit) is refused, naming the field,
// and nothing is written.
TEST_F(EntryModelsTest, FirstSaveNumbersTheBillAndAnUnnumberableHeadIsRefused) {
    auto& budget = Open<ys::TJBZCModel>(tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    ASSERT_TRUE(budget.Add());
    EXPECT_EQ(HeadText(budget, "BillCode"), "");
    ASSERT_TRUE(budget.Save());
    // Made of 2025, batch code 01 and unit code 001.
    EXPECT_EQ(HeadText(budget, "BillCode"), "202501001");
    EXPECT_EQ(session.Database()->QueryValue("select BillCode from YSLR_ZY").AsString(), "202501001");
    ASSERT_TRUE(budget.Edit());
    // Had the second save numbered the bill again, the changed unit code would give 202501001001.
    // The unchanged code below shows that only an empty number is filled.
    ysentry::SetField(*budget.GetMasterCacheItem(), "OrgCode", Variant("001001"));
    ASSERT_TRUE(budget.Save());
    EXPECT_EQ(session.Database()->QueryValue("select BillCode from YSLR_ZY").AsString(), "202501001");

    auto& balance = Open<jy::TJBZCModel>(tbl_JYLR_ZY, tbl_JYLR01_JBZC, "基本支出结余");
    ASSERT_TRUE(balance.Add());
    ASSERT_TRUE(balance.Save());
    // Balance bills have no batch, so the number is just 2025 followed by 001.
    EXPECT_EQ(session.Database()->QueryValue("select BillCode from JYLR_ZY").AsString(), "2025001");

    auto& unitless = Open<ys::TJBZCModel>(tbl_YSLR_ZY, tbl_YSLR02_JBZC, "基本支出预算二");
    ASSERT_TRUE(unitless.Add());
    ysentry::SetField(*unitless.GetMasterCacheItem(), "OrgCode", Variant(""));
    EXPECT_FALSE(unitless.Save());
    EXPECT_NE(dialog.Text().find("“单据编号”不能为空。"), std::string::npos) << dialog.Text();
    // The one row counted is the bill of the first model; the balance bill lies in JYLR_ZY and the
    // refused one left nothing behind.
    EXPECT_EQ(session.Database()->QueryValue("select count(*) from YSLR_ZY").AsInteger(), 1);
}

// The save time the treasury service records belongs to the save: when the
// service fails, neither the bill nor its log line is written and the bill
// stays in editing; when it answers, everything is there.
std::string SaveError(TBizModel& m) {
    // Gives the text of an exception thrown by the save, or an empty string if none was thrown.
    // The bool result of Save is dropped, so an empty string alone does not prove that something
    // was written; callers check the row counts as well.
    try {
        m.Save();
    } catch (const EQELException& e) {
        return e.what();
    }
    return {};
}

TEST_F(EntryModelsTest, SaveTheTreasuryServiceFailsWritesNothing) {
    auto& m = Open<ys::TJBZCModel>(tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    // The job fails with this text, and the exception that leaves Save must still carry it, so
    // that the user learns which service did not answer.
    service->Fail<TYSLRJob>(jm_YSLR_SaveTime, "服务（0x13210001）不存在或未启动。");
    ASSERT_TRUE(m.Add());
    ASSERT_TRUE(m.InsertItem(0, 0, 1));
    Set(m, 0, "ZCFLID", Variant(int32_t(21)));
    Set(m, 0, "ZCHJ", Variant(2000.5));
    EXPECT_NE(SaveError(m).find("0x13210001"), std::string::npos);
    auto count = [&](const char* table) {
        return session.Database()->QueryValue(std::string("select count(*) from ") + table).AsInteger();
    };
    // Bill head, detail rows and log line stand or fall together. Moving the job outside the unit
    // of work that writes them would leave one of these counts at 1.
    EXPECT_EQ(count("YSLR_ZY"), 0);
    EXPECT_EQ(count("YSLR02_JBZC"), 0);
    EXPECT_EQ(count("Sys_OperationLog"), 0);
    // Either state will do, since the bill has never been stored; what matters is that the user
    // can go on editing and has lost no row.
    EXPECT_TRUE(m.IsEditing() || m.GetState() == bmsNew);
    EXPECT_EQ(m.BillDataObj().DetailCount(), 1);

    // Replaces the failure by an answer that does nothing. The same model is then saved again
    // without entering anything anew, which works only if the failed save left its data and state
    // as they were.
    service->Answer<TYSLRJob>(jm_YSLR_SaveTime, [](TYSLRJob&) {});
    ASSERT_TRUE(m.Save());
    EXPECT_EQ(count("YSLR_ZY"), 1);
    EXPECT_EQ(count("YSLR02_JBZC"), 1);
    EXPECT_EQ(count("Sys_OperationLog"), 1);
}

// A row that holds a subject or an amount but no classification is not
// dropped as empty: the save is refused, naming the row and the field.
TEST_F(EntryModelsTest, RowWithoutClassificationRefusesTheSave) {
    struct Case {
        int32_t Subject;
        double Amount;
        const char* Expected;  // "": saved, the row dropped as empty
    };
    // The first row of each case is complete. In the first two cases the second row has an amount
    // of 2000.5, or subject 12 with amount 0, and either alone is enough to refuse. The text names
    // the subject only where the row has one.
    const Case cases[] = {
        {0, 2000.5, "第 2 行缺少支出分类，单据未保存：请为该行选择支出分类。"},
        {12, 0, "第 2 行（20102 政协事务）缺少支出分类，单据未保存：请为该行选择支出分类。"},
        {0, 0, ""},
    };
    for (const auto& c : cases) {
        // Both tables are emptied so that the counts below belong to this case only; each case
        // also gets a model of its own.
        Exec("delete from YSLR_ZY");
        Exec("delete from YSLR02_JBZC");
        auto& m = Open<ys::TJBZCModel>(tbl_YSLR_ZY, tbl_YSLR02_JBZC);
        ASSERT_TRUE(m.Add());
        ASSERT_TRUE(m.InsertItem(0, 0, 2));
        Set(m, 0, "ZCFLID", Variant(int32_t(21)));
        Set(m, 0, "ZCHJ", Variant(100.0));
        if (c.Subject) {
            Set(m, 1, "KMID", Variant(c.Subject));
            Set(m, 1, "KMCode", Variant(std::string("20102")));
            Set(m, 1, "KMName", Variant(std::string("政协事务")));
        }
        Set(m, 1, "ZCHJ", Variant(c.Amount));
        const std::string err = SaveError(m);
        EXPECT_EQ(err, c.Expected);
        const int64_t rows = session.Database()->QueryValue("select count(*) from YSLR02_JBZC").AsInt64();
        // On refusal even the complete first row stays out of the table, so 0 rows; with an empty
        // second row just the first is stored, so 1. The refused bill keeps both rows on the
        // screen for the user to mend.
        EXPECT_EQ(rows, *c.Expected ? 0 : 1) << c.Expected;
        if (*c.Expected) {
            EXPECT_EQ(m.BillDataObj().DetailCount(), 2);
        }
    }
}

// ---- opening a unit's bill ----------------------------------------------------------------------------

struct FoundCase {
    // A found bill opens for editing only if three things agree: its state is 01 or 04 among those
    // tried, IsHZ is 0, and the filter asks for entry mode. The last three cases each break one of
    // them.
    const char* State;
    int32_t IsHZ;
    bool EntryMode;
    bool Editing;
};

TEST_F(EntryModelsTest, OpenBillFindsTheUnitsBillAndEditsItWhenItsStateAllows) {
    auto& m = Open<ys::TJBZCModel>(tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    ASSERT_TRUE(m.Add());
    ASSERT_TRUE(m.InsertItem(0, 0, 1));
    Set(m, 0, "ZCFLID", Variant(int32_t(21)));
    ASSERT_TRUE(m.Save());
    const int32_t id = HeadInt(m, "RwID");
    // Answers with the stored bill but with batch 2, although the filter asks for batch 1.
    // CurBatch must follow the answer, while the first job sent must still carry the batch asked
    // for.
    service->Answer<TYSLRJob>(jm_YSLR_Find, [&](TYSLRJob& job) {
        job.Data.BillRwID = id;
        job.Data.YSPCID = 2;
    });
    const FoundCase cases[] = {
        {"01", 0, true, true}, {"04", 0, true, true},  {"02", 0, true, false},
        {"01", 1, true, false}, {"01", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.State) + " " + std::to_string(c.IsHZ) + " " + std::to_string(c.EntryMode));
        // No where clause is needed, as the test has stored a single bill. The change goes past
        // the model, so the expected state can only come from reading the bill anew.
        Exec("update YSLR_ZY set YSZTCode = '" + std::string(c.State) + "', IsHZ = " + std::to_string(c.IsHZ));
        // A fresh filter for each case: BillRwID, BillState and BillLevel are results that the
        // model writes back into it, and none may be left over from the case before.
        TYSLRFilter atom;
        atom.OrgID = 1;
        atom.Year = 2025;
        atom.BatchID = 1;
        atom.EntryMode = c.EntryMode;
        DoFilterObject(atom, kYSDispatchMode);
        EXPECT_EQ(m.IsEditing(), c.Editing);
        EXPECT_EQ(m.GetState(), c.Editing ? bmsEditing : bmsBrowsing);
        EXPECT_EQ(atom.BillRwID, id);
        EXPECT_EQ(atom.BillState, c.State);
        EXPECT_EQ(atom.BillLevel, 1);
        EXPECT_EQ(m.BillDataObj().DetailCount(), 1);
        EXPECT_EQ(m.CurBatch, 2);  // as the job answered
    }
    const auto sent = service->Sent<TYSLRJob>(jm_YSLR_Find);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0]->Data.OrgID, 1);
    EXPECT_EQ(sent[0]->Data.YSND, 2025);
    EXPECT_EQ(sent[0]->Data.YSPCID, 1);
}

TEST_F(EntryModelsTest, OpenBillCreatesAMissingBillWithTheRowsAddItemsAdds) {
    auto& m = Open<ys::TYSWModel>(tbl_YSLR_ZY, tbl_YSLR05_YSWSR, "预算外资金收入");
    TYSLRFilter atom;
    atom.OrgID = 1;
    atom.Year = 2025;
    atom.BatchID = 1;
    atom.EntryMode = true;
    // No answer is set for the find job, so it comes back without a bill key and the model creates
    // the bill. It is stored and reopened before this call returns: the rows can be read from the
    // database and the model is in editing.
    DoFilterObject(atom, kYSDispatchMode);
    EXPECT_EQ(m.GetState(), bmsEditing);
    EXPECT_GT(atom.BillRwID, 0);
    EXPECT_EQ(atom.BillState, "01");
    auto rows = session.Database()->Query("select SRMC, ZDYCode, MstrID, OrgID from YSLR05_YSWSR order by ZDYCode");
    std::vector<std::string> got;
    for (; !rows->Eof(); rows->Next())
        got.push_back(rows->Fields(0).AsString() + "|" + rows->Fields(1).AsString() + "|" + rows->Fields(2).AsString() +
                      "|" + rows->Fields(3).AsString());
    const std::string head = std::to_string(atom.BillRwID);
    EXPECT_EQ(got, (std::vector<std::string>{" 小 计 |031|" + head + "|1", " 小 计 |041|" + head + "|1"}));
    // The subtotal rows cannot go while other rows are there.
    ASSERT_TRUE(m.InsertItem(0, 2, 2));
    EXPECT_EQ(Text(m, 2, "ZDYCode"), "013");
    EXPECT_TRUE(m.IsValidItem(0, 0));
    EXPECT_FALSE(m.DeleteItem(0, 0, 1));
    EXPECT_FALSE(m.IsValidItem(0, 2));  // another row of custom item 013, and no subject
    Set(m, 2, "KMID", Variant(int32_t(15)));
    EXPECT_TRUE(m.IsValidItem(0, 2));
    // Deleted from the end, so that index 2 still means the same row. Once both ordinary rows are
    // gone, the subtotal at index 0 may be deleted too.
    EXPECT_TRUE(m.DeleteItem(0, 3, 1));
    EXPECT_TRUE(m.DeleteItem(0, 2, 1));
    EXPECT_TRUE(m.DeleteItem(0, 0, 1));
}

TEST_F(EntryModelsTest, OpenBillOfSeveralUnitsShowsTheirRowsUnderASummaryHead) {
    auto& m = Open<ys::TJBZCModel>(tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    // Rows of units 1, 2 and 3 in batch 1 of 2025, and a row of unit 2 in batch 2.
    const int32_t rows[][2] = {{1, 1}, {2, 1}, {3, 1}, {2, 2}};
    for (const auto& r : rows) {
        ASSERT_TRUE(m.Add());
        ASSERT_TRUE(m.InsertItem(0, 0, 1));
        Set(m, 0, "ZCFLID", Variant(int32_t(21)));
        Set(m, 0, "BJDWID", Variant(r[0]));
        Set(m, 0, "YSPCID", Variant(r[1]));
        ASSERT_TRUE(m.Save());
    }
    TYSLRFilter atom;
    atom.MultiOrg = true;
    atom.OrgID = -1;
    atom.Year = 2025;
    atom.BatchID = 1;
    atom.ChildOrgs = {1, 2};
    // Filled in beforehand so that the empty state expected after the call shows that OpenBill
    // clears it: rows of several units have no common state.
    atom.BillState = "01";
    m.OpenBill(atom);
    EXPECT_EQ(service->Sent<TYSLRJob>(jm_YSLR_Find).back()->Data.OrgID, -1);
    EXPECT_EQ(m.GetBillQuery().SelectExpression(),
              "(单据.Details.YSYear=2025) and (单据.Details.YSPCID=1) and "
              "((单据.Details.BJDWID=1) or (单据.Details.BJDWID=2))");
    EXPECT_EQ(m.BillDataObj().DetailCount(), 2);
    EXPECT_EQ(HeadText(m, "OrgName"), "汇总填报");
    EXPECT_EQ(HeadText(m, "OrgCode"), "");
    EXPECT_EQ(HeadText(m, "YSZTName"), "");
    EXPECT_EQ(HeadText(m, "YSPCName"), "一上");
    EXPECT_TRUE(atom.MultiOrg);
    EXPECT_EQ(atom.BillState, "");

    // The arguments are unit, year and batch. The head turns from the summary to unit 2 in batch 2
    // and shows 未编制 as its state.
    m.SetMstrdata(2, 2025, 2);
    EXPECT_EQ(HeadText(m, "OrgName"), "下级单位");
    EXPECT_EQ(HeadText(m, "YSZTName"), "未编制");
    EXPECT_EQ(HeadText(m, "YSPCName"), "二上");
}

TEST_F(EntryModelsTest, BalanceBillOfASummaryOpensForEditingAndUpdatesTheSummaryOnSave) {
    auto& m = Open<jy::TJBZCModel>(tbl_JYLR_ZY, tbl_JYLR01_JBZC, "基本支出结余");
    ASSERT_TRUE(m.Add());
    EXPECT_EQ(HeadInt(m, "JYYear"), 2025);
    EXPECT_EQ(HeadText(m, "JYZTName"), "编辑");
    ASSERT_TRUE(m.Save());
    const int32_t id = HeadInt(m, "RwID");
    // State 03 is set directly in the table. It keeps the bill read-only until the filter carries
    // EditSummary, which the second dispatch with the same filter object adds.
    Exec("update JYLR_ZY set JYZTCode = '03'");
    service->Answer<TJYLRJob>(jm_JYLR_Find, [&](TJYLRJob& job) { job.Data.BillRwID = id; });

    TYSLRFilter atom;
    atom.OrgID = 1;
    atom.Year = 2025;
    atom.EntryMode = true;
    DoFilterObject(atom, kYSDispatchMode);
    EXPECT_EQ(m.GetState(), bmsBrowsing);  // state 03 without the summary flag: read-only
    EXPECT_EQ(atom.BillState, "03");

    atom.EditSummary = true;
    DoFilterObject(atom, kYSDispatchMode);
    EXPECT_EQ(m.GetState(), bmsEditing);
    ASSERT_TRUE(m.Save());
    // The first save sent no such job, since the bill was not opened through EditSummary then. So
    // exactly one is expected here, while the save-time job has been sent for both saves.
    auto sent = service->Sent<TJYLRJob>(jm_JYLR_UpdateHZDJ);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->Data.JYND, 2025);
    EXPECT_EQ(sent[0]->Data.SelectOrgs, std::vector<int32_t>{1});
    ASSERT_NE(sent[0]->HZInfo, nullptr);
    EXPECT_EQ(sent[0]->HZInfo->Count(), 0);  // option 312/"1908" holds nothing
    EXPECT_EQ(service->Calls<TJYLRJob>(jm_JYLR_SaveTime), 2);
    EXPECT_EQ(session.Database()->QueryValue("select count(*) from Sys_OperationLog where LogText = "
                                             "'编制结余【本单位】的基本支出结余成功。'")
                  .AsInteger(),
              2);

    // The stored summary fields travel with the update.
    TJYLRHZInfo info;
    // The 7 is only a mark to be recognised in the job. It is stored under the same type and key
    // from which the model reads its summary fields at the save.
    info.AddItem().Data.BillTypeID = 7;
    auto& options = session.Context().GetAppOptInfoProvider();
    auto item = options.GetOrCreateItem(kJYLRHZInfoType, kJYLRHZInfoKey);
    item.SetObject(info);
    options.SaveItem(item);
    m.Edit();
    ASSERT_TRUE(m.Save());
    sent = service->Sent<TJYLRJob>(jm_JYLR_UpdateHZDJ);
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[1]->HZInfo->Count(), 1);
    EXPECT_EQ(sent[1]->HZInfo->GetFieldItems(0).Data.BillTypeID, 7);

    // The summary view of balances has no batch term.
    std::string text;
    // The 3 is the batch and must leave no trace in the text. A single unit keeps its own brackets
    // inside the outer pair, just as several units joined by or do.
    m.GetOrgQuertStr(2025, 3, text, {4});
    EXPECT_EQ(text, "(单据.Details.JYYear=2025) and ((单据.Details.BJDWID=4))");
}

// ---- filters -------------------------------------------------------------------------------------------

TEST_F(EntryModelsTest, SubjectFilterRefusesSubjectsUsedByTheSameUnitAndNature) {
    auto& m = Open<ys::TXMZCModel>(tbl_YSLR_ZY, tbl_YSLR03_XMZC);
    ASSERT_TRUE(m.Add());
    // All three rows start with unit 1 and its nature 4, so they compete for the same subjects
    // until the last one is moved to nature 5.
    ASSERT_TRUE(m.InsertItem(0, 0, 3));
    Set(m, 0, "KMID", Variant(int32_t(11)));
    Set(m, 0, "KMCode", Variant("20101"));
    Set(m, 1, "KMID", Variant(int32_t(12)));
    Set(m, 1, "KMCode", Variant("20102"));
    Set(m, 2, "KMID", Variant(int32_t(13)));
    Set(m, 2, "KMCode", Variant("20103"));
    Set(m, 2, "DWXZID", Variant(int32_t(5)));  // another unit nature: its subject stays free
    // 20101 used, 20102 the row's own, 20104 not started, 10301 and 11001 no expenditure.
    EXPECT_EQ(Offers(m, 1, "KMCode"), (std::vector<std::string>{"20102", "20103"}));
}

struct ProjectCase {
    const char* Code;
    const char* Library;
    int IsJJ;
    int32_t Org;
    const char* ExpenseType;
};

TEST_F(EntryModelsTest, ProjectFiltersOfTheBudgetModels) {
    const ProjectCase projects[] = {
        {"001250001", "3", 0, 1, "01"},  // own unit, year 25, library 3: the plain project
        {"001240001", "3", 0, 1, "01"},  // another year
        {"001250002", "2", 0, 1, "01"},  // another library
        {"001250003", "3", 1, 1, "01"},  // a fund project
        {"001250004", "3", 0, 2, "01"},  // another unit
        {"001240005", "3", 0, 3, "11"},  // expense type 11: any unit and year for fixed assets
        {"001250006", "3", 0, 1, "01"},  // used by another row
    };
    // Raised before each insert, so the seven projects get keys 41 to 47. The last, 001250006, has
    // key 47, the number that prepare enters as used; adding a project before it shifts that key.
    int id = 40;
    for (const auto& p : projects)
        Exec("insert into JC_YSXM (RwID, StdCode, StdName, XMKCode, IsJJ, OrgID, ZCLXCode, KMID, KMCode, KMName) "
             "values (" + std::to_string(++id) + ", '" + p.Code + "', '项目" + p.Code + "', '" + p.Library + "', " +
             std::to_string(p.IsJJ) + ", " + std::to_string(p.Org) + ", '" + p.ExpenseType +
             "', 11, '20101', '人大事务')");
    // Row 1 holds project 47 and row 0 stays empty for the lookup, so each model must leave out a
    // project used elsewhere in the same bill. A failed ASSERT in here leaves only the lambda.
    auto prepare = [&](TBizModel& m) {
        ASSERT_TRUE(m.Add());
        ASSERT_TRUE(m.InsertItem(0, 0, 2));
        Set(m, 1, "XMID", Variant(int32_t(47)));
        Set(m, 1, "XMCode", Variant("001250006"));
    };
    auto& plain = Open<ys::TXMZCModel>(tbl_YSLR_ZY, tbl_YSLR03_XMZC);
    prepare(plain);
    EXPECT_EQ(Offers(plain, 0, "XMCode"), std::vector<std::string>{"001250001"});
    auto& fund = Open<ys::TJJZCModel>(tbl_YSLR_ZY, tbl_YSLR07_JJZC);
    prepare(fund);
    EXPECT_EQ(Offers(fund, 0, "XMCode"), std::vector<std::string>{"001250003"});
    auto& fixed = Open<ys::TGDZCModel>(tbl_YSLR_ZY, tbl_YSLR14_XZZCPZ);
    prepare(fixed);
    // 001240005 is let in by its expense type 11 despite its other unit and year. It comes first
    // although its key 46 is higher than 41: the rows of the reference table come in code order.
    EXPECT_EQ(Offers(fixed, 0, "XMCode"), (std::vector<std::string>{"001240005", "001250001"}));
}

TEST_F(EntryModelsTest, FixedAssetRowFromAProjectTakesItsEnteringUnit) {
    Exec("insert into JC_YSXM (RwID, StdCode, StdName, XMKCode, IsJJ, OrgID, ZCLXCode, KMID, KMCode, KMName) values "
         "(51, '001250001', '楼宇', '3', 0, 1, '01', 11, '20101', '人大事务'), "
         "(52, '001240009', '车辆', '3', 0, 3, '11', 12, '20102', '政协事务')");
    auto& m = Open<ys::TGDZCModel>(tbl_YSLR_ZY, tbl_YSLR14_XZZCPZ, "固定资产");
    ASSERT_TRUE(m.Add());
    ASSERT_TRUE(m.InsertItem(0, 0, 1));
    // The first project fills the starting row and the second gets a new row. The order follows
    // the table and not the list given here.
    ListLookup(m, 0, "XMCode", {"001240009", "001250001"});
    ASSERT_EQ(m.BillDataObj().DetailCount(), 2);
    // Table order: 001240009 (type 11 of another unit: entered by the head's unit, "01"),
    // then 001250001 (its own unit, "02").
    EXPECT_EQ(Text(m, 0, "lydm"), "01");
    EXPECT_EQ(Int(m, 0, "OrgID"), 1);
    EXPECT_EQ(Text(m, 0, "DWXZName"), "事业");
    EXPECT_EQ(Text(m, 0, "KMCode"), "20102");
    EXPECT_EQ(Text(m, 1, "lydm"), "02");
    // The project's own unit is 1, so OrgID is the same in both rows and only lydm tells how it
    // was found. In row 0 the unit comes from the head, since that project belongs to unit 3.
    EXPECT_EQ(Int(m, 1, "OrgID"), 1);
    EXPECT_EQ(Text(m, 1, "XMName"), "楼宇");
}

TEST_F(EntryModelsTest, BalanceFiltersNeverOfferClassification01NorATypeBeforeAProject) {
    Exec("insert into JC_ZCJJFL (RwID, StdCode, StdName) values (61, '01', '合计'), (62, '02', '人员经费'), "
         "(63, '03', '日常公用经费')");
    Exec("insert into JC_ZCJYLX (RwID, StdCode, StdName) values (71, '1', '专项结余'), (72, '2', '净结余')");
    auto& basic = Open<jy::TJBZCModel>(tbl_JYLR_ZY, tbl_JYLR01_JBZC, "基本支出结余");
    ASSERT_TRUE(basic.Add());
    ASSERT_TRUE(basic.InsertItem(0, 0, 2));
    Set(basic, 0, "ZCJJFLID", Variant(int32_t(62)));
    Set(basic, 0, "ZCJJFLCode", Variant("02"));
    // Neither row has a subject yet, so they count as having the same one, and 02 is taken by row
    // 0. 01 is left out although no row uses it.
    EXPECT_EQ(Offers(basic, 1, "ZCJJFLCode"), std::vector<std::string>{"03"});
    Set(basic, 1, "KMID", Variant(int32_t(12)));  // another subject: the pair 20101/02 is free again
    EXPECT_EQ(Offers(basic, 1, "ZCJJFLCode"), (std::vector<std::string>{"02", "03"}));

    auto& project = Open<jy::TXMZCModel>(tbl_JYLR_ZY, tbl_JYLR02_XMZC, "项目支出结余");
    ASSERT_TRUE(project.Add());
    ASSERT_TRUE(project.InsertItem(0, 0, 1));
    EXPECT_EQ(Int(project, 0, "OrgID"), 0);  // unit and nature come with the project
    EXPECT_EQ(Text(project, 0, "DWXZName"), "");
    EXPECT_EQ(Int(project, 0, "BJDWID"), 1);
    EXPECT_TRUE(Offers(project, 0, "JYLXCode").empty());
    // The name alone is set, and that is enough for the filter to see a project in the row; both
    // balance types are then offered.
    Set(project, 0, "XMName", Variant("某项目"));
    EXPECT_EQ(Offers(project, 0, "JYLXCode"), (std::vector<std::string>{"1", "2"}));
}

// ---- multi-selection ------------------------------------------------------------------------------------

TEST_F(EntryModelsTest, ThreeSubjectsPickedFromRowTwoInsertTwoRowsAfterIt) {
    auto& m = Open<ys::TJBZCModel>(tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    ASSERT_TRUE(m.Add());
    ASSERT_TRUE(m.InsertItem(0, 0, 3));
    // Row 2 belongs to the subordinate unit.
    Set(m, 1, "OrgID", Variant(int32_t(2)));
    Set(m, 1, "OrgName", Variant("下级单位"));
    Set(m, 1, "DWXZID", Variant(int32_t(5)));
    Set(m, 1, "DWXZName", Variant("行政"));
    // The first subject goes into the row the lookup started from and the other two into new rows
    // behind it: 3 rows plus 2 make 5, with the picks at indexes 1 to 3.
    ListLookup(m, 1, "KMCode", {"20101", "20102", "20103"});
    ASSERT_EQ(m.BillDataObj().DetailCount(), 5);
    EXPECT_EQ(m.GetDetailCtrlColumnSets().CurrentIndex(), 1);
    EXPECT_EQ(m.InsertAt, 2);
    // The flag holds only while the extra rows are being inserted. Left on, it would make later
    // single inserts behave as part of a pick.
    EXPECT_FALSE(m.MultiInserting);
    const char* names[] = {"人大事务", "政协事务", "政府办公厅"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Text(m, 1 + k, "KMName"), names[k]);
        // Unit and nature are those of the starting row, not of the head, whereas BJDWID stays the
        // entering unit 1 in each row.
        EXPECT_EQ(Int(m, 1 + k, "OrgID"), 2);
        EXPECT_EQ(Text(m, 1 + k, "DWXZName"), "行政");
        EXPECT_EQ(Int(m, 1 + k, "YSYear"), 2025);
        EXPECT_EQ(Int(m, 1 + k, "YSPCID"), 1);
        EXPECT_EQ(Int(m, 1 + k, "MstrID"), HeadInt(m, "RwID"));
        EXPECT_EQ(Int(m, 1 + k, "BJDWID"), 1);
    }
    EXPECT_EQ(Int(m, 0, "KMID"), 0);
    // The former third row has moved from index 2 to 4 and must be as empty as before, which shows
    // that the picks were inserted and not written over it.
    EXPECT_EQ(Int(m, 4, "KMID"), 0);
    EXPECT_EQ(Int(m, 4, "OrgID"), 1);

    // A cancelled pick changes nothing.
    picker.QueueCancel();
    auto& d = m.GetDetailCtrlColumnSets();
    d.QueryRefData(*d.FindColumnSet("KMCode"), {}, nullptr, true);
    EXPECT_EQ(m.BillDataObj().DetailCount(), 5);
}

TEST_F(EntryModelsTest, ClassificationsPickedCopySubjectAndUnitOfTheStartingRow) {
    auto& m = Open<ys::TJBZCModel>(tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    ASSERT_TRUE(m.Add());
    ASSERT_TRUE(m.InsertItem(0, 0, 1));
    Set(m, 0, "KMID", Variant(int32_t(12)));
    Set(m, 0, "KMName", Variant("政协事务"));
    Set(m, 0, "OrgID", Variant(int32_t(2)));
    // Here the classification varies and the rest is copied: the new second row takes subject 12
    // and unit 2 from the row the pick began in.
    ListLookup(m, 0, "ZCFLCode", {"301", "302"});
    ASSERT_EQ(m.BillDataObj().DetailCount(), 2);
    EXPECT_EQ(Text(m, 0, "ZCFLName"), "工资福利支出");
    EXPECT_EQ(Text(m, 1, "ZCFLName"), "商品和服务支出");
    EXPECT_EQ(Text(m, 1, "KMName"), "政协事务");
    EXPECT_EQ(Int(m, 1, "OrgID"), 2);
}

// The row new rows copy from may be deleted before the next pick: nothing
// is copied from it then.
TEST_F(EntryModelsTest, ADeletedCopySourceIsNotReadAgain) {
    auto& m = Open<ys::TJBZCModel>(tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    ASSERT_TRUE(m.Add());
    ASSERT_TRUE(m.InsertItem(0, 0, 1));
    Set(m, 0, "OrgID", Variant(int32_t(2)));
    Set(m, 0, "KMID", Variant(int32_t(12)));
    ASSERT_TRUE(m.InsertItem(0, 1, 1));  // copies from row 1
    // Inserting only remembers the row before the new one; the values are copied later by
    // CopyVisitorItem. The remembered row is a pointer, so the delete below has to make the model
    // forget it.
    ASSERT_EQ(m.CopySource, &Row(m, 0));
    ASSERT_TRUE(m.DeleteItem(0, 0, 1));
    m.GetDetailCtrlColumnSets().LocateIndex(0);
    m.CopyVisitorItem(true);
    // The remaining row keeps the head's unit 1 and no subject. The values 2 and 12 of the deleted
    // row would show that it had been read after its removal.
    EXPECT_EQ(Int(m, 0, "OrgID"), 1);
    EXPECT_EQ(Int(m, 0, "KMID"), 0);
}

struct PrefixCase {
    const char* Column;
    const char* Prefix;
};

TEST(EntryLookupPrefix, ColumnNamesGiveTheirFieldPrefix) {
    // The endings Code, ID and Name are cut off whatever their letter case, and what is left keeps
    // the case of the column: kmcode gives km. A column without such an ending comes back whole,
    // as Other does.
    const PrefixCase cases[] = {{"QKMCode", "QKM"}, {"KMID", "KM"},   {"KMName", "KM"},
                                {"kmcode", "km"},   {"XMNAME", "XM"}, {"Other", "Other"}};
    for (const auto& c : cases) EXPECT_EQ(ysentry::LookupPrefix(c.Column), c.Prefix) << c.Column;
}

TEST_F(EntryModelsTest, ListLookupsOfFundProjectsAndInsuranceTypesInsertNoRows) {
    Exec("insert into JC_YSXM (RwID, StdCode, StdName, XMKCode, IsJJ, OrgID) values (81, '001250001', '基金项目', "
         "'3', 1, 1), (82, '001250002', '基金项目二', '3', 1, 1)");
    Exec("insert into JC_BXLX (RwID, StdCode, StdName) values (83, '01', '养老保险'), (84, '02', '医疗保险')");
    struct Case {
        TBizModel* Model;
        const char* Column;
        uint32_t Table;
        int32_t Picked;
    };
    // The pointers stay valid while later entries open further models, because the fixture's
    // vector holds the models through unique_ptr.
    const Case cases[] = {
        {&Open<ys::TJJZCModel>(tbl_YSLR_ZY, tbl_YSLR07_JJZC, "政府性基金支出"), "XMID", tbl_JC_YSXM, 81},
        {&Open<ys::TJJSRModel>(tbl_YSLR_ZY, tbl_YSLR06_JJSR, "政府性基金收入"), "XMID", tbl_JC_YSXM, 81},
        {&Open<ys::TKGSJModel>(tbl_YSLR_ZY, tbl_YSLR13_BXQK, "空管数据"), "BXLXID", tbl_JC_BXLX, 83},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Column);
        TBizModel& m = *c.Model;
        ASSERT_TRUE(m.Add());
        ASSERT_TRUE(m.InsertItem(0, 0, 1));
        auto& d = m.GetDetailCtrlColumnSets();
        std::vector<TK8CacheItem*> offered;
        auto& rows = session.Context().GetBaseDataProvider(c.Table).Rows();
        for (int i = 0; i < rows.Count(); ++i) offered.push_back(&rows.ItemAs<TK8CacheItem>(i));
        // The designer's own pick answers it: the model only filters.
        EXPECT_TRUE(d.QueryRefData(*d.FindColumnSet(c.Column), offered,
                                   [](const std::vector<TK8CacheItem*>& kept) { return kept; }, true));
        EXPECT_EQ(m.BillDataObj().DetailCount(), 1);
        // The callback keeps every row it is given, yet only the first, such as 81 and not 82,
        // lands in the single detail row. Nothing is queued in the picker, since the model must
        // not ask it here.
        EXPECT_EQ(Int(m, 0, c.Column), c.Picked);
    }
}

TEST_F(EntryModelsTest, BalanceSubjectsPickedGetTheirCarriedBalanceRowByRow) {
    // Both rows are of 2024, the year before the bill, and have classification 0, which matches
    // the freshly picked rows that have none yet. Subject 11 carries 30 and subject 12 carries 12.
    Exec("insert into JYLR01_JBZC (RwID, JYYear, MstrID, OrgID, KMID, ZCJJFLID, JZBNJY_JE) values "
         "(101, 2024, 0, 1, 11, 0, 30), (102, 2024, 0, 1, 12, 0, 12)");
    auto& m = Open<jy::TJBZCModel>(tbl_JYLR_ZY, tbl_JYLR01_JBZC, "基本支出结余");
    ASSERT_TRUE(m.Add());
    ASSERT_TRUE(m.InsertItem(0, 0, 1));
    ListLookup(m, 0, "KMCode", {"20101", "20102"});
    ASSERT_EQ(m.BillDataObj().DetailCount(), 2);
    // Two different amounts show that the balance is read for each inserted row by its own
    // subject; copying the starting row would give 30 twice.
    EXPECT_EQ(Row(m, 0).FieldByName("JZSNJY").AsCurrency(), Currency::FromDouble(30));
    EXPECT_EQ(Row(m, 1).FieldByName("JZSNJY").AsCurrency(), Currency::FromDouble(12));
    EXPECT_EQ(Int(m, 1, "JYYear"), 2025);
    EXPECT_EQ(Int(m, 1, "MstrID"), HeadInt(m, "RwID"));
}

// ---- fixed rows ------------------------------------------------------------------------------------------

TEST_F(EntryModelsTest, HousingBillHoldsExactlyOneRow) {
    auto& m = Open<ys::TFGModel>(tbl_YSLR_ZY, tbl_YSLR12_ZFZC, "住房改革");
    ASSERT_TRUE(m.Add());
    ASSERT_TRUE(m.Save());
    const int32_t id = HeadInt(m, "RwID");
    ASSERT_TRUE(m.Load(id));
    // No row was inserted by the test: the model supplies the single one itself. Insert, delete
    // and row options are then refused, so the count stays at 1.
    ASSERT_EQ(m.BillDataObj().DetailCount(), 1);
    EXPECT_EQ(Int(m, 0, "OrgID"), 1);
    EXPECT_FALSE(m.InsertItem(0, 1, 1));
    EXPECT_FALSE(m.DeleteItem(0, 0, 1));
    EXPECT_FALSE(m.CanOptRow());
    m.GetDetailCtrlColumnSets().LocateIndex(0);
    m.LocateWrongRow("OrgID", "1");
    EXPECT_TRUE(m.DetailGrid().Marks.empty());
}

// ---- amounts from the database -------------------------------------------------------------------------

struct AmountCase {
    const char* Kind;
    double Budget;
};

TEST_F(EntryModelsTest, BasicBalanceReadsLastYearsBalanceAndThisYearsBudget) {
    // Only the first row counts towards the budget of 100 and 50. The others differ from it in one
    // respect each: a project is set, the batch is 1 instead of 4, or the year is 2024.
    Exec("insert into YS_YSYE (RwID, YsYear, OrgID, KMID, YSPCID, XMID, JBRY, JBGY) values "
         "(1, 2025, 1, 11, 4, null, 100, 50), (2, 2025, 1, 11, 4, 9, 1000, 1000), (3, 2025, 1, 11, 1, null, 7, 7), "
         "(4, 2024, 1, 11, 4, null, 3, 3)");
    // Last year's balance is the sum of the first two rows, 30 + 12 = 42. The third belongs to the
    // bill's own year and the fourth to unit 2.
    Exec("insert into JYLR01_JBZC (RwID, JYYear, MstrID, OrgID, KMID, ZCJJFLID, JZBNJY_JE) values "
         "(101, 2024, 0, 1, 11, 62, 30), (102, 2024, 0, 1, 11, 62, 12), (103, 2025, 0, 1, 11, 62, 500), "
         "(104, 2024, 0, 2, 11, 62, 900)");
    auto& m = Open<jy::TJBZCModel>(tbl_JYLR_ZY, tbl_JYLR01_JBZC, "基本支出结余");
    ASSERT_TRUE(m.Add());
    ASSERT_TRUE(m.InsertItem(0, 0, 1));
    // The kind picks the column: 人员经费 reads JBRY, 100, and 日常公用经费 reads JBGY, 50. Any other name
    // leaves the entered 8 in place.
    const AmountCase cases[] = {{"人员经费", 100}, {"日常公用经费", 50}, {"其他", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        Set(m, 0, "KMID", Variant(int32_t(11)));
        Set(m, 0, "ZCJJFLID", Variant(int32_t(62)));
        Set(m, 0, "ZCJJFLName", Variant(c.Kind));
        // Entered again for each case, since the lookup of the case before has overwritten them.
        // The zero balance below likewise forces the 42 to be read each time.
        Set(m, 0, "BNYS", Variant(Currency::FromDouble(8)));
        Set(m, 0, "JZSNJY", Variant(Currency()));
        // Any lookup of the grid, even one the user cancels.
        Offers(m, 0, "KMCode");
        EXPECT_EQ(Row(m, 0).FieldByName("JZSNJY").AsCurrency(), Currency::FromDouble(42));
        EXPECT_EQ(Row(m, 0).FieldByName("BNYS").AsCurrency(), Currency::FromDouble(c.Budget));
    }
}

TEST_F(EntryModelsTest, ProjectBalanceBudgetQuotesTheProjectCode) {
    // The doubled quote is SQL's way of writing one quote, so the stored code is P'02.
    Exec("insert into JC_YSXM (RwID, StdCode, StdName, ND, OrgID) values (91, 'P01', '项目', '2025', 1), "
         "(92, 'P''02', '引号项目', '2025', 1)");
    Exec("insert into YS_YSYE (RwID, YsYear, OrgID, KMID, YSPCID, XMID, XMZC) values (1, 2025, 1, 11, 4, 91, 66), "
         "(2, 2025, 1, 11, 4, 92, 77)");
    auto& m = Open<jy::TXMZCModel>(tbl_JYLR_ZY, tbl_JYLR02_XMZC, "项目支出结余");
    ASSERT_TRUE(m.Add());
    ASSERT_TRUE(m.InsertItem(0, 0, 1));
    Set(m, 0, "OrgID", Variant(int32_t(1)));
    Set(m, 0, "KMID", Variant(int32_t(11)));
    // The second code finds its project only if its quote is doubled in the query. The third, put
    // in as it stands, would end the string and make the condition true for other projects; quoted
    // properly it matches none, and the budget must drop from the 77 of the case before to 0.
    const std::pair<const char*, double> cases[] = {{"P01", 66}, {"P'02", 77}, {"P01' or '1'='1", 0}};
    for (const auto& [code, budget] : cases) {
        SCOPED_TRACE(code);
        Set(m, 0, "XMCode", Variant(code));
        Offers(m, 0, "XMName");
        EXPECT_EQ(Row(m, 0).FieldByName("BNYS").AsCurrency(), Currency::FromDouble(budget));
    }
}

}  // namespace

}  // namespace test_ysentrymodels
