// The command line of every program we ship in the system's own words: the
// help text (usage, options, subcommands) and every parse error, in Chinese,
// with what to write instead where a word is out of place. Header only: the
// watch service, which links nothing of the shell, uses it too.
//
//   CLI::App app{"…"};
//   k8cli::Prepare(app, "k8shell");            // before adding options
//   app.add_option(...)->check(k8cli::Range(0, 65535));
//   try { app.parse(argc, argv); }
//   catch (const CLI::ParseError& e) { return k8cli::Exit(app, e, std::cout, std::cerr, "k8shell", hint); }
#pragma once

#include <CLI/CLI.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace k8cli {

// What to write instead of stray words (the words as given); empty: nothing to add.
using TStrayHint = std::function<std::string(const std::vector<std::string>&)>;

namespace detail {

inline std::string TypeWords(const std::string& type) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {"TEXT", "文本"}, {"INT", "整数"}, {"UINT", "非负整数"}, {"FLOAT", "数"}, {"BOOLEAN", "是或否"},
        {"FILE", "文件"}, {"DIR", "目录"}, {"PATH", "路径"}, {"ENUM", "选项值"}};
    for (const auto& [english, chinese] : kTypes)
        if (type == english) return chinese;
    return type;
}

inline std::string Join(const std::vector<std::string>& words, const char* separator = " ") {
    std::string s;
    for (const auto& w : words) s += (s.empty() ? "" : separator) + w;
    return s;
}

}  // namespace detail

// The help text's words.
class TFormatter : public CLI::Formatter {
public:
    TFormatter() {
        label("Usage", "用法");
        label("OPTIONS", "选项");
        label("SUBCOMMAND", "子命令");
        label("SUBCOMMANDS", "子命令");
        label("REQUIRED", "（必须）");
        label("Positionals", "参数");
        label("Env", "环境变量");
        label("Needs", "需要");
        label("Excludes", "不能与之同用");
    }

    std::string make_group(std::string group, bool is_positional, std::vector<const CLI::Option*> opts) const override {
        std::string s = "\n" + GroupWords(group) + "：\n";
        for (const CLI::Option* opt : opts) s += make_option(opt, is_positional);
        return s;
    }

