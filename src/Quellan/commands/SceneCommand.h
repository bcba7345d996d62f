#pragma once

#include <Quellan/ICommand.h>

#include <optional>

#include "commands/CommandTransaction.h"

// Where the error log says that something happened.
struct tLogSite {
    unsigned line;
    std::string_view source;
    std::string_view text;
};

// A command that is a sequence of steps, which it owns. A derived class only says which steps its argument comes to.
class CSceneCommand : public ICommand {
public:
    ~CSceneCommand() override;

    HRESULT Execute(IEditorScene& scene, const CommandArgument& argument, IViewSubscribtion* views,
                    IView* sender) final;
    void Undo() final;
    void Redo() final;

protected:
    // A running `Execute`.
    class CExecution {
    public:
        CExecution(CSceneCommand& command, IEditorScene& scene, const CommandArgument& argument, IView* sender);

        // E_INVALIDARG for an argument of another type, and E_POINTER for a null record.
        template <class Type>
        Type Argument() const {
            const Type* argument = std::get_if<Type>(&m_argument);
            if (!argument) WmxThrow(E_INVALIDARG);
            if constexpr (std::is_pointer_v<Type>) {
                if (!*argument) WmxThrow(E_POINTER);
            }
            return *argument;
        }

        // Adds a step to the command, executes it and tells the views.
        template <class Step, class Input>
        const Step& Run(Input&& input) {
            auto& step = static_cast<Step&>(*m_command.m_steps.emplace_back(std::make_unique<Step>(m_scene)));
            m_transaction.Take(step, [&] { step.Execute(input); });
            return step;
        }

        void Finish() { m_command.Finish(m_transaction); }

    private:
        CSceneCommand& m_command;
        IEditorScene& m_scene;
        const CommandArgument& m_argument;
        CCommandTransaction m_transaction;
    };

    virtual HRESULT Perform(CExecution& execution) = 0;

    // Sent after all steps, in either direction.
    virtual void AnnounceWhole(CAudience&) const {}
    // Last first, unless the steps are independent. A failed Execute or Redo is rolled back in the same order.
    virtual std::vector<CSubCommand*> UndoOrder() const;
    // Where a failure of `Execute` is logged, if it is.
    virtual std::optional<tLogSite> FailureSite() const { return std::nullopt; }

private:
    // First first; a failed Undo is rolled back in this order.
    std::vector<CSubCommand*> RedoOrder() const;
    CCommandTransaction::Order UndoOrderOf() const {
        return [this] { return UndoOrder(); };
    }
    CCommandTransaction::Order RedoOrderOf() const {
        return [this] { return RedoOrder(); };
    }
    void Finish(CCommandTransaction& transaction) const;

    IViewSubscribtion* m_views = nullptr;
    std::vector<std::unique_ptr<CSubCommand>> m_steps;
};
