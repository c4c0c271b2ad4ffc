/*
 * Builds the SQL of the credit-rights query and compares receivables balances with general-ledger
 * balances. BuildSQL turns the filter's Data into one select statement in the dialect of the
 * current database. The comparison starts in TYSKMDjUtil::InitUtilData, which creates a
 * TYSKMDjModel, gives it the columns, year, period and account type, and then calls ProcessDjWork.
 * The model sends one job to the receivables service, judges the answered rows and hands back a
 * result vector, from which GenerateReport writes the text lines. The setters must run before
 * ProcessDjWork, because the job is filled from the values they stored.
 */
#include "K8_Util_Receivables_Query.h"

#include <map>
#include <set>

#include <fmt/format.h>

#include "K8_Util_Receivables_Interface.h"
#include "K8_Util_Receivables_Organize.h"
#include "platform/sql/sqlcompat.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/ledgertables.h"
#include "platform/sql/recordset.h"

namespace receivables_client {

namespace rj = platform::receivables_jobs;
using platform::Currency;

K8_REGISTER_CLASSES(TCRQueryFilter);
K8_REGISTER_MODELS(TYSKMDjModel);
K8_RECORDS_DEFINE(TCreditRightQuerySetData);

// ---- credit rights

TCRQueryFilter::TCRQueryFilter() {
    SetCaption("应收债权查询");
    Data.DateTo = platform::Date();
    Data.DateFrom = GetFirstDayOfYearDay(Data.DateTo);
}

platform::TDateTime TCRQueryFilter::GetFirstDayOfYearDay(platform::TDateTime) {
    return platform::EncodeDate(platform::YearOf(platform::Date()), 1, 1);
}

// Puts the statement together from select list, joins and a where clause that already holds the
// year and both dates. Each optional condition can therefore be appended with a leading " and ".
std::string TCRQueryFilter::BuildSQL() {
    const TCreditRightQuerySetData& d = Data;
    platform::TK8UIContext* context = GetUIContext();
    platform::TK8UIContext& ctx = context ? *context : platform::CurrentUIContext();
    // Type 2 gets the DateDiff/IsNull text, and any other type gets the sysdate/nvl text. The
    // dialect number passed to DateTimeToSqlStr below has to match the branch.
    const bool oracle = ctx.GetSqlType() != 2;
    const std::string head =
        "select a.StdName as KHName,t.BillCode,t.BillDate,b.StdName as BMName,c.StdName as ZYName,t1.YSDate,d.stdName as "
        "HBName, t1.YSMoney,t1.SKMoney,t1.YSMoney-t1.SKMoney as NewYSYE,t1.SKDate,";
    // The result has one row per line of YS_Receacco3, and the left join keeps a bill without such
    // lines as a single row with empty plan columns. JC_KH is joined inner, so a bill whose
    // customer is not found there drops out, while a missing department, employee or currency only
    // leaves its name empty.
    const std::string joins =
        " from ys_receacco1 t  inner join JC_KH a on a.Rwid=t.KHID left outer join JC_BM b on b.RwID=t.DeptID left outer "
        "join JC_ZY c on c.RwID=t.ManID left outer join JC_HB d on d.RwID=t.CurrencyID left outer join YS_Receacco3 t1 on "
        "t1.MainRwID=t.RwID";
    // A condition that never went through the dialog's own conditions (the
    // login pre-warning) holds no year: it takes the context's.
    const int32_t year = d.ZTYear > 0 ? d.ZTYear : ctx.GetCurrYear();
    // Both branches must yield the same columns under the same names; only the date functions
    // differ. For a plan line of 100 with 30 received that fell due five days ago, OutMoney is 70
    // and OutTime is 5; for one due tomorrow OutMoney is 0.
    std::string sql;
    if (!oracle) {
        sql = head +
              "case when DateDiff(day,YSDate,getdate())>0 then t1.YSMoney-t1.SKMoney else 0 end  as OutMoney,(case  when "
              "t1.YSMoney-t1.SKMoney>0 then DateDiff(day,YSDate,getdate()) else 0 end) as OutTime,(select "
              "IsNull(Max(DateDiff(DAY,GetDate(),t2.YsDate)),0) from ys_receacco3 t2 where (t2.YSMoney>t2.SKMoney) and "
              "t2.MainRwID=t.RwID) as MinCRTime" +
              joins + " where t.ZTYear=" + std::to_string(year) + " and BillDate>=" +
              platform::DateTimeToSqlStr(2, d.DateFrom) + " and BillDate<=" + platform::DateTimeToSqlStr(2, d.DateTo);
    } else {
        sql = head +
              "case when Trunc(sysdate-YSDate)>0 then t1.YSMoney-t1.SKMoney else 0 end  as OutMoney,(case  when "
              "t1.YSMoney-t1.SKMoney>0 then Trunc(sysdate-YSDate) else 0 end) as OutTime,(select "
              "nvl(Max(Trunc(t2.YsDate-sysdate)),0) from ys_receacco3 t2 where (t2.YSMoney>t2.SKMoney) and "
              "t2.MainRwID=t.RwID) as MinCRTime" +
              joins + " where t.ZTYear=" + std::to_string(year) + " and  BillDate>=" +
              platform::DateTimeToSqlStr(1, d.DateFrom) + " and BillDate<=" + platform::DateTimeToSqlStr(1, d.DateTo);
    }
    // An id of 0 or -1 adds no condition, which covers both defaults in the record (0 for the
    // customer, -1 for the others). A BMID of 12 adds " and t.DeptID=12".
    const std::pair<const char*, int32_t> ids[] = {
        {" and t.KHID=", d.KHID}, {" and t.DeptID=", d.BMID}, {" and t.ManID=", d.ZYID},
        {" and t.CurrencyID=", d.HBID}, {" and t.DebitKMID=", d.KMID}};
    for (const auto& [text, id] : ids)
        if (id > 0) sql += text + std::to_string(id);
    if (!d.IncludeNotAudited) sql += " and t.IsAudit=1";
    uint8_t state = d.SKState;
    // With a UI context the days come from the system settings and the record's own PreWarningDays
    // is ignored. The subquery gives 0 for a bill without an open plan line, which would pass a
    // limit of 0 or more days, so the state is forced to 2 and the user's SKState no longer
    // counts.
    if (d.PreWarning) {
        const int32_t days = context ? FetchSystemInfo(*context).Data.PreWarningDays : d.PreWarningDays;
        sql += oracle ? " and (select nvl(Max(Trunc(t2.YsDate-sysdate)),0) "
                      : " and (select IsNull(Max(DateDiff(DAY,GetDate(),t2.YsDate)),0) ";
        sql += " from ys_receacco3 t2 where (t2.YSMoney>t2.SKMoney) and t2.MainRwID=t.RwID)<= " + std::to_string(days);
        state = 2;
    }
    // State 3 has both bits set and has to be excluded first, or its low bit would select only the
    // bills with a zero balance. State 0 also adds no condition.
    if (state != 3) {
        if (state & 1)
            sql += " and t.VirYSYE=0";
        else if (state & 2)
            sql += " and t.VirYSYE>0";
    }
    return sql;
}

namespace {

// The account table's currency column: an account kept in a currency other
// than the home currency keeps transaction-currency amounts.
constexpr int16_t kAccountCurrencyColumn = 73;
// DoDjWork checks the answer against this list before it reads a row, so a field read there by
// name must also be listed here.
constexpr const char* kAnswerFields[] = {"KMID", "KMCode", "KMName", "ZWNtrl", "ZWOrgn", "YSNtrl", "YSOrgn"};

// A table without a label counts as not having the column, so the caller reports it the same way.
bool HasColumn(uint32_t tableID, int16_t column) {
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(tableID);
    return label && label->FindColumnLabel(column);
}

// The answered balance as a currency value: × 10000, rounded half to even.
Currency Amount(const platform::TQELRecordSet& rows, const char* field) {
    // A failed conversion is raised again with the field's name, so the user learns which balance
    // could not be read.
    try {
        return Currency::FromDouble(rows.FieldByName(field).AsFloat());
    } catch (const std::exception&) {
        throw platform::EQELException(fmt::format("对账结果的“{}”不是金额，不能对账。", field));
    }
}

}  // namespace

void TYSKMDjModel::SetDjColData(int16_t zwColA, int16_t ysColA, int16_t zwColB, int16_t ysColB) {
    // All four columns are checked before one is stored, so a refused call leaves the earlier
    // pairs as they were.
    if (!HasColumn(rj::tbl_YS_ReceivablesBalance, ysColA) || !HasColumn(platform::tbl_KMZZ, zwColA) ||
        !HasColumn(rj::tbl_YS_ReceivablesBalance, ysColB) || !HasColumn(platform::tbl_KMZZ, zwColB))
        throw platform::EQELException("Can't find ZwCol or YSCol");
    zwColA_ = zwColA;
    ysColA_ = ysColA;
    zwColB_ = zwColB;
    ysColB_ = ysColB;
}

// The stored results are cleared first and copied out last. If DoDjWork raises, the caller's
// vector is not assigned and keeps what it held.
void TYSKMDjModel::ProcessDjWork(TYSKMDjResultArr& results) {
    results_.clear();
    DoDjWork();
    results = results_;
}

void TYSKMDjModel::DoDjWork() {
    auto request = NewRequest();
    auto& job = request.Add<rj::TYSKMDjJob>(rj::jm_YSKMDj_Compare);
    job.Data.ZwColA = zwColA_;
    job.Data.ZwColB = zwColB_;
    job.Data.RcvColA = ysColA_;
    job.Data.RcvColB = ysColB_;
    job.Data.Year = year_;
    job.Data.Period = period_;
    job.Data.KmType = kmType_;
    request.Execute();

    // Without a record set the results stay empty and no error is raised; the report then counts 0
    // accounts.
    platform::IQELRecordSet rows = job.RecordSet();
    if (!rows) return;
    // An answer without a balance would read as 0 and report accounts as
    // failed (or balanced) that were never compared: it is refused whole.
    for (const char* field : kAnswerFields)
        if (rows->FindField(field) < 0)
            throw platform::EQELException(fmt::format("对账结果缺少字段“{}”，不能对账。", field));

    // The answered accounts' rows, asked of the base data once for all of
    // them (the first row of an account counts).
    std::set<int32_t> ids;
    for (rows->First(); !rows->Eof(); rows->Next()) ids.insert(rows->FieldByName("KMID").AsInteger());
    platform::TBaseDataGetGivenDataFilterAtom account(platform::tbl_Account);
    // The filter holds ids by reference, so ids must outlive the filter run below. Column 1 of the
    // account row is matched with the answer's KMID.
    account.SetUserDynamicFilter([&ids](platform::TBaseDataAtom&, platform::TK8CacheItem& row) {
        return ids.count(row.FieldByColumnID(1).AsInteger()) > 0;
    });
    platform::DoFilterObject(account, 1);
    const int32_t homeCurrency = RcvModuleContext().GetCurrBWBID();
    std::map<int32_t, bool> foreign;
    for (platform::TK8CacheItem* row : account.Rows()) {
        const int32_t currency = row->FieldByColumnID(kAccountCurrencyColumn).AsInteger();
        // A currency of 0 counts as the home currency. emplace does not overwrite, which is what
        // makes the first row of an account count.
        foreign.emplace(row->FieldByColumnID(1).AsInteger(), currency != 0 && currency != homeCurrency);
    }
    TYSKMDjResultArr found;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TYSKMDjResultRec rec;
        rec.KMID = rows->FieldByName("KMID").AsInteger();
        rec.KMCode = rows->FieldByName("KMCode").AsString();
        rec.KMName = rows->FieldByName("KMName").AsString();
        // An account not found in the base data keeps IsWB false, so it is judged in base currency
        // only.
        if (const auto it = foreign.find(rec.KMID); it != foreign.end()) rec.IsWB = it->second;
        rec.ZWNtrl = Amount(*rows, "ZWNtrl");
        rec.ZWOrgn = Amount(*rows, "ZWOrgn");
        rec.YSNtrl = Amount(*rows, "YSNtrl");
        rec.YSOrgn = Amount(*rows, "YSOrgn");
        rec.NtrlBalanced = rec.ZWNtrl == rec.YSNtrl;
        // OrgnBalanced stays false for a home-currency account, so it means something only
        // together with IsWB.
        if (rec.IsWB) rec.OrgnBalanced = rec.ZWOrgn == rec.YSOrgn;
        found.push_back(std::move(rec));
    }
    // The results are stored only after every row has been read, so an unreadable amount in a late
    // row leaves no partial list.
    results_ = std::move(found);
}

