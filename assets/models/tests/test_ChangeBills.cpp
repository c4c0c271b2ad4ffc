// The change bills on the shared asset fixture: values before and after a
// change, the after value's normalisation and forms, the impairment sum,
// the preset bills' rows, and the card written through its own model.

#include <gtest/gtest.h>

#include "AssetBillTestKit.h"
#include "platform/billdesign/billformula.h"

using namespace assets_models;
using namespace assets_models::testkit;
using namespace assets_jobs;

namespace {

// Fixture for the change-bill tests. GoogleTest builds a new object for each test, so rows added
// to a bill and edits to card 2 don't carry over through these members. A test normally opens a
// bill with OpenOnCard, adds rows with PickItem and reads the current row with Cell.
class ChangeBillTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the session's database is already usable.
    // The RwID values 1 to 7 are what PickItem receives and what the expected CHGItmID lists
    // contain; renumbering a row breaks both.
    ChangeBillTest() {
        auto& db = *f.session.Database();
        db.Execute(
            "insert into JC_AssetCHGItm (RwID, StdCode, StdName, StartFlag, CHGColID, ColDataType, CHGTableID) values "
            "(1, 'OrgnValue', '资产原值', 1, 53, 7, 70662), (2, 'DeptID', '部门', 1, 33, 4, 70662), "
            "(3, 'StartDate', '开始使用日期', 1, 39, 6, 70662), (4, 'DeValue', '减值准备', 1, 54, 7, 70662), "
            "(5, 'DPRCTTotal', '累计折旧', 1, 61, 7, 70662), (6, 'ExptMonth', '使用寿命', 1, 55, 4, 70662), "
            "(7, 'RMValueRate', '残值率', 1, 57, 7, 70662)");
        // Card 2 needs a department with ID, code and name all different, so that BeforeValues can
        // tell the three columns apart.
        db.Execute("update GD_AssetCard_H set DeptID = 1, DeptCode = '01', DeptName = '办公室', DeValue = 1000 "
                   "where RwID = 2");
    }
    // Opens a new bill of type T and has the client choose the card with the given RwID. The
    // caller owns the model. AddBill is checked with EXPECT because ASSERT macros need a function
    // returning void.
    template <class T>
    std::unique_ptr<T> OpenOnCard(int32_t id) {
        auto m = OpenModel<T>();
        EXPECT_TRUE(m->AddBill());
        // Must be set before FetchCards, which asks for the card. The ID is captured by value
        // because the client keeps the function after this call returns.
        client.Choose = [id](platform::TK8CacheItem& c) { return c.FieldByName("RwID").AsInteger() == id; };
        m->FetchCards(false, "", false);
        return m;
    }
    // A new row whose change item the user picks.
    void PickItem(TASSERTBsnsModel_CHG& m, int32_t item) {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // whatever row is current.
        ASSERT_TRUE(m.InsertItem(0, -1, 1));
        auto& d = m.GetDetailCtrlColumnSets();
        // The inserted row is the last one; it is made current so that the pick lands on it and
        // Cell reads it afterwards.
        d.SetIndexSilently(d.RowCount() - 1);
        platform::TK8CacheItem* row =
            f.session.Context().LookUpBaseData(tbl_JC_AssetCHGItm, 1, platform::Variant(item));
        ASSERT_NE(row, nullptr);
        // The callback plays the user and accepts all rows it is offered. Column 32 holds the
        // change item.
        ASSERT_TRUE(d.QueryRefData(*d.FindColumnSet(int16_t(32)), {row},
                                   [](const std::vector<platform::TK8CacheItem*>& rows) { return rows; }));
    }
    std::string Cell(TASSERTBsnsModel_CHG& m, int16_t column) {
        return m.GetDetailCtrlColumnSets().FieldByColumnID(column).AsString();
    }

    // Declared before the client, so it is built first and destroyed last.
    assets_jobs::testkit::TAssetFixture f;
    TCardClient client;
};

TEST_F(ChangeBillTest, TheChosenCardFillsTheHead) {
    auto m = OpenOnCard<TASSERTBsnsModel_CHG>(2);
    auto& head = m->GetMasterCtrlColumnSets();
    EXPECT_EQ(head.FieldByName("CardID").AsInteger(), 2);
    EXPECT_EQ(head.FieldByName("AssetCode").AsString(), "0010000002026000025");
    EXPECT_EQ(head.FieldByName("AssetName").AsString(), "服务器");
    ASSERT_NE(m->GetASSET(), nullptr);
    EXPECT_EQ(m->GetASSET()->FieldByName("RwID").AsInteger(), 2);
    // The selection starts without cards, without Flag2.
    EXPECT_FALSE(client.Sent.back().Flag2);
}

