// The reconciliation models on the bill store of the embedded database,
// driven by the operation-notify filter as their screens drive them, with
// the scripted user, a double of the reject-reason dialog and a fake
// treasury service.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_CZDZModel.h"
#include "K8_job_DataExport.h"
#include "K8_job_JZZF.h"
#include "platform/local/billstoreservice.h"
#include "platform/billdesign/billview.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/screens/msgbox.h"
#include "platform/testing/fixture.h"

namespace test_czdzmodel {

using namespace platform;
using namespace treasury_jobs;
using namespace treasury_models;

namespace {

// Keeps the reject-reason dialog's contract: takes a TCZDZBHYYFilter, OK
// writes the reason and answers 1.
class TReasonDialogDouble : public TK8ClientBaseFrame {
public:
    // The reject test passes this same id to ExpectModalFrame, so the two have to change together.
    K8_CLASS(TReasonDialogDouble, 0x1322003c);
    // Borrowed from whoever opens the dialog and null until CreateNotify has run. Answer
    // dereferences it unchecked, so the notification must come first.
    TCZDZBHYYFilter* Filter = nullptr;
    // The cast gives null both for a null object and for an object of another type, so one test
    // covers the two and ends in the same message.
    void CreateNotify(TQELBase* object, int) override {
        Filter = dynamic_cast<TCZDZBHYYFilter*>(object);
        if (!Filter) RaiseMsgToUI("TK8FrmCZDZBHYY.CreateNotify 参数错误!");
    }
    // Stores the reason before setting the modal result, so it is already in the filter when the
    // caller sees the 1. Cancelling is played in the tests by setting 2 without calling this.
    void Answer(const std::string& reason) {
        Filter->Reason = reason;
        ParentForm()->SetModalResult(1);
    }
};
K8_REGISTER_FRAMES(TReasonDialogDouble);

// Adds nothing of its own: the fixture registers it as an object filter and hands it to
// CreateBillModel as the host.
class THost : public TQELFilterParticipant {};

// kOwn is the superior unit and is stored as its own parent; kSub is stored with kOwn as parent.
// The tests on rejecting and on the export's unit condition rest on this relation.
const TGUID kOwn = StringToGUID("{11111111-2222-3333-4444-555555555555}");
const TGUID kSub = StringToGUID("{99999999-2222-3333-4444-555555555555}");

// Gives each test a session with two units, a logged-in user and one saved bill format. A test
// adds heads and rows by SQL, then drives the model with Send, which builds the view on first use,
// and compares the cached head, the stored tables and the scripted user's messages.
class ReconciliationTest : public ::testing::Test {
protected:
    // The settings go straight into the session, ahead of login and of any model, so a derived
    // fixture can choose another edition just by passing them.
    explicit ReconciliationTest(TAppSettings settings = {}) : session(std::move(settings)) {
        Exec("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid, OrgParent) values "
             "(1, '001', '主管局', '|1|', 1, '" + Hex(kOwn) + "', '" + Hex(kOwn) + "')");
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid, OrgParent) values "
             "(2, '001001', '下属分局', '|1|2|', -2, '" + Hex(kSub) + "', '" + Hex(kOwn) + "')");
        // The working date lies in March 2025, the month and year that Send asks for by default.
        session.Login(EncodeDate(2025, 3, 20), 1);
        session.Local().Install<TK8BillStoreService>();
        host.RegisterObjFilter(nullptr);
        // The format describes TCZDZModel even when Model() is asked for another class. It is
        // saved only once all its fields are set, and its RwID later ties a data check to it.
        format.StdCode = "01";
        format.BillName = "财政对账表";
        format.ModelID = TCZDZModel::K8ModelID;
        format.ModelClassID = TCZDZModel::K8ClassID;
        format.MasterTableID = tbl_JZZF_CZDZ;
        format.DetialTableID = tbl_JZZF_CZDZSJ;
        format.TableRelation = 1;
        SaveBillFormat(format);
    }
    // The order matters: the model was created with pointers to host and format, so the view goes
    // first, while both still exist. Then the host is unregistered, and last the remaining frames
    // are closed.
    ~ReconciliationTest() override {
        view.reset();
        own.reset();
        host.UnregisterObjFilter();
        GetFrameMgr().CloseAll();
    }
    void Exec(const std::string& sql) { session.Database()->Execute(sql); }
    static std::string Hex(const TGUID& g) { return GUIDToHex32(g); }

