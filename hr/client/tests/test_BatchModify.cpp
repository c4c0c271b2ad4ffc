// Batch modify: the empty view and the refusals without rows, a query and a
// column update through the service's batch job, filters that narrow the
// rows shown, and a delete whose payroll notice is posted only with an
// option on and only after the rows are gone.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "HrOrgFixture.h"
#include "K8_Frame_BatchModify.h"
#include "K8_Frame_BatchModifyCondi.h"
#include "K8_Frame_HrBatchSet.h"
#include "platform/data/queryfilter.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/bizatoms.h"
#include "platform/jobs/hr_tables.h"
#include "platform/local/sqlanswer.h"
#include "platform/screens/basedatafilter.h"
#include "platform/screens/framemgr.h"

namespace test_BatchModify {

using namespace hr_client;
using namespace hr_client::test;
namespace hj = platform::hr_jobs;

namespace {

// The doubled braces print as single ones and the number is padded to twelve digits, so Guid(1) is
// {0E000000-0000-0000-0000-000000000001}.
std::string Guid(int e) { return fmt::format("{{0E000000-0000-0000-0000-{:012}}}", e); }

// The screen with stand-ins for its dialogs: the selector answers Guids,
// the update dialog the statement Update, the filter dialog the items Filters.
class TBatchModifyUnderTest : public TBatchModifyFrame {
public:
    // Has a class ID of its own, so that ShowFrame can create this class in place of the real
    // screen.
    K8_CLASS(TBatchModifyUnderTest, 0x1276FF15);
    std::string Guids, Update;
    std::vector<std::pair<std::string, std::string>> Filters;  // column, low value

protected:
    // Tells the dialogs apart by the type of the atom passed in. The last cast is to a reference,
    // so an atom of an unexpected type throws instead of being answered as a filter. Returning 1
    // stands for OK.
    int OpenModal(platform::ClassID classID, platform::TQELBase* atom) override {
        if (auto* select = dynamic_cast<platform::THrFilterEmpSelect*>(atom)) {
            select->Data.EmpGuids = Guids;
            select->Data.Confirmed = true;
            return 1;
        }
        if (auto* update = dynamic_cast<TBatchUpdateAtom*>(atom)) {
            EXPECT_EQ(classID, TBatchModifyCndFrame::K8ClassID);
            update->UpdateSql = Update;
            return 1;
        }
        auto& filter = dynamic_cast<platform::TBaseDataFilterUtil&>(*atom);
        // The high value stays empty, which makes each item a lower bound.
        for (const auto& [column, low] : Filters) filter.Filter.AddItem(column, low, "", false);
        return 1;
    }
};
K8_REGISTER_FRAMES(TBatchModifyUnderTest);

// Four employees of department 0101, a batch job answered from the embedded database, and a stored
// batch set-up for Hr_EmpBaseInfo. Employee e has age 20+e and mobile 13e, so the third is 23
// years old with mobile "133"; the tests' filters rely on these steps.
struct BatchModifyFixture : THrOrgFixture {
    BatchModifyFixture() {
        auto& db = *session.Database();
        for (int e = 1; e <= 4; ++e)
            db.ExecScript(fmt::format("insert into Hr_EmpBaseInfo (RwID, BillTag, BillCode, EmpGuid, EmpName, DeptGuid,"
                                      " Age, Mobile) values ({0}, 601, 'E{0}', '{1}', '职员{0}', '{2}', {3}, '13{0}')",
                                      e, Guid(e), kDept0101, 20 + e));
        // The personnel service's batch job on the embedded database.
        service.AnswerAll<hj::TBatchThingJob>([this](hj::TBatchThingJob& job) {
            const auto& label = platform::TableLabelByID(uint32_t(job.Data.TableId));
            // Logged before the job is carried out, as method number and SQL text. The tests tell
            // a fetch (0), an update (1) and a delete (3) by that leading number.
            Jobs.push_back(fmt::format("{} {}", int(job.Method()), job.Data.SqlText));
            auto& ctx = platform::SqlAnswerContext();
            switch (job.Method()) {
                case hj::jm_BatchThing_Fetch: {
                    // For a fetch and a delete SqlText is just the condition, and the table name
                    // comes from the label; for an update it is the whole statement.
                    auto rs = ctx.Connection().OpenRecordSet(fmt::format("select * from {} where {} order by RwID",
                                                                         label.TableName(), job.Data.SqlText));
                    label.LoadCacheItems(*rs, job);
                    break;
                }
                case hj::jm_BatchThing_Update: platform::RunSqlAnswer(ctx, {job.Data.SqlText}); break;
                case hj::jm_BatchThing_Delete:
                    platform::RunSqlAnswer(ctx, {fmt::format("delete from {} where {}", label.TableName(),
                                                             job.Data.SqlText)});
                    break;
                default: break;
            }
        });
        TBatchThingSet thing;
        thing.SetContext(&session.Context());
        thing.Table.TableID = int32_t(hj::tbl_Hr_EmpBaseInfo);
        thing.Table.TableName = "Hr_EmpBaseInfo";
        TFieldCollection all;
        HrFetchFieldCollection(hj::tbl_Hr_EmpBaseInfo, all);
        // The order here is the order of the grid's columns: the tests read EmpName in column 2
        // and Age in column 3.
        for (const char* name : {"EmpName", "Age", "Mobile"}) thing.DisplayFields.Add<TFieldItem>().Assign(*all.FieldByName(name));
        // Age alone is offered for changing; the other two are for display.
        thing.ModifyFields.Add<TFieldItem>().Assign(*all.FieldByName("Age"));
        thing.SaveAs("Hr_EmpBaseInfo", "人员批量", true, BatchThingInfoType, 1);
        // Saves default options before each test, so the payroll notice starts switched off.
        THRSystemOption option;
        Hr_SaveSysOpt(session.Context(), option);
        Hr_ResetSysOpt();
        // Left to the end of the set-up, so the recorder hears what the tests do and not the
        // preparation.
        sync.RegisterObjFilter();
    }
    // The reset takes no session, so what it clears lives outside the fixture; without it a test's
    // options could reach the next one.
    ~BatchModifyFixture() { Hr_ResetSysOpt(); }
    // Shows the screen with a default range. The range is a local that ends with this call, so it
    // serves the opening alone.
    TBatchModifyUnderTest& Open() {
        TOrgRange range;
        return dynamic_cast<TBatchModifyUnderTest&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TBatchModifyUnderTest::K8ClassID, &range));
    }
    // Reads the column straight from the database in RwID order, independent of what the grid
    // shows. Ages at the start read "21,22,23,24".
    std::string Column(const char* column) {
        return session.Database()
            ->QueryValue(fmt::format("select group_concat({}, ',') from (select {} from Hr_EmpBaseInfo order by RwID)",
                                     column, column))
            .AsString();
    }
    // Row 1 holds the captions, so data starts at row 2. Blank rows are skipped, which makes the
    // empty view give an empty list though it still has a third row.
    static std::vector<std::string> Names(const platform::TK8GridView& g) {
        std::vector<std::string> out;
        for (int r = 2; r < g.RowCount(); ++r)
            if (!g.Cells(2, r).empty()) out.push_back(g.Cells(2, r));
        return out;
    }

