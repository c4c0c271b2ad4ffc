// The bill sweep: on a fresh database after "setup all", every shipped bill
// format is opened from its format as a person opens it, a new bill is
// filled (every required head field, the references by their lookups, one
// line in each grid), saved, closed, reopened and compared field by field;
// then changed, saved and reopened again; then deleted, which must leave no
// row of it in any of its tables. A bill made from other bills only is
// opened and looked at, not typed: its window offers no 新增 (or offers it
// greyed), or its model takes no typed line. A format that fails is
// reported with the stage and what the bill said; the run fails when a
// format fails that the list of known failures below does not name.
//
// Each bill is also looked at as a person sees it, new and reopened, in the
// shell's "bill show" and in the browser console's page: no internal column
// (row ID, row version, format tag, head link) is shown, and every shown
// field has a caption.
//
// Usage: k8shell_bill_sweep <package folder>
#include <algorithm>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "K8Shell.h"
#include "K8ShellPackages.h"
#include "WebRender.h"
#include "sweep_basedata.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/core/format.h"
#include "platform/billdesign/billshown.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/formkit.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace {

// Formats that fail today, by bill name, with the stage where they stop and
// why; the modules' own work empties the list.
const std::set<std::string> kKnownFailures = {
    // 打开：splitting hands a unit's budget down to its subordinate units, as
    // its superior handed it down: on a fresh database the login unit has no
    // subordinate unit and nothing handed down.
    "预算拆分录入",
    // 保存：an application asks against a term of a confirmed contract (the
    // contract roll is written when a 付款合同 is confirmed); the sweep makes
    // no contract first.
    "付款申请",
};

// The person in front of the sweep: what the bill says is kept to tell why
// a stage failed, questions are answered yes (delete this bill?
// save the changes?), modal windows are closed.
class TBillSweepUser : public platform::IK8UserInteraction {
public:
    std::vector<std::string> Said;
    std::vector<std::string> Questions;

    int MessageBox(const platform::TMessageBoxInfo& box) override {
        if (box.Buttons != platform::mbOK) {
            Questions.push_back(box.Text);
            return platform::ResultInButtons(platform::mrYes, box.Buttons) ? platform::mrYes : platform::mrOk;
        }
        Said.push_back(box.Text);
        return platform::mrOk;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool FileDialog(platform::TFileDialogInfo&) override { return false; }
    bool SelectDirectory(const std::string&, const std::string&, std::string&) override { return false; }
    void ActOnModalForm(platform::TForm& form) override { form.Close(true); }
};

// A detail table's link to its head: the column that refers to the head's
// row ID, else column 2.
const platform::TQELDBColumnLabel* HeadLink(const platform::TQELDBTableLabel& detail, uint32_t head) {
    for (const platform::TQELDBColumnLabel& c : detail.GetColumns())
        if (c.RefTableID() == head && c.RefColumnID() == platform::bcRwID && c.ColumnID() != platform::bcRwID) return &c;
    return detail.FindColumnLabel(platform::bcMstrID);
}

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

struct TSweepFormat {
    int32_t ID = 0;
    std::string Name;
    uint32_t Master = 0, Detail = 0, Assist = 0;
};

// A stage that did not go through: what failed and what the bill said.
struct ESweepFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TSweepIds : public k8shell::serve::TRenderIds {
public:
    int Id(const platform::TComponent&) override { return ++last_; }

private:
    int last_ = 0;
};

class TBillSweep {
public:
    explicit TBillSweep(TBillSweepUser& user) : user_(user) {}

