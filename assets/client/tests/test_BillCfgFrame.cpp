// The bill configuration dialog on the shared asset fixture: tabs per bill
// type, the toolbar rows of the button rights after a first and a second
// OK, resource strings and tail codes, the card-type tip.

#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "K8_Frame_ASSET_BillCfg.h"
#include "platform/screens/framemgr.h"

namespace test_BillCfgFrame {

using namespace assets_client;

namespace {

class BillCfgFrameTest : public ::testing::Test {
protected:
    // The message holds plain pointers to the configuration and the table labels, so cfg must live
    // as long as the dialog uses msg; both are members here. Tests change cfg.Data before calling
    // Open.
    BillCfgFrameTest() {
        cfg.Data.BillType = 9401;
        cfg.Data.BizType = 9401;
        cfg.Data.BillName = "资产调拨单";
        msg.BillCfg = &cfg;
        msg.MasterLabels = {&platform::TableLabelByID(assets_jobs::tbl_GD_AssetDec_H)};
        msg.DetailLabels = {&platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_H)};
    }
    // Opens the dialog; act works on it and closes it. Answers the modal result.
    int Open(std::function<void(TK8_Frame_AssetBillCfg&)> act) {
        // The action must end in OK or Cancel, since ShowModalFrame does not return while the
        // dialog is open. Result 1 stands for OK, 2 for Cancel.
        f.session.User().ExpectModalFrame(TK8_Frame_AssetBillCfg::K8ClassID, [act](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<TK8_Frame_AssetBillCfg&>(frame));
        });
        return platform::GetFrameMgr().ShowModalFrame(nullptr, TK8_Frame_AssetBillCfg::K8ClassID, &msg);
    }
    // Sorting by rowid shows the order in which rows were written, which tells rows that were kept
    // from rows written anew. The cut at 24 leaves the last eight hex digits of the 32:
    // "0000000000000000000000AA00C00000" becomes "00C00000".
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        auto rs = f.session.Context().OpenRecordSet("select treecode, resID, resTitle from Sys_PurFunRes order by rowid");
        for (; !rs->Eof(); rs->Next())
            out.push_back(rs->Fields(0).AsString() + " " + rs->Fields(1).AsString().substr(24) + " " + rs->Fields(2).AsString());
        return out;
    }

    assets_jobs::testkit::TAssetFixture f;
    platform::TK8BillCfg cfg;
    platform::TK8BillCfgFilter msg;
};

// The tail code is the last three digits, padded with zeros, so 1825 gives 825 and 7 gives 007.
// The resource string is a fixed head of 24 characters plus the low 32 bits in hex: 0x1ABCDEF12
// loses its leading 1 and the length stays 32.
TEST(BillCfgCodes, TailCodeAndResourceString) {
    EXPECT_EQ(TailCode(7), "007");
    EXPECT_EQ(TailCode(1825), "825");
    EXPECT_EQ(TailCode(0), "000");
    EXPECT_EQ(ResourceString(0xC00000), "0000000000000000000000AA00C00000");
    EXPECT_EQ(ResourceString(0x1ABCDEF12), "0000000000000000000000AAABCDEF12");
    EXPECT_EQ(ResourceString(0xC00000).size(), 32u);
}

TEST_F(BillCfgFrameTest, ButtonRightRowsAfterFirstAndSecondOk) {
    // Buttons 0 (add) and 2 (save) under rights.
    EXPECT_EQ(Open([](TK8_Frame_AssetBillCfg& dlg) {
                  dlg.ButtonChecks[0]->UserClick();
                  dlg.ButtonChecks[2]->UserClick();
                  dlg.OkAction.Execute();
              }),
              1);
    const std::string add = std::string("资产调拨单_") + platform::BillButtons[0];
    const std::string save = std::string("资产调拨单_") + platform::BillButtons[2];
    // Type 9401 has the tail 401, so its toolbar is 7BT401 and button 2 is 7BT401002. The IDs go
    // to the two buttons first (C00000, C00001), then to toolbar and root (C00002, C00003),
    // although the rows of toolbar and root are written right after the first button.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"7BT401000 00C00000 " + add, "7BT401 00C00002 资产调拨单工具栏",
                                                "7BT 00C00003 单据工具栏", "7BT401002 00C00001 " + save}));
    ASSERT_EQ(cfg.Data.ButtonAthrztns.size(), 2u);
    // The argument is the button number, not the position in the list: button 2 is the second
    // entry and holds the second ID.
    EXPECT_EQ(cfg.GetResID(2), 0xC00001);

    // Second OK: button 2 off, button 5 on (its ID passes those still in
    // the table); toolbar and root keep their rows.
    EXPECT_EQ(Open([](TK8_Frame_AssetBillCfg& dlg) {
                  // The checks come back from the configuration that the first OK filled.
                  EXPECT_TRUE(dlg.ButtonChecks[0]->Checked());
                  dlg.ButtonChecks[2]->UserClick();
                  dlg.ButtonChecks[5]->UserClick();
                  dlg.OkAction.Execute();
              }),
              1);
    const std::string confirm = std::string("资产调拨单_") + platform::BillButtons[5];
    // Button 0 keeps its ID C00000 but now stands behind the root, so its row was written again.
    // The highest ID left is C00003, hence C00004 for button 5; the C00001 given up by button 2 is
    // not used again.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"7BT401 00C00002 资产调拨单工具栏", "7BT 00C00003 单据工具栏",
                                                "7BT401000 00C00000 " + add, "7BT401005 00C00004 " + confirm}));
}