    // Builds the view and its model on the first call and returns the same model afterwards, so
    // cls counts only while view is null. A test of another model class must therefore call this
    // before its first Send. The static_cast is unchecked: cls has to name TCZDZModel or a class
    // derived from it.
    TCZDZModel& Model(ClassID cls = TCZDZModel::K8ClassID) {
        if (!view) {
            view = std::make_unique<TBillView>();
            view->SetModel(CreateBillModel(cls, &host, &format));
        }
        return static_cast<TCZDZModel&>(*view->Model());
    }
    // DWMC is the same for either unit, and SBZT stays empty so that a text found there later was
    // written by the model or by the test. The number is built from the id, e.g. 10 gives DZ10,
    // which AddRow repeats to join its rows.
    void AddHead(int id, const TGUID& unit, int month, const char* state, const char* summary = "02") {
        Exec("insert into JZZF_CZDZ (RwID, DZBH, DWBH, DWMC, ND, YF, SBZT_DM, SBZT, HZZT_DM) values (" +
             std::to_string(id) + ", 'DZ" + std::to_string(id) + "', '" + Hex(unit) + "', '下属分局', '2025', " +
             std::to_string(month) + ", '" + state + "', '', '" + summary + "')");
    }
    // Ties the row to its head twice, by MstrID and by the DZ number. CE, YSKMCode and ZCLX_DM are
    // not filled; a test that needs the last two inserts its rows itself.
    void AddRow(int id, int head, const char* subject, const char* method, double unit, double finance,
                const char* name = "行政运行") {
        Exec("insert into JZZF_CZDZSJ (RwID, MstrID, CZDZBBH, YSKMBH, YSKMName, ZFFS_DM, ZCJE, CZDRJE) values (" +
             std::to_string(id) + ", " + std::to_string(head) + ", 'DZ" + std::to_string(head) + "', '" + subject +
             "', '" + name + "', '" + method + "', " + std::to_string(unit) + ", " + std::to_string(finance) + ")");
    }
    // Returns the fixture's one filter, so the next Send overwrites what an earlier reference
    // shows. OpResult is not cleared here and still holds the previous outcome when the filter
    // goes out.
    TCZDZModelOpNotifyFilter& Send(TModelOpType op, const TGUID& unit, bool entry = true, const char* month = "3") {
        // The model has to exist before the filter is sent, or there would be none to take it.
        Model();
        filter.OpType = op;
        filter.OrgGuid = unit;
        filter.OrgName = orgName;
        filter.Year = "2025";
        filter.Month = month;
        filter.IsEntryUnit = entry;
        DoFilterObject(filter, 5);
        return filter;
    }
    // Reads the bill as the model holds it in memory, whereas Stored asks the database. A check of
    // saved data needs Stored.
    std::string HeadText(const char* field) { return Model().GetMasterCacheItem()->FieldByName(field).AsString(); }
    std::string Stored(const std::string& sql) { return session.Context().OpenValue(sql).AsString(); }

    // Declared first, hence destroyed last, after the members that work on its database.
    platform::testing::TTestSession session;
    THost host;
    TBillFormat format;
    // Null until Model() fills it. Resetting it within a test makes the next Send start with a
    // fresh model and no edit in progress.
    std::unique_ptr<TBillView> view;
    std::unique_ptr<TBizModel> own;
    TCZDZModelOpNotifyFilter filter;
    // Sent with every filter whatever the unit guid, so even a query for kOwn is titled 下属分局,
    // though the unit table calls it 主管局.
    std::string orgName = "下属分局";
};

TEST_F(ReconciliationTest, AMonthWithoutHeadOpensAnEmptyTitledBill) {
    session.Service(0x13210001);
    // False only says that the month has no stored head; the model still sets up a bill with title
    // and state, checked next.
    EXPECT_FALSE(Send(TModelOpType::motQuery, kOwn).OpResult);
    EXPECT_EQ(HeadText("BillTitle"), "下属分局2025年3月财政对账表");
    EXPECT_EQ(HeadText("SBZT_DM") + HeadText("SBZT"), "01编辑");
    EXPECT_EQ(Model().BillDataObj().DetailCount(), 0);
    // An entry unit's spending figures are refreshed first.
    const auto& job = session.Service(0x13210001).LastSent<TCZDZJYJob>(jm_czdz_UpdateZcje);
    EXPECT_EQ(job.Data.DWGuid, Hex(kOwn));
    EXPECT_EQ(job.Data.ND, "2025");
    // The month leaves the filter as the text "3" and reaches the job as a number.
    EXPECT_EQ(job.Data.YF, 3);
}

