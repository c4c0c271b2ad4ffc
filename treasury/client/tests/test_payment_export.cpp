// The audit report and the reason dialog of the direct-payment workflow, and
// the exchange file of a summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "K8_Frame_ZJZFBackSub.h"
#include "K8_Frame_ZJZFExport.h"
#include "K8_Frame_ZJZFSQSHReport.h"
#include "K8_Util_SynchronousData.h"
#include "payments_fixture.h"
#include "platform/core/text.h"
#include "platform/screens/framemgr.h"

namespace test_payment_export {

using namespace platform;
using namespace treasury_client;
using treasury_models::TZJZFSQBackFilter;
using treasury_models::TZJZFSQCheckFilter;
using treasury_models::TZJZFSQSBCZFilter;
namespace fs = std::filesystem;

namespace {

std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// ---- audit report

struct ReportFixture : paytest::PaymentsFixture {
    // The amounts that must stay out of the report are far larger than those that count, so a
    // wrong filter shows at once. For ZB1, SQ1 gives 100 and SQ2 gives 30. SQ2's line of 1000 has
    // HDQRZT_DM '02', SQ3 has DZZT_DM '3' and SQ4 has HZ_BZ 'Y', and none of these three may enter
    // the sum.
    ReportFixture() {
        auto& db = Db();
        // This application and another of the unit still on its way up; one
        // already at the unit's own level; one in a summary.
        db.Execute("insert into JZZF_ZJZFSQ (RWID, SQDBH, ND, DWID, DZZT_DM, HZ_BZ) values "
                   "(1, 'SQ1', 2026, 3, '2', 'N'), (2, 'SQ2', 2026, 3, '1', 'N'), (3, 'SQ3', 2026, 3, '3', 'N'), "
                   "(4, 'SQ4', 2026, 3, '1', 'Y')");
        struct Line { const char* sq; const char* zb; double je; const char* hd; };
        const Line lines[] = {{"SQ1", "ZB1", 100, "01"}, {"SQ1", "ZB2", 50, "01"}, {"SQ1", "ZB3", 10, "01"},
                              {"SQ2", "ZB1", 30, "01"},  {"SQ2", "ZB1", 1000, "02"}, {"SQ3", "ZB1", 500, "01"},
                              {"SQ4", "ZB1", 700, "01"}};
        int id = 0;
        for (const auto& l : lines)
            db.Execute("insert into JZZF_ZJZFSQMX (RWID, SQDBH, ND, YSZBBH, SQJE, HDQRZT_DM) values (?, ?, 2026, ?, ?, ?)",
                       {++id, std::string(l.sq), std::string(l.zb), l.je, std::string(l.hd)});
        db.Execute("insert into JC_YSZB (SJWYBH, YSZBBH, YSKMBH, YSXMBH) values ('1', 'ZB1', 'KM1', 'XM1'), "
                   "('2', 'ZB2', 'KM2', ''), ('3', 'ZB3', 'KM1', '')");
        db.Execute("insert into JC_YSKM (RwID, StdCode, StdName, YSKMBH) values (1, '2010101', '行政运行', 'KM1'), "
                   "(2, '2010102', '一般行政管理事务', 'KM2')");
        db.Execute("insert into JC_ZFXM (RwID, StdCode, StdName, XMBH) values (1, 'P01', '办公楼维修', 'XM1')");
        // JH1 and JH2 differ in JHZT_DM: the 80 of JH1 counts as approved for ZB1, the 1000 of JH2
        // must not.
        db.Execute("insert into JZZF_YKJHZY (RwID, JHZYBH, JHZT_DM) values (1, 'JH1', '05'), (2, 'JH2', '04')");
        db.Execute("insert into JZZF_XVYKJH (RwID, JHZYBH, DWBH, ZFFS_DM, ND, YSZBBH, SBJE) values "
                   "(1, 'JH1', ?, '10', 2026, 'ZB1', 80), (2, 'JH2', ?, '10', 2026, 'ZB1', 1000), "
                   "(3, 'JH1', ?, '10', 2026, 'ZB3', 10)",
                   {paytest::OrgGuid(3), paytest::OrgGuid(3), paytest::OrgGuid(3)});
        db.Execute("insert into JZZF_QVNZJY (RwID, DWBH, ZFFS_DM, ND, YSZBBH, QVSNJYJE) values (1, ?, '10', 2026, 'ZB1', 20)",
                   {paytest::OrgGuid(3)});
    }
};

// The user's side is scripted before the frame opens, since ShowModalFrame returns after the
// callback has closed the window. The cells are therefore copied into rows inside the callback and
// compared afterwards.
TEST(AuditReport, ListsOnlyExceededIndicatorsWithZeroForMissingApprovalAndBalance) {
    ReportFixture f;
    TZJZFSQCheckFilter filter;
    filter.BillNo = "SQ1";
    std::vector<std::vector<std::string>> rows;
    f.User().ExpectModalFrame(ZJZFSQSHReportFrameID, [&](TQELClientBaseFrame& d) {
        EXPECT_EQ(d.Caption(), "审核报告");
        auto& grid = dynamic_cast<TK8ZJZFSQSHReportFrame&>(d).Report();
        EXPECT_EQ(grid.Cells(10, 0), "超额");
        for (int r = 1; r < grid.RowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < grid.ColCount(); ++c) row.push_back(grid.Cells(c, r));
            rows.push_back(row);
        }
        d.ParentForm()->UserClose();
    });
    GetFrameMgr().ShowModalFrame(nullptr, ZJZFSQSHReportFrameID, &filter);
    f.User().Verify();
    // ZB1: 100 + 30 reported against 80 approved + 20 balance; ZB2: 50
    // against nothing; ZB3: 10 against 10 is not exceeded.
    const std::vector<std::vector<std::string>> expected = {
        {"", "2026", "2010101", "行政运行", "P01", "办公楼维修", "100.00", "130.00", "80.00", "20.00", "30.00"},
        {"", "2026", "2010102", "一般行政管理事务", "", "", "0.00", "50.00", "0.00", "0.00", "50.00"}};
    // Column 6 is the sum of columns 8 and 9, and column 10 is column 7 less column 6. For ZB1
    // that is 80 + 20 = 100 and 130 - 100 = 30; for ZB2, which has neither plan nor balance, 0 and
    // 50 - 0 = 50.
    EXPECT_EQ(rows, expected);
}

TEST(AuditReport, ApplicationNumberWithQuoteIsBoundNotPasted) {
    ReportFixture f;
    TZJZFSQCheckFilter filter;
    filter.BillNo = "SQ1' or '1'='1";
    // -1 is no possible row count, so a callback that did not run cannot pass the check for 3,
    // which is the heading plus ZB1 and ZB2.
    int rows = -1;
    f.User().ExpectModalFrame(ZJZFSQSHReportFrameID, [&](TQELClientBaseFrame& d) {
        rows = dynamic_cast<TK8ZJZFSQSHReportFrame&>(d).Report().RowCount();
        d.ParentForm()->UserClose();
    });
    GetFrameMgr().ShowModalFrame(nullptr, ZJZFSQSHReportFrameID, &filter);
    f.User().Verify();
    // The text is a number of no application: SQ1 counts as another of the
    // unit's applications on its way up, so the same two indicators show.
    EXPECT_EQ(rows, 3);
}

// ---- reason dialog

struct LimitCase { const char* kind; std::string text; bool accepted; };

// Each kind is tried at its limit and one byte above it. GBK uses two bytes for a Chinese
// character where UTF-8 uses three, so 25 characters count as 50 bytes although the string itself
// holds 75. Taking the string's own size would refuse the first case, and counting characters
// would accept the second.
TEST(PaymentReasonDialog, LimitsCountGbkBytes) {
    const LimitCase cases[] = {
        {"SQTH", Repeat("退", 25), true},          // 50 bytes
        {"SQTH", Repeat("退", 25) + "a", false},   // 51
        {"SQBH", Repeat("驳", 200), true},         // 400
        {"SQBH", Repeat("驳", 200) + "a", false},  // 401
    };
    paytest::PaymentsFixture f;
    for (const auto& c : cases) {
        TZJZFSQBackFilter filter;
        filter.BackKind = c.kind;
        f.User().ExpectModalFrame(ZJZFBackFrameID, [&](TQELClientBaseFrame& d) {
            EXPECT_EQ(d.Caption(), std::string(c.kind) == "SQTH" ? "申请退回原因" : "申请驳回原因");
            d.SetValue("K8Memo1", c.text);
            d.Execute("K8Button_Ok");
            // A refused reason leaves the dialog open after OK, so the script has to cancel it,
            // and the result is then mrCancel.
            if (!c.accepted) d.Execute("K8Button_Cancel");
        });
        if (!c.accepted) f.User().ExpectHint("原因过长，应重新输入。");
        const int result = GetFrameMgr().ShowModalFrame(nullptr, ZJZFBackFrameID, &filter);
        f.User().Verify();
        EXPECT_EQ(result, c.accepted ? mrOk : mrCancel) << c.kind << " " << c.text.size();
        if (c.accepted) {
            EXPECT_EQ(filter.Reason, c.text) << c.kind;
        }
    }
}

// The text is far below the 400 bytes allowed for SQBH, so length cannot be the cause of the
// refusal: the emoji has no GBK code, and this rule has a message of its own.
TEST(PaymentReasonDialog, ReasonGbkCannotHoldIsRefused) {
    paytest::PaymentsFixture f;
    TZJZFSQBackFilter filter;
    filter.BackKind = "SQBH";
    f.User()
        .ExpectModalFrame(ZJZFBackFrameID,
                          [](TQELClientBaseFrame& d) {
                              d.SetValue("K8Memo1", "金额有误😀");
                              d.Execute("K8Button_Ok");
                              d.Execute("K8Button_Cancel");
                          })
        .ExpectHint("原因中含有无法保存的字符，应重新输入。");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, ZJZFBackFrameID, &filter), mrCancel);
    f.User().Verify();
}

