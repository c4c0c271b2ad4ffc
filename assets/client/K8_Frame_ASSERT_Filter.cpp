/*
 * Lets the user search asset cards page by page, tick them and hand the ticked ones to the caller
 * or to a data export. The caller's message arrives in FilterASSERT, which has to run before
 * CustomizeFrame, because the latter needs msg_ and tasks_. Searches end in FillFrameDatas, which
 * joins the caller's condition, the current task's condition and the page's own filters, then
 * fills CardGrid. Ticks copy cards into selection_, so choices outlive a page change. SelGrid
 * shows those copies, and its tick column decides what ConfirmAndReturn or ExportSelectDatas
 * passes on.
 */
#include "K8_Frame_ASSERT_Filter.h"

#include <fmt/format.h>

#include "K8_Frame_ASSET_SelField.h"
#include "K8_TBLB_ASSET.h"
#include "platform/billdesign/billview.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/basedatafilter.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/transfer/transatom.h"

namespace assets_client {

K8_REGISTER_FRAMES(TASSERTFilterFrame);

using platform::TK8CacheItem;

namespace {
constexpr int kSelCol = 1;  // the "选择" column; data columns follow

// Answers false when there is no current UI context, so the callers need no check of their own.
bool Flag(const char* name) {
    const platform::TK8UIContext* ctx = platform::FindCurrentUIContext();
    return ctx && ctx->GetAppFlag(name);
}

// Throws for an unknown column id, since an empty name would yield malformed SQL in the conditions
// built from it.
std::string ColumnNameOf(int16_t id) {
    const auto* c = platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_H).FindColumnLabel(id);
    if (!c) throw platform::EQELException(fmt::format("卡片表没有列 {}。", id));
    return c->Name();
}

// Treats day zero of the date type, 1899-12-30, as "no date entered", so a value of 0 adds no
// condition. The text is written in both cases, but is meaningful to the caller just when the
// result is true.
bool DateGiven(double value, std::string& text) {
    text = platform::Trim(platform::DateToStr(value));
    return !text.empty() && text != "1899-12-30";
}
}  // namespace

// ---- the tasks

std::unique_ptr<platform::TQELBase> TK8SimpleFilters::CreateItem() const {
    return std::make_unique<platform::TQELSimpleFilter>();
}

// The added filter also becomes the current one, which SaveTasks relies on when it selects the new
// task in the list.
platform::TQELSimpleFilter& TK8SimpleFilters::NewSimple() {
    auto& f = Add<platform::TQELSimpleFilter>();
    idx_ = Count() - 1;
    return f;
}

// An index out of range falls back to the first task, or to -1 when the list is empty.
void TK8SimpleFilters::SetIdx(int index) {
    if (index >= 0 && index < Count()) idx_ = index;
    else idx_ = Count() > 0 ? 0 : -1;
}

platform::TQELSimpleFilter* TK8SimpleFilters::GetCurrSimpleFilter() const {
    return idx_ >= 0 && idx_ < Count() ? &GetSimpleFilters(idx_) : nullptr;
}

// Task 0 is the default and can't be deleted, so at least one task remains after a deletion. The
// current index is then adjusted: with three tasks and the last one (2) current, deleting it gives
// min(1, 1) = 1; deleting 1 while 2 is current moves the index down to 1, still the same task.
// Deleting a current task in the middle leaves the index alone, so the next task becomes current.
bool TK8SimpleFilters::DeleteSimple(int index) {
    if (index == 0) {
        platform::ShowMessage("不能删除系统默认任务!");
        return false;
    }
    if (index < 0 || index >= Count()) return false;
    const bool current = index == idx_;
    Delete(index);
    if (current) {
        if (idx_ >= Count()) idx_ = Count() > 0 ? std::min(index - 1, Count() - 1) : -1;
    } else if (idx_ > index) {
        --idx_;
    }
    return true;
}

// ---- the frame

