#pragma once
// One finger on the screen, from touch-began to ended or cancelled.
// Locations are design points (origin bottom left, y up).
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace eng {

class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : id_(id), start_(location), previous_(location), location_(location) {}

    // The host's id for the finger; unique among the touches down at a time.
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // Used by the dispatcher when the finger moves.
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 start_, previous_, location_;
};

}  // namespace eng
