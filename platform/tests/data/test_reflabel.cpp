// Reference items of a goods label bound to lookup edits: picks through the
// base-data picker, typed codes looked up, clearing, refusals, and
// categories only where the binding allows them.
#include <gtest/gtest.h>

#include <string>

#include "platform/billdesign/billdata.h"
#include "platform/data/platformtables.h"
#include "platform/data/reflabel.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/controls.h"
#include "platform/testing/fixture.h"

namespace test_reflabel {

using namespace platform;

class RefLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        session_.Database()->ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);"
            "insert into JC_WP (RwID, StdCode, StdName, Level) values (1, '01', '办公用品', 1),"
            " (2, '0101', '打印纸', -2), (3, '0102', '墨盒', -2), (4, '02', '清洁用品', 1), (5, '0201', '扫帚', -2);");
        session_.Login(EncodeDate(2026, 3, 31));
        categorySets_.Bind(nullptr, &category_);
        categorySets_.BindColumnSet(WPBEdt, ricCode, 255, cloRefLookup | cloCategories, ricName);
        goodsSets_.Bind(nullptr, &goods_);
        goodsSets_.BindColumnSet(GoodsBEdt, ricCode, 255, cloRefLookup, ricName);
    }
    void TearDown() override { session_.User().Verify(); }

    // "code name #id" of an edit and its item ("" parts when none chosen).
    static std::string Shown(const TButtonEdit& edit, TK8CacheItem& item) {
        return edit.Text() + " " + edit.Caption() + " #" + std::to_string(item.FieldByColumnID(ricRwID).AsInteger());
    }

    platform::testing::TTestSession session_;
    TBaseDataPicker picker_;
    TPanel host{nullptr, "host"};
    TButtonEdit WPBEdt{&host, "WPBEdt"};
    TButtonEdit GoodsBEdt{&host, "GoodsBEdt"};
    TK8RefTableLabel label_{tbl_Goods};
    TK8CacheItem& category_ = label_.AddOrGetRefItem(1);
    TK8CacheItem& goods_ = label_.AddOrGetRefItem(2);
    TK8CtrlColumnSets categorySets_{nullptr, 0, label_.Label()};
    TK8CtrlColumnSets goodsSets_{nullptr, 0, label_.Label()};
};

TEST_F(RefLabelTest, TwoItemsOnOneLabelFollowTheirOwnEdits) {
    EXPECT_EQ(label_.Label().TableID(), tbl_Goods);
    EXPECT_EQ(&label_.AddOrGetRefItem(1), &category_);
    EXPECT_EQ(label_.RefItemCount(), 2);
    EXPECT_EQ(label_.FindRefItem(3), nullptr);
    EXPECT_EQ(Shown(WPBEdt, category_), "  #0");

    // The button picks through the picker; typing looks the code up.
    picker_.QueuePick({"02"});
    host.Execute("WPBEdt");
    host.SetValue("GoodsBEdt", "0102");
    EXPECT_EQ(Shown(WPBEdt, category_), "02 清洁用品 #4");
    EXPECT_EQ(Shown(GoodsBEdt, goods_), "0102 墨盒 #3");
    EXPECT_EQ(categorySets_.LookupsRun(), 1);

    // Code sets an item by row identifier; the group's refresh shows it.
    EXPECT_TRUE(label_.LocateRefItem(goods_, 2));
    EXPECT_FALSE(label_.LocateRefItem(goods_, 99));
    goodsSets_.Refresh();
    EXPECT_EQ(Shown(GoodsBEdt, goods_), "0101 打印纸 #2");

    // An empty text clears the item; the other keeps its row.
    host.SetValue("GoodsBEdt", "");
    EXPECT_EQ(Shown(GoodsBEdt, goods_), "  #0");
    EXPECT_TRUE(goods_.FieldByColumnID(ricRwID).IsNull());
    EXPECT_EQ(Shown(WPBEdt, category_), "02 清洁用品 #4");
}

TEST_F(RefLabelTest, TypedCodesAreLookedUpAndBadOnesRefused) {
    struct Case {
        bool categoryEdit;
        const char* typed;
        const char* shown;  // edit, caption and item after the entry
        const char* hint;  // "" when taken
    };
    const Case cases[] = {
        {true, "01", "01 办公用品 #1", ""},
        {true, "0201", "0201 扫帚 #5", ""},
        {false, " 0101 ", "0101 打印纸 #2", ""},
        // A category only where categories may be chosen; the item keeps its row.
        {false, "01", "0101 打印纸 #2", "“01”是物品的类别，只能选择明细项目。"},
        {false, "99", "0101 打印纸 #2", "物品中没有编码为“99”的项目。"},
        {false, "", "  #0", ""},
    };
    for (const auto& c : cases) {
        if (*c.hint) session_.User().ExpectHint(c.hint);
        host.SetValue(c.categoryEdit ? "WPBEdt" : "GoodsBEdt", c.typed);
        EXPECT_EQ(c.categoryEdit ? Shown(WPBEdt, category_) : Shown(GoodsBEdt, goods_), c.shown) << c.typed;
    }
}

TEST_F(RefLabelTest, PicksOfferCategoriesOnlyWhereAllowed) {
    host.SetValue("GoodsBEdt", "0201");
    struct Case {
        bool categoryEdit;
        const char* picked;  // nullptr: the pick is cancelled
        const char* shown;
        const char* error;
    };
    const Case cases[] = {
        {true, "01", "01 办公用品 #1", ""},
        {false, "01", "0201 扫帚 #5", "编码“01”不在可选的项目中。"},
        {false, nullptr, "0201 扫帚 #5", ""},
        {false, "0101", "0101 打印纸 #2", ""},
    };
    for (const auto& c : cases) {
        if (c.picked) picker_.QueuePick({c.picked});
        else picker_.QueueCancel();
        if (*c.error) session_.User().ExpectError(c.error);
        host.Execute(c.categoryEdit ? "WPBEdt" : "GoodsBEdt");
        EXPECT_EQ(c.categoryEdit ? Shown(WPBEdt, category_) : Shown(GoodsBEdt, goods_), c.shown)
            << (c.picked ? c.picked : "cancel");
    }
}

TEST_F(RefLabelTest, LookupHandlersNarrowThePick) {
    // A before-lookup handler of the group adds a fixed filter to the pick.
    goodsSets_.GetDataMonitor().RegisterBeforeLookup([](TK8CtrlColumnSet&, TBaseDataVisualAtom& atom, bool&) {
        atom.AddNewFilter({ricCode, 0, Variant("0102")});
    });
    picker_.QueuePick({"0101"});
    session_.User().ExpectError("编码“0101”不在可选的项目中。");
    host.Execute("GoodsBEdt");
    picker_.QueuePick({"0102"});
    host.Execute("GoodsBEdt");
    EXPECT_EQ(Shown(GoodsBEdt, goods_), "0102 墨盒 #3");
}

TEST_F(RefLabelTest, BindingErrorsNameTheColumnOrTable) {
    TButtonEdit other{&host, "other"};
    try {
        goodsSets_.BindColumnSet(other, 99, 255, cloRefLookup);
        ADD_FAILURE() << "a missing column was bound";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "表 RefItem_JC_WP 没有列 99。");
    }
    EXPECT_EQ(goodsSets_.BoundControlCount(), 1);
    EXPECT_THROW(TK8RefTableLabel(0x7FFF1), EQELException);
}

}  // namespace test_reflabel
