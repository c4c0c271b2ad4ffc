// The UI context: the login (date, accounting year and period, user,
// organisation unit), the database through the connection's SQL dialect,
// base data, the operation log, rights, options, and the edition and mode
// flags of the installation.
//
// The platform owns one current context per process, set by the shell (or a
// test fixture) after opening the database:
//
//     auto db = platform::TSqlDatabase::Open(":memory:");
//     auto& ctx = *platform::SetCurrentUIContext(
//         std::make_unique<platform::TK8UIContext>(db, platform::TAppSettings{{"AppVer_QVJZZF", "1"}}));
//     ctx.Login(platform::EncodeDate(2026, 3, 15), 1, "admin");   // unit row 1 of Sys_OrgUnit
//     ...
//     platform::SetCurrentUIContext(nullptr);
//
// A module works in a context of its own service, made from the login one:
//
//     auto& ap = ctx.GetSvcContext(0x11c10010);   // same login, database, base data
//     ap.GetCurrYear();          // the login's accounting year
//     ap.GetModuleYear();        // the year the module works in (its JC_PeriodSet row)
//     ap.GetCurrPeriod();        // the module's current period
//     if (!ap.IsSvcStarted()) ...
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/interfaces.h"
#include "platform/data/optstore.h"
#include "platform/sql/sqldb.h"
#include "platform/data/tablelabel.h"

namespace platform {

// Read-only settings of an installation: named texts. Names compare without
// regard to ASCII case. Known names: "SQLType" (1 or 2, default 1), edition
// and mode flags ("AppVer_QVJZZF=1", "AppMode_FilterOrg=1", ...), code
// structures of base-data tables ("CodeStructure.0x10227=3|3|3"), and rights
// ("Rights.Default=allow|deny", "Rights.Deny=18437,20483", "Rights.Allow=...").
class TQELDataPackage;

class TAppSettings {
public:
    TAppSettings() = default;
    TAppSettings(std::initializer_list<std::pair<const std::string, std::string>> items);

    // "name=value" lines; blank lines and lines starting with "#" or ";" are
    // skipped. A line without "=" raises EQELException naming the line.
    static TAppSettings Parse(std::string_view text);
    // Parse of a UTF-8 file; raises EQELException when it cannot be read.
    static TAppSettings LoadFromFile(const std::string& path);

    void Set(const std::string& name, std::string value);
    std::optional<std::string> Find(std::string_view name) const;
    std::string Get(std::string_view name, std::string_view defaultValue = {}) const;
    // "1", "true", "yes", "y", "on" are true; "0", "false", "no", "n", "off"
    // and "" false; anything else raises EQELException naming the setting.
    bool GetBool(std::string_view name, bool defaultValue = false) const;
    // Raises EQELException naming the setting when the text is no integer.
    int64_t GetInt(std::string_view name, int64_t defaultValue = 0) const;

private:
    struct NoCase {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::map<std::string, std::string, NoCase> items_;
};

// Rights: whether the current user may use a resource.
class IQELAthrztnProvider {
public:
    virtual ~IQELAthrztnProvider() = default;
    virtual int64_t ResourceIDToAthrztnID(int64_t resourceID) const = 0;
    virtual bool HasRight(int64_t athrztnID) const = 0;
};

// Rights as configured: a default (allowed unless set otherwise) and
// resources allowed or denied one by one.
class TQELAthrztnProvider final : public IQELAthrztnProvider {
public:
    explicit TQELAthrztnProvider(bool allowByDefault = true) : default_(allowByDefault) {}
    // From the settings "Rights.Default", "Rights.Allow" and "Rights.Deny".
    static TQELAthrztnProvider FromSettings(const TAppSettings& settings);

    void SetDefault(bool allowed) { default_ = allowed; }
    void Allow(int64_t resourceID);
    void Deny(int64_t resourceID);

