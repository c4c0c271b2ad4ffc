// The direct-payment summary screen with its report to finance, and the
// bank-receipt screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "K8_Frame_ZJZFHD.h"
#include "K8_Frame_ZJZFHZ.h"
#include "K8_Util_JZZFFilter.h"
#include "K8_Util_SynchronousData.h"
#include "K8_job_JZZF.h"
#include "K8_job_ZJZFSQ.h"
#include "payments_fixture.h"
#include "payments_model_double.h"
#include "platform/screens/framemgr.h"

namespace test_payment_summary {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
using paytest::TFakeZJZFModel;
using treasury_models::TModelOpType;

namespace {

// Answers the summary-name dialog: keeps the proposed name (empty answer)
// or types one, then confirms or cancels.
void AnswerName(TQELClientBaseFrame& d, const std::string& typed, std::string* proposed, bool ok = true) {
    // The proposed name has to be read before SetValue overwrites the same control, otherwise the
    // caller would get its own typed text back.
    if (proposed) *proposed = d.FindControl("lbeHZJHName")->ValueText();
    if (!typed.empty()) d.SetValue("lbeHZJHName", typed);
    d.Execute(ok ? "K8Button_Ok" : "K8Button_Cancel");
}

// One line of a list answer. All members are strings because the answer declares its fields as
// dtString; level travels in the DZZT_DM field.
struct Row { std::string seq, name, id, number, level; };

// Plays the server for the summary screen with unit 1 logged in. The answers are lambdas that read
// the members through this when a job arrives, so a test may change zclx, marker, summarised or
// lists after construction, as long as it does so before the step that sends the job.
struct SummaryFixture : paytest::PaymentsFixture {
    TFakeService& service;
    TFakeZJZFModel model;
    // The first code carries an underscore on purpose: the screen shows "0_1|基本支出" but has to send
    // "01".
    std::vector<std::pair<std::string, std::string>> zclx{{"0_1", "基本支出"}, {"02", "项目支出"}};
    std::vector<std::pair<std::string, std::string>> zjxz{{"11", "一般预算"}};
    std::map<std::string, std::vector<Row>> lists;
    // Returned as HZFlag by the number query. With 5 the summary job carries all its fields, with
    // -1 only four of them.
    int32_t marker = 5;
    bool summarised = true;

