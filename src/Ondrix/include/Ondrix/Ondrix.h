#pragma once

#include <platform/Types.h>

// The controls library. Its windows are created by class name (platform::CreateWindow) and driven by the messages in
// the headers beside this one.

inline constexpr char kSceneWindowClass[] = "vellastrom.scene";      // SceneMessages.h, SceneNotifications.h
inline constexpr char kTreeWindowClass[] = "vellastrom.tree";        // TreeMessages.h
inline constexpr char kFrameListWindowClass[] = "vellastrom.msdi";   // FrameListMessages.h
inline constexpr char kPreviewWindowClass[] = "vellastrom.preview";  // PreviewMessages.h
inline constexpr char kTextViewWindowClass[] = "vellastrom.zeml";    // TextViewMessages.h
inline constexpr char kTestWindowClass[] = "vellastrom.test";        // paints itself red

// The first call registers the classes and starts the engine that the scene windows share; later calls only count.
// Throws CWmxException, and counts even then.
CORVATH_API void InitWindowClass();

// The call that balances the first undoes it; the engine ends once the last scene window is gone too.
CORVATH_API void UninitWindowClass();
