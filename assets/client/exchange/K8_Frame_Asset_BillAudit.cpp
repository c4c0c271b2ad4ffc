/*
 * Shows how far one bill has come in its approval. The bill's GUID arrives through the object
 * filter, and CustomizeFrame then sets up the headings and loads the data in that order. Loading
 * goes from the approval head, found by the GUID, to the steps, found by the head's Ident. One
 * column table supplies both the query's aliases and the starting headings, so the loaded grid can
 * recognise its fields by caption.
 */
#include "K8_Frame_Asset_BillAudit.h"

#include <utility>

#include "K8_Util_ASSERTModel.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/datapack/bizcaptions.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8_Frame_AssetBillAudit);

namespace {

// The grid's columns: the step field and its caption (the field's alias).
constexpr std::pair<const char*, const char*> kBillAuditStepColumns[] = {
    {"AuditOrgName", "审批单位名"}, {"AuditUserName", "审批用户名"}, {"AuditType", "审批状态"},
    {"Remark", "审批意见"},         {"AuditCode", "审批文号"},       {"AuditDate", "审批日期"},
};

// The caption of an approval state 0 to 4; nothing for another value.
const char* BillAuditStateCaption(const std::string& text) {
    // The text must be one digit after trimming: " 3 " gives entry 3 of the state captions, while
    // "", "10" and "-1" give nothing. This check keeps the index inside the table.
    const std::string t = platform::Trim(text);
    if (t.size() != 1 || t[0] < '0' || t[0] > '4') return nullptr;
    return platform::K8AuditStateDes[size_t(t[0] - '0')];
}

}  // namespace

TK8_Frame_AssetBillAudit::TK8_Frame_AssetBillAudit() {
    SureK8Button.ModalResult = 1;
    OkK8Button.OnClick = [this](platform::TComponent&) { CloseParentForm(); };
    // Whole rows are selected and cell editing is switched off, since the grid only displays
    // recorded steps.
    AuditResultK8GridView.Options = (AuditResultK8GridView.Options | platform::goRowSelect) & ~platform::goEditing;
}

void TK8_Frame_AssetBillAudit::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8_Frame_AssetBillAudit::FilterAuditResult);
}

void TK8_Frame_AssetBillAudit::FilterAuditResult(platform::TQELFilterEvent& e,
                                                 assets_models::TK8AuditResultFilter& msg) {
    // Only mode 6 carries the GUID in. It has to arrive before CustomizeFrame, because LoadAudit
    // reads it once and nothing reloads later.
    if (e.Mode == 6) billGUID_ = msg.BillGUID;
}

void TK8_Frame_AssetBillAudit::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("单据审批信息");
}

void TK8_Frame_AssetBillAudit::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // Headings come first, so they still show when LoadAudit returns early for a bill without a
    // head or steps.
    SetupColumns();
    LoadAudit();
}

void TK8_Frame_AssetBillAudit::SetupColumns() {
    // Seven columns are the six step fields plus column 0, which stays free; the two rows are the
    // headings and one blank line.
    AuditResultK8GridView.SetColCount(7);
    AuditResultK8GridView.SetRowCount(2);
    int col = 1;
    for (const auto& [field, caption] : kBillAuditStepColumns) AuditResultK8GridView.SetCells(col++, 0, caption);
}

std::string TK8_Frame_AssetBillAudit::StepSql(const std::string& ident) {
    std::string columns;
    for (const auto& [field, caption] : kBillAuditStepColumns) {
        if (platform::Trim(field).empty()) continue;
        // The Chinese caption becomes the field's alias, and LoadAudit later compares against
        // these aliases.
        columns += (columns.empty() ? "" : ", ") + std::string(field) + " as " + caption;
    }
    return "select " + columns + " from GD_BillAudit_I where MstrIdent = " + platform::QuotedStr(ident) +
           " order by AuditDate, AuditOrgCode";
}

void TK8_Frame_AssetBillAudit::LoadAudit() {
    platform::TK8UIContext& ctx = GetK8Context();
    auto head = ctx.OpenRecordSet(" select Ident, AuditState from GD_BillAudit_H where BillGUID = " +
                                  ctx.GUIDToSqlStr(billGUID_));
    if (head->Eof()) {
        StateCaptionLabel.SetCaption("此单据没有进行审批流程操作！");
        return;
    }
    // A state outside 0 to 4 leaves both labels as they were.
    if (const char* state = BillAuditStateCaption(head->Fields(1).AsString())) {
        StateCaptionLabel.SetCaption("单据现在的状态是：");
        StateValueLabel.SetCaption(state);
    }
    auto steps = ctx.OpenRecordSet(StepSql(head->Fields(0).AsString()));
    if (steps->Eof()) return;
    const int fields = steps->FieldCount();
    int records = 0;
    // The grid needs its row count before it is filled, so the records are walked once to count
    // them and again to copy them.
    for (steps->First(); !steps->Eof(); steps->Next()) ++records;
    AuditResultK8GridView.BeginUpdate();
    AuditResultK8GridView.SetColCount(fields + 1);
    AuditResultK8GridView.SetRowCount(records + 1);
    for (int c = 0; c < fields; ++c) {
        const std::string name = steps->Fields(c).FieldName();
        AuditResultK8GridView.SetCells(c + 1, 0, name);
        if (name == "审批意见") AuditResultK8GridView.Columns(c + 1).Width = 120;
    }
    int row = 1;
    for (steps->First(); !steps->Eof(); steps->Next(), ++row)
        for (int c = 0; c < fields; ++c) {
            std::string text = steps->Fields(c).IsNull() ? std::string() : steps->Fields(c).AsString();
            // This text must equal the alias in kBillAuditStepColumns; if the two differ, the raw
            // state number is shown. A null or unknown state leaves the cell blank.
            if (steps->Fields(c).FieldName() == "审批状态") {
                const char* state = BillAuditStateCaption(text);
                text = state ? state : "";
            }
            AuditResultK8GridView.SetCells(c + 1, row, text);
            AuditResultK8GridView.Cell(c + 1, row).ReadOnly = true;
        }
    AuditResultK8GridView.EndUpdate();
}

}  // namespace assets_client
