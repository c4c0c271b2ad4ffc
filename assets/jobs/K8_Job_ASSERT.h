// The call records of the fixed-asset module's server service, its one
// server job, the silent bill log, the reconciliation of the asset books
// with the general ledger, amount splitting, and the confirm data package.
//
// A call record is a plain record sent with the typed call (SimpleCall) to
// the module service (AssetServiceID, or the context's default service);
// the service answers in the same record, and listing calls also answer
// record sets. The field order and types of each record are its contract
// with the service (the test kit's recordlayout.h gives the offsets the
// service expects).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERT_Filter.h"
#include "platform/datapack/datapack.h"
#include "platform/remote/job.h"
#include "platform/platcore.h"

namespace assets_jobs {

// ---- call records --------------------------------------------------------------------

// The bill configuration's data as the confirmation carries it (24 bytes,
// the configuration's own layout); the confirmation list puts the UI
// context's period limit into the last word.
struct TK8BillCfgDataBlock {
    std::array<uint8_t, 20> CfgData{};
    int32_t PeriodLimit = 0;
};
static_assert(sizeof(TK8BillCfgDataBlock) == 24);

// Confirming (入账) or unconfirming bills. Packed record of 86 bytes.
struct TK8ASSERTConfirmSPCData {
    int32_t ModelID = 0;             // bill-model number of the bills
    int32_t MasterTableID = 0;       // 0 when none
    int32_t DetailTableID = 0;
    int32_t AssistTableID = 0;
    std::vector<int32_t> BillIDs;    // row IDs of the bills
    std::string Text0;               // answer: row IDs of the bills actually confirmed
    std::string UserName;            // the confirmer
    platform::TDateTime ConfirmDate = 0;  // the login date
    bool UnConfirm = false;          // 0 confirm, 1 unconfirm
    bool SingleBill = false;         // a bill model confirms its own bill
    std::string ConfirmText1;        // texts of the bill configuration
    std::string UnConfirmText1;
    std::string ConfirmText2;
    std::string UnConfirmText2;
    std::string ResultMsg;           // answer: empty on success, else the message for the user
    int32_t OrgID = 0;               // the current organisation unit
    TK8BillCfgDataBlock BillCfgData;
};
K8_RECORD(TK8ASSERTConfirmSPCData, ModelID, MasterTableID, DetailTableID, AssistTableID, BillIDs, Text0, UserName,
          ConfirmDate, UnConfirm, SingleBill, ConfirmText1, UnConfirmText1, ConfirmText2, UnConfirmText2, ResultMsg,
          OrgID, BillCfgData);

// The paged bill listing of the voucher and confirmation list and of the
// bill filter frame (64 bytes).
struct TK8ASSERTGRTVchrSPCData {
    int32_t TableID = 0;                 // bill table to list
    platform::TDateTime DateFrom = 0;
    platform::TDateTime DateTo = 0;
    bool AllDates = false;               // ignore the date range
    TGRTVchrSPCType SPCType = gstCount;  // rows of a page, or the count of bills
    std::string CondSQL;
    std::string Text32;                  // not filled by the client
    std::string ResultMsg;               // answer: an error message when not empty
    std::string OrderText;               // " T1." and the name of the table's column 13
    TPageInfoData PageInfo;
};
K8_RECORD(TK8ASSERTGRTVchrSPCData, TableID, DateFrom, DateTo, AllDates, SPCType, CondSQL, Text32, ResultMsg, OrderText,
          PageInfo);

// The month-end close (16 bytes).
struct TK8ASSETMonthEndSPCData {
    int32_t Year = 0;        // 0: the current accounting year
    int32_t Period = 0;
    bool CheckOnly = false;  // 1 to check, 0 to close
    bool Success = true;     // sent as 1, answered
    std::string Msg;         // answer
};
K8_RECORD(TK8ASSETMonthEndSPCData, Year, Period, CheckOnly, Success, Msg);

// The depreciation forecast listing (16 bytes).
struct TK8ASSETForecastSPCData {
    int32_t ForeCastType = fctYear;  // TForeCastType
    int32_t ForeCastCount = 0;       // years or months to forecast
    int32_t OrgID = 0;
    std::string Msg;
};
K8_RECORD(TK8ASSETForecastSPCData, ForeCastType, ForeCastCount, OrgID, Msg);

// The card history listing (32 bytes).
struct TK8ASSETCardHistoryData {
    int32_t OrgID = 0;                 // the current unit in the filtered-organisation mode, else 0
    platform::TDateTime ToDate = 0;    // bills up to this date
    int32_t BillTag = 0;               // 0 for all
    std::string BillCode;
    std::string Text2;
    std::string Text3;
};
K8_RECORD(TK8ASSETCardHistoryData, OrgID, ToDate, BillTag, BillCode, Text2, Text3);

// The complete select text of a table with its reference columns (32 bytes).
struct TK8ASSETTblbALLSQLSPCData {
    int32_t TableID = 0;
    std::string AllSQL;  // answer
    std::string Text2;
    TPageInfoData PageInfo;
};
K8_RECORD(TK8ASSETTblbALLSQLSPCData, TableID, AllSQL, Text2, PageInfo);

struct TCondiData {
    int32_t TableID = 0;
    std::string CondSQL;
    std::string Fields;  // column list
};
K8_RECORD(TCondiData, TableID, CondSQL, Fields);

// The rows of one bill (36 bytes): the show-bill frame fills master and detail.
struct TK8AssetBillAllDetailData {
    TCondiData Master;
    TCondiData Detail;
    TCondiData Assist;
};
K8_RECORD(TK8AssetBillAllDetailData, Master, Detail, Assist);

// Sent to the module service after a bill, or a detail or assist row with a
// GUID, has been deleted or unconfirmed (40 bytes).
struct TBillDelRecData {
    platform::TGUID RowGUID;
    int32_t RowIntValue = 0;          // the deleted row's integer column 11
    int32_t ModelID = 0;              // the bill's bill-model number (master column 13)
    bool DelFlag = false;
    bool UnConfirmFlag = false;
    int32_t TableID = 0;              // table of the deleted row
    TBillDelRecActType ActType = brtDel;
    std::string Text;                 // not filled by the client
};
K8_RECORD(TBillDelRecData, RowGUID, RowIntValue, ModelID, DelFlag, UnConfirmFlag, TableID, ActType, Text);

// The census import's record (8 bytes).
struct TAssetZCXImportData {
    int32_t Int1 = 0;
    std::string Text1;
};
K8_RECORD(TAssetZCXImportData, Int1, Text1);

// A remote server (20 bytes).
struct TSvrInfo {
    std::string Caption;
    std::string Host;
    int32_t Port = 0;
    std::string UserName;
    std::string Password;
};
K8_RECORD(TSvrInfo, Caption, Host, Port, UserName, Password);

// The exchange service's parameters (92 bytes).
struct TK8DECParamServiceData {
    bool RemoteSvrOn = false;      // remote service on
    bool LocalListenOn = false;    // local listening on
    bool SendPollOn = false;       // send-folder polling on
    bool RecvPollOn = false;       // receive-folder polling on
    int32_t ListenPort = 0;        // local listen port
    int32_t MaxClients = 0;        // maximum clients
    int32_t Reserved = 0;          // not filled by the client
    std::string SendFolder;
    std::string TempFolder;
    std::string ReleaseFolder;
    std::string RecvFolder;
    std::array<uint8_t, 28> UserInfo{};  // the platform's user information record
    TSvrInfo RemoteSvr;
    int32_t RequestCycle = 0;      // milliseconds
    int32_t SendPollCycle = 0;     // milliseconds
    int32_t RecvPollCycle = 0;     // milliseconds
};
#define K8_DECPARAM_FIELDS_                                                                                    \
    RemoteSvrOn, LocalListenOn, SendPollOn, RecvPollOn, ListenPort, MaxClients, Reserved, SendFolder, TempFolder, \
        ReleaseFolder, RecvFolder, UserInfo, RemoteSvr, RequestCycle, SendPollCycle, RecvPollCycle
K8_RECORD(TK8DECParamServiceData, K8_DECPARAM_FIELDS_);

// The parameters with the action asked of the service (96 bytes).
struct TK8DECParamServiceActData : TK8DECParamServiceData {
    int32_t Action = 0;  // 1 read, 0 save
};
K8_RECORD(TK8DECParamServiceActData, K8_DECPARAM_FIELDS_, Action);
#undef K8_DECPARAM_FIELDS_

// ---- the confirm package --------------------------------------------------------------

// Confirms bills through the platform: the confirmation list fills the
// record for the chosen bills and hands the package to the engine, which
// answers in the record.
class TK8AssetConfirmDpk : public platform::TQELRecordObj<platform::TQELDataPackage, TK8ASSERTConfirmSPCData> {
public:
    K8_CLASS(TK8AssetConfirmDpk, 0x12610013);
    double GetVisibility() const override { return 1023.0; }
    int32_t GetDefaultMode() const override { return 3; }
    platform::TQELDataPackFrameID GetFrameID() const override { return {}; }
    bool IsSame(const platform::TQELDataPackage&) const override { return false; }
};

// ---- the server job ------------------------------------------------------------------

enum TK8SaveCacheItemMethod : uint8_t { jm_scimSave };

// Saves the table rows it carries (run by the module service).
class TK8SaveCacheItemJob : public platform::TQELJob {
public:
    K8_JOB(TK8SaveCacheItemJob, 0x12610024, TK8SaveCacheItemMethod);
    int32_t Int1 = 0;