    // Sweeps one format; throws ESweepFailure naming the stage.
    void Run(const TSweepFormat& f) {
        format_ = f;
        Stages.clear();
        Open(0);
        platform::TBizModel& m = Model();
        // A bill made from other bills only: its window offers no 新增 (or
        // offers it greyed); it is opened, not typed.
        if (!m.IsEditing() && !Offers("新增") && !Offers("增加")) {
            Stages.push_back("由其他单据生成，不能新增");
            Close();
            return;
        }
        if (!m.IsEditing()) Act("新增");
        if (!m.IsEditing()) Fail("新增", "单据没有进入新增状态");
        CheckForm("新单据");
        FillHead(m);
        if (!FillLines(m)) {
            // Its lines come from other bills: the new bill is looked at, not saved.
            Stages.push_back("明细由其他单据生成，不能增行");
            Close();
            return;
        }
        Act("保存");
        if (m.IsEditing() || m.LoadedRowID() <= 0) Fail("保存", "单据没有保存");
        const int32_t id = m.LoadedRowID();
        const std::string saved = Picture(m);
        Close();
        Open(id);
        if (Model().LoadedRowID() != id) Fail("重新打开", "单据没有装入");
        Compare("重新打开", saved, Picture(Model()));
        CheckForm("保存的单据");

        // Changed, saved and reopened; a bill that offers no change (a
        // purchase invoice cannot be changed once saved) goes on to the delete.
        platform::TBizModel& again = Model();
        if (!HasAction("修改")) {
            Stages.push_back("无修改");
        } else {
        Act("修改");
        if (!again.IsEditing() && SaidAudited()) {
            // A bill audited at its save (a stock-taking gain) is not changed
            // any more, and says so.
            Stages.push_back("保存即审核，不能修改");
        } else {
        if (!again.IsEditing()) Fail("修改", "单据没有进入修改状态");
        const std::string changed = Change(again);
        Act("保存");
        if (again.IsEditing()) Fail("修改后保存", "单据没有保存");
        const std::string resaved = Picture(again);
        if (resaved.find(changed) == std::string::npos) Fail("修改后保存", "修改的值“" + changed + "”没有留在单据上");
        Close();
        Open(id);
        Compare("修改后重新打开", resaved, Picture(Model()));
        }
        }

        // Deleted: no row of it anywhere (a bill that offers no delete stays).
        if (!HasAction("删除")) {
            Stages.push_back("无删除");
            Close();
            return;
        }
        Act("删除");
        if (Model().LoadedRowID() == id && SaidAudited()) {
            Stages.push_back("已审核，不能删除");
            Close();
            return;
        }
        if (Model().LoadedRowID() == id) Fail("删除", "单据仍然装着");
        Close();
        for (uint32_t table : {f.Master, f.Detail, f.Assist}) {
            if (!table) continue;
            const platform::TQELDBTableLabel& label = platform::TableLabelByID(table);
            const platform::TQELDBColumnLabel* key =
                table == f.Master ? label.FindColumnLabel(platform::bcRwID) : HeadLink(label, f.Master);
            if (!key) continue;
            const auto left = platform::CurrentUIContext()
                                  .Database()
                                  .QueryValue(fmt::format("select count(*) from {} where {} = ?", label.TableName(),
                                                          key->Name()),
                                              {platform::Variant(id)})
                                  .AsInt64();
            if (left) Fail("删除", fmt::format("表 {} 还有 {} 行", label.TableName(), left));
        }
    }

    // The stages a format does not offer, for the report.
    std::vector<std::string> Stages;

    void CloseAll() {
        try {
            platform::RunUserStep([] { platform::GetFrameMgr().CloseAll(); });
        } catch (const std::exception&) {
        }
        frame_ = nullptr;
    }

private:
    TBillSweepUser& user_;
    TSweepFormat format_;
    platform::TBillViewFrame* frame_ = nullptr;

    [[noreturn]] void Fail(const std::string& stage, const std::string& what) {
        std::string said;
        for (const auto& s : user_.Said) said += (said.empty() ? "" : "；") + s;
        throw ESweepFailure(stage + "：" + what + (said.empty() ? "" : "（" + said + "）"));
    }

    platform::TBizModel& Model() {
        if (!frame_ || !frame_->Model()) Fail("打开", "没有单据窗口");
        return *frame_->Model();
    }

