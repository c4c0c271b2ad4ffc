// The entry-state list: the units of a summary whose budget or balance is
// not reported or not confirmed, from the record set the opener fetched
// (carried by a TYSLRZTQuery with the title).
#pragma once

#include "K8_Util_BMYS_Filter.h"
#include "platform/screens/frames.h"

namespace treasury_client {

class TK8YSLRZTFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8YSLRZTFrame, 0x13220027);
    TK8YSLRZTFrame();

    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    void InitGvTitle();
    void SetGrid();
    void plCenterResize();

    platform::TPanel plTop{this, "plTop"};
    platform::TPanel plCenter{&plTop, "plCenter"};
    platform::TLabel lbTitle{&plCenter, "lbTitle"};
    // Kept by the form, used by nothing.
    platform::TPanel plQuery{this, "plQuery"};
    platform::TButton btnQuery{&plQuery, "btnQuery", "查询"};
    platform::TComboBox cbbOrg{&plQuery, "cbbOrg"};
    platform::TCheckBox cbAllSub{&plQuery, "cbAllSub", "所有下级单位"};
    platform::TK8GridView GvReport{this, "GvReport"};

private:
    void FilterData(platform::TQELFilterEvent& e, treasury_jobs::TYSLRZTQuery& atom);
    treasury_jobs::TYSLRZTQuery* query_ = nullptr;
};

}  // namespace treasury_client