    // The groups by their words, each once (the help switch and the options
    // added later may carry the group under different names).
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
        if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
        return make_description(app) + make_usage(app, std::move(name)) + make_positionals(app) + Groups(app, mode) +
               make_subcommands(app, mode) + "\n" + make_footer(app);
    }

    std::string Groups(const CLI::App* app, CLI::AppFormatMode mode) const {
        std::vector<std::pair<std::string, std::vector<const CLI::Option*>>> groups;
        for (const std::string& group : app->get_groups()) {
            const std::string words = GroupWords(group);
            if (words.empty()) continue;  // hidden options
            auto at = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == words; });
            if (at == groups.end()) at = groups.insert(groups.end(), {words, {}});
            for (const CLI::Option* opt : app->get_options([&](const CLI::Option* o) {
                     return o->get_group() == group && o->nonpositional() &&
                            (mode != CLI::AppFormatMode::Sub || (o != app->get_help_ptr() && o != app->get_help_all_ptr()));
                 }))
                at->second.push_back(opt);
        }
        std::string s;
        for (const auto& [words, opts] : groups)
            if (!opts.empty()) s += make_group(words, false, opts);
        return s;
    }

    // The option and its description in two columns, aligned by the width
    // on the screen (a Chinese character takes two columns).
    std::string make_option(const CLI::Option* opt, bool is_positional) const override {
        const std::string name = "  " + make_option_name(opt, is_positional) + make_option_opts(opt);
        const std::string desc = make_option_desc(opt);
        const size_t width = get_column_width();
        const size_t shown = ScreenWidth(name);
        if (desc.empty()) return name + "\n";
        if (shown + 1 > width) return name + "\n" + std::string(width, ' ') + desc + "\n";
        return name + std::string(width - shown, ' ') + desc + "\n";
    }

    std::string make_usage(const CLI::App* app, std::string name) const override {
        std::string s = CLI::Formatter::make_usage(app, std::move(name));
        const std::string head = get_label("Usage") + ": ";
        if (s.rfind(head, 0) == 0) s.replace(0, head.size(), get_label("Usage") + "：");
        return s;
    }

    // Columns on the screen: two for a character of three or four bytes in UTF-8.
    static size_t ScreenWidth(const std::string& text) {
        size_t width = 0;
        for (unsigned char c : text) {
            if ((c & 0xC0) == 0x80) continue;  // a continuation byte
            width += c >= 0xE0 ? 2 : 1;
        }
        return width;
    }

    std::string make_description(const CLI::App* app) const override {
        const std::string desc = app->get_description();
        return desc.empty() ? std::string() : desc + "\n";
    }

    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override {
        std::ostringstream out;
        bool any = false;
        for (const CLI::App* sub : app->get_subcommands({})) {
            if (sub->get_name().empty() || sub->get_group().empty()) continue;
            if (!any) out << "\n子命令：\n";
            any = true;
            out << (mode == CLI::AppFormatMode::All ? sub->help(sub->get_name(), CLI::AppFormatMode::Sub) + "\n"
                                                    : make_subcommand(sub));
        }
        return out.str();
    }

    std::string make_option_opts(const CLI::Option* opt) const override {
        std::ostringstream out;
        if (!opt->get_option_text().empty()) return " " + opt->get_option_text();
        if (opt->get_type_size() != 0) {
            // "INT:0 至 65535": the type, then what the checks allow.
            std::string type = opt->get_type_name();
            const size_t colon = type.find(':');
            type = colon == std::string::npos ? detail::TypeWords(type)
                                              : detail::TypeWords(type.substr(0, colon)) + "（" + type.substr(colon + 1) + "）";
            if (!type.empty()) out << " " << type;
            if (!opt->get_default_str().empty()) out << "，缺省 " << opt->get_default_str();
            if (opt->get_expected_max() == CLI::detail::expected_max_vector_size) out << " …（可重复）";
            if (opt->get_required()) out << get_label("REQUIRED");
        }
        if (!opt->get_envname().empty()) out << "（" << get_label("Env") << " " << opt->get_envname() << "）";
        return out.str();
    }

    static std::string GroupWords(const std::string& group) {
        if (group == "Options") return "选项";
        if (group == "Subcommands") return "子命令";
        if (group == "Positionals") return "参数";
        return group;
    }
};

// The program's name and words for its help and errors: set before adding
// options (the help switch is made again so that subcommands take its words).
inline void Prepare(CLI::App& app, const std::string& name) {
    app.name(name);
    app.formatter(std::make_shared<TFormatter>());
    app.option_defaults()->group("选项");
    app.set_help_flag("-h,--help", "显示这段用法说明并退出");
}

