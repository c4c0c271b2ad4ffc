#include "K8Shell.h"
#include "K8ShellScript.h"
#include "K8ShellBills.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <streambuf>
#include <utility>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/analysis/fixqalys.h"
#include "platform/billdesign/billstore.h"
#include "platform/local/orgunitservice.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/setuphint.h"
#include "platform/core/sysfile.h"
#include "platform/core/guid.h"
#include "platform/platcore.h"
#include "platform/screens/datamodule.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/navatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/remote/service.h"
#include "platform/rightskit/authcert.h"
#include "platform/rightskit/menurights.h"
#include "platform/rightskit/rightnames.h"
#include "platform/platscreens.h"
#include "platform/screens/consoleuser.h"
#include "platform/screens/mainform.h"
#include "platform/sql/schemaupgrade.h"
#include "platform/sql/sqldb.h"
#include "platform/data/tablelabel.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/local/basedatapicker.h"
#include "platform/local/setupfile.h"
#include "platform/local/basedataservice.h"
#include "platform/screens/clientsession.h"
#include "platform/ledgerops/condition.h"
#include "platform/local/fixtureservice.h"
#include "platform/screens/consoleatoms.h"
#include "platform/screens/sysoptions.h"

namespace k8shell {

using platform::EQELException;

// ---------------------------------------------------------------- words and tables

int DisplayWidth(std::string_view s) {
    int width = 0;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        uint32_t cp = b;
        size_t len = 1;
        if (b >= 0xF0) { len = 4; cp = b & 0x07; }
        else if (b >= 0xE0) { len = 3; cp = b & 0x0F; }
        else if (b >= 0xC0) { len = 2; cp = b & 0x1F; }
        for (size_t k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += len;
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                          (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                          (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

std::string FormatTextTable(const std::vector<std::string>& header,
                            const std::vector<std::vector<std::string>>& rows) {
    std::vector<int> widths(header.size(), 0);
    auto measure = [&](const std::vector<std::string>& row) {
        for (size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    };
    measure(header);
    for (const auto& r : rows) measure(r);
    std::string out;
    auto line = [&](const std::vector<std::string>& row) {
        std::string l;
        for (size_t c = 0; c < widths.size(); ++c) {
            const std::string& cell = c < row.size() ? row[c] : std::string();
            l += cell;
            if (c + 1 < widths.size()) l += std::string(size_t(widths[c] - DisplayWidth(cell) + 2), ' ');
        }
        while (!l.empty() && l.back() == ' ') l.pop_back();
        out += l + "\n";
    };
    line(header);
    std::vector<std::string> rule;
    for (int w : widths) rule.push_back(std::string(size_t(w), '-'));
    line(rule);
    for (const auto& r : rows) line(r);
    return out;
}

namespace {

// The code points of a UTF-8 text, each as its bytes.
std::vector<std::string> SplitCodePoints(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        out.emplace_back(text.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace

std::vector<std::string> WrapText(const std::string& text, int width, int indent) {
    std::vector<std::string> lines;
    const std::string lead(size_t(std::max(indent, 0)), ' ');
    std::vector<std::string> pending;  // the code points of the line being filled
    int used = 0;
    auto flush = [&](size_t count) {
        std::string line = lines.empty() ? std::string() : lead;
        for (size_t i = 0; i < count; ++i) line += pending[i];
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        pending.erase(pending.begin(), pending.begin() + long(count));
        while (!pending.empty() && pending.front() == " ") pending.erase(pending.begin());
        used = lines.empty() ? 0 : indent;
        for (const auto& c : pending) used += DisplayWidth(c);
    };
    for (const std::string& c : SplitCodePoints(text)) {
        if (c == "\n") {
            flush(pending.size());
            continue;
        }
        const int w = DisplayWidth(c);
        if (used + w > width && !pending.empty()) {
            // A word of letters stays whole: the line ends before it (after a
            // blank or a Chinese character) when its start is near.
            auto inWord = [](const std::string& ch) { return ch.size() == 1 && ch != " "; };
            size_t cut = pending.size();
            if (inWord(c)) {
                int back = 0;
                for (size_t i = pending.size(); i > 0 && back < 16; --i) {
                    if (!inWord(pending[i - 1])) {
                        cut = i;
                        break;
                    }
                    back += DisplayWidth(pending[i - 1]);
                }
            }
            flush(cut);
            if (c == " ") continue;
        }
        pending.push_back(c);
        used += w;
    }
    if (!pending.empty() || lines.empty()) flush(pending.size());
    return lines;
}

std::string NearestName(const std::string& word, const std::vector<std::string>& names) {
    const auto a = SplitCodePoints(platform::LowerCase(word));
    std::string best;
    size_t bestDistance = 3;
    for (const auto& name : names) {
        const auto b = SplitCodePoints(name);
        // Edit distance with swapped neighbours counting once.
        std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
        for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
        for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
        for (size_t i = 1; i <= a.size(); ++i)
            for (size_t j = 1; j <= b.size(); ++j) {
                d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
                if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                    d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        size_t distance = d[a.size()][b.size()];
        if (a.size() >= 2 && b.size() > a.size() && std::equal(a.begin(), a.end(), b.begin())) distance = 1;
        if (distance >= a.size()) continue;  // nothing in common
        if (distance < bestDistance) {
            bestDistance = distance;
            best = name;
        }
    }
    return best;
}

std::string PlainCaption(const std::string& caption) {
    std::string text = platform::Trim(caption);
    const size_t open = text.rfind("(&");
    if (open != std::string::npos && open > 0 && text.back() == ')' && text.size() - open <= 5)
        text = platform::TrimRight(text.substr(0, open));
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '&' || (i + 1 < text.size() && text[i + 1] == '&' && ++i)) plain += text[i];
    return plain;
}

namespace {

std::string Hex(uint32_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

uint32_t ParseNumber(const std::string& text, const char* what) {
    try {
        size_t used = 0;
        const unsigned long v = std::stoul(text, &used, 0);
        if (used == text.size() && v <= 0xFFFFFFFFul) return uint32_t(v);
    } catch (const std::exception&) {
    }
    throw EQELException(std::string(what) + " \"" + text + "\" 不是有效的数字。");
}

// The console's menu: every entry the data modules register. Without a
// login a module cannot say its entries; the menu is then empty.
std::vector<platform::TQELUINvgtRegFilterAtom::Entry> MenuEntries() {
    auto* ctx = platform::FindCurrentUIContext();
    if (!ctx || !ctx->IsLoggedIn()) return {};
    return platform::CollectNavigation();
}

// The package of the data module that registered a menu entry ("assets_client").
std::string MenuModule(const platform::TQELUINvgtRegFilterAtom::Entry& entry) {
    for (auto* dm : platform::DataModules()) {
        if (static_cast<platform::TQELFilterParticipant*>(dm) != entry.Owner) continue;
        for (const auto& package : platform::LoadedPackages()) {
            const auto& ids = package.DataModules;
            if (std::find(ids.begin(), ids.end(), dm->DefineClassID()) == ids.end()) continue;
            std::string stem = std::filesystem::path(package.Path).stem().string();
            if (stem.rfind("lib", 0) == 0) stem.erase(0, 3);
            return stem;
        }
        return platform::DataModuleRegistry().NameOf(dm->DefineClassID());
    }
    return "";
}

bool Matches(std::string_view text, const std::string& pattern) {
    if (pattern.empty()) return true;
    return platform::Pos(platform::UpperCase(pattern), platform::UpperCase(std::string(text))) > 0;
}

const char* TypeLetter(uint8_t type) {
    switch (type) {
        case platform::dtBoolean: return "B";
        case platform::dtInteger: return "I";
        case platform::dtDateTime: return "D";
        case platform::dtFloat: return "F";
        case platform::dtCurrency: return "C";
        case platform::dtString: return "S";
        case platform::dtMemo: return "M";
        default: return "?";
    }
}

// Counts the lines read through it, so that a failure names its line also
// when a message box or a modal window took some of the lines.
class TLineCounter : public std::streambuf {
public:
    explicit TLineCounter(std::streambuf* source) : source_(source) {}
    int Lines() const { return lines_ + (midLine_ ? 1 : 0); }

protected:
    int_type underflow() override {
        const int_type c = source_->sbumpc();
        if (traits_type::eq_int_type(c, traits_type::eof())) return c;
        ch_ = traits_type::to_char_type(c);
        if (ch_ == '\n') {
            ++lines_;
            midLine_ = false;
        } else {
            midLine_ = true;
        }
        setg(&ch_, &ch_, &ch_ + 1);
        return c;
    }

private:
    std::streambuf* source_;
    char ch_ = 0;
    int lines_ = 0;
    bool midLine_ = false;
};

// The line a frame command says when it did its work without printing
// anything itself: an action that succeeds says so. The window's caption is
// taken before the command ran: a command may close and free the window.
std::string FrameCommandDone(const std::string& caption, bool stillOpen, const std::string& line) {
    std::vector<std::string> w;
    try {
        w = platform::SplitCommandLine(line);
    } catch (const EQELException&) {
        return {};
    }
    if (w.empty()) return {};
    const std::string cmd = platform::LowerCase(w[0]);
    auto rest = [&](size_t from) {
        std::string text;
        for (size_t i = from; i < w.size(); ++i) text += (i > from ? " " : "") + w[i];
        return text;
    };
    if (cmd == "exec" || cmd == "click" || cmd == "x") return "已执行“" + rest(1) + "”。\n";
    if (cmd == "set" && w.size() > 1) return "已设置“" + w[1] + "”：" + rest(2) + "\n";
    if ((cmd == "select" || cmd == "sel") && w.size() > 2) return "已选择“" + w[1] + "”的“" + rest(2) + "”。\n";
    if ((cmd == "select" || cmd == "sel") && w.size() == 2) return "已选择标签页“" + w[1] + "”。\n";
    if (cmd == "check" && w.size() > 2) return "已勾选或取消“" + w[1] + "”的“" + rest(2) + "”。\n";
    if (cmd == "dblclick" && w.size() > 2) return "已双击“" + w[1] + "”的“" + rest(2) + "”。\n";
    if (cmd == "dblclick") return "已双击“" + rest(1) + "”。\n";
    if (cmd == "close") return "窗口“" + caption + (stillOpen ? "”没有关闭。\n" : "”已关闭。\n");
    return {};
}

// Where a document the step printed or previewed went: the terminal has no
// preview window, so the step says which document to read with "preview".
std::string PrintedLine(const platform::TPrintJob& job, size_t index) {
    const bool preview = job.Mode == platform::TPrintMode::Preview;
    return fmt::format("{}打印文档 {}（{} 页）：preview {} 显示它。\n", preview ? "已生成打印预览，" : "已打印，", index,
                       job.Pages.size(), index);
}

// The bills a window shows (a bill window's, or those on its pages).
std::vector<platform::TBizModel*> WindowBills(platform::TForm& form) {
    std::vector<platform::TBizModel*> bills;
    form.ForEachControl([&](platform::TControl& c) {
        if (auto* view = dynamic_cast<platform::TBillView*>(&c); view && view->Model()) bills.push_back(view->Model());
    });
    return bills;
}

bool BillUnsaved(const platform::TBizModel& m) { return m.IsEditing() && m.DataIsChanged(); }

// Whether the window holds a bill with changes not saved.
bool WindowUnsaved(platform::TForm& form) {
    const auto bills = WindowBills(form);
    return std::any_of(bills.begin(), bills.end(), [](const platform::TBizModel* m) { return BillUnsaved(*m); });
}

// Whether an information box with only OK tells that a step did not do its
// work ("编码不能为空。", "名称“…”已经存在。") rather than what it did
// ("保存成功。"): by the words such a refusal is said with.
bool HintRefuses(const std::string& text) {
    const bool done = text.find("成功") != std::string::npos ||
                      (text.find("完成") != std::string::npos && text.find("没有完成") == std::string::npos &&
                       text.find("未完成") == std::string::npos && text.find("不能完成") == std::string::npos);
    if (done) return false;
    static const char* const kWords[] = {
        "不能", "不可", "不允许", "不得", "不存在", "已经存在", "已存在", "没有", "无权", "权限", "请先", "请选择",
        "请输入", "请录入", "请填写", "请指定", "必须", "失败", "错误", "无法", "不足", "超过", "不是", "未设置",
        "未选", "尚未", "为空", "不正确", "不合法", "不一致", "不符", "重复", "不再", "不需要",
        "未通过", "未同意", "不同意", "已超", "超出", "请设置", "请检查"};
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](const char* w) { return text.find(w) != std::string::npos; });
}

// Whether a box is a refusal: an error or a warning with only OK to press,
// or a hint with only OK that reads as one (HintRefuses).
bool BoxRefuses(const platform::TMessageBoxInfo& box) {
    if (box.Buttons != platform::mbOK) return false;
    if (box.Type == platform::mtError || box.Type == platform::mtWarning) return true;
    return box.Type == platform::mtInformation && HintRefuses(box.Text);
}

// The action words whose work is a change of data (a bill audited, a plan
// submitted): such an action that changed no data, no window and said
// nothing did nothing.
bool ChangesData(const std::string& what) {
    static const char* const kWords[] = {"审核", "提交", "弃审", "消审", "反审", "记账", "上报", "作废", "过账",
                                         "结账", "复核", "审批", "签章", "确认", "退回", "核销"};
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* w) {
        const std::string word = w;
        return what.size() >= word.size() && what.compare(what.size() - word.size(), word.size(), word) == 0;
    });
}

// The action words that close the window they are in.
bool ClosesWindow(const std::string& what) {
    static const char* const kWords[] = {"关闭", "退出", "确定", "返回"};
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* w) { return what == w; });
}

// Whether the frame command line leaves its window without saving: "close",
// or an action or button captioned 关闭, 退出 or 返回.
bool LineLeavesWindow(platform::TForm& form, const std::string& line) {
    std::vector<std::string> w;
    try {
        w = platform::SplitCommandLine(line);
    } catch (const EQELException&) {
        return false;
    }
    if (w.empty()) return false;
    const std::string cmd = platform::LowerCase(w[0]);
    if (cmd == "close") return true;
    if ((cmd != "exec" && cmd != "click" && cmd != "x") || w.size() < 2) return false;
    std::string what = w[1];
    for (size_t i = 2; i < w.size(); ++i) what += " " + w[i];
    std::string shown = what;
    if (auto* a = form.FindAction(what)) shown = a->Caption();
    else if (auto* c = form.FindControl(what)) shown = c->Caption().empty() ? what : c->Caption();
    shown = PlainCaption(shown);
    return shown == "关闭" || shown == "退出" || shown == "返回";
}

// The one row of a grid showing the text in a cell (a code or a name), else -1.
int RowShowing(const platform::TK8GridView& grid, const std::string& text) {
    int found = -1;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        if (!grid.RowVisible(r)) continue;
        for (int c = grid.FixedCols(); c < grid.ColCount(); ++c)
            if (grid.Columns(c).Visible && platform::Trim(grid.Cells(c, r)) == platform::Trim(text)) {
                if (found >= 0) return -1;
                found = r;
                break;
            }
    }
    return found;
}

// Watches one frame command that runs an action or presses a button: the
// action failed when it showed a refusal (BoxRefuses), when it was the save
// of a bill being edited and the bill still holds unsaved changes afterwards
// (a model refusing without a word), and it did nothing when an action that
// closes its window left it open, or one that changes data changed none,
// with neither the window nor the data changed and nothing said.
class TActionWatch {
public:
    // effects: a count that moves with every change of data and request to a
    // service (nullptr: not known).
    TActionWatch(platform::TForm& form, const std::string& line, const std::function<int64_t()>* effects)
        : form_(&form) {
        std::vector<std::string> w;
        try {
            w = platform::SplitCommandLine(line);
        } catch (const EQELException&) {
        }
        if (w.size() < 2) return;
        const std::string cmd = platform::LowerCase(w[0]);
        action_ = cmd == "exec" || cmd == "click" || cmd == "x";
        if (cmd == "dblclick") {
            // A double click: whether it opened or changed anything.
            dbl_ = true;
            what_ = w[1];
            for (size_t i = 2; i < w.size(); ++i) what_ += (i > 2 ? " " : "”的“") + w[i];
            Observe(form, effects);
            return;
        }
        if (!action_) {
            // set, select and check: the control's value before.
            const bool set = cmd == "set", select = cmd == "select" || cmd == "sel", check = cmd == "check";
            if (!set && !select && !check) return;
            if (w.size() < 3 && !set) return;
            control_ = form.FindValueControl(w[1]);
            if (WatchCell(w, set, check)) return;
            // Controls holding one value a person types or picks; a grid's,
            // a tree's or a list's value is where its cursor stands.
            static const std::set<std::string> kOneValue = {"Edit", "Memo", "AmountEdit", "CheckBox", "ComboBox",
                                                            "RadioGroup", "SpinEdit"};
            const bool oneValue = control_ && (check ? dynamic_cast<platform::TListBox*>(control_) != nullptr
                                                     : kOneValue.count(control_->Kind()) > 0);
            if (!oneValue || !control_->HasValue()) {
                control_ = nullptr;
                return;
            }
            what_ = w[1];
            for (size_t i = 2; i < w.size(); ++i) value_ += (i > 2 ? " " : "") + w[i];
            checking_ = check;
            valueBefore_ = check ? CheckState() : control_->ValueText();
            return;
        }
        what_ = w[1];
        for (size_t i = 2; i < w.size(); ++i) what_ += " " + w[i];
        if (what_ == "保存" || platform::SameText(what_, "Ctrl+S"))
            for (auto* m : WindowBills(form))
                if (m->IsEditing()) saving_.push_back(m);
        // The caption a button or action shows: "exec btnAudit" is judged by its words too.
        std::string shown = what_;
        if (auto* a = form.FindAction(what_)) shown = a->Caption();
        else if (auto* c = form.FindControl(what_)) shown = c->Caption().empty() ? what_ : c->Caption();
        shown = PlainCaption(shown);
        closing_ = ClosesWindow(shown);
        changing_ = ChangesData(shown);
        Observe(form, effects);
    }
    bool IsAction() const { return action_; }
    // Whether an action or a double click left everything as it was: no
    // window opened or closed, no data changed, the window shows the same
    // (false when that is not known).
    bool DidNothing() const {
        if (!dbl_ && !action_) return false;
        if (!effects_) return false;
        const auto forms = platform::OpenForms();
        if (std::find(forms.begin(), forms.end(), form_) == forms.end()) return false;
        return forms == formsBefore_ && (*effects_)() == effectsBefore_ && form_->Dump() == dumpBefore_;
    }
    // What the window's empty labels say after the action or double click
    // ("启用成功"): the step's own words on the screen (figures left out).
    std::string NewLabelTexts() const {
        if ((!action_ && !dbl_) || labelsBefore_.empty()) return {};
        const auto forms = platform::OpenForms();
        if (std::find(forms.begin(), forms.end(), form_) == forms.end()) return {};
        std::set<platform::TControl*> alive;
        form_->ForEachControl([&](platform::TControl& c) { alive.insert(&c); });
        std::string text;
        for (const auto& [label, before] : labelsBefore_) {
            if (!alive.count(label) || !label->IsShowing()) continue;
            // A status line the step filled in; not a figure that moved.
            std::string now = platform::Trim(label->Caption());
            if (now.empty() || !platform::Trim(before).empty()) continue;
            std::string figure = now;
            std::erase(figure, ',');
            double number = 0;
            if (platform::TryStrToFloat(figure, number)) continue;
            while (now.size() >= 3 && (now.compare(now.size() - 3, 3, "。") == 0 || now.compare(now.size() - 3, 3, "！") == 0))
                now.erase(now.size() - 3);
            if (!now.empty()) text += (text.empty() ? "" : "；") + now;
        }
        return text;
    }
    // The windows the step opened that stay open: "窗口“资产卡片”".
    std::string NewWindows() const {
        if ((!action_ && !dbl_) || !effects_) return {};
        std::string text;
        for (platform::TForm* f : platform::OpenForms())
            if (std::find(formsBefore_.begin(), formsBefore_.end(), f) == formsBefore_.end())
                text += (text.empty() ? "窗口“" : "、“") + f->Caption() + "”";
        return text;
    }
    // The success line with the windows the step opened and what the
    // window's labels now say.
    std::string WithNewLabels(std::string done) const {
        std::string said = NewLabelTexts();
        if (const std::string opened = NewWindows(); !opened.empty())
            said = "打开了" + opened + (said.empty() ? "" : "；" + said);
        if (said.empty() || done.size() < 4 || done.compare(done.size() - 4, 4, "。\n") != 0) return done;
        return done.substr(0, done.size() - 4) + "：" + said + "。\n";
    }
    // The line for such a step: what it was and why the screen did nothing,
    // where the window shows a reason (no row chosen).
    std::string NothingLine() const {
        std::string why;
        form_->ForEachControl([&](platform::TControl& c) {
            auto* grid = dynamic_cast<platform::TK8GridView*>(&c);
            if (dbl_ || !why.empty() || !grid || !c.IsShowing()) return;
            const std::string title = platform::screens::ControlTitle(*grid);
            const std::string named = title == "表格" ? title : "表格“" + title + "”";
            if (grid->RowCount() <= grid->FixedRows())
                why = named + "中没有行";
            else if (grid->Row() < grid->FixedRows() || (grid->HeadRowCount > 0 && grid->Row() <= grid->HeadRowCount) ||
                     grid->Col() < grid->FixedCols())
                why = "先在" + named + "中选择一行（select " + title + " <行号>）";
        });
        return (dbl_ ? "双击“" : "“") + what_ + "”没有打开或改变任何内容" + (why.empty() ? "" : "：" + why) + "。\n";
    }
    const std::string& What() const { return what_; }
    // The success line of an action that closes its window (关闭, 退出,
    // 确定, 返回) but left it open says so, with the answer that kept it:
    // "已执行“关闭”，窗口“…”仍然打开（已回答“否”）。".
    std::string KeptOpen(std::string done, const std::string& declined) const {
        if (!action_ || !closing_ || done.size() < 4 || done.compare(done.size() - 4, 4, "。\n") != 0) return done;
        const auto forms = platform::OpenForms();
        if (std::find(forms.begin(), forms.end(), form_) == forms.end() || !form_->IsOpen()) return done;
        return done.substr(0, done.size() - 4) + "，窗口“" + form_->Caption() + "”仍然打开" +
               (declined.empty() ? "" : "（已回答“" + declined + "”）") + "。\n";
    }
    // Whether the action left its window, the windows open and the data as
    // they were (false when that is not known).
    bool ChangedNothing() const {
        if (!action_ || !effects_) return false;
        const auto forms = platform::OpenForms();
        if (std::find(forms.begin(), forms.end(), form_) == forms.end()) return false;
        return forms == formsBefore_ && (*effects_)() == effectsBefore_ && form_->Dump() == dumpBefore_;
    }
    // The line of a grid cell set or ticked by row and column caption
    // ("已设置“用款计划编辑”第 2 行“七月”：500"); empty for other commands.
    const std::string& CellDone() const { return cellDone_; }
    // The failure, or empty when the action did its work; refusals: the
    // boxes of refusal it showed; quiet: it showed no box and printed nothing.
    std::string Failure(const std::vector<std::string>& refusals, bool quiet) const {
        if (control_ && refusals.empty()) return ValueFailure();
        if (!action_) return {};
        if (!refusals.empty()) {
            std::string text;
            for (const auto& r : refusals) text += (text.empty() ? "" : " ") + r;
            return text;
        }
        const auto forms = platform::OpenForms();
        if (std::find(forms.begin(), forms.end(), form_) == forms.end()) return {};
        if (!saving_.empty()) {
            const auto now = WindowBills(*form_);
            for (auto* m : saving_)
                if (std::find(now.begin(), now.end(), m) != now.end() && BillUnsaved(*m)) return "单据没有保存。";
        }
        if (!effects_ || (!closing_ && !changing_) || !quiet || forms != formsBefore_ ||
            (*effects_)() != effectsBefore_ || form_->Dump() != dumpBefore_)
            return {};
        if (closing_) return "窗口“" + form_->Caption() + "”没有关闭。";
        return "没有处理任何数据：没有选中的单据，或选中的单据不能这样处理。";
    }

private:
    // A grid's cell named by its row and column caption: the cell's text is
    // what the set or check is judged by. Answers whether it names one.
    bool WatchCell(const std::vector<std::string>& w, bool set, bool check) {
        platform::TK8GridView* grid = dynamic_cast<platform::TK8GridView*>(control_);
        if (auto* view = dynamic_cast<platform::TBillView*>(control_)) grid = &view->Grid();
        if (!grid || (!set && !check)) return false;
        platform::TGridCoord at;
        size_t used = 0;
        try {
            used = grid->CellByWords(w, 2, true, at);
            // "check <grid> <row>": the row's tick in the grid's 选择 column.
            int row = 0;
            if (!used && check && w.size() == 3 &&
                !(platform::TryStrToInt(w[2], row) && std::to_string(row) == w[2] && row >= 0 &&
                  row < grid->RowCount()))
                row = RowShowing(*grid, w[2]);
            if (!used && check && w.size() == 3 && row >= 0 && row < grid->RowCount())
                for (const char* caption : {"选择", "选中", "勾选", "选定", "可选"})
                    if (int col = grid->ColumnByCaption(caption, row); col >= 0) {
                        at = {col, row};
                        used = 1;
                        break;
                    }
        } catch (const EQELException&) {
            return false;  // the command itself says why
        }
        if (!used || (set && w.size() <= 2 + used) || (check && w.size() != 2 + used)) return false;
        if (at.X < 0 || at.Y < 0 || at.X >= grid->ColCount() || at.Y >= grid->RowCount()) return false;
        grid_ = grid;
        cell_ = at;
        checking_ = check;
        for (size_t i = 2 + used; i < w.size(); ++i) value_ += (i > 2 + used ? " " : "") + w[i];
        valueBefore_ = grid->Cells(at.X, at.Y);
        const std::string title = grid->CellTitle(at.X, at.Y);
        cellName_ = "“" + w[1] + "”" + title;
        cellDone_ = check ? "已勾选或取消“" + w[1] + "”" + title + "。\n" : "已设置“" + w[1] + "”" + title + "：" + value_ + "\n";
        control_ = grid;
        return true;
    }

    // A set, select or check that left the control as it was: the value
    // did not take (a screen putting it back, or no such item).
    std::string ValueFailure() const {
        const auto forms = platform::OpenForms();
        if (std::find(forms.begin(), forms.end(), form_) == forms.end()) return {};
        bool alive = false;
        form_->ForEachControl([&](platform::TControl& c) { alive = alive || &c == control_; });
        if (!alive) return {};
        const std::string now = grid_ ? grid_->Cells(cell_.X, cell_.Y) : checking_ ? CheckState() : control_->ValueText();
        if (now != valueBefore_) return {};
        if (grid_ && checking_) return cellName_ + "没有勾选或取消。";
        if (checking_) return "“" + what_ + "”的“" + value_ + "”没有勾选或取消。";
        // Already so: setting a value a control holds changes nothing and is no failure.
        auto plain = [](std::string text) {
            std::erase_if(text, [](char c) { return c == ',' || c == ' ' || c == '\t'; });
            return platform::LowerCase(text);
        };
        const std::string typed = plain(value_), held = plain(now);
        if (held == typed || (!typed.empty() && held.find(typed) != std::string::npos)) return {};
        double a = 0, b = 0;
        if (platform::TryStrToFloat(typed, a) && platform::TryStrToFloat(held, b) && a == b) return {};
        return (grid_ ? cellName_ : "“" + what_ + "”") + "的值没有改变，仍是“" + now + "”。";
    }

    // Whether the item a check names is ticked ("" when it names none).
    std::string CheckState() const {
        auto* list = dynamic_cast<platform::TListBox*>(control_);
        if (!list) return control_->Dump();
        const int i = platform::FindItemIndex(list->Items, value_);
        return i < 0 ? std::string() : list->Checked(i) ? "1" : "0";
    }

    platform::TForm* form_;
    platform::TControl* control_ = nullptr;
    platform::TK8GridView* grid_ = nullptr;
    platform::TGridCoord cell_;
    std::string cellDone_;
    std::string cellName_;
    bool checking_ = false;
    std::string value_;
    std::string valueBefore_;
    // The windows, the data and the window's contents before the step.
    void Observe(platform::TForm& form, const std::function<int64_t()>* effects) {
        form.ForEachControl([&](platform::TControl& c) {
            if (dynamic_cast<platform::TLabel*>(&c)) labelsBefore_.emplace_back(&c, c.Caption());
        });
        if (!effects || !*effects) return;
        effects_ = effects;
        effectsBefore_ = (*effects)();
        dumpBefore_ = form.Dump();
        formsBefore_ = platform::OpenForms();
    }

    std::vector<std::pair<platform::TControl*, std::string>> labelsBefore_;
    bool action_ = false;
    bool dbl_ = false;
    bool closing_ = false;
    bool changing_ = false;
    std::string what_;
    std::vector<platform::TBizModel*> saving_;
    const std::function<int64_t()>* effects_ = nullptr;
    int64_t effectsBefore_ = 0;
    std::string dumpBefore_;
    std::vector<platform::TForm*> formsBefore_;
};

// A double click on a row or item is a click on it first: the row is
// chosen before the step is watched, so that choosing it is not taken for
// what the double click did.
void ClickBeforeDoubleClick(platform::TForm& form, const std::string& line) {
    std::vector<std::string> w;
    try {
        w = platform::SplitCommandLine(line);
    } catch (const EQELException&) {
        return;
    }
    if (w.size() < 3 || platform::LowerCase(w[0]) != "dblclick") return;
    std::string item;
    for (size_t i = 2; i < w.size(); ++i) item += (i > 2 ? " " : "") + w[i];
    if (form.FindControl(w[1] + " " + item)) return;
    platform::TControl* named = form.FindValueControl(w[1]);
    if (!named || !named->IsShowing() || !named->Enabled()) return;
    auto* grid = dynamic_cast<platform::TK8GridView*>(named);
    auto* tree = dynamic_cast<platform::TTreeView*>(named);
    auto* view = dynamic_cast<platform::TListView*>(named);
    auto* list = dynamic_cast<platform::TListBox*>(named);
    if (!grid && !tree && !view && !list) return;
    if ((tree && !tree->FindNode(item)) || (view && view->FindItem(item) < 0)) return;
    try {
        platform::RunUserStep([named, &item] { named->UserSelect(item); });
    } catch (const EQELException&) {
        // the double click says why
    }
}

// The line that says an action failed: the refusal is its last word.
std::string ActionFailedLine(const TActionWatch& watch, const std::string& failure) {
    return watch.IsAction() ? "“" + watch.What() + "”没有完成：" + failure + "\n" : failure + "\n";
}

// The line of an action whose question was answered 否 or 取消 and that
// changed nothing: the person chose not to do it.
std::string DeclinedLine(const TActionWatch& watch, const std::string& answer) {
    return "“" + watch.What() + "”没有执行：已回答“" + answer + "”。\n";
}

// A modal window's failed line that the next line did not look at: raised
// when that line is read, it names the failed line (linesBack before).
class EUnlookedFailure : public platform::EUIScriptFailure {
public:
    EUnlookedFailure(const std::string& text, int linesBack) : EUIScriptFailure(text), LinesBack(linesBack) {}
    int LinesBack;
};

// The console user of the shell. Reading a script (or commands given on the
// command line) an error is a failure: an error a step shows, or one met in
// a modal window's lines, stops the run with its plain message. At the
// terminal the error is shown and the window reads its next line.
//
// Every box it shows is noted: the shell's dispatcher judges a command by
// the refusals (BoxRefuses) shown while it ran.
class TShellUser : public platform::TConsoleUser {
public:
    // What the shell makes of a modal window's line it runs itself.
    enum class TShellLine { NotShell, Done, Quit };

    TShellUser(std::istream& in, std::ostream& out, const TCountingBuf& counted, bool stopOnError, std::string& shown)
        : TConsoleUser(in, out), in_(in), out_(out), counted_(counted), stopOnError_(stopOnError), shown_(shown) {
        SetStrictAnswers(stopOnError);
    }

    int MessageBox(const platform::TMessageBoxInfo& shownBox) override {
        // A refusal for a missing right names the right.
        platform::TMessageBoxInfo box = shownBox;
        box.Text = platform::rightskit::NameRefusedRight(box.Text);
        const std::string line = "[" + box.Caption + "] " + box.Text + "\n";
        const bool refusal = BoxRefuses(box);
        // A closed window's line waits for what its owner shows next: a
        // refusal is the step's last word.
        FlushDone(refusal);
        shown_ += line;
        ++BoxesShown;
        if (refusal) {
            Refusals.push_back(box.Text);
            RefusalLine = line;
        }
        if (stopOnError_ && box.Function == "ShowException") {
            out_ << line;
            throw platform::EUIScriptFailure(box.Text);
        }
        const int result = TConsoleUser::MessageBox(box);
        if (refusal) RefusalEnd = counted_.Count();
        if (box.Buttons != platform::mbOK && (result == platform::mrNo || result == platform::mrCancel))
            Declined = result == platform::mrNo ? "否" : "取消";
        return result;
    }

    // Prints the lines held back for a window a step closed (Done), unless
    // the step was refused after all; answers what was printed.
    std::string FlushDone(bool refused) {
        std::string text;
        text.swap(Done);
        if (refused) return {};
        out_ << text;
        ModalText += text;
        return text;
    }

    void ActOnModalForm(platform::TForm& form) override {
        // The lines of the window are judged each on its own; the command
        // that opened the window keeps what it had met before.
        std::vector<std::string> outer = std::move(Refusals);
        Refusals.clear();
        const std::string outerLine = RefusalLine;
        const uint64_t outerEnd = RefusalEnd;
        const std::string outerDeclined = Declined;
        FlushDone(false);
        struct TRestore {
            TShellUser& u;
            std::vector<std::string>& outer;
            const std::string& line;
            uint64_t end;
            const std::string& declined;
            ~TRestore() {
                u.Refusals = std::move(outer);
                u.RefusalLine = line;
                u.RefusalEnd = end;
                u.Declined = declined;
            }
        } restore{*this, outer, outerLine, outerEnd, outerDeclined};
        ++ModalShown;
        // Where the window came from, for a person who later names it as if
        // it were a navigation entry.
        if (const auto forms = platform::OpenForms(); !form.Caption().empty()) {
            std::string opener;
            for (platform::TForm* f : forms)
                if (f != &form && !f->Caption().empty()) opener = f->Caption();
            DialogOpeners[platform::Trim(form.Caption())] = {opener, CurrentCommand};
        }
        // One line on opening: the window's contents are what print shows
        // (expect still finds them in what the step showed).
        const std::string opened = "窗口“" + form.Caption() + "”等待输入（print 列出其内容，close 关闭）。\n";
        out_ << opened;
        ModalText += opened + form.Dump();
        std::string pending;   // a failed line not yet looked at (scripts)
        std::string lastSaid = opened + form.Dump();  // what the last line said (first: the window as it opened)
        int readSince = 0;     // the lines read since the pending failure
        while (form.IsOpen()) {
            out_ << "(" << form.Caption() << ")> " << std::flush;
            std::string line;
            if (!std::getline(in_, line)) {
                if (!pending.empty()) throw EUnlookedFailure(pending, readSince);
                form.UserClose();  // end of input: the close box
                if (form.IsOpen())
                    throw platform::EUIScriptFailure("输入已结束，窗口“" + form.Caption() + "”拒绝关闭。");
                return;
            }
            if (!line.empty() && line.back() == '\r') line.pop_back();
            {
                // "expect <text>" looks at what the window's last line said
                // (its boxes included); a failed line in a script must be
                // looked at so on the next line, or the script stops.
                const std::string t = platform::Trim(line);
                const bool expect = platform::LowerCase(t.substr(0, t.find_first_of(" \t"))) == "expect";
                if (!pending.empty()) ++readSince;
                if (!pending.empty() && !expect && !t.empty() && t[0] != '#') throw EUnlookedFailure(pending, readSince);
                if (expect) {
                    const std::string text = platform::Trim(t.substr(6));
                    pending.clear();
                    if (text.empty() || lastSaid.find(text) == std::string::npos) {
                        const std::string why = "上一条命令的输出中没有 \"" + text + "\"。";
                        out_ << "错误：" << why << "\n";
                        if (stopOnError_) throw platform::EUIScriptFailure(why);
                    }
                    continue;
                }
            }
            const size_t shownBefore = shown_.size();
            try {
                const TShellLine shell = ShellLine ? ShellLine(line) : TShellLine::NotShell;
                if (shell == TShellLine::Quit) {
                    form.Close(true);  // leaving: the window goes without asking
                    return;
                }
                if (shell == TShellLine::Done) continue;
                std::ostringstream said;
                const std::string caption = form.Caption();
                Refusals.clear();
                Declined.clear();
                const uint64_t before = counted_.Count();
                const int boxes = BoxesShown;
                const std::string pressed = PressableLine(form, line);
                ClickBeforeDoubleClick(form, pressed);
                const int modals = ModalShown;
                const TActionWatch watch(form, pressed, &Effects);
                platform::ExecuteFormCommand(form, pressed, said);
                const bool quiet = said.str().empty() && boxes == BoxesShown && counted_.Count() == before;
                const std::string failure = watch.Failure(Refusals, quiet);
                FlushDone(!failure.empty() || !Refusals.empty());
                if (failure.empty() && Refusals.empty() && !Declined.empty() && said.str().empty() &&
                    watch.ChangedNothing()) {
                    said << DeclinedLine(watch, Declined);
                    out_ << said.str();
                    ModalText += said.str();
                    lastSaid = shown_.substr(std::min(shownBefore, shown_.size())) + said.str();
                    continue;
                }
                if (!failure.empty()) {
                    said << ActionFailedLine(watch, failure);
                    out_ << said.str();
                    ModalText += said.str();
                    lastSaid = shown_.substr(std::min(shownBefore, shown_.size())) + said.str();
                    if (stopOnError_) {
                        pending = ActionFailedLine(watch, failure);
                        pending.pop_back();
                        readSince = 0;
                    }
                    continue;
                }
                if (!Refusals.empty()) {
                    // A refused set or select: the refusal is the last word.
                    out_ << said.str();
                    if (counted_.Count() != RefusalEnd) out_ << RefusalLine;
                    lastSaid = shown_.substr(std::min(shownBefore, shown_.size())) + said.str();
                    if (stopOnError_) pending = Refusals.back(), readSince = 0;
                    continue;
                }
                // The modal window is held by this loop: asking it is safe.
                if (said.str().empty() && quiet && ModalShown == modals && form.IsOpen() && watch.CellDone().empty() &&
                    watch.DidNothing())
                    said << watch.NothingLine();
                else if (said.str().empty())
                    said << (watch.CellDone().empty()
                                 ? watch.WithNewLabels(watch.KeptOpen(FrameCommandDone(caption, form.IsOpen(), line), Declined))
                                 : watch.CellDone());
                if (!form.IsOpen()) {
                    // The window is gone: what its owner does on its return
                    // (a refusal of what was picked) is still part of the step.
                    Done += said.str();
                    continue;
                }
                out_ << said.str();
                ModalText += said.str();
                lastSaid = shown_.substr(std::min(shownBefore, shown_.size())) + said.str();
            } catch (const EQELException& e) {
                FlushDone(true);
                lastSaid = shown_.substr(std::min(shownBefore, shown_.size())) + "错误：" + e.Message() + "\n";
                out_ << "错误：" << e.Message() << "\n";
                if (stopOnError_) throw platform::EUIScriptFailure(e.Message());
            }
        }
        if (!pending.empty()) throw EUnlookedFailure(pending, 0);
    }

    // What the modal windows of the current command showed (navigate and
    // open add it to their output, so expect can check it).
    std::string ModalText;
    // The texts of the refusals shown since cleared, the line of the last
    // one and where the output stood after it.
    std::vector<std::string> Refusals;
    std::string RefusalLine;
    uint64_t RefusalEnd = 0;
    // The answer (否, 取消) a question of the current step was given.
    std::string Declined;
    // The success line of a step that closed its modal window, held back
    // until the window's owner has shown what it does on its return.
    std::string Done;
    // The boxes shown so far.
    int BoxesShown = 0;
    // The modal windows shown (TK8Shell::ModalWindowsShown).
    int ModalShown = 0;
    // The command being run, and for each modal window's title the window
    // under it and the command that opened it.
    std::string CurrentCommand;
    struct TDialogOpener {
        std::string Window;
        std::string Command;
    };
    std::map<std::string, TDialogOpener> DialogOpeners;
    // The navigation entry each window title was opened by.
    std::map<std::string, std::string> WindowEntries;
    // Runs a modal window's line that is one of the shell's own commands
    // (quit, sql, requests, help), which work in every window.
    std::function<TShellLine(const std::string&)> ShellLine;
    // Runs a line typed while a question waits when it only looks; false
    // when it would act (TK8Shell::RunWhileAsking).
    std::function<bool(const std::string&)> LookLine;
    // A count that moves with every change of data and request to a service.
    std::function<int64_t()> Effects;

protected:
    bool LookWhileAsking(const std::string& line, const platform::TMessageBoxInfo&) override {
        if (!LookLine) return false;
        try {
            return LookLine(line);
        } catch (const platform::EUIScriptFailure&) {
            throw;
        } catch (const std::exception& e) {
            // A look that failed (an expect not met): the question still waits,
            // unless a script stops here.
            out_ << "错误：" << e.what() << "\n";
            if (stopOnError_) throw platform::EUIScriptFailure(e.what());
            return true;
        }
    }

private:
    std::istream& in_;
    std::ostream& out_;
    const TCountingBuf& counted_;
    bool stopOnError_;
    std::string& shown_;
};

}  // namespace

// ---------------------------------------------------------------- actions a person can press

bool StepLeavesWindow(platform::TForm& form, const std::string& line) { return LineLeavesWindow(form, line); }

platform::TControl& NamedControl(platform::TForm& form, const std::string& name) {
    if (platform::TControl* c = form.FindValueControl(name)) return *c;
    std::string names;
    int count = 0;
    form.ForEachControl([&](platform::TControl& c) {
        const bool items = dynamic_cast<platform::TK8GridView*>(&c) || dynamic_cast<platform::TTreeView*>(&c) ||
                           dynamic_cast<platform::TListView*>(&c) || dynamic_cast<platform::TListBox*>(&c);
        if (!items || !c.IsShowing() || c.Name.empty() || ++count > 12) return;
        // By the words that name it on the screen (its name only where none does).
        names += (names.empty() ? "" : "、") + PlainCaption(platform::screens::ControlTitle(c));
    });
    throw EQELException("在“" + platform::screens::ControlTitle(form) + "”中找不到“" + name + "”。" +
                        (names.empty() ? std::string() : "窗口中的表格、树和列表：" + names + "。"));
}

std::string ActionRefusal(const platform::TForm& form, platform::TAction& action) {
    action.Update();
    const std::string caption = PlainCaption(action.Caption().empty() ? action.Name : action.Caption());
    // What the screen says about the action: its hint, when it says more than the caption.
    const std::string hint = platform::Trim(action.Hint());
    const std::string why = hint.empty() || PlainCaption(hint) == caption ? std::string() : "（" + hint + "）";
    if (!action.Visible())
        return "“" + caption + "”没有显示在窗口“" + form.Caption() + "”上，不能执行" + why + "。";
    if (!action.Enabled()) return "“" + caption + "”当前不可用" + why + "。";
    return {};
}

std::string PressableLine(platform::TForm& form, const std::string& line) {
    std::vector<std::string> w;
    try {
        w = platform::SplitCommandLine(line);
    } catch (const EQELException&) {
        return line;  // the command itself says what is wrong
    }
    if (w.size() < 2) return line;
    const std::string cmd = platform::LowerCase(w[0]);
    if (cmd != "exec" && cmd != "click" && cmd != "x") return line;
    std::string words = w[1];
    for (size_t i = 2; i < w.size(); ++i) words += " " + w[i];
    platform::TAction* action = form.FindAction(words);
    if (!action) return line;
    // A key a person presses reaches an action that has no button.
    if (platform::TextToShortCut(words) && action->ShortCut() == platform::TextToShortCut(words) &&
        !platform::SameText(action->Name, words) && !platform::CaptionMatches(action->Caption(), words))
        return line;
    const std::string refusal = ActionRefusal(form, *action);
    if (refusal.empty()) return line;
    if (!action->Visible() && !platform::SameText(action->Name, words)) {
        // The caption names something else the window shows: a visible
        // action of that caption, or a button.
        for (platform::TActionList* list : form.ActionLists())
            for (platform::TAction* a : list->Actions())
                if (a != action && !platform::SameText(a->Name, words) && platform::CaptionMatches(a->Caption(), words)) {
                    a->Update();
                    if (a->Visible()) {
                        if (!a->Enabled()) throw EQELException(ActionRefusal(form, *a));
                        return w[0] + " \"" + a->Name + "\"";
                    }
                }
        platform::TControl* shown = nullptr;
        form.ForEachControl([&](platform::TControl& c) {
            if (!shown && !c.Name.empty() && dynamic_cast<platform::TButton*>(&c) && c.IsShowing() &&
                platform::CaptionMatches(c.Caption(), words))
                shown = &c;
        });
        if (shown && !form.FindAction(shown->Name)) return w[0] + " \"" + shown->Name + "\"";
    }
    throw EQELException(refusal);
}

// ---------------------------------------------------------------- scripts

TScriptTempFolder::~TScriptTempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

const std::string& TScriptTempFolder::Path() {
    if (!path_.empty()) return path_;
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "k8shell-XXXXXX").string();
    errno = 0;
    if (ec || !mkdtemp(pattern.data()))
        throw EQELException("无法建立脚本的临时文件夹：" + platform::SystemErrorText(errno ? errno : ENOENT) + "。");
    path_ = pattern;
    return path_;
}

std::string ExpandScriptFolders(const std::string& text, TScriptTempFolder& folder) {
    static constexpr std::string_view kTemp = "${K8_TEMP}";
    std::string out;
    size_t done = 0;
    for (size_t at = text.find(kTemp); at != std::string::npos; at = text.find(kTemp, done)) {
        out.append(text, done, at - done);
        out += folder.Path();
        done = at + kTemp.size();
    }
    out.append(text, done);
    return out;
}

std::string ReadScript(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw EQELException("脚本“" + path + "”是一个文件夹，不是脚本文件。");
    std::string text;
    const int error = platform::ReadFileAtMost(path, kScriptMaxBytes, text);
    if (error == EFBIG)
        throw EQELException(fmt::format("脚本“{}”超过 {} MB，未执行。", path, kScriptMaxBytes >> 20));
    if (error != 0) throw EQELException("无法读取脚本“" + path + "”：" + platform::SystemErrorText(error) + "。");
    // The byte-order mark, also when two tools each put one.
    while (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    // The first byte that does not belong to a well-formed UTF-8 character.
    int line = 1;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
        uint32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = n < 4 && i + n < text.size() + (n == 0 ? 1 : 0);
        for (size_t k = 1; ok && k <= n; ++k) {
            if (i + k >= text.size()) {
                ok = false;
                break;
            }
            const auto d = static_cast<unsigned char>(text[i + k]);
            ok = (d & 0xC0) == 0x80;
            cp = (cp << 6) | (d & 0x3F);
        }
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (ok && n > 0) ok = cp >= kMin[n] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok)
            throw EQELException("脚本“" + path + "”第 " + std::to_string(line) +
                                " 行不是 UTF-8 文本（脚本须以 UTF-8 保存），未执行。");
        if (c == '\n') ++line;
        i += n + 1;
    }
    return text;
}

// ---------------------------------------------------------------- the shell

TK8Shell::TK8Shell(std::ostream& out) : counted_(out.rdbuf()), out_(&counted_) {
    DefineCommands();
    SetPackages({});
}

TK8Shell::~TK8Shell() {
    // The windows of a session end with it: they hold the shell's services
    // and database, which go next.
    platform::GetFrameMgr().CloseAll();
    if (user_ && &platform::CurrentUser() == user_.get()) platform::SetCurrentUser(nullptr);
    if (platform::ConsoleMainForm() == mainForm_.get()) platform::SetConsoleMainForm(nullptr);
    platform::SetSetupHintFinder(nullptr);  // it reads this shell's packages
    platform::rightskit::SetRightNameSource(nullptr);
}

void TK8Shell::UseConsoleUser(std::istream& in) { UseUser(in, false); }

void TK8Shell::UseUser(std::istream& in, bool stopOnError) {
    auto user = std::make_unique<TShellUser>(in, out_, counted_, stopOnError, shownBoxes_);
    user->Effects = [this] { return EffectCount(); };
    user->ShellLine = [this](const std::string& line) {
        using Line = TShellUser::TShellLine;
        return RunInModalWindow(line) ? (quit_ ? Line::Quit : Line::Done) : Line::NotShell;
    };
    user->LookLine = [this](const std::string& line) { return RunWhileAsking(line); };
    // A progress cancel armed before stays armed for the next lines.
    if (auto* before = dynamic_cast<platform::TConsoleUser*>(user_.get()))
        user->CancelProgress(before->ArmedProgressCancel());
    platform::SetCurrentUser(user.get());
    user_ = std::move(user);
}

void TK8Shell::Define(const std::string& name, std::string usage, std::string help,
                      std::function<void(const Args&)> run, bool rawText) {
    commands_[name] = Command{std::move(usage), std::move(help), std::move(run), rawText};
}

void TK8Shell::DefineCommands() {
    Define("help", "help [命令]", "列出命令，或显示一个命令的用法。", [this](const Args& a) { CmdHelp(a); });
    Define("packages", "packages", "列出已加载的程序包。", [this](const Args& a) { CmdPackages(a); });
    Define("classes", "classes [base|frames|datamodules|models|billmodels] [名称片段] | classes check",
           "列出注册的类（类标识、类名）；框架带导航项的标题，单据模型按单据模型号（十进制）带标题和单据格式（名称片段也按标题和单据格式查找）；check 检查各程序包注册的类是否每个只有一个定义。",
           [this](const Args& a) { CmdClasses(a); });
    Define("tables", "tables [名称片段] [@服务标识]", "列出注册的数据表（表标识、表名、标题、列数）。",
           [this](const Args& a) { CmdTables(a); });
    Define("columns", "columns <表名|表标识>", "列出一个表的列。", [this](const Args& a) { CmdColumns(a); });
    Define("sql", "sql <SQL 语句>", "按连接的 SQL 类型执行语句，查询时打印结果。",
           [this](const Args& a) { CmdSql(a); }, true);
    Define("login", "login [日期 YYYY-MM-DD] [单位代码]", "以日期和组织单位登录。",
           [this](const Args& a) { CmdLogin(a); });
    Define("status", "status [@服务标识]", "显示数据库、登录、服务节点与模块上下文（@服务标识：打开该服务的模块上下文）。", [this](const Args& a) { CmdStatus(a); });
    Define("echo", "echo <文本>", "打印文本。", [this](const Args& a) { CmdEcho(a); }, true);
    Define("expect", "expect <文本>", "上一条命令的输出必须包含该文本，否则失败。",
           [this](const Args& a) { CmdExpect(a); }, true);
    Define("expectnot", "expectnot <文本>", "上一条命令的输出不得包含该文本，否则失败。",
           [this](const Args&) {
               if (rest_.empty()) throw EQELException("用法：" + commands_["expectnot"].Usage);
               if (lastOutput_.find(rest_) != std::string::npos)
                   throw EQELException("上一条命令的输出中不应有 \"" + rest_ + "\"。");
           }, true);
    Define("menu", "menu [文本]", "按模块列出各模块的导航项（分组、标题和打开它的命令）。", [this](const Args& a) { CmdMenu(a); });
    Define("navigate", "navigate <标题|分组/标题|模块/标题>", "打开一个导航项（如主控台的菜单）；标题不止一个时用“分组/标题”或“模块/标题”。",
           [this](const Args& a) { CmdNavigate(a); });
    Define("open", "open <类标识|标题> [modal] [code <数>]",
           "按类标识打开框架（缺省为非模式窗口，modal 为模式窗口；code 为打开参数，如批处理窗口的处理器类标识），或按标题打开导航项（如主控台的菜单）。",
           [this](const Args& a) { CmdOpen(a); });
    Define("options", "options [选项页名称或类标识...]",
           "打开系统选项对话框，显示这些选项页（模式窗口）；不给出时显示已装入模块的全部选项页。",
           [this](const Args& a) { CmdOptions(a); });
    Define("windows", "windows", "列出打开的窗口。", [this](const Args& a) { CmdWindows(a); });
    Define("window", "window <序号>", "之后的框架命令作用于该窗口（缺省为活动窗口）。",
           [this](const Args& a) { CmdWindow(a); });
    Define("print", "print", "打印当前窗口：控件、树、页签、表格和动作。",
           [this](const Args&) { CmdFormCommand("print"); });
    Define("exec", "exec <动作或控件>", "执行动作（按名称、标题或快捷键）或按下按钮。",
           [this](const Args&) { CmdFormCommand("exec"); });
    Define("set", "set <控件> <值> | set <表格> <行号> <列标题> <值>",
           "设置控件的值（行的其余部分为值）。控件按名称、标题或旁边标签的文字找；表格按其外框、标签或页签的标题找（窗口只有一个表格时也可用窗口标题或“表格”），单元格按打印出的行号和列标题找（也可写“行号,列标题”）。",
           [this](const Args&) { CmdFormCommand("set"); });
    Define("select", "select <标签页> | select <控件> <项> | select <表格> <行号> [列标题]",
           "按标题选择标签页（select 已上报），或选择树节点（a/b）、列表项，或表格的一行（行号）、一个单元格（行号 列标题，或 列号,行号、B3）。表格、树和列表按其外框、旁边标签或所在标签页的标题找。",
           [this](const Args&) { CmdFormCommand("select"); });
    Define("dblclick", "dblclick <控件> [行号或项]", "双击控件，或表格、列表、树中的一行（一项）；什么也没有打开或改变时如实说明。", [this](const Args&) { CmdFormCommand("dblclick"); });
    Define("check", "check <列表> <项> | check <表格> <行号或编码、名称> [列标题]",
           "勾选或取消勾选复选列表的一项，或表格一行的勾选格（不写列标题时为“选择”列；行可按行号或该行显示的编码、名称找）。选择窗口的“确定”取勾选的行，没有勾选时取光标所在的行。", [this](const Args&) { CmdFormCommand("check"); });
    Define("close", "close", "点击当前窗口的关闭按钮。", [this](const Args&) { CmdFormCommand("close"); });
    Define("wrappers", "wrappers", "列出发布方法的对象类。", [this](const Args&) { Print(ListObjectWrappers()); });
    Define("call", "call <方法|常量> [参数...]", "调用当前窗口中对象发布的方法，或显示其常量。",
           [this](const Args& a) { Print(CallPublishedMethod(CurrentForm(), a)); });
    Define("eval", "eval <表达式>", "计算算术表达式。", [this](const Args&) { Print(EvaluateExpression(rest_)); },
           true);
    Define("preview", "preview [序号]", "以文本显示打印文档（缺省为最近一份）：页码、文字行和表格。",
           [this](const Args& a) { CmdPreview(a); });
    Define("quit", "quit", "关闭所有窗口后退出（在模式窗口中也可用）。", [this](const Args&) { CmdQuit(); });
    commands_["exit"] = commands_["quit"];
    // How many words each command takes; more are an error.
    for (const auto& [name, most] : std::initializer_list<std::pair<const char*, int>>{
             {"help", 1}, {"packages", 0}, {"classes", 2}, {"tables", 2}, {"columns", 1}, {"login", 2},
             {"status", 1}, {"menu", 1}, {"navigate", 1}, {"open", 4}, {"windows", 0}, {"window", 1},
             {"print", 0}, {"close", 0}, {"quit", 0}, {"exit", 0}})
        commands_[name].MaxArgs = most;
    DefineBillCommands();
    DefineClientCommands();
    DefineConsoleCommands();
    DefineSetupCommands();
}

namespace {

// Why a file or its folder cannot be written; empty when both can.
std::string NotWritableReason(const std::filesystem::path& file) {
    std::error_code ec;
    const auto folder = std::filesystem::absolute(file, ec).parent_path();
    if (::access(file.c_str(), W_OK) != 0) return "文件不可写：" + platform::SystemErrorText(errno);
    if (::access(folder.c_str(), W_OK) != 0)
        return "文件夹“" + folder.string() + "”不可写：" + platform::SystemErrorText(errno);
    return {};
}

// What a SQLite file holds besides this system's tables, for refusing it:
// empty when the file holds the tables every build of the system has made
// first (the enumeration dictionary and the units of PlatformTables()).
// Another program's file lacks them. What else an earlier build's file lacks
// is added when it is opened (schemaupgrade.h).
std::string ShellForeignSchema(platform::TSqlDatabase& probe) {
    std::string missing;
    bool anyOurs = false;
    for (const platform::TQELTableDef& def : platform::PlatformTables()) {
        const char* table = def.Table->TableName;
        const bool identifying = def.Table->TableID == platform::tbl_EnumDict || def.Table->TableID == platform::tbl_OrgUnit;
        if (!probe.TableExists(table)) {
            if (missing.empty() && identifying) missing = std::string("缺少本系统的表 ") + table;
            continue;
        }
        anyOurs = true;
    }
    if (missing.empty()) return {};
    if (!anyOurs) missing = "没有本系统的表";
    static const std::pair<const char*, const char*> kinds[] = {
        {"table", "表"}, {"view", "视图"}, {"index", "索引"}, {"trigger", "触发器"}};
    std::string held;
    for (const auto& [type, word] : kinds) {
        const int64_t n = probe.QueryValue("select count(*) from sqlite_master where type = ? and name not like 'sqlite_%'",
                                           {platform::Variant(type)})
                              .AsInt64();
        if (n > 0) held += (held.empty() ? "" : "、") + std::to_string(n) + " 个" + word;
    }
    return "其中有 " + held + "，" + missing;
}

// Why a database file cannot be made at path: its folder is missing, is no
// folder, or cannot be written (read-only file system, no permission).
// Empty when nothing is found.
std::string ShellFolderProblem(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    const std::string named = "文件夹“" + folder.string() + "”";
    const auto status = std::filesystem::status(folder, ec);
    if (!std::filesystem::exists(status)) return named + "不存在";
    if (!std::filesystem::is_directory(status)) return named + "不是文件夹";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return named + "不能写入（" + platform::SystemErrorText(errno) + "）";
    const std::string reason = platform::WriteFailureReason(path);
    return reason.empty() ? std::string() : named + "不能写入（" + reason + "）";
}

// Opens the database; where the engine fails with its own words only
// ("unable to open database file"), the folder and why are added.
std::shared_ptr<platform::TSqlDatabase> OpenExplained(const std::string& path, const platform::TSqlOpenOptions& options) {
    try {
        return platform::TSqlDatabase::Open(path, options);
    } catch (const EQELException& e) {
        const std::string problem =
            path == ":memory:" || platform::IsServerDatabase(path) ? std::string() : ShellFolderProblem(path);
        if (problem.empty()) throw;
        throw EQELException(std::string(e.what()) + "（" + problem + "）");
    }
}

}  // namespace

void TK8Shell::OpenDatabase(const std::string& path, int sqlType, const std::vector<std::string>& items) {
    if (!sqlQuery_) sqlQuery_ = std::make_unique<platform::TQELSqlQueryService>();
    namespace fs = std::filesystem;
    std::shared_ptr<platform::TSqlDatabase> db;
    std::string notice;
    bool creating = false;  // no file yet: the engine makes it
    // A database on a server ("postgresql://…") is opened as it is: the
    // server tells what is wrong with it.
    if (path != ":memory:" && !platform::IsServerDatabase(path)) {
        std::error_code ec;
        const auto status = fs::status(path, ec);
        if (fs::is_directory(status))
            throw EQELException("数据库“" + path + "”是一个文件夹，不是数据库文件。");
        if (!fs::exists(status)) {
            if (ec && ec != std::errc::no_such_file_or_directory) {
                const std::string problem = ShellFolderProblem(path);
                throw EQELException("无法访问数据库文件“" + path + "”：" +
                                    (problem.empty() ? platform::SystemErrorText(ec.value()) : problem) + "。");
            }
            notice = "数据库文件“" + path + "”不存在，已新建数据库。";
            creating = true;
        } else {
            std::ifstream in(path, std::ios::binary);
            if (!in)
                throw EQELException("无法读取数据库文件“" + path + "”：" + platform::SystemErrorText(errno));
            char header[16] = {};
            in.read(header, sizeof header);
            const auto got = in.gcount();
            if (got > 0 && (got < 16 || std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)))
                throw EQELException("文件“" + path + "”不是数据库文件，未打开。");
            if (got > 0) {
                // Look before changing anything: another program's database
                // must not gain this system's tables and journal.
                platform::TSqlOpenOptions look;
                look.ReadOnly = true;
                look.RunSchemaContributors = false;
                auto probe = OpenExplained(path, look);
                // A file without any object is a fresh database; anything
                // else is this system's only when it holds its catalogue.
                const int64_t objects = probe->QueryValue("select count(*) from sqlite_master").AsInt64();
                if (objects > 0)
                    if (const std::string foreign = ShellForeignSchema(*probe); !foreign.empty())
                        throw EQELException("数据库文件“" + path + "”不是本系统的数据库（" + foreign + "），未打开。");
                // An earlier build's file gets what this build's schema adds.
                platform::TSchemaUpgradePlan plan;
                if (objects > 0 && !platform::HasCurrentSchemaVersion(*probe)) plan = platform::PlanSchemaUpgrade(*probe);
                if (!plan.Conflict.empty())
                    throw EQELException("数据库文件“" + path + "”与本系统的数据库结构不一致（" + plan.Conflict + "），未打开。");
                const std::string reason = NotWritableReason(path);
                if (reason.empty() && plan.Needed()) {
                    probe.reset();
                    platform::TSchemaUpgradeResult upgraded = platform::UpgradeSchema(path, plan);
                    db = upgraded.Database;
                    notice = "数据库文件“" + path + "”由本系统较早的版本建立，已升级：" + plan.Describe() +
                             "；升级前的文件已另存为“" + upgraded.Copy + "”。";
                }
                if (!reason.empty()) {
                    if (objects == 0)
                        throw EQELException("数据库文件“" + path + "”是空的，且不能写入（" + reason + "），无法建立数据库。");
                    db = probe;
                    notice = "数据库文件“" + path + "”不能写入（" + reason + "），以只读方式打开：不能保存修改。";
                    if (plan.Needed()) notice += "它由本系统较早的版本建立，未能升级，有的功能可能无法使用。";
                }
            }
        }
    }
    if (!db) {
        if (creating)
            if (const std::string problem = ShellFolderProblem(path); !problem.empty())
                throw EQELException("无法建立数据库文件“" + path + "”：" + problem + "。");
        db = OpenExplained(path, {});
        if (!db->IsMemory() && !platform::HasCurrentSchemaVersion(*db)) platform::RecordSchemaVersion(*db);
    }
    platform::TAppSettings settings;
    for (const auto& item : items) {
        const auto eq = item.find('=');
        const std::string name = platform::Trim(item.substr(0, eq));
        if (eq == std::string::npos || name.empty())
            throw EQELException("设置 \"" + item + "\" 应写作 名称=值。");
        if (platform::SameText(name, "SQLType")) throw EQELException("SQL 类型用 --sql-type 指定。");
        settings.Set(name, platform::Trim(item.substr(eq + 1)));
    }
    settings.Set("SQLType", std::to_string(sqlType));
    auto ctx = std::make_unique<platform::TK8UIContext>(db, settings);
    // The rights interface of the login context: the access entries of
    // Sys_AccessEntry ("Rights.AuthCert=0": none). The user who logs in is the
    // unit's administrator and holds every right the modules ask for
    // ("Rights.Administrator=0": only the rights the entries grant).
    // (A database opened read-only gets it only when it holds the table.)
    const bool readOnly = notice.find("只读") != std::string::npos;
    if (ctx->Settings().GetBool("Rights.AuthCert", true) && (!readOnly || db->TableExists("Sys_AccessEntry")))
        ctx->Interfaces().Register<platform::rightskit::TAuthCert>(platform::rightskit::IID_AuthCert(),
                                                                  std::make_shared<platform::rightskit::TAuthCert>(db));
    const auto units = db->QueryValue("select count(*) from Sys_OrgUnit");
    if (units.AsInt64() == 0 && notice.find("只读") == std::string::npos) {
        const std::string guid = ctx->ChangeGuidToStr(platform::CreateGUID());
        db->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid, OrgParent) "
                    "values (1, ?, ?, ?, 1, ?, ?)",
                    {platform::Variant("001"), platform::Variant("本单位"), platform::Variant("|1|"),
                     platform::Variant(guid), platform::Variant(guid)});
    }
    local_.reset();
    local_ = std::make_unique<platform::TLocalServices>(db);
    {
        // A fixture that took the place of a built-in service keeps it on
        // the database opened now.
        std::vector<platform::TFixtureService*> standing;
        for (const auto& f : fixtures_)
            if (f->Installed() && f->ServiceID() == platform::VoucherServiceID) {
                f->Uninstall();
                standing.push_back(f.get());
            }
        local_->InstallAll();
        for (auto* f : standing) {
            local_->Uninstall(f->ServiceID());
            f->Install();
        }
    }
    platform::SetCurrentUIContext(std::move(ctx));
    OpenBillServices(db);
    if (!notice.empty()) out_ << notice << "\n";
    InstallSetUpServices();
}

