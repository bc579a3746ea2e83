#pragma once
// The queries of the three usage-tracking events, built whole whatever the
// length of their values. The *Query functions take every value in the order
// the service expects; the Event functions gather the device facts from the
// platform side (with their fallbacks) and build the same text.
#include <string>

namespace TVRTrackQuery {

std::string login(const std::string& packageId, const std::string& userId, const std::string& country,
                  const std::string& lang, const std::string& brand, const std::string& osVersion,
                  const std::string& version, int level);
std::string pay(const std::string& packageId, const std::string& userId, const std::string& orderId,
                const std::string& goodsId, int coinsCredited, int balance, int level,
                const std::string& version);
std::string coinItemGain(const std::string& packageId, const std::string& userId, const std::string& version,
                         const std::string& lang, int gain, int balance, int level);
std::string coinItemLoss(const std::string& packageId, const std::string& userId, const std::string& version,
                         const std::string& lang, int betPerLine, int balance, int level);

// "Login" with this device's facts.
std::string loginEvent(int level);
// "Pay": orderId and goodsId as the platform side passed them.
std::string payEvent(const std::string& orderId, const std::string& goodsId, int coinsCredited, int balance,
                     int level);
// "CoinItem" after a settled spin: a win above 0 reports win - betPerLine as
// gained, otherwise betPerLine as lost; balance is the one after settlement.
std::string coinItemEvent(int win, int betPerLine, int balance, int level);

}  // namespace TVRTrackQuery
