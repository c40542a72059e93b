// The pictures the program builds in where the installed icon theme has no picture of the name:
// each says what its button does in the theme's style (dark outlines, one blue accent), drawn
// on a 16-unit grid that is scaled to the cell.
#include "Drawings.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>

namespace {

const TRgb Dark{35, 38, 41};
const TRgb Blue{61, 174, 233};
const TRgb Grey{160, 162, 164};
const TRgb White{252, 252, 252};

// Drawing on a cell in units of a sixteenth of its side.
class TPen {
public:
    explicit TPen(TPictureCell& cell) : FCell(cell), FScale(cell.Size() / 16.0) {}

    int At(double v) const { return static_cast<int>(std::lround(v * FScale)); }

    void Point(double x, double y, TRgb c) { FCell.Set(At(x), At(y), c); }

    // A line one pixel wide between the two points.
    void Line(double x0, double y0, double x1, double y1, TRgb c) {
        int ax = At(x0), ay = At(y0);
        const int bx = At(x1), by = At(y1);
        const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
        const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            FCell.Set(ax, ay, c);
            if (ax == bx && ay == by) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                ax += sx;
            }
            if (e2 <= dx) {
                err += dx;
                ay += sy;
            }
        }
    }

    void Frame(double l, double t, double r, double b, TRgb c) {
        Line(l, t, r, t, c);
        Line(r, t, r, b, c);
        Line(r, b, l, b, c);
        Line(l, b, l, t, c);
    }

    void Fill(double l, double t, double r, double b, TRgb c) {
        for (int y = At(t); y <= At(b); ++y)
            for (int x = At(l); x <= At(r); ++x)
                FCell.Set(x, y, c);
    }

    // A box: filled, with a frame.
    void Box(double l, double t, double r, double b, TRgb fill, TRgb frame) {
        Fill(l, t, r, b, fill);
        Frame(l, t, r, b, frame);
    }

    // A filled polygon (pixel centres inside), then its outline.
    void Polygon(const std::vector<std::pair<double, double>>& p, TRgb fill, TRgb frame) {
        const int n = static_cast<int>(p.size());
        for (int y = 0; y < FCell.Size(); ++y)
            for (int x = 0; x < FCell.Size(); ++x) {
                const double px = (x + 0.5) / FScale - 0.5, py = (y + 0.5) / FScale - 0.5;
                bool inside = false;
                for (int i = 0, j = n - 1; i < n; j = i++)
                    if ((p[i].second > py) != (p[j].second > py) &&
                        px < (p[j].first - p[i].first) * (py - p[i].second) / (p[j].second - p[i].second) +
                                 p[i].first)
                        inside = !inside;
                if (inside) FCell.Set(x, y, fill);
            }
        for (int i = 0, j = n - 1; i < n; j = i++)
            Line(p[j].first, p[j].second, p[i].first, p[i].second, frame);
    }

    // A circle's outline about (cx, cy): the pixels whose centres lie within half a unit of the
    // radius; with a fill, the pixels inside it first.
    void Ring(double cx, double cy, double r, TRgb c, const TRgb* fill = nullptr) {
        for (int y = 0; y < FCell.Size(); ++y)
            for (int x = 0; x < FCell.Size(); ++x) {
                const double px = (x + 0.5) / FScale - 0.5, py = (y + 0.5) / FScale - 0.5;
                const double d = std::hypot(px - cx, py - cy);
                if (std::abs(d - r) <= 0.5 * 16 / FCell.Size() + 0.15)
                    FCell.Set(x, y, c);
                else if (fill && d < r)
                    FCell.Set(x, y, *fill);
            }
    }

    // An arrow head at (x, y) pointing along (dx, dy) (a unit step), two strokes long.
    void Head(double x, double y, double dx, double dy, double length, TRgb c) {
        // The strokes go back from the tip at 45 degrees to either side.
        Line(x, y, x - length * (dx - dy), y - length * (dy + dx), c);
        Line(x, y, x - length * (dx + dy), y - length * (dy - dx), c);
    }

private:
    TPictureCell& FCell;
    double FScale;
};

// A page with the corners of its printable area marked (a frame all round would read as a
// pressed button) and its lines of text between them.
void PageSetup(TPen& p) {
    p.Box(2, 0, 13, 15, White, Dark);
    for (const auto& [x, y, dx, dy] : {std::array<double, 4>{4, 2, 1, 1}, {11, 2, -1, 1}, {4, 13, 1, -1},
                                       {11, 13, -1, -1}}) {
        p.Line(x, y, x + 2 * dx, y, Blue);
        p.Line(x, y, x, y + 2 * dy, Blue);
    }
    p.Line(6, 6, 9, 6, Dark);
    p.Line(6, 8, 9, 8, Dark);
    p.Line(6, 10, 8, 10, Dark);
}

// A magnifying glass: the lens at the top left, the handle down to the right.
void Magnifier(TPen& p) {
    p.Ring(6, 6, 4.5, Dark, &White);
    for (double o : {0.0, 1.0}) {
        p.Line(9.5 + o, 10.5, 14 + o, 15, Dark);
        p.Line(10.5, 9.5 + o, 15, 14 + o, Dark);
    }
}

// The magnifier with a plus in its lens: the page shown larger.
void ZoomIn(TPen& p) {
    Magnifier(p);
    p.Line(4, 6, 8, 6, Blue);
    p.Line(6, 4, 6, 8, Blue);
}

// The magnifier with a minus: the page shown smaller.
void ZoomOut(TPen& p) {
    Magnifier(p);
    p.Line(4, 6, 8, 6, Blue);
}

