/*
 * Runs the prepare and set-up steps before a grid print, and passes finished jobs to one
 * process-wide sink, if set.
 */
#include "platform/sheet/printjob.h"

#include "platform/screens/msgbox.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<TPrintSink*>& currentSink() {
    static std::atomic<TPrintSink*> sink{nullptr};
    return sink;
}

}  // namespace

void TK8QAlysPrinter::BeforeGridRun() {
    if (OnPreparePrint) {
        // Lines are cleared before the handler adds its own, or they would pile up with each run.
        ClearAppendStrings();
        OnPreparePrint(*this);
    }
}

TPrintJob TK8QAlysPrinter::GridPrint() {
    BeforeGridRun();
    if (PrintSetup() != mrOk) {
        TPrintJob none;
        none.Mode = TPrintMode::PrintWithSetup;
        none.Tag = Tag;
        return none;
    }
    return RunGrid(TPrintMode::PrintWithSetup, false);
}

void RecordPrintJob(const TPrintJob& job) {
    if (TPrintSink* sink = CurrentPrintSink()) sink->Print(job);
}

// Returns the previous sink, so a caller can put it back.
TPrintSink* SetPrintSink(TPrintSink* sink) { return currentSink().exchange(sink); }

TPrintSink* CurrentPrintSink() { return currentSink().load(); }

}  // namespace platform
