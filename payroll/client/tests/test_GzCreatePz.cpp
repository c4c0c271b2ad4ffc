// Payroll voucher templates and the vouchers made from them: loading (no
// line or combination request without templates), the save checks in
// their order with the unique name, the lines as sent (quotes doubled, the
// combination modes "10" and "11"), the business dates, and the voucher:
// amount times rate, negative lines on the other side, lines that round to
// zero left out, the balance check, and the hand-over to the ledger.
#include <gtest/gtest.h>

#include "GzPzFixture.h"
#include "K8_Util_GzCreatePz.h"
#include "platform/core/currency.h"
#include "platform/data/tablelabel.h"
#include "platform/ledgerops/gl.h"
#include "platform/ledgerops/ledgertables.h"
#include "platform/testing/testkit.h"

namespace test_GzCreatePz {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;
using platform::TK8CacheItem;

namespace {

// The message a call raises; empty when it raises none.
template <class F>
std::string ErrorOf(F&& f) {
    // Turns a raised exception into its text so that refusals can be compared like values. The
    // text is copied into the returned string before the exception object is gone.
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

using TPzFixture = testkit::TGzPzFixture;

}  // namespace

TEST(GzCreatePz, ACategoryWithoutTemplatesAsksForNoLinesOrCombinations) {
    TPzFixture f;
    f.Dm();
    // Only category 2 loses its templates; category 1 keeps its two for the second half of the
    // test.
    f.session.Database()->ExecScript("delete from Gz_CreatePzMain where GzLbID = 2");
    TGzPzTemplates none(f.session.Context(), f.Category(2));
    none.Load();
    EXPECT_EQ(none.Heads().Count(), 0);
    // Without heads there are no identifiers to ask for, so neither request may be sent, not even
    // with an empty list.
    EXPECT_EQ(f.service.Calls<pj::TGzCreatePzItemJob>(), 0);
    EXPECT_EQ(f.service.Calls<pj::TGzCreatePzGetHsCombsJob>(), 0);

    TGzPzTemplates all(f.session.Context(), f.Category(1));
    all.Load();
    ASSERT_EQ(all.Heads().Count(), 2);
    // Lines are fetched for all heads in one request, with the identifiers joined by semicolons.
    EXPECT_EQ(f.service.LastSent<pj::TGzCreatePzItemJob>(pj::jm_GzCreatePzItem_List).Data.TempIDs, "1;2");
    // The combinations are likewise asked for together. The 0 of lines without a combination is
    // part of the list.
    EXPECT_EQ(f.service.LastSent<pj::TGzCreatePzGetHsCombsJob>(pj::jm_GzGetHsCombs).Data.IDs, "0;9");
    // Debit lines first, whatever the load order.
    const auto lines = all.LinesOf(1);
    // Must hold before lines[0] and lines[1] are read.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Side, psDebit);
    EXPECT_EQ(lines[0].HsCombID, 9);
    EXPECT_EQ(lines[0].DateRule, drPeriodLastDay);
    EXPECT_EQ(lines[1].AccountCode, "2211");
}

TEST(GzCreatePz, SaveChecksInOrderWithAUniqueNameAndSendsNothingWhenRefused) {
    TPzFixture f;
    f.Dm();
    TGzPzTemplates t(f.session.Context(), f.Category(1));
    t.Load();
    // Line takes side, account and amount, with an optional rate. One line on each side is the
    // least a template needs to be saved.
    const std::vector<TGzPzLine> both = {TPzFixture::Line(psDebit, 1, 10), TPzFixture::Line(psCredit, 2, 10)};
    struct Case {
        bool Adding;
        const char* Name;
        std::vector<TGzPzLine> Lines;
        const char* Refusal;
    };
    // The name is tested before the lines: "ABC" with no lines at all is refused for its name.
    // Blanks around the name are ignored, so " 计提工资 " is still taken. Line numbers in a refusal
    // count within one side: the third line handed in is the second credit line.
    const Case cases[] = {
        {true, "  ", both, "请输入凭证名称！"},
        {true, " 计提工资 ", both, "已经存在这样的凭证，请重新输入凭证名称！"},
        {true, "ABC", {}, "已经存在这样的凭证，请重新输入凭证名称！"},
        {true, "abc", both, ""},  // names differ by case
        {true, "新凭证", {both[1]}, "请填入借方分录！"},
        {true, "新凭证", {both[0]}, "请填入贷方分录！"},
        {false, "计提工资", both, ""},  // modify does not test the name
        {true, "新凭证", {both[0], both[1], TPzFixture::Line(psCredit, 0, 5)}, "贷方第2行分录没有设置科目！"},
    };
    // CheckSave answers with the refusal as text, empty when saving is allowed.
    for (const auto& c : cases) EXPECT_EQ(t.CheckSave(c.Adding, c.Name, c.Lines), c.Refusal) << c.Name;

    // Identifier 0 means a new template. Save applies the same checks but raises the refusal, so
    // nothing can be stored past them.
    const std::string refusal = ErrorOf(
        [&] { t.Save(0, "新凭证", 4, {both[0], TPzFixture::Line(psCredit, 0, 10)}); });
    EXPECT_EQ(refusal, "贷方第1行分录没有设置科目！");
    EXPECT_EQ(f.service.Calls<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_Add), 0);
}

TEST(GzCreatePz, LinesAreSentDebitFirstWithQuotesDoubledAndTheirCombinationModes) {
    TPzFixture f;
    f.Dm();
    TGzPzTemplates t(f.session.Context(), f.Category(1));
    t.Load();
    TGzPzLine credit = TPzFixture::Line(psCredit, 2, 10);  // stored combination kept: "11" with its identifier
    credit.HsCombID = 9;
    TGzPzLine chosen = TPzFixture::Line(psDebit, 1, 6);  // chosen dimensions: "10", found or made by the service
    chosen.DimsChosen = true;
    // The first two places are the project and the department, sent as hcXMID 7 and hcDeptID 2;
    // the zeros are dimensions left open.
    chosen.DimIDs = {7, 2, 0, 0, 0};
    chosen.RangeText = "[部门]='O'Neil'";
    chosen.RangeCondition = "E.BmName='O'Neil'";
    chosen.ItemExpression = "P.F'1";
    TGzPzLine cleared = TPzFixture::Line(psDebit, 1, 4);  // chosen, all cleared: "11" with no combination
    // With DimsChosen set the dimensions count, not the stored identifier: they are all zero, so 0
    // is sent although HsCombID still holds 9.
    cleared.DimsChosen = true;
    cleared.HsCombID = 9;
    // The credit line is handed in first on purpose; it has to arrive last, with the two debit
    // lines keeping their order.
    t.Save(0, "新凭证", 4, {credit, chosen, cleared});

    const auto& job = f.service.LastSent<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_Add);
    EXPECT_EQ(job.Data.TempName, "新凭证");
    EXPECT_EQ(job.Data.GzLbID, 1);
    EXPECT_EQ(job.Data.GzYear, 2026);
    EXPECT_EQ(job.Data.UserName, f.session.Context().GetCurrUser());
    ASSERT_EQ(job.Count(), 3);
    struct Expected {
        int Side;
        int32_t Comb;
        const char* Mode;
        int32_t XMID, DeptID;
    };
    // Read per line as sent. Only mode "10" carries dimensions; the kept combination travels as
    // its identifier 9 alone, and the cleared one as 0 without dimensions.
    const Expected expected[] = {{psDebit, 0, "10", 7, 2}, {psDebit, 0, "11", 0, 0}, {psCredit, 9, "11", 0, 0}};
    for (int i = 0; i < 3; ++i) {
        auto& row = const_cast<pj::TGzCreatePzJob&>(job).ItemAs<TK8CacheItem>(i);
        EXPECT_EQ(row.FieldByColumnID(pj::gzpiSide).AsInteger(), expected[i].Side) << i;
        EXPECT_EQ(row.FieldByColumnID(pj::gzpiGzYear).AsInteger(), 2026);
        // Each line has exactly one child, its combination, even when that combination is empty.
        ASSERT_EQ(row.Count(), 1) << i;
        auto& comb = row.ItemAs<TK8CacheItem>(0);
        EXPECT_EQ(comb.FieldByColumnID(platform::hcRwID).AsInteger(), expected[i].Comb) << i;
        EXPECT_EQ(comb.FieldByColumnID(platform::hcMode).AsString(), expected[i].Mode) << i;
        EXPECT_EQ(comb.FieldByColumnID(platform::hcXMID).AsInteger(), expected[i].XMID) << i;
        EXPECT_EQ(comb.FieldByColumnID(platform::hcDeptID).AsInteger(), expected[i].DeptID) << i;
    }
    auto& first = const_cast<pj::TGzCreatePzJob&>(job).ItemAs<TK8CacheItem>(0);
    // All three quotes of [部门]='O'Neil' are doubled, the delimiters as well as the one inside the
    // name.
    EXPECT_EQ(first.FieldByColumnID(pj::gzpiRangeText).AsString(), "[部门]=''O''Neil''");
    EXPECT_EQ(first.FieldByColumnID(pj::gzpiRangeCondition).AsString(), "E.BmName=''O''Neil''");
    EXPECT_EQ(first.FieldByColumnID(pj::gzpiItemExpression).AsString(), "P.F''1");
    // The combination the service is asked to resolve becomes the ledger's own.
    EXPECT_EQ(platform::ResolveHsComb(*f.session.Database(), first.ItemAs<TK8CacheItem>(0)), 10);
    // Saved, the templates are loaded again.
    EXPECT_EQ(f.service.Calls<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_List), 2);
}

