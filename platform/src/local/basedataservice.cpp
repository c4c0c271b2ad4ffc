#include "platform/local/basedataservice.h"

#include "platform/analysis/printscheme.h"

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/local/orgunitservice.h"

namespace platform {

namespace {

constexpr int16_t kRwIDColumn = 1;
constexpr int16_t kStdCodeColumn = 6;

void SaveRows(TSqlDatabase& db, const TQELDBTableLabel& label, TQELJob& job) {
    const auto* code = label.FindColumnLabel(kStdCodeColumn);
    const std::string table = label.TableName();
    const std::string idName = label.FindColumnLabel(kRwIDColumn)->Data().Name;
    for (int i = 0; i < job.Count(); ++i) {
        auto* row = dynamic_cast<TK8CacheItem*>(job.Items(i));
        if (!row || row->TableLabel().TableID() != label.TableID())
            throw EQELException(fmt::format("保存的第 {} 行不是表 {} 的行。", i + 1, table));
        auto id = row->FieldByColumnID(kRwIDColumn);
        if (id.IsNull() || id.AsInt64() == 0) id.SetAsInt64(label.NewRowID(db));
        if (code) {
            const std::string text = row->FieldByColumnID(kStdCodeColumn).AsString();
            const Variant other = db.QueryValue(
                fmt::format("select count(*) from {} where {} = ? and {} <> ?", table, code->Data().Name, idName),
                {Variant(text), Variant(id.AsInt64())});
            if (other.AsInt64() > 0) throw EQELException(fmt::format("编码“{}”已经存在。", text));
        }
        db.Execute(fmt::format("delete from {} where {} = ?", table, idName), {Variant(id.AsInt64())});
        label.InsertCacheItem(db, *row);
    }
}

void DeleteRows(TSqlDatabase& db, const TQELDBTableLabel& label, TQELJob& job) {
    const std::string idName = label.FindColumnLabel(kRwIDColumn)->Data().Name;
    for (int i = 0; i < job.Count(); ++i) {
        auto* row = dynamic_cast<TK8CacheItem*>(job.Items(i));
        if (!row) continue;
        db.Execute(fmt::format("delete from {} where {} = ?", label.TableName(), idName),
                   {Variant(row->FieldByColumnID(kRwIDColumn).AsInt64())});
    }
}

}  // namespace

TBaseDataService::TBaseDataService(bool install) {
    if (install) Install();
}

TBaseDataService::~TBaseDataService() { Uninstall(); }

void TBaseDataService::Install() {
    if (installed_) return;
    RegisterService(PlatformBaseDataServiceID, *this);
    installed_ = true;
}

void TBaseDataService::Uninstall() {
    if (installed_) UnregisterService(PlatformBaseDataServiceID, *this);
    installed_ = false;
}

void TBaseDataService::ExecuteJob(TQELJob& job, const TQELRequestInfo&) {
    // The platform service also keeps the print information.
    if (AnswerPrintInfoJob(job)) return;
    auto* save = dynamic_cast<TBaseDataSaveJob*>(&job);
    if (!save) throw EQELException(fmt::format("基础数据服务不处理作业 {}。", job.ClassName()));
    const TQELDBTableLabel& label = TableLabelByID(save->Data.TableID);
    if (!label.FindColumnLabel(kRwIDColumn))
        throw EQELException(fmt::format("表 {} 没有行标识列。", label.TableName()));
    TSqlDatabase& db = CurrentUIContext().Database();
    TSqlDatabase::Transaction tx(db);
    if (job.Method() == jm_BaseData_Save) SaveRows(db, label, job);
    else if (job.Method() == jm_BaseData_Delete) DeleteRows(db, label, job);
    else throw EQELException(fmt::format("基础数据服务没有方法 {}。", job.Method()));
    // Units saved here take their place in the unit tree as the organisation service gives it.
    if (label.TableID() == tbl_OrgUnit) SyncOrgUnitTree(db);
    tx.Commit();
    CurrentUIContext().ResetBaseData(save->Data.TableID);
}

void TBaseDataService::ExecuteSimpleCall(TQELSimpleCallContext& call) {
    throw EQELException(fmt::format("基础数据服务不处理调用 {}。", call.RecordType()));
}

K8_REGISTER_CLASSES(TBaseDataSaveJob);

}  // namespace platform