// ---- the util

TYSKMDjUtil::TYSKMDjUtil(platform::TComponent* owner, std::string name) : TComponent(owner, std::move(name)) {}

TYSKMDjUtil::~TYSKMDjUtil() = default;

// Year and Period are read at this moment, so they must be set before the call. Each call replaces
// the model, and intf_ is only a borrowed pointer into it. If the comparison raises,
// GenerateReport is not reached and the previous report stays.
void TYSKMDjUtil::InitUtilData() {
    model_ = std::make_unique<TYSKMDjModel>();
    intf_ = model_.get();
    intf_->SetDjColData(platform::kgWB_LJYE, rj::col_Balance_OrgnLjBalance, platform::kgLJJF,
                        rj::col_Balance_NtrlLjDebit);
    intf_->SetDjYearAndPeriod(Year, Period);
    intf_->SetDjKmType(44);
    intf_->ProcessDjWork(results_);
    GenerateReport();
}

void TYSKMDjUtil::GenerateReport() {
    report_.clear();
    report_.push_back("对账结果: ");
    report_.push_back("");
    int balanced = 0;
    for (const TYSKMDjResultRec& r : results_) {
        // Each account gets a heading, a base-currency line, a transaction-currency line if IsWB
        // is set, and a blank line. The difference is receivables minus ledger: 1000 in the ledger
        // against 950 in receivables shows -50.
        report_.push_back(platform::Format("科目代码: %s   科目名称: %s", {r.KMCode, r.KMName}));
        if (r.NtrlBalanced)
            report_.emplace_back("　　本位币: 成功!");
        else
            report_.push_back(platform::Format("　　本位币：失败!　　总账余额: %n　应收余额: %n 差额：%n",
                                               {r.ZWNtrl, r.YSNtrl, r.YSNtrl - r.ZWNtrl}));
        if (r.IsWB) {
            if (r.OrgnBalanced)
                report_.emplace_back("　　原币：　成功!");
            else
                report_.push_back(platform::Format("　　原币：失败!　　总账余额: %n　应收余额: %n 差额：%n",
                                                   {r.ZWOrgn, r.YSOrgn, r.YSOrgn - r.ZWOrgn}));
        }
        report_.push_back("");
        // The IsWB test is needed because a home-currency account never has OrgnBalanced set and
        // would otherwise not count as fully balanced.
        if (r.NtrlBalanced && (!r.IsWB || r.OrgnBalanced)) ++balanced;
    }
    // The number of balanced accounts is known only after the loop, so this line is inserted
    // behind the title and pushes the blank line down to third place.
    report_.insert(report_.begin() + 1, platform::Format("对账的应收科目个数：%d　完全平衡个数：%d",
                                                         {int(results_.size()), balanced}));
}

}  // namespace receivables_client
