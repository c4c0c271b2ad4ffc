// Customer merge (manager 0x1804): the console shows the merge frame, which
// names a source and a target customer. The merge itself is not done here.
#pragma once

#include "platform/ledgerops/console.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace receivables_client {

inline constexpr platform::ClassID cls_FrmClientConsolidate = 0x118200c9;

// Fills the client area with its controls. The note set in the constructor warns that all data of
// the source moves to the target, that this can't be undone, and that a backup comes first.
class TFrmClientConsolidate : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmClientConsolidate, cls_FrmClientConsolidate);
    TFrmClientConsolidate();

    platform::TLabel lbNote{this, "lbNote"};
    platform::TLabel lbSource{this, "lbSource", "源客户(&S):"};
    platform::TButtonEdit beSource{this, "beSource"};
    platform::TLabel lbTarget{this, "lbTarget", "目标客户(&T):"};
    platform::TButtonEdit beTarget{this, "beTarget"};
    platform::TButton btnMerge{this, "btnMerge", "合并(&M)"};
    platform::TMemo mmInfo{this, "mmInfo"};
};

class TConsolidateClientManager : public platform::TOperationManager {
public:
    K8_CLASS(TConsolidateClientManager, 0x11820404);
    // The key under which the manager is registered in the operation dictionary; it is separate
    // from the class ID above.
    static int32_t DefineManagerID() { return 0x1804; }
    ~TConsolidateClientManager() override;
    void BeginThing(int index, const platform::TThingRecord* thing) override;
    void EndThing() override;
    void CreateActionData(platform::TCommandDataList& list) override;
    void DefineCommands(std::map<int32_t, TCommandHandler>& handlers) override;
    platform::TQELClientBaseFrame* Frame() const { return frame_; }

private:
    void DropFrame();
    // The frame now shown, or null before the first start. A pointer taken through Frame() is good
    // only until the next BeginThing or EndThing.
    platform::TQELClientBaseFrame* frame_ = nullptr;
};

}  // namespace receivables_client
