// The trade tests' own bill and base data, shared by the trade test
// executables: a goods-line bill TJ_Head / TJ_Item (0x7E700 / 0x7E701,
// bill-model number 9101), units and goods in base data, an in-memory
// database with the bill store, a login and the scripted user.
//
// Units: 1 "01 个", 2 "02 箱", 3 "03 盒". Goods (a category "01 食品" above):
//   10 "0101 大米": base unit 个, 箱 of 12, no shelf life;
//   11 "0102 牛奶": base unit 个, 盒 of 6, shelf life of 30 days, kept by lots.
// Table IDs 0x7E70x and class IDs 0x7E71xxxx belong to the trade tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_BillModel_JXC.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/local/billstoreservice.h"
#include "platform/testing/fixture.h"

namespace tradetest {

inline constexpr uint32_t tblHead = 0x7E700;
inline constexpr uint32_t tblItem = 0x7E701;
inline constexpr int32_t kModelNumber = 9101;

// Detail columns of the goods line.
enum : int16_t {
    colWP = 20, colWPCode = 21, colWPName = 22, colDW = 23, colDWCode = 24, colDWName = 25,
    colBZL = 26, colBZQty = 27, colLSQty = 28, colQty = 29, colPrice = 30, colMoney = 31,
    colSCRQ = 32, colSXRQ = 33,
};

inline constexpr platform::TQELTableLabelData kHead = {"TJ_Head", "商品单据", tblHead, 0, 0, 0x7E710101, 0, platform::tkBill, 4, 0};
inline constexpr platform::TQELColumnLabelData kHeadColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, platform::dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "", "", 0, 0, 0, 3, 0, 0, 0, platform::dtInteger, 0x11, {}},
    {"BillCode", "单据号", "''", "", 0, 0, 0, 6, 30, 0, 0, platform::dtString, 0x10, {}},
    {"BillTag", "格式", "0", "", 0, 0, 0, 13, 0, 0, 0, platform::dtInteger, 0x11, {}},
};
inline constexpr platform::TQELTableLabelData kItem = {"TJ_Item", "商品明细", tblItem, 0, 0, 0x7E710103, 0, platform::tkOther, 4, 0};
inline constexpr platform::TQELColumnLabelData kItemColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, platform::dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tblHead, 1, 0, 2, 0, 0, 0, platform::dtInteger, 0x13, {}},
    {"WPID", "物品", "0", "", platform::tbl_Goods, 1, 0, colWP, 0, 0, 1, platform::dtInteger, 0x10, {}},
    {"WPCode", "物品代码", "''", "", platform::tbl_Goods, 6, 0, colWPCode, 50, 0, 1, platform::dtString, 0x10, {}},
    {"WPName", "物品名称", "''", "", platform::tbl_Goods, 8, 0, colWPName, 60, 0, 1, platform::dtString, 0x10, {}},
    {"JLDWID", "单位", "0", "", platform::tbl_MeasureUnit, 1, 0, colDW, 0, 0, 2, platform::dtInteger, 0x10, {}},
    {"DWCode", "单位代码", "''", "", platform::tbl_MeasureUnit, 6, 0, colDWCode, 50, 0, 2, platform::dtString, 0x10, {}},
    {"DWName", "单位名称", "''", "", platform::tbl_MeasureUnit, 8, 0, colDWName, 60, 0, 2, platform::dtString, 0x10, {}},
    {"BZL", "换算率", "0", "", 0, 0, 0, colBZL, 0, 4, 0, platform::dtFloat, 0x10, {}},
    {"BZQty", "包装数量", "0", "", 0, 0, 0, colBZQty, 0, 4, 0, platform::dtFloat, 0x10, {}},
    {"LSQty", "零散数量", "0", "", 0, 0, 0, colLSQty, 0, 4, 0, platform::dtFloat, 0x10, {}},
    {"Qty", "数量", "0", "", 0, 0, 0, colQty, 0, 4, 0, platform::dtFloat, 0x10, {}},
    {"Price", "单价", "0", "", 0, 0, 0, colPrice, 0, 4, 0, platform::dtFloat, 0x10, {}},
    {"Money", "金额", "0", "", 0, 0, 0, colMoney, 0, 2, 0, platform::dtFloat, 0x10, {}},
    {"SCRQ", "生产日期", "", "", 0, 0, 0, colSCRQ, 0, 0, 0, platform::dtDateTime, 0x10, {}},
    {"SXRQ", "失效日期", "", "", 0, 0, 0, colSXRQ, 0, 0, 0, platform::dtDateTime, 0x10, {}},
};
inline constexpr platform::TQELTableDef kTables[] = {{&kHead, kHeadColumns}, {&kItem, kItemColumns}};