TASSERTFilterFrame::TASSERTFilterFrame() {
    userMsg_.Data.TableID = int32_t(assets_jobs::tbl_GD_AssetCard_H);
    CardGrid.Options |= platform::goEditing;
    SelGrid.Options |= platform::goEditing;
    // filling_ is set while code fills the controls; without this test, filling them could start
    // queries before the frame is ready.
    TypeCombo.OnChange = [this](platform::TComponent&) {
        if (!filling_) PostDefaultTask();
    };
    DeptTree.OnChange = [this](platform::TTreeView&, platform::TTreeNode*) {
        if (!filling_) PostDefaultTask();
    };
    Pages.OnChange = [this](platform::TComponent&) {
        if (filling_) return;
        if (Pages.ActivePage() == &NormalPage) PostDefaultTask();
        else PositionTasks();
    };
    TaskList.OnClick = [this](platform::TComponent&) { PostDefaultTask(); };
    FirstButton.OnClick = [this](platform::TComponent&) { Fetch(assets_jobs::potFirst); };
    PriorButton.OnClick = [this](platform::TComponent&) { Fetch(assets_jobs::potPre); };
    NextButton.OnClick = [this](platform::TComponent&) { Fetch(assets_jobs::potNext); };
    LastButton.OnClick = [this](platform::TComponent&) { Fetch(assets_jobs::potLast); };
    CardGrid.OnSetEditText = [this](platform::TK8GridView&, int col, int row, const std::string& text) {
        if (col == kSelCol && !text.empty() && CardAt(row)) Tick(row, platform::TextToBool(text));
    };
    // A tick changed among the chosen cards is mirrored to the card on the current page with the
    // same key. The line itself stays in selLines_; the confirm and export steps read the tick
    // from the SelGrid cell.
    SelGrid.OnSetEditText = [this](platform::TK8GridView&, int col, int row, const std::string& text) {
        if (col != kSelCol || row < 1 || row > int(selLines_.size()) || !selLines_[size_t(row - 1)]) return;
        const std::string key = RowKey(*selLines_[size_t(row - 1)]);
        for (size_t i = 0; i < lines_.size(); ++i)
            if (RowKey(*lines_[i]) == key) CardGrid.SetCells(kSelCol, int(i) + 1, platform::TextToBool(text) ? "1" : "0");
    };
    // Opens the bill of the card under the cursor and serves both grids. The header row, rows past
    // the end and the null placeholder of an empty selection are ignored.
    auto open = [this](platform::TK8GridView& grid, const std::vector<TK8CacheItem*>& lines) {
        const int row = grid.Row();
        if (row < 1 || row > int(lines.size()) || !lines[size_t(row - 1)]) return;
        TK8CacheItem& card = *lines[size_t(row - 1)];
        platform::TBillReferenceFilterAtom atom;
        atom.Owner = this;
        atom.Data.RefKind = 2;
        atom.Data.BillIDs = {card.FieldByColumnID(1).AsInteger()};
        atom.Data.BillType = card.FieldByColumnID(13).AsInteger();
        atom.Data.FormatID = atom.Data.BillType;
        DoFilterObject(atom, 0);
    };
    CardGrid.OnDblClick = [this, open](platform::TComponent&) { open(CardGrid, lines_); };
    SelGrid.OnDblClick = [this, open](platform::TComponent&) { open(SelGrid, selLines_); };
    // Tick puts each new card at the front, so cards 1, 2, 3 of a page end up in SelGrid as 3, 2,
    // 1. Cards already chosen are not added twice.
    SelectAllButton.OnClick = [this](platform::TComponent&) {
        for (size_t i = 0; i < lines_.size(); ++i) Tick(int(i) + 1, true);
    };
    // Drops the choices made on other pages as well, as selection_ spans the pages. The single
    // null entry keeps selLines_ non-empty, which Tick needs for its call to back().
    ClearAllButton.OnClick = [this](platform::TComponent&) {
        for (size_t i = 0; i < lines_.size(); ++i) CardGrid.SetCells(kSelCol, int(i) + 1, "0");
        selection_.Clear();
        selLines_.assign(1, nullptr);
        FillGridTitle(SelGrid);
    };
    OkButton.OnClick = [this](platform::TComponent&) {
        if (msg_ && msg_->Data.CallerSelects) ExportSelectDatas();
        else ConfirmAndReturn();
    };
    CancelButton.OnClick = [this](platform::TComponent&) {
        if (msg_ && msg_->Data.CallerSelects && modified_ && platform::K8MsgAsk("要保存所做的修改吗？")) SaveTasks(true);
        Finish(2);
    };
    SaveTaskButton.OnClick = [this](platform::TComponent&) { SaveTasks(true); };
    DelTaskButton.OnClick = [this](platform::TComponent&) { DeleteCurrTask(); };
    FilterButton.OnClick = [this](platform::TComponent&) {
        if (!tasks_ || tasks_->Count() == 0 || !query_) return;
        // With at least one task in the list SetIdx yields a valid index, so the current filter
        // can be dereferenced below.
        if (!tasks_->GetCurrSimpleFilter()) tasks_->SetIdx(TaskList.ItemIndex());
        platform::TBaseDataFilterUtil util;
        util.QueryUtil = query_.get();
        // The dialog edits a copy; the task changes just when the dialog returns 1, and a
        // cancelled edit leaves it as it was.
        util.Filter.AssignSelfAndSub(*tasks_->GetCurrSimpleFilter());
        if (platform::GetFrameMgr().ShowModalFrame(this, 0x1132002e, &util) != 1) return;
        modified_ = true;
        tasks_->GetCurrSimpleFilter()->AssignSelfAndSub(util.Filter);
        PositionTasks();
    };
    SelFieldButton.OnClick = [this](platform::TComponent&) {
        assets_jobs::TK8AssetUserMsgFilter msg;
        // The dialog receives a pointer to userMsg_ itself, and that same object is stored
        // afterwards. The fetch below then rebuilds the grid columns from it.
        msg.Item = &userMsg_;
        if (platform::GetFrameMgr().ShowModalFrame(this, 0x12630046, &msg) != 1) return;
        if (userMsgItem_) {
            userMsgItem_->SetObject(userMsg_);
            platform::CurrentUIContext().GetAppOptInfoProvider().SaveItem(*userMsgItem_);
        }
        Fetch(assets_jobs::potFirst);
    };
}

