// Departmental-budget settings and result dialogs: the summary field
// settings (budget and balance), the entry-state list and the project
// check result with its text export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "K8_Frame_JYLRBillHZField.h"
#include "K8_Frame_ProjectInfo.h"
#include "K8_Frame_YSLRBillHZField.h"
#include "K8_Frame_YSLRBillLstSetting.h"
#include "K8_Util_JYLRModel.h"
#include "K8_Util_YSLRModel.h"
#include "K8_Frame_YSLRZTQuery.h"
#include "K8_TBLB_JZZF.h"
#include "K8_Util_JYLRBaseModel.h"
#include "K8_Util_YSLRBaseModel.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

namespace test_budget_settings {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;

namespace {

// Puts one level-1 unit into Sys_OrgUnit before logging in, so the session starts with a unit to
// work under. The login date is fixed, which keeps the tests independent of the day they run.
void Login(platform::testing::TTestSession& session) {
    session.Database()->Execute(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '财政局', 1)");
    session.Login(EncodeDate(2026, 3, 1));
}

// The bill-model number of the first treasury model deriving from base.
int32_t ModelNumberOf(const std::type_info& base) {
    // The order of GetAllModel decides which model wins when several derive from base. A result of
    // 0 means no treasury model matched; SetUp asserts that both numbers are above 0 before it
    // saves bill types with them.
    for (const auto& m : GetAllModel())
        if (m.DefaultSvcID == JZZFServiceID && m.InheritsFrom(base)) return m.ModelId;
    return 0;
}

// Returns the captions in display order, so comparing with an expected vector checks the order of
// the rows as well as which rows are there.
std::vector<std::string> Names(const TListView& list) {
    std::vector<std::string> names;
    for (const auto& item : list.Items) names.push_back(item.Caption);
    return names;
}

// The columns of YSLR01_SR a summary may use: no system field, no column
// taken over from a referenced row.
const std::vector<std::string> kOfferedSR = {"KMID", "HJ",      "SNXJ",    "SNCZ", "SNYSW", "SNQT",
                                             "CZBK", "YSWZJ",   "SJBZ",    "SYSR_JE", "SYSR_QZ", "SYJY",
                                             "FSSJ", "QTSR",    "SYMB",    "DWXZID"};

// Fixture for the two summary-settings screens. It saves two budget bill types, 501 and 503, on
// the same table, and one balance type, 502. Sharing the table means both budget types offer the
// same columns, so a test that switches between them sees a difference only through the settings.
class SummaryFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Login(session);
        budgetModel = ModelNumberOf(typeid(treasury_models::TYSLRBaseModel));
        balanceModel = ModelNumberOf(typeid(treasury_models::TJYLRBaseModel));
        ASSERT_GT(budgetModel, 0);
        ASSERT_GT(balanceModel, 0);
        GetBillStorage().SaveBillType({501, "收入预算", budgetModel, tbl_YSLR01_SR});
        GetBillStorage().SaveBillType({502, "基本支出结余", balanceModel, tbl_JYLR01_JBZC});
        GetBillStorage().SaveBillType({503, "另一收入表", budgetModel, tbl_YSLR01_SR});
    }
    // Runs before the members are destroyed, so the frames are closed while the session still
    // exists.
    void TearDown() override { GetFrameMgr().CloseAll(); }

    template <class F>
    F& Open(ClassID id) {
        // EXPECT lets the test go on after a failed opening. The frame is then taken from the last
        // window in the list, so it must be the one just opened; a frame of another type makes the
        // reference cast throw std::bad_cast.
        EXPECT_EQ(GetUIMgr().OpenFrame(nullptr, omNonModal, id), 1);
        return dynamic_cast<F&>(*GetFrameMgr().FrameWindows().back()->HostedFrame());
    }

