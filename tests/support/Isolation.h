#pragma once

namespace test {

// Runs the tests, each with a scratch folder, a registry and user folders of its own.
int RunIsolatedTests();

// Points the user's folders at a fresh place. A main calls it before anything can touch them.
void EnterFreshHome();

}  // namespace test
