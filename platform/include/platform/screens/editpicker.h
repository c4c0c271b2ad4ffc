// Read-only lookup edits filled through their picker: a person types no
// text into them, but opens the picker (the edit's button, or a double
// click) and chooses an item there. The console's "set" and "dropdown" take
// that road for such an edit, naming the item by its code or its name.
#pragma once

#include <string>
#include <vector>

namespace platform {

class TButtonEdit;

// Whether the edit is read-only and filled through a picker: its button
// shows and is handled, or a double click on it is.
bool FilledByPicker(const TButtonEdit& edit);

// Opens the edit's picker and chooses the one item shown with that text
// (its code or its name, or any cell of its row); answers the chosen item's
// row as the picker shows it ("01 销售商品收到的现金"). Refuses, leaving the
// edit as it was, when the picker shows no such item, when the text names
// several (naming them), when no picker opened or the choice did not close
// it; title is the edit as the person named it, for the refusal.
std::string PickIntoEdit(TButtonEdit& edit, const std::string& text, const std::string& title);

// Opens the edit's picker, answers its items (a line each, as shown) and
// closes it with nothing chosen.
std::vector<std::string> PickerItems(TButtonEdit& edit, const std::string& title);

}  // namespace platform