    int64_t ResourceIDToAthrztnID(int64_t resourceID) const override { return resourceID; }
    bool HasRight(int64_t athrztnID) const override;

private:
    bool default_;
    std::set<int64_t> allowed_;
    std::set<int64_t> denied_;
};

// The rows of one base-data table, read once (and again on Reload), in code
// order. Rows form a tree by code: the rows below a row are those whose code
// begins with its code; its children are those of them one level deeper (by
// the level column 9 when the table has it, taken absolute, else by the
// table's code structure).
class TBaseDataProvider {
public:
    TBaseDataProvider(TSqlConnection& connection, const TQELDBTableLabel& label, std::string codeStructure = {});

    const TQELDBTableLabel& Label() const { return *label_; }
    void Reload();
    // Rereads the rows and counts a new data version: holders of rows of an
    // older version know to look them up again.
    void ResetDataVersion();
    int64_t DataVersion() const { return version_; }

    int Count() const { return rows_.Count(); }
    TK8CacheItem& Items(int index) const { return rows_.ItemAs<TK8CacheItem>(index); }
    const TQELCollection& Rows() const { return rows_; }

    // nullptr when absent.
    TK8CacheItem* FindByRwID(int64_t rwID) const;
    // The first row whose column equals value (compared as the column's type;
    // a value that does not convert matches nothing).
    TK8CacheItem* FindByColumn(int16_t columnID, const Variant& value) const;
    TK8CacheItem* FindByCode(std::string_view code) const;

    std::vector<TK8CacheItem*> GetRowsBelow(const TQELCacheItem& row) const;
    std::vector<TK8CacheItem*> GetChildren(const TQELCacheItem& row) const;
    int LevelOf(const TQELCacheItem& row) const;  // absolute; 0 when unknown
    // A category: a row with rows below it whose level (column 9, when the
    // table has it) does not mark it as a detail; only details are chosen
    // where a lookup asks for them.
    bool IsCategory(const TQELCacheItem& row) const;

    // Code structure: digits per level, "2|2|2" (empty: none).
    const std::vector<int>& CodeStructure() const { return structure_; }
    void SetCodeStructure(std::string_view structure);  // raises on a malformed text
    // Level of a code under the structure; 0 when the code fits no level.
    int CodeLevelOf(std::string_view code) const;
    // The code of the parent level ("" for a first-level code); raises
    // EQELException when the code fits no level of the structure.
    std::string ParentCodeOf(std::string_view code) const;

private:
    TSqlConnection* conn_;
    const TQELDBTableLabel* label_;
    std::vector<int> structure_;
    TQELCollection rows_;
    int64_t version_ = 1;
    std::map<int64_t, int> byRwID_;
};

// A service of the context's instance tree: a service registered in this
// process, with the caption its package declares ("" when none).
struct TK8SvcNode {
    uint32_t ServiceID = 0;
    std::string Caption;
};

// The in-use status of a module's service in Sys_SvcStatus: 0 not started,
// 1 in use (a service without a row: 0).
int32_t GetSvcStatus(TSqlDatabase& db, uint32_t service);
void SetSvcStatus(TSqlDatabase& db, uint32_t service, int32_t status);

class TK8UIContext {
public:
    explicit TK8UIContext(std::shared_ptr<TSqlDatabase> db, TAppSettings settings = {});
    ~TK8UIContext();
    TK8UIContext(const TK8UIContext&) = delete;
    TK8UIContext& operator=(const TK8UIContext&) = delete;

    // ---- login
    // Logs in at the date in the unit with that row ID of Sys_OrgUnit; the
    // accounting year and period become the date's year and month. Raises
    // EQELException when the unit does not exist. A module context logs its
    // login context in.
    void Login(TDateTime loginDate, int32_t orgRwID, std::string userName = "admin", const TGUID& userGUID = {});
    bool IsLoggedIn() const { return LoginContext().orgItem_ != nullptr; }

    TDateTime GetCurrLoginDate() const { return LoginContext().loginDate_; }
    int GetCurrYearByLoginDate() const;
    int GetCurrMonth() const;  // month of the login date
    // The login's accounting year (in a module context too).
    int GetCurrYear() const { return LoginContext().year_; }
    // The year the context's module works in: in a module context the
    // module's (its JC_PeriodSet row, else the login's); in the login
    // context the accounting year. A login year other than the module year
    // is a historical year.
    int GetModuleYear() const;
    // The current period 1..12 of the module year.
    int GetCurrPeriod() const;
    // Moves the module year and period (in the login context the accounting
    // year and period). Raises EQELException for a period outside 1..12 or a
    // year outside 1..9999.
    void SetNewPeriod(int year, int period);
    // Periods are the calendar months.
    int PeriodOfDate(TDateTime date) const;
    std::pair<TDateTime, TDateTime> DateRangeOfPeriod(int year, int period) const;  // first day, last day

