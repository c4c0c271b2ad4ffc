// The data-package base: table-label copies, organisation lists, the package
// base with its stages, units and record-set opener, and values packages.

#include <fmt/format.h>

#include <algorithm>

#include "platform/datapack/datapack.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/core/text.h"

namespace platform {

// ---- table-label copies ---------------------------------------------------------

void TQELTableLabelCopy::SetLabel(const TQELTableLabel* label) {
    // Only the pointer is stored, so the label must outlive this copy. A null label leaves no
    // positions; otherwise they run from 0 to ColumnCount() - 1, which selects the whole table in
    // its own order.
    label_ = label;
    positions_.clear();
    if (!label) return;
    positions_.reserve(size_t(label->ColumnCount()));
    for (int i = 0; i < label->ColumnCount(); ++i) positions_.push_back(i);
}

void TQELTableLabelCopy::SetLabel(const TQELTableLabel& label, std::vector<int> positions) {
    // Marks positions already taken. For a table of three columns, {2, 0} is accepted, while {0,
    // 0} and {3} throw. The members change only after the whole list has passed, so a throw leaves
    // the earlier selection intact.
    std::vector<bool> used(size_t(label.ColumnCount()), false);
    for (int p : positions) {
        if (p < 0 || p >= label.ColumnCount() || used[size_t(p)])
            throw EQELException(fmt::format("表 {} 的字段位置 {} 无效或重复。", label.TableName(), p));
        used[size_t(p)] = true;
    }
    label_ = &label;
    positions_ = std::move(positions);
}

uint32_t TQELTableLabelCopy::TableID() const { return label_ ? label_->TableID() : 0; }

std::string TQELTableLabelCopy::TableName() const { return label_ ? label_->TableName() : ""; }

bool TQELTableLabelCopy::HasAllColumns() const {
    // Order counts as well as number: positions {1, 0} over a table of two columns give false.
    if (!label_ || int(positions_.size()) != label_->ColumnCount()) return false;
    for (size_t i = 0; i < positions_.size(); ++i)
        if (positions_[i] != int(i)) return false;
    return true;
}

// The index counts within the copy, not within the table: with positions {2, 0}, index 0 yields
// the table's column 2. An empty copy has no valid index, so label_ is not reached when null.
const TQELDBColumnLabel& TQELTableLabelCopy::Columns(int index) const {
    if (index < 0 || index >= ColumnCount())
        throw EQELException(fmt::format("表 {} 的标签副本没有第 {} 个字段。", TableName(), index));
    return label_->Columns(positions_[size_t(index)]);
}

int TQELTableLabelCopy::ColumnPosition(int index) const {
    Columns(index);  // checks the index
    return positions_[size_t(index)];
}

const TQELDBColumnLabel* TQELTableLabelCopy::FindColumnLabel(int16_t columnID) const {
    if (!label_) return nullptr;
    // Only selected columns are searched, so a column the table has but this copy leaves out gives
    // null.
    for (int p : positions_)
        if (label_->Columns(p).ColumnID() == columnID) return &label_->Columns(p);
    return nullptr;
}

const TQELDBColumnLabel* TQELTableLabelCopy::FindColumnLabelByName(std::string_view name) const {
    if (!label_) return nullptr;
    for (int p : positions_)
        if (SameText(label_->Columns(p).Name(), name)) return &label_->Columns(p);
    return nullptr;
}

void TQELTableLabelCopy::Assign(const TQELBase& source) {
    TQELBase::Assign(source);
    // A source of another type leaves label and positions as they were.
    if (const auto* copy = dynamic_cast<const TQELTableLabelCopy*>(&source); copy && copy != this) {
        label_ = copy->label_;
        positions_ = copy->positions_;
    }
}

// The stream holds the table ID, a count and the column IDs in selection order. IDs are written
// rather than positions, so loading still finds the right columns if their places in the table
// have changed.
void TQELTableLabelCopy::SaveOrLoad(TQELArchive& archive) {
    if (archive.IsWriting()) {
        TQELWriter& w = archive.Writer();
        w.WriteCardinal(TableID());
        w.WriteCount(positions_.size());
        for (int p : positions_) w.WriteSmallInt(label_->Columns(p).ColumnID());
        return;
    }
    TQELReader& r = archive.Reader();
    const uint32_t tableID = r.ReadCardinal();
    const size_t n = r.ReadCount(2);
    std::vector<int16_t> ids(n);
    for (auto& id : ids) id = r.ReadSmallInt();
    // Table ID 0 is what an unset label writes, so column IDs after it can only mean a damaged
    // stream.
    if (tableID == 0) {
        if (n != 0) r.Corrupt("空的表标签带有字段");
        Clear();
        return;
    }
    const TQELTableLabel* label = TableLabelOfID(tableID);
    if (!label) r.Corrupt(fmt::format("表标签的表 {} 没有注册", tableID));
    // Positions are gathered in a local list and handed over at the end, so a rejected stream
    // doesn't leave a half-built selection. The checks rely on Corrupt not returning, since the
    // pointers it guards are dereferenced right after.
    std::vector<int> positions;
    positions.reserve(n);
    for (int16_t id : ids) {
        const TQELDBColumnLabel* column = label->FindColumnLabel(id);
        if (!column) r.Corrupt(fmt::format("表 {} 没有字段 {}", label->TableName(), id));
        if (std::find(positions.begin(), positions.end(), column->Index()) != positions.end())
            r.Corrupt(fmt::format("表 {} 的字段 {} 重复", label->TableName(), id));
        positions.push_back(column->Index());
    }
    label_ = label;
    positions_ = std::move(positions);
}

// The column with ID 2 is taken as the reference to the master table; without such a column the
// result is 0.
uint32_t LabelMasterTableID(const TQELTableLabel& label) {
    const TQELDBColumnLabel* column = label.FindColumnLabel(2);
    return column ? column->RefTableID() : 0;
}

// Works the other way round from LabelMasterTableID: it scans the registered tables for one whose
// column 2 refers to this table. The first match in registration order wins. The table itself is
// skipped, so a self-reference doesn't make it its own detail.
uint32_t LabelDetailTableID(const TQELTableLabel& label) {
    for (const TQELTableDef& def : RegisteredTables()) {
        if (def.Table->TableID == label.TableID()) continue;
        for (const TQELColumnLabelData& c : def.Columns)
            if (c.ColumnID == 2 && c.RefTableID == label.TableID()) return def.Table->TableID;
    }
    return 0;
}

// ---- organisation lists -----------------------------------------------------------

TOrgInfoData OrgInfoOfRow(const TQELCacheItem& orgRow) {
    // The cast is there to call the field lookup on a const row; values are only read. A column
    // the row lacks leaves its member at the default.
    auto& row = const_cast<TQELCacheItem&>(orgRow);
    TOrgInfoData org;
    if (auto f = row.FindFieldByColumnID(orgRwID); f.Item()) org.OrgID = f.AsInteger();
    if (auto f = row.FindFieldByColumnID(orgStdCode); f.Item()) org.OrgCode = f.AsString();
    if (auto f = row.FindFieldByColumnID(orgStdName); f.Item()) org.OrgName = f.AsString();
    if (auto f = row.FindFieldByColumnID(orgGuid); f.Item()) {
        const std::string text = Trim(f.AsString());
        // Text that does not parse as a GUID gets a second try as 32 bare hex digits. If that
        // fails as well, the GUID is emptied and the other organisation fields are still returned.
        if (!TryStringToGUID(text, org.OrgGUID) && text.size() == 32) {
            try {
                org.OrgGUID = Hex32ToGUID(text);
            } catch (const EConvertError&) {
                org.OrgGUID = TGUID{};
            }
        }
    }
    return org;
}

TOrgInfo& TOrgUnitList::AddOrg(int32_t orgID, std::string orgName, std::string orgCode, const TGUID& orgGUID) {
    TOrgInfo& org = Add();
    org.Data.OrgID = orgID;
    org.Data.OrgName = std::move(orgName);
    org.Data.OrgCode = std::move(orgCode);
    org.Data.OrgGUID = orgGUID;
    return org;
}

TOrgInfo& TOrgUnitList::AddOrg(const TOrgInfoData& data) {
    TOrgInfo& org = Add();
    org.Data = data;
    return org;
}

TOrgInfo* TOrgUnitList::FindByGUID(const TGUID& orgGUID) const {
    // An empty GUID means unknown here; without this test it would match the first organisation
    // that has none.
    if (orgGUID.IsEmpty()) return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (Items(i).Data.OrgGUID == orgGUID) return &Items(i);
    return nullptr;
}

TOrgInfo* TOrgUnitList::FindByCode(std::string_view orgCode) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i).Data.OrgCode == orgCode) return &Items(i);
    return nullptr;
}