void TK8Shell::Login(const std::string& date, const std::string& orgCode) {
    auto& ctx = platform::CurrentUIContext();
    const platform::TDateTime when = date.empty() ? platform::Date() : platform::StrToDate(date);
    platform::Variant id;
    if (orgCode.empty())
        id = ctx.Database().QueryValue("select RwID from Sys_OrgUnit order by abs(LEVEL), StdCode limit 1");
    else
        id = ctx.Database().QueryValue("select RwID from Sys_OrgUnit where StdCode = ?", {platform::Variant(orgCode)});
    if (id.IsNull()) throw EQELException("组织单位 \"" + orgCode + "\" 不存在。");
    if (loginUser_) {
        ctx.Login(when, int32_t(id.AsInt64()), loginUser_->Name, loginUser_->Guid);
        platform::rightskit::ApplyUserRights(ctx, *loginUser_);
    } else {
        ctx.Login(when, int32_t(id.AsInt64()));
        if (auto* cert = platform::rightskit::FindAuthCert(ctx); cert && ctx.Settings().GetBool("Rights.Administrator", true))
            cert->SetAdministrator(ctx.GetCurrUserGUID());
    }
    platform::NotifyAfterLogin();  // the data modules' after-login work
}

void TK8Shell::RequireLogin() const {
    auto* ctx = platform::FindCurrentUIContext();
    if (!ctx) throw EQELException("没有打开的数据库。");
    if (!ctx->IsLoggedIn()) throw EQELException("请先登录（login）。");
}

