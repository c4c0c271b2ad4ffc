// The list sweep: every list and grid a menu entry shows is read as a person
// reads it. On a fresh database after "setup all" (or after one of the road
// scripts has made the rows its road leaves, named on the command line),
// with the finance modules started for use, every menu entry is opened; a
// console's things are chosen one by one and queried, and a window's 查询 and
// 刷新 are pressed, their condition dialogs answered with OK. Each grid the
// window then shows is read, and the run fails when a grid shows
//   - a column captioned by a field name only ("RwID", "BillRwID", "KHID")
//     or by a row ID ("…ID"),
//   - a reference or dictionary entry by its number: a column captioned as
//     the tables caption a reference (部门, 币别, 应收科目, 工资类别) holding a
//     whole number (its row ID, or 0 for none),
//   - a flag as True/False (lists read 是/否),
//   - a dictionary entry by its code: a column captioned as the tables
//     caption a dictionary column (红蓝字标志, 单据类型, 折旧方法) holding
//     an entry's code or ID, or its code and caption run together
//     ("195 平均年限法"), where the entry's caption is read,
//   - a year as 0 (年度标识 0: a row of no one year shows no year),
//   - an amount out of the bills' money format: a column of amounts (the
//     tables' money columns by caption, or a column the grid formats as
//     money) holding a number without thousands separators ("12000.50") or
//     with fewer than two decimals ("2000.5"),
//   - a column mixing the two: amounts with separators ("12,000.50") and a
//     number of a thousand and more without them ("12000.50", a sum or
//     balance row the screen writes itself).
// Faults known today are listed with the reason they remain: reported, not
// failed.
//
// Usage: k8shell_list_sweep <package folder> [<road script>]
#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "K8Shell.h"
#include "K8ShellPackages.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/enumlist.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/controls.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/screens/msgbox.h"

