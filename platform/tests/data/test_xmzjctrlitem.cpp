// The project-funds control options on the option store: defaults, a
// saved set read back, and a stored value that cannot be read.

#include <gtest/gtest.h>

#include "platform/core/datetime.h"
#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"
#include "platform/data/xmzjctrlitem.h"
#include "platform/sql/sqldb.h"

namespace test_xmzjctrlitem {

using namespace platform;

// Every test starts from a fresh in-memory database with one unit row and a logged-in context, so
// options saved by one test cannot reach another. db_ is declared before ctx_ because the context
// is built from it and members are initialised in declaration order.
class XmZjCtrlItemTest : public ::testing::Test {
protected:
    XmZjCtrlItemTest() : db_(TSqlDatabase::Open(":memory:")), ctx_(db_) {
        db_->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '本级', 1)");
        ctx_.Login(EncodeDate(2026, 1, 5), 1, "李四");
    }
    std::shared_ptr<TSqlDatabase> db_;
    TK8UIContext ctx_;
};

TEST_F(XmZjCtrlItemTest, DefaultsThenSavedValuesReadBack) {
    TXmZjCtrlItem options(ctx_);
    // Nothing is stored yet and Load still answers true: a missing item is no failure, it just
    // gives the defaults.
    EXPECT_TRUE(options.Load());
    EXPECT_EQ(options.Data.BudgetKind, 1);
    EXPECT_TRUE(options.Data.PayApply);
    EXPECT_FALSE(options.Data.CtrlOption1);
    options.Data.BudgetKind = 0;
    options.Data.PayApply = false;
    options.Data.DueWarning = true;
    options.Data.DueDays = 15;
    options.Data.CtrlOption2 = true;
    options.Save();
    TXmZjCtrlItem again(ctx_);
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.Data.BudgetKind, 0);
    EXPECT_FALSE(again.Data.PayApply);
    EXPECT_TRUE(again.Data.DueWarning);
    EXPECT_EQ(again.Data.DueDays, 15);
    EXPECT_TRUE(again.Data.CtrlOption2);
    // Two loads and one save leave a single item of this type, not one per object.
    EXPECT_EQ(ctx_.GetAppOptInfoProvider().ItemsOfType(TXmZjCtrlItem::InfoType).size(), 1u);
}

TEST_F(XmZjCtrlItemTest, UnreadableStoredValueKeepsTheDefaults) {
    auto& store = ctx_.GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(TXmZjCtrlItem::InfoType, TXmZjCtrlItem::Key);
    item.BlobText = "0102";
    store.SaveItem(item);
    TXmZjCtrlItem options(ctx_);
    // 7 is neither the default nor a stored value, so reading 1 afterwards shows that a failed
    // Load puts the defaults back instead of leaving Data as it was.
    options.Data.BudgetKind = 7;
    EXPECT_FALSE(options.Load());
    EXPECT_EQ(options.Data.BudgetKind, 1);
    EXPECT_TRUE(options.Data.PayApply);
}

}  // namespace test_xmzjctrlitem