// ---- the package base -------------------------------------------------------------

TQELDataPackage::TQELDataPackage()
    : sourOrg_(TableLabelByID(tbl_OrgUnit).CreateEmptyCacheItem()),
      destOrg_(TableLabelByID(tbl_OrgUnit).CreateEmptyCacheItem()) {}

TQELDataPackage::~TQELDataPackage() {
    // The item packages go before the units they may refer to.
    Clear();
}

std::string TQELDataPackage::GetAttribuilt(int) const { return {}; }

// Compares exact types, so a package of a derived class is not the same as one of its base.
bool TQELDataPackage::IsSame(const TQELDataPackage& other) const { return typeid(other) == typeid(*this); }

bool TQELDataPackage::ValidateItem(const TQELBase& item) const {
    // Admits only packages as items, which is what ItemPackage's cast expects.
    return dynamic_cast<const TQELDataPackage*>(&item) != nullptr;
}

// A negative Mode means not set and falls back to the class default; 0 is a mode in its own right.
int32_t TQELDataPackage::GetMode() const { return base_.Mode < 0 ? GetDefaultMode() : base_.Mode; }

void TQELDataPackage::CopyData(const TQELDataPackage*, int, int) {}

void TQELDataPackage::GetOrgListFromData(const TQELCacheItem*, TOrgUnitList&) const {}

