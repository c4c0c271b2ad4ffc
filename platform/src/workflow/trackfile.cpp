/*
 * Reads workflow definitions from JSON, either from a file or from text already in memory.
 * WorkflowsFromFile loads the file under a size limit and hands its text to WorkflowsFromText,
 * which builds the definitions through small typed readers for integers, texts and arrays. Each
 * definition is then tried out in a temporary scheduler. The first problem raises an EQELException
 * that names the file, so a caller gets the complete list or nothing.
 */
#include "platform/workflow/trackfile.h"

#include <fmt/format.h>

#include <cerrno>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/sysfile.h"

namespace platform::workflow {

namespace {

// 4 shifted left by 20 is 4,194,304 bytes; the error message shifts back by 20 to print 4 MB.
constexpr size_t kWorkflowFileMaxBytes = 4u << 20;

using Json = nlohmann::json;

// The integer under key; a missing key gives fallback, or raises when required.
int32_t IntAt(const Json& obj, const char* key, const std::string& where, bool required, int32_t fallback = 0) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) throw EQELException(fmt::format("{}缺少“{}”。", where, key));
        return fallback;
    }
    // Both signed and unsigned JSON integers pass, while 3.0 and "3" do not. A key that is present
    // with null also fails here, even when it is optional: fallback is for missing keys only.
    if (!it->is_number_integer()) throw EQELException(fmt::format("{}的“{}”不是整数。", where, key));
    // Checked before narrowing: a larger number would wrap onto another id.
    const bool fits = it->is_number_unsigned()
                          ? it->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                          : it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                it->get<int64_t>() <= std::numeric_limits<int32_t>::max();
    // 2147483647 still fits and 2147483648 is refused. Without this test 4294967297 would narrow
    // to 1.
    if (!fits) throw EQELException(fmt::format("{}的“{}”{}超出整数范围。", where, key, it->dump()));
    return it->get<int32_t>();
}

std::string TextAt(const Json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    // A missing text is simply empty; only a value of another type is an error.
    if (it == obj.end()) return "";
    if (!it->is_string()) throw EQELException(fmt::format("{}的“{}”不是文字。", where, key));
    return it->get<std::string>();
}

const Json& ArrayAt(const Json& obj, const char* key, const std::string& where, bool required) {
    // The result is a reference, either into obj or to this static array, so the empty case must
    // not be a local. The caller has to keep obj alive while using it.
    static const Json empty = Json::array();
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) throw EQELException(fmt::format("{}缺少“{}”。", where, key));
        return empty;
    }
    if (!it->is_array()) throw EQELException(fmt::format("{}的“{}”不是数组。", where, key));
    return *it;
}

}  // namespace

std::vector<TWorkflowDef> WorkflowsFromText(const std::string& text, const std::string& fileName) {
    const std::string file = fmt::format("工作流文件 {} ", fileName);
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        throw EQELException(fmt::format("{}不是有效的 JSON：{}", file, e.what()));
    }
    if (!root.is_object()) throw EQELException(file + "应是一个对象。");
    std::vector<TWorkflowDef> result;
    // The key must be present, but its array may be empty, which gives an empty result.
    for (const Json& w : ArrayAt(root, "workflows", file, true)) {
        if (!w.is_object()) throw EQELException(file + "的工作流应是对象。");
        TWorkflowDef def;
        // Read before the other fields so that their error messages can name the workflow.
        def.ID = IntAt(w, "id", file + "的工作流", true);
        const std::string where = fmt::format("{}的工作流 {} ", file, def.ID);
        def.Name = TextAt(w, "name", where);
        def.BillNo = IntAt(w, "bill", where, true);
        for (const Json& n : ArrayAt(w, "nodes", where, true)) {
            if (!n.is_object()) throw EQELException(where + "的节点应是对象。");
            TTrackNode node;
            node.ID = IntAt(n, "id", where + "的节点", true);
            const std::string at = fmt::format("{}节点 {} ", where, node.ID);
            node.Caption = TextAt(n, "caption", at);
            // Kind and mode are optional and become 0 when left out.
            node.Kind = IntAt(n, "kind", at, false);
            node.Mode = IntAt(n, "mode", at, false);
            for (const Json& a : ArrayAt(n, "actions", at, false)) {
                if (!a.is_object()) throw EQELException(at + "的动作应是对象。");
                node.Actions.Items.push_back(
                    {IntAt(a, "id", at + "的动作", true), TextAt(a, "caption", at + "的动作"), IntAt(a, "line", at + "的动作", true)});
            }
            def.Nodes.push_back(std::move(node));
        }
        for (const Json& l : ArrayAt(w, "lines", where, false)) {
            if (!l.is_object()) throw EQELException(where + "的连线应是对象。");
            // The node pointer stays null in the definition; a scheduler fills it in its own copy
            // of the line.
            def.Lines.push_back({IntAt(l, "id", where + "的连线", true), IntAt(l, "from", where + "的连线", true),
                                 IntAt(l, "to", where + "的连线", true), nullptr});
        }
        // The declaration must hold together: lines and actions name declared nodes and lines.
        try {
            // The constructor does the checking. Start is not called, so no waiter sees this
            // scheduler and its destructor has nothing to detach. It must run before def is moved
            // into the result.
            TTrackScheduler check(def);
        } catch (const EQELException& e) {
            // The scheduler's message knows the workflow but not the file, so the file is put in
            // front.
            throw EQELException(file + "：" + e.what());
        }
        result.push_back(std::move(def));
    }
    return result;
}

std::vector<TWorkflowDef> WorkflowsFromFile(const std::string& path) {
    std::string text;
    const int error = ReadFileAtMost(path, kWorkflowFileMaxBytes, text);
    // Tested before the general failure because the message for an oversized file states the
    // limit.
    if (error == EFBIG)
        throw EQELException(fmt::format("工作流文件 {} 超过 {} MB，未读取。", path, kWorkflowFileMaxBytes >> 20));
    if (error != 0) throw EQELException("无法读取工作流文件 " + path + "：" + SystemErrorText(error) + "。");
    return WorkflowsFromText(text, path);
}

}  // namespace platform::workflow
