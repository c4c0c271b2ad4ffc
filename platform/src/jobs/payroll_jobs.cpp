/*
 * Describes the payroll tables as constant data, files them in the table catalogue, creates two
 * SQL views over them and fills category values into SQL text. Each table is a label plus a column
 * list; the pairs meet in one array, which feeds both the catalogue registrar and PayrollTables.
 * The registrars are namespace-scope objects, so the registration starts from their constructors
 * and not from a call here. ReplaceSysTemFunc works on the category table: it takes one of its
 * rows and swaps placeholder names for that row's year, period, pay-off number and deduction. The
 * job classes and their records are only registered and instantiated here.
 */
#include "platform/jobs/payroll_jobs.h"

#include <fmt/format.h>

#include "platform/data/cacheitem.h"
#include "platform/core/format.h"
#include "platform/data/columnlist.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/core/text.h"
#include "platform/sql/sqldb.h"

namespace platform::payroll_jobs {

namespace {

// Descriptor fields, in order: name, caption, default, fourth text, reference
// table, reference column, dictionary kind, column ID, length, decimals, link
// group, type, flags, word 9.
constexpr TQELTableLabelData kGzLbTable = {"Gz_GzLB", "工资类别", tbl_Gz_GzLB, 0, 0, 0x12411001, 0, tkCode, 4, 0};
// A category carries its own current year, period and pay-off number, so categories can stand at
// different periods. ReplaceSysTemFunc reads these three columns and DkMoney by column ID. DkMoney
// is the only dtFloat column here, which is why ColumnText handles it apart from the others.
// Defaults are written as SQL text: 12 for PeriodCount, a pair of quotes for an empty Remark.
constexpr TQELColumnLabelData kGzLbColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, gzlbRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"StdCode", "类别代码", "", "", 0, 0, 0, gzlbStdCode, 30, 0, 0, dtString, 0x16, {}},
    {"StdName", "类别名称", "", "", 0, 0, 0, gzlbStdName, 60, 0, 0, dtString, 0x12, {}},
    {"DkMoney", "抵扣费用", "0", "", 0, 0, 0, gzlbDkMoney, 0, 2, 0, dtFloat, 0x10, {}},
    {"StartYear", "启用年度", "0", "", 0, 0, 0, gzlbStartYear, 0, 0, 0, dtInteger, 0x10, {}},
    {"StartPeriod", "启用期间", "0", "", 0, 0, 0, gzlbStartPeriod, 0, 0, 0, dtInteger, 0x10, {}},
    {"GzYear", "当前年", "0", "", 0, 0, 0, gzlbGzYear, 0, 0, 0, dtInteger, 0x10, {}},
    {"GzPeriod", "当前期", "0", "", 0, 0, 0, gzlbGzPeriod, 0, 0, 0, dtInteger, 0x10, {}},
    {"GzSerialNo", "当前发放次号", "0", "", 0, 0, 0, gzlbGzSerialNo, 0, 0, 0, dtInteger, 0x10, {}},
    {"PeriodCount", "发放期数", "12", "", 0, 0, 0, gzlbPeriodCount, 0, 0, 0, dtInteger, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, gzlbRemark, 200, 0, 0, dtString, 0x10, {}},
    {"IsTaxAgency", "代扣税金", "0", "", 0, 0, 0, gzlbIsTaxAgency, 0, 0, 0, dtBoolean, 0x10, {}},
    {"IsBankAgency", "银行代发", "0", "", 0, 0, 0, gzlbIsBankAgency, 0, 0, 0, dtBoolean, 0x10, {}},
    {"IsMultiPay", "一月多发", "0", "", 0, 0, 0, gzlbIsMultiPay, 0, 0, 0, dtBoolean, 0x10, {}},
    {"IsCorpPayAll", "公司全部代发", "0", "", 0, 0, 0, gzlbIsCorpPayAll, 0, 0, 0, dtBoolean, 0x10, {}},
};

// Pay-off rows: one per employee, category and pay-off (year, period,
// number); F1..F40 are the wage-item columns the categories' items name.
constexpr TQELTableLabelData kSalaryDetailTable = {"Gz_SalaryDetail", "工资明细", tbl_Gz_SalaryDetail, 0, 0, 0x12411003,
                                                   0, tkOther, 4, 0};
