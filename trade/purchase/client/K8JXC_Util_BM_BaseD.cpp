/*
 * Builds the tool-bar that the purchasing bill models share. An entry only names an action number,
 * caption, image number and optional shortcut; a model makes it work by binding a handler to the
 * same number.
 */
#include "K8JXC_Util_BM_BaseD.h"

#include "platform/billdesign/billactions.h"

namespace purchase_client {

// A subclass can call this and append, as TK8JXCBM_SQD does, or leave it out and list its own
// items, as TK8JXCBM_CGFP does.
void TK8JXCBM_BaseD::DefineActionData(platform::TActionItemDefiner& d) {
    d.AddItem(cgaBudget, "预算", 14);
    d.AddItem(cgaWPKC, "物品库存", 14, "F9");
    d.AddItem(cgaLoadLowKC, "补充库存", 22);
    d.AddItem(platform::baSave, "保存", 13);
    d.AddItem(platform::baPrint, "打印", 16);
    d.AddItem(cgaConfirm, "确认提交", 35);
    d.AddSeparator();
    d.AddItem(platform::baAdd, "增加", 45);
    d.RegLiquidateActionData(1);
    d.AddItem(platform::baModify, "修改", 42);
    d.AddItem(platform::baDelete, "删除", 33);
    d.AddSeparator();
    d.AddItem(platform::baAddRow, "增行", 66);
    d.AddItem(platform::baInsertRow, "插行", 62);
    d.AddItem(platform::baDeleteRow, "删行", 61);
    d.AddSeparator();
    d.AddItem(platform::baFirst, "首张", 57);
    d.AddItem(platform::baPrior, "上张", 56);
    d.AddItem(platform::baNext, "下张", 58);
    d.AddItem(platform::baLast, "末张", 55);
    d.AddItem(platform::baLocate, "定位", 22);
    d.AddItem(platform::baRefresh, "刷新", 37);
    d.AddSeparator();
    d.AddItem(platform::baClose, "关闭", 52);
}

}  // namespace purchase_client
