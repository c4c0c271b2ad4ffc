// The note query ("票据查询"): the receivables notes entered in a range of
// months, optionally within a range of note codes and of one note kind; a
// double click opens the note. Groups a person makes fold and unfold on a
// double click on their subtotal, and each group prints on pages of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Util_Receivables_BillFind.h"
#include "K8_Util_Receivables_QueryRefs.h"
#include "platform/analysis/collectqalys.h"

namespace platform {
class TK8CtrlColumnSets;
class TK8CacheItem;
}  // namespace platform

namespace receivables_client {

class TFrmReceivablesBillFind : public platform::TK8CollectQAlysBaseFrame {
public:
    K8_CLASS(TFrmReceivablesBillFind, 0x1182019c);

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TBillFindFilter>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x1182019d; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void QueryRefBill() override;

    TBillFindFilter& GetPaymentFilter() { return static_cast<TBillFindFilter&>(GetFilter()); }

protected:
    // The total and subtotal labels go to the note code; a collapse keeps
    // the grouped columns and the note amount; the page header names no
    // group (the groups are the user's own), and every shown column prints.
    std::string TotalLabelField() const override { return "NoteCode"; }
    std::vector<std::string> CollapseFields() const override;
    std::vector<std::string> PageHeaderLines() const override { return {}; }
    std::vector<std::string> UnprintedFields() const override { return {}; }
};

class TFrmReceivalbesBillFindCnd : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TFrmReceivalbesBillFindCnd, 0x1182019d);
    TFrmReceivalbesBillFindCnd();
    ~TFrmReceivalbesBillFindCnd() override;

    void InitFrame() override;
    void CustomizeFrame() override;
    void InitFormCtrls();
    bool CheckCanOk() override { return true; }
    void K8Button_OkClick() override;
    void FinalFrame() override;

    platform::TLabel LblDate{&K8Panel_Client, "LblDate", "入帐日期:"};
    platform::TSpinEdit SpeSY{&K8Panel_Client, "SpeSY"};
    platform::TLabel LblSY{&K8Panel_Client, "LblSY", "年"};
    platform::TSpinEdit SpeSM{&K8Panel_Client, "SpeSM"};
    platform::TLabel LblSM{&K8Panel_Client, "LblSM", "月  至"};
    platform::TSpinEdit SpeEY{&K8Panel_Client, "SpeEY"};
    platform::TLabel LblEY{&K8Panel_Client, "LblEY", "年"};
    platform::TSpinEdit SpeEM{&K8Panel_Client, "SpeEM"};
    platform::TLabel LblEM{&K8Panel_Client, "LblEM", "月"};
    platform::TLabel LblCode{&K8Panel_Client, "LblCode", "单据编号"};
    platform::TButtonEdit BeNoteCodeBeg{&K8Panel_Client, "BeNoteCodeBeg"};
    platform::TLabel LblCodeTo{&K8Panel_Client, "LblCodeTo", "至:"};
    platform::TButtonEdit BeNoteCodeEnd{&K8Panel_Client, "BeNoteCodeEnd"};
    platform::TLabel LblStyle{&K8Panel_Client, "LblStyle", "单据类型"};
    platform::TButtonEdit BeNoteStyle{&K8Panel_Client, "BeNoteStyle"};

    // The condition row's note kind (column 32) and its name (column 68).
    platform::TK8CacheItem* Row() const { return row_.get(); }

private:
    TBillFindFilter* Filter() const { return dynamic_cast<TBillFindFilter*>(GetFilter()); }

    std::unique_ptr<platform::TK8CacheItem> row_;
    std::unique_ptr<platform::TK8CtrlColumnSets> sets_;
};

}  // namespace receivables_client
