/*
 * Draws the game's desks, reel backs, carousel pieces, machine cards, help page and splash, and
 * drawScreen picks one of them by image name. A builder creates its own Canvas, paints it from
 * back to front and hands ownership to the caller. The desks take their colours from a Theme and
 * their anchor points from layout(), whose y runs upward, so cy() turns it into canvas y first.
 * Openings for reels, carousel and experience bar are erased to transparency after the layers
 * beneath are painted, because erasing removes everything drawn there so far. Shades and captions
 * that must survive come afterwards.
 */
#include "Screens.h"

#include <cmath>
#include <string>

#include "Layout.h"
#include "Theme.h"
#include "rules/DesignSize.h"
#include "rules/MachineFacts.h"

namespace baker {
namespace {

// Canvas size of the full-screen pictures; cy() also depends on the height, so drawing and layout
// positions share one scale.
constexpr int kW = rules::kDesignWidth, kH = rules::kDesignHeight;
// Size of one reel window. Neighbouring windows are 4 apart, giving a pitch of 138; reelBack
// repeats 134 and 138 as plain numbers, so a change here must be made there too.
constexpr double kWindowW = 134, kWindowH = 240;

// Layout positions count y from the bottom edge, the canvas from the top. On a design 800 high,
// cy(254) is 546, and a larger design y lands higher on the picture.
double cy(double designY) {
    return kH - designY;
}

// Deterministic pseudo-random numbers for sparkles and textures.
struct Rand {
    // The whole state: equal seeds give equal sequences. It is unsigned so that the multiplication
    // may overflow and wrap, which would be undefined for a signed int.
    unsigned s;
    double next() {
        s = s * 1103515245u + 12345u;
        // Uses bits 16 to 30, as the low bits of such a generator repeat quickly. The result runs
        // from 0 to 1 with both ends possible.
        return ((s >> 16) & 0x7fff) / 32767.0;
    }
};

// Covers the full design size and therefore has to be the first layer of a picture.
void background(Canvas& c, const Theme& th) {
    c.roundRect(0, 0, kW, kH, 0);
    c.fillVertical3(0, kH, lighter(th.dark, 0.12), th.dark, darker(th.dark, 0.5));
    // Soft rays from the top centre.
    cairo_t* cr = c.cr();
    // Eighteen thin triangles fan out from a point 60 above the top edge. Their start angles run
    // from 0.05 pi to 0.9 pi, which points downward because canvas y grows that way, and the
    // length of 1400 carries them past the edges.
    for (int i = 0; i < 18; ++i) {
        double a0 = M_PI * (0.05 + i / 18.0 * 0.9), a1 = a0 + M_PI / 40;
        cairo_move_to(cr, kW / 2.0, -60);
        cairo_line_to(cr, kW / 2.0 + 1400 * std::cos(a0), -60 + 1400 * std::sin(a0));
        cairo_line_to(cr, kW / 2.0 + 1400 * std::cos(a1), -60 + 1400 * std::sin(a1));
        cairo_close_path(cr);
        c.fill(Rgb{th.glow.r, th.glow.g, th.glow.b, 0.05});
    }
    // The generator is seeded anew on each call, so the sparkles do not vary from run to run.
    Rand r{7};
    for (int i = 0; i < 40; ++i) c.glow(r.next() * kW, r.next() * kH, 2 + r.next() * 5, Rgb{1, 1, 1, 0.35});
}

// The outline grows with the text: size 34 gets 2.38 and size 62 gets 4.34. The maximum width
// stays 300 whatever the size.
void title(Canvas& c, const char* text, double x, double y, double size, const Theme& th) {
    TextStyle t;
    t.size = size;
    t.font = FontKind::SerifBold;
    t.top = rgb(255, 250, 210);
    t.bottom = th.accent;
    t.outline = darker(th.base, 0.6);
    t.outlineWidth = size * 0.07;
    t.shadow = 3;
    t.maxWidth = 300;
    c.text(text, x, y, t);
}

// The given colour is the lower end of the text gradient, and a lighter tint of it forms the top.
void caption(Canvas& c, const char* text, double x, double y, double size, const Rgb& colour) {
    TextStyle t;
    t.size = size;
    t.top = lighter(colour, 0.4);
    t.bottom = colour;
    t.outline = rgb(0, 0, 0);
    t.outlineWidth = 1.2;
    c.text(text, x, y, t);
}

// A meter box whose right edge lies a little right of the label position.
void meter(Canvas& c, const char* label, Point right, double width, const Theme& th) {
    // Puts the right edge at right.x + 6, so a wider meter grows to the left and the label
    // position keeps its margin. The box reaches from 22 above that position to 18 below it.
    double x = right.x - width + 6, y = cy(right.y) - 22;
    c.inset(x, y, width, 40, 8, rgb(20, 6, 10));
    caption(c, label, x + width / 2, y - 11, 13, th.accent);
}

void topBar(Canvas& c, const Theme& th) {
    // Starts 10 outside the canvas on three sides, which hides the border there and leaves the
    // lower edge at y 64 visible.
    c.roundRect(-10, -10, kW + 20, 74, 18);
    // Throughout this code a fill passes true as its last argument exactly where a stroke of the
    // same shape follows.
    c.fillVertical3(-10, 64, lighter(th.base, 0.25), th.base, darker(th.base, 0.5), true);
    c.stroke(th.accent, 3);
}

// top is a canvas y, so callers convert with cy(). The sides and bottom run 10 past the canvas to
// keep their border out of sight.
void bottomTray(Canvas& c, const Theme& th, double top) {
    c.roundRect(-10, top, kW + 20, kH - top + 10, 22);
    c.fillVertical3(top, kH, lighter(th.base, 0.15), darker(th.base, 0.3), darker(th.dark, 0.3), true);
    c.stroke(th.accent, 3);
}

// The cabinet around the reels with three windows cut out of it.
void reelCabinet(Canvas& c, const Theme& th, Point start, double dy) {
    // start is the centre of the left window in design coordinates, and dy shifts the whole
    // cabinet, negative meaning down. The frames below are all measured from top, left and right,
    // so they move together.
    double top = cy(start.y + dy) - kWindowH / 2, left = start.x - kWindowW / 2;
    double right = start.x + 2 * (kWindowW + 4) + kWindowW / 2;
    // Lamp rails: outer for the small ring, inner for the big one.
    c.roundRect(4, top - 60, kW - 8, kWindowH + 120 + 40, 26);
    c.fillVertical3(top - 60, top + kWindowH + 100, darker(th.base, 0.25), darker(th.base, 0.6),
                    darker(th.base, 0.3), true);
    c.stroke(th.accent, 2.5);
    // The golden frame and then the dark panel are laid over the rail, each smaller than the one
    // before; reversing the order would bury the inner ones.
    c.roundRect(left - 26, top - 40, right - left + 52, kWindowH + 80, 20);
    c.fillVertical3(top - 40, top + kWindowH + 40, rgb(255, 236, 150), th.accent, darker(th.accent, 0.45),
                    true);
    c.stroke(darker(th.accent, 0.6), 2);
    c.roundRect(left - 10, top - 12, right - left + 20, kWindowH + 24, 10);
    c.fillVertical(top - 12, top + kWindowH + 12, darker(th.dark, 0.4), th.dark);
    cairo_t* cr = c.cr();
    for (int k = 0; k < 3; ++k) {
        double x = left + k * (kWindowW + 4);
        // Cut the window, then shade its top and bottom like a drum.
        cairo_save(cr);
        // CLEAR erases the desk, background included, so that whatever lies behind the picture
        // shows through. The save and restore around it bring back normal drawing for the shading
        // that follows.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, x, top, kWindowW, kWindowH);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_rectangle(cr, x, top, kWindowW, 46);
        c.fillVertical(top, top + 46, Rgb{0, 0, 0, 0.55}, Rgb{0, 0, 0, 0});
        cairo_rectangle(cr, x, top + kWindowH - 46, kWindowW, 46);
        c.fillVertical(top + kWindowH - 46, top + kWindowH, Rgb{0, 0, 0, 0}, Rgb{0, 0, 0, 0.55});
        cairo_rectangle(cr, x, top, 10, kWindowH);
        c.fill(Rgb{0, 0, 0, 0.18});
        cairo_rectangle(cr, x + kWindowW - 10, top, 10, kWindowH);
        c.fill(Rgb{0, 0, 0, 0.18});
        cairo_rectangle(cr, x - 1, top - 1, kWindowW + 2, kWindowH + 2);
        c.stroke(rgb(20, 10, 0), 2);
    }
}

// The desk of a machine: its reel windows sit its reel drop below the start point.
std::unique_ptr<Canvas> machineDesk(int machine) {
    // The facts supply the theme key, the reel drop and the name that prefixes the machine's label
    // positions, for example name + "_label_credits".
    const rules::MachineFacts& f = rules::factsOf(machine);
    const std::string m = f.name;
    // Negated because design y grows upward. previewReels subtracts the same reelDrop from the
    // same start point, which keeps its reels inside these windows.
    const double dy = -f.reelDrop;
    const Theme& th = themeFor(f.art);
    auto c = std::make_unique<Canvas>(kW, kH);
    background(*c, th);
    topBar(*c, th);
    title(*c, th.title, 206, 34, 34, th);
    Point start = layout().at("player_sprite_spin_start");
    reelCabinet(*c, th, start, dy);
    // Credits window.
    Point credits = layout().at(m + "_label_credits");
    // The box ends 10 right of the credits position and extends 230 to its left, where the caption
    // sits.
    c->inset(credits.x - 230, cy(credits.y) - 22, 240, 42, 10, rgb(20, 6, 10));
    caption(*c, "CREDITS", credits.x - 182, cy(credits.y), 15, th.accent);
    bottomTray(*c, th, cy(254));
    if (f.maxLines == 1) {  // no line button: no line and total-bet meters
        meter(*c, "BET", layout().at(m + "_label_coin"), 170, th);
        meter(*c, "WIN", layout().at(m + "_label_won"), 200, th);
    } else {
        meter(*c, "LINES", layout().at(m + "_label_line"), 104, th);
        meter(*c, "BET", layout().at(m + "_label_coin"), 104, th);
        meter(*c, "TOTAL BET", layout().at(m + "_label_bet"), 104, th);
        meter(*c, "WIN", layout().at(m + "_label_won"), 104, th);
    }
    return c;
}

std::unique_ptr<Canvas> homeDesk() {
    const Theme& th = themeFor("homepage");
    auto c = std::make_unique<Canvas>(kW, kH);
    background(*c, th);
    Point start = layout().at("player_sprite_spin_start");
    reelCabinet(*c, th, start, 0);
    // Fixed bulbs on the cabinet's rails (the machines have lamp sprites there).
    double top = cy(start.y) - kWindowH / 2;
    // Nine bulbs per row, at x 40 to 440 in steps of 50. Both rows lie 30 outside the windows, on
    // the golden frame between its edge at 40 and the dark panel at 12.
    for (int i = 0; i < 9; ++i)
        for (double y : {top - 30, top + kWindowH + 30}) {
            double x = 40 + i * 50;
            c->glow(x, y, 12, Rgb{1, 0.9, 0.4, 0.8});
            c->ellipse(x, y, 5, 5);
            c->fillRadial(x - 1.5, y - 1.5, 7, rgb(255, 255, 220), rgb(255, 200, 60));
        }
    // Title plaque under the blinking light.
    Point light = layout().at("homepage_light");
    c->roundRect(50, cy(light.y) - 58, 380, 116, 30);
    c->fillVertical3(cy(light.y) - 58, cy(light.y) + 58, lighter(th.base, 0.3), th.base, darker(th.base, 0.5),
                     true);
    c->stroke(th.accent, 4);
    title(*c, "TOVRANA", kW / 2.0, cy(light.y) - 6, 62, th);
    caption(*c, "SLOTS  CASINO", kW / 2.0, cy(light.y) + 36, 18, rgb(255, 255, 255));
    bottomTray(*c, th, cy(262));
    return c;
}

// Bulbs around the home title; the two frames light alternate bulbs.
std::unique_ptr<Canvas> homeLight(int phase) {
    auto c = std::make_unique<Canvas>(440, 150);
    // Counts bulbs across all four loops, which walk clockwise from the top left: 15 on top, 3 on
    // the right, 15 below, 3 on the left. The total of 36 is even, so the alternation also holds
    // where the ring closes. Phase 0 lights numbers 0, 2, 4 and so on, phase 1 the others.
    int n = 0;
    auto bulb = [&](double x, double y) {
        bool lit = (n++ % 2) == phase;
        Rgb col = lit ? rgb(255, 230, 90) : rgb(120, 100, 60);
        if (lit) c->glow(x, y, 14, Rgb{1, 0.9, 0.4, 0.9});
        c->ellipse(x, y, 6, 6);
        c->fillRadial(x - 2, y - 2, 8, lighter(col, 0.7), col);
    };
    for (int i = 0; i <= 14; ++i) bulb(20 + i * 400.0 / 14, 8);
    // The corner bulbs belong to the top and bottom rows, so the sides place only the three
    // between them, at y 41.5, 75 and 108.5.
    for (int i = 1; i <= 3; ++i) bulb(420, 8 + i * 134.0 / 4);
    for (int i = 14; i >= 0; --i) bulb(20 + i * 400.0 / 14, 142);
    for (int i = 3; i >= 1; --i) bulb(20, 8 + i * 134.0 / 4);
    return c;
}

// Behind the reels: three drums, light in the middle, darker to the edges.
std::unique_ptr<Canvas> reelBack(const Theme& th) {
    auto c = std::make_unique<Canvas>(440, 270);
    c->roundRect(0, 0, 440, 270, 6);
    c->fill(rgb(20, 20, 24));
    for (int k = 0; k < 3; ++k) {
        // Drums start at x 15, 153 and 291, which centres the middle one on 220 and matches the
        // pitch of the cabinet windows.
        double x = 220 - 138 + k * 138 - 67;
        c->roundRect(x, 0, 134, 270, 0);
        c->fillVertical3(0, 270, darker(th.reel, 0.45), th.reel, darker(th.reel, 0.45));
        cairo_rectangle(c->cr(), x, 0, 134, 270);
        cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 134, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.25);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.25);
        cairo_set_source(c->cr(), p);
        cairo_fill(c->cr());
        // The context holds its own reference to the source pattern, so this releases only the one
        // obtained at creation.
        cairo_pattern_destroy(p);
    }
    return c;
}

