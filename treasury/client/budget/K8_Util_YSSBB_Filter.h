// What passes between a report-table console, the report-table views it
// opens and the treasury service. Two units declare the same class names:
// K8_Util_YSSBB_Filter for the budget report and approval tables (with the
// batch), K8_Util_YSJYSB_Filter for the balance report and approval table
// (without it).
//
//  - TYS_SBBQueryAtom / TBMYS_YSPFQryAtom: the condition object of a view;
//    BuildSQL asks the treasury service for the table's SQL (TYSSBB_Job or
//    TYSJYSB_Job, report or approval method) and answers it unchanged; the
//    text with the time of the query is kept as the SQL log of the client
//    data folder (only the last query; a log that cannot be written never
//    fails the query).
//  - TYS_SBBOpAtom: the console's command to the view of one table and unit
//    (preview, print, export, re-query with new conditions).
//  - TYS_SBBGridAtom: the view of a table hands its grid to the console.
//  - TSBBPrintInfo: the print settings of set printing (registered).
//
// The atoms are created by the consoles and views directly and are not
// registered.
#pragma once

#include <cstdint>
#include <string>

#include "platform/analysis/fixfilter.h"
#include "platform/core/collection.h"
#include "platform/core/filter.h"
#include "platform/core/registry.h"

namespace platform {
class TK8GridView;
class TPrintPageInfo;
struct TQELAppOptInfoItem;
}  // namespace platform

namespace treasury_client {

// Print settings of set printing: the five general print values, the
// perforated count, paper, orientation, size and margins (0.1 mm).
struct TSBBPrintData {
    bool General1 = true;
    int32_t General2 = 1;
    int32_t General3 = 0;
    int32_t General4 = 0;
    int32_t General5 = 0;
    int32_t PerforatedCount = 0;
    std::string Unused;
    int32_t PaperType = 8;    // A3
    int32_t Orientation = 2;  // landscape
    int32_t PaperWidth = 4200;
    int32_t PaperHeight = 2970;
    int32_t LeftMargin = 150;
    int32_t TopMargin = 150;
    int32_t RightMargin = 150;
    int32_t BottomMargin = 150;
};
K8_RECORD(TSBBPrintData, General1, General2, General3, General4, General5, PerforatedCount, Unused, PaperType,
          Orientation, PaperWidth, PaperHeight, LeftMargin, TopMargin, RightMargin, BottomMargin);

// Copies the settings into / out of a printer's page information.
void ApplySBBPrintData(const TSBBPrintData& data, platform::TPrintPageInfo& info);
void ReadSBBPrintData(const platform::TPrintPageInfo& info, TSBBPrintData& data);

// Writes the SQL log: the text's lines, then a line with the current date
// and time, as file sub (a path below the client data folder, created when
// missing), replacing an older log. Answers false (and writes nothing
// half) when the log cannot be written.
bool WriteSBBSqlLog(const std::string& sub, const std::string& sql);

// The money-unit label of a report table: "人" for the head-count table.
std::string SBBMoneyUnitLabel(bool balance, int mark);

namespace K8_Util_YSSBB_Filter {

struct TYS_SBBData {
    uint8_t Mark = 0;          // TSBBMark of K8_job_YSLR
    std::string TabTitle;      // unit code, "-", table number
    std::string FullName;      // full name of the table
    int32_t OrgID = 0;
    std::string OrgText;       // the unit tree node's text
    int32_t YSPCID = 0;
    std::string YSPCName;
    int32_t Year = 0;
    bool IsDetail = false;
};
K8_RECORD(TYS_SBBData, Mark, TabTitle, FullName, OrgID, OrgText, YSPCID, YSPCName, Year, IsDetail);
using TBMYS_YSPFQryRec = TYS_SBBData;

enum TYS_SBBOpType : uint8_t { sbbot_Priview, sbbot_Print, sbbot_Export, sbbot_ReQry };

struct TYS_SBBOpData {
    uint8_t Mark = 0;
    TYS_SBBOpType Op = sbbot_Priview;
    int32_t YSPCID = 0;
    int32_t OrgID = 0;
    int32_t Year = 0;
    std::string YSPCName;
    bool IsDetail = false;
};
K8_RECORD(TYS_SBBOpData, Mark, Op, YSPCID, OrgID, Year, YSPCName, IsDetail);

class TYS_SBBOpAtom : public platform::TQELRecordObj<platform::TQELFilterAtom, TYS_SBBOpData> {
public:
    K8_NOT_REGISTERED(TYS_SBBOpAtom, "created by the report-table consoles and sent to their views only");
};

// The grid of a view (not owned: the view's result grid), its mark and
// head-row count.
class TYS_SBBGridAtom : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TYS_SBBGridAtom, "carries a view's grid to its console, never streamed");
    platform::TK8GridView* GridData = nullptr;
    int32_t Mark = 0;
    int32_t HeadRowCount = 0;
    void SetGridData(platform::TK8GridView* grid) { GridData = grid; }
};

