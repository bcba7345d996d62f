// Linked into every library and program, for `ReadFileVersion` to find.
[[gnu::used]] static constexpr char kVersionMarker[] = "@(#)version " CORVATH_VERSION;
