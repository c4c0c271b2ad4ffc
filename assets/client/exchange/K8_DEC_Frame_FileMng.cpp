/*
 * Runs a screen that lists the exchange folders in a tree and their files in a grid, and copies
 * files out, copies files in or deletes them. ReadDirs fills the file manager from the service
 * parameters and builds the tree; selecting a node then fills the grid through ShowNode and
 * ShowDir. Grid rows hold only text, so each action finds its file again through FileOfRow, by
 * folder path and file identifier. Tree nodes and current_ hold plain pointers into the file
 * manager, so they must be reset whenever its folders or files are replaced. The grid's last row
 * is kept blank, and FileRows leaves it and the header out.
 */
#include "K8_DEC_Frame_FileMng.h"

#include <filesystem>

#include <fmt/format.h>

#include "K8_DEC_Frame_ParameInfo.h"
#include "platform/core/errors.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/progress.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8Frame_DECFileMng);

namespace {

// Grid columns: 1 the check, 7 the file's identifier (hidden), 8 its folder.
enum : int { colFileCheck = 1, colFileName = 2, colFileID = 7, colFileDir = 8 };

struct TFileColumn {
    const char* Header;
    int Width;  // 0: the grid's
};
// Entry c - 1 describes grid column c, so the order must match the column constants and the cell
// numbers written in ShowDir.
constexpr TFileColumn kFileColumns[] = {
    {"选择", 0},     {"文件名", 150}, {"日期", 0},       {"文件状态", 0},    {"文件来源", 150},
    {"用户", 150},   {"文件Id", 0},   {"文件路径", 150}, {"文件大小(KB)", 0}, {"版本号", 0},
};

// A state outside the caption table, negative ones included, gives an empty text instead of
// reading past the array.
const char* FileStateCaption(int state) {
    return state >= 0 && state < int(std::size(platform::DECFileStateCaptions)) ? platform::DECFileStateCaptions[state]
                                                                                : "";
}

}  // namespace

TK8Frame_DECFileMng::TK8Frame_DECFileMng() {
    K8TV_Dirs.ReadOnly = true;
    K8TV_Dirs.OnChange = [this](platform::TTreeView&, platform::TTreeNode* node) { ShowNode(node); };
    K8GV_FileInfo.OnSelectCell = [this](platform::TK8GridView&, int col, int row, bool&) {
        // Row 0 is the header and the last row is the blank one; neither stands for a file, so
        // clicks there change nothing.
        if (row < 1 || row > FileRows()) return;
        if (col == colFileCheck)
            K8GV_FileInfo.SetCells(colFileCheck, row, K8GV_FileInfo.Cells(colFileCheck, row) == "1" ? "0" : "1");
        current_ = FileOfRow(row);
    };
    SelAllAction.OnExecute = [this](platform::TComponent&) { SetChecks(1); };
    UnSelAllAction.OnExecute = [this](platform::TComponent&) { SetChecks(0); };
    InvertAction.OnExecute = [this](platform::TComponent&) { SetChecks(-1); };
    RefreshAction.OnExecute = [this](platform::TComponent&) { ReadDirs(true); };
    ExportAction.OnExecute = [this](platform::TComponent&) { ExportFiles(); };
    ImportAction.OnExecute = [this](platform::TComponent&) { ImportFiles(); };
    DeleteAction.OnExecute = [this](platform::TComponent&) { DeleteFiles(); };
    CloseAction.OnExecute = [this](platform::TComponent&) {
        SetModalResult(platform::mrNo);
        CloseParentForm();
    };
}

void TK8Frame_DECFileMng::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("交换中心文件管理");
}

void TK8Frame_DECFileMng::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetupGrid();
    ReadDirs(false);
}

void TK8Frame_DECFileMng::SetupGrid() {
    auto& g = K8GV_FileInfo;
    // Column 0 plus the ten described columns; the two rows are the header and the blank row that
    // the first file will take.
    g.SetColCount(11);
    g.SetRowCount(2);
    for (int c = 1; c <= 10; ++c) {
        g.SetCells(c, 0, kFileColumns[c - 1].Header);
        if (kFileColumns[c - 1].Width) g.Columns(c).Width = kFileColumns[c - 1].Width;
    }
    // Hidden but still filled, because FileOfRow reads the identifier from this cell.
    g.Columns(colFileID).Visible = false;
}

