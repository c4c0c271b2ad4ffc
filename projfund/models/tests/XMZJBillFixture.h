// The fixture of the contract and payment bill tests: the project-funds
// fixture (session, fake module service, scripted user), the client's data
// module answering the selection requests (its list fetches run on the
// database through the fake service), and contract roll rows:
//
//   contract 10 "HT01" of project 01, unit 7 (乙方一), total 1000, paid 0,
//   prepayment 100 of which 80 paid; terms 101 "T1" of 300 and 102 "T2"
//   of 700, nothing paid; contract 20 "HT'02" of project 02, unit 8, total
//   500 (a code with a quote).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "K8_DM_XMZJ.h"
#include "K8_TBLB_XMZJBills.h"
#include "K8_Util_XMZJ_UI.h"
#include "K8_Util_XMZJ_Filter.h"
#include "K8_Util_XMZJ_Filter_EX.h"
#include "XMZJFixture.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/data/tablelabel.h"
#include "platform/data/xmzjctrlitem.h"
#include "platform/local/billstoreservice.h"
#include "platform/remote/sqlcallinfo.h"

namespace projfund_models::testkit {

struct TXMZJBillFixture {
    explicit TXMZJBillFixture(platform::TAppSettings settings = {}) : f(std::move(settings)) {
        dm.RegisterObjFilter();
        f.service.AnswerCall<projfund_jobs::TK8FilterItemData>(
            [this](projfund_jobs::TK8FilterItemData& rec, platform::TQELSimpleCallContext& call) {
                Fetches.push_back(rec.Condition + "|" + rec.LinkCondition);
                const auto& label = platform::TableLabelByID(uint32_t(rec.TableID));
                call.AddRecordSet(Ctx().OpenRecordSet(fmt::format("select * from {} where 1=1 {} {} order by RwID",
                                                                  label.TableName(), rec.Condition,
                                                                  rec.LinkCondition)));
            });
        f.service.AnswerCall<projfund_jobs::TXMZJFilterData>(
            [this](projfund_jobs::TXMZJFilterData& rec, platform::TQELSimpleCallContext& call) {
                Fetches.push_back(rec.Condition);
                Grouped.push_back(rec);
                const auto& label = platform::TableLabelByID(uint32_t(rec.TableID));
                call.AddRecordSet(Ctx().OpenRecordSet(fmt::format("select * from {} where 1=1 {} order by {}",
                                                                  label.TableName(), rec.Condition,
                                                                  rec.OrderText.empty() ? "RwID" : rec.OrderText)));
            });
        f.service.AnswerCall<projfund_jobs::TK8XMZJConfirmSPCData>([this](projfund_jobs::TK8XMZJConfirmSPCData& rec) {
            Confirms.push_back(rec);
            rec.Message = Refusal;
            rec.UserName = rec.Undo ? "" : "确认员";
            rec.OpDate = platform::EncodeDate(2026, 12, 14);
        });
        Sql("insert into JJ_ContractRoll_H (RwID, ProjID, UnitID, OrgID, IsAudit, MstrID, MstrCode, MstrName, TotalMoney,"
            " PayMoney, UnPayMoney, PreMoney, PrePayMoney, PreUnPayMoney, OffsetMoney, UnOffsetMoney, ProjCode, ProjName,"
            " UnitCode, UnitName) values (1, 1, 7, 1, 0, 10, 'HT01', '主楼合同', 1000, 0, 1000, 100, 80, 20, 0, 80, '01',"
            " '主楼工程', 'U7', '乙方一'), (2, 3, 8, 1, 0, 20, 'HT''02', '附属合同', 500, 0, 500, 0, 0, 0, 0, 0, '02',"
            " '附属工程', 'U8', '乙方二')");
        Sql("insert into JJ_ContractRoll_I (RwID, MstrID, ItemID, ItemCode, ItemName, ItemMoney, PayMoney, UnPayMoney)"
            " values (1, 10, 101, 'T1', '首付', 300, 0, 300), (2, 10, 102, 'T2', '尾款', 700, 0, 700),"
            " (3, 20, 201, 'T1', '全款', 500, 0, 500)");
        Sql("insert into JC_PayContent (RwID, StdCode, StdName) values (1, 'A', '土建'), (2, 'B', '安装')");
    }

    platform::TK8UIContext& Ctx() { return f.session.Context(); }
    void Sql(const std::string& sql) { Ctx().ExecuteSQL(sql); }
    double Value(const std::string& sql) { return Ctx().OpenValue(sql).AsDouble(); }

    // A model of the class on a stored format of its bill-model number.
    template <class T>
    std::unique_ptr<T> Open() {
        auto model = platform::CreateBillModel(T::K8ClassID);
        platform::TBillFormat format;
        format.StdCode = fmt::format("F{}", T::K8ModelID);
        format.BillName = model->ModelDescription();
        format.ModelClassID = T::K8ClassID;
        format.ModelID = T::K8ModelID;
        format.MasterTableID = model->Format().MasterTableID;
        format.DetialTableID = model->Format().DetialTableID;
        format.TableRelation = format.DetialTableID ? 1 : 0;
        format.SvcID = projfund_jobs::XMZJServiceID;
        platform::SaveBillFormat(format);
        formats.push_back(format);
        return std::unique_ptr<T>(static_cast<T*>(platform::CreateBillModel(T::K8ClassID, nullptr, &formats.back()).release()));
    }

    // The head's field of that name.
    static platform::TQELPrmtrObjFld& Head(platform::TBizModel& m, const char* name) {
        return m.GetMasterCtrlColumnSets().FieldByName(name);
    }
    // A new bill of the class dated 2026-12-01.
    template <class T>
    std::unique_ptr<T> Added() {
        auto m = Open<T>();
        if (m->AddBill()) Head(*m, "BillDate").SetAsDateTime(platform::EncodeDate(2026, 12, 1));
        return m;
    }

    // The module options with payment applications in use or not.
    void PayApplyOption(bool on, bool onlyUnpaid = false) {
        platform::TXmZjCtrlItem options(Ctx());
        options.Load();
        options.Data.PayApply = on;
        options.Data.OnlyUnpaid = onlyUnpaid;
        options.Save();
    }
    // A money control of the project.
    void Control(int32_t project, projfund_jobs::TMoneyCtrlType kind, bool hintOnly) {
        projfund_client::TK8MoneyCtrlUtil ctrl(nullptr, &Ctx());
        ctrl.Data.ProjectID = project;
        ctrl.LoadMoneyCtrlData();
        ctrl.Data.Ctrl(kind) = {true, hintOnly, 0};
        ctrl.SaveMoneyCtrlData();
    }
    // The SQL texts sent as call records, in order.
    std::vector<std::string> SqlCalls() {
        std::vector<std::string> out;
        for (const auto& c : f.service.SentCalls<platform::TK8SQLRSSmplCallInfo>()) out.push_back(c.SQL);
        return out;
    }

    projfund_jobs::testkit::TXMZJFixture f;
    projfund_client::TK8DMXMZJ dm;
    std::deque<platform::TBillFormat> formats;
    std::vector<std::string> Fetches;
    std::vector<projfund_jobs::TXMZJFilterData> Grouped;  // the grouped picks sent
    std::vector<projfund_jobs::TK8XMZJConfirmSPCData> Confirms;
    std::string Refusal;
};

}  // namespace projfund_models::testkit