TEST(GzCreatePz, BusinessDatesOfTheThreeRules) {
    const platform::TDateTime login = platform::EncodeDate(2026, 3, 31);
    struct Case {
        int Rule, Year, Period;
        platform::TDateTime Date;
    };
    // The login date rule ignores year and period, hence the unrelated 2025 and 7. February checks
    // the last day in an ordinary and a leap year, 28 and 29.
    const Case cases[] = {
        {drLoginDate, 2025, 7, login},
        {drPeriodFirstDay, 2026, 2, platform::EncodeDate(2026, 2, 1)},
        {drPeriodLastDay, 2026, 2, platform::EncodeDate(2026, 2, 28)},
        {drPeriodLastDay, 2024, 2, platform::EncodeDate(2024, 2, 29)},
        {drPeriodLastDay, 2026, 12, platform::EncodeDate(2026, 12, 31)},
        {drPeriodFirstDay, 2026, 13, platform::EncodeDate(2026, 12, 1)},  // the thirteenth period: December
        {drPeriodLastDay, 2026, 13, platform::EncodeDate(2026, 12, 31)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GzPzBusinessDate(c.Rule, login, c.Year, c.Period), c.Date) << c.Rule << " " << c.Period;
    // The captions are indexed by the rule's value, so their order must follow the order of the
    // rules.
    EXPECT_STREQ(GzPzDateRuleCaptions[drPeriodLastDay], "期间最后一天");
}

TEST(GzCreatePz, VoucherLinesNegativeToTheOtherSideTinyLeftOutAndTheBalanceChecked) {
    TPzFixture f;
    f.Dm();
    TGzPzTemplates t(f.session.Context(), f.Category(1));
    t.Load();
    TK8CacheItem& head = *t.FindHead(1);
    using L = std::vector<TGzPzLine>;
    // 200 × 0.5 = 100 debit; -20 debit goes to credit; 0.004 rounds to zero.
    auto voucher = t.BuildVoucher(head, {TPzFixture::Line(psDebit, 1, 200, 0.5), TPzFixture::Line(psDebit, 1, -20),
                                         TPzFixture::Line(psDebit, 1, 0.004), TPzFixture::Line(psCredit, 2, 80)});
    // Four lines go in and three come out, the one of 0.004 being dropped.
    ASSERT_EQ(voucher->Count(), 3);
    // Each pair is debit, credit. Moving -20 across as 20 keeps the voucher balanced: 100.00 on
    // the debit side against 20.00 + 80.00 on the credit side.
    const char* amounts[3][2] = {{"100.00", "0.00"}, {"0.00", "20.00"}, {"0.00", "80.00"}};
    for (int i = 0; i < 3; ++i) {
        auto& item = voucher->ItemAs<TK8CacheItem>(i);
        EXPECT_EQ(item.FieldByColumnID(platform::aviDebit).AsCurrency(), platform::StrToCurr(amounts[i][0])) << i;
        EXPECT_EQ(item.FieldByColumnID(platform::aviCredit).AsCurrency(), platform::StrToCurr(amounts[i][1])) << i;
    }
    // The voucher group and the template's identifier are taken from the head, not from the lines.
    EXPECT_EQ(voucher->FieldByColumnID(platform::avPzGroupID).AsInteger(), 4);
    EXPECT_EQ(voucher->FieldByColumnID(platform::avTemplateID).AsInteger(), 1);

    EXPECT_EQ(ErrorOf([&] {
                  // One hundredth of difference is enough to refuse; both totals are named so that
                  // the user can find the gap.
                  t.BuildVoucher(head, L{TPzFixture::Line(psDebit, 1, 100), TPzFixture::Line(psCredit, 2, 99.99)});
              }),
              "凭证借方合计100.00与贷方合计99.99不相等，不能生成凭证。");
    EXPECT_EQ(ErrorOf([&] {
                  // 0.001 rounds to 0.00 and 0 × 3 is 0, so both lines are left out. The totals
                  // would agree at zero, therefore an empty voucher needs a refusal of its own.
                  t.BuildVoucher(head, L{TPzFixture::Line(psDebit, 1, 0.001), TPzFixture::Line(psCredit, 2, 0, 3)});
              }),
              "凭证的所有分录都为0不能生成凭证.");
}

TEST(GzCreatePz, VoucherHandedToTheLedgerWithItsCombinationAndLogged) {
    TPzFixture f;
    f.Dm();
    auto& db = *f.session.Database();
    // The ledger is set to 2025 while payroll works in 2026, which is what brings up the period
    // warning in the first two attempts.
    platform::SaveAccountSet(db, {2025, 3, 1, "本单位"});
    platform::TLedgerVoucherEditor editor(db);
    // Registers the editor as the receiver of vouchers; until this is done CreateVoucher has
    // nobody to hand over to.
    editor.RegisterObjFilter();
    TGzPzTemplates t(f.session.Context(), f.Category(1));
    t.Load();
    auto lines = t.LinesOf(1);
    // The template stores a rule, not a date, so each line's date is worked out here before the
    // voucher is made: the last day of period 3 gives 31 March 2026.
    for (auto& line : lines) line.BizDate = GzPzBusinessDate(line.DateRule, platform::EncodeDate(2026, 3, 31), 2026, 3);

    // An unbalanced template hands nothing over.
    f.session.User().ExpectWarning("期间不相同");  // the ledger's year is 2025
    auto unbalanced = lines;
    // Credit 99 against debit 100. The warning still appears, so the periods are compared before
    // the balance is refused.
    unbalanced[1].Amount = 99;
    EXPECT_FALSE(ErrorOf([&] { t.CreateVoucher(1, unbalanced, 3); }).empty());
    EXPECT_EQ(db.QueryValue("select count(*) from ZW_AcctVchr").AsInteger(), 0);
    f.session.User().Verify();

    // The mismatch of periods only warns: the voucher is made all the same, and the hint lists its
    // number and lines.
    f.session.User().ExpectWarning("期间不相同").ExpectHint(
        "已生成凭证 记-1。\n借 5001 工资 100.00 摘要“工资”\n贷 2211 应付工资 100.00 摘要“应付”");
    auto voucher = t.CreateVoucher(1, lines, 3);
    f.session.User().Verify();
    ASSERT_NE(voucher, nullptr);
    // The refused attempt used up no number, so the first voucher made is 1.
    EXPECT_EQ(voucher->FieldByColumnID(platform::avNumber).AsInteger(), 1);
    EXPECT_EQ(db.QueryValue("select count(*) from ZW_AcctVchrItem where HsCombID = 9 and Debit = 100").AsInteger(), 1);
    auto& debit = voucher->ItemAs<TK8CacheItem>(0);
    ASSERT_EQ(debit.Count(), 1);
    // The combination travels with its dimensions: identifier 9 in the ledger row, project 7 in
    // the voucher handed back.
    EXPECT_EQ(debit.ItemAs<TK8CacheItem>(0).FieldByColumnID(platform::hcXMID).AsInteger(), 7);
    EXPECT_EQ(debit.FieldByColumnID(kItemBizDate).AsDateTime(), platform::EncodeDate(2026, 3, 31));
    // The log entry names the voucher by group and number, the same "记-1" the user saw in the
    // hint.
    EXPECT_EQ(db.QueryValue("select LogText from Sys_OperationLog where Caption = '生成凭证'").AsString(), "记-1");

    // Ledger and payroll in the same year and period: no warning.
    platform::SaveAccountSet(db, {2026, 3, 1, "本单位"});
    f.session.User().ExpectHint(
        "已生成凭证 记-2。\n借 5001 工资 100.00 摘要“工资”\n贷 2211 应付工资 100.00 摘要“应付”");
    EXPECT_NE(t.CreateVoucher(1, lines, 3), nullptr);
    f.session.User().Verify();

    // No ledger to take the voucher: refused in words, nothing written.
    editor.UnregisterObjFilter();
    EXPECT_EQ(ErrorOf([&] { t.CreateVoucher(1, lines, 3); }), "没有总账接收凭证，凭证没有生成。");
    // The refusal reaches the caller as an exception alone; no hint or warning was announced for
    // this call.
    f.session.User().Verify();
    // Still the two vouchers made above; neither refusal left a row behind.
    EXPECT_EQ(db.QueryValue("select count(*) from ZW_AcctVchr").AsInteger(), 2);
}

}  // namespace test_GzCreatePz