    // Reads the settings back from option group 312. A missing item, or one without an object,
    // gives a freshly built Info, so a Count() of 0 also covers the case where nothing was ever
    // stored. Callers keep the returned pointer in a local because they hold references into the
    // object.
    template <class Info>
    std::unique_ptr<Info> Stored(const char* key) {
        auto info = std::make_unique<Info>();
        auto item = session.Context().GetAppOptInfoProvider().FindItem(312, key);
        if (item && item->HasObject()) item->LoadObject(*info);
        return info;
    }
    // The raw stored text, for proving that nothing at all was rewritten. A missing item reads as
    // an empty string.
    std::string StoredBlob(const char* key) {
        auto item = session.Context().GetAppOptInfoProvider().FindItem(312, key);
        return item ? item->BlobText : std::string();
    }
    // Prepares settings as if saved earlier. SetObject fills only the local item; SaveItem hands
    // it to the store. Tests call this before opening the screen, because the screen already acts
    // on stored settings while it opens.
    template <class Info>
    void Store(const char* key, const Info& info) {
        auto& store = session.Context().GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(312, key);
        item.SetObject(info);
        store.SaveItem(item);
    }

    platform::testing::TTestSession session;
    int32_t budgetModel = 0, balanceModel = 0;
};

// 501 is saved before 503 and yet is listed second, so the order follows neither the number nor
// the order of saving. Before a type is chosen the index is -1.
TEST_F(SummaryFieldTest, OffersTheBudgetBillTypesByNameAndANeverSavedTypeListsEveryColumnUnselected) {
    auto& f = Open<TYSLRBillHZFieldFrame>(0x13220047);
    EXPECT_EQ(f.Caption(), "预算汇总设置");
    ASSERT_EQ(f.K8BillTableName.Count(), 2);  // the balance type is not offered
    EXPECT_EQ(f.K8BillTableName.Items(0).Text, "另一收入表");
    EXPECT_EQ(f.K8BillTableName.Items(1).Text, "收入预算");
    EXPECT_EQ(f.K8BillTableName.ItemIndex(), -1);

    f.SetValue("K8BillTableName", "收入预算");
    EXPECT_EQ(Names(f.AllListView), kOfferedSR);
    EXPECT_TRUE(f.DimListView.Items.empty());
    EXPECT_TRUE(f.NumListView.Items.empty());
    // The caption of a row is the column name, here HJ, and its first sub-item is the display
    // title.
    EXPECT_EQ(f.AllListView.Items[1].SubItems.at(0), "合计");
    EXPECT_FALSE(f.FindAction("Save")->Enabled());

    // Ticking the summary box counts as a change. No column has been moved, yet the save below
    // writes the bill type with all 16 columns, each in group fgNormal, so unused columns are
    // stored too.
    f.Execute("K8CheckHZ");
    f.Execute("保存");
    const auto infoPtr = Stored<TYSLRHZInfo>("1902");
    const auto& info = *infoPtr;
    ASSERT_EQ(info.Count(), 1);
    const auto& items = info.GetYSLRFieldItems(0);
    EXPECT_EQ(items.Data.BillTypeID, 501);
    EXPECT_EQ(items.Data.TableName, "YSLR01_SR");
    EXPECT_TRUE(items.Data.IsHZ);
    ASSERT_EQ(items.Count(), int(kOfferedSR.size()));
    for (int i = 0; i < items.Count(); ++i) EXPECT_EQ(items.GetYSLRFieldItem(i).Data.FieldGroup, fgNormal);
    auto stored = session.Context().GetAppOptInfoProvider().FindItem(312, "1902");
    EXPECT_EQ(stored->Description, "预算录入汇总信息");
}

