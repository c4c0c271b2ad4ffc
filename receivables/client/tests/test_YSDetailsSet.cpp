// The detail ledger's condition dialog: the ledger opened from the console
// asks for its condition, runs what was chosen, refuses without a customer,
// and moves a range that starts before the module's start of use.
#include <gtest/gtest.h>

#include "K8_Frame_Receivables_QueryAlys_YSDetails.h"
#include "K8_Frame_Receivables_QueryAlys_YSDetailsSet.h"
#include "RcvFixture.h"
#include "platform/billdesign/billview.h"
#include "platform/screens/framemgr.h"

namespace test_YSDetailsSet {

using namespace receivables_client;
using platform::receivables_jobs::TYSDetailsQueryJob;
using receivables_testkit::RcvErrorOf;
using receivables_testkit::TRcvFixture;

// Takes the place of the bill viewer: while an instance lives, it receives the requests to show a
// bill and keeps their data for the test. Registration is tied to construction and destruction, so
// an instance declared in a test stops listening at the end of its scope.
class TBillViewListener : public platform::TQELFilterParticipant {
public:
    TBillViewListener() { RegisterObjFilter(); }
    ~TBillViewListener() override { UnregisterObjFilter(); }
    // Binds Seen to its atom type; the definer picks the handler by that type, so other filter
    // atoms do not arrive there.
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TBillViewListener::Seen); }
    void Seen(platform::TQELFilterEvent& e, platform::TBillReferenceFilterAtom& atom) {
        Seen_.push_back(atom.Data);
        // Claims the request, so the test needs no bill screen to answer it.
        e.Handled = true;
    }
    std::vector<platform::TBillReferenceData> Seen_;
};

// Here the ledger starts without a condition, so Open runs the modal condition dialog first. Each
// test that calls Open must queue its dialog script with ExpectModalFrame beforehand; the script
// then runs inside Open, and its choices can be read from the frame's atom afterwards.
class YSDetailsSetTest : public ::testing::Test {
protected:
    YSDetailsSetTest() {
        receivables_testkit::PrepareBadDebtData(f);  // currencies, accounts 11 and 5; in use from 2026/3
        // One bill for each of two customers, YS1 for customer 2 and YS2 for customer 1, so the
        // bill code in the grid tells which customer the ledger was run for.
        f.session.Database()->ExecScript(
            "insert into YS_ReceAcco1 (RwID, BillCode, BillFlag, KHID, CurrencyID, YSMoney, BWBYSMoney, YWDate, AccYear,"
            " AccPeriod, IsAudit, IsInit, DebitKMID) values"
            " (1, 'YS1', 0, 2, 1, 500, 500, '2026-03-03', 2026, 3, 1, 0, 11),"
            " (2, 'YS2', 0, 1, 1, 300, 300, '2026-03-05', 2026, 3, 1, 0, 11);");
        // Records the request and adds no item, so the ledger has no opening balance to start
        // from.
        f.rcv.Answer<TYSDetailsQueryJob>(0, [this](TYSDetailsQueryJob& job) { sent = job.Data; });
    }
    ~YSDetailsSetTest() override { platform::GetFrameMgr().CloseAll(); }

    // Returns null when the ledger does not stay open, as after Cancel in its dialog, so null is
    // an expected result in one test and a failure in the others.
    TFrmYSDetailsQuery* Open() {
        TYSDetailsQueryAtom atom;  // as the console opens it: no condition, no context
        if (platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x11820193, &atom) != 1) return nullptr;
        return dynamic_cast<TFrmYSDetailsQuery*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    }

    TRcvFixture f;
    platform::TQELSqlQueryService service;
    platform::receivables_jobs::TYSDetailsQuerySetData sent;
};

