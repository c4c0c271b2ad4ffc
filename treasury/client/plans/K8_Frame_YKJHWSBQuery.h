// The not-reported query: the subordinate units that have not reported a
// plan of the chosen kind, with their contact data.
#pragma once

#include "K8_Util_JZZFFilter.h"
#include "platform/screens/frames.h"
#include "platform/sql/recordset.h"

namespace treasury_client {

class TK8YKJHWSBFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8YKJHWSBFrame, 0x13220013);

    TK8YKJHWSBFrame();
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void InitCbYKJHZTList();
    void SetGridProp();
    void InitGvTitle();
    // The statement of the selected state ("" when none is selected).
    std::string WSBSql() const;
    void QueryWSBDW();
    void ShowDataOnGv(const platform::IQELRecordSet& rs);
    void btnQueryClick();
    void BtnCancelClick() { SetModalResult(platform::mrOk); }
    void plCenterResize();

    const platform::TK8GridView& Grid() const { return GvReport; }

private:
    void FilterData(platform::TQELFilterEvent& e, TYKJHWSBFilter& atom);
    TYKJHWSBFilter* filter_ = nullptr;
    // Opened from the menu (no screen hands a filter): every plan of the login year.
    TYKJHWSBFilter ownFilter_;
    platform::TK8Panel plCenter{this, "plCenter"};
    platform::TLabel lbWSBTitle{&plCenter, "lbWSBTitle", "未上报查询"};
    platform::TK8Panel plCondi{this, "plCondi"};
    platform::TLabel lbYKJHZT{&plCondi, "lbYKJHZT", "用款计划状态："};
    platform::TComboBox cbYKJHZT{&plCondi, "cbYKJHZT"};
    platform::TButton btnQuery{&plCondi, "btnQuery", "查询"};
    platform::TButton btnClose{&plCondi, "btnClose", "关闭"};
    platform::TK8GridView GvReport{this, "GvReport"};
};

}  // namespace treasury_client
