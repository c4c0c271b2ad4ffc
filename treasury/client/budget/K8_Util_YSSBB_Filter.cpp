/*
 * Gets the SQL of the budget and balance report tables from the treasury service and moves print
 * settings between their record, a printer's page information and saved options. The BuildSQL
 * methods share one path: AskBudgetSql copies the condition record into a job, runs the request
 * and returns the job's SQL text, which is then logged and handed on unchanged. An exception from
 * the request leaves BuildSQL before the log is touched, while a failed log write is ignored.
 */
#include "K8_Util_YSSBB_Filter.h"

#include <sstream>

#include "K8_job_JZZF.h"
#include "K8_job_YSJY.h"
#include "K8_job_YSLR.h"
#include "platform/sheet/reportprinter.h"
#include "platform/core/datetime.h"
#include "platform/core/tempfile.h"
#include "platform/data/optstore.h"
#include "platform/screens/clientsession.h"
#include "platform/remote/request.h"

namespace treasury_client {

// The general values are indexed from 0, so General1 goes to index 0 and General5 to index 4;
// ReadSBBPrintData must keep the same shift.
void ApplySBBPrintData(const TSBBPrintData& d, platform::TPrintPageInfo& info) {
    info.SetGeneralValue(0, d.General1 ? 1 : 0);
    info.SetGeneralValue(1, d.General2);
    info.SetGeneralValue(2, d.General3);
    info.SetGeneralValue(3, d.General4);
    info.SetGeneralValue(4, d.General5);
    // A listed paper brings its own size; any other is a custom size.
    if (platform::FindPaperSize(d.PaperType))
        info.SetPaperType(d.PaperType);
    else
        info.SetPaperSize(d.PaperWidth, d.PaperHeight);
    // Any stored value other than landscape falls back to portrait.
    info.SetOrientation(d.Orientation == platform::poLandscape ? platform::poLandscape : platform::poPortrait);
    info.SetMargins(d.LeftMargin, d.TopMargin, d.RightMargin, d.BottomMargin);
    info.SetPerforatedCount(d.PerforatedCount);
}

// Paper type and size are both read back, although ApplySBBPrintData uses the size only when the
// type is not a listed one. The field Unused keeps its old value.
void ReadSBBPrintData(const platform::TPrintPageInfo& info, TSBBPrintData& d) {
    d.General1 = info.GeneralValue(0) != 0;
    d.General2 = info.GeneralValue(1);
    d.General3 = info.GeneralValue(2);
    d.General4 = info.GeneralValue(3);
    d.General5 = info.GeneralValue(4);
    d.PerforatedCount = info.PerforatedCount();
    d.PaperType = info.PaperType();
    d.Orientation = info.Orientation();
    d.PaperWidth = info.PaperWidth();
    d.PaperHeight = info.PaperHeight();
    d.LeftMargin = info.LeftMargin();
    d.TopMargin = info.TopMargin();
    d.RightMargin = info.RightMargin();
    d.BottomMargin = info.BottomMargin();
}

bool WriteSBBSqlLog(const std::string& sub, const std::string& sql) {
    try {
        const std::filesystem::path rel(sub);
        const std::filesystem::path folder = platform::ClientDataPath(rel.parent_path().generic_string());
        std::ostringstream text;
        std::string line;
        // Runs one step past the end so that a last line without a line feed is still written:
        // "a\r\nb" gives "a" and "b", "a\n" gives just "a", and an empty text gives no line.
        for (size_t i = 0; i <= sql.size(); ++i) {
            if (i == sql.size() || sql[i] == '\n') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (i < sql.size() || !line.empty()) text << line << '\n';
                line.clear();
            } else {
                line += sql[i];
            }
        }
        text << platform::DateTimeToStr(platform::Now()) << '\n';
        // The text is complete in memory before the file is replaced, so an error while building
        // it leaves the older log in place.
        platform::WriteFileReplacing(folder / rel.filename(), text.str());
        return true;
    } catch (const std::exception&) {
        return false;  // the log is a help for the support staff; the query goes on without it
    }
}

// The mark is compared only for budget tables, because balance marks come from a different
// enumeration and an equal number there means another table.
std::string SBBMoneyUnitLabel(bool balance, int mark) {
    return !balance && mark == treasury_jobs::K8_job_YSLR::sbbm_dwryqkjbsz ? "人" : "万元";
}