TASSERTFilterFrame::~TASSERTFilterFrame() { UnregisterObjFilter(); }

void TASSERTFilterFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TASSERTFilterFrame::FilterASSERT);
}

void TASSERTFilterFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("卡片过滤");
    if (Flag("AppVer_ZCGL_KVD")) TaskPage.TabVisible = false;
}

// Keeps a pointer to the caller's message, so the message must live as long as this frame uses it.
// The task list is loaded once and reused if another message comes in.
void TASSERTFilterFrame::FilterASSERT(platform::TQELFilterEvent& e, assets_jobs::TASSERTFilter& msg) {
    if (e.Mode != 6) return;
    modified_ = false;
    msg_ = &msg;
    // Stops the page change handler from starting a query while the frame is still being set up.
    filling_ = true;
    Pages.SetActivePage(&NormalPage);
    filling_ = false;
    if (!tasks_) {
        tasks_ = std::make_unique<TK8SimpleFilters>();
        LoadTasks();
        if (tasks_->Count() == 0) tasks_->NewSimple().Data.Caption = "(新任务)";
        tasks_->SetIdx(0);
        TaskList.Clear();
        for (int i = 0; i < tasks_->Count(); ++i) TaskList.AddItem(tasks_->GetSimpleFilters(i).Data.Caption);
        TaskList.SetItemIndex(0);
    }
    SelectAllButton.SetVisible(!msg.Data.SingleSel);
    ClearAllButton.SetVisible(!msg.Data.SingleSel);
    // Select-all and clear-all are hidden here because FillFrameDatas ticks every loaded row
    // itself in this mode. This has to follow the SingleSel lines above, whose visibility it
    // overrides.
    if (msg.Data.CallerSelects) {
        OkButton.SetCaption("传出(&E)");
        CancelButton.SetCaption("退出(&X)");
        FilterButton.SetCaption("任务条件(&F)");
        SelectAllButton.SetVisible(false);
        ClearAllButton.SetVisible(false);
    } else if (!Flag("AppVer_ZCGL")) {
        Pages.SetVisible(false);
        FilterButton.SetVisible(true);
    }
}

void TASSERTFilterFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    if (!msg_) return;
    {
        assets_jobs::TAthrConditionFilter auth;
        auth.Data.TableLabel = platform::TableLabelOfID(assets_jobs::tbl_GD_AssetCard_H);
        if (auth.Data.TableLabel) {
            DoFilterObject(auth, 1);
            if (!platform::Trim(auth.Data.Condition).empty())
                msg_->Data.CondSQL = msg_->Data.CondSQL + " and " + auth.Data.Condition;
        }
    }
    filling_ = true;
    // The stored field choice must be loaded before FillGridTitle, which derives columns_ from it;
    // the query columns below are in turn taken from columns_.
    LoadUserMsg();
    FillGridTitle(CardGrid);
    selLines_.assign(1, nullptr);
    FillGridTitle(SelGrid);
    // Built once per frame. Key columns and those whose caption ends in "*" or "?" are not offered
    // as conditions.
    if (!query_) {
        query_ = std::make_unique<platform::TQELQueryUtil>();
        for (const auto* c : columns_) {
            const std::string caption = c->Caption();
            if (c->HasFlag(platform::cfKey) || caption.ends_with("*") || caption.ends_with("?")) continue;
            query_->AddColumn(c->Name(), caption, c->DataType());
        }
        // The card type can be used in a task condition even if the user's field choice leaves it
        // out.
        if (!query_->FindColumn(ColumnNameOf(13))) query_->AddColumn(ColumnNameOf(13), "卡片类型", platform::dtInteger);
    }
    NormalPage.TabVisible = msg_->Data.NormalFilter;
    if (msg_->Data.NormalFilter) {
        FillEnumCombBox();
        FillBMToTreeView();
    } else {
        Pages.SetActivePage(&TaskPage);
    }
    if (TypeCombo.Count() > 0) TypeCombo.SetItemIndex(0);
    filling_ = false;
    SelGrid.SetVisible(!msg_->Data.SingleSel);
    msg_->Data.PageInfo = assets_jobs::NewPageInfo(assets_jobs::AssetPageSize);
    msg_->Data.PageInfo.PageKeys = {0};
    // filling_ is already false here, so the change event of the tree selection can run the first
    // query. Without the normal page there is no tree to select in, and the query is started
    // directly.
    if (!msg_->Data.NormalFilter) {
        if (tasks_->Count() > 0) PostDefaultTask();
    } else if (!DeptTree.AllNodes().empty()) {
        DeptTree.SetSelected(DeptTree.AllNodes().front());
    }
}

// An entry without a stored object leaves tasks_ empty, and FilterASSERT then adds the first task.
// A missing entry is created so that SaveTasks has something to write to.
void TASSERTFilterFrame::LoadTasks() {
    auto& store = platform::CurrentUIContext().GetAppOptInfoProvider();
    tasksItem_ = store.FindItem(ExportTaskInfoType, ExportTaskKey);
    if (tasksItem_) {
        if (tasksItem_->HasObject()) tasksItem_->LoadObject(*tasks_);
    } else {
        tasksItem_ = store.GetOrCreateItem(ExportTaskInfoType, ExportTaskKey);
    }
}

void TASSERTFilterFrame::LoadUserMsg() {
    auto& store = platform::CurrentUIContext().GetAppOptInfoProvider();
    const std::string key = "GD_SelFieldConfig" + std::to_string(assets_jobs::tbl_GD_AssetCard_H);
    userMsgItem_ = store.FindItem(SelFieldInfoType, key);
    if (userMsgItem_ && userMsgItem_->HasObject()) userMsgItem_->LoadObject(userMsg_);
    else if (!userMsgItem_) userMsgItem_ = store.GetOrCreateItem(SelFieldInfoType, key);
    // Set again after loading, because the loaded object may have replaced the value given in the
    // constructor.
    userMsg_.Data.TableID = int32_t(assets_jobs::tbl_GD_AssetCard_H);
}

// Rebuilds columns_ and clears the grid, so cell contents must be written after it. The field
// choice is a comma list of column ids: "6, 8,x,15" gives columns 6, 8 and 15, as parts that
// aren't digits and unknown ids are skipped. A blank choice takes all columns of the table. For
// SelGrid the chosen cards are drawn again as well, each with its tick set.
void TASSERTFilterFrame::FillGridTitle(platform::TK8GridView& grid) {
    const auto& label = platform::TableLabelByID(assets_jobs::tbl_GD_AssetCard_H);
    columns_.clear();
    if (!platform::Trim(userMsg_.Data.FieldName).empty()) {
        for (const std::string& part : platform::SplitString(userMsg_.Data.FieldName, ',')) {
            const std::string t = platform::Trim(part);
            if (t.empty() || !std::all_of(t.begin(), t.end(), [](char ch) { return std::isdigit((unsigned char)ch); }))
                continue;
            if (const auto* c = label.FindColumnLabel(int16_t(std::stoi(t)))) columns_.push_back(c);
        }
    } else {
        for (const auto& c : label.GetColumns()) columns_.push_back(&c);
    }
    grid.ClearCells();
    // Data starts at column 2, after column 0 and the tick column, so columns_[0] is shown in grid
    // column 2.
    grid.SetColCount(int(columns_.size()) + 2);
    const int lines = &grid == &SelGrid ? std::max<int>(1, int(selLines_.size())) : 1;
    grid.SetRowCount(lines + 1);
    grid.SetCells(kSelCol, 0, "选择");
    grid.Columns(kSelCol).Visible = !(msg_ && msg_->Data.CallerSelects);
    for (size_t i = 0; i < columns_.size(); ++i) {
        grid.SetCells(int(i) + 2, 0, columns_[i]->Caption());
        grid.Columns(int(i) + 2).Visible = CheckColumnVisibled(*columns_[i]);
    }
    if (&grid == &SelGrid)
        for (size_t l = 0; l < selLines_.size(); ++l) {
            TK8CacheItem* row = selLines_[l];
            if (!row) continue;
            grid.SetCells(kSelCol, int(l) + 1, "1");
            for (size_t i = 0; i < columns_.size(); ++i)
                grid.SetCells(int(i) + 2, int(l) + 1, row->FieldByColumnID(columns_[i]->ColumnID()).AsString());
        }
}

