// The supplier selection against a fake purchasing service: filters sent
// with the load, a group row's decision reaching its own details only,
// the rows a save sends, single save, the inquiry print and the export.
#include <gtest/gtest.h>

#include "platform/core/errors.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "K8JXC_Frame_CGJHD.h"
#include "K8JXC_Frame_SelGYS.h"
#include "K8JXC_Job_CGPlanProcess.h"
#include "platform/analysis/printscheme.h"
#include "platform/data/optstore.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/tempdir.h"
#include "tradefixture.h"

namespace test_SelGYS {

using namespace platform;
using namespace platform::purchase_tables;
using namespace platform::purchase_inquiry;
using namespace purchase_client;
using purchase_jobs::TCGSelectGYSJob;

// One line of the fake load. A group of 0 marks a detail; any other value marks a group row and
// counts the details above it, so {3, 10, 2, 0, 0} closes the two lines of goods 10. A supplier of
// 0 means none chosen yet.
struct Row {
    int id, goods, group, supplier;
    double price;
};

// The fixture plays the purchasing service: a load is answered from the rows member, a save is
// accepted without change, and Sent() reads back what the last save carried. Tests set rows or
// options first, then call Open(), then work the grid.
class SelGYSTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    SelGYSTest() : service(session.Service(0x12010000)) {
        // The lambda reads rows through this when the load arrives, not when it is registered, so
        // a test may replace them any time before Open().
        service.Answer<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_LoadSelGYSData, [this](TCGSelectGYSJob& job) {
            for (const Row& r : rows) {
                auto& line = TableLabelByID(tbl_JXC_CGJHDB).CreateEmptyCacheItem(job);
                line.FieldByColumnID(1).SetAsInteger(r.id);
                line.FieldByColumnID(jhbWP).SetAsInteger(r.goods);
                line.FieldByColumnID(jhbWPCode).SetAsString(r.goods == 10 ? "0101" : "0102");
                line.FieldByColumnID(jhbRealQty).SetAsFloat(2);
                line.FieldByColumnID(jhxGroupCount).SetAsInteger(r.group);
                line.FieldByColumnID(jhxVisible).SetAsInteger(1);
                line.FieldByColumnID(jhxGYS).SetAsInteger(r.supplier);
                line.FieldByColumnID(jhxPrice).SetAsFloat(r.price);
                line.FieldByColumnID(jhxSQCode).SetAsString("SQ" + std::to_string(r.id));
            }
        });
        service.Answer<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelGYSData, [](TCGSelectGYSJob&) {});
    }
    ~SelGYSTest() override { GetFrameMgr().CloseAll(); }
    // Setting the buyer makes the screen load, so the rows are in the grid and a load request with
    // buyer 7 is on record when this returns.
    TTK8JXCFrmSelGYS& Open() {
        auto* f = dynamic_cast<TTK8JXCFrmSelGYS*>(GetFrameMgr().ShowFrame(nullptr, nullptr, cls_SelGYS));
        EXPECT_NE(f, nullptr);
        f->SetBuyer(7, "王采购");
        return *f;
    }
    // Maps the id of each line in the last save to its decision state. Lines the screen held back
    // are simply absent, so comparing the whole map also proves that nothing extra was sent.
    std::map<int, int> Sent() {
        std::map<int, int> states;
        auto& job = const_cast<TCGSelectGYSJob&>(service.LastSent<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelGYSData));
        for (int i = 0; i < job.Count(); ++i) {
            auto& line = job.ItemAs<TK8CacheItem>(i);
            states[line.FieldByColumnID(1).AsInteger()] = line.FieldByColumnID(jhbPipeState).AsInteger();
        }
        return states;
    }
    // A reference to the session's own service, so an answer or failure set in a test applies to
    // the requests the open screen sends.
    TFakeService& service;
    // Goods 10: two requisition lines and the group row; goods 11: one and its group row.
    std::vector<Row> rows = {{1, 10, 0, 5, 2}, {2, 10, 0, 0, 0}, {3, 10, 2, 0, 0}, {4, 11, 0, 0, 0}, {5, 11, 1, 0, 0}};
};

TEST_F(SelGYSTest, TheLoadSendsTheFilters) {
    auto& f = Open();
    const auto& sent = service.LastSent<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_LoadSelGYSData);
    EXPECT_EQ(sent.Data.CGYID, 7);
    EXPECT_EQ(sent.Data.InquiryFilter, 0);
    EXPECT_FALSE(sent.Data.PurchaseFlag);  // no "CGTF" option
    // Each radio button sends a new load by itself; the filter goes from 0 to 2 and then to 1.
    f.RBShowHasGYS.UserClick();
    EXPECT_EQ(service.LastSent<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_LoadSelGYSData).Data.InquiryFilter, 2);
    f.RBShownoGYS.UserClick();
    EXPECT_EQ(service.LastSent<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_LoadSelGYSData).Data.InquiryFilter, 1);
    // The screen is closed and opened again around the saved option, so the second opening is the
    // one that has to pick it up.
    GetFrameMgr().CloseAll();
    auto& store = session.Context().GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(288, "CGTF");
    item.IntValue = 1;
    store.SaveItem(item);
    auto& g = Open();
    EXPECT_TRUE(g.CGTF());
    EXPECT_TRUE(service.LastSent<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_LoadSelGYSData).Data.PurchaseFlag);
}

