// The withholding income-tax declaration file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GzFixture.h"
#include "K8_Frame_GzPersonalIncomeTax.h"
#include "platform/core/text.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/tempdir.h"

namespace test_GzIncomeTax {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;

namespace {

struct TGzTaxFixture : TGzFixture {
    platform::testing::TTempDir dir{"gztax"};
    TGzTaxFixture() { Dm(); }
    // Opens the declaration of category 1, fills it and exports into file.
    void Export(const std::string& file, int month, const std::function<void()>& expect) {
        // The expect callback runs inside the handler just before 导出, since the hint comes up
        // during the export. 取消 follows whatever the outcome, so the modal call returns both after
        // a successful export and after a refused month.
        session.User().ExpectModalFrame(TFrmPersonalIncomeTax::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
            auto& dlg = dynamic_cast<TFrmPersonalIncomeTax&>(frame);
            dlg.EdtCode.SetText("A01");
            dlg.EdtPhone.SetText("010-1234");
            dlg.SpnMonth.SetText(std::to_string(month));  // as the spin holds it, unchecked
            dlg.DtDeclare.SetDate(platform::EncodeDate(2026, 4, 5));
            dlg.EdtDeclarant.SetText("王会计");
            dlg.EdtUnitPersons.SetValue(12.7);  // the whole part counts
            dlg.EdtAllIncome.SetValue(1000.5);
            dlg.EdtPath.SetText(file);
            expect();
            dlg.Execute("导出(&O)");
            dlg.Execute("取消(&C)");
        });
        platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TFrmPersonalIncomeTax::K8ClassID, nullptr, 1);
    }
    static std::string Read(const std::string& file) {
        // Binary mode keeps the \r\n pairs and the GBK bytes as written, because the tests compare
        // the file byte by byte.
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The fifteen header lines, with the values that Export fills in and three placeholders for the
// sums. Each line has twelve commas, one after each of its twelve columns, and an employee line
// has the same number. The commas inside the declaration sentence are full-width characters and do
// not separate columns. The row of 208 dashes is a std::string, which also makes the + signs join
// strings and not pointers.
const std::string kHeader =
    "代扣代缴个人所得税明细申报表,,,,,,,,,,,,\r\n"
    ",,,,,,,,,,,,\r\n"
    "计算机代码,,A01,,,,,,,,,,\r\n"
    "有效联系电话,,010-1234,,,税款所属月份 ,,3,,申报日期,,2026-04-05,\r\n"
    "扣缴义务人声明：我声明，此扣缴申报表是根据《中华人民共和国个人所得税法》的有关规定填报，我确信它是真实、可靠的、完整的。,,,,,,,,,,声明人,王会计,\r\n" +
    std::string(208, '-') + ",,,,,,,,,,,,\r\n"
    "人民币：        元（角-分）,,,,,,,,,,,,\r\n"
    ",,,,,,,,,,,,\r\n"
    "本期本单位总人数,,12,,,全部人员收入总额,,1000.50,,本期应扣缴税额,,0.00,\r\n"
    "其中纳税总人数,,0,,,纳税人收入总额,,%PAYEE%,,本张实缴税额,,%PAID%,\r\n"
    "本期非本单位总人数,,0,,,应纳税所得额,,%TAXABLE%,,本期欠缴税额,,0.00,\r\n"
    "其中纳税人数,,0,,,减免税额,,0.00,,缴款书号码,,,\r\n"
    ",,,,,,,,,,,,\r\n"
    "序号,身份证件号码,姓名,国籍编码,职业编码,所得项目,纳税人收入额,应纳税所得额,税率(％),减免税额,抵免境外税额,本张实缴税额,\r\n"
    ",,,,,,,,,,,,\r\n";

// Each placeholder occurs once in kHeader, so one replacement per call is enough. The result is
// still in the encoding of the source text; callers convert it with toGbk before comparing it with
// the file.
std::string Header(const char* payee, const char* paid, const char* taxable) {
    std::string text = platform::StringReplace(kHeader, "%PAYEE%", payee, platform::rfNone);
    text = platform::StringReplace(text, "%PAID%", paid, platform::rfNone);
    return platform::StringReplace(text, "%TAXABLE%", taxable, platform::rfNone);
}

}  // namespace

TEST(GzIncomeTax, ACategoryWithoutTotalsGivesTheHeaderAlone) {
    TGzTaxFixture f;
    const std::string file = (f.dir.path / "申报.csv").string();
    f.Export(file, 3, [&] { f.session.User().ExpectHint("导出成功"); });
    const std::string bytes = TGzTaxFixture::Read(file);
    EXPECT_EQ(bytes, platform::toGbk(Header("0.00", "0.00", "0.00")));
    size_t lines = 0;
    // Moves on by two after each hit to step over the \r\n just counted. The fifteen line ends are
    // those of the header, so no employee line follows it.
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 15u);
    f.session.User().Verify();
}