// Before values: the card's own value for a plain column; row ID, code and
// name for a reference column.
TEST_F(ChangeBillTest, BeforeValues) {
    // Expected contents of columns 35, 36 and 37 once the item is picked.
    struct Case {
        int32_t item;
        const char* stored;
        const char* code;
        const char* shown;
    };
    const Case cases[] = {{1, "60000", "60000", "60000"}, {2, "1", "01", "办公室"}};
    auto m = OpenOnCard<TASSERTBsnsModel_CHG>(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        PickItem(*m, c.item);
        EXPECT_EQ(Cell(*m, 35), c.stored);
        EXPECT_EQ(Cell(*m, 36), c.code);
        EXPECT_EQ(Cell(*m, 37), c.shown);
        // Picking an item fills only the before side; the after value stays empty until something
        // is entered.
        EXPECT_EQ(Cell(*m, 38), "");
        EXPECT_EQ(Cell(*m, 40), "");
    }
}

// Typed after values are normalised by the card column's type and copied
// into the stored value and the code.
TEST_F(ChangeBillTest, AfterValueNormalisation) {
    struct Case {
        int32_t item;
        const char* typed;
        const char* stored;
        const char* shown;
    };
    // Text that can't be read as a number becomes 0 as a whole: "12x" gives 0, not 12. For an
    // amount, "1,234.5" is stored without the separator as 1234.5 and shown with two decimals as
    // 1,234.50.
    const Case cases[] = {
        {3, "2024-3-5", "2024-03-05", "2024-03-05"},
        {1, "1,234.5", "1234.5", "1,234.50"},
        {1, "无法识别", "0", "0.00"},
        {6, "12x", "0", "0"},
        {6, "120", "120", "120"},
    };
    // One bill serves all cases, so items 1 and 6 end up on two rows each; picking an item again
    // is accepted.
    auto m = OpenOnCard<TASSERTBsnsModel_CHG>(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PickItem(*m, c.item);
        auto* after = m->GetDetailCtrlColumnSets().FindColumnSet(int16_t(40));
        ASSERT_TRUE(after->SetValueText(c.typed));
        EXPECT_EQ(Cell(*m, 38), c.stored);
        EXPECT_EQ(Cell(*m, 39), c.stored);
        EXPECT_EQ(after->DisplayText(), c.shown);
    }
    // The forms are withdrawn for an item that is neither date nor amount.
    EXPECT_FALSE(m->FormatsRegistered());
}

// Column 37 is the value before, column 42 the new provision and column 40 the result: 1000 + 300
// = 1300.
TEST_F(ChangeBillTest, ImpairmentAddsTheNewProvisionToTheValueBefore) {
    auto m = OpenOnCard<TASSERTBsnsModel_DelValue>(2);
    ASSERT_EQ(Column(*m, "CHGItmID"), std::vector<std::string>({"4"}));
    auto& d = m->GetDetailCtrlColumnSets();
    d.SetIndexSilently(0);
    ASSERT_TRUE(d.FindColumnSet(int16_t(37))->SetValueText("1000"));
    ASSERT_TRUE(d.FindColumnSet(int16_t(42))->SetValueText("300"));
    EXPECT_EQ(Cell(*m, 40), "1300");
}

