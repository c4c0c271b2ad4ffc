/*
 * Matches one picked payables bill against one picked prepayment and records the result. Execute
 * checks the picks, loads both bill heads afresh, works out the matched amount, saves a new bill
 * for it, and last saves the reduced balances with a record of the match. The steps share heads_,
 * where position is the role: the payable is item 0 and the prepayment item 1. The new bill and
 * the balances are saved in two separate steps, so the second can fail with the first already
 * done.
 */
#include "K8_Util_Payable_PlanCAV.h"

#include <fmt/format.h>

#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_Payable_BaseData.h"
#include "K8_Util_Payable_Interface.h"
#include "K8_Util_Payable_RowValues.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/cavrules.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace payables_client {

namespace pj = payables_jobs;
namespace pt = platform::payables_tables;
using platform::Currency;
using platform::TK8CacheItem;

K8_REGISTER_CLASSES(TPybHeadByRowCondition);

TPlanCAVAction::TPlanCAVAction(platform::TK8UIContext& context)
    : ModelClassID(cls_PrePayWithPayableModel), context_(context) {}

TPlanCAVAction::~TPlanCAVAction() = default;

// Answers nullptr until CAVBill has loaded the heads. The later steps dereference the result
// unchecked, so they may run only after CAVBill has returned normally.
TK8CacheItem* TPlanCAVAction::Payable() const {
    return heads_.Count() > 0 ? dynamic_cast<TK8CacheItem*>(heads_.Items(0)) : nullptr;
}

TK8CacheItem* TPlanCAVAction::Prepayment() const {
    return heads_.Count() > 1 ? dynamic_cast<TK8CacheItem*>(heads_.Items(1)) : nullptr;
}

// Tests the sums over the picked rows, not each row's role. Picks with open amount 100 and prepaid
// balance 0, then 0 and 60, give sums of 100 and 60 and pass; two rows without any prepaid balance
// fail.
bool TPlanCAVAction::CheckCAVData(const std::vector<TPlanCAVRow>& rows) {
    int picked = 0;
    Currency prepay, open;
    for (const TPlanCAVRow& row : rows) {
        if (!row.Picked) continue;
        ++picked;
        prepay += Currency::FromDouble(row.PrepayBalance);
        open += Currency::FromDouble(row.OpenAmount);
    }
    if (picked == 2 && open != Currency() && prepay != Currency()) return true;
    platform::K8MsgHint(PlanCAVPickText);
    return false;
}

void TPlanCAVAction::CAVBill(const std::vector<TPlanCAVRow>& rows) {
    // Leftover heads would shift the positions that Payable and Prepayment rely on.
    heads_.Clear();
    const TPlanCAVRow* payable = nullptr;
    const TPlanCAVRow* prepayment = nullptr;
    // A nonzero open amount makes a row the payable, anything else the prepayment. A second row of
    // the same kind replaces the first, which leaves the other side null for the check below.
    for (const TPlanCAVRow& row : rows) {
        if (!row.Picked) continue;
        (row.OpenAmount != 0 ? payable : prepayment) = &row;
    }
    // Two payables bills (or two prepayments) whose sums pass the check are
    // still not a pair.
    if (!payable || !prepayment) throw platform::EQELException(PlanCAVPickText);
    auto request = platform::NewRequestFor(platform::VoucherServiceID);
    // The order of this array fixes the order of loading, and with it the positions in heads_.
    const std::pair<const TPlanCAVRow*, uint32_t> sides[2] = {{payable, pt::tbl_YF_Yfk1}, {prepayment, pt::tbl_YF_Fk1}};
    platform::TBillHeadQueryJob* jobs[2] = {};
    for (int i = 0; i < 2; ++i) {
        jobs[i] = &request.Add<platform::TBillHeadQueryJob>(platform::bhqQuery);
        auto& cond = jobs[i]->Add<TPybHeadByRowCondition>(platform::ContextDataOf(context_));
        cond.Cond.TableID = sides[i].second;
        // The row ID is looked up together with the bill flag, within the table of its own side.
        cond.Cond.ExtraWhere = fmt::format("T1.RwID = {} and BillFlag = {}", sides[i].first->RwID, sides[i].first->BillFlag);
    }
    request.Execute();
    for (int i = 0; i < 2; ++i) {
        const platform::TQELDBTableLabel& label = *context_.TableLabelOfID(sides[i].second, true);
        platform::IQELRecordSet rs = jobs[i]->RecordSet();
        // The picked rows come from a list loaded earlier, so a bill may be gone by now; without
        // its head there is no balance to match.
        if (!rs || rs->RecordCount() == 0)
            throw platform::EQELException(fmt::format("没有找到要核销的{}（ID {}），可能已被删除，请重新查询。",
                                                      i == 0 ? "应付款单" : "预付款单", sides[i].first->RwID));
        auto cache = label.BuildFieldsInfoCache(*rs);
        rs->First();
        // The new item is created inside heads_, which owns it. The amounts used from here on are
        // those just read, not those shown in the picked rows.
        cache.LoadCacheItem(*rs, label.CreateEmptyCacheItem(heads_));
    }
}

