#!/usr/bin/env python3
"""Writes the baker's manifest (assets/bake_manifest.txt), the name mapping
(assets/ImageFileMapping.plist) and the test's table of logical names
(tests/assets/logical_names.txt) from the lists below. Run it after changing
the lists; the build itself never runs it."""
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

VOCAB = {
    "play1": "cherry lemon bell bar doublebar triplebar seven blueseven diamond star clover crown wild horseshoe",
    "play2": "cherry lemon orange grape watermelon strawberry banana pear apple peach pineapple kiwi coconut "
             "mango seven jackpot",
    "play3": "lion tiger panda monkey elephant giraffe zebra fox frog owl penguin koala rabbit bear pig unicorn "
             "jackpot",
    "play4": "skull parrot ship anchor chest coin gem map sword swords bomb compass crown bottle key hook barrel "
             "jackpot",
}
HOME = sorted(set(" ".join(VOCAB.values()).split()))

MACHINES = [("play1", "paly1", "classic"), ("play2", "paly2", "fruit"), ("play3", "play3", "animal"),
            ("play4", "play4", "pirates")]
LIGHTS = {
    "play1": "yellow lightblue red blue green orange redpurple",
    "play2": "darkgreen lightgreen orange purplered",
    "play3": "yellow orange",
    "play4": "blue green red yellow",
}

sheets = {}    # sheet -> [logical image names]
files = []     # plain image files (name with .png)
fonts = ["font_digit23", "font_digit25", "font_digit26", "font_digit29", "font_digit30", "font_books14"]
sounds = ["gameBackground", "light1", "background", "button_click", "freespin_sound", "jackpot", "light2",
          "light3", "winning", "spin", "note", "spin_click", "stop"]
music = {"gameBackground", "light1"}
loaded_by = {}  # logical image -> sheet the screen loads (for the test)


def sheet(name, *images):
    lst = sheets.setdefault(name, [])
    for i in images:
        for n in i.split():
            if n not in lst:
                lst.append(n)
            loaded_by.setdefault(n, name)


def states(base, *suffixes):
    return " ".join(base + s for s in suffixes)


# Home screen, its dialogs and reels.
sheet("homeBg", "homepage_bg_down_normal")
sheet("homeItem", "homepage_bg_desk_normal homepage_bg_light01_normal homepage_bg_light02_normal "
      "homepage_bg_help_normal")
for b in ["statics", "rate", "more", "help", "play", "setting"]:
    sheet("homeItem", states("homepage_btn_" + b, "_normal", "_selected"))
sheet("homeItem", "homepage_btn_buychips_normal homepage_btn_buychips_on")
sheet("mainIcon", " ".join("homepage_icon_%s_normal" % n for n in HOME))
sheet("bgTransparent", "common_bg_transparent_normal")
sheet("commonItem", "common_btn_no_normal common_btn_no_selected common_btn_yes_normal common_btn_yes_selected "
      "play_bg_label_normal")
sheet("rateBg", "bg_rate_normal")
sheet("homeStatsBg", "homepage_stats_bgdown_normal")
sheet("homeStats", "homepage_stats_bg_normal stats_btn_back_normal")
sheet("homeHightScore", "homepage_highscore_bg_normal homepage_highscore_btn_normal "
      "homepage_highscore_btn_selected")
sheet("mainSetting", "main_setting_bg_page_normal main_setting_btn_back_normal "
      "setting_btn_sound_normal setting_btn_sound_selected setting_btn_shake_normal setting_btn_shake_selected")
sheet("settingBg", "common_sitting_page_normal")
sheet("playSetting", "sitting_btn_music_normal sitting_btn_music_selected sitting_btn_menu_normal "
      "sitting_btn_menu_selected sitting_btn_rateus_normal sitting_btn_rateus_selected setting_btn_back_normal")

# Machine selection screen and its dialogs.
sheet("choseItem", "chosepage_bg_desk_normal chosepage_sliver_brown_normal chosepage_sliver_white_normal "
      "chosepage_sliver_fruit_normal chosepage_sliver_animal_normal chosepage_sliver_pirates_normal "
      "chosepage_bg_clock_normal chosepage_bg_clocktai_normal chosepage_btn_back_normal "
      "chosepage_btn_back_selected chosepage_btn_exchange_normal chosepage_btn_exchange_selected "
      "chosepage_btn_shopping_cart chosepage_btn_shopping_cart_on chosepage_goods_num_bg")
sheet("choseScroll", "chosepage_bg_down_normal chosepage_bg_down1_normal chosepage_btn_classic_normal "
      "chosepage_btn_fruit_normal chosepage_btn_animal_normal chosepage_btn_pirates_normal "
      "chosepage_icon_lock_normal")
