// The payables module's entry in the client: its console entries (user
// bills included), the dispatch of the console's navigation notices to
// console managers, frames and bill views, start of use and month end
// through the platform's managers, and the notice of deleted payables bills
// to the service.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Util_Payable_Organize.h"
#include "platform/billdesign/billview.h"
#include "platform/jobs/bizatoms.h"
#include "platform/screens/consoleatoms.h"
#include "platform/screens/datamodule.h"
#include "platform/screens/navatoms.h"

namespace payables_client {

// Entry kinds of the bill entries (the frame-class field): system bill,
// user-defined bill, frame.
enum : int32_t { pbeSystemBill = 0, pbeUserBill = 1, pbeFrame = 3 };

// The supplier-level payment-plan frame.
inline constexpr platform::ClassID cls_PybPaymentPlanFrame = 0x11c20020;

// Refuses an operation in a historical year: the hint, then the silent abort.
void CheckCurrYear(const std::string& caption);

class TPayableDataModule : public platform::TK8DMTemplate {
public:
    K8_CLASS(TPayableDataModule, 0x11c20014);
    TPayableDataModule();
    ~TPayableDataModule() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    // The module's console entries, in registration order (the user bills
    // asked for from the bill store).
    std::vector<platform::TQELUINvgtInfoRec> NavigationEntries();

    void FilterAffairFromMainConsole(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom);
    void FilterAffairCollectionFromMainConsole(platform::TQELFilterEvent& e, platform::TQELUINvgtRegFilterAtom& atom);
    void FilterPayableBillEditAtom(platform::TQELFilterEvent& e, platform::TYFPayableBillEditAtom& atom);

    // The managers, made on first use.
    TBillProcessManager* BillProcessManager() const { return billProcess_.get(); }
    TBaseSetupManager* BaseSetupManager() const { return baseSetup_.get(); }
    TPybActivateSystemManager* ActivateManager() const { return activate_.get(); }
    TPybEOMManager* EOMManager() const { return eom_.get(); }

private:
    void Dispatch(const platform::TQELUINvgtNotifyFilterAtom& atom);
    void OpenBillView(uint32_t model, bool asBillType, bool asModel);

    std::unique_ptr<TBillProcessManager> billProcess_;
    std::unique_ptr<TBaseSetupManager> baseSetup_;
    std::unique_ptr<TPybActivateSystemManager> activate_;
    std::unique_ptr<TPybEOMManager> eom_;
    std::vector<std::unique_ptr<platform::TBillReferenceFilterAtom>> openedBills_;  // the bill windows' references
};

}  // namespace payables_client
