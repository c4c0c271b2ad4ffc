// Built-in services: the services this system answers itself, against the
// embedded database (the application server's other services are outside
// the system, and tests fake them with the test kit's TFakeService).
//
// Service registration is exclusive (one service per identifier), so a
// built-in service never registers itself at load time: it is installed
// explicitly by its owner, the shell when it opens its database or a test
// session, and it is registered exactly while installed. A test that wants
// a fake under the same identifier simply does not install the built-in one.
//
//     class TBillStoreService : public platform::TLocalService {
//     public:
//         static constexpr uint32_t ServiceID = 0x12340000;
//         using TLocalService::TLocalService;                    // (database)
//         void ExecuteJob(platform::TQELJob& job, const platform::TQELRequestInfo&) override;
//         void ExecuteSimpleCall(platform::TQELSimpleCallContext& call) override;
//     };
//     K8_LOCAL_SERVICE(TBillStoreService);                       // known to InstallAll, not registered
//
//     platform::TLocalServices services(db);                     // the shell's, or a fixture's
//     services.InstallAll();                                     // the shell: every known one
//     services.Install<TBillStoreService>();                     // a fixture: the one it tests
//     services.Uninstall(TBillStoreService::ServiceID);          // or when services ends
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/pp.h"
#include "platform/remote/service.h"
#include "platform/sql/sqldb.h"

namespace platform {

// A built-in service: answers the jobs and calls of its identifier against
// a database.
class TLocalService : public IQELService {
public:
    explicit TLocalService(std::shared_ptr<TSqlDatabase> db) : db_(std::move(db)) {}
    TSqlDatabase& Database() const { return *db_; }

private:
    std::shared_ptr<TSqlDatabase> db_;
};

// The built-in services one owner installed on one database. Destroying it
// uninstalls them, the last installed first.
class TLocalServices {
public:
    explicit TLocalServices(std::shared_ptr<TSqlDatabase> db) : db_(std::move(db)) {}
    ~TLocalServices();
    TLocalServices(const TLocalServices&) = delete;
    TLocalServices& operator=(const TLocalServices&) = delete;

    // Installs the service S under S::ServiceID; raises EQELException when
    // the identifier is taken (by a fake service or another installation).
    template <class S>
    S& Install() {
        auto service = std::make_unique<S>(db_);
        S& installed = *service;
        Add(S::ServiceID, std::move(service));
        return installed;
    }
    // Installs every service made known with K8_LOCAL_SERVICE that is not
    // installed yet; raises like Install.
    void InstallAll();
    // Uninstalls the service under serviceID; answers whether one was installed here.
    bool Uninstall(uint32_t serviceID);
    bool Installed(uint32_t serviceID) const;

private:
    struct TEntry {
        uint32_t ID;
        std::unique_ptr<IQELService> Service;
        std::unique_ptr<TQELServiceRegistration> Registration;
    };
    void Add(uint32_t serviceID, std::unique_ptr<IQELService> service);

    std::shared_ptr<TSqlDatabase> db_;
    std::vector<TEntry> entries_;
};

// ---- the known built-in services --------------------------------------------

using TLocalServiceFactory = std::function<std::unique_ptr<IQELService>(std::shared_ptr<TSqlDatabase>)>;

// Makes a built-in service known to InstallAll (it registers nothing);
// answers true so that it can initialise a static.
bool AddLocalServiceFactory(uint32_t serviceID, TLocalServiceFactory factory);

#define K8_LOCAL_SERVICE(S)                                                                             \
    [[maybe_unused]] static const bool K8_PP_CAT(k8LocalService_, __LINE__) = ::platform::AddLocalServiceFactory( \
        S::ServiceID, [](std::shared_ptr<::platform::TSqlDatabase> db) -> std::unique_ptr<::platform::IQELService> { \
            return std::make_unique<S>(std::move(db));                                                  \
        })

}  // namespace platform