sheet("choseUnlockAndLock", "chosepage_popup_fruit_noticeunlok chosepage_popup_animal_noticeunlok "
      "chosepage_popup_pirate_noticeunlok chosepage_popup_fruit_noticeowned chosepage_popup_animal_noticeowned "
      "chosepage_popup_pirate_noticeowned")
sheet("exchangeItem", "exchange_page_one_normal exchange_page_two_normal exchange_page_three_normal "
      "exchange_btn_yes_normal exchange_btn_yes_selected exchange_btn_no_normal exchange_btn_no_selected")

# Machines.
for p, b, m in MACHINES:
    sheet("playBgItems", p + "_bg_down_normal")
    item = m + "Item"
    sheet(item, p + "_bg_desk_normal")
    for btn in ["back", "sitting", "paytable"]:
        sheet(item, states(p + "_btn_" + btn, "_normal", "_selected"))
    for btn in ["coin", "betmax", "spin"]:
        sheet(item, states(b + "_btn_" + btn, "_normal", "_selected", "_off"))
        sheet(item, p + "_btn_" + btn + "_selected")
    if m in ("animal", "pirates"):
        sheet(item, states(p + "_btn_line", "_normal", "_selected", "_off"))
    sheet(item, p + "_light_big_gray " + " ".join(p + "_light_big_" + c for c in LIGHTS[p].split()))
    sheet(item, p + "_light_small_gray " + p + "_light_small_yellow")
    if m == "pirates":
        sheet(item, "play4_bg_line1_normal play4_bg_line2_normal play4_bg_line3_normal")
    else:
        sheet(item, p + "_bg_line_normal")
    if m == "fruit":
        sheet(item, "play2_bg_grass_normal")
    icons = " ".join("%s_%s%s_normal" % (p, n, v) for n in VOCAB[p].split() for v in ["", "_m", "_s"])
    sheet(p + "Icon", icons)
sheet("winFreespinJackpot", "win_flash_jackpot1 win_flash_jackpot2 win_flash_freespin1 win_flash_freespin2")
sheet("paytableBg", "common_bg_page_normal")
sheet("play1payTable", "play1_page_paytable_normal")
sheet("play2paytable", "play2_paytable_page_normal play2_paytable_top_normal")
sheet("play3paytable", "play3_paytable_page_normal")
sheet("play4paytable", "play4_paytable_page_normal")
sheet("brokeItem", "bg_youbroke_normal youbroke_clock_normal broker_goods_num_bg youbroke_btn_moregame_normal "
      "youbroke_btn_moregame_selected youbroke_btn_buychips_normal broker_btn_shopping_car "
      "broker_btn_shopping_car_on youbroke_btn_back_normal youbroke_btn_back_selected broker_checkout_normal")

files = ["quorbit.png", "bg_quit.png", "bg_quitGame.png", "quit_button_exit.png", "quit_button_exit_on.png",
         "quit_button_cancel.png", "quit_button_cancel_on.png", "quit_button_try.png", "quit_button_try_on.png",
         "tovrana_one.png", "tovrana_two.png", "tovrana_three.png", "btn_close.png", "btn_close_on.png",
         "btn_unlock.png", "btn_unlock_on.png", "bg_buycoins.png", "btn_buycoins.png", "btn_buycoins_on.png",
         "play_bg_label_normal.png"]

# The manifest the baker reads.
man = ["# Generated by tools/baker/gen_tables.py: what the baker draws and where it goes.",
       "# sheet NAME, then one logical image per line (frame name = image + \".png\");",
       "# file NAME.png (a plain image); font NAME; sound NAME; music NAME."]
for s in sheets:
    man.append("sheet " + s)
    man += ["  " + n for n in sheets[s]]
man += ["file " + f for f in files]
man += ["font " + f for f in fonts]
man += [("music " if s in music else "sound ") + s for s in sounds]
open(os.path.join(ROOT, "assets", "bake_manifest.txt"), "w").write("\n".join(man) + "\n")

# The name mapping.
mapping = {}
for s in sheets:
    for n in sheets[s]:
        mapping[n] = n + ".png"
for f in fonts:
    mapping[f] = f + ".fnt"
for s in sounds:
    mapping[s] = s + ".wav"
out = ['<?xml version="1.0" encoding="UTF-8"?>',
       '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
       '<plist version="1.0">', '<dict>']
for k in sorted(mapping):
    out.append("  <key>%s</key>\n  <string>%s</string>" % (k, mapping[k]))
out += ['</dict>', '</plist>', '']
open(os.path.join(ROOT, "assets", "ImageFileMapping.plist"), "w").write("\n".join(out))
print(len(mapping), "mapped names,", sum(len(v) for v in sheets.values()), "frames in", len(sheets), "sheets")