// The wage-item columns have consecutive IDs, with Fn at 40 + n: F1 is 41, F17 is 57 and F40 is
// 80. A further item column would have to continue at 81 to keep that rule. EmployeeNum defaults
// to 1 while the other numbers default to 0, so summing it over rows made with the defaults counts
// those rows. GzSerialNo belongs to the row's identity, because one employee can be paid more than
// once in a period.
constexpr TQELColumnLabelData kSalaryDetailColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, gzsdRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"GzLbID", "工资类别", "0", "", tbl_Gz_GzLB, gzlbRwID, 0, gzsdGzLbID, 0, 0, 0, dtInteger, 0x11, {}},
    {"EmployeeID", "职员", "0", "", tbl_Gz_EmployeeInfo, gzemRwID, 0, gzsdEmployeeID, 0, 0, 0, dtInteger, 0x11, {}},
    {"EmployeeNum", "人数", "1", "", 0, 0, 0, gzsdEmployeeNum, 0, 0, 0, dtInteger, 0x10, {}},
    {"GzYear", "年度", "0", "", 0, 0, 0, gzsdGzYear, 0, 0, 0, dtInteger, 0x11, {}},
    {"GzPeriod", "期间", "0", "", 0, 0, 0, gzsdGzPeriod, 0, 0, 0, dtInteger, 0x11, {}},
    {"GzSerialNo", "发放次号", "0", "", 0, 0, 0, gzsdGzSerialNo, 0, 0, 0, dtInteger, 0x11, {}},
    {"BMID", "部门", "0", "", tbl_Dept, 1, 0, gzsdBMID, 0, 0, 0, dtInteger, 0x11, {}},
    {"SumOfShouldPayOff", "应发合计", "0", "", 0, 0, 0, gzsdSumOfShouldPayOff, 0, 2, 0, dtCurrency, 0x10, {}},
    {"SumOfRealPayOff", "实发合计", "0", "", 0, 0, 0, gzsdSumOfRealPayOff, 0, 2, 0, dtCurrency, 0x10, {}},
    {"Tax", "代扣税", "0", "", 0, 0, 0, gzsdTax, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F1", "工资项1", "0", "", 0, 0, 0, 41, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F2", "工资项2", "0", "", 0, 0, 0, 42, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F3", "工资项3", "0", "", 0, 0, 0, 43, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F4", "工资项4", "0", "", 0, 0, 0, 44, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F5", "工资项5", "0", "", 0, 0, 0, 45, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F6", "工资项6", "0", "", 0, 0, 0, 46, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F7", "工资项7", "0", "", 0, 0, 0, 47, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F8", "工资项8", "0", "", 0, 0, 0, 48, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F9", "工资项9", "0", "", 0, 0, 0, 49, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F10", "工资项10", "0", "", 0, 0, 0, 50, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F11", "工资项11", "0", "", 0, 0, 0, 51, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F12", "工资项12", "0", "", 0, 0, 0, 52, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F13", "工资项13", "0", "", 0, 0, 0, 53, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F14", "工资项14", "0", "", 0, 0, 0, 54, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F15", "工资项15", "0", "", 0, 0, 0, 55, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F16", "工资项16", "0", "", 0, 0, 0, 56, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F17", "工资项17", "0", "", 0, 0, 0, 57, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F18", "工资项18", "0", "", 0, 0, 0, 58, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F19", "工资项19", "0", "", 0, 0, 0, 59, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F20", "工资项20", "0", "", 0, 0, 0, 60, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F21", "工资项21", "0", "", 0, 0, 0, 61, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F22", "工资项22", "0", "", 0, 0, 0, 62, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F23", "工资项23", "0", "", 0, 0, 0, 63, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F24", "工资项24", "0", "", 0, 0, 0, 64, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F25", "工资项25", "0", "", 0, 0, 0, 65, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F26", "工资项26", "0", "", 0, 0, 0, 66, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F27", "工资项27", "0", "", 0, 0, 0, 67, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F28", "工资项28", "0", "", 0, 0, 0, 68, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F29", "工资项29", "0", "", 0, 0, 0, 69, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F30", "工资项30", "0", "", 0, 0, 0, 70, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F31", "工资项31", "0", "", 0, 0, 0, 71, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F32", "工资项32", "0", "", 0, 0, 0, 72, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F33", "工资项33", "0", "", 0, 0, 0, 73, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F34", "工资项34", "0", "", 0, 0, 0, 74, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F35", "工资项35", "0", "", 0, 0, 0, 75, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F36", "工资项36", "0", "", 0, 0, 0, 76, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F37", "工资项37", "0", "", 0, 0, 0, 77, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F38", "工资项38", "0", "", 0, 0, 0, 78, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F39", "工资项39", "0", "", 0, 0, 0, 79, 0, 2, 0, dtCurrency, 0x10, {}},
    {"F40", "工资项40", "0", "", 0, 0, 0, 80, 0, 2, 0, dtCurrency, 0x10, {}},
};