    void Open(int32_t id) {
        user_.Said.clear();
        platform::TBillReferenceFilterAtom atom;
        atom.Data.FormatID = format_.ID;
        atom.Data.RefKind = id ? 1 : 255;
        if (id) atom.Data.BillIDs = {id};
        platform::TQELClientBaseFrame* frame = nullptr;
        try {
            platform::RunUserStep([&] {
                frame = platform::GetFrameMgr().ShowFrame(nullptr, nullptr, platform::TBillViewFrame::K8ClassID, &atom);
            });
        } catch (const std::exception& e) {
            Fail(id ? "重新打开" : "打开", e.what());
        }
        frame_ = dynamic_cast<platform::TBillViewFrame*>(frame);
        if (!frame_ || !frame_->Model()) Fail(id ? "重新打开" : "打开", "单据没有打开");
    }

    void Close() {
        user_.Said.clear();
        platform::TForm* form = frame_ ? frame_->ParentForm() : nullptr;
        try {
            platform::RunUserStep([&] {
                if (form) form->Close(true);
                platform::GetFrameMgr().CloseAll();
            });
        } catch (const std::exception& e) {
            Fail("关闭", e.what());
        }
        frame_ = nullptr;
    }

    // Whether the bill refused the last step because it is audited.
    bool SaidAudited() const {
        for (const auto& said : user_.Said)
            if (said.find("已经审核") != std::string::npos || said.find("已审核") != std::string::npos) return true;
        return false;
    }

    // Whether the bill's window offers an action of that caption enabled.
    bool Offers(const std::string& caption) {
        platform::TForm* form = frame_ ? frame_->ParentForm() : nullptr;
        platform::TAction* action = form ? form->FindAction(caption) : frame_ ? frame_->FindAction(caption) : nullptr;
        if (!action) return false;
        action->Update();
        return action->Enabled();
    }

    // Whether the bill's window offers an action of that caption.
    bool HasAction(const std::string& caption) {
        platform::TForm* form = frame_ ? frame_->ParentForm() : nullptr;
        if (form) return form->FindAction(caption) != nullptr;
        return frame_ && frame_->FindAction(caption) != nullptr;
    }

    // Runs the bill's action of that caption (the bills of some modules
    // call adding 增加).
    void Act(const std::string& action) {
        user_.Said.clear();
        platform::TForm* form = frame_ ? frame_->ParentForm() : nullptr;
        std::vector<std::string> captions{action};
        if (action == "新增") captions.push_back("增加");
        for (size_t i = 0; i < captions.size(); ++i) {
            try {
                if (form) form->Execute(captions[i]);
                else frame_->Execute(captions[i]);
                return;
            } catch (const std::exception& e) {
                const bool missing = std::string(e.what()).find("找不到") != std::string::npos;
                if (!missing || i + 1 == captions.size()) Fail(action, e.what());
            }
        }
    }

    // The bill as shown: in "bill show" and in the console's page, no
    // internal column, every field with its caption.
    void CheckForm(const std::string& stage) {
        platform::TBizModel& m = Model();
        std::vector<platform::TK8CtrlColumnSets*> all{&m.GetMasterCtrlColumnSets()};
        if (m.BillDataObj().DetailLabel()) all.push_back(&m.GetDetailCtrlColumnSets());
        std::vector<std::string> internal;
        for (platform::TK8CtrlColumnSets* sets : all)
            for (int i = 0; i < sets->Count(); ++i) {
                platform::TK8CtrlColumnSet& cs = sets->Items(i);
                if (cs.Options() & platform::ccoHidden) continue;
                const platform::TQELDBColumnLabel& c = cs.ColumnLabel();
                const bool link = sets != all.front() && &c == HeadLink(sets->TableLabel(), format_.Master);
                if (c.ColumnID() == platform::bcRwID || c.ColumnID() == platform::bcRwVrsn ||
                    c.ColumnID() == platform::bcBillTag || link)
                    internal.push_back(cs.FieldName());
                if (platform::Trim(c.Caption()).empty()) Fail(stage, fmt::format("字段 {} 没有标题", cs.FieldName()));
            }
        const std::string shown = frame_->View()->DumpBill();
        TSweepIds ids;
        platform::TForm* form = frame_->ParentForm();
        const std::string page = form ? k8shell::serve::RenderForm(*form, ids).Html : std::string();
        if (!internal.empty()) Fail(stage, fmt::format("显示了内部字段 {}", internal.front()));
        for (const char* code : {"(RwID)", "(RwVrsn)", "(BillTag)"})
            if (shown.find(code) != std::string::npos) Fail(stage, fmt::format("bill show 显示了内部字段 {}", code));
        for (const char* code : {"data-field=\"RwID\"", "data-field=\"RwVrsn\"", "data-field=\"BillTag\""})
            if (page.find(code) != std::string::npos) Fail(stage, fmt::format("网页显示了内部字段 {}", code));
        CheckTexts(stage, page);
    }