TEST_F(BillCfgFrameTest, CancelWritesNothing) {
    EXPECT_EQ(Open([](TK8_Frame_AssetBillCfg& dlg) {
                  dlg.ButtonChecks[0]->UserClick();
                  dlg.CancelAction.Execute();
              }),
              2);
    EXPECT_TRUE(Rows().empty());
    // The check made in the dialog does not reach the caller's configuration without OK.
    EXPECT_TRUE(cfg.Data.ButtonAthrztns.empty());
}

// A resource ID another dialog wrote meanwhile fails the OK clearly and
// leaves nothing half written.
TEST_F(BillCfgFrameTest, ConcurrentResourceIdFailsClearly) {
    Open([this](TK8_Frame_AssetBillCfg& dlg) {
        dlg.ButtonChecks[0]->UserClick();
        // Written while the dialog is already open, and with the very ID that the first button
        // right would get in an empty table.
        f.session.Context().ExecuteSQL(
            "insert into Sys_PurFunRes(treecode, resID, resTitle) values('7BT999', '0000000000000000000000AA00C00000', '别的单据工具栏')");
        EXPECT_THROW(dlg.OkAction.Execute(), platform::EQELException);
        // Result 0 means that the failed OK left the dialog open, so it still has to be cancelled.
        EXPECT_EQ(dlg.GetModalResult(), 0);
        dlg.CancelAction.Execute();
    });
    // The one row left is the foreign one inserted above.
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_TRUE(cfg.Data.ButtonAthrztns.empty());
}

TEST_F(BillCfgFrameTest, TabsPerBillType) {
    struct Case {
        int32_t type;
        bool cardSel, chg, decl;
    };
    // Each type shows exactly one of the three special tabs: 176 the change items, 1825 and 1853
    // the CZSB tab, 9401 the card selection. The script, ledger and other tabs are there for all
    // four.
    for (const Case& c : {Case{176, false, true, false}, Case{1825, false, false, true}, Case{1853, false, false, true},
                          Case{9401, true, false, false}}) {
        cfg.Data.BillType = c.type;
        Open([&c](TK8_Frame_AssetBillCfg& dlg) {
            EXPECT_EQ(dlg.CardSelTab.TabVisible, c.cardSel) << c.type;
            EXPECT_EQ(dlg.CHGItemTab.TabVisible, c.chg) << c.type;
            EXPECT_EQ(dlg.CZSBTab.TabVisible, c.decl) << c.type;
            EXPECT_TRUE(dlg.ScriptTab.TabVisible && dlg.LedgerTab.TabVisible && dlg.OtherTab.TabVisible);
            dlg.CancelAction.Execute();
        });
    }
}

// Seven card types: a tip of three lines; typed blanks around the list are not stored.
TEST_F(BillCfgFrameTest, CardTypeTipAndTrimmedList) {
    // Six formats join the one of the fixture to make seven. RwID 0 leaves the numbering to the
    // save, and the list expected below shows that they receive 2 to 7.
    for (int i = 2; i <= 7; ++i) {
        platform::TBillFormat fmt = f.cardFormat;
        fmt.RwID = 0;
        fmt.StdCode = "0" + std::to_string(i);
        fmt.BillName = "卡片" + std::to_string(i);
        platform::SaveBillFormat(fmt);
    }
    Open([](TK8_Frame_AssetBillCfg& dlg) {
        // Seven entries fill three lines with the seventh alone on the last, so a line holds
        // three. The configuration names no card types here, and the edit then offers all seven
        // IDs.
        EXPECT_EQ(dlg.CardTypesTip.Lines().size(), 3u);
        EXPECT_EQ(dlg.CardTypesTip.Lines()[2], "【卡片7:  7】");
        EXPECT_EQ(dlg.CardTypesEdit.Text(), "1,2,3,4,5,6,7");
        dlg.CardTypesEdit.SetText("  517,518 ");
        dlg.OkAction.Execute();
    });
    EXPECT_EQ(cfg.Data.CardTypes, "517,518");
}

