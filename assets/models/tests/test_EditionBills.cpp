// The administrative-institution edition's bills: the card conditions of the
// four card bills, the issue bill's defaults from its head, the income
// hand-in from income bills, and the staffing table.

#include <gtest/gtest.h>

#include "AssetBillTestKit.h"
#include "K8_Util_ASSERTModel_XZSYBills.h"

namespace test_EditionBills {

using namespace assets_models;
using namespace assets_models::testkit;
using namespace assets_jobs;

namespace {

using IDs = std::vector<std::string>;

class EditionBillsTest : public ::testing::Test {
protected:
    template <class T>
    std::unique_ptr<T> OpenNew() {
        auto m = OpenModel<T>();
        EXPECT_TRUE(m->AddBill());
        return m;
    }
    // A bill row naming the card.
    static void AddCardRow(TASSERTBusinessModel& m, int32_t card) {
        ASSERT_TRUE(m.InsertItem(0, -1, 1));
        auto& d = m.GetDetailCtrlColumnSets();
        d.SetIndexSilently(d.RowCount() - 1);
        d.FieldByName("CardID").SetAsInteger(card);
    }
    assets_jobs::testkit::TAssetFixture f;
    TCardClient client;
};

// The condition each card bill sends, with cards 2 and 3 already on it.
TEST_F(EditionBillsTest, CardConditionsPerModel) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TASSERTBusinessModel>()> open;
        bool issued;
        const char* cond;
    };
    auto make = [this]<class T>(T*) {
        return [this]() -> std::unique_ptr<TASSERTBusinessModel> { return OpenNew<T>(); };
    };
    const Case cases[] = {
        {"ToMNG", make((TASSERTBsnsModel_ToMNG*)nullptr), false,
         " and (not (RwID in (2,3))) and ((AssertAttrID<>1850) or (AssertAttrID is null))"},
        {"ToUnMNG", make((TASSERTBsnsModel_ToUnMNG*)nullptr), false, " and (not (RwID in (2,3))) and (AssertAttrID=1850)"},
        {"Dispose", make((TASSERTBsnsModel_Dispose*)nullptr), false, " and (not (RwID in (2,3)))"},
        {"Used, never issued", make((TASSERTBsnsModel_Used*)nullptr), false, " and ( IsUsed = 0 ) and (not (RwID in (2,3)))"},
        {"Used, issued", make((TASSERTBsnsModel_Used*)nullptr), true, " and ( IsUsed <> 0 ) and (not (RwID in (2,3)))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.open();
        AddCardRow(*m, 2);
        AddCardRow(*m, 3);
        if (c.issued) m->GetMasterCtrlColumnSets().FieldByName("IsUsed").SetAsBoolean(true);
        m->CardFilter().Data.CondSQL = " and RwID > 100";
        m->ASSERTsSelectting();
        EXPECT_EQ(m->CardFilter().Data.CondSQL, std::string(c.cond));
        EXPECT_TRUE(m->CardFilter().Data.Flag0);
        EXPECT_TRUE(m->CardFilter().Data.Flag1);
        EXPECT_FALSE(m->CardFilter().Data.Flag2);
    }
}

// Cards are offered by attribute: empty or other for the operating-use
// bill, 1850 only for the return bill.
TEST_F(EditionBillsTest, CardsOfferedByAttribute) {
    f.session.Context().ExecuteSQL("update GD_AssetCard_H set AssertAttrID = 1850 where RwID = 1");
    f.session.Context().ExecuteSQL("update GD_AssetCard_H set AssertAttrID = null where RwID = 2");
    f.session.Context().ExecuteSQL("update GD_AssetCard_H set AssertAttrID = 1851 where RwID = 3");
    auto toMng = OpenNew<TASSERTBsnsModel_ToMNG>();
    toMng->FetchCards(false, "", false);
    EXPECT_EQ(Column(*toMng, "CardID"), IDs({"2", "3"}));
    auto toUnMng = OpenNew<TASSERTBsnsModel_ToUnMNG>();
    toUnMng->FetchCards(false, "", false);
    EXPECT_EQ(Column(*toUnMng, "CardID"), IDs({"1"}));
    EXPECT_EQ(Column(*toUnMng, "AssetName"), IDs({"办公楼"}));
    EXPECT_EQ(Numbers(*toUnMng, "OrgnValue"), std::vector<double>({1000000}));
}

// An issue bill's rows take the head's receiving department and text where
// they have none, even when the base's checks refuse the save.
TEST_F(EditionBillsTest, IssueRowsDefaultFromTheHead) {
    f.session.Context().ExecuteSQL("update GD_AssetCard_H set DeptID = 1, DeptCode = '01', DeptName = '办公室', "
                                   "Spec = 'X1' where RwID = 2");
    auto m = OpenNew<TASSERTBsnsModel_Used>();
    client.Choose = [](platform::TK8CacheItem& c) { return c.FieldByName("RwID").AsInteger() != 3; };
    m->FetchCards(false, "", false);
    ASSERT_EQ(Column(*m, "CardID"), IDs({"1", "2"}));
    EXPECT_EQ(Column(*m, "BMName"), IDs({"", "办公室"}));
    EXPECT_EQ(Column(*m, "CardText"), IDs({"", "X1"}));
    auto& head = m->GetMasterCtrlColumnSets();
    head.FieldByName("RecvID").SetAsInteger(2);
    head.FieldByName("RecvCode").SetAsString("02");
    head.FieldByName("RecvName").SetAsString("财务处");
    head.FieldByName("RecvText").SetAsString("张三");
    auto& rows = m->BillDataObj();
    rows.DetailItem(1).FieldByName("RecvID").SetAsInteger(1);
    rows.DetailItem(1).FieldByName("RecvName").SetAsString("办公室");
    rows.DetailItem(1).FieldByName("RecvText").SetAsString("李四");
    m->BeforeSave();
    EXPECT_EQ(Column(*m, "RecvID"), IDs({"2", "1"}));
    EXPECT_EQ(Column(*m, "RecvName"), IDs({"财务处", "办公室"}));
    EXPECT_EQ(Column(*m, "RecvText"), IDs({"张三", "李四"}));
}

// Three income bills give three rows (the first into the current row) and
// the head of the third.
TEST_F(EditionBillsTest, HandInTakesEveryIncomeBill) {
    auto m = OpenNew<TASSERTHandInIncomeModel>();
    m->BillCfg().Data.Items = {
        {tbl_GD_AssetHandIn_H, 33, tbl_GD_AssetIncome, 6},   // head: the income bill's code
        {tbl_GD_AssetHandIn_I, 32, tbl_GD_AssetIncome, 1},   // row: the income bill
        {tbl_GD_AssetHandIn_I, 33, tbl_GD_AssetIncome, 6},
        {tbl_GD_AssetHandIn_I, 34, tbl_GD_AssetIncome, 34},
    };
    ASSERT_TRUE(m->InsertItem(0, -1, 1));
    m->GetDetailCtrlColumnSets().SetIndexSilently(0);
    const platform::TQELDBTableLabel& income = platform::TableLabelByID(tbl_GD_AssetIncome);
    for (int i = 1; i <= 3; ++i) {
        auto& bill = income.CreateEmptyCacheItem(m->BillsFilter());
        bill.FieldByName("RwID").SetAsInteger(40 + i);
        bill.FieldByName("BillCode").SetAsString("SY00" + std::to_string(i));
        bill.FieldByName("IncomeValue").SetAsFloat(100.0 * i);
    }
    m->BillsSelected();
    EXPECT_EQ(Column(*m, "RefRwID"), IDs({"41", "42", "43"}));
    EXPECT_EQ(Numbers(*m, "IncomeValue"), std::vector<double>({100, 200, 300}));
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("SrcBillCode").AsString(), "SY003");

