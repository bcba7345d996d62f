// The steps by which a process changes files and the registry: each rename, link, unlink and fsync of its own.
#pragma once

#include <string>
#include <vector>

namespace test {

// From now on the process is killed just before its step with that number, counted from 0.
void KillAtStep(long step);
// From now on the step with that number fails, as a disk that gives an input or output error would have it.
void FailAtStep(long step);
// Whether the process has come to the step that was chosen.
bool CameToStep();

// From now on the process's writes, flushes and changes of names are watched as a crash of the system would see them:
// what is written to a file lasts only once the file is flushed, and a name that is made, changed or removed only once
// its folder is. The record at `record` tells of changes below `installation`, which the watch holds the process to:
// no name there changes while the record's own last change is not flushed, and the record commits and goes only while
// every file and folder there that the process changed is flushed; the record of an update that was undone goes with
// a flush. Each time the process breaks that is kept, in words.
void WatchFlushes(const std::string& installation, const std::string& record);
std::vector<std::string> FlushBreaches();

}  // namespace test
