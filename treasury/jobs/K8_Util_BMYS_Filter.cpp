/*
 * Fills, searches and copies the organisation filters. Ids enter the lists through one shared
 * append helper and are looked up by a linear search, so order and duplicates are kept. The Assign
 * methods test the run-time type of the source before they copy.
 */
#include "K8_Util_BMYS_Filter.h"

#include <algorithm>

namespace treasury_jobs {

namespace {

// Returns the new count, not an index: the first id added gives 1 and sits at position 0.
int Append(std::vector<int32_t>& ids, int32_t id) {
    ids.push_back(id);
    return int(ids.size());
}

bool Contains(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

// ---- TOrgInfoFilter ----------------------------------------------------------------

void TOrgInfoFilter::Assign(const platform::TQELBase& source) {
    const auto* o = dynamic_cast<const TOrgInfoFilter*>(&source);
    // Another kind of filter has none of these fields, so the base class handles it.
    if (!o) {
        TQELFilterAtom::Assign(source);
        return;
    }
    if (o == this) return;
    OrgID = o->OrgID;
    OrgName = o->OrgName;
    OrgCode = o->OrgCode;
    OrgLevel = o->OrgLevel;
    IsDetailOrg = o->IsDetailOrg;
    IsTopOrg = o->IsTopOrg;
}

// ---- TChildOrgInfoFilter -------------------------------------------------------------

int TChildOrgInfoFilter::AddChildOrg(int32_t orgID) { return Append(ChildOrgs, orgID); }

bool TChildOrgInfoFilter::OrgIDExist(int32_t orgID) const { return Contains(ChildOrgs, orgID); }

void TChildOrgInfoFilter::Assign(const platform::TQELBase& source) {
    // A source of another type leaves the list unchanged and raises no error.
    if (const auto* o = dynamic_cast<const TChildOrgInfoFilter*>(&source); o && o != this) ChildOrgs = o->ChildOrgs;
}

// ---- TYSLRFilter -----------------------------------------------------------------------

int TYSLRFilter::AddChildOrg(int32_t orgID) { return Append(ChildOrgs, orgID); }

int TYSLRFilter::AddSelectOrg(int32_t orgID) { return Append(SelectOrgs, orgID); }

// Looks in ChildOrgs only; an id given just to AddSelectOrg is not found.
bool TYSLRFilter::OrgIDExist(int32_t orgID) const { return Contains(ChildOrgs, orgID); }

void TYSLRFilter::Assign(const platform::TQELBase& source) {
    if (const auto* o = dynamic_cast<const TChildOrgInfoFilter*>(&source)) ChildOrgs = o->ChildOrgs;
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TYSBaseFrmOptionData);

}  // namespace treasury_jobs
