// The lookup sweep: on a fresh database after "setup all", every shipped
// bill format is opened new, and every reference field a person fills in it
// (head and a first line) is typed as a person types it ("bill set"): a
// valid code (the first row the field's lookup offers, after the bill's own
// conditions) must fill every field the reference carries (its ID, code and
// name), and a code no row holds must be refused and leave the field as it
// was. A field chosen from a list by caption (a dictionary entry, a row held
// by its ID) takes its first choice's caption and refuses a caption that is
// none. A field whose lookup offers nothing on a fresh database is counted
// apart. The run fails when a field fails that the list of known failures
// below does not name.
//
// Usage: k8shell_lookup_sweep <package folder>
#include <cmath>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "K8Shell.h"
#include "K8ShellBills.h"
#include "K8ShellPackages.h"
#include "WebRender.h"
#include "sweep_basedata.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/formkit.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace {

// Fields that fail today, as "bill name/field code", with the reason.
const std::set<std::string> kKnownFailures = {
};

// Stands in for the person so that no step waits for input: boxes are kept and answered at once,
// dialogs are declined, modal forms are closed. SweepRow empties Said before each field and Fail
// adds what it holds to the report.
class TLookupSweepUser : public platform::IK8UserInteraction {
public:
    std::vector<std::string> Said;
    int MessageBox(const platform::TMessageBoxInfo& box) override {
        Said.push_back(box.Text);
        // A question is answered Yes when the box offers it and OK otherwise, so a lookup or a
        // close that asks first goes on.
        if (box.Buttons != platform::mbOK)
            return platform::ResultInButtons(platform::mrYes, box.Buttons) ? platform::mrYes : platform::mrOk;
        return platform::mrOk;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool FileDialog(platform::TFileDialogInfo&) override { return false; }
    bool SelectDirectory(const std::string&, const std::string&, std::string&) override { return false; }
    // Closing the form from inside the callback lets the call that showed it return.
    void ActOnModalForm(platform::TForm& form) override { form.Close(true); }
};

// Keeps one report entry on one line. Every line-break byte becomes one space, so "\r\n" leaves
// two; UTF-8 captions stay whole because their multi-byte characters contain neither byte.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Brings values of different types to one spelling before they are compared: null gives "", "12.0"
// gives "12", "12.5" stays. A code "01" becomes "1", so both sides of a comparison of codes have
// to pass through here.
std::string Text(const platform::Variant& v) {
    if (v.IsNull()) return {};
    double d = 0;
    const std::string s = platform::Trim(v.AsString());
    // The finite test and the bound come before the cast, which is undefined for a value outside
    // int64. Below 1e15 a double still holds every whole number exactly.
    if (platform::TryStrToFloat(s, d) && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return std::to_string(int64_t(d));
    return s;
}

// One row of jc_billformat. A Detail of 0 means the format has no detail table, and Run then
// sweeps the head alone.
struct TSweepFormat {
    int32_t ID = 0;
    std::string Name;
    uint32_t Master = 0, Detail = 0;
};

// Rendering asks for an ID per component; a running number from 1 is enough here, because
// SweepChoice finds its field by the data-field attribute and not by ID.
class TSweepIds : public k8shell::serve::TRenderIds {
public:
    int Id(const platform::TComponent&) override { return ++last_; }

private:
    int last_ = 0;
};

// Filled and Refused are separate steps of one field: a field that takes a valid code but also
// accepts a wrong one counts in Fields, Filled and Failed. A field in Empty reaches neither step.
// Only Failed decides the exit code.
struct TCounts {
    int Fields = 0, Filled = 0, Refused = 0, Empty = 0, Failed = 0, Known = 0, NowPassing = 0;
};

// One object serves the whole run: Run opens and sweeps a format, CloseAll must follow before the
// next, and the report lines pile up across formats until main prints them.
class TLookupSweep {
public:
    // Both are held by reference, so they must outlive the sweep; main declares them before it.
    TLookupSweep(TLookupSweepUser& user, TCounts& counts) : user_(user), counts_(counts) {}

    // Sweeps one format; answers false when it could not be opened new.
    bool Run(const TSweepFormat& f, std::string& why) {
        // Set before Open, which reads the format's ID from it; the report lines and the
        // known-failure key use it later.
        format_ = f;
        try {
            Open();
        } catch (const std::exception& e) {
            why = e.what();
            return false;
        }
        platform::TBizModel& m = *frame_->Model();
        // Row 0 stands for the head throughout the class: Set then leaves the row number out of
        // the command.
        SweepRow(m, m.GetMasterCtrlColumnSets(), 0);
        if (f.Detail && m.BillDataObj().DetailLabel()) {
            try {
                // A new bill may already start with a line, so one is inserted only when there is
                // none. If the insert throws, the count stays 0 and the detail is passed over,
                // while the head's results stand.
                if (m.BillDataObj().DetailCount() == 0) platform::RunUserStep([&] { m.InsertItem(0, -1, 1); });
            } catch (const std::exception&) {
            }
            if (m.BillDataObj().DetailCount() > 0) {
                // The checks read a column's value without naming a row, so the first line is made
                // current beforehand. Index 0 here is the line the typed command calls row 1.
                platform::RunUserStep([&] { m.GetDetailCtrlColumnSets().LocateIndex(0); });
                SweepRow(m, m.GetDetailCtrlColumnSets(), 1);
            }
        }
        // True says only that the format was opened; failed fields are told through Failures and
        // the counts.
        return true;
    }

    // Called after a failed Run too, so whatever Open left on screen is gone before the next
    // format. An error while closing is swallowed to let the sweep go on, and frame_ is cleared
    // because its frame is no longer to be used.
    void CloseAll() {
        try {
            platform::RunUserStep([] { platform::GetFrameMgr().CloseAll(); });
        } catch (const std::exception&) {
        }
        frame_ = nullptr;
    }

    // Holds known failures and "now passing" notes as well as new failures, so its size is no
    // count of failures. SweepRow compares the size before and after a field to see whether Fail
    // was called.
    std::vector<std::string> Failures;
    std::vector<std::string> Empties;

private:
    TLookupSweepUser& user_;
    TCounts& counts_;
    TSweepFormat format_;
    // Set by Open and not owned here; null between formats.
    platform::TBillViewFrame* frame_ = nullptr;

    // Leaves frame_ on a bill that is being edited, with a model, or throws; Run and the sweeping
    // methods rely on both without checking again.
    void Open() {
        platform::TBillReferenceFilterAtom atom;
        atom.Data.FormatID = format_.ID;
        atom.Data.RefKind = 255;
        platform::TQELClientBaseFrame* frame = nullptr;
        platform::RunUserStep([&] {
            frame = platform::GetFrameMgr().ShowFrame(nullptr, nullptr, platform::TBillViewFrame::K8ClassID, &atom);
        });
        // A cast of null gives null, so the next test covers a frame that was not shown as well as
        // one of another type.
        frame_ = dynamic_cast<platform::TBillViewFrame*>(frame);
        if (!frame_ || !frame_->Model()) throw platform::EQELException("单据没有打开");
        platform::TBizModel& m = *frame_->Model();
        // A bill that opens already in editing is left alone, since pressing the button would be a
        // second start.
        if (!m.IsEditing()) {
            platform::TForm* form = frame_->ParentForm();
            // The button for a new bill has one of two captions. The first that does not throw
            // ends the loop; if both throw, the check after the loop reports it.
            for (const char* caption : {"新增", "增加"}) {
                try {
                    if (form) form->Execute(caption);
                    else frame_->Execute(caption);
                    break;
                } catch (const std::exception&) {
                }
            }
        }
        if (!m.IsEditing()) throw platform::EQELException("单据没有进入新增状态");
    }

    // Picks the fields a person types into. A field that refers to a name or an ID and offers no
    // choices is not typed itself, but Carried brings it in when the code of its link group is
    // typed.
    static bool Sweepable(platform::TK8CtrlColumnSet& cs) {
        if ((cs.Options() & platform::ccoHidden) || cs.ReadOnly() || cs.IsPickList() || !cs.RefTableID()) return false;
        if (cs.ColumnID() == platform::bcRwID || cs.ColumnID() == platform::bcMstrID) return false;
        return cs.RefColumnID() == platform::bcCode || cs.TakesChoices();
    }

    // The columns a pick on cs fills beside it: the same table's columns of
    // its link group.
    static std::vector<platform::TK8CtrlColumnSet*> Carried(platform::TK8CtrlColumnSets& sets,
                                                             platform::TK8CtrlColumnSet& cs) {
        std::vector<platform::TK8CtrlColumnSet*> out;
        // Group 0 means not linked. Without this return, every other unlinked column on the same
        // table would match the comparison below.
        if (!cs.LinkGroup()) return out;
        for (int i = 0; i < sets.Count(); ++i) {
            platform::TK8CtrlColumnSet& s = sets.Items(i);
            if (&s != &cs && s.LinkGroup() == cs.LinkGroup() && s.RefTableID() == cs.RefTableID() &&
                (s.RefColumnID() == platform::bcRwID || s.RefColumnID() == platform::bcCode ||
                 s.RefColumnID() == platform::bcName))
                out.push_back(&s);
        }
        return out;
    }

    // A base-data list the bill refers to gets one row, as a person keeps
    // it before entering bills: code 01, a name, the references it needs
    // (a goods' unit), in use and selectable.
    static void EnsureBaseRow(uint32_t table, int depth = 0) {
        // Makes sure a lookup has something to offer. For a goods list without rows, the unit list
        // is given its row first, then the goods row is written with code 01 and that unit's ID.
        platform::TBaseDataProvider& provider = platform::CurrentUIContext().GetBaseDataProvider(table);
        // One row that is no category is enough, so lists that already have data are not touched.
        for (int i = 0; i < provider.Count(); ++i)
            if (!provider.IsCategory(provider.Items(i))) return;
        const platform::TQELDBTableLabel& label = platform::TableLabelByID(table);
        // Depths 0 to 3 may write a row; the limit ends the recursion when tables refer to each
        // other in a circle. Bill tables are never given a row this way.
        if (depth > 3 || label.Kind() == platform::tkBill) return;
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
                // These flags have no column ID to test for, so they are known by their
                // lower-cased names.
                row->SetValue(c.Index(), platform::Variant(int32_t(1)));
            } else if (c.RefTableID() && c.RefTableID() != table && c.RefColumnID() == platform::bcRwID &&
                       (c.HasFlag(platform::cfRequired) || name == "jldwid")) {
                // The referenced table must have its row before its smallest ID is read. The
                // condition above leaves out references to the same table, which would recurse
                // into a list that is still empty.
                EnsureBaseRow(c.RefTableID(), depth + 1);
                // min over an empty table answers null, and the column then keeps what the empty
                // row gave it.
                const platform::Variant id = db.QueryValue(
                    fmt::format("select min(RwID) from {}", platform::TableLabelByID(c.RefTableID()).TableName()));
                if (!id.IsNull()) row->SetValue(c.Index(), id);
            }
        }
        platform::TQELRowInserter(db, label).InsertReadingDefaults(*row);
        // The row went straight to the database, so the provider is read again before FirstOffered
        // lists its rows.
        provider.Reload();
    }