// The pay-offs of a period summed per employee: the columns of the pay-off
// rows, and the taxable income and the tax rate of the period.
constexpr auto kSalarySumColumns = Append(Columns(kSalaryDetailColumns), {
    {"ShouldTaxIncome", "应纳税所得额", "0", "", 0, 0, 0, 36, 0, 2, 0, dtCurrency, 0x10, {}},
    {"TaxRate", "税率", "0", "", 0, 0, 0, 37, 0, 4, 0, dtFloat, 0x10, {}},
});
// The column list above starts with all columns of kSalaryDetailColumns, so a column added there
// appears in this table too. The two extra columns take IDs 36 and 37, which must therefore stay
// unused in the detail list. The view gz_taxInfoView reads its pay total, taxable income, rate and
// tax from this table.
constexpr TQELTableLabelData kSalarySumTable = {"Gz_SalarySum", "工资汇总", tbl_Gz_SalarySum, 0, 0, 0x1241100D, 0,
                                                tkOther, 4, 0};

// Payroll employees of a category.
constexpr TQELTableLabelData kEmployeeInfoTable = {"Gz_EmployeeInfo", "职员信息", tbl_Gz_EmployeeInfo, 0, 0, 0x12411005,
                                                   0, tkOther, 4, 0};
// GzLbID holds a single category, so a row stands for a person within that category, and
// Gz_SalaryDetail.EmployeeID points to this row's RwID. IDCardNum, BankAccount and Mobile are
// strings, which keeps leading zeros and letters that a number would lose. SexID refers to the
// shared tbl_EnumDict, and the dictionary kind 1 picks the entries that apply. CertType keeps the
// name of the paper as text beside its ID.
constexpr TQELColumnLabelData kEmployeeInfoColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, gzemRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"GzLbID", "工资类别", "0", "", tbl_Gz_GzLB, gzlbRwID, 0, gzemGzLbID, 0, 0, 0, dtInteger, 0x11, {}},
    {"EmpGuid", "人员GUID", "''", "", 0, 0, 0, gzemEmpGuid, 38, 0, 0, dtString, 0x11, {}},
    {"EmployeeCode", "职员编号", "''", "", 0, 0, 0, gzemEmployeeCode, 30, 0, 0, dtString, 0x12, {}},
    {"EmployeeName", "员工姓名", "''", "", 0, 0, 0, gzemEmployeeName, 60, 0, 0, dtString, 0x12, {}},
    {"BMID", "部门", "0", "", tbl_Dept, 1, 0, gzemBMID, 0, 0, 0, dtInteger, 0x10, {}},
    {"BankID", "银行", "0", "", 0, 0, 0, gzemBankID, 0, 0, 0, dtInteger, 0x10, {}},
    {"BankAccount", "银行账号", "''", "", 0, 0, 0, gzemBankAccount, 50, 0, 0, dtString, 0x10, {}},
    {"IDCardNum", "身份证号", "''", "", 0, 0, 0, gzemIDCardNum, 30, 0, 0, dtString, 0x10, {}},
    {"Mobile", "手机号码", "''", "", 0, 0, 0, gzemMobile, 30, 0, 0, dtString, 0x10, {}},
    {"InputTime", "录入时间", "", "", 0, 0, 0, gzemInputTime, 0, 0, 0, dtDateTime, 0x10, {}},
    {"IsStopPay", "停发", "0", "", 0, 0, 0, gzemIsStopPay, 0, 0, 0, dtBoolean, 0x10, {}},
    {"IsBandH", "不参与发放", "0", "", 0, 0, 0, gzemIsBandH, 0, 0, 0, dtBoolean, 0x11, {}},
    {"SexID", "性别", "0", "", tbl_EnumDict, 1, 1 /* sex */, gzemSexID, 0, 0, 0, dtInteger, 0x10, {}},
    {"CertTypeID", "证件类型", "0", "", tbl_Gz_CertType, gzctRwID, 0, gzemCertTypeID, 0, 0, 0, dtInteger, 0x10, {}},
    {"CertType", "证件类型名称", "''", "", 0, 0, 0, gzemCertType, 60, 0, 0, dtString, 0x10, {}},
};

