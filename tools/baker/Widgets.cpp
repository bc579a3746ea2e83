/*
 * Draws the small pieces of the art set, each onto a new canvas that passes to the caller.
 * drawWidget picks a helper from the image name and gives it fixed sizes and colours; the helpers
 * paint from back to front, so the order of their fills is the order of the layers. They carry no
 * changing state from one call to the next, and the grass restarts its number sequence each time,
 * so a name gives the same picture whatever was drawn before it.
 */
#include "Widgets.h"

#include <cmath>
#include <map>

#include "Theme.h"

namespace baker {
namespace {

// Falls back to the table's yellow for a name it lacks. That covers "gray" too, which drawWidget
// passes for an unlit lamp; lamp ignores the colour then.
Rgb lampColour(const std::string& c) {
    static const std::map<std::string, Rgb> m = {
        {"yellow", rgb(255, 222, 40)},     {"lightblue", rgb(110, 210, 255)},
        {"red", rgb(245, 40, 40)},         {"blue", rgb(50, 100, 255)},
        {"green", rgb(40, 215, 70)},       {"orange", rgb(255, 140, 20)},
        {"redpurple", rgb(225, 40, 160)},  {"darkgreen", rgb(20, 160, 60)},
        {"lightgreen", rgb(150, 245, 90)}, {"purplered", rgb(205, 30, 120)},
    };
    auto it = m.find(c);
    return it == m.end() ? rgb(255, 222, 40) : it->second;
}

// Everything scales from size: at 34 the centre is 17, the lens radius 10.2 and the socket radius
// 12.7, which leaves a rim of 2.5 around the lens and room for the glow out to 17.
std::unique_ptr<Canvas> lamp(int size, bool lit, const Rgb& colour) {
    auto c = std::make_unique<Canvas>(size, size);
    double m = size / 2.0, r = size * 0.3;
    if (lit) c->glow(m, m, size / 2.0, Rgb{colour.r, colour.g, colour.b, 0.9});
    // Metal socket.
    c->ellipse(m, m, r + 2.5, r + 2.5);
    c->fillVertical(m - r, m + r, rgb(230, 230, 236), rgb(90, 90, 100));
    c->ellipse(m, m, r, r);
    if (lit)
        c->fillRadial(m - r * 0.3, m - r * 0.3, r * 1.5, lighter(colour, 0.85), colour);
    else
        c->fillRadial(m - r * 0.3, m - r * 0.3, r * 1.5, rgb(150, 150, 156), rgb(60, 60, 66));
    c->ellipse(m - r * 0.35, m - r * 0.4, r * 0.35, r * 0.25);
    c->fill(Rgb{1, 1, 1, lit ? 0.8 : 0.35});
    return c;
}

// A pay line through the reel rows: thin bright core with a glow, numbered
// end caps. dy is the rise over the image width (0 for a row line).
std::unique_ptr<Canvas> payLine(int w, int h, double y0, double y1, const Rgb& colour) {
    auto c = std::make_unique<Canvas>(w, h);
    cairo_t* cr = c->cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 8, y0);
    cairo_line_to(cr, w - 8, y1);
    // One path takes all three strokes, so the two calls that keep it must come first. The widths
    // fall from 9 to 1.2, since a wide stroke drawn later would cover the core.
    c->strokeKeep(Rgb{colour.r, colour.g, colour.b, 0.25}, 9);
    c->strokeKeep(Rgb{colour.r, colour.g, colour.b, 0.85}, 3.5);
    c->stroke(Rgb{1, 1, 1, 0.7}, 1.2);
    for (auto p : {std::make_pair(7.0, y0), std::make_pair(w - 7.0, y1)}) {
        c->ellipse(p.first, p.second, 6, 6);
        c->fillKeep(colour);
        c->stroke(rgb(255, 255, 255), 1.5);
    }
    return c;
}

std::unique_ptr<Canvas> grass(int w, int h) {
    auto c = std::make_unique<Canvas>(w, h);
    cairo_t* cr = c->cr();
    // The fixed seed and unsigned arithmetic, which wraps by definition, repeat the same sequence
    // on each call. Adding, dropping or reordering a rnd() call changes the blades and flowers
    // drawn after it.
    unsigned seed = 12345;
    auto rnd = [&]() {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 16) & 0x7fff) / 32767.0;
    };
    c->roundRect(0, h * 0.55, w, h * 0.45, 6);
    c->fillVertical(h * 0.55, h, rgb(60, 170, 50), rgb(20, 90, 20));
    for (int i = 0; i < 90; ++i) {
        double x = rnd() * w, bh = h * (0.45 + rnd() * 0.5), lean = (rnd() - 0.5) * 14;
        cairo_move_to(cr, x - 4, h);
        cairo_curve_to(cr, x - 2, h - bh * 0.5, x + lean, h - bh * 0.8, x + lean, h - bh);
        cairo_curve_to(cr, x + lean * 0.5, h - bh * 0.6, x + 3, h - bh * 0.4, x + 4, h);
        cairo_close_path(cr);
        Rgb g = mix(rgb(40, 150, 40), rgb(140, 230, 80), rnd());
        c->fillVertical(h - bh, h, lighter(g, 0.2), darker(g, 0.3));
    }
    for (int i = 0; i < 9; ++i) {
        // Flowers stand at even steps with up to 10 of jitter either way: for w 480 the step is
        // 55, so x stays between 10 and 470 and the petals keep inside the canvas.
        double x = 20 + i * (w - 40) / 8.0 + (rnd() - 0.5) * 20, y = h * (0.35 + rnd() * 0.3);
        Rgb petal = i % 3 == 0 ? rgb(255, 90, 120) : i % 3 == 1 ? rgb(255, 230, 60) : rgb(255, 255, 255);
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * M_PI / 5;
            c->ellipse(x + 4 * std::cos(a), y + 4 * std::sin(a), 3.2, 3.2);
            c->fill(petal);
        }
        c->ellipse(x, y, 2.2, 2.2);
        c->fill(rgb(255, 160, 0));
    }
    return c;
}

