// The kitchen template screen over the goods tree and the option store,
// and the common-goods template choice.
#include <gtest/gtest.h>

#include <string>

#include "K8JXC_Frame_CGCFWPSet.h"
#include "K8JXC_Util_BM_SQD.h"
#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_CGCFWPSet {

using namespace platform;
using namespace purchase_client;

// What the store's refusal shows.
const std::string kFull =
    "数据库操作失败：磁盘已满\nSQL: update jc_sysoptinfo set InfoType = ?, StdCode = ?, UserID = ?, StdName = ?, "
    "Remark = ?, TextValue = ?, IntValue = ?, BlobValue = ?, UserName = ?, ModifyTime = ?, State = 1 where RwID = ?";

class CFWPSetTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // The option store and the goods tree both work on the fixture's database. Goods 12 is added
    // so that the category holds one more goods than the base rows 10 and 11.
    CFWPSetTest() {
        // Goods are details below their category.
        db->Execute("update JC_WP set Level = -2 where RwID in (10, 11)");
        db->Execute("insert into JC_WP (RwID, StdCode, StdName, Level, RwVrsn, JLDWID) values (12, '0103', '面粉', -2, 0, 1)");
        // Goods changed by direct SQL are not seen through base data already read, so the goods
        // table is reset before a screen opens.
        session.Context().ResetBaseData(tbl_Goods);
    }
    // The derived destructor runs before those of the bases, so the screens are closed while the
    // session they use still exists.
    ~CFWPSetTest() override { GetFrameMgr().CloseAll(); }
    TK8JXC_Frame_CGCFWPSet& Open() {
        auto* f = dynamic_cast<TK8JXC_Frame_CGCFWPSet*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12020018));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // No item gives nullopt, which differs from an item with an empty text; the tests use this to
    // tell "never saved" from "saved empty".
    std::optional<std::string> Stored() {
        auto item = session.Context().GetAppOptInfoProvider().FindItem(CFTemplateInfoType, CFTemplateKey);
        return item ? std::optional<std::string>(item->Text) : std::nullopt;
    }
    // Puts a template in place without the screen. The tests call it before Open, as the list is
    // filled from the store when the screen opens.
    void Store(const std::string& text) {
        auto& store = session.Context().GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(CFTemplateInfoType, CFTemplateKey);
        item.Text = text;
        store.SaveItem(item);
    }
    // Captions are collected in list order, so one comparison checks both which goods are listed
    // and how they are sorted.
    static std::vector<std::string> Codes(const TK8JXC_Frame_CGCFWPSet& f) {
        std::vector<std::string> codes;
        for (const auto& i : f.K8LVWP.Items) codes.push_back(i.Caption);
        return codes;
    }
    // Selects the category node "01   食品" below the root.
    static void SelectCategory(TK8JXC_Frame_CGCFWPSet& f) {
        f.K8TVWP.GetFirstNode()->Expand();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_GT(f.K8TVWP.GetFirstNode()->Count(), 0);
        f.K8TVWP.SetSelected(f.K8TVWP.GetFirstNode()->Item(0));
    }
};

TEST_F(CFWPSetTest, NoTemplateYetTheSaveMakesTheItem) {
    EXPECT_FALSE(Stored());
    auto& f = Open();
    EXPECT_EQ(f.Caption(), "厨房申购模板设置");
    EXPECT_TRUE(f.K8LVWP.Items.empty());
    SelectCategory(f);
    // With -1 the goods of the selected category go to the end of the list.
    f.AddNewLVItem(-1);
    EXPECT_EQ(Codes(f), (std::vector<std::string>{"0101", "0102", "0103"}));
    EXPECT_EQ(f.K8LVWP.CellText(0, 2), "个");
    f.AddNewLVItem(-1);  // twice: nothing more
    EXPECT_EQ(f.K8LVWP.Items.size(), 3u);
    EXPECT_TRUE(f.Modified());
    user.ExpectHint("厨房申购模板保存成功。");
    f.SaveAction.Execute();
    user.Verify();
    // The stored text is the goods identifiers joined by commas, not the codes shown in the list:
    // 0101, 0102, 0103 become 10, 11, 12.
    EXPECT_EQ(Stored(), "10,11,12");
    EXPECT_FALSE(f.Modified());
}

