// What the two order notification screens share: a buyer picks himself,
// then one supplier after another; for each supplier the screen shows the
// goods to order under one order number and "已通知" stamps the number,
// the maker, the make date and pipe state 8 into the supplier's plan lines.
// The head row (a working row of the plan lines' table) carries the buyer,
// the order number, the maker, the make date and the supplier name, and
// owns the shown rows as its sub-rows for template printing.
//
// A screen derives from TOrderNotifyBase, hands its controls to
// SetControls and implements the hooks: what the supplier query sends,
// how a supplier's rows are loaded and shown, what "已通知" sends, the
// header lines of the print and the rows saved as print data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/currency.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CacheItem;
class TK8CtrlColumnSets;
class TCWPrinter;
}  // namespace platform
namespace purchase_jobs {
class TCGOrderNotifyJob;
}

namespace purchase_client {

// Columns of the plan lines the notification screens show besides those
// of purchase_tables.h.
inline constexpr int16_t kOnMaker = 0x47;       // 制单人
inline constexpr int16_t kOnMakeDate = 0x46;    // 制单日期
inline constexpr int16_t kOnSumMark = 0x69;     // > 0: a summary row
inline constexpr int16_t kOnExpand = 0x6A;      // the row is shown
inline constexpr int16_t kOnHandCode = 0x80;    // 手工单号
inline constexpr int16_t kOnArriveDate = 0x6D;  // 到货日期
// The pipe state of a notified plan line ("完成生成订单").
inline constexpr int32_t kOnNotifiedState = 8;

// Column 33's text: "★" before the goods code of a marked row (mark -1),
// two spaces otherwise.
std::string OrderNotifyCodeText(platform::TK8CacheItem& row);
// The money of the rows (unit price × purchase quantity, written back into
// each row) and their sum in fixed point with four decimals.
platform::Currency OrderNotifyMoney(const std::vector<platform::TK8CacheItem*>& rows);

class TOrderNotifyBase : public platform::TK8ClientBaseFrame {
public:
    TOrderNotifyBase();
    ~TOrderNotifyBase() override;

    platform::TK8CacheItem& Head() { return *head_; }
    platform::TK8CtrlColumnSets& HeadSets() { return *headSets_; }
    // Holding Ctrl when the buyer picker is called up offers every employee.
    bool BuyerCtrl = false;
    platform::Currency Total() const { return total_; }
    // The grid column of each shown column (index into the screen's list).
    struct TNotifyColumn {
        int16_t ColumnID;
        const char* Caption;
        bool Editable;
    };

    // Takes a fresh order number into the order-number edit.
    void NewOrderNo();
    // The buyer's suppliers into the combo (method 0).
    void LoadSuppliers();
    // The combo opened: with no supplier the hint that there is none.
    void SupplierDropDown();
    // The chosen supplier's rows (the screen's hook) and what follows.
    void SupplierChosen();
    // "已通知".
    void Notify();
    // "打印": with direct the report prints at once, else through the dialog.
    void PrintGrid(bool direct);
    // "批量打印": every supplier from the selected one (or the first) on.
    void BatchPrint();
    // "套打" with the head row and the row under the cursor; "套打设置".
    void TemplatePrint();
    void TemplateSetup();
    void FrameCloseQuery(bool& canClose) override;

protected:
    struct TNotifyControls {
        platform::TComboBox* Suppliers = nullptr;
        platform::TLabel* SupplierLabel = nullptr;
        platform::TEdit* OrderNo = nullptr;
        platform::TButtonEdit* Buyer = nullptr;
        platform::TEdit* Maker = nullptr;
        platform::TDateEdit* MakeDate = nullptr;
        platform::TEdit* Total = nullptr;
        platform::TAction* NotifyAction = nullptr;
        platform::TK8GridView* Grid = nullptr;
    };
    void SetControls(const TNotifyControls& controls);
    // Builds the head row, binds the buyer, the grid headers, the maker,
    // the dates, a new number, the grid layout and the component panel.
    void CustomizeNotify(const std::vector<TNotifyColumn>& columns);
    void FinalNotify();

    // ---- the screen's hooks
    virtual std::string LayoutKey() const = 0;
    virtual std::string PanelName() const = 0;
    virtual void PrepareSupplierQuery(purchase_jobs::TCGOrderNotifyJob& job) = 0;
    // Loads the supplier's rows into the head row's sub-rows (cleared
    // before) and shows them.
    virtual void LoadSupplierRows(int32_t supplierID) = 0;
    // Stamps and sends the notified rows (the checks passed).
    virtual void SendNotify() = 0;
    // Drops the shown rows and the lines behind them.
    virtual void DropRows();
    virtual void AddHeaderLines(platform::TCWPrinter& printer) = 0;
    // The rows saved as print data (copies taken by the caller).
    virtual std::vector<platform::TK8CacheItem*> PrintDataRows() = 0;
    // The print info's rows drawn apart (row 1 always).
    virtual std::vector<int> SpecialRows() { return {1}; }
    // After a head field changed (the buyer included).
    virtual void HeadFieldChanged(int16_t columnID) { (void)columnID; }
    virtual void AfterNotified() {}
    // After the grid was filled again.
    virtual void AfterShowRows() {}

    // ---- for the screens
    int32_t SupplierID() const;
    void SetTotal(platform::Currency total);
    // Writes order number, maker, make date and pipe state 8 into row.
    void StampRow(platform::TK8CacheItem& row);
    // Fills the grid with rows in the screen's columns.
    void ShowRows();
    // The shown rows: the head row's sub-rows.
    std::vector<platform::TK8CacheItem*> Rows();
    // Method 5 with copies of the rows, each under the current order number.
    void SavePrintData();
    // The buyer's label text and the buyer's name.
    std::string BuyerName();
    std::string OrderNoText() const;
    const std::vector<TNotifyColumn>& Columns() const { return columns_; }
    int GridColumnOf(int16_t columnID) const;

    // The title line of the print in the title's font size.
    static void AddTitleLine(platform::TCWPrinter& printer, const std::string& title);

private:
    void BuyerChanged();
    // The order field list of the report designer, for template printing.
    void RegisterPanel();
    void UnregisterPanel();
    // The checks before "已通知": false after a warning.
    bool CheckNotify();

    TNotifyControls c_;
    std::vector<TNotifyColumn> columns_;
    std::unique_ptr<platform::TK8CacheItem> head_;
    std::unique_ptr<platform::TK8CtrlColumnSets> headSets_;
    platform::Currency total_;
    int32_t loadedBuyer_ = 0;
    bool panelRegistered_ = false;
};

}  // namespace purchase_client
