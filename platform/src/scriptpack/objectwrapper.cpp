// Script object wrappers: declarations, the wrapper registry and the host.
#include "platform/scriptpack/objectwrapper.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <fmt/format.h>

#include "platform/core/text.h"

namespace platform::scriptpack {

namespace {

[[noreturn]] void badDeclaration(std::string_view decl, std::string_view why) {
    throw EQELException(fmt::format("脚本方法声明“{}”无法识别：{}", decl, why));
}

// Accepts plain ASCII identifiers: letters and underscore anywhere, digits from the second
// character on. The empty string fails, as do 1st, A-1 and names with inner blanks.
bool isIdent(std::string_view s) {
    if (s.empty()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!(letter || (i > 0 && c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// The text of a default as a value of the declared type.
Variant defaultValue(const TScriptParam& p) {
    std::string d = Trim(p.Default);
    // A Pascal string literal loses its outer quotes and each doubled quote becomes one, so
    // 'it''s' gives it's. The length test keeps a lone quote from counting as both ends.
    if (d.size() >= 2 && d.front() == '\'' && d.back() == '\'')
        return Variant(StringReplace(d.substr(1, d.size() - 2), "''", "'", rfReplaceAll));
    if (SameText(d, "True")) return Variant(true);
    if (SameText(d, "False")) return Variant(false);
    if (SameText(d, "nil") || SameText(d, "Null")) return Variant::Null();
    return Variant(d);  // converted to the declared type by the caller
}

// Brings one argument to its declared type, matching type names without regard to case.
// EConvertError alone is reworded to name the method, parameter and value; other exceptions pass
// through.
Variant convert(const Variant& v, const TScriptParam& p, std::string_view method) {
    const std::string t = LowerCase(p.Type);
    try {
        if (t == "integer" || t == "longint" || t == "cardinal" || t == "word" || t == "byte" ||
            t == "smallint" || t == "shortint")
            return Variant(v.AsInteger());
        if (t == "int64") return Variant(v.AsInt64());
        if (t == "boolean") return Variant(v.AsBoolean());
        if (t == "double" || t == "extended" || t == "single" || t == "real") return Variant(v.AsDouble());
        if (t == "currency") return Variant(v.AsCurrency());
        if (t == "tdatetime" || t == "tdate") return Variant::FromDateTime(v.AsDateTime());
        if (t == "string" || t == "widestring" || t == "ansistring") return Variant(v.AsString());
    } catch (const EConvertError&) {
        throw EQELException(fmt::format("方法“{}”的参数“{}”不是有效的{}值：{}", method, p.Name, p.Type, v.Describe()));
    }
    return v;  // Variant and other types pass unchanged
}

}  // namespace

// Parses left to right: keyword, name, parameter groups, result type. For example, function Add(A,
// B: Integer; C: Integer = 1): Integer; gives Add with three parameters, the last with default
// text 1, and result type Integer.
TScriptMethod ParseScriptDeclaration(std::string_view declaration) {
    TScriptMethod m;
    m.Declaration = std::string(declaration);
    std::string s = Trim(declaration);
    if (!s.empty() && s.back() == ';') s = TrimRight(s.substr(0, s.size() - 1));
    const auto space = s.find_first_of(" \t");
    if (space == std::string::npos) badDeclaration(declaration, "缺少方法名");
    const std::string kind = LowerCase(s.substr(0, space));
    if (kind == "function") m.IsFunction = true;
    else if (kind != "procedure") badDeclaration(declaration, "应以 function 或 procedure 开头");
    std::string rest = Trim(s.substr(space));

    // name [ "(" params ")" ] [ ":" result ]
    std::size_t nameEnd = rest.find_first_of("(:");
    m.Name = Trim(rest.substr(0, nameEnd));
    if (!isIdent(m.Name)) badDeclaration(declaration, "方法名无效");
    rest = nameEnd == std::string::npos ? "" : rest.substr(nameEnd);
    if (!rest.empty() && rest[0] == '(') {
        const auto close = rest.find(')');
        if (close == std::string::npos) badDeclaration(declaration, "缺少右括号");
        const std::string params = rest.substr(1, close - 1);
        rest = Trim(rest.substr(close + 1));
        for (const auto& group : SplitString(params, ';')) {
            // Empty groups are skipped, so () and a semicolon after the last group are accepted.
            if (Trim(group).empty()) continue;
            const auto colon = group.find(':');
            if (colon == std::string::npos) badDeclaration(declaration, "参数缺少类型");
            std::string names = Trim(group.substr(0, colon));
            std::string type = Trim(group.substr(colon + 1));
            std::string def;
            bool hasDefault = false;
            // The default is cut off before the type is checked: Integer = 5 becomes type Integer
            // with default 5.
            if (const auto eq = type.find('='); eq != std::string::npos) {
                def = Trim(type.substr(eq + 1));
                type = Trim(type.substr(0, eq));
                hasDefault = true;
                if (def.empty()) badDeclaration(declaration, "缺省值为空");
            }
            // Each marker includes its trailing blank, so a name such as variance stays whole. The
            // modifier itself is dropped and not recorded in the parameter.
            for (const char* marker : {"const ", "var ", "out "})
                if (names.size() > std::strlen(marker) && SameText(names.substr(0, std::strlen(marker)), marker))
                    names = Trim(names.substr(std::strlen(marker)));
            if (!isIdent(type)) badDeclaration(declaration, "参数类型无效");
            // One group may declare several names; each gets its own record, so the shared type
            // and default are copied, not moved.
            for (const auto& n : SplitString(names, ',')) {
                TScriptParam p{Trim(n), type, hasDefault, def};
                if (!isIdent(p.Name)) badDeclaration(declaration, "参数名无效");
                m.Params.push_back(std::move(p));
            }
        }
    }
    if (!rest.empty()) {
        if (rest[0] != ':' || !m.IsFunction) badDeclaration(declaration, "多余的内容");
        m.ResultType = Trim(rest.substr(1));
        if (!isIdent(m.ResultType)) badDeclaration(declaration, "返回类型无效");
    } else if (m.IsFunction) {
        badDeclaration(declaration, "函数缺少返回类型");
    }
    // Defaults must form the tail of the list, because Call matches arguments by position and can
    // leave out just the last ones.
    bool defaults = false;
    for (const auto& p : m.Params) {
        if (defaults && !p.HasDefault) badDeclaration(declaration, "有缺省值的参数之后不能再有无缺省值的参数");
        defaults = defaults || p.HasDefault;
    }
    return m;
}

// ---- TScriptClass ------------------------------------------------------------------

void TScriptClass::AddMethod(std::string_view declaration) {
    TScriptMethod m = ParseScriptDeclaration(declaration);
    for (auto& old : methods_)
        if (SameText(old.Name, m.Name)) {
            // A name already present, in any case, is replaced in its old position, so there are
            // no overloads and the latest declaration wins.
            old = std::move(m);
            return;
        }
    methods_.push_back(std::move(m));
}

void TScriptClass::AddConst(std::string name, Variant value) {
    for (auto& c : consts_)
        if (SameText(c.first, name)) {
            c.second = std::move(value);
            return;
        }
    consts_.emplace_back(std::move(name), std::move(value));
}

// The pointer leads into the method list, so it must not be used after AddMethod changes that list
// or the class object is gone.
const TScriptMethod* TScriptClass::FindMethod(std::string_view name) const {
    for (const auto& m : methods_)
        if (SameText(m.Name, name)) return &m;
    return nullptr;
}

std::optional<Variant> TScriptClass::FindConst(std::string_view name) const {
    for (const auto& c : consts_)
        if (SameText(c.first, name)) return c.second;
    return std::nullopt;
}

// A wrapper that does not override this yields a class without methods, for which Call rejects
// every method name.
void TCustomObjectWrapper::DefineClass(TScriptClass&) {}

// ---- TScriptObjectWrappers -------------------------------------------------------

struct TScriptObjectWrappers::Impl {
    // Guards Items. It is not recursive, so GetObjClass, which Find and ClassNames call while
    // holding it, must not call back into the registry.
    mutable std::mutex Lock;
    std::vector<std::shared_ptr<TCustomObjectWrapper>> Items;
};

TScriptObjectWrappers::TScriptObjectWrappers() : impl_(std::make_unique<Impl>()) {}
TScriptObjectWrappers::~TScriptObjectWrappers() = default;

// Takes ownership and keeps one wrapper per concrete wrapper class. If that class is already
// registered, the old wrapper stays and the new one is destroyed.
void TScriptObjectWrappers::Add(std::unique_ptr<TCustomObjectWrapper> wrapper) {
    CheckObjNotNil(wrapper.get(), "脚本对象包装");
    std::lock_guard g(impl_->Lock);
    const TCustomObjectWrapper& added = *wrapper;
    for (const auto& w : impl_->Items) {
        const TCustomObjectWrapper& held = *w;
        if (typeid(held) == typeid(added)) return;
    }
    impl_->Items.push_back(std::move(wrapper));
}

// Matches the exact class of the wrapper, not a base of it and not the class it wraps.
bool TScriptObjectWrappers::Remove(const std::type_info& wrapperClass) {
    std::lock_guard g(impl_->Lock);
    const auto it = std::find_if(impl_->Items.begin(), impl_->Items.end(),
                                 [&](const auto& w) { return typeid(*w) == wrapperClass; });
    if (it == impl_->Items.end()) return false;
    impl_->Items.erase(it);
    return true;
}

bool TScriptObjectWrappers::Contains(const std::type_info& wrapperClass) const {
    std::lock_guard g(impl_->Lock);
    return std::any_of(impl_->Items.begin(), impl_->Items.end(),
                       [&](const auto& w) { return typeid(*w) == wrapperClass; });
}

size_t TScriptObjectWrappers::Count() const {
    std::lock_guard g(impl_->Lock);
    return impl_->Items.size();
}

// Picks the wrapper whose class lies nearest to the given type. With wrappers for a base and for a
// class derived from it, an object of the derived class gets the second, whichever was added
// first. The registry keeps ownership, so the pointer holds while the wrapper stays registered;
// null means none fits.
TCustomObjectWrapper* TScriptObjectWrappers::Find(const std::type_info& type) const {
    std::lock_guard g(impl_->Lock);
    TCustomObjectWrapper* best = nullptr;
    for (const auto& w : impl_->Items) {
        if (!TypeInheritsFrom(type, w->GetObjClass())) continue;
        // Nearer: its class derives from the best one's class.
        if (!best || TypeInheritsFrom(w->GetObjClass(), best->GetObjClass())) best = w.get();
    }
    return best;
}

// Builds the class anew on each call by running DefineClass, outside the registry lock. The script
// name drops the namespace: platform::TFoo becomes TFoo.
TScriptClass TScriptObjectWrappers::ScriptClass(TCustomObjectWrapper& wrapper) const {
    std::string name = DemangledTypeName(wrapper.GetObjClass());
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    TScriptClass cls(name);
    wrapper.DefineClass(cls);
    return cls;
}

std::vector<std::string> TScriptObjectWrappers::ClassNames() const {
    std::vector<std::string> names;
    std::lock_guard g(impl_->Lock);
    for (const auto& w : impl_->Items) names.push_back(DemangledTypeName(w->GetObjClass()));
    return names;
}

TScriptObjectWrappers& ObjectWrappers() {
    static TScriptObjectWrappers wrappers;
    return wrappers;
}

// ---- TScriptHost -------------------------------------------------------------------

std::optional<TScriptClass> TScriptHost::ClassOf(const TScriptInstance& instance) const {
    if (instance.IsNil()) return std::nullopt;
    auto* w = wrappers_.Find(*instance.Type());
    if (!w) return std::nullopt;
    return wrappers_.ScriptClass(*w);
}

// An empty result can mean a nil instance, a class without a wrapper or an unknown constant; the
// caller cannot tell these apart.
std::optional<Variant> TScriptHost::Constant(const TScriptInstance& instance, std::string_view name) const {
    const auto cls = ClassOf(instance);
    if (!cls) return std::nullopt;
    return cls->FindConst(name);
}

// A nil instance or an unwrapped class gives Null without an error, while an unknown method or a
// wrong argument count throws. The arguments come by value because they are extended and converted
// in place.
Variant TScriptHost::Call(const TScriptInstance& instance, std::string_view method, TScriptArgs args) const {
    if (instance.IsNil()) return Variant::Null();
    auto* w = wrappers_.Find(*instance.Type());
    if (!w) return Variant::Null();
    // Has to stay in a local, because m points into it.
    const TScriptClass cls = wrappers_.ScriptClass(*w);
    const TScriptMethod* m = cls.FindMethod(method);
    if (!m) throw EQELException(fmt::format("类“{}”没有方法“{}”。", cls.Name(), method));
    if (args.size() > m->Params.size())
        throw EQELException(fmt::format("方法“{}”的参数过多：最多{}个。", m->Name, m->Params.size()));
    for (std::size_t i = 0; i < m->Params.size(); ++i) {
        const auto& p = m->Params[i];
        if (i >= args.size()) {
            if (!p.HasDefault) throw EQELException(fmt::format("方法“{}”缺少参数“{}”。", m->Name, p.Name));
            // Arguments before i are all present, so the append lands at index i. With three
            // parameters and two arguments, the third pass appends the default and then converts
            // it like a passed value.
            args.push_back(defaultValue(p));
        }
        args[i] = convert(args[i], p, m->Name);
    }
    Variant result = Variant::Null();
    // The declared name goes out in upper case, whatever case the script used, so CallMethod can
    // compare against one spelling. The result stays Null unless CallMethod sets it.
    w->CallMethod(instance, w->GetObjClass(), UpperCase(m->Name), args, result);
    return result;
}

}  // namespace platform::scriptpack
