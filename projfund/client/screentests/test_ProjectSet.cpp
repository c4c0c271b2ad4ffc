// The project screen: the attribute tab per edition (first match wins), the
// money-control button and 万元 labels, the mnemonic of a name, the refusal
// of a code another project holds (its own code passes, a quote matches
// only itself), the industry check and the bid controls.
#include <gtest/gtest.h>

#include "K8_Const_XMZJ.h"
#include "K8_Frame_XMZJ_Project.h"
#include "XMZJFixture.h"
#include "platform/data/tablelabel.h"
#include "platform/data/xmzjctrlitem.h"
#include "platform/local/basedatapicker.h"
#include "platform/local/basedataservice.h"
#include "platform/screens/bindcheck.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/navatoms.h"

namespace test_ProjectSet {

using namespace projfund_client;

// One project screen for a test: the session, the base data helpers and the rows handed to the
// dialog. A test gets a row from Row, passes it to Open with the actions to run inside the dialog,
// and afterwards checks the database through f. The references that Row returns point into rows,
// so they must not outlive this object.
struct TProjectScreen {
    // Edition flags have to be in the settings before this runs, because the fixture takes them
    // over here; the tests therefore build a fresh screen for each combination.
    explicit TProjectScreen(platform::TAppSettings settings = {}) : f(std::move(settings)) { f.session.Service(0); }

    // Id 0 gives an empty item, which Open treats as a new project. Any other id must exist in
    // JC_Project: the loaded row is appended and picked up as the last one, so an unknown id would
    // give back an earlier row, or index -1 when the collection is empty.
    platform::TK8CacheItem& Row(int id) {
        const auto& label = platform::TableLabelByID(projfund_jobs::tbl_JC_Project);
        if (id == 0) return label.CreateEmptyCacheItem(rows);
        auto rs = f.session.Context().OpenRecordSet("select * from JC_Project where RwID = " + std::to_string(id));
        label.LoadCacheItems(*rs, rows);
        return rows.ItemAs<platform::TK8CacheItem>(rows.Count() - 1);
    }
    // The dialog is modal, so act has to be registered before ShowModalFrame, which runs it while
    // the dialog is up. Capturing act by reference is enough because everything happens before
    // Open returns. Verify then checks the announced dialog, along with any hints or errors act
    // announced.
    void Open(platform::TK8CacheItem& row, std::function<void(TFrmJJXMSet&)> act) {
        f.session.User().ExpectModalFrame(TFrmJJXMSet::K8ClassID, [&act](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<TFrmJJXMSet&>(frame));
        });
        platform::TBaseDataEditAtom atom;
        atom.Row = &row;
        // Column 1 decides between adding and editing: an empty item from Row(0) reads 0 there and
        // opens as new, a loaded project opens for editing.
        atom.IsNew = row.FieldByColumnID(1).AsInteger() == 0;
        platform::GetFrameMgr().ShowModalFrame(nullptr, TFrmJJXMSet::K8ClassID, &atom);
        f.session.User().Verify();
    }

    // Declared first, so the session is there before the picker, the service and the rows are
    // built and is destroyed after them.
    projfund_jobs::testkit::TXMZJFixture f;
    platform::TBaseDataPicker picker;
    platform::TBaseDataService service;
    platform::TQELCollection rows;
};