// Rebuilds everything from the service parameters. The tree and current_ are emptied before the
// manager, so that neither keeps pointers to folders or files that Clear drops. The refresh flag
// only changes the progress texts.
void TK8Frame_DECFileMng::ReadDirs(bool refresh) {
    platform::K8Progress(refresh ? "开始刷新文件目录！" : "开始读取文件目录！", platform::ppaOpen);
    K8TV_Dirs.Clear();
    K8GV_FileInfo.SetRowCount(2);
    for (int c = 1; c <= 10; ++c) K8GV_FileInfo.SetCells(c, 1, "");
    current_ = nullptr;
    mng_.Clear();
    try {
        const assets_jobs::TK8DECParamServiceData params = ReadDECServiceParams();
        for (const std::string* folder : {&params.SendFolder, &params.TempFolder, &params.ReleaseFolder,
                                          &params.RecvFolder})
            mng_.AddDir(*folder);
    } catch (...) {
        // Close the progress display before passing the error on, or it would stay open; the tree
        // and grid are left empty.
        platform::K8Progress("", platform::ppaClose);
        throw;
    }
    auto& root = K8TV_Dirs.AddChild(nullptr, "全部文件");
    for (const auto& dir : mng_.Dirs()) K8TV_Dirs.AddChild(&root, dir->Caption(), dir.get());
    platform::K8Progress("文件目录读取完毕！", platform::ppaStep);
    platform::K8Progress(refresh ? "开始刷新文件！" : "开始读取文件，请稍候...！", platform::ppaStep);
    // The root carries no folder, so the change handler shows the files of all folders.
    K8TV_Dirs.SetSelected(&root);
    platform::K8Progress(refresh ? "读取文件完毕！" : "文件读取完毕！", platform::ppaClose);
}

// Null for no node and for the root. The stored type must be exactly TK8DECDir*, or the any_cast
// throws.
platform::TK8DECDir* TK8Frame_DECFileMng::DirOfNode(const platform::TTreeNode* node) const {
    if (!node || !node->Data.has_value()) return nullptr;
    return std::any_cast<platform::TK8DECDir*>(node->Data);
}

void TK8Frame_DECFileMng::ShowNode(platform::TTreeNode* node) {
    K8GV_FileInfo.SetRowCount(2);
    for (int c = 1; c <= 10; ++c) K8GV_FileInfo.SetCells(c, 1, "");
    if (!node) return;
    if (platform::TK8DECDir* dir = DirOfNode(node))
        ShowDir(*dir);
    else
        for (const auto& each : mng_.Dirs()) ShowDir(*each);
    // The current cell off the check column, so that a click on any check cell ticks it.
    K8GV_FileInfo.FocusCell(2, 1);
}

void TK8Frame_DECFileMng::ShowDir(const platform::TK8DECDir& dir) {
    auto& g = K8GV_FileInfo;
    for (const auto& file : dir.Files()) {
        file->Refresh();
        platform::K8Progress(fmt::format("正在填充文件【{}】！", file->FileName()), platform::ppaStep);
        // With no files yet RowCount is 2, so the first file goes to row 1; the count then becomes
        // 3, row 2 is the new blank row and FileRows gives 1. Calls for several folders therefore
        // append to one another.
        const int row = g.RowCount() - 1;  // the empty row takes the file
        g.SetCells(colFileCheck, row, "0");
        g.SetCells(colFileName, row, file->FileName());
        g.SetCells(3, row, platform::DateToStr(file->FileDate()));
        g.SetCells(4, row, FileStateCaption(file->State()));
        g.SetCells(5, row, file->Source());
        g.SetCells(6, row, file->User());
        g.SetCells(colFileID, row, file->FileID());
        g.SetCells(colFileDir, row, dir.Path());
        g.SetCells(9, row, std::to_string(file->SizeKB()));
        g.SetCells(10, row, file->Version());
        g.SetRowCount(row + 2);
        for (int c = 1; c <= 10; ++c) g.SetCells(c, row + 1, "");
    }
}

// Gives null when the folder or the file is no longer known. dirOut is set in either case, so it
// may hold a folder while the result is null.
platform::TK8DECFile* TK8Frame_DECFileMng::FileOfRow(int row, platform::TK8DECDir** dirOut) const {
    platform::TK8DECDir* dir = mng_.FindDir(K8GV_FileInfo.Cells(colFileDir, row));
    if (dirOut) *dirOut = dir;
    return dir ? dir->FindFile(K8GV_FileInfo.Cells(colFileID, row)) : nullptr;
}

