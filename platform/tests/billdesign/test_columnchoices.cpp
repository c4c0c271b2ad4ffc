// Values chosen from a list: a column holding a dictionary entry or a row of
// a code table by its ID shows the caption and takes the caption or the
// code; anything else is refused naming the field and the choices.

#include <gtest/gtest.h>

#include "platform/billdesign/billdata.h"
#include "platform/core/errors.h"
#include "platform/data/enumlist.h"
#include "platform/data/platformtables.h"
#include "platform/billdesign/billshown.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/testing/fixture.h"

namespace test_columnchoices {

using namespace platform;

constexpr uint32_t tblCard = 0x7E690;

// A card with a dictionary entry (kind 38) by ID, the same kind by code, a
// unit by row ID alone, a unit by ID beside its code (a code/name pair's
// ID), and a plain number.
constexpr TQELTableLabelData kCard = {"BD_ChoiceCard", "卡片", tblCard, 0, 0, 0x7E690001, 0, tkBill, 4, 0};
constexpr TQELColumnLabelData kCardColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"WayID", "折旧方法", "0", "", tbl_EnumDict, 1, 38, 20, 0, 0, 0, dtInteger, 0x10, {}},
    {"WayCode", "方法代码", "''", "", tbl_EnumDict, 6, 38, 21, 20, 0, 0, dtString, 0x10, {}},
    {"UnitID", "所属单位", "0", "", tbl_OrgUnit, 1, 0, 22, 0, 0, 0, dtInteger, 0x10, {}},
    {"DeptID", "部门ID", "0", "", tbl_OrgUnit, 1, 0, 23, 0, 0, 2, dtInteger, 0x10, {}},
    {"DeptCode", "部门代码", "''", "", tbl_OrgUnit, 6, 0, 24, 50, 0, 2, dtString, 0x30, {}},
    {"Months", "使用月数", "0", "", 0, 0, 0, 25, 0, 0, 0, dtInteger, 0x10, {}},
};
constexpr TQELTableDef kTables[] = {{&kCard, kCardColumns}};

class ChoiceFixture {
public:
    ChoiceFixture() : tables_(kTables, 1), db(session.Database()) {
        db->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values "
                    "(1, '001', '本单位', '|1|', 1), (7, '002', '分部', '|7|', 1)");
        db->Execute("insert into JC_EnumDict (EnumID, EnumCode, EnumValue, EnumFamily) values "
                    "(195, '195', '平均年限法', 38), (196, '196', '工作量法', 38), (185, '185', '正常使用', 35)");
        session.Login(EncodeDate(2026, 3, 15), 1);
        row = TableLabelByID(tblCard).CreateEmptyCacheItem();
        sets = std::make_unique<TK8CtrlColumnSets>(nullptr, 0, TableLabelByID(tblCard));
        sets->Bind(nullptr, row.get());
    }
    TK8CtrlColumnSet& Field(const char* name) { return *sets->FindColumnSet(name); }

    TTableCatalogueRegistrar tables_;
    platform::testing::TTestSession session;
    std::shared_ptr<TSqlDatabase> db;
    std::unique_ptr<TK8CacheItem> row;
    std::unique_ptr<TK8CtrlColumnSets> sets;
};

TEST(ColumnChoices, WhichColumnsAreChosenFromAList) {
    ChoiceFixture f;
    EXPECT_TRUE(f.Field("WayID").TakesChoices());
    EXPECT_TRUE(f.Field("WayCode").TakesChoices());
    EXPECT_TRUE(f.Field("UnitID").TakesChoices());
    EXPECT_FALSE(f.Field("DeptID").TakesChoices()) << "the ID behind a code: the code is what is typed";
    EXPECT_FALSE(f.Field("Months").TakesChoices());
    const auto ways = f.Field("WayID").Choices();
    ASSERT_EQ(ways.size(), 2u) << "only the entries of the column's kind";
    EXPECT_EQ(ways[0].Caption, "平均年限法");
    EXPECT_EQ(ways[0].Value, "195");
}

// Each entry a person may type, and what the field then holds and shows.
TEST(ColumnChoices, ACaptionOrACodeIsTakenAndTheCaptionShown) {
    struct Case {
        const char* Field;
        const char* Typed;
        const char* Stored;
        const char* Shown;
    };
    const Case cases[] = {
        {"WayID", "工作量法", "196", "工作量法"},    {"WayID", "195", "195", "平均年限法"},
        {"WayID", " 平均年限法 ", "195", "平均年限法"}, {"WayID", "", "0", ""},
        {"WayCode", "工作量法", "196", "工作量法"},  {"UnitID", "分部", "7", "分部"},
        {"UnitID", "001", "1", "本单位"},            {"UnitID", "002 分部", "7", "分部"},
    };
    for (const auto& c : cases) {
        ChoiceFixture f;
        TK8CtrlColumnSet& cs = f.Field(c.Field);
        ASSERT_TRUE(cs.SetValueText(c.Typed)) << c.Field << " " << c.Typed;
        EXPECT_EQ(cs.Value().AsString(), c.Stored) << c.Field << " " << c.Typed;
        EXPECT_EQ(cs.DisplayText(), c.Shown) << c.Field << " " << c.Typed;
    }
}