// Matches the smaller of the two balances and lowers both heads in memory only;
// SaveCAVResultAndCourse sends them later. With YfYe 100 and FkYe 60 the match is 60: the payable
// keeps 40 and gets label 1, the prepayment keeps 0 and gets label 2. Equal balances give label 2
// on both sides.
Currency TPlanCAVAction::ComputeCAV() {
    TK8CacheItem& payable = *Payable();
    TK8CacheItem& prepayment = *Prepayment();
    // Bills that differ in GysID or CurrencyID cannot be matched. The zero answered here makes
    // Execute stop before anything is saved.
    if (RowInt(payable, "GysID") != RowInt(prepayment, "GysID") || RowInt(payable, "CurrencyID") != RowInt(prepayment, "CurrencyID")) {
        platform::K8MsgHint(PlanCAVSameText);
        return {};
    }
    const Currency b = RowMoney(payable, "YfYe");
    const Currency c = RowMoney(prepayment, "FkYe");
    const Currency matched = b > c ? c : b;
    payable.FieldByName("VirYfYe").SetAsCurrency(RowMoney(payable, "VirYfYe") - matched);
    payable.FieldByName("YfYe").SetAsCurrency(b - matched);
    payable.FieldByName("CAVLabel").SetAsInteger(b > c ? 1 : 2);
    const Currency rest = c - matched;
    prepayment.FieldByName("FkYe").SetAsCurrency(rest);
    prepayment.FieldByName("VirFkYe").SetAsCurrency(rest);
    prepayment.FieldByName("CAVLabel").SetAsInteger(rest == Currency() ? 2 : 1);
    return matched;
}