void TK8Shell::RequireAdministrator(const std::string& doing) const {
    if (loginUser_ && !loginUser_->Administrator)
        throw EQELException("用户“" + loginUser_->Name + "”没有“系统管理员”权限，不能" + doing + "。");
}

void TK8Shell::RequireMenuRightOf(const std::function<bool(const platform::TQELUINvgtInfoRec&)>& opens,
                                  const std::string& doing) const {
    platform::rightskit::CheckMenuRightOf(opens);
    const auto entries = MenuEntries();
    if (std::none_of(entries.begin(), entries.end(), [&opens](const auto& e) { return opens(e.Info); }))
        RequireAdministrator(doing);
}

void TK8Shell::OpenBillServices(std::shared_ptr<platform::TSqlDatabase> db) {
    bills_.reset();
    bills_ = std::make_unique<TShellBills>(std::move(db));
}

void TK8Shell::DefineBillCommands() {
    Define("bill", kBillCommandUsage, kBillCommandHelp, [this](const Args& a) { CmdBill(a); });
}

void TK8Shell::CmdBill(const Args& a) {
    RequireLogin();
    Print(RunBillCommand(bills_.get(), a, current_, commands_["bill"].Usage));
}

namespace {

// What a command does that the system administrator alone may do: it
// changes the system's settings, services or data outside the modules'
// windows (which ask their own rights), or goes past those rights. "" for
// what anyone logged in may run.
std::string AdministratorsWork(const std::string& command, const std::vector<std::string>& args) {
    static const std::map<std::string, std::string> kWork = {
        {"sql", "直接执行 SQL 语句"},
        {"sqlcall", "直接执行 SQL 语句"},
        {"orgsync", "同步组织机构"},
        {"service", "安装或替换服务"},
        {"workflow", "定义和启动工作流"},
        {"notice", "绕过菜单向数据模块发出导航通知"},
        {"freshdir", "删除和重建文件夹"},
    };
    if (const auto it = kWork.find(command); it != kWork.end()) return it->second;
    // "setup" alone lists the modules; with a module it installs it.
    if (command == "setup" && !args.empty()) return "安装模块";
    if (command == "bill" && !args.empty() && platform::LowerCase(args[0]) == "sample") return "安装示例单据";
    return {};
}

}  // namespace