// A trade model with every goods-line column, counting the field changes
// the framework reports (the helper's writes included).
class TTestJXCModel : public trade_common_client::TK8JXCBillModel {
public:
    K8_BILLMODEL(TTestJXCModel, 0x7E710001, kModelNumber);
    int64_t ResID = 0;
    int FieldChanges = 0;
    trade_common_client::TK8JXCWPDumpCheckMode DumpMode = trade_common_client::wpdcmNone;
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        master = tblHead;
        detail = tblItem;
        assist = 0;
        return true;
    }
    int64_t GetBillModifyResID() override { return ResID; }
    void FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) override {
        ++FieldChanges;
        TK8JXCBillModel::FieldValueChangedEvent(sets, field);
    }

protected:
    void InitBillHelper(trade_common_client::TK8JXCWPBillHelper& h) override {
        h.WPColumnID = colWP;
        h.DWColumnID = colDW;
        h.BZLColumnID = colBZL;
        h.BZQtyColumnID = colBZQty;
        h.LSQtyColumnID = colLSQty;
        h.QtyColumnID = colQty;
        h.PriceColumnID = colPrice;
        h.MoneyColumnID = colMoney;
        h.SCRQColumnID = colSCRQ;
        h.SXRQColumnID = colSXRQ;
        h.SetSCRQToday = true;
        h.SortByWPCode = true;
    }
};

class TradeFixture {
public:
    TradeFixture() : tables_(kTables, 1), db(session.Database()), user(session.User()) {
        db->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
        session.Login(platform::EncodeDate(2026, 3, 15), 1);
        store = &session.Local().Install<platform::TK8BillStoreService>();
        db->Execute("insert into JC_JLDW (RwID, StdCode, StdName, Level) values (1, '01', '个', 1), (2, '02', '箱', 1), "
                    "(3, '03', '盒', 1)");
        db->Execute("insert into JC_WP (RwID, StdCode, StdName, Level, RwVrsn, JLDWID, IsSelectable) values "
                    "(9, '01', '食品', 1, 0, 0, 0)");
        db->Execute("insert into JC_WP (RwID, StdCode, StdName, Level, RwVrsn, JLDWID, BZDW1ID, BZDW1Rate, "
                    "HasBZQ, BZQDays, IsBatch) values "
                    "(10, '0101', '大米', 2, 0, 1, 2, 12, 0, 0, 0), (11, '0102', '牛奶', 2, 0, 1, 3, 6, 1, 30, 1)");
        format.StdCode = "01";
        format.BillName = "商品单据";
        format.ModelID = kModelNumber;
        format.MasterTableID = tblHead;
        format.DetialTableID = tblItem;
        format.TableRelation = 1;
        platform::SaveBillFormat(format);
    }

    // A model on the test format, initialised.
    template <class M = TTestJXCModel>
    std::unique_ptr<M> NewModel() {
        auto m = std::make_unique<M>();
        m->Initialize(nullptr, &format);
        return m;
    }
    // A new bill with n empty lines, the first current.
    template <class M = TTestJXCModel>
    std::unique_ptr<M> NewBill(int lines = 1) {
        auto m = NewModel<M>();
        m->AddBill();
        if (lines > 0) m->InsertItem(0, -1, lines);
        m->GetDetailCtrlColumnSets().LocateIndex(0);
        return m;
    }

    platform::TTableCatalogueRegistrar tables_;
    platform::testing::TTestSession session;
    std::shared_ptr<platform::TSqlDatabase> db;
    platform::TScriptedUser& user;
    platform::TK8BillStoreService* store = nullptr;
    platform::TBillFormat format;
};

// Answers the department-mode question with yes while it lives, counting
// the questions.
class TZYWZAnswer : public platform::TQELFilterParticipant {
public:
    int Asked = 0;
    TZYWZAnswer() { RegisterObjFilter(); }
    ~TZYWZAnswer() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override {
        definer.Define<trade_common_client::TJXCKCZYWZAtom>(
            [this](platform::TQELFilterEvent& e, trade_common_client::TJXCKCZYWZAtom& a) {
                ++Asked;
                a.ZYWZ = true;
                e.Handled = true;
            });
    }
};

}  // namespace tradetest
