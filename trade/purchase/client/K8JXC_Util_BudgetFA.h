// The two calls through which a purchasing screen or model asks for a
// department's budget (a query screen, or bookings carried in its own
// save request) and shows the stock balance of one goods item, without
// knowing who answers.
//
//     TBudgetRecord r;
//     r.Items = {{deptID, 0, -125.5}};  r.Action = baUpdate;
//     r.UIUtil = this;  r.Request = &request;       // the save request
//     BudgetProcessForCG(r);                          // the data module adds its jobs
//     request.Execute();                              // saved and booked together
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/filter.h"
#include "platform/remote/request.h"

namespace platform {
class IQELFrameMgr;
}

namespace purchase_client {

enum TBudgetAction : uint8_t { baQuery = 0, baUpdate = 1 };

struct TBudgetItem {
    int32_t DeptID = 0;   // department row ID
    int32_t WPID = 0;     // goods row ID
    double Amount = 0;
};
using TBudgetDataArray = std::vector<TBudgetItem>;

struct TBudgetRecord {
    TBudgetDataArray Items;
    // For the budget query screen: bit 0 the department may be changed,
    // bit 4 (16) the goods. Every caller passes 0.
    int32_t Flags = 0;
    TBudgetAction Action = baQuery;
    platform::TQELFilterParticipant* UIUtil = nullptr;  // the sender
    platform::IQELRequest* Request = nullptr;           // where bookings go; nullptr for a query
};

// Carries a budget record to whoever answers it (the purchasing data module).
class TBudgetFilterAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TBudgetFilterAtom, 0x12020094);
    int32_t Flags = 0;
    TBudgetAction Action = baQuery;
    platform::TQELFilterParticipant* UIUtil = nullptr;
    TBudgetDataArray* Items = nullptr;  // the record's, shared
    platform::IQELRequest* Request = nullptr;
};

// Broadcasts the record in a budget atom from its UI utility (mode 0, or
// from no sender when it has none); answers true whatever happened.
bool BudgetProcessForCG(TBudgetRecord& record);

struct TStockBalanceRec {
    int32_t WPID = 0;                                  // goods row ID
    platform::IQELFrameMgr* FrameMgr = nullptr;        // nullptr: the platform's
    platform::TQELFilterParticipant* Owner = nullptr;  // owner frame
    int32_t StoreID = 0;                               // 0: no store
};

// Opens the goods stock balance dialog (0x1202002C) modally for the goods
// in the store; its modal result is not used.
void ShowStockYE(const TStockBalanceRec& record);

}  // namespace purchase_client