    // Int1 as a 4-byte block.
    void DefineRecord(platform::IQELFilter& filter) override;
    // Table rows only.
    bool ValidateItem(const platform::TQELBase& item) const override;
};

// ---- the silent bill log ----------------------------------------------------------------

// A bill log that shows nothing, for copying or cloning bills without dialogs.
class TNullBillLog {
public:
    bool AskMsg(const std::string& Text);                   // yes
    int QueryMsg(const std::string& Text);                  // 1
    void LogMsg(int Level, const std::string& Text, bool& Flag);  // clears Flag
};

// ---- reconciliation with the general ledger -------------------------------------------

// What a reconciliation item compares.
enum class TChkType : uint8_t { ctNone = 0, ctAssetCard = 1, ctAssetDPRCT = 2 };
// Captions of TChkType, in its order.
extern const char* const ChkTypeNames[3];

// The use state of decreased cards, left out of the asset values.
inline constexpr int32_t AssetUseStateDecreased = 189;

struct TChkBlncItemData {
    TChkType ChkType = TChkType::ctNone;
    int32_t KMID = 0;          // ledger account
    std::string KMCode;
    std::string KMName;
    std::string KMIDText;      // the account list of the statement: the decimal KMID, or empty
    double AssetValue = 0;     // answer: the asset system's value
    double GLValue = 0;        // answer: the ledger balance
};
K8_RECORD(TChkBlncItemData, ChkType, KMID, KMCode, KMName, KMIDText, AssetValue, GLValue);

// One reconciliation item: historical cost or accumulated depreciation
// against the balance of one ledger account.
class TK8AssetChkBlncItem : public platform::TQELRecordObj<platform::TQELCollectionItem, TChkBlncItemData> {
public:
    K8_CLASS(TK8AssetChkBlncItem, 0);