    // The first row the field's lookup offers that is no category (after the
    // bill's own conditions); nullptr when it offers none.
    static platform::TK8CacheItem* FirstOffered(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& cs) {
        try {
            EnsureBaseRow(cs.RefTableID());
        } catch (const std::exception&) {
            // A list that takes no row this way is looked up as it stands.
        }
        platform::TBaseDataProvider& provider = platform::CurrentUIContext().GetBaseDataProvider(cs.RefTableID());
        std::vector<platform::TK8CacheItem*> offered;
        // Categories go in as well, so the bill's conditions see the whole list; they are dropped
        // in the callback. The pointers lead to the provider's own rows, not to copies.
        for (int i = 0; i < provider.Count(); ++i) offered.push_back(&provider.Items(i));
        platform::TK8CacheItem* first = nullptr;
        platform::RunUserStep([&] {
            // The callback receives the rows the conditions leave. It notes the first usable one
            // and answers with no rows, because this call only looks and Set does the typing. Rows
            // with a blank code are passed over, as there would be nothing to type.
            sets.QueryRefData(cs, std::move(offered), [&](const std::vector<platform::TK8CacheItem*>& rows) {
                for (auto* r : rows)
                    if (!provider.IsCategory(*r) && !platform::Trim(r->FieldByColumnID(platform::bcCode).AsString()).empty()) {
                        first = r;
                        break;
                    }
                return std::vector<platform::TK8CacheItem*>{};
            });
        });
        return first;
    }

