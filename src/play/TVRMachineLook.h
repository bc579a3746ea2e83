#pragma once
// How each machine looks on its screen: image and position prefixes, its
// item sheet, lamp colours, the balance meter's colour, its paytable pages
// and the symbols the highlight always lights. A play type outside 2-5 looks
// like Classic. Read-only data; any thread.
#include "engine/Geometry.h"

struct TVRMachineLook {
    int level;                   // Level_Index
    const char* p;               // image prefix ("play1")
    const char* b;               // coin, max-bet and spin button prefix ("paly1")
    const char* m;               // position prefix ("classic")
    const char* itemSheet;       // without extension
    const char* lampColours[8];  // big lamp frames, in order
    int lampCount;               // entries of lampColours
    int band;                    // lamps lit in the chase
    int frozenColours;           // colours used when frozen or blinking
    float lampStartOffset;       // running x of the big lamps starts at L1.x - this (0: the lamp spacing)
    bool tiltedLamps;            // alternating big-lamp tilt
    eng::Color3B creditsColour;
    const char* paytableSheet;
    const char* paytablePage;
    const char* paytableTop;  // null: no header
    int specialIds[2];        // lit on any played line
    int specialCount;
};

const TVRMachineLook& machineLook(int level);