// Follows the columns from the lists into the stored order and back. The stored order carries the
// position within each list, so it must survive a save and a reopening.
TEST_F(SummaryFieldTest, SavesGroupingThenSummedThenUnusedFieldsInListOrder) {
    auto& f = Open<TYSLRBillHZFieldFrame>(0x13220047);
    f.SetValue("K8BillTableName", "收入预算");
    // Two summed columns, then one dimension moved above the other.
    f.AllListView.Items[1].Selected = true;  // HJ
    f.AllListView.Items[2].Selected = true;  // SNXJ
    f.Execute("ToNum");
    f.Select("AllListView", "DWXZID");
    f.Execute("ToDim");
    f.Select("AllListView", "KMID");
    f.Execute("ToDim");
    // DWXZID was moved first, so the grouping list reads DWXZID, KMID at this point. One step up
    // swaps them, and KMID is then at the top with no further step possible.
    f.Select("DimListView", "KMID");
    f.Execute("UpDim");
    EXPECT_EQ(Names(f.DimListView), (std::vector<std::string>{"KMID", "DWXZID"}));
    EXPECT_EQ(Names(f.NumListView), (std::vector<std::string>{"HJ", "SNXJ"}));
    EXPECT_FALSE(f.FindAction("UpDim")->Enabled());  // KMID is first now
    f.Execute("保存");

    const auto infoPtr = Stored<TYSLRHZInfo>("1902");
    const auto& info = *infoPtr;
    ASSERT_EQ(info.Count(), 1);
    const auto& items = info.GetYSLRFieldItems(0);
    ASSERT_EQ(items.Count(), int(kOfferedSR.size()));
    std::vector<std::pair<std::string, int>> head;
    // Five entries are enough to see all three groups: two grouping columns (1), two summed
    // columns (0), then the first unused one (2). That is SNCZ, because KMID, HJ and SNXJ before
    // it in table order have been moved away. The groups are therefore not stored in the order of
    // their numbers.
    for (int i = 0; i < 5; ++i)
        head.emplace_back(items.GetYSLRFieldItem(i).Data.FieldName, int(items.GetYSLRFieldItem(i).Data.FieldGroup));
    EXPECT_EQ(head, (std::vector<std::pair<std::string, int>>{
                        {"KMID", 1}, {"DWXZID", 1}, {"HJ", 0}, {"SNXJ", 0}, {"SNCZ", 2}}));

    // Opened again, the columns return to their lists.
    GetFrameMgr().CloseAll();
    // A new reference is needed here: CloseAll has closed the frame behind f, so f must not be
    // used any more.
    auto& g = Open<TYSLRBillHZFieldFrame>(0x13220047);
    g.SetValue("K8BillTableName", "收入预算");
    EXPECT_EQ(Names(g.DimListView), (std::vector<std::string>{"KMID", "DWXZID"}));
    EXPECT_EQ(Names(g.NumListView), (std::vector<std::string>{"HJ", "SNXJ"}));
    // Four of the 16 columns sit in the other two lists, which leaves 12.
    EXPECT_EQ(g.AllListView.Items.size(), kOfferedSR.size() - 4);
}

// Type 999 was never saved as a bill type, while 501 was. The test executes no action after
// opening, so both the removal and the writing back happen during the opening itself.
TEST_F(SummaryFieldTest, StaleTableSettingsAreRemovedAndSavedOnOpening) {
    TYSLRHZInfo info;
    for (int32_t type : {999, 501}) {
        auto& items = info.AddItem();
        items.Data.BillTypeID = type;
        items.AddFieldItem("HJ", fgNumerical);
    }
    Store("1902", info);
    Open<TYSLRBillHZFieldFrame>(0x13220047);
    const auto storedInfo = Stored<TYSLRHZInfo>("1902");
    const auto& stored = *storedInfo;
    ASSERT_EQ(stored.Count(), 1);
    EXPECT_EQ(stored.GetYSLRFieldItems(0).Data.BillTypeID, 501);
}

// Differs from the stale case in that 503 is a known bill type. Opening therefore keeps its empty
// entry, and the next save drops it, even though that save was made for 501.
TEST_F(SummaryFieldTest, TableSettingsWithoutFieldsAreDroppedWhenSaving) {
    TYSLRHZInfo info;
    info.AddItem().Data.BillTypeID = 503;  // no field setting
    Store("1902", info);
    auto& f = Open<TYSLRBillHZFieldFrame>(0x13220047);
    EXPECT_EQ(Stored<TYSLRHZInfo>("1902")->Count(), 1);  // a listed type: kept on opening
    f.SetValue("K8BillTableName", "收入预算");
    // Makes a change to save; without fields or flags touched there would be nothing for the save
    // action to do.
    f.Execute("K8CheckHZ");
    f.Execute("保存");
    const auto stored = Stored<TYSLRHZInfo>("1902");
    ASSERT_EQ(stored->Count(), 1);
    EXPECT_EQ(stored->GetYSLRFieldItems(0).Data.BillTypeID, 501);
}

