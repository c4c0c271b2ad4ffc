// The data-package engine: handling packages by stages, package files, the
// package procedure, the package message and the package jobs.
//
// Stages. A package tree is handed to HandleDataPackage with a set of
// stages, run in ascending order:
//   2  collect: every package of the tree collects its data from the
//      database (DoStage; a bill package reads its bills' rows);
//   3  write: every package writes what it carries into the database, all
//      of it in one transaction, and the root's GUID is logged in
//      DCT_DataPackLog; a package already logged is refused;
//   other stages (1 submit, 6, 8, ...) leave the client: they go to the
//      stage service installed for the stage (InstallDpkStageService; tests
//      install fakes), and without one the package is refused.
// A refusal or a failure answers false and leaves the reason in the root's
// result message (GetResultMsg); the database is as before the stage.
//
// Package files ("*.YVDX", "*.AUD", ...): one line, the hexadecimal text of
// the persisted root package, and CR LF (TDpkFile).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/filter.h"
#include "platform/datapack/datapack.h"
#include "platform/remote/job.h"

namespace platform {

class TK8UIContext;
class TSqlDatabase;
class TQELDBColumnLabel;
class TQELTableLabel;

// The platform's data-package service.
inline constexpr ClassID DataPackServiceID = 0x11610011;

using TDpkStages = std::set<int32_t>;

// What a package's stage work may use.
struct TDpkStageContext {
    TK8UIContext& Context;
    TSqlDatabase& Database;
    int32_t Stage = 0;
    int32_t Option = 0;  // the procedure's option value, passed through
    int32_t Value = 0;   // the procedure's value, passed through
};

// A stage that leaves the client: answers whether the package was taken;
// a refusal sets the package's result message.
using TDpkStageService = std::function<bool(TQELDataPackage& package, TDpkStageContext& context)>;
// Installs (replacing) or, with an empty service, removes the service of a stage.
void InstallDpkStageService(int32_t stage, TDpkStageService service);

// Creates DCT_DataPackLog and dct_datapack when absent.
void EnsureDataPackTables(TSqlDatabase& db);

// The root of a package tree as files and procedures carry it.
class TK8RootDataPackage : public TK8DataPackage {
public:
    K8_CLASS(TK8RootDataPackage, 0x11610006);
};

// Runs the stages on the package tree; false with the reason in the
// package's result message.
bool HandleDataPackage(TK8UIContext& context, TQELDataPackage& package, const TDpkStages& stages);

// A handling put in the engine's place for every HandleDataPackage call (a
// test's stand-in that records the stage sets it is asked for and answers
// as a platform would): answers whether the package was taken, a refusal
// with the reason in the package's result message.
using TDataPackageHandler =
    std::function<bool(TK8UIContext& context, TQELDataPackage& package, const TDpkStages& stages)>;
// Installs (replacing) the handling, or with an empty one gives the engine back.
void InstallDataPackageHandler(TDataPackageHandler handler);
// Whether the package has not been handled in stage 3 yet (its GUID is not
// in DCT_DataPackLog).
bool DataPackNeedHandle(TK8UIContext& context, const TQELDataPackage& package);

// ---- package files -------------------------------------------------------------------

class TDpkFile {
public:
    std::string FileName;

    // The package the file is to carry (a copy is taken).
    void SetContent(const TQELDataPackage& package);
    bool HasContent() const { return !hex_.empty(); }
    // Reads the file's package into package (same class, or a base class of
    // the one written); raises EQELException naming the file.
    void LoadContent(TQELDataPackage& package) const;
    // Writes the content (through a temporary file); compressed is passed
    // through (files are not compressed).
    void PackFile(bool compressed);
    // Reads FileName into the content; raises when it is no package file.
    void UnpackFile();
    // Forgets the content.
    void ClearFile() { hex_.clear(); }

private:
    std::string hex_;
};

// ---- the package procedure ---------------------------------------------------------------

// Asked for every package of the tree before its stage work; false skips it.
using TDpkExecuteCallback = std::function<bool(TQELDataPackage& package)>;

class TDataPackProc {
public:
    explicit TDataPackProc(TK8UIContext& context) : context_(context) {}

