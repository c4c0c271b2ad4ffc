/*
 * Shows one project in edits that are bound and locked from a single table of column names. A
 * change of the name edit writes the mnemonic into the row, and a save first looks up the year
 * marked current in ZYZJ_NDJZ and puts it into both row and edit.
 */
#include "K8_Frame_Details_ZYZJXM.h"

#include "K8_Util_BaseDataDetails.h"
#include "platform/data/uicontext.h"
#include "platform/local/basedataservice.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

using namespace platform;

TFrmZYZJXMSet::TFrmZYZJXMSet() {
    tsBase.SetCaption("项目基本信息");
    EdtName = &AddLabeledEdit(tsBase, "EdtName", "资金项目名称：", 60);
    EdtCode = &AddLabeledEdit(tsBase, "EdtCode", "资金项目代码：");
    LBEKM = &AddLabeledEdit(tsBase, "LBEKM", "预 算 科 目 ：");
    LBEZCLX = &AddLabeledEdit(tsBase, "LBEZCLX", "支 出 类 型 ：");
    LBEZCLB = &AddLabeledEdit(tsBase, "LBEZCLB", "支 出 类 别 ：");
    LBEZJXZ = &AddLabeledEdit(tsBase, "LBEZJXZ", "资 金 性 质 ：");
    LBEZJLX = &AddLabeledEdit(tsBase, "LBEZJLX", "资 金 类 型 ：");
    LBEXMLX = &AddLabeledEdit(tsBase, "LBEXMLX", "项 目 类 型 ：");
    EdtZJND = &AddLabeledEdit(tsBase, "EdtZJND", "资金项目年度：");
    EdtName->OnChange = [this](TComponent&) { EdtNameChange(); };
    EdtName->OnEnter = [this](TComponent&) { EdtNameEnter(); };
}

void TFrmZYZJXMSet::CustomizeFrame() {
    TFrmDetailsComplexBase::CustomizeFrame();
    struct Bind {
        TEdit* Edit;
        const char* Column;
        const char* Shown;
        uint32_t Option;
    };
    const Bind binds[] = {
        {EdtName, "StdName", nullptr, 0},          {EdtCode, "StdCode", nullptr, 0},
        {LBEKM, "ZJKMCode", "ZJKMMC", 769},        {LBEZCLX, "ZJZCLXCode", "ZJZCLXMC", 1},
        {LBEZCLB, "ZJZCLBCode", "ZJZCLBMC", 1},    {LBEZJXZ, "ZJXZCode", "ZJXZMC", 1},
        {LBEZJLX, "ZJLXCode", "ZJLXMC", 1},        {LBEXMLX, "XMLX", "XMLXMC", 1},
        {EdtZJND, "ZJND", nullptr, 0},
    };
    auto& row = *CurrentItem();
    // An entry with a Shown column binds a code column together with the column of its display
    // text; one without binds a single column. The edits are locked in the same pass, so a new
    // entry in the table is read-only too.
    for (const auto& b : binds) {
        if (b.Shown) BaseDataBindColumnSet(*b.Edit, ColumnIDOf(row, b.Column), ColumnIDOf(row, b.Shown), b.Option);
        else BaseDataBindColumnSet(*b.Edit, ColumnIDOf(row, b.Column), b.Option);
        b.Edit->ReadOnly = true;
    }
}

void TFrmZYZJXMSet::EdtNameChange() {
    // The page has no edit for ShrtNm, so the mnemonic goes straight into the row, provided there
    // is one.
    if (CurrentItem()) CurrentItem()->FieldByName("ShrtNm").SetAsString(MnemonicOf(EdtName->Text()));
}

int TFrmZYZJXMSet::GetZYZJSYSND(TK8UIContext& context) {
    auto rs = context.OpenRecordSet("select ztyear FROM ZYZJ_NDJZ where dqndbz = 'Y'");
    // An empty result and a null year both give -9999; if several years are marked, the first one
    // returned counts.
    if (rs->Eof() || rs->Fields(0).IsNull()) return -9999;
    return int(rs->Fields(0).AsInt64());
}

void TFrmZYZJXMSet::SetXMND() {
    const std::string year = std::to_string(GetZYZJSYSND(GetK8Context()));
    CurrentItem()->FieldByName("ZJND").SetAsString(year);
    EdtZJND->SetText(year);  // the bound edit is stored back on saving
}

bool TFrmZYZJXMSet::SaveData() {
    // Leaves before SetXMND, which uses the current row without a test.
    if (!CurrentItem()) return false;
    SetXMND();
    auto request = NewRequestFor(PlatformBaseDataServiceID, 0);
    return TFrmDetailsFormBase::SaveData(request);
}

K8_REGISTER_FRAMES(TFrmZYZJXMSet);

}  // namespace treasury_client
