// The condition screen ("过滤条件设置") of the store transfer processors:
// dates and bill numbers, out store, in store and their keepers.
#pragma once

#include "K8JXC_Frame_KCBillProcessFilter.h"
#include "K8_BillModel_JXC_KJDBD.h"

namespace stock_client {

// Gives the shared filter frame its two specifics, the head table and the lookups tied to that
// table's columns. The remaining behaviour is inherited for the transfer processor type.
class TKJDBDProcessFilterCondiFrame : public TKCBillProcessFilterFrame<TK8JXCKJDBDBillProcessor> {
public:
    K8_CLASS(TKJDBDProcessFilterCondiFrame, 0x12120054);

    platform::TLabel StoreOutLabel{this, "StoreOutLabel", "调出仓库："};
    platform::TButtonEdit StoreOutEdit{this, "StoreOutEdit"};
    platform::TLabel StoreInLabel{this, "StoreInLabel", "调入仓库："};
    platform::TButtonEdit StoreInEdit{this, "StoreInEdit"};
    platform::TLabel OutManLabel{this, "OutManLabel", "调出库管："};
    platform::TButtonEdit OutManEdit{this, "OutManEdit"};
    platform::TLabel InManLabel{this, "InManLabel", "调入库管："};
    platform::TButtonEdit InManEdit{this, "InManEdit"};

protected:
    uint32_t HeadTableID() const override { return platform::stock_jobs::tbl_JXC_KJDBDH; }
    // Pairs each edit with the head column it stands for, so a further lookup needs an entry here
    // besides its label and edit. The pointers refer to members and are valid only as long as the
    // frame lives.
    std::vector<std::pair<platform::TButtonEdit*, int16_t>> RefEdits() override {
        using namespace platform::stock_jobs;
        return {{&StoreOutEdit, kjdbdhOutStore}, {&StoreInEdit, kjdbdhInStore},
                {&OutManEdit, kjdbdhOutKeeper}, {&InManEdit, kjdbdhInKeeper}};
    }
};

}  // namespace stock_client
