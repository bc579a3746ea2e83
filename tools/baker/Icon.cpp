#include "Icon.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace baker {
namespace {

// Everything is laid out on a 256 x 256 grid and scaled to the size drawn.
constexpr double kGrid = 256;

bool makeFolders(const std::string& path) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// The seven as one outlined shape: a top bar and a slanted stem.
void sevenPath(cairo_t* cr, double x, double y, double w, double h) {
    auto at = [&](double fx, double fy) { cairo_line_to(cr, x + fx * w, y + fy * h); };
    cairo_new_sub_path(cr);
    at(0.00, 0.00);
    at(1.00, 0.00);
    at(1.00, 0.20);
    at(0.56, 1.00);
    at(0.22, 1.00);
    at(0.68, 0.24);
    at(0.00, 0.24);
    cairo_close_path(cr);
}

}  // namespace

const std::vector<int>& iconSizes() {
    static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

std::unique_ptr<Canvas> drawIcon(int size) {
    auto c = std::make_unique<Canvas>(size, size);
    cairo_t* cr = c->cr();
    bool detailed = size >= 32;
    cairo_scale(cr, size / kGrid, size / kGrid);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    // The tile: deep red with a gold rim.
    c->roundRect(10, 10, 236, 236, 46);
    c->fillVertical3(10, 246, rgb(226, 40, 56), rgb(160, 8, 28), rgb(88, 0, 14), true);
    c->stroke(rgb(255, 206, 60), detailed ? 10 : 16);

    // The reel window, cream with a dark lip.
    double wy = detailed ? 70 : 40, wh = detailed ? 140 : 176;
    c->roundRect(36, wy, 184, wh, 22);
    c->fillVertical(wy, wy + wh, rgb(255, 252, 238), rgb(226, 216, 190), true);
    c->stroke(rgb(70, 10, 16), detailed ? 6 : 10);

    if (detailed) {
        // A pay line across the window, behind the seven.
        cairo_move_to(cr, 44, wy + wh / 2);
        cairo_line_to(cr, 212, wy + wh / 2);
        c->stroke(Rgb{0.85, 0.1, 0.1, 0.35}, 3);
    }

    // The seven: red body, gold edge inside a dark outline.
    double sw = detailed ? 104 : 132, sh = wh - (detailed ? 40 : 36);
    double sx = 128 - sw / 2, sy = wy + (wh - sh) / 2;
    sevenPath(cr, sx, sy, sw, sh);
    c->strokeKeep(rgb(60, 0, 6), detailed ? 14 : 22);
    c->strokeKeep(rgb(255, 206, 60), detailed ? 6 : 10);
    c->fillVertical(sy, sy + sh, rgb(255, 70, 70), rgb(176, 0, 20));

    if (detailed) {
        // Three lamps above the window, lit gold.
        for (double x : {80.0, 128.0, 176.0}) {
            c->glow(x, 40, 18, Rgb{1, 0.9, 0.4, 0.7});
            c->ellipse(x, 40, 10, 10);
            c->fillRadial(x - 3, 37, 12, rgb(255, 250, 210), rgb(240, 160, 20), true);
            c->stroke(rgb(110, 40, 0), 2.5);
        }
    }

    // Gloss over the upper half of the tile.
    c->roundRect(18, 16, 220, 110, 40);
    c->fillVertical(16, 126, Rgb{1, 1, 1, 0.22}, Rgb{1, 1, 1, 0});
    return c;
}

bool writeIcons(const std::string& dir, const std::string& name) {
    for (int size : iconSizes()) {
        std::string folder = dir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::string file = folder + "/" + name + ".png";
        if (!makeFolders(folder) || !drawIcon(size)->writePng(file)) {
            std::fprintf(stderr, "baker: cannot write %s\n", file.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace baker