void TASSERTFilterFrame::FillEnumCombBox() {
    TypeCombo.Clear();
    // Entry 0 carries no object and means no restriction; BuildSqlTail therefore reads the object
    // just for indexes above 0.
    TypeCombo.AddItem("全部");
    std::vector<std::pair<std::string, std::unique_ptr<TEnumItem>>> types;
    GetCardTypes(platform::CurrentUIContext(), types);
    const std::string cfg = platform::Trim(msg_->Data.CfgText);
    for (auto& [name, item] : types) {
        if (!cfg.empty() && cfg.find(std::to_string(item->ID)) == std::string::npos) continue;
        TypeCombo.AddItem(name, item.get());
        // The combo holds a raw pointer, so the item is kept alive in enumItems_. Moving the
        // unique_ptr doesn't move the item, and the pointer stays valid.
        enumItems_.push_back(std::move(item));
    }
}

void TASSERTFilterFrame::FillBMToTreeView() {
    DeptTree.Clear();
    auto empty = std::make_unique<TEnumItem>();
    platform::TTreeNode& root = DeptTree.AddChild(nullptr, "部门", empty.get());
    enumItems_.push_back(std::move(empty));
    auto none = std::make_unique<TEnumItem>();
    // The marker -1 together with an empty code lets BuildSqlTail tell this node from the root and
    // ask for cards without a department.
    none->ID = -1;
    DeptTree.AddChild(&root, "（无部门）", none.get());
    enumItems_.push_back(std::move(none));
    auto& ctx = platform::CurrentUIContext();
    auto rs = ctx.OpenRecordSet(
        " select T.RwID, T.StdCode, T.StdName, T.prntcode, T.\"LEVEL\" from JC_BM T where T.OrgID=? or T.OrgID = 0 "
        "order by T.stdcode",
        {platform::Variant(ctx.GetOrgRwID())});
    for (; !rs->Eof(); rs->Next()) {
        auto item = std::make_unique<TEnumItem>();
        item->ID = rs->Fields(0).AsInteger();
        item->Code = rs->Fields(1).AsString();
        item->Name = rs->Fields(2).AsString();
        item->Path = rs->Fields(3).AsString();
        item->Level = rs->Fields(4).AsInteger();
        // The parent is the node whose path, extended by this row's id and "|", equals this row's
        // path: id 9 with path "1|5|9|" goes under the node with path "1|5|". The search covers
        // nodes already added, so a parent has to come earlier in the query order; a row without a
        // match goes under the root.
        platform::TTreeNode* parent = &root;
        const auto nodes = DeptTree.AllNodes();
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            const auto* p = std::any_cast<TEnumItem*>((*it)->Data);
            if (p && p->ID > 0 && p->Path + std::to_string(item->ID) + "|" == item->Path) {
                parent = *it;
                break;
            }
        }
        DeptTree.AddChild(parent, item->Code + " " + item->Name, item.get());
        enumItems_.push_back(std::move(item));
    }
}

