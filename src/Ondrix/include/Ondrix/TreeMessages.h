#pragma once

#include <platform/WindowMessages.h>

#include <cstdint>
#include <string>

enum class TreeNode : std::uintptr_t { None };

struct tZTreeInsert {
    TreeNode parent = TreeNode::None;       // none: the top level
    TreeNode insertAfter = TreeNode::None;  // none: after the parent's last child
    std::string text{};
};

// lParam: const tZTreeInsert*. Answers the new TreeNode.
inline constexpr UINT ZTM_INSERTITEM = 0x1400;
