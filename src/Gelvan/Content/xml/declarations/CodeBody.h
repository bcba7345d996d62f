#pragma once

#include <string_view>

namespace gelvan {

class tScriptPlaces;

// The holder of one script: a CODE element, or the MESSAGE around it.
class tCodeBody {
public:
    // Valid until the text is changed.
    virtual std::u16string_view GetText() const = 0;
    virtual void SetText(std::u16string_view text) = 0;
    virtual void AppendText(std::u16string_view text) = 0;
    // The last change to a script: statements that its author did not write, on one line. Diagnostics do not count
    // their columns.
    virtual void InsertGenerated(std::size_t index, std::u16string_view statements) = 0;
    // Where the text stands in the document. Whoever changes the text says where the new characters stand.
    virtual tScriptPlaces& GetPlaces() = 0;

    // A script with errors counts as compiled too: the errors are with the diagnostics.
    virtual bool IsCompiled() const = 0;
    virtual void Compile() = 0;

protected:
    ~tCodeBody() = default;
};

}  // namespace gelvan