std::vector<std::string> TK8Shell::CommandNames() const {
    std::vector<std::string> names;
    for (const auto& [name, command] : commands_) names.push_back(name);
    return names;
}

const TK8Shell::Command& TK8Shell::ParseCommand(const std::string& trimmed, std::string& word, Args& args) {
    const size_t cut = trimmed.find_first_of(" \t");
    word = platform::LowerCase(trimmed.substr(0, cut));
    // The text after the command word, as typed (SQL keeps its quotes).
    rest_ = cut == std::string::npos ? std::string() : platform::Trim(trimmed.substr(cut));
    auto it = commands_.find(word);
    if (it == commands_.end()) RaiseUnknownCommand(word);
    // Commands that take free text see it whole; the others get words.
    args = it->second.RawText ? Args{} : platform::SplitCommandLine(rest_);
    if (it->second.MaxArgs >= 0 && args.size() > size_t(it->second.MaxArgs))
        throw EQELException("命令 " + word + " 多了参数 \"" + args[size_t(it->second.MaxArgs)] +
                            "\"；用法：" + it->second.Usage);
    if (const std::string work = AdministratorsWork(it->first, args); !work.empty()) RequireAdministrator(work);
    return it->second;
}

void TK8Shell::Execute(std::string_view line) {
    const std::string trimmed = platform::Trim(std::string(line));
    if (trimmed.empty() || trimmed[0] == '#') return;
    std::string word;
    Args args;
    const Command& command = ParseCommand(trimmed, word, args);
    // Every command but "expect" replaces what "expect" looks at.
    if (word != "expect" && word != "expectnot") lastOutput_.clear();
    shownBoxes_.clear();
    // A pick answers the selection of the next command only: one that
    // command did not take never answers a later selection.
    const bool picking = word == "pick" || word == "expect" || word == "expectnot" || word == "echo";
    const int queuedBefore = picker_ && !picking ? picker_->QueuedCount() : 0;
    // The refusals the command's steps show are its last word (JudgeCommand).
    auto* shellUser = dynamic_cast<TShellUser*>(user_.get());
    const bool judged = shellUser && word != "expect" && word != "expectnot" && word != "echo";
    if (judged) shellUser->Refusals.clear();
    if (judged) shellUser->Declined.clear();
    // The command a modal window opened by it is told to have come from.
    std::optional<std::string> outerCommand;
    if (shellUser) outerCommand = std::exchange(shellUser->CurrentCommand, trimmed);
    struct TRestoreCommand {
        TShellUser* u;
        std::optional<std::string>& outer;
        ~TRestoreCommand() {
            if (u && outer) u->CurrentCommand = std::move(*outer);
        }
    } restoreCommand{shellUser, outerCommand};
    try {
        command.Run(args);
    } catch (const EQELException& e) {
        if (shellUser) shellUser->FlushDone(true);
        if (queuedBefore > 0) picker_->ClearQueue();
        // An error after a refusal the step showed ends with the refusal.
        if (judged && !shellUser->Refusals.empty()) {
            const std::string& refusal = shellUser->Refusals.back();
            std::string text = e.what();
            if (text.find(refusal) == std::string::npos) {
                if (text.size() >= 3 && text.compare(text.size() - 3, 3, "。") == 0) text.erase(text.size() - 3);
                throw EQELException(text + "：" + refusal);
            }
        }
        throw;
    } catch (...) {
        if (shellUser) shellUser->FlushDone(true);
        if (queuedBefore > 0) picker_->ClearQueue();
        throw;
    }
    if (shellUser) lastOutput_ += shellUser->FlushDone(!shellUser->Refusals.empty() || !failedAction_.empty());
    if (judged && !shellUser->Refusals.empty()) {
        // Refused: no success line was printed (Print); the refusal is the
        // last line, and a script stops here unless it looks at it.
        if (counted_.Count() != shellUser->RefusalEnd && failedAction_.empty()) out_ << shellUser->RefusalLine;
        if (failedAction_.empty()) {
            std::string text;
            for (const auto& r : shellUser->Refusals) text += (text.empty() ? "" : " ") + r;
            failedAction_ = text;
        }
    }
    if (queuedBefore > 0 && picker_->QueuedCount() > 0) {
        picker_->ClearQueue();
        lastOutput_ += shownBoxes_;
        throw EQELException("pick 给出的选择没有被用上（命令 " + word + " 没有打开基础数据选择），已丢弃。");
    }
    // The boxes the command showed count as its output too.
    lastOutput_ += shownBoxes_;
}