namespace {

template <class Job, class Record>
std::string AskBudgetSql(int method, const Record& rec, bool withBatch) {
    platform::IQELRequest request = platform::NewRequestFor(treasury_jobs::JZZFServiceID, 0, 3);
    Job& job = request.Add<Job>(method);
    job.Data.Mark = decltype(job.Data.Mark)(rec.Mark);
    job.Data.OrgID = rec.OrgID;
    // Decided at compile time: the balance record has no YSPCID, so for it this block is dropped
    // and the template still compiles.
    if constexpr (requires { job.Data.YSPCID; rec.YSPCID; }) {
        if (withBatch) job.Data.YSPCID = rec.YSPCID;
    }
    job.Data.ND = rec.Year;
    job.Data.IsDetail = rec.IsDetail;
    request.Execute();
    return job.Data.SQLText;
}

}  // namespace

namespace K8_Util_YSSBB_Filter {

std::string TYS_SBBQueryAtom::BuildSQL() {
    std::string sql = AskBudgetSql<treasury_jobs::TYSSBB_Job>(treasury_jobs::K8_job_YSLR::jm_SBBQuery, Data, true);
    // The balance BuildSQL methods write to this same path, so it holds whichever of these queries
    // ran last; the budget approval query has its own file.
    WriteSBBSqlLog("BMYS/SQLLog.txt", sql);
    return sql;
}

std::string TBMYS_YSPFQryAtom::BuildSQL() {
    std::string sql = AskBudgetSql<treasury_jobs::TYSSBB_Job>(treasury_jobs::K8_job_YSLR::jm_YSPFQry, Data, true);
    WriteSBBSqlLog("BMYS/PF/SQLLog.txt", sql);
    return sql;
}

void TBMYS_CompareQryAtom::Assign(const platform::TQELBase& source) {
    TAbsFixFilterBase::Assign(source);
    // Must follow the base Assign, so that a caption set by it does not remain.
    SetCaption("");
}

}  // namespace K8_Util_YSSBB_Filter

namespace K8_Util_YSJYSB_Filter {

std::string TYS_SBBQueryAtom::BuildSQL() {
    std::string sql = AskBudgetSql<treasury_jobs::TYSJYSB_Job>(treasury_jobs::K8_job_YSJY::jm_SBBQuery, Data, false);
    WriteSBBSqlLog("BMYS/SQLLog.txt", sql);
    return sql;
}

std::string TBMYS_YSPFQryAtom::BuildSQL() {
    std::string sql = AskBudgetSql<treasury_jobs::TYSJYSB_Job>(treasury_jobs::K8_job_YSJY::jm_YSPFQry, Data, false);
    WriteSBBSqlLog("BMYS/SQLLog.txt", sql);
    return sql;
}

void TBMYS_CompareQryAtom::Assign(const platform::TQELBase& source) {
    TAbsFixFilterBase::Assign(source);
    SetCaption("");
}

}  // namespace K8_Util_YSJYSB_Filter

namespace {
template <class Info>
void LoadInfo(Info& info, const platform::TQELAppOptInfoItem& item) {
    if (!item.HasObject()) return;
    try {
        item.LoadObject(info);
    } catch (const std::exception&) {
        // Loading may have filled some fields before it threw, so the whole record is reset rather
        // than left half read.
        info.Data = TSBBPrintData{};  // unreadable settings: start from the defaults
    }
}
}  // namespace

void LoadSBBPrintInfo(K8_Util_YSSBB_Filter::TSBBPrintInfo& info, const platform::TQELAppOptInfoItem& item) {
    LoadInfo(info, item);
}
void LoadSBBPrintInfo(K8_Util_YSJYSB_Filter::TSBBPrintInfo& info, const platform::TQELAppOptInfoItem& item) {
    LoadInfo(info, item);
}

// The two classes share a name but carry different class ids, which keeps them distinct in the
// registry.
K8_REGISTER_CLASSES(K8_Util_YSSBB_Filter::TSBBPrintInfo, K8_Util_YSJYSB_Filter::TSBBPrintInfo);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TSBBPrintData);

}  // namespace treasury_client

namespace treasury_client::K8_Util_YSSBB_Filter {
K8_RECORDS_DEFINE(TYS_SBBData, TYS_SBBOpData);
}  // namespace treasury_client::K8_Util_YSSBB_Filter

namespace treasury_client::K8_Util_YSJYSB_Filter {
K8_RECORDS_DEFINE(TYS_SBBData, TYS_SBBOpData);
}  // namespace treasury_client::K8_Util_YSJYSB_Filter
