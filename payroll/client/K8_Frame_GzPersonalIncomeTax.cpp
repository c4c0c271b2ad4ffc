/*
 * Collects the figures of a tax declaration from a dialog and from the salary totals and writes
 * them as one comma-separated GBK file. CreateNotify must run first, since it stores the wage
 * category and finds its year, and the statements of Export are built from these two. Export
 * copies the edits into a TGzTaxDeclarationHead, asks the database for two sums and the employee
 * rows, and adds up the tax while it formats those rows. Only then is the header text made and put
 * in front of the lines. The text and statement builders are static and depend on nothing but
 * their arguments.
 */
#include "K8_Frame_GzPersonalIncomeTax.h"

#include <cmath>

#include "K8_Util_GzCommFunc.h"
#include "platform/core/money.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

namespace {

constexpr const char* kCrLf = "\r\n";

// The first value of the statement's first row as a number; 0 when there is none.
double GzSumOf(const std::string& sql) {
    // A sum over no rows comes back as one row holding null, so a missing set, an empty set and a
    // null value have to give 0 alike.
    platform::IQELRecordSet rs = GzRunQuery(sql);
    if (!rs || rs->RecordCount() == 0) return 0;
    rs->First();
    const platform::Variant value = rs->Fields(0).Value();
    return value.IsNull() ? 0 : value.AsDouble();
}

// Two decimals at all times, so 1234.5 is written as 1234.50.
std::string GzFixed2(double value) { return platform::Format("%.2f", {value}); }

// The person counts come from amount edits, which hold doubles. The fraction is cut off and not
// rounded, so 12.9 gives 12.
int32_t GzWhole(double value) { return int32_t(std::trunc(value)); }

}  // namespace

TFrmPersonalIncomeTax::TFrmPersonalIncomeTax() {
    SetCaption("个人所得税明细申报表");
    SpnMonth.MinValue = 1;
    SpnMonth.MaxValue = 13;
    SpnMonth.SetValue(1);
    // The path can't be typed; it comes from the save dialog that the edit's button opens.
    EdtPath.ReadOnly = true;
    EdtPath.OnButtonClick = [this](TComponent&) { ChoosePath(); };
    BtnExport.OnClick = [this](TComponent&) { Export(); };
    BtnCancel.Cancel = true;
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
}

void TFrmPersonalIncomeTax::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    // The code handed over on opening is the identifier of the wage category, and Export uses it
    // as the GZLBID of its statements.
    gzLbID_ = code;
    // The declaration covers the category's current year.
    if (const platform::TQELCollection* list = GetGzLbList())
        for (int i = 0; i < list->Count(); ++i) {
            // The category is looked up by its identifier in the cached list. Without a match, or
            // without a list, year_ keeps its value of 0.
            auto& row = list->ItemAs<platform::TK8CacheItem>(i);
            if (GzRowInt(row, pj::gzlbRwID) == code) year_ = GzRowInt(row, pj::gzlbGzYear);
        }
    // Today is only the proposed date; Export reads whatever the date edit holds by then.
    DtDeclare.SetDate(platform::Date());
}

