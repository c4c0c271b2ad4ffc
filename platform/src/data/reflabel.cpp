/*
 * Gives a base table a small stand-alone label of three columns (row ID, code, name) and keeps
 * cache items for it by index. The constructor builds the label from the base table's own; items
 * are then created on demand and filled from a base row or cleared.
 */
#include "platform/data/reflabel.h"

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/data/uicontext.h"

namespace platform {

namespace {

// The row class of every reference-item label: the rows are the label's
// own, never streamed or created by class.
constexpr uint32_t kRefItemRowClassID = 0x11720041;

// Each column refers to the column with the same ID in the base table; members not set here stay
// zero.
TQELColumnLabelData RefItemColumn(const char* name, const char* caption, uint32_t baseTableID, int16_t columnID,
                                  uint8_t type, uint8_t flags, uint16_t length) {
    TQELColumnLabelData c{};
    c.Name = name;
    c.Caption = caption;
    c.DefaultValue = "";
    c.Text4 = "";
    c.RefTableID = baseTableID;
    c.RefColumnID = uint16_t(columnID);
    c.ColumnID = columnID;
    c.Length = length;
    c.LinkGroup = 1;
    c.DataType = type;
    c.Flags = flags;
    return c;
}

}  // namespace

TK8RefTableLabel::TK8RefTableLabel(uint32_t baseTableID) : baseTableID_(baseTableID) {
    const TQELDBTableLabel& base = TableLabelByID(baseTableID);
    tableName_ = fmt::format("RefItem_{}", base.TableName());
    // Points into tableName_, so that string must not change while table_ is in use; for base
    // table JC_BM it reads RefItem_JC_BM.
    table_.TableName = tableName_.c_str();
    table_.Caption = base.Caption();
    table_.TableID = baseTableID;
    table_.RowClassID = kRefItemRowClassID;
    table_.Kind = tkOther;
    columns_[0] = RefItemColumn("RwID", "行标识", baseTableID, ricRwID, dtInteger, cfRowID | cfKey, 4);
    columns_[1] = RefItemColumn("StdCode", "编码", baseTableID, ricCode, dtString, cfStored, 0);
    columns_[2] = RefItemColumn("StdName", "名称", baseTableID, ricName, dtString, cfStored | cfReferenced, 0);
    label_ = CreateStandaloneTableLabel(TQELTableDef{&table_, columns_});
}

// Items were created by label_, so they are released while it still exists.
TK8RefTableLabel::~TK8RefTableLabel() { items_.clear(); }

TK8CacheItem& TK8RefTableLabel::AddOrGetRefItem(int index) {
    auto& slot = items_[index];
    // Indexing items_ adds an empty slot for a new index, which is filled here; later calls with
    // that index return the same item.
    if (!slot) slot = label_->CreateEmptyCacheItem();
    return *slot;
}

// Unlike AddOrGetRefItem, this adds nothing: an unused index gives null.
TK8CacheItem* TK8RefTableLabel::FindRefItem(int index) const {
    const auto it = items_.find(index);
    return it == items_.end() ? nullptr : it->second.get();
}

bool TK8RefTableLabel::LocateRefItem(TK8CacheItem& item, int32_t rwID) const {
    TK8CacheItem* row = CurrentUIContext().LookUpBaseData(baseTableID_, ricRwID, Variant(rwID));
    // When the row is not found, item keeps its former values.
    if (!row) return false;
    AssignRefItem(item, *row);
    return true;
}

void TK8RefTableLabel::AssignRefItem(TK8CacheItem& item, TK8CacheItem& baseRow) {
    for (int16_t column : {ricRwID, ricCode, ricName}) {
        auto from = baseRow.FindFieldByColumnID(column);
        // A column the base row lacks is set to a null Variant, so no value of an earlier row
        // remains.
        item.FieldByColumnID(column).SetAsVariant(from.Item() ? from.AsVariant() : Variant());
    }
}

void TK8RefTableLabel::ClearRefItem(TK8CacheItem& item) {
    for (int16_t column : {ricRwID, ricCode, ricName}) item.FieldByColumnID(column).Clear();
}

}  // namespace platform