    // Stores the account; KMIDText becomes its decimal text when above 0, else empty.
    void SetKMID(int32_t KMID);
    // "code-name" of the account.
    std::string FormatKM() const;
    // The statement answering ASSETValue and GLValue for the year and period
    // in the SQL type's dialect (1 Oracle, 2 SQL Server); empty without an
    // account. Raises EQELException when the account list is not a list of
    // account identifiers.
    std::string BuildSQL(int Year, int Period, int SqlType) const;
};

// The reconciliation: a historical-cost item and an accumulated-depreciation
// item, persisted with their accounts in the reconciliation screen's option.
class TK8AssetChkBlnc : public platform::TQELCollection {
public:
    K8_CLASS(TK8AssetChkBlnc, 0);
    K8_ITEM_CLASS(TK8AssetChkBlncItem);

    TK8AssetChkBlnc();

    TK8AssetChkBlncItem& GetItems(int Index) const { return ItemAs<TK8AssetChkBlncItem>(Index); }
    // Both values of every item back to 0.
    void ZeroValues();
    // The report text of every item, in order.
    std::string ChkBlncHint() const;
};

// ---- numbers ---------------------------------------------------------------------------

// Value rounded to 2 decimals as RoundValue(2, Value) of the depreciation
// unit rounds it.
double RoundValue(double Value);

// Share Index (1-based) of Value split into Count shares: the value itself when
// Count is 1; else the equal share (Value / Count to 2 decimals), and for the
// last share the rest, so the shares add up to Value. Raises EQELException
// when Count is below 1.
double GetSpilitValue(double Value, int Index, int Count);

}  // namespace assets_jobs