// Clearing works on the screen's own copy of the settings. Closing without saving must leave the
// stored text identical, not merely equivalent.
TEST_F(SummaryFieldTest, ClearingThenClosingChangesNothingStored) {
    TYSLRHZInfo info;
    auto& items = info.AddItem();
    items.Data.BillTypeID = 501;
    items.AddFieldItem("HJ", fgNumerical);
    Store("1902", info);
    auto& f = Open<TYSLRBillHZFieldFrame>(0x13220047);
    // Taken after opening, because opening can itself rewrite the stored settings when it finds
    // stale entries.
    const std::string before = StoredBlob("1902");
    f.SetValue("K8BillTableName", "收入预算");
    EXPECT_EQ(Names(f.NumListView), (std::vector<std::string>{"HJ"}));

    // The expected question and its answer are set up before the action that raises it; true
    // stands for yes.
    session.User().ExpectAsk("是否清空所有汇总设置？", true);
    f.Execute("清空");
    EXPECT_TRUE(f.AllListView.Items.empty() && f.NumListView.Items.empty());
    EXPECT_EQ(f.K8BillTableName.ItemIndex(), -1);
    // With no bill type chosen this click has no settings to change. The screen then counts as
    // unchanged, which is why closing needs no save question to be expected.
    f.Execute("K8CheckHZ");  // no table settings: nothing changes
    f.Execute("关闭");
    session.User().Verify();
    EXPECT_EQ(StoredBlob("1902"), before);
}

// Both types start with HJ summed. After clearing, one move for 503 and a save must leave no trace
// of 501 and none of the old HJ setting.
TEST_F(SummaryFieldTest, ClearingThenOneMoveAndSaveStoresOnlyThatBillType) {
    TYSLRHZInfo info;
    for (int32_t type : {501, 503}) {
        auto& items = info.AddItem();
        items.Data.BillTypeID = type;
        items.AddFieldItem("HJ", fgNumerical);
    }
    Store("1902", info);
    auto& f = Open<TYSLRBillHZFieldFrame>(0x13220047);
    session.User().ExpectAsk("是否清空所有汇总设置？", true);
    f.Execute("清空");
    f.SetValue("K8BillTableName", "另一收入表");
    f.Select("AllListView", "CZBK");
    f.Execute("ToNum");
    f.Execute("保存");
    const auto storedInfo = Stored<TYSLRHZInfo>("1902");
    const auto& stored = *storedInfo;
    ASSERT_EQ(stored.Count(), 1);
    EXPECT_EQ(stored.GetYSLRFieldItems(0).Data.BillTypeID, 503);
    // CZBK is the seventh column of the table but comes first here, because it is the one summed
    // column and no grouping column precedes it. Had the old HJ setting survived, HJ could stand
    // in this place.
    EXPECT_EQ(stored.GetYSLRFieldItems(0).GetYSLRFieldItem(0).Data.FieldName, "CZBK");
}

// Switching the bill type with unsaved moves asks whether to save. Answering no discards the moves
// and still completes the switch, after which the screen counts as unchanged.
TEST_F(SummaryFieldTest, ChoosingAnotherTypeAfterChangesAsksAndNoDropsTheMoves) {
    auto& f = Open<TYSLRBillHZFieldFrame>(0x13220047);
    f.SetValue("K8BillTableName", "收入预算");
    f.Execute("AllToNum");
    EXPECT_TRUE(f.AllListView.Items.empty());
    // The false answer means no.
    session.User().ExpectAsk("是否保存？", false);
    f.SetValue("K8BillTableName", "另一收入表");
    session.User().Verify();
    // Closing with nothing changed asks nothing; the moves were not saved.
    f.Execute("关闭");
    const auto storedInfo = Stored<TYSLRHZInfo>("1902");
    const auto& stored = *storedInfo;
    EXPECT_EQ(stored.Count(), 0);
}

