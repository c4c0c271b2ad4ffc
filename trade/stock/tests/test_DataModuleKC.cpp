// The inventory data module: its navigation entry, the voucher-template
// console it opens, bills opened from navigation, the department-mode
// answer and the payables month-end check.

#include <gtest/gtest.h>

#include "K8JXC_DataModule_KC.h"
#include "platform/billdesign/billview.h"
#include "platform/jobs/stock_jobs.h"
#include "tradefixture.h"

namespace test_DataModuleKC {

using namespace platform;
using namespace stock_client;

// Records the bill notices the data module passes on.
class TBillListener : public TQELBase, public TQELFilterParticipant {
public:
    // Copies of the notices in order of arrival; the count also shows when nothing was passed on.
    std::vector<TBillReferenceData> Seen;
    // Registration lasts exactly as long as the object, so no event can reach a listener that is
    // already destroyed.
    TBillListener() { RegisterObjFilter(); }
    ~TBillListener() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        d.Define<TBillReferenceFilterAtom>([this](TQELFilterEvent& e, TBillReferenceFilterAtom& a) {
            Seen.push_back(a.Data);
            // Marks the notice as answered for whoever sent it.
            e.Handled = true;
        });
    }
};

class DataModuleKCTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // From here on the module answers events sent through DoFilterObject; the tests rarely call it
    // directly.
    DataModuleKCTest() { dm.RegisterObjFilter(); }
    // The payables check for year and period; "" when allowed.
    std::string Check(int32_t year, int32_t period) {
        TYFEOMCheckFilter atom;
        atom.Year = year;
        atom.Period = period;
        // Mode 5 is the one in which the check is answered; a test below sends 4 and gets nothing.
        DoFilterObject(atom, 5, 0);
        // Result and message must agree on every call: a refusal always has a text and a
        // permission never has one.
        EXPECT_EQ(atom.Result == 0, atom.Message.empty());
        return atom.Message;
    }
    TK8DataModuleKC dm;
};

// Allowed only if the first year and month lie exactly one month after the second pair. Counted as
// year × 12 + month, January 2009 against December 2008 gives 24109 - 24108 = 1, while February
// 2009 gives 2 and is refused.
TEST_F(DataModuleKCTest, MonthEndRule) {
    struct Case {
        int32_t y, p, Y, P;
        bool allowed;
    };
    const Case cases[] = {
        {2009, 1, 2008, 12, true},  {2009, 3, 2009, 3, false}, {2009, 2, 2008, 12, false},
        {2009, 4, 2009, 3, true},   {2009, 2, 2009, 3, false}, {2010, 1, 2008, 12, false},
        {2009, 1, 2008, 11, false},
    };
    for (const auto& c : cases) {
        std::string msg;
        EXPECT_EQ(KCMonthOverAllows(c.y, c.p, c.Y, c.P, msg), c.allowed) << c.y << "-" << c.p << " " << c.Y << "-" << c.P;
        EXPECT_EQ(msg.empty(), c.allowed);
    }
    std::string msg;
    // The result is left aside, as the loop above has covered it; only the wording matters here.
    KCMonthOverAllows(2009, 3, 2009, 3, msg);
    EXPECT_EQ(msg, "应付期间:2009年3月,库存期间:2009年3月,应该库存先月结,应付后月结.");
}

// Adds the data step by step. The check refuses only once both a period row and a stock-in bill
// exist, so the order of the inserts is part of the test.
TEST_F(DataModuleKCTest, MonthEndCheckReadsThePeriodAndTheBills) {
    // No period row: allowed.
    EXPECT_EQ(Check(2009, 3), "");
    db->Execute("insert into JC_PeriodSet (ServiceID, ZTYear, CurrPeriod) values (303104000, 2009, 3)");
    // No stock-in bill: allowed.
    EXPECT_EQ(Check(2009, 3), "");
    db->Execute("insert into JXC_RKDH (RwID, BillCode) values (1, 'RK1')");
    EXPECT_EQ(Check(2009, 3), "应付期间:2009年3月,库存期间:2009年3月,应该库存先月结,应付后月结.");
    // Stock stands at March, one month ahead of the payables' February, so the payables may close.
    EXPECT_EQ(Check(2009, 2), "");
    // Other modes are not answered.
    TYFEOMCheckFilter atom;
    atom.Year = 2009, atom.Period = 3;
    // The same period was refused above in mode 5, so a result of 0 shows that the module left
    // this event alone.
    DoFilterObject(atom, 4, 0);
    EXPECT_EQ(atom.Result, 0);
}

// Finds the module's own navigation entry and sends it back as a notice, the way a click on it
// would arrive.
TEST_F(DataModuleKCTest, NavigationEntryAndTheVoucherTemplateConsole) {
    const auto entries = CollectNavigation();
    // Holds pointers into the list of entries above, which therefore has to outlive it. Entries of
    // other owners are passed over.
    std::vector<const TQELUINvgtRegFilterAtom::Entry*> own;
    for (const auto& e : entries)
        if (e.Owner == &dm) own.push_back(&e);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0]->Info.Group, "其他");
    EXPECT_EQ(own[0]->Info.Caption, "凭证模板");
    EXPECT_EQ(own[0]->Info.FrameClassID, 0x40001);
    EXPECT_EQ(own[0]->Info.ServiceID, platform::stock_jobs::StockServiceID);
    EXPECT_EQ(own[0]->NvgtType, 1);
    TQELUINvgtNotifyFilterAtom notice;
    TQELUINvgtNotifyFilterAtom::FromEntry(*own[0], notice);
    // Another mode opens nothing.
    DoFilterObject(notice, 1);
    EXPECT_EQ(dm.Console(), nullptr);
    // Has to be in place before the console opens, because opening it asks the voucher service for
    // the templates. The answer leaves the job as it came.
    session.Service(VoucherServiceID).Answer<TPzTemplateJob>(ptmList, [](TPzTemplateJob&) {});
    EXPECT_TRUE(DoFilterObject(notice, 5).Handled);
    ASSERT_NE(dm.Console(), nullptr);
    EXPECT_NE(dm.Console()->ConsoleFrame(), nullptr);
    EXPECT_FALSE(dm.Console()->Things().empty());
}

// A navigation notice with a bill ID is passed on as a bill reference, which the listener catches.
TEST_F(DataModuleKCTest, BillsFromNavigationAndTheDepartmentMode) {
    TBillListener listener;
    TQELUINvgtNotifyFilterAtom notice;
    notice.Kind = 1;
    notice.RequestCode = 256;
    // An ID of 0 must not be passed on; the later count of one notice confirms that this one never
    // reached the listener.
    notice.Param = 0;  // no bill
    EXPECT_FALSE(DoFilterObject(notice, 0).Handled);
    notice.Param = 4711;
    EXPECT_TRUE(DoFilterObject(notice, 0).Handled);
    ASSERT_EQ(listener.Seen.size(), 1u);
    EXPECT_EQ(listener.Seen[0].BillIDs, std::vector<int32_t>{4711});
    // Department mode as read at creation.
    trade_common_client::TJXCKCZYWZAtom atom;
    // Preset to the opposite of the expected answer, so that false can only come from the module.
    atom.ZYWZ = true;
    EXPECT_TRUE(DoFilterObject(atom, 0).Handled);
    EXPECT_FALSE(atom.ZYWZ);
}

}  // namespace test_DataModuleKC