std::unique_ptr<Canvas> lock() {
    auto c = std::make_unique<Canvas>(64, 72);
    cairo_t* cr = c->cr();
    c->glow(32, 40, 36, Rgb{0, 0, 0, 0.5});
    cairo_arc(cr, 32, 30, 15, M_PI, 2 * M_PI);
    c->strokeKeep(rgb(90, 90, 100), 9);
    // Drops the kept arc first; otherwise cairo would join its end to the start of the next arc
    // with a straight line. Stroking 5 over 9 leaves a dark edge of 2 on each side.
    cairo_new_path(cr);
    cairo_arc(cr, 32, 30, 15, M_PI, 2 * M_PI);
    c->stroke(rgb(210, 210, 220), 5);
    // The body comes after the shackle so that it covers the joint at y 30.
    c->roundRect(10, 30, 44, 36, 7);
    c->fillVertical3(30, 66, rgb(255, 230, 120), rgb(230, 170, 30), rgb(160, 100, 10), true);
    c->stroke(rgb(110, 60, 0), 2.5);
    c->ellipse(32, 44, 5, 5);
    c->fill(rgb(70, 40, 0));
    c->roundRect(30, 46, 4, 12, 2);
    c->fill(rgb(70, 40, 0));
    return c;
}

std::unique_ptr<Canvas> badge(int size) {
    auto c = std::make_unique<Canvas>(size, size);
    // The outline is 2 wide on a radius 1 short of half the size, so its outer edge just touches
    // the canvas edge: for 28, radius 13 plus 1 makes 14.
    c->ellipse(size / 2.0, size / 2.0, size / 2.0 - 1, size / 2.0 - 1);
    c->fillVertical(0, size, rgb(255, 90, 80), rgb(180, 0, 10), true);
    c->stroke(rgb(255, 255, 255), 2);
    return c;
}

// Experience bar fill: a glossy rounded bar.
std::unique_ptr<Canvas> bar(int w, int h, const Rgb& colour) {
    auto c = std::make_unique<Canvas>(w, h);
    c->roundRect(0, 0, w, h, h / 2.0);
    c->fillVertical3(0, h, lighter(colour, 0.55), colour, darker(colour, 0.35));
    c->roundRect(4, 2, w - 8, h * 0.38, h * 0.2);
    c->fill(Rgb{1, 1, 1, 0.4});
    return c;
}