// Clears the message only; stage, organisations and items stay.
void TQELDataPackage::ClearData() { base_.Message.clear(); }

void TQELDataPackage::ResteStage(int32_t stage) {
    base_.Stage = stage;
    // The state belongs to the stage being left, so it must not carry over into the new one.
    base_.StageState = 0;
}

namespace {
void AssignOrgRow(TK8CacheItem& unit, const TQELCacheItem* orgRow) {
    if (!orgRow) {
        unit.Clear();
        unit.ClearValues();
        return;
    }
    // Table descriptions are compared by address, so the row must come from the very table the
    // unit was created for. Rows of other tables are refused before anything is copied.
    if (&orgRow->TableInfo() != &unit.TableInfo())
        throw EQELException(fmt::format("组织机构只能取自组织机构表的数据行，不能取自表 {} 的数据行。",
                                        orgRow->TableLabel().TableName()));
    unit.AssignSelfAndSub(*orgRow);
}
}  // namespace

void TQELDataPackage::AssignSourOrgCacheItem(const TQELCacheItem* orgRow) { AssignOrgRow(*sourOrg_, orgRow); }

void TQELDataPackage::SetDestOrgCacheItem(const TQELCacheItem* orgRow) { AssignOrgRow(*destOrg_, orgRow); }

// The row object exists from construction on, so a missing organisation shows as all-zero values,
// not as a null pointer.
bool TQELDataPackage::HasSourOrg() const { return !sourOrg_->ValuesZero(); }

bool TQELDataPackage::HasDestOrg() const { return !destOrg_->ValuesZero(); }

IQELRecordSet TQELDataPackage::OpenRecordSet(const std::string& sql) const {
    // The opener has to be supplied before any query; a package without one can still hold data
    // but throws here.
    if (!opener_) throw EQELException(fmt::format("数据包 {} 没有可用的数据连接，无法查询数据。", ClassName()));
    return opener_(sql);
}

TQELDataPackage* TQELDataPackage::ItemPackage(int index) const { return dynamic_cast<TQELDataPackage*>(Items(index)); }

// Null when the package stands alone or its owning collection is not itself a package.
TQELDataPackage* TQELDataPackage::OwnerPackage() const { return dynamic_cast<TQELDataPackage*>(Collection()); }

void TQELDataPackage::DefineRecord(IQELFilter& filter) {
    TQELCollection::DefineRecord(filter);
    filter.DefineRecordData(base_);
    filter.DefineObject(*sourOrg_);
    filter.DefineObject(*destOrg_);
}

void TQELDataPackage::Assign(const TQELBase& source) {
    TQELCollection::Assign(source);
    // DefineRecord does not cover storedVersion_, so it is copied by hand. The exact type check
    // makes the static_cast valid.
    if (typeid(source) == typeid(*this)) storedVersion_ = static_cast<const TQELDataPackage&>(source).storedVersion_;
}

void TQELDataPackage::SaveOrLoad(TQELArchive& archive) {
    // Recorded before the base class reads the contents, so the version is already known while
    // they load.
    if (archive.IsReading()) storedVersion_ = archive.StoredVersion();
    TQELCollection::SaveOrLoad(archive);
}

// Names match without regard to case, and the first match wins. An unknown name gives the same
// empty string as a value stored empty.
std::string TK8ValuesDataPackage::CustomValue(std::string_view name) const {
    for (const auto& [key, value] : values_)
        if (SameText(key, name)) return value;
    return {};
}

K8_REGISTER_CLASSES(TQELTableLabelCopy, TOrgInfo, TOrgUnitList);

}  // namespace platform
