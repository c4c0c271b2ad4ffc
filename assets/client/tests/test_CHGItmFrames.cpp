// The change-item page (card column, code, name and mnemonic, the structure
// job that adds the card column to the companion table), the change-item
// list and the catalogue page.

#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "K8_Frame_Details_AssetCHGItm.h"
#include "K8_Frame_Details_Catalog.h"
#include "K8_TBLB_ASSET.h"
#include "platform/core/datetime.h"
#include "platform/ctlpack/pinyin.h"
#include "platform/data/tablelabel.h"
#include "platform/datapack/dpkengine.h"
#include "platform/local/basedataservice.h"
#include "platform/screens/framemgr.h"

namespace test_CHGItmFrames {

using namespace assets_client;
using namespace assets_jobs;

namespace {

// Plays the user on the change-item page, the change-item list and the catalogue page, then checks
// the edited row and the database. A test takes a row from NewRow or StoredRow and hands it to
// Open with a lambda that acts on the page while it is shown modally. The lambda ends with a click
// on save or cancel, which Open reports as 1 or 2. The page works on the caller's row, so the
// lambda can compare row and controls at each step. What was really saved is read back afterwards
// with Count.
class CHGItmTest : public ::testing::Test {
protected:
    // The default argument lets the test framework build the class without arguments, while a
    // derived class can pass settings that must be in place before the session exists.
    explicit CHGItmTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {}

    platform::TK8CacheItem& NewRow(uint32_t table) {
        return platform::TableLabelByID(table).CreateEmptyCacheItem(rows);
    }
    // Reads one record by its id and returns the last item of rows, relying on the load appending
    // to what is already there. The id must exist in the table: with no record nothing is added,
    // and the last index would point to an earlier row or be -1.
    platform::TK8CacheItem& StoredRow(uint32_t table, int id) {
        const auto& label = platform::TableLabelByID(table);
        auto rs = f.session.Context().OpenRecordSet(std::string("select * from ") + label.TableName() +
                                                    " where RwID = " + std::to_string(id));
        label.LoadCacheItems(*rs, rows);
        return rows.ItemAs<platform::TK8CacheItem>(rows.Count() - 1);
    }
    // The lambda is registered before ShowModalFrame, because that call does not return until the
    // page is closed. The lambda therefore has to close the page itself. The result is the modal
    // result, 1 after a save and 2 after a cancel in the tests below.
    template <class Frame>
    int Open(platform::TK8CacheItem& row, bool isNew, std::function<void(Frame&)> act) {
        f.session.User().ExpectModalFrame(Frame::K8ClassID, [&act](platform::TQELClientBaseFrame& frame) {
            // Casting to a reference makes a page of another class throw std::bad_cast instead of
            // running the steps on the wrong object.
            act(dynamic_cast<Frame&>(frame));
        });
        platform::TBaseDataEditAtom atom;
        // The page gets the address of the caller's row, so Text(row, ...) inside the lambda shows
        // what the page has written so far.
        atom.Row = &row;
        atom.IsNew = isNew;
        const int r = platform::GetFrameMgr().ShowModalFrame(nullptr, Frame::K8ClassID, &atom);
        // Comes after the modal call so that expectations added inside the lambda, such as a
        // warning, are also covered.
        f.session.User().Verify();
        return r;
    }
    // Reads the first field of the first record without testing for an empty set, so the statement
    // has to be a select count(*), which gives one record even when nothing matches.
    int64_t Count(const std::string& sql) {
        auto rs = f.session.Context().OpenRecordSet(sql);
        return rs->Fields(0).AsInt64();
    }
    // Selects by the caption shown in the combo, not by the column name: "部门" here ends up as the
    // code DeptID in the row.
    static void Choose(TFrmAssetCHGItmSet& d, const std::string& caption) { d.CbbDynField.UserSetValue(caption); }