int TK8Shell::Run(std::istream& in, bool interactive, const std::string& sourceName) {
    const std::string prefix = sourceName.empty() ? std::string("第") : sourceName + " 第";
    const std::string ended = interactive            ? std::string("输入已结束")
                              : sourceName.empty() ? std::string("脚本已结束")
                                                   : "脚本 " + sourceName + " 已结束";
    return RunLines(in, interactive, [&](int at) { return prefix + std::to_string(at) + " 行"; }, ended);
}

int TK8Shell::RunCommands(const std::vector<std::string>& commands) {
    // One command a line, read as a script is: a modal window a command opens
    // reads the commands after it, as a box reads its answer.
    std::string text;
    for (const auto& c : commands) text += c + "\n";
    std::istringstream in(text);
    return RunLines(
        in, false,
        [&](int at) {
            return at >= 1 && size_t(at) <= commands.size() ? "命令 \"" + commands[size_t(at - 1)] + "\" "
                                                             : "第 " + std::to_string(at) + " 条命令";
        },
        "命令已执行完");
}

int TK8Shell::RunLines(std::istream& in, bool interactive, const std::function<std::string(int)>& where,
                       const std::string& ended) {
    // Boxes and modal windows read their answers from the same lines.
    TLineCounter counter(in.rdbuf());
    std::istream lines(&counter);
    UseUser(lines, !interactive);
    interactive_ = interactive;
    failedAction_.clear();
    std::string line;
    int failed = 0;
    int failedLine = 0;  // the line of an action that failed, until an expect looks at it
    auto fail = [&](int at, const std::string& why) {
        out_ << where(at) << "失败：" << why << "\n";
        UseConsoleUser(noInput_);  // the script's stream goes away
        interactive_ = false;
        return 1;
    };
    while (!quit_) {
        if (interactive) out_ << "k8> " << std::flush;
        if (!std::getline(lines, line)) break;
        if (!interactive && !failedAction_.empty()) {
            // A failed action stops the script unless the next command
            // looks at what it said.
            const std::string t = platform::Trim(line);
            if (t.empty() || t[0] == '#') continue;
            const std::string word = platform::LowerCase(t.substr(0, t.find_first_of(" \t")));
            if (word != "expect") return fail(failedLine, failedAction_);
            failedAction_.clear();
        }
        try {
            Execute(line);
        } catch (const std::exception& e) {
            ++failed;
            failedAction_.clear();
            if (interactive) {
                out_ << "错误：" << e.what() << "\n";
                continue;
            }
            // The line that failed: a modal window's line when it failed there.
            const auto* unlooked = dynamic_cast<const EUnlookedFailure*>(&e);
            return fail(counter.Lines() - (unlooked ? unlooked->LinesBack : 0), e.what());
        }
        if (!failedAction_.empty()) {
            failedLine = counter.Lines();
            if (interactive) {
                ++failed;
                failedAction_.clear();
            }
        }
    }
    if (!failedAction_.empty()) return fail(failedLine, failedAction_);
    if (!quit_)
        if (platform::TForm* unsaved = UnsavedWindow()) {
            // End of input: nobody is left to answer the bill's question.
            out_ << ended << "：窗口“" << unsaved->Caption() << "”有未保存的单据修改，没有保存。\n";
            UseConsoleUser(noInput_);
            interactive_ = false;
            return 1;
        }
    UseConsoleUser(noInput_);
    interactive_ = false;
    return failed ? 1 : 0;
}

platform::TForm* TK8Shell::UnsavedWindow() const {
    for (platform::TForm* form : platform::OpenForms())
        if (WindowUnsaved(*form)) return form;
    return nullptr;
}

bool TK8Shell::HasUnsavedBills(platform::TForm& form) { return WindowUnsaved(form); }

bool TK8Shell::AskToKeepBills(platform::TForm& form) {
    bool keep = true;
    platform::RunUserStep([&] {
        for (platform::TBizModel* m : WindowBills(form)) {
            if (!BillUnsaved(*m)) continue;
            if (auto* bill = dynamic_cast<platform::TAbstractBillBusinessModel*>(m)) {
                keep = bill->BillIsCanChanged(true);
            } else {
                const int answer = platform::K8MsgQuery("单据数据已经改变，是否保存？");
                keep = answer == platform::mrNo || (answer == platform::mrYes && m->Save());
            }
            if (!keep) return;
        }
    });
    return keep;
}

// ---------------------------------------------------------------- commands

namespace {

// An example line for each command (help <command> shows it).
const std::map<std::string, std::string>& CommandExamples() {
    static const std::map<std::string, std::string> examples = {
        {"help", "help sql"},
        {"packages", "packages"},
        {"classes", "classes frames 预算"},
        {"tables", "tables JC_ @0x13210001"},
        {"columns", "columns Sys_OrgUnit"},
        {"sql", "sql select StdCode, StdName from Sys_OrgUnit"},
        {"login", "login 2026-01-31 001"},
        {"status", "status @0x11c10010"},
        {"echo", "echo 开始录入预算"},
        {"expect", "expect 保存成功"},
        {"expectnot", "expectnot 错误"},
        {"menu", "menu 预算"},
        {"navigate", "navigate 预算录入"},
        {"notice", "notice 0 0 0 0 0 核算 生成应收 0x12310001"},
        {"open", "open 预算录入"},
        {"options", "options 应收系统选项"},
        {"windows", "windows"},
        {"window", "window 2"},
        {"print", "print"},
        {"exec", "exec 保存"},
        {"set", "set 备注 办公用品；set 用款计划编辑 2 七月 8,500.25"},
        {"select", "select 已上报；select 预算科目 20101人大事务；select 用款计划编辑 2 七月"},
        {"dblclick", "dblclick grid"},
        {"check", "check lbUnits 001 本单位；check 表格 2 选择；check 表格 20101"},
        {"close", "close"},
        {"wrappers", "wrappers"},
        {"call", "call Caption"},
        {"eval", "eval (1200 + 300) * 0.5"},
        {"preview", "preview 1"},
        {"quit", "quit"},
        {"bill", "bill open 9901"},
        {"service", "service shell/tests/fixtures/treasury.json"},
        {"requests", "requests 0x13210001 all"},
        {"workflow", "workflow shell/tests/fixtures/purchase_workflow.json"},
        {"sqlcall", "sqlcall 0x13210001 select * from JC_DQYSPC"},
        {"setting", "setting BMYSFolder"},
        {"freshdir", "freshdir ${K8_TEMP}/out"},
        {"file", "file ${K8_TEMP}/预算.csv"},
        {"pick", "pick 001 002"},
        {"lookup", "lookup Sys_OrgUnit"},
        {"maintain", "maintain Sys_OrgUnit"},
        {"popup", "popup grid 删除行 B2"},
        {"drag", "drag lvFields 金额 tvItems 收入/税收"},
        {"dropdown", "dropdown cbxAction 同意"},
        {"focus", "focus edtName"},
        {"resize", "resize 1024 768"},
        {"key", "key grid Ctrl+S"},
        {"desk", "desk 首页"},
        {"orgsync", "orgsync"},
        {"progress", "progress cancel 导入"},
        {"diagnose", "diagnose"},
        {"setup", "setup all"},
        {"opendoc", "opendoc ${K8_TEMP}/月报.xlsx"},
        {"paste", "paste 0101\\t5\\t12.5\\n0102\\t2\\t6"},
    };
    return examples;
}

constexpr int kHelpWidth = 80;

}  // namespace

void TK8Shell::CmdHelp(const Args& a) {
    std::ostringstream s;
    auto wrapped = [&](const std::string& text, int indent) {
        for (const auto& line : WrapText(text, kHelpWidth - indent, 0)) s << std::string(size_t(indent), ' ') << line << "\n";
    };
    if (!a.empty()) {
        const std::string name = platform::LowerCase(a[0]);
        auto it = commands_.find(name);
        if (it == commands_.end()) RaiseUnknownCommand(a[0]);
        s << "用法：\n";
        wrapped(it->second.Usage, 2);
        s << "说明：\n";
        wrapped(it->second.Help, 2);
        const auto example = CommandExamples().find(name == "exit" ? "quit" : name);
        if (example != CommandExamples().end()) {
            s << "例：\n";
            wrapped(example->second, 2);
        }
    } else {
        s << "命令（help <命令> 显示一个命令的用法和例子）：\n";
        size_t nameWidth = 0;
        for (const auto& entry : commands_) nameWidth = std::max(nameWidth, entry.first.size());
        const int indent = int(nameWidth) + 4;
        for (const auto& [name, c] : commands_) {
            if (name == "exit") continue;
            const auto lines = WrapText(c.Help, kHelpWidth - indent, 0);
            for (size_t i = 0; i < lines.size(); ++i)
                s << (i == 0 ? "  " + name + std::string(nameWidth - name.size() + 2, ' ') : std::string(size_t(indent), ' '))
                  << lines[i] << "\n";
        }
    }
    lastOutput_ = s.str();
    out_ << lastOutput_;
}

void TK8Shell::RaiseUnknownCommand(const std::string& word) const {
    std::vector<std::string> names;
    for (const auto& entry : commands_) names.push_back(entry.first);
    const std::string near = NearestName(word, names);
    throw EQELException("未知命令 \"" + word + "\"；" + (near.empty() ? "" : "是否要用 " + near + "？") +
                        "help 列出命令。");
}