// With ShowOnly set the dialog reads the reasons of the application named by BillNo and shows BHYY
// before THYY, although BackKind names SQBH alone. There is nothing to confirm, so OK is hidden,
// and the other button, now labelled 关闭, still ends with mrCancel.
TEST(PaymentReasonDialog, BrowseShowsRejectReasonThenReturnReason) {
    paytest::PaymentsFixture f;
    f.Db().Execute("insert into JZZF_ZJZFSQ (RWID, SQDBH, BHYY, THYY) values (1, 'SQ1', '超预算', '账号有误')");
    TZJZFSQBackFilter filter;
    filter.BackKind = "SQBH";
    filter.ShowOnly = true;
    filter.BillNo = "SQ1";
    f.User().ExpectModalFrame(ZJZFBackFrameID, [](TQELClientBaseFrame& d) {
        EXPECT_EQ(d.FindControl("K8Memo1")->ValueText(), "驳回原因: 超预算\r\n\r\n退回原因: 账号有误\r\n");
        EXPECT_FALSE(d.FindControl("K8Button_Ok")->Visible());
        EXPECT_EQ(d.FindControl("K8Button_Cancel")->Caption(), "关闭");
        EXPECT_EQ(d.FindControl("K8GroupBox1")->Caption(), "");
        d.Execute("K8Button_Cancel");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, ZJZFBackFrameID, &filter), mrCancel);
    f.User().Verify();
}

