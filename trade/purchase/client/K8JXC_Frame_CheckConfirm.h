// The acceptance confirmation ("验收审核", 0x12020031): saved acceptances
// reviewed and confirmed in bulk without opening them as bills. The user
// filters by supplier, dates, department or store, picks acceptance bills
// in the bill selection dialog ("提取"), corrects quantities, prices,
// suppliers, purchase types, departments, stores and the acceptance date
// row by row, saves the corrections ("保存") and submits ("提交"): one
// request confirms the rows, writes a payables source document per run of
// rows of one bill and books the department budgets.
//
// Both saving and submitting first ask the database whether another user
// confirmed one of the rows meanwhile and then send nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Util_UIComm.h"
#include "platform/core/collection.h"
#include "platform/core/currency.h"
#include "platform/data/cacheitem.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace purchase_client {

// Grid columns of the confirmation screen.
enum : int {
    ccBillCode = 1, ccWPCode, ccWPName, ccModel, ccUnit, ccOrderQty, ccTotalQty, ccPrice, ccMoney, ccGYS, ccMemo, ccColCount
};

class TFrmCheckConfirm : public platform::TK8ClientBaseFrame,
                         public trade_common_client::IBillSelection,
                         private platform::IGridDataEvent {
public:
    K8_CLASS(TFrmCheckConfirm, 0x12020031);
    TFrmCheckConfirm();
    ~TFrmCheckConfirm() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    int GetHelpContext() const { return 10030800; }

    // Filter panel (the bill code edit is not read).
    platform::TLabel LblGYS{this, "LblGYS", "供应商:"};
    platform::TButtonEdit BueGYS{this, "BueGYS"};
    platform::TLabel LblBillCode{this, "LblBillCode", "单据编号:"};
    platform::TEdit EdtBillCode{this, "EdtBillCode"};
    platform::TLabel LblDate{this, "LblDate", "验收日期: "};
    platform::TDateEdit DpeStartDate{this, "DpeStartDate"};
    platform::TLabel LblTo{this, "LblTo", "至 "};
    platform::TDateEdit DpeEndDate{this, "DpeEndDate"};
    platform::TLabel LblBM{this, "LblBM", "部门:"};
    platform::TButtonEdit BMBEdt{this, "BMBEdt"};
    platform::TLabel LblStore{this, "LblStore", "仓库:"};
    platform::TButtonEdit StoreBEdt{this, "StoreBEdt"};
    platform::TGroupBox K8GroupBox1{this, "K8GroupBox1"};
    platform::TK8GridView GvConfirm{this, "GvConfirm"};
    // Bottom panel, enabled while rows are loaded: the current row's own
    // store or department and its bill's acceptance date, captioned apart
    // from the filter's 仓库, 部门 and 验收日期 above.
    platform::TPanel PnlBottom{this, "PnlBottom"};
    platform::TLabel LblBuyType{&PnlBottom, "LblBuyType", "采购方式:  "};
    platform::TComboBox CbbBuyType{&PnlBottom, "CbbBuyType"};
    platform::TLabel LblRowStore{&PnlBottom, "LblRowStore", "本行仓库:"};
    platform::TButtonEdit BueStore{&PnlBottom, "BueStore"};
    platform::TLabel LblRowBM{&PnlBottom, "LblRowBM", "本行部门:"};
    platform::TButtonEdit BueBM{&PnlBottom, "BueBM"};
    platform::TLabel LblCheckDate{&PnlBottom, "LblCheckDate", "本单验收日期:"};
    platform::TDateEdit DpeCheckDate{&PnlBottom, "DpeCheckDate"};
    platform::TLabel LblTotal{&PnlBottom, "LblTotal", "总金额:  "};
    platform::TLabel lcTotal{&PnlBottom, "lcTotal", "0.00"};

    platform::TActionList Actions{this, "Actions"};
    platform::TAction ActChoose{&Actions, "ActChoose", "提取"};
    platform::TAction ActSave{&Actions, "ActSave", "保存"};
    platform::TAction ActSubmit{&Actions, "ActSubmit", "提交"};
    platform::TAction ActDel{&Actions, "ActDel", "删除"};
    platform::TAction ActPreview{&Actions, "ActPreview", "预览"};
    platform::TAction ActPrint{&Actions, "ActPrint", "打印"};
    platform::TAction ActClose{&Actions, "ActClose", "退出"};
    platform::TAction ActRecalc{&Actions, "ActRecalc", "ActRecalc"};
    platform::TAction ActDateEnable{&Actions, "ActDateEnable", "ActDateEnable"};

    platform::TQELCollection& Rows() { return rows_; }
    platform::TK8CacheItem& Row(int i) { return rows_.ItemAs<platform::TK8CacheItem>(i); }
    platform::TK8CacheItem* CurrentRow();
    platform::TK8CacheItem& Filter() { return *filter_; }
    double Total() const { return total_.ToDouble(); }

    // The filter's supplier, department or store (as their lookups set
    // them); a department clears the store and a store the department.
    void SetFilterGYS(int32_t id, const std::string& code, const std::string& name);
    void SetFilterDept(int32_t id, const std::string& code, const std::string& name);
    void SetFilterStore(int32_t id, const std::string& code, const std::string& name);
    // The current row's department or store (the bottom panel's lookups).
    void SetRowDept(int32_t id, const std::string& code, const std::string& name);
    void SetRowStore(int32_t id, const std::string& code, const std::string& name);

    // Raises the first refusal of the current row; may turn a one-off
    // row into direct in-out (the user's answer) and fill its store.
    void CheckCurrentRow();
    // Every row of the current row's bill takes the acceptance date edit.
    void ApplyCheckDate();
    // The sum of the rows' amounts, each to the cent.
    platform::Currency GetToTalMoney();
    void Save();
    void Submit();
    void DeleteCurrent();
    void PrintRows(bool preview);

    // IBillSelection: one row per acceptance bill of the filter.
    bool GetCanMutilSelect() override { return true; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    uint32_t GetDataTableID() override;
    std::string GetFormatedString(const std::string& text, int32_t) override { return text; }
    void FetchDataCollection(platform::TQELCollection& collection) override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

private:
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    void ShowRow(int index);
    void ShowRows();
    void ShowTotal();
    void ShowCurrent();
    void ShowPanel(int index);
    void UpdateActions();
    void PickSupplierForRow();
    void SetRowsSupplier(int32_t id, const std::string& code, const std::string& name);
    void SetFilterRef(int16_t idColumn, platform::TButtonEdit& edit, int32_t id, const std::string& code,
                      const std::string& name);
    void FillRowRef(int16_t idColumn, int32_t id, const std::string& code, const std::string& name);
    // True (hint shown) when a loaded row was confirmed by someone else.
    bool ConfirmedMeanwhile();
    std::vector<platform::TK8CacheItem*> RowPointers();
    void Choose();

    std::unique_ptr<platform::TK8CacheItem> filter_;
    std::unique_ptr<platform::TK8CacheItem> work_;
    platform::TQELCollection rows_;
    platform::Currency total_;
    bool moving_ = false;
};

}  // namespace purchase_client
