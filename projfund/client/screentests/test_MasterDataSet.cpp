// The contractor, target-project and money-source screens: bindings and the
// mnemonic, the required industry and area, the money source's category in
// its edition, saving through the base-data service, and the target
// projects' synchronisation into the projects (nothing to do, only the
// missing codes, no base-data service).
#include <gtest/gtest.h>

#include "K8_Frame_XMZJ_MasterData.h"
#include "XMZJFixture.h"
#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/local/basedatapicker.h"
#include "platform/local/basedataservice.h"
#include "platform/screens/bindcheck.h"
#include "platform/screens/framemgr.h"

namespace test_MasterDataSet {

using namespace projfund_client;

// The settings pass through the constructor because the session fixture takes them when it is
// built. Derived fixtures choose an edition or rights this way; setting them in a test body would
// come too late.
class MasterDataSetTest : public ::testing::Test {
protected:
    explicit MasterDataSetTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {}


    // Makes an empty row with the columns of the table's label. It does not store anything in the
    // database; that happens when a screen saves the row.
    platform::TK8CacheItem& NewRow(uint32_t table) { return platform::TableLabelByID(table).CreateEmptyCacheItem(rows); }
    // Opens the screen on row and acts in it.
    template <class Frame>
    void Open(platform::TK8CacheItem& row, bool isNew, std::function<void(Frame&)> act) {
        // The expectation must be set before the frame is shown: a modal show returns after the
        // screen has closed, so act has to run inside it. For the same reason act must end by
        // closing the screen, with a save that succeeds or with 取消.
        f.session.User().ExpectModalFrame(Frame::K8ClassID, [&act](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<Frame&>(frame));
        });
        // The atom hands the row to the screen by address. A local is enough because the modal
        // call below does not return before the screen is done.
        platform::TBaseDataEditAtom atom;
        atom.Row = &row;
        atom.IsNew = isNew;
        platform::GetFrameMgr().ShowModalFrame(nullptr, Frame::K8ClassID, &atom);
        // Checked once per opening, so a hint or question that act expected cannot be carried over
        // unnoticed to the next screen.
        f.session.User().Verify();
    }
    // One "code name" text for each project, such as "T7 直属七", sorted by code so that two
    // snapshots can be compared directly.
    std::vector<std::string> Projects() {
        std::vector<std::string> out;
        auto rs = f.session.Context().OpenRecordSet("select StdCode, StdName from JC_Project order by StdCode");
        for (rs->First(); !rs->Eof(); rs->Next()) out.push_back(rs->Fields(0).AsString() + " " + rs->Fields(1).AsString());
        return out;
    }
    // Three direct rows, 01, T7 and T9, and one that is not direct, T8. Code 01 is also a project
    // already but carries a different name here, so a synchronisation that overwrote existing
    // projects would change the snapshot.
    void TargetProjects() {
        f.session.Context().ExecuteSQL(
            "insert into JC_TargetProj (RwID, StdCode, StdName, IsDirect, WayID, AreaID) values"
            " (1, '01', '主楼(指标)', 1, 1, 1), (2, 'T7', '直属七', 1, 1, 1), (3, 'T8', '非直属', 0, 1, 1),"
            " (4, 'T9', '直属九', 1, 1, 1)");
    }

    projfund_jobs::testkit::TXMZJFixture f;
    platform::TBaseDataPicker picker;
    // Holds the rows for the whole test, which lets one row be opened in several screens in turn.
    platform::TQELCollection rows;
};

TEST_F(MasterDataSetTest, ContractorBindsItsColumnsWritesTheMnemonicAndSaves) {
    platform::TBaseDataService service;
    auto& row = NewRow(tbl_XMZJ_WLUnit);
    Open<TFrmWLUnitSet>(row, true, [](TFrmWLUnitSet& d) {
        EXPECT_EQ(d.GetFrameHeight(), 200);
        EXPECT_EQ(d.BoundColumnOf(d.K8LE_Aptitude), 33);
        EXPECT_EQ(d.BoundColumnOf(d.K8LE_RunRange), 34);
        EXPECT_EQ(d.EdtCode.MaxLength, 50);
        d.SetValue("EdtCode", "00A");
        // Setting the name also fills the mnemonic with the pinyin initials, 办公楼 giving BGL. The
        // saved ShrtName below comes from this and not from a value set by the test.
        d.SetValue("EdtName", "办公楼");
        EXPECT_EQ(d.EdtZJM.Text(), "BGL");
        d.SetValue("K8LE_Aptitude", "一级");
        d.Execute("保存");
    });
    EXPECT_EQ(f.Text("select StdCode || ' ' || StdName || ' ' || ShrtName || ' ' || Aptitude from JC_WLUnit"),
              "00A 办公楼 BGL 一级");
}