namespace {

struct TKnownListFault {
    const char* Where;    // part of "模块/菜单项[/事项]"
    const char* Column;   // the column's caption
    const char* Why;
};
const TKnownListFault kKnownListFaults[] = {
    {"工资管理/", "银行", "职员的银行只存编号（BankID），没有可参照的银行表给出名称"},
    {"/物品/", "物品类别", "物品表的物品类别（WPKind）是没有字典的编码，产品的规则没有给出各值的名称"},
    {"工资管理/", "应发合计", "工资的发放和查询表格按工资项目的“0.00”格式显示金额（没有千位分隔），改为单据的金额格式另行处理"},
    {"工资管理/", "实发合计", "工资的发放和查询表格按工资项目的“0.00”格式显示金额（没有千位分隔），改为单据的金额格式另行处理"},
};

const TKnownListFault* KnownListFault(const std::string& where, const std::string& column) {
    for (const auto& known : kKnownListFaults)
        if (*known.Where && where.find(known.Where) != std::string::npos && column == known.Column) return &known;
    return nullptr;
}

bool ListSweepIsWholeNumber(const std::string& text) {
    const std::string t = platform::Trim(text);
    if (t.empty()) return false;
    const size_t from = t[0] == '-' ? 1 : 0;
    return from < t.size() &&
           std::all_of(t.begin() + long(from), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A caption made of a field name: ASCII letters, digits and "_" only.
bool IsFieldNameCaption(const std::string& caption) {
    const std::string t = platform::Trim(caption);
    if (t.size() < 2 || !std::isalpha(static_cast<unsigned char>(t[0]))) return false;
    return std::all_of(t.begin(), t.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool EndsWithId(const std::string& caption) {
    const std::string t = platform::Trim(caption);
    return t.size() > 2 && (t.compare(t.size() - 2, 2, "ID") == 0 || t.compare(t.size() - 2, 2, "Id") == 0);
}

// The captions the tables give to columns holding a reference's row ID or a
// dictionary entry: a list column of that caption reads a name, not a number.
std::set<std::string> ReferenceCaptions() {
    std::set<std::string> out;
    for (const platform::TQELTableDef& t : platform::RegisteredTables())
        for (const platform::TQELColumnLabelData& d : t.Columns) {
            const auto type = platform::TQELDataType(d.DataType);
            const bool whole = type == platform::dtInteger || type == platform::dtSmallInt || type == platform::dtLargeInt;
            if (!whole || d.RefTableID == 0 || !d.Caption) continue;
            const bool dictionary = d.RefTableID == platform::tbl_EnumDict && d.RefDictKind != 0;
            const platform::TQELDBTableLabel* table = platform::TableLabelOfID(d.RefTableID);
            const bool row = !dictionary && int16_t(d.RefColumnID) == platform::bcRwID && table &&
                             (table->FindColumnLabel(platform::bcCode) || table->FindColumnLabel(platform::bcName));
            if (!dictionary && !row) continue;
            std::string caption = platform::Trim(d.Caption);
            if (EndsWithId(caption)) caption = platform::Trim(caption.substr(0, caption.size() - 2));
            if (!caption.empty() && !IsFieldNameCaption(caption)) out.insert(caption);
        }
    return out;
}

// The dictionaries whose entries a list column of that caption holds: the
// tables' columns bound to a dictionary, by caption.
std::map<std::string, std::set<int32_t>> DictionaryCaptions() {
    std::map<std::string, std::set<int32_t>> out;
    for (const platform::TQELTableDef& t : platform::RegisteredTables())
        for (const platform::TQELColumnLabelData& d : t.Columns) {
            if (d.RefTableID != platform::tbl_EnumDict || d.RefDictKind == 0 || !d.Caption) continue;
            std::string caption = platform::Trim(d.Caption);
            if (EndsWithId(caption)) caption = platform::Trim(caption.substr(0, caption.size() - 2));
            if (!caption.empty() && !IsFieldNameCaption(caption)) out[caption].insert(int32_t(d.RefDictKind));
        }
    return out;
}

// One dictionary's entries as a list may wrongly show them: the entry's code
// (and its ID), each with the caption a person reads instead.
struct TDictionaryEntries {
    std::map<std::string, std::string> CaptionOfCode;
    std::set<std::string> Captions;
};

std::map<int32_t, TDictionaryEntries> DictionaryEntries(const std::map<std::string, std::set<int32_t>>& captions) {
    std::map<int32_t, TDictionaryEntries> out;
    // The dictionaries the modules keep in their code.
    for (const auto& [caption, kinds] : captions)
        for (int32_t kind : kinds)
            for (const platform::TK8CodedEnumItem& item : platform::DefaultCodedEnumItems(kind)) {
                out[kind].Captions.insert(item.Caption);
                out[kind].CaptionOfCode.emplace(item.Code, item.Caption);
            }
    auto text = [](platform::TK8CacheItem& row, int16_t column) {
        auto f = row.FindFieldByColumnID(column);
        return f.Item() && !f.IsNull() ? platform::Trim(f.AsString()) : std::string();
    };
    try {
        const platform::TQELCollection& rows =
            platform::CurrentUIContext().GetBaseDataProvider(platform::tbl_EnumDict).Rows();
        for (int i = 0; i < rows.Count(); ++i) {
            auto& row = rows.ItemAs<platform::TK8CacheItem>(i);
            TDictionaryEntries& e = out[int32_t(row.FieldByColumnID(platform::enumFamily).AsInteger())];
            const std::string caption = text(row, platform::enumValue);
            e.Captions.insert(caption);
            for (int16_t column : {int16_t(platform::enumCode), int16_t(platform::enumID)})
                if (const std::string code = text(row, column); !code.empty()) e.CaptionOfCode.emplace(code, caption);
        }
    } catch (const std::exception&) {
    }
    for (auto& [kind, e] : out)
        for (const platform::TK8EnumItem& item : platform::DefaultEnumItems(kind)) {
            e.Captions.insert(item.Caption);
            e.CaptionOfCode.emplace(std::to_string(item.ID), item.Caption);
        }
    return out;
}

// The captions the tables give to the year of the set a row belongs to.
const std::set<std::string> kYearCaptions = {"年度", "账套年度", "年度标识", "预算年度"};

// The captions the tables give to amounts (money columns), as lists head them.
std::set<std::string> MoneyCaptions() {
    std::set<std::string> money, other;
    for (const platform::TQELTableDef& t : platform::RegisteredTables())
        for (const platform::TQELColumnLabelData& d : t.Columns) {
            if (!d.Caption || d.RefTableID != 0) continue;
            const std::string caption = platform::Trim(d.Caption);
            if (caption.empty()) continue;
            (platform::TQELDataType(d.DataType) == platform::dtCurrency ? money : other).insert(caption);
        }
    // A caption the tables give to other values too (数量 as a count) is no sure amount.
    for (const std::string& c : other) money.erase(c);
    return money;
}

// Whether a text is an amount in the bills' money format: the whole part
// grouped by thousands, at least two decimals ("12,000.50", "-300.00").
// Answers true for a text that is no number at all (a total's caption).
// Whether a text is an amount with thousands separators ("12,000.50").
bool IsSeparatedAmount(const std::string& text) {
    static const std::regex separated(R"(^-?[0-9]{1,3}(,[0-9]{3})+\.[0-9]+$)");
    return std::regex_match(text, separated);
}

// Whether a text is a number of a thousand and more without separators.
bool IsUnseparatedAmount(const std::string& text) {
    static const std::regex plain(R"(^-?[0-9]{4,}\.[0-9]+$)");
    return std::regex_match(text, plain);
}

bool IsMoneyText(const std::string& text, bool& number) {
    static const std::regex plain(R"(^-?[0-9,]+(\.[0-9]*)?$)");
    static const std::regex money(R"(^-?[0-9]{1,3}(,[0-9]{3})*\.[0-9]{2,}$)");
    number = std::regex_match(text, plain);
    return !number || std::regex_match(text, money);
}

// The person in front of the sweep: boxes answered with their default,
// condition dialogs with OK, pickers closed.
class TListSweepUser : public platform::IK8UserInteraction {
public:
    int MessageBox(const platform::TMessageBoxInfo& box) override { return box.Buttons == platform::mbOK ? platform::mrOk : box.DefaultResult; }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool FileDialog(platform::TFileDialogInfo&) override { return false; }
    bool SelectDirectory(const std::string&, const std::string&, std::string&) override { return false; }
    void ActOnModalForm(platform::TForm& form) override {
        if (depth_ == 0) {
            ++depth_;
            try {
                if (platform::TControl* ok = OkButton(form)) ok->UserClick();
            } catch (const platform::EUIScriptFailure&) {
                --depth_;
                throw;
            } catch (const std::exception&) {
            }
            --depth_;
        }
        if (form.IsOpen()) form.Close(true);
    }
    static platform::TControl* OkButton(platform::TComponent& c) {
        if (auto* button = dynamic_cast<platform::TButton*>(&c))
            if (button->Visible() && button->Enabled())
                for (const char* w : {"确定", "确认", "完成", "OK", "&O"})
                    if (button->Caption().rfind(w, 0) == 0) return button;
        for (platform::TComponent* child : c.Components())
            if (auto* found = OkButton(*child)) return found;
        return nullptr;
    }

private:
    int depth_ = 0;
};

platform::TTreeView* ThingsTree(platform::TComponent& c) {
    if (auto* tree = dynamic_cast<platform::TTreeView*>(&c); tree && tree->Name == "tvThings") return tree;
    for (platform::TComponent* child : c.Components())
        if (auto* found = ThingsTree(*child)) return found;
    return nullptr;
}

// The actions that fill a window's lists: 查询 and 刷新, shown and enabled.
std::vector<platform::TAction*> FillingActions(platform::TForm& form) {
    std::vector<platform::TAction*> out;
    for (platform::TActionList* list : form.ActionLists())
        for (platform::TAction* a : list->Actions()) {
            a->Update();
            const std::string& caption = a->Caption();
            if (a->Visible() && a->Enabled() && (caption.rfind("查询", 0) == 0 || caption.rfind("刷新", 0) == 0))
                out.push_back(a);
        }
    return out;
}

class TListSweep {
public:
    int Grids = 0, Rows = 0, Failed = 0, Known = 0;
    int Columns = 0, DictionaryColumns = 0, MoneyColumns = 0;

    // Reads every grid the window shows.
    void Read(platform::TForm& form, const std::string& where) {
        form.ForEachControl([&](platform::TControl& c) {
            auto* grid = dynamic_cast<platform::TK8GridView*>(&c);
            if (grid && grid->IsShowing()) ReadGrid(*grid, where + "/" + platform::screens::ControlTitle(*grid));
        });
    }

private:
    std::set<std::string> references_ = ReferenceCaptions();
    std::map<std::string, std::set<int32_t>> dictionaries_ = DictionaryCaptions();
    std::map<int32_t, TDictionaryEntries> entries_ = DictionaryEntries(dictionaries_);
    std::set<std::string> money_ = MoneyCaptions();
    std::set<std::string> reported_;

    // The caption a dictionary column of this caption shows instead of the
    // text ("" when the text is a caption, or no code of its dictionaries).
    std::string CodeShown(const std::string& caption, const std::string& text) const {
        const auto kinds = dictionaries_.find(caption);
        if (kinds == dictionaries_.end() || text.empty()) return {};
        for (int32_t kind : kinds->second) {
            const auto e = entries_.find(kind);
            if (e == entries_.end() || e->second.Captions.count(text)) continue;
            if (const auto code = e->second.CaptionOfCode.find(text); code != e->second.CaptionOfCode.end())
                return code->second;
            // The code and the caption run together ("195 平均年限法").
            if (const size_t blank = text.find(' '); blank != std::string::npos)
                if (const auto code = e->second.CaptionOfCode.find(text.substr(0, blank));
                    code != e->second.CaptionOfCode.end() && platform::Trim(text.substr(blank)) == code->second)
                    return code->second;
        }
        return {};
    }

    void Report(const std::string& where, const std::string& column, const std::string& what) {
        const std::string line = where + "：列“" + column + "”" + what;
        if (!reported_.insert(line).second) return;
        if (const TKnownListFault* known = KnownListFault(where, column)) {
            ++Known;
            std::cout << "已知问题：" << line << "（" << known->Why << "）\n";
            return;
        }
        ++Failed;
        std::cout << "失败：" << line << "\n";
    }

    void ReadGrid(platform::TK8GridView& grid, const std::string& where) {
        ++Grids;
        for (int col = grid.FixedCols(); col < grid.ColCount(); ++col) {
            if (!grid.Columns(col).Visible) continue;
            const std::string caption = platform::Trim(grid.ColumnCaption(col));
            if (IsFieldNameCaption(caption) || EndsWithId(caption)) {
                Report(where, caption, "以字段名或行ID为标题");
                continue;
            }
            const bool reference = references_.count(caption) > 0;
            ++Columns;
            if (dictionaries_.count(caption)) ++DictionaryColumns;
            // An amount: a money column of the tables, or one the grid formats as money.
            const bool money = money_.count(caption) > 0 || grid.Columns(col).DisplayFormat.find("#,##0") != std::string::npos;
            if (money) ++MoneyColumns;
            // A column showing some amounts with separators shows them all so
            // (a sum or balance row a screen writes itself included).
            bool separated = false;
            for (int row = grid.FixedRows(); row < grid.RowCount() && row < grid.FixedRows() + 200 && !separated; ++row)
                separated = grid.RowVisible(row) && IsSeparatedAmount(platform::Trim(grid.Cells(col, row)));
            for (int row = grid.FixedRows(); row < grid.RowCount() && row < grid.FixedRows() + 200; ++row) {
                if (!grid.RowVisible(row)) continue;
                const std::string text = platform::Trim(grid.Cells(col, row));
                if (col == grid.FixedCols()) ++Rows;
                if (text == "True" || text == "False") {
                    Report(where, caption, "显示“" + text + "”（应为是/否）");
                    break;
                }
                if (reference && ListSweepIsWholeNumber(text)) {
                    Report(where, caption, "显示编号“" + text + "”而不是名称");
                    break;
                }
                if (const std::string name = CodeShown(caption, text); !name.empty()) {
                    Report(where, caption, "显示代码“" + text + "”而不是名称“" + name + "”");
                    break;
                }
                if (text == "0" && kYearCaptions.count(caption)) {
                    Report(where, caption, "显示年度“0”");
                    break;
                }
                if (separated && IsUnseparatedAmount(text)) {
                    Report(where, caption, "金额“" + text + "”没有千位分隔，与同列其他金额不一致");
                    break;
                }
                bool number = false;
                if (money && !IsMoneyText(text, number)) {
                    Report(where, caption, "金额“" + text + "”不是单据的金额格式（千位分隔、两位以上小数）");
                    break;
                }
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "用法：k8shell_list_sweep <程序包目录> [<路线脚本>]\n";
        return 2;
    }
    std::ostringstream said;  // what the shell prints; not shown
    k8shell::TK8Shell shell(said);
    TListSweepUser user;
    std::vector<k8shell::TMenuLine> lines;
    try {
        shell.SetPackages(k8shell::LoadPackages(argv[1]));
        shell.OpenDatabase(":memory:");
        shell.Login("", "");
        if (argc == 3) {
            // The road's rows, made as its script makes them.
            std::ifstream script(argv[2]);
            if (!script) throw platform::EQELException(std::string("脚本无法读取：") + argv[2]);
            if (shell.Run(script, false, argv[2]) != 0) throw platform::EQELException("路线脚本没有走完");
        } else {
            platform::SetCurrentUser(&user);
            shell.Execute("setup all");
        }
        platform::SetCurrentUser(&user);
        lines = shell.MenuLines();
    } catch (const std::exception& e) {
        std::cerr << "准备失败：" << e.what() << "\n" << said.str();
        return 2;
    }
    auto closeAll = [] { platform::RunUserStep([] { platform::GetFrameMgr().CloseAll(); }); };
    auto run = [&](const std::function<void()>& step) {
        try {
            platform::RunUserStep(step);
        } catch (const platform::EUIScriptFailure&) {
            throw;
        } catch (const std::exception&) {
            // A refusal in the system's words: what the list shows is read all the same.
        }
    };
    // The finance modules started for use, as a person does first.
    for (const auto& line : lines) {
        if (line.Caption != "启用") continue;
        closeAll();
        try {
            shell.Execute("navigate " + std::to_string(line.Number));
            const auto forms = platform::OpenForms();
            if (!forms.empty())
                if (platform::TControl* ok = TListSweepUser::OkButton(*forms.back())) run([&] { ok->UserClick(); });
        } catch (const std::exception&) {
        }
    }
    TListSweep sweep;
    int entries = 0;
    auto open = [&](const k8shell::TMenuLine& line) -> platform::TForm* {
        closeAll();
        try {
            shell.Execute("navigate " + std::to_string(line.Number));
        } catch (const std::exception&) {
        }
        const auto forms = platform::OpenForms();
        return forms.empty() ? nullptr : forms.back();
    };
    // Reads the window and every window a step left open beside it.
    auto readAll = [&](const std::string& where) {
        for (platform::TForm* f : platform::OpenForms()) sweep.Read(*f, where);
    };
    for (const auto& line : lines) {
        if (line.Caption == "启用") continue;
        const std::string entry = line.Module + "/" + line.Caption;
        ++entries;
        platform::TForm* form = open(line);
        if (!form) continue;
        readAll(entry);
        std::vector<std::string> things;
        if (auto* tree = ThingsTree(*form))
            for (platform::TTreeNode* node : tree->AllNodes())
                if (node->Count() == 0) things.push_back(node->Path());
        if (things.empty()) {
            // Each filling action in the window opened afresh, its lists read after it.
            const size_t count = FillingActions(*form).size();
            for (size_t i = 0; i < count; ++i) {
                if (i > 0 && !(form = open(line))) break;
                const auto actions = FillingActions(*form);
                if (i >= actions.size()) break;
                run([&] { actions[i]->Execute(); });
                readAll(entry);
            }
            continue;
        }
        for (const std::string& thing : things) {
            form = open(line);
            if (!form) break;
            std::ostringstream ignored;
            run([&] { platform::ExecuteFormCommand(*form, "select tvThings \"" + thing + "\"", ignored); });
            for (platform::TAction* a : FillingActions(*form)) {
                run([&] { a->Execute(); });
                readAll(entry + "/" + thing);
                break;
            }
        }
    }
    closeAll();
    platform::SetCurrentUser(nullptr);
    std::cout << "菜单项 " << entries << " 个，读过表格 " << sweep.Grids << " 次（数据行 " << sweep.Rows << " 行，列 "
              << sweep.Columns << " 个，其中字典列 " << sweep.DictionaryColumns << " 个、金额列 " << sweep.MoneyColumns
              << " 个）；问题 "
              << sweep.Failed << " 个，已知问题 " << sweep.Known << " 个\n";
    return sweep.Failed ? 1 : 0;
}
