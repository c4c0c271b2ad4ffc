/*
 * Offers three ways to load asset cards and acts on the chosen one when OK is pressed. The first
 * two go out as a filter message; the third runs the census adjustment directly.
 */
#include "exchange/K8_Frame_ASSERT_SelImportMode.h"

#include "K8_Util_ASSERT_Filter.h"
#include "exchange/K8_Frame_ASSERT_DataTranAdjust.h"
#include "platform/core/errors.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8SelImportModeFrame);

TK8SelImportModeFrame::TK8SelImportModeFrame() {
    ModeGroup.Items = {"EXCEL导入", "资产清查卡片导入", "调整清查数据"};
    ModeGroup.SetItemIndex(0);
    ButtonOK.OnClick = [this](platform::TComponent&) { SelImportMode(); };
    ButtonCancel.OnClick = [this](platform::TComponent&) { CloseParentForm(); };
}

void TK8SelImportModeFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("资产卡片数据初始");
}

void TK8SelImportModeFrame::SelImportMode() {
    const int index = ModeGroup.ItemIndex();
    // The adjustment returns with this screen still open, while the other choices close it.
    if (index == 2) {
        TK8AssetDataTranToZCXProc proc;
        AdjustCensusData(this, GetK8Context(), proc);
        return;
    }
    if (index < 0) return;
    assets_jobs::TK8SelImportModeFilter msg;
    // Depends on the item order set in the constructor: index 0 gives true, index 1 false.
    msg.ExcelMode = index == 0;
    DoFilterObject(msg, 1);
    CloseParentForm();
}

}  // namespace assets_client
