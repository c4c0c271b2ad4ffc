// The condition dialog "查询条件" before a card selection: card number and
// name, bill and acquisition dates, department in use and storage place,
// edited in place in the card selection message.
#pragma once

#include "K8_Util_ASSERT_Filter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {
class TK8CacheItem;
}

namespace assets_client {

class TK8AssetCondFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8AssetCondFrame, 0x1263005b);
    TK8AssetCondFrame();
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;

    platform::TEdit Edt_CardNo{this, "Edt_CardNo"};      // 资产编号：
    platform::TEdit Edt_CardName{this, "Edt_CardName"};  // 资产名称：
    platform::TDateEdit Dt_BillFrom{this, "Dt_BillFrom"};  // 单据日期： … 至
    platform::TDateEdit Dt_BillTo{this, "Dt_BillTo"};
    platform::TDateEdit Dt_GetFrom{this, "Dt_GetFrom"};    // 取得日期： … 至
    platform::TDateEdit Dt_GetTo{this, "Dt_GetTo"};
    platform::TEdit K8LabeledButtonEdit_BM{this, "K8LabeledButtonEdit_BM"};        // 使用部门：
    platform::TButton Bt_BM{this, "Bt_BM", "..."};
    platform::TEdit K8LabeledButtonEdit_Place{this, "K8LabeledButtonEdit_Place"};  // 存放地点：
    platform::TButton Bt_Place{this, "Bt_Place", "..."};
    platform::TButton OkK8Button{this, "OkK8Button", "确定(&O)"};
    platform::TButton CancelK8Button{this, "CancelK8Button", "取消(&C)"};

    // The button of a base-data edit: the platform's single-row selection.
    void SelectBaseData(uint32_t tableID, platform::TEdit& edit, platform::TK8CacheItem*& chosen);
    // Leaving a base-data edit: a typed code becomes the row's name.
    void BaseDataExit(uint32_t tableID, platform::TEdit& edit, platform::TK8CacheItem*& chosen);

private:
    void OnMessage(platform::TQELFilterEvent& e, assets_jobs::TASSERTFilter& msg);
    void SetCondToEdt();
    void GetCondFromEdt();

    assets_jobs::TASSERTFilter* msg_ = nullptr;
    platform::TK8CacheItem* dept_ = nullptr;   // rows of the base-data cache
    platform::TK8CacheItem* place_ = nullptr;
};

}  // namespace assets_client
