#include "K8ShellBills.h"
#include "platform/billdesign/billshown.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/billdesign/qalysrefbill.h"
#include "platform/formkit.h"
#include "platform/rightskit/menurights.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/sqldb.h"

using platform::EQELException;

namespace k8shell {

namespace {

// ---- the sample bill ----------------------------------------------------------------------

constexpr uint32_t tblSampleHead = 0x7E6F0;
constexpr uint32_t tblSampleItem = 0x7E6F1;
constexpr int32_t kSampleNumber = 9901;

constexpr platform::TQELTableLabelData kSampleHead = {
    "BD_SampleHead", "示例单据表头", tblSampleHead, 0, 0, 0x7E6F0001, 0, platform::tkBill, 4, 0};
constexpr platform::TQELColumnLabelData kSampleHeadColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, platform::dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "", "", 0, 0, 0, 3, 0, 0, 0, platform::dtInteger, 0x11, {}},
    {"BillCode", "单据号", "''", "", 0, 0, 0, 6, 30, 0, 0, platform::dtString, 0x14, {}},
    {"BillTag", "格式", "0", "", 0, 0, 0, 13, 0, 0, 0, platform::dtInteger, 0x11, {}},
    {"Remark", "摘要", "''", "", 0, 0, 0, 20, 200, 0, 0, platform::dtString, 0x10, {}},
    {"Total", "合计", "0", "", 0, 0, 0, 21, 0, 2, 0, platform::dtCurrency, 0x10, {}},
};
constexpr platform::TQELTableLabelData kSampleItem = {
    "BD_SampleItem", "示例单据明细", tblSampleItem, 0, 0, 0x7E6F0003, 0, platform::tkOther, 4, 0};
constexpr platform::TQELColumnLabelData kSampleItemColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, platform::dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "0", "", tblSampleHead, 1, 0, 2, 0, 0, 0, platform::dtInteger, 0x13, {}},
    {"Kind", "类别", "''", "", 0, 0, 0, 20, 40, 0, 0, platform::dtString, 0x10, {}},
    {"Amount", "金额", "0", "", 0, 0, 0, 21, 0, 2, 0, platform::dtCurrency, 0x10, {}},
};
constexpr platform::TQELTableDef kSampleTables[] = {{&kSampleHead, kSampleHeadColumns},
                                                    {&kSampleItem, kSampleItemColumns}};

// The sample's model: a code is required; the head total follows the rows.
class TShellSampleBillModel : public platform::TAllFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TShellSampleBillModel, 0x7E6F0101, kSampleNumber);
    std::string ModelDescription() const override { return "示例单据"; }
    bool CheckBill() override {
        if (platform::Trim(GetMasterCtrlColumnSets().FieldByName("BillCode").AsString()).empty()) {
            MsgLog().LogMsg(2, "单据号不能为空。");
            return false;
        }
        return true;
    }
    bool BeforeSave() override {
        platform::Currency total;
        for (int i = 0; i < BillDataObj().DetailCount(); ++i)
            total += BillDataObj().DetailItem(i).FieldByName("Amount").AsCurrency();
        GetMasterCtrlColumnSets().FindColumnSet("Total")->SetValue(platform::Variant(total));
        return true;
    }
};

}  // namespace

class TShellSampleBill {
public:
    explicit TShellSampleBill(platform::TSqlDatabase& db) : tables_(kSampleTables, 1) {
        platform::ModelModuleRegSelf<TShellSampleBillModel>();
        platform::ModelRegSelf<TShellSampleBillModel>(true);
        db.EnsureSchema();
        if (platform::BillFormatsOfModel(kSampleNumber).empty()) {
            platform::TBillFormat f;
            f.StdCode = "01";
            f.BillName = "示例单据";
            f.ModelID = kSampleNumber;
            f.ModelClassID = TShellSampleBillModel::K8ClassID;
            f.MasterTableID = tblSampleHead;
            f.DetialTableID = tblSampleItem;
            f.TableRelation = 1;
            platform::SaveBillFormat(f);
        }
    }
    ~TShellSampleBill() {
        platform::ModelRegSelf<TShellSampleBillModel>(false);
        platform::ModelRegistry().Unregister<TShellSampleBillModel>();
    }

private:
    platform::TTableCatalogueRegistrar tables_;
};