TEST(ProjectSet, EditionLayoutAsATableOfFlags) {
    struct Case {
        std::vector<const char*> flags;
        const char* tab;  // the attribute tab shown
        // These do not simply follow the tab. With the GX and CZ flags together the tab is tsGX,
        // yet the money button is hidden and the 万元 labels show, just as with CZ alone. Likewise
        // XMZJA with UVJJXM shows tsVT but loses the button.
        bool basic, moneyCtrl, wanYuan;
        const char* current;
        int height;
    };
    // The case without flags is the fallback to tsAll. Only AppVer_XMZJF drops tsBase, so its own
    // tab becomes the active one and the frame grows from 300 to 580.
    const Case cases[] = {
        {{}, "tsAll", true, true, false, "tsBase", 300},
        {{"AppVer_GXJJXM"}, "tsGX", true, true, false, "tsBase", 300},
        {{"AppVer_CZJJXM"}, "tsCZ", true, false, true, "tsBase", 300},
        {{"AppVer_GXJJXM", "AppVer_CZJJXM"}, "tsGX", true, false, true, "tsBase", 300},  // first match wins
        {{"AppVer_XMZJA"}, "tsVT", true, true, false, "tsBase", 300},
        {{"AppVer_UVJJXM"}, "tsUV", true, false, false, "tsBase", 300},
        {{"AppVer_XMZJA", "AppVer_UVJJXM"}, "tsVT", true, false, false, "tsBase", 300},
        {{"AppVer_XMZJF"}, "tsPW", false, true, false, "tsPW", 580},
    };
    for (const Case& c : cases) {
        platform::TAppSettings settings;
        for (const char* flag : c.flags) settings.Set(flag, "1");
        TProjectScreen s(settings);
        auto& row = s.Row(1);
        s.Open(row, [&](TFrmJJXMSet& d) {
            std::vector<std::string> visible;
            // The comparison below is ordered, so this list keeps tsBase ahead of the edition
            // tabs. tsAux is listed although no case expects it: if it became visible, every case
            // would fail.
            for (auto* tab : {&d.tsBase, &d.tsAll, &d.tsGX, &d.tsCZ, &d.tsVT, &d.tsUV, &d.tsPW, &d.tsAux})
                if (tab->Visible()) visible.push_back(tab->Name);
            std::vector<std::string> expected;
            if (c.basic) expected.push_back("tsBase");
            expected.push_back(c.tab);
            EXPECT_EQ(visible, expected) << c.tab;
            EXPECT_EQ(d.EditionTab().Caption(), std::string(c.tab) == "tsPW" ? "项目信息" : "项目属性");
            EXPECT_EQ(d.btnMoneyCtrl.Visible(), c.moneyCtrl) << c.tab;
            EXPECT_EQ(d.lblWanYuan1.Visible(), c.wanYuan) << c.tab;
            EXPECT_EQ(d.pcDetails.ActivePage()->Name, c.current) << c.tab;
            EXPECT_EQ(d.GetFrameHeight(), c.height);
            // Only the tsVT edition hides the total amount.
            EXPECT_EQ(d.K8LabeledCurrencyEdit_TotalMoney.Visible(), std::string(c.tab) != "tsVT");
            d.Execute("取消");
        });
    }
}

// Three rounds on one database: a new project with a taken code, a project keeping its code, and
// codes containing quotes. A refused save leaves the dialog open, which is why further input or a
// cancel can follow it.
TEST(ProjectSet, DuplicateCodeRefusedOwnCodePassesAndAQuoteMatchesOnlyItself) {
    TProjectScreen s;
    // a new project with the code of project 01
    auto& fresh = s.Row(0);
    s.Open(fresh, [&](TFrmJJXMSet& d) {
        d.SetValue("EdtCode", "01");
        d.SetValue("EdtName", "办公楼");
        // Setting the name alone fills the mnemonic with the first pinyin letters: ban, gong, lou
        // give BGL.
        EXPECT_EQ(d.EdtZJM.Text(), "BGL");
        s.f.session.User().ExpectHint("本级基建项目已存在代码为01的记录！");
        d.Execute("保存");
        d.Execute("取消");
    });
    EXPECT_EQ(s.f.Count("select count(*) from JC_Project where StdCode = '01'"), 1);
    // project 01 saved with its own code
    auto& own = s.Row(1);
    // The code stays 01, so the duplicate check has to leave out the row being saved; otherwise no
    // existing project could be changed.
    s.Open(own, [](TFrmJJXMSet& d) {
        d.SetValue("EdtName", "主楼工程(改)");
        d.Execute("保存");
    });
    EXPECT_EQ(s.f.Text("select StdName from JC_Project where RwID = 1"), "主楼工程(改)");
    // a code with a quote is text: it matches only itself
    s.f.session.Context().ExecuteSQL("insert into JC_Project (RwID, StdCode, StdName) values (9, 'X''1', '引号')");
    auto& quoted = s.Row(0);
    // The row inserted above holds X'1, since a doubled quote in SQL stands for one.
    s.Open(quoted, [&](TFrmJJXMSet& d) {
        d.SetValue("EdtCode", "X'1");
        d.SetValue("EdtName", "另一个");
        s.f.session.User().ExpectHint("本级基建项目已存在代码为X'1的记录！");
        d.Execute("保存");
        // Typed into the same dialog after the refusal. Read as SQL instead of text, this code
        // would make the duplicate condition true for every row and the save would be refused. No
        // hint is announced here because the save must go through.
        d.SetValue("EdtCode", "X' or '1'='1");
        d.Execute("保存");
    });
    EXPECT_EQ(s.f.Count("select count(*) from JC_Project where StdCode = 'X'' or ''1''=''1'"), 1);
}

