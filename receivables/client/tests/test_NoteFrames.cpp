// The note frames: each operation's checks, the state it sets, undo, the
// discount and interest computations, and the answer to the note's model.
#include <gtest/gtest.h>

#include <string>

#include "K8_Frame_Receivables_NoteCalculateInterest.h"
#include "K8_Frame_Receivables_NoteDiscount.h"
#include "K8_Frame_Receivables_NoteDrop.h"
#include "K8_Frame_Receivables_NoteEndorsement.h"
#include "K8_Frame_Receivables_NoteGathering.h"
#include "RcvFixture.h"
#include "platform/billdesign/billdata.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"

namespace test_NoteFrames {

using namespace receivables_client;
using platform::EncodeDate;
using receivables_testkit::TRcvFixture;

// Records the frames' answers as the note's model would receive them.
class TAnswerCatcher : public platform::TQELFilterParticipant {
public:
    // One entry per answer, in order of arrival, holding the answer's Save flag. An empty list
    // means that no frame has answered yet.
    std::vector<bool> Answers;
    TAnswerCatcher() { RegisterObjFilter(); }
    // The handler is defined on this object, so it must be unregistered before the object goes
    // away.
    ~TAnswerCatcher() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TAnswerCatcher::OnNote); }

private:
    void OnNote(platform::TQELFilterEvent& e, TNoteFilterAtom& atom) {
        // Events of other modes are passed over, so they cannot be counted as answers.
        if (e.Mode == 1) Answers.push_back(atom.Save);
    }
};

// The note lives in memory as the head row of a bill, and its fields are reached by column ID. The
// frames edit that row directly, which is why the tests read results from head() and not from the
// database.
class NoteFramesTest : public ::testing::Test {
protected:
    NoteFramesTest() : bill(platform::TableLabelOfID(0x1030f), nullptr, nullptr) {
        // The account fields take a code and store the RwID: typing 1002 must leave 9 in the note.
        f.session.Database()->ExecScript(
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, HBID) values (9, '1002', '银行存款', -1, 1),"
            " (12, '6603', '财务费用', -1, 1)");
        bill.Clear();
        // Column 33 is the note's state: 22 blank, 23 endorsed, 24 discounted, 25 collected.
        // Columns 34 and 35 hold the issue date and the due date.
        head().FieldByColumnID(33).SetAsInteger(22);
        head().FieldByColumnID(34).SetAsDateTime(EncodeDate(2026, 1, 10));
        head().FieldByColumnID(35).SetAsDateTime(EncodeDate(2026, 7, 10));
        head().FieldByColumnID(37).SetAsFloat(10000);
        // At 3.65 percent, 10000 earns exactly 1.00 a day over a 365-day year, so an interest
        // amount equals its number of days.
        head().FieldByColumnID(38).SetAsFloat(3.65);
        head().FieldByColumnID(40).SetAsFloat(10000);
    }
    // Open frames work on the bill through the atom, so they are closed here, while both members
    // still exist.
    ~NoteFramesTest() override { platform::GetFrameMgr().CloseAll(); }

    platform::TK8CacheItem& head() { return *bill.GetMasterCacheItem(); }

    template <class F>
    F& Open() {
        // The atom is shared by all openings and is pointed at the bill again each time. A test
        // that aimed it at another table can therefore go on with Open.
        atom.BillData = &bill;
        auto* frame = dynamic_cast<F*>(platform::GetFrameMgr().ShowFrame(nullptr, nullptr, F::K8ClassID, &atom, 1));
        EXPECT_NE(frame, nullptr);
        return *frame;
    }
    // A plain Open() picks this overload, because F cannot be deduced. It tells whether any frame
    // window is left, and so whether an operation closed its frame.
    bool Open() const { return !platform::GetFrameMgr().FrameWindows().empty(); }

    // Declared first, the fixture is built before the bill, the atom and the catcher, and outlives
    // them.
    TRcvFixture f;
    platform::TBizData bill;
    TNoteHandleFilterAtom atom;
    TAnswerCatcher catcher;
};

