#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One attribute of a tag. The views point into the scanned text, and the positions count from its start.
struct tDataInfo {
    std::u16string_view name;
    std::u16string_view markup;  // what stands between the quotes
    std::size_t namePosition = 0;
    std::size_t quotePosition = 0;  // of the opening quote

    // The position behind the closing quote.
    std::size_t GetEnd() const { return quotePosition + markup.size() + 2; }

    // The value. One that uses an entity of the document raises SceneError::EntityNotSupported.
    std::u16string GetString() const;
    // The number that the value starts with, or 0.
    std::int32_t GetLong() const;
    float GetFloat() const;
    // Anything but "true" and "false" raises SceneError::InvalidData.
    bool GetBool() const;
};

// Reads the name and then the attributes of one tag, or the pseudo-attributes of an XML declaration.
class CTagScanner {
public:
    // `tagPosition` is that of the '<'.
    CTagScanner(std::u16string_view text, std::size_t tagPosition);

    std::u16string_view GetName() const { return m_name; }
    std::optional<tDataInfo> Next();
    // Reads on to the attribute of that name.
    std::optional<tDataInfo> Find(std::u16string_view name);
    // Reads all that are left; gives the position behind the last attribute, or behind the name if there are none.
    std::size_t SkipAttributes();

private:
    std::u16string_view ReadName(std::size_t position) const;

    std::u16string_view m_text;
    std::u16string_view m_name;
    std::size_t m_position;
};