TEST_F(MasterDataSetTest, ContractorSynchronisationNeedsTheBaseDataService) {
    // The contractor is put straight into the table, while the screen edits a separate empty row
    // that is cancelled. The synchronisation therefore works on the stored contractors and not on
    // the row being edited.
    f.session.Context().ExecuteSQL("insert into JC_WLUnit (RwID, StdCode, StdName) values (1, '00A', '甲公司')");
    auto& row = NewRow(tbl_XMZJ_WLUnit);
    Open<TFrmWLUnitSet>(row, true, [&](TFrmWLUnitSet& d) {
        f.session.User().ExpectHint("当前实例不存在或者不支持基础数据模块。");
        d.SyncToSuppliers();
        d.Execute("取消");
    });
    EXPECT_EQ(f.Count("select count(*) from JC_GYS"), 0);

    // Creating the service object is enough for the screen to find it. It is declared after the
    // first opening so that the refusal can be tested before it exists.
    platform::TBaseDataService service;
    Open<TFrmWLUnitSet>(row, true, [&](TFrmWLUnitSet& d) {
        // The question is answered with yes and the closing hint repeats its count. Both must be
        // expected before the click, because the click runs the whole synchronisation.
        f.session.User().ExpectAsk("确实要同步1条数据吗？", true).ExpectHint("同步完成，共同步1条数据。");
        d.pmSync.FindItem("将乙方单位同步到账务的供应商")->Click();
        d.Execute("取消");
    });
    EXPECT_EQ(f.Text("select StdCode || ' ' || StdName from JC_GYS"), "00A 甲公司");
}

TEST_F(MasterDataSetTest, TargetProjectNeedsIndustryThenArea) {
    platform::TBaseDataService service;
    struct Case {
        int way, area;
        const char* refusal;
    };
    // With both values missing the industry is named, which fixes the order of the two checks. A
    // null refusal marks the case that must save.
    const Case cases[] = {{0, 0, "所属行业不能为空！"}, {0, 3, "所属行业不能为空！"}, {2, 0, "所属地区不能为空！"}, {2, 3, nullptr}};
    for (const Case& c : cases) {
        auto& row = NewRow(tbl_XMZJ_TargetProj);
        // The code is built from the case, so way 2 and area 3 give T23. Distinct codes keep a
        // duplicate from being the reason for a refusal.
        row.FieldByName("StdCode").SetAsString("T" + std::to_string(c.way) + std::to_string(c.area));
        row.FieldByName("StdName").SetAsString("指标");
        row.FieldByName("WayID").SetAsInteger(c.way);
        row.FieldByName("AreaID").SetAsInteger(c.area);
        Open<TFrmTargetProjSet>(row, true, [&](TFrmTargetProjSet& d) {
            if (c.refusal) f.session.User().ExpectError(c.refusal);
            d.Execute("保存");
            if (c.refusal) {
                // A refused save brings the base tab to the front and leaves the screen open, so
                // it has to be cancelled here; the accepted case closes by itself.
                EXPECT_EQ(d.pcDetails.ActivePage(), &d.tsBase);
                d.Execute("取消");
            }
        });
    }
    // Just T23 was stored; the three refused rows left nothing behind.
    EXPECT_EQ(f.Count("select count(*) from JC_TargetProj"), 1);
}

// A user with every right: the target project's property tab shows.
class MasterDataAdminTest : public MasterDataSetTest {
protected:
    MasterDataAdminTest() : MasterDataSetTest({{"Rights.Administrator", "1"}}) {}
};

TEST_F(MasterDataAdminTest, PropertyFieldsOfATargetProjectAndContractorFieldsAreNotHandledAsChanges) {
    auto& target = NewRow(tbl_XMZJ_TargetProj);
    target.FieldByName("StdName").SetAsString("指标");
    Open<TFrmTargetProjSet>(target, false, [](TFrmTargetProjSet& d) {
        // Filling the boxes from the row does not count as a change.
        EXPECT_FALSE(d.Modified);
        d.Select("pcDetails", "项目属性");
        d.SetValue("CkbBidFlag", "1");
        d.SetValue("EdtBidNO", "Z-01");
        EXPECT_TRUE(d.EdtBidNO.Enabled()) << "the screen's own handler still runs";
        d.Select("pcDetails", "基本信息");
        // This box sits on the base tab but is kept out of the change handling too. The check that
        // follows covers the three edits made so far, and the edit of EdtCode after it proves that
        // changes are tracked at all.
        d.SetValue("CkbAudit", "1");
        EXPECT_FALSE(d.Modified) << "the property fields are kept from the change handling";
        d.SetValue("EdtCode", "T1");
        EXPECT_TRUE(d.Modified);
        d.Execute("取消");
    });
    auto& contractor = NewRow(tbl_XMZJ_WLUnit);
    Open<TFrmWLUnitSet>(contractor, false, [](TFrmWLUnitSet& d) {
        // The name handler still runs and writes the mnemonic JGS, yet Modified stays false: on
        // the contractor screen an edit of the name is not reported as a change.
        d.SetValue("EdtName", "甲公司");
        EXPECT_EQ(d.EdtZJM.Text(), "JGS");
        EXPECT_FALSE(d.Modified);
        d.Execute("取消");
    });
}

