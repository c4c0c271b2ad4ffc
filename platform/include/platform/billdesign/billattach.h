// Attachments of a bill: files kept with a row (table ID and row ID) in the
// table bill_acsris of the embedded database, and the attachments dialog
// the designer's action 附件 (1050) opens.
//
//     platform::TBillAttachments files(tableID, rowID);
//     files.Add("/data/合同.pdf");                 // the caption: the file name without extension
//     files.SaveAs(files.List().front().ID, "/home/u/合同.pdf");
//     files.Count();
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/record.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {

struct TBillAcsrisInfo {
    int32_t ID = 0;
    std::string Caption;
    std::string FileName;  // without folder
    int64_t Size = 0;      // bytes
};

class TBillAttachments {
public:
    TBillAttachments(uint32_t tableID, int32_t rowID);
    std::vector<TBillAcsrisInfo> List() const;
    int Count() const;
    // Keeps a copy of the file; answers its ID. Raises EQELException when
    // the file cannot be read.
    int32_t Add(const std::filesystem::path& file, std::string caption = {});
    // Writes the attachment to target (a temporary file renamed into place).
    void SaveAs(int32_t id, const std::filesystem::path& target) const;
    bool Delete(int32_t id);
    // Removes every attachment of the row (the row was deleted).
    void DeleteAll();

private:
    uint32_t table_;
    int32_t row_;
};

struct TBillAcsrisData {
    uint32_t TableID = 0;
    int32_t RwID = 0;
    bool ReadOnly = false;
    int32_t Count = 0;  // answer: the attachments when the dialog closed
};
K8_RECORD(TBillAcsrisData, TableID, RwID, ReadOnly, Count);

class TBillAcsrisAtom : public TQELRecordObj<TQELFilterAtom, TBillAcsrisData> {
public:
    K8_CLASS(TBillAcsrisAtom, 0x11510208);
};

// The attachments dialog, opened modally with a TBillAcsrisAtom: "gvFiles"
// lists the attachments (说明, 文件名称, 大小); "新增附件(&N)" adds a file
// chosen in the open dialog, "另存附件(&S)" writes the current one where
// the save dialog says, "删除附件(&D)" removes it after asking; "关闭"
// (modal result 1) leaves the count in the atom. Read-only: only 另存.
class TBillAcsrisFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TBillAcsrisFrame, 0x1152002B);
    TBillAcsrisFrame();

    TK8GridView gvFiles{this, "gvFiles"};
    TButton btnAdd{this, "btnAdd", "新增附件(&N)"};
    TButton btnSave{this, "btnSave", "另存附件(&S)"};
    TButton btnDelete{this, "btnDelete", "删除附件(&D)"};
    TButton btnClose{this, "btnClose", "关闭"};

    void CreateNotify(TQELBase* object, int code) override;
    void CustomizeFrame() override;

private:
    void ShowFiles();
    const TBillAcsrisInfo* Current() const;
    TBillAcsrisAtom* atom_ = nullptr;
    std::vector<TBillAcsrisInfo> files_;
};

}  // namespace platform