// Turns the message's fields, the type combo and the department tree into one condition. Empty
// texts, unset dates and ids of 0 add nothing, so an untouched page gives an empty string and
// FillFrameDatas leaves the clause out.
std::string TASSERTFilterFrame::BuildSqlTail() {
    if (!msg_ || !query_) return "";
    try {
        std::vector<std::string> parts;
        platform::TQELSimpleFilter simple;
        const auto& d = msg_->Data;
        const std::string code = platform::Trim(d.Text1);
        if (!code.empty())
            simple.AddItem(Flag("AppVer_ZCGL_KVD") && !Flag("AppVer_ZCGL_RAHM") ? "BillStdCode" : ColumnNameOf(6), code,
                           code, true);
        const std::string name = platform::Trim(d.Text2);
        if (!name.empty()) simple.AddItem(ColumnNameOf(8), name, name, true);
        std::string text;
        // Each date is added as its own item with the other bound empty, so either end of a range
        // can be given alone.
        if (DateGiven(d.Value1, text)) simple.AddItem(ColumnNameOf(15), text, "", false);
        if (DateGiven(d.Value2, text)) simple.AddItem(ColumnNameOf(15), "", text, false);
        if (DateGiven(d.Value3, text)) simple.AddItem(ColumnNameOf(39), text, "", false);
        if (DateGiven(d.Value4, text)) simple.AddItem(ColumnNameOf(39), "", text, false);
        platform::TQELQueryUtil util("");
        for (const auto& c : query_->Columns()) util.AddColumn(c.Name, c.Caption, c.DataType, c.Name);
        // The code, name and date columns used above must be known to the util even when the
        // user's field choice, from which query_ was built, doesn't contain them.
        for (int16_t id : {6, 8, 15, 39})
            if (!util.FindColumn(ColumnNameOf(id)))
                util.AddColumn(ColumnNameOf(id), "", id == 15 || id == 39 ? platform::dtDateTime : platform::dtString,
                               ColumnNameOf(id));
        if (!util.FindColumn("BillStdCode")) util.AddColumn("BillStdCode", "", platform::dtString, "BillStdCode");
        const std::string simpleSql = simple.BuildFilter(util);
        if (!simpleSql.empty()) parts.push_back(simpleSql);
        if (TypeCombo.ItemIndex() > 0) {
            const auto* type = std::any_cast<TEnumItem*>(TypeCombo.Items(TypeCombo.ItemIndex()).Object);
            parts.push_back(fmt::format(" ({} in ({}) ) ", ColumnNameOf(13), type->ID));
        }
        if (d.Int4 > 0) parts.push_back(fmt::format(" ({} in ({}) ) ", ColumnNameOf(41), d.Int4));
        if (d.Int3 > 0) parts.push_back(fmt::format(" ({} in ({}) ) ", ColumnNameOf(44), d.Int3));
        if (d.NormalFilter && DeptTree.Selected()) {
            const auto* node = std::any_cast<TEnumItem*>(DeptTree.Selected()->Data);
            // Matches by code prefix, so code "01" also finds cards of "0102". The root has
            // neither a code nor the marker -1 and adds no condition.
            if (node && !node->Code.empty())
                parts.push_back(" (" + ColumnNameOf(45) + " like " + platform::QuotedStr(node->Code + "%") + " ) ");
            else if (node && node->ID == -1)
                parts.push_back(fmt::format(" ({0} = 0 or {0} is null ) ", ColumnNameOf(44)));
        }
        std::string tail;
        for (const auto& p : parts) tail += (tail.empty() ? "" : " AND ") + p;
        return tail;
    } catch (const std::exception&) {
        return "";
    }
}

// Starts a search without a task condition. The page info is replaced so that paging begins again
// at the first page, but a positive page size is kept.
void TASSERTFilterFrame::PostDefaultTask() {
    if (!query_ || !msg_) return;
    taskSql_.clear();
    const int size = msg_->Data.PageInfo.PageSize > 0 ? msg_->Data.PageInfo.PageSize : assets_jobs::AssetPageSize;
    msg_->Data.PageInfo = assets_jobs::NewPageInfo(size);
    msg_->Data.PageInfo.PageKeys = {0};
    FillFrameDatas(assets_jobs::potFirst);
}

void TASSERTFilterFrame::PositionTasks() {
    if (!tasks_) return;
    tasks_->SetIdx(TaskList.ItemIndex());
    if (!query_ || !tasks_->GetCurrSimpleFilter()) return;
    CardGrid.SetRowCount(2);
    // Every page of a task query keeps the task's condition.
    taskSql_ = tasks_->GetCurrSimpleFilter()->BuildFilter(*query_);
    msg_->Data.PageInfo = assets_jobs::NewPageInfo(assets_jobs::AssetPageSize);
    msg_->Data.PageInfo.PageKeys = {0};
    FillFrameDatas(assets_jobs::potFirst);
}

// Leaves taskSql_ and the page info as they are, so the page buttons move within the query already
// running.
void TASSERTFilterFrame::Fetch(assets_jobs::TPageOpeType ope) { FillFrameDatas(ope); }