// The balance screen works like the budget one but offers the one type built on a balance model
// and stores under key 1908. The last check shows that the budget settings under 1902 stay empty.
TEST_F(SummaryFieldTest, TheBalanceScreenOffersBalanceTypesUnderItsOwnKeyWithoutTheCopyFlag) {
    auto& f = Open<TJYLRBillHZFieldFrame>(0x1322010c);
    EXPECT_EQ(f.Caption(), "结余汇总设置");
    EXPECT_FALSE(f.K8CheckTQ.Visible());
    ASSERT_EQ(f.K8BillTableName.Count(), 1);
    f.SetValue("K8BillTableName", "基本支出结余");
    // SameText ignores case, so the year column and the row number are caught however the table
    // spells them.
    for (const auto& name : Names(f.AllListView)) {
        EXPECT_FALSE(SameText(name, "JYYear")) << name;
        EXPECT_FALSE(SameText(name, "RwID")) << name;
    }
    f.K8CheckTQ.SetChecked(true);  // hidden box: a click stores false
    f.Execute("K8CheckHZ");
    // Here the save goes through the question on closing, answered with yes, and not through the
    // save action. Ticking the summary box is the change that raises it.
    session.User().ExpectAsk("是否保存？", true);
    f.Execute("关闭");
    session.User().Verify();
    const auto storedInfo = Stored<TJYLRHZInfo>("1908");
    const auto& stored = *storedInfo;
    ASSERT_EQ(stored.Count(), 1);
    EXPECT_TRUE(stored.GetJYLRFieldItems(0).Data.IsHZ);
    EXPECT_FALSE(stored.GetJYLRFieldItems(0).Data.IsTQ);
    EXPECT_EQ(Stored<TYSLRHZInfo>("1902")->Count(), 0);
}

// ---- bill-list settings ----------------------------------------------------------------------

namespace ys = treasury_models::K8_Util_YSLRModel;
namespace jy = treasury_models::K8_Util_JYLRModel;

// Fixture for the dialog that picks bill formats. It holds three budget formats and one balance
// format; the list given to the dialog names the budget base model, so format 09 must not be
// offered. The same list serves as input and, after OK, as output.
class BillListSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Login(session);
        basic = Format<ys::TJBZCModel>("01", "基本支出预算", tbl_YSLR02_JBZC);
        project = Format<ys::TXMZCModel>("02", "项目支出预算", 0);  // no detail table
        // Uses the same model as format 01 and so the same bill type number. That is why 01 and 03
        // stand together, ahead of 02, when the dialog offers the formats.
        second = Format<ys::TJBZCModel>("03", "基本支出二", tbl_YSLR02_JBZC);
        Format<jy::TJBZCModel>("09", "基本支出结余", tbl_JYLR01_JBZC);  // a balance format
        // ModelClass holds the address of a type_info object, which lives until the program ends,
        // so the pointer cannot dangle.
        list.ModelClass = &typeid(treasury_models::TYSLRBaseModel);
    }
    // Saves a format together with a bill type numbered by the model M. Both are needed: the
    // dialog goes through the bill types and lists the formats of each.
    template <class M>
    int32_t Format(const std::string& code, const std::string& name, uint32_t detail) {
        TBillFormat f;
        f.StdCode = code;
        f.BillName = name;
        f.ModelID = M::K8ModelID;
        f.ModelClassID = M::K8ClassID;
        f.MasterTableID = tbl_YSLR_ZY;
        f.DetialTableID = detail;
        SaveBillFormat(f);
        GetBillStorage().SaveBillType({M::K8ModelID, name, M::K8ModelID, detail});
        // Read after SaveBillFormat, since nothing here sets RwID beforehand.
        return f.RwID;
    }
    // Puts a format into the list as already chosen, before the dialog opens.
    void Add(int32_t id, const std::string& code, const std::string& name) {
        auto& item = list.Add<TYSLRBillInfoItem>();
        item.Data.BillID = id;
        item.Data.BillCode = code;
        item.Data.BillName = name;
        item.Data.TableName = "YSLR02_JBZC";
    }
    // Opens the dialog on the list and lets act use it; answers the modal result.
    int Show(const std::function<void(TYSLRBillLstSettingFrame&)>& act) {
        // The callback is registered first because ShowModalFrame returns only when the dialog has
        // closed; act runs in between. Capturing act by reference is sound, as the dialog is shown
        // before this function returns.
        session.User().ExpectModalFrame(0x13220042, [&](TQELClientBaseFrame& f) {
            act(dynamic_cast<TYSLRBillLstSettingFrame&>(f));
        });
        const int result = GetFrameMgr().ShowModalFrame(nullptr, 0x13220042, &list);
        session.User().Verify();
        return result;
    }
    static std::vector<std::string> Codes(const TListView& view) {
        std::vector<std::string> codes;
        for (const auto& item : view.Items) codes.push_back(item.Caption);
        return codes;
    }
    // The chosen format numbers in list order, so moves up or down show in the result.
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (int i = 0; i < list.Count(); ++i) ids.push_back(list.GetYSLRBillInfoItem(i).Data.BillID);
        return ids;
    }

    platform::testing::TTestSession session;
    TYSLRBillInfoItems list;
    int32_t basic = 0, project = 0, second = 0;
};

