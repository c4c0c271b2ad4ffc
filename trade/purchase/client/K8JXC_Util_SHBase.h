// Acceptance bills: the base model of the acceptance against orders and
// without order. An acceptance head (Jxc_shdh) holds one line (Jxc_shdb)
// per goods received; confirming it marks the lines confirmed, hands the
// amounts to payables as a payables source document and books the
// department budgets, all in one request:
//
//     TK8JXC_YSD& bill = ...;             // a saved, unconfirmed acceptance
//     bill.ExecuteAction(cgaConfirm);     // asks, checks, saves, confirms
//
// A confirmation whose request fails is rolled back: head and lines back
// to state 0 and the bill saved once more.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "K8JXC_Util_BM_BaseD.h"
#include "K8JXC_Util_UIComm.h"
#include "platform/core/collection.h"
#include "platform/data/cacheitem.h"
#include "platform/remote/request.h"

namespace platform {
class TButtonEdit;
class TK8CtrlColumnSets;
class TK8GridView;
}  // namespace platform

namespace trade_common_client {
class TK8CGPrinter;
}

namespace purchase_client {

enum : int {
    cgaCalcuPrice = 6148,  // 反算单价
    cgaBackPrint = 6151,   // 回执打印
    cgaQuickPrint = 6156,  // 快捷打印
    cgaReConform = 6157,   // takes back one line
};

// Values of an acceptance row by column.
inline int32_t ShInt(platform::TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsInteger(); }
inline double ShFloat(platform::TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsFloat(); }
inline std::string ShText(platform::TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsString(); }

// The receipt printing screen the acceptance bills open.
inline constexpr uint32_t cls_FrmCheckPrint = 0x1202002f;

// Purchase types of an acceptance line.
enum TCGType : int32_t { cgtOneOff = 0, cgtStore = 1, cgtDirect = 2 };

// The unit price of a total for received plus gift quantities: the total
// divided by their sum; false (nothing changed) when the sum is 0.
bool CalcUnitPrice(double total, double quantity, double gift, double& unitPrice);

// The store of the department's physical store (a store row of kind 1 or
// 2 whose department is dept); 0 when it has none. hasStore tells whether
// the department has any store row.
int32_t DeptRealStore(platform::TK8UIContext& context, int32_t dept, bool* hasStore = nullptr, int32_t* kind = nullptr);

// The bill selection rows of order lines: one row per run of equal order
// numbers, a copy of the run's first line with the run's summed amount.
void OrderSelectionRows(platform::TQELCollection& lines, platform::TQELCollection& rows);
// Keeps the order lines of the orders chosen in the selection dialog,
// sorted by goods (stable).
void KeepChosenOrders(platform::TQELCollection& lines, trade_common_client::TQELList& chosen);
// The same for lines of any table: one selection row per run of equal
// codeColumn texts (a copy of the run's first line whose moneyColumn holds
// the run's sum), and the lines of the chosen rows' codes kept, sorted
// stably by the integer sortColumn.
void RunSelectionRows(platform::TQELCollection& lines, platform::TQELCollection& rows, uint32_t table,
                      int16_t codeColumn, int16_t moneyColumn);
void KeepChosenRuns(platform::TQELCollection& lines, trade_common_client::TQELList& chosen, int16_t codeColumn,
                    int16_t sortColumn);

// An edit of an acceptance screen's right-hand panel: the column it shows
// (with the column whose text is its caption, 0 for none) and whether the
// user may change it.
struct TPanelField {
    platform::TButtonEdit* Edit;
    int16_t Column, Shown;
    bool Editable;
};
void BindPanelFields(platform::TK8CtrlColumnSets& sets, std::span<const TPanelField> fields);

// Fills printer (its scheme key set) with every row of grid, the head row
// as the title row.
void PrintEveryGridRow(trade_common_client::TK8CGPrinter& printer, platform::TK8GridView& grid);

class TK8JXC_SHBase : public TK8JXCBM_BaseD, public trade_common_client::IBillSelection {
public:
    ~TK8JXC_SHBase() override;
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    // The purchase type column becomes a pick list of its three texts,
    // shown and entered as text, stored as 0, 1, 2.
    void Notify(int code) override;
    void CreateNotify(platform::TQELBase* sender, int param) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    bool BeforeAdd() override { return true; }
    void AfterAdd() override;
    bool BeforeSave() override;
    bool BeforeDelete() override;
    bool BillCanModify() override;
    void ExtSavedRequest(platform::IQELRequest& request) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    // The checker lookup offers checkers (duty 406) and buyers who check (505).
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;

    void ActConfirm(platform::TQELUIActionInfo& info, int mode);
    // 反算单价: the current line's unit price from its total through the
    // unit-price dialog.
    void ActCalcuPrice(platform::TQELUIActionInfo& info, int mode);
    virtual void ActSinglePrintHZ(platform::TQELUIActionInfo& info, int mode) { (void)info; (void)mode; }

    // True when another user confirmed a line of the bill meanwhile
    // ("记录已被其他人确认过,请重新刷新!" shown).
    bool HasConformed();
    // Amounts rounded to the cent; direct in-out lines without store get
    // their department's physical store.
    void WriteStore(bool write);
    void SetAuditor();
    // The confirmation request: confirmation, payables source document,
    // budget bookings; executed once.
    void ExtRequest();

    // Loads the supplier's open order lines and opens the bill selection
    // dialog on them, one row per order; the orders chosen become the
    // bill's lines (FeedBackSelectedList).
    void GetGYSDataByGYSID(int32_t supplierID);
    // Removes every line of the bill; answers whether there were lines.
    bool AskIfClearSubData();

    // IBillSelection: the orders of the loaded order lines.
    bool GetCanMutilSelect() override { return true; }
    trade_common_client::TBillSelectionGridHeadArr GetGridHeadArr() override;
    uint32_t GetDataTableID() override;
    std::string GetFormatedString(const std::string& text, int32_t) override { return text; }
    void FetchDataCollection(platform::TQELCollection& collection) override;
    void FeedBackSelectedList(trade_common_client::TQELList& list) override;

    const platform::TQELCollection& OrderLines() const { return orderLines_; }

    bool Confirming() const { return confirming_; }
    int NotifyParam() const { return notifyParam_; }

protected:
    // 反算单价 … 退出, with or without 修改 (and 增行, 插行), 打印 with the image given.
    void DefineAcceptanceActions(platform::TActionItemDefiner& d, bool modify, int printImage, bool addRows = false);
    platform::TK8CacheItem& Head() const { return *GetMasterCacheItem(); }
    platform::TK8CacheItem& Line(int i) { return BillDataObj().DetailItem(i); }
    platform::TK8CacheItem* CurrentLine();
    // Removes line i from the bill.
    void RemoveLine(int i);
    // Whether the bill may still be changed (head and stored state 0).
    bool NotAudited();

    bool confirming_ = false;
    bool updateCGJHD_ = false;
    std::vector<int> typeConversions_;
    int notifyParam_ = 0;
    // The open order lines of the head's supplier, as last loaded.
    platform::TQELCollection orderLines_;
};

}  // namespace purchase_client
