#pragma once
// The committed machine lists loaded once for the simulator tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SimMachines.h"
#include "TestSupport.h"

namespace sim_test {

inline std::string sourceAssets() {
    return testing_support::sourceDir() + "/assets";
}

inline const sim::Machines& machines() {
    static std::unique_ptr<sim::Machines> loaded = [] {
        testing_support::LogCapture quiet;
        std::string why;
        auto m = sim::Machines::load(sourceAssets(), &why);
        if (!m) ADD_FAILURE() << why;
        return m;
    }();
    return *loaded;
}

}  // namespace sim_test
