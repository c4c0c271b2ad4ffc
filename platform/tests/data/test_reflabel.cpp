// Reference items of a goods label bound to lookup edits: picks through the
// base-data picker, typed codes looked up, clearing, refusals, and
// categories only where the binding allows them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/billdesign/billdata.h"
#include "platform/data/platformtables.h"
#include "platform/data/reflabel.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/controls.h"
#include "platform/screens/editpicker.h"
#include "platform/screens/frames.h"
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

TEST_F(RefLabelTest, TypedNamesAreTakenAsCodesAreAndASharedNameIsRefused) {
    // A second 墨盒, and an item whose name is another item's code.
    session_.Database()->ExecScript("insert into JC_WP (RwID, StdCode, StdName, Level) values (6, '0202', '墨盒', -2),"
                                    " (7, '0203', '0101', -2);");
    CurrentUIContext().GetBaseDataProvider(tbl_Goods).Reload();
    struct Case {
        bool categoryEdit;
        const char* typed;
        const char* shown;
        const char* hint;  // "" when taken
    };
    const Case cases[] = {
        {false, "扫帚", "0201 扫帚 #5", ""},
        {false, " 打印纸 ", "0101 打印纸 #2", ""},
        {true, "清洁用品", "02 清洁用品 #4", ""},
        // The name of a category only where categories may be chosen.
        {false, "办公用品", "0101 打印纸 #2", "“办公用品”是物品的类别，只能选择明细项目。"},
        // A name two items bear names neither; the item keeps its row.
        {false, "墨盒", "0101 打印纸 #2", "物品中有 2 个名称为“墨盒”的项目（编码 0102、0202），请输入编码。"},
        // A code goes before a name that reads the same.
        {false, "0101", "0101 打印纸 #2", ""},
        {false, "0201", "0201 扫帚 #5", ""},
        {false, "没有的", "0201 扫帚 #5", "物品中没有编码为“没有的”的项目。"},
    };
    for (const auto& c : cases) {
        if (*c.hint) session_.User().ExpectHint(c.hint);
        host.SetValue(c.categoryEdit ? "WPBEdt" : "GoodsBEdt", c.typed);
        EXPECT_EQ(c.categoryEdit ? Shown(WPBEdt, category_) : Shown(GoodsBEdt, goods_), c.shown) << c.typed;
        session_.User().Verify();
    }
}

// A read-only lookup is filled through its picker: "set" chooses the item of
// that code or name in the picker window, "dropdown" lists what it offers.
TEST_F(RefLabelTest, ReadOnlyLookupsAreFilledThroughTheirPicker) {
    session_.Database()->ExecScript("insert into JC_WP (RwID, StdCode, StdName, Level) values (6, '0202', '墨盒', -2);");
    CurrentUIContext().GetBaseDataProvider(tbl_Goods).Reload();
    GoodsBEdt.ReadOnly = true;
    EXPECT_TRUE(FilledByPicker(GoodsBEdt));
    struct Case {
        const char* typed;
        const char* shown;
        const char* said;  // the line, or the refusal
        bool refused;
    };
    const Case cases[] = {
        {"0102", "0102 墨盒 #3", "已在“GoodsBEdt”的选择窗口中选择“0102 墨盒”。\n", false},
        {"扫帚", "0201 扫帚 #5", "已在“GoodsBEdt”的选择窗口中选择“0201 扫帚”。\n", false},
        {"99", "0201 扫帚 #5", "控件“GoodsBEdt”的选择窗口中没有“99”。", true},
        {"墨盒", "0201 扫帚 #5", "控件“GoodsBEdt”的选择窗口中有 2 项是“墨盒”（0102 墨盒、0202 墨盒），请用编码选择。", true},
        // Categories are not offered where only details may be chosen.
        {"01", "0201 扫帚 #5", "控件“GoodsBEdt”的选择窗口中没有“01”。", true},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        try {
            ExecuteFormCommand(host, std::string("set GoodsBEdt ") + c.typed, out);
            EXPECT_FALSE(c.refused) << c.typed;
            EXPECT_EQ(out.str(), c.said);
        } catch (const EQELException& e) {
            EXPECT_TRUE(c.refused) << c.typed;
            EXPECT_EQ(std::string(e.what()), c.said);
        }
        EXPECT_EQ(Shown(GoodsBEdt, goods_), c.shown) << c.typed;
    }
    EXPECT_EQ(PickerItems(GoodsBEdt, "GoodsBEdt"), (std::vector<std::string>{"0101 打印纸", "0102 墨盒", "0201 扫帚", "0202 墨盒"}));
    EXPECT_EQ(Shown(GoodsBEdt, goods_), "0201 扫帚 #5");

    // A double click opens the picker as the button does.
    session_.User().ExpectModalForm("frmBaseDataSelect", [](TForm& form) { form.Execute("取消"); });
    GoodsBEdt.UserDblClick();
    session_.User().Verify();

    // An editable lookup takes typing; one without a picker stays read-only.
    GoodsBEdt.ReadOnly = false;
    EXPECT_FALSE(FilledByPicker(GoodsBEdt));
    TButtonEdit plain{&host, "plain"};
    plain.ReadOnly = true;
    EXPECT_FALSE(FilledByPicker(plain));
    session_.User().ExpectError("控件“plain”是只读的。");
    RunUserStep([&] { host.SetValue("plain", "0101"); });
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