TEST(GzIncomeTax, EmployeeLinesOfTheCurrentYearOnly) {
    TGzTaxFixture f;
    // Both sums belong to the same employee, category and month and differ only in the year. If
    // the 2025 row were counted too, the header would show 15000.50, 135.25 and 5000.00 in place
    // of 8000.50, 90.25 and 3000.00.
    f.session.Database()->ExecScript(
        "update Gz_EmployeeInfo set IDCardNum = '110101199001011234' where RwID = 1;"
        "insert into Gz_SalarySum (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, SumOfShouldPayOff, ShouldTaxIncome, "
        "TaxRate, Tax) values (1, 1, 1, 2026, 3, 8000.5, 3000, 0.1, 90.25), "
        "(2, 1, 1, 2025, 3, 7000, 2000, 0.1, 45);");
    const std::string file = (f.dir.path / "申报.csv").string();
    f.Export(file, 3, [&] { f.session.User().ExpectHint("导出成功"); });
    // The header shows amounts with two decimals, while the employee line gives them unpadded:
    // 8000.50 above, 8000.5 below. Columns without a value stay empty but keep their commas.
    EXPECT_EQ(TGzTaxFixture::Read(file),
              platform::toGbk(Header("8000.50", "90.25", "3000.00") +
                              "1,110101199001011234,张三,,,,8000.5,3000,0.1,,,90.25,\r\n"));
    f.session.User().Verify();
}

TEST(GzIncomeTax, ABadMonthOrAFailingWriteLeavesNoFile) {
    TGzTaxFixture f;
    const std::string file = (f.dir.path / "申报.csv").string();
    // Month 0 gets past the spin because Export sets it as text. The export itself must refuse it,
    // before the file is created.
    f.Export(file, 0, [&] { f.session.User().ExpectHint("税款所属月份无效"); });
    EXPECT_FALSE(std::filesystem::exists(file));
    // A folder that is not there: the write fails and nothing is left behind.
    const std::string missing = (f.dir.path / "无此目录" / "申报.csv").string();
    f.session.User().ExpectModalFrame(TFrmPersonalIncomeTax::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TFrmPersonalIncomeTax&>(frame);
        // The month is valid here, so the missing folder is what makes the export fail. The test
        // calls Export of the dialog directly to catch the exception, which the fixture's helper
        // would not let it do.
        dlg.SpnMonth.SetValue(3);
        dlg.EdtPath.SetText(missing);
        EXPECT_THROW(dlg.Export(), platform::EQELException);
        dlg.Execute("取消(&C)");
    });
    platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TFrmPersonalIncomeTax::K8ClassID, nullptr, 1);
    // Looks at the whole folder and not just at the target name, so a partly written file under
    // another name would be noticed as well.
    EXPECT_TRUE(std::filesystem::is_empty(f.dir.path));
    f.session.User().Verify();
}

TEST(GzIncomeTax, RowStatementOfSqlServerKeepsItsTableVariable) {
    // Compares the text only; the statement is not run here. Rows enter @TT with number 0, and the
    // closing update raises @RWid by one per row while storing it, which numbers them 1, 2, 3 and
    // so on. Of the arguments, 3 becomes the period, 1 the category and 2026 the year.
    EXPECT_EQ(TFrmPersonalIncomeTax::RowSql(2, 3, 1, 2026),
              "declare @TT table (Rwid int, IDCardNum varchar(30), EmployeeName varchar(30), CountryCode varchar(50), "
              "JobCode varchar(50), IncomeCode varchar(50), IncomeSum money, ShouldTaxIncome money, TaxRate money, "
              "DerateTax money, KillConditionTax money, Tax money) insert into @TT select 0, Employeeinfo.IDCardNum, "
              "Employeeinfo.EmployeeName, null, null, null, GzSum.SumofShouldPayoff, GzSum.ShouldTaxIncome, "
              "GzSum.Taxrate, null, null, GzSum.Tax from gz_salarysum GzSum join gz_employeeinfo Employeeinfo on "
              "GzSum.employeeid=Employeeinfo.rwid where GzSum.GzPeriod=3 and gzSum.GZLBID=1 and GzSum.GzYear=2026 "
              "declare @RWid int set @RWid =0 update @TT set @Rwid=Rwid=@RWid+1 select * from @TT");
    // Each row is rounded before the sum is taken, which can differ from rounding the total: two
    // rows of 1.004 give 2.00, whereas their total 2.008 would round to 2.01. The two spaces after
    // where belong to the expected text.
    EXPECT_EQ(TFrmPersonalIncomeTax::SumSql("ShouldTaxIncome", 3, 1, 2026),
              "select sum(round(ShouldTaxIncome,2)) from gz_salarysum where  GzPeriod=3 and GZLBID=1 and GzYear=2026");
}

}  // namespace test_GzIncomeTax