std::unique_ptr<Canvas> selectionDesk() {
    const Theme& th = themeFor("chosepage");
    auto c = std::make_unique<Canvas>(kW, kH);
    background(*c, th);
    topBar(*c, th);
    Point coin = layout().at("choose_label_coin");
    c->inset(coin.x - 160, cy(coin.y) - 20, 172, 40, 10, rgb(20, 10, 30));
    c->emoji(0x1FA99, coin.x - 182, cy(coin.y), 40);
    // Level badge and experience bar opening.
    Point lv = layout().at("choose_label_level");
    Point bar = layout().at("choose_exp_precent");
    c->roundRect(8, cy(bar.y) - 30, kW - 16, 60, 18);
    c->fillVertical(cy(bar.y) - 30, cy(bar.y) + 30, lighter(th.base, 0.1), darker(th.base, 0.5), true);
    c->stroke(th.accent, 2);
    c->star(lv.x, cy(lv.y), 30, 20, 8);
    c->fillVertical(cy(lv.y) - 30, cy(lv.y) + 30, rgb(255, 240, 150), rgb(220, 140, 20), true);
    c->stroke(rgb(120, 60, 0), 2);
    caption(*c, "LV", lv.x - 0, cy(lv.y) - 20, 11, rgb(120, 20, 20));
    double bw = 300, bh = 22;
    // The golden plate is 3 larger than the bar on every side and its corner radius is 3 larger
    // too, so an even rim remains once the inside is erased.
    c->roundRect(bar.x - bw / 2 - 3, cy(bar.y) - bh / 2 - 3, bw + 6, bh + 6, bh / 2 + 3);
    c->fill(rgb(255, 214, 90));
    cairo_save(c->cr());
    cairo_set_operator(c->cr(), CAIRO_OPERATOR_CLEAR);
    c->roundRect(bar.x - bw / 2, cy(bar.y) - bh / 2, bw, bh, bh / 2);
    cairo_fill(c->cr());
    cairo_restore(c->cr());
    // Carousel window frame.
    Point win = layout().at("choose_level_selectbg");
    // The opening of 408 by 488 is smaller than the 420 by 500 picture from carouselWindow.
    // Centred on the same point, that picture reaches 6 under the frame on each side, so no gap
    // shows.
    double ww = 408, wh = 488, wx = win.x - ww / 2, wy = cy(win.y) - wh / 2;
    c->roundRect(wx - 14, wy - 14, ww + 28, wh + 28, 24);
    c->fillVertical3(wy - 14, wy + wh + 14, rgb(255, 236, 150), th.accent, darker(th.accent, 0.45), true);
    c->stroke(darker(th.accent, 0.6), 2);
    cairo_save(c->cr());
    cairo_set_operator(c->cr(), CAIRO_OPERATOR_CLEAR);
    c->roundRect(wx, wy, ww, wh, 14);
    cairo_fill(c->cr());
    cairo_restore(c->cr());
    caption(*c, "CHOOSE A MACHINE", kW / 2.0, wy - 24, 16, rgb(255, 255, 255));
    bottomTray(*c, th, cy(140));
    return c;
}