    // Stage 2 (collect) with a file: handles the root, then makes it the
    // file's content. Stage 3 (write) with a file: reads the file (FileName,
    // unpacked when no content is held) into the root first. Other stages:
    // HandleDataPackage. option and value are passed through; final is
    // kept for the stage services. Raises EQELException with the root's
    // result message when the handling answers false.
    void Execute(TQELDataPackage& root, const TDpkStages& stages, int32_t option, int32_t value, TDpkFile* file,
                 TDpkExecuteCallback callback, bool final);

private:
    TK8UIContext& context_;
};

// The data-collection file dialog: extension "*.YVDX|*.YVD" gives the
// default extension; answers false when cancelled, else the chosen files.
bool GetFileName(bool save, bool multiSelect, const std::string& title, const std::string& extension,
                 const std::string& filter, std::vector<std::string>& files);

// ---- the package message -----------------------------------------------------------------

struct TDataPackFilterAtomData {
    int32_t BillTag = 0;
    int32_t MasterTableID = 0;
    int32_t DetailTableID = 0;
    int32_t AssistTableID = 0;
    std::string Condition;
    std::string ErrorText;
    int32_t Kind = 0;
};
K8_RECORD(TDataPackFilterAtomData, BillTag, MasterTableID, DetailTableID, AssistTableID, Condition, ErrorText, Kind);

// Asks the package handling for the bills of a bill tag (tables and row
// condition), or carries a package to its setup screen (mode 6). Owner,
// package and callback are not persisted.
class TDataPackFilterAtom : public TQELRecordObj<TQELFilterAtom, TDataPackFilterAtomData> {
public:
    K8_CLASS(TDataPackFilterAtom, 0x11610007);
    TQELFilterParticipant* Owner = nullptr;
    TQELDataPackage* Package = nullptr;
    TDpkExecuteCallback OnExecute;
};

// ---- package jobs (the data-package service) ------------------------------------------

enum TCyclePackJobMethod : int32_t {
    jm_CyclePack_Save = 0,  // the items (packages) are stored as cycle packages
};

// Cycle packages to store; the packages are the job's items.
class TCyclePackJob : public TQELJob {
public:
    K8_JOB(TCyclePackJob, 0x11610020, TCyclePackJobMethod, TK8DataPackage);
};

enum TDCstJobMethod : int32_t {
    jm_DCst_AlterTables = 0,  // the tables of Tables are created or altered as their labels say
};

struct TDCstJobData {
    int32_t ServiceID = 0;  // the service whose tables change
};
K8_RECORD(TDCstJobData, ServiceID);

// One column of a table-label copy in a structure job: the values of its
// column descriptor, texts held by the copy. A column to be added has
// column identifier 0 (the service gives it one).
struct TDCstColumnData {
    std::string Name;
    std::string Caption;
    std::string DefaultValue;  // database literal; empty = none
    int32_t RefTableID = 0;
    int32_t RefColumnID = 0;
    int32_t ColumnID = 0;
    int32_t Length = 0;
    int32_t Decimals = 0;
    int32_t LinkGroup = 0;
    int32_t DataType = 0;  // TQELDataType
    int32_t Flags = 0;     // set of TQELColumnFlag
    int32_t ModifyState = 0;
};
K8_RECORD(TDCstColumnData, Name, Caption, DefaultValue, RefTableID, RefColumnID, ColumnID, Length, Decimals, LinkGroup,
          DataType, Flags, ModifyState);

class TDCstColumn : public TQELRecordObj<TQELCollectionItem, TDCstColumnData> {
public:
    K8_CLASS(TDCstColumn, 0x11610022);
    // The values of a column label.
    void AssignColumn(const TQELDBColumnLabel& column);
};

struct TDCstTableData {
    int32_t TableID = 0;
    std::string TableName;
    ClassID LabelClassID = 0;  // the label class the copy was made of
    bool Active = true;
    int32_t ModifyState = 0;
};
K8_RECORD(TDCstTableData, TableID, TableName, LabelClassID, Active, ModifyState);

// A copy of a table label for a structure job: the table and its columns
// (TDCstColumn, in column order).
class TDCstTable : public TQELRecordObj<TQELCollectionItem, TDCstTableData> {
public:
    K8_CLASS(TDCstTable, 0x11610023);
    TQELCollection Columns;
    void DefineRecord(IQELFilter& filter) override;
    // Takes over the label's table data and a copy of every column.
    void AssignLabel(const TQELTableLabel& label);
    int ColumnCount() const { return Columns.Count(); }
    TDCstColumn& Column(int index) const { return Columns.ItemAs<TDCstColumn>(index); }
    TDCstColumn& AddColumn() { return Columns.Add<TDCstColumn>(); }
    // The highest link group of the columns (0 when none has one).
    int32_t MaxLinkGroup() const;
};

// Table structure changes; Tables holds the table-label copies (TDCstTable).
class TDCstJob : public TQELRecordObj<TQELJob, TDCstJobData> {
public:
    K8_JOB(TDCstJob, 0x11610021, TDCstJobMethod);
    TQELCollection Tables;
    void DefineRecord(IQELFilter& filter) override;
};

}  // namespace platform
