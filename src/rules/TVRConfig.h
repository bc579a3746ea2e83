#pragma once
// The game's fixed numbers and the machines' tables. The application object
// makes the one instance at start-up and keeps it for the life of the
// process; main thread only. Everything but currentLayer and returnLayer is
// read-only once the constructor has run.
#include <string>

#include "engine/Ref.h"
#include "engine/Value.h"
#include "rules/DesignSize.h"
#include "rules/LevelIndex.h"
#include "rules/LevelProgress.h"
#include "rules/MachineFacts.h"

// Symbol image variant: plain, blurred while spinning ("_m"), bright for a winner ("_s").
enum Icon_Type {
    ICON_NORMAL = 0,
    ICON_FUZZY = 1,
    ICON_BRIGHT = 2,
};

// currentLayer codes: which screen or dialog has the input.
enum TVRLayerCode {
    LAYER_NONE = 0,
    LAYER_HOME = 1,
    LAYER_HOME_STATS = 3,
    LAYER_HOME_SETTINGS = 5,  // also the level-up congratulation over the machine screen
    LAYER_HELP = 6,
    LAYER_CHOOSE = 7,
    LAYER_EXCHANGE = 8,
    LAYER_UNLOCK = 9,
    LAYER_PLAY_SETTINGS = 10,
    LAYER_PAYTABLE = 11,
    LAYER_PLAY = 12,
    LAYER_QUIT = 13,
};

// One machine's (or the home screen's) strip and paytable. The arrays are never
// null and hold eng::String elements; symbolNames and symbolIds always have the
// same length, m of them (m is lowered to what the list really holds).
struct MachineTable {
    int n = 0;
    int m = 0;  // symbols on the strip of one reel (home: per column)
    eng::RefPtr<eng::Array> symbolNames;
    eng::RefPtr<eng::Array> symbolIds;
    eng::RefPtr<eng::Array> payTable;  // rows "award,id,id,id"; machines only
    int maxNote = 0;
    int maxLine = 0;

    MachineTable();
};

// One accessor pair per constant: a const getter and a setter, virtual, in the
// order the class has always had them.
#define TVR_CONFIG_PROPERTY(type, name, value) \
protected:                                     \
    type name = value;                         \
                                               \
public:                                        \
    virtual type get##name() const {           \
        return name;                           \
    }                                          \
    virtual void set##name(type v) {           \
        name = v;                              \
    }

class TVRConfig : public eng::Ref {
public:
    // Sets the constants, then reads "Menu.plist", "Classic.plist",
    // "Fruit.plist", "Animal.plist" and "Pirates.plist" through the file search
    // paths. A missing list or key logs one line and leaves that table empty.
    TVRConfig();
    // The constants alone, with empty tables and no file read: what code
    // without an application object falls back on (screens::settings()).
    struct ConstantsOnly {};
    explicit TVRConfig(ConstantsOnly) {}
    ~TVRConfig() override;