TEST_F(ReconciliationTest, TheDifferenceViewHasItsOwnTitleAndRefreshesTheStoredDifferences) {
    session.Service(0x13210001);
    AddHead(10, kOwn, 3, "01");
    AddRow(1, 10, "K1", "10", 100, 130);
    // Must precede Send, whose own Model() call would otherwise create the default class.
    Model(TCZDZCYModel::K8ClassID);
    ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn).OpResult);
    EXPECT_EQ(HeadText("BillTitle"), "下属分局2025年3月财政对账差异表");
    // Finance minus unit amount: 130 - 100 = 30. AddRow leaves CE unset, so the value comes from
    // the query.
    EXPECT_EQ(Stored("select CE from JZZF_CZDZSJ where RwID = 1"), "30");
}

// The report checks, each case failing at its own step.
struct ReportCase {
    const char* Name;
    const char* State;
    const char* Summary;
    bool Entry;
    // Sends the report for kSub while the bill of kOwn is the one shown.
    bool OtherUnit;
    bool Editing;
    bool Rows;
    double Finance;          // finance amount of the row (unit amount 100)
    bool FailingFormula;     // the format's data check fails
    const char* Message;     // "" silent
    // Expected OpResult; it also decides whether the stored state ends as 03 or stays at State.
    bool Reports;
};

TEST_F(ReconciliationTest, ReportChecksInTheirOrder) {
    // Each refused case is meant to be stopped by a single condition. For instance "difference"
    // has 100.01 against 100 in a bill otherwise fit to report, and the second row is 50 against
    // 50 throughout. The two cases without rows show that only a summarising unit needs them. The
    // last two report from state 02 and from state 01.
    const ReportCase cases[] = {
        {"no import data", "01", "02", true, false, false, true, 100, true, "当前月份没有财政对账导入数据,不能上报！", false},
        {"other unit", "01", "02", true, true, false, true, 100, false, "", false},
        {"reported 03", "03", "02", true, false, false, true, 100, false, "3月份对账表已经上报，不需要重复上报！", false},
        {"reported 04", "04", "02", true, false, false, true, 100, false, "3月份对账表已经上报，不需要重复上报！", false},
        {"editing", "01", "02", true, false, true, true, 100, false, "当前正在编辑数据，请保存后再进行此操作。", false},
        {"not summarised", "01", "01", false, false, false, true, 100, false, "财政对账数据还没有汇总，不能上报。", false},
        {"summarising without rows", "01", "02", false, false, false, false, 100, false, "没有财政对账数据，不能上报", false},
        {"difference", "01", "02", true, false, false, true, 100.01, false, "财政对账核对差异表不全为0，不能上报。", false},
        {"entry without rows", "02", "02", true, false, false, false, 100, false, "上报成功！", true},
        {"all zero", "01", "02", false, false, false, true, 100, false, "上报成功！", true},
    };
    session.Service(0x13210001);
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Drops the model of the previous case, including the edit begun by "editing", before its
        // data is deleted.
        view.reset();
        Exec("delete from JZZF_CZDZ");
        Exec("delete from JZZF_CZDZSJ");
        Exec("delete from bill_formula");
        if (c.FailingFormula) {
            TBillFormula f;
            f.FormatID = format.RwID;
            f.TableID = tbl_JZZF_CZDZ;
            // All bits set, so the check applies whichever trigger the model uses.
            f.Triggers = ~0u;
            f.Type = 1;
            f.Target = "导入数据为空";
            // False for any bill. The text in Target is what the user is warned with, ahead of the
            // model's own refusal.
            f.Expression = "1 = 0";
            SaveBillFormula(f);
        }
        AddHead(10, kOwn, 3, c.State, c.Summary);
        if (c.Rows) {
            AddRow(1, 10, "K1", "10", 100, c.Finance);
            AddRow(2, 10, "K1", "20", 50, 50);
        }
        ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn, c.Entry).OpResult);
        if (c.Editing) {
            ASSERT_TRUE(Send(TModelOpType::motModify, kOwn, c.Entry).OpResult);
        }
        if (c.FailingFormula) session.User().ExpectWarning("导入数据为空");
        // For an empty message nothing is scripted: the refusal has to be silent.
        if (*c.Message) session.User().ExpectHint(c.Message);
        EXPECT_EQ(Send(TModelOpType::motShB, c.OtherUnit ? kSub : kOwn, c.Entry).OpResult, c.Reports);
        session.User().Verify();
        EXPECT_EQ(Stored("select SBZT_DM from JZZF_CZDZ"), c.Reports ? "03" : c.State);
    }
    // The log is not emptied between cases, but both successful ones write the same text, so it
    // does not matter which entry is read.
    EXPECT_EQ(Stored("select LogText from Sys_OperationLog where Caption = '上报财政对账'"),
              "【下属分局】上报财政对账【3月】成功。");
}