// Format 03 starts as chosen and so is missing on the left. The dialog is cancelled, and the list
// must come back with exactly that one entry.
TEST_F(BillListSettingsTest, AChosenFormatIsOfferedOnlyOnTheRightAndTableNamesComeFromTheFormat) {
    Add(second, "03", "基本支出二");
    EXPECT_EQ(Show([&](TYSLRBillLstSettingFrame& d) {
                  EXPECT_EQ(d.Caption(), "设置");
                  EXPECT_EQ(Codes(d.AllListView), (std::vector<std::string>{"01", "02"}));
                  EXPECT_EQ(Codes(d.SelectedListView), (std::vector<std::string>{"03"}));
                  // The table name is looked up from the format's detail table. Detail table 0 and
                  // a format number without a row both give an empty text and raise no error.
                  EXPECT_EQ(d.AllListView.CellText(0, 2), "YSLR02_JBZC");
                  EXPECT_EQ(d.AllListView.CellText(1, 2), "");  // detialtableid 0
                  EXPECT_EQ(d.GetBillDetailTableName(987654), "");  // no row
                  EXPECT_FALSE(d.FindAction("UpMoveAction")->Enabled());
                  d.Execute("取消(&C)");
              }),
              mrCancel);
    EXPECT_EQ(Ids(), std::vector<int32_t>{second});
}

// An empty choice is accepted: OK replaces the earlier entry with nothing and does not keep the
// old list.
TEST_F(BillListSettingsTest, OkWithNothingChosenStoresAnEmptyList) {
    Add(basic, "01", "基本支出预算");
    Show([](TYSLRBillLstSettingFrame& d) {
        d.Execute("<<");
        EXPECT_EQ(d.AllListView.Items.size(), 3u);
        d.Execute("确定(&O)");
    });
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(BillListSettingsTest, MovingAllRightAndBackKeepsTheOrderAndOkTakesTheChosenOrder) {
    EXPECT_EQ(Show([&](TYSLRBillLstSettingFrame& d) {
                  const auto offered = Codes(d.AllListView);
                  // Bill types in their order, each with its formats.
                  EXPECT_EQ(offered, (std::vector<std::string>{"01", "03", "02"}));
                  d.Execute(">>");
                  EXPECT_EQ(Codes(d.SelectedListView), offered);
                  d.Execute("<<");
                  EXPECT_EQ(Codes(d.AllListView), offered);
                  d.Execute(">>");
                  // From 01, 03, 02 two steps up give 02, 01, 03. Double-clicking 01 then sends it
                  // back to the left, which leaves 02, 03 and so the numbers project, second.
                  d.Select("SelectedListView", "02");
                  d.Execute("UpMoveAction");
                  d.Execute("UpMoveAction");
                  EXPECT_FALSE(d.FindAction("UpMoveAction")->Enabled());
                  d.Select("SelectedListView", "01");
                  d.DoubleClick("SelectedListView");  // back to the left
                  d.Execute("确定(&O)");
              }),
              mrOk);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{project, second}));
    EXPECT_EQ(list.GetYSLRBillInfoItem(1).Data.BillCode, "03");
    EXPECT_EQ(list.GetYSLRBillInfoItem(1).Data.BillName, "基本支出二");
    EXPECT_EQ(list.GetYSLRBillInfoItem(1).Data.TableName, "YSLR02_JBZC");
    // Format 02 has no detail table, so its stored table name is empty.
    EXPECT_EQ(list.GetYSLRBillInfoItem(0).Data.TableName, "");
}

