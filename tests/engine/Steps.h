// The steps by which a process changes files and the registry: each rename, link, unlink and fsync of its own.
#pragma once

namespace test {

// From now on the process is killed just before its step with that number, counted from 0.
void KillAtStep(long step);
// From now on the step with that number fails, as a disk that gives an input or output error would have it.
void FailAtStep(long step);
// Whether the process has come to the step that was chosen.
bool CameToStep();

}  // namespace test