    const std::string& GetCurrUser() const { return LoginContext().userName_; }
    const TGUID& GetCurrUserGUID() const { return LoginContext().userGUID_; }

    // ---- module contexts
    // The context of a module's service, made on first use and kept by the
    // login context (a module context answers its login context's). It
    // shares the login, the database, the settings and the base data; the
    // module year and period are the service's.
    TK8UIContext& GetSvcContext(uint32_t service);
    TK8UIContext& GetModuleContext(uint32_t service) { return GetSvcContext(service); }
    // The module contexts made so far, by service.
    std::vector<TK8UIContext*> SvcContexts() const;
    // The module's service; 0 for the login context.
    uint32_t GetServiceID() const { return service_; }
    bool IsModuleContext() const { return login_ != nullptr; }
    // The login context (itself for the login context).
    TK8UIContext& LoginContext() { return login_ ? *login_ : *this; }
    const TK8UIContext& LoginContext() const { return login_ ? *login_ : *this; }

    // ---- start of use (the module's JC_PeriodSet row; 0 when none)
    int GetStartYear() const;
    int GetStartPeriod() const;
    // The first day of the start-of-use period; 0 when the module has none.
    TDateTime GetStartDate() const;
    // Whether the module's service is in use (Sys_SvcStatus).
    bool IsSvcStarted() const;
    // Records the service in use or not. Put in use, a module without a
    // start of use starts at its current module year and period (its
    // JC_PeriodSet row is written, made when absent).
    void SetSvcNewStatus(bool started);

    // ---- currency
    // The home currency: the row ID of the JC_HB row with the home flag
    // (the lowest when several carry it); 0 when none.
    int32_t GetCurrBWBID() const;

    // ---- the service instance and its tree
    // The server instance the context's services run in (settings
    // "ServiceGUID", "ServiceNumber"; the empty GUID and 0 when absent; a
    // malformed GUID raises EQELException naming it).
    TGUID GetInstanceGUID() const;
    int32_t GetInstanceNumber() const;
    // The services of the instance: those registered in this process.
    bool HasSvcNode(uint32_t serviceID) const;
    std::vector<TK8SvcNode> SvcNodes() const;

    // The login unit (raise EQELException before login).
    int32_t GetOrgRwID() const;
    TGUID GetOrgGUID() const;   // empty when the unit's OrgGuid is empty or no GUID
    std::string GetOrgCode() const;
    std::string GetOrgName() const;
    int GetOrgLevel() const;    // LEVEL as stored (negative: no subordinates)
    const TK8CacheItem& GetOrgItem() const;

    // ---- SQL in the connection's dialect
    int GetSqlType() const { return conn_.SQLType(); }
    TSqlConnection& Connection() { return LoginContext().conn_; }
    TSqlDatabase& Database() const { return *db_; }
    IQELRecordSet OpenRecordSet(std::string_view sql, const TSqlParams& params = {});
    int64_t ExecuteSQL(std::string_view sql, const TSqlParams& params = {});
    // First column of the first row; null when no row comes back.
    Variant OpenValue(std::string_view sql, const TSqlParams& params = {});
    std::string GUIDToSqlStr(const TGUID& guid) const { return conn_.GUIDToSqlStr(guid); }
    std::string ChangeGuidToStr(const TGUID& guid) const { return conn_.ChangeGuidToStr(guid); }

    // ---- tables
    // The label of a registered table; nullptr when absent, or raises
    // EQELException naming the table when raiseWhenAbsent.
    const TQELDBTableLabel* TableLabelOfID(uint32_t tableID, bool raiseWhenAbsent = false) const;
    int32_t NewRowID(const TQELDBTableLabel& label, int count = 1) { return label.NewRowID(*db_, count); }

