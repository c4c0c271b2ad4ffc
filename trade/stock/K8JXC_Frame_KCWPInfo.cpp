/*
 * Asks the service about the goods in the caller's parameter as soon as that object is handed
 * over, and turns the answered record into the popup's text.
 */
#include "K8JXC_Frame_KCWPInfo.h"

#include "platform/core/format.h"
#include "platform/remote/request.h"

namespace stock_client {

K8_REGISTER_FRAMES(TK8WPInfoFrame);

TK8WPInfoFrame::TK8WPInfoFrame() {
    SetWidth(299);
    SetHeight(217);
    mmWPInfo.ReadOnly = true;
    btnOK.ModalResult = 1;
}

void TK8WPInfoFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("物品信息");
}

void TK8WPInfoFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    auto* param = dynamic_cast<TK8WPInfoParam*>(object);
    if (!param) return;
    // The answer is written into the caller's own parameter, so the text can be built only after
    // this call.
    platform::SimpleCall(param->Info, 0, platform::stock_jobs::StockServiceID, {}, {0, 1});
    UpdateUI(param->Info);
}

void TK8WPInfoFrame::UpdateUI(const platform::stock_jobs::TK8SCRcrd_WPInfo& info) { mmWPInfo.SetText(InfoText(info)); }

std::string TK8WPInfoFrame::InfoText(const platform::stock_jobs::TK8SCRcrd_WPInfo& info) {
    if (info.WPID == 0) return "未能找到相应物品的信息";
    auto money = [](double v) { return platform::FormatFloat("#,##0.00", v); };
    auto qty = [](double v) { return platform::FormatFloat("#,##0.000", v); };
    std::string text = "  物品代码: " + info.WPCode + "\r\n" + "  物品名称: " + info.WPName;
    text += info.WPName2.empty() ? std::string("\r\n") : "(" + info.WPName2 + ")\r\n";
    if (!info.WPModel.empty()) text += "  规格型号: " + info.WPModel + "\r\n" + "  计量单位: " + info.DWName + "\r\n";
    // For these two kinds the text ends with the budget; price and stock are not shown.
    if (info.WPKind == 1 || info.WPKind == 2) {
        text += "  预算物品类：" + info.BudgetClass + "\r\n" + "  剩余预算金额: " + money(info.BudgetLeft) + "\r\n";
        return text;
    }
    text += "  参考价格: " + money(info.RefPrice) + " 元\r\n";
    // The headline counts unaudited movements as if audited: 100 in stock, 20 coming in and 5
    // going out show 115.000. The breakdown below then lists 100, + 20 and - 5, leaving out a
    // movement of zero.
    text += "  库存数量: " + qty(info.Qty + info.UnauditedInQty - info.UnauditedOutQty) + "\r\n";
    if (info.UnauditedInQty != 0 || info.UnauditedOutQty != 0) {
        text += "    = 审核后的库存数量: " + qty(info.Qty) + "\r\n";
        if (info.UnauditedInQty != 0) text += "    + 未审核的入库数量: " + qty(info.UnauditedInQty) + "\r\n";
        if (info.UnauditedOutQty != 0) text += "    - 未审核的出库数量: " + qty(info.UnauditedOutQty) + "\r\n";
    }
    return text;
}

}  // namespace stock_client
