// Bulk confirmation: the payables source documents, one per run of rows
// of equal bill code, for adjacent and non-adjacent rows of one bill and
// for bills of two suppliers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Util_CheckConfirm.h"
#include "K8JXC_Util_SHBase.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/acceptance_tables.h"

namespace test_CheckConfirm {

using namespace platform;
using namespace platform::acceptance_tables;
using namespace purchase_client;

// The cases below fill this struct by position, so the member order is part of the test data:
// swapping two of the ints would still compile and quietly change what a row means.
struct TRow {
    int id;
    const char* bill;
    int gys, kind, type, dept, store;
    double money;
    // Last and defaulted so that a case can leave it out. The flag case passes 1 for its YS01 row
    // of 20, and the expected list then holds a document for YS02 alone.
    int noYF = 0;
};

// The items live in owned, while ptrs is the list handed to AddConfirmPayables in the order of the
// input rows. That order matters because documents are formed from neighbouring rows, and a Rows
// object has to outlive the use of its ptrs.
class Rows {
public:
    explicit Rows(const std::vector<TRow>& rows) {
        for (const TRow& r : rows) {
            auto item = TableLabelByID(tbl_JXC_SHDB).CreateEmptyCacheItem();
            item->FieldByColumnID(1).SetAsInteger(r.id);
            item->FieldByColumnID(shbBillCode).SetAsString(r.bill);
            // Goods and date are derived from the row id, 100 + id here and 46000 + id below, so a
            // line built from the wrong row fails the checks.
            item->FieldByColumnID(shbWP).SetAsInteger(100 + r.id);
            item->FieldByColumnID(shbGYS).SetAsInteger(r.gys);
            item->FieldByColumnID(shbGYSName).SetAsString("供应商" + std::to_string(r.gys));
            item->FieldByColumnID(shbCGY).SetAsInteger(2);
            item->FieldByColumnID(shbKind).SetAsInteger(r.kind);
            item->FieldByColumnID(shbCGType).SetAsInteger(r.type);
            item->FieldByColumnID(shbDept).SetAsInteger(r.dept);
            item->FieldByColumnID(shbStore).SetAsInteger(r.store);
            item->FieldByColumnID(shbMoney).SetAsFloat(r.money);
            item->FieldByColumnID(shbDate).SetAsFloat(46000 + r.id);
            item->FieldByColumnID(shbNoYF).SetAsInteger(r.noYF);
            // The raw pointer is taken before the move on the next line, which leaves item null.
            // The pointed-to object stays in place when the vector of owners grows.
            ptrs.push_back(item.get());
            owned.push_back(std::move(item));
        }
    }
    std::vector<std::unique_ptr<TK8CacheItem>> owned;
    std::vector<TK8CacheItem*> ptrs;
};

// The tag is the expected bill kind of the document and of each of its lines. The rows member
// lists source row ids in line order and must not be empty, because the document date is compared
// with its first entry.
struct TDocExpect {
    const char* bill;
    int gys, tag;
    double money;
    std::vector<int> rows;
};

struct TCase {
    const char* name;
    std::vector<TRow> rows;
    std::vector<TDocExpect> docs;
};

TEST(ConfirmPayables, OneDocumentPerRunOfBillCode) {
    // Kinds 0, 1 and 2 are expected as tags 1, 3 and 6. In the first case 20 + 30.5 gives one
    // document of 50.5 although the two rows differ in type; in the second, YS02 breaks the run,
    // so YS01 gets two documents, of 20 and 8.
    const std::vector<TCase> cases = {
        {"adjacent rows of one bill",
         {{1, "YS01", 7, 0, cgtOneOff, 3, 0, 20}, {2, "YS01", 7, 0, cgtStore, 0, 5, 30.5}},
         {{"YS01", 7, 1, 50.5, {1, 2}}}},
        {"non-adjacent rows of one bill",
         {{1, "YS01", 7, 0, cgtOneOff, 3, 0, 20}, {2, "YS02", 7, 0, cgtOneOff, 3, 0, 5},
          {3, "YS01", 7, 0, cgtOneOff, 4, 0, 8}},
         {{"YS01", 7, 1, 20, {1}}, {"YS02", 7, 1, 5, {2}}, {"YS01", 7, 1, 8, {3}}}},
        {"two suppliers",
         {{1, "YS01", 7, 1, cgtOneOff, 3, 0, 20}, {2, "YS01", 7, 1, cgtDirect, 3, 6, 4},
          {3, "YS03", 8, 2, cgtStore, 0, 5, 9}},
         {{"YS01", 7, 3, 24, {1, 2}}, {"YS03", 8, 6, 9, {3}}}},
        {"no-payables flag",
         {{1, "YS01", 7, 0, cgtOneOff, 3, 0, 20, 1}, {2, "YS02", 8, 0, cgtOneOff, 3, 0, 6}},
         {{"YS02", 8, 1, 6, {2}}}},
        {"no rows", {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows(c.rows);
        TQELCollection target;
        AddConfirmPayables(rows.ptrs, target);
        // A wrong count ends the test here, because the loop indexes c.docs with d.
        ASSERT_EQ(target.Count(), int(c.docs.size()));
        for (int d = 0; d < target.Count(); ++d) {
            auto& doc = static_cast<TK8CacheItem&>(*target.Items(d));
            const TDocExpect& e = c.docs[d];
            EXPECT_EQ(doc.FieldByColumnID(ysBillCode).AsString(), e.bill);
            EXPECT_EQ(doc.FieldByColumnID(ysGYS).AsInteger(), e.gys);
            EXPECT_EQ(doc.FieldByColumnID(ysGYSName).AsString(), "供应商" + std::to_string(e.gys));
            EXPECT_EQ(doc.FieldByColumnID(ysCGY).AsInteger(), 2);
            EXPECT_EQ(doc.FieldByColumnID(ysBillKind).AsInteger(), e.tag);
            EXPECT_DOUBLE_EQ(doc.FieldByColumnID(ysMoney).AsFloat(), e.money);
            ASSERT_EQ(doc.Count(), int(e.rows.size()));
            // A document carries the date of the first row of its run: 46001 for the run of rows 1
            // and 2.
            EXPECT_DOUBLE_EQ(doc.FieldByColumnID(ysDate).AsFloat(), 46000 + e.rows[0]);
            for (int l = 0; l < doc.Count(); ++l) {
                auto& line = static_cast<TK8CacheItem&>(*doc.Items(l));
                // The source row is found by id, as a line's position within its document differs
                // from its position in the input. Every id in a TDocExpect must therefore occur
                // among the rows of its case.
                const TRow& src = *std::find_if(c.rows.begin(), c.rows.end(),
                                                [&](const TRow& r) { return r.id == e.rows[l]; });
                EXPECT_EQ(line.FieldByColumnID(ysbSourceRow).AsInteger(), src.id);
                EXPECT_EQ(line.FieldByColumnID(ysbWP).AsInteger(), 100 + src.id);
                EXPECT_EQ(line.FieldByColumnID(ysbBillKind).AsInteger(), e.tag);
                EXPECT_DOUBLE_EQ(line.FieldByColumnID(ysbMoney).AsFloat(), src.money);
                EXPECT_DOUBLE_EQ(line.FieldByColumnID(ysbDate).AsFloat(), 46000 + src.id);
                // Store rows go to target kind 151 with department 0, the other types to 150 with
                // their own department. The cgtDirect row keeps both its department 3 and its
                // store 6.
                EXPECT_EQ(line.FieldByColumnID(ysbTargetKind).AsInteger(), src.type == cgtStore ? 151 : 150);
                EXPECT_EQ(line.FieldByColumnID(ysbDept).AsInteger(), src.type == cgtStore ? 0 : src.dept);
                EXPECT_EQ(line.FieldByColumnID(ysbStore).AsInteger(), src.store);
            }
        }
    }
}

}  // namespace test_CheckConfirm
