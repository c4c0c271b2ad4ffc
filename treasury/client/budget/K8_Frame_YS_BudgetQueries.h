// The budget queries: the final-budget query (0x13220052, condition screen
// 0x13220068, detail 0x13220053), the split detail query (0x13220054,
// condition screen 0x13220055) and the split tracking query (0x13220056,
// condition screen 0x1322006c, detail 0x13220057).
//
// The drill-downs hand a detail condition object to the detail screen,
// shown modally; the object is released when the detail screen closes.
#pragma once

#include <memory>
#include <vector>

#include "K8_Frame_JZZFQueryCondiBase.h"
#include "K8_Util_YSYE_Filter.h"
#include "platform/analysis/fixqalys.h"
#include "platform/data/basedataatoms.h"

namespace platform {
class TSqlDatabase;
}

namespace treasury_client {

// YS_YSYE as the final-budget statement reads it: its catalogue columns and
// the row key G_ID (added when missing).
void EnsureBudgetQueryColumns(platform::TSqlDatabase& db);

// The title labels and print lines shared by the budget query screens.
class TYSQueryScreenBase : public platform::TK8AbsFixQAlysBaseFrame {
public:
    TYSQueryScreenBase(bool batchLine, bool moneyLine);
    void PreparePrint(platform::TK8QAlysPrinter& printer) override;

    platform::TLabel lbDWMCTitle{&K8Panel_Title, "lbDWMCTitle", "单位名称："};
    platform::TLabel lbDWMC{&K8Panel_Title, "lbDWMC"};
    platform::TLabel lbYSNDTitle{&K8Panel_Title, "lbYSNDTitle", "预算年度："};
    platform::TLabel lbYSND{&K8Panel_Title, "lbYSND"};
    platform::TLabel lbYSPCTitle{&K8Panel_Title, "lbYSPCTitle", "预算批次："};
    platform::TLabel lbYSPC{&K8Panel_Title, "lbYSPC"};
    platform::TLabel lbJEDWTitle{&K8Panel_Title, "lbJEDWTitle", "金额单位："};
    // The budget tables keep yuan: the figures are shown as kept.
    platform::TLabel lbJEDW{&K8Panel_Title, "lbJEDW", "元"};

private:
    bool batchLine_, moneyLine_;
};

// ---- final budget

class TFrmYSYEQuery : public TYSQueryScreenBase {
public:
    K8_CLASS(TFrmYSYEQuery, 0x13220052);
    TFrmYSYEQuery() : TYSQueryScreenBase(false, true) {}
    void CustomizeFrame() override;
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TYSYEQueryAtom>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x13220068; }
    bool DefineNeedOrgFrame() override { return true; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void BeforeProcessRqst(platform::IQELRequest& request) override;
    void DoGridViewDblClick(bool& handled) override;
    TYSYEQueryAtom& Condition() { return static_cast<TYSYEQueryAtom&>(GetFilter()); }
};

class TFrmYSYECondi : public TK8FrameJZZFQueryCondiBase {
public:
    K8_CLASS(TFrmYSYECondi, 0x13220068);
    TFrmYSYECondi();
    void CustomizeFrame() override;
    void FillCtlsValue() override;
    void SetCtlsEvent(bool clear) override;
    bool DefineNeedOrgFrame() override { return false; }
    void FillCtlsValueBack() override;
    void K8Button_OkClick() override;
    TYSYEQueryAtom* Condition() const { return dynamic_cast<TYSYEQueryAtom*>(GetFilter()); }

    platform::TLabel LabelYear{&K8Panel_Client, "LabelYear", "预算年度："};
    platform::TSpinEdit SpinEditYear{&K8Panel_Client, "SpinEditYear"};
};

class TFrmYSYEMXQuery : public TYSQueryScreenBase {
public:
    K8_CLASS(TFrmYSYEMXQuery, 0x13220053);
    TFrmYSYEMXQuery();
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TYSYEMXQueryAtom>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void BeforeProcessRqst(platform::IQELRequest& request) override;
    TYSYEMXQueryAtom& Condition() { return static_cast<TYSYEMXQueryAtom&>(GetFilter()); }
};

// ---- split detail

class TFrmYSCFMXResult : public TYSQueryScreenBase {
public:
    K8_CLASS(TFrmYSCFMXResult, 0x13220054);
    TFrmYSCFMXResult() : TYSQueryScreenBase(true, true) {}
    void CustomizeFrame() override;
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TYSCFMXQueryAtom>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x13220055; }
    bool DefineNeedOrgFrame() override { return true; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void BeforeProcessRqst(platform::IQELRequest& request) override;
    void DoGridViewDblClick(bool& handled) override { handled = false; }
    TYSCFMXQueryAtom& Condition() { return static_cast<TYSCFMXQueryAtom&>(GetFilter()); }
};

class TFrmYSCFMXCondi : public TK8FrameJZZFQueryCondiBase {
public:
    K8_CLASS(TFrmYSCFMXCondi, 0x13220055);
    TFrmYSCFMXCondi();
    void CustomizeFrame() override;
    void FillCtlsValue() override;
    void SetCtlsEvent(bool clear) override;
    bool DefineNeedOrgFrame() override { return false; }
    void FillCtlsValueBack() override;
    void K8Button_OkClick() override;
    void CBYSPCChange();
    // Refills the summary names when a summary mark is chosen: only those of the mark.
    void CBHZMCDropDown();
    // The subject choice: a pick list of the subjects in use, the chosen
    // ones preselected; a confirmed choice replaces them.
    void ChooseSubjects();
    TYSCFMXQueryAtom* Condition() const { return dynamic_cast<TYSCFMXQueryAtom*>(GetFilter()); }