TShellBills::TShellBills(std::shared_ptr<platform::TSqlDatabase> db)
    : db_(std::move(db)),
      references_(std::make_unique<platform::TBillReferenceHandler>()),
      drillDown_(std::make_unique<platform::TQalysRefBillHandler>()) {
    // A module's bill entry (and a drill-down to a bill) opens the bill in
    // its own window, as at the console.
    references_->OpenInWindows = true;
}

TShellBills::~TShellBills() = default;

void TShellBills::InstallSample() {
    if (!sample_) sample_ = std::make_unique<TShellSampleBill>(*db_);
}

// ---- the command -----------------------------------------------------------------------------

const char* const kBillCommandUsage =
    "bill open <模型号|0x类标识> [行ID] [mode 值] | bill set [行] <字段> <值> | bill lookup [行] <字段> [list] [编码...] | "
    "bill show | bill sample";
const char* const kBillCommandHelp =
    "单据：按单据模型号或模型类打开单据（缺省新增，给行ID时装入；mode 给出打开单据的模式值），以用户输入设置表头字段或第几行明细的字段，"
    "在字段上参照基础数据（list 后不给编码时列出可选的项，给编码时为多选参照；选中给出的编码，模型自己弹出的选择用 pick 回答），"
    "打印表头与明细；sample 安装示例单据（模型号 9901）。保存、删除等用 exec。";

