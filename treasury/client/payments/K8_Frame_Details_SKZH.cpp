/*
 * Builds the payee account page, binds its edits to columns of the current row and refreshes the
 * mnemonic edit whenever the payee's name changes. On saving, the edits are stored into the row,
 * ValidItemBeforeSave derives further columns from them, and the row goes out in a base-data
 * request.
 */
#include "K8_Frame_Details_SKZH.h"

#include "K8_Util_BaseDataDetails.h"
#include "platform/local/basedataservice.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

using namespace platform;

TFrmSKZHDetail::TFrmSKZHDetail() {
    tsBase.SetCaption("帐户基本信息");
    LESKR = &AddLabeledEdit(tsBase, "LESKR", "收款人全称(名称)：");
    LBEOrg = &AddLabeledEdit(tsBase, "LBEOrg", "单位名称：");
    LEKHYH = &AddLabeledEdit(tsBase, "LEKHYH", "开户银行全称：");
    LESKRZH = &AddLabeledEdit(tsBase, "LESKRZH", "收款人帐户(代码)：");
    LEZJM = &AddLabeledEdit(tsBase, "LEZJM", "收款人助记码：");
    LERemark = &AddLabeledEdit(tsBase, "LERemark", "备注：");
    LESKR->OnChange = [this](TComponent&) { LESKRChange(); };
}

void TFrmSKZHDetail::CustomizeFrame() {
    TFrmDetailsComplexBase::CustomizeFrame();
    auto& row = *CurrentItem();
    BaseDataBindColumnSet(*LESKR, ColumnIDOf(row, "SKRQC"));
    BaseDataBindColumnSet(*LBEOrg, ColumnIDOf(row, "OrgCode"), ColumnIDOf(row, "OrgName"), 0);
    BaseDataBindColumnSet(*LEKHYH, ColumnIDOf(row, "KHYHQC"));
    BaseDataBindColumnSet(*LESKRZH, ColumnIDOf(row, "SKRZH"));
    BaseDataBindColumnSet(*LEZJM, ColumnIDOf(row, "ShrtNm"));
    BaseDataBindColumnSet(*LERemark, ColumnIDOf(row, "Remark"));
}

// A mnemonic typed by hand is overwritten at the next change of the name.
void TFrmSKZHDetail::LESKRChange() { LEZJM->SetText(MnemonicOf(LESKR->Text())); }

bool TFrmSKZHDetail::ValidItemBeforeSave() {
    auto& row = *CurrentItem();
    // Stays empty when there is no supply, so the entry order is then worked out from an empty
    // list.
    std::vector<TK8CacheItem*> listed;
    if (Supply()) listed = Supply()->ListedRows();
    row.FieldByName("SX").SetAsString(std::to_string(NextEntryOrder(listed, "SX")));
    row.FieldByName("MJ_BZ").SetAsString("N");
    row.FieldByName("StdName").SetAsString(row.FieldByName("SKRQC").AsString());
    row.FieldByName("StdCode").SetAsString(row.FieldByName("SKRZH").AsString());
    return true;
}

bool TFrmSKZHDetail::SaveData() {
    if (!CurrentItem()) return false;
    // Must come before ValidItemBeforeSave, which copies SKRQC and SKRZH out of the row; the other
    // way round, StdName and StdCode would take the values from before the edit.
    StoreControlsToItem();
    ValidItemBeforeSave();
    auto request = NewRequestFor(PlatformBaseDataServiceID, 0);
    return TFrmDetailsFormBase::SaveData(request);
}

K8_REGISTER_FRAMES(TFrmSKZHDetail);

}  // namespace treasury_client
