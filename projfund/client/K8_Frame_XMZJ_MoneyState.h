// The fund state of a money application: the self-raised money, money-use
// and works-progress bills linked to it, and how far the project's fiscal
// and self-raised money has arrived. Opened with a TXMZJMoneyStateFilter.
#pragma once

#include <string>

#include "K8_Util_XMZJ_Filter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace projfund_client {

class TK8MoneyStateFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8MoneyStateFrame, 0x12590069);
    TK8MoneyStateFrame();
    ~TK8MoneyStateFrame() override;

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CustomizeFrame() override;
    void FilterMoneyState(platform::TQELFilterEvent& e, projfund_jobs::TXMZJMoneyStateFilter& filter);

    // The arrival text of the project's money.
    std::string MoneyQuery(int32_t projectID);

    platform::TPageControl Pages{this, "pcState"};
    platform::TTabSheet& SelfPage = Pages.AddPage("用款自筹", "tsSelf");
    platform::TTabSheet& UsePage = Pages.AddPage("资金使用情况", "tsUse");
    platform::TTabSheet& SchedulePage = Pages.AddPage("工程进度情况", "tsSchedule");
    platform::TK8GridView SelfGrid{&SelfPage, "sgSelf"};
    platform::TK8GridView UseGrid{&UsePage, "sgUse"};
    platform::TK8GridView ScheduleGrid{&SchedulePage, "sgSchedule"};
    platform::TLabel ArrivalTitle{this, "lbArrivalTitle", "资金到位情况："};
    platform::TLabel ArrivalLabel{this, "lbArrival"};
    platform::TButton CloseButton{this, "btClose", "关闭(&C)"};

private:
    void FillStateGrid(platform::TK8GridView& grid, std::initializer_list<const char*> titles, const std::string& sql);
    projfund_jobs::TXMZJMoneyStateFilter* filter_ = nullptr;
};

}  // namespace projfund_client
