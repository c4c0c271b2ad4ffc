// The sales tests' fixture: the trade fixture's goods and units, customers,
// staff, departments and stores in base data, a bill format per sales
// bill model, the fake sales service, and helpers to answer its jobs with
// rows of the sales tables.
//
// Customers: 1 "C01 华联超市", 2 "C02 万达商场". Staff: 1 "Y01 李四".
// Departments: 1 "B01 销售部". Stores: 1 "01 主仓库".
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/billdesign/billview.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/sales_jobs.h"
#include "tradefixture.h"

namespace salestest {

using platform::TK8CacheItem;
namespace sj = platform::sales_jobs;

// One value of a row: column and value.
using TCell = std::pair<int16_t, platform::Variant>;

// A new row of the table with the values.
inline std::unique_ptr<TK8CacheItem> RowOf(uint32_t table, std::initializer_list<TCell> cells) {
    auto row = platform::TableLabelByID(table).CreateEmptyCacheItem();
    for (const auto& [column, value] : cells) row->FieldByColumnID(column).SetAsVariant(value);
    return std::unique_ptr<TK8CacheItem>(row.release());
}

// Adds a row to a job (or a head) and answers it.
inline TK8CacheItem& AddRow(platform::TQELCollection& to, uint32_t table, std::initializer_list<TCell> cells) {
    return static_cast<TK8CacheItem&>(to.Add(std::unique_ptr<platform::TQELBase>(RowOf(table, cells).release())));
}

inline TK8CacheItem& Row(platform::TQELCollection& c, int index) { return static_cast<TK8CacheItem&>(*c.Items(index)); }
inline const TK8CacheItem& Row(const platform::TQELCollection& c, int index) {
    return static_cast<const TK8CacheItem&>(*c.Items(index));
}

class SalesFixture : public tradetest::TradeFixture {
public:
    SalesFixture() : sales(session.Service(sj::SalesServiceID)) {
        db->Execute("insert into JC_KH (RwID, StdCode, StdName, Level) values (1, 'C01', '华联超市', -1), "
                    "(2, 'C02', '万达商场', -1)");
        db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level) values (1, 'Y01', '李四', -1)");
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (1, 'B01', '销售部', -1)");
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level) values (1, '01', '主仓库', 1)");
        const struct {
            int32_t model;
            uint32_t master, detail, assist;
            const char* name;
        } kinds[] = {{0x1120, sj::tbl_XS_DDH, sj::tbl_XS_DDB, sj::tbl_XS_DDC, "内部订单"},
                     {0x1121, sj::tbl_XS_HTH, sj::tbl_XS_HTB, sj::tbl_XS_HTC, "内部合同"},
                     {0x1122, sj::tbl_XS_CHDH, sj::tbl_XS_CHDB, 0, "提货单"},
                     {0x1123, sj::tbl_XS_THDH, sj::tbl_XS_THDB, 0, "退货单"},
                     {0x1125, sj::tbl_XS_DDH, sj::tbl_XS_DDB, 0, "销售订单"},
                     {0x1126, sj::tbl_XS_HTH, sj::tbl_XS_HTB, sj::tbl_XS_HTC, "销售合同"},
                     {0x1127, sj::tbl_XS_DXDH, sj::tbl_XS_DXDB, 0, "代销单"},
                     {0x1128, sj::tbl_XS_DXDH, sj::tbl_XS_DXDB, 0, "代销退回"},
                     {0x1129, sj::tbl_XS_BJDH, sj::tbl_XS_BJDB, 0, "报价单"}};
        int n = 0;
        for (const auto& k : kinds) {
            platform::TBillFormat f;
            f.StdCode = "X" + std::to_string(++n);
            f.BillName = k.name;
            f.ModelID = k.model;
            f.MasterTableID = k.master;
            f.DetialTableID = k.detail;
            f.AssistTableID = k.assist;
            f.TableRelation = k.assist ? 2 : 1;
            platform::SaveBillFormat(f);
            formats[k.model] = f;
        }
    }

    // A model of the class on its format; mode is the mode value of the
    // bill reference that opens it (0: opened without one).
    template <class M>
    std::unique_ptr<M> Open(int32_t mode = 0) {
        auto m = std::make_unique<M>();
        platform::TBillReferenceFilterAtom ref;
        ref.Data.Value = mode;
        m->Initialize(nullptr, &formats[M::K8ModelID], mode ? &ref : nullptr, mode);
        return m;
    }

    platform::TFakeService& sales;
    std::map<int32_t, platform::TBillFormat> formats;
};

}  // namespace salestest
