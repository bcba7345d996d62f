#pragma once

#define PLATFORM_WINDOW_API __attribute__((visibility("default")))
