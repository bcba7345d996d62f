#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "compiler/symbols/Types.h"
#include "compiler/symbols/Version.h"

// What the player offers to every scene. This data is the contract between the compiler and the player.
namespace gelvan::builtin {

// The built-in classes, by their ids. `Base` is no class: it stands for what every object has.
enum class Owner : std::uint32_t {
    Base = 0,
    Objects = 1,
    Interface = 2,
    Background = 3,
    Browser = 4,
    Debug = 5,
    Math = 6,
    Strings = 7,
    System = 8,
    Document = 9,
    Trajectory = 0x101,
};

// The deprecation mask of the creators that markup 1.2 replaced. It lacks the bit of 1.1 too, so they warn in both.
inline constexpr VersionMask kDeprecatedIn12 = ~static_cast<VersionMask>(Markup::V12);

struct tParameter {
    constexpr tParameter(Type parameterType) : type(parameterType) {}  // implicit, to keep the table legible

    Type type;
    bool byReference = false;
    bool array = false;
};

struct tMethod {
    Owner owner;
    std::u16string_view name;
    std::uint32_t id;
    VersionMask since;
    std::initializer_list<tParameter> parameters;
    VersionMask currentIn = kAllVersions;
};

struct tClass {
    Owner id;
    std::u16string_view name;
    std::u16string_view objectName;  // the one global instance; empty for a class whose instances scripts create
    VersionMask since;
};

struct tConstant {
    std::u16string_view name;
    std::uint32_t value;
};

// The order counts: of two methods with one name and one parameter list, the first gives its id to both.
std::span<const tMethod> GetMethods();
std::span<const tClass> GetClasses();
std::span<const tConstant> GetConstants();

}  // namespace gelvan::builtin