namespace {

uint32_t ParseBillNumber(const std::string& text, const char* what) {
    try {
        size_t used = 0;
        // Decimal, as the numbers are listed; a class identifier in hex with 0x.
        const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        const unsigned long v = std::stoul(text, &used, hex ? 16 : 10);
        if (used == text.size() && v <= 0xFFFFFFFFul) return uint32_t(v);
    } catch (const std::exception&) {
    }
    throw EQELException(std::string(what) + " \"" + text + "\" 不是有效的数字。");
}

// The bill of the current window: a bill window's, else the bill showing
// on a page of the window (a screen hosting its bills on tabs).
platform::TBillView* CurrentBillView(platform::TForm* current) {
    platform::TForm* form = current ? current : platform::ActiveForm();
    if (!form) throw EQELException("当前窗口不是单据；bill open 打开单据。");
    if (auto* frame = dynamic_cast<platform::TBillViewFrame*>(form->HostedFrame())) return frame->View();
    platform::TBillView* shown = nullptr;
    form->ForEachControl([&](platform::TControl& c) {
        auto* view = dynamic_cast<platform::TBillView*>(&c);
        if (!shown && view && view->Model() && view->IsShowing()) shown = view;
    });
    if (!shown) throw EQELException("当前窗口不是单据；bill open 打开单据。");
    return shown;
}

// A field as messages name it: its caption and its code ("科目代码(KMCode)").
std::string FieldTitle(const platform::TK8CtrlColumnSet& cs) {
    const std::string caption = platform::Trim(cs.ColumnLabel().Caption());
    return "“" + (caption.empty() ? std::string(cs.FieldName()) : caption) + "”";
}

// The part of a bill a field set belongs to, as a person reads it: "单据“示例单据”".
std::string BillPartTitle(platform::TK8CtrlColumnSets& sets) {
    const std::string caption = platform::Trim(sets.TableLabel().Caption());
    return caption.empty() ? "单据" : "“" + caption + "”";
}

// The field a person names: by its code (the column's name, as stored), else
// by its caption as the bill shows it. A caption several shown fields carry
// is refused naming their codes.
platform::TK8CtrlColumnSet& BillField(platform::TK8CtrlColumnSets& sets, const std::string& field) {
    if (platform::TK8CtrlColumnSet* cs = sets.FindColumnSet(field)) return *cs;
    const std::string wanted = platform::Trim(field);
    std::vector<platform::TK8CtrlColumnSet*> shown, hidden;
    for (int i = 0; i < sets.Count(); ++i) {
        platform::TK8CtrlColumnSet& cs = sets.Items(i);
        if (wanted.empty() || platform::Trim(cs.ColumnLabel().Caption()) != wanted) continue;
        (platform::BillFieldShown(cs) ? shown : hidden).push_back(&cs);
    }
    const auto& found = shown.empty() ? hidden : shown;
    if (found.size() == 1) return *found.front();
    if (found.empty())
        throw EQELException(fmt::format("{}没有字段“{}”（按字段标题；bill show 列出字段）。", BillPartTitle(sets), field));
    std::string codes;
    for (const auto* cs : found) codes += (codes.empty() ? "" : "、") + std::string(cs->FieldName());
    throw EQELException(fmt::format("{}有多个标题为“{}”的字段，请用字段代码：{}。", BillPartTitle(sets), field, codes));
}

// A value of a base-data column as a person reads it: a dictionary
// entry by its caption, else the value itself.
std::string FilterValueText(const platform::TQELDBColumnLabel* column, const platform::Variant& value) {
    const std::string text = value.IsNull() ? std::string() : value.AsString();
    if (!column || column->RefTableID() != platform::tbl_EnumDict || column->RefDictKind() == 0) return text;
    const platform::TQELCollection& entries =
        platform::CurrentUIContext().GetBaseDataProvider(platform::tbl_EnumDict).Rows();
    for (int i = 0; i < entries.Count(); ++i) {
        auto& e = entries.ItemAs<platform::TK8CacheItem>(i);
        if (e.FieldByColumnID(platform::enumFamily).AsInteger() == column->RefDictKind() &&
            platform::Trim(e.FieldByColumnID(platform::enumCode).AsString()) == text)
            return "“" + platform::Trim(e.FieldByColumnID(platform::enumValue).AsString()) + "”";
    }
    return text;
}

// The bill's own conditions on a lookup, as a person reads them: "科目类别为
// 12 或 13", "科目用途为“应付科目”"; empty without conditions.
std::string FixedFiltersText(uint32_t table, const std::vector<platform::TBaseDataFixedFilterRec>& filters,
                             bool alternatives) {
    if (filters.empty()) return {};
    const platform::TQELTableLabel& label = platform::CurrentUIContext().GetBaseDataProvider(table).Label();
    // Filters on one column read "为 a 或 b"; filters on several columns are
    // joined by 或 when any may hold, else by 且.
    std::vector<std::pair<int16_t, std::vector<std::string>>> byColumn;
    for (const auto& f : filters) {
        const platform::TQELDBColumnLabel* column = label.FindColumnLabel(f.ColumnID);
        auto at = std::find_if(byColumn.begin(), byColumn.end(), [&](const auto& c) { return c.first == f.ColumnID; });
        if (at == byColumn.end()) at = byColumn.insert(byColumn.end(), {f.ColumnID, {}});
        at->second.push_back(FilterValueText(column, f.Value));
    }
    std::string out;
    for (const auto& [columnID, values] : byColumn) {
        const platform::TQELDBColumnLabel* column = label.FindColumnLabel(columnID);
        std::string caption = column ? platform::Trim(column->Caption()) : std::string();
        if (caption.empty()) caption = fmt::format("第 {} 列", columnID);
        std::string any;
        for (const auto& v : values) any += (any.empty() ? "" : (alternatives || values.size() > 1 ? " 或 " : " 且 ")) + v;
        const bool quoted = any.rfind("“", 0) == 0;
        out += (out.empty() ? "" : (alternatives ? " 或 " : " 且 ")) + caption + (quoted ? "为" : "为 ") + any;
    }
    return out;
}

// Why the lookup of a reference did not offer the row of that code: no such
// row, a category, a row set not selectable or not in use, goods without a
// unit, else the bill's own conditions, named when the lookup carried them.
std::string WhyNotOffered(uint32_t table, const std::string& code, const std::string& conditions = {}) {
    platform::TBaseDataProvider& provider = platform::CurrentUIContext().GetBaseDataProvider(table);
    const std::string what = provider.Label().Caption();
    platform::TK8CacheItem* row = provider.FindByColumn(platform::bcCode, platform::Variant(code));
    if (!row) return fmt::format("{}中没有编码为“{}”的项目", what, code);
    auto flagOff = [&](const char* name) {
        auto f = row->FindField(name);
        return f.Item() && !f.IsNull() && !f.AsBoolean();
    };
    if (provider.IsCategory(*row)) return fmt::format("“{}”是{}的类别，只能选择明细项目", code, what);
    if (flagOff("IsSelectable")) return fmt::format("“{}”设为不可选", code);
    if (flagOff("StartFlag")) return fmt::format("“{}”没有启用", code);
    if (auto unit = row->FindField("JLDWID"); unit.Item() && (unit.IsNull() || unit.AsInt64() == 0))
        return fmt::format("“{}”没有计量单位", code);
    if (!conditions.empty()) return fmt::format("“{}”不符合单据对{}的限定条件：{}", code, what, conditions);
    return fmt::format("“{}”不符合单据对{}的限定条件", code, what);
}

// A field's caption as a list's heading names it.
std::string PlainCaption(const platform::TK8CtrlColumnSet& cs) {
    const std::string caption = platform::Trim(cs.ColumnLabel().Caption());
    return caption.empty() ? std::string(cs.FieldName()) : caption;
}

// The choices of a dictionary field, one a line: the caption, after the
// entry's code where the field holds codes (科目类别 "12 现金"); a field
// holding the entry's ID lists captions alone (折旧方法 "平均年限法"), as
// its drop-down does.
std::string ChoiceList(const platform::TK8CtrlColumnSet& cs, const std::string& field) {
    const auto choices = cs.Choices();
    if (choices.empty()) return fmt::format("字段 {} 没有可选的项。\n", field);
    const bool byID = cs.RefColumnID() == platform::enumID;
    std::string out = fmt::format("{} 可选 {} 项：\n", field, choices.size());
    for (const auto& c : choices)
        out += "  " + (byID || c.Code.empty() || c.Code == c.Caption ? c.Caption : c.Code + " " + c.Caption) + "\n";
    return out;
}

// The rows a lookup offers, one a line: code and name, categories marked.
std::string OfferedList(uint32_t table, const std::vector<platform::TK8CacheItem*>& rows, const std::string& field,
                        const std::string& conditions) {
    platform::TBaseDataProvider& provider = platform::CurrentUIContext().GetBaseDataProvider(table);
    if (rows.empty()) {
        // Rows there are, but the bill's conditions keep none: the
        // conditions are what to change, not the list.
        if (provider.Count() > 0)
            return fmt::format("字段 {} 没有可选的项：{}中没有符合单据限定条件的项目{}。\n", field, provider.Label().Caption(),
                               conditions.empty() ? std::string() : "（" + conditions + "）");
        const auto* l = platform::CurrentUIContext().TableLabelOfID(table);
        return fmt::format("字段 {} 没有可选的项{}。\n", field,
                           l && *l->Caption() ? std::string("：先在“maintain ") + l->Caption() + "”中增加" : "");
    }
    std::string out = fmt::format("{} 可选 {} 项：\n", field, rows.size());
    auto text = [](platform::TK8CacheItem& r, int16_t column) {
        auto f = r.FindFieldByColumnID(column);
        return f.Item() && !f.IsNull() ? platform::Trim(f.AsString()) : std::string();
    };
    for (auto* r : rows)
        out += "  " + text(*r, platform::bcCode) + " " + text(*r, platform::bcName) +
               (provider.IsCategory(*r) ? "（类别）" : "") + "\n";
    return out;
}

// A lookup on a head field or on a field of a detail row, as a person runs
// it from the cell: the offered rows are the referenced table's, the model's
// handlers filter them or answer the lookup themselves.
std::string LookupBillField(platform::TBillView& view, const std::vector<std::string>& args) {
    platform::TBizModel& m = *view.Model();
    size_t at = 0;
    int row = 0;
    if (args.size() > 1 && !args[0].empty() && std::isdigit(static_cast<unsigned char>(args[0][0])))
        row = int(ParseBillNumber(args[at++], "明细行号"));
    platform::TK8CtrlColumnSets& sets = row > 0 ? m.GetDetailCtrlColumnSets() : m.GetMasterCtrlColumnSets();
    const std::string& typed = args[at++];
    platform::TK8CtrlColumnSet* cs = &BillField(sets, typed);
    const std::string field = FieldTitle(*cs);
    if (cs->RefTableID() == 0) throw EQELException(fmt::format("字段{}不参照基础数据。", field));
    if (!m.IsEditing()) throw EQELException("单据不在编辑状态；先 exec 新增 或 exec 修改。");
    const bool list = at < args.size() && platform::LowerCase(args[at]) == "list";
    if (list) ++at;
    const std::vector<std::string> codes(args.begin() + long(at), args.end());
    // A dictionary's entry is chosen by its caption or code.
    if (cs->TakesChoices() && cs->RefTableID() == platform::tbl_EnumDict) {
        if (codes.empty()) return ChoiceList(*cs, PlainCaption(*cs));
        std::string text;
        for (const auto& c : codes) text += (text.empty() ? "" : " ") + c;
        bool taken = false;
        platform::RunUserStep([&] {
            if (row > 0 && !sets.LocateIndex(row - 1)) throw EQELException(fmt::format("明细没有第 {} 行。", row));
            taken = cs->SetValueText(text);
        });
        view.RefreshGrid();
        if (!taken) throw EQELException(fmt::format("字段 {} 没有接受值 \"{}\"。", field, text));
        return fmt::format("{} = {}\n", field, cs->DisplayText()) + view.DumpBill();
    }
    std::vector<platform::TK8CacheItem*> offered;
    const platform::TQELCollection& rows = platform::CurrentUIContext().GetBaseDataProvider(cs->RefTableID()).Rows();
    for (int i = 0; i < rows.Count(); ++i) offered.push_back(&rows.ItemAs<platform::TK8CacheItem>(i));
    std::string missing, reasons, conditions;
    // The conditions the model and its tracers put on this lookup, to say
    // which rows a refused code fails.
    platform::TDataMonitor& monitor = sets.GetDataMonitor();
    const int watching = monitor.RegisterBeforeLookup(
        [&](platform::TK8CtrlColumnSet& looked, platform::TBaseDataVisualAtom& atom, bool&) {
            if (&looked != cs) return;
            conditions = FixedFiltersText(cs->RefTableID(), atom.FixedFilters(), atom.FiltersAreAlternatives);
            // The model's own row filter, in the words it gave it.
            if (const std::string& words = atom.UserDynamicFilterWords(); !words.empty())
                conditions += (conditions.empty() ? "" : "；") + words;
        });
    struct TUnwatch {
        platform::TDataMonitor& Monitor;
        int Handle;
        ~TUnwatch() { Monitor.Unregister(Handle); }
    } unwatch{monitor, watching};
    auto picker = [&](const std::vector<platform::TK8CacheItem*>& candidates) {
        std::vector<platform::TK8CacheItem*> picked;
        for (const auto& code : codes) {
            bool found = false;
            for (auto* r : candidates)
                if (r->FindField("StdCode").Item() && r->FindField("StdCode").AsString() == code) {
                    picked.push_back(r);
                    found = true;
                    break;
                }
            if (!found) {
                missing += (missing.empty() ? "" : "、") + code;
                reasons += (reasons.empty() ? "" : "；") + WhyNotOffered(cs->RefTableID(), code, conditions);
            }
            if (!list && !picked.empty()) break;
        }
        return picked;
    };
    bool picked = false;
    // "list" alone: the rows the lookup offers (after the bill's own
    // conditions), one a line, nothing picked.
    // A model that answers a list lookup itself (its own choice dialog)
    // does so as before.
    std::vector<platform::TK8CacheItem*> shownRows;
    const bool showOnly = list && codes.empty();
    bool offeredToPick = false;
    platform::RunUserStep([&] {
        if (row > 0 && !sets.LocateIndex(row - 1)) throw EQELException(fmt::format("明细没有第 {} 行。", row));
        picked = sets.QueryRefData(
            *cs, std::move(offered),
            [&](const std::vector<platform::TK8CacheItem*>& candidates) {
                if (!showOnly) return picker(candidates);
                offeredToPick = true;
                shownRows = candidates;
                return std::vector<platform::TK8CacheItem*>{};
            },
            list);
    });
    if (showOnly && offeredToPick) return OfferedList(cs->RefTableID(), shownRows, PlainCaption(*cs), conditions);
    view.RefreshGrid();
    std::string out;
    if (!missing.empty()) out += "不在可选范围的编码：" + missing + "（" + reasons + "）\n";
    // A lookup the model answers itself (a list lookup inserting rows) has no designer's pick.
    out += "参照" + FieldTitle(*cs) + (picked ? "：已选中" : "") + "\n";
    return out + view.DumpBill();
}

// Opens the bill the atom names in a bill view window: the stored bill of
// that row ID, or a new one (rowID empty). Answers the bill as shown.
std::string ShowBill(platform::TBillReferenceFilterAtom& atom, const std::string& rowID, platform::TForm*& current) {
    atom.Data.RefKind = 255;
    if (!rowID.empty()) {
        atom.Data.RefKind = 1;
        atom.Data.BillIDs = {int32_t(ParseBillNumber(rowID, "行ID"))};
    }
    // A bill the menu opens asks the menu entry's right.
    const auto format = atom.Data.FormatID ? platform::FindBillFormat(atom.Data.FormatID) : std::nullopt;
    if (format || atom.Data.ModelClassID) {
        const platform::ClassID model = platform::ResolveBillModelClass(format ? format->ModelID : 0,
                                                                        format ? format->ModelClassID : 0, atom.Data.ModelClassID);
        platform::rightskit::CheckMenuRightOf(
            [model](const platform::TQELUINvgtInfoRec& e) { return e.ModelClassID != 0 && e.ModelClassID == model; });
    }
    platform::TQELClientBaseFrame* frame = nullptr;
    platform::RunUserStep([&] {
        frame = platform::GetFrameMgr().ShowFrame(nullptr, nullptr, platform::TBillViewFrame::K8ClassID, &atom);
    });
    current = nullptr;
    auto* billFrame = dynamic_cast<platform::TBillViewFrame*>(frame);
    if (!billFrame) throw EQELException("单据没有打开。");
    if (!rowID.empty() && billFrame->Model()->LoadedRowID() == 0) throw EQELException("单据 " + rowID + " 不存在。");
    return billFrame->View()->DumpBill();
}

}  // namespace