    // Builds the words of the console command: value 01 in field F gives "set F 01" for the head
    // and "set 1 F 01" for the first line. A refusal arrives as an exception, which the callers
    // depend on; they ignore the returned text.
    std::string Set(platform::TK8CtrlColumnSet& cs, int row, const std::string& value) {
        std::vector<std::string> words{"set"};
        if (row) words.push_back(std::to_string(row));
        words.push_back(cs.FieldName());
        words.push_back(value);
        platform::TForm* current = frame_->ParentForm();
        return k8shell::RunBillCommand(nullptr, words, current, k8shell::kBillCommandUsage);
    }

    // A field with nothing to choose on a fresh database, listed with the
    // table its choices come from.
    void NoteEmpty(platform::TK8CtrlColumnSet& cs, const char* what) {
        ++counts_.Empty;
        // This lookup can answer null for an ID without a label, and the report then shows "?".
        const platform::TQELDBTableLabel* table = platform::TableLabelOfID(cs.RefTableID());
        Empties.push_back(fmt::format("{} {} {}({})：{}（{}）", format_.ID, format_.Name, cs.ColumnLabel().Caption(),
                                      cs.FieldName(), what, table ? table->TableName() : "?"));
    }

    void Fail(platform::TK8CtrlColumnSet& cs, const std::string& what) {
        // The key has neither the format's ID nor the row, so formats of the same name, and a head
        // and a detail field of the same name, share one entry in the list.
        const std::string key = format_.Name + "/" + cs.FieldName();
        std::string said;
        for (const auto& s : user_.Said) said += (said.empty() ? "" : "；") + s;
        const std::string line = fmt::format("{} {} {}({})：{}{}", format_.ID, format_.Name, cs.ColumnLabel().Caption(),
                                             cs.FieldName(), what, said.empty() ? "" : "（" + said + "）");
        // A listed failure is still printed, but it is counted in Known and leaves the exit code
        // alone.
        if (kKnownFailures.count(key)) {
            ++counts_.Known;
            Failures.push_back("已知失败：" + OneLine(line));
        } else {
            ++counts_.Failed;
            Failures.push_back("失败：" + OneLine(line));
        }
    }