    // Every field reads as a person reads it, in the head and in the lines'
    // grid alike: a reference by its code and name (its row ID never beside
    // them, an empty one never 0), an amount in its column's decimals with
    // thousands separators, a flag as 是/否 (a check box on the page), a
    // date without a time.
    void CheckTexts(const std::string& stage, const std::string& page) {
        platform::TBizModel& m = Model();
        auto check = [&](platform::TK8CtrlColumnSet& cs, const std::string& text, const std::string& where) {
            const platform::TQELDBColumnLabel& c = cs.ColumnLabel();
            const platform::Variant value = cs.Value();
            const std::string field = where + "“" + platform::Trim(c.Caption()) + "”";
            if (c.RefTableID() && c.RefColumnID() == platform::bcRwID && !cs.TakesChoices() && c.LinkGroup()) {
                platform::TK8CtrlColumnSets& sets = cs.Owner();
                for (platform::TK8CtrlColumnSet* part : {sets.CodePart(c.LinkGroup()), sets.NamePart(c.LinkGroup())})
                    if (part && part != &cs && platform::BillFieldShown(*part))
                        Fail(stage, fmt::format("{}显示了引用的行ID（{}）", field, text));
            }
            if (c.RefTableID() && !cs.TakesChoices() && platform::Trim(text) == "0")
                Fail(stage, fmt::format("{}没有引用却显示 0", field));
            if (const int decimals = platform::BillFieldDecimals(cs); decimals >= 0 && !value.IsNull() &&
                text != platform::FormatOperationStr(platform::FloatToStrF(value.AsDouble(), platform::ffFixed, 15, decimals), decimals))
                Fail(stage, fmt::format("{}的金额“{}”不是它的格式", field, text));
            if (platform::BillFieldIsFlag(cs) && text != "是" && text != "否" && !text.empty())
                Fail(stage, fmt::format("{}是标志，却显示“{}”", field, text));
            if (cs.DataType() == platform::dtDateTime && text.find(" 00:00:00") != std::string::npos)
                Fail(stage, fmt::format("{}的日期带着时间“{}”", field, text));
        };
        platform::TK8CtrlColumnSets& head = m.GetMasterCtrlColumnSets();
        for (int i = 0; i < head.Count(); ++i)
            if (platform::BillFieldShown(head.Items(i))) check(head.Items(i), platform::BillFieldText(head.Items(i)), "表头");
        if (!m.BillDataObj().DetailLabel()) return;
        platform::TK8CtrlColumnSets& d = m.GetDetailCtrlColumnSets();
        platform::TK8GridView& g = frame_->View()->Grid();
        std::vector<platform::TK8CtrlColumnSet*> cols;
        for (int i = 0; i < d.Count(); ++i)
            if (platform::BillFieldShown(d.Items(i))) cols.push_back(&d.Items(i));
        if (int(cols.size()) + 1 != g.ColCount()) Fail(stage, "明细表格的列不是显示的字段");
        const int keep = d.CurrentIndex();
        bool flags = false;
        for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
            d.SetIndexSilently(r - g.FixedRows());
            for (size_t k = 0; k < cols.size(); ++k) {
                check(*cols[k], g.Cells(int(k) + 1, r), fmt::format("第 {} 行", r));
                flags = flags || (platform::BillFieldIsFlag(*cols[k]) && !g.Cells(int(k) + 1, r).empty());
            }
        }
        d.SetIndexSilently(keep);
        // The page shows a line's flags as check boxes.
        if (flags && page.find("<td data-c=") != std::string::npos &&
            page.find("><input type=\"checkbox\" disabled") == std::string::npos)
            Fail(stage, "网页的明细表格没有把标志显示为复选框");
    }

