// The project-funds module's control options (the business shell's option
// item): due-contract warning and its days ahead, the annual-budget kind,
// payment applications, only contracts with unpaid money, industry
// required, and two switches only the module service reads. Kept in the
// option store under information type 0x4106, key "XMZJCtrlItem", for all
// users.
//
//     platform::TXmZjCtrlItem options(ctx);
//     options.Load();                                  // defaults when none is stored
//     if (options.Data.BudgetKind == 1) ...
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/persist.h"

namespace platform {

class TK8UIContext;

struct TXmZjCtrlData {
    bool DueWarning = false;       // warn of contracts falling due
    int32_t DueDays = 30;          // that many days ahead
    uint8_t BudgetKind = 1;        // annual budget: 1 by use, 0 by money source, other: none
    bool PayApply = true;          // payments are made against payment applications
    bool OnlyUnpaid = false;       // only contracts with money left to pay are offered
    bool IndustryRequired = false; // a project needs its industry
    bool CtrlOption1 = false;      // passed to the module service
    bool CtrlOption2 = false;      // passed to the module service
};
K8_RECORD(TXmZjCtrlData, DueWarning, DueDays, BudgetKind, PayApply, OnlyUnpaid, IndustryRequired, CtrlOption1,
          CtrlOption2);

class TXmZjCtrlItem : public TQELRecordObj<TQELParameterObj, TXmZjCtrlData> {
public:
    K8_CLASS(TXmZjCtrlItem, 0x11730020);
    static constexpr int32_t InfoType = 0x4106;
    static constexpr char Key[] = "XMZJCtrlItem";

    TXmZjCtrlItem() = default;
    explicit TXmZjCtrlItem(TK8UIContext& context) : context_(&context) {}

    // Reads the stored options; the defaults when none are stored. A stored
    // value that cannot be read leaves the defaults and answers false.
    bool Load();
    // Stores the options.
    void Save();

private:
    TK8UIContext* context_ = nullptr;
    TK8UIContext& Context() const;
};

}  // namespace platform