// Wage items: which Gz_SalaryDetail column a category uses for what.
constexpr TQELTableLabelData kFieldSetTable = {"Gz_FieldSet", "工资项目", tbl_Gz_FieldSet, 0, 0, 0x12411007, 0, tkOther,
                                               4, 0};
// FieldName and ColumnID name the same pay column in two ways and have to agree: an item stored in
// F5 has column ID 45. Since the item belongs to a category, the same F column can mean different
// things in two categories. Formula and Condition each have a second column for their SQL form, so
// a change to one concerns the other. With the defaults an item is enabled, visible and not
// locked.
constexpr TQELColumnLabelData kFieldSetColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, gzfsRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"GzLbID", "工资类别", "0", "", tbl_Gz_GzLB, gzlbRwID, 0, gzfsGzLbID, 0, 0, 0, dtInteger, 0x11, {}},
    {"FieldName", "字段名", "''", "", 0, 0, 0, gzfsFieldName, 30, 0, 0, dtString, 0x12, {}},
    {"FieldCaption", "项目名称", "''", "", 0, 0, 0, gzfsFieldCaption, 60, 0, 0, dtString, 0x12, {}},
    {"DataType", "数据类型", "8", "", 0, 0, 0, gzfsDataType, 0, 0, 0, dtInteger, 0x10, {}},
    {"ColumnID", "列ID", "0", "", 0, 0, 0, gzfsColumnID, 0, 0, 0, dtInteger, 0x10, {}},
    {"IsStart", "启用", "1", "", 0, 0, 0, gzfsIsStart, 0, 0, 0, dtBoolean, 0x10, {}},
    {"IsVisible", "可见", "1", "", 0, 0, 0, gzfsIsVisible, 0, 0, 0, dtBoolean, 0x10, {}},
    {"IsLocked", "锁定", "0", "", 0, 0, 0, gzfsIsLocked, 0, 0, 0, dtBoolean, 0x10, {}},
    {"OrderNo", "顺序号", "0", "", 0, 0, 0, gzfsOrderNo, 0, 0, 0, dtInteger, 0x10, {}},
    {"Formula", "公式", "''", "", 0, 0, 0, gzfsFormula, 2000, 0, 0, dtString, 0x10, {}},
    {"Condition", "条件", "''", "", 0, 0, 0, gzfsCondition, 2000, 0, 0, dtString, 0x10, {}},
    {"FormulaSql", "公式SQL", "''", "", 0, 0, 0, gzfsFormulaSql, 2000, 0, 0, dtString, 0x10, {}},
    {"ConditionSql", "条件SQL", "''", "", 0, 0, 0, gzfsConditionSql, 2000, 0, 0, dtString, 0x10, {}},
    {"Description", "说明", "''", "", 0, 0, 0, gzfsDescription, 200, 0, 0, dtString, 0x10, {}},
    {"IsSystem", "系统项目", "0", "", 0, 0, 0, gzfsIsSystem, 0, 0, 0, dtBoolean, 0x10, {}},
    {"HasFormula", "有公式", "0", "", 0, 0, 0, gzfsHasFormula, 0, 0, 0, dtBoolean, 0x10, {}},
};

// Wage tax rates: base data with the bracket's lower and upper bound, the
// rate and the quick deduction.
constexpr TQELTableLabelData kTaxRateTable = {"Gz_TaxRate", "工资税率", tbl_Gz_TaxRate, 0, 0, 0x12411009, 0, tkCode, 4,
                                              0};
