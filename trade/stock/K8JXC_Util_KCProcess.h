// What the processors of the inventory bill kinds share: the dates of their
// condition at creation, the selection of processable bills and the
// processing request, for each kind's own records (same layout: year, 0,
// status and condition in; the record set's ID and tag indexes and the
// captions out; bills, user name, message and operation).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_BillModel_JXC_KC.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"

namespace stock_client {

// The first day of the login date's month to the login date.
template <class TCondi>
void KCInitCondiDates(TCondi& condi) {
    if (auto* context = platform::FindCurrentUIContext(); context && context->IsLoggedIn()) {
        condi.BillDateFrom =
            context->DateRangeOfPeriod(context->GetCurrYearByLoginDate(), context->GetCurrMonth()).first;
        condi.BillDateTo = context->GetCurrLoginDate();
    }
}

// The bills of the status under the condition; without a record set the
// base's empty view.
template <class TInfo, class TCondi>
trade_common_client::IK8JXCProcessBillsRef KCSelectProcessBills(TK8JXCKCBillProcessor& processor, const TCondi& condi,
                                                                 int32_t status) {
    TInfo rec;
    rec.ZTYear = platform::CurrentUIContext().GetCurrYear();
    rec.Reserved = 0;
    rec.Condi = condi;
    rec.BillState = status;
    auto sets = platform::SimpleCall(rec, 0, platform::stock_jobs::StockServiceID, {}, {0, 1, 3});
    if (sets.empty() || !sets.front()) return processor.trade_common_client::TK8JXCBillProcessor::SelectBills();
    return std::make_shared<trade_common_client::TK8JXCProcessBills>(sets.front(), rec.BillIDIndex, rec.BillTagIndex,
                                                                     rec.Captions);
}

// Sends the bills for the operation; bills keeps those not processed, msg why.
template <class TPost>
void KCPostProcessBills(uint8_t operation, trade_common_client::TBillIDPairDArray& bills, std::string& msg,
                        const std::string& user) {
    TPost rec;
    rec.Operation = operation;
    rec.Bills = bills;
    rec.UserName = user;
    platform::SimpleCall(rec, 7, platform::stock_jobs::StockServiceID, {}, {0, 1});
    bills = rec.Bills;
    msg = rec.Msg;
}

// The status of the open bill when it may be processed at all: the head has
// the status column and a row ID other than 0.
inline bool KCProcessableStatus(platform::TAbstractBillBusinessModel& model, int16_t statusColumn, int32_t& status) {
    auto* head = model.GetMasterCacheItem();
    if (!head || !head->FindFieldByColumnID(statusColumn).Item() || !head->FindFieldByColumnID(platform::bcRwID).Item() ||
        KCIntOf(*head, platform::bcRwID) == 0)
        return false;
    status = KCIntOf(*head, statusColumn);
    return true;
}

}  // namespace stock_client