    // Types into the fields of one head or line in column order. Earlier values stay in the bill,
    // so the conditions of later lookups can depend on them.
    void SweepRow(platform::TBizModel& m, platform::TK8CtrlColumnSets& sets, int row) {
        std::set<uint8_t> groups;
        for (int i = 0; i < sets.Count(); ++i) {
            platform::TK8CtrlColumnSet& cs = sets.Items(i);
            // Editing is tested anew for each field because typing into the one before may have
            // ended it; fields after that are not counted.
            if (!m.IsEditing() || !Sweepable(cs)) continue;
            // One code field stands for its link group, since Carried checks the others: of two
            // code columns in group 3, the second insert reports false and is skipped. Fields with
            // choices are typed even when they share a group.
            if (cs.LinkGroup() && !cs.TakesChoices() && !groups.insert(cs.LinkGroup()).second) continue;
            ++counts_.Fields;
            user_.Said.clear();
            const bool known = kKnownFailures.count(format_.Name + "/" + cs.FieldName()) > 0;
            // Fail adds a line on each call, so an unchanged size afterwards means the field did
            // not fail.
            const size_t failuresBefore = Failures.size();
            try {
                // Only dictionary entries are typed by caption and compared with the choice's
                // value. Choices from another table are typed by the row's code, like a plain
                // reference.
                if (cs.TakesChoices() && cs.RefTableID() == platform::tbl_EnumDict) SweepChoice(cs, row);
                else SweepReference(sets, cs, row);
            } catch (const std::exception& e) {
                // Catches what the two methods do not handle themselves, such as an error in the
                // lookup, so one field cannot end the sweep of the format.
                Fail(cs, std::string("意外的错误：") + e.what());
            }
            if (known && Failures.size() == failuresBefore) {
                ++counts_.NowPassing;
                // Goes into Failures to be printed with the rest, without touching Failed.
                Failures.push_back(fmt::format("已能通过（可从已知失败中去掉）：{}/{}", format_.Name, cs.FieldName()));
            }
        }
    }

