#include "K8_Util_Receivables_Query.h"

#include <map>
#include <set>

#include <fmt/format.h>

#include "K8_Util_Receivables_Organize.h"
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

namespace {

// The account table's currency column: an account kept in a currency other
// than the home currency keeps transaction-currency amounts.
constexpr int16_t kAccountCurrencyColumn = 73;
constexpr const char* kAnswerFields[] = {"KMID", "KMCode", "KMName", "ZWNtrl", "ZWOrgn", "YSNtrl", "YSOrgn"};

bool HasColumn(uint32_t tableID, int16_t column) {
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(tableID);
    return label && label->FindColumnLabel(column);
}

// The answered balance as a currency value: × 10000, rounded half to even.
Currency Amount(const platform::TQELRecordSet& rows, const char* field) {
    try {
        return Currency::FromDouble(rows.FieldByName(field).AsFloat());
    } catch (const std::exception&) {
        throw platform::EQELException(fmt::format("对账结果的“{}”不是金额，不能对账。", field));
    }
}

}  // namespace

void TYSKMDjModel::SetDjColData(int16_t zwColA, int16_t ysColA, int16_t zwColB, int16_t ysColB) {
    if (!HasColumn(rj::tbl_YS_ReceivablesBalance, ysColA) || !HasColumn(platform::tbl_KMZZ, zwColA) ||
        !HasColumn(rj::tbl_YS_ReceivablesBalance, ysColB) || !HasColumn(platform::tbl_KMZZ, zwColB))
        throw platform::EQELException("Can't find ZwCol or YSCol");
    zwColA_ = zwColA;
    ysColA_ = ysColA;
    zwColB_ = zwColB;
    ysColB_ = ysColB;
}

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
    account.SetUserDynamicFilter([&ids](platform::TBaseDataAtom&, platform::TK8CacheItem& row) {
        return ids.count(row.FieldByColumnID(1).AsInteger()) > 0;
    });
    platform::DoFilterObject(account, 1);
    const int32_t homeCurrency = RcvModuleContext().GetCurrBWBID();
    std::map<int32_t, bool> foreign;
    for (platform::TK8CacheItem* row : account.Rows()) {
        const int32_t currency = row->FieldByColumnID(kAccountCurrencyColumn).AsInteger();
        foreign.emplace(row->FieldByColumnID(1).AsInteger(), currency != 0 && currency != homeCurrency);
    }
    TYSKMDjResultArr found;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TYSKMDjResultRec rec;
        rec.KMID = rows->FieldByName("KMID").AsInteger();
        rec.KMCode = rows->FieldByName("KMCode").AsString();
        rec.KMName = rows->FieldByName("KMName").AsString();
        if (const auto it = foreign.find(rec.KMID); it != foreign.end()) rec.IsWB = it->second;
        rec.ZWNtrl = Amount(*rows, "ZWNtrl");
        rec.ZWOrgn = Amount(*rows, "ZWOrgn");
        rec.YSNtrl = Amount(*rows, "YSNtrl");
        rec.YSOrgn = Amount(*rows, "YSOrgn");
        rec.NtrlBalanced = rec.ZWNtrl == rec.YSNtrl;
        if (rec.IsWB) rec.OrgnBalanced = rec.ZWOrgn == rec.YSOrgn;
        found.push_back(std::move(rec));
    }
    results_ = std::move(found);
}

// ---- the util

TYSKMDjUtil::TYSKMDjUtil(platform::TComponent* owner, std::string name) : TComponent(owner, std::move(name)) {}

TYSKMDjUtil::~TYSKMDjUtil() = default;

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
        if (r.NtrlBalanced && (!r.IsWB || r.OrgnBalanced)) ++balanced;
    }
    report_.insert(report_.begin() + 1, platform::Format("对账的应收科目个数：%d　完全平衡个数：%d",
                                                         {int(results_.size()), balanced}));
}

}  // namespace receivables_client
