/*
 * Builds and binds a whole page of edits from one table, kFields. The constructor creates an edit
 * per entry, and CustomizeFrame finds each one again by its control name and binds it to the
 * current row. Saving goes straight to the base-data service, without the before and after steps
 * of the other budget screens.
 */
#include "K8_Frame_Details_YSXM.h"

#include "K8_Util_BaseDataDetails.h"
#include "platform/core/errors.h"
#include "platform/local/basedataservice.h"
#include "platform/screens/framemgr.h"

namespace treasury_client {

using namespace platform;

namespace {

// One edit of the page: how it is created and which row columns it is bound to.
struct TField {
    const char* Control;
    const char* Caption;
    const char* Column;
    // Null when the bound column itself is displayed.
    const char* Shown;  // display column
    int MaxLength;
    bool General;       // through the general binder
};

// A new field needs just an entry here. Control names must be unique, since the edits are found by
// name, and the columns must exist in the row.
const TField kFields[] = {
    {"LBEKMCode", "科目编码：", "KMCode", nullptr, 0, false},
    {"LBEKMName", "科目名称：", "KMName", nullptr, 0, false},
    {"LBEOrg", "项目单位：", "OrgCode", "OrgName", 0, false},
    {"EdtCode", "项目编码：", "StdCode", nullptr, 50, false},
    {"EdtName", "项目名称：", "StdName", nullptr, 60, false},
    {"LBEXMLB", "项目类别：", "XMLBCode", "XMLBName", 0, false},
    {"LBEWBLB", "文本类型：", "WBLBCode", "WBLBName", 0, false},
    {"LBEXMSX", "项目属性：", "XMSXCode", "XMSXName", 0, false},
    {"LBEHZBS", "汇总标识：", "HZBSCode", "HZBSName", 0, false},
    {"LBEHZMC", "汇总名称：", "MCCode", "MCName", 0, false},
    {"LBEXMK", "项 目 库：", "XMKCode", "XMKName", 0, false},
    {"EdtZGDW", "主管单位：", "ZGDW", nullptr, 50, false},
    {"EdtFZR", "项目负责人：", "XMFZR", nullptr, 50, false},
    {"EdtZW", "职务\\职称：", "FZRZW", nullptr, 50, false},
    {"LBECGFS", "采购方式：", "CGFSCode", "CGFSName", 0, false},
    {"LBEKPJY", "考评建议：", "KPJYCode", "KPJYName", 0, false},
    {"LBEPSFS", "评审方式：", "PSFSCode", "PSFSName", 0, false},
    {"LCEStartYear", "起始年度：", "StartYear", nullptr, 0, true},
    {"LCEEndYear", "结束年度：", "EndYear", nullptr, 0, true},
    {"LCEPXH", "按科目", "PXH", nullptr, 0, true},
    {"LCEPXH_Org", "按单位", "PXH_Org", nullptr, 0, true},
    {"DPEPFDate", "批复日期：", "PFRQ", nullptr, 0, false},
    {"LCEJYS", "建议数：", "JYS", nullptr, 0, false},
    {"LBEXMLXR", "项目联系人：", "XMLXR", nullptr, 50, false},
    {"LBEXMLXFS", "项目联系方式：", "XMLXFS", nullptr, 50, false},
};

constexpr uint32_t kFirstBindFlag = 1;

}  // namespace

TFrmYSXMSet::TFrmYSXMSet() {
    tsBase.SetCaption("项目基本信息");
    pcDetails.AddPage("自定义字段", "tsUserFields");
    tsBase.Create<TLabel>("LblPXH", "排序号：");
    for (const auto& f : kFields) {
        TEdit& edit = AddLabeledEdit(tsBase, f.Control, f.Caption, f.MaxLength);
        // The name is wrapped in std::string because comparing two char pointers would compare
        // addresses, not text.
        edit.ReadOnly = std::string(f.Control) != "DPEPFDate";  // only the approval date is entered
    }
}

// Returns null for an unknown name or a control that isn't an edit. CustomizeFrame uses the result
// unchecked, which holds because the constructor made an edit for each kFields entry.
TEdit* TFrmYSXMSet::Edit(const char* name) const { return dynamic_cast<TEdit*>(tsBase.FindControl(name)); }

void TFrmYSXMSet::CustomizeFrame() {
    TFrmDetailsComplexBase::CustomizeFrame();
    // A current row must be set before the frame is customized.
    auto& row = *CurrentItem();
    for (const auto& f : kFields) {
        TEdit* edit = Edit(f.Control);
        if (f.Shown) BaseDataBindColumnSet(*edit, ColumnIDOf(row, f.Column), ColumnIDOf(row, f.Shown), kFirstBindFlag);
        else BaseDataBindColumnSet(*edit, ColumnIDOf(row, f.Column), kFirstBindFlag);
    }
}

bool TFrmYSXMSet::SaveData() {
    auto request = NewRequestFor(PlatformBaseDataServiceID, 0);
    return TFrmDetailsFormBase::SaveData(request);
}

K8_REGISTER_FRAMES(TFrmYSXMSet);

}  // namespace treasury_client
