// The goods quantity list dialog (0x12120065): the user pastes a list of
// goods codes, quantities and amounts from the clipboard; the loader the
// caller hands over reads it, the goods lines are listed and the rejected
// lines reported below. OK is open only while at least one line was taken.
#pragma once

#include <string>

#include "K8_BillModel_JXC_KC.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace stock_client {

class TK8KCWPQtyFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8KCWPQtyFrame, 0x12120065);
    TK8KCWPQtyFrame();
    void CreateNotify(platform::TQELBase* object, int code) override;

    platform::TListView lstvwWPs{this, "lstvwWPs"};
    platform::TSplitter Splitter{this, "Splitter"};
    platform::TMemo mmMsg{this, "mmMsg"};
    platform::TPanel BottomPanel{this, "BottomPanel"};
    platform::TCheckBox ckbxMustInWPDL{&BottomPanel, "ckbxMustInWPDL"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction actnPaste{&Actions, "actnPaste", "拷贝自剪切板(&P)"};
    platform::TAction actnOK{&Actions, "actnOK", "确定(&O)"};
    platform::TButton btnPaste{&BottomPanel, "btnPaste"};
    platform::TButton btnOK{&BottomPanel, "btnOK"};
    platform::TButton btnCancel{&BottomPanel, "btnCancel", "取消(&C)"};

    TK8JXCWPBILoader* Loader() const { return loader_; }
    void actnPasteExecute();
    // The texts of one list row: code, name, model, unit, quantity,
    // unit price (empty without a quantity) and money.
    std::vector<std::string> lstvwWPsData(int index) const;

private:
    void UpdateActions();
    TK8JXCWPBILoader* loader_ = nullptr;
};

}  // namespace stock_client
