// The bill selection dialog: rows of other bills offered by the screen or
// model that opened it. The dialog knows nothing of the rows: it finds its
// opener (itself, then each host up the chain, the first that answers
// IBillSelection) and asks it for the table, the columns, the rows, the
// cell texts and what to do with the choice.
#pragma once

#include <memory>
#include <string>

#include "K8JXC_Util_UIComm.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/collection.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace trade_common_client {

class TFrmGLBillSelection : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmGLBillSelection, 0x11f20020);
    TFrmGLBillSelection();
    ~TFrmGLBillSelection() override;

    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TLabel Label1{this, "Label1", "请钩选您需要的单据"};
    platform::TPanel FilterPanel{this, "FilterPanel"};
    platform::TLabel LblFilterType{&FilterPanel, "LblFilterType", "过滤方式:"};
    platform::TComboBox CbbFilterType{&FilterPanel, "CbbFilterType"};
    platform::TLabel LblFilterCols{&FilterPanel, "LblFilterCols", "过滤目标:"};
    platform::TComboBox CbbFilterCols{&FilterPanel, "CbbFilterCols"};
    platform::TLabel LblFilterKey{&FilterPanel, "LblFilterKey", "关键字:"};
    platform::TEdit EdtFilterKey{&FilterPanel, "EdtFilterKey"};
    platform::TGroupBox GroupBox1{this, "GroupBox1"};
    platform::TK8GridView GvDetail{&GroupBox1, "GvDetail"};
    platform::TActionList ActionList{this, "ActionList"};
    platform::TAction ActOK{&ActionList, "ActOK", "确定(&O)"};
    platform::TAction ActCancel{&ActionList, "ActCancel", "取消(&C)"};
    platform::TButton BtnOK{this, "BtnOK"};
    platform::TButton BtnCancel{this, "BtnCancel"};
    platform::TButton BtnSelAll{this, "BtnSelAll", "全选(&A)"};
    platform::TButton BtnClear{this, "BtnClear", "全清(&L)"};
    platform::TButton K8ButtonPrn{this, "K8ButtonPrn", "打印(&P)"};

    void ActOKUpdate();
    void ActOKExecute();
    // Applies the filter of the hidden filter row (Enter in the key field).
    void ApplyFilter();
    void PrintGrid();

    IBillSelection* Opener() const { return opener_; }
    const platform::TQELCollection& Rows() const { return rows_; }
    platform::TGridViewSelect& Selector() { return *select_; }

private:
    void FillGridHead();
    void FillGridRows();
    platform::TQELCacheItemVisitor& Visitor();

    IBillSelection* opener_ = nullptr;
    const platform::TQELDBTableLabel* label_ = nullptr;
    TBillSelectionGridHeadArr head_;
    platform::TQELCollection rows_;
    std::unique_ptr<platform::TGridViewSelect> select_;
    std::unique_ptr<platform::TQELCacheItemVisitor> visitor_;
};

}  // namespace trade_common_client