    platform::TK8ComboBox CBYSND{&K8Panel_Client, "CBYSND"};
    platform::TK8ComboBox CBYSPC{&K8Panel_Client, "CBYSPC"};
    platform::TK8ComboBox CBYSTZ{&K8Panel_Client, "CBYSTZ"};
    platform::TK8ComboBox CBZJXZ{&K8Panel_Client, "CBZJXZ"};
    platform::TK8ComboBox CBHZBS{&K8Panel_Client, "CBHZBS"};
    platform::TK8ComboBox CBHZMC{&K8Panel_Client, "CBHZMC"};
    platform::TDateEdit DatePickStart{&K8Panel_Client, "DatePickStart"};
    platform::TDateEdit DatePickEnd{&K8Panel_Client, "DatePickEnd"};
    platform::TK8Edit BtnEdtKM{&K8Panel_Client, "BtnEdtKM"};  // the chosen subjects' names, read only
    platform::TK8Button BtnKM{&K8Panel_Client, "BtnKM", "..."};

private:
    void ShowSubjects(const std::vector<int32_t>& ids);
    platform::TYSPCInfoData info_;
    int32_t dropDownMark_ = 0;  // the summary mark of the last drop-down (0 none)
};

// ---- split tracking

class TFrmYSCFInvalidQuery : public TYSQueryScreenBase {
public:
    K8_CLASS(TFrmYSCFInvalidQuery, 0x13220056);
    TFrmYSCFInvalidQuery() : TYSQueryScreenBase(true, false) {}
    void CustomizeFrame() override;
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TYSCFInvalidQueryAtom>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x1322006c; }
    bool DefineNeedOrgFrame() override { return true; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void BeforeProcessRqst(platform::IQELRequest& request) override;
    void DoGridViewDblClick(bool& handled) override;
    TYSCFInvalidQueryAtom& Condition() { return static_cast<TYSCFInvalidQueryAtom&>(GetFilter()); }
};

class TFrmYSCFInvalidCondi : public TK8FrameJZZFQueryCondiBase {
public:
    K8_CLASS(TFrmYSCFInvalidCondi, 0x1322006c);
    TFrmYSCFInvalidCondi();
    void CustomizeFrame() override;
    void FillCtlsValue() override;
    void SetCtlsEvent(bool clear) override;
    bool DefineNeedOrgFrame() override { return false; }
    void FillCtlsValueBack() override;
    void K8Button_OkClick() override;
    bool TZEnabled();
    TYSCFInvalidQueryAtom* Condition() const { return dynamic_cast<TYSCFInvalidQueryAtom*>(GetFilter()); }

    platform::TK8ComboBox CBYSND{&K8Panel_Client, "CBYSND"};
    platform::TK8ComboBox CBYSPC{&K8Panel_Client, "CBYSPC"};
    platform::TK8ComboBox CBYSTZ{&K8Panel_Client, "CBYSTZ"};

private:
    platform::TYSPCInfoData info_;
};

class TFrmYSCFInvalidMXQuery : public TYSQueryScreenBase {
public:
    K8_CLASS(TFrmYSCFInvalidMXQuery, 0x13220057);
    TFrmYSCFInvalidMXQuery() : TYSQueryScreenBase(true, true) { Action_ReQuery.SetVisible(false); }
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TYSCFInvalidMXQueryAtom>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void BeforeProcessRqst(platform::IQELRequest& request) override;
    TYSCFInvalidMXQueryAtom& Condition() { return static_cast<TYSCFInvalidMXQueryAtom&>(GetFilter()); }
};

}  // namespace treasury_client