bool BillCaptionMatches(const std::string& description, const std::string& name) {
    if (name.empty()) return false;
    if (description == name) return true;
    // "进销存采购-验收单": the module's prefix before a dash.
    for (const char* dash : {"-", "－", "—"}) {
        const std::string tail = dash + name;
        if (description.size() > tail.size() && description.compare(description.size() - tail.size(), tail.size(), tail) == 0)
            return true;
    }
    return false;
}

std::optional<std::string> OpenBillByFormatName(const std::string& name, platform::TForm*& current) {
    const platform::Variant id = platform::CurrentUIContext().Database().QueryValue(
        "select min(RwID) from jc_billformat where BillName = ?", {platform::Variant(name)});
    platform::TBillReferenceFilterAtom atom;
    if (!id.IsNull()) {
        atom.Data.FormatID = int32_t(id.AsInt64());
        return ShowBill(atom, std::string(), current);
    }
    // A bill model of that caption: its first format, else the model alone.
    for (const auto& e : platform::BillModelRegistry().Entries()) {
        auto model = platform::ModelRegistry().TryCreateAs<platform::TAbstractBusinessModel>(e.Info.ID);
        if (!model || !BillCaptionMatches(model->ModelDescription(), name)) continue;
        for (const auto& f : platform::BillFormatsOfModel(int32_t(e.Key)))
            if (!f.ModelClassID || f.ModelClassID == e.Info.ID) {
                atom.Data.FormatID = f.RwID;
                break;
            }
        if (!atom.Data.FormatID) atom.Data.ModelClassID = e.Info.ID;
        return ShowBill(atom, std::string(), current);
    }
    return std::nullopt;
}