// An integer in lo..hi, said in the system's words.
inline CLI::Validator Range(long long lo, long long hi) {
    const std::string allowed = std::to_string(lo) + " 至 " + std::to_string(hi);
    return CLI::Validator(
        [lo, hi, allowed](std::string& value) -> std::string {
            long long n = 0;
            size_t used = 0;
            try {
                n = std::stoll(value, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == 0 || used != value.size()) return "“" + value + "”不是整数";
            if (n < lo || n > hi) return "“" + value + "”不在 " + allowed + " 之间";
            return {};
        },
        allowed);
}

// One of the listed integers.
inline CLI::Validator OneOf(const std::vector<long long>& allowed) {
    std::string list;
    for (long long a : allowed) list += (list.empty() ? "" : "、") + std::to_string(a);
    return CLI::Validator(
        [allowed, list](std::string& value) -> std::string {
            for (long long a : allowed)
                if (value == std::to_string(a)) return {};
            return "“" + value + "”不是可选的值（" + list + "）";
        },
        list);
}

// The option's name with what it stands for ("数据库文件（file）").
inline std::string OptionWords(const CLI::App& app, const std::string& name) {
    for (const CLI::App* at = &app; at;) {
        const CLI::Option* opt = nullptr;
        try {
            opt = at->get_option_no_throw(name);
        } catch (const std::exception&) {
            opt = nullptr;
        }
        if (!opt)
            for (const CLI::App* sub : at->get_subcommands())
                if (!opt) opt = sub->get_option_no_throw(name);
        if (opt && opt->get_positional() && !opt->get_description().empty()) return opt->get_description() + "（" + name + "）";
        break;
    }
    return name.rfind('-', 0) == 0 ? "选项 " + name : "“" + name + "”";
}

// The error in the system's words; stray words get the program's hint.
inline std::string Message(const CLI::App& app, const CLI::ParseError& e, const TStrayHint& hint = {}) {
    // By the error's type: its name is not always the type's (an extras
    // error is named after its program).
    const std::string what = e.what();
    std::smatch m;
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        std::vector<std::string> words = app.remaining(true);
        if (words.empty()) {
            // The words from the message (CLI11 lists them last to first).
            const size_t colon = what.find(": ");
            std::istringstream in(colon == std::string::npos ? std::string() : what.substr(colon + 2));
            for (std::string w; in >> w;) words.insert(words.begin(), w);
        }
        std::vector<std::string> options, plain;
        for (const auto& w : words) (w.size() > 1 && w[0] == '-' ? options : plain).push_back(w);
        std::string s;
        if (!options.empty()) s = "没有选项 " + detail::Join(options, "、") + "。";
        if (!plain.empty()) s += "多出了参数“" + detail::Join(plain) + "”。";
        const std::string more = hint ? hint(words) : std::string();
        return s + more;
    }
    if (dynamic_cast<const CLI::RequiredError*>(&e)) {
        const std::string message = what;
        if (message.rfind("A subcommand", 0) == 0 || message.rfind("Requires at least", 0) == 0) {
            std::vector<std::string> names;
            for (const CLI::App* sub : app.get_subcommands({}))
                if (!sub->get_name().empty()) names.push_back(sub->get_name());
            return "缺少子命令，可用：" + detail::Join(names, "、") + "。";
        }
        if (std::regex_match(message, m, std::regex("(.+) is required"))) return "缺少" + OptionWords(app, m[1]) + "。";
        return "缺少必须的选项。";
    }
    if (dynamic_cast<const CLI::ConversionError*>(&e)) {
        if (std::regex_match(what, m, std::regex("The value (.*) is not an allowed value for (.+)")))
            return OptionWords(app, m[2]) + " 的值“" + m[1].str() + "”不能用。";
        if (std::regex_match(what, m, std::regex("Could not convert: (.+) = (.*)")))
            return OptionWords(app, m[1]) + " 的值“" + m[2].str() + "”的类型不对。";
        if (std::regex_match(what, m, std::regex("(.+): (too many inputs for a flag|Should be true/false or a number)")))
            return OptionWords(app, m[1]) + " 是开关，不带值。";
        return "命令行中有不能识别的值。";
    }
    if (dynamic_cast<const CLI::ValidationError*>(&e)) {
        if (std::regex_match(what, m, std::regex("([^:]+): (.*)")))
            return OptionWords(app, m[1]) + " 的值不对：" + m[2].str() + "。";
        return "命令行中有不对的值。";
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        if (std::regex_search(what, m, std::regex("arguments to (\\S+), got")) ||
            std::regex_match(what, m, std::regex("([^: ]+)(:| was given).*")))
            return OptionWords(app, m[1]) + " 后面缺少值，或值的个数不对。";
        return "命令行中有选项缺少值。";
    }
    if (dynamic_cast<const CLI::RequiresError*>(&e) || dynamic_cast<const CLI::ExcludesError*>(&e)) return "命令行中的选项不能这样一起用。";
    return "命令行不能解析。";
}

// Help to out (0); an error, with where to read the usage, to err (2).
inline int Exit(const CLI::App& app, const CLI::ParseError& e, std::ostream& out, std::ostream& err,
                const std::string& program, const TStrayHint& hint = {}) {
    if (dynamic_cast<const CLI::CallForHelp*>(&e) || dynamic_cast<const CLI::CallForAllHelp*>(&e)) {
        out << app.help("", dynamic_cast<const CLI::CallForAllHelp*>(&e) ? CLI::AppFormatMode::All : CLI::AppFormatMode::Normal);
        return 0;
    }
    if (e.get_exit_code() == 0) return 0;
    err << program << "：" << Message(app, e, hint) << "\n用 " << program << " --help 查看用法。\n";
    return 2;
}

}  // namespace k8cli