    // A base-data list the bill refers to gets one row, as a person keeps
    // it before entering bills: code 01, a name, the references it needs
    // (a goods' unit), in use and selectable.
    static void EnsureBaseRow(uint32_t table, int depth = 0) {
        platform::TBaseDataProvider& provider = platform::CurrentUIContext().GetBaseDataProvider(table);
        const platform::TQELCollection& rows = provider.Rows();
        for (int i = 0; i < rows.Count(); ++i)
            if (!provider.IsCategory(rows.ItemAs<platform::TK8CacheItem>(i))) return;
        if (depth > 3) return;
        const platform::TQELDBTableLabel& label = platform::TableLabelByID(table);
        platform::TSqlDatabase& db = platform::CurrentUIContext().Database();
        auto row = label.CreateEmptyCacheItem();
        for (const platform::TQELDBColumnLabel& c : label.GetColumns()) {
            const std::string name = platform::LowerCase(c.Name());
            if (c.ColumnID() == platform::bcRwID) {
                row->SetValue(c.Index(), platform::Variant(label.NewRowID(db)));
            } else if (c.ColumnID() == platform::bcCode) {
                row->SetValue(c.Index(), platform::Variant(std::string("01")));
            } else if (c.ColumnID() == platform::bcName) {
                row->SetValue(c.Index(), platform::Variant(std::string(label.Caption()) + "一"));
            } else if (name == "level" || name == "isselectable" || name == "startflag" || name == "ismx" ||
                       name == "isdetail") {
                row->SetValue(c.Index(), platform::Variant(int32_t(1)));
            } else if (c.RefTableID() && c.RefTableID() != table && c.RefColumnID() == platform::bcRwID &&
                       (c.HasFlag(platform::cfRequired) || name == "jldwid")) {
                EnsureBaseRow(c.RefTableID(), depth + 1);
                const platform::Variant id = db.QueryValue(
                    fmt::format("select min(RwID) from {}", platform::TableLabelByID(c.RefTableID()).TableName()));
                if (!id.IsNull()) row->SetValue(c.Index(), id);
            }
        }
        platform::TQELRowInserter(db, label).InsertReadingDefaults(*row);
        provider.Reload();
    }

    // A lookup on the field: the first row offered that is not a category.
    static bool Lookup(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& cs) {
        try {
            EnsureBaseRow(cs.RefTableID());
        } catch (const std::exception&) {
            // A list that takes no row this way is looked up as it stands.
        }
        std::vector<platform::TK8CacheItem*> offered;
        platform::TBaseDataProvider& provider = platform::CurrentUIContext().GetBaseDataProvider(cs.RefTableID());
        const platform::TQELCollection& rows = provider.Rows();
        for (int i = 0; i < rows.Count(); ++i) offered.push_back(&rows.ItemAs<platform::TK8CacheItem>(i));
        bool picked = false;
        platform::RunUserStep([&] {
            picked = sets.QueryRefData(
                cs, std::move(offered),
                [&](const std::vector<platform::TK8CacheItem*>& candidates) {
                    for (auto* r : candidates)
                        if (!provider.IsCategory(*r)) return std::vector<platform::TK8CacheItem*>{r};
                    return std::vector<platform::TK8CacheItem*>{};
                },
                false);
        });
        return picked;
    }

