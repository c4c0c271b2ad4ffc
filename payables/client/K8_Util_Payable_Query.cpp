/*
 * Turns the criteria in Data into the SQL text of the payment plan list. SetUIContext fills the
 * default dates when another context arrives, Assign and DefineRecord carry Data along after their
 * base class has done its part, and BuildSQL reads it last. BuildSQL also asks the context for its
 * SQL type, because date literals depend on it.
 */
#include "K8_Util_Payable_Query.h"

#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqlcompat.h"

namespace payables_client {

K8_REGISTER_CLASSES(TFkPlanQueryFilter);
K8_RECORDS_DEFINE(TFkPlayFilterData);

void TFkPlanQueryFilter::SetUIContext(platform::TK8UIContext* context) {
    // Compared before the base class call below, which receives the new context. Setting the same
    // context again keeps the dates and the paid-bills choice already entered.
    if (context && context != GetUIContext()) {
        Data.IncludePaidAll = false;
        const platform::TDateTime today = platform::Date();
        Data.DateFrom = platform::EncodeDate(context->GetCurrYear(), context->GetCurrMonth(), 1);
        Data.DateTo = today;
    }
    TAbsFixFilterBase::SetUIContext(context);
}

void TFkPlanQueryFilter::Assign(const platform::TQELBase& source) {
    TAbsFixFilterBase::Assign(source);
    // A source of another type leaves Data as it was.
    if (const auto* other = dynamic_cast<const TFkPlanQueryFilter*>(&source)) Data = other->Data;
}

void TFkPlanQueryFilter::DefineRecord(platform::IQELFilter& filter) {
    TAbsFixFilterBase::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

std::string TFkPlanQueryFilter::BuildSQL() {
    const int sqlType = UIContext().GetSqlType();
    // The amounts hang together: for a bill of 1000 with VirYfYe 400 and PlanFkMoney 150, YfMoney
    // is 600, WfMoney 400 and PlanFkYe 250. The left joins keep bills whose department, person or
    // discount is not set; DisMoney and MlMoney are null for a bill without Yf_Fk2 rows.
    std::string sql =
        "select a.StdName as KMName,b.StdName as GYSName,t.BillDate,t.BillCode,t.Remark,c.StdName as BMName,d.StdName as "
        "ZYName,e.StdName as HBName,t.AllYfMoney,(select Sum(f1.DisMoney) from Yf_Fk2 f1 where f1.YfRwID=t.RwID) as "
        "DisMoney,(select Sum(f2.MlMoney) from Yf_fk2 F2 where F2.YfRwID=t.RwID) as MlMoney,t.AllYfMoney-t.VirYfYe as "
        "YfMoney,t.VirYfYe as WfMoney,t.DisTypeID as ZKID,f.StdName As ZKName,0 As ZKMoney,t.VirYfYe As "
        "JWfMoney,t.PlanFkMoney,t.VirYfYe-t.PlanFkMoney as PlanFkYe,t.IsPlanFkAll from yf_yfk1 t left outer join jc_km "
        "a on a.RwID=t.CreditKMID left outer join jc_GYS b on b.RwID=t.GYSID left outer join jc_BM c on "
        "c.RwID=t.DeptID left outer join jc_ZY d on d.RwID=t.ManID left outer join jc_HB e on e.RwID=t.CurrencyID left "
        "outer join jc_ZkMode f on f.RwID=t.DisTypeID";
    // Account and currency always restrict the list, even at 0, whereas a supplier of 0 below
    // means all suppliers.
    sql += " where t.CreditKMID=" + std::to_string(Data.KmID) + " and t.CurrencyID=" + std::to_string(Data.CurrencyID) +
           " and t.BillDate>=" + platform::DateTimeToSqlStr(sqlType, Data.DateFrom) +
           " and t.BillDate<=" + platform::DateTimeToSqlStr(sqlType, Data.DateTo);
    if (Data.GysID > 0) sql += " and t.GYSID=" + std::to_string(Data.GysID);
    if (!Data.BillCodeFrom.empty()) sql += " and t.BillCode>=" + platform::QuotedStr(Data.BillCodeFrom);
    if (!Data.BillCodeTo.empty()) sql += " and t.BillCode<=" + platform::QuotedStr(Data.BillCodeTo);
    // Drops bills whose yfye is zero, negative or null.
    if (!Data.IncludePaidAll) sql += " and t.yfye>0";
    return sql;
}

}  // namespace payables_client
