#pragma once

#include <memory>
#include <vector>

#include "XMLParsing/ZEMLBuffer.h"

// A planned change to a tree. Planning may fail and touches nothing; carrying the plan out, in either direction,
// cannot fail. The change owns those of its nodes that are out of the tree.
class CMarkupChange {
public:
    // Plans to add a prepared node.
    void Link(std::unique_ptr<tZEMLBuffer> node);
    // Plans to add a prepared opening tag, and a closing tag for it.
    tZEMLBuffer& LinkElement(std::unique_ptr<tZEMLBuffer> openingTag);
    // Plans to remove a node; an opening tag takes its content and its closing tag along.
    void Unlink(tZEMLBuffer& node);
    // Plans to give a node the text of one of its edits.
    void Rewrite(tZEMLBuffer& node, tHistoInfo text);
    // Plans to make an empty tag into a pair, so that it can take children. Does nothing to an opening tag.
    void Open(tZEMLBuffer& element);

    void Redo() noexcept;
    void Undo() noexcept;

private:
    // Doing a step twice undoes it.
    struct tStep {
        tZEMLBuffer* node;
        std::unique_ptr<tZEMLBuffer> unlinked;
        std::optional<tHistoInfo> otherText;

        void Toggle() noexcept;
    };

    std::vector<tStep> m_steps;
};