    // Declared ahead of the other members, so it is built before them and destroyed after them.
    assets_jobs::testkit::TAssetFixture f;
    platform::TBaseDataService baseData;
    // Collects the rows made by NewRow and StoredRow during one test. Several can be present,
    // which is why StoredRow takes the last.
    platform::TQELCollection rows;
};

std::string Text(platform::TK8CacheItem& row, const char* name) { return row.FieldByName(name).AsString(); }

// A new item takes the card's first column; the combo lists the card's own
// columns only (no columns taken over from a referenced row).
TEST_F(CHGItmTest, NewItemTakesFirstCardColumn) {
    auto& row = NewRow(tbl_JC_AssetCHGItm);
    Open<TFrmAssetCHGItmSet>(row, true, [&](TFrmAssetCHGItmSet& d) {
        const auto& card = platform::TableLabelByID(tbl_GD_AssetCard_H);
        // The expected code, name and mnemonic are taken from the table's own label, so the test
        // still holds if the card gets another first column.
        const auto& first = card.Columns(0);
        EXPECT_EQ(d.CbbDynField.ItemIndex(), 0);
        EXPECT_TRUE(d.CbbDynField.Enabled());
        EXPECT_EQ(Text(row, "StdCode"), first.Name());
        EXPECT_EQ(Text(row, "StdName"), first.Caption());
        EXPECT_EQ(Text(row, "Spell"), platform::ctlpack::GetSimleSpell(first.Caption()));
        EXPECT_EQ(d.EdtName.Text(), first.Caption());
        // Filling in the first column while the page loads is not an edit by the user, so the page
        // must not count as modified.
        EXPECT_FALSE(d.Modified);
        EXPECT_EQ(d.CbbDynField.IndexOf("部门名称"), -1);  // DeptName is taken over from the department
        // This is the caption of DeptID, a column the card holds itself. It shows that the search
        // by caption works, so the -1 above means the entry is absent.
        EXPECT_GE(d.CbbDynField.IndexOf("部门"), 0);
        d.btnCancel.UserClick();
    });
}

// Choosing another column replaces the name only while it is the column's
// own caption (ignoring case); a name typed by the user stays and gives the
// mnemonic.
TEST_F(CHGItmTest, NameReplacementWhenChoosing) {
    // The row name and the name edit have separate expectations because they differ once the user
    // has typed a name.
    struct Case {
        const char* typed;  // nullptr: the name edit left alone
        const char* name;   // expected row name
        const char* edit;   // expected name edit
        const char* spell;
    };
    // Both rows start with 行ID, the caption of the first column. Left alone, that name is the
    // column's own, so choosing 资产原值 replaces it in row and edit and gives ZCYZ. With 我的原值 typed,
    // the edit keeps the text and the mnemonic becomes WDYZ, while the row's StdName still reads
    // 行ID at this point.
    const Case cases[] = {
        {nullptr, "资产原值", "资产原值", "ZCYZ"},
        {"我的原值", "行ID", "我的原值", "WDYZ"},
    };
    for (const auto& c : cases) {
        // A row of its own for each case, so that the name left by the first case cannot influence
        // the second.
        auto& row = NewRow(tbl_JC_AssetCHGItm);
        Open<TFrmAssetCHGItmSet>(row, true, [&](TFrmAssetCHGItmSet& d) {
            // Typing has to come before the choice, since the page decides on replacing the name
            // at the moment a column is chosen.
            if (c.typed) d.EdtName.UserSetValue(c.typed);
            Choose(d, "资产原值");
            EXPECT_EQ(Text(row, "StdCode"), "OrgnValue");
            EXPECT_EQ(Text(row, "StdName"), c.name);
            EXPECT_EQ(d.EdtName.Text(), c.edit);
            EXPECT_EQ(Text(row, "Spell"), c.spell);
            EXPECT_EQ(d.EdtSpell.Text(), c.spell);
            EXPECT_TRUE(d.Modified);
            d.btnCancel.UserClick();
        });
    }
    // The same name in other letter case counts as the column's own.
    auto& row = NewRow(tbl_JC_AssetCHGItm);
    // Set before the page opens, so that loading meets a row that already has a name and must not
    // put the first column's caption over it.
    row.FieldByName("StdName").SetAsString("Abc");
    Open<TFrmAssetCHGItmSet>(row, true, [&](TFrmAssetCHGItmSet& d) {
        EXPECT_EQ(Text(row, "StdName"), "Abc");  // loading keeps a name
        // The edit now holds ABC and the row Abc. They are equal when case is ignored, so the
        // choice replaces the name with 资产原值; a comparison that minds the case would have kept it.
        d.EdtName.SetText("ABC");
        Choose(d, "资产原值");
        EXPECT_EQ(Text(row, "StdName"), "资产原值");
        d.btnCancel.UserClick();
    });
}

// An existing item shows its card column, keeps its name and cannot change
// the column.
TEST_F(CHGItmTest, ExistingItemKeepsColumnAndName) {
    // Spell is left out on purpose of the check below: the record has a name but no mnemonic.
    // Column 54 is the one the page must report as card_DeValue.
    f.session.Context().ExecuteSQL(
        "insert into JC_AssetCHGItm (RwID, StdCode, StdName, StartFlag, CHGColID, CHGTableID) values "
        "(5, 'DeValue', '减值', 1, 54, 70662)");
    auto& row = StoredRow(tbl_JC_AssetCHGItm, 5);
    Open<TFrmAssetCHGItmSet>(row, false, [&](TFrmAssetCHGItmSet& d) {
        EXPECT_EQ(d.ChosenColumnID(), card_DeValue);
        // The combo is locked for a stored item, whereas the new item in the first test could
        // still choose.
        EXPECT_FALSE(d.CbbDynField.Enabled());
        EXPECT_EQ(d.EdtName.Text(), "减值");
        EXPECT_EQ(Text(row, "StdName"), "减值");
        // The record has no mnemonic, so JZ was derived from 减值 during loading. That alone does
        // not mark the page as modified, as the check further down shows.
        EXPECT_EQ(Text(row, "Spell"), "JZ");
        EXPECT_TRUE(d.ChkStart.Checked());
        EXPECT_FALSE(d.Modified);
        d.btnCancel.UserClick();
    });
}

// An item naming a card column that is gone keeps its column and code when
// it is saved (no job: there is nothing to add).
TEST_F(CHGItmTest, ItemOfMissingColumnKeepsIt) {
    auto& packs = f.session.Service(platform::DataPackServiceID);
    // The card has no column 999, so the combo cannot find an entry for this item.
    f.session.Context().ExecuteSQL(
        "insert into JC_AssetCHGItm (RwID, StdCode, StdName, StartFlag, CHGColID, CHGTableID) values "
        "(6, 'OldCol', '旧列', 1, 999, 70662)");
    auto& row = StoredRow(tbl_JC_AssetCHGItm, 6);
    EXPECT_EQ(Open<TFrmAssetCHGItmSet>(row, false,
                                       [&](TFrmAssetCHGItmSet& d) {
                                           // Nothing is selected, yet the code edit shows OldCol,
                                           // so the code comes from the record and not from the
                                           // combo.
                                           EXPECT_EQ(d.CbbDynField.ItemIndex(), -1);
                                           EXPECT_EQ(d.EdtCode.Text(), "OldCol");
                                           // Gives the save a real change to write. The query
                                           // after it then proves that the remark arrived and that
                                           // code and column id survived a save with an empty
                                           // combo.
                                           d.EdtRemark.UserSetValue("停用");
                                           d.btnSave.UserClick();
                                       }),
              1);
    EXPECT_TRUE(packs.Sent<platform::TDCstJob>(platform::jm_DCst_AlterTables).empty());
    EXPECT_EQ(Count("select count(*) from JC_AssetCHGItm where RwID = 6 and StdCode = 'OldCol' and CHGColID = 999 "
                    "and Remark = '停用'"),
              1);
}

// A column the companion table has already: saved without a structure job.
TEST_F(CHGItmTest, KnownColumnSavedWithoutJob) {
    auto& packs = f.session.Service(platform::DataPackServiceID);
    auto& row = NewRow(tbl_JC_AssetCHGItm);
    EXPECT_EQ(Open<TFrmAssetCHGItmSet>(row, true,
                                       [&](TFrmAssetCHGItmSet& d) {
                                           // The test depends on the preset column being RwID,
                                           // which the companion table already has. A failed
                                           // ASSERT leaves just this lambda, not the whole test.
                                           ASSERT_EQ(Text(row, "StdCode"), "RwID");
                                           d.ChkDPRCT.SetChecked(true);
                                           d.EdtRemark.UserSetValue("说明");
                                           d.btnSave.UserClick();
                                       }),
              1);
    EXPECT_TRUE(packs.Sent<platform::TDCstJob>(platform::jm_DCst_AlterTables).empty());
    // The item carries the card's column id 1 and the mnemonic XID: X for 行, with the Latin
    // letters of 行ID kept as they are.
    EXPECT_EQ(Count("select count(*) from JC_AssetCHGItm where StdCode = 'RwID' and CHGColID = 1 and "
                    "CHGTableID = 70662 and DPRCTFlag = 1 and Remark = '说明' and Spell = 'XID'"),
              1);
}

// A card column of a link group: the whole group goes to the companion
// table in one job, then the item is saved.
TEST_F(CHGItmTest, LinkGroupAddedInOneJob) {
    auto& packs = f.session.Service(platform::DataPackServiceID);
    // Saving sends the job and needs an answer, so the handler is installed before the page opens.
    // An empty handler means success with nothing changed in the job.
    packs.Answer<platform::TDCstJob>(platform::jm_DCst_AlterTables, [](platform::TDCstJob&) {});
    auto& row = NewRow(tbl_JC_AssetCHGItm);
    EXPECT_EQ(Open<TFrmAssetCHGItmSet>(row, true,
                                       [&](TFrmAssetCHGItmSet& d) {
                                           Choose(d, "部门");
                                           d.btnSave.UserClick();
                                       }),
              1);
    const auto sent = packs.Sent<platform::TDCstJob>(platform::jm_DCst_AlterTables);
    // Has to stop the test on failure, because the next line reads sent[0].
    ASSERT_EQ(sent.size(), 1u);
    const auto& job = *sent[0];
    EXPECT_EQ(job.Data.ServiceID, int32_t(AssetServiceID));
    ASSERT_EQ(job.Tables.Count(), 1);
    const auto& copy = job.Tables.ItemAs<platform::TDCstTable>(0);
    EXPECT_EQ(copy.Data.TableID, int32_t(tbl_GD_AssetCHGCol));
    EXPECT_FALSE(copy.Data.Active);
    EXPECT_EQ(copy.Data.ModifyState, 9);
    // RwID plus the three columns of the department group. Choosing the one column 部门 is enough to
    // bring all three.
    ASSERT_EQ(copy.ColumnCount(), 4);
    EXPECT_EQ(copy.Column(0).Data.Name, "RwID");
    EXPECT_EQ(copy.Column(0).Data.ModifyState, 9);
    const char* names[] = {"DeptID", "DeptCode", "DeptName"};
    // Starts at 1 because column 0 is RwID, hence names[i - 1]: column 2 must be DeptCode.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(copy.Column(i).Data.Name, names[i - 1]);
        // The job sends the new columns with id 0, although DeptID has id 33 on the card. The
        // saved item below refers to the card's 33.
        EXPECT_EQ(copy.Column(i).Data.ColumnID, 0);
        // The copy had no link group before, so the first number is used. CompanionColumnDefaults
        // shows the other case, where 3 is followed by 4.
        EXPECT_EQ(copy.Column(i).Data.LinkGroup, 1);
    }
    EXPECT_EQ(Count("select count(*) from JC_AssetCHGItm where StdCode = 'DeptID' and CHGColID = 33"), 1);
}

// A structure job that fails: the user is told, the item is not saved and
// the page stays open.
TEST_F(CHGItmTest, FailedJobShownAndNothingSaved) {
    auto& packs = f.session.Service(platform::DataPackServiceID);
    packs.Fail<platform::TDCstJob>(platform::jm_DCst_AlterTables, "表结构修改失败。");
    auto& row = NewRow(tbl_JC_AssetCHGItm);
    EXPECT_EQ(Open<TFrmAssetCHGItmSet>(row, true,
                                       [&](TFrmAssetCHGItmSet& d) {
                                           Choose(d, "资产原值");
                                           // Queued just before the click, because the warning
                                           // appears while the save is still running.
                                           f.session.User().ExpectWarning("表结构修改失败。");
                                           d.btnSave.UserClick();
                                           // Cancel can still be clicked because the failed save
                                           // left the page open. The result 2 comes from this
                                           // click; a page closed by the save would have given 1.
                                           d.btnCancel.UserClick();
                                       }),
              2);
    EXPECT_EQ(Count("select count(*) from JC_AssetCHGItm"), 0);
}

// Defaults of required columns without one, by type; a link group becomes
// the copy's next group and loses the required flag.
TEST_F(CHGItmTest, CompanionColumnDefaults) {
    const auto& card = platform::TableLabelByID(tbl_GD_AssetCard_H);
    // Builds a column label from plain values, using the name as caption too. A group of 0 means
    // the column belongs to no link group.
    auto column = [&](const char* name, int16_t id, platform::TQELDataType type, uint8_t flags, const char* def,
                      uint8_t group = 0) {
        platform::TQELDBColumnLabel c(card, 0);
        c.AssignColumnData({name, name, def, "", 0, 0, 0, id, 0, 0, group, uint8_t(type), flags, {}});
        return c;
    };
    // Bit 0x02 of the flags marks a required column: 0x12 and 0x32 have it, 0x10 of column N does
    // not. K brings its own default, and G1 to G3 share link group 2.
    const std::vector<platform::TQELDBColumnLabel> cols = {
        column("D", 2, platform::dtDateTime, 0x12, ""),   column("I", 3, platform::dtInteger, 0x12, ""),
        column("L", 4, platform::dtLargeInt, 0x12, ""),   column("F", 5, platform::dtFloat, 0x12, ""),
        column("C", 6, platform::dtCurrency, 0x12, ""),   column("S", 7, platform::dtString, 0x12, ""),
        column("B", 8, platform::dtBoolean, 0x12, ""),    column("K", 9, platform::dtInteger, 0x12, "7"),
        column("N", 10, platform::dtInteger, 0x10, ""),   column("G1", 11, platform::dtInteger, 0x12, "", 2),
        column("G2", 12, platform::dtString, 0x32, "", 2), column("G3", 13, platform::dtDateTime, 0x32, "", 2),
    };
    // The date takes the day passed in, numbers take 0 and a string takes a quoted empty text for
    // use in SQL. The required boolean stays without a default, K keeps its 7, and N gets none
    // because it is not required.
    const struct {
        int16_t id;
        const char* def;
    } cases[] = {{2, "2026-12-14"}, {3, "0"}, {4, "0"}, {5, "0"}, {6, "0"}, {7, "''"}, {8, ""}, {9, "7"}, {10, ""}};
    for (const auto& c : cases) {
        // A new copy for each case, so exactly one column is expected: none of these ids belongs
        // to a link group.
        platform::TDCstTable copy;
        AddCHGItmCompanionColumns(copy, cols, c.id, "2026-12-14");
        ASSERT_EQ(copy.ColumnCount(), 1);
        EXPECT_EQ(copy.Column(0).Data.DefaultValue, c.def) << c.id;
        EXPECT_EQ(copy.Column(0).Data.ColumnID, 0);
        EXPECT_EQ(copy.Column(0).Data.Flags, c.id == 10 ? 0x10 : 0x12) << c.id;  // flags kept
    }
    platform::TDCstTable copy;
    // An existing column in group 3 makes the next free group 4, whatever number the group has on
    // the card.
    copy.AddColumn().Data.LinkGroup = 3;
    // Id 12 is G2, the middle of its group, so naming any one member has to bring G1, G2 and G3 in
    // their order.
    AddCHGItmCompanionColumns(copy, cols, 12, "2026-12-14");
    ASSERT_EQ(copy.ColumnCount(), 4);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(copy.Column(i).Data.LinkGroup, 4);
        // The required bit is cleared and the others may stay: 0x12 becomes 0x10 and 0x32 becomes
        // 0x30.
        EXPECT_EQ(copy.Column(i).Data.Flags & 0x02, 0);
    }
    EXPECT_EQ(copy.Column(1).Data.DefaultValue, "");    // integer of a group: none
    EXPECT_EQ(copy.Column(2).Data.DefaultValue, "''");  // string of a group
    EXPECT_EQ(copy.Column(3).Data.DefaultValue, "");
    // An id that is not among the given columns is an error and is not passed over in silence.
    EXPECT_THROW(AddCHGItmCompanionColumns(copy, cols, 99, "2026-12-14"), platform::EQELException);
}

