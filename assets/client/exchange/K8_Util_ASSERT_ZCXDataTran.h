// The census-database import: base data (asset catalogue, departments,
// staff, storage places) and asset cards of the asset census system brought
// into the business database, by the fourteen steps of the script file
// "Script.spt" in the client data folder.
//
//     TK8ForeignDB db;  db.Open(...);
//     TK8ForeignCensusDB census(db);
//     TK8AssetDataTranToZCXProc proc;
//     proc.ImportType = itResetAndAdd;
//     proc.Execute(context, census);       // raises without the script file
//     proc.DoConfirmCard();                // when the cards are to be confirmed
//
// A script section named N runs from the line after "<N>" to "</N>" (or to
// the end of the file). Steps with a table read their rows from the census
// database and hand them to the platform in data packages; steps without
// one run their statement on the business database (each in one
// transaction) or on the census database.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platcore.h"
#include "platform/sql/recordset.h"

namespace platform {
class TK8UIContext;
class TK8CacheItem;
class TK8ForeignDB;
class TQELDBTableLabel;
}  // namespace platform

namespace assets_client {

inline constexpr const char* CensusScriptFileName = "Script.spt";
// The mark the census card queries put into the card column Manufactory.
inline constexpr const char* CensusCardMark = "QC";

// The census database as the import uses it: statements in its own dialect
// (T-SQL), failures raised as EQELException.
class IK8CensusDB {
public:
    virtual ~IK8CensusDB() = default;
    virtual void Execute(const std::string& sql) = 0;
    virtual platform::IQELRecordSet OpenRecordSet(const std::string& sql) = 0;
};

// The census database over an open ODBC connection (not owned).
class TK8ForeignCensusDB : public IK8CensusDB {
public:
    explicit TK8ForeignCensusDB(platform::TK8ForeignDB& db) : db_(db) {}
    void Execute(const std::string& sql) override;
    platform::IQELRecordSet OpenRecordSet(const std::string& sql) override;

private:
    platform::TK8ForeignDB& db_;
};

// A text file of the client data folder as UTF-8: read in the system code
// page (GBK), or as UTF-8 when it starts with the UTF-8 mark; "" when it
// cannot be read.
std::string ReadClientTextFile(const std::string& path);

// The text of a script section: after the start marker less the one
// character that follows it, up to the first end marker (or the end);
// "" when the section is absent.
std::string ScriptSection(const std::string& script, const std::string& section);

// A census date text: eight characters not below "18991231" read as
// yyyymmdd; anything else, or a date that does not exist, gives now.
double CensusDateTime(const std::string& text);

// ---- the base-data mapping of census values onto business rows -------------------------------

struct TZCXBaseDataItemData {
    int32_t ID = 0;
    std::string Code;
    std::string Name;
};

// One value: its record and the chosen counterpart (a business item of the
// same list, not owned; none at first unless the list says so).
struct TZCXBaseDataItem {
    TZCXBaseDataItemData Data;
    TZCXBaseDataItem* Counterpart = nullptr;
};

// One kind of base data to map: the business items (the choices) and the
// census items (the values to map).
struct TZCXBaseDataList {
    std::vector<std::unique_ptr<TZCXBaseDataItem>> BusinessItems;
    std::vector<std::unique_ptr<TZCXBaseDataItem>> CensusItems;
    std::string CensusCaption;
    std::string Title;
    std::string BusinessCaption;
    std::string Description;
    // The first business item of that name; nullptr when none.
    TZCXBaseDataItem* BusinessItemByName(const std::string& name) const;
};

// The whole mapping; also the message that carries it into the adjustment screen.
class TZCXBaseDataFilter : public platform::TQELBase {
public:
    K8_CLASS(TZCXBaseDataFilter, 0);
    std::vector<std::unique_ptr<TZCXBaseDataList>> Lists;
    TZCXBaseDataList* findBsDataListByTitle(const std::string& title) const;
    TZCXBaseDataList* GetBsDataList(int index) const { return Lists.at(size_t(index)).get(); }
    int Count() const { return int(Lists.size()); }
};

enum TAssetSourceType { astUnKnown = 0, astFinace = 1, astNonFinace = 2 };
enum TImportType { itAdd = 0, itResetAndAdd = 1 };

using TOnExecutingEvent = std::function<void(void* sender, const std::string& text)>;

class TK8AssetDataTranToZCXProc {
public:
    // One step of the script.
    struct TStep {
        const char* Section;
        const char* Caption;
        uint32_t TableID;  // 0: a statement
        bool OnBusiness;   // a statement of the business database (else of the census database)
    };
    static const TStep Steps[14];

