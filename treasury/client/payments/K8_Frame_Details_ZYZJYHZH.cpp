/*
 * Builds the own-funds bank account page and binds its edits to the columns of the current row. A
 * save stores the edits, derives the row's code and sends the row in a base-data request.
 */
#include "K8_Frame_Details_ZYZJYHZH.h"

#include "K8_Util_BaseDataDetails.h"
#include "platform/local/basedataservice.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

using namespace platform;

TFrmZYZJYHZHDetail::TFrmZYZJYHZHDetail() {
    tsBase.SetCaption("项目基本信息");
    LESKR = &AddLabeledEdit(tsBase, "LESKR", "收款人全称：");
    LBEOrg = &AddLabeledEdit(tsBase, "LBEOrg", "单位名称：");
    LEKHYH = &AddLabeledEdit(tsBase, "LEKHYH", "开户银行全称：");
    LEKHZH = &AddLabeledEdit(tsBase, "LEKHZH", "收款人帐户：");
    LEName = &AddLabeledEdit(tsBase, "LEName", "账户名称：");
}

void TFrmZYZJYHZHDetail::CustomizeFrame() {
    TFrmDetailsComplexBase::CustomizeFrame();
    auto& row = *CurrentItem();
    BaseDataBindColumnSet(*LESKR, ColumnIDOf(row, "SKRQC"));
    BaseDataBindColumnSet(*LBEOrg, ColumnIDOf(row, "OrgCode"), ColumnIDOf(row, "OrgName"), 0);
    BaseDataBindColumnSet(*LEKHYH, ColumnIDOf(row, "KHYH"));
    BaseDataBindColumnSet(*LEKHZH, ColumnIDOf(row, "KHZH"));
    BaseDataBindColumnSet(*LEName, ColumnIDOf(row, "StdName"));
}

bool TFrmZYZJYHZHDetail::ValidItemBeforeSave() {
    auto& row = *CurrentItem();
    // StdCode has no edit here; it is copied on each save, so it follows a changed account number.
    row.FieldByName("StdCode").SetAsString(row.FieldByName("KHZH").AsString());
    return true;
}

bool TFrmZYZJYHZHDetail::SaveData() {
    if (!CurrentItem()) return false;
    // The edits go into the row first, since ValidItemBeforeSave reads KHZH from the row and not
    // from the edit.
    StoreControlsToItem();
    ValidItemBeforeSave();
    auto request = NewRequestFor(PlatformBaseDataServiceID, 0);
    return TFrmDetailsFormBase::SaveData(request);
}

K8_REGISTER_FRAMES(TFrmZYZJYHZHDetail);

}  // namespace treasury_client