// A project belongs to a unit: saved without one, the login unit owns it and
// its unit code is that unit's; a project of another unit keeps that unit
// and takes its code; a unit code under the owner's code stays as typed.
TEST(ProjectSet, ASavedProjectBelongsToItsUnitAndCarriesItsCode) {
    // The first three fields are what goes in, the last two what must be stored.
    struct Case {
        const char* code;
        int org;               // the unit chosen before saving (0: none)
        const char* unitCode;  // the unit code before saving
        int savedOrg;
        const char* savedUnitCode;
    };
    // N1 has no unit and gets login unit 1 with 001. N2 keeps unit 4 and receives its code 002. N3
    // keeps 00101 because it begins with unit 1's code 001. N4 has 002, which does not, so it is
    // replaced by 001.
    const Case cases[] = {
        {"N1", 0, "", 1, "001"},
        {"N2", 4, "", 4, "002"},
        {"N3", 1, "00101", 1, "00101"},
        {"N4", 1, "002", 1, "001"},
    };
    for (const Case& c : cases) {
        TProjectScreen s;
        auto& fresh = s.Row(0);
        // Set on the row before the dialog opens, as the dialog works on the row it is given.
        fresh.FieldByName("OrgID").SetAsInteger(c.org);
        fresh.FieldByName("UnitCode").SetAsString(c.unitCode);
        s.Open(fresh, [&](TFrmJJXMSet& d) {
            d.SetValue("EdtCode", c.code);
            d.SetValue("EdtName", "新项目");
            d.Execute("保存");
        });
        const std::string where = std::string(" from JC_Project where StdCode = '") + c.code + "'";
        EXPECT_EQ(s.f.Count("select OrgID" + where), c.savedOrg) << c.code;
        EXPECT_EQ(s.f.Text("select UnitCode" + where), c.savedUnitCode) << c.code;
    }
}

TEST(ProjectSet, IndustryRequiredAndBidControls) {
    TProjectScreen s;
    platform::TXmZjCtrlItem options(s.f.session.Context());
    // The option is saved before the dialog opens, so that the save inside it finds the industry
    // required.
    options.Data.IndustryRequired = true;
    options.Save();
    s.f.session.Context().ExecuteSQL("insert into JC_ProjWay (RwID, StdCode, StdName) values (5, '05', '房屋建筑')");
    auto& row = s.Row(3);
    s.Open(row, [&](TFrmJJXMSet& d) {
        EXPECT_FALSE(d.K8LabeledEdit_BidNO.Enabled());
        // Ticking the bid box is what enables the bid number and the bid amount; project 3 starts
        // with the number disabled.
        d.K8CheckBox_BidFlag.UserClick();
        EXPECT_TRUE(d.K8LabeledEdit_BidNO.Enabled());
        EXPECT_TRUE(d.K8LabeledCurrencyEdit_BidMoney.Enabled());
        s.f.session.User().ExpectError("所属行业不能为空！");
        d.Execute("保存");
        // The refused save also brings the tab with the missing field to the front. Without an
        // edition flag that is tsAll.
        EXPECT_EQ(d.pcDetails.ActivePage(), &d.tsAll);
        auto* industry = d.IndustryBoxOf(d.tsAll);
        ASSERT_NE(industry, nullptr);
        industry->SetText("05");
        EXPECT_EQ(industry->Caption(), "房屋建筑");
        d.Execute("保存");
    });
    // Two columns checked in one number: industry row 5 times 10 plus the ticked flag 1 gives 51.
    EXPECT_EQ(s.f.Count("select ProjWayID * 10 + BidFlag from JC_Project where RwID = 3"), 51);
}

