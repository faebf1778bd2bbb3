#pragma once
// Code 39 (ISO/IEC 16388) as the member cards print it: the pattern table in
// the drawing's notation, the modules of a framed code, the module width of a
// box and the layout of one barcode box. Pure functions: no canvas here.
#include <QChar>
#include <QString>
#include <utility>
#include <vector>

namespace Code39 {

// White modules that stand on each side of the bars inside the box, beyond
// the start character's gap and the trailing space.
constexpr int QuietZoneModules = 10;
// The box height that the module width is taken from is divided by this.
constexpr int HeightPerModule = 40;

// The pattern of a character code, 0..90; a code above 90 counts as 0. Blank:
// one white module; "1": white, then one black; "2": white, then two black.
// Empty for a character without a pattern. Codes 1 and 2 are the start and
// stop characters (the pattern of "*").
QString Pattern(int code);

// One of the 43 characters a code may hold: 0-9, A-Z (a-z are upper-cased),
// blank, "-", ".", "$", "/", "+", "%". "*" and the framing codes are not: in a
// code they would end the symbol early.
bool Encodable(QChar c);

// The modules of the framed code (start, the code upper-cased, stop), each
// 13 modules wide, then the trailing white module and one more white module:
// 13 x (characters + 2) + 2 modules; true is black. Empty when the code is
// empty or holds a character that is not Encodable.
std::vector<bool> Modules(const QString& code);

// The module width of a box of this inner height in pixels: height / 40 with
// a half going to the even neighbour, at least 1.
int ModuleWidth(double innerHeight);

// What one barcode box shows.
struct Layout {
    bool drawable = false;   // false: no bars, the box shows the marker
    int moduleWidth = 0;     // pixels
    int quietModules = 0;    // white modules in front of the symbol's modules
    std::vector<bool> modules;  // as Modules()
    int width = 0;           // inner width of the box in pixels (0 with the marker)
    // Black runs as (left, width) in pixels from the box's left edge.
    std::vector<std::pair<int, int>> bars() const;
};

// The layout of `code` in a box of `innerHeight` pixels whose inner width may
// be at most `maxWidth` pixels (0: no limit). The module width of the height
// is tried first, then narrower ones down to 1; a code that fits in none, or
// that cannot be encoded, is not drawable.
Layout Plan(const QString& code, int innerHeight, int maxWidth = 0);

}  // namespace Code39
