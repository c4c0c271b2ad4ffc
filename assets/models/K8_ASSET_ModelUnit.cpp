/*
 * Queues steps, runs them all when the counter leaves 0 and undoes them when it returns there,
 * logging each one after it succeeds.
 */
#include "K8_ASSET_ModelUnit.h"

namespace assets_models {

TAssetModelUnit& TAssetModelUnit::Step(std::string text, std::function<void()> run, std::string undoText,
                                       std::function<void()> undo) {
    steps_.push_back(TStep{std::move(text), std::move(run), std::move(undoText), std::move(undo)});
    return *this;
}

void TAssetModelUnit::Initialize() {
    if (counter_++ != 0) return;
    for (const TStep& s : steps_) {
        s.Run();
        log_.push_back(s.Text);
    }
}

void TAssetModelUnit::Finalize() {
    // An unmatched call returns before the decrement, so the counter cannot fall below 0.
    if (counter_ == 0 || --counter_ != 0) return;
    for (const TStep& s : steps_)
        if (s.Undo) {
            s.Undo();
            log_.push_back(s.UndoText);
        }
}

}  // namespace assets_models
