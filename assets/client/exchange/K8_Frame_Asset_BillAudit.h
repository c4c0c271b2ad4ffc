// Where one bill stands in its approval (单据审批信息): its approval state and
// the approval steps the approving units recorded, by date and unit code.
#pragma once

#include <string>

#include "platform/core/guid.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace assets_models {
class TK8AuditResultFilter;
}

namespace assets_client {

class TK8_Frame_AssetBillAudit : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_AssetBillAudit, 0x1263005D);
    TK8_Frame_AssetBillAudit();

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;

    platform::TLabel StateCaptionLabel{this, "K8Label_StateCaption"};
    platform::TLabel StateValueLabel{this, "K8Label_StateValue"};
    platform::TK8GridView AuditResultK8GridView{this, "AuditResultK8GridView"};
    platform::TButton SureK8Button{this, "SureK8Button", "确 定"};
    platform::TButton OkK8Button{this, "OkK8Button", "确定(&O)"};

    // The step query of an approval head (the columns of the grid, by date and unit code).
    static std::string StepSql(const std::string& ident);

private:
    void FilterAuditResult(platform::TQELFilterEvent& e, assets_models::TK8AuditResultFilter& msg);
    void SetupColumns();
    void LoadAudit();

    platform::TGUID billGUID_;
};

}  // namespace assets_client
