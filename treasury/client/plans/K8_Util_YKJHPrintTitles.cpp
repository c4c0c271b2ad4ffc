/*
 * Builds the printed title texts from the fields of TYKJHPrintInfo alone. Period, expenditure kind
 * and payment kind are not passed as codes but found by searching the plan type name for fixed
 * words, and a missing word leaves its part of the title empty.
 */
#include "K8_Util_YKJHPrintTitles.h"

namespace treasury_client {

namespace {
bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The first numeral found anywhere in the name wins, so callers check for "季度" first.
std::string Quarter(const std::string& name) {
    for (const char* q : {"一", "二", "三", "四"})
        if (Has(name, q)) return q;
    return {};
}
std::string ExpenditureKind(const std::string& name) {
    if (Has(name, "基本支出")) return "基本支出";
    if (Has(name, "项目支出")) return "项目支出";
    return {};
}
std::string PaymentKind(const std::string& name) {
    if (Has(name, "直接支付")) return "直接支付";
    if (Has(name, "授权支付")) return "授权支付";
    return {};
}
}  // namespace

std::string YKJHPrintPeriod(const std::string& name) {
    if (Has(name, "上半年")) return "1-5月";
    if (Has(name, "下半年")) return "6-12月";
    if (Has(name, "季度")) return "第" + Quarter(name) + "季度";
    return {};
}

// For year 2026 and "上半年基本支出直接支付" the title is "预算单位2026年1-5月基本支出分月用款计划批复表" and the subtitle
// "（直接支付）".
TYKJHPrintTitles YKJHPrintTitlesPF(const TYKJHPrintInfo& i) {
    TYKJHPrintTitles t;
    t.Title = "预算单位" + i.Year + "年" + YKJHPrintPeriod(i.JHLXName) + ExpenditureKind(i.JHLXName) + "分月用款计划批复表";
    t.SubTitle = "（" + PaymentKind(i.JHLXName) + "）";
    t.Lines = {
        "单位预算编码：" + i.UnitCode + "\r\n" + "单位名称（公章）：" + i.UnitName,
        "上报计划编号：" + i.JHDH + "       批复计划编号：",
        "单位：" + i.JEDWName,
        "用款计划批复部门：" + i.LoginUnitName,
        "核批部门电话：              ",
    };
    return t;
}

TYKJHPrintTitles YKJHPrintTitlesNotPF(const TYKJHPrintInfo& i) {
    TYKJHPrintTitles t;
    const std::string& n = i.JHLXName;
    std::string head = "预算单位";
    if (Has(n, "上半年")) head = "预算单位1-5月";
    else if (Has(n, "下半年")) head = "预算单位6-12月";
    t.Title = head + ExpenditureKind(n) + "分月用款计划" + (i.Summary ? "汇总" : "") + "表";
    // A half-year period already stands in the title, so the subtitle starts with "财政" instead; a
    // quarter appears only here. "第三季度基本支出授权支付" gives "（第三季度授权支付）", and a name with neither period
    // gives empty brackets.
    std::string sub;
    if (Has(n, "半年")) sub = "财政" + PaymentKind(n);
    else if (Has(n, "季度")) sub = "第" + Quarter(n) + "季度" + PaymentKind(n);
    t.SubTitle = "（" + sub + "）";
    t.Lines = {
        "预算单位" + (i.Summary ? "预算编码：" + i.UnitCode : "组织机构代码：" + i.UnitOrgCode) + "\r\n" +
            "预算单位名称（公章）：" + i.UnitName,
        "上报计划编号：" + i.JHDH,
        "单位：" + i.JEDWName,
        "单位负责人：           财务负责人：             经办人：           审核人：            联系电话：            制表日期：           ",
    };
    return t;
}

}  // namespace treasury_client