// The preset bills take their items in the order of the change-item table;
// their rows cannot be left for a row carrying an item, and 增行 and 删行 are hidden.
TEST_F(ChangeBillTest, PresetBillsHoldTheirItems) {
    auto audit = OpenOnCard<TASSERTBsnsModel_Audit>(2);
    EXPECT_EQ(Column(*audit, "CHGItmID"), std::vector<std::string>({"1", "4", "5", "6", "7"}));
    // Index 3 is the fourth preset row, item 6 in the list above.
    EXPECT_EQ(Column(*audit, "CHGItmCode")[3], "ExptMonth");
    EXPECT_FALSE(audit->FindAction(platform::baDeleteRow)->Visible);
    EXPECT_FALSE(audit->FindAction(platform::baAddRow)->Visible);
    auto& d = audit->GetDetailCtrlColumnSets();
    EXPECT_FALSE(d.LocateIndex(0));

    // The next bill selects cards with ZGFlag=1, so the card is flagged before that bill is
    // opened.
    f.session.Database()->Execute("update GD_AssetCard_H set ZGFlag = 1 where RwID = 2");
    auto zg = OpenOnCard<TASSERTBsnsModel_ZGCHG>(2);
    EXPECT_EQ(Column(*zg, "CHGItmID"), std::vector<std::string>({"1", "4", "5"}));
    EXPECT_NE(client.LastCond().find(" and ZGFlag=1"), std::string::npos);

    auto general = OpenOnCard<TASSERTBsnsModel_CHG>(2);
    EXPECT_EQ(general->BillDataObj().DetailCount(), 0);
    EXPECT_TRUE(general->FindAction(platform::baDeleteRow)->Visible);
    EXPECT_TRUE(general->FindAction(platform::baAddRow)->Visible);
    // Two rows are needed: the second is current after the picks, so going to row 0 is a real
    // move, which this bill allows and the preset one refuses.
    PickItem(*general, 1);
    PickItem(*general, 4);
    EXPECT_TRUE(general->GetDetailCtrlColumnSets().LocateIndex(0));
}

TEST_F(ChangeBillTest, TheListLeavesOutGeneratedBills) {
    auto m = OpenModel<TASSERTBsnsModel_CHG>();
    bool flag = true;
    std::string filter;
    // Bills whose SrcBillModel is null or 0 stay in the list; any other value marks a bill as
    // generated.
    EXPECT_NE(m->GetBrowseBillFilter("t", flag, filter).find("((SrcBillModel is null) or (SrcBillModel=0))"),
              std::string::npos);
}

// Saving checks the changed card against the card format's formulas without
// storing it; confirming stores it only when they pass.
TEST_F(ChangeBillTest, ConfirmationStoresTheCardAfterItsFormulas) {
    // Answers the confirmation call with a handler that changes nothing.
    f.service.AnswerCall<TK8ASSERTConfirmSPCData>([](TK8ASSERTConfirmSPCData&) {});
    auto m = OpenOnCard<TASSERTBsnsModel_CHG>(2);
    PickItem(*m, 1);
    ASSERT_TRUE(m->GetDetailCtrlColumnSets().FindColumnSet(int16_t(40))->SetValueText("65000"));
    ASSERT_TRUE(m->SaveBill());
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("CHGKind").AsInteger(), CHGKindGeneral);
    // Count returns the value the query selects, here the original value itself. It is still 60000
    // after saving, although the bill says 65000.
    EXPECT_EQ(f.Count("select OrgnValue from GD_AssetCard_H where RwID = 2"), 60000);

    platform::TBillFormula check;
    check.FormatID = f.cardFormat.RwID;
    check.TableID = tbl_GD_AssetCard_H;
    check.Triggers = 13;
    check.Type = 1;
    check.Target = "原值不能超过70000";
    // The changed card would hold 65000, which fails this limit, so confirming shows the Target
    // text and leaves 60000 stored.
    check.Expression = "OrgnValue < 64000";
    platform::SaveBillFormula(check);
    f.session.User().ExpectAsk(MsgConfirmAsk, true).ExpectMessage("原值不能超过70000");
    EXPECT_FALSE(m->DoVlidtd(false));
    EXPECT_EQ(f.Count("select OrgnValue from GD_AssetCard_H where RwID = 2"), 60000);

    // Now 65000 < 70000 holds. Confirming can succeed only if the earlier 64000 limit no longer
    // applies after the second save.
    check.Expression = "OrgnValue < 70000";
    platform::SaveBillFormula(check);
    f.session.User().ExpectAsk(MsgConfirmAsk, true);
    EXPECT_TRUE(m->DoVlidtd(false));
    EXPECT_EQ(f.Count("select OrgnValue from GD_AssetCard_H where RwID = 2"), 65000);
}

}  // namespace

#include "platform/billdesign/billview.h"

