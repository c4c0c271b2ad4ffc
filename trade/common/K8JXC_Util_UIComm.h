// What the trade screens share for choosing rows of other bills and for
// printing grids: the opener interface of the bill selection dialog, the
// approval-action record of the approval screens, the money text of the
// grids and the copy of a grid into print data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/currency.h"
#include "platform/core/persist.h"
#include "platform/sheet/sheet.h"

namespace platform {
class TK8GridView;
}

namespace trade_common_client {

// The store handed to the goods stock balance dialog (class 0x1202002C) as
// its opening object, beside the goods row ID as its opening code; 0 (or no
// object) asks for the balance of every store.
class TStockYEStore : public platform::TQELBase {
public:
    K8_NOT_REGISTERED(TStockYEStore, "a value handed to the stock balance dialog, never streamed");
    explicit TStockYEStore(int32_t storeID = 0) : StoreID(storeID) {}
    int32_t StoreID;
};
inline constexpr int32_t StockYEFrameClassID = 0x1202002C;

// One display column of the selection dialog.
struct TBillSelectionGridRecord {
    std::string Caption;
    int32_t ColumnID = 0;
};
using TBillSelectionGridHeadArr = std::vector<TBillSelectionGridRecord>;

// One approval action of an approval level.
struct TBillApproveParamRec {
    int32_t Level = 0;
    std::string Caption;
    int32_t PipeState = 0;
    bool Enabled = false;
};

// The rows chosen in the selection dialog: the dialog's own rows, not owned.
using TQELList = std::vector<platform::TQELCollectionItem*>;

// What a screen or model that offers rows of other bills answers to the
// bill selection dialog it opens (with itself as owner).
class IBillSelection {
public:
    // true allows ticking several rows.
    virtual bool GetCanMutilSelect() = 0;
    // The display columns in order.
    virtual TBillSelectionGridHeadArr GetGridHeadArr() = 0;
    // The table of the offered rows.
    virtual uint32_t GetDataTableID() = 0;
    // The display text of a non-amount cell.
    virtual std::string GetFormatedString(const std::string& text, int32_t columnID) = 0;
    // Receives the chosen rows; may raise to refuse the choice.
    virtual void FeedBackSelectedList(TQELList& list) = 0;
    // Fills the collection with the rows to offer (rows of the table).
    virtual void FetchDataCollection(platform::TQELCollection& collection) = 0;

protected:
    ~IBillSelection() = default;
};

// The rows of a grid print that repeat on every page and the rows printed.
struct TCGGridPrintInfo {
    std::vector<int> TitleRows;
    int FirstRow = 0;
    int LastRow = -1;
};

// A money value with thousands separators and two decimals ("1,234.50").
std::string GetFormatedMoneyStr(platform::Currency value);

// Copies a grid into print cells: the source's size; its cells from column
// 1 and row 1 on at their places; with head, a row inserted at row 1 with
// the source's head row (row 0) for every column; with info, the printed
// rows end at the last row; then the last row is dropped. So with head the
// print holds the captions in row 1 and every body row but the last
// (callers that print every row append an empty one first).
void MakePrintGridData(const platform::TK8GridView& source, platform::TSheetData& target, bool head,
                       TCGGridPrintInfo* info = nullptr);

}  // namespace trade_common_client
