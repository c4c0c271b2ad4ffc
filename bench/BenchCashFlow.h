// The cash-flow ledger as the cash-flow benchmarks read it, on a database of
// either engine: the session logged in to it, the cash-flow service's
// stand-in registered, and the reading and offsetting of a period.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>

#include "K8_Base_XJLL.h"
#include "platform/core/datetime.h"
#include "platform/jobs/cashflow_jobs.h"
#include "platform/local/basedatapicker.h"
#include "platform/remote/builtinanswer.h"
#include "platform/remote/service.h"
#include "platform/testing/fixture.h"

#include "BenchSetup.h"

namespace bench {

// The cash-flow service as the server runs it: the built-in answer on the
// login database, the request streamed there and back. (The tests' fake
// service also keeps a copy of every job it is sent, which is no part of
// the path measured here.)
class TCashFlowServerStandIn : public platform::IQELService {
public:
    void ExecuteJob(platform::TQELJob& job, const platform::TQELRequestInfo& request) override {
        if (!platform::AnswerBuiltIn(job, request)) throw platform::EQELException("没有这个作业的回答。");
    }
    void ExecuteSimpleCall(platform::TQELSimpleCallContext& call) override {
        if (!platform::AnswerBuiltIn(call)) throw platform::EQELException("没有这个调用的回答。");
    }
};

// The ledger of `vouchers` vouchers on the database (in memory when none
// is given), logged in at the end of March 2026.
struct TCashFlowLedger {
    std::unique_ptr<platform::testing::TTestSession> session;
    platform::TBaseDataPicker picker;
    TCashFlowServerStandIn server;
    std::optional<platform::TQELServiceRegistration> registration;
    TCashFlowLedger(std::shared_ptr<platform::TSqlDatabase> db, int vouchers)
        : session(db ? std::make_unique<platform::testing::TTestSession>(db)
                     : std::make_unique<platform::testing::TTestSession>()) {
        MakeCashFlowLedger(*session->Database(), vouchers);
        session->Login(platform::EncodeDate(2026, 3, 31));
        registration.emplace(platform::cashflow_jobs::XJLLServiceID, server);
    }
};

// The vouchers of March read into the work tables and offset; answers the
// count of vouchers offset.
inline int ReadAndOffset(platform::TK8UIContext& context) {
    cashflow_client::TPZReader reader;
    reader.SetK8EnvObject(nullptr, &context);
    reader.IsByPeriod = true;
    reader.FromPeriod = reader.ToPeriod = 3;
    if (!reader.Read()) throw std::runtime_error(reader.Message);
    // Offset a batch of vouchers at a time, as the automatic run offsets.
    cashflow_client::TMultiPZs multi;
    multi.SetK8EnvObject(nullptr, &context);
    int offset = 0;
    if (!multi.InBatches([&] { multi.LoadPZList(3, 3); }, [&] { return offset += multi.GetCount(), multi.SplitAll(); }))
        throw std::runtime_error("抵减失败");
    return offset;
}

}  // namespace bench
