// The UI context: settings, rights, the login, SQL, base data and the log.

#include "platform/data/uicontext.h"
#include "platform/rightskit/rightnames.h"
#include "platform/data/threadcontext.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/data/platformtables.h"
#include "platform/core/text.h"
#include "platform/remote/service.h"

namespace platform {

// ---- TAppSettings -----------------------------------------------------------------

bool TAppSettings::NoCase::operator()(std::string_view a, std::string_view b) const { return CompareText(a, b) < 0; }

// Going through Set makes the last of two equal names win, where a map built straight from the
// list would keep the first.
TAppSettings::TAppSettings(std::initializer_list<std::pair<const std::string, std::string>> items) {
    for (const auto& [name, value] : items) Set(name, value);
}

// Reads one "name=value" per line. Lines that are blank or start with '#' or ';' are skipped but
// still counted, so the number in an error is the line's place in the text.
TAppSettings TAppSettings::Parse(std::string_view text) {
    TAppSettings s;
    int lineNo = 0;
    for (const std::string& raw : SplitString(text, '\n')) {
        ++lineNo;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        // The first '=' divides the line, so "A=b=c" sets A to "b=c". A missing name is an error;
        // a missing value is not, and "A=" stores an empty text.
        const size_t eq = line.find('=');
        if (eq == std::string::npos || Trim(line.substr(0, eq)).empty())
            throw EQELException(fmt::format("设置第 {} 行格式不对（应为“名称=值”）：{}", lineNo, line));
        s.Set(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return s;
}

TAppSettings TAppSettings::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EQELException(fmt::format("无法读取设置文件 {}。", path));
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

void TAppSettings::Set(const std::string& name, std::string value) { items_[name] = std::move(value); }

// Answers a copy, and nullopt for an absent name, which the typed getters need to tell from a name
// set to an empty text.
std::optional<std::string> TAppSettings::Find(std::string_view name) const {
    auto it = items_.find(name);
    if (it == items_.end()) return std::nullopt;
    return it->second;
}

std::string TAppSettings::Get(std::string_view name, std::string_view defaultValue) const {
    auto v = Find(name);
    return v ? *v : std::string(defaultValue);
}

// The default stands in for an absent name only. A name set to nothing ("X=") is false even when
// defaultValue is true, and an unknown word throws rather than falling back.
bool TAppSettings::GetBool(std::string_view name, bool defaultValue) const {
    auto v = Find(name);
    if (!v) return defaultValue;
    const std::string t = Trim(*v);
    for (const char* yes : {"1", "true", "yes", "y", "on"})
        if (SameText(t, yes)) return true;
    for (const char* no : {"0", "false", "no", "n", "off", ""})
        if (SameText(t, no)) return false;
    throw EQELException(fmt::format("设置 {} 的值 '{}' 不是是否值。", name, *v));
}

int64_t TAppSettings::GetInt(std::string_view name, int64_t defaultValue) const {
    auto v = Find(name);
    if (!v) return defaultValue;
    int64_t out = 0;
    // The text must parse as a whole number; a bad one is reported with its setting's name instead
    // of being replaced by the default.
    if (!TryStrToInt64(Trim(*v), out)) throw EQELException(fmt::format("设置 {} 的值 '{}' 不是整数。", name, *v));
    return out;
}

// ---- rights ---------------------------------------------------------------------------

TQELAthrztnProvider TQELAthrztnProvider::FromSettings(const TAppSettings& settings) {
    TQELAthrztnProvider p(true);
    const std::string def = Trim(settings.Get("Rights.Default", "allow"));
    if (SameText(def, "deny"))
        p.SetDefault(false);
    else if (!SameText(def, "allow"))
        throw EQELException(fmt::format("设置 Rights.Default 的值 '{}' 应为 allow 或 deny。", def));
    // Reads a comma-separated list of resource numbers. Empty parts are passed over, so "5,,7"
    // gives 5 and 7 and an absent setting gives none.
    auto ids = [&](const char* name) {
        std::vector<int64_t> out;
        for (const std::string& part : SplitString(settings.Get(name), ',')) {
            const std::string t = Trim(part);
            if (t.empty()) continue;
            int64_t id = 0;
            if (!TryStrToInt64(t, id)) throw EQELException(fmt::format("设置 {} 中的 '{}' 不是资源号。", name, t));
            out.push_back(id);
        }
        return out;
    };
    // The order matters: each call takes the number out of the other set, so with Deny applied
    // last a number in both lists ends up denied.
    for (int64_t id : ids("Rights.Allow")) p.Allow(id);
    for (int64_t id : ids("Rights.Deny")) p.Deny(id);
    return p;
}

// Allow and Deny keep the two sets disjoint, and the later call for a number decides.
void TQELAthrztnProvider::Allow(int64_t resourceID) {
    denied_.erase(resourceID);
    allowed_.insert(resourceID);
}

void TQELAthrztnProvider::Deny(int64_t resourceID) {
    allowed_.erase(resourceID);
    denied_.insert(resourceID);
}

bool TQELAthrztnProvider::HasRight(int64_t athrztnID) const {
    // A denial comes first, then an explicit permission, then the default. With
    // Rights.Default=deny and Rights.Allow=7, right 7 is granted and 8 is refused.
    const bool has = !denied_.contains(athrztnID) && (allowed_.contains(athrztnID) || default_);
    // A refusal the person may be told of names the right.
    if (!has) rightskit::NoteRefusedRight(athrztnID);
    return has;
}

// ---- TK8UIContext --------------------------------------------------------------------

namespace {

// A row without the column answers a null Variant, so the callers below need no check of the
// position.
Variant ColumnValue(const TQELCacheItem& row, int16_t columnID) {
    const int i = row.IndexOfColumnID(columnID);
    return i < 0 ? Variant() : row.GetValue(i);
}

int SqlTypeSetting(const TAppSettings& s) {
    // The check is made on the 64-bit value, before the cast, so a large number cannot be cut down
    // to a valid type.
    const int64_t t = s.GetInt("SQLType", stOracle);
    if (t != stOracle && t != stSQLServer) throw EQELException(fmt::format("设置 SQLType 的值 {} 无效（应为 1 或 2）。", t));
    return int(t);
}

}  // namespace

// A null database throws before a connection is made on it. The later initialisers read the
// members db_ and settings_, not the parameters, which have been moved from by then; both members
// must therefore be declared ahead of conn_, rights_ and options_.
TK8UIContext::TK8UIContext(std::shared_ptr<TSqlDatabase> db, TAppSettings settings)
    : db_(db ? std::move(db) : throw EQELException("UI 上下文没有数据库。")),
      settings_(std::move(settings)),
      conn_(db_, SqlTypeSetting(settings_)),
      rights_(TQELAthrztnProvider::FromSettings(settings_)),
      options_(db_, {}) {}

// A module context shares the login's database but takes copies of its settings and rights as they
// are now. It keeps a plain pointer to the login, which owns it through svcContexts_ and so
// outlives it.
TK8UIContext::TK8UIContext(TK8UIContext& login, uint32_t service)
    : db_(login.db_),
      settings_(login.settings_),
      conn_(db_, login.GetSqlType()),
      rights_(login.rights_),
      options_(db_, {}),
      login_(&login),
      service_(service) {
    // Needs db_ and service_, so it runs once the members are set.
    ReadPeriodSet();
}

TK8UIContext::~TK8UIContext() = default;

// Starts from the login context even when given a module's. The new context shares the database
// and the interfaces, but nobody is logged in to it: unit, periods and base data are not carried
// over, and its rights are built anew from the settings.
std::unique_ptr<TK8UIContext> NewLoginContext(TK8UIContext& context) {
    TK8UIContext& login = context.LoginContext();
    auto next = std::make_unique<TK8UIContext>(login.Database().shared_from_this(), login.Settings());
    next->Interfaces() = login.Interfaces();
    return next;
}

// A module context passes the login on, so the unit, user and date live in the login context
// alone.
void TK8UIContext::Login(TDateTime loginDate, int32_t orgRwID, std::string userName, const TGUID& userGUID) {
    if (login_) return login_->Login(loginDate, orgRwID, std::move(userName), userGUID);
    const TQELDBTableLabel& label = TableLabelByID(tbl_OrgUnit);
    IQELRecordSet rs = db_->Query(BuildSelectAllSql(label, "A", "A.RwID = ?"), {orgRwID});
    if (rs->RecordCount() == 0) throw EQELException(fmt::format("登录单位（行ID {}）不存在。", orgRwID));
    auto org = label.CreateEmptyCacheItem();
    label.BuildFieldsInfoCache(*rs).LoadCacheItem(*rs, 0, *org);

    // No member has changed up to here, so an unknown unit or a failed load leaves the previous
    // login in force.
    orgItem_ = std::move(org);
    loginDate_ = loginDate;
    // The login date sets the period: 2026-03-31 gives year 2026, period 3.
    year_ = YearOf(loginDate);
    period_ = MonthOf(loginDate);
    userName_ = std::move(userName);
    userGUID_ = userGUID;
    options_.SetUserName(userName_);
    // Base data read under the previous login is dropped; references from GetBaseDataProvider end
    // here.
    providers_.clear();
}

int TK8UIContext::GetCurrYearByLoginDate() const { return YearOf(GetCurrLoginDate()); }
int TK8UIContext::GetCurrMonth() const { return MonthOf(GetCurrLoginDate()); }

// A module with a period of its own answers that one. Otherwise it reads the login's at each call,
// so it follows a later Login or SetNewPeriod there. GetCurrPeriod chooses the same way, which
// keeps year and period a matching pair.
int TK8UIContext::GetModuleYear() const {
    if (!login_) return year_;
    return modulePeriod_ ? modulePeriod_->first : login_->year_;
}

int TK8UIContext::GetCurrPeriod() const {
    if (!login_) return period_;
    return modulePeriod_ ? modulePeriod_->second : login_->period_;
}

// On a module context this moves that module alone; on the login it also moves the modules without
// their own period. The change stays in memory, and JC_PeriodSet is not written.
void TK8UIContext::SetNewPeriod(int year, int period) {
    if (year < 1 || year > 9999 || period < 1 || period > 12)
        throw EQELException(fmt::format("会计期间 {} 年 {} 期无效。", year, period));
    if (login_) {
        modulePeriod_.emplace(year, period);
        return;
    }
    year_ = year;
    period_ = period;
}

// ---- module contexts

TK8UIContext& TK8UIContext::GetSvcContext(uint32_t service) {
    // Module contexts hand the request to the login, so there is one context per service,
    // whichever context is asked.
    if (login_) return login_->GetSvcContext(service);
    auto it = svcContexts_.find(service);
    if (it != svcContexts_.end()) return *it->second;
    // The context enters the map only once it is built; if reading its period throws, no entry
    // stays behind.
    std::unique_ptr<TK8UIContext> context(new TK8UIContext(*this, service));
    return *svcContexts_.emplace(service, std::move(context)).first->second;
}

// Lists the module contexts made so far, not every registered service. The login context keeps
// ownership of them.
std::vector<TK8UIContext*> TK8UIContext::SvcContexts() const {
    const TK8UIContext& login = LoginContext();
    std::vector<TK8UIContext*> contexts;
    for (const auto& [service, context] : login.svcContexts_) contexts.push_back(context.get());
    return contexts;
}

// The module's row of JC_PeriodSet: its year and period, and its start of
// use. Without a row the module follows the login.
void TK8UIContext::ReadPeriodSet() {
    IQELRecordSet rs = db_->Query("select ztYear, CurrPeriod, StartYear, StartPeriod from JC_PeriodSet where ServiceID = ?",
                                  {int64_t(service_)});
    // Cleared before the row is looked at, so a module without one has no period of its own and a
    // start of 0/0.
    modulePeriod_.reset();
    startYear_ = startPeriod_ = 0;
    if (rs->RecordCount() == 0) return;
    const int year = rs->Fields(0).AsInteger(), period = rs->Fields(1).AsInteger();
    // A pair out of range, such as period 13, is passed over and the module follows the login. The
    // start below is taken as stored; GetStartDate checks it.
    if (year >= 1 && year <= 9999 && period >= 1 && period <= 12) modulePeriod_.emplace(year, period);
    startYear_ = rs->Fields(2).AsInteger();
    startPeriod_ = rs->Fields(3).AsInteger();
}

int TK8UIContext::GetStartYear() const { return startYear_; }
int TK8UIContext::GetStartPeriod() const { return startPeriod_; }

TDateTime TK8UIContext::GetStartDate() const {
    // Without a recorded start the answer is 0; DateRangeOfPeriod would throw for such values.
    if (startYear_ < 1 || startYear_ > 9999 || startPeriod_ < 1 || startPeriod_ > 12) return 0;
    return DateRangeOfPeriod(startYear_, startPeriod_).first;
}

bool TK8UIContext::IsSvcStarted() const { return GetSvcStatus(*db_, service_) == 1; }

void TK8UIContext::SetSvcNewStatus(bool started) {
    // The status and the start of use are written in one transaction, so a failure in between
    // leaves neither.
    TSqlDatabase::Transaction transaction(*db_);
    SetSvcStatus(*db_, service_, started ? 1 : 0);
    // Only the first start records a period; stopping a module and starting it again keeps the
    // original one.
    if (started && startYear_ == 0) {
        const int year = GetModuleYear(), period = GetCurrPeriod();
        // A new row gets the period as both current and start. An existing row has only its start
        // columns updated, so its current period is kept.
        db_->Execute("insert into JC_PeriodSet (ServiceID, ztYear, CurrPeriod, StartYear, StartPeriod) "
                     "values (?, ?, ?, ?, ?) on conflict(ServiceID) do update set "
                     "StartYear = excluded.StartYear, StartPeriod = excluded.StartPeriod",
                     {int64_t(service_), year, period, year, period});
        // Committed before the members are set, so a failed commit does not leave this context
        // with a start the table lacks.
        transaction.Commit();
        startYear_ = year;
        startPeriod_ = period;
        return;
    }
    transaction.Commit();
}

int32_t TK8UIContext::GetCurrBWBID() const {
    // When several currencies are marked, the lowest row ID is taken. With none marked, min()
    // answers null, which becomes 0.
    const Variant id = db_->QueryValue("select min(RwID) from JC_HB where IsBWB <> 0");
    return id.IsNull() ? 0 : id.AsInteger();
}

TGUID TK8UIContext::GetInstanceGUID() const {
    const std::string text = settings_.Get("ServiceGUID");
    if (text.empty()) return TGUID{};
    TGUID guid{};
    if (!TryStringToGUID(text, guid)) throw EQELException("设置 ServiceGUID 的值 \"" + text + "\" 不是 GUID。");
    return guid;
}

int32_t TK8UIContext::GetInstanceNumber() const { return int32_t(settings_.GetInt("ServiceNumber", 0)); }

bool TK8UIContext::HasSvcNode(uint32_t serviceID) const { return FindService(serviceID) != nullptr; }

std::vector<TK8SvcNode> TK8UIContext::SvcNodes() const {
    std::vector<TK8SvcNode> nodes;
    for (uint32_t id : RegisteredServiceIDs()) nodes.push_back({id, ServiceCaption(id)});
    return nodes;
}

int TK8UIContext::PeriodOfDate(TDateTime date) const { return MonthOf(date); }

std::pair<TDateTime, TDateTime> TK8UIContext::DateRangeOfPeriod(int year, int period) const {
    if (year < 1 || year > 9999 || period < 1 || period > 12)
        throw EQELException(fmt::format("会计期间 {} 年 {} 期无效。", year, period));
    // Both ends belong to the period: period 2 of 2026 runs from February 1 to February 28, not to
    // March 1.
    return {EncodeDate(year, period, 1), EncodeDate(year, period, DaysInAMonth(year, period))};
}

// Module contexts answer the login's unit. Before a login this throws, and so do the GetOrg
// getters built on it. The next Login replaces the row, so the reference should not be kept across
// one.
const TK8CacheItem& TK8UIContext::GetOrgItem() const {
    const TK8UIContext& login = LoginContext();
    if (!login.orgItem_) throw EQELException("尚未登录。");
    return *login.orgItem_;
}

int32_t TK8UIContext::GetOrgRwID() const {
    return ColumnValue(GetOrgItem(), orgRwID).AsInteger();
}

TGUID TK8UIContext::GetOrgGUID() const {
    const std::string text = Trim(ColumnValue(GetOrgItem(), orgGuid).AsString());
    TGUID g;
    if (TryStringToGUID(text, g)) return g;
    // The column may also hold the GUID as 32 bare hex digits. A text of that length that is not
    // hex is treated like any other unreadable one and gives the empty GUID, not an error.
    if (text.size() == 32) {
        try {
            return Hex32ToGUID(text);
        } catch (const EConvertError&) {
        }
    }
    return TGUID{};
}

std::string TK8UIContext::GetOrgCode() const {
    return ColumnValue(GetOrgItem(), orgStdCode).AsString();
}

std::string TK8UIContext::GetOrgName() const {
    return ColumnValue(GetOrgItem(), orgStdName).AsString();
}

int TK8UIContext::GetOrgLevel() const {
    return ColumnValue(GetOrgItem(), orgLevel).AsInteger();
}

IQELRecordSet TK8UIContext::OpenRecordSet(std::string_view sql, const TSqlParams& params) {
    // This and the next two calls go through the connection, which was built with the SQL type of
    // the settings; the statements of this class itself go to db_ directly.
    return Connection().OpenRecordSet(sql, params);
}

int64_t TK8UIContext::ExecuteSQL(std::string_view sql, const TSqlParams& params) {
    return Connection().ExecuteSQL(sql, params);
}

Variant TK8UIContext::OpenValue(std::string_view sql, const TSqlParams& params) {
    return Connection().OpenValue(sql, params);
}

const TQELDBTableLabel* TK8UIContext::TableLabelOfID(uint32_t tableID, bool raiseWhenAbsent) const {
    // The platform:: prefix is needed because this method hides the free function of the same
    // name.
    return raiseWhenAbsent ? &TableLabelByID(tableID) : platform::TableLabelOfID(tableID);
}

TBaseDataProvider& TK8UIContext::GetBaseDataProvider(uint32_t tableID) {
    // Providers are kept in the login context, so the modules share one set of rows per table.
    // Each is built on first request.
    if (login_) return login_->GetBaseDataProvider(tableID);
    auto it = providers_.find(tableID);
    if (it != providers_.end()) return *it->second;
    const TQELDBTableLabel* label = platform::TableLabelOfID(tableID);
    if (!label) throw EQELException(fmt::format("基础数据表 0x{:X} 不存在。", tableID));
    // The table's number is written in upper-case hex without padding: table 26 looks up
    // "CodeStructure.0x1A".
    std::string structure = settings_.Get(fmt::format("CodeStructure.0x{:X}", tableID));
    // the organisation units' codes: three characters a level unless the
    // installation says otherwise
    if (Trim(structure).empty() && tableID == tbl_OrgUnit) structure = "3|3|3|3|3";
    auto provider = std::make_unique<TBaseDataProvider>(conn_, *label, structure);
    return *providers_.emplace(tableID, std::move(provider)).first->second;
}

// Destroys the provider, so references and rows obtained from it must not be used afterwards. The
// next request builds a new one.
void TK8UIContext::ResetBaseData(uint32_t tableID) { LoginContext().providers_.erase(tableID); }

TK8CacheItem* TK8UIContext::LookUpBaseData(uint32_t tableID, int16_t keyColumnID, const Variant& value) {
    return GetBaseDataProvider(tableID).FindByColumn(keyColumnID, value);
}

std::vector<TK8CacheItem*> TK8UIContext::GetOrgUnitsBelow(int32_t orgRwID) {
    auto& p = GetBaseDataProvider(tbl_OrgUnit);
    const TK8CacheItem* org = p.FindByRwID(orgRwID);
    // An unknown unit gives an empty list, not an error; GetChildOrgUnits does the same.
    return org ? p.GetRowsBelow(*org) : std::vector<TK8CacheItem*>{};
}

std::vector<TK8CacheItem*> TK8UIContext::GetChildOrgUnits(int32_t orgRwID) {
    auto& p = GetBaseDataProvider(tbl_OrgUnit);
    const TK8CacheItem* org = p.FindByRwID(orgRwID);
    return org ? p.GetChildren(*org) : std::vector<TK8CacheItem*>{};
}

void TK8UIContext::LogMsg(std::string_view caption, std::string_view text) {
    // Messages can be logged before a login: the unit is then 0, as GetOrgRwID would throw.
    db_->Execute("insert into Sys_OperationLog (LogTime, UserName, OrgID, Caption, LogText) values (?, ?, ?, ?, ?)",
                 {DateTimeToIso(Now()), GetCurrUser(), IsLoggedIn() ? GetOrgRwID() : 0, std::string(caption),
                  std::string(text)});
}

// ---- the in-use status of services

namespace {
// Registered during static initialisation. The script can run again on a database that has the
// table, and its primary key is what the "on conflict" in SetSvcStatus relies on.
const TSchemaContributorRegistrar kSvcStatusTable("data.svcstatus", [](TSqlDatabase& db) {
    db.ExecScript("create table if not exists Sys_SvcStatus (ServiceID INTEGER PRIMARY KEY, Status INTEGER NOT NULL DEFAULT 0)");
});
}  // namespace

int32_t GetSvcStatus(TSqlDatabase& db, uint32_t service) {
    const Variant v = db.QueryValue("select Status from Sys_SvcStatus where ServiceID = ?", {int64_t(service)});
    // A service without a row counts as status 0, so IsSvcStarted is false for it.
    return v.IsNull() ? 0 : v.AsInteger();
}

void SetSvcStatus(TSqlDatabase& db, uint32_t service, int32_t status) {
    db.Execute("insert into Sys_SvcStatus (ServiceID, Status) values (?, ?) "
               "on conflict(ServiceID) do update set Status = excluded.Status",
               {int64_t(service), status});
}

// ---- the current context ------------------------------------------------------------

namespace {
std::unique_ptr<TK8UIContext>& CurrentSlot() {
    // Made on first use, so code running during static initialisation can reach it too. One slot
    // serves the whole process.
    static std::unique_ptr<TK8UIContext> current;
    return current;
}
}  // namespace

TK8UIContext* SetCurrentUIContext(std::unique_ptr<TK8UIContext> context) {
    // The previous context is destroyed here with its module contexts and base data;
    // ExchangeCurrentUIContext hands it back instead.
    CurrentSlot() = std::move(context);
    return CurrentSlot().get();
}

std::unique_ptr<TK8UIContext> ExchangeCurrentUIContext(std::unique_ptr<TK8UIContext> context) {
    // After the swap the parameter holds the old context, which the caller now owns and can put
    // back with a second exchange.
    std::swap(CurrentSlot(), context);
    return context;
}

namespace {
// Each thread's own choice of context, not owned: whoever sets it must keep the context alive
// until it is replaced.
thread_local TK8UIContext* t_context = nullptr;
}

TK8UIContext* SetThreadUIContext(TK8UIContext* context) {
    // The previous pointer is returned so that a caller can restore it and such settings can nest.
    // Setting null returns the thread to the process-wide context.
    TK8UIContext* previous = t_context;
    t_context = context;
    return previous;
}

// The thread's context goes before the shared one. Null when neither is set, which
// CurrentUIContext turns into an exception.
TK8UIContext* FindCurrentUIContext() { return t_context ? t_context : CurrentSlot().get(); }

TK8UIContext& CurrentUIContext() {
    if (auto* c = FindCurrentUIContext()) return *c;
    throw EQELException("没有当前的 UI 上下文（尚未登录）。");
}

}  // namespace platform