// The quick deduction lets one bracket give the whole tax: income times rate, less the deduction.
// Say income up to 3000 is taxed at 3% and the part above at 10%, with a quick deduction of 210.
// Then 5000 gives 500 - 210 = 290, the same as 90 + 200 worked out bracket by bracket. IDs 33 to
// 36 follow the shared StdCodeColumns and must not clash with theirs.
constexpr auto kTaxRateColumns = Append(StdCodeColumns, {
    {"LowerLimit", "下限", "0", "", 0, 0, 0, 33, 0, 2, 0, dtCurrency, 0x10, {}},
    {"UpperLimit", "上限", "0", "", 0, 0, 0, 34, 0, 2, 0, dtCurrency, 0x10, {}},
    {"TaxRate", "税率", "0", "", 0, 0, 0, 35, 0, 4, 0, dtFloat, 0x10, {}},
    {"QuickDeduct", "速算扣除数", "0", "", 0, 0, 0, 36, 0, 2, 0, dtCurrency, 0x10, {}},
});

// Kinds of identity papers, with the length of their numbers.
constexpr TQELTableLabelData kCertTypeTable = {"Gz_CertType", "证件类型", tbl_Gz_CertType, 0, 0, 0x12411011, 0, tkCode,
                                               4, 0};
// Only NumLength is added here; the row ID that Gz_EmployeeInfo.CertTypeID refers to comes with
// the shared StdCodeColumns. NumLength is 0 unless a row sets it, so 0 has to be read as no length
// given.
constexpr auto kCertTypeColumns = Append(StdCodeColumns, {
    {"NumLength", "号码长度", "0", "", 0, 0, 0, gzctNumLength, 0, 0, 0, dtInteger, 0x10, {}},
});

// The pay-offs made: one row a pay run of a category.
constexpr TQELTableLabelData kPayOffRecTable = {"Gz_PayOffRec", "工资发放记录", tbl_Gz_PayOffRec, 0, 0, 0x1241100B, 0,
                                                tkOther, 4, 0};
// Category, year, period and number together identify a run, and Gz_SalaryDetail holds the same
// four columns. Matching a run to its pay rows needs all four: without GzSerialNo, runs 1 and 2 of
// the same month would be mixed.
constexpr TQELColumnLabelData kPayOffRecColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, gzprRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"GzLbID", "工资类别", "0", "", tbl_Gz_GzLB, gzlbRwID, 0, gzprGzLbID, 0, 0, 0, dtInteger, 0x11, {}},
    {"GzYear", "年度", "0", "", 0, 0, 0, gzprGzYear, 0, 0, 0, dtInteger, 0x11, {}},
    {"GzPeriod", "期间", "0", "", 0, 0, 0, gzprGzPeriod, 0, 0, 0, dtInteger, 0x11, {}},
    {"GzSerialNo", "发放次号", "0", "", 0, 0, 0, gzprGzSerialNo, 0, 0, 0, dtInteger, 0x11, {}},
    {"IsSinglePay", "本期唯一发放", "0", "", 0, 0, 0, gzprIsSinglePay, 0, 0, 0, dtBoolean, 0x10, {}},
    {"FaName", "发放方案", "''", "", 0, 0, 0, gzprFaName, 60, 0, 0, dtString, 0x10, {}},
};

// Bank export schemes: the transfer engine's configuration by scheme name.
constexpr TQELTableLabelData kBankSchemeTable = {"Gz_BankExportScheme", "银行代发方案", tbl_Gz_BankScheme, 0, 0,
                                                 0x1241100F, 0, tkOther, 4, 0};
// SchemeName has a limit of 60, while Config is a memo with length 0, because a configuration can
// be far longer than a normal string column.
constexpr TQELColumnLabelData kBankSchemeColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, gzbsRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"SchemeName", "方案名称", "''", "", 0, 0, 0, gzbsSchemeName, 60, 0, 0, dtString, 0x12, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, gzbsRemark, 200, 0, 0, dtString, 0x10, {}},
    {"Config", "方案配置", "''", "", 0, 0, 0, gzbsConfig, 0, 0, 0, dtMemo, 0x10, {}},
};