void TK8Shell::CmdQuit() {
    // Unsaved bills are not thrown away unasked: a script fails naming the
    // window; at the terminal each bill asks its close question.
    for (platform::TForm* form : platform::OpenForms()) {
        if (!WindowUnsaved(*form)) continue;
        if (!interactive_)
            throw EQELException("窗口“" + form->Caption() + "”有未保存的单据修改，没有退出：先 exec 保存，或 exec 关闭 放弃修改。");
        if (!AskToKeepBills(*form)) {
            Print("窗口“" + form->Caption() + "”没有关闭，没有退出。\n");
            return;
        }
    }
    // The windows close first (a modal window the line came from is closed
    // by its reader); then the shell stops reading.
    const size_t open = platform::OpenForms().size();
    platform::GetFrameMgr().CloseAll();
    current_ = nullptr;
    quit_ = true;
    Print(open ? "已关闭 " + std::to_string(open) + " 个窗口，退出。\n" : "退出。\n");
}

bool TK8Shell::RunInModalWindow(const std::string& line) {
    const std::string trimmed = platform::Trim(line);
    const std::string word = platform::LowerCase(trimmed.substr(0, trimmed.find_first_of(" \t")));
    // The shell's own commands, and those that act on the window in front
    // (keys, context menus, drop-downs, drags, focus), which then act on the
    // modal window itself.
    static const char* const kEverywhere[] = {"quit", "exit",     "sql",  "requests", "help", "windows",
                                              "key",  "dropdown", "popup", "drag",    "focus"};
    if (std::none_of(std::begin(kEverywhere), std::end(kEverywhere), [&](const char* w) { return word == w; }))
        return false;
    platform::TForm* const window = current_;
    if (auto* modal = platform::ActiveForm()) current_ = modal;
    // The command the window belongs to goes on afterwards with what it had.
    const std::string rest = rest_, output = lastOutput_, boxes = shownBoxes_;
    auto* shellUser = dynamic_cast<TShellUser*>(user_.get());
    const std::vector<std::string> refusals = shellUser ? shellUser->Refusals : std::vector<std::string>{};
    const std::string failed = failedAction_;
    struct TKeep {
        TShellUser* u;
        const std::vector<std::string>& refusals;
        std::string& failedAction;
        const std::string& failed;
        platform::TForm*& current;
        platform::TForm* window;
        ~TKeep() {
            if (u) u->Refusals = refusals;
            failedAction = failed;
            current = window;
        }
    } keep{shellUser, refusals, failedAction_, failed, current_, window};
    try {
        if (word == "quit" || word == "exit") {
            quit_ = true;  // the window closes as the reader leaves it; the others go at the end
            out_ << "退出。\n";
        } else {
            Execute(line);
        }
    } catch (...) {
        rest_ = rest, lastOutput_ = output, shownBoxes_ = boxes;
        throw;
    }
    rest_ = rest, lastOutput_ = output, shownBoxes_ = boxes;
    return true;
}

namespace {

// Whether a command only looks: it changes no window, data, setting or
// service (status @服务, desk <桌面> and progress cancel do; sql only looks
// with a query, bill with show).
bool CommandOnlyLooks(const std::string& word, const std::string& rest) {
    static const char* const kLooking[] = {"help",    "packages", "classes", "tables",   "columns", "echo",
                                           "expect",  "expectnot", "menu",   "windows",  "print",   "wrappers",
                                           "eval",    "preview",  "requests", "setting", "diagnose", "file"};
    if (std::any_of(std::begin(kLooking), std::end(kLooking), [&](const char* w) { return word == w; })) return true;
    if (word == "status" || word == "desk" || word == "progress") return rest.empty();
    if (word == "bill") return platform::LowerCase(rest) == "show";
    if (word == "sql") {
        const std::string sql = platform::UpperCase(rest);
        return sql.rfind("SELECT", 0) == 0 && sql.size() > 6 && std::isspace(static_cast<unsigned char>(sql[6])) &&
               sql.find(';') == std::string::npos && sql.find("INTO") == std::string::npos;
    }
    return false;
}

}  // namespace

bool TK8Shell::RunWhileAsking(const std::string& line) {
    const std::string trimmed = platform::Trim(line);
    const size_t cut = trimmed.find_first_of(" \t");
    const std::string word = platform::LowerCase(trimmed.substr(0, cut));
    if (!commands_.count(word) ||
        !CommandOnlyLooks(word, cut == std::string::npos ? std::string() : platform::Trim(trimmed.substr(cut))))
        return false;
    auto* shellUser = dynamic_cast<TShellUser*>(user_.get());
    // What expect looks at here: what the asking command showed so far, the
    // question included.
    const std::string shown = lastOutput_ + (shellUser ? shellUser->ModalText : std::string()) + shownBoxes_;
    // The asking command goes on afterwards with all it had.
    struct TKeep {
        TK8Shell& sh;
        TShellUser* u;
        const std::string rest = sh.rest_, output = sh.lastOutput_, boxes = sh.shownBoxes_, failed = sh.failedAction_;
        platform::TForm* const window = sh.current_;
        const std::vector<std::string> refusals = u ? u->Refusals : std::vector<std::string>{};
        const std::string refusalLine = u ? u->RefusalLine : std::string(), declined = u ? u->Declined : std::string(),
                          modalText = u ? u->ModalText : std::string();
        const uint64_t refusalEnd = u ? u->RefusalEnd : 0;
        ~TKeep() {
            sh.rest_ = rest, sh.lastOutput_ = output, sh.shownBoxes_ = boxes, sh.failedAction_ = failed;
            sh.current_ = window;
            if (!u) return;
            u->Refusals = refusals, u->RefusalLine = refusalLine, u->RefusalEnd = refusalEnd;
            u->Declined = declined, u->ModalText = modalText;
        }
    } keep{*this, shellUser};
    if (shellUser) shellUser->Refusals.clear();  // a refusal of the asking step silences no look
    // The window in front is the one that asked (a modal window over the current one).
    if (platform::TForm* front = platform::ActiveForm(); front && front->IsModal()) current_ = front;
    std::string name;
    Args args;
    const Command& command = ParseCommand(trimmed, name, args);
    lastOutput_ = word == "expect" || word == "expectnot" ? shown : std::string();
    command.Run(args);
    return true;
}

void TK8Shell::CmdPackages(const Args&) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& p : packages_) rows.push_back({p.Name, p.Path});
    lastOutput_ = FormatTextTable({"程序包", "文件"}, rows);
    out_ << lastOutput_;
}

void TK8Shell::CmdClasses(const Args& a) {
    std::string which = a.empty() ? "base" : platform::LowerCase(a[0]);
    if (which == "check") {
        // Every class the platform and the loaded packages registered has one definition.
        const std::vector<std::string> conflicts = platform::ClassDefinitionConflicts();
        if (!conflicts.empty()) {
            std::string text = "类的定义不一致：";
            for (const std::string& line : conflicts) text += "\n  " + line;
            throw EQELException(text);
        }
        size_t count = 0;
        for (const platform::ClassRegistryCore* reg : std::initializer_list<const platform::ClassRegistryCore*>{
                 &platform::BaseRegistry(), &platform::FrameRegistry(), &platform::DataModuleRegistry(),
                 &platform::ModelRegistry(), &platform::BillModelRegistry()})
            count += reg->Count();
        lastOutput_ = "类的定义一致：" + std::to_string(count) + " 个注册项，每个类只有一个定义。\n";
        out_ << lastOutput_;
        return;
    }
    const std::string pattern = a.size() > 1 ? a[1] : "";
    const platform::ClassRegistryCore* reg = nullptr;
    if (which == "base") reg = &platform::BaseRegistry();
    else if (which == "frames") reg = &platform::FrameRegistry();
    else if (which == "datamodules") reg = &platform::DataModuleRegistry();
    else if (which == "models") reg = &platform::ModelRegistry();
    else if (which == "billmodels") reg = &platform::BillModelRegistry();
    else throw EQELException("未知的注册表 \"" + a[0] + "\"（base、frames、datamodules、models、billmodels）。");
    if (which == "billmodels") {
        ListBillModels(pattern);
        return;
    }
    // Frames show the caption their menu entries give them.
    std::map<uint32_t, std::string> captions;
    if (which == "frames")
        for (const auto& e : MenuEntries())
            captions.emplace(uint32_t(e.Info.FrameClassID), e.Info.Caption);
    std::vector<std::vector<std::string>> rows;
    for (const auto& e : reg->Entries()) {
        const auto caption = captions.find(e.Key);
        const std::string title = caption == captions.end() ? std::string() : caption->second;
        if (!Matches(e.Info.Name, pattern) && !(which == "frames" && Matches(title, pattern))) continue;
        if (which == "frames") rows.push_back({Hex(e.Key), e.Info.Name, title});
        else rows.push_back({Hex(e.Key), e.Info.Name});
    }
    if (which == "frames") lastOutput_ = FormatTextTable({"类标识", "类名", "标题"}, rows);
    else lastOutput_ = FormatTextTable({"类标识", "类名"}, rows);
    lastOutput_ += std::to_string(rows.size()) + " 个类\n";
    out_ << lastOutput_;
}

void TK8Shell::ListBillModels(const std::string& pattern) {
    // Each bill model by its number in decimal (as "bill open" reads it), its
    // caption and the bill formats of that number (what "open <标题>" opens);
    // the text is looked for in the class name, the caption and the formats.
    auto* ctx = platform::FindCurrentUIContext();
    std::vector<std::vector<std::string>> rows;
    for (const auto& e : platform::BillModelRegistry().Entries()) {
        std::string caption;
        if (auto model = platform::ModelRegistry().TryCreateAs<platform::TAbstractBusinessModel>(e.Info.ID))
            caption = model->ModelDescription();
        std::string formats;
        bool formatMatches = false;
        if (ctx)
            for (const auto& f : platform::BillFormatsOfModel(int32_t(e.Key))) {
                if (f.ModelClassID && f.ModelClassID != e.Info.ID) continue;
                formats += (formats.empty() ? "" : "、") + f.BillName;
                formatMatches = formatMatches || Matches(f.BillName, pattern);
            }
        if (!Matches(e.Info.Name, pattern) && !Matches(caption, pattern) && !formatMatches) continue;
        rows.push_back({std::to_string(e.Key), e.Info.Name, caption, formats});
    }
    lastOutput_ = FormatTextTable({"单据模型号", "类名", "标题", "单据格式"}, rows);
    lastOutput_ += std::to_string(rows.size()) + " 个类\n";
    out_ << lastOutput_;
}

void TK8Shell::CmdTables(const Args& a) {
    // "@<service id>" keeps the tables of one module's service.
    std::string pattern;
    std::vector<platform::TQELTableDef> tables = platform::RegisteredTables();
    for (const auto& word : a) {
        if (!word.empty() && word[0] == '@') {
            const auto labels = platform::TableLabelsOfService(ParseNumber(word.substr(1), "服务标识"));
            std::erase_if(tables, [&](const platform::TQELTableDef& t) {
                return std::none_of(labels.begin(), labels.end(),
                                    [&](const auto* l) { return l->Data().TableID == t.Table->TableID; });
            });
        } else {
            pattern = word;
        }
    }
    std::vector<std::vector<std::string>> rows;
    for (const auto& t : tables)
        if (Matches(t.Table->TableName, pattern) || Matches(t.Table->Caption, pattern))
            rows.push_back({Hex(t.Table->TableID), t.Table->TableName, t.Table->Caption,
                            std::to_string(t.Columns.size())});
    lastOutput_ = FormatTextTable({"表标识", "表名", "标题", "列数"}, rows);
    lastOutput_ += std::to_string(rows.size()) + " 个表\n";
    out_ << lastOutput_;
}

void TK8Shell::CmdColumns(const Args& a) {
    if (a.empty()) throw EQELException("用法：" + commands_["columns"].Usage);
    const platform::TQELDBTableLabel* label = platform::TableLabelOfName(a[0]);
    if (!label && std::isdigit(static_cast<unsigned char>(a[0][0])))
        label = platform::TableLabelOfID(ParseNumber(a[0], "表标识"));
    if (!label) throw EQELException("表 \"" + a[0] + "\" 不存在。");
    std::vector<std::vector<std::string>> rows;
    for (const auto& c : label->GetColumns()) {
        const auto& d = c.Data();
        rows.push_back({std::to_string(d.ColumnID), d.Name, TypeLetter(d.DataType), std::to_string(d.Length),
                        std::to_string(d.Decimals), Hex(d.Flags), d.DefaultValue, d.Caption});
    }
    lastOutput_ = FormatTextTable({"列标识", "列名", "类型", "长度", "小数", "标志", "缺省值", "标题"}, rows);
    out_ << lastOutput_;
}

std::string FormatRecordSetText(platform::TQELRecordSet& rs) {
    std::vector<std::string> header;
    for (int i = 0; i < rs.FieldCount(); ++i) header.push_back(rs.Fields(i).FieldName());
    std::vector<std::vector<std::string>> rows;
    for (rs.First(); !rs.Eof(); rs.Next()) {
        std::vector<std::string> row;
        for (int i = 0; i < rs.FieldCount(); ++i) row.push_back(rs.Fields(i).AsString());
        rows.push_back(std::move(row));
    }
    return FormatTextTable(header, rows) + std::to_string(rows.size()) + " 行\n";
}

void TK8Shell::CmdSql(const Args& a) {
    auto* ctx = platform::FindCurrentUIContext();
    if (!ctx) throw EQELException("没有打开的数据库。");
    (void)a;
    const std::string sql = rest_;
    if (sql.empty()) throw EQELException("用法：" + commands_["sql"].Usage);
    RequireAdministrator("直接执行 SQL 语句");
    std::string head = platform::UpperCase(platform::Trim(sql).substr(0, 6));
    if (head == "SELECT" || head.rfind("WITH", 0) == 0) {
        lastOutput_ = FormatRecordSetText(*ctx->OpenRecordSet(sql));
    } else {
        const int64_t n = ctx->ExecuteSQL(sql);
        lastOutput_ = std::to_string(n) + " 行受影响\n";
    }
    out_ << lastOutput_;
}

void TK8Shell::CmdLogin(const Args& a) {
    Login(a.size() > 0 ? a[0] : "", a.size() > 1 ? a[1] : "");
    // The login a person made, in one line; the services and their stand-ins are in status.
    auto* ctx = platform::FindCurrentUIContext();
    if (!ctx || !ctx->IsLoggedIn()) return CmdStatus({});
    lastOutput_ = "登录：" + platform::DateToStr(ctx->GetCurrLoginDate()) + "，" + ctx->GetOrgCode() + " " +
                  ctx->GetOrgName() + "，用户 " + ctx->GetCurrUser() + "，会计期间 " + std::to_string(ctx->GetCurrYear()) +
                  " 年 " + std::to_string(ctx->GetCurrPeriod()) + " 期（status 列出服务与模块）\n";
    out_ << lastOutput_;
}

// The platform's own services by the names the modules know them by (each
// module's service names itself; these are for "status" alone, the menu
// groups entries by their modules' services).
std::string PlatformServiceName(uint32_t id) {
    static const std::pair<uint32_t, const char*> kNames[] = {
        {platform::BillStoreServiceID, "单据服务"},        {platform::PlatformBaseDataServiceID, "基础数据服务"},
        {platform::kSqlQueryServiceID, "查询服务"},         {platform::PlatformOrgUnitServiceID, "组织机构服务"},
        {platform::VoucherServiceID, "凭证服务"}};
    for (const auto& [known, name] : kNames)
        if (known == id) return name;
    return {};
}