void TK8Frame_DECFileMng::SetChecks(int how) {
    for (int row = 1; row <= FileRows(); ++row) {
        const bool checked = K8GV_FileInfo.Cells(colFileCheck, row) == "1";
        // A negative value flips each row's own check; otherwise 1 ticks and 0 clears.
        K8GV_FileInfo.SetCells(colFileCheck, row, (how < 0 ? !checked : how == 1) ? "1" : "0");
    }
}

void TK8Frame_DECFileMng::ExportFiles() {
    int copied = 0;
    for (int row = FileRows(); row >= 1; --row) {
        if (K8GV_FileInfo.Cells(colFileCheck, row) != "1") continue;
        platform::TSaveDialog dialog;
        dialog.DefaultExt = "*.xml";
        dialog.Filter = "XML文件 (*.xml)|*.xml";
        dialog.FileName = K8GV_FileInfo.Cells(colFileName, row);
        // Cancelling one save dialog ends the whole export; files already copied stay, and the
        // closing message still appears for them.
        if (!dialog.Execute()) break;
        if (platform::TK8DECFile* file = FileOfRow(row)) {
            file->CopyTo(dialog.FileName);
            ++copied;
        }
    }
    if (copied > 0) platform::K8MsgHint("成功导出文件！");
}

void TK8Frame_DECFileMng::ImportFiles() {
    platform::TTreeNode* node = K8TV_Dirs.Selected();
    platform::TK8DECDir* dir = DirOfNode(node);
    // The root stands for all folders, so it cannot be the target of an import.
    if (!dir) {
        platform::K8MsgWarnEx("请选择要导入文件所属于的文件夹！");
        return;
    }
    platform::TOpenDialog dialog;
    dialog.Options = platform::ofAllowMultiSelect | platform::ofFileMustExist;
    dialog.DefaultExt = "*.xml";
    dialog.Filter = "XML文件 (*.xml)|*.xml";
    if (!dialog.Execute()) return;
    for (const std::string& source : dialog.Files) {
        const std::string name = std::filesystem::path(source).filename().string();
        std::error_code ec;
        // An existing file of the same name is overwritten without asking. The name is appended
        // directly, so this relies on Path() ending with a separator.
        std::filesystem::copy_file(source, dir->Path() + name, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) platform::RaiseMsgToUI(fmt::format("导入文件【{}】时出错：{}", name, ec.message()));
    }
    const std::string path = dir->Path();
    platform::K8MsgHint(fmt::format("成功导入文件到文件夹【{}】！", path));
    platform::K8Progress(fmt::format("开始从文件夹【{}】读取文件", path), platform::ppaOpen);
    // Reading the folder again may replace its object and files, so current_ is dropped and the
    // node gets the new pointer before anything selects it; dir must not be used after this.
    platform::TK8DECDir& fresh = mng_.RenewDir(*dir);
    current_ = nullptr;
    node->Data = &fresh;
    platform::K8Progress("正在读取文件，请稍候...", platform::ppaStep);
    // The node is already selected, so the selection is cleared first to make selecting it again
    // count as a change and refill the grid.
    K8TV_Dirs.SetSelected(nullptr);
    K8TV_Dirs.SetSelected(node);
    platform::K8Progress("文件读取完毕！", platform::ppaClose);
}

void TK8Frame_DECFileMng::DeleteFiles() {
    bool asked = false;
    // Bottom up, because DeleteRows moves later rows up: with rows 2 and 4 ticked, removing 4
    // first leaves row 2 in place.
    for (int row = FileRows(); row >= 1; --row) {
        if (K8GV_FileInfo.Cells(colFileCheck, row) != "1") continue;
        // Asked once, at the first ticked row; with nothing ticked no question appears.
        if (!asked) {
            if (!platform::K8MsgAsk("确定是否删除文件？")) return;
            asked = true;
        }
        platform::TK8DECDir* dir = nullptr;
        platform::TK8DECFile* file = FileOfRow(row, &dir);
        if (!file) continue;
        file->DeleteFile();
        // Compared and cleared while the file object still exists, since RemoveFile takes it out
        // of its folder.
        if (current_ == file) current_ = nullptr;
        dir->RemoveFile(file);
        K8GV_FileInfo.DeleteRows(row);
    }
}

}  // namespace assets_client
