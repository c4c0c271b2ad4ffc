/*
 * Streams, copies and clears the bill-processing jobs and registers most of them. The
 * ageing-analysis job is the involved one: it obtains its condition from the base registry by
 * class identifier, so it can exist without one. Streaming needs the condition and raises when it
 * cannot be had, whereas clearing accepts its absence.
 */
#include "K8_Job_Payable_BillProcess.h"

#include "platform/core/registry.h"

namespace payables_jobs {

// ---- TUnCAVWithBillJob ---------------------------------------------------------------

void TUnCAVWithBillJob::SaveOrLoad(platform::TQELArchive& archive) {
    TQELJob::SaveOrLoad(archive);
    // Both lists have the same type, so swapping these two calls on one side would exchange
    // payables and payments without a type error.
    PayableList.SaveOrLoad(archive);
    PaymentList.SaveOrLoad(archive);
}

void TUnCAVWithBillJob::Assign(const platform::TQELBase& source) {
    TQELJob::Assign(source);
    if (const auto* other = dynamic_cast<const TUnCAVWithBillJob*>(&source)) {
        PayableList.AssignSelfAndSub(other->PayableList);
        PaymentList.AssignSelfAndSub(other->PaymentList);
    }
}

void TUnCAVWithBillJob::ClearData() {
    TQELJob::ClearData();
    PayableList.ClearData();
    PaymentList.ClearData();
}

// ---- TPybZlAnalyzeJob -----------------------------------------------------------------

namespace {

std::unique_ptr<platform::TQELParameterObj> NewZlAnalyzeCondition() {
    // The result may be null, and callers have to test for it.
    return platform::BaseRegistry().TryCreateAs<platform::TQELParameterObj>(PybZlAnalyzeConditionClassID);
}

[[noreturn]] void RaiseNoZlAnalyzeCondition() {
    throw platform::EQELException("账龄分析条件类（" + platform::ClassIDToStr(PybZlAnalyzeConditionClassID) +
                                  "）未注册，账龄分析作业不能使用。");
}

}  // namespace

// A null condition is accepted here, so that creating the job does not fail; the error waits until
// the condition is needed.
TPybZlAnalyzeJob::TPybZlAnalyzeJob() : condition_(NewZlAnalyzeCondition()) {}

TPybZlAnalyzeJob::~TPybZlAnalyzeJob() = default;

platform::TQELParameterObj& TPybZlAnalyzeJob::Condition() {
    // A condition class registered after the job was made (a package loaded
    // later) is taken up on first use.
    if (!condition_) condition_ = NewZlAnalyzeCondition();
    if (!condition_) RaiseNoZlAnalyzeCondition();
    return *condition_;
}

// Being const, this overload cannot create a late condition. It raises even when the class has
// been registered since, until the other overload has run once.
const platform::TQELParameterObj& TPybZlAnalyzeJob::Condition() const {
    if (!condition_) RaiseNoZlAnalyzeCondition();
    return *condition_;
}

void TPybZlAnalyzeJob::SaveOrLoad(platform::TQELArchive& archive) {
    TQELRecordSetJob::SaveOrLoad(archive);
    // Uses the creating overload for saving and loading alike. If it raises, the base part has
    // already passed through the archive.
    archive.Object(Condition());
    archive.Object(groupings_);
}

void TPybZlAnalyzeJob::Assign(const platform::TQELBase& source) {
    TQELRecordSetJob::Assign(source);
    if (const auto* other = dynamic_cast<const TPybZlAnalyzeJob*>(&source)) {
        // A source without a condition leaves this job's condition unchanged rather than cleared.
        // Groupings are copied either way.
        if (other->condition_) Condition().Assign(*other->condition_);
        groupings_.AssignSelfAndSub(other->groupings_);
    }
}

void TPybZlAnalyzeJob::ClearData() {
    TQELRecordSetJob::ClearData();
    // Tests the pointer instead of calling Condition(), so clearing neither creates a condition
    // nor raises. An existing object is kept and emptied.
    if (condition_) condition_->ClearData();
    groupings_.ClearData();
}

// ---- TMergeMiddlePzJob -----------------------------------------------------------------

void TMergeMiddlePzJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    filter.DefineField(MiddlePzIDs);
    filter.DefineField(ConditionText);
    // Label is declared as its raw four bytes, unlike the two fields before it.
    filter.DefineData(&Label, sizeof(Label));
}

// ---- THangToAccountJob ------------------------------------------------------------------

void THangToAccountJob::SaveOrLoad(platform::TQELArchive& archive) {
    TQELJob::SaveOrLoad(archive);
    archive(BillRwIDs);
}

void THangToAccountJob::Assign(const platform::TQELBase& source) {
    TQELJob::Assign(source);
    // BillRwIDs is a reference into Fields, so this copies the text into the record and does not
    // rebind the reference.
    if (const auto* other = dynamic_cast<const THangToAccountJob*>(&source)) BillRwIDs = other->BillRwIDs;
}

void THangToAccountJob::ClearData() {
    TQELJob::ClearData();
    BillRwIDs.clear();
}

// ---- TPayableBillEditJob -----------------------------------------------------------------

// THangToAccountJob and TUnCAVWithCourseJob are not registered.
K8_REGISTER_CLASSES(TCAVResultJob, TCAVCourseJob, TUnCAVWithBillJob, TPreCAVPayableJob, TPybZlAnalyzeJob,
                    TMergeMiddlePzJob, TPayableBillEditJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TPayableBillEditData, THangToAccountFields);

}  // namespace payables_jobs
