// The help contexts and top bar pictures of the payroll screens, read from
// each screen while it is open as a person meets it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GzFixture.h"
#include "K8_Frame_GzCollectQueries.h"
#include "K8_Frame_GzLbEdit.h"
#include "K8_Frame_GzLbList.h"
#include "K8_Frame_GzQueryFaSel.h"
#include "K8_Frame_MonthEnd.h"
#include "K8_Util_GzCommFunc.h"
#include "K8_Util_GzFilter.h"
#include "platform/data/cacheitem.h"
#include "platform/screens/framemgr.h"

namespace test_GzScreenIds {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;

// Opens the payroll screens one by one and compares the help context and banner each carries with
// a table. A table row names the class to open, the IdOf instance that can read it, and the input
// and code handed to OpenFrame. The reading happens inside the modal handler, while the frame
// exists, and is copied into a TScreenId that outlives it. A row may also prepare an answer for a
// dialog that comes up before the screen itself.
struct TScreenId {
    int Help = 0;
    std::string Banner;
};

// Both members are looked for at compile time, so one reader serves screens that lack either of
// them. A missing member leaves the default, 0 or an empty text, and the table expects just that.
// The cast to a reference throws if the opened frame is not an F.
template <class F>
TScreenId IdOf(platform::TQELClientBaseFrame& frame) {
    auto& f = dynamic_cast<F&>(frame);
    TScreenId id;
    if constexpr (requires { f.HelpContext; }) id.Help = f.HelpContext;
    if constexpr (requires { F::TitlePicture(); }) id.Banner = F::TitlePicture();
    return id;
}

TEST(GzScreenIds, EachScreenCarriesItsHelpContextAndTopBarPicture) {
    TGzFixture f;
    f.Dm();
    // The answer has columns but no rows: the test needs a query screen that opens, not figures in
    // it.
    f.service.Answer<pj::TGzQueryJob>(pj::jm_GzQuery_Open, [](pj::TGzQueryJob& job) {
        platform::TQELRecordSet& rs = job.AddRecordSet();
        for (const char* name : {"EmployeeName", "IDCardNum", "XmTitle", "PfPeriod"}) rs.AddField(name, platform::dtString, 60);
        for (const char* name : {"sumofShouldpayoff", "DkMoney", "ShouldTaxIncome", "TaxRate", "Tax"})
            rs.AddField(name, platform::dtFloat);
    });
    // The edit screen gets a clone of a list row. The atom stores only its address, so `row` has
    // to live until the loop is done.
    auto row = GetGzLbList()->ItemAs<platform::TK8CacheItem>(1).Clone();
    TGzLbEditAtom editAtom;
    editAtom.GzLbRow = &dynamic_cast<platform::TK8CacheItem&>(*row);
    struct Case {
        const char* name;
        platform::ClassID id;
        TScreenId (*read)(platform::TQELClientBaseFrame&);
        platform::TQELBase* input;
        int code;
        int help;
        const char* banner;
        std::function<void()> first;  // what the person answers before the screen shows
    };
    // 月结 and 年结 are the same class; only the code, 0 or 1, moves the help context from 8050100 to
    // 8050300. That is why the context is read from the open frame and not from the class.
    const Case cases[] = {
        {"工资类别", TK8FrmGzlbList::K8ClassID, &IdOf<TK8FrmGzlbList>, nullptr, 0, 8020100, "", {}},
        {"编辑工资类别", TK8FrmGzLbEdit::K8ClassID, &IdOf<TK8FrmGzLbEdit>, &editAtom, 0, 8020100, "", {}},
        {"设置当前工资类别", TK8FrmGzLbSelect::K8ClassID, &IdOf<TK8FrmGzLbSelect>, nullptr, 0, 8020300, "", {}},
        {"月结", TK8FrmMonthEnd::K8ClassID, &IdOf<TK8FrmMonthEnd>, nullptr, 0, 8050100, "", {}},
        {"年结", TK8FrmMonthEnd::K8ClassID, &IdOf<TK8FrmMonthEnd>, nullptr, 1, 8050300, "", {}},
        {"个人所得税查询", TK8FrmTaxQr::K8ClassID, &IdOf<TK8FrmTaxQr>, nullptr, 0, 0, "TopBarBmpRes",
         [&f] {
             f.session.User().ExpectModalFrame(TK8FrmQueryFaSel::K8ClassID,
                                               [](platform::TQELClientBaseFrame& dlg) { dlg.Execute("确定"); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs before the screen's own expectation is registered, so the expectations stand in the
        // order in which the dialogs appear: scheme choice first, then the query.
        if (c.first) c.first();
        TScreenId got;
        bool shown = false;
        f.session.User().ExpectModalFrame(c.id, [&](platform::TQELClientBaseFrame& frame) {
            got = c.read(frame);
            shown = true;
            // Gives the frame a modal result so that OpenFrame can return; the result itself is
            // not checked.
            frame.SetModalResult(2);
        });
        platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, c.id, c.input, c.code);
        f.session.User().Verify();
        f.session.User().Reset();
        // Without this check, a handler that did not run would leave `got` at its defaults, which
        // could pass for a screen expecting 0 or an empty banner.
        ASSERT_TRUE(shown);
        EXPECT_EQ(got.Help, c.help);
        EXPECT_EQ(got.Banner, c.banner);
    }
}

}  // namespace test_GzScreenIds
