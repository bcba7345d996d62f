// The angles of the library's small animations, in whole degrees.
#pragma once

constexpr int Turned(int angle, int step) {
    constexpr int kFullTurn = 360;
    return angle + step >= kFullTurn ? 0 : angle + step;
}

constexpr double Radians(int angle) {
    constexpr double kHalfTurn = 3.14;  // the pixels that the animations touch follow from this value, not from pi
    return angle * kHalfTurn / 180;
}