// The list never offers deleting an item.
TEST_F(CHGItmTest, ListCannotDelete) {
    f.session.Context().ExecuteSQL(
        "insert into JC_AssetCHGItm (RwID, StdCode, StdName, StartFlag, CHGColID) values (1, 'DeValue', '减值', 1, 54)");
    platform::TBaseDataMaintainAtom atom;
    atom.Data.TableID = tbl_JC_AssetCHGItm;
    atom.Data.DetailFrameID = TFrmAssetCHGItmSet::K8ClassID;
    auto* frame = platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TFrmCHGItmSupply::K8ClassID, &atom);
    auto& list = dynamic_cast<TFrmCHGItmSupply&>(*frame);
    // Without a current row, deleting could be disabled merely for want of something to delete,
    // and the check would prove nothing.
    ASSERT_NE(list.CurrentRow(), nullptr);
    // The enabled state is worked out in Update, so it is called by hand before the state is read.
    list.actDelete.Update();
    EXPECT_FALSE(list.actDelete.Enabled());
    list.actEdit.Update();
    // Editing is allowed for the same row, which shows that the delete action is disabled for its
    // own reason.
    EXPECT_TRUE(list.actEdit.Enabled());
}

// Adds nothing to its base; it gives the catalogue test a suite name of its own.
class CatalogTest : public CHGItmTest {};

