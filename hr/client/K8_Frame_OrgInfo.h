// The organisation structure screen ("组织机构"): the tree of companies and
// departments, the selected unit's basic information and, for a company,
// its company details. Units are added, edited, moved under another parent
// and deleted here, each change sent to the personnel service as a
// TSetOrgDataJob; closing refreshes the organisation range of the module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8_Hr_TreeStrucMgr.h"
#include "K8_Util_HrComm.h"
#include "K8_Util_HrFilter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace hr_client {

// Rights of the organisation screen.
enum THrOrgRight : int64_t {
    hrrOrgAdd = 0x30103,
    hrrOrgSave = 0x30105,
    hrrOrgDelete = 0x30107,
    hrrOrgSendDown = 0x30317,
    hrrOrgReceiveUnits = 0x30319,
    hrrOrgReportUp = 0x30321,
    hrrOrgReceiveData = 0x30323,
};

// An edit that takes at most MaxBytes bytes of the ANSI text and, with
// DigitsOnly, digits alone; longer or other input is refused.
class THrLimitedEdit : public platform::TEdit {
public:
    using platform::TEdit::TEdit;
    int MaxBytes = 0;
    bool DigitsOnly = false;

protected:
    std::string AcceptTyped(const std::string& text) const override;
};

// An entry of a choice list: the row's identifier and caption.
struct TOrgChoice {
    int32_t ID = 0;
    std::string Caption;
};

// The code proposed for a new unit under a node of that code with those
// children's codes ("01" with "0101", "0102" gives "0103"; no children: code + "01").
std::string ProposeOrgCode(const std::string& parentCode, const std::vector<std::string>& childCodes);

class TK8HrOrgInfoFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8HrOrgInfoFrame, 0x12760011);
    TK8HrOrgInfoFrame();
    ~TK8HrOrgInfoFrame() override;

    // ---- controls
    platform::TTreeView tvOrg{this, "tvOrg"};
    platform::TGroupBox gbBase{this, "gbBase", "基本信息"};
    platform::TComboBox cbNodeType{&gbBase, "cbNodeType"};
    THrLimitedEdit edCode{&gbBase, "edCode"};
    platform::TButtonEdit edParent{&gbBase, "edParent"};
    THrLimitedEdit edName{&gbBase, "edName"};
    THrLimitedEdit mmRemark{&gbBase, "mmRemark"};
    platform::TGroupBox gbCorp{this, "gbCorp", "公司信息"};
    THrLimitedEdit edCorpCode{&gbCorp, "edCorpCode"};
    THrLimitedEdit edOrgManager{&gbCorp, "edOrgManager"};
    THrLimitedEdit edHrManager{&gbCorp, "edHrManager"};
    THrLimitedEdit edHrSoftManager{&gbCorp, "edHrSoftManager"};
    platform::TComboBox cbWorkArea{&gbCorp, "cbWorkArea"};
    platform::TComboBox cbTaxArea{&gbCorp, "cbTaxArea"};
    platform::TComboBox cbEcoCode{&gbCorp, "cbEcoCode"};
    platform::TComboBox cbScale{&gbCorp, "cbScale"};
    platform::TComboBox cbEcoType{&gbCorp, "cbEcoType"};
    platform::TComboBox cbWorkExp{&gbCorp, "cbWorkExp"};
    THrLimitedEdit edEstYear{&gbCorp, "edEstYear"};
    platform::TComboBox cbIndustry{&gbCorp, "cbIndustry"};
    THrLimitedEdit edSuperOrg{&gbCorp, "edSuperOrg"};
    THrLimitedEdit edAddress{&gbCorp, "edAddress"};
    THrLimitedEdit edTel{&gbCorp, "edTel"};
    THrLimitedEdit edFax{&gbCorp, "edFax"};

    // ---- actions
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction AddAction{&Actions, "AddAction", "新增"};
    platform::TAction DelAction{&Actions, "DelAction", "删除"};
    platform::TAction CancelAction{&Actions, "CancelAction", "取消"};
    platform::TAction SaveAction{&Actions, "SaveAction", "保存"};
    platform::TAction SendDownAction{&Actions, "SendDownAction", "下发"};
    platform::TAction ReceiveAction{&Actions, "ReceiveAction", "接收"};
    platform::TAction ExitAction{&Actions, "ExitAction", "退出"};
    platform::TAction ReportUpAction{&Actions, "ReportUpAction", "数据上报"};
    platform::TAction ReceiveDataAction{&Actions, "ReceiveDataAction", "数据接收"};
    platform::TAction ReassignAction{&Actions, "ReassignAction", "重新指定公司"};

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    // Closing by the window's close box keeps the organisation as 退出 does.
    void FrameCloseQuery(bool& canClose) override;
    uint32_t GetDefaultSvcID() const override;

    // ---- state, for tests
    hr_models::TEditState EditState() const { return state_; }
    const std::string& OrgRange() const { return orgRange_; }
    const std::string& UnitGuid() const { return unitGuid_; }
    const std::string& ParentGuid() const { return parentGuid_; }

    // ---- operations
    void ShowUnit(platform::TTreeNode* node);
    void DoAdd();
    void DoSave();
    void DoCancel();
    void DoDelete();
    void DoReassign();
    void DoPickParent();
    void DoExit();
    void DoReportUp();
    void DoSendDown();
    void DoReceiveUnits();
    void DoReceiveData();
    // The local parent of a received top unit of that GUID and code; empty
    // when none was chosen (the receipt then ends).
    std::string ReceivedUnitParent(const std::string& guid, const std::string& code);
    // Sends the organisation code-level setting to the base-data service to
    // renew the levels of every unit (nothing without a setting).
    void RenewOrgCodeLevels();
    // Whether the unit of node may be edited (browse).
    bool CanEditNode(platform::TTreeNode* node) const;
    // The company GUID followed by the GUIDs of its departments, comma-separated.
    std::string FriendGuids(platform::TTreeNode* node) const;

protected:
    virtual int OpenModal(platform::ClassID classID, platform::TQELBase* atom);

private:
    void FilterOrgRange(platform::TQELFilterEvent& e, TOrgRange& range);
    void FillChoiceLists();
    void ActionsUpdate();
    void SetControlsEditable();
    void ControlChanged();
    void ClearFields(bool withCode);
    void ShowCorpGroup(bool shown);
    bool CheckBeforeSave();
    int32_t ChoiceID(const platform::TComboBox& box, const std::vector<TOrgChoice>& list) const;
    void SelectChoice(platform::TComboBox& box, const std::vector<TOrgChoice>& list, const std::string& caption);
    int16_t CurrentNodeType() const;
    void RebuildTree();

    hr_models::TOrgStruStore* orgStore_ = nullptr;
    hr_models::TEditState state_ = hr_models::ssBrowse;
    std::string orgRange_;
    bool superiorRights_ = false;
    int16_t proposedType_ = HrCorpNodeType;
    bool tracking_ = false;
    platform::TTreeNode* shown_ = nullptr;  // the node shown (the selection may still be changing to it)
    std::string unitGuid_, parentGuid_;
    int16_t parentType_ = HrCorpNodeType;
    std::vector<TOrgChoice> nodeTypes_, scales_, workExps_, areas_, ecoCodes_, ecoTypes_, industries_;
};

}  // namespace hr_client