std::unique_ptr<Canvas> carouselWindow() {
    const Theme& th = themeFor("chosepage");
    auto c = std::make_unique<Canvas>(420, 500);
    c->roundRect(0, 0, 420, 500, 16);
    c->fillVertical3(0, 500, darker(th.dark, 0.3), lighter(th.dark, 0.15), darker(th.dark, 0.3));
    return c;
}

// As wide as the carousel window: the strip sits at the window's left edge,
// so equal widths keep the machine pictures centred on the screen.
std::unique_ptr<Canvas> carouselStrip() {
    auto c = std::make_unique<Canvas>(420, 820);
    cairo_t* cr = c->cr();
    // Two faint rails, each 20 from its side of the strip.
    for (double x : {20.0, 400.0}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 820);
        c->stroke(Rgb{1, 0.85, 0.4, 0.25}, 4);
    }
    return c;
}

// Input for one machine button: the machine selects theme, title and note, and the emoji code
// points fill the three small reels from left to right.
struct MachineCard {
    int machine;  // Level_Index
    uint32_t emoji[3];
};

std::unique_ptr<Canvas> machineCard(const MachineCard& card) {
    const Theme& th = themeFor(rules::factsOf(card.machine).art);
    auto c = std::make_unique<Canvas>(380, 190);
    c->slab(2, 2, 376, 186, 22, th.base, th.accent);
    c->roundRect(20, 18, 340, 70, 14);
    c->fillVertical(18, 88, darker(th.dark, 0.2), th.dark, true);
    c->stroke(darker(th.accent, 0.3), 2);
    for (int i = 0; i < 3; ++i) {
        // Small reels are 96 wide and 108 apart, so their centres fall at 82, 190 and 298, the
        // middle one on the centre of the 380 wide card.
        c->roundRect(34 + i * 108, 22, 96, 62, 8);
        c->fillVertical3(22, 84, darker(th.reel, 0.3), th.reel, darker(th.reel, 0.3));
        c->emoji(card.emoji[i], 82 + i * 108, 53, 54);
    }
    title(*c, machineTitle(card.machine).c_str(), 190, 122, 40, th);
    // What the machine is, true whether it is locked or open: the lock icon
    // and the unlock dialog tell how it opens.
    caption(*c, machineNote(card.machine).c_str(), 190, 164, 15, rgb(255, 255, 255));
    return c;
}