TEST_F(NoteFramesTest, EndorsementChecksItsInputAndMarksTheNote) {
    auto& frame = Open<TNoteEndorsementFrame>();
    EXPECT_EQ(frame.Caption(), "应收票据背书");
    EXPECT_EQ(frame.btnOK.Caption(), "背书");
    // The actions are refreshed by hand, so that the Enabled states read next reflect the note's
    // state.
    frame.alMain.UpdateActions();
    EXPECT_TRUE(frame.OkAction.Enabled());
    EXPECT_FALSE(frame.QuashAction.Enabled());
    EXPECT_EQ(head().FieldByColumnID(63).AsDateTime(), platform::Date());  // today

    // The checks run in a fixed order: date, endorsee, account. Each step mends the previous fault
    // and meets the next check. This date is one day before the issue date.
    frame.deDate.UserSetValue("2026-01-09");
    f.User().ExpectHint("背书日期不应小于出票日期[2026-01-10]！");
    frame.OkAction.Execute();
    frame.deDate.UserSetValue("2026-02-01");
    f.User().ExpectHint("请选择被背书方！");
    frame.OkAction.Execute();
    frame.beUnit.UserSetValue("01");
    f.User().ExpectHint("请选择对应科目！");
    frame.OkAction.Execute();
    f.User().Verify();
    // A refused OK sends no answer and leaves the frame open for correction.
    EXPECT_TRUE(catcher.Answers.empty());
    EXPECT_TRUE(Open());

    frame.beKM.UserSetValue("1002");
    frame.edFee.UserSetValue("12.5");
    // With the input complete, OK writes the new state, answers true and closes the frame.
    frame.OkAction.Execute();
    EXPECT_EQ(catcher.Answers, std::vector<bool>{true});
    EXPECT_FALSE(Open());
    EXPECT_EQ(head().FieldByColumnID(33).AsInteger(), 23);
    EXPECT_EQ(head().FieldByColumnID(69).AsString(), "已背书");
    // The code 01 typed above was resolved into the customer's ID and name.
    EXPECT_EQ(head().FieldByColumnID(64).AsInteger(), 1);
    EXPECT_EQ(head().FieldByColumnID(66).AsString(), "甲公司");
    EXPECT_EQ(head().FieldByColumnID(89).AsInteger(), 9);
    EXPECT_DOUBLE_EQ(head().FieldByColumnID(88).AsFloat(), 12.5);
}

TEST_F(NoteFramesTest, AnEndorsedNoteOffersOnlyUndoWhichClearsTheEndorsement) {
    // The note is prepared as already endorsed before the frame opens. State 23 turns OK off,
    // offers undo and locks the inputs.
    head().FieldByColumnID(33).SetAsInteger(23);
    head().FieldByColumnID(64).SetAsInteger(1);
    head().FieldByColumnID(65).SetAsString("01");
    head().FieldByColumnID(66).SetAsString("甲公司");
    head().FieldByColumnID(87).SetAsFloat(3);
    head().FieldByColumnID(90).SetAsString("1002");
    auto& frame = Open<TNoteEndorsementFrame>();
    frame.alMain.UpdateActions();
    EXPECT_FALSE(frame.OkAction.Enabled());
    EXPECT_TRUE(frame.QuashAction.Enabled());
    EXPECT_TRUE(frame.edFee.ReadOnly);
    EXPECT_FALSE(frame.deDate.Enabled());
    frame.QuashAction.Execute();
    // Undo also changes the note, so it answers true just as OK does.
    EXPECT_EQ(catcher.Answers, std::vector<bool>{true});
    EXPECT_EQ(head().FieldByColumnID(33).AsInteger(), 22);
    EXPECT_EQ(head().FieldByColumnID(69).AsString(), "空白");
    // Undo puts texts back to empty and IDs and amounts to 0, beside the return to state 22.
    EXPECT_EQ(head().FieldByColumnID(65).AsString(), "");
    EXPECT_EQ(head().FieldByColumnID(64).AsInteger(), 0);
    EXPECT_DOUBLE_EQ(head().FieldByColumnID(87).AsFloat(), 0);
    EXPECT_EQ(head().FieldByColumnID(90).AsString(), "");
}

TEST_F(NoteFramesTest, DiscountOnTheFiguresOfTheNote) {
    struct Case {
        platform::TDateTime Date;
        double Value, Rate;
        double Proceeds, Charge;
    };
    // Charge = value * rate * (days to the due date - 1) / 360. In the first case 10000 * 6% * 90
    // / 360 = 150. On the due date the count is -1, giving -1.67. In the third, 30 days count as
    // 29 and the charge is 18.125; the tiny addend makes the half cent of the proceeds round up to
    // 4981.88.
    const Case cases[] = {
        {EncodeDate(2026, 4, 10), 10000, 6, 9850, 150},                    // 91 days: counted as 90
        {EncodeDate(2026, 7, 10), 10000, 6, 10001.67, -1.67},              // on the due date: above the value
        {EncodeDate(2026, 6, 10), 5000, 4.5, 5000 - 5000 * 29 / 360.0 * 0.045 + 0.0000001, 0},
    };
    for (const Case& c : cases) {
        head().FieldByColumnID(40).SetAsFloat(c.Value);
        auto& frame = Open<TNoteDiscountFrame>();
        frame.deDate.UserSetValue(platform::DateToStr(c.Date));
        // No calculate button is pressed: the figures are read straight after the rate is entered.
        frame.edRate.UserSetValue(platform::FloatToStr(c.Rate));
        const double proceeds = std::round(c.Proceeds * 100) / 100;
        EXPECT_DOUBLE_EQ(head().FieldByColumnID(75).AsFloat(), proceeds) << c.Rate;
        EXPECT_NEAR(head().FieldByColumnID(76).AsFloat(), c.Value - proceeds, 1e-9) << c.Rate;
        EXPECT_EQ(frame.edValue.Text(), platform::FormatNumStrValue(platform::FloatToStr(proceeds), 2));
        frame.CloseAction.Execute();
    }
    // Closing without OK answers false, once for each of the three rounds.
    EXPECT_EQ(catcher.Answers, (std::vector<bool>{false, false, false}));
}