    // ---- base data
    // The table's provider, read on first use (the code structure from the
    // setting "CodeStructure.0x<table ID>"). Raises for an unknown table.
    TBaseDataProvider& GetBaseDataProvider(uint32_t tableID);
    // Reads the table's rows again at the next use.
    void ResetBaseData(uint32_t tableID);
    // The row of the table whose key column equals value; nullptr when none.
    // The row belongs to the table's provider (valid until ResetBaseData).
    TK8CacheItem* LookUpBaseData(uint32_t tableID, int16_t keyColumnID, const Variant& value);
    // Organisation units below a unit (by code), and its direct subordinates.
    std::vector<TK8CacheItem*> GetOrgUnitsBelow(int32_t orgRwID);
    std::vector<TK8CacheItem*> GetChildOrgUnits(int32_t orgRwID);

    // ---- operation log
    void LogMsg(std::string_view caption, std::string_view text);

    // ---- data packages: runs the stages on the package tree (dpkengine.h);
    // false with the reason in the package's result message.
    bool HandleDataPackage(TQELDataPackage& package, const std::set<int32_t>& stages);

    // ---- rights, options, settings
    TQELAthrztnProvider& GetAthrztnProvider() { return LoginContext().rights_; }
    bool HasResourceRight(int64_t resourceID) const {
        const TQELAthrztnProvider& rights = LoginContext().rights_;
        return rights.HasRight(rights.ResourceIDToAthrztnID(resourceID));
    }
    IQELAppOptInfoProvider& GetAppOptInfoProvider() { return LoginContext().options_; }
    const TAppSettings& Settings() const { return settings_; }
    // An edition or mode flag ("AppVer_QVJZZF", "AppMode_FilterOrg"); false when not set.
    bool GetAppFlag(std::string_view name) const { return settings_.GetBool(name, false); }
    // Interfaces the context offers by identifier (the rights interface, ...).
    TInterfaceTable& Interfaces() { return LoginContext().interfaces_; }

private:
    // A module context of the login context.
    TK8UIContext(TK8UIContext& login, uint32_t service);
    void ReadPeriodSet();

    std::shared_ptr<TSqlDatabase> db_;
    TAppSettings settings_;
    TSqlConnection conn_;
    TQELAthrztnProvider rights_;
    TQELAppOptInfoProvider options_;

    TDateTime loginDate_ = 0;
    int year_ = 0;
    int period_ = 0;
    std::string userName_;
    TGUID userGUID_;
    std::unique_ptr<TK8CacheItem> orgItem_;
    std::map<uint32_t, std::unique_ptr<TBaseDataProvider>> providers_;
    TInterfaceTable interfaces_;

    // Module contexts: the login context, the service, the module year and
    // period when the module has its own, and the start of use.
    TK8UIContext* login_ = nullptr;
    uint32_t service_ = 0;
    std::optional<std::pair<int, int>> modulePeriod_;
    int startYear_ = 0;
    int startPeriod_ = 0;
    std::map<uint32_t, std::unique_ptr<TK8UIContext>> svcContexts_;
};

// The context's service instance, by the names the console atoms use.
inline TGUID ContextServiceGUID(const TK8UIContext& context) { return context.GetInstanceGUID(); }
inline int32_t ContextServiceNumber(const TK8UIContext& context) { return context.GetInstanceNumber(); }

// The names the packages use for the same context.
using TQELUIContext = TK8UIContext;
using TQELContext = TK8UIContext;

// The current (login) context of the process, which the platform owns.
// SetCurrentUIContext replaces it (freeing the previous one; nullptr clears)
// and answers the new one.
TK8UIContext* SetCurrentUIContext(std::unique_ptr<TK8UIContext> context);
// Installs context and hands back the previous one, so that a scope can put
// it back when it ends.
std::unique_ptr<TK8UIContext> ExchangeCurrentUIContext(std::unique_ptr<TK8UIContext> context);
TK8UIContext* FindCurrentUIContext();
// Raises EQELException when no context is set.
TK8UIContext& CurrentUIContext();

}  // namespace platform