std::unique_ptr<Canvas> helpPage() {
    const Theme& th = themeFor("homepage");
    auto c = std::make_unique<Canvas>(kW, kH);
    background(*c, th);
    c->roundRect(24, 40, kW - 48, kH - 80, 26);
    c->fillVertical(40, kH - 40, Rgb{0, 0, 0, 0.55}, Rgb{0, 0, 0, 0.75}, true);
    c->stroke(th.accent, 4);
    title(*c, "HOW TO PLAY", kW / 2.0, 100, 40, th);
    // Fixed text that is not derived from the machine facts, so a change of rules has to be
    // repeated here by hand.
    const char* lines[] = {"Pick a machine and set your bet.",
                           "BET ONE raises the coins per line,",
                           "BET MAX plays the highest bet.",
                           "LINES adds pay lines (Animal, Pirates).",
                           "Press SPIN, or shake your phone.",
                           "",
                           "Three matching symbols on a line win.",
                           "See each machine's PAY table.",
                           "Special rows give FREE SPINS",
                           "and the JACKPOT at the top bet.",
                           "",
                           "Every spin earns experience.",
                           "New levels open new machines;",
                           "you can also unlock them with coins.",
                           "Out of coins? A bonus comes every hour.",
                           "",
                           "Touch anywhere to close."};
    double y = 170;
    for (const char* l : lines) {
        TextStyle t;
        t.size = 19;
        t.font = FontKind::Sans;
        t.top = rgb(255, 255, 255);
        t.bottom = rgb(230, 230, 240);
        t.maxWidth = kW - 80;
        // An empty string draws nothing but still advances y, which makes the gap between
        // paragraphs. The 17 entries end at y 714; the panel ends 40 above the bottom edge, so
        // little room is left for more.
        if (*l) c->text(l, kW / 2.0, y, t);
        y += 34;
    }
    return c;
}