std::string TFrmPersonalIncomeTax::DeclarationHeader(const TGzTaxDeclarationHead& h) {
    // The fixed text of each header line carries twelve commas, as many as the caption row and the
    // twelve-column employee lines, so that all of them share one column grid. A label or value
    // that is added or moved must keep this count.
    const std::string empty = ",,,,,,,,,,,,";
    std::string text;
    auto line = [&text](const std::string& s) { text += s + kCrLf; };
    line("代扣代缴个人所得税明细申报表,,,,,,,,,,,,");
    line(empty);
    line("计算机代码,," + h.ComputerCode + ",,,,,,,,,,");
    line("有效联系电话,," + h.Telephone + ",,,税款所属月份 ,," + std::to_string(h.TaxMonth) + ",,申报日期,," +
         h.DeclareDate + ",");
    line("扣缴义务人声明：我声明，此扣缴申报表是根据《中华人民共和国个人所得税法》的有关规定填报，我确信它是真实、可靠的、完整的。,,,,,,,,,,声明人," +
         h.Declarant + ",");
    line(std::string(208, '-') + empty);
    line("人民币：        元（角-分）,,,,,,,,,,,,");
    line(empty);
    line("本期本单位总人数,," + std::to_string(h.UnitPersons) + ",,,全部人员收入总额,," + GzFixed2(h.AllIncome) +
         ",,本期应扣缴税额,," + GzFixed2(h.TaxToWithhold) + ",");
    line("其中纳税总人数,," + std::to_string(h.TaxPayers) + ",,,纳税人收入总额,," + GzFixed2(h.PayeeIncome) +
         ",,本张实缴税额,," + GzFixed2(h.TaxPaid) + ",");
    line("本期非本单位总人数,," + std::to_string(h.OutsidePersons) + ",,,应纳税所得额,," + GzFixed2(h.TaxableIncome) +
         ",,本期欠缴税额,," + GzFixed2(h.TaxInArrears) + ",");
    line("其中纳税人数,," + std::to_string(h.OutsideTaxPayers) + ",,,减免税额,," + GzFixed2(h.TaxRelief) +
         ",,缴款书号码,," + h.PaymentBookNo + ",");
    line(empty);
    // These captions name the columns of RowSql in the same order. A change to one needs the same
    // change in the other.
    line("序号,身份证件号码,姓名,国籍编码,职业编码,所得项目,纳税人收入额,应纳税所得额,税率(％),减免税额,抵免境外税额,本张实缴税额,");
    line(empty);
    return text;
}

std::string TFrmPersonalIncomeTax::SumSql(const char* column, int32_t taxMonth, int32_t gzLbID, int32_t year) {
    // Each row is rounded to cents before the sum is taken: two rows of 10.004 give 10.00 + 10.00
    // = 20.00, while rounding the sum 20.008 would give 20.01. The column name is put into the
    // text as it stands, so it has to be a column of gz_salarysum.
    return platform::Format("select sum(round(%s,2)) from gz_salarysum where  GzPeriod=%d and GZLBID=%d and GzYear=%d",
                            {std::string(column), taxMonth, gzLbID, year});
}

std::string TFrmPersonalIncomeTax::RowSql(int sqlType, int32_t taxMonth, int32_t gzLbID, int32_t year) {
    // Both dialects share this source, which ties each salary total to its employee and keeps one
    // period, category and year. An inner join is used, so a total without an employee row yields
    // no line.
    const std::string from = platform::Format(
        " from gz_salarysum GzSum join gz_employeeinfo Employeeinfo on GzSum.employeeid=Employeeinfo.rwid where "
        "GzSum.GzPeriod=%d and gzSum.GZLBID=%d and GzSum.GzYear=%d",
        {taxMonth, gzLbID, year});
    // Both texts return the same twelve columns in the same order, with the tax last, because
    // Export reads the tax from the last field. Here the rows enter a table variable with the
    // number 0, and the update then counts them through: @RWid starts at 0, so the first row it
    // reaches gets 1, the next 2 and so on.
    if (sqlType == 2)
        return "declare @TT table (Rwid int, IDCardNum varchar(30), EmployeeName varchar(30), CountryCode varchar(50), "
               "JobCode varchar(50), IncomeCode varchar(50), IncomeSum money, ShouldTaxIncome money, TaxRate money, "
               "DerateTax money, KillConditionTax money, Tax money) insert into @TT select 0, Employeeinfo.IDCardNum, "
               "Employeeinfo.EmployeeName, null, null, null, GzSum.SumofShouldPayoff, GzSum.ShouldTaxIncome, "
               "GzSum.Taxrate, null, null, GzSum.Tax" +
               from + " declare @RWid int set @RWid =0 update @TT set @Rwid=Rwid=@RWid+1 select * from @TT";
    // The window function numbers the rows in RwID order, and the closing order by returns them in
    // that same order, so the numbers rise from 1 down the file.
    return "select row_number() over (order by GzSum.RwID) as Rwid, Employeeinfo.IDCardNum, Employeeinfo.EmployeeName, "
           "null as CountryCode, null as JobCode, null as IncomeCode, GzSum.SumofShouldPayoff as IncomeSum, "
           "GzSum.ShouldTaxIncome, GzSum.Taxrate as TaxRate, null as DerateTax, null as KillConditionTax, GzSum.Tax" +
           from + " order by GzSum.RwID";
}

