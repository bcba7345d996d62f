#include "URLBuffer.h"

#include <Surrow/IDownload.h>
#include <platform/ScopeExit.h>
#include <platform/Transfer.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>

#include "tools/Exception.h"

namespace Tools {

// A block of memory that never moves.
class tBoxed final : public cObject {
public:
    static constexpr cObjectType kType{
        "tURLAlloc::tBoxed", &cObject::kType, {}, MakeGuid("{FB5E1539-9BD7-4893-8B0D-67ED777BDECF}")};
    const cObjectType& GetType() const override { return kType; }

    explicit tBoxed(std::size_t size) : bytes(size == 0 ? nullptr : static_cast<std::uint8_t*>(Allocate(size)), size) {}
    ~tBoxed() override { std::free(bytes.data()); }

    const std::span<std::uint8_t> bytes;
};

namespace {

constexpr std::uint64_t kMostBytes = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kEverything = kMostBytes + 1;

// A view. It keeps its block when the buffer moves on to a larger one.
class cURLMapping final : public cObject {
public:
    static constexpr cObjectType kType{
        "cURLMapping", &cObject::kType, {}, MakeGuid("{C20C241A-69CF-4D9A-A990-F5CB400C79FE}")};
    const cObjectType& GetType() const override { return kType; }

    cURLMapping(TComPtr<tBoxed> block, std::uint32_t offset, std::uint32_t length)
        : m_block(std::move(block)), m_bytes(m_block->bytes.subspan(offset, length)) {}

    platform::ByteSpan Bytes() const { return m_bytes; }

private:
    TComPtr<tBoxed> m_block;
    platform::ByteSpan m_bytes;
};

platform::ByteSpan BytesOf(const ObjectPtr& view) {
    return dynamic_cast<cURLMapping&>(*view).Bytes();
}

// The buffers from `Start` to the end of `Run`, while their threads keep them alive.
class cRunningBuffers {
public:
    // Never destroyed: a thread that a receiver holds up may end after the static objects.
    static cRunningBuffers& Instance() {
        static auto* const instance = new cRunningBuffers;
        return *instance;
    }

    void Add(cURLBuffer* buffer) {
        const std::scoped_lock lock(m_mutex);
        m_buffers.insert(buffer);
    }

    void Remove(cURLBuffer* buffer) {
        const std::scoped_lock lock(m_mutex);
        m_buffers.erase(buffer);
    }