// Makes and saves the bill that documents the match. False means that it was not saved; on success
// savedCode_ names it for the error text in Execute.
bool TPlanCAVAction::CreatePrePayWithPayableBill(Currency matched, platform::TDateTime cutOff) {
    savedCode_.clear();
    // A system without the bill's model cannot make it.
    std::unique_ptr<platform::TBizModel> created;
    if (platform::ModelRegistry().Contains(ModelClassID)) created = platform::GetBillware().CreateModel(ModelClassID);
    // The cast gives null both when no model was created and when the model is not a bill model,
    // so one check covers the two cases. created keeps ownership throughout.
    auto* model = dynamic_cast<platform::TAbstractBillBusinessModel*>(created.get());
    if (!model) {
        platform::K8MsgHint(PlanCAVNoModelText);
        return false;
    }
    // The new bill has to exist before its head can be fetched and filled.
    if (!model->AddBill()) return false;
    TK8CacheItem& payable = *Payable();
    TK8CacheItem& prepayment = *Prepayment();
    platform::TBizData& bill = model->BillDataObj();
    TK8CacheItem& head = *bill.GetMasterCacheItem();
    const auto field = [&head](const char* name) { return head.FieldByName(name); };

    field("UndoCAV").SetAsInteger(1);
    field("BillType").SetAsInteger(pj::pbtPrePayWithPayableBill);
    field("Remark").SetAsString("系统自动生成单据.");
    field("Operator").SetAsString(context_.GetCurrUser());
    field("BillDate").SetAsDateTime(cutOff);
    field("YwDate").SetAsDateTime(cutOff);
    // ComputeCAV has made sure that both heads agree on GysID and CurrencyID, so reading them from
    // the payable is enough.
    for (const char* name : {"GysID", "CurrencyID"}) field(name).SetAsInteger(RowInt(payable, name));
    for (const char* name : {"GysCode", "GysName"}) field(name).SetAsString(payable.FieldByName(name).AsString());
    const double rate = payable.FieldByName("ExchangeRate").AsFloat();
    field("ExchangeRate").SetAsFloat(rate);
    // The accounts come from the sources: the payable's credit account becomes this bill's debit
    // account, and FkKmID takes the prepayment's debit account.
    field("DebitKmID").SetAsInteger(RowInt(payable, "CreditKmID"));
    field("FkKmID").SetAsInteger(RowInt(prepayment, "DebitKmID"));
    field("AllFkMoney").SetAsCurrency(matched);
    // The base amount by the currency's conversion: 5 multiplies by the rate,
    // any other divides; an unknown currency keeps the new bill's value.
    if (TK8CacheItem* currency = context_.LookUpBaseData(platform::tbl_HB, 1, RowInt(payable, "CurrencyID"))) {
        field("BWBAllFkMoney").SetAsCurrency(platform::CAVBaseMoney(matched, rate, currency->FieldByName("ZSFS").AsInteger()));
    }
    field("FkMoney").SetAsCurrency(matched);
    // Copies the field filled just above, so it must follow the conversion; when the currency is
    // unknown, both fields end up with the new bill's own value.
    field("BwbFkMoney").SetAsCurrency(field("BWBAllFkMoney").AsCurrency());
    field("ZtYear").SetAsInteger(context_.GetCurrYear());
    field("AccYear").SetAsInteger(context_.GetCurrYear());
    field("AccPeriod").SetAsInteger(context_.GetCurrPeriod());
    for (const char* name : {"RedBlueBillFlag", "BlueBillRwID", "BalanceTypeID", "CAVLabel"}) field(name).SetAsInteger(0);
    // The whole amount is used up by the match, so the new bill starts with no balance of its own.
    for (const char* name : {"DisMoney", "BwbDisMoney", "PreFkMoney", "BwbPreFkMoney", "FkYe", "VirFkYe"})
        field(name).SetAsFloat(0);
    for (const char* name : {"KJAuditor", "CNAuditor"}) field(name).SetAsString("");
    for (const char* name : {"KJIsAudit", "CNIsAudit", "IsCreatePz"}) field(name).SetAsBoolean(false);
    field("IsHasBody").SetAsBoolean(true);

    // The prepayment's row first, then the payable's.
    bill.ResetDetailData();
    const platform::TQELDBTableLabel& detailLabel = *context_.TableLabelOfID(pt::tbl_YF_Fk2, true);
    // Each row points back to its source through YfRwID, while its own RwID starts at -1. The
    // source's full amount goes into the column that the caller names, and the matched amount into
    // the same two columns for both rows.
    const auto addRow = [&](TK8CacheItem& source, const char* amountColumn, const char* sourceAmount) {
        TK8CacheItem& row = detailLabel.CreateEmptyCacheItem(*bill.GetDetailCacheItems());
        row.FieldByName("YfRwID").SetAsInteger(RowInt(source, "RwID"));
        row.FieldByName("SrcBillType").SetAsInteger(RowInt(source, "BillType"));
        row.FieldByName("SrcBillCode").SetAsString(source.FieldByName("BillCode").AsString());
        row.FieldByName("SrcDate").SetAsVariant(source.FieldByName("BillDate").AsVariant());
        row.FieldByName(amountColumn).SetAsCurrency(RowMoney(source, sourceAmount));
        row.FieldByName("RwID").SetAsInteger(-1);
        row.FieldByName("MstrID").SetAsInteger(0);
        row.FieldByName("ZFKMoney").SetAsCurrency(matched);
        row.FieldByName("HxMoney").SetAsCurrency(matched);
    };
    // With AllFkMoney 80, AllYfMoney 100 and a match of 60, this row gets FkMoney 80 and the next
    // one SrcMoney 100; both carry 60 in ZFKMoney and HxMoney.
    addRow(prepayment, "FkMoney", "AllFkMoney");
    addRow(payable, "SrcMoney", "AllYfMoney");
    model->RefreshCtrlColumnSets();
    if (!model->SaveBill()) return false;
    // The head is fetched again after saving, so that the code read is the one the model holds
    // now.
    TK8CacheItem* saved = model->BillDataObj().GetMasterCacheItem();
    savedCode_ = saved ? saved->FieldByName("BillCode").AsString() : std::string();
    // A saved bill without a code is named by its row ID instead, for example "ID 815", so the
    // message in Execute can still point to it.
    if (savedCode_.empty() && saved) savedCode_ = fmt::format("ID {}", RowInt(*saved, "RwID"));
    return true;
}