void TK8Shell::CmdStatus(const Args& a) {
    std::ostringstream s;
    auto* ctx = platform::FindCurrentUIContext();
    if (!a.empty()) {
        // "@<service id>": the module context of that service, made when absent.
        if (a[0].empty() || a[0][0] != '@') throw EQELException("用法：" + commands_["status"].Usage);
        if (!ctx) throw EQELException("没有打开的数据库。");
        ctx->GetSvcContext(ParseNumber(a[0].substr(1), "服务标识"));
    }
    if (!ctx) {
        s << "没有打开的数据库。\n";
    } else {
        s << "数据库：" << ctx->Database().Path() << "（SQL 类型 " << ctx->GetSqlType() << "）\n";
        if (ctx->IsLoggedIn())
            s << "登录：" << platform::DateToStr(ctx->GetCurrLoginDate()) << "，" << ctx->GetOrgCode() << " "
              << ctx->GetOrgName() << "，用户 " << ctx->GetCurrUser() << "，会计期间 " << ctx->GetCurrYear()
              << " 年 " << ctx->GetCurrPeriod() << " 期\n";
        else
            s << "未登录。\n";
        s << "服务实例：" << platform::GUIDToString(ctx->GetInstanceGUID()) << "，编号 " << ctx->GetInstanceNumber()
          << "\n";
        // Each service by the name a person knows: its own caption, else the
        // module whose menu entries it serves.
        std::vector<TMenuLine> menu;
        if (ctx->IsLoggedIn()) menu = MenuLines();
        auto serviceName = [&](uint32_t id, const std::string& own) {
            if (!own.empty()) return own;
            if (std::string caption = platform::ServiceCaption(id); !caption.empty()) return caption;
            if (std::string name = PlatformServiceName(id); !name.empty()) return name;
            for (const auto& line : menu)
                if (line.Entry.Info.ServiceID == id && !line.Module.empty()) return line.Module;
            return std::string("（未登记名称）");
        };
        std::vector<std::vector<std::string>> nodes;
        for (const auto& node : ctx->SvcNodes()) nodes.push_back({Hex(node.ServiceID), serviceName(node.ServiceID, node.Caption)});
        s << "服务节点：\n" << FormatTextTable({"服务标识", "标题"}, nodes);
        std::vector<std::vector<std::string>> modules;
        for (const platform::TK8UIContext* m : ctx->SvcContexts()) {
            const bool started = m->IsSvcStarted();
            modules.push_back({Hex(m->GetServiceID()), serviceName(m->GetServiceID(), ""),
                               fmt::format("{} 年 {} 期", m->GetModuleYear(), m->GetCurrPeriod()),
                               m->GetStartYear() ? fmt::format("{} 年 {} 期", m->GetStartYear(), m->GetStartPeriod()) : "",
                               started ? "已启用" : "未启用", std::to_string(m->GetCurrBWBID())});
        }
        if (!modules.empty())
            s << "模块上下文：\n"
              << FormatTextTable({"服务标识", "标题", "模块期间", "启用期间", "状态", "本位币"}, modules);
        if (!standIns_.empty()) s << "服务器替身：\n" << standIns_;
    }
    lastOutput_ = s.str();
    out_ << lastOutput_;
}

void TK8Shell::CmdEcho(const Args&) {
    lastOutput_ = rest_ + "\n";
    out_ << lastOutput_;
}

void TK8Shell::CmdExpect(const Args&) {
    const std::string& text = rest_;
    if (text.empty()) throw EQELException("用法：" + commands_["expect"].Usage);
    if (lastOutput_.find(text) == std::string::npos)
        throw EQELException("上一条命令的输出中没有 \"" + text + "\"。");
}

// ---------------------------------------------------------------- screens

namespace {

std::string FrameName(platform::ClassID id) {
    const std::string name = platform::FrameRegistry().NameOf(id);
    return name.empty() ? Hex(id) : name + "（" + Hex(id) + "）";
}

}  // namespace

// What names the modules of the menu: the packages' order and the
// captions of their setup files, read once for a set of packages.
struct TMenuTitles {
    std::vector<std::string> Order;  // the packages (loaded in name order)
    std::map<std::string, std::string> SetupCaptions;
};

