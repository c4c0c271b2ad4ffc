/*
 * Converts between column and row numbers and cell names such as B3, counting both from the given
 * origin.
 */
#include "platform/core/cellref.h"

namespace platform {

std::string CellRef(int col, int row, TCellOrigin origin) {
    std::string letters;
    // Letters have no zero, hence the c - 1: 28 gives B, then 1 gives A, so "AB".
    for (int c = col - origin.Col + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row - origin.Row + 1);
}

bool ParseCellRef(std::string_view ref, TCellOrigin origin, int& col, int& row, long maxCols, long maxRows) {
    std::size_t i = 0;
    long c = 0;
    while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
        c = c * 26 + ((ref[i] & ~0x20) - 'A' + 1);
        // Checked at each letter, so long input stops before c can overflow.
        if (c > maxCols) return false;
        ++i;
    }
    if (i == 0 || i == ref.size()) return false;
    long r = 0;
    for (; i < ref.size(); ++i) {
        if (ref[i] < '0' || ref[i] > '9') return false;
        r = r * 10 + (ref[i] - '0');
        if (r > maxRows) return false;
    }
    if (r < 1) return false;
    // Written only on success; a refused name leaves col and row untouched.
    col = static_cast<int>(c - 1) + origin.Col;
    row = static_cast<int>(r - 1) + origin.Row;
    return true;
}

}  // namespace platform