    void SweepChoice(platform::TK8CtrlColumnSet& cs, int row) {
        const auto choices = cs.Choices();
        if (choices.empty()) {
            NoteEmpty(cs, "没有可选的项");
            return;
        }
        const auto& choice = choices.front();
        try {
            Set(cs, row, choice.Caption);
        } catch (const std::exception& e) {
            return Fail(cs, fmt::format("没有接受“{}”：{}", choice.Caption, e.what()));
        }
        // Both must hold: the field stores the choice's value and shows its caption.
        if (Text(cs.Value()) != choice.Value || cs.DisplayText() != choice.Caption)
            return Fail(cs, fmt::format("输入“{}”后值为“{}”，显示“{}”", choice.Caption, Text(cs.Value()), cs.DisplayText()));
        // In the browser a head field of choices is a drop-down of captions
        // showing the one chosen.
        if (row == 0) {
            TSweepIds ids;
            platform::TForm* form = frame_->ParentForm();
            // Without a form the page is empty, the attribute is not found, and the field fails.
            const std::string page = form ? k8shell::serve::RenderForm(*form, ids).Html : std::string();
            const std::string field = std::string("data-field=\"") + cs.FieldName() + "\"";
            const size_t at = page.find(field);
            // Looks backwards from the attribute for the select tag it should belong to. With the
            // tag at 100 and the attribute at 108, a tag end at 125 means the attribute lies
            // inside it; an end at 105 would mean an earlier, finished tag. The position tests
            // come first in the condition, so the searches and substr run on valid positions only.
            const size_t select = at == std::string::npos ? at : page.rfind("<select", at);
            const size_t end = at == std::string::npos ? at : page.find("</select>", at);
            if (at == std::string::npos || select == std::string::npos || end == std::string::npos ||
                page.find('>', select) < at ||
                page.substr(at, end - at).find("selected>" + choice.Caption + "</option>") == std::string::npos)
                return Fail(cs, "网页上不是选中“" + choice.Caption + "”的下拉列表");
        }
        // Counted before the refusal is tried, so a field that fails only there still appears
        // among the filled ones.
        ++counts_.Filled;
        Refuses(cs, row, "没有这一项");
    }

    void SweepReference(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& cs, int row) {
        platform::TK8CacheItem* offered = FirstOffered(sets, cs);
        if (!offered) {
            NoteEmpty(cs, "参照没有可选的行");
            return;
        }
        // Not empty, because FirstOffered passes over rows without a code.
        const std::string code = platform::Trim(offered->FieldByColumnID(platform::bcCode).AsString());
        try {
            Set(cs, row, code);
        } catch (const std::exception& e) {
            return Fail(cs, fmt::format("没有接受编码“{}”：{}", code, e.what()));
        }
        // The typed code stands in the field (a field held by its ID: the row's ID).
        const std::string expected =
            Text(offered->FieldByColumnID(cs.RefColumnID() == platform::bcCode ? platform::bcCode : platform::bcRwID).AsVariant());
        if (Text(cs.Value()) != expected)
            return Fail(cs, fmt::format("输入编码“{}”后值为“{}”", code, Text(cs.Value())));
        // With a row of ID 7 and code 01, the group's ID field must now hold 7 and its name field
        // that row's name. The first difference ends the field, so it is reported once.
        for (platform::TK8CtrlColumnSet* carried : Carried(sets, cs)) {
            const std::string want = Text(offered->FieldByColumnID(carried->RefColumnID()).AsVariant());
            if (Text(carried->Value()) != want)
                return Fail(cs, fmt::format("输入编码“{}”后 {}({}) 为“{}”，应为“{}”", code, carried->ColumnLabel().Caption(),
                                            carried->FieldName(), Text(carried->Value()), want));
        }
        ++counts_.Filled;
        Refuses(cs, row, "ZZ不存在的编码99");
    }

