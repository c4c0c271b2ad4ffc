// The receivables module's entry in the client: its console entries, the
// dispatch of the console's navigation notices to console managers, frames
// and bill views, the credit pre-warning once after login and the notice of
// deleted receivables bills to the service.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Util_Receivables_Organize.h"
#include "K8_Util_Receivables_Query.h"
#include "platform/billdesign/billview.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/screens/consoleatoms.h"
#include "platform/screens/datamodule.h"
#include "platform/screens/navatoms.h"

namespace receivables_client {

// Frames the entries open.
inline constexpr platform::ClassID cls_RcvReconcileFrame = 0x1182019b;
inline constexpr platform::ClassID cls_RcvActivateFrame = 0x118200fd;
inline constexpr platform::ClassID cls_RcvEOMFrame = 0x118200fb;
inline constexpr platform::ClassID cls_RcvAuditFrame = 0x11820065;
inline constexpr platform::ClassID cls_RcvCreatePzFrame = 0x1182019e;
inline constexpr platform::ClassID cls_RcvDetailLedgerFrame = 0x11820193;
inline constexpr platform::ClassID cls_RcvCreditRightFrame = 0x11820191;
inline constexpr platform::ClassID cls_RcvCustomerBalanceFrame = 0x11820192;
inline constexpr platform::ClassID cls_RcvNoteQueryFrame = 0x1182019c;
inline constexpr platform::ClassID cls_RcvBadDebtPrepareFrame = 0x11820097;
inline constexpr platform::ClassID cls_RcvBadDebtOccurFrame = 0x11820098;
inline constexpr platform::ClassID cls_RcvBadDebtRetractFrame = 0x11820099;

// Entry kinds (SubGroup of an entry) and the dispatch flag (Flags).
enum : uint8_t { rekAffair = 0, rekFrame = 1, rekBill = 2 };

// The module's console entries, in registration order.
std::vector<platform::TQELUINvgtInfoRec> RcvNavigationEntries();

// Refuses an operation in a historical year: the hint, then the silent abort.
void CheckCurrYear(const std::string& caption);

class TRCVBaseSetupDataModule : public platform::TK8DMTemplate {
public:
    K8_CLASS(TRCVBaseSetupDataModule, 0x11820037);
    TRCVBaseSetupDataModule();
    ~TRCVBaseSetupDataModule() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    void FilterAffairFromMainConsole(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom);
    void FilterAffairCollectionFromMainConsole(platform::TQELFilterEvent& e, platform::TQELUINvgtRegFilterAtom& atom);
    void FilterCRWarningFilterAtom(platform::TQELFilterEvent& e, platform::TK8SvcChangedNotifyFA& atom);
    void FilterReceivalbesBillEditAtom(platform::TQELFilterEvent& e,
                                       platform::receivables_jobs::TYSReceivablesBillEditAtom& atom);

    // The managers, made on first use.
    TBillProcessManager* BillProcessManager() const { return billProcess_.get(); }
    TBaseSetupManager* BaseSetupManager() const { return baseSetup_.get(); }
    TClientManager* ClientManager() const { return client_.get(); }
    int PreWarningCount() const { return preWarnings_; }

private:
    // Acts on an entry this module dispatches itself.
    void DispatchAffair(const platform::TQELUINvgtNotifyFilterAtom& atom);
    // Opens an entry the console opens as registered: its frame, or the
    // bill view of its model.
    void OpenRegisteredEntry(const platform::TQELUINvgtNotifyFilterAtom& atom);
    void OpenEntryFrame(const platform::TQELUINvgtNotifyFilterAtom& atom, platform::TQELBase* filter = nullptr);
    void OpenBillView(uint32_t modelClassID, bool asBillType);
    bool RefusedBeforeStartOfUse();

    std::unique_ptr<TBillProcessManager> billProcess_;
    std::unique_ptr<TBaseSetupManager> baseSetup_;
    std::unique_ptr<TClientManager> client_;
    int preWarnings_ = 0;
    std::vector<std::unique_ptr<platform::TBillReferenceFilterAtom>> openedBills_;  // the bill windows' references
    std::unique_ptr<TCRQueryFilter> warningFilter_;  // the credit-rights frame's input
};

}  // namespace receivables_client
