// The purchasing client's data module: its two navigation entries
// ("凭证模板", and "厨房模板" unless the option store holds "BASE"), bills
// opened from navigation, and the atoms the purchasing screens and bill
// models broadcast instead of calling the service themselves: a new bill
// number, budget queries and bookings, the current user's employee and
// department rows, and loading or saving the purchasing configuration.
//
//     TBudgetRecord r;  r.Items = {{dept, goods, money}};  r.Action = baUpdate;
//     r.UIUtil = this;  r.Request = &request;
//     BudgetProcessForCG(r);    // the data module adds the bookings to request
#pragma once

#include <cstdint>
#include <memory>

#include "K8JXC_Util_BudgetFA.h"
#include "K8JXC_Util_CGUICommon.h"
#include "platform/jobs/trade_common_jobs.h"
#include "platform/screens/datamodule.h"
#include "platform/screens/navatoms.h"

namespace purchase_client {

// Class IDs of the screens the data module opens.
inline constexpr uint32_t cls_CFTemplateFrame = 0x12020018;  // kitchen requisition template
inline constexpr uint32_t cls_BudgetQueryFrame = 0x1202002b; // budget query

class TK8DataModuleCG : public platform::TK8ClientDataModule {
public:
    K8_CLASS(TK8DataModuleCG, 0x12020021);
    TK8DataModuleCG();
    ~TK8DataModuleCG() override;
    int GetFilterLevel() const override { return 3; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;

    // The voucher-template console; nullptr until the first "凭证模板" notice.
    TBaseSetupManager* Console() const { return console_.get(); }

    void DoFilterNvgtNotifyFA(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom);
    void DoGetCGBillCodeFA(platform::TQELFilterEvent& e, TCGGetNewBillCodeFilterAtom& atom);
    void FilterNvgtReg(platform::TQELFilterEvent& e, platform::TQELUINvgtRegFilterAtom& atom);
    void DoFilterBudget(platform::TQELFilterEvent& e, TBudgetFilterAtom& atom);
    void FilterGetUserDepartInfoFilterAtom(platform::TQELFilterEvent& e, TCGGetCurrUserDepartFilterAtom& atom);
    void DoFilterJXCConfig(platform::TQELFilterEvent& e, platform::trade_common_jobs::TJXCConfigDataFilter& atom);

private:
    std::unique_ptr<TBaseSetupManager> console_;
};

}  // namespace purchase_client
