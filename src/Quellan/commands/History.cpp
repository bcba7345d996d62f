#include <Mordane/ComFactory.h>
#include <Mordane/ErrorLog.h>
#include <Quellan/IHistory.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "commands/Audience.h"

namespace {

constexpr unsigned kUndoLogLine = 149;

// A step of the user's, with the follow-ups that were made on top of it before the next one.
struct tStep {
    std::unique_ptr<ICommand> command;
    std::vector<std::unique_ptr<ICommand>> followUps;  // in the order they ran
    std::vector<std::string> places;                   // where it has been the present step since, the latest first

    void ShownAt(const std::string& place) {
        std::erase(places, place);
        places.insert(places.begin(), place);
    }

    void Undo() const {
        for (auto it = followUps.rbegin(); it != followUps.rend(); ++it) (*it)->Undo();
        command->Undo();
    }
    void Redo() const {
        command->Redo();
        for (const auto& followUp : followUps) followUp->Redo();
    }
};

class CHistory final : public TImplements<CComBase, IHistory> {
public:
    ~CHistory() override { KeepOldest(0); }

    void Create(DWORD maxSize, std::unique_ptr<ICommand> first, IViewSubscribtion* views) override {
        if (!first) WmxThrow(E_POINTER);
        KeepOldest(0);
        m_commands.push_back({std::move(first)});
        m_saved = m_current = 0;
        m_savedFollowUps = 0;
        m_maxSize = maxSize;
        m_views = views;
    }

    std::size_t GetSize() const override { return m_commands.size(); }
    DWORD GetMaxSize() const override { return m_maxSize; }

    HRESULT SetMaxSize(DWORD maxSize) override {
        return Guarded(IID_IHistory, [&] {
            if (maxSize == 0) WmxThrow(E_INVALIDARG);
            m_maxSize = maxSize;
            Trim(m_maxSize);
        });
    }

    void AddCommand(std::unique_ptr<ICommand> command) override {
        if (!command) WmxThrow(E_POINTER);
        KeepOldest(m_current + 1);
        JoinFollowUps();
        m_commands.push_back({std::move(command), {}, {m_place}});
        m_current = m_commands.size() - 1;
        // Before the views are told, since they then ask what can be undone.
        Trim(m_maxSize);
        AnnounceState();
    }

    void AddFollowUp(std::unique_ptr<ICommand> command) override {
        if (!command) WmxThrow(E_POINTER);
        m_followUps.push_back(std::move(command));
        AnnounceState();
    }

    void SetPlace(std::string place) override {
        m_place = std::move(place);
        if (!m_commands.empty()) m_commands[m_current].ShownAt(m_place);
    }

    std::vector<std::string> PlacesOfPresent() const override {
        return m_commands.empty() ? std::vector<std::string>{} : m_commands[m_current].places;
    }

    // The position only moves once the command has succeeded.
    HRESULT Undo() override {
        return Guarded(IID_IHistory, [&] {
            if (CanUndo()) {
                TakeBackFollowUps();
                UndoCurrent();
                m_commands[--m_current].ShownAt(m_place);
            }
            AnnounceState();
        });
    }

    HRESULT Redo() override {
        return Guarded(IID_IHistory, [&] {
            if (CanRedo()) {
                TakeBackFollowUps();
                m_commands[m_current + 1].Redo();
                m_commands[++m_current].ShownAt(m_place);
            }
            AnnounceState();
        });
    }

    bool CanUndo() const override { return m_current > 0; }
    bool CanRedo() const override { return m_current + 1 < m_commands.size(); }
    // What the follow-ups change is in the file only when they were made before it was written.
    bool IsModified() const override { return m_saved != m_current || m_savedFollowUps != m_followUps.size(); }

    void SetSaved() override {
        m_saved = m_current;
        m_savedFollowUps = m_followUps.size();
        AnnounceState();
    }

    void Empty() override {
        KeepOldest(m_current + 1);
        JoinFollowUps();
        Trim(0);
    }

private:
    void UndoCurrent() try { m_commands[m_current].Undo(); } catch (const CWmxException& error) {
        WmxCatchHelper(error, kUndoLogLine, "History", "Undoing command");
    }

    // One that fails stays, as it stays in the scene.
    void TakeBackFollowUps() {
        for (; !m_followUps.empty(); m_followUps.pop_back()) m_followUps.back()->Undo();
    }

    // Once a command has been made on top of them, they can only go with the present step, which is then what was
    // shown here.
    void JoinFollowUps() {
        if (m_followUps.empty()) return;
        if (m_saved == m_current) {
            if (m_savedFollowUps == m_followUps.size()) {
                m_savedFollowUps = 0;
            } else {
                m_saved.reset();
            }
        }
        tStep& step = m_commands[m_current];
        std::ranges::move(m_followUps, std::back_inserter(step.followUps));
        m_followUps.clear();
        step.places = {m_place};
    }

    // Newest first: a later command may speak of an object that goes with an earlier one.
    void KeepOldest(std::size_t count) {
        if (count <= m_current) m_followUps.clear();
        while (m_commands.size() > count) m_commands.pop_back();
        if (m_saved >= count) m_saved.reset();
    }

    void Trim(std::size_t steps) {
        for (; m_commands.size() > steps + 1 && m_current > 0; --m_current) {
            m_commands.pop_front();
            m_saved = m_saved > 0U ? std::optional(*m_saved - 1) : std::nullopt;
        }
    }

    // The history has moved, so the change stands: a view that cannot follow it does not make the call fail.
    void AnnounceState() const {
        if (!m_views) return;
        const bool modified = IsModified();
        CAudience audience(*m_views, nullptr, CAudience::Failures::GoPast);
        audience.Tell(Hint::ModifiedChanged, &modified);
        audience.ShowFirstFailure();
    }

    std::deque<tStep> m_commands;                        // oldest first
    std::vector<std::unique_ptr<ICommand>> m_followUps;  // on top of the present step, and not part of it
    std::size_t m_current = 0;
    std::optional<std::size_t> m_saved = 0;  // none when that state can no longer be reached
    std::size_t m_savedFollowUps = 0;        // on top of the saved step when it was saved
    std::string m_place;
    DWORD m_maxSize = 0;
    IViewSubscribtion* m_views = nullptr;
};

CComFactory g_factory(CLSID_CHistory, CComFactory::Create<CHistory>, "vellastrom.Historique", "vellastrom.Historique.1",
                      "Historique");

}  // namespace
