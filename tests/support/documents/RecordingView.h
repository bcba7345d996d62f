#pragma once

#include <Mordane/ComBase.h>
#include <Mordane/Exception.h>
#include <Quellan/IView.h>
#include <platform/MessageBox.h>

#include <functional>

namespace test {

// A view that notes the hints it gets, as "5" or "22(true)".
class RecordingView final : public TImplements<CComBase, IView> {
public:
    static constexpr HRESULT kFailure = E_ABORT;

    // A new view of the document.
    static TComPtr<RecordingView> Of(IUnknown& document) {
        auto view = MakeObject<RecordingView>();
        Check(Query<IViewSubscribtion>(&document)->AddView(view.Get()));
        return view;
    }

    void Update(Hint hint, const void* data) override {
        m_hints += (m_hints.empty() ? "" : " ") + std::to_string(static_cast<LONG>(hint));
        if (hint == Hint::ModifiedChanged) m_hints += HintRecord<bool>(data) ? "(true)" : "(false)";
        if (hint == Hint::CompileProgress) progress.push_back(HintRecord<tHintCompileProgress>(data));
        if (onUpdate) onUpdate(hint, data);
        if (failAt > 0 && --failAt == 0) WmxThrow(kFailure);
    }

    void ActivateFrame() override {}
    void InitialUpdate() override {}

    // Those since the last call, separated by blanks.
    std::string TakeHints() { return std::exchange(m_hints, {}); }

    std::vector<tHintCompileProgress> progress;
    std::function<void(Hint, const void*)> onUpdate;
    int failAt = 0;  // raises once, at that many hints from now

private:
    std::string m_hints;
};

// Collects the texts that are put before the user while it lives.
class ShownMessages : platform::NonCopyable {
public:
    ShownMessages()
        : m_former(platform::SetMessagePresenter(
              [this](HWND, std::string_view text, std::string_view) { m_texts.emplace_back(text); })) {}
    ~ShownMessages() { platform::SetMessagePresenter(m_former); }

    std::vector<std::string> Take() { return std::exchange(m_texts, {}); }

private:
    const platform::MessagePresenter m_former;
    std::vector<std::string> m_texts;
};

// How many references there are to an object.
inline std::uint32_t References(IUnknown& object) {
    object.AddRef();
    return object.Release();
}

}  // namespace test
