// The machine screen of each machine as the screen builds it: background,
// reels, front panel, pay lines, lamps, buttons and meters; then its
// paytable, win effects and dialogs.
#include <cstdlib>
#include <string>
#include <vector>

#include "PreviewScreens.h"
#include "rules/MachineFacts.h"

namespace baker {
namespace {

// A machine as the game's table has it, with what only the pictures need.
struct Machine {
    // Runs from 2 (Classic) to 5 (Pirates); paytable() subtracts 2 from it to index its pages, and
    // machine() branches on it.
    int level;
    const char *p, *b, *m, *list;          // art prefix, button prefix, position prefix, machine list
    std::vector<std::string> lampColours;  // big lamp frames, in order
    int band, frozenColours;               // B and C of the lamp chase
    int maxLines;
    int credits[3];  // colour of the balance meter
};

// The braces fill Machine by position, so this order must follow the field order of the struct.
// The strings stay pointers into the facts, while the lamp colours are copied into a vector.
Machine fromFacts(const rules::MachineFacts& f, const char* buttonPrefix, int r, int g, int b) {
    return {f.machine,     f.art,
            buttonPrefix,  f.name,
            f.machineList, std::vector<std::string>(f.lampColours, f.lampColours + f.lampColourCount),
            f.lampBand,    f.lampFrozenColours,
            f.maxLines,    {r, g, b}};
}

// The button art of the first two machines is filed under "paly1"/"paly2".
const std::vector<Machine> kMachines = {
    fromFacts(rules::factsOf(LEVEL_CLASSIC), "paly1", 200, 171, 10),
    fromFacts(rules::factsOf(LEVEL_FRUIT), "paly2", 222, 174, 49),
    fromFacts(rules::factsOf(LEVEL_ANIMAL), "play3", 222, 174, 49),
    fromFacts(rules::factsOf(LEVEL_PIRATES), "play4", 222, 174, 49),
};

std::string str(const char* a, const char* b) {
    return std::string(a) + b;
}

// The two lamp rings; frozen: every lamp lit, else the chase as built.
void lamps(PreviewContext& ctx, Stage& st, const Machine& mc, bool frozen) {
    // Distance between neighbouring lamps, used for the straight rows of both rings.
    const double s = 57;
    auto P = [&](const char* k) { return ctx.set.at(str(mc.m, k)); };
    Point l1 = P("_sprite_light1"), l2 = P("_sprite_light2"), l3 = P("_sprite_light3"),
          l4 = P("_sprite_light4");
    bool animal = mc.level == 4;
    // run is advanced before it is used, so it starts one step early. On level 2 lamp 0 lands
    // exactly on l1.x; on the others it lands at l1.x - 38 + 57 = l1.x + 19.
    double run = mc.level == 2 ? l1.x - s : l1.x - 38;
    std::string off = str(mc.p, "_light_big_gray");
    // The 18 big lamps go round in order: 0 to 7 rightwards from l1, 8 at l2, 9 to 16 leftwards
    // along l3, 17 at l4. Lamp 9 is at l3.x + 7 * 57 and lamp 16 at l3.x itself. On Animal the
    // lamps in the rows lean alternately to either side, -45 for lamp 0 and 45 for lamp 1.
    for (int i = 0; i < 18; ++i) {
        double x, y, rot;
        if (i <= 7) {
            run += s;
            x = run, y = l1.y, rot = animal ? (i % 2 ? 45 : -45) : 0;
        } else if (i == 8) {
            x = l2.x, y = l2.y, rot = 90;
        } else if (i == 9) {
            x = l3.x + 7 * s, y = l3.y, rot = 180;
        } else if (i <= 16) {
            x = l3.x + (16 - i) * s, y = l3.y, rot = animal ? (i % 2 ? 225 : 135) : 180;
        } else {
            x = l4.x, y = l4.y, rot = -90;
        }
        std::string img = off;
        int n = int(mc.lampColours.size());
        // Frozen lamps repeat the first frozenColours colours: with 3 of them, lamp 4 takes index
        // 4 % 3 = 1. The count must be at least 1 and no larger than lampColours. In the chase the
        // first n lamps take one colour each and the rest stay gray.
        if (frozen)
            img = str(mc.p, "_light_big_") + mc.lampColours[size_t(i % mc.frozenColours)];
        else if (i < n)
            img = str(mc.p, "_light_big_") + mc.lampColours[size_t(i)];
        st.sprite(ctx.set.image(img), x, y, rot);
    }
    Point s1 = P("_sprite_lightsmall1"), s4 = P("_sprite_lightsmall4");
    const char* ring[] = {"_sprite_lightsmall2", "_sprite_lightsmall3", "_sprite_lightsmall4",
                          "_sprite_lightsmall5", "_sprite_lightsmall6", "_sprite_lightsmall7"};
    // The 22 small lamps also go round in order, mixing computed rows with single positions. Lamps
    // 0 to 7 start one step right of s1, and 8 to 10 take the ring entries 2 to 4. Lamps 11 to 18
    // run left from s4, lamp 11 one step and lamp 18 eight steps (456) away, and 19 to 21 take the
    // entries 5 to 7.
    for (int i = 0; i < 22; ++i) {
        Point at;
        double rot = 0;
        if (i <= 7) {
            at = {s1.x + (i + 1) * s, s1.y};
        } else if (i <= 10) {
            at = P(ring[i - 8]);
            rot = i == 10 ? 180 : 90;
        } else if (i <= 18) {
            at = {s4.x - (i - 10) * s, s4.y}, rot = 180;
        } else {
            at = P(ring[i - 16]);
            rot = i == 21 ? 0 : -90;
        }
        // The chase lights the first band lamps counted in ring order, so the lit stretch begins
        // at lamp 0.
        bool lit = frozen || i < mc.band;
        st.sprite(ctx.set.image(str(mc.p, lit ? "_light_small_yellow" : "_light_small_gray")), at.x, at.y,
                  rot);
    }
}

// What differs between the pictures of one machine. The defaults show an idle machine with one
// line, one coin and nothing won.
struct Look {
    int lines = 1, won = 0, coins = 1, credits = 4820;
    std::string variant;  // "", "_m" or "_s" (middle row)
    bool frozenLamps = false;
    bool betsOff = false;  // bet, line, max-bet and spin disabled (a spin runs)
};

// Draws from back to front, so the order of the calls decides what covers what. Dialogs are added
// by the callers on the same stage afterwards.
void machine(PreviewContext& ctx, Stage& st, const Machine& mc, const Look& look) {
    auto& set = ctx.set;
    ctx.at(st, str(mc.p, "_bg_down_normal"), str(mc.m, "_sprite_rotate"));
    // The level is also passed as the first symbol, which makes the reels of each machine stop at
    // a different place in the strip.
    previewReels(ctx, st, mc.level, mc.level, look.variant);
    // Has to follow the reels: their strips are drawn at full length, and the panel lies over
    // them.
    st.sprite(set.image(str(mc.p, "_bg_desk_normal")), 240, 400);
    // Pay lines 1..n: middle, top, bottom, then the two diagonals.
    if (mc.level <= 3) {
        ctx.at(st, str(mc.p, "_bg_line_normal"), str(mc.m, "_sprite_line"));
    } else {
        const char* img[] = {"_bg_line_normal", "_bg_line_normal", "_bg_line_normal", "_bg_line_normal",
                             "_bg_line_normal"};
        const char* pir[] = {"_bg_line1_normal", "_bg_line1_normal", "_bg_line1_normal", "_bg_line3_normal",
                             "_bg_line2_normal"};
        for (int i = 0; i < look.lines; ++i)
            ctx.at(st, str(mc.p, mc.level == 5 ? pir[i] : img[i]),
                   std::string(mc.m) + "_sprite_line" + std::to_string(i + 1));
    }
    if (mc.level == 3) ctx.at(st, "play2_bg_grass_normal", "fruit_sprite_grass");
    lamps(ctx, st, mc, look.frozenLamps);
    ctx.at(st, str(mc.p, "_btn_back_normal"), str(mc.m, "_btn_back"));
    ctx.at(st, str(mc.p, "_btn_sitting_normal"), str(mc.m, "_btn_setting"));
    ctx.at(st, str(mc.p, "_btn_paytable_normal"), str(mc.m, "_btn_paytable"));
    // Just the coin, line, max-bet and spin buttons change with this; back, settings and paytable
    // keep their normal picture.
    const char* state = look.betsOff ? "_off" : "_normal";
    ctx.at(st, str(mc.b, "_btn_coin") + state, str(mc.m, "_btn_coin"));
    // The line button uses the art prefix p, unlike the coin, max-bet and spin buttons, which use
    // the button prefix b. Machines with one line have no such button.
    if (mc.maxLines > 1) ctx.at(st, str(mc.p, "_btn_line") + state, str(mc.m, "_btn_line"));
    // Picture and position keys are spelled differently here ("betmax" and "bestmax"); both are
    // lookup keys and have to match their tables letter by letter.
    ctx.at(st, str(mc.b, "_btn_betmax") + state, str(mc.m, "_btn_bestmax"));
    ctx.at(st, str(mc.b, "_btn_spin") + state, str(mc.m, "_btn_spin"));
    const BitmapFontData* f = set.font("font_digit26");
    auto meter = [&](const char* key, int value, const int* c) {
        Point p = set.at(str(mc.m, key));
        st.labelRight(f, std::to_string(value), c[0], c[1], c[2], p.x, p.y);
    };
    const int red[3] = {200, 10, 39};
    meter("_label_won", look.won, red);
    // Bet and line meters appear from level 4 up. The bet is the product of both figures: 2 coins
    // on 3 lines show 6.
    if (mc.level >= 4) {
        meter("_label_bet", look.coins * look.lines, red);
        meter("_label_line", look.lines, red);
    }
    meter("_label_coin", look.coins, red);
    meter("_label_credits", look.credits, mc.credits);
}

void paytable(PreviewContext& ctx, Stage& st, const Machine& mc) {
    auto& set = ctx.set;
    cairo_surface_t* bg = set.image("common_bg_page_normal");
    st.sprite(bg, 240, 400);
    const char* pages[] = {"play1_page_paytable_normal", "play2_paytable_page_normal",
                           "play3_paytable_page_normal", "play4_paytable_page_normal"};
    // Level 2 maps to index 0, so the level must lie between 2 and 5.
    cairo_surface_t* page = set.image(pages[mc.level - 2]);
    Size2 ps = Stage::size(page);
    if (mc.level == 3) {
        // The frame has dropped in to the centre; page and header hang from its top.
        Size2 fs = Stage::size(bg);
        cairo_surface_t* top = set.image("play2_paytable_top_normal");
        st.sprite(bg, 240, 400);
        // Lower-left corner of the centred frame, with y growing upwards. For a frame 700 high oy
        // is 50 and its top edge 750, so a page 600 high is centred at 750 - 300 = 450.
        double ox = 240 - fs.w / 2, oy = 400 - fs.h / 2;
        st.sprite(page, ox + 240, oy + fs.h - ps.h / 2);
        // Drawn after the page so that the header covers its upper end.
        st.sprite(top, ox + 240, oy + fs.h - Stage::size(top).h / 2);
    } else {
        // Hangs the page from the top edge of the 800-high stage, whatever its height.
        st.sprite(page, 240, 800 - ps.h / 2);
    }
}

}  // namespace

void previewReels(PreviewContext& ctx, Stage& st, int level, int first, const std::string& variant) {
    // A level without machine facts uses the menu list, the homepage icons and an unlowered start
    // position. The home screen calls this with level 1.
    const rules::MachineFacts* facts = rules::machineFacts(level);
    const char* list = facts ? facts->machineList : "Menu.plist";
    std::vector<std::string> all = ctx.set.list(list, "name");
    std::vector<std::string> m = ctx.set.list(list, "m");
    // The first item of the "m" list gives the symbols per strip; without it the strips stay empty
    // and just the windows are drawn.
    int count = m.empty() ? 0 : std::atoi(m[0].c_str());
    cairo_surface_t* window = ctx.set.image("common_bg_transparent_normal");
    Size2 ws = Stage::size(window);
    Point start = ctx.set.at("player_sprite_spin_start");
    if (facts) start.y -= facts->reelDrop;
    const std::string prefix = facts ? facts->imagePrefix : "homepage_icon_";
    for (int col = 1; col <= 3; ++col) {
        std::vector<std::string> strip;
        for (int i = 0; i < count; ++i) {
            // On level 1 the list holds the columns one after another, 8 names apart, so column 2
            // starts at index 8. On the other levels each column takes the same names, every third
            // one: 0, 3, 6 and so on. Indices past the end are skipped, which can make a strip
            // shorter than count.
            size_t k = level == 1 ? size_t((col - 1) * 8 + i) : size_t(3 * i);
            if (k < all.size()) strip.push_back(all[k]);
        }
        double wx = start.x + (ws.w + 4) * (col - 1), wy = start.y;
        st.sprite(window, wx, wy);
        // Each column stops 3 symbols after the one before it. With n = 8 and first = 4 the stops
        // are 7, 2 and 5. For stop 7, symbol 7 gets y = 120, and symbol 0 gets -720, which wraps
        // by 960 to 240, the row above. An empty strip must not reach the modulo.
        int n = int(strip.size()), stop = n ? (first + 3 * col) % n : 0;
        for (int k = 0; k < n; ++k) {
            // Window coordinates: the stopped symbol on the middle row (y = 120),
            // the strip repeating over [-60, 120n - 60).
            double y = (k - stop) * 120.0 + 120;
            while (y < -60) y += 120.0 * n;
            while (y >= 120.0 * n - 60) y -= 120.0 * n;
            // "_s" marks just the stopped symbol and leaves the others plain, while any other
            // variant applies to the whole strip. Level 1 takes no variant.
            std::string v = level == 1 ? "" : variant == "_s" ? (k == stop ? "_s" : "") : variant;
            // y counts upwards from the lower edge of the window, hence the half height taken off
            // its centre.
            st.sprite(ctx.set.image(prefix + strip[size_t(k)] + v + "_normal"), wx, wy - ws.h / 2 + y);
        }
    }
}

void previewMachines(PreviewContext& ctx) {
    for (const Machine& mc : kMachines) {
        // One Look is carried through the pictures of a machine and altered step by step, so a
        // setting stays in force until it is changed back. Each picture gets a new Stage.
        Look look;
        look.lines = mc.maxLines;
        look.coins = 2;
        Stage st;
        machine(ctx, st, mc, look);
        ctx.write(st, std::string("machine_") + mc.m);

        Stage spin;
        look.variant = "_m";
        look.betsOff = true;
        machine(ctx, spin, mc, look);
        // Restored after the spinning picture, or the win and flash pictures would show disabled
        // buttons too.
        look.betsOff = false;
        ctx.write(spin, std::string("machine_") + mc.m + "_spinning");

        // A win: bright symbols on the middle row, lamps lit, the free-spin
        // counter; then the award flash over it (the jackpot on Pirates).
        Stage win;
        look.variant = "_s";
        look.frozenLamps = true;
        look.won = 150;
        machine(ctx, win, mc, look);
        ctx.at(win, "play_bg_label_normal", std::string(mc.m) + "_sprite_freespin");
        Point fl = ctx.set.at(std::string(mc.m) + "_label_freespin");
        win.label(ctx.set.font("font_books14"), "7", 178, 0, 0, fl.x, fl.y);
        ctx.write(win, std::string("machine_") + mc.m + "_win");

        Stage flash;
        // Same look as the win, but on a new stage, so the free-spin counter is not part of this
        // picture.
        machine(ctx, flash, mc, look);
        if (mc.level == 5) {
            ctx.at(flash, "win_flash_jackpot1", "pirates_sprite_freespinflash");
        } else {
            // The flash has the same position key on all machines; the key of the number on it
            // starts with the machine's own prefix.
            ctx.at(flash, "win_flash_freespin1", "pirates_sprite_freespinflash");
            Point l = ctx.set.at(std::string(mc.m) + "_label_freespinflash");
            flash.label(ctx.set.font("font_digit26"), "10", 200, 10, 39, l.x, l.y);
        }
        ctx.write(flash, std::string("machine_") + mc.m + "_flash");

        Stage pay;
        // Back to the defaults, so the paytable lies over an idle machine with its lamps not
        // frozen.
        look = Look();
        machine(ctx, pay, mc, look);
        paytable(ctx, pay, mc);
        ctx.write(pay, std::string("paytable_") + mc.m);
    }

    // Dialogs of the machine screen, over the Animal machine.
    const Machine& mc = kMachines[2];
    Look look;
    // Animal draws one picture per line, so this shows three lines and, with one coin, a bet of 3.
    // The same look serves the next dialog.
    look.lines = 3;
    Stage set;
    machine(ctx, set, mc, look);
    set.sprite(ctx.set.image("common_sitting_page_normal"), 240, 400);
    ctx.at(set, "sitting_btn_music_normal", "setting_play_btn_music");
    ctx.at(set, "sitting_btn_menu_normal", "setting_play_btn_menu");
    ctx.at(set, "sitting_btn_rateus_normal", "setting_play_btn_rateus");
    ctx.at(set, "setting_btn_back_normal", "setting_play_btn_close");
    ctx.write(set, "machine_settings");

    Stage broke;
    // The credits meter has to read 0 to agree with the dialog; the three lines remain.
    look.credits = 0;
    machine(ctx, broke, mc, look);
    broke.sprite(ctx.set.image("bg_youbroke_normal"), 240, 400);
    ctx.at(broke, "youbroke_clock_normal", "broker_clock_sprite");
    ctx.at(broke, "youbroke_btn_moregame_normal", "broker_btn_more");
    ctx.at(broke, "youbroke_btn_buychips_normal", "broker_btn_buychips");
    ctx.at(broke, "broker_btn_shopping_car", "broker_shopping_car");
    const BitmapFontData* d25 = ctx.set.font("font_digit25");
    Point t = ctx.set.at("broker_label_time");
    // The number is moved by half its measured size, left and up from the position, so the shift
    // follows the text: a label 30 wide moves 15 to the left.
    Size2 ts = Stage::labelSize(d25, "42");
    broke.label(d25, "42", 255, 181, 0, t.x - ts.w / 2, t.y + ts.h / 2);
    ctx.at(broke, "broker_goods_num_bg", "broker_goods_number_bg");
    Point g = ctx.set.at("broker_goods_number");
    broke.label(ctx.set.font("font_books14"), "3", 255, 255, 255, g.x, g.y);
    ctx.write(broke, "machine_outofcoins");

    const char* popups[] = {"chosepage_popup_fruit_noticeunlok", "chosepage_popup_animal_noticeunlok",
                            "chosepage_popup_pirate_noticeunlok"};
    // The popup names the machine after the one behind it: Fruit over Classic, Animal over Fruit,
    // Pirates over Animal. The files are numbered 2 * i + 2, giving 2, 4 and 6.
    for (int i = 0; i < 3; ++i) {
        Stage c;
        machine(ctx, c, kMachines[i], Look());
        c.sprite(ctx.set.image(popups[i]), 240, 400);
        ctx.at(c, "common_btn_yes_normal", "congrate_btn_ok");
        ctx.write(c, std::string("congratulation_level") + std::to_string(2 * i + 2));
    }
}

}  // namespace baker