    // Records what payroll is told, with the jobs sent before it.
    struct TSync : platform::TQELBase, platform::TQELFilterParticipant {
        std::vector<std::string>* Jobs = nullptr;
        std::vector<std::string> Told;
        // Unregisters before the members go, so no notice can reach a destroyed recorder.
        ~TSync() override { UnregisterObjFilter(); }
        void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
            TQELFilterParticipant::DefineObjFilter(d);
            d.Define<platform::TGzGetEmpInfoFromHrAtom>(
                [this](platform::TQELFilterEvent&, platform::TGzGetEmpInfoFromHrAtom& a) {
                    // The number of jobs at this moment proves the order of notice and delete.
                    // Jobs is null until a test sets it, so that must happen before a notice can
                    // be posted.
                    Told.push_back(fmt::format("{} {} after {} jobs", a.Data.ChangeKind, a.Data.EmpGuids, Jobs->size()));
                });
        }
    };
    std::vector<std::string> Jobs;
    TSync sync;
};

}  // namespace

TEST(BatchModify, EmptyViewQueryUpdateAndFilters) {
    BatchModifyFixture f;
    f.sync.Jobs = &f.Jobs;
    auto& frame = f.Open();
    ASSERT_EQ(frame.tvBatch.RootCount(), 1);
    // Opening already sends one fetch, with a condition that matches none of the four employees.
    EXPECT_EQ(f.Jobs, std::vector<std::string>{"0  EmpGUID in('{00000000-0000-0000-0000-000000000000}')"});
    EXPECT_EQ(frame.grdData.RowCount(), 3);
    EXPECT_EQ(frame.grdData.Cells(2, 1), "姓名");
    // Update, delete and filter must each refuse with the same hint while no row is shown;
    // OpenModal is not what stops them.
    for (auto act : {&TBatchModifyFrame::DoUpdate, &TBatchModifyFrame::DoDelete, &TBatchModifyFrame::DoFilter}) {
        f.session.User().ExpectHint("没有数据,不能进行操作.");
        (frame.*act)();
    }
    f.session.User().Verify();

    frame.Guids = fmt::format("'{}','{}','{}'", Guid(1), Guid(2), Guid(3));
    frame.DoQuery();
    EXPECT_EQ(f.Names(frame.grdData), (std::vector<std::string>{"职员1", "职员2", "职员3"}));
    EXPECT_EQ(frame.RwIDs(), "1,2,3");

    // "+" 100 on the age of the rows shown.
    frame.Update = "Update Hr_EmpBaseInfo Set Age=Age+100";
    frame.DoUpdate();
    // The update is followed by a fresh fetch, so the update itself is the last job but one.
    EXPECT_EQ(f.Jobs.back().substr(0, 2), "0 ");
    EXPECT_EQ(f.Jobs[f.Jobs.size() - 2], "1 Update Hr_EmpBaseInfo Set Age=Age+100 Where RwID in( 1,2,3)");
    // Employee 4 was not in the query and keeps age 24: the screen limits the statement to the
    // identifiers shown.
    EXPECT_EQ(f.Column("Age"), "121,122,123,24");
    EXPECT_EQ(frame.grdData.Cells(3, 2), "121");

    // Filtering twice narrows twice (a low value alone is a lower bound).
    frame.Filters = {{"Mobile", "132"}};
    // Of the mobiles 131, 132 and 133 the last two reach the bound, so row 1 drops out.
    frame.DoFilter();
    EXPECT_EQ(f.Names(frame.grdData), (std::vector<std::string>{"职员2", "职员3"}));
    frame.Filters = {{"Age", "123"}};
    // The ages left are 122 and 123 after the update, so just employee 3 remains.
    frame.DoFilter();
    EXPECT_EQ(f.Names(frame.grdData), std::vector<std::string>{"职员3"});
    // A filter that row 1 would pass: it was left out before and stays out.
    frame.Filters = {{"Mobile", "131"}};
    frame.DoFilter();
    EXPECT_EQ(f.Names(frame.grdData), std::vector<std::string>{"职员3"});
    // The new bound is joined with the identifiers still shown, which is how earlier filters stay
    // in force.
    EXPECT_EQ(frame.Condition(), "(Mobile >= '131') And RwID In(3)");
}

