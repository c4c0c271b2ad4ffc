// The cash-flow client's data module: registers the module's screens in the
// console's menu and opens the one a person picks.
#pragma once

#include "platform/screens/datamodule.h"
#include "platform/screens/navatoms.h"

namespace cashflow_client {

class TK8ReportFilterAtom;

class TXJLLDataModule : public platform::TK8ClientDataModule {
public:
    K8_CLASS(TXJLLDataModule, 0x11e20100);
    ~TXJLLDataModule() override;

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void FilterNvgtNotify(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom);
    // The automatic run's statement request opens the statement view.
    void DoFilterAutoReport(platform::TQELFilterEvent& e, TK8ReportFilterAtom& atom);
};

}  // namespace cashflow_client
