// One report or receive run (数据上报 / 数据接收) of whole tables with the
// remote data server of the superior unit: every chosen kind of data is
// read on one side through the transfer service, then written on the
// other; the outcome, counted and line by line, is shown in the platform's
// message frame. Reporting reads here and writes there; receiving reads
// there and writes here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8_Job_TransData.h"
#include "K8_Util_TransportData.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/remote/request.h"

namespace assets_client {

// The caption of the data-rebuild table 1024.
inline constexpr const char* RebuildInfoTableCaption = "数据重构信息表";
inline constexpr int32_t RebuildInfoTableID = 0x400;

class TK8TransportDataCtrler : public platform::TK8BusinessModel {
public:
    K8_CLASS(TK8TransportDataCtrler, 0x1263006A);

    // Keeps the data-type collection (a TK8TransportDataCollection).
    void CreateNotify(platform::TQELBase* object, int param) override;
    assets_jobs::TK8TransportDataCollection* Collection() const { return items_; }

    // One run in the direction; raises what ended it (after the end notice
    // and the message frame).
    void TransDatas(assets_jobs::TTransportType direction);

    // The condition of a table's rows: the login unit (or, for subordinate
    // business data, every unit below it) and the login year.
    std::string BuildTailSQL(bool orgFlag, bool yearFlag, assets_jobs::TTransDataType dataType) const;
    // The caption of a table: 1024 "数据重构信息表", else its table label's.
    std::string TableCaption(int32_t tableID) const;

    // The outcome of the last run (summary and lines as shown).
    const std::string& LastSummary() const { return summary_; }
    const std::vector<std::string>& LastDetails() const { return lastDetails_; }

    static bool IsReportKind(assets_jobs::TTransDataType type) {
        return type == assets_jobs::tdtReportPara || type == assets_jobs::tdtReportData ||
               type == assets_jobs::tdtInfRptData;
    }

private:
    struct TRun;
    void GetTableData(TRun& run, const assets_jobs::TTranDataRec& item);
    void GetReportData(TRun& run, const assets_jobs::TTranDataRec& item);
    void SetTableData(TRun& run, assets_jobs::TK8AllTableCollection& result);
    void SetReportData(TRun& run, assets_jobs::TK8AllTableCollection& result);
    // A request of the transfer service on the reading (or writing) side.
    platform::IQELRequest SideRequest(bool remote) const;
    // The end notice, then the summary and lines in the message frame.
    void ShowOutcome(const TRun& run);

    assets_jobs::TK8TransportDataCollection* items_ = nullptr;
    std::string summary_;
    std::vector<std::string> lastDetails_;
};

}  // namespace assets_client