void TASSERTFilterFrame::FillFrameDatas(assets_jobs::TPageOpeType ope) {
    const auto* label = platform::TableLabelOfID(assets_jobs::tbl_GD_AssetCard_H);
    if (!label || !msg_) return;
    // lines_ points into rows_, so both are emptied together; old pointers would dangle after the
    // rows are gone.
    rows_.Clear();
    lines_.clear();
    FillGridTitle(CardGrid);
    // The query works on a copy, so the clauses added below don't pile up in the caller's CondSQL
    // from one page to the next. The parentheses keep an "or" inside a clause from weakening the
    // conditions before it.
    assets_jobs::TASSERTFilterData rec = msg_->Data;
    rec.PageInfo.PageOpe = ope;
    std::string cond = msg_->Data.CondSQL;
    if (!taskSql_.empty()) cond += " and (" + taskSql_ + ")";
    const std::string tail = BuildSqlTail();
    if (!tail.empty()) cond += " and (" + tail + ")";
    rec.CondSQL = cond;
    auto sets = platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID, {}, {0, 1, 3});
    // Paging state goes back into the message because the next page request starts from it.
    msg_->Data.PageInfo = rec.PageInfo;
    if (sets.empty()) return;
    label->LoadCacheItems(*sets[0], rows_);
    // At least two rows remain, the header and one blank line, when nothing is found.
    CardGrid.SetRowCount(std::max(2, rows_.Count() + 1));
    for (int i = 0; i < rows_.Count(); ++i) {
        TK8CacheItem& row = rows_.ItemAs<TK8CacheItem>(i);
        lines_.push_back(&row);
        CardGrid.SetCells(kSelCol, i + 1, "0");
        for (size_t c = 0; c < columns_.size(); ++c)
            CardGrid.SetCells(int(c) + 2, i + 1, row.FieldByColumnID(columns_[c]->ColumnID()).AsString());
    }
    if (msg_->Data.CallerSelects)
        for (size_t i = 0; i < lines_.size(); ++i) Tick(int(i) + 1, true);
}

TK8CacheItem* TASSERTFilterFrame::CardAt(int row) const {
    return row >= 1 && row <= int(lines_.size()) ? lines_[size_t(row - 1)] : nullptr;
}

// Identifies a card across fetches, where the row objects differ each time. A row without a G_id
// value uses its id with a "#" in front, so id 57 gives "#57" and isn't mistaken for a G_id.
std::string TASSERTFilterFrame::RowKey(TK8CacheItem& row) const {
    auto guid = row.FindField("G_id");
    const std::string g = guid.Item() ? guid.AsString() : std::string();
    return g.empty() ? "#" + row.FieldByColumnID(1).AsString() : g;
}

int TASSERTFilterFrame::FindSelLine(const std::string& key) const {
    for (size_t i = 0; i < selLines_.size(); ++i)
        if (selLines_[i] && RowKey(*selLines_[i]) == key) return int(i);
    return -1;
}

// Brings CardGrid, selection_ and selLines_ in line for one card. In single selection the other
// ticks and the previous choice are dropped first. A second tick on a chosen card adds nothing,
// since the key is looked up before a copy is made.
void TASSERTFilterFrame::Tick(int row, bool ticked) {
    TK8CacheItem* card = CardAt(row);
    if (!card) return;
    if (msg_ && msg_->Data.SingleSel) {
        for (size_t i = 0; i < lines_.size(); ++i)
            if (int(i) + 1 != row) CardGrid.SetCells(kSelCol, int(i) + 1, "0");
        selection_.Clear();
        selLines_.assign(1, nullptr);
    }
    CardGrid.SetCells(kSelCol, row, ticked ? "1" : "0");
    const std::string key = RowKey(*card);
    const int found = FindSelLine(key);
    if (ticked && found < 0) {
        // A copy is needed because the next fetch clears rows_. selection_ owns it, while
        // selLines_ keeps a plain pointer for display order.
        auto copy = platform::TableLabelByID(card->GetTableID()).CreateEmptyCacheItem();
        copy->Assign(*card);
        TK8CacheItem* raw = copy.get();
        selection_.Add(std::unique_ptr<platform::TQELBase>(copy.release()));
        // A null at the end is the placeholder of an empty selection and is replaced by the first
        // card.
        if (selLines_.back() != nullptr) selLines_.insert(selLines_.begin(), raw);
        else {
            selLines_.pop_back();
            selLines_.insert(selLines_.begin(), raw);
        }
    } else if (!ticked && found >= 0) {
        TK8CacheItem* gone = selLines_[size_t(found)];
        // The pointer leaves selLines_ before the card leaves selection_, as the redraw below
        // reads each non-null entry.
        selLines_.erase(selLines_.begin() + found);
        if (selLines_.empty()) selLines_.push_back(nullptr);
        selection_.Remove(gone);
    }
    FillGridTitle(SelGrid);
}