TEST_F(ReconciliationTest, RejectAsksForAReasonAndResetsOnlyThatMonthsSummary) {
    session.Service(0x13210001);
    AddHead(10, kSub, 3, "03");
    AddHead(11, kOwn, 3, "01", "02");
    // Heads 12 and 13 differ from head 11 only in month or in year. They must keep summary state
    // 02 when the reject sets head 11 back to 01.
    AddHead(12, kOwn, 2, "01", "02");
    // Written out because AddHead fixes the year at 2025.
    Exec("insert into JZZF_CZDZ (RwID, DZBH, DWBH, ND, YF, SBZT_DM, HZZT_DM) values (13, 'DZ13', '" + Hex(kOwn) +
         "', '2024', 3, '01', '02')");
    ASSERT_TRUE(Send(TModelOpType::motQuery, kSub).OpResult);
    // The filter still carries true from the query, so false here means that it was reset while
    // the reject was handled.
    EXPECT_FALSE(Send(TModelOpType::motBH, kOwn).OpResult);  // its own bill: silent
    // Cancelled dialog: nothing stored.
    session.User().ExpectAsk("确认要驳回当前对账数据吗？", true);
    session.User().ExpectModalFrame(0x1322003c, [](TQELClientBaseFrame& f) { f.ParentForm()->SetModalResult(2); });
    Send(TModelOpType::motBH, kSub);
    EXPECT_EQ(Stored("select SBZT_DM from JZZF_CZDZ where RwID = 10"), "03");
    ASSERT_TRUE(Send(TModelOpType::motQuery, kSub).OpResult);
    session.User().ExpectAsk("确认要驳回当前对账数据吗？", true);
    session.User().ExpectModalFrame(0x1322003c, [](TQELClientBaseFrame& f) {
        // A cast to a reference throws if the frame opened is not the double, so a wrong dialog
        // cannot pass unnoticed.
        auto& d = dynamic_cast<TReasonDialogDouble&>(f);
        EXPECT_EQ(d.Filter->ShowType, TCZDZBHYYShowType::fbEdit);
        d.Answer("支出额度不符");
    });
    session.User().ExpectHint("驳回成功!");
    EXPECT_TRUE(Send(TModelOpType::motBH, kSub).OpResult);
    session.User().Verify();
    // Code, text and reason are compared as one string. In SQL a null part makes the whole result
    // null, so a field left unwritten fails the check as well.
    EXPECT_EQ(Stored("select SBZT_DM || SBZT || BHYY from JZZF_CZDZ where RwID = 10"), "02驳回支出额度不符");
    EXPECT_EQ(Stored("select HZZT_DM from JZZF_CZDZ where RwID = 11"), "01");
    EXPECT_EQ(Stored("select HZZT_DM from JZZF_CZDZ where RwID = 12"), "02");
    EXPECT_EQ(Stored("select HZZT_DM from JZZF_CZDZ where RwID = 13"), "02");
    EXPECT_EQ(Stored("select LogText from Sys_OperationLog where Caption = '驳回财政对账'"),
              "【主管局】驳回财政对账【下属分局】【3月】成功。");
}

