// Stand-ins for the platform's rows, bill symbols and the ageing condition,
// which the payables jobs carry but do not define.
#pragma once

#include <cstdint>

#include "platform/remote/job.h"
#include "platform/core/registry.h"

namespace payables_jobs {

// A bill symbol or bill row as the lists and items of the jobs carry it.
class TTestBillSymbol : public platform::TQELCollectionItem {
public:
    K8_CLASS(TTestBillSymbol, 0x7f000102);
    TTestBillSymbol() = default;
    TTestBillSymbol(int32_t billType, int32_t rwID) : BillType(billType), RwID(rwID) {}
    int32_t BillType = 0;
    int32_t RwID = 0;
    void DefineRecord(platform::IQELFilter& f) override {
        TQELCollectionItem::DefineRecord(f);
        f.DefineField(BillType);
        f.DefineField(RwID);
    }
};

struct TTestZlAnalyzeConditionData {
    int32_t Account = 0;
    int32_t Currency = 0;
    double CutOffDate = 0;
};
K8_RECORD(TTestZlAnalyzeConditionData, Account, Currency, CutOffDate);

// Takes the ageing condition's class identifier while no real one is registered.
class TTestZlAnalyzeCondition
    : public platform::TQELRecordObj<platform::TQELParameterObj, TTestZlAnalyzeConditionData> {
public:
    K8_CLASS(TTestZlAnalyzeCondition, 0x11c00109);
};

struct TestZlAnalyzeConditionRegistration {
    bool Registered = false;
    TestZlAnalyzeConditionRegistration() {
        if (!platform::BaseRegistry().Contains(TTestZlAnalyzeCondition::K8ClassID)) {
            platform::BaseRegistry().Register<TTestZlAnalyzeCondition>();
            Registered = true;
        }
    }
    ~TestZlAnalyzeConditionRegistration() {
        if (Registered) platform::BaseRegistry().Unregister<TTestZlAnalyzeCondition>();
    }
};

}  // namespace payables_jobs
