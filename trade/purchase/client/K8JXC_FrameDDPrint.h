// Order printing ("订单打印", 0x12020050): the order lines of a supplier, a
// department or a store within a date range, with their approvers, printed
// as a purchase order sheet by supplier or by department or store; the
// printed lines are then marked as printed. Whether only approved orders
// are printed and the approval level are kept on the purchasing service.
//
// The grid is queried again before a print only when a condition changed
// since the last query. The total adds the amounts in fixed point (four
// decimals) so that many small amounts do not drift:
//
//     DDPrintTotal({0.1, 0.2})   // 0.3 exactly (0.1 + 0.2 in doubles is 0.30000000000000004)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/reflabel.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/sql/recordset.h"

namespace platform {
class TCWPrinter;
class TK8CtrlColumnSets;
}  // namespace platform

namespace purchase_client {

// The amounts added as 64-bit units of 1/10000 (each step rounded), then
// rounded to the cent.
double DDPrintTotal(const std::vector<double>& amounts);

// Grid columns: each shows the answered field of its caption's name.
enum : int {
    ddpRwID = 1, ddpWPID, ddpWPName, ddpWPModel, ddpUnit, ddpQty, ddpPrice, ddpMoney, ddpDept, ddpStore, ddpGYS,
    ddpLastPrice, ddpChecker1, ddpChecker9 = ddpChecker1 + 8, ddpPrinted, ddpColCount
};

// Print kinds: the sheet's third header line names the supplier, the
// department or the store.
enum : int { ddkByGYS = 1, ddkByDept = 2, ddkByStore = 3 };

class TFrmDDPrint : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmDDPrint, 0x12020050);
    TFrmDDPrint();
    ~TFrmDDPrint() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    int GetHelpContext() const { return 10031000; }

    platform::TActionList Actions{this, "Actions"};
    platform::TAction ActChoose{&Actions, "ActChoose", "提取"};
    platform::TAction ActPrintByDeporStore{&Actions, "ActPrintByDeporStore", "按部门/仓库打印"};
    platform::TAction ActPrintbyGYS{&Actions, "ActPrintbyGYS", "按供应商打印"};
    platform::TAction ActClose{&Actions, "ActClose", "退出"};
    platform::TAction ActShowHide{&Actions, "ActShowHide", "显示隐藏选项"};
    platform::TPanel CondPanel{this, "CondPanel"};
    platform::TLabel LblDate{&CondPanel, "LblDate", "订单日期"};
    platform::TDateEdit DDStartDate{&CondPanel, "DDStartDate"};
    platform::TLabel LblTo{&CondPanel, "LblTo", "至"};
    platform::TDateEdit DDEndDate{&CondPanel, "DDEndDate"};
    platform::TLabel LblGYS{&CondPanel, "LblGYS", "供应商: "};
    platform::TButtonEdit BueGYS{&CondPanel, "BueGYS"};
    platform::TLabel LblBM{&CondPanel, "LblBM", "部门: "};
    platform::TButtonEdit BMBEdt{&CondPanel, "BMBEdt"};
    platform::TLabel LblStore{&CondPanel, "LblStore", "仓库: "};
    platform::TButtonEdit StoreBEdt{&CondPanel, "StoreBEdt"};
    platform::TCheckBox CBBNotPrinted{&CondPanel, "CBBNotPrinted", "只提取未打印的订单"};
    platform::TCheckBox CBBChecked{&CondPanel, "CBBChecked", "打印已审批的订单"};
    platform::TLabel LblCheckLevel{&CondPanel, "LblCheckLevel", "审批级次: "};
    platform::TComboBox CbbCheckLevel{&CondPanel, "CbbCheckLevel"};
    platform::TK8GridView GvCheckList{this, "GvCheckList"};
    platform::TLabel LblPrinttitle{this, "LblPrinttitle", "单位名称: "};
    platform::TEdit lePrinttitle{this, "lePrinttitle"};
    platform::TLabel LblTotal{this, "LblTotal", "总金额: "};
    platform::TAmountEdit lcTotal{this, "lcTotal", 2};

    // Widths: none for columns 1 and 2, the first level approver columns
    // shown, the others hidden.
    void ShowCheckers(int level);
    // The columns, then ShowCheckers with the current level.
    void InitGrid();
    // Sends the conditions and shows the answered lines.
    void UpdateQuery();
    // The grid from the answered lines (nullptr: none).
    void ReBuildGrid(const platform::TQELRecordSet* records);
    void Choose();
    void PrintByGYS();
    void PrintByDeptOrStore();
    // Prints the grid as the order sheet of the kind; marks the printed
    // lines when the print went out.
    void PrintGrid(int kind);
    // The sheet's header lines of the kind; raises for an unknown kind.
    void InitPrintInfo(platform::TCWPrinter& printer, int kind);
    // Marks the lines of every grid row (the RwID cells, 0 for empty) printed.
    void UpdatePrintFlag();
    void GetPrintCfg();
    void UpdatePrintCfg();

    bool QueryCurrent() const { return queryCurrent_; }
    double Total() const { return total_; }
    int32_t GYSID() const { return RefID(gys_); }
    int32_t DeptID() const { return RefID(dept_); }
    int32_t StoreID() const { return RefID(store_); }

private:
    struct TRefSelection {
        std::unique_ptr<platform::TK8RefTableLabel> Ref;
        std::unique_ptr<platform::TK8CtrlColumnSets> Sets;
        platform::TK8CacheItem* Row = nullptr;
        int Handler = -1;
    };
    static int32_t RefID(const TRefSelection& sel);
    void BindSelection(TRefSelection& sel, uint32_t table, platform::TButtonEdit& edit);
    void ClearSelection(TRefSelection& sel);
    void SelectionChanged(TRefSelection& sel);
    void FocusControl(platform::TControl& control);
    std::string RefText(const TRefSelection& sel, const char* what) const;

    bool queryCurrent_ = false;
    bool loadingCfg_ = false;
    TRefSelection dept_, store_, gys_;
    int storeLookupHandler_ = -1;
    double total_ = 0;
};

}  // namespace purchase_client
