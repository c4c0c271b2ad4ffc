// The card picker: the catalogue tree, the card pool per node, single and
// multiple picking, the excluded card, the remembered node, the filter and
// the sort.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "AssetFixture.h"
#include "K8_Frame_ASSET_AssetSelect.h"
#include "K8_Frame_ASSET_Condic_AssertCond.h"
#include "K8_Job_ASSERT.h"
#include "platform/data/optstore.h"
#include "platform/screens/framemgr.h"

namespace test_AssetSelect {

using namespace assets_client;
using namespace assets_jobs;

namespace {

// Each test gets a configuration folder of its own, a seeded catalogue and card table, and one
// message, msg, which carries the options into the picker and the picked cards out. A test sets
// msg first, drives the frame inside Open and reads msg after Open has returned.
class AssetSelectTest : public ::testing::Test {
protected:
    AssetSelectTest() {
        // The process id and the test name keep test processes that run side by side out of each
        // other's remembered node.
        dir_ = std::filesystem::temp_directory_path() /
               ("k8picker-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        // The table asked for decides the statement: the card table gets the card select, any
        // other TableID gets the catalogue select.
        f.service.AnswerCall<TK8ASSETTblbALLSQLSPCData>([](TK8ASSETTblbALLSQLSPCData& r) {
            r.AllSQL = r.TableID == int32_t(tbl_GD_AssetCard_H) ? "select * from GD_AssetCard_H"
                                                                 : "select * from JC_AssetCatalog";
        });
        auto& c = f.session.Context();
        // A PrntCode lists the ids from the top down to the row itself, each between bars. The
        // seeded rows become top rows here, so id 3 gets '|3|', while '|10|11|12|' below puts 12
        // under 11 under 10.
        c.ExecuteSQL("update JC_AssetCatalog set PrntCode = '|' || RwID || '|'");
        c.ExecuteSQL("insert into JC_AssetCatalog (RwID, StdCode, StdName, PrntCode) values (10, 'A', 'A', '|10|'), "
                     "(11, 'AB', 'B', '|10|11|'), (12, 'ABC', 'C', '|10|11|12|')");
        // Each level holds one ordinary card: 34 in A (10), 32 in B (11), 31 in C (12). Card 33 is
        // also in C but has IsUsedAsChild = 1, so a list that shows it has lost that condition.
        c.ExecuteSQL("insert into GD_AssetCard_H (RwID, BillCode, StdName, OrgID, ConfirmFlag, IsUsedAsChild, OrgnValue, "
                     "CatalogID) values (31, 'K31', 'C卡', 1, 1, 0, 300, 12), (32, 'K32', 'B卡', 1, 1, 0, 200, 11), "
                     "(33, 'K33', '子卡', 1, 1, 1, 100, 12), (34, 'K34', 'A卡', 1, 1, 0, 400, 10)");
    }
    ~AssetSelectTest() override {
        ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(dir_);
    }
    // Opens the picker; act runs on it while it shows.
    int Open(std::function<void(TAssetSelectFrame&)> act) {
        // The script has to be registered before ShowModalFrame, which returns only when the frame
        // has closed. Capturing act by reference is enough because the parameter lives until Open
        // returns. The reference cast throws if another frame class is shown.
        f.session.User().ExpectModalFrame(TAssetSelectFrame::K8ClassID, [&act](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<TAssetSelectFrame&>(frame));
        });
        const int result = platform::GetFrameMgr().ShowModalFrame(nullptr, TAssetSelectFrame::K8ClassID, &msg);
        f.session.User().Verify();
        return result;
    }
    // Keeps the order of the rows, so a comparison with its result checks the sorting as well as
    // the content.
    static std::vector<std::string> Names(const std::vector<platform::TK8CacheItem*>& rows) {
        std::vector<std::string> names;
        for (auto* r : rows) names.push_back(r->FieldByName("StdName").AsString());
        return names;
    }
    // Meaningful only after Open has returned, since it reads the message and not the frame.
    std::vector<std::string> Picked() {
        std::vector<std::string> names;
        for (int i = 0; i < msg.Count(); ++i) names.push_back(msg.ItemAs<platform::TK8CacheItem>(i).FieldByName("StdName").AsString());
        return names;
    }
    // Picks as a user would: focus the card's line, then press the select button. Row 0 is the
    // header, so the search starts at 1, and column 2 holds the name. Only the first line with
    // that name is picked.
    static void PickRow(TAssetSelectFrame& p, const std::string& name) {
        for (int r = 1; r < p.GV_Details.RowCount(); ++r)
            if (p.GV_Details.Cells(2, r) == name) {
                p.GV_Details.FocusCell(1, r);
                p.Bt_Select.UserClick();
                return;
            }
        // Records a failure without stopping the test, so the script still reaches the button that
        // closes the frame.
        ADD_FAILURE() << name << " not listed";
    }
    // Reads the first line only. A missing file gives an empty string, because getline then leaves
    // line as it was constructed.
    std::string Remembered() {
        std::ifstream in(AssetCfgFilePath());
        std::string line;
        std::getline(in, line);
        return line;
    }
    // An ofstream creates no folders, so the parent must exist before the file is opened.
    void Remember(const std::string& line) {
        std::filesystem::create_directories(AssetCfgFilePath().parent_path());
        std::ofstream(AssetCfgFilePath()) << line << "\n";
    }

