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

    // Between these two, diagnostics are listed as they come. The second sums them up in a few words.
    void BeginCompile();
    QString ShowOutcome(bool succeeded);

protected:
    void customEvent(QEvent* event) override;

private:
    void ListReported();
    void AddRow(const tHintCompileProgress& diagnostic);
    QTreeWidgetItem* AddMessage(const QString& text, UINT icon);
    void ShowWhetherStale();

    int m_errors = 0;
    int m_warnings = 0;
    std::u16string m_validated;  // the text of the scene when the results were found
    bool m_isStale = false;      // the text has changed since, and a note at the top says so

    std::mutex m_mutex;
    std::vector<tHintCompileProgress> m_reported;  // by the compiling thread, and not yet listed
};