    static bool IsEmpty(platform::TK8CtrlColumnSet& cs) {
        const platform::Variant v = cs.Value();
        if (v.IsNull()) return true;
        switch (cs.DataType()) {
            case platform::dtString:
            case platform::dtFixedString:
            case platform::dtMemo:
            case platform::dtWideMemo: return platform::Trim(v.AsString()).empty();
            case platform::dtInteger:
            case platform::dtFloat:
            case platform::dtCurrency: return v.AsDouble() == 0;
            default: return false;
        }
    }

    static bool Editable(platform::TK8CtrlColumnSet& cs) {
        return !(cs.Options() & platform::ccoHidden) && !cs.ReadOnly() && cs.ColumnID() != platform::bcRwID &&
               !(cs.RefColumnID() == platform::bcRwID && cs.RefTableID() == cs.Owner().Model()->Format().MasterTableID) &&
               cs.ColumnID() != platform::bcMstrID &&
               cs.ColumnID() != platform::bcRwVrsn && cs.ColumnID() != platform::bcBillTag;
    }

    // Fills the empty fields of the current row a person has to fill: the
    // required ones, every reference (through its lookup), and on a line its
    // quantity, price and amount.
    void FillRow(platform::TK8CtrlColumnSets& sets, bool line) {
        std::set<uint8_t> groups;
        const platform::TDateTime today = platform::CurrentUIContext().GetCurrLoginDate();
        for (int i = 0; i < sets.Count(); ++i) {
            platform::TK8CtrlColumnSet& cs = sets.Items(i);
            if (!Editable(cs) || !IsEmpty(cs)) continue;
            const std::string caption = cs.ColumnLabel().Caption();
            if (cs.RefTableID()) {
                if (cs.LinkGroup() && !groups.insert(cs.LinkGroup()).second) continue;
                if (cs.IsPickList()) continue;
                try {
                    Lookup(sets, cs);
                } catch (const std::exception& e) {
                    if (cs.Required()) Fail("填写", fmt::format("{} 参照失败：{}", caption, e.what()));
                }
                continue;
            }
            std::string value;
            switch (cs.DataType()) {
                case platform::dtString:
                case platform::dtFixedString:
                case platform::dtMemo:
                case platform::dtWideMemo:
                    // An identity card is typed as a person's own: 18
                    // characters whose last one checks the others.
                    if (caption.find("身份证") != std::string::npos) value = "11010519491231002X";
                    else if (cs.Required() || !line) value = cs.MaxLength && cs.MaxLength < 4 ? "1" : "S1";
                    break;
                case platform::dtDateTime:
                    if (cs.Required()) value = platform::DateToStr(today);
                    break;
                case platform::dtFloat:
                case platform::dtCurrency:
                case platform::dtInteger:
                    if (line && caption.find("数量") != std::string::npos) value = "2";
                    else if (line && caption.find("单价") != std::string::npos) value = "3";
                    else if (caption.find("金额") != std::string::npos && (line || cs.Required())) value = "6";
                    // A head's total is typed as what the one line comes to.
                    else if (!line && caption.find("总金额") != std::string::npos) value = "6";
                    else if (cs.Required()) value = "1";
                    break;
                default: break;
            }
            if (value.empty()) continue;
            bool taken = false;
            try {
                platform::RunUserStep([&] { taken = cs.SetValueText(value); });
            } catch (const std::exception& e) {
                if (cs.Required()) Fail("填写", fmt::format("{} 没有接受“{}”：{}", caption, value, e.what()));
            }
            if (!taken && cs.Required()) Fail("填写", fmt::format("{} 没有接受“{}”", caption, value));
        }
    }

    void FillHead(platform::TBizModel& m) { FillRow(m.GetMasterCtrlColumnSets(), false); }

