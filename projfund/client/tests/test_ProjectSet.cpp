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
#include "platform/screens/framemgr.h"

namespace test_ProjectSet {

using namespace projfund_client;

// Carries a project from the database into the modal project screen and lets a script act on it.
// Row turns a stored project, or an empty one for id 0, into a cache item; Open wraps that item in
// an edit atom, shows the screen and verifies the expected messages. The tests then query
// JC_Project to see whether a save went through. The items live in rows, so a reference from Row
// is good only while this object stands.
struct TProjectScreen {
    explicit TProjectScreen(platform::TAppSettings settings = {}) : f(std::move(settings)) { f.session.Service(0); }

    // The id must be 0 or that of a stored project. Loaded items are appended to rows, so the one
    // just read is the last; an id without a record would add nothing to return.
    platform::TK8CacheItem& Row(int id) {
        const auto& label = platform::TableLabelByID(projfund_jobs::tbl_JC_Project);
        if (id == 0) return label.CreateEmptyCacheItem(rows);
        auto rs = f.session.Context().OpenRecordSet("select * from JC_Project where RwID = " + std::to_string(id));
        label.LoadCacheItems(*rs, rows);
        return rows.ItemAs<platform::TK8CacheItem>(rows.Count() - 1);
    }
    // Verifies after the screen has closed, so a message expected in the script must have appeared
    // within the same opening.
    void Open(platform::TK8CacheItem& row, std::function<void(TFrmJJXMSet&)> act) {
        f.session.User().ExpectModalFrame(TFrmJJXMSet::K8ClassID, [&act](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<TFrmJJXMSet&>(frame));
        });
        platform::TBaseDataEditAtom atom;
        atom.Row = &row;
        // An empty row reads 0 in column 1 and is therefore edited as new.
        atom.IsNew = row.FieldByColumnID(1).AsInteger() == 0;
        platform::GetFrameMgr().ShowModalFrame(nullptr, TFrmJJXMSet::K8ClassID, &atom);
        f.session.User().Verify();
    }

    projfund_jobs::testkit::TXMZJFixture f;
    // Declared after the fixture, so the picker and the service are created once the session
    // exists and destroyed before it.
    platform::TBaseDataPicker picker;
    platform::TBaseDataService service;
    platform::TQELCollection rows;
};

// Each case builds its own screen object, because the edition flags are part of the settings the
// session starts with.
TEST(ProjectSet, EditionLayoutAsATableOfFlags) {
    struct Case {
        std::vector<const char*> flags;
        const char* tab;  // the attribute tab shown
        bool basic, moneyCtrl, wanYuan;
        const char* current;
        int height;
    };
    // The tab and the other controls are decided separately. With GX and CZ both set the tab is
    // tsGX, yet the button is hidden and the 万元 labels are shown as for CZ alone; likewise UV
    // hides the button even where tsVT wins.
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
            for (auto* tab : {&d.tsBase, &d.tsAll, &d.tsGX, &d.tsCZ, &d.tsVT, &d.tsUV, &d.tsPW, &d.tsAux})
                if (tab->Visible()) visible.push_back(tab->Name);
            // The visible tabs were collected in a fixed order, so this compares the whole set:
            // tsBase if the edition has it, then one attribute tab. tsAux is in no case expected.
            std::vector<std::string> expected;
            if (c.basic) expected.push_back("tsBase");
            expected.push_back(c.tab);
            EXPECT_EQ(visible, expected) << c.tab;
            EXPECT_EQ(d.EditionTab().Caption(), std::string(c.tab) == "tsPW" ? "项目信息" : "项目属性");
            EXPECT_EQ(d.btnMoneyCtrl.Visible(), c.moneyCtrl) << c.tab;
            EXPECT_EQ(d.lblWanYuan1.Visible(), c.wanYuan) << c.tab;
            EXPECT_EQ(d.pcDetails.ActivePage()->Name, c.current) << c.tab;
            EXPECT_EQ(d.GetFrameHeight(), c.height);
            // The tsVT layout is the one that hides the total money field.
            EXPECT_EQ(d.K8LabeledCurrencyEdit_TotalMoney.Visible(), std::string(c.tab) != "tsVT");
            d.Execute("取消");
        });
    }
}