std::unique_ptr<Canvas> clockFace(int size, const Theme& th) {
    auto c = std::make_unique<Canvas>(size, size);
    double m = size / 2.0, r = size / 2.0 - 4;
    c->glow(m, m, size / 2.0, Rgb{th.glow.r, th.glow.g, th.glow.b, 0.5});
    c->ellipse(m, m, r, r);
    c->fillVertical(0, size, rgb(255, 226, 110), rgb(170, 100, 10));
    c->ellipse(m, m, r * 0.84, r * 0.84);
    c->fillRadial(m, m * 0.8, r, rgb(60, 40, 90), rgb(15, 8, 30));
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        c->ellipse(m + r * 0.72 * std::cos(a), m + r * 0.72 * std::sin(a), 2, 2);
        c->fill(rgb(255, 220, 120));
    }
    return c;
}

// The free-spin counter's banner: a ribbon with "FREE SPINS" and room for
// the number at its right end.
std::unique_ptr<Canvas> freeSpinBanner() {
    auto c = std::make_unique<Canvas>(210, 36);
    c->roundRect(1, 1, 208, 34, 17);
    c->fillVertical3(1, 35, rgb(255, 240, 160), rgb(240, 190, 40), rgb(180, 110, 10), true);
    c->stroke(rgb(120, 40, 0), 2);
    c->roundRect(150, 5, 54, 26, 13);
    c->fill(rgb(255, 252, 230));
    TextStyle t;
    t.size = 17;
    t.top = rgb(150, 20, 10);
    t.bottom = rgb(90, 0, 0);
    c->text("FREE SPINS", 78, 18, t);
    return c;
}

// A transparent window: the reel shows through, nothing is drawn.
std::unique_ptr<Canvas> window() {
    return std::make_unique<Canvas>(134, 240);
}

}  // namespace

std::unique_ptr<Canvas> drawWidget(const std::string& name) {
    auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
    const Theme& th = themeFor(name);
    if (has("_light_big_")) {
        // The colour is whatever follows the 11 characters of the marker, so it must end the name:
        // "_light_big_red" gives "red".
        std::string colour = name.substr(name.find("_light_big_") + 11);
        return lamp(34, colour != "gray", lampColour(colour));
    }
    if (has("_light_small_")) return lamp(20, has("yellow"), lampColour("yellow"));
    if (name == "play4_bg_line2_normal") return payLine(420, 184, 176, 8, rgb(60, 220, 255));
    if (name == "play4_bg_line3_normal") return payLine(420, 184, 8, 176, rgb(255, 110, 220));
    // Must stay below the two exact names above, which contain "_bg_line" as well and would
    // otherwise come out as flat lines.
    if (has("_bg_line")) return payLine(420, 16, 8, 8, has("play4") ? rgb(255, 230, 60) : rgb(255, 50, 60));
    if (name == "play2_bg_grass_normal") return grass(480, 44);
    if (name == "chosepage_icon_lock_normal") return lock();
    if (name == "chosepage_goods_num_bg" || name == "broker_goods_num_bg") return badge(28);
    if (name == "chosepage_sliver_brown_normal") return bar(300, 22, rgb(90, 52, 24));
    if (name == "chosepage_sliver_white_normal") return bar(300, 22, rgb(225, 225, 235));
    if (name == "chosepage_sliver_fruit_normal") return bar(300, 22, rgb(60, 200, 70));
    if (name == "chosepage_sliver_animal_normal") return bar(300, 22, rgb(240, 140, 30));
    if (name == "chosepage_sliver_pirates_normal") return bar(300, 22, rgb(50, 120, 240));
    if (name == "chosepage_bg_clock_normal") return clockFace(100, th);
    if (name == "youbroke_clock_normal") return clockFace(150, th);
    if (name == "play_bg_label_normal") return freeSpinBanner();
    if (name == "common_bg_transparent_normal") return window();
    // On null, drawImage moves on to its next group, and it draws a placeholder when no group
    // knows the name.
    return nullptr;
}

}  // namespace baker