// ---- exchange file

struct ExportFixture : paytest::PaymentsFixture {
    // dir has to be declared before target, because members are initialised in this order and the
    // path is built from the folder.
    TPrivateWorkFolder dir;
    std::string target = (dir.Path() / "out.da_").string();

    ExportFixture() {
        auto& db = Db();
        db.Execute("insert into JZZF_ZJZFSQ (RWID, SQDBH, ND, XLH, DWID, ZJXZDM, ZCLX_DM, SQSJ, MC) values "
                   "(1, 'HZ1', 2026, '00007', 3, '11', '01', '2026-03-05', '汇总单2026030007')");
        db.Execute("insert into JC_SKZH (RwID, StdCode, StdName, SKRQC, KHYHQC) values "
                   "(1, 'ZH1', '收款一', '某某建筑公司', '工商银行城关支行')");
        AddLine(1, "ZH1", 1200.5);
        AddLine(2, "ZH9", 300);  // no payee account of that number
    }
    // The line belongs to an application of its own, SQ1 or SQ2, and reaches the summary through
    // HZDBH 'HZ1'. SQJE and CZPFJE get the same amount, and YSZBBH follows the id so that a test
    // can tell the lines apart.
    void AddLine(int id, const std::string& account, double amount) {
        Db().Execute("insert into JZZF_ZJZFSQMX (RWID, SQDBH, HZDBH, JZZFZCLX_DM, ZFFS_DM, YSKMBM, XMBH, JJFLBH, SQJE, "
                     "CZPFJE, ZHBH, YSZBBH) values (?, ?, 'HZ1', '1', '10', '2010101', 'XM1', '30201', ?, ?, ?, ?)",
                     {id, "SQ" + std::to_string(id), amount, amount, account, "ZB" + std::to_string(id)});
    }
    // Runs the export frame; the user's part is scripted before.
    struct Outcome { bool Succeeded, Cancelled; };
    // The frame ends with mrOk whether the export succeeded, was cancelled, was declined or
    // failed. What happened is read from the filter's two flags, with Handled standing for a
    // cancelled file dialog.
    Outcome Run() {
        TZJZFSQSBCZFilter filter;
        filter.BillNo = "HZ1";
        EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, ZJZFExportFrameID, &filter), mrOk);
        User().Verify();
        return {filter.Succeeded, filter.Handled};
    }
    // The exported file is turned back into plain GBK text in back.txt, read in binary mode so
    // that CR LF arrives unchanged, then converted and split. back.txt stays in the folder, which
    // matters to a test that counts the files there.
    std::vector<std::vector<std::string>> ReadBack() {
        const std::string plain = (dir.Path() / "back.txt").string();
        EXPECT_TRUE(TFileEncrypt().decryptFile(target, plain));
        std::ifstream in(plain, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = fromGbk(ss.str());
        std::vector<std::vector<std::string>> lines;
        size_t p = 0;
        while (p < text.size()) {
            size_t e = text.find("\r\n", p);
            EXPECT_NE(e, std::string::npos) << "every line ends with CR LF";
            // EXPECT_NE records the failure but does not stop, so the loop needs its own way out:
            // npos + 2 would wrap round to 1 and the same text would be scanned again without end.
            if (e == std::string::npos) break;
            lines.push_back(SplitDaLine(text.substr(p, e - p)));
            p = e + 2;
        }
        return lines;
    }
};