TEST_F(BillCfgFrameTest, ChangeItemsOfTheCardChecked) {
    // The third item has StartFlag 0 and is not offered, so the list has two entries. StdName is
    // checked at the start because the configuration already names it.
    f.session.Context().ExecuteSQL(
        "insert into JC_AssetCHGItm (RwID, StdCode, StdName, StartFlag) values (1, 'OrgnValue', '原值', 1), "
        "(2, 'StdName', '名称', 1), (3, 'UseState', '使用状况', 0)");
    cfg.Data.BillType = 176;
    cfg.Data.CHGItems = {{2, "StdName", "名称", 0}};
    Open([](TK8_Frame_AssetBillCfg& dlg) {
        ASSERT_EQ(dlg.CHGList.Items.size(), 2u);
        EXPECT_FALSE(dlg.CHGList.Items[0].Checked);
        EXPECT_TRUE(dlg.CHGList.Items[1].Checked);
        dlg.SelAllAction.Execute();
        dlg.OkAction.Execute();
    });
    // The items are stored in list order, so the newly checked OrgnValue comes before StdName,
    // with StdCode as its key and StdName as its caption.
    ASSERT_EQ(cfg.Data.CHGItems.size(), 2u);
    EXPECT_EQ(cfg.Data.CHGItems[0].ID, 1);
    EXPECT_EQ(cfg.Data.CHGItems[0].Key, "OrgnValue");
    EXPECT_EQ(cfg.Data.CHGItems[0].Caption, "原值");
}

}  // namespace

namespace {

// Mapping lines: a source table chosen by caption (a table without master
// becomes the selection's source), its column by caption; an emptied
// source-table cell clears table and column.
TEST_F(BillCfgFrameTest, MappingGridEdits) {
    cfg.Data.SrcTableID = 0;
    // A line holds target table and column, then source table and column. Column 6 means 单据编号 in
    // the first table and 资产编号 in the second, so an ID has a meaning only together with its table.
    cfg.Data.Items = {{assets_jobs::tbl_GD_AssetDec_H, 6, assets_jobs::tbl_GD_AssetCard_H, 6}};
    msg.DetailLabels.push_back(&platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_I));
    Open([](TK8_Frame_AssetBillCfg& dlg) {
        auto& g = dlg.MapGrid;
        EXPECT_EQ(g.Cells(1, 0), "目标表");
        EXPECT_EQ(g.Cells(1, 1), "资产减少单");
        EXPECT_EQ(g.Cells(2, 1), "单据编号");
        EXPECT_EQ(g.Cells(3, 1), "资产卡片");
        EXPECT_EQ(g.Cells(4, 1), "资产编号");
        EXPECT_EQ(g.Columns(0).Width, g.Columns(1).Width * 3 / 2);
        // A reference into the item list: the edits below change this entry in place, and it would
        // dangle if the list were resized.
        auto& item = dlg.FrameCfg()->Data.Items[0];
        g.SetCells(3, 1, "");
        EXPECT_EQ(item.SrcTableID, 0u);
        EXPECT_EQ(item.SrcColumnID, 0);
        // This table has a master, so it becomes the source of the line while the selection's own
        // source stays 0. Choosing 资产卡片 afterwards sets both.
        g.SetCells(3, 1, "卡片附属设备");
        EXPECT_EQ(item.SrcTableID, assets_jobs::tbl_GD_AssetCard_I);
        EXPECT_EQ(dlg.FrameCfg()->Data.SrcTableID, 0u);
        g.SetCells(3, 1, "资产卡片");
        EXPECT_EQ(dlg.FrameCfg()->Data.SrcTableID, assets_jobs::tbl_GD_AssetCard_H);
        g.SetCells(4, 1, "资产名称");
        EXPECT_EQ(item.SrcColumnID, 8);
        g.SetCells(4, 1, "");
        EXPECT_EQ(item.SrcColumnID, 0);
        // Chosen again after the cell was emptied, so that OK has column 8 to store.
        g.SetCells(4, 1, "资产名称");
        dlg.OkAction.Execute();
    });
    ASSERT_EQ(cfg.Data.Items.size(), 1u);
    EXPECT_EQ(cfg.Data.Items[0].SrcColumnID, 8);
    EXPECT_EQ(cfg.Data.SrcTableID, assets_jobs::tbl_GD_AssetCard_H);
}

}  // namespace

namespace {

TEST_F(BillCfgFrameTest, LedgerTableOffersItsColumns) {
    Open([](TK8_Frame_AssetBillCfg& dlg) {
        // Only the master table is offered, not the detail table also present in the message. The
        // column list stays empty until a table is chosen and then takes that table's columns.
        EXPECT_EQ(dlg.LedgerTableCombo.Count(), 1);
        EXPECT_EQ(dlg.LedgerColumnCombo.Count(), 0);
        dlg.LedgerTableCombo.UserSelect("资产减少单");
        EXPECT_EQ(dlg.LedgerColumnCombo.Count(), platform::TableLabelByID(assets_jobs::tbl_GD_AssetDec_H).ColumnCount());
        dlg.LedgerColumnCombo.UserSelect("单据编号");
        dlg.LedgerCheck.SetChecked(true);
        dlg.OkAction.Execute();
    });
    EXPECT_TRUE(cfg.Data.NeedLedger);
    // Table and column were picked by caption but are stored as IDs, here 6 for 单据编号.
    EXPECT_EQ(cfg.Data.LedgerCardTableID, assets_jobs::tbl_GD_AssetDec_H);
    EXPECT_EQ(cfg.Data.LedgerCardColumnID, 6);
}

}  // namespace

}  // namespace test_BillCfgFrame