std::string RunBillCommand(TShellBills* bills, const std::vector<std::string>& a, platform::TForm*& current,
                           const std::string& usage) {
    if (a.empty()) throw EQELException("用法：" + usage);
    const std::string sub = platform::LowerCase(a[0]);
    std::ostringstream s;
    if (sub == "sample") {
        if (!bills) throw EQELException("没有打开的数据库。");
        bills->InstallSample();
        s << "示例单据已安装：模型号 " << kSampleNumber << "，表 BD_SampleHead、BD_SampleItem\n";
    } else if (sub == "open") {
        if (a.size() < 2) throw EQELException("用法：" + usage);
        platform::TBillReferenceFilterAtom atom;
        const std::string& which = a[1];
        if (which.size() > 2 && platform::LowerCase(which.substr(0, 2)) == "0x") {
            atom.Data.ModelClassID = ParseBillNumber(which, "模型类标识");
        } else {
            const int32_t number = int32_t(ParseBillNumber(which, "单据模型号"));
            const auto formats = platform::BillFormatsOfModel(number);
            if (!formats.empty()) atom.Data.FormatID = formats.front().RwID;
            else atom.Data.ModelClassID = platform::ResolveBillModelClass(number, 0, 0);
        }
        std::string rowID = a.size() > 2 ? a[2] : std::string();
        // "mode N": the mode value the opener hands the bill (a delivery opened for processing: 1).
        const size_t modeAt = rowID == "mode" ? 2 : 3;
        if (a.size() > modeAt && platform::LowerCase(a[modeAt]) == "mode") {
            if (a.size() != modeAt + 2) throw EQELException("用法：" + usage);
            atom.Data.Value = int32_t(ParseBillNumber(a[modeAt + 1], "模式值"));
            if (modeAt == 2) rowID.clear();
        }
        s << ShowBill(atom, rowID, current);
    } else if (sub == "set") {
        if (a.size() < 3) throw EQELException("用法：" + usage);
        auto* view = CurrentBillView(current);
        platform::TBizModel& m = *view->Model();
        // "set <行号> <字段> <值>" sets a line's field, "set <字段> <值>" the
        // head's; the words after the field are the value (as "set" takes them).
        const bool detail = a.size() >= 4 && !a[1].empty() &&
                            std::all_of(a[1].begin(), a[1].end(), [](char c) { return c >= '0' && c <= '9'; });
        platform::TK8CtrlColumnSets& sets = detail ? m.GetDetailCtrlColumnSets() : m.GetMasterCtrlColumnSets();
        const std::string& field = detail ? a[2] : a[1];
        std::string value;
        for (size_t i = detail ? 3 : 2; i < a.size(); ++i) value += (value.empty() && i == (detail ? 3u : 2u) ? "" : " ") + a[i];
        platform::TK8CtrlColumnSet* cs = &BillField(sets, field);
        if (!m.IsEditing()) throw EQELException("单据不在编辑状态；先 exec 新增 或 exec 修改。");
        // A code typed into a column of a base-data code is looked up as the
        // cell's lookup does: the model hears the pick (and fetches what
        // depends on it), and a code the lookup does not offer is refused.
        // The name of a reference is typed as a person reads it: the row of
        // that name (or code) is looked up through the reference's code, so
        // that ID, code and name agree; a typed code never stays a name.
        if (cs->RefTableID() != 0 && cs->RefColumnID() == platform::bcName && !cs->IsPickList() && cs->LinkGroup() &&
            !platform::Trim(value).empty()) {
            platform::TK8CtrlColumnSet* codePart = sets.CodePart(cs->LinkGroup());
            const bool viaCode = codePart && codePart != cs && codePart->RefTableID() == cs->RefTableID() &&
                                 codePart->RefColumnID() == platform::bcCode;
            // A reference with no code column beside its name (the 币别 of
            // receipts and payments) is looked up through the name column.
            if (viaCode || !codePart) {
                platform::TBaseDataProvider& provider =
                    platform::CurrentUIContext().GetBaseDataProvider(cs->RefTableID());
                const std::string typed = platform::Trim(value);
                platform::TK8CacheItem* row = provider.FindByColumn(platform::bcName, platform::Variant(typed));
                if (!row) row = provider.FindByCode(typed);
                if (!row)
                    throw EQELException(fmt::format("字段 {} 没有接受值 \"{}\"：{}中没有这个名称或编码的项目。",
                                                    FieldTitle(*cs), value, provider.Label().Caption()));
                std::vector<std::string> words;
                if (detail) words.push_back(a[1]);
                words.push_back(viaCode ? codePart->FieldName() : cs->FieldName());
                words.push_back(platform::Trim(row->FieldByColumnID(platform::bcCode).AsString()));
                const std::string shown = LookupBillField(*view, words);
                if (shown.rfind("不在可选范围的编码：", 0) == 0)
                    throw EQELException(fmt::format("字段 {} 没有接受值 \"{}\"：不在可选范围。", FieldTitle(*cs), value));
                return shown;
            }
        }
        // A row of a code table the field holds by its ID alone is named by
        // its code or name, and looked up by its code the same way.
        std::string code = value;
        const bool bareRow = cs->TakesChoices() && cs->RefTableID() != platform::tbl_EnumDict;
        if (bareRow && !platform::Trim(value).empty()) {
            const std::string id = platform::ChoiceValueOf(cs->ColumnLabel(), cs->RefTableID(), cs->RefColumnID(), value);
            for (const auto& c : cs->Choices())
                if (c.Value == id) code = c.Code;
        }
        if (cs->RefTableID() != 0 && (cs->RefColumnID() == platform::bcCode || bareRow) && !cs->IsPickList() &&
            !platform::Trim(value).empty()) {
            std::vector<std::string> words;
            if (detail) words.push_back(a[1]);
            words.push_back(field);
            words.push_back(code);
            const std::string shown = LookupBillField(*view, words);
            if (shown.rfind("不在可选范围的编码：", 0) == 0) {
                const size_t open = shown.find("（"), close = shown.find("）\n");
                const std::string why = open != std::string::npos && close != std::string::npos && close > open
                                            ? shown.substr(open + 3, close - open - 3)
                                            : std::string();
                throw EQELException(fmt::format("字段{}没有接受值 \"{}\"：不在可选范围{}。", FieldTitle(*cs), value,
                                                why.empty() ? "" : "（" + why + "）"));
            }
            return shown;
        }
        bool taken = false;
        platform::RunUserStep([&] {
            if (detail) {
                const int row = int(ParseBillNumber(a[1], "明细行号"));
                if (!sets.LocateIndex(row - 1)) throw EQELException(fmt::format("明细没有第 {} 行。", row));
            }
            taken = cs->SetValueText(value);
        });
        view->RefreshGrid();
        if (!taken) throw EQELException(fmt::format("字段{}没有接受值 \"{}\"。", FieldTitle(*cs), value));
        s << field << " = " << cs->DisplayText() << "\n";
    } else if (sub == "lookup") {
        if (a.size() < 2) throw EQELException("用法：" + usage);
        s << LookupBillField(*CurrentBillView(current), std::vector<std::string>(a.begin() + 1, a.end()));
    } else if (sub == "show") {
        s << CurrentBillView(current)->DumpBill();
    } else {
        throw EQELException("用法：" + usage);
    }
    return s.str();
}

}  // namespace k8shell
