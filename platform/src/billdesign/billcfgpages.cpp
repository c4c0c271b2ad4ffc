/*
 * Moves the bill configuration between TK8BillCfg and the controls that edit it: the mapping grid
 * and the checked lists of declaration and change items. The fill functions write captions and IDs
 * into lines, and the read functions take the items back from fixed positions, so the order of the
 * subitems has to agree between them.
 */
#include "platform/billdesign/billcfgpages.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/controls.h"
#include "platform/screens/gridview.h"

namespace platform {

namespace {

std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    // Blank text has no first character to cut from; substr would throw on npos.
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

void FillBillCfgMapGrid(TK8GridView& grid, const TK8BillCfg& cfg, const TK8BillCfgFilter* filter) {
    grid.SetColCount(5);
    const auto& items = cfg.GetCfgItems();
    // Keeps one empty line under the headings when nothing is mapped: 0 items give 2 rows, 3 items
    // give 4.
    grid.SetRowCount(1 + std::max<int>(1, int(items.size())));
    grid.ClearCells();
    grid.Columns(0).Width = grid.Columns(1).Width * 3 / 2;
    const char* captions[] = {"目标表", "目标字段", "源表", "源字段"};
    for (int c = 0; c < 4; ++c) grid.SetCells(c + 1, 0, captions[c]);
    // Unknown tables and columns show as empty cells rather than as bare IDs.
    auto caption = [filter](uint32_t table, int16_t column, bool ofColumn) -> std::string {
        const TQELTableLabel* label = filter ? filter->TableLabelByID(table) : nullptr;
        if (!label) return "";
        if (!ofColumn) return label->Caption();
        // The cast relies on the filter's lists holding database table labels only.
        const auto* c = static_cast<const TQELDBTableLabel*>(label)->FindColumnLabel(column);
        return c ? c->Caption() : "";
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const int row = int(i) + 1;
        grid.SetCells(1, row, caption(items[i].DestTableID, 0, false));
        grid.SetCells(2, row, caption(items[i].DestTableID, items[i].DestColumnID, true));
        grid.SetCells(3, row, caption(items[i].SrcTableID, 0, false));
        grid.SetCells(4, row, caption(items[i].SrcTableID, items[i].SrcColumnID, true));
    }
}

const TQELDBTableLabel* SetBillCfgMapSource(TK8BillCfgItem& item, const TK8BillCfgFilter& filter, int col,
                                            const std::string& cell) {
    const std::string text = Trimmed(cell);
    // A column belongs to its table, so any new choice first drops the old one; text that matches
    // nothing leaves the source column at 0.
    item.SrcColumnID = 0;
    if (col == 3) {
        item.SrcTableID = 0;
        if (text.empty()) return nullptr;
        const TQELDBTableLabel* chosen = nullptr;
        // There is no break: of several tables with this caption, the last one is taken.
        for (const TQELTableLabel* label : filter.DetailLabels)
            if (label->Caption() == text) {
                item.SrcTableID = label->TableID();
                chosen = static_cast<const TQELDBTableLabel*>(label);
            }
        return chosen;
    }
    // Columns are looked up in the table chosen earlier through column 3; without one the text is
    // ignored.
    const TQELTableLabel* label = filter.TableLabelByID(item.SrcTableID);
    if (text.empty() || !label) return nullptr;
    for (const TQELDBColumnLabel& c : static_cast<const TQELDBTableLabel*>(label)->GetColumns())
        if (c.Caption() == text) item.SrcColumnID = c.ColumnID();
    return static_cast<const TQELDBTableLabel*>(label);
}

void FillBillCfgDeclList(TListView& list, const TK8BillCfg& cfg, TK8UIContext& context) {
    list.Clear();
    for (uint32_t table : {BillCfgDeclHeadTable, BillCfgDeclItemTable}) {
        const TQELDBTableLabel* label = context.TableLabelOfID(table);
        if (!label) continue;
        for (const TQELDBColumnLabel& c : label->GetColumns()) {
            auto& line = list.AddItem(std::to_string(c.ColumnID()), {c.Name(), c.Caption(), std::to_string(table)});
            // Matched by name and table, not by the column ID shown in the line.
            for (const auto& i : cfg.Data.DeclItems)
                if (i.Key == c.Name() && i.TableID == table) line.Checked = true;
        }
    }
}

void ReadBillCfgDeclList(const TListView& list, TK8BillCfg& cfg) {
    // Items of a table this installation does not know were not offered:
    // they are kept as they were.
    std::set<uint32_t> shown;
    for (const auto& line : list.Items)
        if (line.SubItems.size() >= 3) shown.insert(uint32_t(std::strtoul(line.SubItems[2].c_str(), nullptr, 10)));
    auto& items = cfg.Data.DeclItems;
    // Drops the items of the listed tables before the checked ones are added back below; without
    // this, unchecked items would stay and checked ones double.
    items.erase(std::remove_if(items.begin(), items.end(), [&](const auto& i) { return shown.count(i.TableID) > 0; }),
                items.end());
    for (const auto& line : list.Items)
        if (line.Checked && line.SubItems.size() >= 3)
            items.push_back({std::atoi(line.Caption.c_str()), line.SubItems[0], line.SubItems[1],
                                          uint32_t(std::strtoul(line.SubItems[2].c_str(), nullptr, 10))});
}

void ReadBillCfgChangeList(const TListView& list, TK8BillCfg& cfg) {
    // Unlike the declaration items, the whole list is replaced, so items that are unchecked or not
    // listed go.
    cfg.Data.CHGItems.clear();
    for (const auto& line : list.Items)
        if (line.Checked)
            cfg.Data.CHGItems.push_back({std::atoi(line.Caption.c_str()), line.SubItems.size() > 1 ? line.SubItems[1] : "",
                                         line.SubItems.empty() ? "" : line.SubItems[0], 0});
}

}  // namespace platform