TEST_F(SelGYSTest, AGroupsDecisionReachesItsOwnDetailsOnly) {
    auto& f = Open();
    ASSERT_EQ(f.Rows().Count(), 5);
    EXPECT_EQ(f.K8GridView.Cells(sgGYS, 3), "");  // a group row shows no supplier
    // Grid row 0 holds the captions, so grid row 3 is item 2, the group row of goods 10. Its
    // decision is copied to items 0 and 1, while item 3 belongs to goods 11 and keeps its
    // confirmation.
    f.K8GridView.UserEditCell(sgDecision, 3, "取消采购");
    // Takes the zero-based item index, one less than the grid row.
    auto state = [&f](int i) { return f.Rows().ItemAs<TK8CacheItem>(i).FieldByColumnID(jhbPipeState).AsInteger(); };
    EXPECT_EQ(state(0), jhdCancel);
    EXPECT_EQ(state(1), jhdCancel);
    EXPECT_EQ(state(3), jhdConfirm);  // the next group's detail
    // The answer to the question has to be queued before the save runs, since the question comes
    // up inside Execute.
    user.ExpectAsk("请确认是否要保存询价计划结果？", true);
    f.Act_Save.Execute();
    user.Verify();
    // Rows 1 and 2 cancelled; row 4 confirmed without supplier stays; no group row.
    EXPECT_EQ(Sent(), (std::map<int, int>{{1, -1}, {2, -1}}));
    auto& job = const_cast<TCGSelectGYSJob&>(service.LastSent<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelGYSData));
    EXPECT_EQ(job.ItemAs<TK8CacheItem>(0).FieldByColumnID(jhbApproveRemark).AsString(), " 被admin在询价环节取消");
    EXPECT_EQ(job.Data.CGYID, 7);
}

// A save whose request failed, tried again: the rows keep their decisions,
// so a deferred row goes as deferred (3) both times and a cancelled row's
// remark is noted once.
TEST_F(SelGYSTest, ASaveTriedAgainAfterAFailedRequestSendsTheSame) {
    auto& f = Open();
    // Grid rows 1 and 4 are details of different goods, so neither decision touches the other.
    f.K8GridView.UserEditCell(sgDecision, 1, "暂缓采购");
    f.K8GridView.UserEditCell(sgDecision, 4, "取消采购");
    // Stands in for the accepting answer until Answer is called again below; the error leaves
    // Execute as an exception.
    service.Fail<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelGYSData, "保存失败。");
    user.ExpectAsk("请确认是否要保存询价计划结果？", true);
    EXPECT_THROW(f.Act_Save.Execute(), EQELException);
    user.Verify();
    EXPECT_EQ(f.K8GridView.Cells(sgDecision, 1), "暂缓采购");
    service.Answer<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelGYSData, [](TCGSelectGYSJob&) {});
    user.ExpectAsk("请确认是否要保存询价计划结果？", true);
    f.Act_Save.Execute();
    user.Verify();
    EXPECT_EQ(Sent(), (std::map<int, int>{{1, 3}, {4, -1}}));
    auto& job = const_cast<TCGSelectGYSJob&>(service.LastSent<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_SaveSelGYSData));
    // The lines go in grid order, so item 1 is the line with id 4. The comparison is exact: a
    // remark added again by the second save would give the text twice and fail.
    EXPECT_EQ(job.ItemAs<TK8CacheItem>(1).FieldByColumnID(jhbApproveRemark).AsString(), " 被admin在询价环节取消");
}

TEST_F(SelGYSTest, ASupplierFromTheHistoryAndSingleSaveOfADetail) {
    auto& f = Open();
    // The focused row receives the quote fed back below. Row 2 came from the load with no
    // supplier, so the name and price seen afterwards can only stem from the quote.
    f.K8GridView.FocusCell(sgDecision, 2);
    TQELCollection quotes;
    auto& q = TableLabelByID(tbl_JXC_XJDT).CreateEmptyCacheItem(quotes);
    q.FieldByColumnID(xjtGYS).SetAsInteger(6);
    q.FieldByColumnID(xjtGYSName).SetAsString("乙公司");
    q.FieldByColumnID(xjtPrice).SetAsFloat(3);
    f.FeedBackSelectedItem(q);
    EXPECT_EQ(f.K8GridView.Cells(sgGYS, 2), "乙公司");
    EXPECT_EQ(f.K8GridView.Cells(sgPrice, 2), "3");
    user.ExpectAsk("请确认是否要保存询价计划结果？", true);
    f.Act_SaveOne.Execute();
    user.Verify();
    EXPECT_EQ(Sent(), (std::map<int, int>{{2, 4}}));
    // Single save on a group row: its supplied details.
    f.K8GridView.FocusCell(sgDecision, 3);
    user.ExpectAsk("请确认是否要保存询价计划结果？", true);
    f.Act_SaveOne.Execute();
    EXPECT_EQ(Sent(), (std::map<int, int>{{1, 4}}));
}

