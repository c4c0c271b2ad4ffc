/*
 * Lists the query frames found in the navigation and opens the one selected. CustomizeFrame keeps
 * the entries whose frame class proves to be a query, and the open action navigates to the entry
 * at the selected index.
 */
#include "platform/analysis/qalysmng.h"

#include "platform/analysis/fixqalys.h"
#include "platform/core/errors.h"
#include "platform/screens/msgbox.h"

namespace platform {

K8_REGISTER_FRAMES(TK8QAlysMngFrame);

bool IsQueryFrameClass(ClassID classID) {
    if (classID == 0 || classID == TK8QAlysMngFrame::K8ClassID || !FrameRegistry().Contains(classID)) return false;
    try {
        // The kind of a class shows only on an instance, so one is made for the test. A null frame
        // casts to null and gives false.
        const auto frame = FrameRegistry().TryCreate(classID);
        return dynamic_cast<const TK8AbsFixQAlysBaseFrame*>(frame.get()) != nullptr;
    } catch (const std::exception&) {
        return false;  // a class that cannot be made here is no query to offer
    }
}

TK8QAlysMngFrame::TK8QAlysMngFrame() {
    SetCaption("查询管理");
    OpenAction.OnExecute = [this](TComponent&) {
        const int index = lbQueries.ItemIndex();
        if (index < 0 || index >= int(queries_.size())) {
            K8MsgHint("请选择要打开的查询。");
            return;
        }
        if (!NavigateTo(queries_[size_t(index)])) K8MsgWarnEx("没有模块打开查询“" + queries_[size_t(index)].Info.Caption + "”。");
    };
    ExitAction.OnExecute = [this](TComponent&) { CloseParentForm(); };
}

void TK8QAlysMngFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    queries_.clear();
    lbQueries.Clear();
    for (const auto& entry : CollectNavigation()) {
        if (!IsQueryFrameClass(static_cast<ClassID>(entry.Info.FrameClassID))) continue;
        // The entries and the list box lines are added together, because the open action uses the
        // list index as the index into queries_.
        queries_.push_back(entry);
        lbQueries.AddItem(entry.Info.Group + "/" + entry.Info.Caption);
    }
    if (!queries_.empty()) lbQueries.SetItemIndex(0);
    lbCount.SetCaption("共" + std::to_string(queries_.size()) + "个查询");
}

}  // namespace platform
