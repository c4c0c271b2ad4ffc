// The people who log in: users of the table Sys_User, their passwords and
// the rights given to them or to their role (Sys_UserRight).
//
// A password is kept only as a slow salted hash (Argon2id, libsodium's
// crypto_pwhash_str); the text a person typed is never stored, logged or
// put into an error message. Repeated wrong passwords slow down: after
// kFreeFailures failures of a user name, or of an address, the next try is
// taken only after a wait that doubles with each further failure (up to
// kMaxWaitSeconds); a try within the wait is refused without looking at the
// password. The failures of a user name are kept in its row (so that
// another process sees them), those of an address in the store.
//
//     platform::rightskit::TUserStore users(db);
//     users.AddUser("zhang", "a long password", "会计");
//     users.Grant("会计", 0x4805);                     // a right by number, to the role
//     TUserInfo who = users.Authenticate("zhang", typed, "127.0.0.1");   // raises when refused
//
// Rights are numbers (the resource numbers the modules check). The
// administrator holds every right and manages users; another user holds
// the rights given to the user name or to its role.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/guid.h"

namespace platform {
class TSqlDatabase;
class TK8UIContext;
}  // namespace platform

namespace platform::rightskit {

inline constexpr int kFreeFailures = 3;
inline constexpr int kMaxWaitSeconds = 300;
inline constexpr size_t kMinPasswordLength = 8;
inline constexpr size_t kMaxPasswordLength = 256;

struct TUserInfo {
    std::string Name;
    TGUID Guid;
    std::string Role;
    bool Administrator = false;
    bool Disabled = false;
    std::set<int64_t> Rights;  // given to the user or its role (an administrator holds all)
    bool HasRight(int64_t right) const { return Administrator || Rights.count(right) > 0; }
};

// The slow salted hash of a password ("$argon2id$..."); raises EQELException
// when the library cannot make it. VerifyPassword answers whether the
// password matches the hash (false for a malformed hash).
std::string HashPassword(std::string_view password);
bool VerifyPassword(const std::string& hash, std::string_view password);

// Refuses (EQELException, the system's words) a user name that is empty,
// too long or holds control characters, spaces or quotes.
void CheckUserName(std::string_view name);
// Refuses a password shorter than kMinPasswordLength characters or longer
// than kMaxPasswordLength bytes.
void CheckNewPassword(std::string_view password);

class TUserStore {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Creates Sys_User and Sys_UserRight when absent (not on a database
    // opened read-only).
    explicit TUserStore(std::shared_ptr<TSqlDatabase> db, Clock clock = {});

    bool HasUsers() const;
    bool Exists(std::string_view name) const;
    // The user as stored (rights included); raises naming the user when absent.
    TUserInfo Find(std::string_view name) const;
    std::vector<TUserInfo> List() const;

    // Adds a user (an administrator when administrator); raises when the
    // name is taken or not allowed, or the password too short.
    TUserInfo AddUser(std::string_view name, std::string_view password, std::string_view role = {},
                      bool administrator = false);
    void SetDisabled(std::string_view name, bool disabled);
    // A new password; the user's failures are forgotten.
    void ResetPassword(std::string_view name, std::string_view password);
    void SetRole(std::string_view name, std::string_view role);
    void SetAdministrator(std::string_view name, bool administrator);
    // The roles: those users are given, and the names rights were granted
    // to that are no user's; in name order.
    std::vector<std::string> Roles() const;
    // A right given to (or taken from) a user name or a role.
    void Grant(std::string_view grantee, int64_t right);
    void Revoke(std::string_view grantee, int64_t right);

    // Checks the password of the user and answers the user; raises
    // EQELException with the reason a person may be told (a wrong name and
    // a wrong password alike; a disabled user; a try within the wait after
    // repeated failures).
    TUserInfo Authenticate(std::string_view name, std::string_view password, const std::string& address = {});

    // Seconds the user name, or the address, must still wait (0: none).
    int WaitSeconds(std::string_view name, const std::string& address = {}) const;

private:
    struct TFailures {
        int Count = 0;
        std::chrono::system_clock::time_point Last{};
    };
    static int WaitAfter(int failures);
    std::chrono::system_clock::time_point Now() const;
    void LoadRights(TUserInfo& user) const;
    void RecordFailure(std::string_view name, bool known, const std::string& address);
    std::shared_ptr<TSqlDatabase> db_;
    Clock clock_;
    mutable std::mutex mutex_;  // the addresses' failures
    std::map<std::string, TFailures> addresses_;
};

// Gives the login context the user's rights: an administrator holds every
// right (and every access entry of the rights kit), another user only what
// was given to the user or its role.
void ApplyUserRights(TK8UIContext& context, const TUserInfo& user);

}  // namespace platform::rightskit
