// The bill configuration: persistence through the option store, column
// mappings, filter lines; extension scripts with bound parameters.

#include <gtest/gtest.h>

#include "billfixture.h"
#include "platform/billdesign/billcfg.h"
#include "platform/billdesign/exsqls.h"
#include "platform/core/text.h"

namespace test_billcfg {

using namespace platform;
using namespace billtest;

namespace {

// A bill whose save is checked by the configuration's script after writing.
class TCfgModel : public TBillBusinessModel {
public:
    // The class ID given here is what NewBill passes to CreateBillModel, so the two must stay the
    // same constant.
    K8_BILLMODEL(TCfgModel, 0x7E620201, 9201);
    TK8BillCfg Cfg;
    // Holds the messages of the last refused save. A passing check does not clear it, so read it
    // right after the refusal.
    std::string Blocked;
    bool CheckSavedBill() override {
        // The script sees the rows already written, which is why its clauses can look them up by
        // the head's RwID. Returning false makes SaveBill fail and roll those rows back.
        const TExSQLsResult r = ExecuteExSQLs(*this, Cfg.Data.BeforeSaveSQL);
        if (r.Messages.empty()) return true;
        Blocked = r.Messages;
        return false;
    }
};

}  // namespace

K8_REGISTER_BILLMODELS(TCfgModel);

namespace {

class BillCfgTest : public ::testing::Test, public BillFixture {
protected:
    // A table of the scripts' own, apart from the bill's. HeadCode stays null when a clause does
    // not fill it, and the counts use that to tell the clauses apart.
    BillCfgTest() { db->Execute("create table BD_Log (Txt varchar(200), Amt numeric, HeadCode varchar(30))"); }
    // Gives back an unsaved bill numbered H-1 with one detail row per pair; a test that needs
    // stored rows must save it itself.
    std::unique_ptr<TCfgModel> NewBill(const std::vector<std::pair<std::string, double>>& rows) {
        auto m = CreateBillModel(TCfgModel::K8ClassID, nullptr, &format);
        // Ownership passes from the base pointer to the typed one. The cast holds because the
        // class ID asked for is TCfgModel's own.
        std::unique_ptr<TCfgModel> cm(static_cast<TCfgModel*>(m.release()));
        cm->AddBill();
        cm->GetMasterCtrlColumnSets().FieldByName("SQDBH").SetAsString("H-1");
        cm->InsertItem(0, -1, int(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            auto& d = cm->GetDetailCtrlColumnSets();
            // Field writes go to the current row, so the row is located first. Afterwards the last
            // row stays current.
            d.LocateIndex(int(i));
            d.FieldByName("Kind").SetAsString(rows[i].first);
            d.FieldByName("Amount").SetAsFloat(rows[i].second);
        }
        return cm;
    }
};

TEST(BillExSQLs, ClausesSplitOnBracesAndParametersBecomePlaceholders) {
    // The two parameters differ in the case of the table name and both count. In the second clause
    // the quotes turn braces and colon into plain text, and the blank third clause is dropped,
    // which leaves two.
    TExSQLs sqls("{update BD_Head set SQDBH = :bd_head.SQDBH where RwID = :BD_Head.RwID}\r\n"
                 "{insert into BD_Log (Txt) values ('a:b.c {not a clause}')}  {  }");
    ASSERT_EQ(sqls.Count(), 2);
    EXPECT_EQ(sqls.Clauses(0).Params().size(), 2u);
    EXPECT_TRUE(sqls.Clauses(1).Params().empty());  // inside a literal
    // Text without braces is taken whole as a single clause.
    EXPECT_EQ(TExSQLs("update X set A = 1").Count(), 1);
    // A name without a table before it, such as :CurOrgID, is not listed among the parameters.
    EXPECT_EQ(TExClause("select :CurOrgID from dual").Params().size(), 0u);
    // A brace without its partner raises, whether the opening or the closing one is alone.
    EXPECT_THROW(TExSQLs("{update X set A = 1"), EQELException);
    EXPECT_THROW(TExSQLs("update X set A = 1}"), EQELException);
}

TEST_F(BillCfgTest, BodyLoopedClauseRunsOncePerDetailRowWithItsValuesBound) {
    auto m = NewBill({{"a", 1}, {"b", 2}, {"c", 3}});
    // The middle row is made current so that the last check can tell a restored position from one
    // left at either end by the loop.
    m->GetDetailCtrlColumnSets().LocateIndex(1);
    // The first clause names BD_Item and so runs for the three rows; the second names the head
    // alone and runs once.
    const TExSQLsResult r = ExecuteExSQLs(
        *m, "{insert into BD_Log (Txt, Amt, HeadCode) values (:BD_Item.Kind, :BD_Item.Amount, :BD_Head.SQDBH)}"
            "{insert into BD_Log (Txt) values (:BD_Head.SQDBH)}");
    EXPECT_EQ(Count("select count(*) from BD_Log where HeadCode = 'H-1'"), 3);
    EXPECT_EQ(Count("select count(*) from BD_Log where HeadCode is null"), 1);  // the head clause once
    // 1 + 2 + 3; the head clause's row has a null Amt, which sum ignores.
    EXPECT_EQ(Count("select sum(Amt) from BD_Log"), 6);
    // The log follows the script: a clause finishes its rows before the next one starts, and a
    // line break precedes every statement, the first included.
    EXPECT_EQ(r.Executed,
              "\r\ninsert into BD_Log (Txt, Amt, HeadCode) values ('a', 1, 'H-1')"
              "\r\ninsert into BD_Log (Txt, Amt, HeadCode) values ('b', 2, 'H-1')"
              "\r\ninsert into BD_Log (Txt, Amt, HeadCode) values ('c', 3, 'H-1')"
              "\r\ninsert into BD_Log (Txt) values ('H-1')");
    EXPECT_EQ(m->GetDetailCtrlColumnSets().CurrentIndex(), 1);  // restored
}

TEST_F(BillCfgTest, DetailValuesWithQuotesOrSeparatorsAreStoredAsTextAndRunNothing) {
    // Each within the column's 20 bytes: the store refuses longer texts.
    const char* evil[] = {"');drop table BD_Log", "a;drop table BD_Item", "O'Brien"};
    auto m = NewBill({{evil[0], 1}, {evil[1], 2}, {evil[2], 3}});
    // Saved first so that BD_Head and BD_Item hold rows; the counts at the end then show that both
    // tables are still there and complete.
    ASSERT_TRUE(m->SaveBill(nullptr));
    ExecuteExSQLs(*m, "{insert into BD_Log (Txt) values (:BD_Item.Kind)}");
    // Rows come back in the order they were inserted, which is the order of the detail rows.
    auto rs = db->Query("select Txt from BD_Log order by rowid");
    std::vector<std::string> stored;
    for (rs->First(); !rs->Eof(); rs->Next()) stored.push_back(rs->Fields(0).AsString());
    EXPECT_EQ(stored, (std::vector<std::string>{evil[0], evil[1], evil[2]}));
    EXPECT_EQ(Count("select count(*) from BD_Head"), 1);
    EXPECT_EQ(Count("select count(*) from BD_Item"), 3);
}

TEST_F(BillCfgTest, ASelectClauseBlocksTheSaveAndANonSelectNeverDoes) {
    auto m = NewBill({{"a", 5}, {"b", -2}});
    // The update returns nothing and so cannot block. The select returns a row for b (-2 is below
    // zero) and none for a (5), and that row's text becomes the message.
    m->Cfg.Data.BeforeSaveSQL =
        "{update BD_Head set BillCode = 'checked' where RwID = :BD_Head.RwID}"
        "{select '金额不能为负：' || Kind from BD_Item where MstrID = :BD_Head.RwID and Amount < 0}";
    EXPECT_FALSE(m->SaveBill(nullptr));
    EXPECT_EQ(m->Blocked, "\r\n金额不能为负：b");
    EXPECT_EQ(Count("select count(*) from BD_Head"), 0);  // the whole save rolled back
    // The bill stays in editing, so the amount can be corrected and the same bill saved again.
    EXPECT_TRUE(m->IsEditing());
    m->GetDetailCtrlColumnSets().LocateIndex(1);
    m->GetDetailCtrlColumnSets().FieldByName("Amount").SetAsFloat(2);
    ASSERT_TRUE(m->SaveBill(nullptr));
    // With -2 changed to 2 the select finds nothing, and the update made by the same script is
    // kept with the save.
    EXPECT_EQ(Count("select count(*) from BD_Head where BillCode = 'checked'"), 1);
}

TEST_F(BillCfgTest, ConfigurationRoundTripsThroughTheOptionStoreOnlyAfterSaving) {
    TK8BillCfg cfg;
    cfg.ApplyDefaults(BillCfgOfAssets, 176);
    // Nothing is stored under this key yet, so the defaults applied before the load survive it, as
    // the checks of SrcTableID and BillType show. The returned item carries the key for a later
    // save.
    auto item = LoadBillCfg(cfg, BillCfgOfAssets, 3);
    EXPECT_FALSE(item.IsStored());
    EXPECT_EQ(item.Key, "GD_BillCfgMsg3");
    // Loading must not leave an entry in the store; one appears when the configuration is saved.
    EXPECT_FALSE(CurrentUIContext().GetAppOptInfoProvider().FindItem(4099, "GD_BillCfgMsg3"));
    EXPECT_EQ(cfg.Data.SrcTableID, 70662u);
    EXPECT_EQ(cfg.Data.BillType, 176);
    cfg.PrepareForFrame(BillCfgOfAssets);
    EXPECT_EQ(cfg.Data.SelMode, 2);
    // Several lists, a script and a byte of the data block are filled so that the comparison after
    // the reload has something to lose.
    cfg.Data.Items = {{tblHead, 20, tblItem, 23}};
    cfg.Data.CHGItems = {{7, "YZ", "原值", 0}};
    cfg.Data.ButtonAthrztns = {{0, 0xC00000}, {5, 0xC00001}};
    cfg.Data.CfmExSQL = "{update X set A = :BD_Head.Total}";
    cfg.Data.Data[19] = 0x5A;
    // The frame works on a deep copy.
    TK8BillCfg copy;
    copy.Assign(cfg);
    copy.Data.Items.push_back({tblHead, 21, tblItem, 24});
    EXPECT_EQ(cfg.Data.Items.size(), 1u);
    // The copy is saved, not cfg, so the reloaded configuration must have two mapping items where
    // cfg has one.
    SaveBillCfg(copy, item);
    TK8BillCfg again;
    LoadBillCfg(again, BillCfgOfAssets, 3);
    EXPECT_TRUE(RecordEquals(again.Data, copy.Data));
    // Looked up by the first number of the pair: 5 gives its resource ID, while 3 has no pair and
    // gives 0.
    EXPECT_EQ(again.GetResID(5), 0xC00001);
    EXPECT_EQ(again.GetResID(3), 0);
    EXPECT_EQ(again.DataBlock(12).CfgData[19], 0x5A);
}

TEST_F(BillCfgTest, BrokenStoredConfigurationHintsInAssetsAndRaisesInPersonnel) {
    auto& store = CurrentUIContext().GetAppOptInfoProvider();
    for (auto [type, key] : {std::pair{4099, "GD_BillCfgMsg1"}, std::pair{277, "HR_BillCfgMsg1"}}) {
        auto item = store.GetOrCreateItem(type, key);
        item.BlobText = "0102";
        store.SaveItem(item);
    }
    TK8BillCfg cfg;
    cfg.Data.TailSQL = "kept";
    std::string streamError;
    try {
        // Loading the broken blob directly yields the stream's own error text, so the hint
        // expected below need not repeat its wording.
        TK8BillCfg probe;
        store.FindItem(4099, "GD_BillCfgMsg1")->LoadObject(probe);
    } catch (const std::exception& e) {
        streamError = e.what();
    }
    ASSERT_FALSE(streamError.empty());
    user.ExpectHint(streamError);
    try {
        LoadBillCfg(cfg, BillCfgOfAssets, 1);
    } catch (const std::exception& e) {
        FAIL() << "the asset configuration must not raise: " << e.what();
    }
    // A failed load leaves the target as it was, whether the failure is hinted or raised.
    EXPECT_EQ(cfg.Data.TailSQL, "kept");
    user.Reset();
    EXPECT_ANY_THROW(LoadBillCfg(cfg, BillCfgOfHr, 1));
    EXPECT_EQ(cfg.Data.TailSQL, "kept");
}

TEST_F(BillCfgTest, MappingsLetTheLaterItemWinAndFilterLinesOfOtherTablesAreSkipped) {
    const auto& head = TableLabelByID(tblHead);
    const auto& item = TableLabelByID(tblItem);
    TK8BillCfg cfg;
    // The head alone is built as a target here, so an item that writes into tblItem is not valid.
    cfg.BuildDestTblbCfgItems(head);
    cfg.Data.Items = {
        {tblHead, 20, tblItem, 23},  // SQDBH <- Kind
        {tblHead, 20, tblItem, 20},  // SQDBH <- SQDBH (later, wins)
        {tblHead, 99, tblItem, 20},  // no such target column: invalid
        {tblItem, 20, tblItem, 23},  // target is not one of the bill's tables
        {tblHead, 6, 0x11406, 6},    // another source table
    };
    EXPECT_FALSE(cfg.CfgIsValided(cfg.Data.Items[2]));
    EXPECT_FALSE(cfg.CfgIsValided(cfg.Data.Items[3]));
    auto target = head.CreateEmptyCacheItem();
    auto source = item.CreateEmptyCacheItem();
    source->FieldByName("Kind").SetAsString("k");
    source->FieldByName("SQDBH").SetAsString("S-9");
    // SQDBH first receives "k" from Kind and then "S-9" from the next item. The invalid items and
    // the one for another source table write nothing.
    EXPECT_TRUE(cfg.FillCacheItem(*target, *source));
    EXPECT_EQ(target->FieldByName("SQDBH").AsString(), "S-9");
    EXPECT_TRUE(target->FieldByName("BillCode").AsString().empty());

    cfg.SetFilters(":BD_Item.Kind=a and :GD_AssetCard_H.Kind=zzz AND :bd_item.Missing=1");
    // All three lines are kept when parsed. The check passes over the other table's line and the
    // missing column, so Kind alone decides: "a" passes, "b" does not.
    ASSERT_EQ(cfg.FilterLines().size(), 3u);
    source->FieldByName("Kind").SetAsString("a");
    EXPECT_TRUE(cfg.CheckCacheItemByFilter(*source));
    source->FieldByName("Kind").SetAsString("b");
    EXPECT_FALSE(cfg.CheckCacheItemByFilter(*source));
    // An empty text removes the lines, and the row refused just before now passes.
    cfg.SetFilters("");
    EXPECT_TRUE(cfg.CheckCacheItemByFilter(*source));
}

TEST(BillCfgFilterMsg, TypedListsAndLabelLookup) {
    // No fixture is used here, so the tables are registered first; the label lookups below depend
    // on it.
    TTableCatalogueRegistrar tables(kTables, 1);
    TK8BillCfg cfg;
    TK8BillCfgFilter msg;
    msg.BillCfg = &cfg;
    msg.MasterLabels = {&TableLabelByID(tblHead)};
    msg.DetailLabels = {&TableLabelByID(tblItem)};
    // The search covers the message's own master and detail labels; an ID in neither list gives
    // null instead of raising.
    EXPECT_EQ(msg.TableLabelByID(tblItem), &TableLabelByID(tblItem));
    EXPECT_EQ(msg.TableLabelByID(1), nullptr);
    EXPECT_EQ(sizeof(TK8BillCfgDataBlock), 24u);
}

}  // namespace

}  // namespace test_billcfg