    // Answers false for a bill whose lines are never typed: it takes no
    // line, says nothing, and the model answers that no line may be added.
    bool FillLines(platform::TBizModel& m) {
        if (format_.Detail && m.BillDataObj().DetailLabel()) {
            if (m.BillDataObj().DetailCount() == 0) {
                const size_t said = user_.Said.size();
                platform::RunUserStep([&] { m.InsertItem(0, -1, 1); });
                if (m.BillDataObj().DetailCount() == 0 && user_.Said.size() == said && !m.CanAddItem(0, 0))
                    return false;
                if (m.BillDataObj().DetailCount() == 0) Fail("增行", "明细没有增加行");
            }
            platform::TK8CtrlColumnSets& sets = m.GetDetailCtrlColumnSets();
            platform::RunUserStep([&] { sets.LocateIndex(0); });
            FillRow(sets, true);
        }
        if (format_.Assist && m.BillDataObj().AssistLabel()) {
            platform::TQELCollection& rows = m.BillDataObj().GetAssistCacheItems();
            if (rows.Count() == 0) {
                auto row = m.BillDataObj().AssistLabel()->CreateEmptyCacheItem();
                rows.Add(std::move(row));
                m.RefreshCtrlColumnSets();
            }
            platform::TK8CtrlColumnSets& sets = m.GetAssistCtrlColumnSets();
            platform::RunUserStep([&] { sets.LocateIndex(0); });
            FillRow(sets, true);
        }
        return true;
    }

    // Changes a text field of the head a person may change; answers the new text.
    std::string Change(platform::TBizModel& m) {
        platform::TK8CtrlColumnSets& sets = m.GetMasterCtrlColumnSets();
        for (int i = 0; i < sets.Count(); ++i) {
            platform::TK8CtrlColumnSet& cs = sets.Items(i);
            if (!Editable(cs) || cs.RefTableID() || cs.IsPickList() || cs.ColumnID() == platform::bcCode) continue;
            if (cs.DataType() != platform::dtString && cs.DataType() != platform::dtMemo) continue;
            if (cs.MaxLength && cs.MaxLength < 4) continue;
            bool taken = false;
            platform::RunUserStep([&] { taken = cs.SetValueText("改后"); });
            if (taken) return "改后";
        }
        // A bill without a free text in its head: a line's quantity (or
        // another number a person types on the line) is changed instead.
        if (format_.Detail && m.BillDataObj().DetailLabel() && m.BillDataObj().DetailCount() > 0) {
            platform::TK8CtrlColumnSets& lines = m.GetDetailCtrlColumnSets();
            platform::RunUserStep([&] { lines.LocateIndex(0); });
            for (int pass = 0; pass < 2; ++pass)
                for (int i = 0; i < lines.Count(); ++i) {
                    platform::TK8CtrlColumnSet& cs = lines.Items(i);
                    if (!Editable(cs) || cs.RefTableID() || cs.IsPickList()) continue;
                    if (cs.DataType() != platform::dtFloat && cs.DataType() != platform::dtCurrency) continue;
                    if (pass == 0 && cs.ColumnLabel().Caption() != std::string("数量")) continue;
                    bool taken = false;
                    try {
                        platform::RunUserStep([&] { taken = cs.SetValueText("7.25"); });
                    } catch (const std::exception&) {
                        continue;
                    }
                    if (taken) return "= 7.25";
                }
        }
        Fail("修改", "表头没有可以修改的文字字段，明细也没有可以修改的数");
    }

    // Every stored value of the bill: head, lines and assist rows, one per line.
    static std::string Picture(platform::TBizModel& m) {
        std::ostringstream s;
        auto row = [&](const char* what, int index, const platform::TK8CacheItem& r) {
            const platform::TQELDBTableLabel& label = r.TableLabel();
            for (int c = 0; c < label.ColumnCount(); ++c) {
                const platform::TQELDBColumnLabel& col = label.Columns(c);
                if (col.ColumnID() == platform::bcRwVrsn) continue;
                const platform::Variant v = r.GetValue(c);
                std::string text = v.IsNull() ? "<空>" : v.AsString();
                if (!v.IsNull() && (col.DataType() == platform::dtFloat || col.DataType() == platform::dtCurrency))
                    text = platform::FloatToStr(v.AsDouble());
                s << what << index << "." << col.Name() << "(" << col.Caption() << ") = " << text << "\n";
            }
        };
        platform::TBizData& data = m.BillDataObj();
        if (data.GetMasterCacheItem()) row("表头", 0, *data.GetMasterCacheItem());
        s << "明细行数 = " << data.DetailCount() << "\n";
        for (int i = 0; i < data.DetailCount(); ++i) row("明细", i + 1, data.DetailItem(i));
        platform::TQELCollection& assist = data.GetAssistCacheItems();
        s << "辅助行数 = " << assist.Count() << "\n";
        for (int i = 0; i < assist.Count(); ++i) row("辅助", i + 1, assist.ItemAs<platform::TK8CacheItem>(i));
        return s.str();
    }

