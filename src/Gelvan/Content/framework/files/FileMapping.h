#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/Errors.h"
#include "framework/values/WString.h"

namespace gelvan {

enum MemoryAccess : unsigned { kReadAccess = 1, kWriteAccess = 2, kCodeAccess = 4 };

// Hands out views of some content. A view lasts until it is freed or its provider goes.
class IMemoryProvider {
public:
    virtual ~IMemoryProvider() = default;

    // A view of `size` bytes (0: all the rest) from the offset; null when they are not all there.
    virtual std::uint8_t* Allocate(std::size_t size, std::size_t offset = 0) = 0;
    virtual void Free(const void* view) = 0;
    // Whether this is a live view that allows those kinds of MemoryAccess.
    virtual bool Check(const void* view, unsigned access) const = 0;
    // The size of a view, 0 for an unknown one; for null, the size of the whole content.
    virtual std::size_t Size(const void* view = nullptr) const = 0;
};

// Content that is held whole in memory, so that nothing another program does to its source can fault a reader.
class cMemoryContent : public IMemoryProvider {
public:
    std::uint8_t* Allocate(std::size_t size, std::size_t offset = 0) override;
    void Free(const void* view) override;
    bool Check(const void* view, unsigned access) const override;
    std::size_t Size(const void* view = nullptr) const override;

    // All of the content; most readers need no more than this.
    std::span<const std::uint8_t> Content() const { return m_bytes; }

protected:
    // Replaces the content and forgets its views.
    void SetContent(std::vector<std::uint8_t> bytes, unsigned allowedAccess);

private:
    std::vector<std::span<const std::uint8_t>>::const_iterator FindView(const void* view) const;

    std::vector<std::uint8_t> m_bytes;
    unsigned m_allowedAccess = 0;
    std::vector<std::span<const std::uint8_t>> m_views;
};

// The most that is read from one file or URL: its size in bits must fit a length field of the stream.
inline constexpr std::uint64_t kMaxContentSize = (std::uint64_t{1} << 28) - 1;

// Content downloaded by http, https or ftp.
class cURLMapping : public cMemoryContent {
public:
    // Returns when the download has ended: errors::UrlNotFound unless all of it arrived, errors::ContentTooLarge
    // beyond kMaxContentSize.
    tErrorID Open(cWStringView url);
};

// Content named by a path or a URL.
class cFileMapping : public cMemoryContent {
public:
    cFileMapping() = default;
    cFileMapping(const cFileMapping&) = delete;
    cFileMapping& operator=(const cFileMapping&) = delete;
    ~cFileMapping() override { Close(); }

    // Reads all of a file or URL; a relative name is looked for in the base folder. errors::FileNotFound for a file
    // that is missing, unreadable or empty, errors::ContentTooLarge beyond kMaxContentSize.
    tErrorID Open(cWStringView name, cWStringView baseFolder = {});
    // Opens or creates a file as `size` bytes (0: as many as it has) that may be changed until Close saves them.
    tErrorID OpenForWriting(cWStringView name, std::size_t size, cWStringView baseFolder = {});
    // Only this tells whether the bytes were saved; the destructor can merely try.
    tErrorID Close();

    bool IsOpen() const { return !Content().empty(); }
    // The size of what Open last refused as too large; of a download, the least that it can be.
    std::uint64_t GetRefusedSize() const { return m_refusedSize; }
    // Whether what Open last refused as not found is there, but empty.
    bool WasEmpty() const { return m_wasEmpty; }

private:
    std::string m_pathToSave;
    std::uint64_t m_refusedSize = 0;
    bool m_wasEmpty = false;
};

// Whether the name's first ':' follows only letters and digits, and is followed by "//".
bool IsUrl(cWStringView name);

}  // namespace gelvan
