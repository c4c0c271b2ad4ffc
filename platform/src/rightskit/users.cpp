// Users, passwords and rights of Sys_User and Sys_UserRight.
#include "platform/rightskit/users.h"

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/rightskit/authcert.h"
#include "platform/sql/sqldb.h"

namespace platform::rightskit {

namespace {

// Grantee holds user names and role names alike, so a right can be given to either. The primary
// key on the pair lets Grant ignore repeats. LastFail is in seconds since the epoch.
constexpr const char* kCreateUsers =
    "create table if not exists Sys_User ("
    " UserName varchar(40) not null primary key, UserGuid varchar(38) not null,"
    " PwdHash varchar(200) not null, RoleName varchar(40) not null default '',"
    " IsAdmin integer not null default 0, Disabled integer not null default 0,"
    " FailCount integer not null default 0, LastFail integer not null default 0);"
    "create table if not exists Sys_UserRight ("
    " Grantee varchar(40) not null, RightID integer not null, primary key (Grantee, RightID))";

// One text for an unknown name and a wrong password, so the answer does not tell which it was.
constexpr const char* kWrongLogin = "用户名或密码不正确。";

void EnsureSodium() {
    // The static runs sodium_init once, even with several threads. It returns 1 when the library
    // was already initialised, so only a negative result is a failure.
    static const int ready = sodium_init();
    if (ready < 0) throw EQELException("密码库无法初始化。");
}

int64_t Seconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Reads fields by position, so the order must match kUserColumns. Rights stay empty until
// LoadRights fills them.
TUserInfo UserOfRow(const IQELRecordSet& rs) {
    TUserInfo u;
    u.Name = rs->Fields(0).AsString();
    TryStringToGUID(rs->Fields(1).AsString(), u.Guid);
    u.Role = rs->Fields(2).AsString();
    u.Administrator = rs->Fields(3).AsInt64() != 0;
    u.Disabled = rs->Fields(4).AsInt64() != 0;
    return u;
}

constexpr const char* kUserColumns = "select UserName, UserGuid, RoleName, IsAdmin, Disabled from Sys_User";

}  // namespace

std::string HashPassword(std::string_view password) {
    EnsureSodium();
    CheckNewPassword(password);
    char out[crypto_pwhash_STRBYTES];
    // The result is a text that carries its own salt and cost settings, so no other column is
    // needed to verify it, and hashing one password twice gives different texts.
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw EQELException("无法计算密码的散列值（内存不足）。");
    return out;
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
    EnsureSodium();
    // Refused before the costly hash is computed. The stored text and its terminating zero must
    // fit in crypto_pwhash_STRBYTES, hence >=.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES || password.size() > kMaxPasswordLength) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void CheckUserName(std::string_view name) {
    if (Trim(std::string(name)).empty()) throw EQELException("用户名不能为空。");
    // Counted in bytes, not characters: 13 Chinese characters of three bytes each make 39 and
    // pass, 14 make 42 and do not. Role names and grantees go through the same checks.
    if (name.size() > 40) throw EQELException("用户名不能超过 40 个字节。");
    for (char c : name)
        if (static_cast<unsigned char>(c) <= 0x20 || c == '\'' || c == '"' || c == 0x7f)
            throw EQELException("用户名不能含有空格、引号或控制字符。");
}

void CheckNewPassword(std::string_view password) {
    size_t chars = 0;
    // Counts characters by skipping UTF-8 continuation bytes, which look like 10xxxxxx: "密码ab" has
    // 8 bytes but counts as 4. The minimum is in characters, while the maximum below is in bytes,
    // as in VerifyPassword.
    for (char c : password)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    if (chars < kMinPasswordLength)
        throw EQELException("密码至少要有 " + std::to_string(kMinPasswordLength) + " 个字符。");
    if (password.size() > kMaxPasswordLength)
        throw EQELException("密码不能超过 " + std::to_string(kMaxPasswordLength) + " 个字节。");
}

TUserStore::TUserStore(std::shared_ptr<TSqlDatabase> db, Clock clock) : db_(std::move(db)), clock_(std::move(clock)) {
    CheckObjNotNil(db_.get(), "数据库");
    if (!db_->TableExists("Sys_User") || !db_->TableExists("Sys_UserRight")) {
        // Tested only when a table is absent, so a read-only database that has both tables still
        // opens. sqlite3_db_readonly gives 1 for read-only.
        if (db_->Handle() && sqlite3_db_readonly(db_->Handle(), "main") == 1) throw EQELException("数据库以只读方式打开，其中没有用户表 Sys_User。");
        db_->ExecScript(kCreateUsers);
    }
}

std::chrono::system_clock::time_point TUserStore::Now() const {
    // An empty clock means the system's; a supplied one lets the login waits run on another time.
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

bool TUserStore::HasUsers() const { return db_->QueryValue("select count(*) from Sys_User").AsInt64() > 0; }

bool TUserStore::Exists(std::string_view name) const {
    return db_->QueryValue("select count(*) from Sys_User where UserName = ?", {Variant(std::string(name))}).AsInt64() > 0;
}

void TUserStore::LoadRights(TUserInfo& user) const {
    // Joins the rights given to the user's name with those of the role. The test on the empty
    // string keeps a user without a role from matching on an empty grantee.
    auto rs = db_->Query("select RightID from Sys_UserRight where Grantee = ? or (Grantee = ? and ? <> '')",
                         {Variant(user.Name), Variant(user.Role), Variant(user.Role)});
    for (rs->First(); !rs->Eof(); rs->Next()) user.Rights.insert(rs->Fields(0).AsInt64());
}

TUserInfo TUserStore::Find(std::string_view name) const {
    auto rs = db_->Query(std::string(kUserColumns) + " where UserName = ?", {Variant(std::string(name))});
    // Throwing for an unknown name also serves the setters below, which call Find before they
    // update.
    if (rs->Eof()) throw EQELException("用户“" + std::string(name) + "”不存在。");
    TUserInfo u = UserOfRow(rs);
    LoadRights(u);
    return u;
}

std::vector<TUserInfo> TUserStore::List() const {
    std::vector<TUserInfo> out;
    auto rs = db_->Query(std::string(kUserColumns) + " order by UserName");
    for (rs->First(); !rs->Eof(); rs->Next()) out.push_back(UserOfRow(rs));
    for (auto& u : out) LoadRights(u);
    return out;
}

TUserInfo TUserStore::AddUser(std::string_view name, std::string_view password, std::string_view role,
                              bool administrator) {
    // The cheap checks come before the slow hash. Exists gives a readable message; should the same
    // name be added in between, the primary key still refuses the insert.
    CheckUserName(name);
    if (!role.empty()) CheckUserName(role);
    if (Exists(name)) throw EQELException("用户“" + std::string(name) + "”已经存在。");
    const std::string hash = HashPassword(password);
    const TGUID guid = CreateGUID();
    db_->Execute("insert into Sys_User (UserName, UserGuid, PwdHash, RoleName, IsAdmin) values (?, ?, ?, ?, ?)",
                 {Variant(std::string(name)), Variant(GUIDToString(guid)), Variant(hash), Variant(std::string(role)),
                  Variant(int64_t(administrator ? 1 : 0))});
    return Find(name);
}

void TUserStore::SetDisabled(std::string_view name, bool disabled) {
    // Called for its exception: an update that matches no row would otherwise pass without a word.
    Find(name);
    db_->Execute("update Sys_User set Disabled = ? where UserName = ?",
                 {Variant(int64_t(disabled ? 1 : 0)), Variant(std::string(name))});
}

void TUserStore::ResetPassword(std::string_view name, std::string_view password) {
    Find(name);
    const std::string hash = HashPassword(password);
    // Clearing the failures ends the wait on the name, so the new password can be used at once; a
    // wait on the address remains.
    db_->Execute("update Sys_User set PwdHash = ?, FailCount = 0, LastFail = 0 where UserName = ?",
                 {Variant(hash), Variant(std::string(name))});
}

void TUserStore::SetRole(std::string_view name, std::string_view role) {
    Find(name);
    if (!role.empty()) CheckUserName(role);
    db_->Execute("update Sys_User set RoleName = ? where UserName = ?", {Variant(std::string(role)), Variant(std::string(name))});
}

void TUserStore::SetAdministrator(std::string_view name, bool administrator) {
    const TUserInfo u = Find(name);
    // Counts the other administrators who are not disabled. If A and B are administrators and B is
    // disabled, the count for A is 0 and A keeps the role. Taking it from someone who does not
    // have it is no error.
    if (!administrator && u.Administrator &&
        db_->QueryValue("select count(*) from Sys_User where IsAdmin <> 0 and Disabled = 0 and UserName <> ?",
                        {Variant(std::string(name))})
                .AsInt64() == 0)
        throw EQELException("用户“" + std::string(name) + "”是唯一可用的系统管理员，不能取消其管理员权限。");
    db_->Execute("update Sys_User set IsAdmin = ? where UserName = ?",
                 {Variant(int64_t(administrator ? 1 : 0)), Variant(std::string(name))});
}

std::vector<std::string> TUserStore::Roles() const {
    std::vector<std::string> roles;
    // A role exists only by use: some user holds it, or it has rights and is not a user's name.
    // The union drops duplicates.
    auto rs = db_->Query(
        "select RoleName from Sys_User where RoleName <> '' union "
        "select Grantee from Sys_UserRight where Grantee not in (select UserName from Sys_User) order by 1");
    for (rs->First(); !rs->Eof(); rs->Next()) roles.push_back(rs->Fields(0).AsString());
    return roles;
}

void TUserStore::Grant(std::string_view grantee, int64_t right) {
    // Only the form of the name is checked, so rights can be given to a role before any user has
    // it.
    CheckUserName(grantee);
    db_->Execute("insert or ignore into Sys_UserRight (Grantee, RightID) values (?, ?)",
                 {Variant(std::string(grantee)), Variant(right)});
}

void TUserStore::Revoke(std::string_view grantee, int64_t right) {
    // Revoking a right that was not granted deletes nothing and raises no error.
    db_->Execute("delete from Sys_UserRight where Grantee = ? and RightID = ?", {Variant(std::string(grantee)), Variant(right)});
}

int TUserStore::WaitAfter(int failures) {
    if (failures < kFreeFailures) return 0;
    // The wait doubles from the failure that reaches kFreeFailures: 1 second there, 2 at the next,
    // 8 three failures on, up to kMaxWaitSeconds. The limit of 16 keeps the shift within an int
    // for large counts.
    const int doublings = std::min(failures - kFreeFailures, 16);
    return std::min(kMaxWaitSeconds, 1 << doublings);
}

int TUserStore::WaitSeconds(std::string_view name, const std::string& address) const {
    const int64_t now = Seconds(Now());
    int64_t wait = 0;
    auto rs = db_->Query("select FailCount, LastFail from Sys_User where UserName = ?", {Variant(std::string(name))});
    // Time still to wait: a last failure at 1000 with a wait of 8 leaves 5 at 1003. The result may
    // be negative until the return clamps it to 0.
    if (!rs->Eof()) wait = rs->Fields(1).AsInt64() + WaitAfter(int(rs->Fields(0).AsInt64())) - now;
    if (!address.empty()) {
        std::lock_guard lock(mutex_);
        // The longer wait wins, so changing the name does not shorten the wait of an address.
        if (auto it = addresses_.find(address); it != addresses_.end())
            wait = std::max<int64_t>(wait, Seconds(it->second.Last) + WaitAfter(it->second.Count) - now);
    }
    return int(std::max<int64_t>(0, wait));
}

void TUserStore::RecordFailure(std::string_view name, bool known, const std::string& address) {
    const auto now = Now();
    // Only an existing user has a row to count in; attempts on unknown names count against the
    // address alone.
    if (known)
        db_->Execute("update Sys_User set FailCount = FailCount + 1, LastFail = ? where UserName = ?",
                     {Variant(Seconds(now)), Variant(std::string(name))});
    if (!address.empty()) {
        std::lock_guard lock(mutex_);
        auto& f = addresses_[address];
        ++f.Count;
        f.Last = now;
        // Must stay after the last use of f, because the entry erased may be the one just counted.
        if (addresses_.size() > 10000) addresses_.erase(addresses_.begin());  // bounded
    }
}

TUserInfo TUserStore::Authenticate(std::string_view name, std::string_view password, const std::string& address) {
    // Checked before any hashing, so an attempt during the wait costs little and is not counted as
    // a further failure.
    if (const int wait = WaitSeconds(name, address); wait > 0)
        throw EQELException("登录失败次数过多，请 " + std::to_string(wait) + " 秒后再试。");
    auto rs = db_->Query("select PwdHash from Sys_User where UserName = ?", {Variant(std::string(name))});
    const bool known = !rs->Eof();
    const std::string hash = known ? rs->Fields(0).AsString() : std::string();
    // An unknown name costs as much as a wrong password.
    static const std::string decoy = [] {
        // Made once, from random bytes; out serves first for those and then for the hash. If
        // hashing fails the decoy is empty, and VerifyPassword refuses it.
        EnsureSodium();
        char out[crypto_pwhash_STRBYTES];
        randombytes_buf(out, 16);
        std::string pw(out, 16);
        if (crypto_pwhash_str(out, pw.data(), pw.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
            return std::string();
        return std::string(out);
    }();
    // VerifyPassword stands first so that it runs for unknown names too; the test of known then
    // keeps a match with the decoy from logging anyone in.
    const bool match = VerifyPassword(known ? hash : decoy, password) && known;
    if (!match) {
        RecordFailure(name, known, address);
        throw EQELException(kWrongLogin);
    }
    TUserInfo u = Find(name);
    // Said only after the password has matched, so someone without it does not learn that the
    // account is disabled.
    if (u.Disabled) throw EQELException("用户“" + u.Name + "”已被停用，不能登录。");
    // A successful login starts both counts afresh, the user's here and the address's below.
    db_->Execute("update Sys_User set FailCount = 0, LastFail = 0 where UserName = ?", {Variant(u.Name)});
    if (!address.empty()) {
        std::lock_guard lock(mutex_);
        addresses_.erase(address);
    }
    return u;
}

void ApplyUserRights(TK8UIContext& context, const TUserInfo& user) {
    auto& rights = context.GetAthrztnProvider();
    // Assigned through the reference, so it replaces the context's own rights. Starting again from
    // the settings drops whatever an earlier user was allowed.
    rights = TQELAthrztnProvider::FromSettings(context.Settings());
    if (!user.Administrator) {
        // Everyone but an administrator is refused by default and gets just the listed rights; an
        // administrator keeps the default from the settings.
        rights.SetDefault(false);
        for (int64_t r : user.Rights) rights.Allow(r);
    }
    // The certificate is optional, and only an administrator is reported to it; other users are
    // judged there by their access entries.
    if (auto* cert = FindAuthCert(context); cert && user.Administrator) cert->SetAdministrator(user.Guid);
}

}  // namespace platform::rightskit