// The project maintenance opens the module's list; a new project under a
// selected one is its copy with the project's own data cleared and a new
// identifier, under the first node it starts empty.
TEST(ProjectSet, ListAndTheNewCopyOfTheSelectedProject) {
    TProjectScreen s;
    // Fills project 01 with values of both kinds: UnitCode and StructType must survive in the
    // copy, while the amounts, persons and attribute identifiers must come out empty. Without
    // values here the checks for cleared fields would prove nothing.
    s.f.session.Context().ExecuteSQL(
        "update JC_Project set UnitCode = '001', ProjTypeID = 4, BuildUnitID = 2, BuildUnitName = '建设处', "
        "TotalMoney = 500, JurdclPerson = '张三', SGCode = 'S1', BidFlag = 1, BidMoney = 20, ProjWayID = 5, "
        "StartDate = '2020-01-01', StructType = '框架' where RwID = 1");
    platform::TBaseDataMaintainAtom atom;
    atom.Data.TableID = projfund_jobs::tbl_JC_Project;
    atom.Data.DetailFrameID = TFrmJJXMSet::K8ClassID;
    // The frame manager is shared by the whole process, so windows left from earlier are closed
    // first; the check for exactly one window depends on it.
    platform::GetFrameMgr().CloseAll();
    platform::DoFilterObject(atom, 1);
    const auto windows = platform::GetFrameMgr().FrameWindows();
    ASSERT_EQ(windows.size(), 1u);
    TFrmSupplyKKXM* list = nullptr;
    // The pointer is assigned on each turn, so it is null after the loop if no component is the
    // list.
    for (platform::TComponent* c : windows.front()->Components())
        if ((list = dynamic_cast<TFrmSupplyKKXM*>(c))) break;
    ASSERT_NE(list, nullptr);
    auto codes = [&] {
        std::vector<std::string> out;
        for (auto* row : list->ListedRows()) out.push_back(row->FieldByColumnID(6).AsString());
        return out;
    };
    EXPECT_EQ(codes(), (std::vector<std::string>{"01", "0105", "02"}));
    // The first node stands for the whole table and its first child is project 01. Selecting that
    // child narrows the list to 01 and the project below it, 0105, and leaves out 02.
    list->tvStruct.SetSelected(list->tvStruct.GetFirstNode()->GetFirstChild());  // 01
    EXPECT_EQ(codes(), (std::vector<std::string>{"01", "0105"}));

    // Presses 新增 on the list, runs check on the item the dialog received and cancels, so neither
    // call adds a project to the table.
    auto added = [&](std::function<void(platform::TK8CacheItem&)> check) {
        s.f.session.User().ExpectModalFrame(TFrmJJXMSet::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
            auto& d = dynamic_cast<TFrmJJXMSet&>(frame);
            EXPECT_TRUE(d.IsNewItem());
            check(*d.CurrentItem());
            d.Execute("取消");
        });
        list->Execute("新增");
        s.f.session.User().Verify();
    };
    const auto text = [](platform::TK8CacheItem& row, const char* name) {
        return row.GetValue(row.IndexOfName(name)).AsString();
    };
    const auto number = [](platform::TK8CacheItem& row, const char* name) {
        return row.GetValue(row.IndexOfName(name)).AsDouble();
    };
    // The copy starts with the selected project's code both as its parent code and as its own
    // code, ready to be extended. OrgID is cleared although UnitCode is kept.
    added([&](platform::TK8CacheItem& row) {
        EXPECT_EQ(number(row, "RwID"), 0);  // saving it adds a project, it does not rewrite 01
        EXPECT_EQ(text(row, "StdCode"), "01");
        EXPECT_EQ(text(row, "PrntCode"), "01");
        EXPECT_EQ(text(row, "UnitCode"), "001");
        EXPECT_EQ(text(row, "StructType"), "框架");
        for (const char* name : {"StdName", "ShrtName", "JurdclPerson", "SGCode", "BuildUnitName"})
            EXPECT_EQ(text(row, name), "") << name;
        for (const char* name : {"TotalMoney", "BidMoney", "BidFlag", "ProjTypeID", "BuildUnitID", "ProjWayID", "OrgID"})
            EXPECT_EQ(number(row, name), 0) << name;
        // These two dates are set to the login date.
        const auto login = s.f.session.Context().GetCurrLoginDate();
        EXPECT_EQ(row.FieldByColumnID(63).AsDateTime(), login);
        EXPECT_EQ(row.FieldByColumnID(64).AsDateTime(), login);
    });
    // Clearing must happen on the copy: the project it was made from still has its person.
    EXPECT_EQ(s.f.Text("select JurdclPerson from JC_Project where RwID = 1"), "张三");
    list->tvStruct.SetSelected(list->tvStruct.GetFirstNode());  // the whole table
    added([&](platform::TK8CacheItem& row) {
        EXPECT_EQ(text(row, "StdCode"), "");
        EXPECT_EQ(text(row, "UnitCode"), "");
    });
    platform::GetFrameMgr().CloseAll();
}

