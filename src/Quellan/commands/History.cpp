#include <Mordane/ComFactory.h>
#include <Mordane/ErrorLog.h>
#include <Quellan/IHistory.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "commands/Audience.h"

namespace {

constexpr unsigned kUndoLogLine = 149;

// Which of a step's follow-ups are in the scene: the last of them, whose own follow-up it was, and so on back. They
// form a tree, since a follow-up can be made on an earlier state of the step that was brought back.
using State = std::ptrdiff_t;
constexpr State kBare = -1;  // none of them

struct tFollowUp {
    std::unique_ptr<ICommand> command;
    State on = kBare;
};

// In the order they were made, and they go newest first: a later one may speak of an object that an earlier one
// brought.
struct tFollowUps : std::vector<tFollowUp> {
    tFollowUps() = default;
    tFollowUps(tFollowUps&&) = default;
    tFollowUps& operator=(tFollowUps&&) = default;
    ~tFollowUps() { clear(); }
    void clear() {
        while (!empty()) pop_back();
    }
};

// A step of the user's, with the follow-ups that were made on it.
struct tStep {
    std::unique_ptr<ICommand> command;
    tFollowUps followUps;
    State base = kBare;  // what the next step was made on
    // Where it has been the present step, the latest first, and in which state.
    std::vector<std::pair<std::string, State>> shown;

    void ShownAt(const std::string& place, State state) {
        std::erase_if(shown, [&](const auto& entry) { return entry.first == place; });
        shown.insert(shown.begin(), {place, state});
    }

    std::optional<State> StateAt(const std::string& place) const {
        const auto entry = std::ranges::find(shown, place, &std::pair<std::string, State>::first);
        return entry == shown.end() ? std::nullopt : std::optional(entry->second);
    }

    // From `state` back to the bare step.
    std::vector<State> Lineage(State state) const {
        std::vector<State> lineage;
        for (; state != kBare; state = followUps[static_cast<std::size_t>(state)].on) lineage.push_back(state);
        return lineage;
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
        m_state = m_savedState = kBare;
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
        m_commands[m_current].base = m_state;
        m_commands.push_back({std::move(command), {}, kBare, {{m_place, kBare}}});
        m_current = m_commands.size() - 1;
        m_state = kBare;
        // Before the views are told, since they then ask what can be undone.
        Trim(m_maxSize);
        AnnounceState();
    }

    void AddFollowUp(std::unique_ptr<ICommand> command) override {
        if (!command) WmxThrow(E_POINTER);
        tStep& step = m_commands[m_current];
        step.followUps.push_back({std::move(command), m_state});
        m_state = static_cast<State>(step.followUps.size()) - 1;
        step.ShownAt(m_place, m_state);
        AnnounceState();
    }

    void SetPlace(std::string place) override {
        m_place = std::move(place);
        if (!m_commands.empty()) m_commands[m_current].ShownAt(m_place, m_state);
    }

    std::vector<std::string> PlacesOfPresent() const override {
        std::vector<std::string> places;
        if (m_commands.empty()) return places;
        for (const auto& [place, state] : m_commands[m_current].shown) {
            if (state == m_state) places.push_back(place);
        }
        return places;
    }

    // The position only moves once the command has succeeded.
    HRESULT Undo() override {
        return Guarded(IID_IHistory, [&] {
            if (CanUndo()) {
                MoveTo(kBare);
                UndoCurrent();
                m_state = m_commands[--m_current].base;
                Arrive();
            }
            AnnounceState();
        });
    }

    HRESULT Redo() override {
        return Guarded(IID_IHistory, [&] {
            if (CanRedo()) {
                MoveTo(m_commands[m_current].base);
                m_commands[m_current + 1].command->Redo();
                ++m_current;
                m_state = kBare;
                Arrive();
            }
            AnnounceState();
        });
    }

    bool CanUndo() const override { return m_current > 0; }
    bool CanRedo() const override { return m_current + 1 < m_commands.size(); }
    // What the follow-ups change is in the file only when they were made before it was written.
    bool IsModified() const override { return m_saved != m_current || m_savedState != m_state; }

    void SetSaved() override {
        m_saved = m_current;
        m_savedState = m_state;
        AnnounceState();
    }

    // The follow-ups of the step that stays speak of objects that are gone, like the step itself, which is never
    // undone.
    void Empty() override {
        const bool saved = !IsModified();
        KeepOldest(m_current + 1);
        Trim(0);
        tStep& step = m_commands[m_current];
        step.followUps.clear();
        step.shown = {{m_place, kBare}};
        m_state = kBare;
        m_saved = saved ? std::optional<std::size_t>(m_current) : std::nullopt;
        m_savedState = kBare;
    }

private:
    void UndoCurrent() try { m_commands[m_current].command->Undo(); } catch (const CWmxException& error) {
        WmxCatchHelper(error, kUndoLogLine, "History", "Undoing command");
    }

    // Through the state that both come from. Each follow-up that is undone or redone moves the state, so that one
    // that fails leaves it where the scene is.
    void MoveTo(State target) {
        const tStep& step = m_commands[m_current];
        const std::vector<State> way = step.Lineage(target);
        while (m_state != kBare && std::ranges::find(way, m_state) == way.end()) {
            step.followUps[static_cast<std::size_t>(m_state)].command->Undo();
            m_state = step.followUps[static_cast<std::size_t>(m_state)].on;
        }
        auto next = std::ranges::find(way, m_state);
        while (next != way.begin()) {
            --next;
            step.followUps[static_cast<std::size_t>(*next)].command->Redo();
            m_state = *next;
        }
    }

    // A step comes back as it was last shown in the present place. Where it has not been shown, it comes back as it
    // was last shown anywhere, for the owner to adapt; the place is its own once the owner has said so.
    void Arrive() {
        tStep& step = m_commands[m_current];
        if (const std::optional<State> here = step.StateAt(m_place)) {
            MoveTo(*here);
            step.ShownAt(m_place, m_state);
        } else if (!step.shown.empty()) {
            MoveTo(step.shown.front().second);
        }
    }

    // Newest first: a later command may speak of an object that goes with an earlier one.
    void KeepOldest(std::size_t count) {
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

    std::deque<tStep> m_commands;  // oldest first
    std::size_t m_current = 0;
    State m_state = kBare;                   // of the present step
    std::optional<std::size_t> m_saved = 0;  // none when that state can no longer be reached
    State m_savedState = kBare;
    std::string m_place;
    DWORD m_maxSize = 0;
    IViewSubscribtion* m_views = nullptr;
};

CComFactory g_factory(CLSID_CHistory, CComFactory::Create<CHistory>, "vellastrom.Historique", "vellastrom.Historique.1",
                      "Historique");

}  // namespace