// With ask false it saves just when something was modified. With ask true and the default task
// selected, the user may name a new task: it takes over the conditions of task 0, which is then
// emptied for the next use. If no name is given, the list is still stored as it stands.
bool TASSERTFilterFrame::SaveTasks(bool ask) {
    if (!tasks_ || (!ask && !modified_)) return false;
    tasks_->SetIdx(TaskList.ItemIndex());
    if (ask && tasks_->Idx() == 0) {
        std::string name;
        if (platform::InputQuery("任务命名", "请输入新增的任务名称：", name) && !platform::Trim(name).empty()) {
            platform::TQELSimpleFilter& task0 = tasks_->GetSimpleFilters(0);
            platform::TQELSimpleFilter& added = tasks_->NewSimple();
            added.AssignSelfAndSub(task0);
            added.Data.Caption = name;
            TaskList.AddItem(name);
            TaskList.SetItemIndex(tasks_->Count() - 1);
            task0.Clear();
        }
    }
    if (tasksItem_) {
        tasksItem_->SetObject(*tasks_);
        platform::CurrentUIContext().GetAppOptInfoProvider().SaveItem(*tasksItem_);
    }
    modified_ = false;
    return true;
}

void TASSERTFilterFrame::DeleteCurrTask() {
    const int index = TaskList.ItemIndex();
    if (!tasks_->DeleteSimple(index)) return;
    if (index > 0) {
        TaskList.Items.erase(TaskList.Items.begin() + index);
        // DeleteSimple has already adjusted the current index, so the list takes it over;
        // PositionTasks then reads it back from the list and runs that task's query.
        TaskList.SetItemIndex(tasks_->Idx());
        PositionTasks();
        // Needed because SaveTasks(false) returns without storing when nothing is marked as
        // modified.
        modified_ = true;
        SaveTasks(false);
    }
}

void TASSERTFilterFrame::ConfirmAndReturn() {
    std::vector<TK8CacheItem*> chosen;
    for (size_t l = 0; l < selLines_.size(); ++l)
        if (selLines_[l] && platform::TextToBool(SelGrid.Cells(kSelCol, int(l) + 1))) chosen.push_back(selLines_[l]);
    if (msg_->Data.SingleSel && chosen.size() >= 2) {
        platform::ShowMessage("当前业务只能选择一笔资产,请重新选择！");
        return;
    }
    for (TK8CacheItem* row : chosen) {
        // Looked up anew for each card, because every extraction shifts the positions behind it.
        // Extracting hands ownership from selection_ to the message.
        const int i = selection_.IndexOf(row);
        if (i >= 0) msg_->Add(selection_.Extract(i));
    }
    if (msg_->Data.Modal) {
        Finish(1);
    } else {
        // A caller that isn't modal gets the result through the callback, which runs before the
        // form is closed.
        if (msg_->OnSelected) msg_->OnSelected(msg_);
        CloseParentForm();
    }
}

void TASSERTFilterFrame::ExportSelectDatas() {
    std::vector<int> ticked;
    for (size_t l = 0; l < selLines_.size(); ++l)
        if (selLines_[l] && platform::TextToBool(SelGrid.Cells(kSelCol, int(l) + 1))) ticked.push_back(int(l) + 1);
    if (ticked.empty()) {
        platform::ShowMessage("没有选中要传出的资产,请选择");
        return;
    }
    SaveTasks(false);
    platform::TK8GridView out;
    out.SetColCount(int(columns_.size()) + 1);
    out.SetRowCount(int(ticked.size()) + 1);
    // The tick column is left out of the export: SelGrid column 2 becomes column 1, and the
    // captions go to row 0.
    for (size_t c = 0; c < columns_.size(); ++c) out.SetCells(int(c) + 1, 0, SelGrid.Cells(int(c) + 2, 0));
    for (size_t r = 0; r < ticked.size(); ++r)
        for (size_t c = 0; c < columns_.size(); ++c) out.SetCells(int(c) + 1, int(r) + 1, SelGrid.Cells(int(c) + 2, ticked[r]));
    platform::sharedclient::TGridImport grid(&out, 1);
    platform::sharedclient::TTransDataFilterAtom atom;
    atom.Data.SourceClassID = int32_t(K8ClassID);
    atom.Data.Kind = 1;
    atom.GridObject = &grid;
    DoFilterObject(atom, 0);
}

void TASSERTFilterFrame::Finish(int result) {
    if (msg_ && msg_->Data.Modal) SetModalResult(result);
    else CloseParentForm();
}

}  // namespace assets_client
