// The options dialog: pages queried, the changed ones saved on OK, nothing
// on cancel; a page's change notice marks the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"
#include "platform/screens/sysoptions.h"
#include "platform/testing/fixture.h"

namespace test_sysoptions {

using namespace platform;

namespace {

// Pages save under this type and Stored() reads it back, so both sides must use the same number.
constexpr int32_t kTestInfoType = 9001;

// An options page with one check box, stored as "1"/"0" under its key.
class TTestOptionPage : public TK8ClientBaseFrame {
public:
    TCheckBox cbOption{this, "cbOption", "启用"};
    bool changed = false;

    // Each page renames its box, so a test can address cbOptionA or cbOptionB through the dialog
    // without the two pages clashing.
    explicit TTestOptionPage(const char* boxName) { cbOption.Name = boxName; }

    void InitFrame() override {
        cbOption.OnClick = [this](TComponent&) {
            // The flag is set before the broadcast, so a page query made in response already finds
            // the change.
            changed = true;
            BroadcastSysOptChangeState(TSysOptChangeStateAtom::ssChanged);
        };
    }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TK8ClientBaseFrame::DefineObjFilter(d);
        d.Define(this, &TTestOptionPage::HandleAtom);
    }
    void HandleAtom(TQELFilterEvent& e, TSysOptFilterAtom& atom) {
        // Mode 4 only reports: UnChanged and Result carry opposite values of the flag, and Answer
        // adds the page's title. Nothing is written here. Storing needs mode 5 together with
        // cmdSave.
        if (e.Mode == 4) {
            atom.UnChanged = !changed;
            Answer(atom);
            e.Result = changed;
        } else if (e.Mode == 5 && atom.Command == TSysOptFilterAtom::cmdSave) {
            auto& store = GetK8Context().GetAppOptInfoProvider();
            auto item = store.GetOrCreateItem(kTestInfoType, Key());
            item.Text = cbOption.Checked() ? "1" : "0";
            store.SaveItem(item);
            // The flag must fall before ssSaved goes out. A listener that asks the pages again
            // during the broadcast would otherwise still count this one as changed.
            changed = false;
            BroadcastSysOptChangeState(TSysOptChangeStateAtom::ssSaved);
        }
        e.Handled = true;
    }

protected:
    virtual std::string Key() const = 0;
    // Each page fills a different title field, PageName in one and ModuleText in the other; the
    // first test expects either to end up as the tab caption.
    virtual void Answer(TSysOptFilterAtom& atom) const = 0;
};

class TPageA : public TTestOptionPage {
public:
    K8_CLASS(TPageA, 0x7F100501);
    TPageA() : TTestOptionPage("cbOptionA") {}
    std::string Key() const override { return "A"; }
    void Answer(TSysOptFilterAtom& atom) const override { atom.PageName = "应付系统"; }
};

class TPageB : public TTestOptionPage {
public:
    K8_CLASS(TPageB, 0x7F100502);
    TPageB() : TTestOptionPage("cbOptionB") {}
    std::string Key() const override { return "B"; }
    void Answer(TSysOptFilterAtom& atom) const override { atom.ModuleText = "人力资源"; }
};

K8_REGISTER_FRAMES(TPageA, TPageB);

struct SysOptions : ::testing::Test {
    platform::testing::TTestSession session;
    void SetUp() override {
        session.Database()->Execute(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
        session.Login(EncodeDate(2026, 3, 31));
    }
    // Gives one "Key=Text" entry per stored item. A page that was never saved has no entry at all,
    // which differs from a page saved unchecked, such as "A=0".
    std::vector<std::string> Stored() {
        std::vector<std::string> out;
        for (const auto& item : session.Context().GetAppOptInfoProvider().ItemsOfType(kTestInfoType))
            out.push_back(item.Key + "=" + item.Text);
        return out;
    }
};

TEST_F(SysOptions, OkSavesOnlyTheChangedPage) {
    // The handler runs while ShowSysOptionsDialog is open, so it has to be set up before that
    // call.
    session.User().ExpectModalFrame(TFrmSysOptions::K8ClassID, [](TQELClientBaseFrame& f) {
        auto& dlg = dynamic_cast<TFrmSysOptions&>(f);
        // An ASSERT because the next lines index both pages; on failure it leaves the lambda only,
        // not the whole test.
        ASSERT_EQ(dlg.pcPages.PageCount(), 2);
        EXPECT_EQ(dlg.pcPages.Pages(0)->Caption(), "应付系统");
        EXPECT_EQ(dlg.pcPages.Pages(1)->Caption(), "人力资源");
        EXPECT_FALSE(dlg.Changed());
        EXPECT_THROW(f.SetValue("cbOptionB", "1"), EQELException);  // on a page not shown
        f.Select("pcPages", "人力资源");
        f.SetValue("cbOptionB", "1");
        EXPECT_TRUE(dlg.Changed());  // the page's notice marks the dialog
        EXPECT_EQ(dlg.lbState.Caption(), "选项已修改，确定后保存。");
        f.Execute("确定");
    });
    EXPECT_EQ(ShowSysOptionsDialog({TPageA::K8ClassID, TPageB::K8ClassID}), mrOk);
    // Had OK saved every page, the untouched first one would show up here as "A=0".
    EXPECT_EQ(Stored(), (std::vector<std::string>{"B=1"}));
    session.User().Verify();
}

TEST_F(SysOptions, SavedNoticeClearsTheMarkOnlyWhenNoPageHoldsChanges) {
    session.User().ExpectModalFrame(TFrmSysOptions::K8ClassID, [](TQELClientBaseFrame& f) {
        auto& dlg = dynamic_cast<TFrmSysOptions&>(f);
        auto& a = dynamic_cast<TTestOptionPage&>(*dlg.OptionPages()[0]);
        auto& b = dynamic_cast<TTestOptionPage&>(*dlg.OptionPages()[1]);
        // The test relies on SetChecked reaching OnClick, the one place where a page sets its
        // changed flag.
        a.cbOption.SetChecked(true);
        b.cbOption.SetChecked(true);
        TSysOptFilterAtom save;
        save.Command = TSysOptFilterAtom::cmdSave;
        // This goes to the first page directly, past the dialog's SavePages. The page stores
        // "A=1", clears its flag and broadcasts ssSaved.
        DeliverFilterObject(a, save, 5);  // one page saves by itself
        EXPECT_TRUE(dlg.Changed());       // the other still holds its change
        // The count covers pages actually saved: the first is already unchanged, so only the
        // second is left.
        EXPECT_EQ(dlg.SavePages(), 1);
        EXPECT_FALSE(dlg.Changed());
        f.Execute("取消");
    });
    EXPECT_EQ(ShowSysOptionsDialog({TPageA::K8ClassID, TPageB::K8ClassID}), mrCancel);
    // Cancelling does not take back what was saved while the dialog was open.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"A=1", "B=1"}));
}

TEST_F(SysOptions, CancelAndTheCloseBoxSaveNothing) {
    struct Case {
        const char* name;
        bool closeBox;
        int result;
    };
    // The close box ends with mrNone, so callers can tell it from the cancel button.
    const Case cases[] = {{"cancel", false, mrCancel}, {"close box", true, mrNone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.User().ExpectModalFrame(TFrmSysOptions::K8ClassID, [&c](TQELClientBaseFrame& f) {
            f.SetValue("cbOptionA", "1");
            if (c.closeBox)
                f.ParentForm()->UserClose();
            else
                f.Execute("取消");
        });
        EXPECT_EQ(ShowSysOptionsDialog({TPageA::K8ClassID}), c.result);
        // Both cases share one session, so anything stored by the first would also fail the
        // second.
        EXPECT_TRUE(Stored().empty());
    }
    session.User().Verify();
}

TEST_F(SysOptions, PagesThatCannotBeShownAreRefused) {
    EXPECT_THROW(ShowSysOptionsDialog({}), EQELException);
    try {
        // One registered page does not make the list acceptable; the message must name the ID that
        // could not be resolved.
        ShowSysOptionsDialog({TPageA::K8ClassID, 0x7F1005FF});
        FAIL() << "an unregistered page was accepted";
    } catch (const EQELException& e) {
        EXPECT_NE(e.Message().find("0x7F1005FF"), std::string::npos) << e.Message();
    }
}

}  // namespace

}  // namespace test_sysoptions
