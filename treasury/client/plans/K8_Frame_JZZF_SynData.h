// The data-synchronisation screen: checks or imports a scrambled data file
// of another system into the treasury tables through the module service
// (the importer TSynchronousData), or uploads the reported summary plans
// through the data-export job and, when the server cannot be reached, saves
// the upload text as ".xml" or scrambled ".cps".
//
// The column lists of the plan upload are shared with the approval
// reporting: the 29 plan-header columns and the 22 plan-line columns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Util_SynchronousData.h"
#include "platform/screens/frames.h"

namespace treasury_client {

extern const char* const ZYColArry[29];
extern const char* const SZColArry[22];
// The two column lists as texts (header columns, line columns).
void SetArryString(std::vector<std::string>& head, std::vector<std::string>& lines);

class TFrm_JZZF_SynData : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrm_JZZF_SynData, 0x13220001);

    TFrm_JZZF_SynData();
    void CustomizeFrame() override;
    void FinalFrame() override;

    void K8btnImportClick();
    void K8btnCancelClick();
    void ImportData();
    void ExportData();
    void act_DebugExecute();
    // Unscrambles a file the user picks into the same name with the
    // extension; answers the file shown ("" when none).
    std::string FileDecrypt(const std::string& extension);
    void LoadFile(const std::string& fileName);
    bool DebugOpen() const { return gbFile.Height() > 0; }

private:
    platform::TGroupBox gbKind{this, "gbKind", "数据同步操作类型"};
    platform::TRadioButton rdb_Check{&gbKind, "rdb_Check", "数据检查"};
    platform::TRadioButton rdb_Import{&gbKind, "rdb_Import", "数据导入"};
    platform::TRadioButton rdb_Export{&gbKind, "rdb_Export", "数据导出"};
    platform::TProgressBar pbImport{this, "pbImport"};
    platform::TK8Button K8btnImport{this, "K8btnImport", "执行"};
    platform::TK8Button K8btnCancel{this, "K8btnCancel", "取消"};
    platform::TGroupBox gbFile{this, "gbFile", "文件"};
    platform::TMemo mmFile{&gbFile, "mmFile"};
    platform::TActionList alDebug{this, "alDebug"};
    platform::TAction act_Debug{&alDebug, "act_Debug", "调试"};
    std::unique_ptr<TFileEncrypt> encrypt_;
    bool imported_ = false;
    std::vector<std::string> shownFiles_;
};

}  // namespace treasury_client
