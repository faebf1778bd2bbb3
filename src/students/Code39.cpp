/*
 * Turns a code into Code 39 modules and lays them out in a barcode box. A static table maps
 * character codes to pattern strings. expand() turns each pattern into white and black modules,
 * and Modules() frames the code with the start and stop patterns. Plan() adds quiet zones and
 * picks the widest module width that the height allows and the width limit accepts. Layout::bars()
 * turns the modules into pixel runs.
 */
#include "students/Code39.h"

#include "platform/Vb.h"

#include <array>
#include <cmath>

namespace Code39 {
namespace {

// Index = character code; the published Code 39 table in the drawing's notation.
const std::array<const char*, 91>& table() {
    static const std::array<const char*, 91> t = [] {
        std::array<const char*, 91> a{};
        // Codes not listed below keep an empty pattern, so Pattern() returns "" for them and
        // Encodable() rejects them.
        a.fill("");
        const char* startStop = "1 1221";
        // Slots 1 and 2 hold the frame that Modules() uses. They are below 32, so Encodable()
        // never lets them appear inside a code.
        a[1] = startStop;
        a[2] = startStop;
        a[42] = startStop;  // "*"
        const char* digits[] = {"11 221", "21 112", "12 112", "22 111", "11 212",
                                "21 211", "12 211", "11 122", "21 121", "12 121"};
        for (int i = 0; i < 10; ++i) a[48 + i] = digits[i];
        const char* letters[] = {"211 12", "121 12", "221 11", "112 12", "212 11", "122 11", "111 22",
                                 "211 21", "121 21", "112 21", "2111 2", "1211 2", "2211 1", "1121 2",
                                 "2121 1", "1221 1", "1112 2", "2112 1", "1212 1", "1122 1", "2 1112",
                                 "1 2112", "2 2111", "1 1212", "2 1211", "1 2211"};
        for (int i = 0; i < 26; ++i) a[65 + i] = letters[i];
        a[32] = "1 2121";    // blank
        a[45] = "1 1122";    // -
        a[46] = "2 1121";    // .
        a[36] = "1 1 1 11";  // $
        a[47] = "1 1 11 1";  // /
        a[43] = "1 11 1 1";  // +
        a[37] = "11 1 1 1";  // %
        return a;
    }();
    return t;
}

// ASCII letters upper-cased; anything else as it is.
QChar upperAscii(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') ? QChar(u - ('a' - 'A')) : c;
}

// Each pattern character adds one white module, and then one black module for "1" or two for "2".
// For example, "11 221" gives six white and seven black, 13 modules in all.
void expand(const char* pattern, std::vector<bool>* out) {
    for (const char* p = pattern; *p; ++p) {
        out->push_back(false);
        if (*p == '1') out->push_back(true);
        if (*p == '2') out->insert(out->end(), 2, true);
    }
}

// Quiet modules are counted on both sides: a 54-module symbol takes 74 modules in the box.
int boxModules(const std::vector<bool>& modules) {
    return static_cast<int>(modules.size()) + 2 * QuietZoneModules;
}

}  // namespace

QString Pattern(int code) {
    // Out-of-range codes fall back to slot 0, which holds the empty fill pattern.
    if (code < 0 || code > 90) code = 0;
    return QString::fromLatin1(table()[static_cast<size_t>(code)]);
}

bool Encodable(QChar c) {
    const char16_t u = upperAscii(c).unicode();
    // Because the letter is upper-cased first, "a" becomes code 65 and passes this check.
    if (u > 90 || u < 32 || u == '*') return false;
    return *table()[u] != '\0';
}

std::vector<bool> Modules(const QString& code) {
    std::vector<bool> m;
    if (code.isEmpty()) return m;
    for (QChar c : code)
        if (!Encodable(c)) return m;
    // For "AB" this is 13 x 4 + 2 = 54 modules.
    m.reserve(static_cast<size_t>(13 * (code.size() + 2) + 2));
    expand(table()[1], &m);
    for (QChar c : code) expand(table()[upperAscii(c).unicode()], &m);
    expand(table()[2], &m);
    m.push_back(false);  // the trailing space
    m.push_back(false);  // the module left in the box's back colour
    return m;
}

int ModuleWidth(double innerHeight) {
    // For example, a height of 120 gives a width of 3. Very low boxes are lifted to 1 by the
    // clamp.
    const long long w = Vb::CLng(innerHeight / HeightPerModule);
    return w < 1 ? 1 : static_cast<int>(w);
}

std::vector<std::pair<int, int>> Layout::bars() const {
    std::vector<std::pair<int, int>> runs;
    const int n = static_cast<int>(modules.size());
    for (int i = 0; i < n;) {
        if (!modules[static_cast<size_t>(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && modules[static_cast<size_t>(j)]) ++j;
        // The quiet modules shift every run to the right. The first black module of a symbol is at
        // index 1, because expand() starts with white, so with width 2 its run starts at (10 + 1)
        // x 2 = 22 pixels.
        runs.emplace_back((quietModules + i) * moduleWidth, (j - i) * moduleWidth);
        i = j;
    }
    return runs;
}

Layout Plan(const QString& code, int innerHeight, int maxWidth) {
    Layout l;
    l.modules = Modules(code);
    if (l.modules.empty()) {
        l.modules.clear();
        return l;
    }
    const int total = boxModules(l.modules);
    // Example: "AB" needs 74 modules; height 120 gives width 3, which is 222 pixels. With maxWidth
    // 200 that is skipped and width 2 (148 pixels) is used.
    for (int w = ModuleWidth(innerHeight); w >= 1; --w) {
        if (maxWidth > 0 && total * w > maxWidth) continue;
        l.drawable = true;
        l.moduleWidth = w;
        l.quietModules = QuietZoneModules;
        l.width = total * w;
        return l;
    }
    // This is reached only when even width 1 exceeds maxWidth. The box then shows the marker.
    l.modules.clear();
    return l;
}

}  // namespace Code39