TEST(ProjectSet, DuplicateCodeRefusedOwnCodePassesAndAQuoteMatchesOnlyItself) {
    TProjectScreen s;
    // a new project with the code of project 01
    auto& fresh = s.Row(0);
    s.Open(fresh, [&](TFrmJJXMSet& d) {
        d.SetValue("EdtCode", "01");
        d.SetValue("EdtName", "办公楼");
        // The mnemonic takes the pinyin initials of the name: Ban Gong Lou gives BGL.
        EXPECT_EQ(d.EdtZJM.Text(), "BGL");
        s.f.session.User().ExpectHint("本级基建项目已存在代码为01的记录！");
        d.Execute("保存");
        // The refused save leaves the screen open, so the script has to close it.
        d.Execute("取消");
    });
    EXPECT_EQ(s.f.Count("select count(*) from JC_Project where StdCode = '01'"), 1);
    // project 01 saved with its own code
    auto& own = s.Row(1);
    // The code is left as it is; the check must not count the project being edited as a duplicate
    // of itself.
    s.Open(own, [](TFrmJJXMSet& d) {
        d.SetValue("EdtName", "主楼工程(改)");
        d.Execute("保存");
    });
    EXPECT_EQ(s.f.Text("select StdName from JC_Project where RwID = 1"), "主楼工程(改)");
    // a code with a quote is text: it matches only itself
    s.f.session.Context().ExecuteSQL("insert into JC_Project (RwID, StdCode, StdName) values (9, 'X''1', '引号')");
    auto& quoted = s.Row(0);
    s.Open(quoted, [&](TFrmJJXMSet& d) {
        d.SetValue("EdtCode", "X'1");
        d.SetValue("EdtName", "另一个");
        s.f.session.User().ExpectHint("本级基建项目已存在代码为X'1的记录！");
        d.Execute("保存");
        // Read as part of the SQL condition, this code would match existing rows and be refused.
        // Taken as text it equals no stored code, so the save goes through and closes the screen.
        d.SetValue("EdtCode", "X' or '1'='1");
        d.Execute("保存");
    });
    // The doubled quotes are SQL spelling; one match shows the code was stored exactly as typed.
    EXPECT_EQ(s.f.Count("select count(*) from JC_Project where StdCode = 'X'' or ''1''=''1'"), 1);
}

TEST(ProjectSet, IndustryRequiredAndBidControls) {
    TProjectScreen s;
    platform::TXmZjCtrlItem options(s.f.session.Context());
    // The option is saved to the database before the screen opens, so that the screen finds the
    // industry to be required.
    options.Data.IndustryRequired = true;
    options.Save();
    auto& row = s.Row(3);
    s.Open(row, [&](TFrmJJXMSet& d) {
        EXPECT_FALSE(d.K8LabeledEdit_BidNO.Enabled());
        d.K8CheckBox_BidFlag.UserClick();
        EXPECT_TRUE(d.K8LabeledEdit_BidNO.Enabled());
        EXPECT_TRUE(d.K8LabeledCurrencyEdit_BidMoney.Enabled());
        s.f.session.User().ExpectError("所属行业不能为空！");
        d.Execute("保存");
        // The refused save also switches to the attribute tab.
        EXPECT_EQ(d.pcDetails.ActivePage(), &d.tsAll);
        // Fills the industry straight into the edited row, without going through a control, after
        // which the same save is accepted.
        d.CurrentItem()->FieldByColumnID(77).SetAsInteger(5);
        d.Execute("保存");
    });
    // Checks two columns with one number: 5 * 10 + 1 = 51 means industry 5 and the bid flag set.
    EXPECT_EQ(s.f.Count("select ProjWayID * 10 + BidFlag from JC_Project where RwID = 3"), 51);
}

}  // namespace test_ProjectSet