    std::vector<TComPtr<cURLBuffer>> List() const {
        const std::scoped_lock lock(m_mutex);
        return {m_buffers.begin(), m_buffers.end()};
    }

private:
    mutable std::mutex m_mutex;
    std::set<cURLBuffer*> m_buffers;
};

}  // namespace

cURLBuffer::cURLBuffer(cString url) : m_url(std::move(url)), m_block(MakeObject<tBoxed>(0U)) {}

cURLBuffer::~cURLBuffer() = default;

void cURLBuffer::Start() {
    if (GetState() != ThreadState::Created) return;  // a second transfer would be appended to the first
    cRunningBuffers::Instance().Add(this);
    platform::ScopeExit forget([this] { cRunningBuffers::Instance().Remove(this); });
    cThread::Start();
    forget.Dismiss();
}

void cURLBuffer::AbandonAll() {
    constexpr std::chrono::seconds kPatience(3);  // a silent transfer looks up once a second
    const auto buffers = cRunningBuffers::Instance().List();
    for (const auto& buffer : buffers) {
        buffer->m_progress->DisconnectAll();
        buffer->Stop(Time::zero());
    }
    for (const auto& buffer : buffers) buffer->Wait(kPatience);
}

const std::uint8_t* cURLBuffer::Map(std::uint32_t length, std::uint32_t offset) {
    std::unique_lock lock(m_dataMutex);
    const std::uint64_t end = std::uint64_t{offset} + length;
    AwaitBytes(lock, length == 0 ? kEverything : end);
    if (end > m_received) ThrowArgumentOutOfRange(offset > m_received ? "offset" : "length", "cURLBuffer::Map");

    const auto view = MakeObject<cURLMapping>(m_block, offset, length == 0 ? m_received - offset : length);
    m_views->Add(view);
    return view->Bytes().data();
}

void cURLBuffer::Unmap(const std::uint8_t* view) {
    const std::scoped_lock lock(m_dataMutex);
    if (const auto index = FindView(view)) m_views->RemoveAt(*index);
}

std::uint32_t cURLBuffer::GetSize(const std::uint8_t* view) {
    std::unique_lock lock(m_dataMutex);
    if (!view) {
        AwaitBytes(lock, kEverything);
        return m_received;
    }
    const auto index = FindView(view);
    if (!index) ThrowNullReference();
    return static_cast<std::uint32_t>(BytesOf(m_views->Item(*index)).size());
}

std::int32_t cURLBuffer::Run() {
    const platform::ScopeExit retire([this] {
        m_progress->DisconnectAll();  // a receiver that owns this buffer would otherwise never end
        cRunningBuffers::Instance().Remove(this);
    });
    try {
        Transfer();
    } catch (...) {
        Fail(CurrentException());
        return 0;
    }
    WakeReadersForGood();
    m_progress->Fire(&IProgress::OnDataAvailable);
    return 0;
}

void cURLBuffer::Transfer() {
    std::uint32_t announced = 0;
    const auto onResponse = [&](std::optional<std::uint64_t> length) {
        announced = static_cast<std::uint32_t>(length.value_or(IProgressSink::kUnknownTotal));
        m_progress->Fire(&IProgress::OnConnect);
        return true;
    };
    const auto onData = [&](platform::ByteSpan data) {
        const std::uint32_t received = Append(data);
        return m_progress->Ask(&IProgress::OnProgress, received, std::max(announced, received));
    };
    const platform::TransferOptions options{
        .userAgent = "vellastrom.player", .useProxy = false, .maxBytes = kMostBytes};
    const platform::TransferResult result =
        platform::Download(m_url.c_str(), options, {onResponse, onData, [this] { return Checkpoint(); }});
    switch (result.status) {
        case platform::TransferStatus::Complete: return;
        case platform::TransferStatus::Cancelled: ThrowFileCancel(m_url);
        case platform::TransferStatus::HttpError: ThrowFileNotFound(m_url);
        case platform::TransferStatus::TooLarge: ThrowOutOfMemory();
        case platform::TransferStatus::Failed: ThrowFileError(m_url, result.errorText);
    }
}

std::uint32_t cURLBuffer::Append(platform::ByteSpan data) {
    const std::scoped_lock lock(m_dataMutex);
    const std::uint64_t needed = m_received + data.size();
    if (needed > m_block->bytes.size()) {
        const auto larger = MakeObject<tBoxed>(std::min(2 * needed, kMostBytes));
        std::ranges::copy(m_block->bytes.first(m_received), larger->bytes.begin());
        m_block = larger;
    }
    std::ranges::copy(data, m_block->bytes.begin() + m_received);
    m_received = static_cast<std::uint32_t>(needed);
    m_arrived.notify_all();
    return m_received;
}

void cURLBuffer::Fail(ExceptionPtr error) {
    const platform::ScopeExit wakeReaders([this] { WakeReadersForGood(); });
    std::unique_lock lock(m_dataMutex);
    m_error = std::move(error);
    lock.unlock();
    m_progress->Fire(&IProgress::OnCancel);
}

void cURLBuffer::WakeReadersForGood() {
    const std::scoped_lock lock(m_dataMutex);
    m_done = true;
    m_arrived.notify_all();
}

void cURLBuffer::AwaitBytes(std::unique_lock<std::mutex>& lock, std::uint64_t count) {
    const auto settled = [&] { return m_done || m_received >= count; };
    if (!IsCallingThread()) m_arrived.wait(lock, settled);
    if (m_error) throw ExceptionPtr(m_error);
    if (!settled()) ThrowInvalidOperation("a receiver of the download's events cannot wait for it");
}

std::optional<int> cURLBuffer::FindView(const std::uint8_t* address) const {
    for (int index = 0; index < m_views->Count(); ++index) {
        if (BytesOf(m_views->Item(index)).data() == address) return index;
    }
    return std::nullopt;
}

}  // namespace Tools
