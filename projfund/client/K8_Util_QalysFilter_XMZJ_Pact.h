// The builders of the contract and payment-approval queries of project
// funds: contracts by payment type (also the contract-due warning),
// contract details, contracts, the contract analysis table, base
// contracts, contract reviews, contract completion, project reviews,
// progress-payment approvals and progress payments.
#pragma once

#include "K8_Util_QalysFilter_XMZJ.h"
#include "platform/core/collection.h"

namespace platform {
class TK8UIContext;
class TQELRecordSet;
}

namespace projfund_client {

// Bill-model numbers of a main and of a supplementary contract.
inline constexpr int32_t XMZJMainContractModel = 230;
inline constexpr int32_t XMZJSupplyContractModel = 231;
// The table whose attachments mark a contract ("有" / "无").
inline constexpr int32_t XMZJContractTableID = 70452;

struct TCondicDQHT {
    bool DueOnly = false;
    int32_t DueDays = 30;
    std::string ProjCode, ProjName;
    std::string UnitCode, UnitName;
    std::string PayTypeCode, PayTypeName;
    double MoneyFrom = 0;
    double MoneyTo = 0;
    std::string PactMark;
};
K8_RECORD(TCondicDQHT, DueOnly, DueDays, ProjCode, ProjName, UnitCode, UnitName, PayTypeCode, PayTypeName, MoneyFrom,
          MoneyTo, PactMark);

// " 合同查询（按付款类型） ": the payment terms of contracts, with the days to their payment date.
class TQalysDQHT : public platform::TAbsFixFilterBase {
public:
    K8_CLASS(TQalysDQHT, 0x12590220);
    TQalysDQHT() : TAbsFixFilterBase(" 合同查询（按付款类型） ") {}
    TCondicDQHT Data;
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
    std::string BuildSQL() override;
};

struct TCondicHTMX {
    int32_t AuditState = -1;  // -1 all, 0 unaudited, 1 audited
    std::string ProjCode, ProjName;
    std::string UnitCode, UnitName;
    double MoneyFrom = 0;
    double MoneyTo = 0;
};
K8_RECORD(TCondicHTMX, AuditState, ProjCode, ProjName, UnitCode, UnitName, MoneyFrom, MoneyTo);

// 合同明细查询: main and supplementary contracts.
class TQalysHTMX : public platform::TAbsFixFilterBase {
public:
    K8_CLASS(TQalysHTMX, 0x12590221);
    TQalysHTMX() : TAbsFixFilterBase("合同明细查询") {}
    TCondicHTMX Data;
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
    std::string BuildSQL() override;
};

// 合同查询: the contract rolls.
class TQalysPact : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysPact, 0x12590222);
    TQalysPact() : TQlysXMSFKBase("合同查询") {}
    std::string BuildSQL() override;
};

struct TQalysPTData {
    int32_t RwID = 0;
    std::string StdCode;
    std::string StdName;
};
K8_RECORD(TQalysPTData, RwID, StdCode, StdName);

// A leaf contract clause of the analysis table.
class TQalysPayTypeItem : public platform::TQELRecordObj<platform::TQELCollectionItem, TQalysPTData> {
public:
    K8_CLASS(TQalysPayTypeItem, 0x12590223);
    void FetchFromRS(const platform::TQELRecordSet& rs);
};

// The rows of the statement as items (RwID, StdCode, StdName), the list emptied first.
void XMZJFetchItems(platform::TK8UIContext& context, const char* sql,
                    platform::TQELCollectionOf<TQalysPayTypeItem>& items);

// 合同分析一览表: contracts with their clauses as columns, or as rows under each contract.
class TQalysPactPreView : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysPactPreView, 0x12590224);
    TQalysPactPreView() : TQlysXMSFKBase("合同分析一览表") {}
    bool IcldPaidOff = false;  // "包括已付清合同"
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
    // A new context fetches the leaf clauses first.
    void SetUIContext(platform::TK8UIContext* context) override;
    void FetchPTItems(platform::TK8UIContext& context);
    int PTItemCount() const { return items_.Count(); }
    TQalysPayTypeItem& GetPTItems(int index) const { return items_.Items(index); }
    std::string BuildSQL() override;

private:
    platform::TQELCollectionOf<TQalysPayTypeItem> items_;
};

// 项目评审查询
class TQalysProjAudit : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysProjAudit, 0x12590225);
    TQalysProjAudit() : TQlysXMSFKBase("项目评审查询") {}
    std::string BuildSQL() override;
};

// " 原始合同查询 ": base contracts with their master contract.
class TQalysPactOrginal : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysPactOrginal, 0x12590226);
    TQalysPactOrginal() : TQlysXMSFKBase(" 原始合同查询 ") {}
    std::string BuildSQL() override;
};

// 合同评审查询
class TQalysPactAudit : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysPactAudit, 0x12590227);
    TQalysPactAudit() : TQlysXMSFKBase("合同评审查询") {}
    std::string BuildSQL() override;
};

// 项目合同完成情况
class TQalysPactFinished : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysPactFinished, 0x12590228);
    TQalysPactFinished() : TQlysXMSFKBase("项目合同完成情况") {}
    std::string BuildSQL() override;
};

// 工程进度款审批查询
class TQalysPayAudit : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysPayAudit, 0x12590229);
    TQalysPayAudit() : TQlysXMSFKBase("工程进度款审批查询") {}
    std::string BuildSQL() override;
};

// 工程进度款审批查询 of the edition variant, with the contract.
class TQalysPayAudit_YXR : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysPayAudit_YXR, 0x1259022a);
    TQalysPayAudit_YXR() : TQlysXMSFKBase("工程进度款审批查询") {}
    std::string BuildSQL() override;
};

// 工程进度款查询: the payable limit (80 % of the contracts) against payments.
class TQalysProjPlanFund : public TQlysXMSFKBase {
public:
    K8_CLASS(TQalysProjPlanFund, 0x1259022b);
    TQalysProjPlanFund() : TQlysXMSFKBase("工程进度款查询") {}
    std::string BuildSQL() override;
};

}  // namespace projfund_client