std::unique_ptr<Canvas> splash() {
    auto c = std::make_unique<Canvas>(kW, kH);
    c->roundRect(0, 0, kW, kH, 0);
    c->fillRadial(kW / 2.0, kH / 2.0, 520, rgb(40, 60, 110), rgb(6, 8, 20));
    c->ellipse(kW / 2.0, kH / 2.0 - 40, 90, 90);
    // The gradient spans exactly the disc, whose centre is 40 above the middle and whose radius is
    // 90.
    c->fillVertical(kH / 2.0 - 130, kH / 2.0 + 50, rgb(120, 200, 255), rgb(30, 80, 200), true);
    c->stroke(rgb(255, 255, 255), 5);
    cairo_t* cr = c->cr();
    cairo_arc(cr, kW / 2.0, kH / 2.0 - 40, 120, -0.4, 2.2);
    c->stroke(rgb(255, 200, 60), 6);
    // The small moon sits at the arc's starting angle of -0.4 radians, up and to the right of the
    // disc; change both together.
    c->ellipse(kW / 2.0 + 120 * std::cos(-0.4), kH / 2.0 - 40 + 120 * std::sin(-0.4), 12, 12);
    c->fill(rgb(255, 220, 90));
    TextStyle t;
    t.size = 56;
    t.top = rgb(255, 255, 255);
    t.bottom = rgb(180, 210, 255);
    t.outline = rgb(10, 20, 60);
    t.outlineWidth = 3;
    c->text("QUORBIT", kW / 2.0, kH / 2.0 + 130, t);
    // The second line keeps the colours of the first and changes only size and outline.
    t.size = 22;
    t.outlineWidth = 0;
    c->text("G A M E S", kW / 2.0, kH / 2.0 + 180, t);
    return c;
}

}  // namespace

