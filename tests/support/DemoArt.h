#pragma once
// Images made in code for the presenter's tests and benchmark, put in the
// texture cache under a key of their own so sprites can use them by name.
#include <string>

#include "engine/Geometry.h"

namespace eng {
class Texture2D;
}

namespace desktop {

// A w x h texture of one colour (straight alpha), cached under key.
eng::Texture2D* makeSolidTexture(const std::string& key, int w, int h, eng::Color4B color);
// A size x size disc of color with a lighter rim and clear corners.
eng::Texture2D* makeDiscTexture(const std::string& key, int size, eng::Color3B color);

}  // namespace desktop
