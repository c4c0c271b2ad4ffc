// Two people, one bill: the cases the embedded engine and the database
// server both answer (test_billversion.cpp, sql/test_pg_billversion.cpp).
// Two models read the same stored bill; the first change wins and the
// second person's save, delete, audit or undoing of an audit is refused
// naming the bill, the stored bill keeps the first change and the second
// person's edits stay in the model. A person's own saves, one after another, are never refused,
// whatever row version the model gave the new bill.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <fmt/format.h>

#include "billdesign/billfixture.h"
#include "platform/ledgerops/audit.h"
#include "platform/local/billcheck.h"
#include "platform/local/fixtureservice.h"
#include "platform/remote/request.h"

namespace billversion {

using namespace platform;
using namespace billtest;

inline constexpr uint32_t kAuditService = 0x7E620602;

// A model that gives a new bill a row version of its own, as models do
// when they add a bill, and audits it on its service as the modules do:
// the bill as read goes with the job.
class TVersionModel : public TAllFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TVersionModel, 0x7E620601, 9011);
    void DoAdded() override {
        GetMasterCtrlColumnSets().FieldByName("RwVrsn").SetAsInteger(7);
        RefreshCtrlColumnSets();
    }
    bool AuditBill(bool audit) override {
        const int32_t id = LoadedRowID();
        IQELRequest request(kAuditService);
        auto& job = request.Add<TAuditBillJob>(abmAudit);
        auto& symbol = job.Add<TBillSymbolForAudit>();
        symbol.Data.BillType = 9011;
        symbol.Data.RowID = id;
        symbol.Data.Direction = audit ? 0 : 1;
        NoteBillAsRead(symbol.Data, *GetMasterCacheItem());
        if (!ExecuteBillAudit(*this, request)) return false;
        return FindBill(id);
    }
};

// The bill's audit service as a module's stand-in answers it.
inline constexpr const char* kAuditStandIn = R"J({"service": "0x7E620602", "jobs": [
  {"class": "TAuditBillJob", "method": 0, "standIn": "审核或取消审核测试单据：申请单编号记下结果",
   "bills": {"9011": "BD_Head"},
   "effect": [{"sql": "update BD_Head set SQDBH = case when :Direction = 0 then '已审核' else '已取消' end where RwID = :RowID",
               "forEachItem": true}]}]})J";

class TBillVersionCases : public BillFixture {
public:
    TBillVersionCases() = default;
    explicit TBillVersionCases(std::shared_ptr<TSqlDatabase> on) : BillFixture(std::move(on)) {}