    assets_jobs::testkit::TAssetFixture f;
    TAssetSelectFilter msg;
    std::filesystem::path dir_;
};

// A service that answers no statement: the tables' own rows are listed, never a query around an empty one.
TEST_F(AssetSelectTest, AServiceWithoutAStatementListsTheTablesRows) {
    // Registered after the fixture's handler for the same call, so this test gets an empty
    // statement for both tables.
    f.service.AnswerCall<TK8ASSETTblbALLSQLSPCData>([](TK8ASSETTblbALLSQLSPCData& r) { r.AllSQL.clear(); });
    Open([](TAssetSelectFrame& p) {
        // An ASSERT inside the lambda leaves only the lambda. Open still goes on to read the
        // result, and the frame's exit action is then not run.
        ASSERT_NE(p.TV_Catalog.FindNode("固定资产卡片/A/B/C"), nullptr);
        p.TV_Catalog.UserSelect("固定资产卡片/A/B");
        EXPECT_EQ(Names(p.CurrentList()), (std::vector<std::string>{"C卡", "B卡"}));
        p.Act_Exit.Execute();
    });
}

TEST_F(AssetSelectTest, CatalogueTreeAndCardsOfANode) {
    Open([](TAssetSelectFrame& p) {
        ASSERT_EQ(p.TV_Catalog.RootCount(), 2);
        EXPECT_EQ(p.TV_Catalog.Root(0)->Text, "无");
        EXPECT_EQ(p.TV_Catalog.Root(1)->Text, "固定资产卡片");
        ASSERT_NE(p.TV_Catalog.FindNode("固定资产卡片/A/B/C"), nullptr);
        // No node has been remembered in the fresh folder, so the picker starts on "无", which
        // lists no cards.
        EXPECT_EQ(p.TV_Catalog.Selected(), p.TV_Catalog.Root(0));
        EXPECT_TRUE(p.CurrentList().empty());
        // B shows its own cards and those of C; cards used as children never.
        p.TV_Catalog.UserSelect("固定资产卡片/A/B");
        // Node B has the path '|10|11|'. Card 32 hangs on it directly and card 31 on '|10|11|12|'
        // below it; card 34 is one level higher and stays out.
        EXPECT_EQ(Names(p.CurrentList()), (std::vector<std::string>{"C卡", "B卡"}));
        EXPECT_EQ(p.GV_Details.Cells(0, 0), "编号");
        EXPECT_EQ(p.GV_Details.RowCount(), 3);
        // C's cards are in the pool already: no query.
        const int fetched = p.FetchCount();
        p.TV_Catalog.UserSelect("固定资产卡片/A/B/C");
        EXPECT_EQ(Names(p.CurrentList()), (std::vector<std::string>{"C卡"}));
        EXPECT_EQ(p.FetchCount(), fetched);
        // The top node: every confirmed card not used as a child.
        p.TV_Catalog.UserSelect("固定资产卡片");
        // Without saved orders the added cards come as 31, 32, 34, which is neither the order of
        // their names nor that of their values 300, 200, 400.
        EXPECT_EQ(Names(p.CurrentList()), (std::vector<std::string>{"办公楼", "服务器", "C卡", "B卡", "A卡"}));
        // Cards 31 and 32 were in the pool already, and fetching the top node adds only the other
        // three. A sixth entry would mean a card was pooled twice.
        EXPECT_EQ(p.PoolCount(), 5);
        // Every node visited: the top node again shows the pool without a query.
        p.TV_Catalog.UserSelect("固定资产卡片");
        // The one extra query belongs to the first visit of the top node; the second visit adds
        // none.
        EXPECT_EQ(p.FetchCount(), fetched + 1);
        p.Act_Exit.Execute();
    });
    // Leaving through the exit action hands no cards back.
    EXPECT_EQ(msg.Count(), 0);
}

TEST_F(AssetSelectTest, SingleSelectionKeepsTheLastPick) {
    msg.MultiSel = false;
    EXPECT_EQ(Open([](TAssetSelectFrame& p) {
                  p.TV_Catalog.UserSelect("固定资产卡片");
                  PickRow(p, "服务器");
                  // With MultiSel off a second pick replaces the first, so the count stays 1 and
                  // only this card reaches the message.
                  PickRow(p, "A卡");
                  EXPECT_EQ(p.SelectedCount(), 1);
                  p.Bt_OK.UserClick();
              }),
              1);
    EXPECT_EQ(Picked(), (std::vector<std::string>{"A卡"}));
}

TEST_F(AssetSelectTest, MultipleSelectionInLowerGridOrderAndRepeatedPick) {
    msg.MultiSel = true;
    Open([](TAssetSelectFrame& p) {
        p.TV_Catalog.UserSelect("固定资产卡片");
        PickRow(p, "B卡");
        PickRow(p, "办公楼");
        PickRow(p, "C卡");
        // Picking B again moves to its line and adds nothing.
        PickRow(p, "B卡");
        EXPECT_EQ(p.SelectedCount(), 3);
        EXPECT_EQ(p.GV_Selected.Row(), 1);
        EXPECT_EQ(p.GV_Selected.RowCount(), 5);  // header, three cards, one empty line
        // "↑删除" on the second line.
        p.GV_Selected.FocusCell(1, 2);
        p.Bt_Delete.UserClick();
        EXPECT_EQ(p.SelectedCount(), 2);
        p.Bt_OK.UserClick();
    });
    EXPECT_EQ(Picked(), (std::vector<std::string>{"B卡", "C卡"}));
}

TEST_F(AssetSelectTest, DeleteAllLeavesOneEmptyLine) {
    Open([](TAssetSelectFrame& p) {
        p.TV_Catalog.UserSelect("固定资产卡片");
        PickRow(p, "B卡");
        p.Bt_DeleteAll.UserClick();
        EXPECT_EQ(p.SelectedCount(), 0);
        // The header and one empty line remain; the grid is not reduced to its header alone.
        EXPECT_EQ(p.GV_Selected.RowCount(), 2);
        p.Bt_OK.UserClick();
    });
    EXPECT_EQ(msg.Count(), 0);
}

TEST_F(AssetSelectTest, ExcludedCardIsNeverListed) {
    // Compared with the full list of the top node, only 服务器 is missing, so it is the card with id
    // 2.
    msg.ExcludeCardID = 2;
    Open([](TAssetSelectFrame& p) {
        p.TV_Catalog.UserSelect("固定资产卡片");
        EXPECT_EQ(Names(p.CurrentList()), (std::vector<std::string>{"办公楼", "C卡", "B卡", "A卡"}));
        p.Act_Exit.Execute();
    });
}

TEST_F(AssetSelectTest, OneCardShownAlone) {
    // Showing a single card needs no node to be selected: the tree has just the top node, the
    // lower panel is hidden and the list holds card 32 at once. Closing by the exit action gives
    // the modal result 2, where the "完成" button gives 1.
    msg.ShowCardID = 32;
    EXPECT_EQ(Open([](TAssetSelectFrame& p) {
                  EXPECT_TRUE(p.SingleCard());
                  EXPECT_FALSE(p.Pn_Bottom.Visible());
                  ASSERT_EQ(p.TV_Catalog.RootCount(), 1);
                  EXPECT_EQ(p.TV_Catalog.Root(0)->Text, "固定资产卡片");
                  EXPECT_EQ(Names(p.CurrentList()), (std::vector<std::string>{"B卡"}));
                  p.Act_Exit.Execute();
              }),
              2);
    EXPECT_EQ(msg.Count(), 0);
    // No card has this id, which must give an empty list and a frame that still opens and closes.
    msg.ShowCardID = 999;
    Open([](TAssetSelectFrame& p) {
        EXPECT_TRUE(p.CurrentList().empty());
        p.Act_Exit.Execute();
    });
}

TEST_F(AssetSelectTest, RememberedNode) {
    struct Case {
        const char* line;  // nullptr: no file
        const char* selected;
    };
    // "11" is the id of catalogue row B. There is no row 77, so a node deleted since the last use
    // falls back to "无", as does a missing file.
    const Case cases[] = {
        {nullptr, "无"}, {"NULLID", "无"}, {"ROOTID", "固定资产卡片"}, {"11", "B"}, {"77", "无"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "no file");
        // Each case starts from an empty folder; otherwise the file left by the case before would
        // stand in for "no file".
        std::filesystem::remove_all(dir_);
        if (c.line) Remember(c.line);
        Open([&c](TAssetSelectFrame& p) {
            ASSERT_NE(p.TV_Catalog.Selected(), nullptr);
            EXPECT_EQ(p.TV_Catalog.Selected()->Text, c.selected);
            p.Act_Exit.Execute();
        });
        // The file exists once the picker has closed, even in the case that began without one and
        // although the exit action was used.
        EXPECT_TRUE(std::filesystem::exists(AssetCfgFilePath()));
    }
    // "完成" remembers the node; the top node is remembered as no node.
    Open([](TAssetSelectFrame& p) {
        p.TV_Catalog.UserSelect("固定资产卡片/A/B/C");
        p.Bt_OK.UserClick();
    });
    EXPECT_EQ(Remembered(), "12");
    Open([](TAssetSelectFrame& p) {
        // The remembered id 12 is both selected and listed on opening, without any click in the
        // tree.
        EXPECT_EQ(p.TV_Catalog.Selected()->Text, "C");
        EXPECT_EQ(Names(p.CurrentList()), (std::vector<std::string>{"C卡"}));
        p.TV_Catalog.UserSelect("固定资产卡片");
        p.Bt_OK.UserClick();
    });
    // The picker understands ROOTID when it reads the file, as the cases above show, but choosing
    // the top node writes NULLID, so the next opening starts on "无".
    EXPECT_EQ(Remembered(), "NULLID");
}

// A filter is tried first: a bad one keeps the old filter and its saved
// item; a good one refetches without listing a card twice.
TEST_F(AssetSelectTest, FilterTriedByACountQuery) {
    Open([this](TAssetSelectFrame& p) {
        p.TV_Catalog.UserSelect("固定资产卡片/A");
        ASSERT_EQ(p.CurrentList().size(), 3u);
        // Values 300 (C) and 400 (A) pass, 200 (B) does not. Filter text reaches the card columns
        // through the alias tsa1.
        EXPECT_TRUE(p.ApplyFilterText("tsa1.OrgnValue >= 300"));
        EXPECT_EQ(Names(p.CurrentList()), (std::vector<std::string>{"C卡", "A卡"}));
        // The message has to be expected before the bad filter is applied, because it appears
        // during that call.
        f.session.User().ExpectMessage(MsgBadFilter);
        EXPECT_FALSE(p.ApplyFilterText("tsa1.NoSuchColumn = 1"));
        EXPECT_EQ(p.FilterText(), "tsa1.OrgnValue >= 300");
        EXPECT_EQ(Names(p.CurrentList()), (std::vector<std::string>{"C卡", "A卡"}));
        EXPECT_TRUE(p.ApplyFilterText(""));
        // Going down to B and back up to A fetches overlapping sets of cards after the filter was
        // dropped; the list below must still name each card once.
        p.TV_Catalog.UserSelect("固定资产卡片/A/B");
        p.TV_Catalog.UserSelect("固定资产卡片/A");
        EXPECT_EQ(Names(p.CurrentList()), (std::vector<std::string>{"C卡", "B卡", "A卡"}));
        p.Act_Exit.Execute();
    });
    auto item = f.session.Context().GetAppOptInfoProvider().FindItem(int32_t(tbl_GD_AssetCard_H), CfgFilterKey,
                                                                     f.session.Context().GetCurrUserGUID());
    ASSERT_TRUE(item.has_value());
    // The saved text is that of the last accepted filter, here the empty one. The item itself
    // remains and is not deleted.
    EXPECT_EQ(item->Text, "");
}

TEST_F(AssetSelectTest, SortByTwoOrderLinesAndSavedOrders) {
    auto& store = f.session.Context().GetAppOptInfoProvider();
    platform::TQELQueryOrders orders;
    // All three cards listed below have ConfirmFlag 1, so this first order ties and the second
    // one, by value, has to decide.
    orders.Add().Data = {int16_t(card_ConfirmFlag), platform::qodAscending};
    orders.Add().Data = {int16_t(card_OrgnValue), platform::qodDescending};
    platform::TQELAppOptInfoItem item = store.GetOrCreateItem(int32_t(tbl_GD_AssetCard_H), CfgSortKey);
    item.SetObject(orders);
    // The orders must be saved before the picker opens, since it is expected to have both of them
    // from the start.
    store.SaveItem(item);
    // Gives A the same value as C. Both orders then tie for 31 and 34, which stay in that
    // sequence, and B with 200 comes last.
    f.session.Context().ExecuteSQL("update GD_AssetCard_H set OrgnValue = 300 where RwID = 34");
    Open([](TAssetSelectFrame& p) {
        EXPECT_EQ(p.Orders().Count(), 2);
        p.TV_Catalog.UserSelect("固定资产卡片/A");
        EXPECT_EQ(Names(p.CurrentList()), (std::vector<std::string>{"C卡", "A卡", "B卡"}));
        EXPECT_EQ(p.GV_Details.Cells(1, 1), "K31");
        p.Act_Exit.Execute();
    });
}

TEST(AssetSelectWidths, ByColumnType) {
    EXPECT_EQ(GUIFieldWidth(0, 0), 55);
    EXPECT_EQ(GUIFieldWidth(4, 0), 75);
    EXPECT_EQ(GUIFieldWidth(6, 0), 90);
    EXPECT_EQ(GUIFieldWidth(8, 0), 100);
    EXPECT_EQ(GUIFieldWidth(12, 0), 120);
    // For type 10 the width depends on the second argument, but not in proportion: 10 gives 30, 40
    // gives 80 and 100 gives only 120.
    EXPECT_EQ(GUIFieldWidth(10, 10), 30);
    EXPECT_EQ(GUIFieldWidth(10, 40), 80);
    EXPECT_EQ(GUIFieldWidth(10, 100), 120);
}

}  // namespace

namespace {

// The condition dialog edits the card message in place; a typed department
// code becomes the department's name, an unknown one empties the edit.
TEST(AssetCondDialog, DepartmentCodeAndConditions) {
    assets_jobs::testkit::TAssetFixture f;
    TASSERTFilter msg;
    msg.Data.Text1 = "K0";
    msg.Data.Int3 = 1;
    f.session.User().ExpectModalFrame(TK8AssetCondFrame::K8ClassID, [](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TK8AssetCondFrame&>(frame);
        EXPECT_EQ(dlg.Caption(), "查询条件");
        EXPECT_EQ(dlg.Edt_CardNo.Text(), "K0");
        // The message holds the department's id, 1, while the edit shows its name.
        EXPECT_EQ(dlg.K8LabeledButtonEdit_BM.Text(), "办公室");
        dlg.K8LabeledButtonEdit_BM.SetText("02");
        // Setting the text does not look the code up; that happens on leaving the edit, so the
        // test calls the exit handler itself.
        dlg.K8LabeledButtonEdit_BM.OnExit(dlg.K8LabeledButtonEdit_BM);
        EXPECT_EQ(dlg.K8LabeledButtonEdit_BM.Text(), "财务处");
        // The chosen name left as it is keeps the department.
        dlg.K8LabeledButtonEdit_BM.OnExit(dlg.K8LabeledButtonEdit_BM);
        EXPECT_EQ(dlg.K8LabeledButtonEdit_BM.Text(), "财务处");
        dlg.Edt_CardName.SetText("服务器 ");
        dlg.OkK8Button.UserClick();
    });
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, TK8AssetCondFrame::K8ClassID, &msg), 1);
    EXPECT_EQ(msg.Data.Int3, 2);
    // The trailing space is kept: the text goes into the message untrimmed.
    EXPECT_EQ(msg.Data.Text2, "服务器 ");

