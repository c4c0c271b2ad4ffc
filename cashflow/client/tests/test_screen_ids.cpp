// The help contexts and banner pictures of the cash-flow screens and
// dialogs, read from each while it is open as a person meets it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "K8_DM_XJLL.h"
#include "K8_FBXMQSSZ_Edit.h"
#include "K8_Frame_AutoReport.h"
#include "K8_Frame_DJDDMng.h"
#include "K8_Frame_FBXMQSSZ.h"
#include "K8_Frame_Read.h"
#include "K8_Frame_Report.h"
#include "K8_Frame_XJLLSET.h"
#include "PZFilter.h"
#include "ReportSelect.h"
#include "platform/jobs/cashflow_jobs.h"
#include "platform/screens/framemgr.h"
#include "statement_fixture.h"

namespace test_screen_ids {

using namespace cashflow_client;
using cashflow_test::TStatementSession;
using platform::cashflow_jobs::TK8_XJLLKMSET_Job;

// What is read from a screen or dialog while it is open. Banner stays empty for a class that has
// no TitlePicture.
struct TScreenId {
    int Help = 0;
    std::string Banner;
};

// Base may be a frame or a form. The cast to a reference throws when the object shown is not of
// class F, so a wrong screen can't pass unnoticed.
template <class F, class Base>
TScreenId IdOf(Base& shown) {
    auto& f = dynamic_cast<F&>(shown);
    TScreenId id;
    id.Help = f.GetHelpContext();
    // The requires test is settled at compile time, so the same template serves classes with and
    // without a static TitlePicture.
    if constexpr (requires { F::TitlePicture(); }) id.Banner = F::TitlePicture();
    return id;
}

// Keeps the session and the data module alive for the whole test. The session f is declared first,
// so it exists before dm and is destroyed after it.
class CashFlowScreenIds : public ::testing::Test {
protected:
    CashFlowScreenIds() {
        dm.RegisterObjFilter();
        // Loading the account settings goes through a service, answered here from the fixture's
        // account table so that the settings screen can open.
        f.session.Service(platform::cashflow_jobs::XJLLServiceID)
            .Answer<TK8_XJLLKMSET_Job>(platform::cashflow_jobs::jm_XJLLKMSET_Load, [this](TK8_XJLLKMSET_Job& job) {
                job.AddRecordSet(f.Db().Query("select * from JC_KM order by StdCode"));
            });
    }
    // Runs before the members are destroyed, so the frames are closed while the session and the
    // data module still exist.
    ~CashFlowScreenIds() override { platform::GetFrameMgr().CloseAll(); }
    // Shows the screen; before answers what shows first; the screen is read and closed.
    TScreenId Frame(platform::ClassID id, TScreenId (*read)(platform::TQELClientBaseFrame&),
                    const std::function<void()>& before = {}, const std::function<void(platform::TQELClientBaseFrame&)>& inside = {}) {
        if (before) before();
        TScreenId got;
        // The lambda may hold references to locals because it runs inside the ShowModalFrame call
        // below. The id is read before inside acts on the frame.
        f.session.User().ExpectModalFrame(id, [&](platform::TQELClientBaseFrame& frame) {
            got = read(frame);
            if (inside) inside(frame);
            frame.SetModalResult(2);
        });
        platform::GetFrameMgr().ShowModalFrame(nullptr, id);
        f.session.User().Verify();
        return got;
    }
    // Expects the dialog named name, reads it into got and presses its button.
    template <class Form>
    void Dialog(const char* name, TScreenId& got, bool ok) {
        // Only registers the expectation; got is filled later, when the dialog shows, so the
        // caller's variable must live until then.
        f.session.User().ExpectModalForm(name, [&got, ok](platform::TForm& form) {
            got = IdOf<Form>(form);
            auto& dlg = dynamic_cast<Form&>(form);
            (ok ? dlg.OkButton : dlg.CancelButton).UserClick();
        });
    }

    TStatementSession f;
    TXJLLDataModule dm;
};

TEST_F(CashFlowScreenIds, EachScreenAndDialogCarriesItsHelpContextAndBanner) {
    // These are filled as a side effect while the frame that shows the dialog is opened, and are
    // returned by later cases. A dialog's case must therefore stay after the case of its frame in
    // the table.
    TScreenId filterDialog, selectDialog, editDialog;
    struct Case {
        const char* name;
        std::function<TScreenId()> open;
        int help;
        const char* banner;
    };
    const Case cases[] = {
        {"自动生成", [this] { return Frame(TK8_AutoReport_Frame::K8ClassID, &IdOf<TK8_AutoReport_Frame>); }, 7050200,
         "WizardBmpRes"},
        {"读取凭证", [this] { return Frame(TK8_Read_Frame::K8ClassID, &IdOf<TK8_Read_Frame>); }, 7040100, "WizardBmpRes"},
        {"现金流量表-科目信息设置", [this] { return Frame(TK8_Xjllset_Frame::K8ClassID, &IdOf<TK8_Xjllset_Frame>); },
         7030200, ""},
        {"附表项目取数设置",
         [this, &editDialog] {
             // The edit dialog shows from within the open frame, so it is expected just before the
             // add command runs, and it is cancelled.
             return Frame(TK8_FBXMQSSZ_Frame::K8ClassID, &IdOf<TK8_FBXMQSSZ_Frame>, {},
                          [this, &editDialog](platform::TQELClientBaseFrame& frame) {
                              Dialog<TFBXMQSSZEditForm>("FBXMQSSZEditForm", editDialog, false);
                              frame.Execute("增加");
                          });
         },
         7030300, ""},
        {"附表项目取数设置（编辑）", [&editDialog] { return editDialog; }, 7030300, ""},
        {"凭证管理",
         [this, &filterDialog] {
             // The filter dialog comes before the frame, so it is expected in advance and
             // accepted, which lets the frame open.
             return Frame(TK8_DJDDMng_Frame::K8ClassID, &IdOf<TK8_DJDDMng_Frame>,
                          [this, &filterDialog] { Dialog<TPZFilterForm>("PZFilterForm", filterDialog, true); });
         },
         7040200, ""},
        {"过滤", [&filterDialog] { return filterDialog; }, 7010000, "WizardBmpRes"},
        {"现金流量表",
         [this, &selectDialog] {
             // As with the filter, the selection dialog must be accepted with OK; a cancel would
             // close the report without building it.
             return Frame(TK8_Report_Frame::K8ClassID, &IdOf<TK8_Report_Frame>,
                          [this, &selectDialog] { Dialog<TReportSelectForm>("ReportSelectForm", selectDialog, true); });
         },
         7050000, ""},
        {"现金流量表（选择）", [&selectDialog] { return selectDialog; }, 7050100, "WizardBmpRes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TScreenId got = c.open();
        EXPECT_EQ(got.Help, c.help);
        EXPECT_EQ(got.Banner, c.banner);
    }
}

}  // namespace test_screen_ids
