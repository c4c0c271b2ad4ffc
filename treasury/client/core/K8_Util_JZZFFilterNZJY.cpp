/*
 * Turns the conditions of four year-end balance reports into SQL text and writes the header lines
 * of printed query reports. An owner constructs a condition object, fills its public fields and
 * calls BuildSQL, which reads those fields at that moment. The application table and its approval
 * export share FinanceRowsSQL and differ in its two switches; the balance check hands over to the
 * model's query, and the payment table carries its own grouped statement. FixQAlysPreparePrint
 * stands apart from them and works on the printer and context passed to it.
 */
#include "K8_Util_JZZFFilterNZJY.h"
#include "platform/data/platformtables.h"

#include "K8_Util_JZZFCtrl.h"
#include "K8_Util_NZJYModel.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/sheet/printjob.h"

namespace treasury_client {

namespace {


// The finance office's year-end rows of the unit and year, one per record;
// approval: with projects of year 0 and the half-year budget parts.
std::string FinanceRowsSQL(const std::string& dwbh, int32_t year, bool approval, bool showData) {
    // The subject code is cut by position into three levels: 2010301 gives 201, 03 and 01.
    std::string sql =
        "select substr(jy.kmbm,1,3) as KMBML, substr(jy.kmbm,4,2) as KMBMK, substr(jy.kmbm,6,2) as KMBMX, "
        "km.stdname as KMMC, nvl(jy.zfxmbm,'') || '  ' || nvl(xm.stdname,'') as XMBMMC, ";
    // The two forms also name the total differently, QNYSHJ here and QNYS below, so a reader of
    // the result must use the column name of its own form.
    if (approval)
        sql += "jy.QNYSSHJ as QNYSHJ, jy.QNYSSSDQ as QNYSQ, jy.QNYSSSDH as QNYSH, ";
    else
        sql += "jy.QNYSSHJ as QNYS, ";
    sql +=
        "jy.PFYKJHSHJ as YKJHSHJ, jy.PFYKJHSJBZJ as YKJHSJBZJ, jy.PFYKJHSJBSQ as YKJHSJBSQ, "
        "jy.PFYKJHSXMZJ as YKJHSXMZJ, jy.PFYKJHSXMSQ as YKJHSXMSQ, "
        "jy.QNSJZCSDHXJ as SJZFSHJ, jy.QNSJZCJBZJ as SJZFSJBZJ, jy.QNSJZCJBSQ as SJZFSJBSQ, "
        "jy.QNSJZCXMZJ as SJZFSXMZJ, jy.QNSJZCXMSQ as SJZFSXMSQ, "
        "jy.ZBJYSHJ as ZBJYSHJ, jy.ZBJYSHJJBZJ as ZBJYSJBZJ, jy.ZBJYSJBSQ as ZBJYSJBSQ, "
        "jy.ZBJYSXMZJ as ZBJYSXMZJ, jy.ZBJYSXMSQ as ZBJYSXMSQ, "
        "jy.SQJZHJ as JZXNSHJ, jy.SQJHJBZJ as JZXNSJBZJ, jy.SQJZJBSQ as JZXNSJBSQ, "
        "jy.SQJZXMZJ as JZXNSXMZJ, jy.SQJZXMSQ as JZXNSXMSQ "
        "from jzzf_cznzjy jy inner join jc_yskm km on km.stdcode = jy.kmbm "
        "left join jc_zfxm xm on xm.stdcode = jy.zfxmbm and ";
    // This year condition belongs to the left join's ON clause. Moved into the where clause it
    // would drop the rows without a project; as it stands they remain, with no project name in
    // XMBMMC.
    sql += approval ? "(xm.nd = jy.nd or xm.nd = 0) " : "xm.nd = jy.nd ";
    sql += "where jy.dwbh = " + platform::QuotedStr(dwbh) + " and jy.nd = " + std::to_string(year);
    // The condition that never holds returns no rows but keeps the full column list in the result.
    if (!showData) sql += " and 1 = 0 ";
    sql += " order by jy.kmbm, jy.zfxmbm";
    return sql;
}

}  // namespace

TNZJYHDBFilter::TNZJYHDBFilter() {
    SetCaption("结余核对表");
    Base.Grouped = true;
}

std::string TNZJYHDBFilter::BuildSQL() {
    // A DWBH of nothing but blanks counts as empty. A missing context raises the same message,
    // because the next statement takes the login date from it.
    if (platform::Trim(DWBH).empty() || !GetUIContext()) platform::RaiseMsgToUI("查询错误，单位编号(DWBH)不能为空。");
    const std::string year = treasury_models::GetJZZFCurrYear(GetUIContext()->GetCurrLoginDate());
    return treasury_models::NZJYBalanceCheckSQL(year, DWBH);
}

TNZJYSQBFilter::TNZJYSQBFilter() { SetCaption("鸿川总局结余申报表"); }

std::string TNZJYSQBFilter::BuildSQL() { return FinanceRowsSQL(DWBH, ND, false, ShowData); }

TSQBExportFilter::TSQBExportFilter() { SetCaption("财政国库管理制度实施单位年终预算结余资金申报核定表"); }

std::string TSQBExportFilter::BuildSQL() { return FinanceRowsSQL(DWBH, ND, true, true); }

THPBExportFilter::THPBExportFilter() { SetCaption("集中支付年终结余资金申报核定表"); }

std::string THPBExportFilter::BuildSQL() {
    // The double parentheses make the four columns one rollup unit, so there is a single grand
    // total and no subtotal per subject: three groups give four rows. The grouping test labels
    // that total row, whose kmbm is null and which Oracle therefore sorts last.
    return "select jy.kmbm as KMBM, decode(grouping(jy.kmbm),1,'合计',km.stdname) as KMMC, xm.stdcode as xmbm, "
           "xm.stdname as XMMC, sum(nvl(jy.QNYSSHJ,0)) as QNYSHJ, sum(nvl(jy.SQJZHJ,0)) as JZHJ, "
           "sum(nvl(jy.SQJHJBZJ,0)) as JZJBZJ, sum(nvl(jy.SQJZJBSQ,0)) as JZJBSQ, sum(nvl(jy.SQJZXMZJ,0)) as JZXMZJ, "
           "sum(nvl(jy.SQJZXMSQ,0)) as JZXMSQ, 0.00 as PFHJ, 0.00 as PFJBZJ, 0.00 as PFJBSQ, 0.00 as PFXMZJ, "
           "0.00 as PFXMSQ "
           "from jzzf_cznzjy jy inner join jc_yskm km on km.stdcode = jy.kmbm "
           "left join jc_zfxm xm on xm.stdcode = jy.zfxmbm and (xm.nd = jy.nd or xm.nd = 0) "
           "where jy.dwbh = " + platform::QuotedStr(DWBH) + " and jy.nd = " + std::to_string(ND) +
           " group by rollup((jy.kmbm, km.stdname, xm.stdcode, xm.stdname)) order by jy.kmbm";
}

void FixQAlysPreparePrint(platform::TK8UIContext& context, platform::TK8QAlysPrinter& printer, int32_t orgID,
                          const std::string& orgName, bool withSignLine, const std::string& title) {
    // A positive orgID decides alone and orgName is then ignored, even when the ID finds nothing.
    platform::TK8CacheItem* org =
        orgID <= 0 ? context.LookUpBaseData(platform::tbl_OrgUnit, 8, platform::Variant(orgName))
                   : context.LookUpBaseData(platform::tbl_OrgUnit, 1, platform::Variant(orgID));
    const std::string code = org ? org->FieldByName("StdCode").AsString() : std::string();
    const std::string name = org ? org->FieldByName("StdName").AsString() : std::string();
    printer.SetOption(1, false);
    printer.AddAppendString(title, 1, 18, true);
    printer.AddAppendString("组织机构代码：" + code + "\r\n申报单位（盖章）：" + name, 3);
    printer.AddAppendString("制表日期：" + platform::DateToStr(context.GetCurrLoginDate()), 4);
    printer.AddAppendString("单位：" + treasury_models::GetJEDWMC(context), 5);
    if (withSignLine)
        printer.AddAppendString(
            "单位负责人：           财务负责人：            编制人：            联系电话：            ", 6);
}

}  // namespace treasury_client
