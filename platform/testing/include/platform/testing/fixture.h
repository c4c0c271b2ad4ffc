// The test session: everything a test of screens, contracts or services
// needs around it, installed for one scope and put back when the scope ends,
// also when the test throws or fails an assertion.
//
//     platform::testing::TTestSession session;                 // in-memory database, scripted user
//     session.Login(platform::EncodeDate(2026, 3, 31));          // unit row 1 ("001 本单位")
//     auto& service = session.Service(JZZFServiceID);          // a fake service, registered until the end
//     session.Local().Install<TBillStoreService>();           // a built-in service on the session's database
//     session.User().ExpectHint("保存成功。");
//     ... run the code under test ...
//     session.User().Verify();
//
// Installed while it lives: a UI context on its own database (the previous
// context is put back afterwards), the scripted user (the previous user is
// put back), the fake services asked for, the built-in services installed
// through Local(), and a print sink of its own.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/datetime.h"
#include "platform/data/uicontext.h"
#include "platform/local/localservice.h"
#include "platform/sheet/printjob.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/scripteduser.h"
#include "platform/testing/testkit.h"

namespace platform::testing {

class TTestSession {
public:
    // A session on an in-memory database with the settings.
    explicit TTestSession(TAppSettings settings = {});
    // A session on the database.
    TTestSession(std::shared_ptr<TSqlDatabase> db, TAppSettings settings = {});
    ~TTestSession();
    TTestSession(const TTestSession&) = delete;
    TTestSession& operator=(const TTestSession&) = delete;

    TK8UIContext& Context() { return *context_; }
    const std::shared_ptr<TSqlDatabase>& Database() const { return db_; }
    TScriptedUser& User() { return user_; }
    // What was printed in this session.
    const TPrintSink& Printed() const { return printed_; }

    // Logs in at the date in the unit with that row ID of Sys_OrgUnit.
    void Login(TDateTime date, int32_t orgRwID = 1, std::string userName = "admin");

    // The fake service under serviceID, registered on first use until the
    // session ends.
    TFakeService& Service(uint32_t serviceID);
    // The built-in services installed for this session (none until asked).
    TLocalServices& Local() { return local_; }

private:
    std::shared_ptr<TSqlDatabase> db_;
    TK8UIContext* context_ = nullptr;
    std::unique_ptr<TK8UIContext> previousContext_;
    TScriptedUser user_;
    TScopedPrintSink printed_;
    std::map<uint32_t, std::unique_ptr<TFakeService>> services_;
    TLocalServices local_;
};

}  // namespace platform::testing
