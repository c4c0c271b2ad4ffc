// The attachments of a project-funds row: the list kept in memory with the
// edit flags of each attachment, read from and written to JJ_ProjAcsris
// through the module service's SQL call, files loaded into and saved from
// attachments, and an attachment opened with the desktop's application.
//
//     TK8XMZJAcsrisUtil list(nullptr, &ctx);
//     list.SetTableID(70414); list.SetTableName("JC_Project"); list.SetTableRwID(0);
//     list.LoadAllAcsris();
//     auto& item = list.NewAcsris();
//     list.LoadFromFile(item, "/tmp/plan.pdf");
//     list.SaveAllAcsris();                  // one text in one call: all or nothing
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "K8_Job_XMZJBill.h"
#include "platform/core/collection.h"
#include "platform/core/persist.h"

namespace platform {
class TK8UIContext;
class TK8ClientBaseFrame;
class IQELRequest;
}

namespace projfund_client {

enum TAcsrisEditFlag : uint8_t { aefNew = 1, aefMod = 2, aefDel = 4 };
using TAcsrisEditFlags = uint8_t;

// An attachment object with its edit flags; a new one starts as new.
class TK8XMZJAcsrisBase : public platform::TQELCollection {
public:
    K8_CLASS(TK8XMZJAcsrisBase, 0x12590092);
    K8_NOT_REGISTERED(TK8XMZJAcsrisBase, "the base of the attachment list and its items");
    TAcsrisEditFlags EditFlags = aefNew;
    // The attachment object holding this one (nullptr: none).
    TK8XMZJAcsrisBase* AcsrisOwner = nullptr;

    bool Has(TAcsrisEditFlag flag) const { return (EditFlags & flag) != 0; }
    // Modified, and so is every owner upwards.
    void SetModifyFlags();
    // Modified and deleted with every item; the owner modified.
    void SetDeleteFlags();
    void ClearEditFlags();
    void Assign(const platform::TQELBase& source) override;
};

struct TAcsrisItemData {
    int32_t RwID = 0;       // 0 for a new attachment
    std::string ReMark;     // description
    std::string FileName;   // without folder
    std::string ACData;     // the bytes as hexadecimal text; empty until fetched or loaded
    bool DataFetched = false;
};
K8_RECORD(TAcsrisItemData, RwID, ReMark, FileName, ACData, DataFetched);

class TK8XMZJAcsrisItem : public TK8XMZJAcsrisBase {
public:
    K8_CLASS(TK8XMZJAcsrisItem, 0x12590090);
    TAcsrisItemData Data;
    // The content was loaded from a file (it is then written on OK).
    bool DataLoaded = false;
    void SetACFileName(const std::string& name);
    void SetACReMark(const std::string& remark);
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
};

class TK8XMZJAcsrisUtil : public TK8XMZJAcsrisBase {
public:
    K8_CLASS(TK8XMZJAcsrisUtil, 0x12590091);
    TK8XMZJAcsrisUtil() = default;
    // Raises the platform's nil-reference error without a context.
    TK8XMZJAcsrisUtil(TK8XMZJAcsrisBase* owner, platform::TK8UIContext* context);

    void SetTableID(int32_t id) { tableID_ = id; }
    void SetTableName(std::string name) { tableName_ = std::move(name); }
    void SetTableRwID(int32_t id) { tableRwID_ = id; }
    int32_t TableID() const { return tableID_; }
    const std::string& TableName() const { return tableName_; }
    int32_t TableRwID() const { return tableRwID_; }

    TK8XMZJAcsrisItem& GetItems(int index) const { return ItemAs<TK8XMZJAcsrisItem>(index); }
    TK8XMZJAcsrisItem& NewAcsris();

