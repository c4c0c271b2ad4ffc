// The data-diagnosis list: registration order, a class registered twice, an
// identifier taken by another class, withdrawal.
#include <gtest/gtest.h>

#include "platform/maintenance/diagnose.h"
#include "test_util.h"

namespace test_diagnose {

using namespace platform;
using platform::testing::ErrorOf;

// Exercises the shared list of diagnosis items with small classes that differ in identifier and
// repair flag. Tests register or withdraw them through DgnsItemRegSelf or a registrar object, then
// read the list back with ListedIDs. Because the list outlives a single test, the fixture
// withdraws the classes afterwards.
template <int ID, bool Repair>
class TDemoDgns : public TDiagnoseBaseItem {
public:
    int DgnsID() const override { return ID; }
    std::string DgnsCaption() const override { return "检查" + std::to_string(ID); }
    std::string DgnsDescription() const override { return "第一行。\r\n第二行。"; }
    uint32_t DgnsOnwerSvcID() const override { return 0x12010000; }
    bool DgnsSupRepair() const override { return Repair; }
};
using TCheckA = TDemoDgns<9001, true>;
using TCheckB = TDemoDgns<9003, false>;
using TCheckC = TDemoDgns<9002, true>;

// Another class answering TCheckA's identifier.
class TCheckClash : public TCheckA {
public:
    // The differing caption lets the refusal message show which class holds 9001 and which was
    // turned away.
    std::string DgnsCaption() const override { return "冒用的检查"; }
};

// Keeps the list's order but skips identifiers outside 9001 to 9099, so items registered elsewhere
// cannot upset the expected results.
std::vector<int> ListedIDs() {
    std::vector<int> ids;
    for (const auto* item : DiagnoseItems())
        if (item->DgnsID() > 9000 && item->DgnsID() < 9100) ids.push_back(item->DgnsID());
    return ids;
}

class DiagnoseList : public ::testing::Test {
protected:
    // Withdrawing a class that is not listed does nothing, so all four can be named whatever the
    // test registered.
    void TearDown() override {
        DgnsItemRegSelf(DiagnoseItemClass<TCheckA>(), false);
        DgnsItemRegSelf(DiagnoseItemClass<TCheckB>(), false);
        DgnsItemRegSelf(DiagnoseItemClass<TCheckC>(), false);
        DgnsItemRegSelf(DiagnoseItemClass<TCheckClash>(), false);
    }
};

TEST_F(DiagnoseList, KeepsRegistrationOrderCountsAClassOnceAndWithdraws) {
    DgnsItemRegSelf(DiagnoseItemClass<TCheckA>(), true);
    DgnsItemRegSelf(DiagnoseItemClass<TCheckB>(), true);
    DgnsItemRegSelf(DiagnoseItemClass<TCheckC>(), true);
    // Registering the class again neither adds a second entry nor moves the first to the end.
    DgnsItemRegSelf(DiagnoseItemClass<TCheckA>(), true);
    EXPECT_EQ(ListedIDs(), (std::vector<int>{9001, 9003, 9002}));

    DgnsItemRegSelf(DiagnoseItemClass<TCheckB>(), false);
    DgnsItemRegSelf(DiagnoseItemClass<TCheckB>(), false);  // not listed: nothing happens
    EXPECT_EQ(ListedIDs(), (std::vector<int>{9001, 9002}));

    DgnsItemRegSelf(DiagnoseItemClass<TCheckB>(), true);  // back at the end
    EXPECT_EQ(ListedIDs(), (std::vector<int>{9001, 9002, 9003}));
    const auto items = DiagnoseItems();
    // New items go to the end, so the last one is TCheckB even if the list holds items from
    // elsewhere.
    const auto* b = items.back();
    EXPECT_EQ(b->DgnsCaption(), "检查9003");
    EXPECT_FALSE(b->DgnsSupRepair());
    EXPECT_EQ(b->DgnsOnwerSvcID(), 0x12010000u);
}

TEST_F(DiagnoseList, AnotherClassWithATakenIdentifierIsRefusedNamingBoth) {
    DgnsItemRegSelf(DiagnoseItemClass<TCheckA>(), true);
    EXPECT_EQ(ErrorOf([] { DgnsItemRegSelf(DiagnoseItemClass<TCheckClash>(), true); }),
              "数据诊断项标识 9001 已由“检查9001”使用，“冒用的检查”不能登记。");
    EXPECT_EQ(ListedIDs(), (std::vector<int>{9001}));
    EXPECT_EQ(DiagnoseItems().back()->DgnsCaption(), "检查9001");
}

TEST_F(DiagnoseList, ARegistrarObjectListsWhileItLives) {
    {
        const TDiagnoseItemsRegistrar<TCheckC, TCheckA> registrar;
        EXPECT_EQ(ListedIDs(), (std::vector<int>{9002, 9001}));
    }
    // TearDown has not run yet, so it is the registrar's destructor that withdrew both classes.
    EXPECT_TRUE(ListedIDs().empty());
}

}  // namespace test_diagnose
