// The registration of a unit of bill models: the steps the unit's
// initialization runs once per load of the package (a counter guards it,
// later entries do nothing) and the steps its finalization undoes, in the
// order of registration, when the last finalization leaves it.
//
//     TAssetModelUnit& unit = ...;
//     unit.Model<TASSERTBsnsModel_Card>();        // ModelRegSelf(class, true)
//     unit.Module<TASSERTBsnsModel_Card>();       // ModuleRegSelf(class), not undone
//     unit.Pair<TASSERTBsnsModel_CHGDvc>();        // both, one after the other
//     unit.Initialize();
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/billdesign/bizmodel.h"

namespace assets_models {

class TAssetModelUnit {
public:
    explicit TAssetModelUnit(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    // ModelRegSelf(class, true); undone by ModelRegSelf(class, false).
    template <class T>
    TAssetModelUnit& Model() {
        return Step(std::string("ModelRegSelf(") + T::K8ClassName + ", true)",
                    [] { platform::ModelRegSelf<T>(true); },
                    std::string("ModelRegSelf(") + T::K8ClassName + ", false)",
                    [] { platform::ModelRegSelf<T>(false); });
    }
    // ModuleRegSelf(class); not undone.
    template <class T>
    TAssetModelUnit& Module() {
        return Step(std::string("ModuleRegSelf(") + T::K8ClassName + ")", [] { platform::ModelModuleRegSelf<T>(); });
    }
    template <class T>
    TAssetModelUnit& Pair() {
        return Model<T>().template Module<T>();
    }
    // A step of its own (undo may be empty).
    TAssetModelUnit& Step(std::string text, std::function<void()> run, std::string undoText = {},
                          std::function<void()> undo = {});

    // The unit's initialization: the steps the first time, nothing after.
    void Initialize();
    // The unit's finalization: the undo steps, in registration order, when
    // the counter returns to its initial value.
    void Finalize();
    int Counter() const { return counter_; }
    // What the unit did, one line per step, in order.
    const std::vector<std::string>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }

private:
    struct TStep {
        std::string Text;
        std::function<void()> Run;
        std::string UndoText;
        std::function<void()> Undo;
    };
    std::string name_;
    std::vector<TStep> steps_;
    std::vector<std::string> log_;
    int counter_ = 0;
};

// The unit of the card and bill models (K8_Util_ASSERTModel_Bills).
TAssetModelUnit& AssetBillsUnit();

}  // namespace assets_models