TEST(PaymentExport, TwoLineSummaryGivesTwoLinesOfThirtyFieldsWithHeaderValuesRepeated) {
    ExportFixture f;
    f.User().ExpectSaveFile(f.target);
    const auto filter = f.Run();
    EXPECT_TRUE(filter.Succeeded);
    EXPECT_FALSE(filter.Cancelled);
    const auto lines = f.ReadBack();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines) {
        ASSERT_EQ(l.size(), size_t(ZJZFExportFieldCount));
        EXPECT_EQ(l[0], "2026");           // DataYear
        EXPECT_EQ(l[1], "1");              // PayType
        EXPECT_EQ(l[2], "00007");          // PayId
        EXPECT_EQ(l[4], "001001001");      // Eid
        EXPECT_EQ(l[5], "SL001001001");    // Ecode
        EXPECT_EQ(l[6], "001");            // Peid: the top unit
        EXPECT_EQ(l[7], "21");
        EXPECT_EQ(l[8], "11");
        EXPECT_EQ(l[22], "HZ1");
        EXPECT_EQ(l[27], "2026-03-05");
        EXPECT_EQ(l[28], "0");
    }
    // Their own line values; the second line has no payee account.
    EXPECT_EQ(lines[0][16], "1200.5");
    EXPECT_EQ(lines[0][19], "某某建筑公司");
    EXPECT_EQ(lines[0][20], "工商银行城关支行");
    EXPECT_EQ(lines[0][29], "ZB1");
    EXPECT_EQ(lines[1][16], "300");
    EXPECT_EQ(lines[1][19], "");
    EXPECT_EQ(lines[1][20], "");
    // The account number comes from the line itself, so it is exported even when JC_SKZH has no
    // name and bank for it.
    EXPECT_EQ(lines[1][21], "ZH9");
    EXPECT_EQ(lines[1][29], "ZB2");
    // Only the scrambled file is left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.dir.Path()), fs::directory_iterator()), 2);  // out.da_, back.txt
}