// ---- entry-state list and project check result ----------------------------------------------

IQELRecordSet StateRows(std::initializer_list<std::vector<Variant>> rows) {
    // Builds the nine text fields of a state query. Rows are appended by position, so each must
    // list its values in this field order. With no rows the set still has its fields.
    auto rs = TQELRecordSet::Create();
    for (const char* f : {"OrgCode", "OrgName", "yszt", "BHYY", "fzr", "lxr", "czr", "tel", "EditTime"})
        rs->AddField(f, dtString, 40);
    for (const auto& r : rows) rs->AppendRow(r);
    return rs;
}

// Grid row 0 holds the headings and column 0 stays blank, so field n of the record set appears in
// column n + 1: yszt is the third field and shows in column 3, EditTime is the ninth and shows in
// column 9.
TEST(EntryStateList, ShowsTheRecordsWithUncompiledUnitsNamed) {
    platform::testing::TTestSession session;
    Login(session);
    TYSLRZTQuery query;
    query.Caption = "未上报查询";
    query.RecordSet = StateRows({{"002", "教育局", "", "", "张三", "李四", "王五", "123", "2026-03-01"},
                                 {"003", "一中", "已驳回", "数据不全", "", "", "", "", ""}});
    session.User().ExpectModalFrame(0x13220027, [](TQELClientBaseFrame& frame) {
        auto& f = dynamic_cast<TK8YSLRZTFrame&>(frame);
        EXPECT_EQ(f.Caption(), "未上报查询");
        EXPECT_EQ(f.lbTitle.Caption(), "未上报查询");
        ASSERT_EQ(f.GvReport.RowCount(), 3);
        EXPECT_EQ(f.GvReport.Cells(2, 0), "单位名称");
        EXPECT_EQ(f.GvReport.FrozenCol, 4);
        // The record has an empty state here; the grid puts this word in its place. A state that
        // is present, as in the next row, is shown unchanged.
        EXPECT_EQ(f.GvReport.Cells(3, 1), "未编制");
        EXPECT_EQ(f.GvReport.Cells(9, 1), "2026-03-01");
        EXPECT_EQ(f.GvReport.Cells(3, 2), "已驳回");
        EXPECT_EQ(f.GvReport.Cells(4, 2), "数据不全");
        EXPECT_EQ(f.GvReport.Cells(0, 1), "");
        f.CloseParentForm();
    });
    GetFrameMgr().ShowModalFrame(nullptr, 0x13220027, &query);

    // A record set with fields but no rows leaves the heading row alone.
    query.RecordSet = StateRows({});
    session.User().ExpectModalFrame(0x13220027, [](TQELClientBaseFrame& frame) {
        EXPECT_EQ(dynamic_cast<TK8YSLRZTFrame&>(frame).GvReport.RowCount(), 1);
        frame.CloseParentForm();
    });
    GetFrameMgr().ShowModalFrame(nullptr, 0x13220027, &query);
    session.User().Verify();
}

IQELRecordSet CheckRows() {
    // Two rows chosen for their formatting: the first has a fraction, a value above a thousand and
    // a remark; the second has a zero and an empty remark.
    auto rs = TQELRecordSet::Create();
    for (const char* f : {"DWDM", "DWMC", "XMDM", "XMMC", "KMDM", "KMMC"}) rs->AddField(f, dtString, 40);
    rs->AddField("WBHJ", dtFloat);
    rs->AddField("ZCHJ", dtFloat);
    rs->AddField("SM", dtString, 100);
    rs->AppendRow({Variant("002"), Variant("教育局"), Variant("X1"), Variant("校舍维修"), Variant("205"),
                   Variant("教育"), Variant(1234.5), Variant(1000.0), Variant("文本与支出不符")});
    rs->AppendRow({Variant("003"), Variant("一中"), Variant("X2"), Variant("设备"), Variant("205"),
                   Variant("教育"), Variant(0.0), Variant(20.0), Variant("")});
    return rs;
}

