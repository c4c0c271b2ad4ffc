// The sales client's data module: it registers no entries of its own and
// acts on the console's navigation notices: a bill notice (kind 1, number
// 544) opens a sales bill by reference (the notice's class identifier is
// the bill model, its parameter the bill flag and its entry's parameter the
// mode value the delivery reads); in mode 5 the sales service's entries
// "基础设置" / "凭证模板" (the voucher-template console, made once) and
// "核算" / "生成应收" (sales to receivables). Captions compare without
// regard to letter case.
#pragma once

#include <memory>

#include "K8JXC_XS_CreatePzOrgnize.h"
#include "platform/screens/datamodule.h"
#include "platform/screens/navatoms.h"

namespace sales_client {

// The notice number of a bill to open.
inline constexpr int32_t kXSNvgtBill = 544;

class TK8DataModuleXS : public platform::TK8ClientDataModule {
public:
    K8_CLASS(TK8DataModuleXS, 0x12320001);
    ~TK8DataModuleXS() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;

    TXSBaseSetupManager* Console() const { return console_.get(); }
    void DoFilterNvgtNotifyFA(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom);
    void FilterNvgtReg(platform::TQELFilterEvent& e, platform::TQELUINvgtRegFilterAtom& atom) { (void)e, (void)atom; }

private:
    std::unique_ptr<TXSBaseSetupManager> console_;
};

}  // namespace sales_client