// The charge is the cents between the note's value and the proceeds, exactly.
TEST_F(NoteFramesTest, DiscountChargeIsTheExactCentsLeft) {
    // 1234.56 * 6% * 90 / 360 = 18.5184, which leaves 1216.0416, rounded to 1216.04. The charge is
    // what remains, 18.52.
    head().FieldByColumnID(40).SetAsFloat(1234.56);
    auto& frame = Open<TNoteDiscountFrame>();
    frame.deDate.UserSetValue(platform::DateToStr(EncodeDate(2026, 4, 10)));
    frame.edRate.UserSetValue("6");
    EXPECT_EQ(head().FieldByColumnID(75).AsFloat(), 1216.04);
    // The comparison is exact on purpose. A bare subtraction of two doubles can miss 18.52 in its
    // last bits, so the charge has to be rounded to cents as well.
    EXPECT_EQ(head().FieldByColumnID(76).AsFloat(), 18.52);
    frame.CloseAction.Execute();
}

TEST_F(NoteFramesTest, DiscountNeedsBankAndAccountAndUndoClearsIt) {
    auto& frame = Open<TNoteDiscountFrame>();
    EXPECT_EQ(frame.Caption(), "应收票据贴现");
    frame.deDate.UserSetValue("2026-04-10");
    f.User().ExpectHint("请选择贴现银行！");
    frame.OkAction.Execute();
    // The bank is entered as a code and a name, and once both are there the check moves on to the
    // settlement account.
    frame.edBankCode.UserSetValue("ICBC");
    frame.edBankName.UserSetValue("工商银行");
    f.User().ExpectHint("请选择结算科目！");
    frame.OkAction.Execute();
    f.User().Verify();
    frame.edRate.UserSetValue("6");
    frame.beKM.UserSetValue("1002");
    frame.OkAction.Execute();
    EXPECT_EQ(head().FieldByColumnID(33).AsInteger(), 24);
    EXPECT_EQ(head().FieldByColumnID(78).AsInteger(), 9);

    // The same note is opened again. Its state is now 24, so the frame comes up locked and undo is
    // what remains.
    auto& again = Open<TNoteDiscountFrame>();
    EXPECT_TRUE(again.edRate.ReadOnly);
    again.QuashAction.Execute();
    EXPECT_EQ(head().FieldByColumnID(33).AsInteger(), 22);
    EXPECT_EQ(head().FieldByColumnID(71).AsString(), "");
    EXPECT_DOUBLE_EQ(head().FieldByColumnID(75).AsFloat(), 0);
    EXPECT_DOUBLE_EQ(head().FieldByColumnID(74).AsFloat(), 0);
    EXPECT_EQ(head().FieldByColumnID(78).AsInteger(), 0);
    // One answer for the discount and one for the undo; the two refused attempts left none.
    EXPECT_EQ(catcher.Answers, (std::vector<bool>{true, true}));
}

TEST_F(NoteFramesTest, CollectionAtMaturity) {
    // The amount to collect comes from the note itself. The frame shows it with two decimals and
    // does not let it be edited.
    head().FieldByColumnID(57).SetAsFloat(10000);
    auto& frame = Open<TNoteGatheringFrame>();
    EXPECT_EQ(frame.Caption(), "票据到期收款");
    EXPECT_EQ(frame.edMoney.Text(), "10000.00");
    EXPECT_TRUE(frame.edMoney.ReadOnly);
    frame.deDate.UserSetValue("2025-12-31");
    f.User().ExpectHint("结算日期不应小于出票日期[2026-01-10]！");
    frame.OkAction.Execute();
    frame.deDate.UserSetValue("2026-07-10");
    f.User().ExpectHint("请选择结算科目！");
    frame.OkAction.Execute();
    f.User().Verify();
    frame.beKM.UserSetValue("1002");
    frame.OkAction.Execute();
    EXPECT_EQ(head().FieldByColumnID(33).AsInteger(), 25);
    EXPECT_EQ(head().FieldByColumnID(56).AsDateTime(), EncodeDate(2026, 7, 10));
}

