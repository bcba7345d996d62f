#include <Mordane/ComFactory.h>
#include <Mordane/ErrorLog.h>

#include "commands/Commands.h"

namespace {

template <class Command>
std::unique_ptr<ICommand> Create() {
    return std::make_unique<Command>();
}

constexpr struct {
    CommandId id;
    std::unique_ptr<ICommand> (*create)();
} kCommands[] = {
    {CommandId::OpenDoc, Create<CCmdOpenDoc>},
    {CommandId::AddImage, Create<CCmdAddImage>},
    {CommandId::SetImageAttributes, Create<CCmdSetImageAttributes>},
    {CommandId::SetObjectAttributes, Create<CCmdSetObjectAttributes>},
    {CommandId::AddTimer, Create<CCmdAddTimer>},
    {CommandId::SetTimerAttributes, Create<CCmdSetTimerAttributes>},
    {CommandId::AddBackgroundEvent, Create<CCmdAddBackgroundEvent>},
    {CommandId::SetBGEventAttributes, Create<CCmdSetBGEventAttributes>},
    {CommandId::AddBrowserEvent, Create<CCmdAddBrowserEvent>},
    {CommandId::SetBroEventAttributes, Create<CCmdSetBroEventAttributes>},
    {CommandId::AddBackground, Create<CCmdAddBackground>},
    {CommandId::SetBackground, Create<CCmdSetBackground>},
    {CommandId::ProcessEventForObject, Create<CCmdProcessEventForObject>},
    {CommandId::RemoveObject, Create<CCmdRemoveObject>},
    {CommandId::UpdateZEMLVersion, Create<CCmdUpdateZEMLVersion>},
};

constexpr tLogSite kCreating = {95, "CmdFactory", "Creating command"};

std::unique_ptr<ICommand> CommandOf(CommandId id) try {
    WmxTrace(kCreating.line, kCreating.source, kCreating.text);
    for (const auto& row : kCommands) {
        if (row.id == id) return row.create();
    }
    return nullptr;
} catch (...) {
    WmxCatchHelper(WmxCurrentException(), kCreating.line, kCreating.source, kCreating.text);
}

class CCmdFactory final : public TImplements<CComBase, ICmdFactory> {
public:
    HRESULT CreateCommand(CommandId id, std::unique_ptr<ICommand>& command) override {
        command.reset();
        return Guarded(IID_ICmdFactory, [&] { command = CommandOf(id); });
    }
};

CComFactory g_factory(CLSID_CCmdFactory, CComFactory::Create<CCmdFactory>, "vellastrom.CmdFactory",
                      "vellastrom.CmdFactory.1", "Fabrique de Commandes");

}  // namespace