TEST_F(YSDetailsSetTest, TheChosenConditionIsRun) {
    f.User().ExpectModalFrame(0x11820199, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmYSDetailsQueryFilter&>(fr);
        // These checks come before any input, since they describe the dialog's defaults: all
        // types, all currencies, period bills rather than opening bills, starting at 2026/3.
        EXPECT_EQ(d.CbbBillType.Items(0).Text, "(所有类型)");
        EXPECT_EQ(d.CbbHB.Text(), "(所有币别)");
        EXPECT_TRUE(d.NotIniBill.Checked());
        EXPECT_EQ(d.SpeSY.Value(), 2026);
        EXPECT_EQ(d.SpeSM.Value(), 3);
        // Customer and account are typed as codes. The dialog has to resolve them to row ids, 02
        // to customer 2 and 1122 to account 11, as checked on the atom below.
        d.EdtKH.UserSetValue("02");
        d.EdtYSKM.UserSetValue("1122");
        d.CbbHB.SetText("人民币");
        // Ticking this box sets IncludeNotAudited, so it widens the selection to unaudited bills
        // in spite of its name.
        d.CkbisAudit.SetChecked(true);
        d.K8Button_OkClick();
    });
    TFrmYSDetailsQuery* frame = Open();
    ASSERT_NE(frame, nullptr);
    // Confirms that the expected dialog really came up; otherwise the checks inside the script
    // would have been skipped unnoticed.
    f.User().Verify();
    const auto& d = frame->Atom().Data;
    EXPECT_EQ(d.KHID, 2);
    EXPECT_EQ(d.KHCode, "02");
    EXPECT_EQ(d.KHName, "乙公司");
    EXPECT_EQ(d.BillType, -1);
    EXPECT_EQ(d.HBID, 1);
    EXPECT_EQ(d.HBName, "人民币");
    EXPECT_EQ(d.KMID, 11);
    EXPECT_EQ(d.KMCode, "1122");
    EXPECT_TRUE(d.IncludeNotAudited);
    EXPECT_EQ(sent.KHID, 2);
    auto& g = frame->GetGridView();
    // Counted over the whole grid, so a bill listed twice would be noticed as well as a missing
    // one.
    int bills = 0;
    for (int r = TFrmYSDetailsQuery::kFirstRow; r < g.RowCount(); ++r)
        if (g.Cells(frame->ColByColumnName("BillCode"), r) == "YS1") ++bills;
    EXPECT_EQ(bills, 1);
    // Row 3 holds the opening row, so the first bill stands in row 4.
    EXPECT_EQ(g.Cells(frame->ColByColumnName("BillCode"), 4), "YS1");
}

TEST_F(YSDetailsSetTest, NoCustomerIsRefusedAndTheConditionKept) {
    f.User().ExpectModalFrame(0x11820199, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmYSDetailsQueryFilter&>(fr);
        // Two settings are changed before OK so that the later checks mean something: the atom
        // must still hold its old values although the controls differ.
        d.CkbisAudit.SetChecked(true);
        d.CbbBillType.SetItemIndex(2);
        EXPECT_EQ(RcvErrorOf([&] { d.K8Button_OkClick(); }), "请选择一个客户!");
        // A modal result of 0 keeps the dialog open, so the user can still choose a customer.
        EXPECT_EQ(d.GetModalResult(), 0);
        // The refusal has to come before anything is written back. The type is still 0, neither
        // the -1 for all types nor the value of the chosen entry.
        auto& atom = dynamic_cast<TYSDetailsQueryAtom&>(*d.GetFilter());
        EXPECT_FALSE(atom.Data.IncludeNotAudited);
        EXPECT_EQ(atom.Data.BillType, 0);
        // After the refusal the dialog is still running, so the script has to end it itself.
        d.K8Button_CancelClick();
    });
    EXPECT_EQ(Open(), nullptr);  // Cancel closes the ledger
    f.User().Verify();
}

TEST_F(YSDetailsSetTest, OpeningBillsAndTheStartOfUse) {
    f.User().ExpectModalFrame(0x11820199, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmYSDetailsQueryFilter&>(fr);
        d.EdtKH.UserSetValue("01");
        // Gives a range of 2026/1 to 2026/5. OK moves the start to period 3 and leaves the end at
        // 5.
        d.SpeSM.SetValue(1);  // before the start of use (2026/3)
        d.SpeEM.SetValue(5);
        // Opening bills have no period range, so choosing them locks the year field; going back
        // must unlock it, and the condition must end up without IsInitBill.
        d.IniBill.SetChecked(true);
        EXPECT_FALSE(d.SpeSY.Enabled());
        d.NotIniBill.SetChecked(true);
        EXPECT_TRUE(d.SpeSY.Enabled());
        d.K8Button_OkClick();
        // Read after OK but still inside the script: the dialog's own field shows the moved start,
        // not just the atom.
        EXPECT_EQ(d.SpeSM.Value(), 3);
    });
    TFrmYSDetailsQuery* frame = Open();
    ASSERT_NE(frame, nullptr);
    f.User().Verify();
    EXPECT_EQ(frame->Atom().Data.StartPeriod, 3);
    EXPECT_EQ(frame->Atom().Data.EndPeriod, 5);
    EXPECT_FALSE(frame->Atom().Data.IsInitBill);
}