    bool IncludeSurplus = false;  // 是否导入盘盈资产
    bool Confirm = false;         // confirm the cards at once
    TAssetSourceType SourceType = astUnKnown;
    TImportType ImportType = itAdd;
    TOnExecutingEvent OnExecuting;

    // Runs the whole script. Raises "无法查找到可执行的脚本文件：Script.spt"
    // when the file is missing (nothing changed then).
    void Execute(platform::TK8UIContext& context, IK8CensusDB& census);
    // The script file's section (re-read each time).
    static std::string ReadCustomIni(const std::string& section, const std::string& path);
    static std::string ScriptPath();

    // A census statement, retried once with "dbo" for every "gyqccarduser";
    // the second failure raises the first one's text.
    void ZCXExceute(const std::string& sql);
    platform::IQELRecordSet ZCXOpenRecordSet(const std::string& sql);

    void PostBaseDatas(uint32_t tableID, const platform::TQELRecordSet& rs);
    void PostDatas(uint32_t tableID, const platform::TQELRecordSet& rs);
    // The rows in one package; the card identifiers the platform gave them
    // join the confirm list.
    void SendDataToSvr(uint32_t tableID, std::vector<std::unique_ptr<platform::TK8CacheItem>>& rows);

    void UnConfirmCard(platform::TK8UIContext& context, const std::string& mark);
    void DoConfirmCard();

    const std::vector<int32_t>& ConfirmList() const { return confirmList_; }
    const std::string& BillCodeSql() const { return billCodeSql_; }
    void SetMsgToUI(const std::string& text);

    // The three lists of the mapping (取得方式, 使用人, 存放地点) for the login unit.
    void LoadMaps(platform::TK8UIContext& context, TZCXBaseDataFilter& maps);
    // The statements the mapping gives for the unit's unconfirmed cards, one
    // block a list ("" for a list that changes nothing).
    std::vector<std::string> AdjustStatements(platform::TK8UIContext& context, const TZCXBaseDataFilter& maps) const;
    // Runs them on the business database, all in one transaction.
    void AdjustData(platform::TK8UIContext& context, const TZCXBaseDataFilter& maps);

    // The key condition of a row of a table with a census identifier table;
    // "" when the table has none or lacks a key column.
    std::string GetPrimaryCondi(const platform::TQELDBTableLabel& label, platform::TK8CacheItem& row) const;
    int32_t GetNewRwID(const platform::TQELDBTableLabel& label, platform::TK8CacheItem& row);
    std::string GetNewStdCode(const platform::TQELDBTableLabel& label, platform::TK8CacheItem& row);
    std::string BuildBillStdCode(int32_t billModel);
    std::string GetOrgUnitCode();

private:
    std::vector<std::unique_ptr<platform::TK8CacheItem>> LoadCacheItems(const platform::TQELDBTableLabel& label,
                                                                        const platform::TQELRecordSet& rs,
                                                                        bool cards);
    void UpdateZCXTempTable(const platform::TQELDBTableLabel& label, platform::TK8CacheItem& row, int32_t censusID,
                            int32_t newID);
    int32_t CatalogOfCode(const std::string& code, std::map<std::string, int32_t>& cache);
    void SplitCard(std::unique_ptr<platform::TK8CacheItem> card,
                   std::vector<std::unique_ptr<platform::TK8CacheItem>>& out);
    void SendConfirm(int32_t op, const std::vector<int32_t>& ids, bool unconfirm);
    std::string ReplacePlaceholders(std::string text) const;
    platform::TK8UIContext& Ctx() const;

    platform::TK8UIContext* context_ = nullptr;
    IK8CensusDB* census_ = nullptr;
    std::string billCodeSql_;
    std::string orgCode_;
    std::map<std::string, std::string> tablePlaceholders_;
    std::vector<int32_t> confirmList_;
    int64_t highestCode_ = 0;
    bool cleared_ = false;
};

}  // namespace assets_client
