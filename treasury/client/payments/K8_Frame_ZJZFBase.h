// The common screen of the direct-payment application workflow. It hosts
// one application bill (driven through TZJZFSQModelUtil only) on a bill
// tab that shows only while an application is current, and around it the
// lists and actions of three kinds of organisation:
//  - the drafting unit (unit mode: the login unit is at the initiating level
//    or a detail unit) with its month box and its lists "未上报" / "已上报";
//  - an intermediate supervising organisation with its tree of units below
//    and the selected unit's applications;
//  - the top organisation (level 1) with the lists "未转汇总" / "已转汇总".
// A unit deeper than the initiating level cannot open the screen.
//
// The actions that need the bill tab do nothing while it is hidden, so the
// tab's visibility is the screen's idea of "an application is current".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Util_JZZFCtrl.h"
#include "K8_Util_YSLRBillUICtrl.h"
#include "platform/core/guid.h"
#include "platform/screens/frames.h"

namespace treasury_client {

inline constexpr platform::ClassID ZJZFBaseFrameID = 0x13220031;

// The bill format of the application bill view.
inline constexpr int32_t ZJZFSQBillFormatID = 14229;

// Row colours of the lists with a state column, by second-review state.
inline constexpr platform::TColor clZJZFSent = 0x800080;      // "2" purple
inline constexpr platform::TColor clZJZFPassed = 0x800000;    // "3" navy
inline constexpr platform::TColor clZJZFReturned = 0x000080;  // "4" maroon
platform::TColor ZJZFStateColor(const std::string& reviewState);
// The caption of a review state code ("1" not sent .. "4" returned) in the bill lists.
const char* ZJZFReviewStateCaption(const std::string& reviewState);

// Node data of the organisation tree.
struct TZJZFOrgFieldData {
    int32_t Int = 0;   // organisation row ID
    std::string Str1;  // organisation name
    std::string Str2;
    std::string Str3;
};

class TK8FrmZJZFBase : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmZJZFBase, 0x13220031);

    TK8FrmZJZFBase();
    ~TK8FrmZJZFBase() override;

    uint32_t GetDefaultSvcID() const override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    virtual void CreateOrgTree();
    void QueryModelBill();
    void RefreshList(const std::string& kind);
    void RefreshBillList();
    void RefreshHZList();
    void InitToolBar();
    void InitCbMonth();
    // abs(LEVEL) of the organisation; -9999 when it is not found.
    int GetOrgLevel(int32_t orgRwID);
    bool GetOrgUnitByID(int32_t orgRwID, std::string& code, std::string& name);
    // The organisation the hosted bill belongs to; outputs unchanged when
    // there is none.
    void GetCurrDW(platform::TGUID& guid, std::string& name);
    void QueryBHYY();
    void SetSplitterBtn();

    // ---- actions
    void ActNewExecute();
    void ActModifyExecute();
    void ActSaveExecute();
    void ActCancelExecute();
    void ActAddRowExecute();
    void ActDelRowExecute();
    void ActDelExecute();
    void ActPrintExecute();
    void ActPreviewExecute() {}
    void ActReCheckExecute();
    void ActCXSSExecute();
    void ActSBExecute();
    void ActAllSBExecute();
    void ActCheckExecute();
    void ActCXSHExecute();
    void ActBHExecute();
    void ActReturnExecute();
    void ActCheckPassExecute();
    void ActZHZExecute();
    void ActBHYYExecute() { QueryBHYY(); }
    void ActCloseExecute() { CloseParentForm(); }

    // ---- list and control events
    virtual void K8TVOrgChange();
    void K8TVOrgClick();
    void PageControlLeftChange();
    void HZPageLeftChange();
    void cbMonthChange();
    void K8Btn_SplitterClick();

    // ---- state (tests and descendants read it)
    bool UnitMode() const { return unitMode_; }
    bool SecondReview() const { return secondReview_; }
    const std::string& FrameKind() const { return frameKind_; }
    bool PickedFromList() const { return pickedFromList_; }
    bool BillTabShown() const;
    TZJZFSQModelUtil* Util() const { return util_.get(); }
    int LoginLevel() const { return loginLevel_; }