// The attribute boxes are kept by row identifier and show the code with the
// name beside it; a typed code keeps its row's identifier (and, for the
// build unit, the code and name the project keeps beside it).
TEST(ProjectSet, AttributeBoxesOfTheEditionTab) {
    struct Case {
        const char* flag;
        const char* tab;
        // Names of boxes that must exist on the tab, and of boxes that must not be there at all,
        // as opposed to merely hidden.
        std::vector<const char*> shown, absent;
    };
    const Case cases[] = {
        {nullptr, "tsAll", {"LbeBuildUnit", "LbePlanType", "LbeProjWay", "LbeBuildArea", "LbeAccount"}, {"LbeOrgUnit"}},
        {"AppVer_XMZJA", "tsVT", {"LbeBuildUnit", "LbeProjWay", "LbeWLUnit"}, {"LbePlanType", "LbeBuildArea"}},
        {"AppVer_UVJJXM", "tsUV", {"LbeProjType", "LbeOrgUnit"}, {"LbeBuildUnit", "LbeProjWay"}},
    };
    for (const Case& c : cases) {
        platform::TAppSettings settings;
        if (c.flag) settings.Set(c.flag, "1");
        TProjectScreen s(settings);
        auto& ctx = s.f.session.Context();
        // Each table gets two rows: one the project starts with and one to change to, T4 to T7 and
        // B1 to B2.
        ctx.ExecuteSQL("insert into JC_ProjectType (RwID, StdCode, StdName) values (4, 'T4', '土建'), (7, 'T7', '安装')");
        ctx.ExecuteSQL("insert into JC_BuildUnit (RwID, StdCode, StdName) values (2, 'B1', '建设处'), (3, 'B2', '后勤处')");
        ctx.ExecuteSQL("update JC_Project set BuildUnitID = 2, BuildUnitCode = 'B1', BuildUnitName = '建设处', "
                       "ProjTypeID = 4 where RwID = 1");
        auto& row = s.Row(1);
        s.Open(row, [&](TFrmJJXMSet& d) {
            auto* tab = dynamic_cast<platform::TTabSheet*>(d.pcDetails.FindComponent(c.tab));
            ASSERT_NE(tab, nullptr);
            for (const char* name : c.shown) EXPECT_NE(tab->FindComponent(name), nullptr) << c.tab << name;
            for (const char* name : c.absent) EXPECT_EQ(tab->FindComponent(name), nullptr) << c.tab << name;
            auto* type = dynamic_cast<platform::TButtonEdit*>(tab->FindComponent("LbeProjType"));
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(type->Text(), "T4");
            EXPECT_EQ(type->Caption(), "土建");
            // The tsUV tab has no build unit box, so this part is skipped there; the absent list
            // of that case already demands it.
            if (auto* unit = dynamic_cast<platform::TButtonEdit*>(tab->FindComponent("LbeBuildUnit"))) {
                EXPECT_EQ(unit->Text(), "B1");
                EXPECT_EQ(unit->Caption(), "建设处");
                unit->SetText("B2");
                EXPECT_EQ(unit->Caption(), "后勤处");
            }
            type->SetText("T7");
            EXPECT_EQ(type->Caption(), "安装");
            d.Execute("保存");
        });
        EXPECT_EQ(s.f.Count("select ProjTypeID from JC_Project where RwID = 1"), 7) << c.tab;
        // SQL joins identifier 3, code B2 and the name into one text, so a single comparison shows
        // that all three columns moved together to the new unit.
        if (std::string(c.tab) != "tsUV") {
            EXPECT_EQ(s.f.Text("select BuildUnitID || BuildUnitCode || BuildUnitName from JC_Project where RwID = 1"),
                      "3B2后勤处")
                << c.tab;
        }
    }
}