TEST_F(ReconciliationTest, RejectNeedsTheOwnBillOfTheMonthNotReported) {
    session.Service(0x13210001);
    // The subordinate's bill is in state 03 and could be rejected; only the own bill of the same
    // month, in 03 or 04, stands in the way.
    for (const char* ownState : {"03", "04"}) {
        SCOPED_TRACE(ownState);
        view.reset();
        Exec("delete from JZZF_CZDZ");
        AddHead(10, kSub, 3, "03");
        AddHead(11, kOwn, 3, ownState);
        ASSERT_TRUE(Send(TModelOpType::motQuery, kSub).OpResult);
        session.User().ExpectHint("本级单位已经上报，不能再驳回下级财政对账数据。");
        EXPECT_FALSE(Send(TModelOpType::motBH, kSub).OpResult);
        session.User().Verify();
    }
    // Changes both heads. The own bill no longer blocks the reject, and the subordinate's is now
    // itself not reported, which gives the other message.
    Exec("update JZZF_CZDZ set SBZT_DM = '01'");
    ASSERT_TRUE(Send(TModelOpType::motQuery, kSub).OpResult);
    session.User().ExpectHint("当前财政对账表不是已上报状态，不能驳回！");
    EXPECT_FALSE(Send(TModelOpType::motBH, kSub).OpResult);
    session.User().Verify();
}

TEST_F(ReconciliationTest, RevokeOfTheOwnReportedBill) {
    session.Service(0x13210001);
    AddHead(10, kOwn, 3, "03", "02");
    ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn).OpResult);
    EXPECT_FALSE(Send(TModelOpType::motUnSB, kSub).OpResult);  // another unit's: silent
    session.User().ExpectAsk("只有接到上级正式通知才需要进行撤消上报，确认要撤消上报吗？", false);
    EXPECT_FALSE(Send(TModelOpType::motUnSB, kOwn).OpResult);
    session.User().ExpectAsk("只有接到上级正式通知才需要进行撤消上报，确认要撤消上报吗？", true);
    EXPECT_TRUE(Send(TModelOpType::motUnSB, kOwn).OpResult);
    // No query lies between: the model already knows the state it has just revoked, and refuses
    // without asking again.
    session.User().ExpectHint("3月份对账表不是已上报状态，不能撤消上报！");
    EXPECT_FALSE(Send(TModelOpType::motUnSB, kOwn).OpResult);
    session.User().Verify();
    // Revoking also takes the summary state back, from 02 to 01.
    EXPECT_EQ(Stored("select SBZT_DM || SBZT || HZZT_DM from JZZF_CZDZ where RwID = 10"), "01未上报01");
    EXPECT_EQ(Stored("select LogText from Sys_OperationLog where Caption = '撤消上报财政对账'"),
              "【下属分局】撤消上报财政对账【3月】成功。");
}

TEST_F(ReconciliationTest, SubjectSumsPerPaymentMethodComputedOncePerRow) {
    session.Service(0x13210001);
    AddHead(10, kOwn, 3, "01");
    AddRow(1, 10, "K1", "10", 100, 120);
    AddRow(2, 10, "K1", "10", 10, 10);
    AddRow(3, 10, "K2", "20", 40, 45);  // the subject only under method "20"
    ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn).OpResult);
    TCZDZBillFunctions* set = Model().Functions();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Declarations().size(), 6u);
    // Calls a bill function by name for the current detail row. The result starts as null, which
    // shows when a function sets nothing.
    auto call = [&](const char* name, const char* kind) {
        Variant result;
        (*set->Find(name))(Model(), {Variant(kind)}, result);
        return result;
    };
    auto& d = Model().GetDetailCtrlColumnSets();
    // Index 2 is the K2 row, 40 against 45 under method 20. The total and the 20 sum differ by 5,
    // and the 10 sum is 0 since K2 has no such row.
    d.LocateIndex(2);
    EXPECT_DOUBLE_EQ(call("CZDZ_GetHeJiValue", "CY").AsDouble(), 5);
    EXPECT_DOUBLE_EQ(call("CZDZ_GetShouQuanValue", "CY").AsDouble(), 5);
    EXPECT_DOUBLE_EQ(call("CZDZ_GetZhiJieValue", "CY").AsDouble(), 0);
    d.LocateIndex(0);
    // DW adds the unit amounts of K1, 100 + 10 = 110; CZ adds the finance amounts, 120 + 10 = 130.
    // Any row of the subject gives the sums of all its rows.
    EXPECT_DOUBLE_EQ(call("CZDZ_GetHeJiValue", "DW").AsDouble(), 110);
    EXPECT_DOUBLE_EQ(call("CZDZ_GetZhiJieValue", "CZ").AsDouble(), 130);
    // Five calls on two rows cost four queries, so later calls on a row reuse the sums already
    // fetched.
    EXPECT_EQ(set->SumQueries(), 4);  // two per row made current
    EXPECT_TRUE(call("CZDZ_GetHeJiValue", "XX").IsNull());
}