TEST_F(SelGYSTest, InquiryPrintAndDetailsShownOrHidden) {
    TPrintInfoService printInfo;
    // Replaced before Open(), leaving one supplied detail in grid row 1 and its group row in grid
    // row 2.
    rows = {{1, 10, 0, 5, 2}, {3, 10, 1, 0, 0}};
    auto& f = Open();
    f.Act_XJPrint.Execute();
    EXPECT_EQ(f.PrintedRows, 0);  // every line has a supplier: the heading only
    // Printing must leave the grid as it was, with both rows visible and input enabled.
    EXPECT_TRUE(f.K8GridView.RowVisible(1));
    EXPECT_TRUE(f.K8GridView.RowVisible(2));
    EXPECT_TRUE(f.K8GridView.Enabled());
    f.Act_Switch.Execute();  // the flag starts false: details shown
    EXPECT_TRUE(f.K8GridView.RowVisible(1));
    // The second switch turns the flag back to false, which hides details but keeps group rows.
    f.Act_Switch.Execute();  // details hidden
    EXPECT_FALSE(f.K8GridView.RowVisible(1));
    EXPECT_TRUE(f.K8GridView.RowVisible(2));
    f.K8GridView.FocusCell(sgWPName, 2);
    f.K8GridView.UserDblClick();  // the group row shows its details again
    EXPECT_TRUE(f.K8GridView.RowVisible(1));
}

TEST_F(SelGYSTest, ExportWritesTheGridWithItsCaptions) {
    platform::testing::TTempDir dir("selgys");
    auto& f = Open();
    const std::string file = (dir.path / "询价计划.xls").string();
    // Queued first, because the export asks for the file name while it runs.
    user.ExpectSaveFile(file);
    f.Act_Export.Execute();
    user.Verify();
    // Five loaded rows plus the fixed caption row make 6; a row left over from the export would
    // make 7.
    EXPECT_EQ(f.K8GridView.RowCount(), 6);  // the caption row is gone again
    // The loaded code is "0101"; the grid indents a detail's code by two spaces, and the export
    // must not disturb that.
    EXPECT_EQ(f.K8GridView.Cells(sgWPCode, 1), "  0101");
    // Either extension counts, since the file written may not carry the one that was asked for.
    bool written = std::filesystem::exists(file) || std::filesystem::exists(dir.path / "询价计划.xlsx");
    EXPECT_TRUE(written);
}

// The buyer typed by code or name loads that buyer's lines; someone who is
// no buyer is refused and the screen keeps its buyer.
TEST_F(SelGYSTest, ABuyerTypedByCodeOrNameLoadsTheirLines) {
    // Three clerks with different duties: 405 and 505 are accepted as buyers below, 406 is
    // refused.
    db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (1, '01', '张三', -1, 406), "
                "(2, '02', '李四', -1, 405), (3, '03', '王五', -1, 505)");
    auto& f = Open();
    // Typed as a code, yet the field then shows the name, and the load carries the clerk's RwID,
    // here 2.
    f.CGYEdtB.UserSetValue("02");
    EXPECT_EQ(service.LastSent<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_LoadSelGYSData).Data.CGYID, 2);
    EXPECT_EQ(f.CGYEdtB.Text(), "李四");
    f.CGYEdtB.UserSetValue("王五");
    EXPECT_EQ(service.LastSent<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_LoadSelGYSData).Data.CGYID, 3);
    // A try block instead of EXPECT_THROW, because the message text is checked as well.
    try {
        f.CGYEdtB.UserSetValue("张三");
        ADD_FAILURE() << "a clerk who is no buyer was taken";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "没有代码或名称为“张三”的采购员：采购员是职务为采购员或采购兼验货、库管的职员。");
    }
    // The refused entry changed neither side: the field is back to the last accepted name, and no
    // load with id 1 followed the one for id 3.
    EXPECT_EQ(f.CGYEdtB.Text(), "王五");
    EXPECT_EQ(service.LastSent<TCGSelectGYSJob>(purchase_jobs::jm_cgsg_LoadSelGYSData).Data.CGYID, 3);
}

}  // namespace test_SelGYS