    // A refusal passes when the command throws, the message names the field, and the value is
    // unchanged. It runs after a successful pick, so the field holds a value whose loss would
    // show.
    void Refuses(platform::TK8CtrlColumnSet& cs, int row, const std::string& wrong) {
        const std::string before = Text(cs.Value());
        bool refused = false;
        try {
            Set(cs, row, wrong);
        } catch (const std::exception& e) {
            refused = true;
            // A field without a caption must be named by its field name instead; searching for an
            // empty text would succeed in any message.
            const std::string caption = platform::Trim(cs.ColumnLabel().Caption());
            if (std::string(e.what()).find(caption.empty() ? cs.FieldName() : caption) == std::string::npos)
                return Fail(cs, fmt::format("拒绝“{}”时没有说出字段：{}", wrong, e.what()));
        }
        if (!refused) return Fail(cs, fmt::format("接受了不存在的“{}”", wrong));
        if (Text(cs.Value()) != before) return Fail(cs, fmt::format("拒绝“{}”后值从“{}”变成“{}”", wrong, before, Text(cs.Value())));
        ++counts_.Refused;
    }
};

}  // namespace

// Answers 2 for wrong usage or a failed preparation, 1 when a field fails that is not listed, 0
// otherwise. A format that could not be opened new is printed and counted, but does not change the
// answer.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "用法：k8shell_lookup_sweep <程序包目录>\n";
        return 2;
    }
    // Takes what the shell prints, and is shown only when the preparation fails.
    std::ostringstream said;
    k8shell::TK8Shell shell(said);
    TLookupSweepUser user;
    std::vector<TSweepFormat> formats;
    try {
        shell.SetPackages(k8shell::LoadPackages(argv[1]));
        // Set before the database is opened, so boxes raised during login and setup are answered
        // too.
        platform::SetCurrentUser(&user);
        shell.OpenDatabase(":memory:");
        shell.Login("", "");
        shell.Execute("setup all");
        sweep_basedata::KeepStockBaseData();
        // DetialTableID is spelled as the table's column is, so it must stay that way. The order
        // by RwID keeps reports of two runs comparable.
        auto rs = platform::CurrentUIContext().Database().Query(
            "select RwID, BillName, MasterTableID, DetialTableID from jc_billformat order by RwID");
        for (rs->First(); !rs->Eof(); rs->Next())
            formats.push_back({int32_t(rs->Fields(0).AsInt64()), rs->Fields(1).AsString(),
                               uint32_t(rs->Fields(2).AsInt64()), uint32_t(rs->Fields(3).AsInt64())});
    } catch (const std::exception& e) {
        std::cerr << "准备失败：" << e.what() << "\n" << said.str();
        return 2;
    }
    TCounts counts;
    TLookupSweep sweep(user, counts);
    int notOpened = 0;
    for (const auto& f : formats) {
        std::string why;
        if (!sweep.Run(f, why)) {
            ++notOpened;
            std::cout << "没有新增：" << f.ID << " " << f.Name << "：" << OneLine(why) << "\n";
        }
        // Runs for formats that failed to open as well, so each format starts without the frames
        // of the last.
        sweep.CloseAll();
    }
    for (const auto& line : sweep.Empties) std::cout << "没有可选：" << line << "\n";
    for (const auto& line : sweep.Failures) std::cout << line << "\n";
    // The platform holds a pointer to a local of main, so it is taken back before user goes out of
    // scope.
    platform::SetCurrentUser(nullptr);
    std::cout << fmt::format(
        "单据格式 {} 个（{} 个没能新增）；参照字段 {} 个：{} 个输入编码带出了参照的字段，{} 个拒绝了不存在的编码，"
        "{} 个在新库上没有可选的项，{} 个失败，{} 个已知失败",
        formats.size(), notOpened, counts.Fields, counts.Filled, counts.Refused, counts.Empty, counts.Failed,
        counts.Known);
    if (counts.NowPassing) std::cout << "，" << counts.NowPassing << " 个已知失败已能通过";
    std::cout << "\n";
    return counts.Failed ? 1 : 0;
}