// Returns null for a name that is not one of these pictures, so callers must check the result.
std::unique_ptr<Canvas> drawScreen(const std::string& name) {
    if (name == "play1_bg_desk_normal") return machineDesk(LEVEL_CLASSIC);
    if (name == "play2_bg_desk_normal") return machineDesk(LEVEL_FRUIT);
    if (name == "play3_bg_desk_normal") return machineDesk(LEVEL_ANIMAL);
    if (name == "play4_bg_desk_normal") return machineDesk(LEVEL_PIRATES);
    if (name == "homepage_bg_desk_normal") return homeDesk();
    if (name == "homepage_bg_light01_normal") return homeLight(0);
    if (name == "homepage_bg_light02_normal") return homeLight(1);
    if (name == "homepage_bg_help_normal") return helpPage();
    // Accepts any five-character prefix, as in "play2_bg_down_normal". The size test runs first
    // because compare throws when its start lies beyond the end, and the count of 99 simply means
    // the rest of the name. "homepage" is longer and needs its own test, while
    // "chosepage_bg_down_normal" does not match and is handled further down.
    if (name == "homepage_bg_down_normal" || (name.size() > 6 && name.compare(5, 99, "_bg_down_normal") == 0))
        return reelBack(themeFor(name));
    if (name == "chosepage_bg_desk_normal") return selectionDesk();
    if (name == "chosepage_bg_down_normal") return carouselWindow();
    if (name == "chosepage_bg_down1_normal") return carouselStrip();
    if (name == "chosepage_btn_classic_normal")
        return machineCard({LEVEL_CLASSIC, {0x1F352, 0x1F514, 0x1F48E}});
    if (name == "chosepage_btn_fruit_normal") return machineCard({LEVEL_FRUIT, {0x1F349, 0x1F34B, 0x1F347}});
    if (name == "chosepage_btn_animal_normal")
        return machineCard({LEVEL_ANIMAL, {0x1F981, 0x1F43C, 0x1F98A}});
    if (name == "chosepage_btn_pirates_normal")
        return machineCard({LEVEL_PIRATES, {0x1F99C, 0x2693, 0x1F48E}});
    if (name == "quorbit") return splash();
    return nullptr;
}

}  // namespace baker
