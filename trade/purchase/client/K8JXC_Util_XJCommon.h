// What the inquiry and supplier-choice screens share: the buyer pick, the
// ordering of answered rows by a text column, the heading of a line grid
// and the close question of a screen with unsaved changes.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/persist.h"
#include "platform/workflow/trackcenter.h"

namespace platform {
class TK8UIContext;
class TComboBox;
class TEdit;
class TK8GridView;
}

namespace purchase_client {

struct TXJPickedStaff {
    int32_t ID = 0;
    std::string Code, Name;
};
// Whether the staff list holds nobody of these duties (405 buyer, 406
// checker, 505 both): then says so and where a person adds one, and the
// caller offers no empty pick list.
bool NoStaffOfDuties(const std::vector<int32_t>& duties);

// The buyer lookups' restriction as a person reads it.
inline constexpr const char* kBuyerWords = "采购员只能选择职务为“采购员”或“采购兼验货、库管”的职员";

// Picks a buyer (duty 405 or 505; every employee when all); false when nothing was picked.
bool PickXJBuyer(bool all, TXJPickedStaff& picked);

// The buyer a person typed, by code or name, among those the pick offers;
// raises the system's message naming the text when there is none.
TXJPickedStaff TypedXJBuyer(const std::string& typed, bool all);

// Orders answered rows by the text of column, keeping the order of equal ones.
void SortXJRows(std::vector<std::unique_ptr<platform::TQELBase>>& rows, int16_t column);

// Heading row, fixed parts and captions of a line grid (captions from
// column 1); only the columns listed in editable can be edited.
void SetupXJGrid(platform::TK8GridView& grid, const std::vector<const char*>& captions, int frozen,
                 std::initializer_list<int> editable);

// The close question of a modified screen: yes saves (closing when the
// save left the screen unmodified), no drops the changes, cancel stays.
// Answers whether the screen may close.
bool XJCloseQuery(const char* question, bool& modified, const std::function<void()>& save);

// The price history panel of an approval screen: the suppliers that sold
// the goods before, and the prices paid for it in a period.
struct TWPHistoryPanel {
    platform::TComboBox& Suppliers;
    platform::TEdit& Lowest;
    platform::TEdit& Highest;
    platform::TEdit& Average;
    platform::TK8GridView& Grid;  // column 0 hidden, then date, price, quantity, supplier
};
// Lists the suppliers that sold the goods (each name once).
void LoadWPHistorySuppliers(const std::string& goodsCode, TWPHistoryPanel& panel);
// Shows the lowest, highest and average price and the earlier purchases
// of the goods from..to (of the supplier typed, all when blank). A failing
// query is told to the user and leaves the panel as it was.
void QueryWPHistory(const std::string& goodsCode, double from, double to, TWPHistoryPanel& panel);

// Starts the work of an approval screen the workflow opened at one node:
// answers the node's work actor and makes its query analyzer; nullptr when
// the context has no workflow centre or the start failed (the workflow's
// own text is shown then), and the screen works without workflow state.
platform::workflow::TWorkStationBillActor* StartApproveWork(
    platform::TK8UIContext& context, const platform::workflow::TTrackParameter& parameter,
    std::unique_ptr<platform::workflow::TTrackQueryAnalyzer>& analyzer);

}  // namespace purchase_client
