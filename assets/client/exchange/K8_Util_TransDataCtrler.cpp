/*
 * Copies chosen kinds of data between this installation and a remote server in two passes that
 * share one TRun. TransDatas first reads every chosen item, and each read that brings data leaves
 * a result in the run; only then does it write those results to the opposite side. Tables travel
 * as rows limited by a condition from BuildTailSQL, report kinds as one text. A failure flagged by
 * the service becomes a line and a count, and the run goes on, while an exception ends it. Either
 * way ShowOutcome closes the progress notice and shows what was gathered.
 */
#include "K8_Util_TransDataCtrler.h"

#include <fmt/format.h>

#include "platform/data/uicontext.h"
#include "platform/screens/clientsession.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgframe.h"
#include "platform/screens/progress.h"

namespace assets_client {

using namespace assets_jobs;

K8_REGISTER_MODELS(TK8TransportDataCtrler);

// What one run collects: the read results, the lines and the counters.
struct TK8TransportDataCtrler::TRun {
    TTransportType Direction = tptExport;
    // Holds only reads that brought data, so its size is the total for the write counts.
    std::vector<std::unique_ptr<TK8AllTableCollection>> Results;
    std::vector<std::string> Lines;
    int Failures = 0;
    const char* DirectionCaption() const { return CTransportType[Direction]; }
    // Reading is here when reporting, writing is here when receiving.
    bool ReadsRemote() const { return Direction == tptImport; }
};

// Keeps a pointer without owning it. An object of another type, or null, leaves items_ null, and a
// run then reads nothing and reports zero counts.
void TK8TransportDataCtrler::CreateNotify(platform::TQELBase* object, int param) {
    TK8BusinessModel::CreateNotify(object, param);
    items_ = dynamic_cast<TK8TransportDataCollection*>(object);
}

// Each flag adds its own condition and no flags give an empty text. Unit 5 in 2026 with both flags
// gives " and OrgID = 5  and ZtYear = 2026 ". The leading "and" means the text must follow an
// existing condition. For tdtInfBusiData the unit's StdCode serves as a prefix: code 01 also finds
// 0101, and the RwID test drops the unit itself.
std::string TK8TransportDataCtrler::BuildTailSQL(bool orgFlag, bool yearFlag, TTransDataType dataType) const {
    platform::TK8UIContext& ctx = GetK8Context();
    std::string org;
    if (orgFlag) {
        const int32_t unit = ctx.GetOrgRwID();
        org = dataType == tdtInfBusiData
                  ? fmt::format(" and OrgID in (  select RwID from Sys_OrgUnit  where StdCode like (select StdCode "
                                "from Sys_OrgUnit where RwID = {0})+'%'  and RwID <> {0}) ",
                                unit)
                  : fmt::format(" and OrgID = {} ", unit);
    }
    const std::string year = yearFlag ? fmt::format(" and ZtYear = {} ", ctx.GetCurrYear()) : std::string();
    return org + year;
}

// A table without a label still gets a readable name in the lines: 1025 becomes "0x401".
std::string TK8TransportDataCtrler::TableCaption(int32_t tableID) const {
    if (tableID == RebuildInfoTableID) return RebuildInfoTableCaption;
    if (const auto* label = GetK8Context().TableLabelOfID(uint32_t(tableID))) return label->Caption();
    return fmt::format("0x{:X}", tableID);
}

// The remote branch reads items_ unchecked. That holds because the callers run only for items or
// results that came from the collection.
platform::IQELRequest TK8TransportDataCtrler::SideRequest(bool remote) const {
    if (!remote) return platform::NewRequestFor(TransportServiceID, 0, 3);
    const TFilterDataRec& server = items_->FilterData;
    return platform::NewSingleRequestFor(server.RemoteHost, server.RemotePort, TransportServiceID, 0, 3);
}

void TK8TransportDataCtrler::TransDatas(TTransportType direction) {
    TRun run;
    run.Direction = direction;
    summary_.clear();
    platform::K8Progress(fmt::format("开始数据{}，请稍候...", run.DirectionCaption()), platform::ppaOpen);
    try {
        int counted = 0;
        if (items_)
            for (int i = 0; i < items_->Count(); ++i) {
                const TTranDataRec& item = items_->GetTDataItem(i).Data;
                if (!items_->ChosenTypes.Has(item.DataType)) continue;
                // Counts chosen items before they are read, so an item without data still counts
                // as read successfully unless its job reports a failure.
                ++counted;
                if (IsReportKind(item.DataType))
                    GetReportData(run, item);
                else
                    GetTableData(run, item);
            }
        // With five chosen items and one failed read this says four succeeded and one failed.
        summary_ = fmt::format("数据读取：{}个成功，{}个失败", counted - run.Failures, run.Failures);
        // The counter is reused for the write pass; without the reset, read failures would be
        // subtracted from the write total too.
        run.Failures = 0;
        for (auto& result : run.Results) {
            if (IsReportKind(result->Data.DataType))
                SetReportData(run, *result);
            else
                SetTableData(run, *result);
        }
        summary_ += fmt::format("；数据{}：{}个成功，{}个失败", run.DirectionCaption(),
                                int(run.Results.size()) - run.Failures, run.Failures);
    } catch (...) {
        // If reading threw, the summary is still empty; if writing threw, it holds only the read
        // counts. Results written before the exception stay written.
        ShowOutcome(run);
        throw;
    }
    ShowOutcome(run);
}

void TK8TransportDataCtrler::ShowOutcome(const TRun& run) {
    platform::K8Progress(fmt::format("数据{}已完成。", run.DirectionCaption()), platform::ppaClose);
    TK8ProgressMsgFilter msg;
    msg.Summary = summary_;
    msg.Details = lastDetails_ = run.Lines;
    platform::GetUIMgr().OpenFrame(this, platform::omModal, platform::TK8ProgressMsgFrame::K8ClassID, &msg);
}

void TK8TransportDataCtrler::GetTableData(TRun& run, const TTranDataRec& item) {
    const std::string caption = TableCaption(item.TableID);
    platform::K8Progress(fmt::format("正在读取数据表：{}...", caption), platform::ppaStep);
    platform::IQELRequest request = SideRequest(run.ReadsRemote());
    auto& job = request.Add<TK8TransportDataJob>(jm_td_GetAllData);
    job.Data.TableID = item.TableID;
    job.Data.Text20 = BuildTailSQL(item.TDFlag1, item.TDFlag2, item.DataType);
    request.Execute();
    auto taken = request.DetachAs(job);  // the run takes the rows over
    const bool gotRows = taken->Count() > 0;
    // An empty table leaves no result, so no write request is sent for it and the other side's
    // rows are not touched.
    if (gotRows) {
        auto result = std::make_unique<TK8AllTableCollection>();
        result->Data.TableID = item.TableID;
        result->Data.DataType = item.DataType;
        // The flags travel with the rows because SetTableData builds the condition again for the
        // write; losing them would make it cover other rows than were read.
        result->Data.TDFlag1 = item.TDFlag1;
        result->Data.TDFlag2 = item.TDFlag2;
        for (auto& row : taken->ReleaseAll()) result->Add(std::move(row));
        run.Results.push_back(std::move(result));
    }
    // Tested before the empty case, so a failed read without rows is reported as a failure and not
    // as a table with no data.
    if (taken->Data.Failed) {
        run.Lines.push_back(fmt::format("  读取数据表【{}】失败，详细信息：{}", caption, taken->Data.FailMsg));
        ++run.Failures;
    } else if (!gotRows) {
        run.Lines.push_back(fmt::format("  表【{}】中没有可{}的数据", caption, run.DirectionCaption()));
    } else {
        run.Lines.push_back(fmt::format("  成功读取数据表【{}】", caption));
    }
}

void TK8TransportDataCtrler::GetReportData(TRun& run, const TTranDataRec& item) {
    const char* caption = CTransDataType[item.DataType];
    platform::K8Progress(fmt::format("正在读取{}...", caption), platform::ppaStep);
    platform::TK8UIContext& ctx = GetK8Context();
    platform::IQELRequest request = SideRequest(run.ReadsRemote());
    auto& job = request.Add<TK8TransportDataJob>(jm_td_GetReportData);
    job.Data.DataType = item.DataType;
    job.Data.TDFlag1 = item.TDFlag1;
    job.Data.TDFlag2 = item.TDFlag2;
    job.Data.OrgID = ctx.GetOrgRwID();
    job.Data.Year = ctx.GetCurrYear();
    request.Execute();
    const bool present = !job.Data.Data.empty();
    if (present) {
        auto result = std::make_unique<TK8AllTableCollection>();
        result->Data.DataType = item.DataType;
        result->Data.TDFlag1 = item.TDFlag1;
        result->Data.TDFlag2 = item.TDFlag2;
        result->Data.DataText = job.Data.Data;
        run.Results.push_back(std::move(result));
    }
    if (job.Data.Failed) {
        run.Lines.push_back(fmt::format("  读取【{}】失败，详细信息：{}", caption, job.Data.FailMsg));
        ++run.Failures;
    } else if (present) {
        run.Lines.push_back(fmt::format("  成功读取【{}】", caption));
    } else {
        run.Lines.push_back(fmt::format("  【{}】中没有可{}的数据", caption, run.DirectionCaption()));
    }
}

void TK8TransportDataCtrler::SetTableData(TRun& run, TK8AllTableCollection& result) {
    const std::string caption = TableCaption(result.Data.TableID);
    platform::K8Progress(fmt::format("正在{}数据表：{}...", run.DirectionCaption(), caption), platform::ppaStep);
    // The negation picks the side opposite to the read: receiving reads remotely and writes here,
    // reporting the reverse.
    platform::IQELRequest request = SideRequest(!run.ReadsRemote());
    auto& job = request.Add<TK8TransportDataJob>(jm_td_UpdateAllData);
    job.Data.TableID = result.Data.TableID;
    job.Data.Text24 = BuildTailSQL(result.Data.TDFlag1, result.Data.TDFlag2, result.Data.DataType);
    for (const auto& row : result) {
        // The job takes ownership of what is added, so it gets copies with their sub-rows while
        // the result keeps its own.
        auto copy = row->NewInstance();
        copy->AssignSelfAndSub(*row);
        job.Add(std::move(copy));
    }
    request.Execute();
    if (job.Data.Failed) {
        run.Lines.push_back(fmt::format("  {}数据表【{}】有误，详细信息：{}", run.DirectionCaption(), caption,
                                        job.Data.FailMsg));
        ++run.Failures;
        return;
    }
    run.Lines.push_back(fmt::format("  成功{}数据表【{}】", run.DirectionCaption(), caption));
    // Reached only after a successful write, since the failure branch returns earlier.
    if (result.Data.TableID == RebuildInfoTableID) platform::RequestServiceRestart(GetK8Context().GetInstanceGUID());
}

void TK8TransportDataCtrler::SetReportData(TRun& run, TK8AllTableCollection& result) {
    const char* caption = CTransDataType[result.Data.DataType];
    platform::K8Progress(fmt::format("正在{}{}...", run.DirectionCaption(), caption), platform::ppaStep);
    platform::IQELRequest request = SideRequest(!run.ReadsRemote());
    auto& job = request.Add<TK8TransportDataJob>(jm_td_UpdateReportData);
    job.Data.DataType = result.Data.DataType;
    job.Data.Data = result.Data.DataText;
    request.Execute();
    if (job.Data.Failed) {
        run.Lines.push_back(
            fmt::format("  {}【{}】有误，详细信息：{}", run.DirectionCaption(), caption, job.Data.FailMsg));
        ++run.Failures;
        return;
    }
    run.Lines.push_back(fmt::format("  成功{}【{}】", run.DirectionCaption(), caption));
}

}  // namespace assets_client