TEST_F(ReconciliationTest, RowValuesMatchTheIndicatorPrefixWithWildcardsWithoutExpenditureType) {
    session.Service(0x13210001);
    AddHead(10, kOwn, 3, "01");
    Exec("insert into JZZF_CZDZSJ (RwID, MstrID, CZDZBBH, YSKMBH, YSKMCode, ZFFS_DM, ZCLX_DM) values "
         "(1, 10, 'DZ10', 'K1', '2010101', '10', '')");
    Exec("insert into JZZF_CZDZSJ (RwID, MstrID, CZDZBBH, YSKMBH, YSKMCode, ZFFS_DM, ZCLX_DM) values "
         "(2, 10, 'DZ10', 'K1', '2010101', '10', '12')");
    // The numbers are built from year, two digits of expenditure type, subject code and a free
    // ending. Row 1 has no type, so 11 and 12 both match: 5 + 7 = 12. Row 2 has type 12 and gets 7
    // alone. The 9 belongs to 2024 and counts for neither.
    for (auto [id, zb, amount] : {std::tuple{1, "2025112010101A", 5}, {2, "2025122010101B", 7}, {3, "2024112010101", 9}})
        Exec("insert into JZZF_QVNZJY (RwID, ND, YSZBBH, ZFFS_DM, DWBH, ZJXZDM, QVSNJYJE) values (" +
             std::to_string(id) + ", '" + std::string(zb).substr(0, 4) + "', '" + zb + "', '10', '" + Hex(kOwn) +
             "', '11', " + std::to_string(amount) + ")");
    ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn).OpResult);
    TCZDZBillFunctions* set = Model().Functions();
    auto& d = Model().GetDetailCtrlColumnSets();
    Variant result;
    d.LocateIndex(0);
    (*set->Find("CZDZ_GetNCJYByKM"))(Model(), {}, result);
    EXPECT_DOUBLE_EQ(result.AsDouble(), 12);
    d.LocateIndex(1);
    (*set->Find("CZDZ_GetNCJYByKM"))(Model(), {}, result);
    EXPECT_DOUBLE_EQ(result.AsDouble(), 7);
}

TEST_F(ReconciliationTest, ColumnTotalsOnlyForColumnsOfNumbers) {
    session.Service(0x13210001);
    AddHead(10, kOwn, 3, "01");
    AddRow(1, 10, "K1", "10", 100.5, 1, "行政运行");
    AddRow(2, 10, "K2", "10", 1000, 2, "一般行政");
    AddRow(3, 10, "K3", "20", 20, 3, "机关服务");
    AddRow(4, 10, "K9", "20", 0, 0, "合计");  // the tail row of the designed grid
    ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn).OpResult);
    TK8GridView& grid = view->Grid();
    // Marks the last row as the one to receive totals, and so must be set before CalculateRowSum.
    grid.TailRowCount = 1;
    Model().CalculateRowSum();
    // Columns are found by their caption in row 0. The -1 remains if a caption is missing, and the
    // assertions then stop the test before it is used as an index.
    int zcje = -1, name = -1;
    for (int c = 0; c < grid.ColCount(); ++c) {
        if (grid.Cells(c, 0) == "支出额度") zcje = c;
        if (grid.Cells(c, 0) == "预算科目名称") name = c;
    }
    ASSERT_GT(zcje, 3);
    ASSERT_GT(name, 3);
    // Rows 1 to 3 give 100.5 + 1000 + 20 = 1120.5, shown with separator and two decimals in row 4.
    // The name column holds text, so its 合计 is left alone.
    EXPECT_EQ(grid.Cells(zcje, 4), "1,120.50");
    EXPECT_EQ(grid.Cells(name, 4), "合计");
    // The totals are shown only: the tail row keeps its own amount.
    EXPECT_EQ(Model().BillDataObj().DetailItem(3).FieldByName("ZCJE").AsCurrency(), Currency());
}

