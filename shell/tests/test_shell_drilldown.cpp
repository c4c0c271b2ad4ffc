// A query screen from the shell: the person's sort through the sort dialog,
// then a double click on a result row opens the bill behind it in a bill
// window.
#include <gtest/gtest.h>

#include <sstream>

#include "K8Shell.h"
#include "platform/analysis/fixqalys.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace test_shell_drilldown {

using namespace platform;

namespace {

class TShellBillList : public TAbsFixFilterBase {
public:
    K8_CLASS(TShellBillList, 0x7F940021);
    TShellBillList() { SetCaption("示例单据列表"); }
    std::string BuildSQL() override { return "select RwID, BillTag, BillCode from BD_SampleHead order by BillCode"; }
};

class TShellBillListFrame : public TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TShellBillListFrame, 0x7F940020);
    std::unique_ptr<TAbsFixFilterBase> DefineAbsFixFilterClass() override { return std::make_unique<TShellBillList>(); }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(TQELQueryDef& q) override {
        q.CreateColumn("单据ID", "RwID", qctInteger).SetIsInner(true);
        q.CreateColumn("格式", "BillTag", qctInteger).SetIsInner(true);
        q.CreateColumn("单据号", "BillCode", qctString);
    }
};

K8_REGISTER_CLASSES(TShellBillList);
K8_REGISTER_FRAMES(TShellBillListFrame);

}  // namespace

TEST(ShellDrillDown, ADoubleClickOrTheDrillDownActionOnAQueryRowOpensItsBill) {
    std::ostringstream out;
    {
        k8shell::TK8Shell shell(out);
        shell.OpenDatabase(":memory:");
        shell.Login("2026-03-31", "");
        std::istringstream script(
            "bill sample\n"
            "bill open 9901\n"
            "exec 新增\n"
            "bill set BillCode S-001\n"
            "exec 保存\n"
            "close\n"
            "bill open 9901\n"
            "exec 新增\n"
            "bill set BillCode S-002\n"
            "bill set Remark 第二张\n"
            "exec 保存\n"
            "close\n"
            "open 0x7F940020\n"
            "print\n"
            "expect | 3 | S-002\n"
            // The person's sort through the sort dialog: the newest first.
            "exec 排序\n"
            "set cbField 单据号\n"
            "set cbDirection 降序\n"
            "exec 添加\n"
            "exec 确定\n"
            "print\n"
            "expect | 2 | S-002\n"
            "select K8GridView_Rsut 3,2\n"
            "dblclick K8GridView_Rsut\n"
            "windows\n"
            "expect 单据\n"
            "bill show\n"
            "expect S-002\n"
            "expect 第二张\n"
            // The row by the grid's place on the screen, its bill by the
            // action's caption: no column name, no row identifier.
            "close\n"
            "select 表格 3\n"
            "exec 联查单据\n"
            "bill show\n"
            "expect 单据号 = S-001\n");
        EXPECT_EQ(shell.Run(script, false, "test"), 0) << out.str();
        GetFrameMgr().CloseAll();
    }
    SetCurrentUIContext(nullptr);
}

}  // namespace test_shell_drilldown
