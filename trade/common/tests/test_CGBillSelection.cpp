// The bill selection dialog against a scripted opener: no opener, no rows,
// single and multiple choice, amount cells, a refused choice, the filter
// and the print of the list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "K8JXC_Frame_CGBillSelection.h"
#include "platform/analysis/printscheme.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_CGBillSelection {

using namespace platform;
using namespace tradetest;
using trade_common_client::IBillSelection;
using trade_common_client::TBillSelectionGridHeadArr;
using trade_common_client::TFrmGLBillSelection;
using trade_common_client::TQELList;

// The tests run the selection dialog as a modal frame. TOpener plays the screen that offers the
// rows, OnDialog registers a script, and Open shows the dialog and lets the script act on it. Rows
// go from Offer through FetchDataCollection into the grid, and the ticked ones come back through
// FeedBackSelectedList into Chosen. A script has to be registered before Open, because Open
// returns only after the dialog has closed. For the same reason each script ends with an action
// that closes the dialog, and the checks on the result stand after Open.
constexpr uint32_t tblSel = 0x7E702;
inline constexpr TQELTableLabelData kSel = {"TJ_Sel", "订单明细", tblSel, 0, 0, 0x7E710105, 0, tkOther, 4, 0};
inline constexpr TQELColumnLabelData kSelColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"DDCode", "订单号", "''", "", 0, 0, 0, 0x21, 30, 0, 0, dtString, 0x10, {}},
    {"GysDM", "供应商", "''", "", 0, 0, 0, 0x22, 30, 0, 0, dtString, 0x10, {}},
    {"Money", "金额", "0", "", 0, 0, 0, 0x23, 0, 2, 0, dtCurrency, 0x10, {}},
};
inline constexpr TQELTableDef kSelTables[] = {{&kSel, kSelColumns}};

// The two pointers own nothing; the tests fill them from string literals, which outlive the
// dialog.
struct Row {
    const char* code;
    const char* supplier;
    double money;
};

// A screen offering rows: codes translated by GetFormatedString, the chosen
// rows' codes kept, a refusal when asked.
class TOpener : public TQELFilterParticipant, public IBillSelection {
public:
    // Paired with the destructor, so that the registration made here does not outlive the opener.
    TOpener() { RegisterObjFilter(); }
    ~TOpener() override { UnregisterObjFilter(); }
    bool Multi = true;
    std::vector<Row> Offer;
    std::string Refusal;
    std::vector<std::string> Chosen;
    int FeedBacks = 0;

    bool GetCanMutilSelect() override { return Multi; }
    // The IDs must be those of kSelColumns, since the cells are read by them. RwID is not offered,
    // so the grid has these three columns after its number and tick columns.
    TBillSelectionGridHeadArr GetGridHeadArr() override {
        return {{"订单号", 0x21}, {"供应商", 0x22}, {"金额", 0x23}};
    }
    uint32_t GetDataTableID() override { return tblSel; }
    // The suffix on 0x22 proves that a cell went through the opener. The text for 0x23 is a
    // tripwire: if the dialog sent amounts here as well, it would show up in the grid in place of
    // the money text.
    std::string GetFormatedString(const std::string& text, int32_t columnID) override {
        return columnID == 0x22 ? text + " 供应商" : columnID == 0x23 ? "不应出现" : text;
    }
    // The call is counted before the refusal is raised, so a refused choice still shows as one
    // call. Raising leaves the method at once, and Chosen stays empty.
    void FeedBackSelectedList(TQELList& list) override {
        ++FeedBacks;
        if (!Refusal.empty()) RaiseMsgToUI(Refusal);
        for (auto* item : list) Chosen.push_back(dynamic_cast<TK8CacheItem&>(*item).FieldByColumnID(0x21).AsString());
    }
    // Builds one cache item per offered row, with row IDs counting from 1 in the order of Offer.
    // Ownership moves to the collection: release() gives up the pointer and the new unique_ptr
    // takes it over as the base type.
    void FetchDataCollection(TQELCollection& rows) override {
        int id = 0;
        for (const Row& r : Offer) {
            auto row = TableLabelOfID(tblSel)->CreateEmptyCacheItem();
            row->FieldByColumnID(1).SetAsInteger(++id);
            row->FieldByColumnID(0x21).SetAsString(r.code);
            row->FieldByColumnID(0x22).SetAsString(r.supplier);
            row->FieldByColumnID(0x23).SetAsCurrency(Currency::FromDouble(r.money));
            rows.Add(std::unique_ptr<TQELBase>(row.release()));
        }
    }
    int Open() { return GetFrameMgr().ShowModalFrame(this, TFrmGLBillSelection::K8ClassID); }
};