TEST_F(ReconciliationTest, PrintInformationOfTheShownBill) {
    session.Service(0x13210001);
    AddHead(10, kOwn, 3, "03");
    AddRow(1, 10, "K1", "10", 100, 100);
    ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn).OpResult);
    // Changes the stored text behind the model's back; the cancel that follows has to read the
    // bill again for 已上报 to appear in the print information.
    Exec("update JZZF_CZDZ set SBZT = '已上报'");
    ASSERT_TRUE(Send(TModelOpType::motCancel, kOwn).OpResult);
    // The query left true in the shared filter. Clearing it makes the later true a result of
    // motGetGridView.
    filter.OpResult = false;
    const auto& info = Send(TModelOpType::motGetGridView, kOwn).PrintInfo;
    EXPECT_TRUE(filter.OpResult);
    EXPECT_EQ(info.Grid, &view->Grid());
    EXPECT_EQ(info.Title, "下属分局2025年3月财政对账表");
    EXPECT_EQ(info.StateText, "已上报");
    EXPECT_EQ(info.MoneyUnit, "元");
    EXPECT_EQ(info.SubTitle, "");
}

class ReconciliationExportTest : public ReconciliationTest {
protected:
    // The setting has to be there when the session is constructed, so it goes through the base
    // constructor and not into the test body.
    ReconciliationExportTest() : ReconciliationTest(TAppSettings{{"AppVer_QVJZZF", "1"}}) {}
};

TEST_F(ReconciliationExportTest, ASummarisingUnitReportsThroughTheTwoTableExport) {
    auto& service = session.Service(0x13210001);
    // The fake service marks the export as successful; the model's success message and OpResult
    // are then checked against that reply.
    service.Answer<TJzzfDataExportJob>(jm_Jzzf_DataExport, [](TJzzfDataExportJob& job) { job.Data.IsSucceed = true; });
    AddHead(10, kOwn, 3, "01", "02");
    AddRow(1, 10, "K1", "10", 100, 100);
    ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn, false).OpResult);
    EXPECT_EQ(service.Calls<TCZDZJYJob>(), 0);  // the edition without the refresh
    // Ends in a full stop, unlike the 上报成功！ of a report without the export, so the hint also tells
    // which path ran.
    session.User().ExpectHint("上报成功。");
    EXPECT_TRUE(Send(TModelOpType::motShB, kOwn, false).OpResult);
    session.User().Verify();
    const auto& job = service.LastSent<TJzzfDataExportJob>(jm_Jzzf_DataExport);
    ASSERT_EQ(job.Data.Tables.size(), 2u);
    const std::string g = Hex(kOwn);
    // Covers the unit itself and its direct subordinates. The text is compared exactly, leading
    // space included.
    const std::string units = " ND='2025' and YF=3 and DWBH in (Select Orgguid from Sys_OrgUnit Where OrgParent='" + g +
                              "' or Orgguid='" + g + "')";
    EXPECT_EQ(job.Data.Tables[0].TableName, "JZZF_CZDZ");
    EXPECT_EQ(job.Data.Tables[0].Condition, units);
    EXPECT_EQ(job.Data.Tables[0].UpdateExpr, " SBZT_DM='03'");
    EXPECT_EQ(job.Data.Tables[1].TableName, "JZZF_CZDZSJ");
    // Nests the whole head condition, so the exported rows are those of the exported heads. Only
    // the heads carry an update, to state 03.
    EXPECT_EQ(job.Data.Tables[1].Condition, " Czdzbbh in (Select Dzbh from jzzf_czdz Where" + units + ")");
    EXPECT_EQ(job.Data.Tables[1].UpdateExpr, "");
    EXPECT_EQ(job.Data.Tables[1].Reserved, "");
}

TEST_F(ReconciliationTest, AMonthThatIsNoMonthIsRefused) {
    session.Service(0x13210001);
    // The text begins with a valid month, so the test also shows that it is not cut down to its
    // leading 3.
    EXPECT_THROW(Send(TModelOpType::motQuery, kOwn, true, "3 or 1=1"), EQELException);
}

}  // namespace

}  // namespace test_czdzmodel
