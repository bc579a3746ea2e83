// The home screen, the machine selection screen and the dialogs they open,
// composed as those screens build them.
#include <string>

#include "PreviewScreens.h"

namespace baker {
namespace {

// Drawn first by each home dialog as its backdrop. The order is back to front, with the reels
// between the background and the desk picture.
void home(PreviewContext& ctx, Stage& st) {
    ctx.at(st, "homepage_bg_down_normal", "homepage_bgdown");
    previewReels(ctx, st, 1, 0, "");
    st.sprite(ctx.set.image("homepage_bg_desk_normal"), 240, 400);
    ctx.at(st, "homepage_bg_light01_normal", "homepage_light");
    // Each pair is picture name, then position name. They agree except for "more", whose position
    // is filed under "qbnet".
    const char* buttons[][2] = {{"statics", "statics"},  {"rate", "rate"}, {"more", "qbnet"},
                                {"help", "help"},        {"play", "play"}, {"setting", "setting"},
                                {"buychips", "buychips"}};
    for (auto& b : buttons)
        ctx.at(st, std::string("homepage_btn_") + b[0] + "_normal", std::string("homepage_btn_") + b[1]);
}

void stats(PreviewContext& ctx, Stage& st) {
    auto& set = ctx.set;
    st.sprite(set.image("homepage_stats_bgdown_normal"), 240, 400);
    cairo_surface_t* panel = set.image("homepage_stats_bg_normal");
    Size2 ps = Stage::size(panel);
    // The panel hangs from the top edge of the 800-high stage, and (ox, oy) is its lower-left
    // corner. A panel 700 high is centred at 450 and has oy = 100.
    double py = 800 - ps.h / 2, ox = 240 - ps.w / 2, oy = py - ps.h / 2;
    st.sprite(panel, 240, py);
    Point close = set.at("stats_btn_close");
    // Positions on the panel count down from its top while the stage counts up, so y is turned
    // over: a close button at y = 40 lands at 800 - 40 = 760.
    st.sprite(set.image("stats_btn_back_normal"), ox + close.x, oy + ps.h - close.y);
    struct Figure {
        const char *position, *value, *font;
        // red chooses red over green text. top says which way the text is moved from its position
        // by half its height: down when true, up when false.
        bool red, top;
    } figures[] = {
        {"stats_label_hightScore", "25840", "font_digit30", true, true},
        {"stats_label_today_play", "132", "font_digit25", true, true},
        {"stats_label_today_wonlose", "-260", "font_digit25", true, false},
        {"stats_label_today_curcoin", "4820", "font_digit25", true, false},
        {"stats_label_today_freespin", "12", "font_digit25", true, false},
        {"stats_label_today_jackpot", "1", "font_digit25", true, false},
        {"stats_label_history_play", "5311", "font_digit25", false, false},
        {"stats_label_history_wonlose", "10480", "font_digit25", false, false},
        {"stats_label_history_curcoin", "4820", "font_digit25", false, false},
        {"stats_label_history_freespin", "301", "font_digit25", false, false},
        {"stats_label_history_jackpot", "9", "font_digit25", false, false},
    };
    for (const auto& f : figures) {
        const BitmapFontData* font = set.font(f.font);
        Size2 s = Stage::labelSize(font, f.value);
        Point p = set.at(f.position);
        // With a panel 700 high, a position of 100 and text 20 high, y is 590 for a top figure and
        // 610 for the others, counted from the panel's lower edge.
        double y = ps.h - p.y + (f.top ? -s.h / 2 : s.h / 2);
        st.label(font, f.value, f.red ? 254 : 0, f.red ? 0 : 254, 0, ox + p.x - s.w / 2, oy + y);
    }
}

// The carousel, panel, meters and buttons; Fruit open, Animal and Pirates locked.
void selection(PreviewContext& ctx, Stage& st) {
    auto& set = ctx.set;
    cairo_surface_t* window = set.image("chosepage_bg_down_normal");
    cairo_surface_t* strip = set.image("chosepage_bg_down1_normal");
    Size2 ws = Stage::size(window), ss = Stage::size(strip);
    Point wp = set.at("choose_level_selectbg");
    st.sprite(window, wp.x, wp.y);
    // Aligns the upper edges of strip and window, whatever their heights. With the window centred
    // at 400 and 500 high, its top is at 650; a strip 900 high then gets sy = -250 and also ends
    // at 650.
    double sx = wp.x - ws.w / 2, sy = wp.y - ws.h / 2 + ws.h - ss.h;  // strip origin
    st.sprite(strip, sx + ss.w / 2, sy + ss.h / 2);
    const char* pics[] = {"chosepage_btn_classic_normal", "chosepage_btn_fruit_normal",
                          "chosepage_btn_animal_normal", "chosepage_btn_pirates_normal"};
    double above = 0;
    cairo_surface_t* lock = set.image("chosepage_icon_lock_normal");
    Size2 ls = Stage::size(lock);
    for (int i = 0; i < 4; ++i) {
        cairo_surface_t* pic = set.image(pics[i]);
        Size2 s = Stage::size(pic);
        // cy is the picture's centre above the strip's lower edge. The first picture sits 7 below
        // the top, the others below the heights already used plus 15 for each step. With pictures
        // 200 high the centres are 107 and 315 below the top.
        double cy = i == 0 ? ss.h - 7 - s.h / 2 : ss.h - (above + i * 15 + s.h / 2);
        // Added after cy is computed, because above must hold the heights of the earlier pictures
        // only.
        above += s.h;
        st.sprite(pic, sx + ss.w / 2, sy + cy);
        // Animal and Pirates get the lock, flush with the upper right corner of the picture. On a
        // 300 by 200 picture a 40 by 40 lock is centred 130 right of and 80 above the middle.
        if (i >= 2)
            st.sprite(lock, sx + ss.w / 2 - s.w / 2 + s.w - ls.w / 2, sy + cy - s.h / 2 + s.h - ls.h / 2);
    }
    ctx.at(st, "chosepage_sliver_brown_normal", "choose_sprite_expbg");
    cairo_surface_t* bar = set.image("chosepage_sliver_white_normal");  // level 3
    Point pe = set.at("choose_exp_precent");
    double bw = Stage::size(bar).w;
    // The bar is not scaled but slid left by its unfilled share. At 1520 of 3000 a bar 300 wide is
    // filled for 152 and so moves 148 to the left; a full one would sit at pe.x. bw is a double,
    // so the division keeps its fraction.
    st.sprite(bar, pe.x - bw + bw * 1520 / 3000, pe.y);
    // Drawn after the carousel and the bar, so it covers the parts of them that reach under it.
    // The labels and buttons have to come later to stay visible.
    st.sprite(set.image("chosepage_bg_desk_normal"), 240, 400);
    Point c = set.at("choose_label_coin");
    st.labelRight(set.font("font_digit29"), "4820", 255, 204, 0, c.x, c.y);
    Point lv = set.at("choose_label_level");
    st.label(set.font("font_books14"), "3", 180, 12, 31, lv.x, lv.y, 0.9);
    Point ex = set.at("choose_label_exp");
    // The same 1520 drives the bar above; change both together, or number and bar disagree.
    st.label(set.font("font_books14"), "1520", 255, 255, 255, ex.x, ex.y);
    ctx.at(st, "chosepage_btn_back_normal", "choose_btn_back");
    ctx.at(st, "chosepage_btn_exchange_normal", "choose_btn_exchg");
    ctx.at(st, "chosepage_bg_clocktai_normal", "choose_btn_clock");
    ctx.at(st, "chosepage_btn_shopping_cart", "chosepage_shopping_car");
    cairo_surface_t* clock = set.image("chosepage_bg_clock_normal");
    Size2 cs = Stage::size(clock);
    Point cp = set.at("choose_sprite_clock"), tp = set.at("choose_label_time");
    st.sprite(clock, cp.x, cp.y);
    // The time's position is relative to the lower-left corner of the clock picture, so it moves
    // along with the clock.
    st.label(set.font("font_digit26"), "42", 255, 204, 0, cp.x - cs.w / 2 + tp.x, cp.y - cs.h / 2 + tp.y);
    ctx.at(st, "chosepage_goods_num_bg", "chosepage_goods_number_bg");
    Point g = set.at("chosepage_goods_number");
    st.label(set.font("font_books14"), "3", 255, 255, 255, g.x, g.y);
}

// page runs from 1 to 3 and picks the panel. The caller must have drawn the selection screen on
// the stage already.
void exchange(PreviewContext& ctx, Stage& st, int page) {
    auto& set = ctx.set;
    const char* pages[] = {"exchange_page_one_normal", "exchange_page_two_normal",
                           "exchange_page_three_normal"};
    cairo_surface_t* panel = set.image(pages[page - 1]);
    Size2 ps = Stage::size(panel);
    double ox = 240 - ps.w / 2, oy = 400 - ps.h / 2;
    st.sprite(panel, 240, 400);
    const BitmapFontData* f = set.font("font_digit23");
    // Button positions count down from the top of the 800-high screen, so y = 500 becomes 300. The
    // labels do not go through this: they are added to the panel's lower-left corner (ox, oy).
    auto flip = [&](const char* key) {
        Point p = set.at(key);
        return Point{p.x, 800 - p.y};
    };
    if (page == 1) {
        st.sprite(set.image("exchange_btn_yes_normal"), 240, flip("exchange_no_btn_ok").y);
        // Page one has a single button, centred, with a position key of its own; returning here
        // keeps the shared button below from being added.
        return;
    }
    if (page == 2) {
        Point e = set.at("exchange_change_label_exp"), c = set.at("exchange_change_label_percoin");
        st.labelRight(f, "100", 71, 188, 0, ox + e.x, oy + e.y);
        st.labelRight(f, "1", 255, 222, 0, ox + c.x, oy + c.y);
        Point cancel = flip("exchange_change_btn_cancel");
        // Page two alone has a cancel button; the yes button after the branch is shared by pages
        // two and three.
        st.sprite(set.image("exchange_btn_no_normal"), cancel.x, cancel.y);
    } else {
        Point e = set.at("exchange_coin_label");
        st.labelRight(f, "12", 255, 255, 255, ox + e.x, oy + e.y);
    }
    Point ok = flip("exchange_change_btn_ok");
    st.sprite(set.image("exchange_btn_yes_normal"), ok.x, ok.y);
}

}  // namespace

void previewHome(PreviewContext& ctx) {
    auto& set = ctx.set;
    // Each picture starts from a new Stage with the home screen drawn afresh, so no dialog shows
    // through in the next one.
    Stage st;
    home(ctx, st);
    ctx.write(st, "home");

    Stage rate;
    home(ctx, rate);
    rate.sprite(set.image("bg_rate_normal"), 240, 400);
    ctx.at(rate, "common_btn_no_normal", "rateus_btn_cancel");
    ctx.at(rate, "common_btn_yes_normal", "rateus_btn_ok");
    ctx.write(rate, "home_rate");

    Stage s;
    home(ctx, s);
    stats(ctx, s);
    ctx.write(s, "home_statistics");

    Stage settings;
    home(ctx, settings);
    settings.sprite(set.image("main_setting_bg_page_normal"), 240, 400);
    ctx.at(settings, "setting_btn_sound_normal", "setting_menu_btn_music");
    ctx.at(settings, "setting_btn_shake_selected", "setting_menu_btn_shake");  // shake off
    ctx.at(settings, "main_setting_btn_back_normal", "setting_menu_btn_close");
    ctx.write(settings, "home_settings");

    // The high-score dialog no screen opens yet.
    Stage high;
    home(ctx, high);
    high.sprite(set.image("homepage_highscore_bg_normal"), 240, 400);
    Point hs = set.at("highscore_label_score");
    high.labelRight(set.font("font_digit30"), "25840", 254, 0, 0, hs.x, hs.y);
    ctx.at(high, "homepage_highscore_btn_normal", "highscore_btn_menu");
    ctx.write(high, "home_highscore");

    Stage help;
    home(ctx, help);
    help.sprite(set.image("homepage_bg_help_normal"), 240, 400);
    ctx.write(help, "home_help");

    Stage quit;
    home(ctx, quit);
    // These pictures are fetched by file name, bypassing the name mapping and the sheet frames.
    // file() gives null for a missing one without a warning, unlike image().
    quit.sprite(set.file("bg_quit.png"), 240, 400);
    quit.sprite(set.file("bg_quitGame.png"), 240, 385);
    quit.sprite(set.file("quit_button_exit.png"), 240, 240);
    quit.sprite(set.file("quit_button_cancel.png"), 360, 240);
    quit.sprite(set.file("quit_button_try.png"), 120, 240);
    ctx.write(quit, "home_quit");
}

void previewSelection(PreviewContext& ctx) {
    auto& set = ctx.set;
    Stage st;
    selection(ctx, st);
    ctx.write(st, "selection");

    // Runs parallel to names: entry i of both belongs to the same machine, and names supplies the
    // end of the output file name.
    const char* pictures[] = {"tovrana_one.png", "tovrana_two.png", "tovrana_three.png"};
    const char* names[] = {"fruit", "animal", "pirates"};
    for (int i = 0; i < 3; ++i) {
        Stage u;
        selection(ctx, u);
        // Dimmed after the screen and before the dialog, so that just the backdrop is darkened.
        u.dim(150);
        u.sprite(set.file(pictures[i]), 240, 400 + 31);
        u.sprite(set.file("btn_close.png"), 429, 597);
        u.sprite(set.file("btn_unlock.png"), 240, 271);
        ctx.write(u, std::string("selection_unlock_") + names[i]);
    }
    Stage buy;
    selection(ctx, buy);
    buy.dim(150);
    buy.sprite(set.file("bg_buycoins.png"), 240, 400);
    buy.label(set.font("font_digit29"), "4880", 255, 204, 0, 210, 368, 0.7);
    buy.sprite(set.file("btn_close.png"), 429, 597);
    buy.sprite(set.file("btn_buycoins.png"), 240, 270);
    ctx.write(buy, "selection_buycoins");

    // Counted from 1 because exchange() subtracts 1 itself; the number also ends the file name,
    // from selection_exchange1 to selection_exchange3.
    for (int page = 1; page <= 3; ++page) {
        Stage e;
        selection(ctx, e);
        exchange(ctx, e, page);
        ctx.write(e, "selection_exchange" + std::to_string(page));
    }
}

}  // namespace baker
