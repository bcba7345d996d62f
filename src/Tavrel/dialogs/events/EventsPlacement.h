#pragma once

#include <QRect>

#include <optional>

// Where the events dialog stood when it was last confirmed, as the user's registry keeps it.
struct tEventsPlacement {
    // Nothing unless all the values are there.
    static std::optional<tEventsPlacement> Load();
    // Raises CWmxException.
    void Save() const;

    QRect window;
    bool panOpen = false;
};