// Compares how the grid and the export present the same rows. The grid formats amounts for
// reading, 1,234.50, while the file carries plain numbers, 1234.5.
TEST(ProjectCheckResult, ShowsTheCheckAndExportsTheSameTabSeparatedLinesEveryTime) {
    platform::testing::TTestSession session;
    Login(session);
    // The process number keeps parallel runs apart. The file gets a directory of its own so that
    // the count at the end can reveal leftovers.
    const auto dir = std::filesystem::temp_directory_path() / ("k8_projinfo_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "check.txt").string();
    TProjectInfoFilter filter;
    filter.CheckResult = CheckRows();
    std::string first, second;
    session.User().ExpectModalFrame(0x13220100, [&](TQELClientBaseFrame& frame) {
        auto& f = dynamic_cast<TK8ProjectInfo&>(frame);
        EXPECT_EQ(f.Caption(), "项目文本检查结果");
        ASSERT_EQ(f.XmGridV.RowCount(), 3);
        EXPECT_FALSE(f.XmGridV.Columns(0).Visible);
        EXPECT_EQ(f.XmGridV.Cells(7, 0), "项目文本合计数");
        EXPECT_EQ(f.XmGridV.Cells(2, 1), "教育局");
        EXPECT_EQ(f.XmGridV.Cells(7, 1), "1,234.50");
        EXPECT_EQ(f.XmGridV.Cells(8, 2), "20.00");
        EXPECT_EQ(f.XmGridV.Cells(9, 1), "文本与支出不符");
        // Reads in binary mode so that the carriage returns reach the comparison on every
        // platform.
        auto read = [&] {
            std::ifstream in(file, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        };
        session.User().ExpectSaveFile(file).ExpectHint("导出成功!");
        f.Execute("转出结果");
        first = read();
        // The second export goes to the same path. Equal contents prove that it replaces the file
        // and does not append to it.
        session.User().ExpectSaveFile(file).ExpectHint("导出成功!");
        f.Execute("转出结果");
        second = read();
        f.Execute("取消");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x13220100, &filter), mrCancel);
    session.User().Verify();
    EXPECT_EQ(first, second);
    // The file is GBK text and is converted before comparing. It has no heading line, and an empty
    // remark still keeps the tab in front of it.
    EXPECT_EQ(fromGbk(first), "002\t教育局\tX1\t校舍维修\t205\t教育\t1234.5\t1000\t文本与支出不符\r\n"
                              "003\t一中\tX2\t设备\t205\t教育\t0\t20\t\r\n");
    // No temporary file left beside the result.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(dir);
}

// CheckResult is left unset, so the dialog gets no record set at all, not just one without rows.
// The export must still create the file, with length 0.
TEST(ProjectCheckResult, AnEmptyCheckShowsTheHeaderOnlyAndExportsAnEmptyFile) {
    platform::testing::TTestSession session;
    Login(session);
    const auto file = std::filesystem::temp_directory_path() / ("k8_projinfo_empty_" + std::to_string(::getpid()) + ".txt");
    TProjectInfoFilter filter;
    session.User().ExpectModalFrame(0x13220100, [&](TQELClientBaseFrame& frame) {
        auto& f = dynamic_cast<TK8ProjectInfo&>(frame);
        EXPECT_EQ(f.XmGridV.RowCount(), 1);
        session.User().ExpectSaveFile(file.string()).ExpectHint("导出成功!");
        f.Execute("转出结果");
        f.Execute("取消");
    });
    GetFrameMgr().ShowModalFrame(nullptr, 0x13220100, &filter);
    session.User().Verify();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    std::filesystem::remove(file);
}

}  // namespace

}  // namespace test_budget_settings
