#pragma once

#include <Surrow/IException.h>

#include "tools/ArrayList.h"
#include "tools/Event.h"
#include "tools/String.h"
#include "tools/Thread.h"

namespace Tools {

// The receivers of a buffer's event. They are called on its thread, as `IProgressSink` describes.
struct IProgress : virtual IObject {
    static constexpr IInterfaceInfo kInfo{MakeGuid("{4961D449-3F4A-4FB4-9ABD-FB7822D7A70D}"), u"IProgress",
                                          &IObject::kInfo};

    virtual void OnConnect() = 0;
    virtual bool OnProgress(std::uint32_t received, std::uint32_t total) = 0;
    virtual void OnDataAvailable() = 0;
    virtual void OnCancel() = 0;
};

struct IMemoryProvider : virtual IObject {
    static constexpr IInterfaceInfo kInfo{MakeGuid("{A2CAD5D2-721A-43E7-83C9-12E1C9F1B0D8}"), u"IMemoryProvider",
                                          &IObject::kInfo};

    // Waits until the bytes are there and gives a view of them; a length of 0 means up to the end. Raises when they
    // will never come.
    virtual const std::uint8_t* Map(std::uint32_t length, std::uint32_t offset) = 0;
    const std::uint8_t* Map(std::uint32_t length) { return Map(length, 0); }
    virtual void Unmap(const std::uint8_t* view) = 0;
    // Of a view; for null, of the whole once it is complete.
    virtual std::uint32_t GetSize(const std::uint8_t* view) = 0;
};

class tBoxed;

// Downloads one URL into memory, where any number of threads can read it while it arrives. Connect to its `IProgress`
// event, then start it; it lets go of the receivers when it has ended.
class cURLBuffer final : public cThread, public IMemoryProvider {
public:
    static constexpr cObjectType kType{"cURLBuffer", &cThread::kType, {&IMemoryProvider::kInfo}};
    const cObjectType& GetType() const override { return kType; }

    explicit cURLBuffer(cString url);
    ~cURLBuffer() override;

    void Start() override;
    // Cancels every running download without a word to its receivers, and waits a little for the threads: one that
    // is still at work when the process exits would crash it.
    static void AbandonAll();

    std::vector<IEvent*> GetEvents() override { return {m_progress.Get()}; }

    using IMemoryProvider::Map;
    const std::uint8_t* Map(std::uint32_t length, std::uint32_t offset) override;
    void Unmap(const std::uint8_t* view) override;
    std::uint32_t GetSize(const std::uint8_t* view) override;

private:
    std::int32_t Run() override;
    void Transfer();
    std::uint32_t Append(platform::ByteSpan data);
    void Fail(ExceptionPtr error);
    void WakeReadersForGood();

    // Until that many bytes have arrived, or else the end. Raises the download's failure.
    void AwaitBytes(std::unique_lock<std::mutex>& lock, std::uint64_t count);
    std::optional<int> FindView(const std::uint8_t* address) const;

    const cString m_url;
    const TComPtr<cEvent> m_progress = MakeObject<cEvent>(IProgress::kInfo.id);

    std::mutex m_dataMutex;  // guards all below
    std::condition_variable m_arrived;
    TComPtr<tBoxed> m_block;
    std::uint32_t m_received = 0;
    bool m_done = false;
    ExceptionPtr m_error;
    const TComPtr<cArrayList> m_views = MakeObject<cArrayList>();
};

}  // namespace Tools