class BillSelectionTest : public ::testing::Test, public TradeFixture {
protected:
    BillSelectionTest() : sel_(kSelTables, 1) {}
    // Runs act on the dialog when it shows.
    void OnDialog(std::function<void(TFrmGLBillSelection&)> act) {
        user.ExpectModalFrame(TFrmGLBillSelection::K8ClassID,
                              [act](TQELClientBaseFrame& f) { act(dynamic_cast<TFrmGLBillSelection&>(f)); });
    }
    // Declared before opener, so the registrar is built first and destroyed last;
    // FetchDataCollection looks up tblSel in the catalogue.
    TTableCatalogueRegistrar sel_;
    TOpener opener;
};

// A plain participant lacks the IBillSelection interface. The result is 0, which differs from
// mrCancel, and no script is registered because no dialog may appear.
TEST_F(BillSelectionTest, WithoutOpenerTheDialogDoesNotOpen) {
    TQELFilterParticipant plain;
    plain.RegisterObjFilter();
    user.ExpectError("IBillSelection not implenmented");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(&plain, TFrmGLBillSelection::K8ClassID), 0);
    user.Verify();
}

TEST_F(BillSelectionTest, NoRowsGiveOneEmptyRowNoTickAndNoOK) {
    OnDialog([](TFrmGLBillSelection& d) {
        // Row 0 holds the captions and row 1 is the blank row, which gives 2. The 5 columns are
        // number, tick and the three heads of the opener. Cells takes the column first, then the
        // row.
        EXPECT_EQ(d.GvDetail.RowCount(), 2);
        EXPECT_EQ(d.GvDetail.ColCount(), 5);
        EXPECT_EQ(d.GvDetail.Cells(0, 0), "序号");
        EXPECT_EQ(d.GvDetail.Cells(1, 0), "选择");
        EXPECT_EQ(d.GvDetail.Cells(4, 0), "金额");
        // "1,1" is the tick column of the blank row. The click must leave it unticked, otherwise
        // OK would be enabled with nothing to hand back.
        d.Select("GvDetail", "1,1");
        EXPECT_FALSE(d.Selector().IsSelected(1));
        EXPECT_FALSE(d.ActOK.Enabled());
        EXPECT_EQ(d.GroupBox1.Caption(), "订单明细");
        EXPECT_EQ(d.Caption(), "请选择您所需要的单据");
        EXPECT_FALSE(d.FilterPanel.Visible());
        d.Execute("ActCancel");
    });
    EXPECT_EQ(opener.Open(), mrCancel);
    EXPECT_EQ(opener.FeedBacks, 0);
    user.Verify();
}

TEST_F(BillSelectionTest, SingleChoiceTicksOneRowAndHidesTheBulkButtons) {
    opener.Multi = false;
    opener.Offer = {{"D1", "01", 1234.5}, {"D2", "02", 10}, {"D3", "03", 0}};
    OnDialog([](TFrmGLBillSelection& d) {
        EXPECT_FALSE(d.BtnSelAll.Visible());
        EXPECT_FALSE(d.BtnClear.Visible());
        EXPECT_FALSE(d.ActOK.Enabled());  // nothing ticked yet
        d.Select("GvDetail", "1,1");
        // In single choice the second tick replaces the first: after rows 1 and 3 only 3 remains,
        // so the opener receives D3 alone.
        d.Select("GvDetail", "1,3");
        EXPECT_EQ(d.Selector().GetSelectedRows(), (std::vector<int>{3}));
        EXPECT_TRUE(d.ActOK.Enabled());
        d.Execute("ActOK");
    });
    EXPECT_EQ(opener.Open(), mrOk);
    EXPECT_EQ(opener.Chosen, (std::vector<std::string>{"D3"}));
    user.Verify();
}

TEST_F(BillSelectionTest, CellsAmountsAsMoneyOthersThroughTheOpener) {
    opener.Offer = {{"D1", "01", 1234567.5}, {"D2", "02", -3}};
    OnDialog([](TFrmGLBillSelection& d) {
        // Multi is true by default in TOpener, so the bulk buttons that single choice hides are
        // shown here.
        EXPECT_TRUE(d.BtnSelAll.Visible());
        EXPECT_EQ(d.GvDetail.Cells(0, 2), "2");
        EXPECT_EQ(d.GvDetail.Cells(2, 1), "D1");
        EXPECT_EQ(d.GvDetail.Cells(3, 1), "01 供应商");
        EXPECT_EQ(d.GvDetail.Cells(4, 1), "1,234,567.50");
        EXPECT_EQ(d.GvDetail.Cells(4, 2), "-3.00");
        d.Execute("BtnSelAll");
        d.PressKey("GvDetail", 13);  // Enter chooses as OK
    });
    EXPECT_EQ(opener.Open(), mrOk);
    EXPECT_EQ(opener.Chosen, (std::vector<std::string>{"D1", "D2"}));
    user.Verify();
}

