#pragma once

#include <Quellan/SiteModel.h>

#include <optional>
#include <string>

// The item that a page describes.
struct tSitePageItem {
    enum class Kind { Connection, Theme, Channel };

    Kind kind = Kind::Theme;
    std::string name;
    std::optional<tSiteStatistics> statistics;  // none for a theme and for an inactive connection
};

// Everything that a page of the site window shows, as plain text: escaping is the writer's job.
struct tSitePage {
    std::string pictureFolder;
    std::optional<std::string> title;
    std::optional<tSitePageItem> item;
};

std::string WriteSitePage(const tSitePage& page);