namespace test_ChangeBills {

namespace {

// The card's 变动 action opens a change bill that fetches the card itself.
TEST_F(ChangeBillTest, CardChangeActionOpensABillOnTheCard) {
    // Must exist before the action runs, as it holds the view the action opens; the bill is then
    // reached through that view.
    platform::TBillReferenceHandler designer;
    auto card = OpenModel<TASSERTBsnsModel_Card>(&f.cardFormat);
    ASSERT_TRUE(card->FindBill(2));
    ASSERT_TRUE(card->ExecuteAction(aaCardChange));
    ASSERT_EQ(designer.HeldViews().size(), 1u);
    auto* chg = dynamic_cast<TASSERTBsnsModel_CHG*>(designer.HeldViews().front()->Model());
    ASSERT_NE(chg, nullptr);
    EXPECT_EQ(chg->GetMasterCtrlColumnSets().FieldByName("CardID").AsInteger(), 2);
    EXPECT_EQ(chg->GetMasterCtrlColumnSets().FieldByName("AssetName").AsString(), "服务器");
    // rfind with position 0 is a prefix test: the condition has to begin with this text.
    EXPECT_EQ(client.LastCond().rfind(" and RwID = 2", 0), 0u);
    // Change items are kept with the rows of the bill's grid.
    PickItem(*chg, 2);
    // Refreshing between the two picks checks that row 0 keeps its item when the grid is rebuilt
    // and another row follows.
    designer.HeldViews().front()->RefreshGrid();
    PickItem(*chg, 3);
    ASSERT_NE(chg->GetCHGItem(0), nullptr);
    EXPECT_EQ(chg->GetCHGItem(0)->FieldByName("StdCode").AsString(), "DeptID");
    EXPECT_EQ(chg->GetCHGItem(1)->FieldByName("StdCode").AsString(), "StartDate");
    // Binding follows the row's item: the department row makes column 40 refer to tbl_JC_BM, while
    // the date row below clears the reference and turns the column into a date.
    chg->ChangeCHGItemBindBaseData(0);
    EXPECT_EQ(chg->GetDetailCtrlColumnSets().FindColumnSet(int16_t(40))->RefTableID(), tbl_JC_BM);
    EXPECT_EQ(Cell(*chg, 37), "办公室");
    chg->ChangeCHGItemBindBaseData(1);
    EXPECT_EQ(chg->GetDetailCtrlColumnSets().FindColumnSet(int16_t(40))->RefTableID(), 0u);
    EXPECT_EQ(chg->GetDetailCtrlColumnSets().FindColumnSet(int16_t(40))->DataType(), platform::dtDateTime);
    EXPECT_TRUE(chg->FormatsRegistered());
}

// The card kind's configuration limits the change items offered.
TEST_F(ChangeBillTest, ConfiguredItemsOnly) {
    auto m = OpenOnCard<TASSERTBsnsModel_CHG>(2);
    platform::TK8CacheItem* orgn = f.session.Context().LookUpBaseData(tbl_JC_AssetCHGItm, 1, platform::Variant(1));
    platform::TK8CacheItem* dept = f.session.Context().LookUpBaseData(tbl_JC_AssetCHGItm, 1, platform::Variant(2));
    // With no items configured yet, the original value item is accepted; the same call is refused
    // once the configuration lists only item 2.
    EXPECT_TRUE(m->DoFilterCHGItem(*orgn));
    platform::TK8BillCfg cfg;
    cfg.Data.CHGItems = {{2, "DeptID", "部门", 70662}};
    // CardBillCfg gives read-only access, so the cast lets the test replace the configuration
    // inside the open bill.
    const_cast<platform::TK8BillCfg&>(m->CardBillCfg()).Assign(cfg);
    EXPECT_FALSE(m->DoFilterCHGItem(*orgn));
    EXPECT_TRUE(m->DoFilterCHGItem(*dept));
    ASSERT_TRUE(m->InsertItem(0, -1, 1));
    auto& d = m->GetDetailCtrlColumnSets();
    d.SetIndexSilently(0);
    std::vector<platform::TK8CacheItem*> offered;
    // Both items go in, and the callback records what is left after filtering. The comparison is
    // by pointer, so the very cache row passed in must come back.
    d.QueryRefData(*d.FindColumnSet(int16_t(32)), {orgn, dept},
                   [&offered](const std::vector<platform::TK8CacheItem*>& rows) {
                       offered = rows;
                       return rows;
                   });
    EXPECT_EQ(offered, std::vector<platform::TK8CacheItem*>({dept}));
}

}  // namespace

}  // namespace test_ChangeBills