// Voucher templates of a category and year, and their lines.
constexpr TQELTableLabelData kCreatePzMainTable = {"Gz_CreatePzMain", "工资凭证模板", tbl_Gz_CreatePzMain, 0, 0,
                                                   0x12411013, 0, tkOther, 4, 0};
// The year is part of the template, so templates of the same name in two years are separate rows,
// and a new year needs its own. PzGroupWord keeps the voucher word as text beside PzGroupID; code
// that changes one has to change the other.
constexpr TQELColumnLabelData kCreatePzMainColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, gzpmRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"GzLbID", "工资类别", "0", "", tbl_Gz_GzLB, gzlbRwID, 0, gzpmGzLbID, 0, 0, 0, dtInteger, 0x11, {}},
    {"GzYear", "年度", "0", "", 0, 0, 0, gzpmGzYear, 0, 0, 0, dtInteger, 0x11, {}},
    {"PzGroupID", "凭证字", "0", "", 0, 0, 0, gzpmPzGroupID, 0, 0, 0, dtInteger, 0x10, {}},
    {"TempName", "凭证名称", "''", "", 0, 0, 0, gzpmTempName, 60, 0, 0, dtString, 0x12, {}},
    {"PzGroupWord", "凭证字名", "''", "", 0, 0, 0, gzpmPzGroupWord, 10, 0, 0, dtString, 0x10, {}},
    {"UserName", "操作员", "''", "", 0, 0, 0, gzpmUserName, 30, 0, 0, dtString, 0x10, {}},
};
// The sixth field differs in every label of this file, running from 0x12411001 to 0x12411015 in
// steps of two. A label copied from this one would repeat its value.
constexpr TQELTableLabelData kCreatePzItemTable = {"Gz_CreatePzItem", "工资凭证模板分录", tbl_Gz_CreatePzItem, 0, 0,
                                                   0x12411015, 0, tkOther, 4, 0};
// TempID ties a line to the RwID of its template. KMID names no reference table, unlike TempID,
// and the account's code and name are stored in the line itself. Rate defaults to 1, which leaves
// an amount unchanged when multiplied; a rate of 0.08 would turn 1200.50 into 96.04. Amount has
// three decimals where the pay columns have two.
constexpr TQELColumnLabelData kCreatePzItemColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, gzpiRwID, 0, 0, 0, dtInteger, 0x1b, {}},
    {"TempID", "凭证模板", "0", "", tbl_Gz_CreatePzMain, gzpmRwID, 0, gzpiTempID, 0, 0, 0, dtInteger, 0x11, {}},
    {"GzYear", "年度", "0", "", 0, 0, 0, gzpiGzYear, 0, 0, 0, dtInteger, 0x10, {}},
    {"Side", "方向", "0", "", 0, 0, 0, gzpiSide, 0, 0, 0, dtSmallInt, 0x10, {}},
    {"Summary", "摘要", "''", "", 0, 0, 0, gzpiSummary, 200, 0, 0, dtString, 0x10, {}},
    {"KMID", "科目", "0", "", 0, 0, 0, gzpiKMID, 0, 0, 0, dtInteger, 0x10, {}},
    {"KmCode", "科目代码", "''", "", 0, 0, 0, gzpiKmCode, 60, 0, 0, dtString, 0x10, {}},
    {"KmName", "科目名称", "''", "", 0, 0, 0, gzpiKmName, 100, 0, 0, dtString, 0x10, {}},
    {"RangeText", "分配范围", "''", "", 0, 0, 0, gzpiRangeText, 0, 0, 0, dtMemo, 0x10, {}},
    {"RangeCondition", "分配条件", "''", "", 0, 0, 0, gzpiRangeCondition, 0, 0, 0, dtMemo, 0x10, {}},
    {"ItemCaption", "汇总项目", "''", "", 0, 0, 0, gzpiItemCaption, 60, 0, 0, dtString, 0x10, {}},
    {"ItemExpression", "汇总表达式", "''", "", 0, 0, 0, gzpiItemExpression, 100, 0, 0, dtString, 0x10, {}},
    {"Amount", "金额", "0", "", 0, 0, 0, gzpiAmount, 0, 3, 0, dtFloat, 0x10, {}},
    {"Rate", "乘以比率", "1", "", 0, 0, 0, gzpiRate, 0, 3, 0, dtFloat, 0x10, {}},
    {"HsCombID", "辅助核算组合", "0", "", 0, 0, 0, gzpiHsCombID, 0, 0, 0, dtInteger, 0x10, {}},
    {"HsText", "辅助核算", "''", "", 0, 0, 0, gzpiHsText, 200, 0, 0, dtString, 0x10, {}},
    {"DateRule", "业务日期", "0", "", 0, 0, 0, gzpiDateRule, 0, 0, 0, dtInteger, 0x10, {}},
};

