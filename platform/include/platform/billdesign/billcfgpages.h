// The pages of a bill configuration dialog that every module's dialog shows
// alike: the mapping grid of the configuration items (target and source
// table and column by caption), the list of declaration items (the columns
// of the two declaration tables, checked when held) and the reading back of
// the checked change and declaration items.
#pragma once

#include <cstdint>
#include <string>

#include "platform/billdesign/billcfg.h"

namespace platform {

class TK8GridView;
class TListView;
class TK8UIContext;
class TQELDBTableLabel;

// The declaration bills' tables whose columns are offered as declaration items.
inline constexpr uint32_t BillCfgDeclHeadTable = 0x11420;  // 70688
inline constexpr uint32_t BillCfgDeclItemTable = 0x11421;  // 70689

// The grid's four heads (columns 1 to 4) and one row per configuration item
// (at least one empty row); captions looked up through the filter, empty
// where a table or column is missing.
void FillBillCfgMapGrid(TK8GridView& grid, const TK8BillCfg& cfg, const TK8BillCfgFilter* filter);
// A source cell edited: column 3 takes the detail table of that caption
// (answered; an empty or unknown caption clears the item's source),
// column 4 the column of that caption of the item's source table.
const TQELDBTableLabel* SetBillCfgMapSource(TK8BillCfgItem& item, const TK8BillCfgFilter& filter, int col,
                                            const std::string& text);
// The declaration list: one checked or unchecked line per column of the two
// declaration tables (ID; name, caption, table ID).
void FillBillCfgDeclList(TListView& list, const TK8BillCfg& cfg, TK8UIContext& context);
// The checked lines back into the configuration's items (declaration items
// of a table the list does not show are kept).
void ReadBillCfgDeclList(const TListView& list, TK8BillCfg& cfg);
void ReadBillCfgChangeList(const TListView& list, TK8BillCfg& cfg);

}  // namespace platform