    void Compare(const std::string& stage, const std::string& before, const std::string& after) {
        if (before == after) return;
        std::istringstream a(before), b(after);
        std::string la, lb, diff;
        int shown = 0;
        while (true) {
            const bool ga = bool(std::getline(a, la)), gb = bool(std::getline(b, lb));
            if (!ga && !gb) break;
            if (la != lb && shown++ < 4) diff += (diff.empty() ? "" : "；") + (ga ? la : "") + " → " + (gb ? lb : "");
            if (!ga) la.clear();
            if (!gb) lb.clear();
        }
        Fail(stage, "与保存时不同：" + diff);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "用法：k8shell_bill_sweep <程序包目录>\n";
        return 2;
    }
    std::ostringstream said;
    k8shell::TK8Shell shell(said);
    TBillSweepUser user;
    std::vector<TSweepFormat> formats;
    try {
        shell.SetPackages(k8shell::LoadPackages(argv[1]));
        platform::SetCurrentUser(&user);
        shell.OpenDatabase(":memory:");
        shell.Login("", "");
        shell.Execute("setup all");
        sweep_basedata::KeepStockBaseData();
        sweep_basedata::KeepPayablesAccounts();
        auto rs = platform::CurrentUIContext().Database().Query(
            "select RwID, BillName, MasterTableID, DetialTableID, AssistTableID from jc_billformat order by RwID");
        for (rs->First(); !rs->Eof(); rs->Next())
            formats.push_back({int32_t(rs->Fields(0).AsInt64()), rs->Fields(1).AsString(),
                               uint32_t(rs->Fields(2).AsInt64()), uint32_t(rs->Fields(3).AsInt64()),
                               uint32_t(rs->Fields(4).AsInt64())});
    } catch (const std::exception& e) {
        std::cerr << "准备失败：" << e.what() << "\n" << said.str();
        return 2;
    }
    int failed = 0, known = 0, fixed = 0, partial = 0;
    TBillSweep sweep(user);
    for (const auto& f : formats) {
        std::string error;
        try {
            sweep.Run(f);
        } catch (const std::exception& e) {
            error = e.what();
        }
        sweep.CloseAll();
        const std::string name = fmt::format("{} {}", f.ID, f.Name);
        const bool isKnown = kKnownFailures.count(f.Name) > 0;
        if (error.empty()) {
            if (!sweep.Stages.empty()) {
                ++partial;
                std::string stages;
                for (const auto& st : sweep.Stages) stages += (stages.empty() ? "" : "、") + st;
                std::cout << "通过它有的各步（" << stages << "）：" << name << "\n";
            }
            if (isKnown) {
                ++fixed;
                std::cout << "已能通过（可从已知失败中去掉）：" << name << "\n";
            }
            continue;
        }
        if (isKnown) {
            ++known;
            std::cout << "已知失败：" << name << "：" << OneLine(error) << "\n";
        } else {
            ++failed;
            std::cout << "失败：" << name << "：" << OneLine(error) << "\n";
        }
    }
    platform::SetCurrentUser(nullptr);
    std::cout << "单据格式 " << formats.size() << " 个：" << formats.size() - size_t(failed + known) << " 个通过（其中 "
              << partial << " 个没有修改或删除这一步），" << failed << " 个失败，" << known << " 个已知失败";
    if (fixed) std::cout << "，" << fixed << " 个已知失败已能通过";
    std::cout << "\n";
    return failed ? 1 : 0;
}
