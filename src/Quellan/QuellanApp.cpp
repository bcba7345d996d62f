#include <Mordane/WmxApp.h>

namespace {

CWmxApp g_app;

}  // namespace