TEST(BatchModify, DeleteAndThePayrollNotice) {
    // Each round builds its own fixture, so the deleted rows and the option do not carry over.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        BatchModifyFixture f;
        f.sync.Jobs = &f.Jobs;
        // The option must be saved and the reset made before the screen is used, as the fixture
        // has stored the defaults.
        if (on) {
            THRSystemOption option;
            option.SetSyncWithPayroll(true);
            Hr_SaveSysOpt(f.session.Context(), option);
            Hr_ResetSysOpt();
        }
        auto& frame = f.Open();
        frame.Guids = fmt::format("'{}','{}'", Guid(1), Guid(2));
        frame.DoQuery();
        // Answered no: nothing changes.
        f.session.User().ExpectAsk("您确定要删除这批数据吗?", false);
        // A no to the first question ends it: the second question is not expected here and must
        // not come.
        frame.DoDelete();
        f.session.User().ExpectAsk("您确定要删除这批数据吗?", true);
        f.session.User().ExpectAsk("删除人员基本信息将删除员工的所有相关数据,您确认删除吗?", false);
        frame.DoDelete();
        // Refusing either question leaves all four rows and sends no notice.
        EXPECT_EQ(f.Column("RwID"), "1,2,3,4");
        EXPECT_TRUE(f.sync.Told.empty());

        f.session.User().ExpectAsk("您确定要删除这批数据吗?", true);
        f.session.User().ExpectAsk("删除人员基本信息将删除员工的所有相关数据,您确认删除吗?", true);
        // Index of the next job to be logged, so the delete can be found whatever is fetched after
        // it.
        const size_t before = f.Jobs.size();
        frame.DoDelete();
        EXPECT_EQ(f.Jobs[before], "3 RwID In(1,2)");
        EXPECT_EQ(f.Column("RwID"), "3,4");
        // Exactly one job more than before means the notice follows the delete and precedes any
        // refetch. Its text carries kind 2 and the quoted identifiers of both employees.
        if (on)
            EXPECT_EQ(f.sync.Told, std::vector<std::string>{fmt::format("2 '{}','{}' after {} jobs", Guid(1), Guid(2),
                                                                        before + 1)});
        else
            EXPECT_TRUE(f.sync.Told.empty());
        // The two rows of the query are gone, and employees 3 and 4 do not slip into the view in
        // their place.
        EXPECT_EQ(frame.RwIDs(), "");
        f.session.User().Verify();
    }
}

}  // namespace test_BatchModify
