// The bad-debt bill picker: rows of one table offered in a grid with a tick
// column, the ticked rows handed back to the opener in an answer atom. The
// picker knows nothing of bills: the opener (or one of its hosts in the
// dispatch) answers IBadDebtBillSelection with the table, the columns, the
// rows and whether several may be ticked.
//
//     // in the opener, registered in the dispatch and answering IBadDebtBillSelection:
//     int r = platform::GetFrameMgr().ShowModalFrame(this, TFrmBillSelection::K8ClassID);   // 1 OK, 2 cancel
//     // the rows arrive first in the opener's handler of TBadDebtBillSelectionFeedBackAtom (mode 2)
#pragma once

#include <memory>

#include "K8_Util_Receivables_BadDebt.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/collection.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace receivables_client {

class TFrmBillSelection : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmBillSelection, 0x118200a2);
    TFrmBillSelection();
    ~TFrmBillSelection() override;

    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TLabel K8Label1{this, "K8Label1", "请确定您需要的单据，空格选择，回车返回!"};
    platform::TGroupBox K8GroupBox1{this, "K8GroupBox1"};
    platform::TK8GridView GvDetail{&K8GroupBox1, "GvDetail"};
    platform::TActionList ActionList{this, "ActionList"};
    platform::TAction ActOK{&ActionList, "ActOK", "确定(&O)"};
    platform::TAction ActCancel{&ActionList, "ActCancel", "取消(&C)"};
    platform::TButton BtnOK{this, "BtnOK"};
    platform::TButton BtnCancel{this, "BtnCancel"};

    void ActOKUpdate();
    void ActOKExecute();
    void ActCancelExecute();

    platform::TGridViewSelect* Selector() const { return select_.get(); }
    const platform::TQELCollection* Offered() const { return rows_.get(); }

private:
    void DrawGridHead();
    void FillGridData();
    void FocusGrid();

    IBadDebtBillSelection* opener_ = nullptr;
    const platform::TQELDBTableLabel* label_ = nullptr;
    std::unique_ptr<platform::TGridViewSelect> select_;
    std::unique_ptr<platform::TQELCollection> rows_;
};

}  // namespace receivables_client