    TVR_CONFIG_PROPERTY(int, columnStorageNumber, 5)
    TVR_CONFIG_PROPERTY(float, spinTime1, 1.2f)  // seconds, reel 1's base spin time
    TVR_CONFIG_PROPERTY(float, spinTime2, 1.9f)
    TVR_CONFIG_PROPERTY(float, spinTime3, 2.6f)
    TVR_CONFIG_PROPERTY(int, secondLevel, rules::LevelThresholds{}.second)  // experience to leave level 1
    TVR_CONFIG_PROPERTY(int, thirdLevel, rules::LevelThresholds{}.third)
    TVR_CONFIG_PROPERTY(int, fourthLevel, rules::LevelThresholds{}.fourth)
    TVR_CONFIG_PROPERTY(int, fiveLevel, rules::LevelThresholds{}.five)
    TVR_CONFIG_PROPERTY(int, sixLevel, rules::LevelThresholds{}.six)  // level 5 and every level above
    TVR_CONFIG_PROPERTY(int, directorWidth, rules::kDesignWidth)      // design size in points
    TVR_CONFIG_PROPERTY(int, directorHeight, rules::kDesignHeight)
    TVR_CONFIG_PROPERTY(int, initPosYOffset, 7)
    TVR_CONFIG_PROPERTY(int, posYOffset, 15)
    TVR_CONFIG_PROPERTY(int, playlightOffset, 57)
    TVR_CONFIG_PROPERTY(int, itemSpriteWidht, 132)  // one reel symbol, points
    TVR_CONFIG_PROPERTY(int, itemSpriteHeight, 120)
    TVR_CONFIG_PROPERTY(int, levelMaxOffetY, 150)
    TVR_CONFIG_PROPERTY(int, currentLayer, 0)  // a TVRLayerCode
    TVR_CONFIG_PROPERTY(int, clockUpOffset, 24)
    TVR_CONFIG_PROPERTY(int, clockDownOffset, 72)
    TVR_CONFIG_PROPERTY(int, EXPPerSpin, 2)
    TVR_CONFIG_PROPERTY(int, rewardPerHour, 200)    // coins of the hourly bonus
    TVR_CONFIG_PROPERTY(int, maxRewardMoney, 3000)  // bonus offered only below this balance
    TVR_CONFIG_PROPERTY(int, SHOWRATESCREENAFTERLAUNCHCOUNT, 5)
    TVR_CONFIG_PROPERTY(float, lightTime, 1.5f)
    TVR_CONFIG_PROPERTY(bool, isPlaySound, false)
    TVR_CONFIG_PROPERTY(bool, isShowiAd, false)
    TVR_CONFIG_PROPERTY(int, EXPPerCoin, 100)  // experience per coin in the exchange
    TVR_CONFIG_PROPERTY(int, InitClassicAwardMoney, rules::factsOf(LEVEL_CLASSIC).startAwardCount)
    TVR_CONFIG_PROPERTY(int, InitFruitAwardMoney, rules::factsOf(LEVEL_FRUIT).startAwardCount)
    TVR_CONFIG_PROPERTY(int, InitAnimalAwardMoney, rules::factsOf(LEVEL_ANIMAL).startAwardCount)
    TVR_CONFIG_PROPERTY(int, InitPiratesAwardMoney, rules::factsOf(LEVEL_PIRATES).startAwardCount)
    // Income thresholds of the award rungs, as the machine table gives them.
    TVR_CONFIG_PROPERTY(int, ClassicAward1, rules::factsOf(LEVEL_CLASSIC).awardThresholds[0])
    TVR_CONFIG_PROPERTY(int, ClassicAward2, rules::factsOf(LEVEL_CLASSIC).awardThresholds[1])
    TVR_CONFIG_PROPERTY(int, ClassicAward3, rules::factsOf(LEVEL_CLASSIC).awardThresholds[2])
    TVR_CONFIG_PROPERTY(int, ClassicAward4, rules::factsOf(LEVEL_CLASSIC).awardThresholds[3])
    TVR_CONFIG_PROPERTY(int, ClassicAward5, rules::factsOf(LEVEL_CLASSIC).awardThresholds[4])
    TVR_CONFIG_PROPERTY(int, ClassicAward6, rules::factsOf(LEVEL_CLASSIC).awardThresholds[5])
    TVR_CONFIG_PROPERTY(int, ClassicAward7, rules::factsOf(LEVEL_CLASSIC).awardThresholds[6])
    TVR_CONFIG_PROPERTY(int, FruitAward1, rules::factsOf(LEVEL_FRUIT).awardThresholds[0])
    TVR_CONFIG_PROPERTY(int, FruitAward2, rules::factsOf(LEVEL_FRUIT).awardThresholds[1])
    TVR_CONFIG_PROPERTY(int, FruitAward3, rules::factsOf(LEVEL_FRUIT).awardThresholds[2])
    TVR_CONFIG_PROPERTY(int, FruitAward4, rules::factsOf(LEVEL_FRUIT).awardThresholds[3])
    TVR_CONFIG_PROPERTY(int, FruitAward5, rules::factsOf(LEVEL_FRUIT).awardThresholds[4])
    TVR_CONFIG_PROPERTY(int, AnimalAward1, rules::factsOf(LEVEL_ANIMAL).awardThresholds[0])
    TVR_CONFIG_PROPERTY(int, AnimalAward2, rules::factsOf(LEVEL_ANIMAL).awardThresholds[1])
    TVR_CONFIG_PROPERTY(int, AnimalAward3, rules::factsOf(LEVEL_ANIMAL).awardThresholds[2])
    TVR_CONFIG_PROPERTY(int, AnimalAward4, rules::factsOf(LEVEL_ANIMAL).awardThresholds[3])
    TVR_CONFIG_PROPERTY(int, AnimalAward5, rules::factsOf(LEVEL_ANIMAL).awardThresholds[4])
    TVR_CONFIG_PROPERTY(int, AnimalAward6, rules::factsOf(LEVEL_ANIMAL).awardThresholds[5])
    TVR_CONFIG_PROPERTY(int, AnimalAward7, rules::factsOf(LEVEL_ANIMAL).awardThresholds[6])
    TVR_CONFIG_PROPERTY(int, PiratesAward1, rules::factsOf(LEVEL_PIRATES).awardThresholds[0])
    TVR_CONFIG_PROPERTY(int, PiratesAward2, rules::factsOf(LEVEL_PIRATES).awardThresholds[1])
    TVR_CONFIG_PROPERTY(int, PiratesAward3, rules::factsOf(LEVEL_PIRATES).awardThresholds[2])
    TVR_CONFIG_PROPERTY(int, PiratesAward4, rules::factsOf(LEVEL_PIRATES).awardThresholds[3])
    TVR_CONFIG_PROPERTY(int, PiratesAward5, rules::factsOf(LEVEL_PIRATES).awardThresholds[4])
    TVR_CONFIG_PROPERTY(int, PiratesAward6, rules::factsOf(LEVEL_PIRATES).awardThresholds[5])
    TVR_CONFIG_PROPERTY(int, PiratesAward7, rules::factsOf(LEVEL_PIRATES).awardThresholds[6])
    TVR_CONFIG_PROPERTY(int, returnLayer, 0)  // 7 out-of-coins dialog, 1 home screen

public:
    // Acceleration, in units of gravity, above which a shake starts a spin.
    const float shakeThreshold = 1.5f;