void TFrmPersonalIncomeTax::ChoosePath() {
    platform::TSaveDialog dialog;
    dialog.Filter = "*.csv|*.csv";
    dialog.DefaultExt = "*.csv";
    if (dialog.Execute()) EdtPath.SetText(dialog.FileName);
}

void TFrmPersonalIncomeTax::Export() {
    const int32_t month = SpnMonth.Value();
    if (month < 1) {
        platform::K8MsgHint("税款所属月份无效");
        return;
    }
    // Without a chosen path the export ends silently, before any query is run.
    const std::string path = platform::Trim(EdtPath.Text());
    if (path.empty()) return;
    TGzTaxDeclarationHead head;
    head.ComputerCode = EdtCode.Text();
    head.Telephone = EdtPhone.Text();
    head.TaxMonth = month;
    head.DeclareDate = platform::DateToStr(DtDeclare.Date());
    head.Declarant = EdtDeclarant.Text();
    head.UnitPersons = GzWhole(EdtUnitPersons.Value());
    head.AllIncome = EdtAllIncome.Value();
    head.TaxToWithhold = EdtWithhold.Value();
    head.TaxPayers = GzWhole(EdtTaxPayers.Value());
    head.OutsidePersons = GzWhole(EdtOutside.Value());
    head.TaxInArrears = EdtArrears.Value();
    head.OutsideTaxPayers = GzWhole(EdtOutsidePayers.Value());
    head.TaxRelief = EdtRelief.Value();
    head.PaymentBookNo = EdtBookNo.Text();
    // These two header figures are summed by the database for the same period, category and year
    // as the employee lines below; the other amounts, apart from TaxPaid, are taken as typed.
    head.PayeeIncome = GzSumOf(SumSql("SumofShouldPayoff", month, gzLbID_, year_));
    head.TaxableIncome = GzSumOf(SumSql("ShouldTaxIncome", month, gzLbID_, year_));
    platform::IQELRecordSet rows = GzRunQuery(RowSql(GetK8Context().GetSqlType(), month, gzLbID_, year_));
    std::string lines;
    // When the query gives no record set, the file still gets its header, with TaxPaid at 0.
    if (rows) {
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // The tax is the last column in both forms of RowSql. A null tax adds nothing to the
            // total.
            const platform::Variant tax = rows->Fields(rows->FieldCount() - 1).Value();
            head.TaxPaid = platform::SumMoney({head.TaxPaid, tax.IsNull() ? 0 : tax.AsDouble()}).ToDouble();
            for (int f = 0; f < rows->FieldCount(); ++f) {
                // A null field leaves its place empty but keeps its comma, so the null country,
                // job and income codes don't shift the columns after them.
                const platform::Variant value = rows->Fields(f).Value();
                lines += (value.IsNull() ? std::string() : value.AsString()) + ",";
            }
            lines += kCrLf;
        }
    }
    // The whole file or none: a failure leaves no half-written declaration.
    platform::WriteFileReplacing(path, platform::toGbk(DeclarationHeader(head) + lines));
    platform::K8MsgHint("导出成功");
}

K8_REGISTER_FRAMES(TFrmPersonalIncomeTax);

}  // namespace payroll_client