namespace {

std::shared_ptr<const TMenuTitles> MenuTitlesOf(const std::vector<TLoadedPackage>& packages) {
    auto titles = std::make_shared<TMenuTitles>();
    for (const auto& p : packages) titles->Order.push_back(p.Name);
    std::set<std::string> folders;
    for (const auto& p : packages) folders.insert(std::filesystem::path(p.Path).parent_path().string());
    for (const auto& folder : folders) try {
            for (const auto& f : platform::FindSetupFiles(folder)) titles->SetupCaptions.emplace(f.Module, f.Caption);
        } catch (const EQELException&) {
            // an unreadable setup file gives no title; "setup" names it
        }
    return titles;
}

std::vector<TMenuLine> MenuLinesOf(const TMenuTitles& titles) {
    const auto entries = MenuEntries();
    // The modules in the order of their packages, so that a module's
    // entries appearing or going never renumber another's.
    std::vector<std::string> order = titles.Order;
    std::map<std::string, std::vector<const platform::TQELUINvgtRegFilterAtom::Entry*>> byModule;
    for (const auto& e : entries) {
        const std::string module = MenuModule(e);
        if (std::find(order.begin(), order.end(), module) == order.end()) order.push_back(module);
        byModule[module].push_back(&e);
    }
    // A module's title: the caption of the service its entries name most,
    // else the caption of its setup file, else its package's name.
    const auto& setupCaptions = titles.SetupCaptions;
    std::vector<TMenuLine> lines;
    int block = 0;
    for (const auto& module : order) {
        ++block;
        const auto found = byModule.find(module);
        if (found == byModule.end()) continue;
        std::map<std::string, int> votes;
        for (const auto* e : found->second) {
            const std::string caption = e->Info.ServiceID ? platform::ServiceCaption(e->Info.ServiceID) : std::string();
            if (!caption.empty() && caption.rfind("0x", 0) != 0) ++votes[caption];
        }
        std::string title;
        int most = 0;
        for (const auto& [caption, n] : votes)
            if (n > most) title = caption, most = n;
        if (title.empty()) {
            std::string stem = module;
            for (const char* suffix : {"_client", "_models", "_jobs"})
                if (stem.size() > std::strlen(suffix) && stem.compare(stem.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
                    stem.erase(stem.size() - std::strlen(suffix));
            if (auto c = setupCaptions.find(stem); c != setupCaptions.end()) title = c->second;
        }
        if (title.empty()) title = module;
        int k = 0;
        for (const auto* e : found->second) {
            TMenuLine line;
            line.Number = block * kMenuBlock + ++k;
            // Under the title of the entry's own service (a package may hold
            // several modules: budget, payments, plans), else the package's.
            const std::string service = e->Info.ServiceID ? platform::ServiceCaption(e->Info.ServiceID) : std::string();
            line.Module = !service.empty() && service.rfind("0x", 0) != 0 ? service : title;
            line.Group = e->Info.Group;
            line.Caption = e->Info.Caption;
            line.Entry = *e;
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

}  // namespace

std::vector<TMenuLine> TK8Shell::MenuLines() const { return MenuLinesOf(*titles_); }

namespace {
// The words navigate takes for a menu line, as short as they are alone
// among the menu: the caption, else group and caption, else module and
// caption, else all three.
std::string MenuPath(const TMenuLine& line, const std::vector<TMenuLine>& lines) {
    const std::string candidates[] = {line.Caption, line.Group + "/" + line.Caption, line.Module + "/" + line.Caption,
                                      line.Module + "/" + line.Group + "/" + line.Caption};
    for (const std::string& path : candidates) {
        int named = 0;
        for (const auto& other : lines)
            if (other.Caption == path || other.Group + "/" + other.Caption == path ||
                other.Module + "/" + other.Caption == path || other.Module + "/" + other.Group + "/" + other.Caption == path)
                ++named;
        if (named == 1) return path;
    }
    return candidates[3];
}

// The names of the rights the menu's entries ask, and those of the option
// pages. A right is named by the shortest of its first entry's menu paths
// (caption, group/caption, module/caption, module/group/caption) that names
// only entries asking it: "会计科目", or "应收管理/审核" where another
// module's 审核 asks another right. Every path of an entry names its right
// too; a path several rights' entries share is refused as a name of one.
std::vector<std::pair<int64_t, std::string>> MenuRightNames(const std::vector<TMenuLine>& lines) {
    auto paths = [](const TMenuLine& line) {
        return std::array<std::string, 4>{line.Caption, line.Group + "/" + line.Caption, line.Module + "/" + line.Caption,
                                          line.Module + "/" + line.Group + "/" + line.Caption};
    };
    std::map<std::string, std::set<int64_t>> rightsOfPath;
    for (const auto& line : lines)
        for (const auto& path : paths(line)) rightsOfPath[path].insert(line.Entry.Right);
    std::vector<std::pair<int64_t, std::string>> names;
    std::set<int64_t> named;
    for (const auto& line : lines) {
        const int64_t right = line.Entry.Right;
        if (right == 0 || !named.insert(right).second) continue;
        const auto all = paths(line);
        std::string name = all[3];
        for (const auto& path : all)
            if (rightsOfPath[path] == std::set<int64_t>{right}) {
                name = path;
                break;
            }
        names.emplace_back(right, name);
    }
    // An option page is opened with the right of its caption.
    for (const auto& page : platform::SysOptPages())
        if (platform::FrameRegistry().Contains(page.Page))
            names.emplace_back(platform::rightskit::CatalogueMenuRight(page.Caption), page.Caption);
    for (const auto& line : lines)
        for (const auto& path : paths(line)) names.emplace_back(line.Entry.Right, path);
    return names;
}
}  // namespace

void TK8Shell::SetPackages(std::vector<TLoadedPackage> packages) {
    packages_ = std::move(packages);
    titles_ = MenuTitlesOf(packages_);
    // Rights are named by the menu entries they open.
    platform::rightskit::SetRightNameSource([titles = titles_] { return MenuRightNames(MenuLinesOf(*titles)); });
}

void TK8Shell::CmdMenu(const Args& a) {
    RequireLogin();
    const std::string pattern = a.empty() ? "" : a[0];
    // Grouped by module, each under its title, with the words navigate
    // takes for the entry.
    std::vector<std::string> modules;
    std::map<std::string, std::vector<std::vector<std::string>>> rows;
    const auto lines = MenuLines();
    for (const auto& line : lines) {
        if (!Matches(line.Group, pattern) && !Matches(line.Caption, pattern) && !Matches(line.Module, pattern)) continue;
        if (!rows.count(line.Module)) modules.push_back(line.Module);
        rows[line.Module].push_back({line.Group, line.Caption, "navigate " + MenuPath(line, lines)});
    }
    std::string text;
    for (const auto& module : modules) {
        text += "【" + module + "】\n";
        text += FormatTextTable({"分组", "标题", "打开"}, rows[module]);
    }
    if (modules.empty()) text = pattern.empty() ? "没有导航项。\n" : "没有含“" + pattern + "”的导航项。\n";
    Print(text);
}

void TK8Shell::CmdNavigate(const Args& a) {
    RequireLogin();
    if (a.empty()) throw EQELException("用法：" + commands_["navigate"].Usage);
    NavigateToEntry(a[0]);
}

void TK8Shell::NavigateToEntry(const std::string& which) {
    const auto lines = MenuLines();
    const platform::TQELUINvgtRegFilterAtom::Entry* chosen = nullptr;
    const bool number = !which.empty() && which.size() < 9 &&
        std::all_of(which.begin(), which.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    // By number, by caption, or by group and caption ("单据录入/应收款单")
    // or module and caption ("应收管理/启用") where a caption is not alone.
    std::vector<const TMenuLine*> matching;
    for (const auto& line : lines)
        if (number ? line.Number == std::stoi(which)
                   : line.Caption == which || line.Group + "/" + line.Caption == which ||
                         line.Module + "/" + line.Caption == which ||
                         line.Module + "/" + line.Group + "/" + line.Caption == which)
            matching.push_back(&line);
    if (matching.empty()) {
        // A window's title the person met in this session: where it is reached.
        if (auto* u = dynamic_cast<TShellUser*>(user_.get())) {
            const auto seen = std::find_if(u->DialogOpeners.begin(), u->DialogOpeners.end(), [&](const auto& d) {
                return d.first == which || (d.first.size() > which.size() &&
                                            d.first.compare(d.first.size() - which.size(), which.size(), which) == 0);
            });
            if (seen != u->DialogOpeners.end() && !seen->second.Window.empty()) {
                const auto entry = u->WindowEntries.find(seen->second.Window);
                const std::string open = entry == u->WindowEntries.end() || entry->second == seen->second.Window
                                             ? "“" + seen->second.Window + "”"
                                             : "“" + entry->second + "”（navigate " + entry->second + "）";
                throw EQELException("“" + which + "”是窗口“" + seen->second.Window + "”中打开的对话框，不是导航项：先打开" +
                                    open + "，再" +
                                    (seen->second.Command.empty() ? std::string("用打开它的按钮")
                                                                  : "执行 " + seen->second.Command) +
                                    "。");
            }
        }
        throw EQELException("导航项 \"" + which + "\" 不存在；" + OpenableHint());
    }
    chosen = &matching.front()->Entry;
    if (matching.size() > 1) {
        // Several modules' entries carry the caption: the person chooses by
        // the words that tell them apart.
        std::vector<std::string> paths;
        for (const TMenuLine* m : matching) paths.push_back(MenuPath(*m, lines));
        if (!interactive_) {
            std::string names;
            for (const auto& path : paths) names += (names.empty() ? "" : "、") + path;
            // Chosen by the words the person has: the command at the
            // terminal, the tree or the open box in the browser.
            throw EQELException("标题为“" + which + "”的导航项不止一个：" + names +
                                (inBrowser_ ? "；在左侧的导航树中点选要打开的一项，或在上方“按标题打开”框中输入其完整路径，如“" +
                                                  paths.front() + "”。"
                                            : "；用“模块/标题”选择，如 navigate " + paths.front() + "。"));
        }
        std::string list;
        for (size_t i = 0; i < paths.size(); ++i) list += "  " + std::to_string(i + 1) + "  " + paths[i] + "\n";
        out_ << "标题为“" + which + "”的导航项不止一个：\n" << list;
        std::string answer;
        if (!platform::InputQuery("导航", "打开哪一个（模块/标题，或前面的号）", answer) || platform::Trim(answer).empty()) {
            Print("没有打开导航项。\n");
            return;
        }
        answer = platform::Trim(answer);
        chosen = nullptr;
        for (size_t i = 0; i < matching.size(); ++i) {
            const TMenuLine* m = matching[i];
            if (std::to_string(i + 1) == answer || paths[i] == answer || m->Module + "/" + m->Caption == answer ||
                m->Module == answer)
                chosen = &m->Entry;
        }
        if (!chosen) throw EQELException("“" + answer + "”不是上面列出的导航项。");
    }
    const platform::TQELUINvgtRegFilterAtom::Entry entry = *chosen;
    const std::string hint = SetupHintFor(entry);
    Print(hint);
    bool handled = false;
    auto* shellUser = dynamic_cast<TShellUser*>(user_.get());
    if (shellUser) shellUser->ModalText.clear();
    const size_t before = platform::OpenForms().size();
    const auto formsBefore = platform::OpenForms();
    const int64_t effects = EffectCount();
    const uint64_t printed = counted_.Count();
    const int boxes = shellUser ? shellUser->BoxesShown : 0;
    platform::RunUserStep([&] { handled = platform::NavigateTo(entry); });
    if (CommandRefused()) return;  // the refusal is the last word
    if (!handled) throw EQELException("没有数据模块处理导航项 \"" + entry.Info.Caption + "\"。");
    current_ = nullptr;
    std::string said;
    auto* form = platform::ActiveForm();
    // A window whose frame gave it no title carries the entry's caption.
    if (platform::OpenForms().size() > before && form && platform::Trim(form->Caption()).empty())
        form->SetCaption(entry.Info.Caption);
    if (shellUser && platform::OpenForms().size() > before && form)
        shellUser->WindowEntries[platform::Trim(form->Caption())] = entry.Info.Caption;
    if (platform::OpenForms().size() > before && form)
        // The entry's caption, and the window's own title where it says more
        // (a class name is for "windows" and "classes", not for this line).
        said = "已打开“" + entry.Info.Caption + "”" +
               (form->Caption().empty() || form->Caption() == entry.Info.Caption ? std::string("。")
                                                                                 : "：" + form->Caption()) +
               "\n";
    else if (form && form->HostedFrame() && entry.Info.FrameClassID &&
             form->HostedFrame()->DefineClassID() == platform::ClassID(entry.Info.FrameClassID))
        said = "“" + entry.Info.Caption + "”已经打开。\n";
    else if (platform::OpenForms() == formsBefore && EffectCount() == effects && counted_.Count() == printed &&
             (!shellUser || (shellUser->BoxesShown == boxes && shellUser->ModalText.empty()))) {
        // Nothing opened, asked, said or changed: the entry did nothing.
        failedAction_ = "导航项“" + entry.Info.Caption + "”没有打开窗口，也没有做任何事。";
        Print(failedAction_ + "\n");
        return;
    } else {
        said = "已执行导航项“" + entry.Info.Caption + "”。\n";
    }
    Print(said);
    if (!CommandRefused()) lastOutput_.insert(0, hint);
    if (shellUser) lastOutput_ += shellUser->ModalText;
}

std::string TK8Shell::SetupHintFor(const platform::TQELUINvgtRegFilterAtom::Entry& entry) {
    // The module's package ("payables_client") names its setup file ("payables").
    std::string stem = MenuModule(entry);
    for (const char* suffix : {"_client", "_models", "_jobs"})
        if (stem.size() > std::strlen(suffix) && stem.compare(stem.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
            stem.erase(stem.size() - std::strlen(suffix));
    auto* ctx = platform::FindCurrentUIContext();
    if (!ctx || stem.empty() || hinted_.count(stem)) return {};
    try {
        const auto modules = platform::SetUpModules(ctx->GetAppOptInfoProvider());
        if (std::find(modules.begin(), modules.end(), stem) != modules.end()) return {};
        std::set<std::string> folders;
        for (const auto& p : packages_) folders.insert(std::filesystem::path(p.Path).parent_path().string());
        for (const auto& folder : folders)
            for (const auto& f : platform::FindSetupFiles(folder))
                if (f.Module == stem) {
                    hinted_.insert(stem);
                    return "（这个数据库还没有装上“" + f.Caption + "”的缺省单据格式、基础数据和服务器替身，界面可能缺少数据：先运行 setup all。）\n";
                }
    } catch (const EQELException&) {
        // a setup file that cannot be read gives no hint; "setup" names it
    }
    return {};
}

std::string TK8Shell::OpenableHint() const {
    if (inBrowser_) return "左侧的导航树列出导航项；在上方“按标题打开”框中输入导航项或单据格式的完整标题可直接打开。";
    return "menu 列出导航项，classes billmodels 列出单据模型和单据格式。";
}

void TK8Shell::CmdOpen(const Args& a) {
    RequireLogin();
    if (a.empty()) throw EQELException("用法：" + commands_["open"].Usage);
    if (!std::isdigit(static_cast<unsigned char>(a[0][0]))) {
        // A caption: the menu entry of that caption opens as the menu opens it.
        if (a.size() > 1)
            throw EQELException("按标题打开时窗口按导航项打开，不能加 \"" + a[1] + "\"；用类标识打开模式窗口。");
        const auto entries = MenuEntries();
        const size_t slash = a[0].rfind('/');
        const std::string caption = slash == std::string::npos ? a[0] : a[0].substr(slash + 1);
        if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.Info.Caption == caption; })) {
            NavigateToEntry(a[0]);
            return;
        }
        // A bill format's name opens a new bill of that format.
        if (auto bill = OpenBillByFormatName(a[0], current_)) {
            Print("已打开单据“" + a[0] + "”\n" + *bill);
            return;
        }
        // What carries the text in its caption, for the person to choose.
        std::vector<std::string> near;
        auto offer = [&](const std::string& caption) {
            if (caption.find(a[0]) != std::string::npos && std::find(near.begin(), near.end(), caption) == near.end())
                near.push_back(caption);
        };
        for (const auto& e : entries) offer(e.Info.Caption);
        if (auto* ctx = platform::FindCurrentUIContext()) {
            auto rs = ctx->Database().Query("select BillName from jc_billformat order by RwID");
            for (rs->First(); !rs->Eof(); rs->Next()) offer(rs->Fields(0).AsString());
        }
        std::string list;
        for (size_t i = 0; i < near.size() && i < 12; ++i) list += (i ? "、" : "") + near[i];
        throw EQELException("没有标题为“" + a[0] + "”的导航项、单据格式或单据模型；" +
                            (list.empty() ? std::string() : "标题含“" + a[0] + "”的有：" + list + "；") + OpenableHint());
    }
    const platform::ClassID id = ParseNumber(a[0], "类标识");
    if (!platform::FrameRegistry().Contains(id)) throw EQELException("框架类 " + Hex(id) + " 没有注册。");
    // [modal] [code N]: the opening parameter a navigation entry passes
    // (the batch frame takes the processor's class identifier).
    bool modal = false;
    int code = 0;
    for (size_t i = 1; i < a.size(); ++i) {
        const std::string word = platform::LowerCase(a[i]);
        if (word == "modal" && !modal) {
            modal = true;
        } else if (word == "code" && i + 1 < a.size()) {
            code = int(ParseNumber(a[++i], "打开参数"));
        } else {
            throw EQELException(std::string(i == 1 ? "命令 open 的第二个参数只能是 modal 或 code <数>"
                                                   : "命令 open 的参数只能是 modal 和 code <数>") +
                                "，不是 \"" + a[i] + "\"。");
        }
    }
    // A frame the menu opens asks the menu entry's right, an option page
    // the right of its caption; another frame is the administrator's.
    const auto pages = platform::SysOptPages();
    const auto page = std::find_if(pages.begin(), pages.end(), [id](const auto& p) { return p.Page == id; });
    if (page != pages.end())
        platform::rightskit::CheckMenuRight(platform::rightskit::CatalogueMenuRight(page->Caption), page->Caption);
    else
        RequireMenuRightOf([id](const platform::TQELUINvgtInfoRec& e) { return e.FrameClassID != 0 && platform::ClassID(e.FrameClassID) == id; },
                           "打开菜单上没有的窗口 " + Hex(id));
    int result = 0;
    platform::RunUserStep([&] {
        result = platform::GetUIMgr().OpenFrame(nullptr, modal ? platform::omModal : platform::omNonModal, id,
                                                 nullptr, code);
    });
    current_ = nullptr;
    std::ostringstream s;
    if (modal)
        s << FrameName(id) << " 已关闭，模式结果 " << result << "\n";
    else if (auto* form = platform::ActiveForm())
        s << "已打开 " << FrameName(id) << "：" << form->Caption() << "\n";
    Print(s.str());
}

void TK8Shell::CmdOptions(const Args& a) {
    RequireLogin();
    // The pages of the modules loaded, by caption; a word names a page by its
    // caption (or the caption's beginning, as 应收) or by class identifier.
    std::vector<platform::TSysOptPageInfo> offered;
    for (const auto& page : platform::SysOptPages())
        if (platform::FrameRegistry().Contains(page.Page)) offered.push_back(page);
    std::vector<platform::ClassID> pages;
    if (a.empty()) {
        for (const auto& page : offered) pages.push_back(page.Page);
        if (pages.empty()) throw EQELException("已装入的模块没有选项页。");
    }
    for (const auto& word : a) {
        if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
            const platform::ClassID id = ParseNumber(word, "类标识");
            if (!platform::FrameRegistry().Contains(id)) throw EQELException("选项页 " + Hex(id) + " 没有注册。");
            pages.push_back(id);
            continue;
        }
        const platform::TSysOptPageInfo* found = nullptr;
        for (const auto& page : offered)
            if (platform::SameText(page.Caption, word)) found = &page;
        for (const auto& page : offered)
            if (!found && page.Caption.rfind(word, 0) == 0) found = &page;
        if (!found) {
            std::string names;
            for (const auto& page : offered) names += (names.empty() ? "" : "、") + page.Caption;
            throw EQELException("没有名为“" + word + "”的选项页" +
                                (names.empty() ? std::string("。") : "；可选：" + names + "。"));
        }
        pages.push_back(found->Page);
    }
    auto* shellUser = dynamic_cast<TShellUser*>(user_.get());
    if (shellUser) shellUser->ModalText.clear();
    int result = 0;
    platform::RunUserStep([&] { result = platform::ShowSysOptionsDialog(pages); });
    current_ = nullptr;
    if (result == 0 && !CommandRefused()) {
        failedAction_ = "系统选项没有打开。";
        Print(failedAction_ + "\n");
        return;
    }
    Print("系统选项已关闭，模式结果 " + std::to_string(result) + "\n");
    if (shellUser) lastOutput_ += shellUser->ModalText;
}

void TK8Shell::CmdWindows(const Args&) {
    std::vector<std::vector<std::string>> rows;
    int n = 0;
    const auto forms = platform::OpenForms();
    for (auto* f : forms) {
        ++n;
        // What a person sees of it: its title, and whether it holds a bill or waits for an answer.
        auto* frame = f->HostedFrame();
        const bool bill = frame && dynamic_cast<platform::TBillViewFrame*>(frame);
        rows.push_back({std::to_string(n), f == platform::ActiveForm() ? "*" : "", f->Caption(),
                        f->IsModal() ? "对话框" : bill ? "单据" : "窗口"});
    }
    lastOutput_ = FormatTextTable({"序号", "活动", "标题", "种类"}, rows);
    out_ << lastOutput_;
}

void TK8Shell::CmdWindow(const Args& a) {
    if (a.empty()) throw EQELException("用法：" + commands_["window"].Usage);
    const auto forms = platform::OpenForms();
    const uint32_t i = ParseNumber(a[0], "窗口序号");
    if (i < 1 || i > forms.size()) throw EQELException("窗口 " + a[0] + " 不存在；windows 列出窗口。");
    current_ = forms[i - 1];
}

void TK8Shell::CmdPreview(const Args& a) {
    const auto jobs = printed_.Jobs();
    if (jobs.empty()) throw EQELException("还没有打印文档。");
    int index = int(jobs.size());
    if (!a.empty()) index = int(ParseNumber(a[0], "序号"));
    if (index < 1 || index > int(jobs.size()))
        throw EQELException("打印文档序号应在 1 到 " + std::to_string(jobs.size()) + " 之间。");
    const platform::TPrintJob& job = jobs[size_t(index - 1)];
    std::ostringstream s;
    const char* mode = job.Mode == platform::TPrintMode::Preview ? "预览" : "打印";
    s << "打印文档 " << index << "（" << mode << "，" << job.Pages.size() << " 页，"
      << (job.Orientation == platform::poLandscape ? "横向" : "纵向") << "）\n";
    const int cols = job.Cells.ColCount();
    for (const platform::TPrintPage& page : job.Pages) {
        s << "--- 第" << page.Number << "页/共" << page.PageCount << "页 ---\n";
        for (size_t i = 0; i < page.Texts.size() && i < job.Lines.size(); ++i)
            if (job.Lines[i].Placement < 6) s << page.Texts[i] << "\n";
        std::vector<std::string> header;
        for (int c = 0; c < cols; ++c) header.push_back(std::to_string(c + 1));
        std::vector<std::vector<std::string>> rows;
        for (int r = page.FirstRow; r <= page.LastRow; ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < cols; ++c) row.push_back(job.Cells.CellText(c, r));
            rows.push_back(std::move(row));
        }
        s << FormatTextTable(header, rows);
        for (size_t i = 0; i < page.Texts.size() && i < job.Lines.size(); ++i)
            if (job.Lines[i].Placement >= 6) s << page.Texts[i] << "\n";
        // a designed report's page: its texts as resolved, its grids cell by cell
        for (const platform::TPrintElement& e : page.Elements) {
            if (e.Kind == platform::TPrintElementKind::Text && !e.Text.empty()) s << e.Text << "\n";
            if (e.Kind != platform::TPrintElementKind::Grid || e.Cells.RowCount() == 0) continue;
            std::vector<std::string> head;
            for (int c = 0; c < e.Cells.ColCount(); ++c) head.push_back(e.Cells.CellText(c, 0));
            std::vector<std::vector<std::string>> cells;
            for (int r = 1; r < e.Cells.RowCount(); ++r) {
                std::vector<std::string> row;
                for (int c = 0; c < e.Cells.ColCount(); ++c) row.push_back(e.Cells.CellText(c, r));
                cells.push_back(std::move(row));
            }
            s << FormatTextTable(head, cells);
        }
    }
    lastOutput_ = s.str();
    out_ << lastOutput_;
}

platform::TForm& TK8Shell::CurrentForm() {
    platform::TForm* form = nullptr;
    const auto forms = platform::OpenForms();
    if (current_ && std::find(forms.begin(), forms.end(), current_) != forms.end())
        form = current_;
    else
        form = platform::ActiveForm();
    if (!form) throw EQELException("没有打开的窗口；open 或 navigate 打开框架。");
    return *form;
}

void TK8Shell::Print(const std::string& text) {
    // A command whose step was refused says no more than the refusal.
    if (CommandRefused()) return;
    if (auto* shellUser = dynamic_cast<TShellUser*>(user_.get())) shellUser->FlushDone(false);
    lastOutput_ = text;
    out_ << text;
}

std::function<std::string(bool)> TK8Shell::JudgeStep(platform::TForm& form, const std::string& line,
                                                      const std::string& title) {
    struct TJudged {
        std::function<int64_t()> Effects;
        std::optional<TActionWatch> Watch;
    };
    auto judged = std::make_shared<TJudged>();
    judged->Effects = [this] { return EffectCount(); };
    judged->Watch.emplace(form, line, &judged->Effects);
    return [judged, title](bool shown) {
        const std::string failure = shown ? std::string() : judged->Watch->Failure({}, true);
        if (failure.empty() || !judged->Watch->IsAction()) return failure;
        return "“" + (title.empty() ? judged->Watch->What() : title) + "”没有完成：" + failure;
    };
}

int TK8Shell::ModalWindowsShown() {
    auto* shellUser = dynamic_cast<TShellUser*>(user_.get());
    if (!shellUser) return 0;
    const int shown = shellUser->ModalShown;
    shellUser->ModalShown = 0;
    return shown;
}

int TK8Shell::BoxesShown() const {
    auto* shellUser = dynamic_cast<TShellUser*>(user_.get());
    return shellUser ? shellUser->BoxesShown : 0;
}

bool TK8Shell::CommandRefused() const {
    auto* shellUser = dynamic_cast<TShellUser*>(user_.get());
    return shellUser && !shellUser->Refusals.empty();
}

int64_t TK8Shell::EffectCount() const {
    uint64_t n = 0;  // wraps: only whether it moved matters
    // A fixture keeps its last requests only: the last one's place and text
    // move with every request also when the count stands still.
    for (const auto& f : fixtures_) {
        const auto& requests = f->Requests();
        n += requests.size();
        if (!requests.empty())
            n += reinterpret_cast<uintptr_t>(&requests.back()) ^ std::hash<std::string>{}(requests.back().Sent);
    }
    // (A database server does not count them so: the requests only.)
    if (auto* ctx = platform::FindCurrentUIContext(); ctx && !ctx->Database().IsServer()) try {
            n += uint64_t(ctx->Database().QueryValue("select total_changes()").AsInt64());
        } catch (const std::exception&) {
            // a database that does not count its changes: the requests only
        }
    return int64_t(n);
}

void TK8Shell::CmdFormCommand(const std::string& word) {
    platform::TForm& form = CurrentForm();
    std::ostringstream s;
    // A modal window the command opens (a drill-down) adds what it showed.
    auto* shellUser = dynamic_cast<TShellUser*>(user_.get());
    if (shellUser) shellUser->ModalText.clear();
    const std::string typed = word + (rest_.empty() ? "" : " " + rest_);
    const std::string line = PressableLine(form, typed);
    const std::string caption = form.Caption();
    if (LineLeavesWindow(form, line) && WindowUnsaved(form)) {
        // Edits are not thrown away unasked: the bill asks its own question
        // (save, discard, cancel), answered at the terminal or by the
        // script's next line.
        if (!AskToKeepBills(form)) {
            Print("窗口“" + caption + "”没有关闭。\n");
            return;
        }
    }
    if (shellUser) shellUser->Refusals.clear();
    ClickBeforeDoubleClick(form, line);
    const uint64_t before = counted_.Count();
    const int boxes = shellUser ? shellUser->BoxesShown : 0;
    const int modals = shellUser ? shellUser->ModalShown : 0;
    const TActionWatch watch(form, line, shellUser ? &shellUser->Effects : nullptr);
    const size_t printedBefore = printed_.Jobs().size();
    platform::ExecuteFormCommand(form, line, s);
    const bool quiet = s.str().empty() && counted_.Count() == before && (!shellUser || shellUser->BoxesShown == boxes);
    const std::string failure = watch.Failure(shellUser ? shellUser->Refusals : std::vector<std::string>{}, quiet);
    if (!failure.empty()) {
        s << ActionFailedLine(watch, failure);
        lastOutput_ = s.str();
        out_ << lastOutput_;
        if (shellUser) lastOutput_ += shellUser->ModalText;
        failedAction_ = ActionFailedLine(watch, failure);
        failedAction_.pop_back();
        return;
    }
    if (shellUser && !shellUser->Declined.empty() && shellUser->Refusals.empty() && s.str().empty() &&
        watch.ChangedNothing()) {
        // Not a failure: the person chose it.
        Print(DeclinedLine(watch, shellUser->Declined));
        return;
    }
    if (s.str().empty() && (!shellUser || shellUser->ModalText.empty())) {
        // Asked by address among the open windows: a closed one may be freed.
        const auto forms = platform::OpenForms();
        const bool stillOpen = std::find(forms.begin(), forms.end(), &form) != forms.end();
        // An action or double click that showed, opened and changed nothing says so.
        if (quiet && printed_.Jobs().size() == printedBefore && shellUser && shellUser->ModalShown == modals &&
            watch.CellDone().empty() && watch.DidNothing())
            s << watch.NothingLine();
        else
            s << (watch.CellDone().empty()
                      ? watch.WithNewLabels(watch.KeptOpen(FrameCommandDone(caption, stillOpen, typed),
                                                           shellUser ? shellUser->Declined : std::string()))
                      : watch.CellDone());
    }
    if (const size_t n = printed_.Jobs().size(); n > printedBefore) s << PrintedLine(printed_.Jobs().back(), n);
    Print(s.str());
    if (shellUser) lastOutput_ += shellUser->ModalText;
}

}  // namespace k8shell
