/*
 * Draws the dialog pictures and full-screen overlays with code alone, one new Canvas per request.
 * drawDialog matches the exact image name and calls one builder; most builders start from panel,
 * which lays down the framed background and heading, then add text with say, sunken number boxes
 * with valueBox, and emoji. Canvas coordinates grow downwards while the layout table counts from
 * the bottom, so some builders flip y before drawing. The exchange and out-of-coins pages read
 * layout(), which has to be loaded first. Results of emoji are ignored, so a missing glyph leaves
 * its place empty and the picture is still returned.
 */
#include "Dialogs.h"

#include <cmath>
#include <string>

#include "Layout.h"
#include "Theme.h"
#include "rules/DesignSize.h"
#include "rules/MachineFacts.h"

namespace baker {
namespace {

// A framed dialog panel with a title ribbon at its top.
std::unique_ptr<Canvas> panel(int w, int h, const Theme& th, const char* heading) {
    // Layers go from back to front, and each covers part of the one before: shadow, accent frame,
    // body 10 pixels further in, gloss, heading. The shadow ends at h - 2 and the frame at h - 4,
    // so a thin dark edge shows at the foot.
    auto c = std::make_unique<Canvas>(w, h);
    c->roundRect(2, 6, w - 4, h - 8, 26);
    c->fill(Rgb{0, 0, 0, 0.45});
    c->roundRect(0, 0, w, h - 4, 26);
    // The final true keeps the path, so the stroke on the next line outlines the same shape.
    // Without it the stroke would find no path.
    c->fillVertical3(0, h, rgb(255, 236, 150), th.accent, darker(th.accent, 0.5), true);
    c->stroke(darker(th.accent, 0.6), 2);
    c->roundRect(10, 10, w - 20, h - 24, 18);
    c->fillVertical3(10, h - 14, lighter(th.base, 0.2), th.base, darker(th.dark, 0.2));
    c->roundRect(16, 16, w - 32, (h - 24) * 0.3, 14);
    c->fillVertical(16, 16 + (h - 24) * 0.3, Rgb{1, 1, 1, 0.18}, Rgb{1, 1, 1, 0});
    // A null heading gives a bare panel. A heading wider than w - 60 is shrunk to fit, so a long
    // machine title stays inside the frame.
    if (heading) {
        TextStyle t;
        t.size = 32;
        t.font = FontKind::SerifBold;
        t.top = rgb(255, 250, 210);
        t.bottom = th.accent;
        t.outline = darker(th.base, 0.7);
        t.outlineWidth = 2.5;
        t.shadow = 2;
        t.maxWidth = w - 60;
        c->text(heading, w / 2.0, 46, t);
    }
    return c;
}

// One outlined line centred on (x, y), in canvas coordinates. The fit limit comes from the canvas
// width alone, 360 on a 400 wide panel, and takes no account of x, so a label placed off centre
// must be short enough by itself.
void say(Canvas& c, const std::string& text, double x, double y, double size,
         const Rgb& colour = rgb(255, 255, 255)) {
    TextStyle t;
    t.size = size;
    t.top = lighter(colour, 0.3);
    t.bottom = colour;
    t.outline = rgb(0, 0, 0);
    t.outlineWidth = 1.4;
    t.maxWidth = c.width() - 40;
    c.text(text, x, y, t);
}

// The box ends 8 pixels to the right of the given edge, as padding for a number that ends at
// right. With right 330 and width 170 it spans 168 to 338.
void valueBox(Canvas& c, double right, double centreY, double width, double height = 40) {
    c.inset(right - width + 8, centreY - height / 2, width, height, 8, rgb(16, 8, 24));
}

// A dark veil over the whole design area, a little clearer and bluish around (240, 300). With
// alpha 0.8 the centre has 0.64 and the veil thickens outwards; the farthest corner is about 555
// away, inside the 700 radius, so the full alpha is approached but not reached.
std::unique_ptr<Canvas> fullDim(double alpha) {
    auto c = std::make_unique<Canvas>(rules::kDesignWidth, rules::kDesignHeight);
    c->roundRect(0, 0, rules::kDesignWidth, rules::kDesignHeight, 0);
    c->fillRadial(rules::kDesignWidth / 2.0, 300, 700, Rgb{0.1, 0.05, 0.2, alpha * 0.8}, Rgb{0, 0, 0, alpha});
    return c;
}

// Taller than the 800 high window on purpose of its layout: the five rows, centred from y 330 to
// 650, end at 680, and what follows sits below them.
std::unique_ptr<Canvas> statsPanel() {
    const Theme& th = themeFor("homepage");
    auto c = panel(440, 1040, th, "STATISTICS");
    say(*c, "HIGH SCORE", 253, 168, 20, th.accent);
    valueBox(*c, 330, 215, 170, 44);
    say(*c, "TODAY", 190, 285, 18, rgb(255, 120, 120));
    say(*c, "ALL TIME", 356, 285, 18, rgb(120, 255, 140));
    const char* rows[] = {"Spins", "Won/Lost", "Coins", "Free spins", "Jackpots"};
    for (int i = 0; i < 5; ++i) {
        double y = 330 + i * 80;
        c->roundRect(18, y - 30, 404, 60, 12);
        c->fill(Rgb{0, 0, 0, 0.22});
        TextStyle t;
        t.size = 17;
        t.top = rgb(255, 255, 255);
        t.bottom = rgb(220, 220, 230);
        // Centred on 68, a label of at most 100 keeps within 18 to 118, clear of the first value
        // box, which starts at 236 - 114 + 8 = 130.
        t.maxWidth = 100;
        c->text(rows[i], 68, y, t);
        valueBox(*c, 236, y, 114);
        valueBox(*c, 404, y, 148);
    }
    // Under the rows, in the first view; the line below shows when the panel is pulled up.
    c->emoji(0x1F3B0, 220, 744, 84);
    say(*c, "Good luck on your next spin!", 220, 900, 20, th.accent);
    return c;
}

std::unique_ptr<Canvas> highScore() {
    const Theme& th = themeFor("homepage");
    auto c = panel(400, 300, th, "HIGH SCORE");
    // Label at (330, 420) in the window; the panel spans (40..440, 250..550).
    valueBox(*c, 330 - 40 + 10, 550 - 420, 220, 48);
    // The value box spans 88 to 308, so the cup, 33 to 87, just fits to its left. A larger cup or
    // a wider box would make them overlap.
    c->emoji(0x1F3C6, 60, 130, 54);
    return c;
}

// Both settings pictures share this frame and differ only in height; the canvas holds no labels
// besides the heading.
std::unique_ptr<Canvas> settingsPage(int h) {
    return panel(400, h, themeFor("homepage"), "SETTINGS");
}

std::unique_ptr<Canvas> ratePage() {
    const Theme& th = themeFor("homepage");
    auto c = panel(400, 300, th, "RATE US");
    say(*c, "Enjoying the game?", 200, 100, 22);
    say(*c, "Give us five stars!", 200, 134, 20, th.accent);
    // Centres run from 96 to 304 in steps of 52, which puts the middle star on the panel's centre
    // line at 200 and leaves 8 pixels between stars 44 wide.
    for (int i = 0; i < 5; ++i) c->emoji(0x2B50, 96 + i * 52, 186, 44);
    return c;
}

// Pages 1 and 2 are the refusal and the offer; any other number gives the result page. Box
// positions come from the layout table, so they follow the labels the game puts there. A key that
// is absent reads as (0, 0) with a warning, which moves its box to the bottom left corner.
std::unique_ptr<Canvas> exchangePage(int page) {
    const Theme& th = themeFor("chosepage");
    auto c = panel(400, 320, th, "EXCHANGE");
    // Labels sit in the panel's own coordinates (origin bottom-left).
    auto up = [](double y) { return 320 - y; };
    if (page == 1) {
        say(*c, "Not enough experience.", 200, 120, 22);
        say(*c, "100 EXP make 1 coin:", 200, 160, 19, th.accent);
        say(*c, "keep spinning!", 200, 192, 19, th.accent);
    } else if (page == 2) {
        say(*c, "Turn your experience into coins", 200, 96, 18);
        Point e = layout().at("exchange_change_label_exp"), p = layout().at("exchange_change_label_percoin");
        valueBox(*c, e.x, up(e.y), 100);
        say(*c, "EXP", e.x + 38, up(e.y), 18, th.accent);
        // Halfway between e.x + 30, within the EXP word, and p.x - 52, the left edge of the second
        // box, then 8 further right.
        say(*c, "=", (e.x + 30 + p.x - 52) / 2 + 8, up(e.y), 24);
        valueBox(*c, p.x, up(p.y), 60);
        c->emoji(0x1FA99, p.x + 32, up(p.y), 34);
    } else {
        say(*c, "You got", 200, 100, 22);
        Point k = layout().at("exchange_coin_label");
        valueBox(*c, k.x, up(k.y), 140, 46);
        say(*c, "COINS", k.x + 58, up(k.y), 20, th.accent);
        // Where page two's cancel button was: the coins won, beside the OK button.
        Point cancel = layout().at("exchange_change_btn_cancel");
        c->glow(cancel.x - 40, cancel.y - 240, 50, Rgb{1, 0.85, 0.3, 0.5});
        c->emoji(0x1F4B0, cancel.x - 40, cancel.y - 240, 64);
    }
    return c;
}

// Window heights are turned into panel heights by up, so the text lines up with sprites placed by
// the window: 580 becomes 90 and 305 becomes 365. If the panel moves or changes height, the 670
// must change with it.
std::unique_ptr<Canvas> brokePage() {
    const Theme& th = themeFor("homepage");
    auto c = panel(420, 540, th, "OUT OF COINS!");
    // Panel spans (30..450, 130..670) of the window.
    auto up = [](double y) { return 670 - y; };
    say(*c, "Your free bonus comes in", 210, up(580), 19);
    Point clock = layout().at("broker_clock_sprite");
    // Tied to the clock's own position, 92 below it, so the word follows when the layout entry
    // moves.
    say(*c, "minutes", 210, up(clock.y - 92), 18, th.accent);
    say(*c, "or get more chips now:", 210, up(305), 17);
    return c;
}

std::unique_ptr<Canvas> checkout() {
    auto c = std::make_unique<Canvas>(200, 60);
    c->slab(1, 1, 198, 58, 20, rgb(40, 150, 60), rgb(255, 214, 90));
    say(*c, "CHECKOUT", 100, 30, 22);
    return c;
}

// owned: the player bought the machine before reaching its level.
std::unique_ptr<Canvas> popup(int machineLevel, uint32_t e1, uint32_t e2, bool owned) {
    // Level, theme and title all come from the rules tables by machine, so the picture agrees with
    // the game when an unlock level changes and the images are drawn again.
    const rules::MachineFacts& f = rules::factsOf(machineLevel);
    const std::string machine = machineTitle(machineLevel);
    const int level = f.unlockLevel;
    const Theme& th = themeFor(f.art);
    auto c = panel(420, 420, th, "CONGRATULATIONS!");
    c->glow(210, 170, 110, Rgb{th.glow.r, th.glow.g, th.glow.b, 0.7});
    c->emoji(e1, 150, 170, 96);
    c->emoji(e2, 270, 170, 96);
    say(*c, "You reached level " + std::to_string(level), 210, 262, 22);
    say(*c, std::string(machine) + (owned ? " was yours already!" : " is now open!"), 210, 298, 22,
        th.accent);
    return c;
}

std::unique_ptr<Canvas> unlockPicture(int machineLevel, uint32_t e1, uint32_t e2, uint32_t e3) {
    const rules::MachineFacts& f = rules::factsOf(machineLevel);
    const std::string machine = machineTitle(machineLevel);
    const int price = f.unlockPrice;
    const Theme& th = themeFor(f.art);
    auto c = panel(380, 400, th, machine.c_str());
    // Windows 98 wide start at 34, 140 and 246. The emoji centres below, 83 + i * 106, are those
    // starts plus half a width, so the two loops must keep the same step.
    for (int i = 0; i < 3; ++i) {
        c->roundRect(34 + i * 106, 86, 98, 100, 10);
        c->fillVertical3(86, 186, darker(th.reel, 0.3), th.reel, darker(th.reel, 0.3));
    }
    uint32_t em[3] = {e1, e2, e3};
    for (int i = 0; i < 3; ++i) c->emoji(em[i], 83 + i * 106, 136, 74);
    // Above the unlock button, which the dialog puts over the panel's foot.
    c->emoji(0x1F512, 190, 212, 36);
    say(*c, "Unlock this machine for", 190, 250, 19);
    say(*c, std::to_string(price) + " coins", 190, 280, 24, th.accent);
    say(*c, "or reach level " + std::to_string(f.unlockLevel), 190, 308, 16);
    return c;
}

std::unique_ptr<Canvas> buyCoins() {
    const Theme& th = themeFor("homepage");
    auto c = panel(400, 420, th, "NOT ENOUGH COINS");
    // The missing amount is drawn at (210, 368) of the window: panel (40..440, 190..610).
    c->emoji(0x1F4B0, 200, 130, 90);
    say(*c, "You still need", 200, 200, 20);
    // The window's x 210 is 170 in the panel; the extra 60 brings the box to 98 to 238, centred
    // near that point. The y works out as 610 - 368 = 242, shared with the word beside it.
    valueBox(*c, 170 + 60, 610 - 368, 140, 44);
    say(*c, "coins", 290, 610 - 368, 20, th.accent);
    return c;
}

std::unique_ptr<Canvas> quitPage() {
    const Theme& th = themeFor("homepage");
    // The advert (380 x 220 at y 385) and the buttons (y 240) fill it below the heading.
    auto c = panel(440, 470, th, "LEAVE THE GAME?");
    say(*c, "Try our other game before you go:", 220, 92, 17);
    return c;
}

// The size matches the space that the quit page leaves for the advert, so a change here needs one
// there too.
std::unique_ptr<Canvas> quitAdvert() {
    auto c = std::make_unique<Canvas>(380, 220);
    c->roundRect(0, 0, 380, 220, 18);
    c->fillVertical3(0, 220, rgb(20, 120, 70), rgb(8, 70, 40), rgb(4, 30, 20), true);
    c->stroke(rgb(255, 214, 90), 4);
    uint32_t cards[] = {0x2660, 0x2665, 0x2666, 0x2663};
    // The suits on white cards, so the black ones read on the felt.
    for (int i = 0; i < 4; ++i) {
        double x = 70 + i * 80;
        c->roundRect(x - 30, 36, 60, 84, 8);
        // The path is kept for the border stroke, which then consumes it, so the next card starts
        // with an empty path.
        c->fillKeep(rgb(252, 250, 244));
        c->stroke(rgb(190, 180, 150), 2);
        c->emoji(cards[i], x, 78, 44);
    }
    TextStyle t;
    t.size = 34;
    t.font = FontKind::SerifBold;
    t.top = rgb(255, 250, 210);
    t.bottom = rgb(250, 200, 64);
    t.outline = rgb(20, 40, 20);
    t.outlineWidth = 2.5;
    c->text("TOVRANA POKER", 190, 150, t);
    say(*c, "Free to play - tap to see it!", 190, 190, 16);
    return c;
}

// One of two frames of a flashing banner; phase is 0 or 1. The frames differ in ray angle, swapped
// colours and star positions, while the banner plate stays put, so alternating them makes the
// light seem to move around it.
std::unique_ptr<Canvas> flash(bool jackpot, int phase) {
    auto c = std::make_unique<Canvas>(420, 240);
    Rgb a = jackpot ? rgb(255, 210, 40) : rgb(80, 220, 255);
    Rgb b = jackpot ? rgb(255, 80, 30) : rgb(200, 80, 255);
    if (phase) std::swap(a, b);
    cairo_t* cr = c->cr();
    for (int i = 0; i < 24; ++i) {
        // Each ray covers half of a 15 degree step, and 24 steps make a full circle. Phase 1 turns
        // them by half a step, so its rays fill exactly the gaps of phase 0.
        double a0 = (i + phase * 0.5) * M_PI / 12, a1 = a0 + M_PI / 24;
        cairo_move_to(cr, 210, 120);
        cairo_line_to(cr, 210 + 300 * std::cos(a0), 120 + 300 * std::sin(a0));
        cairo_line_to(cr, 210 + 300 * std::cos(a1), 120 + 300 * std::sin(a1));
        cairo_close_path(cr);
    }
    // Rays fade out before the image's edges.
    c->fillRadial(210, 120, 205, Rgb{a.r, a.g, a.b, 0.55}, Rgb{a.r, a.g, a.b, 0});
    c->glow(210, 120, 200, Rgb{b.r, b.g, b.b, 0.7});
    c->roundRect(20, 50, 380, 140, 40);
    c->fillVertical3(50, 190, lighter(b, 0.3), b, darker(b, 0.5), true);
    c->stroke(rgb(255, 240, 170), 5);
    TextStyle t;
    t.size = jackpot ? 66 : 54;
    t.font = FontKind::SerifBold;
    t.top = rgb(255, 255, 230);
    t.bottom = a;
    t.outline = rgb(60, 10, 0);
    t.outlineWidth = 3.5;
    t.shadow = 3;
    t.maxWidth = 360;
    // The jackpot text sits in the middle of the banner, which spans 50 to 190. The free spins
    // text moves up to 92 to make room for the pale blank plate at 132 to 178.
    c->text(jackpot ? "JACKPOT!" : "FREE SPINS", 210, jackpot ? 120 : 92, t);
    if (!jackpot) {
        c->roundRect(150, 132, 120, 46, 20);
        c->fill(Rgb{1, 1, 1, 0.9});
    }
    for (int i = 0; i < 10; ++i) {
        // Ten steps of 0.628 come to about one full turn, so the stars are evenly spread. The
        // phase shift of 0.3 is nearly half a step.
        double ang = i * 0.628 + phase * 0.3;
        // Radii 190 and 105 plus the star's own 10 stay within the 420 x 240 image: the outermost
        // points are near 410 and 235.
        c->star(210 + 190 * std::cos(ang), 120 + 105 * std::sin(ang), 10, 4, 5);
        c->fill(rgb(255, 255, 200));
    }
    return c;
}

}  // namespace

// Names are compared whole, with their spelling as it stands, so they must equal the names asked
// for. Nothing is cached: asking twice draws twice, and the caller owns the result. A new picture
// needs its line before the final null return.
std::unique_ptr<Canvas> drawDialog(const std::string& name) {
    if (name == "homepage_stats_bgdown_normal") return fullDim(0.8);
    if (name == "homepage_stats_bg_normal") return statsPanel();
    if (name == "homepage_highscore_bg_normal") return highScore();
    if (name == "main_setting_bg_page_normal") return settingsPage(340);
    if (name == "common_sitting_page_normal") return settingsPage(400);
    if (name == "bg_rate_normal") return ratePage();
    if (name == "exchange_page_one_normal") return exchangePage(1);
    if (name == "exchange_page_two_normal") return exchangePage(2);
    if (name == "exchange_page_three_normal") return exchangePage(3);
    if (name == "bg_youbroke_normal") return brokePage();
    if (name == "broker_checkout_normal") return checkout();
    if (name == "chosepage_popup_fruit_noticeunlok") return popup(LEVEL_FRUIT, 0x1F349, 0x1F353, false);
    if (name == "chosepage_popup_animal_noticeunlok") return popup(LEVEL_ANIMAL, 0x1F981, 0x1F43C, false);
    if (name == "chosepage_popup_pirate_noticeunlok") return popup(LEVEL_PIRATES, 0x1F99C, 0x1F48E, false);
    if (name == "chosepage_popup_fruit_noticeowned") return popup(LEVEL_FRUIT, 0x1F349, 0x1F353, true);
    if (name == "chosepage_popup_animal_noticeowned") return popup(LEVEL_ANIMAL, 0x1F981, 0x1F43C, true);
    if (name == "chosepage_popup_pirate_noticeowned") return popup(LEVEL_PIRATES, 0x1F99C, 0x1F48E, true);
    if (name == "tovrana_one") return unlockPicture(LEVEL_FRUIT, 0x1F349, 0x1F34B, 0x1F347);
    if (name == "tovrana_two") return unlockPicture(LEVEL_ANIMAL, 0x1F981, 0x1F43C, 0x1F98A);
    if (name == "tovrana_three") return unlockPicture(LEVEL_PIRATES, 0x1F99C, 0x2693, 0x1F48E);
    if (name == "bg_buycoins") return buyCoins();
    if (name == "bg_quit") return quitPage();
    if (name == "bg_quitGame") return quitAdvert();
    // The digit in the name is one more than the phase.
    if (name == "win_flash_jackpot1") return flash(true, 0);
    if (name == "win_flash_jackpot2") return flash(true, 1);
    if (name == "win_flash_freespin1") return flash(false, 0);
    if (name == "win_flash_freespin2") return flash(false, 1);
    if (name == "common_bg_page_normal") return fullDim(0.85);
    return nullptr;
}

}  // namespace baker