// The bill kinds with details are the dialog's list and the bills a double
// click opens.
TEST_F(YSDetailsSetTest, BillKindsListedAndABillRowOpens) {
    f.User().ExpectModalFrame(0x11820199, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmYSDetailsQueryFilter&>(fr);
        std::vector<std::string> kinds;
        // The list is compared whole, so an added, missing or reordered kind fails here.
        for (int i = 0; i < d.CbbBillType.Count(); ++i) kinds.push_back(d.CbbBillType.Items(i).Text);
        EXPECT_EQ(kinds, (std::vector<std::string>{"(所有类型)", "应收款单", "收款单", "退款单"}));
        d.EdtKH.UserSetValue("01");
        d.CbbBillType.SetText("应收款单");
        d.K8Button_OkClick();
    });
    TFrmYSDetailsQuery* frame = Open();
    ASSERT_NE(frame, nullptr);
    f.User().Verify();
    // The condition carries the kind's own number, not its place in the list: 应收款单 is entry 1 but
    // is stored as 37.
    EXPECT_EQ(frame->Atom().Data.BillType, 37);
    // Created once the ledger is open, so what it records comes from the double-click.
    TBillViewListener seen;
    auto& g = frame->GetGridView();
    ASSERT_EQ(g.Cells(frame->ColByColumnName("BillCode"), 4), "YS2");
    g.FocusCell(frame->ColByColumnName("BillName"), 4);
    frame->GridViewDblClick();
    ASSERT_EQ(seen.Seen_.size(), 1u);
    // The bill is passed on by its row id, 2 for YS2, not by the code shown in the grid.
    EXPECT_EQ(seen.Seen_[0].BillIDs, std::vector<int32_t>{2});
    EXPECT_EQ(seen.Seen_[0].RefKind, 2);
}

// An opening-balance answer without its fields, or with no item at all:
// the opening row shows 0.00 and the rows still run from it.
TEST_F(YSDetailsSetTest, AnOpeningAnswerWithoutItsFields) {
    // The first round answers with an item whose fields were never set, the second with no item.
    // Both must count as an opening balance of zero, so the bill of 300 brings the balance to
    // 300.00.
    for (bool item : {true, false}) {
        // Replaces the fixture's answer for the same job. The flag is captured by value because
        // the handler stays registered after the loop variable is gone.
        f.rcv.Answer<TYSDetailsQueryJob>(0, [item](TYSDetailsQueryJob& job) {
            if (item) job.Add(platform::TableLabelByID(0x10308).CreateEmptyCacheItem());
        });
        TYSDetailsQueryAtom atom;
        atom.SetUIContext(&f.Module());
        atom.Data.KHID = 1;
        atom.Data.BillType = -1;
        atom.Data.StartYear = atom.Data.EndYear = 2026;
        atom.Data.StartPeriod = atom.Data.EndPeriod = 3;
        // The condition is given here, so no dialog script is queued.
        atom.SetGivenObject(true);
        ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x11820193, &atom), 1);
        auto* frame = dynamic_cast<TFrmYSDetailsQuery*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
        ASSERT_NE(frame, nullptr);
        auto& g = frame->GetGridView();
        EXPECT_EQ(g.Cells(frame->ColByColumnName("YWYear"), 3), "期初余额") << item;
        EXPECT_EQ(g.Cells(frame->ColByColumnName("YENtrl"), 3), "0.00") << item;
        EXPECT_EQ(g.Cells(frame->ColByColumnName("BillCode"), 4), "YS2") << item;
        EXPECT_EQ(g.Cells(frame->ColByColumnName("YENtrl"), 4), "300.00") << item;
        // Closes this round's ledger so that the next one starts with no window left over.
        platform::GetFrameMgr().CloseAll();
    }
}

}  // namespace test_YSDetailsSet
