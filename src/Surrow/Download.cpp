#include <Surrow/IDownload.h>
#include <platform/ScopeExit.h>

#include <map>

#include "URLBuffer.h"
#include "tools/ComObject.h"
#include "tools/Exception.h"

namespace Tools {
namespace {

// Maps the client's calls onto the current buffer and relays that buffer's events to the client's sinks.
class cDownload final : public cComObject, public IDownload, public IProgress {
public:
    static const cObjectType kType;
    const cObjectType& GetType() const override { return kType; }

    HRESULT QueryInterface(const IID& iid, void** out) override {
        return iid == IID_IDownload ? QuerySoleInterface<IDownload>(*this, iid, out)
                                    : cComObject::QueryInterface(iid, out);
    }
    std::uint32_t AddRef() override { return cComObject::AddRef(); }
    std::uint32_t Release() override { return cComObject::Release(); }

    void Open(std::string_view url) override {
        const auto buffer = MakeObject<cURLBuffer>(url);
        Replace({buffer, buffer->GetEvent(IProgress::kInfo.id).Connect(*this)});
        platform::ScopeExit closeUnstarted([this] { Close(); });
        buffer->Start();
        closeUnstarted.Dismiss();
    }

    void Close() override { Replace({}); }

    std::uint32_t GetSize() override { return CurrentBuffer()->GetSize(nullptr); }

    const std::uint8_t* GetData() override {
        const auto buffer = CurrentBuffer();
        const std::uint8_t* data = buffer->Map(0);
        const std::scoped_lock lock(m_mutex);
        m_handedOut.emplace(data, buffer);
        return data;
    }

    void ReleaseData(const std::uint8_t* data) override {
        std::unique_lock lock(m_mutex);
        const auto view = m_handedOut.extract(data);
        lock.unlock();
        (view ? view.mapped() : CurrentBuffer())->Unmap(data);
    }

    void OnConnect() override { Fire(&IProgressSink::OnConnect); }
    void OnDataAvailable() override { Fire(&IProgressSink::OnDataAvailable); }
    void OnCancel() override { Fire(&IProgressSink::OnCancel); }

    bool OnProgress(std::uint32_t received, std::uint32_t total) override {
        return m_sinks->GetSinks().AllOf(
            [&](IUnknown& sink) { return static_cast<IProgressSink&>(sink).OnProgress(received, total); });
    }

private:
    struct Attachment {
        TComPtr<IMemoryProvider> buffer;
        DWORD cookie = 0;
    };

    void Replace(Attachment attachment) {
        std::unique_lock lock(m_mutex);
        std::swap(m_current, attachment);
        lock.unlock();
        if (attachment.buffer) attachment.buffer->GetEvent(IProgress::kInfo.id).Disconnect(attachment.cookie);
    }

    TComPtr<IMemoryProvider> CurrentBuffer() const {
        const std::scoped_lock lock(m_mutex);
        if (!m_current.buffer) ThrowNullReference();
        return m_current.buffer;
    }

    void Fire(void (IProgressSink::*event)()) const {
        m_sinks->GetSinks().ForEach([&](IUnknown& sink) { (static_cast<IProgressSink&>(sink).*event)(); });
    }

    const TComPtr<CCnxPoint> m_sinks = CCnxPointContainer::Open(IID_IProgressSink);

    mutable std::mutex m_mutex;  // sinks may call in from the download's thread
    Attachment m_current;
    std::multimap<const std::uint8_t*, TComPtr<IMemoryProvider>> m_handedOut;  // each view with its buffer
};

constexpr cObjectType cDownload::kType{
    "cDownload", &cComObject::kType, {&IProgress::kInfo}, CLSID_Download, []() -> TComPtr<cObject> {
        return MakeObject<cDownload>();
    }};

const cComClass g_class(cDownload::kType, "corvath.download", "corvath.download.1",
                        "corvath progressive download component");

}  // namespace
}  // namespace Tools
