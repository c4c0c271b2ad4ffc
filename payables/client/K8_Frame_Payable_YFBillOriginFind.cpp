/*
 * Asks the payables service for the source bills of one payables bill and lists them in a
 * read-only grid. CreateNotify sends the ID it receives as code and hands the first record set of
 * the answer to FillGrid, which checks the answer before it touches the grid. OK closes the screen
 * with modal result 1.
 */
#include "K8_Frame_Payable_YFBillOriginFind.h"

#include <algorithm>

#include "K8_Job_PayableBill.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/jobs/payables_tables.h"
#include "platform/remote/request.h"

namespace payables_client {

K8_REGISTER_FRAMES(TYFBillOriginFrame);

namespace {

// Numbering starts at 1 because column 0 carries no data, hence the five columns set in InitFrame.
enum TOriginColumn { ocType = 1, ocCode, ocDate, ocAmount };

const char* OriginTypeName(int64_t type) {
    // A type not listed here, 2 for example, shows as an empty cell and does not stop the fill.
    switch (type) {
    case 1: return "验收单";
    case 3: return "紧急验收单";
    case 4: return "退货单";
    default: return "";
    }
}

// The field of the record set, or a clear error naming it.
platform::TQELRecordSetField FieldOf(const platform::IQELRecordSet& rs, const char* name) {
    const int index = rs->FindField(name);
    if (index < 0) throw platform::EQELException(std::string("应付单据来源查询的结果缺少字段“") + name + "”。");
    return rs->Fields(index);
}

}  // namespace

TYFBillOriginFrame::TYFBillOriginFrame() {
    OkK8Button.Default = true;
    OkK8Button.OnClick = [this](platform::TComponent&) { SetModalResult(1); };
    DataGridView.ReadOnly = true;
}

void TYFBillOriginFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("应付单据来源查询");
    DataGridView.SetColCount(5);
    DataGridView.SetRowCount(2);
    DataGridView.SetFixedRows(1);
    DataGridView.SetCells(ocType, 0, "单据类型");
    DataGridView.SetCells(ocCode, 0, "单据编号");
    DataGridView.SetCells(ocDate, 0, "单据日期");
    DataGridView.SetCells(ocAmount, 0, "金额");
    DataGridView.Columns(ocCode).Width = 120;
    DataGridView.Columns(ocAmount).Width = 100;
    DataGridView.Columns(ocAmount).Alignment = platform::taRightJustify;
}

void TYFBillOriginFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    payables_jobs::TYFBillOriginFindInfo info;
    info.BillRwID = code;
    auto sets = platform::SimpleCall(info, 0, platform::payables_tables::PayablesServiceID, {}, {0, 1, 3});
    // An answer without sets becomes a null record set, which FillGrid rejects with its own
    // message.
    FillGrid(sets.empty() ? platform::IQELRecordSet() : sets[0]);
}

void TYFBillOriginFrame::FillGrid(const platform::IQELRecordSet& rs) {
    if (!rs) throw platform::EQELException("应付单据来源查询没有返回结果。");
    // Every column is looked up before the grid changes: a wrong answer leaves it as it was.
    const platform::TQELRecordSetField type = FieldOf(rs, "BillType");
    const platform::TQELRecordSetField code = FieldOf(rs, "RefCode");
    const platform::TQELRecordSetField date = FieldOf(rs, "BillDate");
    const platform::TQELRecordSetField price = FieldOf(rs, "Price");
    // The header plus one row per bill, and at least two rows: no bills give 2 rows, three bills
    // give 4.
    DataGridView.SetRowCount(std::max(2, rs->RecordCount() + 1));
    // Old texts are blanked first, so the spare row of an empty answer cannot keep a bill shown
    // before.
    for (int row = 1; row < DataGridView.RowCount(); ++row)
        for (int col = ocType; col <= ocAmount; ++col) DataGridView.SetCells(col, row, "");
    int row = 1;
    // The field objects fetched above read the current record, so they serve for every row of the
    // loop.
    for (rs->First(); !rs->Eof(); rs->Next(), ++row) {
        DataGridView.SetCells(ocType, row, OriginTypeName(type.AsInt64()));
        DataGridView.SetCells(ocCode, row, code.AsString());
        DataGridView.SetCells(ocDate, row, platform::DateToStr(date.AsDateTime()));
        DataGridView.SetCells(ocAmount, row, platform::FormatFloat("0.00", price.AsFloat()));
    }
}

}  // namespace payables_client
