#include "platform/jobs/payroll_jobs.h"

#include <fmt/format.h>

#include "platform/data/cacheitem.h"
#include "platform/core/format.h"
#include "platform/data/tablelabel.h"
#include "platform/core/text.h"

namespace platform::payroll_jobs {

namespace {

// Descriptor fields, in order: name, caption, default, fourth text, reference
// table, reference column, dictionary kind, column ID, length, decimals, link
// group, type, flags, word 9.
constexpr TQELTableLabelData kGzLbTable = {"Gz_GzLB", "工资类别", tbl_Gz_GzLB, 0, 0, 0x12411001, 0, tkCode, 4, 0};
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

constinit const TQELTableDef kPayrollTables[] = {
    {&kGzLbTable, kGzLbColumns},
};

const TTableCatalogueRegistrar kPayrollCatalogue(kPayrollTables, 0, GzServiceID);

// The value of a category column as text for SQL (null reads as 0).
std::string ColumnText(const TQELCacheItem& row, int16_t columnID) {
    int column = row.IndexOfColumnID(columnID);
    Variant v = row.GetValue(column);
    if (columnID == gzlbDkMoney) return FloatToStr(v.IsNull() ? 0.0 : v.AsDouble());
    return IntToStr(v.IsNull() ? 0 : v.AsInt64());
}

}  // namespace

std::span<const TQELTableDef> PayrollTables() { return kPayrollTables; }

std::string ReplaceSysTemFunc(std::string_view text, const TQELCacheItem* category) {
    if (!category) return std::string(text);
    if (category->TableLabel().TableID() != tbl_Gz_GzLB)
        throw EQELException(fmt::format("替换系统函数需要工资类别行，而不是表 {} 的行。", category->ClassName()));
    static constexpr std::pair<std::string_view, int16_t> kValues[] = {
        {SysFuncCurrYear, gzlbGzYear},
        {SysFuncCurrPeriod, gzlbGzPeriod},
        {SysFuncCurrSerialNo, gzlbGzSerialNo},
        {SysFuncDkMoney, gzlbDkMoney},
    };
    std::string out(text);
    for (const auto& [name, column] : kValues)
        if (out.find(name) != std::string::npos)
            out = StringReplace(out, name, ColumnText(*category, column), rfReplaceAll);
    return out;
}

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