TEST_F(CFWPSetTest, BadEntriesAreDroppedAndTheOrderIsKept) {
    // Only 11 and 10 survive: "x" is no number, 999 is no known goods and the fourth entry is
    // empty. The rest keep the stored order, so 0102 comes before 0101. Dropping entries on load
    // does not count as a change.
    Store("11,x,999,,10");
    auto& f = Open();
    EXPECT_EQ(Codes(f), (std::vector<std::string>{"0102", "0101"}));
    EXPECT_FALSE(f.Modified());
    // The first up or the last down changes nothing.
    f.K8LVWP.SetItemIndex(0);
    f.MoveUpLVItem();
    f.K8LVWP.SetItemIndex(1);
    f.MoveDownLVItem();
    EXPECT_FALSE(f.Modified());
    f.MoveUpLVItem();
    EXPECT_EQ(Codes(f), (std::vector<std::string>{"0101", "0102"}));
    EXPECT_EQ(f.K8LVWP.ItemIndex(), 0);  // the selection moves with the goods
    // A drop on the first entry inserts after it.
    SelectCategory(f);
    // The category offers goods 10, 11 and 12, but the first two are already listed, so only 12
    // goes in, right behind index 0. The saved order becomes 10, 12, 11.
    f.K8LVWPDragDrop(0);
    EXPECT_EQ(Codes(f), (std::vector<std::string>{"0101", "0103", "0102"}));
    user.ExpectHint("厨房申购模板保存成功。");
    f.SaveAction.Execute();
    EXPECT_EQ(Stored(), "10,12,11");
    // A new kitchen requisition starts from it.
    user.Verify();
}

// Saving an empty list is a silent no-op: the old template stays in the store and the screen stays
// modified, so the close question still comes.
TEST_F(CFWPSetTest, AnEmptiedListStoresNothingAndSaysNothing) {
    Store("10");
    auto& f = Open();
    f.K8LVWP.SetItemIndex(0);
    f.DeleteLVItem();
    EXPECT_TRUE(f.K8LVWP.Items.empty());
    f.SaveAction.Execute();  // no hint
    user.Verify();
    EXPECT_EQ(Stored(), "10");
    EXPECT_TRUE(f.Modified());
    // Closing asks; no closes without saving.
    user.ExpectAsk("模板有修改，请确认是否要保存模板？", false);
    bool canClose = true;
    f.FrameCloseQuery(canClose);
    // Answering no gives up the changes and lets the screen close.
    EXPECT_TRUE(canClose);
    user.Verify();
}

TEST_F(CFWPSetTest, AFailedStoreShowsItsErrorAndStaysModified) {
    // The item has to exist first: the trigger fires on updates only, and a first save would
    // insert a row.
    Store("10");
    auto& f = Open();
    SelectCategory(f);
    f.AddNewLVItem(-1);
    // SQLite's raise(abort) makes the update statement fail with this text, which then appears
    // inside the expected error.
    db->Execute("create trigger sysopt_full before update on jc_sysoptinfo begin select raise(abort, '磁盘已满'); end");
    user.ExpectError(kFull);
    f.SaveAction.Execute();
    user.Verify();
    EXPECT_TRUE(f.Modified());
    // Closing: yes tries again, fails again, and the screen stays.
    user.ExpectAsk("模板有修改，请确认是否要保存模板？", true).ExpectError(kFull);
    bool canClose = true;
    f.FrameCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    user.Verify();
    db->Execute("drop trigger sysopt_full");
    EXPECT_EQ(Stored(), "10");
}

class CommUseWPSelTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // The three templates cover each mix of filters: 1 has only a store, 2 only a department, 3
    // has both. A zero means that the link is not set.
    CommUseWPSelTest() {
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (3, '03', '厨房', 1)");
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level) values (5, '05', '主仓库', 1)");
        db->Execute("insert into jxc_commusewpH (rwid, BillName, StoreID, BMID, Maker) values "
                    "(1, '早餐', 5, 0, '张三'), (2, '午餐', 0, 3, '李四'), (3, '晚餐', 5, 3, '王五')");
    }
    // Opens the dialog; act runs on it and closes it.
    int Choose(TJXCCGCommUseWPSelAtom& atom, std::function<void(TFrmCommUseWPSel&)> act) {
        user.ExpectModalFrame(TFrmCommUseWPSel::K8ClassID, [&](TQELClientBaseFrame& f) {
            act(dynamic_cast<TFrmCommUseWPSel&>(f));
        });
        const int r = GetFrameMgr().ShowModalFrame(nullptr, TFrmCommUseWPSel::K8ClassID, &atom);
        user.Verify();
        return r;
    }
};

TEST_F(CommUseWPSelTest, QueryByStoreAndDepartmentAndChoose) {
    TJXCCGCommUseWPSelAtom atom;
    EXPECT_EQ(Choose(atom, [](TFrmCommUseWPSel& d) {
                  EXPECT_EQ(d.Caption(), "常用物品选择");
                  EXPECT_EQ(d.GridViewSel.Cells(1, 0), "名称");
                  d.LoadInfo();
                  // Row 0 holds the titles, so three templates make four rows. Store 05 leaves
                  // templates 1 and 3, and department 03 on top of it leaves only 3. Cells takes
                  // the column first, then the row.
                  ASSERT_EQ(d.GridViewSel.RowCount(), 4);
                  EXPECT_EQ(d.GridViewSel.Cells(1, 2), "午餐");
                  EXPECT_EQ(d.GridViewSel.Cells(3, 2), "厨房");
                  d.LBedtStore.UserSetValue("05");
                  d.LoadInfo();
                  ASSERT_EQ(d.GridViewSel.RowCount(), 3);
                  d.LBEdtBM.UserSetValue("03");
                  d.LoadInfo();
                  ASSERT_EQ(d.GridViewSel.RowCount(), 2);
                  EXPECT_EQ(d.GridViewSel.Cells(1, 1), "晚餐");
                  d.GridViewSel.FocusCell(1, 1);
                  d.BTOK.Click();
              }),
              1);
    // Row 1 of the narrowed list is template 3; OK writes its identifier to the atom and closes
    // with 1.
    EXPECT_EQ(atom.TemplateID, 3);
}

TEST_F(CommUseWPSelTest, NothingFoundLeavesOneEmptyRowAndOKRefuses) {
    db->Execute("delete from jxc_commusewpH");
    TJXCCGCommUseWPSelAtom atom;
    EXPECT_EQ(Choose(atom, [](TFrmCommUseWPSel& d) {
                  d.LoadInfo();
                  // The title row plus one blank row. The blank row can take the focus but stands
                  // for no template.
                  EXPECT_EQ(d.GridViewSel.RowCount(), 2);
                  d.GridViewSel.FocusCell(1, 1);
                  try {
                      // Called directly rather than through the OK button, so that the refusal
                      // reaches the catch below as an exception.
                      d.FillValueBack();
                      ADD_FAILURE() << "no refusal";
                  } catch (const EQELException& e) {
                      EXPECT_STREQ(e.what(), "请选择数据！");
                  }
                  d.BtCancel.Click();
              }),
              2);
    // Cancel closes with 2 and leaves the atom as it was.
    EXPECT_EQ(atom.TemplateID, 0);
}

}  // namespace test_CGCFWPSet