    f.session.User().ExpectModalFrame(TK8AssetCondFrame::K8ClassID, [](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TK8AssetCondFrame&>(frame);
        dlg.K8LabeledButtonEdit_BM.SetText("99");
        dlg.K8LabeledButtonEdit_BM.OnExit(dlg.K8LabeledButtonEdit_BM);
        EXPECT_EQ(dlg.K8LabeledButtonEdit_BM.Text(), "");
        dlg.OkK8Button.UserClick();
    });
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, TK8AssetCondFrame::K8ClassID, &msg), 1);
    // An unknown code does not fall back to the department chosen before. The message came in with
    // Int3 = 2 and leaves with 0.
    EXPECT_EQ(msg.Data.Int3, 0);

    // Cancel leaves the message as it was.
    f.session.User().ExpectModalFrame(TK8AssetCondFrame::K8ClassID, [](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TK8AssetCondFrame&>(frame);
        dlg.Edt_CardNo.SetText("changed");
        dlg.CancelK8Button.UserClick();
    });
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, TK8AssetCondFrame::K8ClassID, &msg), 2);
    // The typed text reaches the message only through the OK button. A dialog that wrote each edit
    // straight into the message would leave "changed" here.
    EXPECT_EQ(msg.Data.Text1, "K0");
    f.session.User().Verify();
}

}  // namespace

}  // namespace test_AssetSelect
