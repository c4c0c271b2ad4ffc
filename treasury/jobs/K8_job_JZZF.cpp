/*
 * Gives the plan row access by month number to its twelve sets of separately named fields, copies
 * a reconciliation job together with its items, and derives exchange codes from organisation
 * codes. The month accessors share one table of member pointers and one range check, so a reader
 * and a writer given the same month reach the same field. The closing macros register the job and
 * item classes and instantiate the records.
 */
#include "K8_job_JZZF.h"

#include <array>

#include "platform/core/registry.h"

namespace treasury_jobs {

// ---- TYKJHJobItem ------------------------------------------------------------------

namespace {

struct MonthFields {
    double TYKJHItemData::*Sb;
    double TYKJHItemData::*Kz;
    std::string TYKJHItemData::*MXBH;
};

// The position in the table is the month less one, so the rows must stay in month order: sb(3)
// takes kMonths[2] and reads sb3.
constexpr std::array<MonthFields, 12> kMonths{{
    {&TYKJHItemData::sb1, &TYKJHItemData::kz1, &TYKJHItemData::MXBH1},
    {&TYKJHItemData::sb2, &TYKJHItemData::kz2, &TYKJHItemData::MXBH2},
    {&TYKJHItemData::sb3, &TYKJHItemData::kz3, &TYKJHItemData::MXBH3},
    {&TYKJHItemData::sb4, &TYKJHItemData::kz4, &TYKJHItemData::MXBH4},
    {&TYKJHItemData::sb5, &TYKJHItemData::kz5, &TYKJHItemData::MXBH5},
    {&TYKJHItemData::sb6, &TYKJHItemData::kz6, &TYKJHItemData::MXBH6},
    {&TYKJHItemData::sb7, &TYKJHItemData::kz7, &TYKJHItemData::MXBH7},
    {&TYKJHItemData::sb8, &TYKJHItemData::kz8, &TYKJHItemData::MXBH8},
    {&TYKJHItemData::sb9, &TYKJHItemData::kz9, &TYKJHItemData::MXBH9},
    {&TYKJHItemData::sb10, &TYKJHItemData::kz10, &TYKJHItemData::MXBH10},
    {&TYKJHItemData::sb11, &TYKJHItemData::kz11, &TYKJHItemData::MXBH11},
    {&TYKJHItemData::sb12, &TYKJHItemData::kz12, &TYKJHItemData::MXBH12},
}};

bool ValidMonth(int month) { return month >= 1 && month <= 12; }

// MXBH returns a reference, so its answer for an invalid month must be an object that outlives the
// call.
const std::string kNoText;

}  // namespace

double TYKJHJobItem::sb(int month) const { return ValidMonth(month) ? Data.*kMonths[month - 1].Sb : 0.0; }

double TYKJHJobItem::kz(int month) const { return ValidMonth(month) ? Data.*kMonths[month - 1].Kz : 0.0; }

const std::string& TYKJHJobItem::MXBH(int month) const {
    return ValidMonth(month) ? Data.*kMonths[month - 1].MXBH : kNoText;
}

void TYKJHJobItem::Setsb(int month, double v) {
    if (ValidMonth(month)) Data.*kMonths[month - 1].Sb = v;
}

void TYKJHJobItem::Setkz(int month, double v) {
    if (ValidMonth(month)) Data.*kMonths[month - 1].Kz = v;
}

// ---- TCZDZJYJob --------------------------------------------------------------------

void TCZDZJYJob::Assign(const platform::TQELBase& source) {
    TQELRecordObj::Assign(source);
    const auto* other = dynamic_cast<const TCZDZJYJob*>(&source);
    // Self-assignment has to stop before Clear, which would empty the very list the loop reads.
    if (!other || other == this) return;
    Clear();
    for (const platform::TQELBase* item : *other) {
        auto& copy = Add<K8_job_JZZF::TOrgZTJobItem>();
        copy.Assign(*item);
    }
}

// ---- TNZJYImportJob ------------------------------------------------------------------

std::string TNZJYImportJob::WJDW(const std::string& orgCode) {
    // The fixed codes go first, since the general rule would turn "140002010" into "140002010001".
    if (orgCode == "140002010" || orgCode == "140003008") return "140002021001";
    if (orgCode == "140030005") return "140024001";
    // The length test guards the unsigned subtraction, which would wrap for codes under three
    // characters and make compare throw; "12" skips it and gives "12001".
    if (orgCode.size() >= 3 && orgCode.compare(orgCode.size() - 3, 3, "001") == 0) return orgCode;
    return orgCode + "001";
}

// ---- registration --------------------------------------------------------------------

K8_REGISTER_CLASSES(TYKJHJobItem, TYKJHJob, TYKJHTreeJob, TYKJHTreeNodeItem, TYKJHFilterItem, TYKJHFilterJob,
                    TSynDataJob, TCZDZJYJob, K8_job_JZZF::TOrgZTJobItem, TSQMXImportJob, TCZDZImportJob,
                    TZJZFImportJob, TNZJYImportJob, TYKJHImportJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TModifiedYKJHMxRec, TYKJHJobData, TYKJHItemData, TYKJHTreeData, TTreeNodeData,
                  TYKJHFilterData, TYKJHFilterItemData, TYKJHUpdateData, TYKJHUpdateJobData, TTableStru,
                  TCZDZJYJobData, TSQMXJobData, TCZDZJobData, TZJZFJobData, TNZJYJobData, TYKJHImJobData);

}  // namespace treasury_jobs

namespace treasury_jobs::K8_job_JZZF {
K8_RECORDS_DEFINE(TOrgZTItemData);
}  // namespace treasury_jobs::K8_job_JZZF