TEST(ColumnChoices, AnEntryThatIsNoChoiceIsRefusedNamingTheFieldAndTheChoices) {
    ChoiceFixture f;
    ASSERT_TRUE(f.Field("WayID").SetValueText("平均年限法"));
    try {
        f.Field("WayID").SetValueText("直线法");
        FAIL() << "refused";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "“折旧方法”没有“直线法”这一项；可选：平均年限法、工作量法。");
    }
    EXPECT_THROW(f.Field("WayID").SetValueText("185"), EQELException) << "an entry of another kind";
    EXPECT_EQ(f.Field("WayID").Value().AsInteger(), 195) << "the value before stays";
    EXPECT_THROW(f.Field("UnitID").SetValueText("总部"), EQELException);
}

TEST(ColumnChoices, AStoredValueThatIsNoEntryShowsAsItIs) {
    ChoiceFixture f;
    f.Field("WayID").SetValue(Variant(int32_t(999)));
    EXPECT_EQ(f.Field("WayID").DisplayText(), "999");
    // An entry the module declares but the installation's dictionary lacks.
    const TEnumItemsRegistrar extra({{"年限总和法", 7198, 38}});
    f.Field("WayID").SetValue(Variant(int32_t(7198)));
    EXPECT_EQ(f.Field("WayID").DisplayText(), "年限总和法");
    EXPECT_TRUE(f.Field("WayID").SetValueText("年限总和法"));
}

// A dictionary the modules keep in their code (a bill's red/blue flag, held
// 0/1/2 in YS_ReceAcco1): the bill and the lists show the caption of the
// code, a person picks by caption, and the installation's dictionary may
// rename an entry.
TEST(ColumnChoices, ACodedDictionaryOfTheCodeShowsItsCaptions) {
    ChoiceFixture f;
    const TQELDBTableLabel& head = TableLabelByID(receivables_jobs::tbl_YS_ReceAcco1);
    auto bill = head.CreateEmptyCacheItem();
    TK8CtrlColumnSets sets(nullptr, 0, head);
    sets.Bind(nullptr, bill.get());
    TK8CtrlColumnSet& flag = *sets.FindColumnSet("RedBlueBillFlag");
    ASSERT_TRUE(flag.TakesChoices());
    const TQELDBColumnLabel& column = flag.ColumnLabel();
    struct Case {
        int32_t Stored;
        const char* Shown;
    };
    for (const Case c : {Case{0, "蓝字单据"}, Case{1, "红字单据"}, Case{2, "已被红冲"}, Case{7, "7"}}) {
        flag.SetValue(Variant(c.Stored));
        EXPECT_EQ(flag.DisplayText(), c.Shown) << c.Stored;
        EXPECT_EQ(ListValueText(column, Variant(c.Stored)), c.Shown) << "as a list shows it";
    }
    ASSERT_TRUE(flag.SetValueText("红字单据"));
    EXPECT_EQ(flag.Value().AsInteger(), 1);
    std::vector<std::string> captions;
    for (const auto& choice : flag.Choices()) captions.push_back(choice.Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"蓝字单据", "红字单据", "已被红冲"}));
    f.db->Execute("insert into JC_EnumDict (EnumID, EnumCode, EnumValue, EnumFamily) values (90011, '1', '红字', 9001)");
    f.session.Context().GetBaseDataProvider(tbl_EnumDict).Reload();
    EXPECT_EQ(flag.DisplayText(), "红字") << "the installation's name of the entry";
}

// A kind is the module's: registered again with the same entries it is kept
// until the last registrar goes; other entries under the same kind are refused.
TEST(ColumnChoices, ACodedDictionaryIsRegisteredOnceWithItsEntries) {
    const int32_t kind = 9901;
    {
        const TCodedEnumItemsRegistrar first(kind, {{"0", "甲"}, {"1", "乙"}});
        {
            const TCodedEnumItemsRegistrar again(kind, {{"0", "甲"}, {"1", "乙"}});
            EXPECT_THROW(TCodedEnumItemsRegistrar(kind, {{"0", "丙"}}), EQELException);
        }
        EXPECT_EQ(DefaultCodedEnumItems(kind).size(), 2u) << "the first registrar still holds the kind";
    }
    EXPECT_TRUE(DefaultCodedEnumItems(kind).empty());
}


// A second pick on a reference replaces what the first one filled: the ID
// never stays an earlier row's beside the new code.
TEST(ColumnChoices, ASecondPickFillsEveryColumnOfTheReferenceAgain) {
    ChoiceFixture f;
    TBaseDataProvider& units = CurrentUIContext().GetBaseDataProvider(tbl_OrgUnit);
    auto pick = [&](const char* code) {
        std::vector<TK8CacheItem*> offered;
        for (int i = 0; i < units.Count(); ++i) offered.push_back(&units.Items(i));
        return f.sets->QueryRefData(f.Field("DeptCode"), offered, [&](const std::vector<TK8CacheItem*>& rows) {
            for (auto* r : rows)
                if (r->FieldByColumnID(bcCode).AsString() == code) return std::vector<TK8CacheItem*>{r};
            return std::vector<TK8CacheItem*>{};
        });
    };
    ASSERT_TRUE(pick("002"));
    EXPECT_EQ(f.Field("DeptID").Value().AsInteger(), 7);
    ASSERT_TRUE(pick("001"));
    EXPECT_EQ(f.Field("DeptCode").Value().AsString(), "001");
    EXPECT_EQ(f.Field("DeptID").Value().AsInteger(), 1) << "not the first pick's row";
}

}  // namespace test_columnchoices