    // Filled by the constructor, read-only afterwards.
    MachineTable menuTable;
    MachineTable classicTable;
    MachineTable fruitTable;
    MachineTable animalTable;
    MachineTable piratesTable;

    // The table of a machine by Level_Index (1 gives the home table); null for
    // any other value.
    const MachineTable* tableForLevel(int level) const;
    // Why machine level (2-5) cannot be played, "" when it can
    // (rules/MachineAvailability.h). The constructor logs each one that cannot.
    std::string unplayableReason(int level) const;

    // Splits text at every delimiter, as repeated line reads with that
    // delimiter do: "" gives no element, a trailing delimiter adds no empty
    // element, two in a row give an empty one, spaces stay. Null text gives an
    // empty array. Autoreleased array of eng::String.
    static eng::Array* componentByChar(const char* text, char delimiter);

    // Win matching (rules/WinMatching.h): award sum of a line "id,id,id"
    // against paytable rows; the text test of one row; the first row the
    // integer test accepts, split (four "0" when none; autoreleased); the
    // integer test of one row.
    static int WinGold(const eng::String* line, const eng::Array* rows);
    static bool Comparison(const eng::Array* line, const eng::Array* row);
    static eng::Array* CanWinGold(const eng::String* line, const eng::Array* rows);
    static bool CanComparison(const eng::Array* line, const eng::Array* row);

    // low + (r mod (high - low)) with r = rules::drawRandom(): low … high - 1,
    // high excluded. The process-wide lrand48 generator unless the calling
    // thread installed its own (rules/Rand48.h); callers pass high > low.
    static int getRandomNumber(int low, int high);
};

#undef TVR_CONFIG_PROPERTY