TEST_F(NoteFramesTest, InterestFromTheLastInterestDate) {
    auto& frame = Open<TCalculateInterestFrame>();
    EXPECT_EQ(frame.Caption(), "票据计息");
    EXPECT_FALSE(frame.btnQuash.Visible());
    // A note without an earlier interest date starts from its issue date, and the new date is
    // proposed as the login date.
    EXPECT_EQ(head().FieldByColumnID(81).AsDateTime(), EncodeDate(2026, 1, 10));  // the issue date
    EXPECT_EQ(head().FieldByColumnID(82).AsDateTime(), EncodeDate(2026, 3, 15));  // the login date
    // OK does not calculate by itself: until CalculateAction has produced an amount, it refuses.
    f.User().ExpectHint("本次计息金额为空，请重新计算！");
    frame.OkAction.Execute();
    f.User().Verify();

    // The same day as the last interest date would be zero days, so the new date must be strictly
    // later.
    frame.deDate.UserSetValue("2026-01-10");
    f.User().ExpectHint("本次计息日期必须在上次计息日期之后！");
    frame.CalculateAction.Execute();
    f.User().Verify();
    frame.deDate.UserSetValue("2026-02-09");  // 30 days
    frame.CalculateAction.Execute();
    // 10000 * 3.65% * 30 / 365 = 30.00.
    EXPECT_DOUBLE_EQ(head().FieldByColumnID(83).AsFloat(), 30.00);
    EXPECT_EQ(frame.edMoney.Text(), "30.00");
    f.User().ExpectHint("请选择利息记入科目！");
    frame.OkAction.Execute();
    f.User().Verify();
    frame.beKM.UserSetValue("6603");
    frame.OkAction.Execute();
    // OK moves the last interest date up to the date just calculated, so the next interest starts
    // where this one ended.
    EXPECT_EQ(head().FieldByColumnID(81).AsDateTime(), EncodeDate(2026, 2, 9));
    EXPECT_EQ(head().FieldByColumnID(33).AsInteger(), 22);  // the state stays
    EXPECT_EQ(catcher.Answers, std::vector<bool>{true});
}

TEST_F(NoteFramesTest, ClosingTheInterestFrameLeavesTheNoteAsItWas) {
    head().FieldByColumnID(81).SetAsDateTime(EncodeDate(2026, 2, 1));
    head().FieldByColumnID(85).SetAsString("6603");
    auto& frame = Open<TCalculateInterestFrame>();
    // The last interest date is now 1 February instead of the issue date, 30 days before this one.
    frame.deDate.UserSetValue("2026-03-03");
    frame.CalculateAction.Execute();
    EXPECT_NE(head().FieldByColumnID(83).AsFloat(), 0);
    // The calculation has already written into the note, so closing has to put the earlier values
    // back. The false answer alone would not undo them.
    frame.CloseAction.Execute();
    EXPECT_EQ(catcher.Answers, std::vector<bool>{false});
    EXPECT_EQ(bill.GetMasterCacheItem()->FieldByColumnID(81).AsDateTime(), EncodeDate(2026, 2, 1));
    EXPECT_EQ(bill.GetMasterCacheItem()->FieldByColumnID(85).AsString(), "6603");
    // Column 82 was empty before the frame opened, so it must be null again and not just some zero
    // date.
    EXPECT_TRUE(bill.GetMasterCacheItem()->FieldByColumnID(82).IsNull());
}

TEST_F(NoteFramesTest, AFrameWithoutANoteToEditDoesNotOpen) {
    platform::TBizData other(platform::TableLabelOfID(0x10303), nullptr, nullptr);
    other.Clear();
    atom.BillData = &other;
    f.User().ExpectError("票据处理初始化失败，无法定位表标签，TNoteHandleBaseClassFrame.CustomizeFrame");
    // ShowFrame is called directly, because Open would point the atom back at the good bill and
    // expect a frame. The bill of another table gives an error and null, with no window left
    // behind.
    EXPECT_EQ(platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TNoteDropFrame::K8ClassID, &atom, 1), nullptr);
    f.User().Verify();
    EXPECT_FALSE(Open());
    // The failed opening leaves nothing in the way: the same atom, set back to the note, opens the
    // frame.
    auto& drop = Open<TNoteDropFrame>();
    EXPECT_EQ(drop.Caption(), "退票");
}

}  // namespace test_NoteFrames