class TYS_SBBQueryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TYS_SBBData> {
public:
    K8_NOT_REGISTERED(TYS_SBBQueryAtom, "created by the budget report console for the view it opens");
    TYS_SBBQueryAtom() = default;
    explicit TYS_SBBQueryAtom(const std::string& name) { SetCaption(name); }
    std::string BuildSQL() override;
};

class TBMYS_YSPFQryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TBMYS_YSPFQryRec> {
public:
    K8_NOT_REGISTERED(TBMYS_YSPFQryAtom, "created by the budget approval console for the view it opens");
    TBMYS_YSPFQryAtom() = default;
    explicit TBMYS_YSPFQryAtom(const std::string& name) { SetCaption(name); }
    std::string BuildSQL() override;
};

// A comparison condition no screen creates: its SQL is empty.
class TBMYS_CompareQryAtom : public platform::TAbsFixFilterBase {
public:
    K8_NOT_REGISTERED(TBMYS_CompareQryAtom, "no screen creates it");
    void Assign(const platform::TQELBase& source) override;
    std::string BuildSQL() override { return {}; }
};

class TSBBPrintInfo : public platform::TQELRecordObj<platform::TQELCollection, TSBBPrintData> {
public:
    K8_CLASS(TSBBPrintInfo, 0x13220070);
};

}  // namespace K8_Util_YSSBB_Filter

namespace K8_Util_YSJYSB_Filter {

struct TYS_SBBData {
    uint8_t Mark = 0;          // TSBBMark of K8_job_YSJY
    std::string TabTitle;
    std::string FullName;
    int32_t OrgID = 0;
    std::string OrgText;
    int32_t Year = 0;          // balance year
    bool IsDetail = false;
};
K8_RECORD(TYS_SBBData, Mark, TabTitle, FullName, OrgID, OrgText, Year, IsDetail);
using TBMYS_YSPFQryRec = TYS_SBBData;

enum TYS_SBBOpType : uint8_t { sbbot_Priview, sbbot_Print, sbbot_Export, sbbot_ReQry };

struct TYS_SBBOpData {
    uint8_t Mark = 0;
    TYS_SBBOpType Op = sbbot_Priview;
    int32_t Year = 0;
    int32_t OrgID = 0;
    bool IsDetail = false;
};
K8_RECORD(TYS_SBBOpData, Mark, Op, Year, OrgID, IsDetail);

class TYS_SBBOpAtom : public platform::TQELRecordObj<platform::TQELFilterAtom, TYS_SBBOpData> {
public:
    K8_NOT_REGISTERED(TYS_SBBOpAtom, "created by the balance report consoles and sent to their views only");
};

class TYS_SBBGridAtom : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TYS_SBBGridAtom, "carries a view's grid to its console, never streamed");
    platform::TK8GridView* GridData = nullptr;
    int32_t Mark = 0;
    int32_t HeadRowCount = 0;
    void SetGridData(platform::TK8GridView* grid) { GridData = grid; }
};

class TYS_SBBQueryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TYS_SBBData> {
public:
    K8_NOT_REGISTERED(TYS_SBBQueryAtom, "created by the balance report console for the view it opens");
    TYS_SBBQueryAtom() = default;
    explicit TYS_SBBQueryAtom(const std::string& name) { SetCaption(name); }
    std::string BuildSQL() override;
};

class TBMYS_YSPFQryAtom : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TBMYS_YSPFQryRec> {
public:
    K8_NOT_REGISTERED(TBMYS_YSPFQryAtom, "created by the balance approval console for the view it opens");
    TBMYS_YSPFQryAtom() = default;
    explicit TBMYS_YSPFQryAtom(const std::string& name) { SetCaption(name); }
    std::string BuildSQL() override;
};

class TBMYS_CompareQryAtom : public platform::TAbsFixFilterBase {
public:
    K8_NOT_REGISTERED(TBMYS_CompareQryAtom, "no screen creates it");
    void Assign(const platform::TQELBase& source) override;
    std::string BuildSQL() override { return {}; }
};

class TSBBPrintInfo : public platform::TQELRecordObj<platform::TQELCollection, TSBBPrintData> {
public:
    K8_CLASS(TSBBPrintInfo, 0x13220077);
};

}  // namespace K8_Util_YSJYSB_Filter

// Loads the settings saved in the option item; an item without settings,
// or with settings that cannot be read, leaves the defaults.
void LoadSBBPrintInfo(K8_Util_YSSBB_Filter::TSBBPrintInfo& info, const platform::TQELAppOptInfoItem& item);
void LoadSBBPrintInfo(K8_Util_YSJYSB_Filter::TSBBPrintInfo& info, const platform::TQELAppOptInfoItem& item);

}  // namespace treasury_client
