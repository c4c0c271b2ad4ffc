// The people who log in, as the shell sees them: the first administrator
// made by "setup all", the shell's own login as a user (--user), and
// `k8shell users` that adds, disables and resets users.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "platform/rightskit/users.h"

namespace platform {
class TSqlDatabase;
}

namespace k8shell {

// The environment variables a script gives passwords in.
inline constexpr const char* kAdminPasswordVariable = "K8_ADMIN_PASSWORD";
inline constexpr const char* kPasswordVariable = "K8_PASSWORD";

// Reads a password from the terminal without showing it (prompt on the
// terminal); nullopt when standard input is no terminal.
std::optional<std::string> ReadTerminalPassword(const std::string& prompt);
// A new password: from the variable when set, else asked twice at the
// terminal; raises EQELException when neither gives one, or the two differ.
std::string NewPassword(const char* variable, const std::string& who);

// "setup all": the first administrator "admin" when the database has no
// user yet, with the password of K8_ADMIN_PASSWORD or asked twice at the
// terminal. Without either no user is made (no password is ever built in):
// the line says how to add one. Answers the line to print ("" when users
// exist already).
std::string CreateFirstAdministrator(platform::TSqlDatabase& db);

// The shell's login as a user: the password from K8_PASSWORD or the
// terminal, checked against the store; raises EQELException when refused.
platform::rightskit::TUserInfo AuthenticateShellUser(platform::TSqlDatabase& db, const std::string& name);

// `k8shell users ...` (argv[0] is "users"); answers the exit code.
int UsersMain(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace k8shell