// Sends the two lowered heads and one record of the match as two jobs of a single request.
void TPlanCAVAction::SaveCAVResultAndCourse(Currency matched, platform::TDateTime cutOff) {
    auto request = platform::NewRequestFor(PayablesServiceID, 0);
    auto& result = request.Add<pj::TCAVResultJob>(pj::jmcrSavePre);
    // The references are taken while the heads are still in heads_; once they move to the result
    // job, Payable and Prepayment answer nullptr.
    TK8CacheItem& payable = *Payable();
    TK8CacheItem& prepayment = *Prepayment();
    const platform::TQELDBTableLabel& label = *context_.TableLabelOfID(pt::tbl_YF_CAVCourse, true);
    auto& courses = request.Add<pj::TCAVCourseJob>(pj::jmccSave);
    TK8CacheItem& course = label.CreateEmptyCacheItem(courses);
    // The payable is the main side of the record and the prepayment the sub side.
    course.FieldByName("MainBillID").SetAsInteger(RowInt(payable, "RwID"));
    course.FieldByName("MainBillType").SetAsInteger(RowInt(payable, "BillType"));
    course.FieldByName("SubBillID").SetAsInteger(RowInt(prepayment, "RwID"));
    course.FieldByName("SubBillType").SetAsInteger(RowInt(prepayment, "BillType"));
    course.FieldByName("CAVMoney").SetAsCurrency(matched);
    course.FieldByName("CAVDate").SetAsDateTime(cutOff);
    course.FieldByName("AdvFlag").SetAsInteger(1);
    for (const char* name : {"CAVMoney2"}) course.FieldByName(name).SetAsFloat(0);
    for (const char* name : {"RwID", "Value1", "Value2", "Value3", "RefID"}) course.FieldByName(name).SetAsInteger(0);
    // The two heads leave the temporary collection for the result job.
    while (heads_.Count() > 0) result.TQELCollection::Add(heads_.Extract(0));
    request.Execute();
}

// True means that both the bill and the balances were saved. False means that the run stopped
// before the balances were touched in storage, and reload is not called then.
bool TPlanCAVAction::Execute(const std::vector<TPlanCAVRow>& rows, platform::TDateTime cutOff,
                             const std::function<void()>& reload) {
    // Frees the heads on every way out, exceptions included, because they carry lowered balances
    // that may never have been saved.
    struct TFree {
        platform::TQELCollection& heads;
        ~TFree() { heads.Clear(); }
    } freeHeads{heads_};
    if (!CheckCAVData(rows)) return false;
    CAVBill(rows);
    const Currency matched = ComputeCAV();
    // Stops before the first save. This catches the zero from a failed comparison as well as
    // balances that leave nothing to match.
    if (matched <= Currency()) return false;
    if (!CreatePrePayWithPayableBill(matched, cutOff)) return false;
    try {
        SaveCAVResultAndCourse(matched, cutOff);
    } catch (const platform::EAbort&) {
        // An abort keeps its own type and skips the message and the reload below; this handler
        // must stay ahead of the general one.
        throw;
    } catch (const std::exception& e) {
        // The bill is saved by then: the user is told which one, to delete
        // it before matching again, and sees the list as it now stands.
        const std::string message = fmt::format(
            "预付冲应付款单“{}”已保存，但核销结果没有保存，请删除该单据后重新核销：\r\n{}", savedCode_, e.what());
        if (reload) reload();
        throw platform::EQELException(message);
    }
    if (reload) reload();
    return true;
}

}  // namespace payables_client
