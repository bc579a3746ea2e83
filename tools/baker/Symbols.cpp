/*
 * Draws a reel symbol from its image name. drawSymbol splits the name into machine, symbol and
 * variant; plainSymbol draws the picture through drawPicture and puts a shadow under it, and the
 * spinning and winning variants are built from that finished picture. drawPicture tries hand-drawn
 * shapes first, then an emoji, then a labelled tile, so a well-formed name gets an image even when
 * its symbol is unknown. Theme colours reach only the labelled tile; the other pictures do not
 * depend on the machine.
 */
#include "Symbols.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>

#include "Fonts.h"
#include "Theme.h"

namespace baker {
namespace {

// Unicode code points by symbol name, built once on first use. A name that drawPicture tests for
// itself, such as seven, would not be looked up here.
const std::map<std::string, uint32_t>& emojiOf() {
    static const std::map<std::string, uint32_t> m = {
        {"cherry", 0x1F352},  {"lemon", 0x1F34B},      {"bell", 0x1F514},       {"diamond", 0x1F48E},
        {"star", 0x2B50},     {"clover", 0x1F340},     {"crown", 0x1F451},      {"orange", 0x1F34A},
        {"grape", 0x1F347},   {"watermelon", 0x1F349}, {"strawberry", 0x1F353}, {"banana", 0x1F34C},
        {"pear", 0x1F350},    {"apple", 0x1F34E},      {"peach", 0x1F351},      {"pineapple", 0x1F34D},
        {"kiwi", 0x1F95D},    {"coconut", 0x1F965},    {"mango", 0x1F96D},      {"lion", 0x1F981},
        {"tiger", 0x1F42F},   {"panda", 0x1F43C},      {"monkey", 0x1F435},     {"elephant", 0x1F418},
        {"giraffe", 0x1F992}, {"zebra", 0x1F993},      {"fox", 0x1F98A},        {"frog", 0x1F438},
        {"owl", 0x1F989},     {"penguin", 0x1F427},    {"koala", 0x1F428},      {"rabbit", 0x1F430},
        {"bear", 0x1F43B},    {"pig", 0x1F437},        {"unicorn", 0x1F984},    {"skull", 0x2620},
        {"parrot", 0x1F99C},  {"ship", 0x26F5},        {"anchor", 0x2693},      {"coin", 0x1FA99},
        {"gem", 0x1F48E},     {"map", 0x1F5FA},        {"sword", 0x1F5E1},      {"swords", 0x2694},
        {"bomb", 0x1F4A3},    {"compass", 0x1F9ED},    {"bottle", 0x1F37E},     {"key", 0x1F5DD},
        {"hook", 0x1FA9D},    {"barrel", 0x1F6E2},
    };
    return m;
}

// Size of each symbol canvas. Many coordinates below are plain numbers chosen for 132 x 120, so
// changing these two alone would leave the drawings off centre.
constexpr int kW = 132, kH = 120;

void drawBars(Canvas& c, int count) {
    double h = count == 1 ? 40 : count == 2 ? 30 : 24, gap = 5;
    // Centres the stack: three bars of 24 with two gaps of 5 take 82, so the first starts at y =
    // 19; a single bar of 40 starts at 40.
    double total = count * h + (count - 1) * gap, y = (kH - total) / 2;
    TextStyle t;
    t.size = h * 0.72;
    t.top = rgb(255, 255, 255);
    t.bottom = rgb(210, 210, 220);
    t.outline = rgb(0, 0, 0);
    t.outlineWidth = 1.2;
    for (int i = 0; i < count; ++i) {
        c.roundRect(14, y, kW - 28, h, 7);
        // The final true is passed where a stroke of the same outline follows, here and in the
        // other fills.
        c.fillVertical3(y, y + h, rgb(90, 90, 100), rgb(18, 18, 24), rgb(50, 50, 60), true);
        c.stroke(rgb(246, 196, 72), 3);
        c.text("BAR", kW / 2.0, y + h / 2, t);
        y += h + gap;
    }
}

void drawSeven(Canvas& c, const Rgb& colour) {
    TextStyle t;
    t.size = 104;
    t.font = FontKind::SerifBold;
    t.top = lighter(colour, 0.45);
    t.bottom = darker(colour, 0.2);
    t.outline = rgb(255, 214, 80);
    t.outlineWidth = 4;
    t.shadow = 3;
    c.text("7", kW / 2.0, kH / 2.0 + 2, t);
}

void drawWord(Canvas& c, const char* word, const Rgb& plate, const Rgb& letters) {
    c.roundRect(10, 30, kW - 20, kH - 60, 14);
    c.fillVertical3(30, kH - 30, lighter(plate, 0.4), plate, darker(plate, 0.4), true);
    c.stroke(rgb(255, 214, 80), 4);
    TextStyle t;
    t.size = 38;
    t.top = lighter(letters, 0.5);
    t.bottom = letters;
    t.outline = rgb(40, 10, 40);
    t.outlineWidth = 2;
    // The plate is 112 wide, so a limit of 98 leaves 7 clear on each side of the word.
    t.maxWidth = kW - 34;
    c.text(word, kW / 2.0, kH / 2.0, t);
}

void drawHorseshoe(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Cairo's angles grow clockwise on screen, as y points down, so this 252 degree arc leaves its
    // gap centred at the top. The dark stroke of 26 under the gold one of 18 shows as a rim 4 wide
    // on both sides.
    cairo_arc(cr, kW / 2.0, 64, 36, -M_PI * 0.2, M_PI * 1.2);
    c.strokeKeep(rgb(120, 90, 40), 26);
    // Starts afresh, because cairo_arc joins a line from the current point if there is one.
    cairo_new_path(cr);
    cairo_arc(cr, kW / 2.0, 64, 36, -M_PI * 0.2, M_PI * 1.2);
    c.strokeKeep(rgb(240, 200, 90), 18);
    cairo_new_path(cr);
    cairo_arc(cr, kW / 2.0, 66, 36, M_PI * 0.55, M_PI * 0.95);
    c.stroke(Rgb{1, 1, 1, 0.6}, 5);
    for (int i = 0; i < 7; ++i) {
        // Seven nail holes 36 degrees apart on the arc's centre line, from -18 to 198 degrees; the
        // fourth sits at the very bottom.
        double a = M_PI * (-0.1 + i * 0.2);
        c.ellipse(kW / 2.0 + 36 * std::cos(a), 64 + 36 * std::sin(a), 3, 3);
        c.fill(rgb(90, 60, 20));
    }
}

void drawJackpot(Canvas& c) {
    c.star(kW / 2.0, kH / 2.0, 58, 46, 16);
    c.fillRadial(kW / 2.0, kH / 2.0, 58, rgb(255, 250, 200), rgb(230, 150, 20));
    c.ellipse(kW / 2.0, kH / 2.0, 44, 44);
    c.fillVertical3(16, 104, rgb(255, 236, 130), rgb(230, 170, 30), rgb(160, 90, 10), true);
    c.stroke(rgb(120, 60, 0), 3);
    // The band goes on after the star and the disc so that it crosses both; the text's y of 61 is
    // the middle of its span from 46 to 76.
    c.roundRect(4, 46, kW - 8, 30, 8);
    c.fillVertical(46, 76, rgb(220, 30, 40), rgb(120, 0, 10), true);
    c.stroke(rgb(255, 220, 100), 2.5);
    TextStyle t;
    t.size = 21;
    t.top = rgb(255, 255, 220);
    t.bottom = rgb(255, 210, 60);
    t.outline = rgb(80, 0, 0);
    t.outlineWidth = 1.5;
    t.maxWidth = kW - 18;
    c.text("JACKPOT", kW / 2.0, 61, t);
}

void drawChest(Canvas& c) {
    // Lid.
    c.roundRect(20, 22, kW - 40, 34, 14);
    c.fillVertical(22, 56, rgb(170, 96, 40), rgb(100, 52, 18), true);
    c.stroke(rgb(60, 30, 8), 3);
    // Gold spilling out.
    for (int i = 0; i < 6; ++i) {
        // Coins are drawn after the lid and before the box, whose top at 58 hides their lower part
        // and makes them look as if they lie inside.
        c.ellipse(34 + i * 13, 56, 8, 5);
        c.fillVertical(51, 61, rgb(255, 240, 140), rgb(220, 160, 30));
    }
    // Box.
    c.roundRect(18, 58, kW - 36, 44, 6);
    c.fillVertical(58, 102, rgb(150, 82, 32), rgb(80, 40, 12), true);
    c.stroke(rgb(60, 30, 8), 3);
    // The two straps span 22 to 102, the lid's top to the box's bottom, so they have to come after
    // both.
    for (double x : {32.0, kW - 32.0}) {
        c.roundRect(x - 5, 22, 10, 80, 2);
        c.fillVertical(22, 102, rgb(255, 226, 110), rgb(190, 130, 20));
    }
    c.roundRect(kW / 2.0 - 9, 60, 18, 20, 3);
    c.fillVertical(60, 80, rgb(255, 236, 140), rgb(200, 140, 20), true);
    c.stroke(rgb(110, 70, 0), 1.5);
}

void drawSkull(Canvas& c) {
    c.ellipse(kW / 2.0, 52, 36, 34);
    c.fillVertical(18, 86, rgb(255, 255, 250), rgb(200, 200, 190), true);
    c.stroke(rgb(40, 40, 40), 3);
    // The jaw starts at 72, above the cranium's lower edge at 86, so the two shapes overlap
    // without a gap.
    c.roundRect(kW / 2.0 - 20, 72, 40, 26, 6);
    c.fillVertical(72, 98, rgb(240, 240, 232), rgb(190, 190, 180), true);
    c.stroke(rgb(40, 40, 40), 3);
    for (double x : {kW / 2.0 - 14, kW / 2.0 + 14}) {
        c.ellipse(x, 50, 10, 11);
        c.fill(rgb(30, 30, 30));
    }
}

// A plain labelled tile for a name we have no picture of.
void drawLabelTile(Canvas& c, const std::string& name, const Theme& th) {
    c.roundRect(8, 10, kW - 16, kH - 20, 16);
    c.fillVertical(10, kH - 10, lighter(th.base, 0.3), darker(th.base, 0.3), true);
    c.stroke(th.accent, 3);
    TextStyle t;
    t.size = 22;
    t.outline = rgb(0, 0, 0);
    t.outlineWidth = 1.5;
    t.maxWidth = kW - 30;
    std::string up;
    // The cast matters because toupper is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (char ch : name) up += char(std::toupper(static_cast<unsigned char>(ch)));
    c.text(up, kW / 2.0, kH / 2.0, t);
}

// The first match wins and draws once.
void drawPicture(Canvas& c, const std::string& sym, const Theme& th) {
    if (sym == "bar") return drawBars(c, 1);
    if (sym == "doublebar") return drawBars(c, 2);
    if (sym == "triplebar") return drawBars(c, 3);
    if (sym == "seven") return drawSeven(c, rgb(230, 20, 30));
    if (sym == "blueseven") return drawSeven(c, rgb(30, 90, 240));
    if (sym == "wild") return drawWord(c, "WILD", rgb(140, 30, 170), rgb(255, 220, 60));
    if (sym == "horseshoe") return drawHorseshoe(c);
    if (sym == "jackpot") return drawJackpot(c);
    if (sym == "chest") return drawChest(c);
    auto it = emojiOf().find(sym);
    if (it != emojiOf().end()) {
        // A false result means that no emoji was drawn, so the fallbacks below take over; skull
        // has a drawing of its own for that case.
        if (c.emoji(it->second, kW / 2.0, kH / 2.0, 100)) return;
        if (sym == "skull") return drawSkull(c);
        // The warning for a single symbol is given only when an emoji font exists; without one,
        // the tile is drawn with no message from here.
        if (haveEmojiFont()) {
            std::string msg = "baker: warning: no emoji for symbol \"" + sym + "\"; drawing a labelled tile";
            warnOnce(msg.c_str());
        }
    } else {
        std::string msg = "baker: warning: unknown symbol \"" + sym + "\"; drawing a labelled tile";
        warnOnce(msg.c_str());
    }
    drawLabelTile(c, sym, th);
}

// The picture with a soft shadow below it.
std::unique_ptr<Canvas> plainSymbol(const std::string& sym, const Theme& th) {
    Canvas pic(kW, kH);
    drawPicture(pic, sym, th);
    // The shadow is the picture's own shape turned black and blurred, then laid 2 right and 4 down
    // at 45% under the sharp picture. It has to be drawn first, or it would darken the picture.
    Canvas shadow(kW, kH);
    shadow.drawCanvas(pic, 0, 0);
    shadow.tint(rgb(0, 0, 0));
    shadow.blur(3);
    auto out = std::make_unique<Canvas>(kW, kH);
    out->drawCanvas(shadow, 2, 4, 0.45);
    out->drawCanvas(pic, 0, 0);
    return out;
}

}  // namespace

std::unique_ptr<Canvas> drawSymbol(const std::string& name) {
    // play2_cherry_m_normal splits into play2, cherry and _m. A symbol holds no underscore, so
    // play1_btn_spin_normal does not match and gives null. The expression is compiled once, on the
    // first call.
    static const std::regex re("^(play[1-4]|homepage_icon)_([a-z0-9]+?)(_m|_s)?_normal$");
    std::smatch m;
    if (!std::regex_match(name, m, re)) return nullptr;
    std::string prefix = m[1], sym = m[2], variant = m[3];
    const Theme& th = themeFor(prefix == "homepage_icon" ? std::string("homepage") : prefix);
    auto plain = plainSymbol(sym, th);
    // An unmatched optional group reads as an empty string, which means the plain picture.
    if (variant.empty()) return plain;
    auto out = std::make_unique<Canvas>(kW, kH);
    if (variant == "_m") {
        // Spinning: smeared along the reel's travel, with faint ghosts.
        Canvas smear(kW, kH);
        // The ghosts 16 above and below go under the full picture, and the blur comes last so that
        // it smears the three together.
        smear.drawCanvas(*plain, 0, -16, 0.35);
        smear.drawCanvas(*plain, 0, 16, 0.35);
        smear.drawCanvas(*plain, 0, 0);
        smear.blurVertical(9);
        out->drawCanvas(smear, 0, 0, 0.95);
        return out;
    }
    // Winner: golden glow and frame, picture brightened.
    out->roundRect(4, 4, kW - 8, kH - 8, 14);
    out->fillVertical(4, kH - 4, Rgb{1, 0.85, 0.3, 0.55}, Rgb{1, 0.6, 0.1, 0.45});
    out->glow(kW / 2.0, kH / 2.0, 70, Rgb{1, 0.95, 0.7, 0.8});
    out->roundRect(4, 4, kW - 8, kH - 8, 14);
    out->strokeKeep(Rgb{1, 0.95, 0.6, 0.5}, 8);
    out->stroke(rgb(255, 206, 60), 3.5);
    Canvas bright(kW, kH);
    bright.drawCanvas(*plain, 0, 0);
    bright.brighten(0.06);
    cairo_save(out->cr());
    // Enlarges by 6% about the centre: the point (66, 60) stays put, while the left edge moves to
    // about -4 and is clipped. Without the two translations the picture would grow away from the
    // top left corner. Save and restore keep the scaling to this one draw.
    cairo_translate(out->cr(), kW / 2.0, kH / 2.0);
    cairo_scale(out->cr(), 1.06, 1.06);
    cairo_translate(out->cr(), -kW / 2.0, -kH / 2.0);
    out->drawCanvas(bright, 0, 0);
    cairo_restore(out->cr());
    return out;
}

}  // namespace baker
