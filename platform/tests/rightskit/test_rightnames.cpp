// Rights by the names a person reads: a refusal for a missing right names
// the right (its listed name, else the window and function the person used,
// with its number), a check outside a person's step is told to no one, and
// the rights a person grants are chosen by their names.
#include <gtest/gtest.h>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/rightskit/menurights.h"
#include "platform/rightskit/rightnames.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"

#include <functional>
#include <set>
#include <string>
#include <vector>
#include "platform/testing/fixture.h"
#include "platform/testing/scripteduser.h"

namespace test_rightnames {

using namespace platform;
using namespace platform::rightskit;

namespace {

// A window whose functions check rights as the modules' screens do; what
// the person would be told is kept.
class TRightsForm : public TForm {
public:
    TActionList Actions{this, "Actions"};
    TAction Add{&Actions, "ActAdd", "新增(&N)"};
    TAction Export{&Actions, "ActExport", "导出"};
    TButton Undo{this, "BtnUndo", "反年结"};
    std::vector<std::string> Told;
    TRightsForm() : TForm(nullptr, "TRightsForm", "年度结转") {
        Add.OnExecute = [this](TComponent&) { Check(0x30103, "没有当前操作的权限。"); };
        Export.OnExecute = [this](TComponent&) { Check(18439, "没有当前操作的权限！"); };
        Undo.OnClick = [this](TComponent&) { Check(20492, "没有当前操作的权限。"); };
    }
    void Check(int64_t right, const std::string& refusal) {
        if (!CurrentUIContext().HasResourceRight(right)) Told.push_back(NameRefusedRight(refusal));
        // A second message of the step speaks of the right once only.
        if (!Told.empty()) Told.push_back(NameRefusedRight("权限已检查"));
    }
};

}  // namespace

TEST(RightNames, ARefusalNamesTheRightThePersonLacks) {
    platform::testing::TTestSession session;
    auto& rights = session.Context().GetAthrztnProvider();
    rights.SetDefault(false);
    TRightsForm form;
    struct Case {
        const char* Step;
        std::function<void()> Do;
        std::vector<std::string> Told;
    };
    const Case cases[] = {
        {"新增", [&] { form.Execute("新增"); }, {"没有当前操作的权限。（缺少权限“组织机构·新增”）", "权限已检查"}},
        {"导出", [&] { form.Execute("导出"); }, {"没有当前操作的权限！（缺少“年度结转·导出”的权限，编号 18439）", "权限已检查"}},
        // a button clicked (as the browser's page clicks it)
        {"反年结", [&] { RunUserStep([&] { form.Undo.UserClick(); }); },
         {"没有当前操作的权限。（缺少“年度结转·反年结”的权限，编号 20492）", "权限已检查"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Step);
        form.Told.clear();
        c.Do();
        EXPECT_EQ(form.Told, c.Told);
    }
    // Granted: nothing to tell.
    rights.Allow(0x30103);
    form.Told.clear();
    form.Execute("新增");
    EXPECT_TRUE(form.Told.empty());

    // A check outside a person's step (a screen choosing what to show)
    // names nothing in a later message that speaks of rights.
    EXPECT_FALSE(CurrentUIContext().HasResourceRight(18439));
    EXPECT_EQ(NameRefusedRight("该单位不具备确认该操作权限！！"), "该单位不具备确认该操作权限！！");
    // Nor does a refusal of an earlier step.
    form.Execute("导出");
    RunUserStep([] { EXPECT_EQ(NameRefusedRight("没有权限。"), "没有权限。"); });
    session.User().Verify();
}

TEST(RightNames, RightsAreChosenByTheirNames) {
    struct Case {
        const char* Text;
        int64_t Right;
    };
    for (const Case& c : {Case{"组织机构·新增", 0x30103}, Case{"组织机构 新增", 0x30103}, Case{" 工资发放·确认 ", 13344},
                          Case{"18437", 18437}, Case{"0x30103", 0x30103}}) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(FindRight(c.Text), c.Right);
    }
    struct Refused {
        const char* Text;
        const char* Words;
    };
    for (const Refused& c : {Refused{"组织机构·打印", "没有名为“组织机构·打印”的权限；k8shell users rights 列出各项权限。"},
                             Refused{"数据上报", "没有名为“数据上报”的权限；是不是：组织机构·数据上报？"},
                             Refused{"-5", "没有名为“-5”的权限；k8shell users rights 列出各项权限。"},
                             Refused{"0x", "没有名为“0x”的权限；k8shell users rights 列出各项权限。"}}) {
        SCOPED_TRACE(c.Text);
        try {
            FindRight(c.Text);
            ADD_FAILURE() << "accepted";
        } catch (const EQELException& e) {
            EXPECT_EQ(std::string(e.what()), c.Words);
        }
    }
    EXPECT_EQ(RightText(0x30105), "组织机构·保存");
    // The rights the modules check by number are named in the system's
    // words (window · function), each name once, each chosen by its name.
    struct Named {
        int64_t Right;
        const char* Name;
    };
    for (const Named& c : {Named{0x30325, "人事档案信息·增加"}, Named{0x2225, "资产变动·确认"}, Named{0x7208, "用款申请·审批"},
                           Named{18437, "预算汇总·导出"}, Named{20491, "自有资金年结·反年结"}, Named{9728, "资产单据·配置"}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RightName(c.Right), c.Name);
        EXPECT_EQ(FindRight(c.Name), c.Right);
    }
    std::set<int64_t> rights;
    std::set<std::string> names;
    for (const auto& [right, name] : NamedRights()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(rights.insert(right).second) << "named twice: " << right;
        EXPECT_TRUE(names.insert(name).second) << "two rights with one name";
        EXPECT_NE(name.find("·"), std::string::npos);
        EXPECT_EQ(FindRight(name), right);
    }
    EXPECT_EQ(RightText(99), "编号 99");

    // The console's menu entries name the rights that open them; a name
    // listed here keeps its right.
    SetRightNameSource([] { return std::vector<std::pair<int64_t, std::string>>{{0x30101, "组织机构"}, {0x30103, "别名"}, {0, "无"}}; });
    EXPECT_EQ(FindRight("组织机构"), 0x30101);
    EXPECT_EQ(RightName(0x30103), "组织机构·新增");
    EXPECT_THROW(FindRight("无"), EQELException);
    SetRightNameSource(nullptr);
    EXPECT_EQ(RightName(0x30101), "");
}

// A menu entry the module registers without a right asks one all the same:
// the right another entry of its caption registered, else the catalogue's
// right of its caption, the same in every run, named by the caption, out of
// the range of the modules' own rights.
TEST(RightNames, EveryMenuEntryAsksARight) {
    auto entry = [](const char* caption, int32_t right) {
        TQELUINvgtRegFilterAtom::Entry e;
        e.Info.Caption = caption;
        e.Info.RightID = right;
        return e;
    };
    const std::vector<TQELUINvgtRegFilterAtom::Entry> all = {entry("资产类别", 0x2201), entry("凭证模板", 0x2410),
                                                             entry("凭证模板", 0), entry("会计科目", 0)};
    struct Case {
        const char* Caption;
        int32_t Own;
        int64_t Right;
    };
    for (const Case& c : {Case{"资产类别", 0x2201, 0x2201}, Case{"凭证模板", 0, 0x2410}, Case{"会计科目", 0, 0x412d32b5},
                          Case{"系统配置", 0, CatalogueMenuRight("系统配置")}}) {
        SCOPED_TRACE(c.Caption);
        const int64_t right = MenuEntryRight(entry(c.Caption, c.Own).Info, all);
        EXPECT_EQ(right, c.Right);
        EXPECT_EQ(IsCatalogueMenuRight(right), c.Own == 0 && std::string(c.Caption) != "凭证模板");
    }
    EXPECT_NE(CatalogueMenuRight("工资类别"), CatalogueMenuRight("现金流量项目"));
    for (int64_t own : {int64_t(0x2201), int64_t(0x30103), int64_t(20491), int64_t(0x7220)})
        EXPECT_FALSE(IsCatalogueMenuRight(own)) << own;

    platform::testing::TTestSession session;
    session.Database()->Execute(
        "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
    session.Login(EncodeDate(2026, 3, 31));
    session.Context().GetAthrztnProvider().SetDefault(false);
    try {
        CheckMenuRight(CatalogueMenuRight("会计科目"), "会计科目");
        ADD_FAILURE() << "opened without the right";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "没有权限“会计科目”，不能打开；请系统管理员授予这项权限。");
    }
    session.Context().GetAthrztnProvider().Allow(CatalogueMenuRight("会计科目"));
    EXPECT_NO_THROW(CheckMenuRight(CatalogueMenuRight("会计科目"), "会计科目"));
    EXPECT_THROW(CheckMenuRight(CatalogueMenuRight("系统配置"), "系统配置"), EQELException);
}

}  // namespace test_rightnames
