// The inventory client's data module: the module's one navigation entry
// ("凭证模板", the voucher-template console), bills opened from navigation,
// the department-mode answer of the inventory bills, and the check the
// payables module makes before it closes a month: payables may close a
// month only after inventory has closed it.
//
//     platform::TYFEOMCheckFilter check;      // the payables month end
//     check.Year = 2008, check.Period = 12;
//     platform::DoFilterObject(check, 5, 0);  // Result 2 with the message when refused
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Util_KC_CreatePzOrganize.h"
#include "platform/ledgerops/console.h"
#include "platform/screens/datamodule.h"
#include "platform/screens/navatoms.h"
#include "K8_Util_JXCUI.h"

namespace stock_client {

// The payables month-end rule: whether payables may close period P of
// year Y while inventory stands at period p of year y; msg the refusal.
bool KCMonthOverAllows(int32_t y, int32_t p, int32_t Y, int32_t P, std::string& msg);

class TK8DataModuleKC : public platform::TK8ClientDataModule {
public:
    K8_CLASS(TK8DataModuleKC, 0x12120040);
    TK8DataModuleKC();
    ~TK8DataModuleKC() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;

    bool ZYWZ() const { return zywz_; }
    TKCBaseSetupManager* Console() const { return console_.get(); }

    void DoFilterNvgtNotifyFA(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom);
    void FilterAffairCollectionFromMainConsole(platform::TQELFilterEvent& e, platform::TQELUINvgtRegFilterAtom& atom);
    void FilterCheckKCHasMonthOver(platform::TQELFilterEvent& e, platform::TYFEOMCheckFilter& atom);
    void FilterZYWZAtom(platform::TQELFilterEvent& e, trade_common_client::TJXCKCZYWZAtom& atom);

private:
    std::unique_ptr<TKCBaseSetupManager> console_;
    bool zywz_ = false;
};

}  // namespace stock_client
