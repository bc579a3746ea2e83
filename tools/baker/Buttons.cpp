/*
 * Turns a button's file name into a finished picture. drawButton strips the extension and the
 * state suffix, looks up the remaining base name in two tables, and passes the matching row with
 * its state to drawSpec. That paints from back to front: the slab, then an emoji or a drawn
 * symbol, then the label. The tables are built once and not changed afterwards, so a size that
 * depends on the machine is set on a copy of the row.
 */
#include "Buttons.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Theme.h"

namespace baker {
namespace {

enum class Shape { Round, Pill };
enum class Role { Theme, Green, Red, Gold, Blue, Purple };
enum class Glyph { None, Back, Close, Gear };

// One table row. w and h become the canvas size in pixels; a zero emoji or a null text means the
// button has none, and a newline in text splits the label over two lines.
struct ButtonSpec {
    const char* base;  // logical name without its state suffix
    Shape shape;
    int w, h;
    const char* text;
    uint32_t emoji;
    Role role;
    Glyph glyph;
    bool isSwitch;  // "_selected" shows the switch off, not pressed
};

// Machine buttons are matched on what follows the "play1_"/"paly1_" prefix.
const std::vector<ButtonSpec>& machineButtons() {
    static const std::vector<ButtonSpec> v = {
        {"btn_back", Shape::Round, 58, 58, nullptr, 0, Role::Theme, Glyph::Back, false},
        {"btn_sitting", Shape::Round, 58, 58, nullptr, 0, Role::Theme, Glyph::Gear, false},
        {"btn_paytable", Shape::Round, 58, 58, "PAY", 0, Role::Gold, Glyph::None, false},
        {"btn_coin", Shape::Pill, 108, 70, "BET\nONE", 0, Role::Blue, Glyph::None, false},
        {"btn_line", Shape::Pill, 108, 70, "LINES", 0, Role::Purple, Glyph::None, false},
        {"btn_betmax", Shape::Pill, 108, 70, "BET\nMAX", 0, Role::Red, Glyph::None, false},
        {"btn_spin", Shape::Pill, 150, 90, "SPIN", 0, Role::Green, Glyph::None, false},
    };
    return v;
}

const std::vector<ButtonSpec>& otherButtons() {
    static const std::vector<ButtonSpec> v = {
        {"homepage_btn_statics", Shape::Round, 78, 78, nullptr, 0x1F4CA, Role::Theme, Glyph::None, false},
        {"homepage_btn_rate", Shape::Round, 78, 78, nullptr, 0x2B50, Role::Theme, Glyph::None, false},
        {"homepage_btn_more", Shape::Round, 78, 78, nullptr, 0x1F3AE, Role::Theme, Glyph::None, false},
        {"homepage_btn_help", Shape::Round, 78, 78, nullptr, 0x2753, Role::Theme, Glyph::None, false},
        {"homepage_btn_setting", Shape::Round, 78, 78, nullptr, 0, Role::Theme, Glyph::Gear, false},
        {"homepage_btn_play", Shape::Pill, 240, 92, "PLAY", 0, Role::Green, Glyph::None, false},
        {"homepage_btn_buychips", Shape::Pill, 230, 62, "BUY CHIPS", 0x1F4B0, Role::Gold, Glyph::None, false},
        {"homepage_highscore_btn", Shape::Pill, 150, 58, "OK", 0, Role::Green, Glyph::None, false},
        {"common_btn_no", Shape::Pill, 150, 60, "NO", 0, Role::Red, Glyph::None, false},
        {"common_btn_yes", Shape::Pill, 150, 60, "YES", 0, Role::Green, Glyph::None, false},
        {"stats_btn_back", Shape::Round, 58, 58, nullptr, 0, Role::Red, Glyph::Close, false},
        {"main_setting_btn_back", Shape::Round, 58, 58, nullptr, 0, Role::Red, Glyph::Close, false},
        {"setting_btn_back", Shape::Round, 58, 58, nullptr, 0, Role::Red, Glyph::Close, false},
        {"setting_btn_sound", Shape::Pill, 270, 74, "MUSIC", 0x1F3B5, Role::Green, Glyph::None, true},
        {"setting_btn_shake", Shape::Pill, 270, 74, "SHAKE", 0x1F4F3, Role::Green, Glyph::None, true},
        {"sitting_btn_music", Shape::Pill, 270, 70, "MUSIC", 0x1F3B5, Role::Green, Glyph::None, true},
        {"sitting_btn_menu", Shape::Pill, 270, 70, "MENU", 0x1F3E0, Role::Blue, Glyph::None, false},
        {"sitting_btn_rateus", Shape::Pill, 270, 70, "RATE US", 0x2B50, Role::Gold, Glyph::None, false},
        {"chosepage_btn_back", Shape::Round, 62, 62, nullptr, 0, Role::Theme, Glyph::Back, false},
        {"chosepage_btn_exchange", Shape::Pill, 170, 64, "EXCHANGE", 0, Role::Purple, Glyph::None, false},
        {"chosepage_bg_clocktai", Shape::Pill, 150, 64, "BONUS", 0x1F381, Role::Gold, Glyph::None, false},
        {"chosepage_btn_shopping_cart", Shape::Round, 64, 64, nullptr, 0x1F6D2, Role::Gold, Glyph::None,
         false},
        {"exchange_btn_yes", Shape::Pill, 150, 60, "OK", 0, Role::Green, Glyph::None, false},
        {"exchange_btn_no", Shape::Pill, 150, 60, "CANCEL", 0, Role::Red, Glyph::None, false},
        {"youbroke_btn_moregame", Shape::Pill, 176, 64, "MORE GAMES", 0, Role::Blue, Glyph::None, false},
        {"youbroke_btn_buychips", Shape::Pill, 176, 64, "BUY CHIPS", 0x1F4B0, Role::Gold, Glyph::None, false},
        {"youbroke_btn_back", Shape::Round, 58, 58, nullptr, 0, Role::Red, Glyph::Close, false},
        {"broker_btn_shopping_car", Shape::Round, 70, 70, nullptr, 0x1F6D2, Role::Gold, Glyph::None, false},
        {"quit_button_exit", Shape::Pill, 112, 58, "EXIT", 0, Role::Red, Glyph::None, false},
        {"quit_button_cancel", Shape::Pill, 112, 58, "CANCEL", 0, Role::Blue, Glyph::None, false},
        {"quit_button_try", Shape::Pill, 112, 58, "TRY IT", 0, Role::Green, Glyph::None, false},
        {"btn_close", Shape::Round, 60, 60, nullptr, 0, Role::Red, Glyph::Close, false},
        {"btn_unlock", Shape::Pill, 230, 72, "UNLOCK", 0x1F513, Role::Green, Glyph::None, false},
        {"btn_buycoins", Shape::Pill, 230, 72, "BUY COINS", 0x1F4B0, Role::Gold, Glyph::None, false},
    };
    return v;
}

// Theme is the one role whose colour depends on the theme passed in.
Rgb roleColour(Role r, const Theme& th) {
    switch (r) {
        case Role::Theme:
            return th.base;
        case Role::Green:
            return rgb(40, 170, 60);
        case Role::Red:
            return rgb(200, 30, 40);
        case Role::Gold:
            return rgb(236, 160, 20);
        case Role::Blue:
            return rgb(30, 110, 210);
        case Role::Purple:
            return rgb(130, 50, 180);
    }
    return th.base;
}

// Off is a disabled button, SwitchOff a switch whose setting is off. Both are greyed, but only Off
// is also made translucent.
enum class State { Normal, Pressed, Off, SwitchOff };

// s scales the symbol around cx, cy. The arrow and the cross stroke one path twice, wide and dark,
// then narrow and white, which leaves a dark edge of 0.045 s on each side. Glyph::None draws
// nothing.
void drawGlyph(Canvas& c, Glyph g, double cx, double cy, double s) {
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (g == Glyph::Back) {
        cairo_move_to(cr, cx + s * 0.35, cy);
        cairo_line_to(cr, cx - s * 0.3, cy);
        cairo_move_to(cr, cx - s * 0.02, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.32, cy);
        cairo_line_to(cr, cx - s * 0.02, cy + s * 0.3);
        c.strokeKeep(rgb(40, 20, 0), s * 0.22);
        c.stroke(rgb(255, 255, 255), s * 0.13);
    } else if (g == Glyph::Close) {
        double d = s * 0.26;
        cairo_move_to(cr, cx - d, cy - d);
        cairo_line_to(cr, cx + d, cy + d);
        cairo_move_to(cr, cx + d, cy - d);
        cairo_line_to(cr, cx - d, cy + d);
        c.strokeKeep(rgb(60, 0, 0), s * 0.22);
        c.stroke(rgb(255, 255, 255), s * 0.13);
    } else if (g == Glyph::Gear) {
        c.star(cx, cy, s * 0.4, s * 0.3, 8);
        // The final true keeps the star as the current path, so the stroke below can outline the
        // same shape.
        c.fillVertical(cy - s * 0.4, cy + s * 0.4, rgb(250, 250, 250), rgb(180, 180, 190), true);
        c.stroke(rgb(40, 40, 50), 2);
        c.ellipse(cx, cy, s * 0.13, s * 0.13);
        c.fill(rgb(60, 60, 70));
    }
}

std::unique_ptr<Canvas> drawSpec(const ButtonSpec& b, const Theme& th, State st) {
    auto c = std::make_unique<Canvas>(b.w, b.h);
    Rgb body = roleColour(b.role, th);
    Rgb rim = rgb(255, 214, 90);
    // The body goes to grey first and then 40% of the way to a dull blue-grey, so the role shows
    // only as a difference in brightness.
    if (st == State::Off || st == State::SwitchOff) {
        body = mix(grey(body), rgb(90, 90, 96), 0.4);
        rim = rgb(170, 170, 176);
    }
    bool pressed = st == State::Pressed;
    if (b.shape == Shape::Round) {
        // A 58 x 58 button gives r = 28, so the slab is a 56 x 56 circle one pixel in from the
        // edge.
        double r = std::min(b.w, b.h) / 2.0 - 1;
        c->slab(b.w / 2.0 - r, b.h / 2.0 - r, 2 * r, 2 * r, r, body, rim, pressed);
    } else {
        // The inset leaves room for the slab's drop shadow, which ends exactly at b.h. Corners
        // stop at 22, so a pill 70 high uses 22 rather than 33.
        c->slab(1, 1, b.w - 2, b.h - 2, std::min(b.h / 2.0 - 2, 22.0), body, rim, pressed);
    }
    // The slab's face starts at 1 and is b.h - 4 high, so its middle is b.h / 2 - 1. A pressed
    // face sits 2 lower and its contents follow.
    double cy = b.h / 2.0 + (pressed ? 2 : 0) - 1;
    double textLeft = 0;
    if (b.emoji) {
        // Beside a label the picture is centred half a button height from the left edge; alone it
        // is slightly larger and centred in the button.
        double size = b.text ? b.h * 0.5 : b.h * 0.56;
        double ex = b.text ? b.h * 0.5 : b.w / 2.0;
        c->emoji(b.emoji, ex, cy, size);
        // The text starts clear of the picture (its right edge is at 0.75 h).
        if (b.text) textLeft = b.h * 0.8;
    }
    if (b.glyph != Glyph::None) drawGlyph(*c, b.glyph, b.w / 2.0, cy, std::min(b.w, b.h) * 0.8);
    if (b.text) {
        std::string label = b.text;
        if (b.isSwitch) label += st == State::SwitchOff ? "  OFF" : "  ON";
        TextStyle t;
        t.top = rgb(255, 255, 255);
        t.bottom = st == State::Off || st == State::SwitchOff ? rgb(200, 200, 200) : rgb(255, 232, 150);
        t.outline = darker(body, 0.65);
        t.outlineWidth = 2;
        t.shadow = 1.5;
        // A switch's longest text ("SHAKE  OFF") keeps clear of the rim at its rounded end.
        const double margin = b.isSwitch ? std::min(b.h / 2.0 - 2, 22.0) * 0.75 : 7;
        // RATE US is 270 x 70 with a picture, so textLeft is 56 and margin 7: avail is 200 and the
        // label is centred at 163, not 135.
        double avail = b.w - textLeft - 2 * margin;
        double cx = textLeft + (b.w - textLeft) / 2.0;
        auto nl = label.find('\n');
        if (nl == std::string::npos) {
            t.size = std::min(b.h * 0.42, 40.0);
            t.maxWidth = avail;
            c->text(label, cx, cy, t);
        } else {
            // Each line is fitted to the width on its own, so a long word can come out smaller
            // than its partner.
            t.size = b.h * 0.3;
            t.maxWidth = avail;
            c->text(label.substr(0, nl), cx, cy - b.h * 0.17, t);
            c->text(label.substr(nl + 1), cx, cy + b.h * 0.17, t);
        }
    }
    // Runs last so that slab, picture and text fade together.
    if (st == State::Off) c->multiplyAlpha(0.85);
    return c;
}

// The size check comes first, as s.size() - n would wrap around for a string shorter than the
// suffix.
bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

// For example, "play3_btn_spin_selected.png" loses ".png" and then "_selected", which gives
// Pressed and the base "play3_btn_spin". No row of otherButtons matches it, so "btn_spin" is found
// among the machine buttons and drawn at 112 x 82.
std::unique_ptr<Canvas> drawButton(std::string name) {
    // Plain image files carry ".png".
    if (endsWith(name, ".png")) name.resize(name.size() - 4);
    State st = State::Normal;
    std::string base = name;
    if (endsWith(name, "_normal")) {
        base.resize(name.size() - 7);
    } else if (endsWith(name, "_selected")) {
        base.resize(name.size() - 9);
        st = State::Pressed;
    } else if (endsWith(name, "_off")) {
        base.resize(name.size() - 4);
        st = State::Off;
    } else if (endsWith(name, "_on")) {
        base.resize(name.size() - 3);
        st = State::Pressed;
    }
    // The theme is looked up with the name that still has its state suffix, not with base.
    const Theme& th = themeFor(name);
    for (const auto& b : otherButtons()) {
        if (base != b.base) continue;
        // This has to wait until the row is known, because the suffix alone can't tell a pressed
        // button from a switch showing its other setting.
        if (b.isSwitch && st == State::Pressed) st = State::SwitchOff;
        return drawSpec(b, th, st);
    }
    // The length test keeps base[4] and base[5] in range and leaves at least one character for
    // rest.
    if (base.size() > 6 && (base.rfind("play", 0) == 0 || base.rfind("paly", 0) == 0) && base[5] == '_') {
        std::string rest = base.substr(6);
        for (const auto& b : machineButtons())
            if (rest == b.base) {
                ButtonSpec spec = b;
                // Animal and Pirates fit four buttons in the bottom row.
                bool four = base[4] == '3' || base[4] == '4';
                // With four buttons the spin button shrinks from 150 x 90 to 112 x 82; otherwise
                // the other pills grow from 108 x 70 to 120 x 74.
                if (four && rest == "btn_spin") spec.w = 112, spec.h = 82;
                if (!four && rest != "btn_spin" && spec.shape == Shape::Pill) spec.w = 120, spec.h = 74;
                return drawSpec(spec, th, st);
            }
    }
    return nullptr;
}

}  // namespace baker