// A label and its columns are paired by hand, and the compiler would accept the columns of another
// table, so check both names when adding a row. A table left out of this array is neither
// registered below nor returned by PayrollTables. constinit forces the array to be ready at
// compile time, so the registrar's constructor finds it complete whatever the order of static
// initialisation.
constinit const TQELTableDef kPayrollTables[] = {
    {&kGzLbTable, kGzLbColumns},
    {&kSalaryDetailTable, kSalaryDetailColumns},
    {&kSalarySumTable, kSalarySumColumns},
    {&kEmployeeInfoTable, kEmployeeInfoColumns},
    {&kFieldSetTable, kFieldSetColumns},
    {&kTaxRateTable, kTaxRateColumns},
    {&kPayOffRecTable, kPayOffRecColumns},
    {&kBankSchemeTable, kBankSchemeColumns},
    {&kCertTypeTable, kCertTypeColumns},
    {&kCreatePzMainTable, kCreatePzMainColumns},
    {&kCreatePzItemTable, kCreatePzItemColumns},
};

// Nothing refers to this object by name; its construction during static initialisation is what
// hands the tables to the catalogue under GzServiceID.
const TTableCatalogueRegistrar kPayrollCatalogue(kPayrollTables, 0, GzServiceID);

// The view the payroll queries read the employees through (alias E): the
// employee's columns with the department's code, name and code path.
const TSchemaContributorRegistrar kPayrollViews("payroll views", [](TSqlDatabase& db) {
    // The left join keeps employees whose BMID is 0 or matches no department; their BmCode, BmName
    // and BmPrntCode are null. "If not exists" lets the script run again on the same database, but
    // it also leaves an existing view as it is, so changed text takes effect only after the old
    // view is dropped. In the second view the plain join drops sums without an employee row, while
    // a missing category only makes the deduction 0. Its printf pads the month: 2024 and 3 give
    // 2024-03.
    db.ExecScript("create view if not exists Gz_EmView as select E.*, B.StdCode as BmCode, B.StdName as BmName, "
                  "B.PrntCode as BmPrntCode from Gz_EmployeeInfo E left join JC_BM B on B.RwID = E.BMID");
    // The income tax of a category's period per employee, as the tax
    // assistant lists it: the period's sums, the category's deduction.
    db.ExecScript("create view if not exists gz_taxInfoView as select S.GzLbID as Gzlbid, S.GzYear, S.GzPeriod, "
                  "E.EmployeeName, E.IDCardNum, '工资、薪金所得' as XmTitle, "
                  "printf('%04d-%02d', S.GzYear, S.GzPeriod) as PfPeriod, S.SumOfShouldPayOff as sumofShouldpayoff, "
                  "coalesce(L.DkMoney, 0) as DkMoney, S.ShouldTaxIncome, S.TaxRate, S.Tax from Gz_SalarySum S "
                  "join Gz_EmployeeInfo E on E.RwID = S.EmployeeID left join Gz_GzLB L on L.RwID = S.GzLbID");
});

// The value of a category column as text for SQL (null reads as 0).
std::string ColumnText(const TQELCacheItem& row, int16_t columnID) {
    // A column ID is not a position in the row, so it is translated first. The ID must belong to
    // the row's table, which ReplaceSysTemFunc checks before it calls here.
    int column = row.IndexOfColumnID(columnID);
    // Null is kept at this point and turned into 0 by both returns, because blank text in the
    // middle of an SQL expression would break it.
    Variant v = row.GetValue(column);
    // The deduction can have decimals, and the integer path below would lose them: 3500.50 has to
    // reach the SQL with its fraction.
    if (columnID == gzlbDkMoney) return FloatToStr(v.IsNull() ? 0.0 : v.AsDouble());
    // Year, period and pay-off number are whole numbers, so 2024 becomes the text 2024 and null
    // becomes 0.
    return IntToStr(v.IsNull() ? 0 : v.AsInt64());
}

}  // namespace