protected:
    // Shows or hides the bill tab.
    void ShowBillTab(bool shown);
    // Opens the application of the list row (its third column).
    void OpenListRow(platform::TListView& list, int row);
    // Opens the first application of a non-empty list; answers whether there was one.
    bool OpenFirst(platform::TListView& list);
    // Fills a list from a record set: caption field 0, then the fields up to
    // fieldCount; colours by the state column when colourState.
    void FillList(platform::TListView& list, const platform::IQELRecordSet& rs, int fieldCount, bool colourState);
    // Writes a reject or return reason after the model accepted the step.
    void WriteReason(const char* column, const std::string& reason, const std::string& billNo);
    // The reject and return dialog path; the model's operation is op.
    bool AskReasonAndApply(const char* kind, treasury_models::TModelOpType op, const char* column);
    static void SetupList(platform::TListView& list, bool stateColumnShown);

    platform::TToolButton& AddToolButton(platform::TAction& action);
    platform::TToolButton& AddSeparator();

    std::unique_ptr<TZJZFSQModelUtil> util_;
    bool unitMode_ = false;
    bool secondReview_ = false;
    std::string frameKind_;
    bool pickedFromList_ = false;
    int32_t billFormatID_ = 0;
    int loginLevel_ = 0;
    int toolButtons_ = 0;

    platform::TToolBar ToolBar1{this, "ToolBar1"};
    platform::TK8Panel pcClient{this, "pcClient"};
    platform::TK8Panel plLeft{&pcClient, "plLeft"};
    // organisation panel
    platform::TK8Panel plOrg{&plLeft, "plOrg", "选择单位"};
    platform::TK8TreeView K8TVOrg{&plOrg, "K8TVOrg"};
    platform::TListView K8LVRpt{&plOrg, "K8LVRpt"};
    // unit panel
    platform::TK8Panel plUnit{&plLeft, "plUnit"};
    platform::TLabel lbMonth{&plUnit, "lbMonth", "申请月份"};
    platform::TComboBox cbMonth{&plUnit, "cbMonth"};
    platform::TPageControl PageControlLeft{&plUnit, "PageControlLeft"};
    platform::TTabSheet tsWSB{&PageControlLeft, "tsWSB", "未上报"};
    platform::TListView K8WSBBillList{&tsWSB, "K8WSBBillList"};
    platform::TTabSheet tsYSB{&PageControlLeft, "tsYSB", "已上报"};
    platform::TListView K8YSBBillList{&tsYSB, "K8YSBBillList"};
    // summary panel
    platform::TK8Panel plHZ{&plLeft, "plHZ"};
    platform::TPageControl HZPageLeft{&plHZ, "HZPageLeft"};
    platform::TTabSheet tsWZHZ{&HZPageLeft, "tsWZHZ", "未转汇总"};
    platform::TListView WZHZBillList{&tsWZHZ, "WZHZBillList"};
    platform::TTabSheet tsYZHZ{&HZPageLeft, "tsYZHZ", "已转汇总"};
    platform::TListView YZHZBillList{&tsYZHZ, "YZHZBillList"};
    platform::TSplitter Splitter1{&pcClient, "Splitter1"};
    platform::TButton K8Btn_Splitter{&pcClient, "K8Btn_Splitter", "<<"};
    platform::TPageControl PageControl1{&pcClient, "PageControl1"};
    platform::TTabSheet tsBill{&PageControl1, "tsBill", "直接支付申请单"};

    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction ActModify{&ActionList1, "ActModify", "修改"};
    platform::TAction ActSave{&ActionList1, "ActSave", "保存"};
    platform::TAction ActCheck{&ActionList1, "ActCheck", "审核"};
    platform::TAction ActSB{&ActionList1, "ActSB", "上报"};
    platform::TAction ActCancel{&ActionList1, "ActCancel", "取消"};
    platform::TAction ActHZ{&ActionList1, "ActHZ", "汇总"};
    platform::TAction ActWSBQuery{&ActionList1, "ActWSBQuery", "未上报查询"};
    platform::TAction ActBH{&ActionList1, "ActBH", "驳回"};
    platform::TAction ActUnSB{&ActionList1, "ActUnSB", "撤销上报"};
    platform::TAction ActNew{&ActionList1, "ActNew", "新增"};
    platform::TAction ActAddRow{&ActionList1, "ActAddRow", "添行"};
    platform::TAction ActDelRow{&ActionList1, "ActDelRow", "删行"};
    platform::TAction ActDel{&ActionList1, "ActDel", "删除"};
    platform::TAction ActReCheck{&ActionList1, "ActReCheck", "送审"};
    platform::TAction ActClose{&ActionList1, "ActClose", "退出"};
    platform::TAction ActCheckPass{&ActionList1, "ActCheckPass", "审核通过"};
    platform::TAction ActReturn{&ActionList1, "ActReturn", "退回"};
    platform::TAction ActPrint{&ActionList1, "ActPrint", "打印"};
    platform::TAction ActAllSB{&ActionList1, "ActAllSB", "全部上报"};
    platform::TAction ActZZWD{&ActionList1, "ActZZWD", "纸质文档"};
    platform::TAction ActYJ{&ActionList1, "ActYJ", "财专办"};
    platform::TAction ActFSSave{&ActionList1, "ActFSSave", "保存"};
    platform::TAction ActBHYY{&ActionList1, "ActBHYY", "驳回原因"};
    platform::TAction ActCXSH{&ActionList1, "ActCXSH", "撤消审核"};
    platform::TAction ActCXSS{&ActionList1, "ActCXSS", "撤消送审"};
    platform::TAction ActZHZ{&ActionList1, "ActZHZ", "转汇总"};
};

}  // namespace treasury_client
