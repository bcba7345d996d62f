#pragma once

#include <support/zrf/CodeReader.h>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Takes a ZRF stream apart, as a player would. It shares no code with the compiler, so that each checks the other.
namespace test::zrf {

struct Message {
    std::uint32_t id = 0;
    std::uint32_t variableCount = 0;  // parameters and locals
    std::string bits;                 // the body as '0' and '1'; empty when there is none

    // The body as ReadCode prints it.
    std::string Code(const Names& names = {}) const;
};

struct Class {
    std::uint32_t id = 0;
    std::uint32_t parent = 0;
    std::uint32_t memberCount = 0;
    std::vector<Message> messages;

    // Throws std::out_of_range when the class has no such message.
    const Message& GetMessage(std::uint32_t messageId) const;
};

struct Object {
    std::uint32_t id = 0;
    std::uint32_t classId = 0;
};

struct Bitmap {
    std::uint32_t id = 0;
    std::uint32_t fileType = 0;
    std::uint32_t trigger = 0;
    std::vector<std::string> files;  // their bytes
};

struct View {
    std::uint32_t id = 0;
    std::uint32_t classId = 0;
    // What the record holds, by attribute name: "m2" for member 2, else the number ("-3", "0.5"). Opacity is always
    // there, and x and y, scalex and scaley, centerx and centery come in pairs.
    std::map<std::string, std::string> attributes;
    std::string transformBits;
    std::vector<std::uint32_t> materials;
};

struct Stream {
    std::uint32_t version = 0;  // 0x100 or 0x102
    std::vector<Class> classes;
    std::vector<Object> objects;
    std::vector<Bitmap> bitmaps;
    std::vector<View> views;
    std::string order;  // a letter for each record: C, O, B or V
};

// Reads a whole stream that has no resource header. Throws FormatError unless every bit is accounted for and every
// stated length is the real one.
Stream ReadStream(std::span<const std::uint8_t> bytes);

// The bytes as '0' and '1', most significant bit first.
std::string ToBits(std::span<const std::uint8_t> bytes);

}  // namespace test::zrf
