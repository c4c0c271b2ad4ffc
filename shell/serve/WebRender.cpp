// The browser console's renderer (see WebRender.h).
#include "WebRender.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "platform/billdesign/billdata.h"
#include "platform/billdesign/billshown.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/screens/menus.h"

namespace k8shell::serve {

using platform::TControl;

// Both kinds of quotes are replaced too, so the result fits element text and quoted attributes
// alike. Working byte by byte does not harm UTF-8, where the bytes of a multi-byte character never
// equal these ASCII signs.
std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    return out;
}

// The lowest byte is red, the reverse of CSS order: 0x0080FF becomes "#ff8000". A value outside 0
// to 0xFFFFFF, such as a negative one, gives an empty string, which the callers take as no colour
// of its own. The buffer holds exactly the sign, six digits and the end mark.
std::string CssColor(int color) {
    if (color < 0 || color > 0xFFFFFF) return {};
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return buf;
}

namespace {

// A date as the shell writes it (yyyy-mm-dd) whatever the browser's
// language: a text field, not the browser's own date field, whose shown
// order follows the browser's locale (mm/dd/yyyy in English ones).
std::string DateInput(const std::string& attributes, const std::string& value) {
    // The attributes are inserted as they are, so they must start with a space and be escaped
    // already; the value is escaped here.
    return "<input type=\"text\" inputmode=\"numeric\" pattern=\"\\d{4}-\\d{2}-\\d{2}\" maxlength=\"10\" "
           "placeholder=\"yyyy-mm-dd\"" +
           attributes + " value=\"" + HtmlEscape(value) + "\">";
}

// The caption a person sees: "&" accelerators dropped ("&&" stays one "&").
std::string ShownCaption(std::string_view caption) {
    std::string out;
    // "&File" becomes "File" and "A && B" becomes "A & B"; the extra step of i skips the second
    // sign of a pair. A single "&" at the end is dropped.
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

// Appends the HTML of one control tree to out_ in document order. Control picks the drawing method
// by kind, containers come back to it through Children, and each method closes the tags it opens.
// The numbers written as data-id, data-for and data-act come from ids_, which is how a later event
// finds its control or action again.
class TWriter {
public:
    TWriter(TRenderIds& ids, TRendered& out) : ids_(ids), out_(out) {}

    // A hidden control writes nothing, and its children go with it.
    void Control(const TControl& c) {
        if (!c.Visible()) return;
        const std::string kind = c.Kind();
        auto found = Kinds().find(kind);
        if (found != Kinds().end()) {
            (this->*found->second)(c);
            return;
        }
        // A kind this renderer does not know: named, its children drawn.
        out_.Placeholders.push_back(kind + " " + (c.Name.empty() ? "-" : c.Name));
        // The placeholder still gets a number and its children are drawn, so the rest of the
        // window stays usable around a kind without a drawing method. Its value is shown as plain
        // text and cannot be changed here.
        Html("<div class=\"k8-unknown\"" + Common(c) + ">");
        Html("<span class=\"k8-unknown-label\">未能显示的控件：" + HtmlEscape(kind) + " " + HtmlEscape(c.Name) +
             (c.Caption().empty() ? "" : "（" + HtmlEscape(ShownCaption(c.Caption())) + "）") +
             (c.HasValue() ? " = " + HtmlEscape(c.ValueText()) : "") + "</span>");
        Children(c);
        Html("</div>");
    }

    // Writes the visible actions that no button on the screen offers, which a person could
    // otherwise not reach from the page.
    void ActionBar(const platform::TForm& form) {
        // Collected first, so that a form whose actions all have showing buttons gets no empty
        // bar.
        std::string bar;
        for (platform::TActionList* list : form.ActionLists())
            for (platform::TAction* a : list->Actions()) {
                if (!a->Visible()) continue;
                // Shown where a showing button carries it.
                const auto& clients = a->Clients();
                // One showing client is enough to leave the action out; an action whose buttons
                // are all hidden, say on a tab page not in front, does get a place in the bar.
                if (std::any_of(clients.begin(), clients.end(), [](TControl* b) { return b->IsShowing(); })) continue;
                // An action without a caption is labelled with its shortcut, so that the button is
                // not blank. A disabled action is still drawn, only greyed.
                bar += "<button class=\"k8-action" + std::string(a->Checked() ? " k8-checked" : "") +
                       "\" data-act=\"" + std::to_string(ids_.Id(*a)) + "\"" +
                       (a->Hint().empty() ? "" : " title=\"" + HtmlEscape(a->Hint()) + "\"") +
                       (a->Enabled() ? "" : " disabled") + ">" +
                       HtmlEscape(a->Caption().empty() ? platform::ShortCutToText(a->ShortCut()) : ShownCaption(a->Caption())) +
                       "</button>";
            }
        if (!bar.empty()) Html("<div class=\"k8-actionbar\">" + bar + "</div>");
    }

private:
    using Draw = void (TWriter::*)(const TControl&);
    // Maps a control's Kind() to its drawing method. Most methods static_cast the control to the
    // class they expect without a check, so a kind may be entered only with a method whose cast
    // fits its class: SpinEdit and ButtonEdit, for instance, must be TEdit to go to Edit. The
    // table is built once, on first use.
    static const std::map<std::string, Draw>& Kinds() {
        static const std::map<std::string, Draw> kinds = {
            {"Form", &TWriter::Box},          {"Frame", &TWriter::Box},
            {"Panel", &TWriter::Box},         {"DockPanel", &TWriter::Box},
            {"Bevel", &TWriter::Box},         {"TabSheet", &TWriter::Box},
            {"BillView", &TWriter::BillView},      {"GroupBox", &TWriter::GroupBox},
            {"ToolBar", &TWriter::ToolBar},   {"Label", &TWriter::Label},
            {"Button", &TWriter::Button},     {"ToolButton", &TWriter::Button},
            {"Splitter", &TWriter::Splitter}, {"ProgressBar", &TWriter::Progress},
            {"BillDsgnProgress", &TWriter::Progress},
            {"Edit", &TWriter::Edit},         {"SpinEdit", &TWriter::Edit},
            {"ButtonEdit", &TWriter::Edit},   {"Memo", &TWriter::Memo},
            {"DateEdit", &TWriter::DateEdit}, {"AmountEdit", &TWriter::AmountEdit},
            {"CheckBox", &TWriter::Check},    {"RadioButton", &TWriter::Check},
            {"RadioGroup", &TWriter::RadioGroup},
            {"ComboBox", &TWriter::Combo},    {"ListBox", &TWriter::ListBox},
            {"CheckListBox", &TWriter::ListBox},
            {"TreeView", &TWriter::Tree},     {"TabSet", &TWriter::TabSet},
            {"PageControl", &TWriter::Pages}, {"ListView", &TWriter::ListView},
            {"Grid", &TWriter::Grid},
        };
        return kinds;
    }

    void Html(const std::string& s) { out_.Html += s; }

    // data-id, data-kind, name, hint, disabled state and the pop-up menu.
    std::string Common(const TControl& c, const char* extraClass = nullptr) {
        // The result starts with a space and goes straight after the tag name. A control keeps its
        // number between renders, as Id returns the one given earlier. extraClass is not escaped,
        // so callers pass class names only.
        std::string s = " data-id=\"" + std::to_string(ids_.Id(c)) + "\" data-kind=\"" + HtmlEscape(c.Kind()) + "\"";
        if (!c.Name.empty()) s += " data-name=\"" + HtmlEscape(c.Name) + "\"";
        if (!c.Hint.empty()) s += " title=\"" + HtmlEscape(c.Hint) + "\"";
        // This mark follows the control's own Enabled(), while Disabled() below asks IsUsable();
        // the two may differ, so one does not replace the other.
        if (!c.Enabled()) s += " data-disabled=\"1\"";
        if (c.PopupMenu) s += " data-popup=\"1\"";
        if (extraClass) s += std::string(" class=\"") + extraClass + "\"";
        return s;
    }
    // For the elements a person operates: an attribute that starts with a space, or nothing.
    static std::string Disabled(const TControl& c) { return c.IsUsable() ? "" : " disabled"; }

    // Writes the menu as a hidden list beside the control, not inside it; data-for repeats the
    // control's data-id so the page can bring the two together. Callers therefore call it after
    // closing their own element.
    void PopupMenu(const TControl& c) {
        if (!c.PopupMenu) return;
        std::string items;
        for (platform::TMenuItem* item : c.PopupMenu->Items()) {
            if (!item->Visible()) continue;
            const std::string caption = ShownCaption(item->Caption());
            // The separator is tested on the caption without accelerators and gets no data-item,
            // so it cannot be chosen.
            if (caption == "-") {
                items += "<li class=\"k8-sep\"></li>";
                continue;
            }
            // The item is named by its Name or, lacking one, by its raw caption with the "&" still
            // in it, not by the text shown. This is what comes back as the popup event's item.
            items += "<li data-item=\"" + HtmlEscape(item->Name.empty() ? item->Caption() : item->Name) + "\"" +
                     (item->Enabled() ? "" : " class=\"k8-off\"") + ">" + (item->Checked ? "✓ " : "") +
                     HtmlEscape(caption) + "</li>";
        }
        Html("<ul class=\"k8-popup\" data-for=\"" + std::to_string(ids_.Id(c)) + "\" hidden>" + items + "</ul>");
    }

    // Children laid out as the kit aligns them: top and bottom bands, and
    // between them left, client and right side by side; unaligned controls
    // flow inside the middle.
    void Children(const TControl& c) {
        // Sorts the visible children by alignment first, because HTML needs them in reading order
        // while the kit lists them in docking order. With two right-aligned children A and B, A
        // sits at the edge, so B must be written before A.
        std::vector<TControl*> tops, bottoms, lefts, rights, clients, free;
        for (TControl* child : c.Controls()) {
            if (!child->Visible()) continue;
            switch (child->Align()) {
                case platform::alTop: tops.push_back(child); break;
                case platform::alBottom: bottoms.push_back(child); break;
                case platform::alLeft: lefts.push_back(child); break;
                case platform::alRight: rights.push_back(child); break;
                case platform::alClient: clients.push_back(child); break;
                // Whatever alignment has no band of its own flows in the middle.
                default: free.push_back(child);
            }
        }
        for (TControl* t : tops) Control(*t);
        if (!lefts.empty() || !rights.empty() || !clients.empty() || !free.empty()) {
            // The row wrapper is needed only when something stands at the left or right; a lone
            // client area goes without it.
            const bool row = !lefts.empty() || !rights.empty();
            if (row) Html("<div class=\"k8-row\">");
            for (TControl* l : lefts) Control(*l);
            if (!clients.empty() || !free.empty()) {
                Html("<div class=\"k8-client\">");
                // Flowing controls come above the client-aligned ones, which take the rest of the
                // middle.
                if (!free.empty()) {
                    Html("<div class=\"k8-flow\">");
                    for (TControl* f : free) Control(*f);
                    Html("</div>");
                }
                for (TControl* cl : clients) Control(*cl);
                Html("</div>");
            }
            // Right-aligned controls stack from the edge inwards.
            for (auto it = rights.rbegin(); it != rights.rend(); ++it) Control(**it);
            if (row) Html("</div>");
        }
        // Bottom-aligned controls stack from the edge upwards.
        for (auto it = bottoms.rbegin(); it != bottoms.rend(); ++it) Control(**it);
    }

    void Box(const TControl& c) {
        const std::string kind = c.Kind();
        std::string cls = "k8-box k8-" + platform::LowerCase(kind);
        Html("<div" + Common(c, cls.c_str()) + ">");
        // A panel's caption is drawn only when the panel has no children at all; even a hidden
        // child suppresses it.
        if (kind == "Panel" && !c.Caption().empty() && c.Controls().empty())
            Html("<span class=\"k8-panel-caption\">" + HtmlEscape(ShownCaption(c.Caption())) + "</span>");
        Children(c);
        Html("</div>");
        PopupMenu(c);
    }

    // A bill: its head fields (the model's master column sets a person
    // sees), then its detail grid. Fields take typing while the bill is
    // being edited.
    void BillView(const TControl& c) {
        auto& view = const_cast<platform::TBillView&>(static_cast<const platform::TBillView&>(c));
        Html("<div" + Common(c, "k8-box k8-billview") + ">");
        // A bill view without a model shows no head, just its child controls.
        if (platform::TBizModel* m = view.Model()) {
            platform::TK8CtrlColumnSets& head = m->GetMasterCtrlColumnSets();
            Html("<div class=\"k8-billhead k8-flow\">");
            for (int i = 0; i < head.Count(); ++i) {
                platform::TK8CtrlColumnSet& cs = head.Items(i);
                // Sets a person may not see are left out, so they never reach the page.
                if (!platform::BillFieldShown(cs)) continue;
                BillField(c, *m, cs);
            }
            Html("</div>");
        }
        Children(c);
        Html("</div>");
    }

    // One head field as its kind shows: a flag as a check box (its value
    // the state a click sets), a date with the browser's picker, an amount
    // right-aligned with thousands separators in its column's decimals, a
    // required field marked.
    void BillField(const TControl& c, platform::TBizModel& m, platform::TK8CtrlColumnSet& cs) {
        const std::string caption = platform::Trim(cs.ColumnLabel().Caption());
        // Fields are open only while the bill is being edited and the field itself is not
        // read-only. Text fields then become readonly and can still be focused and copied; check
        // boxes and drop-downs get disabled, since HTML has no readonly for them.
        const bool locked = cs.ReadOnly() || !m.IsEditing();
        // The event is addressed to the bill view, the control whose data-id surrounds the field;
        // data-field says which field is meant. Fields have no control number of their own.
        const std::string common = " data-ev=\"billset\" data-field=\"" + HtmlEscape(cs.FieldName()) + "\"" +
                                   (cs.Required() ? " required" : "") + Disabled(c);
        std::string input;
        const platform::TQELDataType type = cs.DataType();
        if (platform::BillFieldIsFlag(cs)) {
            // A ticked flag carries the value 0 and an empty one 1, so the page can send the value
            // as it stands.
            const bool on = platform::BillFieldText(cs) == "是";
            input = "<input type=\"checkbox\"" + common + " value=\"" + (on ? "0" : "1") + "\"" +
                    (on ? " checked" : "") + (locked ? " disabled" : "") + ">";
        } else if (cs.TakesChoices() && !cs.Choices().empty()) {
            // A dictionary value or a row held by its ID: a drop-down of captions.
            const std::string shown = cs.DisplayText();
            // Only the first choice with the shown caption is selected, even if two choices share
            // it.
            bool listed = false;
            // The empty choice lets a person clear the field, and is the selected one when the
            // field is empty.
            std::string options = "<option value=\"\"" + std::string(shown.empty() ? " selected" : "") + "></option>";
            for (const auto& choice : cs.Choices()) {
                const bool on = !shown.empty() && choice.Caption == shown && !listed;
                listed = listed || on;
                // A choice is sent back by its code, or by its caption when it has none.
                options += "<option value=\"" + HtmlEscape(choice.Code.empty() ? choice.Caption : choice.Code) + "\"" +
                           (on ? " selected" : "") + ">" + HtmlEscape(choice.Caption) + "</option>";
            }
            // A value that is no longer among the choices gets an option of its own. Without it
            // the browser would show the empty first option, as if the field held nothing.
            if (!shown.empty() && !listed)
                options += "<option value=\"" + HtmlEscape(shown) + "\" selected>" + HtmlEscape(shown) + "</option>";
            input = "<select class=\"k8-choice\"" + common + (locked ? " disabled" : "") + ">" + options + "</select>";
        } else if (type == platform::dtDateTime) {
            // Keeps the date part of a date with time: "2024-03-05 08:30:00" becomes "2024-03-05".
            // Shorter text, an empty one included, stays as it is.
            input = DateInput(common + (locked ? " readonly" : ""), platform::BillFieldText(cs).substr(0, 10));
        } else if ((type == platform::dtFloat || type == platform::dtCurrency) && cs.ColumnLabel().Decimals() > 0) {
            input = "<input type=\"text\" class=\"k8-amount\" style=\"text-align:right\"" + common + " value=\"" +
                    HtmlEscape(platform::BillFieldText(cs)) + "\"" +
                    (locked ? " readonly" : "") + ">";
        } else {
            input = "<input type=\"text\"" + common + " value=\"" + HtmlEscape(platform::BillFieldText(cs)) + "\"" +
                    (locked ? " readonly" : "") + ">";
            // A reference's code: typed, or chosen in the list's dialog (the
            // button, or F4 in the field).
            if (cs.RefTableID() != 0 && cs.RefColumnID() == platform::bcCode && !cs.IsPickList() && !locked)
                input += "<button class=\"k8-dots\" data-ev=\"billlookup\" data-field=\"" + HtmlEscape(cs.FieldName()) +
                         "\" title=\"选择（F4）\"" + Disabled(c) + ">…</button>";
        }
        // A set without a caption is labelled with its field name, so that every field drawn has
        // some label.
        Html(std::string("<label class=\"k8-billfield") + (cs.Required() ? " k8-required" : "") + "\">" +
             HtmlEscape(caption.empty() ? cs.FieldName() : caption) + (cs.Required() ? "<b>*</b>" : "") + " " + input +
             "</label>");
    }

    void GroupBox(const TControl& c) {
        // A disabled fieldset also disables the inputs inside it, so the whole group goes out of
        // use at once.
        Html("<fieldset" + Common(c, "k8-box k8-groupbox") + Disabled(c) + "><legend>" +
             HtmlEscape(ShownCaption(c.Caption())) + "</legend>");
        Children(c);
        Html("</fieldset>");
    }

    void ToolBar(const TControl& c) {
        Html("<div" + Common(c, "k8-toolbar") + " role=\"toolbar\">");
        Children(c);
        Html("</div>");
    }

    void Label(const TControl& c) {
        Html("<span" + Common(c, "k8-label") + ">" + HtmlEscape(ShownCaption(c.Caption())) + "</span>");
    }

    void Button(const TControl& c) {
        const auto& b = static_cast<const platform::TButton&>(c);
        // Button and ToolButton both come here, hence the dynamic_cast. A separator is drawn
        // without a number and cannot be clicked.
        if (auto* tb = dynamic_cast<const platform::TToolButton*>(&c); tb && tb->Separator) {
            Html("<span class=\"k8-sep\"></span>");
            return;
        }
        // The pressed look comes from the button's action; a button without an action is never
        // shown as checked.
        const bool checked = b.Action() && b.Action()->Checked();
        std::string cls = std::string("k8-button") + (checked ? " k8-checked" : "") + (b.Default ? " k8-default" : "");
        Html("<button" + Common(c, cls.c_str()) + " data-ev=\"click\"" + Disabled(c) + ">" +
             HtmlEscape(ShownCaption(c.Caption())) + "</button>");
        PopupMenu(c);
    }

    void Splitter(const TControl& c) { Html("<div" + Common(c, "k8-splitter") + "></div>"); }

    void Progress(const TControl& c) {
        const auto& p = static_cast<const platform::TProgressBar&>(c);
        // HTML progress counts from 0, so the range is shifted: Min 10, Max 60 and Position 35
        // give max 50 and value 25. The lower bound of 1 keeps max valid when Min equals Max.
        const int span = std::max(1, p.Max - p.Min);
        Html("<progress" + Common(c, "k8-progress") + " max=\"" + std::to_string(span) + "\" value=\"" +
             std::to_string(p.Position() - p.Min) + "\">" + HtmlEscape(p.ValueText()) + "</progress>");
    }

    // A caption beside a value control (check boxes carry their own).
    void Edit(const TControl& c) {
        const auto& e = static_cast<const platform::TEdit&>(c);
        const bool button = std::strcmp(c.Kind(), "ButtonEdit") == 0;
        // The number sits on the outer span, so typing in the input and a click on the dots button
        // both reach the same control, as set and as click.
        Html("<span" + Common(c, button ? "k8-field k8-buttonedit" : "k8-field") + ">");
        // The text of a password field is never sent to the browser; the field comes up empty at
        // each render.
        Html("<input type=\"" + std::string(e.PasswordChar ? "password" : "text") + "\" data-ev=\"set\" value=\"" +
             HtmlEscape(e.PasswordChar ? std::string() : e.Text()) + "\"" +
             (e.MaxLength > 0 ? " maxlength=\"" + std::to_string(e.MaxLength) + "\"" : "") +
             (e.ReadOnly ? " readonly" : "") + Disabled(c) + ">");
        if (button) Html("<button class=\"k8-dots\" data-ev=\"click\"" + Disabled(c) + ">…</button>");
        Html("</span>");
        PopupMenu(c);
    }

    void Memo(const TControl& c) {
        const auto& m = static_cast<const platform::TMemo&>(c);
        Html("<textarea" + Common(c, "k8-memo") + " data-ev=\"set\"" + (m.ReadOnly ? " readonly" : "") + Disabled(c) +
             ">" + HtmlEscape(m.Text()) + "</textarea>");
    }

    void DateEdit(const TControl& c) {
        const auto& d = static_cast<const platform::TDateEdit&>(c);
        // Date 0 means no date and is shown as an empty field, not as the day that number would
        // stand for.
        Html(DateInput(Common(c, "k8-date") + " data-ev=\"set\"" + Disabled(c), d.Date() == 0 ? std::string() : d.ValueText()));
    }

    void AmountEdit(const TControl& c) {
        const auto& a = static_cast<const platform::TAmountEdit&>(c);
        Html("<input type=\"text\" inputmode=\"decimal\"" + Common(c, "k8-amount") + " data-ev=\"set\" value=\"" +
             HtmlEscape(a.ValueText()) + "\"" + (a.ReadOnly ? " readonly" : "") + Disabled(c) + ">");
    }

    void Check(const TControl& c) {
        const bool radio = std::strcmp(c.Kind(), "RadioButton") == 0;
        // A click is sent rather than a new value: the control changes its own state, and the next
        // render shows what came of it. ValueText "1" is the ticked state.
        Html("<label" + Common(c, "k8-check") + "><input type=\"" + (radio ? "radio" : "checkbox") +
             "\" data-ev=\"click\"" + (c.ValueText() == "1" ? " checked" : "") + Disabled(c) + "> " +
             HtmlEscape(ShownCaption(c.Caption())) + "</label>");
    }

    void RadioGroup(const TControl& c) {
        const auto& g = static_cast<const platform::TRadioGroup&>(c);
        Html("<fieldset" + Common(c, "k8-radiogroup") + Disabled(c) + "><legend>" +
             HtmlEscape(ShownCaption(c.Caption())) + "</legend>");
        // The group name holds the control's number, so radio buttons of two groups on one page do
        // not switch each other off. Choices are named by position, "#0" being the first, which
        // keeps equal texts apart. The inputs rely on the fieldset to be disabled.
        for (size_t i = 0; i < g.Items.size(); ++i)
            Html("<label><input type=\"radio\" name=\"rg" + std::to_string(ids_.Id(c)) +
                 "\" data-ev=\"set\" data-item=\"#" + std::to_string(i) + "\"" +
                 (int(i) == g.ItemIndex() ? " checked" : "") + "> " + HtmlEscape(g.Items[i]) + "</label>");
        Html("</fieldset>");
    }

    void Combo(const TControl& c) {
        const auto& b = static_cast<const platform::TComboBox&>(c);
        // A pure drop-down list becomes a select whose options are sent by position; the other
        // styles accept free text and become an input with suggestions.
        if (b.Style == platform::csDropDownList) {
            Html("<select" + Common(c, "k8-combo") + " data-ev=\"set\"" + Disabled(c) + ">");
            // With nothing chosen an empty option stands in front, as the browser would otherwise
            // display the first item as if it were selected.
            if (b.ItemIndex() < 0) Html("<option value=\"\" selected></option>");
            for (int i = 0; i < b.Count(); ++i)
                Html("<option value=\"#" + std::to_string(i) + "\"" + (i == b.ItemIndex() ? " selected" : "") + ">" +
                     HtmlEscape(b.Items(i).Text) + "</option>");
            Html("</select>");
        } else {
            // The input refers to its suggestions by element id; the control's number keeps that
            // id distinct on the page.
            const std::string list = "dl" + std::to_string(ids_.Id(c));
            Html("<span" + Common(c, "k8-field k8-combo") + "><input type=\"text\" list=\"" + list +
                 "\" data-ev=\"set\" value=\"" + HtmlEscape(b.Text()) + "\"" + Disabled(c) + "><datalist id=\"" +
                 list + "\">");
            for (int i = 0; i < b.Count(); ++i) Html("<option value=\"" + HtmlEscape(b.Items(i).Text) + "\">");
            Html("</datalist></span>");
        }
        PopupMenu(c);
    }

    // A list sends one window of its items, as a grid does: the page asks
    // for the next window as it scrolls, and knows the count from data-rows.
    int ListTop(const TControl& c, int total, int current) {
        // A negative answer means the page has not scrolled this list. The window then starts half
        // a page above the current item if that item lies beyond the first page, else at 0. If a
        // page held 100 rows, item 250 would give 200 and item 40 would give 0.
        int top = ids_.GridTop(c);
        // Not scrolled yet: the current item in view.
        if (top < 0) top = current >= kGridPageRows ? current - kGridPageRows / 2 : 0;
        // The list may have become shorter since the page scrolled, so the top is kept within it.
        // The inner max keeps the upper bound from falling below 0 when the list is empty.
        return std::clamp(top, 0, std::max(0, total - 1));
    }
    std::string PagedAttributes(int total, int top) {
        // Tells the page how many rows there are, which one its window starts at and how high a
        // row is, from which it can work out the window to ask for.
        return " data-rows=\"" + std::to_string(total) + "\" data-top=\"" + std::to_string(top) + "\" data-rowh=\"" +
               std::to_string(kGridRowPixels) + "\"";
    }
    static std::string Spacer(int total) {
        // Leaves both of its divs open, the viewport and the full-height spacer that gives the
        // scroll bar its length; the caller writes the rows and closes them. The product is taken
        // in 64 bits because a long list times the row height could overflow an int.
        return "<div class=\"k8-lvp\"><div class=\"k8-lsp\" style=\"height:" +
               std::to_string(int64_t(total) * kGridRowPixels) + "px\">";
    }

    void ListBox(const TControl& c) {
        const auto& l = static_cast<const platform::TListBox&>(c);
        const bool checks = std::strcmp(c.Kind(), "CheckListBox") == 0;
        const int total = int(l.Items.size());
        const int top = ListTop(c, total, l.ItemIndex());
        // The rows are moved down by top row heights inside the spacer, so they stand where they
        // would if the whole list were there. The closing tags at the end belong to the viewport,
        // the spacer and the list itself.
        Html("<div" + Common(c, checks ? "k8-list k8-checklist k8-paged" : "k8-list k8-paged") + " role=\"listbox\"" +
             PagedAttributes(total, top) + ">" + Spacer(total) + "<ul class=\"k8-lb\" style=\"top:" +
             std::to_string(int64_t(top) * kGridRowPixels) + "px\">" + RenderListRows(c, top, kGridPageRows) +
             "</ul></div></div></div>");
        PopupMenu(c);
    }

    // Writes one level of siblings and calls itself for the children of expanded nodes. What lies
    // under a collapsed node is not sent; it comes with the render after the node is expanded.
    void TreeNodes(const platform::TTreeView& t, platform::TTreeNode* first) {
        Html("<ul>");
        for (platform::TTreeNode* n = first; n; n = n->GetNextSibling()) {
            // HasChildren lets a node show the expander before its children exist, so that
            // expanding it can bring them in.
            const bool opens = n->Count() > 0 || n->HasChildren;
            // The node is named by its position in the whole tree, so the name fits the tree as it
            // stood at this render.
            const std::string item = "#" + std::to_string(n->AbsoluteIndex());
            Html("<li>");
            Html(opens ? "<span class=\"k8-twist\" data-ev=\"" + std::string(n->Expanded() ? "collapse" : "expand") +
                             "\" data-item=\"" + item + "\">" + (n->Expanded() ? "▾" : "▸") + "</span>"
                       : "<span class=\"k8-twist\"></span>");
            if (t.CheckBoxes)
                Html("<input type=\"checkbox\" disabled" + std::string(n->StateIndex > 1 ? " checked" : "") + ">");
            const std::string color = CssColor(n->FontColor);
            // The text and the expander are separate elements with events of their own, so opening
            // a branch does not select it.
            Html("<span class=\"k8-node" + std::string(n->IsSelected() ? " k8-cur" : "") + "\" data-ev=\"select\" data-item=\"" +
                 item + "\"" + (color.empty() ? "" : " style=\"color:" + color + "\"") + ">" + HtmlEscape(n->Text) +
                 "</span>");
            if (n->Expanded() && n->Count() > 0) TreeNodes(t, n->GetFirstChild());
            Html("</li>");
        }
        Html("</ul>");
    }

    void Tree(const TControl& c) {
        const auto& t = static_cast<const platform::TTreeView&>(c);
        Html("<div" + Common(c, "k8-tree") + " role=\"tree\">");
        // An empty tree gets no empty list.
        if (t.GetFirstNode()) TreeNodes(t, t.GetFirstNode());
        Html("</div>");
        PopupMenu(c);
    }

    void TabSet(const TControl& c) {
        const auto& t = static_cast<const platform::TTabSet&>(c);
        Html("<div" + Common(c, "k8-tabs") + " role=\"tablist\">");
        // Tabs are sent back by position; two tabs with the same caption stay distinct.
        for (int i = 0; i < t.TabCount(); ++i) {
            const auto& tab = t.Tabs(i);
            const std::string color = CssColor(tab.FontColor);
            std::string style = color.empty() ? "" : "color:" + color + ";";
            if (tab.Bold) style += "font-weight:bold;";
            Html("<button class=\"k8-tab" + std::string(i == t.TabIndex() ? " k8-cur" : "") +
                 "\" data-ev=\"select\" data-item=\"#" + std::to_string(i) + "\"" +
                 (style.empty() ? "" : " style=\"" + style + "\"") + Disabled(c) + ">" + HtmlEscape(tab.Caption) +
                 "</button>");
        }
        Html("</div>");
    }

    void Pages(const TControl& c) {
        const auto& p = static_cast<const platform::TPageControl&>(c);
        Html("<div" + Common(c, "k8-pages") + "><div class=\"k8-tabs\" role=\"tablist\">");
        // The index counts hidden pages too, so the numbers sent back match Pages(i): with page 1
        // of three hidden, the buttons carry #0 and #2.
        for (int i = 0; i < p.PageCount(); ++i) {
            platform::TTabSheet* page = p.Pages(i);
            if (!page->TabVisible || !page->Visible()) continue;
            Html("<button class=\"k8-tab" + std::string(page == p.ActivePage() ? " k8-cur" : "") +
                 "\" data-ev=\"select\" data-item=\"#" + std::to_string(i) + "\"" + Disabled(c) + ">" +
                 HtmlEscape(ShownCaption(page->Caption())) + "</button>");
        }
        Html("</div>");
        // Only the page in front is drawn; the others are just tab buttons until one is selected.
        if (platform::TTabSheet* active = p.ActivePage()) Control(*active);
        Html("</div>");
    }

    void ListView(const TControl& c) {
        const auto& l = static_cast<const platform::TListView&>(c);
        const int total = int(l.Items.size());
        const int top = ListTop(c, total, l.ItemIndex());
        std::string cols = "<colgroup>";
        int width = 0;
        for (const auto& col : l.Columns) {
            // A very narrow or zero-width column still gets 16 pixels. The header and the rows are
            // two tables, and they line up because both use this same column group and total
            // width.
            const int w = std::max(16, col.Width);
            width += w;
            cols += "<col style=\"width:" + std::to_string(w) + "px\">";
        }
        cols += "</colgroup>";
        // A list without columns would have width 0, and its single cell from RenderListRows would
        // have no room.
        const std::string tableStyle = "width:" + std::to_string(std::max(width, 16)) + "px";
        Html("<div" + Common(c, "k8-listview k8-paged") + PagedAttributes(total, top) + "><div class=\"k8-lh\"><table style=\"" +
             tableStyle + "\">" + cols + "<thead><tr>");
        for (const auto& col : l.Columns) Html("<th>" + HtmlEscape(col.Caption) + "</th>");
        Html("</tr></thead></table></div>" + Spacer(total) + "<table class=\"k8-lb\" style=\"" + tableStyle + ";top:" +
             std::to_string(int64_t(top) * kGridRowPixels) + "px\">" + cols + "<tbody>" + RenderListRows(c, top, kGridPageRows) +
             "</tbody></table></div></div></div>");
        PopupMenu(c);
    }

    void Grid(const TControl& c) {
        const auto& g = static_cast<const platform::TK8GridView&>(c);
        const std::vector<int> rows = GridScrollRows(g);
        const int total = int(rows.size());
        // The top counts visible scrolling rows, not grid rows: hidden rows do not take a place. A
        // grid not scrolled yet gives a negative number and starts at 0; unlike ListTop, the
        // current cell is not brought into view here. data-row further down is a true grid row
        // number.
        const int top = std::clamp(ids_.GridTop(g), 0, std::max(0, total - 1));
        std::string cls = "k8-grid";
        // Marks a grid that takes no typing at all; the cells that do are marked one by one in
        // RowHtml.
        if (g.ReadOnly || !(g.Options & platform::goEditing)) cls += " k8-ro";
        if (g.Options & platform::goRowSelect) cls += " k8-rowselect";
        Html("<div" + Common(c, cls.c_str()) + " data-rows=\"" + std::to_string(total) + "\" data-top=\"" +
             std::to_string(top) + "\" data-rowh=\"" + std::to_string(kGridRowPixels) + "\" data-col=\"" +
             std::to_string(g.Col()) + "\" data-row=\"" + std::to_string(g.Row()) + "\" tabindex=\"0\">");
        std::string cols = "<colgroup>";
        int width = 0;
        for (int k = 0; k < g.ColCount(); ++k) {
            // The same test as in RowHtml. They must change together, or the column widths would
            // shift against the cells.
            if (!g.Columns(k).Visible || (k < g.FixedCols() && !g.ShowFixedCol)) continue;
            const int w = std::max(16, g.Columns(k).Width);
            width += w;
            cols += "<col style=\"width:" + std::to_string(w) + "px\">";
        }
        cols += "</colgroup>";
        const std::string tableStyle = " style=\"width:" + std::to_string(width) + "px\"";
        Html("<div class=\"k8-gh\"><table" + tableStyle + ">" + cols + "<thead>");
        // Fixed rows go into a table of their own, so they stay in place while the rows below
        // scroll.
        if (g.ShowFixedRow)
            for (int r = 0; r < g.FixedRows(); ++r)
                if (g.RowVisible(r)) Html(RowHtml(g, r, true));
        Html("</thead></table></div>");
        // tableStyle ends with its closing quote; cutting off that last character lets the top
        // offset be added to the same style attribute. Here, too, the spacer is as high as all
        // visible rows together.
        Html("<div class=\"k8-gvp\"><div class=\"k8-gsp\" style=\"height:" +
             std::to_string(int64_t(total) * kGridRowPixels) + "px\"><table class=\"k8-gb\"" + tableStyle.substr(0, tableStyle.size() - 1) +
             ";top:" + std::to_string(int64_t(top) * kGridRowPixels) + "px\">" + cols + "<tbody>" +
             RenderGridRows(g, top, kGridPageRows) + "</tbody></table></div></div>");
        Html("</div>");
        PopupMenu(c);
    }

public:
    // Static and public because RenderGridRows calls it without a writer: a row needs no control
    // numbers, its cells are named by row and column.
    static std::string RowHtml(const platform::TK8GridView& g, int r, bool header);

private:
    // Both are references to the caller's objects, which must outlive the writer.
    TRenderIds& ids_;
    TRendered& out_;
};

// Tells by the type of the value, not its text, so digits held as a string do not count.
bool IsNumber(const platform::Variant& v) {
    switch (v.Type()) {
        case platform::VarType::Integer:
        case platform::VarType::Int64:
        case platform::VarType::Double:
        case platform::VarType::Currency: return true;
        default: return false;
    }
}

// The columns of a bill's detail grid that hold flags (grid column numbers),
// so that they show as check boxes.
std::vector<bool> BillGridFlags(const platform::TK8GridView& g) {
    // Stays empty when the grid does not belong to a bill with details, so a reader has to check
    // the size before looking up a column.
    std::vector<bool> flags;
    auto* view = dynamic_cast<platform::TBillView*>(g.Owner());
    platform::TBizModel* m = view ? view->Model() : nullptr;
    if (!m || !m->HasDetail()) return flags;
    auto& d = m->GetDetailCtrlColumnSets();
    // A place for the column ahead of the details, so that the first shown set falls on column 1.
    // Hidden sets get no entry, as they have no column.
    flags.push_back(false);
    for (int i = 0; i < d.Count(); ++i)
        if (platform::BillFieldShown(d.Items(i))) flags.push_back(platform::BillFieldIsFlag(d.Items(i)));
    return flags;
}

// Builds one row, header or data, from the grid's present state. Each row is complete in itself:
// merged cells are drawn without rowspan, so a window of rows can begin in the middle of a merge.
std::string TWriter::RowHtml(const platform::TK8GridView& g, int r, bool header) {
    std::string s = "<tr data-r=\"" + std::to_string(r) + "\">";
    const std::vector<bool> flags = header ? std::vector<bool>() : BillGridFlags(g);
    const auto& selection = g.Selection();
    for (int k = 0; k < g.ColCount(); ++k) {
        if (!g.Columns(k).Visible || (k < g.FixedCols() && !g.ShowFixedCol)) continue;
        // Counts the visible columns a merge covers, starting with the cell itself: a merge over
        // columns 2 to 5 with column 4 hidden gives a span of 3.
        int span = 1;
        bool covered = false;
        if (auto m = g.MergeAt(k, r)) {
            // Only the top left cell of a merge carries its content.
            if (m->Left != k || m->Top != r) covered = true;
            else
                for (int x = k + 1; x <= m->Right && x < g.ColCount(); ++x)
                    if (g.Columns(x).Visible) ++span;
        }
        if (covered) {
            // In the merge's first row the colspan already covers the other columns, so nothing is
            // written for them. In each lower row the leftmost cell is written empty with the same
            // span, and the rest is skipped; without it the cells to the right would slide left.
            if (auto m = g.MergeAt(k, r); m && m->Top != r && m->Left == k) {
                // below a merge's first row: one empty cell over the same columns
                int w = 0;
                for (int x = k; x <= m->Right && x < g.ColCount(); ++x)
                    if (g.Columns(x).Visible) ++w;
                s += "<td class=\"k8-mcov\"" + (w > 1 ? " colspan=\"" + std::to_string(w) + "\"" : std::string()) + "></td>";
            }
            continue;
        }
        const bool fixed = header || k < g.FixedCols();
        const platform::TGridCellProp prop = g.CellProp(k, r);
        std::string cls = fixed ? "k8-fx" : "";
        // The cell's own alignment wins over the column's; a negative one means the cell has none.
        int align = prop.Alignment >= 0 ? prop.Alignment : int(g.Columns(k).Alignment);
        // Numbers go to the right only if nothing else was asked for: the cell has no alignment
        // and the column is left-aligned. A column set to centre keeps its numbers centred.
        if (!fixed && prop.Alignment < 0 && g.Columns(k).Alignment == platform::taLeftJustify &&
            IsNumber(g.CellValue(k, r)))
            align = platform::taRightJustify;
        if (align == platform::taRightJustify) cls += " k8-num";
        if (align == platform::taCenter) cls += " k8-mid";
        if (!fixed && g.CanEdit(k, r)) cls += " k8-ed";
        // The current cell is marked as current only, even when it lies inside the selection.
        if (!fixed && k == g.Col() && r == g.Row()) cls += " k8-cur";
        else if (!fixed && std::any_of(selection.begin(), selection.end(), [&](const auto& s) { return s.Contains(k, r); }))
            cls += " k8-sel";
        std::string style;
        // Colours the cell does not set come back empty from CssColor and leave the style sheet's
        // own in force.
        if (auto bg = CssColor(prop.Color); !bg.empty()) style += "background:" + bg + ";";
        if (auto fg = CssColor(prop.FontColor); !fg.empty()) style += "color:" + fg + ";";
        if (prop.Bold) style += "font-weight:bold;";
        if (prop.Italic) style += "font-style:italic;";
        if (prop.Underline) style += "text-decoration:underline;";
        const char* tag = header ? "th" : "td";
        s += std::string("<") + tag + " data-c=\"" + std::to_string(k) + "\"";
        while (!cls.empty() && cls[0] == ' ') cls.erase(0, 1);
        if (!cls.empty()) s += " class=\"" + cls + "\"";
        if (span > 1) s += " colspan=\"" + std::to_string(span) + "\"";
        if (!style.empty()) s += " style=\"" + style + "\"";
        const std::string text = g.Cells(k, r);
        // A flag is drawn as a check box for display only; a change comes in as an event on the
        // cell. A cell with empty text stays blank instead of looking like an unticked flag, and
        // the size test covers grids without flags.
        if (!fixed && size_t(k) < flags.size() && flags[size_t(k)] && !text.empty())
            s += "><input type=\"checkbox\" disabled" + std::string(text == "是" ? " checked" : "") + " title=\"" + text +
                 "\"></" + tag + ">";
        else
            s += ">" + HtmlEscape(text) + "</" + tag + ">";
    }
    return s + "</tr>";
}

}  // namespace

// Lists the grid row numbers of the visible rows below the fixed ones, in order. A position in
// this list is what GridTop and RenderGridRows count in.
std::vector<int> GridScrollRows(const platform::TK8GridView& grid) {
    std::vector<int> rows;
    // With fewer rows than fixed rows the difference is negative, and as a size_t it would ask for
    // an enormous reserve.
    rows.reserve(size_t(std::max(0, grid.RowCount() - grid.FixedRows())));
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        if (grid.RowVisible(r)) rows.push_back(r);
    return rows;
}

// Answers -1 for a control that is no list, to tell it from an empty list, which has 0.
int ListRowCount(const platform::TControl& control) {
    if (const auto* view = dynamic_cast<const platform::TListView*>(&control)) return int(view->Items.size());
    if (const auto* box = dynamic_cast<const platform::TListBox*>(&control)) return int(box->Items.size());
    return -1;
}

// Renders the items from first on, at most count of them, for the first drawing of a list as well
// as for a later window. Any other kind of control gives an empty string.
std::string RenderListRows(const platform::TControl& list, int first, int count) {
    std::string s;
    if (const auto* l = dynamic_cast<const platform::TListView*>(&list)) {
        // A list view without columns still shows one cell per item.
        const size_t cols = std::max<size_t>(1, l->Columns.size());
        // The window is cut at the end of the list: of 30 items, first 25 and count 10 give items
        // 25 to 29. The sum is taken in 64 bits so that large arguments cannot overflow, and
        // negative ones count as 0.
        const int end = int(std::min<int64_t>(int64_t(l->Items.size()), int64_t(std::max(0, first)) + std::max(0, count)));
        for (int i = std::max(0, first); i < end; ++i) {
            const auto& item = l->Items[size_t(i)];
            const std::string color = CssColor(item.Color);
            // List view items are named by the bare position, list box items further down by "#"
            // and the position; each must suit what its control's user steps accept.
            s += "<tr data-ev=\"select\" data-item=\"" + std::to_string(i) + "\"" +
                 (i == l->ItemIndex() || item.Selected ? " class=\"k8-cur\"" : "") +
                 (color.empty() ? "" : " style=\"color:" + color + "\"") + ">";
            for (size_t k = 0; k < cols; ++k) {
                s += "<td>";
                // The check box stands in the first column and sends a check event of its own,
                // apart from the row's select.
                if (k == 0 && l->CheckBoxes)
                    s += "<input type=\"checkbox\" data-ev=\"check\" data-item=\"" + std::to_string(i) + "\"" +
                         (item.Checked ? " checked" : "") + (l->IsUsable() ? "" : " disabled") + "> ";
                s += HtmlEscape(l->CellText(i, int(k))) + "</td>";
            }
            s += "</tr>";
        }
    } else if (const auto* b = dynamic_cast<const platform::TListBox*>(&list)) {
        const bool checks = std::strcmp(b->Kind(), "CheckListBox") == 0;
        const int end = int(std::min<int64_t>(int64_t(b->Items.size()), int64_t(std::max(0, first)) + std::max(0, count)));
        for (int i = std::max(0, first); i < end; ++i) {
            const std::string item = "#" + std::to_string(i);
            s += "<li data-ev=\"select\" data-item=\"" + item + "\"" + (i == b->ItemIndex() ? " class=\"k8-cur\"" : "") + ">";
            if (checks)
                s += "<input type=\"checkbox\" data-ev=\"check\" data-item=\"" + item + "\"" +
                     (b->Items[size_t(i)].Checked ? " checked" : "") + (b->IsUsable() ? "" : " disabled") + "> ";
            s += HtmlEscape(b->Items[size_t(i)].Text) + "</li>";
        }
    }
    return s;
}

std::string RenderGridRows(const platform::TK8GridView& grid, int first, int count) {
    // Only the rows asked for are looked at: a grid of many rows costs the
    // window, not the whole table (hidden rows are few; see GridScrollRows).
    std::string s;
    // Takes first as a count of visible rows. With one fixed row, row 3 hidden and first 2, rows 1
    // and 2 are passed over and the window begins with row 4.
    int seen = 0;
    int r = grid.FixedRows();
    // Skip to the first-th visible row.
    for (; r < grid.RowCount() && seen < first; ++r)
        if (grid.RowVisible(r)) ++seen;
    // n grows only with rows actually written, so hidden rows do not shorten the window; it ends
    // early where the grid does.
    for (int n = 0; r < grid.RowCount() && n < count; ++r)
        if (grid.RowVisible(r)) {
            s += TWriter::RowHtml(grid, r, false);
            ++n;
        }
    return s;
}

// Draws one control with its children, without the action bar, which belongs to the whole form.
TRendered RenderControl(const platform::TControl& control, TRenderIds& ids) {
    TRendered out;
    TWriter(ids, out).Control(control);
    return out;
}

// The action bar comes before the form's own element and is written even if the form itself is not
// visible. Both parts share one writer, so their HTML and placeholders gather in the same result.
TRendered RenderForm(const platform::TForm& form, TRenderIds& ids) {
    TRendered out;
    TWriter w(ids, out);
    w.ActionBar(form);
    w.Control(form);
    return out;
}

}  // namespace k8shell::serve
