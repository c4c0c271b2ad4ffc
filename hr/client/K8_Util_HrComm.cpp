/*
 * Implements the personnel objects kept in the option store, the printing of employee registers,
 * and small helpers for choice lists and SQL. Stored definitions are read into a temporary object
 * and assigned afterwards, so a failed load does not leave a half-filled one. The system options
 * are read once into a cache shared under a mutex and stay there until reset. For a register, the
 * model creates a printer with a page per GUID; preparing a page sends a request for that
 * employee's data, from which expressions, grids and photo are then filled. The SQL helpers turn a
 * platform exception into null or false.
 */
#include "K8_Util_HrComm.h"

#include <mutex>

#include "platform/core/errors.h"
#include "platform/core/persist.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace hr_client {

// ---- TFieldItem, THrCollection, TFieldCollection ------------------------------------------

void TFieldItem::Assign(const platform::TQELBase& source) {
    // A source of another class is ignored and the data stays unchanged.
    if (auto* from = dynamic_cast<const TFieldItem*>(&source)) Data = from->Data;
}

std::unique_ptr<platform::TQELBase> THrCollection::DefineClass() const {
    return std::make_unique<platform::TQELCollectionItem>();
}

namespace {

// The key function picks the text to compare, so name and caption lookups share one loop. The
// first match wins, none gives null, and the item found still belongs to the collection.
template <class Key>
TFieldItem* FindHrField(const TFieldCollection& fields, std::string_view text, Key key) {
    for (int i = 0; i < fields.Count(); ++i) {
        auto& item = fields.GetField(i);
        if (platform::SameText(key(item), text)) return &item;
    }
    return nullptr;
}

}  // namespace

TFieldItem* TFieldCollection::FieldByName(std::string_view name) const {
    return FindHrField(*this, name, [](const TFieldItem& f) -> const std::string& { return f.Data.Name; });
}

TFieldItem* TFieldCollection::FieldByTitle(std::string_view caption) const {
    return FindHrField(*this, caption, [](const TFieldItem& f) -> const std::string& { return f.Data.Caption; });
}

void TFieldCollection::Assign(const platform::TQELBase& source) {
    auto* from = dynamic_cast<const TFieldCollection*>(&source);
    if (!from) return;
    Data = from->Data;
    // The source must be another collection, because the own entries are dropped before the
    // source's are read.
    Clear();
    for (int i = 0; i < from->Count(); ++i) Add<TFieldItem>().Assign(from->GetField(i));
}

// ---- TBatchThingSet --------------------------------------------------------------------------

void TBatchThingSet::DefineRecord(platform::IQELFilter& filter) {
    TQELParameterObj::DefineRecord(filter);
    filter.DefineRecordData(Node);
    filter.DefineRecordData(Table);
    filter.DefineObject(ModifyFields);
    filter.DefineObject(DisplayFields);
}

// Copies the definition but not the context or the store item. LoadAs relies on this when it
// assigns a freshly read object to this one.
void TBatchThingSet::Assign(const platform::TQELBase& source) {
    auto* from = dynamic_cast<const TBatchThingSet*>(&source);
    if (!from) return;
    Node = from->Node;
    Table = from->Table;
    ModifyFields.Assign(from->ModifyFields);
    DisplayFields.Assign(from->DisplayFields);
}

void TBatchThingSet::Init() {
    Node = {};
    Table = {};
    ModifyFields.ClearData();
    DisplayFields.ClearData();
}

void TBatchThingSet::LoadAs(const std::string& name, int32_t infoType) {
    if (!context_) return;
    const std::string key = platform::Trim(name);
    if (key.empty()) platform::RaiseMsgToUI("请指定批处理功能名称");
    auto& store = context_->GetAppOptInfoProvider();
    // Kept even when nothing is stored under the name, so a later SaveAs without asNew writes to
    // this item.
    item_ = store.GetOrCreateItem(infoType, key);
    if (!item_->HasObject()) return;
    try {
        // Read into a separate object, so an exception halfway through does not touch the fields
        // of this one.
        TBatchThingSet stored;
        item_->LoadObject(stored);
        Assign(stored);
    } catch (const std::exception&) {
        // An unreadable definition leaves this one as it was.
    }
}

