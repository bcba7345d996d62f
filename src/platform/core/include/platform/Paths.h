// Paths as scenes write them, paths of this system, and the folders that the program knows.
//
// A scene may write '\' between folders, as its authors' other tools do. A path that the user gives, or that this
// system makes, is a Linux path, in which '\' is a character of a name.
#pragma once

#include <platform/Types.h>

#include <string>

namespace platform {

// Turns a path as it was written into the file to open: '\' becomes '/', a path that does not start with one lies under
// `base` (when that is given), and each name that is missing is tried again ignoring case.
CORVATH_API std::string ResolvePath(std::string_view written, std::string_view base = {});

// The same for a Linux path, whose back-slashes are characters of its names: only the case of a missing name is
// overlooked.
CORVATH_API std::string ResolveCase(std::string_view path);

// The same for a Linux path of a file to be written. Its own name is taken as it is, so that "B" never overwrites "b".
CORVATH_API std::string ResolvePathForWriting(std::string_view path);

// A written path that starts with either separator. Touches no file.
CORVATH_API bool IsAbsolutePath(std::string_view written);
// The name of a written path, after its last separator of either kind: "pictures\\sea.png" -> "sea.png".
CORVATH_API std::string_view WrittenFileNameOf(std::string_view written);

// These take Linux paths, and touch no file.
CORVATH_API std::string JoinPath(std::string_view folder, std::string_view name);  // the bare name for no folder
CORVATH_API std::string_view FolderOf(std::string_view path);                      // "a/b.c" -> "a", "/b" -> "/"
CORVATH_API std::string_view FileNameOf(std::string_view path);                    // "a/b.c" -> "b.c"
CORVATH_API std::string_view ExtensionOf(std::string_view path);                   // "a/b.c" -> "c", "a.b/c" -> ""

// From the root, without "." and "..".
CORVATH_API std::string AbsolutePath(std::string_view path);
// The way from a folder to a file as scenes keep it, with back-slashes; `path` itself when there is none.
CORVATH_API std::string RelativePath(std::string_view path, std::string_view folder);

// None of these ends in a separator. The first two are found from where this library lies, and may be read-only; the
// user's folders may not exist yet.
CORVATH_API std::string LibraryFolder();
CORVATH_API std::string DataFolder();
CORVATH_API std::string UserConfigFolder();  // $XDG_CONFIG_HOME/corvath
CORVATH_API std::string UserDataFolder();    // $XDG_DATA_HOME/corvath

}  // namespace platform