// The span points at the static array without copying it, so it stays valid while the program runs
// and shows the same tables the catalogue was given.
std::span<const TQELTableDef> PayrollTables() { return kPayrollTables; }

// Replaces the system function names in a formula or SQL text with the category's current values,
// one name after the other on the same string. For a category at year 2024 and period 3, each
// SysFuncCurrYear name becomes 2024 and each SysFuncCurrPeriod name becomes 3. The values go in as
// bare numbers without quotes.
std::string ReplaceSysTemFunc(std::string_view text, const TQELCacheItem* category) {
    // Without a category there are no values to insert, so the text comes back with its function
    // names still in it. This test has to precede the next one, which dereferences the pointer.
    if (!category) return std::string(text);
    // The column IDs used below have their meaning only within Gz_GzLB. In a row of another table
    // the same number could select an unrelated column, so a wrong row raises an exception instead
    // of giving wrong figures.
    if (category->TableLabel().TableID() != tbl_Gz_GzLB)
        throw EQELException(fmt::format("替换系统函数需要工资类别行，而不是表 {} 的行。", category->ClassName()));
    // The order of this list is the order of replacement. If a new name contains one of the
    // others, it must come before the shorter one, or its inner part is replaced first. A new
    // column that is not a whole number also needs its own case in ColumnText.
    static constexpr std::pair<std::string_view, int16_t> kValues[] = {
        {SysFuncCurrYear, gzlbGzYear},
        {SysFuncCurrPeriod, gzlbGzPeriod},
        {SysFuncCurrSerialNo, gzlbGzSerialNo},
        {SysFuncDkMoney, gzlbDkMoney},
    };
    // The argument is only a view of the caller's text, so the replacements work on an own copy.
    std::string out(text);
    // The search first avoids reading a column whose name does not occur in the text. It is
    // case-sensitive, so a name written only in another case stays as it is. rfReplaceAll covers a
    // name used several times, such as the year in both halves of a condition.
    for (const auto& [name, column] : kValues)
        if (out.find(name) != std::string::npos)
            out = StringReplace(out, name, ColumnText(*category, column), rfReplaceAll);
    // Names that are not in the list are still in the result, and no error is raised for them.
    return out;
}

// A new job class has to be added to this list, and its record, if it has one, to the list below.
// The two lists do not match one to one: TGzFinalDealJob and TGZGetTaxFieldsJob have no record of
// their own name there.
K8_REGISTER_CLASSES(TGzQueryJob, TGzFmCheckJob, TGzPayOffMngJob, TGzLbInfoMngJob, TGzXmSetJob, TGzXmInfoMngJob,
                    TGetEmployeeInfoJob, TGetPayOffRecInfoJob, TGzSelEmpFromHRJob, TGzEmpInfoFromHrJob,
                    TGzUpdateLabelCaptionJob, TGzFinalDealJob, TGzReverseMonthEndJob, TGZGetTaxFieldsJob,
                    TGzBankExportSchemeJob, TGzGzLbChangeJob, TGzCreatePzJob, TGzCreatePzItemJob,
                    TGzCreatePzGetHsCombsJob, TGzGetPzItemQuantityJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TGzQueryJobData, TGzFmCheckJobData, TGzPayOffMngJobData, TGzLbInfoMngJobData,
                  TGzXmSetJobData, TGzXmInfoMngJobData, TGetEmployeeInfoJobData, TGetPayOffRecInfoJobData,
                  TGzSelEmpFromHRJobData, TGzEmpInfoFromHrJobData, TGzUpdateLabelCaptionJobData,
                  TGzReverseMonthEndJobData, TGzBankExportSchemeJobData, TGzGzLbChangeJobData,
                  TGzCreatePzJobData, TGzCreatePzItemJobData, TGzCreatePzGetHsCombsJobData,
                  TGzGetPzItemQuantityJobData);

}  // namespace platform::payroll_jobs
