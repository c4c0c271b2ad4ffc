// A fixed query run from the shell: grouped rows with subtotals and a total,
// an export that reads back with the same cells, and a printed document with
// page numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "K8Shell.h"
#include "platform/analysis/fixqalys.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/workbook.h"

namespace test_shell_query {

using namespace platform;

namespace {

class TShellSaleQuery : public TAbsFixFilterBase {
public:
    K8_CLASS(TShellSaleQuery, 0x7F940001);
    TShellSaleQuery() { SetCaption("销售汇总"); }
    // No order is asked for here. 李四 of department 02 is inserted first, yet the exported sheet
    // starts with 张三 of 01, so the query frame puts the rows in group order itself.
    std::string BuildSQL() override { return "select Dept, Name, Amount from T_Sale"; }
};

class TShellSaleFrame : public TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TShellSaleFrame, 0x7F940010);
    std::unique_ptr<TAbsFixFilterBase> DefineAbsFixFilterClass() override { return std::make_unique<TShellSaleQuery>(); }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(TQELQueryDef& q) override {
        q.CreateColumn("部门", "Dept", qctString).SetGrouped(true);
        q.CreateColumn("姓名", "Name", qctString);
        // Amount is summed for each Dept and once more at the end: 5.05 + 1.25 gives 6.30 for 01,
        // and adding the 10.10 of 02 gives the total 16.40.
        q.CreateColumn("金额", "Amount", qctAmount).SetGathered(true);
    }
    void PreparePrint(TK8QAlysPrinter& p) override {
        p.AddAppendString("销售汇总", 1, 14, true);
        p.AddAppendString("{#页码:第n页/共m页}", 10);
        // This break splits the few rows over two pages; without it the script could not expect
        // 第2页/共2页 from the placeholder above.
        p.PageBreaks = {3};
    }
};

K8_REGISTER_CLASSES(TShellSaleQuery);
K8_REGISTER_FRAMES(TShellSaleFrame);

}  // namespace

TEST(ShellFixedQuery, RunsExportsAndPrints) {
    k8shell::TScriptTempFolder folder;  // the test's own folder, removed with its files
    const std::string file = folder.Path() + "/query_test.xls";
    std::ostringstream out;
    {
        k8shell::TK8Shell shell(out);
        shell.OpenDatabase(":memory:");
        shell.Login("2026-03-31", "");
        // The line after 导出Excel is no command but the path the export writes to, so the two must
        // stay together.
        std::istringstream script(
            "sql create table T_Sale (Dept varchar(10), Name varchar(10), Amount numeric)\n"
            "sql insert into T_Sale values ('02', '李四', 10.10), ('01', '张三', 5.05), ('01', '王五', 1.25)\n"
            "open 0x7F940010\n"
            "print\n"
            "expect 6.30\n"
            "expect 16.40\n"
            "exec 导出Excel\n" + file + "\n"
            "exec 打印预览\n"
            "preview\n"
            "expect 第2页/共2页\n"
            "close\n");
        EXPECT_EQ(shell.Run(script, false, "test"), 0) << out.str();
        GetFrameMgr().CloseAll();
    }
    SetCurrentUIContext(nullptr);
    // The folder is declared outside the block above, so the file is still there once the shell is
    // gone.
    auto sheet = ReadWorkbookSheet(file, 0);
    EXPECT_EQ(sheet.Name, "销售汇总");
    // CellText takes the column first, then the row. Row 0 is the header, 1 and 2 are the people
    // of 01, 3 their subtotal, 4 and 5 李四 and the subtotal of 02, 6 the total.
    EXPECT_EQ(sheet.CellText(0, 0), "部门");
    EXPECT_EQ(sheet.CellText(1, 1), "张三");
    EXPECT_EQ(sheet.CellText(2, 3), "6.3");     // the subtotal, a number cell
    EXPECT_EQ(sheet.CellText(0, 6), "合计");
    EXPECT_EQ(sheet.CellText(2, 6), "16.4");
    EXPECT_NE(out.str().find("--- 第1页/共2页 ---"), std::string::npos) << out.str();
}

}  // namespace test_shell_query