TEST(PaymentExport, OverwritingLongerFileLeavesNoRemainder) {
    ExportFixture f;
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the export opens it. A file written over but not shortened would keep its 100000 bytes and
    // miss the limit of 1000 below.
    std::ofstream(f.target, std::ios::binary) << std::string(100000, 'x');
    f.User().ExpectSaveFile(f.target).ExpectAsk((f.dir.Path() / "out").string() + ".da_文件已经存在,是否覆盖？", true);
    EXPECT_TRUE(f.Run().Succeeded);
    EXPECT_LT(fs::file_size(f.target), 1000u);
    EXPECT_EQ(f.ReadBack().size(), 2u);
}

// Two ways of not exporting are told apart: leaving the file dialog sets the cancelled flag, while
// answering no to the overwrite question leaves both flags false and the three bytes of "old" in
// place.
TEST(PaymentExport, CancelIsMarkedAndDeclinedOverwriteIsNot) {
    ExportFixture f;
    f.User().ExpectFileDialogCancel(true);
    auto cancelled = f.Run();
    EXPECT_FALSE(cancelled.Succeeded);
    EXPECT_TRUE(cancelled.Cancelled);
    EXPECT_FALSE(fs::exists(f.target));

    std::ofstream(f.target, std::ios::binary) << "old";
    f.User().ExpectSaveFile(f.target).ExpectAsk((f.dir.Path() / "out").string() + ".da_文件已经存在,是否覆盖？", false);
    auto declined = f.Run();
    EXPECT_FALSE(declined.Succeeded);
    EXPECT_FALSE(declined.Cancelled);
    EXPECT_EQ(fs::file_size(f.target), 3u);
}

TEST(PaymentExport, PayeeNameGbkCannotHoldFailsWithMessageAndNoFile) {
    ExportFixture f;
    f.Db().Execute("update JC_SKZH set SKRQC = '某公司😀'");
    f.User().ExpectSaveFile(f.target).ExpectHint("第1行的Receiver“某公司😀”含有导出文件无法保存的字符。");
    const auto filter = f.Run();
    EXPECT_FALSE(filter.Succeeded);
    EXPECT_FALSE(filter.Cancelled);
    EXPECT_FALSE(fs::exists(f.target));
    EXPECT_TRUE(fs::is_empty(f.dir.Path()));
}

// The frame is opened directly because Run is tied to HZ1. The file name is asked for even though
// the summary has no rows, so the save dialog must be scripted, yet no file may appear under that
// name.
TEST(PaymentExport, SummaryWithoutRowsFails) {
    ExportFixture f;
    f.User().ExpectSaveFile(f.target);
    TZJZFSQSBCZFilter filter;
    filter.BillNo = "HZ9";
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, ZJZFExportFrameID, &filter), mrOk);
    f.User().Verify();
    EXPECT_FALSE(filter.Succeeded);
    EXPECT_FALSE(fs::exists(f.target));
}

}  // namespace

}  // namespace test_payment_export
