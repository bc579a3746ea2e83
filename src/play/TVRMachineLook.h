#pragma once
// How each machine looks on its screen, beyond the machine table
// (rules/MachineFacts.h: prefixes, lamp colours): the button prefix, the item
// sheet, the lamp ring's geometry, the balance meter's colour, its paytable
// pages and the symbols the highlight always lights. A play type outside 2-5
// looks like Classic. Read-only data; any thread.
#include <string>

#include "engine/Geometry.h"
#include "rules/MachineFacts.h"

struct TVRMachineLook {
    const rules::MachineFacts* facts;  // never null
    const char* b;                     // coin, max-bet and spin button prefix ("paly1")
    const char* pressed;               // prefix of the coin and spin buttons' pressed images
    const char* itemSheet;             // without extension
    float lampStartOffset;  // running x of the big lamps starts at L1.x - this (0: the lamp spacing)
    bool tiltedLamps;       // alternating big-lamp tilt
    eng::Color3B creditsColour;
    const char* paytableSheet;
    const char* paytablePage;
    const char* paytableTop;  // null: no header
    int specialIds[2];        // lit on any played line
    int specialCount;

    int level() const { return facts->machine; }
    const char* p() const { return facts->art; }   // image prefix ("play1")
    const char* m() const { return facts->name; }  // position prefix ("classic")
    // The logical name of big-lamp colour i ("play1_light_big_yellow").
    std::string lampColour(int i) const {
        return std::string(facts->art) + "_light_big_" + facts->lampColours[i];
    }
};

const TVRMachineLook& machineLook(int level);
