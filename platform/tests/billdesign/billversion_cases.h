// Two people, one bill: the cases the embedded engine and the database
// server both answer (test_billversion.cpp, sql/test_pg_billversion.cpp).
// Two models read the same stored bill; the first change wins and the
// second person's save or delete is refused naming the bill, the stored
// bill keeps the first change and the second person's edits stay in the
// model. A person's own saves, one after another, are never refused,
// whatever row version the model gave the new bill.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <fmt/format.h>

#include "billdesign/billfixture.h"

namespace billversion {

using namespace platform;
using namespace billtest;

// A model that gives a new bill a row version of its own, as models do
// when they add a bill.
class TVersionModel : public TAllFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TVersionModel, 0x7E620601, 9011);
    void DoAdded() override {
        GetMasterCtrlColumnSets().FieldByName("RwVrsn").SetAsInteger(7);
        RefreshCtrlColumnSets();
    }
};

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
        struct Case {
            const char* Name;
            std::function<void(TVersionModel& first, int32_t id)> First;
            bool SecondDeletes;
            const char* Refusal;
            const char* Stored;
        };
        const std::vector<Case> cases = {
            {"save/save", [](TVersionModel& a, int32_t) { ASSERT_TRUE(a.ModBill()); Set(a, "甲改的"); ASSERT_EQ(Save(a), ""); },
             false, "单据“T0”已被其他用户修改，不能保存；请把修改记下，重新打开单据后再改。", "甲改的"},
            {"save/delete", [](TVersionModel& a, int32_t) { ASSERT_TRUE(a.ModBill()); Set(a, "甲改的"); ASSERT_EQ(Save(a), ""); },
             true, "删除单据失败[单据“T1”已被其他用户修改，不能删除；请重新打开单据后再操作。]", "甲改的"},
            // An audit is its service's update of the stored head.
            {"audit/save", [this](TVersionModel&, int32_t id) {
                 db->Execute("update BD_Head set SQDBH = '已审核' where RwID = ?", {Variant(id)}); },
             false, "单据“T2”已被其他用户修改，不能保存；请把修改记下，重新打开单据后再改。", "已审核"},
            {"audit/delete", [this](TVersionModel&, int32_t id) {
                 db->Execute("update BD_Head set SQDBH = '已审核' where RwID = ?", {Variant(id)}); },
             true, "删除单据失败[单据“T3”已被其他用户修改，不能删除；请重新打开单据后再操作。]", "已审核"},
            {"delete/save", [](TVersionModel& a, int32_t) { ASSERT_TRUE(a.DelBill()); }, false,
             "单据“T4”已被其他用户删除，不能保存。", "(gone)"},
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
            ASSERT_TRUE(b->ModBill());
            Set(*b, "乙改的");
            c.First(*a, id);
            if (c.SecondDeletes) {
                EXPECT_FALSE(b->DelBill());
                ASSERT_EQ(sinkB.Messages.size(), 1u);
                EXPECT_EQ(sinkB.Messages[0].Text, c.Refusal);
            } else {
                EXPECT_EQ(Save(*b), c.Refusal);
                // The second person's edits stay to copy or redo.
                EXPECT_TRUE(b->IsEditing());
                EXPECT_EQ(b->GetMasterCtrlColumnSets().FieldByName("SQDBH").AsString(), "乙改的");
            }
            EXPECT_EQ(Stored(id), c.Stored);
            // Read again, the bill is the second person's to change.
            if (std::string(c.Stored) != "(gone)") {
                ASSERT_TRUE(b->FindBill(id));
                ASSERT_TRUE(b->ModBill());
                Set(*b, "乙重做的");
                EXPECT_EQ(Save(*b), "");
                EXPECT_EQ(Stored(id), "乙重做的");
            }
        }
    }
};

}  // namespace billversion
