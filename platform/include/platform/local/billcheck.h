// Auditing a bill someone else changed or deleted meanwhile: the check every
// audit answered on the database makes before it writes anything.
//
// The person's side notes the bill as it was read (NoteBillAsRead: its
// number and row version into the bill symbol the audit job carries); the
// answering side (RefuseBillsChangedSinceRead, inside the audit's own
// transaction) refuses the whole job when one of its bills is no longer
// stored, or its row version moved since it was read:
//
//     单据“YS-001”已被其他用户删除，不能审核。
//     单据“YS-001”已被其他用户修改，不能取消审核；请重新打开单据后再操作。
//
// A symbol without a row version (0: a list that does not show it) is
// checked for deletion only. The service stand-ins of the modules run the
// check for every job entry that names its bills' tables ("bills", see
// local/fixtureservice.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/errors.h"

namespace platform {

class TSqlDatabase;
class TK8CacheItem;
class TBizModel;
class IQELRequest;
struct TBillSymbolData;

// The refusal: shown to the person as it is, never wrapped in the
// stand-in's own account of where it failed.
class EBillChangedByOther : public EQELException {
public:
    using EQELException::EQELException;
};

// The number and row version of the bill as its head was read.
void NoteBillAsRead(TBillSymbolData& symbol, const TK8CacheItem& head);

// Runs a bill model's audit request: a refusal (or any failure the service
// gives) is told to the person as the bill's own message, nothing written,
// and answers false.
bool ExecuteBillAudit(TBizModel& model, IQELRequest& request);

// Raises EBillChangedByOther for the first bill that was deleted or changed
// since it was read. headTable answers the head table of a bill type ("" for
// a type that is not checked); direction 0 audits, anything else undoes.
void RefuseBillsChangedSinceRead(TSqlDatabase& db, const std::vector<const TBillSymbolData*>& bills,
                                 const std::function<std::string(int32_t billType)>& headTable);

}  // namespace platform
