// The builders of the payment, receipt and ledger queries of project funds:
// receipt statistics, the construction-in-progress ledger and details,
// construction and purchase accounts, payment requests, money-source
// balances and prepayment offsets. Each writes one T-SQL text from the
// conditions of TCondicXMSFKZZ; a text field takes part only when it is not
// empty, an amount bound only when it is not 0, the organisation only when
// one was chosen.
#pragma once

#include "K8_Util_QalysFilter_XMZJ.h"

namespace projfund_client {

// Every JC_Project column with the code and name of each attribute table
// (" select JC_Project.*, ... JC_BudgetKM on JC_Project.KMID =JC_BudgetKM.RwID").
extern const char* const XMZJProjectAttrSQL;

// 项目收款统计: the money-source roll per project, counted under each ancestor source.
class TQalysXMSFKMCZ : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysXMSFKMCZ, 0x12590202);
    TQalysXMSFKMCZ() : TQlysXMSFKBase("项目收款统计") {}
    std::string BuildSQL() override;
};

// 在建工程台帐: receipts and payments of the projects in one list.
class TQalysZJGCTZ : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysZJGCTZ, 0x12590203);
    TQalysZJGCTZ();
    bool IcldPrePay = false;  // prepayments listed too ("包括预付款")
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
    std::string BuildSQL() override;
};

// 在建工程详情: the projects with their attributes.
class TQalysZJGCDetail : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysZJGCDetail, 0x12590204);
    TQalysZJGCDetail() : TQlysXMSFKBase("在建工程详情") {}
    std::string BuildSQL() override;
};

// 基建往来款: contract rolls and confirmed ordinary payments per project and contractor.
class TQalysJJWLK : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysJJWLK, 0x12590205);
    TQalysJJWLK() : TQlysXMSFKBase("基建往来款") {}
    std::string BuildSQL() override;
};

// 项目请款: the payment applications of a date range.
class TQalysXMQK : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysXMQK, 0x12590206);
    TQalysXMQK() : TQlysXMSFKBase("项目请款") {}
    std::string BuildSQL() override;
};

// 采购往来款: the goods lines of purchase contracts.
class TQalysStockWLK : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysStockWLK, 0x12590207);
    TQalysStockWLK() : TQlysXMSFKBase("采购往来款") {}
    std::string BuildSQL() override;
};

// 资金来源结余: receipts and payments per money source.
class TQalysMoneySrc : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysMoneySrc, 0x12590208);
    TQalysMoneySrc() : TQlysXMSFKBase("资金来源结余") {}
    std::string BuildSQL() override;
};

// 付款抵扣查询: contracts with prepayments or offsets.
class TQalysOffset : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysOffset, 0x12590209);
    TQalysOffset() : TQlysXMSFKBase("付款抵扣查询") {}
    std::string BuildSQL() override;
};

}  // namespace projfund_client
