#include "platform/testing/fixture.h"

#include <sqlite3.h>

#include <mutex>

#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"

namespace platform::testing {

namespace {

// What the registered schema is made of: the contributors and the tables
// of the catalogue (a test may register tables of its own).
std::string SchemaKey() {
    std::string key;
    for (const auto& name : SchemaContributorNames()) key += name + '\n';
    for (const auto& def : RegisteredTables())
        key += fmt::format("{:x}:{}:{}\n", def.Table->TableID, static_cast<const void*>(def.Table),
                           static_cast<const void*>(def.Columns.data()));
    return key;
}

// Building the registered schema costs far more than copying it: every
// session of a test process starts from one copy of a database built once
// for the schema registered at the time (built again when it changes).
std::shared_ptr<TSqlDatabase> FreshMemoryDatabase() {
    static std::mutex lock;
    static std::string builtFor;
    static std::shared_ptr<TSqlDatabase> model;
    std::lock_guard guard(lock);
    auto names = SchemaKey();
    if (!model || names != builtFor) {
        model.reset();
        model = TSqlDatabase::Open(":memory:");
        builtFor = std::move(names);
    }
    auto db = TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false});
    sqlite3_backup* copy = sqlite3_backup_init(db->Handle(), "main", model->Handle(), "main");
    if (!copy) throw ESqlError(std::string("复制测试数据库失败：") + sqlite3_errmsg(db->Handle()));
    const int rc = sqlite3_backup_step(copy, -1);
    sqlite3_backup_finish(copy);
    if (rc != SQLITE_DONE) throw ESqlError(std::string("复制测试数据库失败：") + sqlite3_errstr(rc));
    return db;
}

}  // namespace

TTestSession::TTestSession(TAppSettings settings) : TTestSession(FreshMemoryDatabase(), std::move(settings)) {}

TTestSession::TTestSession(std::shared_ptr<TSqlDatabase> db, TAppSettings settings) : db_(db), local_(std::move(db)) {
    auto context = std::make_unique<TK8UIContext>(db_, std::move(settings));
    context_ = context.get();
    previousContext_ = ExchangeCurrentUIContext(std::move(context));
}

TTestSession::~TTestSession() {
    services_.clear();
    ExchangeCurrentUIContext(std::move(previousContext_));
}

void TTestSession::Login(TDateTime date, int32_t orgRwID, std::string userName) {
    context_->Login(date, orgRwID, std::move(userName));
}

TFakeService& TTestSession::Service(uint32_t serviceID) {
    auto& slot = services_[serviceID];
    if (!slot) slot = std::make_unique<TFakeService>(serviceID);
    return *slot;
}

}  // namespace platform::testing
