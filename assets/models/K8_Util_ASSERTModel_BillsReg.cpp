// Registration of the unit's models: the six first models by number and
// then by class, the further models pair by pair, the disposal
// application's script wrapper right after that model; unregistration in
// the same order.

#include "K8_ASSET_ModelUnit.h"
#include "K8_Util_ASSERTModel_Bills.h"
#include "platform/scriptpack/objectwrapper.h"

namespace assets_models {

// Gives out the one list of this unit's model registrations, built on the first call and shared by
// reference afterwards. A load-time object further down makes that first call during static
// initialization, runs Initialize on the list, and runs Finalize on the same list at unload.
TAssetModelUnit& AssetBillsUnit() {
    static TAssetModelUnit unit = [] {
        TAssetModelUnit u("K8_Util_ASSERTModel_Bills");
        // Chain order is significant: a new model goes where its registration should fall. The
        // Step entry carries two labelled callables, one registering the wrapper and one removing
        // it, so both must name the same wrapper class. Its lambdas capture nothing and so do not
        // depend on the local u.
        u.Model<TASSERTBsnsModel_Card>()
            .Model<TASSERTBsnsModel_CHG>()
            .Model<TASSERTBsnsModel_DPRCT>()
            .Model<TASSERTBsnsModel_SPLIT>()
            .Model<TASSERTBsnsModel_DEC>()
            .Model<TASSERTBsnsModel_LOAD>()
            .Module<TASSERTBsnsModel_Card>()
            .Module<TASSERTBsnsModel_CHG>()
            .Module<TASSERTBsnsModel_DPRCT>()
            .Module<TASSERTBsnsModel_SPLIT>()
            .Module<TASSERTBsnsModel_DEC>()
            .Module<TASSERTBsnsModel_LOAD>()
            .Pair<TASSERTBsnsModel_CHGDvc>()
            .Pair<TASSERTBsnsModel_ZGCHG>()
            .Pair<TASSERTBsnsModel_Audit>()
            .Pair<TASSERTBsnsModel_DelValue>()
            .Pair<TASSERTBsnsModel_Assign>()
            .Pair<TASSERTBsnsModel_Scrap>()
            .Pair<TASSERTBsnsModel_Attom>()
            .Pair<TASSERTBsnsModel_Check>()
            .Pair<TASSERTBsnsModel_CheckIn>()
            .Pair<TASSERTBsnsModel_CheckOut>()
            .Pair<TASSERTBsnsModel_WX>()
            .Pair<TASSERTBsnsModel_FZJCZ>()
            .Pair<TASSERTBsnsModel_FZJJC>()
            .Pair<TASSERTBsnsModel_FZJTZ>()
            .Pair<TASSERTBsnsModel_MultiCHG>()
            .Pair<TASSERTBsnsModel_CZSB>()
            .Step(
                "RegisterObjectWrapper(TK8ASSERT_CZSBObjWrapper)",
                [] { platform::scriptpack::ObjectWrappers().RegisterObjectWrapper<TK8ASSERT_CZSBObjWrapper>(); },
                "UnRegisterObjectWrapper(TK8ASSERT_CZSBObjWrapper)",
                [] { platform::scriptpack::ObjectWrappers().UnRegisterObjectWrapper<TK8ASSERT_CZSBObjWrapper>(); })
            .Pair<TASSERTBsnsModel_ContractForLend>()
            .Pair<TASSERTBsnsModel_FZJSB>()
            .Pair<TASSERTBsnsModel_FZJExecute>()
            .Pair<TASSERTBsnsModel_CZExecute>()
            .Pair<TASSERTBsnsModel_FZJIncome>()
            .Pair<TASSERTBsnsModel_DisposeIncome>()
            .Pair<TASSERTBsnsModel_Base>()
            .Pair<TASSERTOtherCardModel>();
        return u;
    }();
    return unit;
}

namespace {

// The unit's initialization and finalization at load and unload.
struct TBillsUnitLoad {
    // The call completes the static unit before this constructor ends. Statics are destroyed in
    // reverse order of completion, so the unit outlives this object.
    TBillsUnitLoad() { AssetBillsUnit().Initialize(); }
    // Relies on that order: the unit still exists here, and AssetBillsUnit returns it without
    // rebuilding the list.
    ~TBillsUnitLoad() { AssetBillsUnit().Finalize(); }
} const kBillsUnitLoad;

}  // namespace

}  // namespace assets_models
