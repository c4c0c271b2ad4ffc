/*
 * Turns the chosen middle vouchers into general ledger vouchers, one for each merge group that the
 * payables service answers. One request fetches the merged heads; each head then gives a condition
 * text, which selects the group's lines and later the middle vouchers to label. A single working
 * voucher is filled, sent and taken back for each group in turn, so the steps within a group must
 * keep their order. Groups are finished one after another, and an exception ends the run without
 * undoing the earlier ones.
 */
#include "K8_Util_Payable_MiddlePzCtrls.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_Payable_Interface.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payables_tables.h"
#include "platform/ledgerops/condition.h"
#include "platform/remote/request.h"

namespace payables_client {

namespace pj = payables_jobs;
using platform::payables_tables::PayablesServiceID;

// The body request, the label request and the error messages share this one string. A field
// dropped here would widen both the lines fetched and the vouchers labelled.
std::string MergeConditionText(const platform::TMiddlePzData& h) {
    return fmt::format("ModuleID={} And SourceTypeId={} And ZtYear={} And AccYear={} And AccPeriod={} And CreateMode={} "
                       "And PzWordId={}",
                       h.ModuleID, h.SourceTypeId, h.ZtYear, h.AccYear, h.AccPeriod, h.CreateMode, h.PzWordId);
}

TPybMiddlePzManager::TPybMiddlePzManager() : TMiddlePzManager(PybModuleContext().Database(), PayablesServiceID) {}

int TPybMiddlePzManager::MergeTransferMiddlePz(platform::TQELCollectionOf<platform::TMiddlePz>& list) {
    if (list.Count() == 0) return 0;
    // The choice is used up however the run ends.
    struct TClear {
        platform::TQELCollectionOf<platform::TMiddlePz>& list;
        ~TClear() { list.Clear(); }
    } clear{list};
    std::vector<int32_t> ids;
    // The IDs are copied once and sent whole with each request; the condition text alone narrows
    // them to one group.
    for (int i = 0; i < list.Count(); ++i) ids.push_back(list.Items(i).Data.RwID);

    std::vector<platform::TMiddlePzData> heads;
    {
        auto request = platform::NewRequestFor(PayablesServiceID);
        auto& job = request.Add<pj::TMergeMiddlePzJob>(pj::jmmmpjMergeHead);
        job.MiddlePzIDs = ids;
        request.Execute();
        // Every head is checked before the first transfer, so a wrong item in this answer stops
        // the run with nothing sent.
        for (int i = 0; i < job.Count(); ++i) {
            const auto* head = dynamic_cast<const platform::TMiddlePz*>(job.Items(i));
            if (!head) throw platform::EQELException("中间凭证合并的答复中有一项不是凭证，没有传递任何凭证。");
            heads.push_back(head->Data);
        }
    }

    platform::TK8UIContext& ctx = PybModuleContext();
    const platform::TDateTime periodEnd = ctx.DateRangeOfPeriod(ctx.GetModuleYear(), ctx.GetCurrPeriod()).second;
    auto working = std::make_unique<platform::TMiddlePz>();
    int made = 0;
    for (size_t g = 0; g < heads.size(); ++g) {
        // The same voucher object serves all groups, so what the previous group left in it must go
        // before this head and its lines come in.
        working->Clear();
        working->Data = heads[g];
        const std::string text = MergeConditionText(heads[g]);
        {
            auto request = platform::NewRequestFor(PayablesServiceID);
            auto& job = request.Add<pj::TMergeMiddlePzJob>(pj::jmmmpjMergeBody);
            job.MiddlePzIDs = ids;
            job.ConditionText = text;
            request.Execute();
            // Moved from the last to the first, each put in front: the
            // voucher keeps the answered order.
            for (int i = job.Count() - 1; i >= 0; --i) {
                // Extracting from the end leaves the lower indexes unchanged, and the line is
                // owned here until it is inserted.
                std::unique_ptr<platform::TQELBase> line = job.Extract(i);
                if (!dynamic_cast<platform::CreatePzDetail*>(line.get()))
                    throw platform::EQELException(
                        fmt::format("合并的中间凭证（{}）的答复中有一项不是凭证分录，该组没有传递。", text));
                working->Insert(0, std::move(line));
            }
        }
        working->Data.PzDate = periodEnd;
        transfer_.MiddlePzAppendFormaPz(*working, 0, 0);
        {
            platform::IQELRequest request(PayablesServiceID);
            auto& job = request.AddFor<platform::TMiddlePzJob>(platform::mpmTransfer, platform::VoucherServiceID);
            job.Data.ModuleID = PayablesServiceID;
            job.Data.Flag = false;
            // The job owns the voucher from here on, and working stays null until takeBack runs.
            job.Add(std::move(working));
            // The working voucher comes back out of the job, also on failure.
            struct TTakeBack {
                platform::TMiddlePzJob& job;
                std::unique_ptr<platform::TMiddlePz>& working;
                // takeBack is declared after job and is therefore destroyed before it, while the
                // items can still be extracted. release() gives up the base pointer so that
                // working becomes the only owner.
                ~TTakeBack() {
                    for (int i = job.Count() - 1; i >= 0; --i)
                        if (auto* pz = dynamic_cast<platform::TMiddlePz*>(job.Items(i))) {
                            job.Extract(i).release();
                            working.reset(pz);
                            break;
                        }
                    if (!working) working = std::make_unique<platform::TMiddlePz>();
                }
            } takeBack{job, working};
            request.Execute();
        }
        // Read outside the inner block, because working holds the voucher again only after
        // takeBack has run.
        const int32_t voucher = working->Data.PzID;
        try {
            // Labelling needs the ledger voucher's ID, so it is a request of its own after the
            // transfer.
            platform::IQELRequest request(PayablesServiceID);
            auto& job = request.AddFor<pj::TMergeMiddlePzJob>(pj::jmmmpjUpdateLabel, PayablesServiceID);
            job.MiddlePzIDs = ids;
            job.ConditionText = text;
            job.Label = voucher;
            request.Execute();
        } catch (const std::exception& e) {
            // The group is in the ledger but its middle vouchers are not
            // marked: a rerun would transfer it again.
            throw platform::EQELException(fmt::format(
                "合并的中间凭证（{}）已传递为总账凭证（ID {}），但标记为已传递时出错：{}。重新传递前请先处理该组，以免重复传递。",
                text, voucher, e.what()));
        }
        ++made;
    }
    if (OnReload) OnReload();
    return made;
}

}  // namespace payables_client
