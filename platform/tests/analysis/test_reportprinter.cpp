// The report engine: templates, handlers, the designer, the set-up dialog
// with plug-in pages, page capacity and set printing with a set-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/analysis/printinfo.h"
#include "platform/sheet/reportprinter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/testing/scripteduser.h"

namespace test_reportprinter {

using namespace platform;

namespace {

// Position and size keep their defaults, as the tests that use these elements look at texts alone.
TPrintElement Text(std::string name, std::string text) {
    TPrintElement e;
    e.Name = std::move(name);
    e.Text = std::move(text);
    return e;
}

// A one-page register form: a name field, a page line, a grid and a photo.
void RegisterForm(TKWReportPrinter& p) {
    TPrintElement grid;
    grid.Kind = TPrintElementKind::Grid;
    grid.Name = "Rg_Edu";
    grid.Cells.SetSize(3, 2);
    grid.Cells.SetText(0, 0, "学校");
    // A tab and a line break are also the separators of the saved template, so this cell shows
    // whether they are escaped on saving.
    grid.Cells.SetText(1, 0, "专业\t(主)\n");
    grid.Cells.SetText(1, 2, "{备注}");
    TPrintElement photo;
    photo.Kind = TPrintElementKind::Image;
    photo.Name = "KWRepImage1";
    photo.Left = 1500;
    photo.Width = 300;
    photo.Height = 400;
    // The tests reach the elements by position: 0 name, 1 page line, 2 grid, 3 photo. "{未知}" is an
    // expression that no handler answers. The "{#...}" marks are page numbers, which the engine
    // fills in itself.
    p.Layout = {{Text("Name", "姓名：{现名} {未知}"), Text("PageLine", "{#页码:第n页/共m页} {#PageNumber}/{#TotalCount}"),
                 grid, photo}};
}

}  // namespace

TEST(ReportPrinter, TemplateTextRoundTripAndDamagedTextsKeepTheTemplate) {
    TKWReportPrinter p;
    RegisterForm(p);
    // The length is given explicitly because the bytes contain a zero, at which a plain C string
    // would end.
    p.Layout[0][3].Image = std::string("\x89PNG\0\x01", 6);
    const std::string text = p.SaveToText();
    TKWReportPrinter q;
    q.LoadFromText(text);
    ASSERT_EQ(q.PageCount(), 1);
    ASSERT_EQ(q.Layout[0].size(), 4u);
    EXPECT_EQ(q.Layout[0][1].Text, p.Layout[0][1].Text);
    EXPECT_EQ(q.Layout[0][2].Cells, p.Layout[0][2].Cells);
    EXPECT_EQ(q.Layout[0][3].Image, p.Layout[0][3].Image);
    EXPECT_EQ(q.Layout[0][3].Left, 1500);
    // Saving the loaded template again must give the same text, which also covers properties not
    // compared above.
    EXPECT_EQ(q.SaveToText(), text);

    // Each text breaks one rule of the format: a known header line, a page before its elements,
    // complete and numeric fields, known escapes, cells inside a preceding grid, whole picture
    // bytes and known line kinds.
    const std::vector<std::string> damaged = {
        "",
        "OTHER 1\nPAGE\n",
        "K8REPORT 1\nTEXT\ta\t0\t0\t0\t0\tx\n",            // element before any page
        "K8REPORT 1\nPAGE\nTEXT\ta\t0\t0\t0\n",            // fields missing
        "K8REPORT 1\nPAGE\nTEXT\ta\tx\t0\t0\t0\tt\n",      // not a number
        "K8REPORT 1\nPAGE\nTEXT\ta\t0\t0\t0\t0\tbad\\q\n", // unknown escape
        "K8REPORT 1\nPAGE\nCELL\t0\t0\tx\n",               // cell without grid
        "K8REPORT 1\nPAGE\nGRID\tg\t0\t0\t0\t0\t1\t1\t1\t0\t\nCELL\t1\t0\tx\n",  // outside the grid
        "K8REPORT 1\nPAGE\nIMAGE\ti\t0\t0\t0\t0\tABC\n",   // odd picture bytes
        "K8REPORT 1\nPAGE\nBOX\n",
    };
    // Loading is all or nothing. The same printer is used for every text, so a half-read template
    // left by one of them would show in the comparison.
    for (const std::string& bad : damaged) {
        EXPECT_THROW(q.LoadFromText(bad), EStreamError) << bad;
        EXPECT_EQ(q.SaveToText(), text) << bad;
    }
}

TEST(ReportPrinter, PagesPerRecordWithHandlersAndPageNumbers) {
    // Catches the jobs that would otherwise go to a printer; previews count as well.
    TScopedPrintSink printed;
    const std::vector<std::string> names = {"张三", "李四", "王五"};
    TKWReportPrinter p;
    RegisterForm(p);
    // One layout page per record: the form itself and two copies.
    for (size_t i = 1; i < names.size(); ++i) p.CopyFirstPage();
    ASSERT_EQ(p.PageCount(), 3);
    std::vector<std::string> log;
    // A refused page is left out of the job, and its component data is not asked for.
    p.OnPreparePage = [&](TKWReportPrinter&, int page, bool& accept) {
        accept = page >= 0 && page < int(names.size()) && page != 1;  // the second record is skipped
        log.push_back("page " + std::to_string(page));
    };
    // Called for the grid and the image but not for text elements, whose content comes through
    // OnExpandExpr.
    p.OnGetComponentData = [&](TKWReportPrinter&, TPrintElement& e, int page) {
        log.push_back(e.Name + " " + std::to_string(page));
        if (e.Name == "KWRepImage1") TKWReportPrinter::LoadImage(e, "photo" + std::to_string(page));
        if (e.Name == "Rg_Edu") e.Cells.SetText(0, 1, names[size_t(page)] + "小学");
    };
    // Leaving handled false keeps the expression in the text with its braces, as "{未知}" shows
    // below. Expressions in grid cells come here too.
    p.OnExpandExpr = [&](TKWReportPrinter&, const TPrintElement&, int page, const std::string& expr, std::string& value,
                         bool& handled) {
        if (expr == "现名") value = names[size_t(page)], handled = true;
        if (expr == "备注") value = "无", handled = true;
    };
    TPrintJob job = p.PrintView();
    // Each page is accepted and its components filled in element order before the next page is
    // prepared. Page 1 was refused, so it leaves a single entry.
    EXPECT_EQ(log, (std::vector<std::string>{"page 0", "Rg_Edu 0", "KWRepImage1 0", "page 1", "page 2", "Rg_Edu 2",
                                             "KWRepImage1 2"}));
    ASSERT_EQ(job.Pages.size(), 2u);
    EXPECT_EQ(job.Mode, TPrintMode::Preview);
    // The job's second page still names the layout page it came from, 2, while page numbers count
    // accepted pages: 2 of 2, not 3 of 3.
    EXPECT_EQ(job.Pages[1].LayoutIndex, 2);
    EXPECT_EQ(job.Pages[0].Texts, (std::vector<std::string>{"姓名：张三 {未知}", "第1页/共2页 1/2"}));
    EXPECT_EQ(job.Pages[1].Texts[0], "姓名：王五 {未知}");
    EXPECT_EQ(job.Pages[1].Texts[1], "第2页/共2页 2/2");
    EXPECT_EQ(job.Pages[1].Elements[2].Cells.CellText(0, 1), "王五小学");
    EXPECT_EQ(job.Pages[1].Elements[2].Cells.CellText(1, 2), "无");
    EXPECT_EQ(job.Pages[1].Elements[3].Image, "photo2");
    // Handlers work on copies, so one template can be printed again with other data.
    EXPECT_EQ(p.Layout[2][0].Text, "姓名：{现名} {未知}");  // the template is untouched

    // Printing one layout page makes a job of its own, numbered from 1 of 1 whatever the page's
    // index.
    TPrintJob one = p.Print(2);
    ASSERT_EQ(one.Pages.size(), 1u);
    EXPECT_EQ(one.Pages[0].Texts[1], "第1页/共1页 1/1");
    EXPECT_THROW(p.Print(3), EQELException);
    // The preview and the single page were recorded; the call that threw added no job.
    EXPECT_EQ(printed.Jobs().size(), 2u);
    p.Clear();
    EXPECT_EQ(p.PageCount(), 0);
    // An empty template gives an empty job, not an error.
    EXPECT_TRUE(p.Print().Pages.empty());
}

TEST(ReportPrinter, DesignerEditsAndSavesTheTemplate) {
    TScriptedUser user;
    TKWReportPrinter p;
    p.Layout = {{Text("T", "旧")}};
    std::string stored;
    // Keeps the saved text, so that a second printer can load it and prove that the edit reached
    // the save.
    p.OnSaveData = [&](TKWReportPrinter& printer, bool& handled) {
        stored = printer.SaveToText();
        handled = true;
    };
    // The script must be registered before ShowDesigner, which runs the form modally and returns
    // after it has closed.
    user.ExpectModalForm("报表设计", [](TForm& f) {
        TKWReportPrinter& printer = DesignerPrinter(f);
        EXPECT_TRUE(printer.DesignMode);
        printer.Layout[0][0].Text = "新";
        f.Execute("保存");
        f.Execute("关闭");
    });
    EXPECT_EQ(p.ShowDesigner(), mrOk);
    EXPECT_FALSE(p.DesignMode);
    TKWReportPrinter q;
    q.LoadFromText(stored);
    EXPECT_EQ(q.Layout[0][0].Text, "新");
    user.Verify();
}

namespace {

// A set-up page whose spin edit is carried in general value 0 of the page info. The log is held by
// reference and Final writes to it, so the vector must outlive the printer that owns the plug-in.
class CopiesPlugin : public IPrintSetupPlugin {
public:
    explicit CopiesPlugin(std::vector<std::string>& log) : log_(log) {}
    void Init(IPrintSetupSite& site, TTabSheet& parent) override {
        // Takes a built-in page away; the test below sees Page_HeadFoot hidden as a result.
        site.RemovePage(3);
        // The edit belongs to the tab sheet and is created anew at each opening, so LoadInfo and
        // SaveInfo depend on an Init for the same dialog.
        edit_ = &parent.Create<TSpinEdit>("Spin_Copies");
        log_.push_back("init " + parent.Caption());
    }
    void Final() override { log_.push_back("final"); }
    int PulginID() const override { return 7; }
    std::string PluginCaption() const override { return "份数"; }
    void LoadInfo(TKWReportPrinter& p) override { edit_->SetValue(p.PageInfo.GeneralValue(0)); }
    void SaveInfo(TKWReportPrinter& p) override {
        p.PageInfo.SetGeneralValue(0, edit_->Value());
        log_.push_back("save");
    }

private:
    std::vector<std::string>& log_;
    TSpinEdit* edit_ = nullptr;
};

}  // namespace

TEST(ReportPrinter, SetupDialogTakesPaperMarginsAndPluginPagesOnlyOnOk) {
    TScriptedUser user;
    std::vector<std::string> log;
    {
        // The printer lives in an inner block so that its end, and with it the plug-in's "final",
        // comes before the log is checked.
        TKWReportPrinter p;
        p.AddSetupPlugin(std::make_unique<CopiesPlugin>(log));
        p.PageInfo.SetGeneralValue(0, 1);
        const TPrintPageInfo before = p.PageInfo;

        // A3 landscape, top margin 200, three copies.
        auto fillIn = [](TForm& f) {
            f.SetValue("Combo_Paper", "A3");
            f.SetValue("Radio_Orientation", "横向");
            // The page is brought forward before its fields are set, as a user would do it.
            f.Select("PageControl_Setup", "页边距");
            f.SetValue("Spin_TopMargin", "200");
            f.Select("PageControl_Setup", "份数");
            f.SetValue("Spin_Copies", "3");
        };
        user.ExpectModalForm("打印设置", [&](TForm& f) {
            EXPECT_FALSE(static_cast<TTabSheet*>(f.FindControl("Page_HeadFoot"))->TabVisible);
            fillIn(f);
            f.Execute("取消");
        });
        EXPECT_EQ(p.PrintSetup(), mrCancel);
        // After cancelling, the whole page info is unchanged, including the plug-in's value,
        // because SaveInfo was not called.
        EXPECT_EQ(p.PageInfo, before);

        user.ExpectModalForm("打印设置", [&](TForm& f) {
            fillIn(f);
            f.Execute("确定");
        });
        EXPECT_EQ(p.PrintSetup(), mrOk);
        EXPECT_EQ(p.PageInfo.PaperType(), 8);
        // Sizes are in tenths of a millimetre and stay those of the upright sheet: A3 keeps its
        // height of 4200 although the orientation is landscape.
        EXPECT_EQ(p.PageInfo.PaperHeight(), 4200);
        EXPECT_EQ(p.PageInfo.Orientation(), poLandscape);
        EXPECT_EQ(p.PageInfo.TopMargin(), 200);
        EXPECT_EQ(p.PageInfo.GeneralValue(0), 3);

        // A size of no listed paper makes the paper custom.
        user.ExpectModalForm("打印设置", [](TForm& f) {
            f.SetValue("Spin_PaperWidth", "1000");
            f.SetValue("Spin_PaperHeight", "1500");
            f.Execute("确定");
        });
        EXPECT_EQ(p.PrintSetup(), mrOk);
        EXPECT_EQ(p.PageInfo.PaperType(), kPaperCustom);
        EXPECT_EQ(p.PageInfo.PaperWidth(), 1000);
    }
    // Three openings give three "init", and the two confirmed ones a "save" each. "final" comes
    // once, at the printer's end and not at each closing.
    EXPECT_EQ(log, (std::vector<std::string>{"init 份数", "init 份数", "save", "init 份数", "save", "final"}));
    user.Verify();
}

TEST(PrintPageInfo, RowsPerPageFromPaperMarginsAndPerforation) {
    struct Case {
        int paper, orientation, top, bottom, rowHeight, reserved, perforated, rows;
    } cases[] = {
        {9, poPortrait, 100, 100, 60, 0, 0, 46},     // A4: 2770 / 60
        {9, poLandscape, 100, 100, 60, 0, 0, 31},    // 1900 / 60
        {8, poPortrait, 100, 100, 60, 0, 0, 66},     // A3: 4000 / 60
        {9, poPortrait, 100, 100, 60, 600, 0, 36},   // lines take 60 mm
        {9, poPortrait, 100, 100, 60, 0, 20, 20},    // continuous paper of 20 rows
        {9, poPortrait, 1500, 1500, 60, 0, 0, 1},    // margins leave no room: still one row
    };
    // Usable height is the paper height (the width for landscape) less both margins and the
    // reserved lines, divided by the row height and rounded down. For A4 that is 2970 - 200 =
    // 2770, and 2770 / 60 gives 46; 600 reserved leaves 2170 and 36 rows. A perforated count
    // replaces the calculation.
    for (const Case& c : cases) {
        TPrintPageInfo info;
        info.SetPaperType(c.paper);
        info.SetOrientation(c.orientation);
        // Top is the second argument and bottom the fourth; the other two do not affect the row
        // count.
        info.SetMargins(100, c.top, 100, c.bottom);
        info.SetPerforatedCount(c.perforated);
        EXPECT_EQ(info.RowsPerPage(c.rowHeight, c.reserved), c.rows) << c.paper << " " << c.orientation;
    }
    TPrintPageInfo info;
    EXPECT_THROW(info.SetPaperType(77), EQELException);
    EXPECT_THROW(info.SetOrientation(3), EQELException);
    EXPECT_THROW(info.SetGeneralValue(5, 1), EQELException);
    EXPECT_THROW(info.SetMargins(-1, 0, 0, 0), EQELException);
    // Setting a size looks up the matching paper, so the type changes along with it.
    info.SetPaperSize(2970, 4200);
    EXPECT_EQ(info.PaperType(), 8);
}

TEST(GridPrinter, PagesFollowThePaperAndSetupCancelPrintsNothing) {
    TScriptedUser user;
    TSheetData rows("t");
    for (int i = 0; i < 100; ++i) rows.SetText(0, i, std::to_string(i));
    TGridPrinter set;
    auto& a = set.CreateGridPrintData("0", rows);
    // The title row is printed on every page and so takes one row from each page's capacity.
    a.TitleRows = {0};
    a.AddAppendString("{#页码:统编第n页}", 2);  // 9 points: 39 tenths of a mm
    EXPECT_EQ(a.PageCapacity(), 44);            // (2770 - 39) / 60 = 45, less one head row
    set.CreateGridPrintData("1", rows);

    TScopedPrintSink printed;
    user.ExpectModalForm("打印设置", [&](TForm& f) {
        // The flag is on while the set-up dialog is open and must be off again afterwards, whether
        // the user cancels or confirms.
        EXPECT_TRUE(set.FullSerialNumber);
        f.Execute("取消");
    });
    EXPECT_TRUE(set.PrintSetWithSetup().empty());
    EXPECT_FALSE(set.FullSerialNumber);
    EXPECT_TRUE(printed.Jobs().empty());

    user.ExpectModalForm("打印设置", [](TForm& f) {
        f.SetValue("Combo_Paper", "A3");
        f.Execute("确定");
    });
    auto jobs = set.PrintSetWithSetup();
    EXPECT_FALSE(set.FullSerialNumber);
    ASSERT_EQ(jobs.size(), 2u);
    // The dialog is answered once, and its paper goes to every grid of the set.
    EXPECT_EQ(set.Items(1).PageInfo.PaperType(), 8);
    // (4000 - 39) / 60 gives 66, less the head row 65. Rows count from 0, so the first page ends
    // at 64 and the remaining rows go to the second. The other grid has no head row or added line
    // and fits 4000 / 60 = 66.
    ASSERT_EQ(jobs[0].Pages.size(), 2u);  // A3: 65 rows a page
    EXPECT_EQ(jobs[0].Pages[0].LastRow, 64);
    EXPECT_EQ(jobs[0].Pages[1].Texts[0], "第2页");
    EXPECT_EQ(jobs[1].Pages.size(), 2u);  // 66 rows a page
    EXPECT_EQ(jobs[1].Pages[0].LastRow, 65);
    user.Verify();

    set.Clear();
    EXPECT_EQ(set.Count(), 0);
}

}  // namespace test_reportprinter