TEST_F(MasterDataSetTest, AutomaticSynchronisationAddsOnlyTheMissingDirectCodes) {
    TargetProjects();
    auto& row = NewRow(tbl_XMZJ_TargetProj);
    // without the service: the refusal, nothing changes
    const auto before = Projects();
    Open<TFrmTargetProjSet>(row, true, [&](TFrmTargetProjSet& d) {
        f.session.User().ExpectHint("当前实例不存在或者不支持基础数据模块。");
        d.SyncDirectAutomatically();
        d.Execute("取消");
    });
    EXPECT_EQ(Projects(), before);

    platform::TBaseDataService service;
    // T7 and T9 are direct and missing; 01 is a project already; T8 is not direct
    Open<TFrmTargetProjSet>(row, true, [](TFrmTargetProjSet& d) {
        d.SyncDirectAutomatically();
        d.Execute("取消");
    });
    // Appending at the end works because Projects sorts by code and T7 and T9 come after the codes
    // already there. A fixture project with a later code would need another place in this list.
    auto expected = before;
    expected.push_back("T7 直属七");
    expected.push_back("T9 直属九");
    EXPECT_EQ(Projects(), expected);
    // the second time there is nothing to do
    Open<TFrmTargetProjSet>(row, true, [&](TFrmTargetProjSet& d) {
        f.session.User().ExpectHint("没有可以同步的数据！");
        d.SyncDirectAutomatically();
        d.Execute("取消");
    });
    EXPECT_EQ(Projects(), expected);
}

TEST_F(MasterDataSetTest, ManualSynchronisationOffersEveryDirectTargetProject) {
    TargetProjects();
    platform::TBaseDataService service;
    auto& row = NewRow(tbl_XMZJ_TargetProj);
    // three direct rows given, 01 is there already: two added
    Open<TFrmTargetProjSet>(row, true, [&](TFrmTargetProjSet& d) {
        // The question counts 2 although three direct rows are offered: 01 is taken out before the
        // person is asked, so the number matches what will be added.
        f.session.User().ExpectAsk("确实要同步2条数据吗？", true).ExpectHint("同步完成，共同步2条数据。");
        d.SyncDirectManually();
        d.Execute("取消");
    });
    EXPECT_EQ(f.Count("select count(*) from JC_Project where StdCode in ('T7', 'T9')"), 2);
    // With no direct row left there is nothing to offer, and the screen gives the hint instead of
    // a question about 0 rows.
    f.session.Context().ExecuteSQL("update JC_TargetProj set IsDirect = 0");
    Open<TFrmTargetProjSet>(row, true, [&](TFrmTargetProjSet& d) {
        f.session.User().ExpectHint("没有可以同步的数据！");
        d.SyncDirectManually();
        d.Execute("取消");
    });
}

// A money source keeps its mnemonic, enabled state and remark: every box of
// the screen is bound to a column the table keeps.
TEST_F(MasterDataSetTest, MoneySourceKeepsMnemonicStateAndRemark) {
    platform::TBaseDataService service;
    auto& row = NewRow(tbl_XMZJ_FinacSrc);
    // Declared before the screen opens so that it is in place while the boxes are bound.
    platform::TBindCheck check;
    Open<TFrmMoneySrcSet>(row, true, [&](TFrmMoneySrcSet& d) {
        // The text after << is evaluated when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(check.Problems().empty()) << check.Problems().front().Text();
        EXPECT_TRUE(d.CkbState.Visible());
        EXPECT_TRUE(d.EdtMemo.Visible());
        d.SetValue("EdtCode", "09");
        d.SetValue("CkbState", "1");
        // The name fills the mnemonic, 其他资金 giving QTZJ, which is the first part of the text read
        // back below.
        d.SetValue("EdtName", "其他资金");
        d.SetValue("EdtMemo", "年中追加");
        d.Execute("保存");
    });
    EXPECT_EQ(f.Text("select ShrtName || '/' || StartFlag || '/' || Remark from JC_FinacSrc where StdCode = '09'"),
              "QTZJ/1/年中追加");
}

class MoneySourceEditionTest : public MasterDataSetTest {
protected:
    MoneySourceEditionTest() : MasterDataSetTest({{"AppVer_UVJJXM", "1"}}) {}
};

TEST_F(MoneySourceEditionTest, TheEditionAsksForTheCategory) {
    platform::TBaseDataService service;
    auto& row = NewRow(tbl_XMZJ_FinacSrc);
    // Code and name are filled beforehand so that the category is the one thing missing when the
    // save is refused.
    row.FieldByName("StdCode").SetAsString("09");
    row.FieldByName("StdName").SetAsString("其他资金");
    Open<TFrmMoneySrcSet>(row, true, [&](TFrmMoneySrcSet& d) {
        f.session.User().ExpectError("资金来源类别不能为空！");
        d.Execute("保存");
        d.Execute("取消");
    });
    // The same row is opened again, now with a category. The count of 1 at the end shows that this
    // save stored the source and that the refused one had not added a second row.
    row.FieldByName("SrcTypeID").SetAsInteger(2);
    Open<TFrmMoneySrcSet>(row, true, [](TFrmMoneySrcSet& d) { d.Execute("保存"); });
    EXPECT_EQ(f.Count("select count(*) from JC_FinacSrc where StdCode = '09'"), 1);
}

}  // namespace test_MasterDataSet
