// Screens the shell's scenario scripts walk to show the platform's own
// screen pieces at work: a wizard, a frame driven by messages it posts to
// itself, an options page, a lazily filled goods tree and lookup edits
// bound to reference items. Built as a package
// of its own outside the package folder; a scenario loads it with
// "--packages" (first line "# k8shell-args: --packages @K8_TEST_PACKAGES@").
#include <memory>
#include <string>

#include "platform/billdesign/billdata.h"
#include "platform/core/errors.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/reflabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/basedatatree.h"
#include "platform/screens/frames.h"
#include "platform/screens/guideframe.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/sysoptions.h"

namespace k8shell_testframes {

using namespace platform;

// A three-page wizard: the middle page must be agreed to before Next.
class TShellGuideDemo : public TGuideBaseFrame {
public:
    K8_CLASS(TShellGuideDemo, 0x7F200001);
    TTabSheet K8TabSheet1{&K8PageControl_Guide, "K8TabSheet1", "确认"};
    TCheckBox cbAgree{&K8TabSheet1, "cbAgree", "同意"};

    TShellGuideDemo() {
        SetCaption("演示向导");
        K8Memo_OptExplain.SetText("演示向导将执行以下几步处理:\r\n1. 确认\r\n2. 完成");
    }

protected:
    void DoBeforeNextPage(TPageControl& pc, bool& allowed) override {
        if (pc.ActivePage() == &K8TabSheet1 && !cbAgree.Checked()) {
            K8MsgHint("请先勾选“同意”。");
            allowed = false;
        }
    }
    void DoAfterNextPage(TPageControl&) override {
        if (!IsFinishPage()) return;
        SetFinishStatus("演示向导检查完毕\r\n请点击【完成】按钮");
        SetHintText("单击完成结束向导");
    }
    void DoFinish(TPageControl&, bool&) override { K8MsgHint("演示向导已完成。"); }
};

// Counts to three by posting itself one step message after the other,
// starting while it opens.
class TShellMessageDemo : public TK8ClientBaseFrame {
public:
    K8_CLASS(TShellMessageDemo, 0x7F200002);
    static constexpr uint32_t kMsgStep = 0x800A;
    TLabel lbSteps{this, "lbSteps", "尚未处理消息"};
    int steps = 0;

    TShellMessageDemo() {
        SetCaption("消息演示");
        SetFrameMessageHandler(kMsgStep, [this](TFrameMessage&) {
            ++steps;
            lbSteps.SetCaption("已处理第 " + std::to_string(steps) + " 步");
            if (steps < 3) PostFrameMessage(kMsgStep, 0, 0);
        });
    }
    void CustomizeFrame() override {
        TK8ClientBaseFrame::CustomizeFrame();
        PostFrameMessage(kMsgStep, 0, 0);
    }
};

// An options page with one switch, kept in the option store (type 9901, key "DEMO").
class TShellOptionDemo : public TK8ClientBaseFrame {
public:
    K8_CLASS(TShellOptionDemo, 0x7F200003);
    static constexpr int32_t kInfoType = 9901;
    TCheckBox cbDemoOption{this, "cbDemoOption", "启用演示选项"};
    bool changed = false;

    void InitFrame() override {
        SetCaption("演示选项");
        auto& store = GetK8Context().GetAppOptInfoProvider();
        if (auto item = store.FindItem(kInfoType, "DEMO")) cbDemoOption.SetChecked(item->Text == "1");
        cbDemoOption.OnClick = [this](TComponent&) {
            changed = true;
            BroadcastSysOptChangeState(TSysOptChangeStateAtom::ssChanged);
        };
    }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TK8ClientBaseFrame::DefineObjFilter(d);
        d.Define(this, &TShellOptionDemo::HandleAtom);
    }
    void HandleAtom(TQELFilterEvent& e, TSysOptFilterAtom& atom) {
        if (e.Mode == 4) {
            atom.UnChanged = !changed;
            atom.PageName = "演示";
            e.Result = changed;
        } else if (e.Mode == 5 && atom.Command == TSysOptFilterAtom::cmdSave) {
            auto& store = GetK8Context().GetAppOptInfoProvider();
            auto item = store.GetOrCreateItem(kInfoType, "DEMO");
            item.Caption = "演示选项";
            item.Text = cbDemoOption.Checked() ? "1" : "0";
            store.SaveItem(item);
            changed = false;
            BroadcastSysOptChangeState(TSysOptChangeStateAtom::ssSaved);
        }
        e.Handled = true;
    }
};

// The goods tree filled as its nodes are opened.
class TShellTreeDemo : public TK8ClientBaseFrame {
public:
    K8_CLASS(TShellTreeDemo, 0x7F200004);
    TTreeView K8TVWP{this, "K8TVWP"};

    void CustomizeFrame() override {
        TK8ClientBaseFrame::CustomizeFrame();
        SetCaption("物品树演示");
        TTreeNode& root = K8TVWP.AddChild(nullptr, "物品");
        filler_ = std::make_unique<TBaseDataTreeViewProcessUtil>(K8TVWP, &root,
                                                                 GetK8Context().GetBaseDataProvider(tbl_Goods));
        // A double click opens the selected node.
        K8TVWP.OnDblClick = [this](TComponent&) {
            if (TTreeNode* node = K8TVWP.Selected()) node->Expand();
        };
    }
    void FinalFrame() override {
        filler_.reset();
        TK8ClientBaseFrame::FinalFrame();
    }

private:
    std::unique_ptr<TBaseDataTreeViewProcessUtil> filler_;
};

// Two goods lookups on one reference label: a goods category (categories
// may be chosen) and a goods (details only), each edit showing the code and
// the name as its caption.
class TShellRefLookupDemo : public TK8ClientBaseFrame {
public:
    K8_CLASS(TShellRefLookupDemo, 0x7F200005);
    TButtonEdit WPBEdt{this, "WPBEdt"};
    TButtonEdit GoodsBEdt{this, "GoodsBEdt"};

    void CustomizeFrame() override {
        TK8ClientBaseFrame::CustomizeFrame();
        SetCaption("物品选择演示");
        label_ = std::make_unique<TK8RefTableLabel>(tbl_Goods);
        categorySets_ = std::make_unique<TK8CtrlColumnSets>(nullptr, 0, label_->Label());
        categorySets_->Bind(nullptr, &label_->AddOrGetRefItem(1));
        categorySets_->BindColumnSet(WPBEdt, ricCode, 255, cloRefLookup | cloCategories, ricName);
        goodsSets_ = std::make_unique<TK8CtrlColumnSets>(nullptr, 0, label_->Label());
        goodsSets_->Bind(nullptr, &label_->AddOrGetRefItem(2));
        goodsSets_->BindColumnSet(GoodsBEdt, ricCode, 255, cloRefLookup, ricName);
    }
    void FinalFrame() override {
        goodsSets_.reset();
        categorySets_.reset();
        label_.reset();
        TK8ClientBaseFrame::FinalFrame();
    }

private:
    std::unique_ptr<TK8RefTableLabel> label_;
    std::unique_ptr<TK8CtrlColumnSets> categorySets_, goodsSets_;
};

K8_REGISTER_FRAMES(TShellGuideDemo, TShellMessageDemo, TShellOptionDemo, TShellTreeDemo, TShellRefLookupDemo);

}  // namespace k8shell_testframes
