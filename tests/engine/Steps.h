// The steps by which a process changes files and the registry: each rename, link, unlink and fsync of its own.
#pragma once

namespace test {

// From now on the process is killed just before its step with that number, counted from 0.
void KillAtStep(long step);

}  // namespace test