    std::unique_ptr<TVersionModel> Person(TSilentBizDialog& sink) {
        auto m = CreateBillModel(TVersionModel::K8ClassID, nullptr, &format);
        auto p = std::unique_ptr<TVersionModel>(static_cast<TVersionModel*>(m.release()));
        p->SetMsgLog(&sink);
        return p;
    }
    // Saves the model's bill; answers the refusal's text ("" when saved).
    static std::string Save(TVersionModel& m) {
        try {
            return m.SaveBill(nullptr) ? "" : "not saved";
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    // Audits (or undoes the audit of) the model's bill; answers the refusal
    // the person was told ("" when done).
    static std::string Audit(TVersionModel& m, bool audit) {
        auto& sink = dynamic_cast<TSilentBizDialog&>(*m.GetMsgLog());
        sink.Messages.clear();
        if (m.AuditBill(audit)) return sink.Messages.empty() ? "" : sink.Messages.back().Text;
        return sink.Messages.empty() ? "not audited, nothing said" : sink.Messages.back().Text;
    }
    static void Set(TVersionModel& m, const std::string& v) {
        m.GetMasterCtrlColumnSets().FieldByName("SQDBH").SetAsString(v);
    }
    std::string Stored(int32_t id) {
        const Variant v = db->QueryValue("select SQDBH from BD_Head where RwID = ?", {Variant(id)});
        return v.IsNull() ? "(gone)" : v.AsString();
    }

    void OwnSavesAreNeverRefused() {
        TSilentBizDialog sink;
        auto m = Person(sink);
        ASSERT_TRUE(m->AddBill());
        m->GetMasterCtrlColumnSets().FieldByName("BillCode").SetAsString("N1");
        Set(*m, "一");
        ASSERT_EQ(Save(*m), "");
        const int32_t id = m->LoadedRowID();
        for (const char* v : {"二", "三"}) {
            ASSERT_TRUE(m->ModBill());
            Set(*m, v);
            ASSERT_EQ(Save(*m), "") << v;
        }
        EXPECT_EQ(Stored(id), "三");
        // Read again and changed by the same person: still its own.
        auto again = Person(sink);
        ASSERT_TRUE(again->FindBill(id));
        ASSERT_TRUE(again->ModBill());
        Set(*again, "四");
        EXPECT_EQ(Save(*again), "");
        ASSERT_TRUE(again->DelBill());
        EXPECT_EQ(Stored(id), "(gone)");
        EXPECT_TRUE(sink.Messages.empty());
    }

    void TheFirstChangeWins() {
        enum TSecond { Saves, Deletes, Audits, Undoes };
        struct Case {
            const char* Name;
            std::function<void(TVersionModel& first, int32_t id)> First;
            TSecond Second;
            const char* Refusal;
            const char* Stored;
        };
        auto service = TFixtureService::FromText(kAuditStandIn, "audit.json");
        service->Install();
        const auto saves = [](TVersionModel& a, int32_t) { ASSERT_TRUE(a.ModBill()); Set(a, "甲改的"); ASSERT_EQ(Save(a), ""); };
        const auto deletes = [](TVersionModel& a, int32_t) { ASSERT_TRUE(a.DelBill()); };
        const auto audits = [](TVersionModel& a, int32_t) { ASSERT_EQ(Audit(a, true), ""); };
        const std::vector<Case> cases = {
            {"save/save", [](TVersionModel& a, int32_t) { ASSERT_TRUE(a.ModBill()); Set(a, "甲改的"); ASSERT_EQ(Save(a), ""); },
             Saves, "单据“T0”已被其他用户修改，不能保存；请把修改记下，重新打开单据后再改。", "甲改的"},
            {"save/delete", [](TVersionModel& a, int32_t) { ASSERT_TRUE(a.ModBill()); Set(a, "甲改的"); ASSERT_EQ(Save(a), ""); },
             Deletes, "删除单据失败[单据“T1”已被其他用户修改，不能删除；请重新打开单据后再操作。]", "甲改的"},
            // An audit is its service's update of the stored head.
            {"audit/save", [this](TVersionModel&, int32_t id) {
                 db->Execute("update BD_Head set SQDBH = '已审核' where RwID = ?", {Variant(id)}); },
             Saves, "单据“T2”已被其他用户修改，不能保存；请把修改记下，重新打开单据后再改。", "已审核"},
            {"audit/delete", [this](TVersionModel&, int32_t id) {
                 db->Execute("update BD_Head set SQDBH = '已审核' where RwID = ?", {Variant(id)}); },
             Deletes, "删除单据失败[单据“T3”已被其他用户修改，不能删除；请重新打开单据后再操作。]", "已审核"},
            {"delete/save", [](TVersionModel& a, int32_t) { ASSERT_TRUE(a.DelBill()); }, Saves,
             "单据“T4”已被其他用户删除，不能保存。", "(gone)"},
            // Audits on the service: the bill as each person read it.
            {"delete/audit", deletes, Audits, "单据“T5”已被其他用户删除，不能审核。", "(gone)"},
            {"save/audit", saves, Audits, "单据“T6”已被其他用户修改，不能审核；请重新打开单据后再操作。", "甲改的"},
            {"audit/audit", audits, Audits, "单据“T7”已被其他用户修改，不能审核；请重新打开单据后再操作。", "已审核"},
            {"save/undo", saves, Undoes, "单据“T8”已被其他用户修改，不能取消审核；请重新打开单据后再操作。", "甲改的"},
            {"delete/undo", deletes, Undoes, "单据“T9”已被其他用户删除，不能取消审核。", "(gone)"},
            {"audit on the service/save", audits, Saves,
             "单据“T10”已被其他用户修改，不能保存；请把修改记下，重新打开单据后再改。", "已审核"},
            {"audit on the service/delete", audits, Deletes,
             "删除单据失败[单据“T11”已被其他用户修改，不能删除；请重新打开单据后再操作。]", "已审核"},
        };
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.Name);
            TSilentBizDialog sinkA, sinkB;
            auto made = Person(sinkA);
            ASSERT_TRUE(made->AddBill());
            made->GetMasterCtrlColumnSets().FieldByName("BillCode").SetAsString(fmt::format("T{}", i));
            Set(*made, "原来的");
            ASSERT_EQ(Save(*made), "");
            const int32_t id = made->LoadedRowID();
            auto a = Person(sinkA), b = Person(sinkB);
            ASSERT_TRUE(a->FindBill(id));
            ASSERT_TRUE(b->FindBill(id));
            if (c.Second == Saves || c.Second == Deletes) {
                ASSERT_TRUE(b->ModBill());
                Set(*b, "乙改的");
            }
            c.First(*a, id);
            if (c.Second == Deletes) {
                EXPECT_FALSE(b->DelBill());
                ASSERT_EQ(sinkB.Messages.size(), 1u);
                EXPECT_EQ(sinkB.Messages[0].Text, c.Refusal);
            } else if (c.Second == Saves) {
                EXPECT_EQ(Save(*b), c.Refusal);
                // The second person's edits stay to copy or redo.
                EXPECT_TRUE(b->IsEditing());
                EXPECT_EQ(b->GetMasterCtrlColumnSets().FieldByName("SQDBH").AsString(), "乙改的");
            } else {
                EXPECT_EQ(Audit(*b, c.Second == Audits), c.Refusal);
                // Refused whole: the bill on screen is still the one read.
                EXPECT_EQ(b->GetMasterCtrlColumnSets().FieldByName("SQDBH").AsString(), "原来的");
            }
            EXPECT_EQ(Stored(id), c.Stored);
            // Read again, the bill is the second person's to change.
            if (std::string(c.Stored) != "(gone)") {
                ASSERT_TRUE(b->FindBill(id));
                if (c.Second == Audits || c.Second == Undoes) {
                    EXPECT_EQ(Audit(*b, c.Second == Audits), "");
                    EXPECT_EQ(Stored(id), c.Second == Audits ? "已审核" : "已取消");
                    continue;
                }
                ASSERT_TRUE(b->ModBill());
                Set(*b, "乙重做的");
                EXPECT_EQ(Save(*b), "");
                EXPECT_EQ(Stored(id), "乙重做的");
            }
        }
    }
};

}  // namespace billversion