    // The next selection leaves out the income bills already on the bill.
    m->BillsSelecting();
    EXPECT_EQ(m->BillsFilter().Data.TableID, int32_t(tbl_GD_AssetIncome));
    const std::string& cond = m->BillsFilter().Data.CondSQL;
    EXPECT_NE(cond.find(" and (not (T1.RwID in (41,42,43)))"), std::string::npos) << cond;
    EXPECT_EQ(m->BillsFilter().Count(), 0);
}

// The staffing table: confirmed after every save (the user is asked),
// never deleted, its navigation and confirmation hidden.
TEST_F(EditionBillsTest, StaffingTableConfirmsAfterSaveAndIsNeverDeleted) {
    platform::TBillFormat format;
    format.StdCode = "RY";
    format.BillName = "单位人员情况表";
    format.ModelClassID = TASSERTOrgCoverModel::K8ClassID;
    format.ModelID = TASSERTOrgCoverModel::K8ModelID;
    format.MasterTableID = tbl_GD_AssetIncome;
    platform::SaveBillFormat(format);
    auto m = OpenModel<TASSERTOrgCoverModel>(&format);
    for (int id : {int(platform::baAdd), int(platform::baDelete), int(platform::baFirst), int(aaConfirm), int(aaCard)}) {
        SCOPED_TRACE(id);
        const platform::TActionCollectionItem* item = m->FindAction(id);
        if (item) {
            EXPECT_FALSE(item->Visible);
        }
    }
    ASSERT_TRUE(m->AddBill());
    m->GetMasterCtrlColumnSets().FieldByName("BillCode").SetAsString("RY001");
    f.session.User().ExpectAsk(MsgConfirmAsk, false);
    EXPECT_TRUE(m->SaveBill());
    f.session.User().Verify();
    EXPECT_FALSE(m->BeforeDelete());
    EXPECT_TRUE(m->CheckBillCanOpen());
}

}  // namespace

}  // namespace test_EditionBills
