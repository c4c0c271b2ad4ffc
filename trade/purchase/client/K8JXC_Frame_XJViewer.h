// The inquiry history ("询价历史", 0x12020028): a small modal dialog listing
// the inquiry lines recorded for one goods item, that is the suppliers that
// quoted a price for it. The screen that opens it answers IXJViewerIntf
// (the dialog looks for it on itself, then up the chain of hosts): which
// goods to show, whether a supplier may be picked, and what to do with the
// picked line. Only a supplier that takes part in the choice ("是否参选")
// may be picked.
#pragma once

#include <cstdint>

#include "platform/core/collection.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CacheItem;
}

namespace purchase_client {

inline constexpr uint32_t cls_XJViewer = 0x12020028;

class IXJViewerIntf {
public:
    virtual ~IXJViewerIntf() = default;
    // The goods whose inquiry lines are shown; 0 without a current line.
    virtual int32_t GetDisplayWpID() = 0;
    // False makes the dialog a plain viewer.
    virtual bool GetCanSelect() = 0;
    // The picked inquiry line (0x10F01), owned by the dialog: copy what is needed.
    virtual void FeedBackSelectedItem(platform::TK8CacheItem& item) = 0;
};

// Grid columns of the dialog.
enum : int { xjvNo = 0, xjvWP, xjvModel, xjvUnit, xjvGYS, xjvPrice, xjvJoin, xjvColCount };

class TFrmXJViewer : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmXJViewer, cls_XJViewer);
    TFrmXJViewer();
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TGroupBox GroupBox1{this, "GroupBox1", "询价历史记录"};
    platform::TK8GridView GvXJViewer{&GroupBox1, "GvXJViewer"};
    platform::TActionList ActionList{this, "ActionList"};
    platform::TAction ActOK{&ActionList, "ActOK", "确定(&O)"};
    platform::TButton BtnOK{this, "BtnOK"};
    platform::TButton BtnCancel{this, "BtnCancel", "取消(&O)"};

    void ActOKUpdate();
    void ActOKExecute();
    // Loads the inquiry lines of the goods from the purchasing service.
    void LoadXJData(int32_t goodsID);
    const platform::TQELCollection& Lines() const { return lines_; }
    bool LoadFlag() const { return loadFlag_; }
    IXJViewerIntf* Opener() const { return opener_; }

private:
    void DrawGridHead();
    void FillGridData();
    IXJViewerIntf* opener_ = nullptr;
    platform::TQELCollection lines_;
    bool loadFlag_ = false;
};

}  // namespace purchase_client