    // The stored attachments of the row (by table ID when not 0, or by
    // table name when not empty, and by the row), flags cleared.
    void LoadAllAcsris();
    // The stored content, once.
    void LoadAcsrisData(TK8XMZJAcsrisItem& item);
    // The file's bytes become the content; false (and the item unchanged)
    // when the file cannot be read, the reason shown.
    bool LoadFromFile(TK8XMZJAcsrisItem& item, const std::string& path);
    // Writes the content to path, whole or not at all.
    void SaveAsFile(TK8XMZJAcsrisItem& item, const std::string& path);
    // Writes the content under its file name into a private folder below
    // the client's temporary folder and asks the desktop to open it.
    void OpenAcsris(TK8XMZJAcsrisItem& item);
    // Every change as one text in one call; nothing stays written when a
    // statement fails (the raise leaves the list as it was). Afterwards the
    // list holds the stored rows again.
    void SaveAllAcsris();
    // The item's statement ("" when none is due).
    std::string BuildSQL(const TK8XMZJAcsrisItem& item) const;
    std::string BuildIsrtSQL(const TK8XMZJAcsrisItem& item) const;
    std::string BuildUpdateSQL(const TK8XMZJAcsrisItem& item) const;
    std::string BuildDelSQL(const TK8XMZJAcsrisItem& item) const;

private:
    platform::TK8UIContext& Context() const;
    std::string ContentLiteral(const TK8XMZJAcsrisItem& item) const;
    platform::TK8UIContext* context_ = nullptr;
    int32_t tableID_ = 0;
    std::string tableName_;
    int32_t tableRwID_ = 0;
};

// The money-control settings of one project, kept in JC_Project.MoneyCtrls
// as the object's persisted form.
//
//     TK8MoneyCtrlUtil ctrl(nullptr, &ctx);
//     ctrl.Data.ProjectID = 3;
//     ctrl.LoadMoneyCtrlData();              // all off when nothing is stored
//     ctrl.Data.Ctrl(projfund_jobs::mtYSLGS).InCtrl = true;
//     ctrl.SaveMoneyCtrlData();
class TK8MoneyCtrlUtil : public platform::TQELCollection {
public:
    K8_CLASS(TK8MoneyCtrlUtil, 0x12590093);
    TK8MoneyCtrlUtil() = default;
    // Raises the platform's nil-reference error without a context.
    TK8MoneyCtrlUtil(platform::TQELCollection* owner, platform::TK8UIContext* context);

    projfund_jobs::TMoneyCtrlItemData Data;
    void DefineRecord(platform::IQELFilter& filter) override;

    // Reads the project's stored settings; a stored value that cannot be
    // read raises EStreamError and leaves the settings as they were.
    void LoadMoneyCtrlData();
    void SaveMoneyCtrlData();

private:
    platform::TK8UIContext* context_ = nullptr;
};

// The opening balances of the login unit's projects: owns the opening-balance
// job, sends it to the module service through requests of its frame (the job
// is put in for one execution and taken out again) and walks the loaded
// project tree for the screen.
//
//     TK8XMZJInitUtil util(&frame);
//     util.OnVisitProject = [&](TK8XMZJInitPjt& p, int index) { ... };
//     if (!util.ReGetDBDatas()) show(util.LastError());
//     util.Job().FindProject(3)->SetAmount(projfund_jobs::iaInitRcv, 10);
//     util.SaveDatasToDB();
class TK8XMZJInitUtil {
public:
    using TVisitProject = std::function<void(projfund_jobs::TK8XMZJInitPjt& project, int index)>;

    // Raises EQELException without a frame; the job's parameters are the
    // frame context's year, current period and login unit.
    explicit TK8XMZJInitUtil(platform::TK8ClientBaseFrame* frame);
    ~TK8XMZJInitUtil();
    TK8XMZJInitUtil(const TK8XMZJInitUtil&) = delete;
    TK8XMZJInitUtil& operator=(const TK8XMZJInitUtil&) = delete;

    projfund_jobs::TK8XMZJInitJob& Job() const { return *job_; }
    TVisitProject OnVisitProject;

    // A request of the owning frame (mode 0, hints 3).
    platform::IQELRequest NewRequest() const;
    // Sends the job with the method; the job stays with the utility also
    // when the request fails (the failure is raised on).
    void SendRequest(projfund_jobs::TJobMethodXMZJInit method);
    // Loads and walks the tree; false when the load failed (its reason in
    // LastError, the job then holds no project).
    bool ReGetDBDatas();
    const std::string& LastError() const { return lastError_; }
    // Saves the tree; a failure is raised on.
    bool SaveDatasToDB();
    // Depth first, a project before its children, the index counting from 0.
    void RefreshUIDatas();
    void ProjectValueChanged(projfund_jobs::TK8XMZJInitPjt& project);
    bool CheckBalance(std::string& message) const;

private:
    void Visit(projfund_jobs::TK8XMZJInitPjt& project);
    platform::TK8ClientBaseFrame* frame_;
    std::unique_ptr<projfund_jobs::TK8XMZJInitJob> job_;
    int index_ = -1;
    std::string lastError_;
};

}  // namespace projfund_client