// Saves under the trimmed name. An empty name or a missing context ends the call quietly, while a
// failed save is reported with the caption.
void TBatchThingSet::SaveAs(const std::string& name, const std::string& caption, bool asNew, int32_t infoType,
                            int32_t order) {
    if (!context_) return;
    const std::string key = platform::Trim(name);
    if (key.empty()) return;
    try {
        auto& store = context_->GetAppOptInfoProvider();
        // With asNew, or with no item held, the item is fetched by its key. Otherwise the held
        // item is used again and takes the new key below.
        if (asNew || !item_) item_ = store.GetOrCreateItem(infoType, key);
        // Filled before SetObject, because Node is part of the record being stored. The same
        // values also go onto the item itself.
        Node.Name = key;
        Node.InfoType = infoType;
        Node.Caption = caption;
        Node.Order = order;
        item_->Key = key;
        item_->InfoType = infoType;
        item_->IntValue = order;
        item_->Caption = caption;
        item_->SetObject(*this);
        store.SaveItem(*item_);
    } catch (const std::exception& e) {
        platform::RaiseMsgToUI("批处理功能“" + caption + "”保存失败：" + e.what());
    }
}

// Three-way result by Order: 1 against 3 gives -1, equal orders give 0. Comparing rather than
// subtracting avoids overflow with extreme values.
int SortList(const TBatchThingNodeData& a, const TBatchThingNodeData& b) {
    return a.Order < b.Order ? -1 : a.Order == b.Order ? 0 : 1;
}

// ---- TEmpQueryFields ---------------------------------------------------------------------------

std::string TEmpQueryFields::BuildSQL() {
    // The caller has to check for an empty statement, which stands for no columns chosen.
    if (Data.Columns.empty()) {
        platform::K8MsgHint("您没有选择任何列！");
        return {};
    }
    auto joined = [](const std::vector<std::string>& parts, std::string_view sep) {
        std::string out;
        for (size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(sep) : std::string()) + parts[i];
        return out;
    };
    std::vector<std::string> joins;
    // Links neighbouring tables in a chain: A, B, C give A.EmpGUID=B.EmpGUID and
    // B.EmpGUID=C.EmpGUID. Writing i + 1 < size() keeps an empty list from wrapping round, as
    // size() - 1 would.
    for (size_t i = 0; i + 1 < Data.Tables.size(); ++i)
        joins.push_back(Data.Tables[i] + ".EmpGUID=" + Data.Tables[i + 1] + ".EmpGUID");
    const std::string first = Data.Tables.empty() ? std::string() : Data.Tables.front();
    // The employee set restricts the first table, and the joins carry that to the others. EmpSet
    // is appended as it stands, so it must bring its own parentheses: tables A and B with ('g1')
    // end in A.EmpGUID in ('g1'). A single table has no join and gets the set condition alone.
    std::string where = joined(joins, " and ");
    if (!where.empty()) where += " and ";
    where += first + ".EmpGUID" + " in  " + Data.EmpSet;
    return "select " + joined(Data.Columns, ",") + " from " + joined(Data.Tables, ",") + " where " + where;
}

// ---- THRSystemOption ---------------------------------------------------------------------------

void THRSystemOption::DefineRecord(platform::IQELFilter& filter) {
    TQELParameterObj::DefineRecord(filter);
    filter.DefineData(Block.data(), Block.size());
    // Read in order: while loading, the marker just read decides.
    if (Block[3]) filter.DefineData(Extension.data(), Extension.size());
}

void THRSystemOption::SaveOrLoad(platform::TQELArchive& archive) {
    // Set for saving, so that Extension is written too. While loading, the stored block overwrites
    // this marker before DefineRecord tests it.
    Block[3] = 1;
    TQELParameterObj::SaveOrLoad(archive);
    // The loaded data had no extension, so values left from earlier use are cleared.
    if (!Block[3]) Extension.fill(0);
}

void THRSystemOption::Assign(const platform::TQELBase& source) {
    if (auto* from = dynamic_cast<const THRSystemOption*>(&source)) {
        Block = from->Block;
        Extension = from->Extension;
    }
}

void THRSystemOption::ClearData() {
    Block.fill(0);
    Extension.fill(0);
}

namespace {

// A null Option means not yet read; Lock guards both filling and resetting it.
struct THrSysOptCache {
    std::mutex Lock;
    std::unique_ptr<THRSystemOption> Option;
};

THrSysOptCache& HrSysOptCache() {
    static THrSysOptCache cache;
    return cache;
}

}  // namespace

