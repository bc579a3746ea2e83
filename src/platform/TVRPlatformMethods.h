#pragma once
// The platform side's methods, by name and signature: the one list the game's
// calls (TVRPlatformBridge) and every platform side the game runs on (the
// phone's class, the desktop's answers) are held to. A method renamed in one
// place only is a method the game silently falls back on, so the tests check
// that each platform side answers every entry.

namespace TVRPlatformMethods {

struct Method {
    const char* name;
    const char* signature;  // JNI form, "(Ljava/lang/String;)V"
};

inline constexpr Method openURL{"openURL", "(Ljava/lang/String;)V"};
inline constexpr Method getVersion{"getVersion", "()Ljava/lang/String;"};
inline constexpr Method setVisible{"setVisible", "()V"};
inline constexpr Method setGone{"setGone", "()V"};
inline constexpr Method rate{"rate", "()V"};
inline constexpr Method moreGame{"moreGame", "()V"};
inline constexpr Method getGoodsItemNumber{"getGoodsItemNumber", "()V"};
inline constexpr Method startCoinCarAct{"startCoinCarAct", "()V"};
inline constexpr Method checkSupportIAB{"checkSupportIAB", "()I"};
inline constexpr Method buyChips{"buyChips", "()V"};
inline constexpr Method getDeviceId{"getDeviceId", "()Ljava/lang/String;"};
inline constexpr Method getPackageId{"getPackageId", "()Ljava/lang/String;"};
inline constexpr Method getCountry{"getCountry", "()Ljava/lang/String;"};
inline constexpr Method getLanguage{"getLanguage", "()Ljava/lang/String;"};
inline constexpr Method getBrand{"getBrand", "()Ljava/lang/String;"};
inline constexpr Method getOSVersion{"getOSVersion", "()Ljava/lang/String;"};
inline constexpr Method checkIntent{"checkIntent", "()I"};

// Every method the game calls.
inline constexpr Method kAll[] = {
    openURL,    getVersion,  getGoodsItemNumber, startCoinCarAct, setVisible,  setGone,
    rate,       moreGame,    checkSupportIAB,    buyChips,        getDeviceId, getPackageId,
    getCountry, getLanguage, getBrand,           getOSVersion,    checkIntent,
};

}  // namespace TVRPlatformMethods
