// The exchange file manager (交换中心文件管理): the envelope files in the
// exchange service's send, temporary, release and receive folders, by
// folder; files ticked and copied out, copied into a folder, deleted.
#pragma once

#include "platform/datapack/decfiles.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace assets_client {

class TK8Frame_DECFileMng : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8Frame_DECFileMng, 0x12630066);
    TK8Frame_DECFileMng();

    void InitFrame() override;
    void CustomizeFrame() override;

    platform::TActionList Actions{this, "K8ActionList"};
    platform::TAction DeleteAction{&Actions, "actDelete", "删除"};
    platform::TAction SelAllAction{&Actions, "actSelAll", "全选"};
    platform::TAction UnSelAllAction{&Actions, "actUnSelAll", "全清"};
    platform::TAction InvertAction{&Actions, "actInvert", "反选"};
    platform::TAction RefreshAction{&Actions, "actRefresh", "刷新"};
    platform::TAction ImportAction{&Actions, "actImport", "导入"};
    platform::TAction ExportAction{&Actions, "actExport", "导出"};
    platform::TAction CloseAction{&Actions, "actClose", "退出"};

    platform::TLabel DirsLabel{this, "K8Label_Dirs", "文件夹列表"};
    platform::TTreeView K8TV_Dirs{this, "K8TV_Dirs"};
    platform::TK8GridView K8GV_FileInfo{this, "K8GV_FileInfo"};

    const platform::TK8DECFileMng& FileMng() const { return mng_; }
    platform::TK8DECFile* CurrentFile() const { return current_; }
    // Reads the folders of the exchange-service parameters and shows every file.
    void ReadDirs(bool refresh);
    void ExportFiles();
    void ImportFiles();
    void DeleteFiles();

private:
    void SetupGrid();
    void ShowNode(platform::TTreeNode* node);
    void ShowDir(const platform::TK8DECDir& dir);
    void SetChecks(int how);  // 1 check, 0 uncheck, -1 invert
    platform::TK8DECDir* DirOfNode(const platform::TTreeNode* node) const;
    platform::TK8DECFile* FileOfRow(int row, platform::TK8DECDir** dir = nullptr) const;
    int FileRows() const { return K8GV_FileInfo.RowCount() - 2; }

    platform::TK8DECFileMng mng_;
    platform::TK8DECFile* current_ = nullptr;
};

}  // namespace assets_client
