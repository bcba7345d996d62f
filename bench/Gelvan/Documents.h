#pragma once

#include <string>

namespace bench {

// Markup 1.2 documents that compile without a diagnostic. Their DOCTYPE names the DTD's file.

// Each class has members, an object, and seven methods with 65 statements among them.
std::string DocumentOfClasses(int classCount);
// One class, whose last method has all the statements.
std::string DocumentOfOneMethod(int statementCount);
// Simple elements as the editor writes them, each with a script. The pictures are those of the examples' folder.
std::string SceneOfObjects(int objectCount);
// Objects whose comments, scripts' comments and strings hold characters beyond ASCII, or as many bytes of ASCII.
std::string SceneOfWriting(int objectCount, bool beyondAscii);

}  // namespace bench
