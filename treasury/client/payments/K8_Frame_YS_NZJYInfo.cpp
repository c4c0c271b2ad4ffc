/*
 * Previews a balance file in a grid and imports it on request. LoadDataToUI writes the readable
 * text into a private work folder, parses it and fills the grid; NZJYImport parses that stored
 * text again instead of reading the grid. Ownership of work_ marks whether there is still
 * something to import, so cancelling, importing and closing the screen each release it.
 */
#include "K8_Frame_YS_NZJYInfo.h"

#include <filesystem>

#include "K8_Util_SynchronousData.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

namespace fs = std::filesystem;
using namespace platform;

namespace {

constexpr int kHeadRows = 3;  // the hidden row 0 and the two header rows

}  // namespace

TFrm_YS_NZJYInfo::TFrm_YS_NZJYInfo() {
    SetCaption("财政结余数据");
    plBottom.SetAlign(alBottom);
    K8StringGrid1.SetAlign(alClient);
    K8StringGrid1.ReadOnly = true;
    K8Button1.OnClick = [this](TComponent&) { K8Button1Click(); };
    K8Button2.OnClick = [this](TComponent&) { K8Button2Click(); };
}

TFrm_YS_NZJYInfo::~TFrm_YS_NZJYInfo() = default;

void TFrm_YS_NZJYInfo::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetGridProp();
    LoadDataToUI();
    SetCaption("财政结余数据");
}

void TFrm_YS_NZJYInfo::FinalFrame() {
    work_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

// The error_code overload reports a failed file check as false instead of throwing.
bool TFrm_YS_NZJYInfo::HasTempText() const {
    std::error_code ec;
    return work_ && fs::exists(work_->Path() / "Temp.txt", ec);
}

void TFrm_YS_NZJYInfo::SetGridProp() {
    TK8GridView& g = K8StringGrid1;
    // One column more than the file has fields, because the fixed column 0 holds no file data.
    g.SetColCount(NZJYFileFieldCount + 1);
    g.SetRowCount(kHeadRows);
    g.SetFixedCols(1);
    g.SetFixedRows(kHeadRows);
    g.SetRowVisible(0, false);
    const char* single[] = {"预算年度", "单位", "单位名称", "科目编码", "科目名称", "项目编码", "项目名称"};
    // These columns have no sub-headings, so each title is merged across header rows 1 and 2.
    for (int c = 1; c <= 7; ++c) {
        g.SetCells(c, 1, single[c - 1]);
        g.MergeCells({c, 1, c, 2});
    }
    g.SetCells(8, 1, "全年预算数");
    g.MergeCells({8, 1, 10, 1});
    const char* budget[] = {"合计", "试点前", "试点后"};
    for (int i = 0; i < 3; ++i) g.SetCells(8 + i, 2, budget[i]);
    const char* groups[] = {"用款计划数", "实际支出数", "指标结余数", "申请结转下年数"};
    const char* parts[] = {"合计", "基本直接", "基本授权", "项目直接", "项目授权"};
    for (int gi = 0; gi < 4; ++gi) {
        // The groups start at columns 11, 16, 21 and 26 and the last ends at 30, so the grid needs
        // at least 31 columns. A change to the field count must keep these positions in step.
        const int first = 11 + gi * 5;
        g.SetCells(first, 1, groups[gi]);
        g.MergeCells({first, 1, first + 4, 1});
        for (int i = 0; i < 5; ++i) g.SetCells(first + i, 2, parts[i]);
    }
}

void TFrm_YS_NZJYInfo::Release() {
    work_.reset();
    CloseParentForm(true);
}

void TFrm_YS_NZJYInfo::LoadDataToUI() {
    TOpenDialog dialog;
    dialog.Filter = "da_文件|*.da_";
    dialog.DefaultExt = "da_";
    if (!dialog.Execute()) {
        Release();
        return;
    }
    fileName_ = dialog.FileName;
    work_ = std::make_unique<TPrivateWorkFolder>();
    TNZJYImportRoutine routine(GetK8Context());
    std::vector<std::string> lines;
    bool read = false;
    try {
        read = routine.decryptToTemp(fileName_, work_->Path().string());
    } catch (const EAbort&) {
        // An abort is handled like an unsuccessful read: the screen closes without a further
        // message from here.
        read = false;
    }
    if (!read) {
        Release();
        return;
    }
    // A file that yields no lines is refused with the same message as one that cannot be read.
    if (!TNZJYImportRoutine::LoadLines((work_->Path() / "Temp.txt").string(), lines) || lines.empty()) {
        K8MsgHint("文件格式不正确！");
        Release();
        return;
    }
    if (!routine.ParseLines(lines)) return;  // the rows are dropped; the header stays
    TK8GridView& g = K8StringGrid1;
    // The header rows are part of the count: ten data rows make 13 grid rows, and row 0 of the
    // file lands in grid row 3.
    g.SetRowCount(int(routine.Rows.size()) + kHeadRows);
    for (size_t i = 0; i < routine.Rows.size(); ++i)
        for (int j = 0; j < NZJYFileFieldCount; ++j) g.SetCells(j + 1, int(i) + kHeadRows, routine.Rows[i][size_t(j)]);
}

void TFrm_YS_NZJYInfo::K8Button1Click() { NZJYImport(); }

bool TFrm_YS_NZJYInfo::NZJYImport() {
    if (!HasTempText()) {
        K8MsgHint("请选择一个要导入的文件！");
        CloseParentForm(true);
        return false;
    }
    std::vector<std::string> lines;
    const bool read = TNZJYImportRoutine::LoadLines((work_->Path() / "Temp.txt").string(), lines);
    // Released before parsing and importing, so the kept text serves a single attempt. If the
    // screen stays open after a refusal, the next click finds no text, asks for a file and closes.
    work_.reset();
    TNZJYImportRoutine routine(GetK8Context());
    // A failed read goes on as an empty list, leaving the refusal to ParseLines.
    if (!read) lines.clear();
    if (!routine.ParseLines(lines)) return false;
    const bool imported = routine.Import();
    // Closed after the final call, whatever it answered; open after a refusal.
    if (imported || routine.FinalCallMade) CloseParentForm(true);
    return imported;
}

void TFrm_YS_NZJYInfo::K8Button2Click() {
    work_.reset();
    CloseParentForm(true);
}

K8_REGISTER_FRAMES(TFrm_YS_NZJYInfo);

}  // namespace treasury_client