// Reads the options on first use and answers from the cache afterwards. The reference points into
// the cache, so it holds until Hr_ResetSysOpt and should not be kept beyond that.
const THRSystemOption& Hr_GetSysOpt(platform::TK8UIContext& context) {
    auto& cache = HrSysOptCache();
    std::string failure;
    {
        std::lock_guard lock(cache.Lock);
        if (cache.Option) return *cache.Option;
        // The defaults are in place before the stored options are tried. An unreadable item thus
        // leaves the defaults cached, and the warning is not repeated on the next call.
        cache.Option = std::make_unique<THRSystemOption>();
        auto item = context.GetAppOptInfoProvider().FindItem(HrOptionInfoType, HrSysOptKey);
        if (item && item->HasObject()) {
            try {
                THRSystemOption stored;
                item->LoadObject(stored);
                cache.Option->Assign(stored);
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
    }
    // Shown after the lock is released: a message box waits for the user, and the options would be
    // blocked for other callers meanwhile.
    if (!failure.empty()) platform::K8MsgWarnEx(std::string(HrSysOptCaption) + "无法读取，按默认设置使用：" + failure);
    return *cache.Option;
}

// The next Hr_GetSysOpt reads the store again; references handed out earlier are no longer valid.
void Hr_ResetSysOpt() {
    auto& cache = HrSysOptCache();
    std::lock_guard lock(cache.Lock);
    cache.Option.reset();
}

// The cache is not touched, so Hr_GetSysOpt goes on answering the former options until
// Hr_ResetSysOpt is called.
void Hr_SaveSysOpt(platform::TK8UIContext& context, const THRSystemOption& option) {
    try {
        auto& store = context.GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(HrOptionInfoType, HrSysOptKey);
        item.Caption = HrSysOptCaption;
        // SaveOrLoad sets Block[3] on the object it writes and option is const, so a copy is
        // stored.
        THRSystemOption saved;
        saved.Assign(option);
        item.SetObject(saved);
        store.SaveItem(item);
    } catch (const std::exception& e) {
        platform::RaiseMsgToUI(std::string(HrSysOptCaption) + "保存失败：" + e.what());
    }
}

// ---- TBatchUpdateAtom ------------------------------------------------------------------------

void TBatchUpdateAtom::SetFieldInfoArrLength(int length) {
    // The array grows but does not shrink: with 5 entries a length of 3 changes nothing, and 8
    // adds three default entries behind the existing ones.
    if (length > GetFieldInfoArrLength()) fieldInfos_.resize(size_t(length));
}

void TBatchUpdateAtom::Assign(const platform::TQELBase& source) {
    TQELFilterAtom::Assign(source);
    if (auto* from = dynamic_cast<const TBatchUpdateAtom*>(&source)) {
        Fields = from->Fields;
        UpdateSql = from->UpdateSql;
        UpdateRelated = from->UpdateRelated;
        RelatedTables = from->RelatedTables;
        fieldInfos_ = from->fieldInfos_;
    }
}

// ---- the employee register print ------------------------------------------------------------


void TEmpRegisterInfo::Clear() {
    Fields.clear();
    EduRows.clear();
    WorkRows.clear();
    FamilyRows.clear();
    Photo.clear();
}

namespace {

using platform::TPrintElement;
using platform::TPrintElementKind;

TPrintElement RegisterText(std::string text, int left, int top, int width = 300) {
    TPrintElement e;
    e.Kind = TPrintElementKind::Text;
    e.Text = std::move(text);
    e.Left = left;
    e.Top = top;
    e.Width = width;
    e.Height = 60;
    return e;
}

// A grid with its heading in the first column of row 1 and the captions of
// its columns in the heading row (report rows and columns count from 1).
TPrintElement RegisterGrid(const char* name, const char* heading, int captionRow,
                           std::initializer_list<std::pair<int, const char*>> captions, int top, int rows) {
    TPrintElement e;
    e.Kind = TPrintElementKind::Grid;
    e.Name = name;
    e.Left = 100;
    e.Top = top;
    e.Width = 1800;
    // The row count includes the heading and caption rows, at 60 units a row.
    e.Height = 60 * rows;
    e.Cells.SetText(0, 0, heading);
    // Converts report positions from 1 to cell positions from 0: column 2 in caption row 1 goes to
    // cell column 1, row 0.
    for (const auto& [col, caption] : captions) e.Cells.SetText(col - 1, captionRow - 1, caption);
    return e;
}

// The form: the fields as caption and expression, the three grids and the photo.
std::string BuildEmpRegisterTemplate() {
    static constexpr const char* kRegisterFields[] = {
        "现名", "曾用名", "性别", "出生日", "婚姻状况", "民族", "原籍", "政治面貌", "加入组织时间", "参加工作时间",
        "进入本单位时间", "专业技术职称", "身份证号", "职称评审时间", "户口所在地街道", "家庭住址",
        "部门、岗位、职务", "员工编号",
    };
    std::vector<TPrintElement> page;
    page.push_back(RegisterText("员 工 登 记 表", 700, 50, 600));
    int i = 0;
    for (const char* field : kRegisterFields) {
        // Two fields stand side by side, 70 units between lines. Field 3 gets left 100 + 1 * 800 =
        // 900 and top 150 + 1 * 70 = 220. The last, field 17, has top 710 and ends at 770, clear
        // of the first grid at 850.
        const int left = 100 + (i % 2) * 800;
        const int top = 150 + (i / 2) * 70;
        page.push_back(RegisterText(field, left, top, 300));
        // The caption doubles as the expression, which ExpandExpr compares with the keys of the
        // employee's fields. Changing a caption here therefore means changing the matching key as
        // well.
        page.push_back(RegisterText(std::string("{") + field + "}", left + 300, top, 450));
        ++i;
    }
    page.push_back(RegisterGrid("Rg_Edu", "学 习 简 历", 1,
                                {{2, "起止时间"}, {3, "学校"}, {4, "专业"}, {5, "教育程度"}, {6, "学位"}, {7, "备注"}},
                                850, 1 + EduGridRows));
    page.push_back(RegisterGrid("Rg_Work", "工 作 简 历", 1,
                                {{2, "起止时间"}, {3, "工作单位"}, {4, "工作部门"}, {5, "岗位（职务）"}, {6, "备注"}},
                                1450, 1 + WorkGridRows));
    // Heading and captions take a row each in this grid, unlike the other two, hence caption row 2
    // and two extra rows. FirstRow 3 in kRegisterGrids depends on it.
    page.push_back(RegisterGrid("Rg_Family", "家 庭 成 员 登 记 表", 2,
                                {{1, "关系"}, {2, "姓名"}, {3, "出生年月"}, {4, "工 作 单 位"}}, 2100,
                                2 + FamilyGridRows));
    TPrintElement photo;
    photo.Kind = TPrintElementKind::Image;
    // GetComponentData finds the photo element by this name, so both places must agree.
    photo.Name = "KWRepImage1";
    photo.Left = 1650;
    photo.Top = 150;
    photo.Width = 300;
    photo.Height = 400;
    page.push_back(std::move(photo));

    platform::TKWReportPrinter designer;
    designer.Layout.push_back(std::move(page));
    return designer.SaveToText();
}

// Grid rows of a register list: each entry's texts 2.. into the columns.
struct TRegisterGridLayout {
    const char* Name;
    // Picks the list out of the register data and also tells FillRegisterGrid which column
    // arrangement applies.
    TEmpRegisterList TEmpRegisterInfo::*List;
    int MaxRows;
    int FirstRow;  // report row of the first entry (from 1)
};

// Names, row limits and first rows must match the grids laid out in BuildEmpRegisterTemplate; a
// grid whose name is not found here stays unfilled.
constexpr TRegisterGridLayout kRegisterGrids[] = {
    {"Rg_Edu", &TEmpRegisterInfo::EduRows, EduGridRows, 2},
    {"Rg_Work", &TEmpRegisterInfo::WorkRows, WorkGridRows, 2},
    {"Rg_Family", &TEmpRegisterInfo::FamilyRows, FamilyGridRows, 3},
};

void FillRegisterGrid(TPrintElement& grid, const TRegisterGridLayout& layout, const TEmpRegisterList& list) {
    // Entries beyond the grid's room are left out, and unused rows stay blank.
    const int rows = std::min<int>(layout.MaxRows, int(list.size()));
    for (int r = 0; r < rows; ++r) {
        const auto& t = list[size_t(r)].Data.Texts;
        // From report row to cell row: with FirstRow 3 the first entry goes to cell row 2, below
        // heading and captions.
        const int row = layout.FirstRow - 1 + r;
        if (layout.List == &TEmpRegisterInfo::EduRows) {
            // Texts 1 and 2 are the two ends of a period and share one column. From text 3 on, the
            // text number is therefore one more than the cell column: text 3, the school, goes to
            // cell 2. Texts must reach index 7 here.
            grid.Cells.SetText(1, row, t[1] + "-" + t[2]);
            for (int c = 3; c <= 7; ++c) grid.Cells.SetText(c - 1, row, t[size_t(c)]);
        } else if (layout.List == &TEmpRegisterInfo::WorkRows) {
            grid.Cells.SetText(1, row, t[1] + "-" + t[2]);
            for (int c = 3; c <= 6; ++c) grid.Cells.SetText(c - 1, row, t[size_t(c)]);
        } else {
            // No period to join and no heading column, so text 1 goes to cell 0 and text 4 to cell
            // 3.
            for (int c = 1; c <= 4; ++c) grid.Cells.SetText(c - 1, row, t[size_t(c)]);
        }
    }
}

// A null owner fails the cast as well and raises the same exception. The printer calls this while
// initialising its members, so it does not come into being without its model.
THREmpRegisterPrintModel& RegisterModelOf(platform::TQELFilterParticipant* owner) {
    auto* model = dynamic_cast<THREmpRegisterPrintModel*>(owner);
    if (!model) throw platform::EQELException("THREmpRegisterPrinter.Create(AOwner must be THREmpRegisterPrintModel)");
    return *model;
}

}  // namespace

THREmpRegisterPrintModel::THREmpRegisterPrintModel(platform::TQELFilterParticipant* owner) {
    RegisterObjFilter(owner);
}

THREmpRegisterPrintModel::~THREmpRegisterPrintModel() {
    // The printer holds a reference to this model and sends its requests through it, so it goes
    // before the model is unregistered.
    printer_.reset();
    UnregisterObjFilter();
}

// Without GUIDs the printer still has the template page, but PreparePage refuses it.
THREmpRegisterPrinter& THREmpRegisterPrintModel::CreateVchrPrinter() { return CreateVchrPrinter({}); }

// Replaces the printer made before, so a reference from an earlier call becomes invalid. The model
// keeps ownership.
THREmpRegisterPrinter& THREmpRegisterPrintModel::CreateVchrPrinter(const std::vector<std::string>& guids) {
    printer_ = std::make_unique<THREmpRegisterPrinter>(this, guids);
    return *printer_;
}

std::string THREmpRegisterPrintModel::LoadDfltBuilder() {
    // Built on the first call and kept; callers receive a copy.
    static const std::string text = BuildEmpRegisterTemplate();
    return text;
}

THREmpRegisterPrinter::THREmpRegisterPrinter(platform::TQELFilterParticipant* owner,
                                             const std::vector<std::string>& guids)
    : model_(RegisterModelOf(owner)), guids_(guids) {
    // The handlers hold this, so a printer must stay at its address once constructed.
    OnPreparePage = [this](platform::TKWReportPrinter&, int pageIndex, bool& accept) { PreparePage(pageIndex, accept); };
    OnExpandExpr = [this](platform::TKWReportPrinter&, const TPrintElement&, int pageIndex, const std::string& expr,
                          std::string& value, bool& handled) { ExpandExpr(pageIndex, expr, value, handled); };
    OnGetComponentData = [this](platform::TKWReportPrinter&, TPrintElement& element, int) {
        GetComponentData(element);
    };
    LoadFromText(THREmpRegisterPrintModel::LoadDfltBuilder());
    // The template supplies the first page, so copying starts at the second GUID: three GUIDs make
    // two copies and three pages.
    for (size_t i = 1; i < guids_.size(); ++i) CopyFirstPage();
}

// Refuses a page without a GUID. For the others it sends info_ with the page's GUID to the filter
// participants, which answer by filling it.
void THREmpRegisterPrinter::PreparePage(int pageIndex, bool& accept) {
    accept = pageIndex >= 0 && pageIndex < int(guids_.size());
    if (!accept) return;
    page_ = pageIndex;
    info_.EmpGuid = guids_[size_t(pageIndex)];
    model_.DoFilterObject(info_, 1);
    // Kept per page because ExpandExpr is asked by page index, while info_ holds the page prepared
    // last. Grids and photo read info_ directly, so they must be fetched before another page is
    // prepared.
    pageFields_[pageIndex] = info_.Fields;
}

// Answers text 1 of the entry whose key equals the expression. For an unprepared page or an
// unknown key, value and handled stay as they came.
void THREmpRegisterPrinter::ExpandExpr(int pageIndex, const std::string& expr, std::string& value,
                                       bool& handled) const {
    auto page = pageFields_.find(pageIndex);
    if (page == pageFields_.end()) return;
    for (const auto& entry : page->second)
        if (entry.Key == expr) {
            value = entry.Data.Texts[1];
            handled = true;
            return;
        }
}

void THREmpRegisterPrinter::GetComponentData(TPrintElement& element) {
    if (element.Kind == TPrintElementKind::Image) {
        if (platform::SameText(element.Name, "KWRepImage1")) LoadImage(element, info_.Photo);
        return;
    }
    if (element.Kind != TPrintElementKind::Grid) return;
    // The GUID in front keeps the data name of the same grid distinct between employees.
    element.DataName = info_.EmpGuid + element.Name;
    for (const TRegisterGridLayout& layout : kRegisterGrids)
        if (platform::SameText(element.Name, layout.Name)) FillRegisterGrid(element, layout, info_.*layout.List);
}

platform::TPrintJob EmpRegisterPrint(platform::TQELFilterParticipant* owner, const std::vector<std::string>& guids) {
    // Model and printer live for this call alone; the print job is returned by value.
    THREmpRegisterPrintModel model(owner);
    return model.CreateVchrPrinter(guids).PrintView();
}

K8_REGISTER_CLASSES(TFieldItem, TFieldCollection, TBatchThingSet, TEmpQueryFields, THRSystemOption, TOrgRange,
                    TBatchUpdateAtom, TEmpRegisterInfo);

namespace {
// A column the table lacks gives an empty text, so one reader serves tables with differing
// columns.
std::string RowText(platform::TK8CacheItem& row, const char* name) {
    return row.IndexOfName(name) >= 0 ? row.FieldByName(name).AsString() : std::string();
}
int32_t RowInt(platform::TK8CacheItem& row, const char* name) {
    return row.IndexOfName(name) >= 0 ? row.FieldByName(name).AsInteger() : 0;
}
}  // namespace

// Family 0 takes the whole dictionary; another value keeps the rows of that family. The
// organisation GUID stays empty.
std::vector<THrChoice> HrEnumChoices(platform::TK8UIContext& context, int32_t family) {
    std::vector<THrChoice> out;
    auto& dict = context.GetBaseDataProvider(platform::tbl_EnumDict);
    for (int i = 0; i < dict.Count(); ++i) {
        auto& row = dict.Items(i);
        if (family && RowInt(row, "EnumFamily") != family) continue;
        out.push_back({RowText(row, "EnumValue"), RowInt(row, "EnumID"), {}});
    }
    return out;
}

std::vector<THrChoice> HrBaseDataChoices(platform::TK8UIContext& context, uint32_t tableID) {
    std::vector<THrChoice> out;
    auto& base = context.GetBaseDataProvider(tableID);
    for (int i = 0; i < base.Count(); ++i) {
        auto& row = base.Items(i);
        // Text and number are read by column ID, the organisation by name through RowText, so
        // tables without OrgGuid are accepted.
        out.push_back({row.FieldByColumnID(8).AsString(), row.FieldByColumnID(1).AsInteger(), RowText(row, "OrgGuid")});
    }
    return out;
}

// Null stands for a refused statement as well as a platform exception. An empty result is a record
// set at its end, so callers test for null first and then Eof, as HrShowStatistics does.
platform::IQELRecordSet HrOpenSql(const std::string& sql) {
    try {
        platform::IQELRequest request(platform::hr_jobs::HrServiceID);
        auto& job = request.Add<platform::hr_jobs::TExcuteSqlJob>(platform::hr_jobs::jm_ExcuteSql_Open);
        job.Data.SqlText = sql;
        request.Execute();
        if (job.Data.Success) return job.RecordSet();
    } catch (const platform::EQELException&) {
    }
    return nullptr;
}

// False covers both a statement that failed and a request that raised, so the cause is not
// available to the caller.
bool HrExecSql(const std::string& sql) {
    try {
        platform::IQELRequest request(platform::hr_jobs::HrServiceID);
        auto& job = request.Add<platform::hr_jobs::TExcuteSqlJob>(platform::hr_jobs::jm_ExcuteSql_Exec);
        job.Data.SqlText = sql;
        request.Execute();
        return job.Data.Success;
    } catch (const platform::EQELException&) {
        return false;
    }
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TFieldItemData, TFieldCollectionData, TBatchThingNodeData, TBatchThingTableData,
                  TEmpQueryFieldsRec, TOrgRangeData);

}  // namespace hr_client
