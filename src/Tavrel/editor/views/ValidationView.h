#pragma once

#include <Tavrel/controls/ListCtrlEx.h>

#include <mutex>

#include "editor/views/View.h"

// The errors and warnings of the last compile. A double click on one shows its line in the markup.
class CValidationView final : public CListCtrlEx, public CView {
public:
    enum Column { Message, Script, Line, Number };

    explicit CValidationView(COpenScene& document);

    void Update(Hint hint, const void* data) override;

    // Lists what the compile that has just ended reported, and sums it up in a few words.
    QString ShowOutcome(bool succeeded);

private:
    void AddRow(const tHintCompileProgress& diagnostic);

    std::mutex m_mutex;
    std::vector<tHintCompileProgress> m_reported;  // by the compiling thread, and not yet listed
};
