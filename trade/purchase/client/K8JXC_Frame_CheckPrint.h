// The acceptance receipt (回执, "回执打印" 0x1202002f): the accepted rows of
// one or more acceptance bills of one supplier, printed under a header with
// the organisation, the receipt date, the supplier, the bill code, the
// maker and the total in figures and in Chinese capital money words. The
// screen opens with one bill's rows (quick print from a saved bill: its
// head row as the object) or empty; "提取" picks bills of the filtered
// supplier in the bill selection dialog. It only reads.
//
//     RealRound(2, 10.126)                     // 10.13
//     CheckPrintTotal({10.126, 5.004})         // 15.13
//     platform::FloatToChineseMoneyStr(15.13)  // "壹拾伍元壹角叁分"
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Util_UIComm.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/collection.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TCWPrinter;
}
namespace trade_common_client {
class TK8CGPrinter;
}

namespace purchase_client {

// X rounded half up to N decimals: Trunc(X × F + 0.5) / F with F = 10^N,
// at least 10 (an N below 1 rounds to one decimal); Trunc cuts toward
// zero to a 64-bit integer.
double RealRound(int n, double x);

// The sum of the amounts each rounded by RealRound(2, …), added in fixed
// point with four decimals.
double CheckPrintTotal(const std::vector<double>& amounts);

// Grid columns of the receipt (column 0 carries no caption).
enum : int {
    cpWPCode = 1, cpWPName, cpWPModel, cpUnit, cpOrderQty, cpTotalQty, cpPrice, cpMoney, cpDept, cpStore, cpMemo,
    cpColCount
};

class TFrmCheckPrint : public platform::TK8ClientBaseFrame, public trade_common_client::IBillSelection {
public:
    K8_CLASS(TFrmCheckPrint, 0x1202002f);
    // How the last "打印" printed: the report printer's Print (a screen
    // opened with a bill) or the grid printer's QPrint.
    enum TPrintRoute { prNone, prPrint, prQPrint };

    TFrmCheckPrint();
    ~TFrmCheckPrint() override;
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TActionList Actions{this, "Actions"};
    platform::TAction ActChoose{&Actions, "ActChoose", "提取"};
    platform::TAction ActPreview{&Actions, "ActPreview", "预览"};
    platform::TAction ActPrint{&Actions, "ActPrint", "打印"};
    platform::TAction ActClose{&Actions, "ActClose", "退出"};
    platform::TPanel FilterPanel{this, "FilterPanel"};
    platform::TLabel LblBillType{&FilterPanel, "LblBillType", "验收类型:"};
    platform::TComboBox CbbBillType{&FilterPanel, "CbbBillType"};
    platform::TLabel LblGYS{&FilterPanel, "LblGYS", "供应商:"};
    platform::TButtonEdit BueGYS{&FilterPanel, "BueGYS"};
    platform::TLabel LblBillCode{&FilterPanel, "LblBillCode", "单据编号:"};
    platform::TButtonEdit EdtBillCode{&FilterPanel, "EdtBillCode"};
    platform::TLabel LblDate{&FilterPanel, "LblDate", "验收日期: "};
    platform::TDateEdit DpeStartDate{&FilterPanel, "DpeStartDate"};
    platform::TLabel LblTo{&FilterPanel, "LblTo", "至 "};
    platform::TDateEdit DpeEndDate{&FilterPanel, "DpeEndDate"};
    platform::TLabel LblYHY{&FilterPanel, "LblYHY", "验货员:"};
    platform::TButtonEdit BueYHY{&FilterPanel, "BueYHY"};
    platform::TLabel LblBM{&FilterPanel, "LblBM", "部门:"};
    platform::TButtonEdit BMBEdt{&FilterPanel, "BMBEdt"};
    platform::TLabel LblStore{&FilterPanel, "LblStore", "仓库:"};
    platform::TButtonEdit StoreBEdt{&FilterPanel, "StoreBEdt"};
    platform::TK8GridView GvCheckList{this, "GvCheckList"};
    platform::TLabel LblTotal{this, "LblTotal", "总金额："};
    platform::TEdit lcTotal{this, "lcTotal"};
    platform::TLabel LblPrinttitle{this, "LblPrinttitle", "单位名称"};
    platform::TEdit lePrinttitle{this, "lePrinttitle"};

    // IBillSelection
    bool GetCanMutilSelect() override { return true; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    uint32_t GetDataTableID() override;
    std::string GetFormatedString(const std::string& text, int32_t columnID) override {
        (void)columnID;
        return text;
    }
    void FetchDataCollection(platform::TQELCollection& collection) override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

    void Choose();
    void Preview();
    void Print();
    // Writes the receipt's header lines.
    void InitPrintInfo(platform::TCWPrinter& printer);
    void RefreshTableData();

    platform::TK8CacheItem& FilterRow() const { return *filterRow_; }
    const platform::TQELCollection& LoadedRows() const { return loaded_; }
    bool Preloaded() const { return preloaded_; }
    bool CtrlFlag() const { return ctrlFlag_; }
    TPrintRoute LastPrintRoute() const { return lastRoute_; }

private:
    // The grid and the header lines into the printer.
    void PreparePrint(trade_common_client::TK8CGPrinter& printer);
    void ShowTotal();
    void ClearReference(int16_t idColumn);
    void SendLoad(int queryKind, const std::string& codes, platform::TQELCollection& into);

    std::unique_ptr<platform::TK8CacheItem> filterRow_;
    std::unique_ptr<platform::TK8CtrlColumnSets> filterSets_;
    platform::TQELCollection loaded_;
    bool preloaded_ = false;
    bool ctrlFlag_ = false;
    int opening_ = -1;
    TPrintRoute lastRoute_ = prNone;
    std::vector<int> handlers_;
};

}  // namespace purchase_client