// The catalogue page: the mnemonic follows the name (also on a page change),
// the rate keeps its decimals, and the row is saved.
TEST_F(CatalogTest, EditAndSave) {
    auto& row = StoredRow(tbl_JC_AssetCatalog, 2);
    EXPECT_EQ(Open<TFrmCatalogSet>(row, false,
                                   [&](TFrmCatalogSet& d) {
                                       EXPECT_EQ(d.LblCode.Caption(), "目录代码:");
                                       EXPECT_EQ(d.LblName.Caption(), "目录名称:");
                                       EXPECT_EQ(d.pcDetails.ActivePage(), &d.tsBase);
                                       EXPECT_EQ(d.EdtSpell.Text(), "TYSB");
                                       d.EdtName.UserSetValue("专用设备");
                                       EXPECT_EQ(d.EdtSpell.Text(), "ZYSB");
                                       // A mnemonic typed by hand does not last: the page change
                                       // derives it from the name again, so X turns back into
                                       // ZYSB.
                                       d.EdtSpell.UserSetValue("X");
                                       d.pcDetails.OnChange(d.pcDetails);
                                       EXPECT_EQ(d.EdtSpell.Text(), "ZYSB");
                                       d.EdtRegUnit.UserSetValue("财政局");
                                       d.btnSave.UserClick();
                                   }),
              1);
    // The years and the rate were not touched and must come through the save unchanged. The rate
    // is compared within 1e-9 because it is a floating point value.
    EXPECT_EQ(Count("select count(*) from JC_AssetCatalog where RwID = 2 and StdName = '专用设备' and "
                    "Spell = 'ZYSB' and RegUnit = '财政局' and DPRCTYear = 8 and abs(RMValueRate - 0.04) < 1e-9"),
              1);
}

class XzsyCatalogTest : public CHGItmTest {
protected:
    // The setting has to reach the session while it is being built, which is why it goes through
    // the base constructor and is not set in the test.
    XzsyCatalogTest() : CHGItmTest({{"VerCfgIsXZSY", "1"}}) {}
};

// With this setting the captions start with 国标码, where EditAndSave sees 目录 on the same labels.
TEST_F(XzsyCatalogTest, NationalCodeCaptions) {
    auto& row = NewRow(tbl_JC_AssetCatalog);
    Open<TFrmCatalogSet>(row, true, [&](TFrmCatalogSet& d) {
        EXPECT_EQ(d.LblCode.Caption(), "国标码代码:");
        EXPECT_EQ(d.LblName.Caption(), "国标码名称:");
        d.btnCancel.UserClick();
    });
}

}  // namespace

}  // namespace test_CHGItmFrames
