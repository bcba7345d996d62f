// Another program that changes a file at the very moment that a test names, whatever this process does around it.
#pragma once

#include <platform/Result.h>

#include <functional>
#include <string>

namespace test {

// How another program changes a file: by writing over it, or by writing another beside it and renaming that over it,
// as editors and watchers that rewrite a file do.
enum class OuterChange { InPlace, Replacing };

// A shell writes `content` to `path` in that way, and is waited for.
void ChangeByAnotherProgram(const std::string& path, const std::string& content, OuterChange how);

// While it lasts, the first time that this process, on any thread, has renamed a file onto `path`, or has read the
// file at `path` to its end and then either looks at its status through the descriptor that read it or closes that,
// `change` runs before the call returns to whoever made it. So nothing that the process does after that call can come
// before the change.
class AtOnceAfter : platform::NonCopyable {
public:
    enum class Moment { Renamed, Read };

    AtOnceAfter(Moment moment, const std::string& path, std::function<void()> change);
    ~AtOnceAfter();

    bool HasRun() const;
};

}  // namespace test
