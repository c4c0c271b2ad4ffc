/*
 * Provides the base of the data packages: a collection whose items can be packages themselves,
 * with a source and a destination organisation row, a stage and a result. Running a stage starts
 * with ResteStage, and derived kinds replace the empty hooks for copying data and listing
 * organisations. Database reads go through an opener that has to be set first.
 */
#include "platform/datapack/package.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"

namespace platform {

// Both organisation rows exist from the start, so the other methods use them without a null check.
// The organisation table must be registered before a package is built.
TQELDataPackage::TQELDataPackage()
    : sourOrg_(TableLabelByID(tbl_OrgUnit).CreateEmptyCacheItem()),
      destOrg_(TableLabelByID(tbl_OrgUnit).CreateEmptyCacheItem()) {}

TQELDataPackage::~TQELDataPackage() {
    // The item packages go before the units they may refer to.
    Clear();
}

std::string TQELDataPackage::GetAttribuilt(int) const { return {}; }

// Compares the concrete types alone; the contents play no part.
bool TQELDataPackage::IsSame(const TQELDataPackage& other) const { return typeid(other) == typeid(*this); }

bool TQELDataPackage::ValidateItem(const TQELBase& item) const {
    return dynamic_cast<const TQELDataPackage*>(&item) != nullptr;
}

// A negative stored mode means that none was chosen.
int32_t TQELDataPackage::GetMode() const { return base_.Mode < 0 ? GetDefaultMode() : base_.Mode; }

void TQELDataPackage::CopyData(const TQELDataPackage*, int, int) {}

void TQELDataPackage::GetOrgListFromData(const TQELCacheItem*, TOrgUnitList&) const {}

void TQELDataPackage::ClearData() { base_.Message.clear(); }

void TQELDataPackage::ResteStage(int32_t stage) {
    base_.Stage = stage;
    base_.StageState = 0;
}

namespace {
// Null empties the unit, after which HasSourOrg or HasDestOrg gives false. The row object itself
// stays.
void AssignOrgRow(TK8CacheItem& unit, const TQELCacheItem* orgRow) {
    if (!orgRow) {
        unit.Clear();
        unit.ClearValues();
        return;
    }
    // The table descriptions are compared by address, so the row must come from the same
    // registered table.
    if (&orgRow->TableInfo() != &unit.TableInfo())
        throw EQELException(fmt::format("组织机构只能取自组织机构表的数据行，不能取自表 {} 的数据行。",
                                        orgRow->TableLabel().TableName()));
    unit.AssignSelfAndSub(*orgRow);
}
}  // namespace

void TQELDataPackage::AssignSourOrgCacheItem(const TQELCacheItem* orgRow) { AssignOrgRow(*sourOrg_, orgRow); }

void TQELDataPackage::SetDestOrgCacheItem(const TQELCacheItem* orgRow) { AssignOrgRow(*destOrg_, orgRow); }

bool TQELDataPackage::HasSourOrg() const { return !sourOrg_->ValuesZero(); }

bool TQELDataPackage::HasDestOrg() const { return !destOrg_->ValuesZero(); }

IQELRecordSet TQELDataPackage::OpenRecordSet(const std::string& sql) const {
    if (!opener_) throw EQELException(fmt::format("数据包 {} 没有可用的数据连接，无法查询数据。", ClassName()));
    return opener_(sql);
}

TQELDataPackage* TQELDataPackage::ItemPackage(int index) const { return dynamic_cast<TQELDataPackage*>(Items(index)); }

// Gives null for a package that is not an item of another package.
TQELDataPackage* TQELDataPackage::OwnerPackage() const { return dynamic_cast<TQELDataPackage*>(Collection()); }

void TQELDataPackage::DefineRecord(IQELFilter& filter) {
    TQELCollection::DefineRecord(filter);
    filter.DefineRecordData(base_);
    filter.DefineObject(*sourOrg_);
    filter.DefineObject(*destOrg_);
}

void TQELDataPackage::Assign(const TQELBase& source) {
    TQELCollection::Assign(source);
    // The type test makes the cast valid. A source of another type leaves the stored version
    // unchanged.
    if (typeid(source) == typeid(*this)) storedVersion_ = static_cast<const TQELDataPackage&>(source).storedVersion_;
}

void TQELDataPackage::SaveOrLoad(TQELArchive& archive) {
    // Taken before the base class reads, so the version is already known while the contents load.
    if (archive.IsReading()) storedVersion_ = archive.StoredVersion();
    TQELCollection::SaveOrLoad(archive);
}

// Names match without regard to case. A missing name and an empty value both give an empty text.
std::string TK8ValuesDataPackage::CustomValue(std::string_view name) const {
    for (const auto& [key, value] : values_)
        if (SameText(key, name)) return value;
    return {};
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TQELDataPackageData);

}  // namespace platform