// A refusal does not keep the dialog open for another try: the script runs ActOK only once, and
// Open still returns, with mrCancel instead of mrOk.
TEST_F(BillSelectionTest, RefusedChoiceClosesWithCancelAndShowsTheOpenersMessage) {
    opener.Offer = {{"D1", "01", 1}};
    opener.Refusal = "所选订单已经验收，不能再选。";
    OnDialog([](TFrmGLBillSelection& d) {
        d.Select("GvDetail", "1,1");
        d.Execute("ActOK");
    });
    user.ExpectError("所选订单已经验收，不能再选。");
    EXPECT_EQ(opener.Open(), mrCancel);
    EXPECT_EQ(opener.FeedBacks, 1);
    EXPECT_TRUE(opener.Chosen.empty());
    user.Verify();
}

TEST_F(BillSelectionTest, FilterModesShowTheMatchingRows) {
    opener.Offer = {{"D1", "01", 1}, {"D12", "02", 1}, {"E1", "03", 1}};
    struct Case {
        const char* mode;
        const char* key;
        std::vector<bool> shown;
    };
    // With the key D1 the exact mode keeps only D1. The fuzzy mode also keeps D12, which contains
    // the key, but not E1. The last mode shows all three although a key is still set.
    const std::vector<Case> cases = {
        {"完全匹配", "D1", {true, false, false}},
        {"模糊匹配", "D1", {true, true, false}},
        {"所有记录", "D1", {true, true, true}},
    };
    OnDialog([&cases](TFrmGLBillSelection& d) {
        d.CbbFilterCols.SetItemIndex(0);
        for (const Case& c : cases) {
            d.CbbFilterType.SetText(c.mode);
            d.EdtFilterKey.SetText(c.key);
            d.ApplyFilter();
            // Grid row 0 holds the captions, so offered row r is grid row r + 1.
            for (int r = 0; r < 3; ++r) EXPECT_EQ(d.GvDetail.RowVisible(r + 1), c.shown[size_t(r)]) << c.mode << r;
        }
        d.CbbFilterCols.Clear();
        // 0x99 is not a column of kSelColumns. The exception is caught inside the script, so the
        // dialog is still open afterwards and has to be cancelled.
        d.CbbFilterCols.AddItem("无", int32_t(0x99));
        d.CbbFilterCols.SetItemIndex(0);
        EXPECT_THROW(d.ApplyFilter(), EQELException);  // a column the table does not have
        d.Execute("ActCancel");
    });
    opener.Open();
    user.Verify();
}

TEST_F(BillSelectionTest, PrintTakesEveryRowUnderTheCaptionsAndKeepsTheGrid) {
    // Has to exist before Open, because the print inside the dialog stores its scheme.
    TPrintInfoService printInfo;
    opener.Offer = {{"D1", "01", 1}, {"D2", "02", 2}};
    OnDialog([](TFrmGLBillSelection& d) {
        d.Execute("K8ButtonPrn");
        EXPECT_EQ(d.GvDetail.RowCount(), 3);  // the row added for the print is gone
        d.Execute("ActCancel");
    });
    opener.Open();
    user.Verify();
    // ASSERT rather than EXPECT, since the lines below index into the list and must not run when
    // it is empty.
    ASSERT_EQ(session.Printed().Jobs().size(), 1u);
    const TPrintJob& job = session.Printed().Jobs()[0];
    ASSERT_EQ(job.Lines.size(), 2u);
    EXPECT_EQ(job.Lines[0].Text, "订单明细");
    EXPECT_EQ(job.Lines[0].Placement, 1);
    EXPECT_EQ(job.Lines[1].Text, "{#页码:第n页/共m页}");
    // The captions stand in row 1 of the printed cells and the body starts in row 2, so the second
    // offered row, D2, is found in row 3.
    EXPECT_EQ(job.Cells.CellText(2, 1), "订单号");
    EXPECT_EQ(job.Cells.CellText(2, 3), "D2");
    // Freeing the printer stored the dialog's scheme.
    EXPECT_EQ(db->QueryValue("select count(*) from Sys_PrintInfo where KeyID = ?",
                             {Variant(int32_t(TFrmGLBillSelection::K8ClassID))})
                  .AsInt64(),
              1);
}

}  // namespace test_CGBillSelection