// A variable as written in a formula: an x between brackets.
void Variables(TPen& p) {
    p.Line(2, 2, 2, 13, Dark);
    p.Line(2, 2, 4, 2, Dark);
    p.Line(2, 13, 4, 13, Dark);
    p.Line(13, 2, 13, 13, Dark);
    p.Line(11, 2, 13, 2, Dark);
    p.Line(11, 13, 13, 13, Dark);
    p.Line(5, 5, 10, 10, Blue);
    p.Line(10, 5, 5, 10, Blue);
}

// A page with a broad arrow leaving it to the right: the pages written out to a file.
void Export(TPen& p) {
    p.Box(1, 0, 10, 15, White, Dark);
    p.Line(3, 3, 8, 3, Dark);
    p.Line(3, 5, 8, 5, Dark);
    p.Line(3, 12, 5, 12, Dark);
    p.Polygon({{6, 6.5}, {11, 6.5}, {11, 4}, {15, 8}, {11, 12}, {11, 9.5}, {6, 9.5}}, Blue, Blue);
}

// An object between the two edges of its band, pushed to the middle from both sides.
void CentreHorizontally(TPen& p) {
    p.Line(0, 1, 0, 14, Dark);
    p.Line(15, 1, 15, 14, Dark);
    p.Box(5, 4, 10, 11, Blue, Dark);
    p.Line(1, 7.5, 3.5, 7.5, Dark);
    p.Head(3.5, 7.5, 1, 0, 1.5, Dark);
    p.Line(14, 7.5, 11.5, 7.5, Dark);
    p.Head(11.5, 7.5, -1, 0, 1.5, Dark);
}

void CentreVertically(TPen& p) {
    p.Line(1, 0, 14, 0, Dark);
    p.Line(1, 15, 14, 15, Dark);
    p.Box(4, 5, 11, 10, Blue, Dark);
    p.Line(7.5, 1, 7.5, 3.5, Dark);
    p.Head(7.5, 3.5, 0, 1, 1.5, Dark);
    p.Line(7.5, 14, 7.5, 11.5, Dark);
    p.Head(7.5, 11.5, 0, -1, 1.5, Dark);
}

// An object whose corners sit on the points of the grid.
void FitToGrid(TPen& p) {
    p.Box(3, 3, 11, 11, Blue, Dark);
    for (int y = 3; y <= 15; y += 4)
        for (int x = 3; x <= 15; x += 4)
            p.Point(x, y, Dark);
    for (int i = 3; i <= 15; i += 4) {
        p.Point(i, 15, Dark);
        p.Point(15, i, Dark);
    }
}

// A framed object with a drop shadow at its right and bottom.
void Shadow(TPen& p) {
    p.Fill(4, 4, 14, 14, Grey);
    p.Box(1, 1, 11, 11, White, Dark);
}

// Two objects made as wide as each other, the width marked below them.
void SameWidth(TPen& p) {
    p.Box(3, 0, 12, 4, Blue, Dark);
    p.Box(3, 6, 12, 10, White, Dark);
    p.Line(3, 13, 12, 13, Dark);
    p.Head(3, 13, -1, 0, 2, Dark);
    p.Head(12, 13, 1, 0, 2, Dark);
}

void SameHeight(TPen& p) {
    p.Box(0, 3, 4, 12, Blue, Dark);
    p.Box(6, 3, 10, 12, White, Dark);
    p.Line(13, 3, 13, 12, Dark);
    p.Head(13, 3, 0, -1, 2, Dark);
    p.Head(13, 12, 0, 1, 2, Dark);
}

void Diamond(TPen& p) {
    p.Polygon({{7.5, 0.5}, {14.5, 7.5}, {7.5, 14.5}, {0.5, 7.5}}, Blue, Dark);
}

// A line across, with its two ends marked.
void HorizontalLine(TPen& p) {
    p.Line(1, 7, 14, 7, Dark);
    p.Line(1, 8, 14, 8, Dark);
    p.Line(1, 5, 1, 10, Blue);
    p.Line(14, 5, 14, 10, Blue);
}

// A diagonal line with an arrow head where it starts (bottom left).
void ArrowAtStart(TPen& p) {
    p.Line(2, 13, 13, 2, Dark);
    p.Line(2, 13, 2, 8, Dark);
    p.Line(2, 13, 7, 13, Dark);
}

void ArrowsAtBothEnds(TPen& p) {
    ArrowAtStart(p);
    p.Line(13, 2, 8, 2, Dark);
    p.Line(13, 2, 13, 7, Dark);
}

const std::map<std::string, std::function<void(TPen&)>>& Drawings() {
    static const std::map<std::string, std::function<void(TPen&)>> drawings = {
        {"page setup", PageSetup},
        {"magnifier", Magnifier},
        {"zoom in", ZoomIn},
        {"zoom out", ZoomOut},
        {"variables", Variables},
        {"export", Export},
        {"centre horizontally", CentreHorizontally},
        {"centre vertically", CentreVertically},
        {"fit to grid", FitToGrid},
        {"shadow", Shadow},
        {"same width", SameWidth},
        {"same height", SameHeight},
        {"diamond", Diamond},
        {"horizontal line", HorizontalLine},
        {"arrow at start", ArrowAtStart},
        {"arrows at both ends", ArrowsAtBothEnds},
    };
    return drawings;
}

} // namespace

bool HasDrawing(const std::string& name) {
    return Drawings().count(name) != 0;
}

bool DrawPicture(const std::string& name, TPictureCell& cell) {
    auto it = Drawings().find(name);
    if (it == Drawings().end()) return false;
    TPen pen(cell);
    it->second(pen);
    return true;
}
