// The treasury client's data module: the module's entry point from the main
// console (it opens the requested screen by class identifier) and the party
// that answers the shared questions of the treasury screens and bill models:
// the current budget batch, the login unit, its direct subordinate units,
// and the opening of the select-rows, sort and scope-division dialogs.
#pragma once

#include <memory>

#include "K8_Util_BMYS_Filter.h"
#include "K8_Util_FieldSort_Filter.h"
#include "K8_Util_JZZFFilter.h"
#include "K8_Util_SelectRowBase_Filter.h"
#include "platform/data/basedataatoms.h"
#include "platform/screens/datamodule.h"
#include "platform/screens/navatoms.h"

namespace treasury_client {

// Class identifiers of the frames the data module opens.
inline constexpr platform::ClassID SelectRowFrameID = 0x13220060;
inline constexpr platform::ClassID FieldSortFrameID = 0x13220065;
inline constexpr platform::ClassID FWHFFrameID = 0x1322002a;

class TJZZFDataModule : public platform::TK8ClientDataModule {
public:
    K8_CLASS(TJZZFDataModule, 0x13220008);
    ~TJZZFDataModule() override;

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    // The current-batch query of the SQL type (1 Oracle, 2 SQL Server).
    static std::string BatchSql(int sqlType);
    // The adjustment count the batch row gives: tzCount (0 when not above 0)
    // when the fund year is the budget year and the confirmed batch is "二下",
    // or when the budget year is the fund year + 1; otherwise 0.
    static int32_t AdjustmentCount(int32_t ysnd, int32_t zjnd, const std::string& batchName, bool confirmed,
                                   int32_t tzCount);

    void FilterAffairFromMainConsole(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom);
    void FilterYSPCInfoFilter(platform::TQELFilterEvent& e, platform::TYSPCInfoFilter& atom);
    void FilterOrgInfoFilter(platform::TQELFilterEvent& e, treasury_jobs::TOrgInfoFilter& atom);
    void FilterChildOrgInfoFilter(platform::TQELFilterEvent& e, treasury_jobs::TChildOrgInfoFilter& atom);
    void FilterSelectRowBaseFilter(platform::TQELFilterEvent& e, treasury_jobs::TSelectRowBaseFilter& atom);
    void FilterFieldSortBaseFilter(platform::TQELFilterEvent& e, TFieldSortBaseFilter& atom);
    void FilterFWHFCondiFilter(platform::TQELFilterEvent& e, TFWHFCondiFilter& atom);

private:
    // Filled on the first request, kept for the life of the data module.
    std::unique_ptr<treasury_jobs::TOrgInfoFilter> orgInfo_;
    std::unique_ptr<treasury_jobs::TChildOrgInfoFilter> childOrgInfo_;
    int32_t childOrgOf_ = 0;  // the login unit childOrgInfo_ was read for
};

}  // namespace treasury_client
