// The unit-selection export "数据导出": the user ticks one unit below the
// login unit and exports its departmental budget data or its budget project
// texts with the unit's export code in place of the department code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_BMYSExchange.h"
#include "K8_Util_JZZFFilter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace treasury_client {

// Acts as a modal chooser for its caller: ExportDatas in TFrmYSXMSupply opens it with a
// TSelectedUnitsFilter, goes on only when the modal result is 1, and then uses the first entry of
// the filter's unit list. That entry has to be a decimal row ID, since the caller parses it as a
// number and gives up on 0.
class TK8FrmSelUnits : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmSelUnits, 0x13220110);
    TK8FrmSelUnits();

    struct TOrgNode {
        int32_t RwID = 0;
        std::string StdCode;
        std::string StdName;
        int32_t Level = 0;
    };

    uint32_t GetDefaultSvcID() const override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    void CreateOrgTree(platform::TTreeView& tree);
    void K8TVOrgClick();
    void ClearAllSelected();
    void SetNodeIndex(platform::TTreeNode& node, int image);
    void SelActExecute();
    bool GetBaseInfo();
    bool CheckInput();

    void ExportDatasFromBMYS();
    bool CheckInfoFromBMYS();
    void DoFileFromBMYS(const std::string& folder, int year, std::vector<std::string>& list);
    // Takes the unit as an export code, while GetDataFromXMMng takes its numeric ID, so the two
    // paths cannot swap arguments.
    bool GetDataFromBMYS(const std::string& folder, std::vector<std::string>& written, const std::string& exportCode);
    bool ExportSpecialBMYSDbfFile(const std::string& folder, const std::string& exportCode, int year,
                                  const std::string& unitName);

    void ExportDatasFromXMMng();
    bool GetDataFromXMMng(const std::string& folder, std::vector<std::string>& written, int32_t orgID);
    bool ExportSpecialXMDbfFile(const std::string& folder, int32_t orgID, const std::string& exportCode);

    static const TOrgNode* NodeData(const platform::TTreeNode& node);
    // Dereferences selection_ without a test, so call it only while the filter object exists.
    const TSelectedUnitsFilter& Selection() const { return *selection_; }

    platform::TToolBar ToolBar1{this, "ToolBar1"};
    // Members are constructed in declaration order, so ActionList1 must stay above the actions
    // that receive its address, and GroupBox1 above K8TVOrg.
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction SelAct{&ActionList1, "SelAct", "选定"};
    platform::TAction ExitAct{&ActionList1, "ExitAct", "退出(&E)"};
    platform::TGroupBox GroupBox1{this, "GroupBox1", "请选择组织机构 "};
    platform::TTreeView K8TVOrg{&GroupBox1, "K8TVOrg"};
    platform::TRadioGroup RadioGroup1{this, "RadioGroup1"};

private:
    // Owned by this screen alone and null until assigned.
    std::unique_ptr<TSelectedUnitsFilter> selection_;
    TBMYSCoder coder_;
};

}  // namespace treasury_client