    SummaryFixture() : paytest::PaymentsFixture(1), service(session.Service(JZZFServiceID)) {
        // This row has to exist before the screen opens; the Y in it is what makes the code query
        // carry FSQYZT = 1.
        Db().Execute("insert into jc_xtpz (RwID, StdCode, QY_BZ) values (1, 'FSQYZT', 'Y')");
        // This helper is local to the constructor and captures nothing, so the answers below keep
        // a copy of it; a reference would dangle once the constructor returns.
        auto codes = [](TZJZFHZJob& job, const std::vector<std::pair<std::string, std::string>>& rows) {
            auto& rs = job.AddRecordSet();
            rs.AddField("DM", dtString);
            rs.AddField("MC", dtString);
            for (const auto& [c, n] : rows) rs.AppendRow({Variant(c), Variant(n)});
        };
        service.Answer<TZJZFHZJob>(jm_ZJZFSQ_LoadZCLX, [this, codes](TZJZFHZJob& job) { codes(job, zclx); });
        service.Answer<TZJZFHZJob>(jm_ZJZFSQ_LoadZJXZ, [this, codes](TZJZFHZJob& job) { codes(job, zjxz); });
        service.Answer<TZJZFHZJob>(jm_ZJZFSQ_HZList, [this](TZJZFHZJob& job) {
            auto& rs = job.AddRecordSet();
            for (const char* f : {"XH", "MC", "RWID", "SQDBH", "DZZT_DM"}) rs.AddField(f, dtString);
            // Indexing with a list state that has no entry creates an empty one, so an unprepared
            // list comes back with fields but no rows instead of failing.
            for (const auto& r : lists[job.Data.ListState])
                rs.AppendRow({Variant(r.seq), Variant(r.name), Variant(r.id), Variant(r.number), Variant(r.level)});
        });
        service.Answer<TZJZFHZJob>(jm_ZJZFSQ_HZDHQuery, [this](TZJZFHZJob& job) {
            // The number is handed out unpadded. The screen widens "7" to "00007" and puts year
            // and month in front, giving 20260300007.
            job.Data.HZFlag = marker;
            job.Data.HZBH = "7";
        });
        service.Answer<TZJZFHZJob>(jm_ZJZFSQ_HZ, [this](TZJZFHZJob& job) { job.Data.IsSucceed = summarised; });
        // The keys are the ListState values the two pages send: ZJZFSQ for the pending page,
        // ZJZFHZ for the summarised one.
        lists["ZJZFSQ"] = {{"1", "申请一", "11", "SQ1", ""}, {"2", "申请二", "12", "SQ2", ""}, {"3", "申请三", "13", "SQ3", ""}};
        // The levels differ so that the colouring can be told apart: "1" keeps the default colour,
        // "06" is painted.
        lists["ZJZFHZ"] = {{"1", "汇总单一", "21", "HZ1", "1"}, {"2", "汇总单二", "22", "HZ2", "06"}};
    }
    TK8FrmZJZFHZ& Open() {
        return dynamic_cast<TK8FrmZJZFHZ&>(*GetFrameMgr().ShowFrame(nullptr, nullptr, ZJZFHZFrameID));
    }
    // A destructor body runs before the members are destroyed, so the screens close while the
    // model double and the session still exist.
    ~SummaryFixture() { GetFrameMgr().CloseAll(); }
};

// The cast to a reference throws std::bad_cast when the named control is not a list, which fails
// the test at that point.
TListView& List(TControl& frame, const char* name) { return dynamic_cast<TListView&>(*frame.FindControl(name)); }

// Opening alone, without a click, must load both code lists, ask for the pending list with the
// first code of each, and start the model in its pending-page mode.
TEST(PaymentSummary, StartsOnPendingPageWithCodesAndList) {
    SummaryFixture f;
    auto& frame = f.Open();
    EXPECT_EQ(frame.Caption(), "直接支付汇总");
    EXPECT_EQ(frame.FindControl("PageControlLeft")->ValueText(), "未汇总");
    EXPECT_EQ(frame.FindControl("lcbZCLX")->ValueText(), "0_1|基本支出");
    EXPECT_EQ(List(frame, "K8LVBillList").Items.size(), 3u);
    const auto& sent = f.service.LastSent<TZJZFHZJob>(jm_ZJZFSQ_HZList);
    // Derived from the displayed "0_1|基本支出": the part before the bar is taken and the underscore
    // dropped.
    EXPECT_EQ(sent.Data.ZCLX, "01");
    EXPECT_EQ(sent.Data.ZJXZ, "11");
    EXPECT_EQ(sent.Data.ListState, "ZJZFSQ");
    EXPECT_EQ(f.service.LastSent<TZJZFHZJob>(jm_ZJZFSQ_LoadZCLX).Data.FSQYZT, 1);
    EXPECT_TRUE(frame.FindAction("ActHZ")->Enabled());
    EXPECT_FALSE(frame.FindAction("ActSBCZ")->Enabled());
    EXPECT_EQ(f.model.Last(TModelOpType::motZJZFBegin)->ScreenKind, "ZJZFSQBZ");
}

TEST(PaymentSummary, CodeHelpers) {
    // A text without a bar has no code part and gives an empty string, not the whole text.
    EXPECT_EQ(TK8FrmZJZFHZ::GetBMFromStr("0_1|基本支出"), "01");
    EXPECT_EQ(TK8FrmZJZFHZ::GetBMFromStr("基本支出"), "");
    EXPECT_EQ(TK8FrmZJZFHZ::PLeftStr("7", '0', 5), "00007");
    // The width is a minimum: seven digits pass through a width of five uncut.
    EXPECT_EQ(TK8FrmZJZFHZ::PLeftStr("1234567", '0', 5), "1234567");
}

TEST(PaymentSummary, SummariseWithMarkerSendsEveryFieldWithPaddedNumber) {
    SummaryFixture f;
    auto& frame = f.Open();
    auto& list = List(frame, "K8LVBillList");
    // Row 2 stays unchecked, so the quoted list 'SQ1','SQ3' below shows that the numbers come from
    // the checked rows and not from the whole list.
    list.UserCheck("1");
    list.UserCheck("3");
    std::string proposed;
    // The expectations are queued before Execute because the name dialog is modal: it is answered
    // while Execute is still running.
    f.User().ExpectModalFrame(HZJHNameFrameID, [&](TQELClientBaseFrame& d) { AnswerName(d, "三月汇总", &proposed); })
        .ExpectHint("汇总成功!");
    frame.Execute("汇总");
    f.User().Verify();
    // Year 2026, month 03 and the number 7 padded to five digits. Typing another name afterwards
    // changes HZMC but not HZDH.
    EXPECT_EQ(proposed, "汇总单20260300007");
    const auto& job = f.service.LastSent<TZJZFHZJob>(jm_ZJZFSQ_HZ).Data;
    EXPECT_EQ(job.HZMC, "三月汇总");
    EXPECT_EQ(job.SQBHs, "'SQ1','SQ3'");
    // HZBH goes back exactly as the number query gave it; the padded form travels in HZDH.
    EXPECT_EQ(job.HZBH, "7");
    EXPECT_EQ(job.HZFlag, 5);
    EXPECT_EQ(job.ND, 2026);
    EXPECT_EQ(job.YF, 3);
    EXPECT_EQ(job.OrgID, 1);
    EXPECT_EQ(job.HZRQ, "2026-03-15");
    EXPECT_EQ(job.HZDH, "20260300007");
    EXPECT_EQ(job.ZCLX, "01");
    EXPECT_EQ(job.ZJXZ, "11");
}

// With marker -1 the job carries the name, the application numbers, the raw number and the marker.
// The remaining fields must keep their defaults, 0 or empty. The answer also reports failure here,
// so the failure hint is covered too.
TEST(PaymentSummary, SummariseWithMarkerMinusOneSendsFourFieldsOnly) {
    SummaryFixture f;
    f.marker = -1;
    f.summarised = false;
    auto& frame = f.Open();
    List(frame, "K8LVBillList").UserCheck("2");
    f.User().ExpectModalFrame(HZJHNameFrameID, [&](TQELClientBaseFrame& d) { AnswerName(d, "", nullptr); })
        .ExpectHint("汇总失败!");
    frame.Execute("汇总");
    f.User().Verify();
    const auto& job = f.service.LastSent<TZJZFHZJob>(jm_ZJZFSQ_HZ).Data;
    // The empty answer keeps the proposal, so the padded number still appears in the name although
    // HZDH stays empty.
    EXPECT_EQ(job.HZMC, "汇总单20260300007");
    EXPECT_EQ(job.SQBHs, "'SQ2'");
    EXPECT_EQ(job.HZBH, "7");
    EXPECT_EQ(job.HZFlag, -1);
    EXPECT_EQ(job.ND, 0);
    EXPECT_EQ(job.YF, 0);
    EXPECT_EQ(job.OrgID, 0);
    EXPECT_EQ(job.HZRQ, "");
    EXPECT_EQ(job.HZDH, "");
    EXPECT_EQ(job.ZCLX, "");
    EXPECT_EQ(job.ZJXZ, "");
}

TEST(PaymentSummary, NothingCheckedOrNameCancelledSendsNoSummary) {
    SummaryFixture f;
    auto& frame = f.Open();
    // With no row checked the hint comes first and the name dialog must not appear, which is why
    // no modal frame is queued for this attempt.
    f.User().ExpectHint("请至少选择一张直接支付申请单!");
    frame.Execute("汇总");
    List(frame, "K8LVBillList").UserCheck("1");
    f.User().ExpectModalFrame(HZJHNameFrameID, [&](TQELClientBaseFrame& d) { AnswerName(d, "", nullptr, false); });
    frame.Execute("汇总");
    f.User().Verify();
    // The count covers both attempts: the one without a checked row and the one cancelled in the
    // dialog.
    EXPECT_EQ(f.service.Calls<TZJZFHZJob>(jm_ZJZFSQ_HZ), 0);
}

TEST(PaymentSummary, EmptyCodeListLeavesListEmptyWithoutAsking) {
    SummaryFixture f;
    // The codes are loaded while the screen opens, so the list has to be emptied before Open.
    f.zclx.clear();
    auto& frame = f.Open();
    EXPECT_TRUE(List(frame, "K8LVBillList").Items.empty());
    // An empty list view alone would not tell an empty answer from no question; the call count
    // shows that no list job went out without a code.
    EXPECT_EQ(f.service.Calls<TZJZFHZJob>(jm_ZJZFSQ_HZList), 0);
}

TEST(PaymentSummary, SummaryPageColoursAndRuleByStateLevel) {
    SummaryFixture f;
    auto& frame = f.Open();
    frame.Select("PageControlLeft", "已汇总");
    EXPECT_EQ(f.model.Last(TModelOpType::motZJZFBegin)->ScreenKind, "ZJZFSQHZ");
    auto& list = List(frame, "K8LVHZBillList");
    ASSERT_EQ(list.Items.size(), 2u);
    EXPECT_EQ(list.Items[0].Color, clDefault);
    EXPECT_EQ(list.Items[1].Color, TColor(0xFF0000));
    // The double's level is changed behind the screen's back, so UpdateActions is called by hand
    // to have the enabled states worked out again.
    f.model.StateLevel = 1;
    frame.UpdateActions();
    // Level 1 still allows withdrawing and reporting, level 7 allows the later steps instead.
    // ActDC is in the enabled group both times.
    for (const char* a : {"ActCXHZ", "ActSBCZ", "ActDC"}) EXPECT_TRUE(frame.FindAction(a)->Enabled()) << a;
    for (const char* a : {"ActFZXZ", "ActZPFS", "ActSave"}) EXPECT_FALSE(frame.FindAction(a)->Enabled()) << a;
    f.model.StateLevel = 7;
    frame.UpdateActions();
    for (const char* a : {"ActCXHZ", "ActSBCZ"}) EXPECT_FALSE(frame.FindAction(a)->Enabled()) << a;
    for (const char* a : {"ActFZXZ", "ActZPFS", "ActSave", "ActDC"}) EXPECT_TRUE(frame.FindAction(a)->Enabled()) << a;
}

// Adds what an export reads: summary HZ1 and one detail line tied to it by HZDBH, plus a private
// folder for the file.
struct ReportFixture : SummaryFixture {
    TPrivateWorkFolder dir;
    // Must stay declared after dir, since members are initialised in declaration order and the
    // path is built from dir.
    std::string target = (dir.Path() / "hz.da_").string();
    ReportFixture() {
        // RWID 21 matches the first summary in the list. HZ2 is listed but not stored, and the
        // failing export depends on that.
        Db().Execute("insert into JZZF_ZJZFSQ (RWID, SQDBH, ND, XLH, DWID, MC) values (21, 'HZ1', 2026, '00007', 1, '汇总单一')");
        Db().Execute("insert into JZZF_ZJZFSQMX (RWID, SQDBH, HZDBH, SQJE) values (1, 'SQ1', 'HZ1', 100)");
    }
};

TEST(PaymentSummary, ReportToFinanceWritesFileMarksSummaryAndForgetsNumber) {
    ReportFixture f;
    f.model.StateLevel = 1;
    auto& frame = f.Open();
    frame.Select("PageControlLeft", "已汇总");
    frame.Select("K8LVHZBillList", "1");
    // The double click is what opens the selected summary and makes the screen remember its
    // number; report and export work on that number.
    frame.DoubleClick("K8LVHZBillList");
    EXPECT_EQ(frame.RememberedNumber(), "HZ1");
    EXPECT_EQ(f.model.Last(TModelOpType::motZJZFOpen)->BillID, 21);
    f.User().ExpectSaveFile(f.target).ExpectHint("上报财政成功!");
    frame.Execute("上报财政");
    f.User().Verify();
    EXPECT_TRUE(std::filesystem::exists(f.target));
    EXPECT_EQ(f.model.OpNames().back(), "motZJZFSBCZ");
    // "0" stands for no remembered number. A successful report resets it, which blocks a second
    // report or export until a summary is opened again.
    EXPECT_EQ(frame.RememberedNumber(), "0");
    // The same opening cannot report or export again.
    const int sbcz = f.model.Count(TModelOpType::motZJZFSBCZ);
    // No file dialog or hint is queued for these two calls, so both have to end before asking the
    // user anything.
    frame.Execute("上报财政");
    frame.Execute("导出");
    f.User().Verify();
    EXPECT_EQ(f.model.Count(TModelOpType::motZJZFSBCZ), sbcz);
    // Opened again, it exports.
    frame.Select("K8LVHZBillList", "1");
    frame.DoubleClick("K8LVHZBillList");
    // The first report left hz.da_ in place, so this export must ask before overwriting it;
    // answering yes lets it go on to the success hint.
    f.User().ExpectSaveFile(f.target).ExpectAsk((f.dir.Path() / "hz").string() + ".da_文件已经存在,是否覆盖？", true)
        .ExpectHint("导出成功!");
    frame.Execute("导出");
    f.User().Verify();
}

TEST(PaymentSummary, CancelledExportIsSilentFailedExportIsReported) {
    ReportFixture f;
    f.model.StateLevel = 1;
    auto& frame = f.Open();
    frame.Select("PageControlLeft", "已汇总");
    frame.Select("K8LVHZBillList", "2");
    frame.DoubleClick("K8LVHZBillList");
    // Cancelling the file dialog is the user's choice, so neither a success nor a failure hint is
    // expected.
    f.User().ExpectFileDialogCancel(true);
    frame.Execute("上报财政");
    f.User().Verify();
    // HZ2 has no row in the database: the export fails.
    f.User().ExpectSaveFile(f.target).ExpectHint("上报财政失败!");
    frame.Execute("上报财政");
    f.User().Verify();
    // Neither the cancelled nor the failed attempt may mark the summary as reported: the model is
    // told only once the file has been written.
    EXPECT_EQ(f.model.Count(TModelOpType::motZJZFSBCZ), 0);
    // Unlike after a success, the number is kept, so the same opening can be tried again.
    EXPECT_EQ(frame.RememberedNumber(), "HZ2");
}

TEST(PaymentSummary, ActionsNeedingSummaryAskForOne) {
    SummaryFixture f;
    auto& frame = f.Open();
    frame.Select("PageControlLeft", "已汇总");
    f.model.StateLevel = 1;
    frame.UpdateActions();
    f.User().ExpectHint("请选择一张直接支付汇总单!");
    frame.Execute("撤消汇总");
    f.User().Verify();
    // The missing selection is caught on the screen, before the model is asked to withdraw
    // anything.
    EXPECT_EQ(f.model.Count(TModelOpType::motZJZFCXHZ), 0);
}

// ---- bank receipts

struct ReceiptFixture : paytest::PaymentsFixture {
    TFakeService& service;
    TFakeZJZFModel model;
    // The key joins the list kind and the month number sent: "WCL" with month 0 gives "WCL0",
    // "YQR" with month 5 gives "YQR5".
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> lists;  // kind -> (name, id)
    ReceiptFixture() : paytest::PaymentsFixture(3), service(session.Service(JZZFServiceID)) {
        service.Answer<TZJZFHZJob>(jm_ZJZFSQ_HDQRBillInfo, [this](TZJZFHZJob& job) {
            auto& rs = job.AddRecordSet();
            for (const char* f : {"XH", "MC", "RWID"}) rs.AddField(f, dtString);
            // Counting starts over for each answer, so the rows are numbered from 1 whatever list
            // is asked for.
            int n = 0;
            for (const auto& [name, id] : lists[job.Data.ListState + std::to_string(job.Data.YF)])
                rs.AppendRow({Variant(std::to_string(++n)), Variant(name), Variant(id)});
        });
        lists["WCL0"] = {{"待确认一", "31"}, {"待确认二", "32"}};
        lists["YQR3"] = {{"三月已确认", "41"}};
        lists["YQR5"] = {{"五月已确认", "51"}};
    }
    TK8FrmZJZFHD& Open() {
        return dynamic_cast<TK8FrmZJZFHD&>(*GetFrameMgr().ShowFrame(nullptr, nullptr, ZJZFHDFrameID));
    }
    // Closes the screens while the model double and the service are still alive.
    ~ReceiptFixture() { GetFrameMgr().CloseAll(); }
};

TEST(PaymentReceipts, ConfirmHidesBillWhenModelShowsNothingMore) {
    ReceiptFixture f;
    auto& frame = f.Open();
    EXPECT_EQ(frame.Caption(), "银行回单");
    EXPECT_TRUE(frame.BillTabShown());
    // The first pending receipt, id 31, is opened without a click.
    EXPECT_EQ(f.model.Last(TModelOpType::motZJZFOpen)->BillID, 31);
    EXPECT_EQ(f.model.Last(TModelOpType::motZJZFBegin)->ReceiptState, "WCL");
    f.model.ShowBill = false;
    // The shorter list is prepared before the confirmation, so the single row found afterwards
    // shows that the screen read the list again.
    f.lists["WCL0"] = {{"待确认二", "32"}};
    frame.Execute("确认");
    EXPECT_EQ(f.model.Count(TModelOpType::motZJZFQRSave), 1);
    EXPECT_FALSE(frame.BillTabShown());
    EXPECT_EQ(List(frame, "K8WCLBillList").Items.size(), 1u);
    // Returned lines while the model keeps the bill shown.
    frame.Select("K8WCLBillList", "1");
    frame.DoubleClick("K8WCLBillList");
    // Now the model wants the bill kept. The tab must follow ShowBill and not close merely because
    // an action was saved.
    f.model.ShowBill = true;
    frame.Execute("退单");
    EXPECT_EQ(f.model.Count(TModelOpType::motZJZFTDSave), 1);
    EXPECT_TRUE(frame.BillTabShown());
}

TEST(PaymentReceipts, ConfirmedPageByMonthWithoutConfirmOrReturn) {
    ReceiptFixture f;
    auto& frame = f.Open();
    frame.Select("PageControlLeft", "已确认");
    EXPECT_FALSE(frame.FindAction("ActQR")->Enabled());
    EXPECT_FALSE(frame.FindAction("ActTD")->Enabled());
    // The month starts at 3, as for the login date in March, and not at 0 as on the pending page.
    EXPECT_EQ(f.service.LastSent<TZJZFHZJob>(jm_ZJZFSQ_HDQRBillInfo).Data.YF, 3);
    EXPECT_EQ(f.model.Last(TModelOpType::motZJZFBegin)->ReceiptState, "YQR");
    EXPECT_EQ(f.model.Last(TModelOpType::motZJZFOpen)->BillID, 41);
    frame.Select("QRcbMonth", "5月");
    EXPECT_EQ(List(frame, "K8YQRBillList").Items.size(), 1u);
    EXPECT_EQ(List(frame, "K8YQRBillList").CellText(0, 1), "五月已确认");
    // Changing the month reads the list again and also opens its first receipt, so the bill shown
    // belongs to the month chosen.
    EXPECT_EQ(f.model.Last(TModelOpType::motZJZFOpen)->BillID, 51);
}

}  // namespace

}  // namespace test_payment_summary