// Every edition's tab binds its fields to columns the project keeps: nothing
// is left unbound, and what a person types there is saved with the project.
TEST(ProjectSet, EditionFieldsAreKeptWithTheProject) {
    struct Case {
        const char* flag;
        const char* control;
        const char* typed;
        const char* stored;  // SQL of the saved value
        const char* expected;
    };
    // Some values change on the way: 1,234.5 loses its thousands separator, 12,345.678 is also
    // rounded to two decimals as 12345.68, and the check date is cut to its first 10 characters to
    // compare the day alone.
    const Case cases[] = {
        {nullptr, "EdtPactArea", "1,234.5", "PactArea", "1234.5"},
        {"AppVer_GXJJXM", "EdtStruct", "框架", "StructType", "框架"},
        {"AppVer_CZJJXM", "EdtPhone", "0571-88001234", "Phone", "0571-88001234"},
        {"AppVer_XMZJA", "EdtPactArea", "88", "PactArea", "88"},
        {"AppVer_UVJJXM", "EdtGovBuy", "是", "IsGovBuy", "是"},
        {"AppVer_UVJJXM", "EdtFinished", "否", "IsFinished", "否"},
        {"AppVer_XMZJF", "EdtPWLegalPerson", "王五", "LegalPerson", "王五"},
        {"AppVer_XMZJF", "EdtPWCheckDate", "2026-05-01", "substr(CheckDate, 1, 10)", "2026-05-01"},
        {"AppVer_XMZJF", "EdtPWZDMoney", "12,345.678", "ZDMoney", "12345.68"},
        {"AppVer_XMZJF", "EdtPWPriceAudit", "审价所", "PriceAuditOrg", "审价所"},
        {"AppVer_XMZJF", "EdtPWTotalMoney", "500", "TotalMoney", "500"},
    };
    for (const Case& c : cases) {
        platform::TAppSettings settings;
        if (c.flag) settings.Set(c.flag, "1");
        TProjectScreen s(settings);
        auto& row = s.Row(1);
        // Created before the dialog opens, so that it is already there when the frame binds its
        // fields.
        platform::TBindCheck check;
        s.Open(row, [&](TFrmJJXMSet& d) {
            // The message after the macro is evaluated only on failure, so front() is never called
            // on an empty list.
            EXPECT_TRUE(check.Problems().empty()) << c.control << ": " << check.Problems().front().Text();
            EXPECT_TRUE(platform::CheckFrameBindings(d).empty()) << c.control;
            auto* control = dynamic_cast<platform::TControl*>(d.EditionTab().FindComponent(c.control));
            ASSERT_NE(control, nullptr) << c.control;
            // -1 means that the control is bound to no column.
            EXPECT_NE(d.BoundColumnOf(*control), -1) << c.control;
            d.pcDetails.SetActivePage(&d.EditionTab());
            d.SetValue(c.control, c.typed);
            d.Execute("保存");
        });
        EXPECT_EQ(s.f.Text(std::string("select ") + c.stored + " from JC_Project where RwID = 1"), c.expected)
            << c.control;
    }
}

// The amounts of the form tab show two decimals; its bid box enables its
// bid number and amount; the budget figure of its edition is kept hidden.
TEST(ProjectSet, EditionTabAmountsAndBidBox) {
    {
        // The inner block ends the first screen and its session before the second edition's screen
        // is built.
        platform::TAppSettings settings;
        settings.Set("AppVer_XMZJF", "1");
        TProjectScreen s(settings);
        // 12.5 has one decimal, so the padding to 12.50 can be seen; BidFlag 0 makes the bid box
        // start unticked, with the number disabled.
        s.f.session.Context().ExecuteSQL("update JC_Project set ZDArea = 12.5, BidFlag = 0 where RwID = 1");
        auto& row = s.Row(1);
        s.Open(row, [&](TFrmJJXMSet& d) {
            auto& area = dynamic_cast<platform::TAmountEdit&>(*d.tsPW.FindComponent("EdtPWZDArea"));
            EXPECT_EQ(area.ValueText(), "12.50");
            auto& bid = dynamic_cast<platform::TCheckBox&>(*d.tsPW.FindComponent("CkbPWBidFlag"));
            auto& bidNo = dynamic_cast<platform::TControl&>(*d.tsPW.FindComponent("EdtPWBidNO"));
            EXPECT_FALSE(bidNo.Enabled());
            bid.UserClick();
            EXPECT_TRUE(bidNo.Enabled());
            d.Execute("取消");
        });
    }
    platform::TAppSettings settings;
    settings.Set("AppVer_UVJJXM", "1");
    TProjectScreen s(settings);
    auto& row = s.Row(1);
    s.Open(row, [&](TFrmJJXMSet& d) {
        auto* budget = dynamic_cast<platform::TControl*>(d.tsUV.FindComponent("EdtBudget"));
        ASSERT_NE(budget, nullptr);
        // Hidden but still bound, so the field stays tied to its column of the project.
        EXPECT_FALSE(budget->Visible());
        EXPECT_NE(d.BoundColumnOf(*budget), -1);
        d.Execute("取消");
    });
}

}  // namespace test_ProjectSet
