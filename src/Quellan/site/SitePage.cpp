#include "site/SitePage.h"

#include <platform/Text.h>

namespace {

using Kind = tSitePageItem::Kind;

constexpr std::string_view kStyleRules[] = {
    "body        {margin: 0; font: menu; color: black}",
    "#Details    {padding-left: 4px; margin-top: 8px}",
    "#CSCPlusMin {width: 17px}",
    "#CSCText    {}",
    "#CSCDetail  {}",
    "#CSCButton  {}",
    "#Panel      {position: absolute; width: 200px; height: 100%; visibility: visible; overflow: auto}",
    ".Divider    {width: 100%; color: #C0C0C0; height: 1px}",
    "p           {margin-top: 12px}",
    "p.Half      {margin-top: 4px}",
    "p.Button    {margin-top: 8px}",
    "button      {font: 8pt Tahoma; margin-left: 12px}",
    ".Legend     {margin-left: 0px}",
};

constexpr struct {
    const char* variable;
    const char* file;
} kFoldPictures[] = {
    {"gPlusCold", "pluscold.gif"},
    {"gPlusHot", "plushot.gif"},
    {"gMinusCold", "mincold.gif"},
    {"gMinusHot", "minhot.gif"},
};

// A fold-out block is <span csc> <div> <span picture/> <span caption/> </div> <div detail/> </span>.
constexpr std::string_view kFoldFunctions = R"js(
function CSCShowStatusInfo(expand, csc) {
    var picture = csc.children[0].children[0], caption = csc.children[0].children[1], detail = csc.children[1];
    var hot = caption.style.color == document.linkColor;
    if (expand) {
        picture.innerHTML = hot ? gMinusHot : gMinusCold;
        detail.style.marginLeft = caption.offsetLeft;
        detail.style.display = "";
    } else {
        picture.innerHTML = hot ? gPlusHot : gPlusCold;
        detail.style.display = "none";
    }
}
function IsCSCStatusExpanded(cscplusmin) {
    return cscplusmin.innerHTML.indexOf("mincold.gif") >= 0 || cscplusmin.innerHTML.indexOf("minhot.gif") >= 0;
}
function IsCSCStatusFolded(cscplusmin) {
    return cscplusmin.innerHTML.indexOf("pluscold.gif") >= 0 || cscplusmin.innerHTML.indexOf("plushot.gif") >= 0;
}
function CSCShowStatus(csc) {
    CSCShowStatusInfo(IsCSCStatusExpanded(csc.children[0].children[0]), csc);
}
function CSC_MouseOver(csc) {
    var picture = csc.children[0].children[0], caption = csc.children[0].children[1];
    if (caption.style.cursor == "hand") return;
    picture.innerHTML = IsCSCStatusExpanded(picture) ? gMinusHot : gPlusHot;
    caption.style.color = document.linkColor;
    picture.style.cursor = caption.style.cursor = "hand";
}
function CSC_MouseOut(csc) {
    var row = csc.children[0], picture = row.children[0], caption = row.children[1];
    if (caption.style.cursor == "auto") return;
    var to = window.event.toElement;
    if (to && (to == row || to == caption || to == picture || to.id == "csc.CSCBmp")) return;
    picture.innerHTML = IsCSCStatusExpanded(picture) ? gMinusCold : gPlusCold;
    caption.style.color = "black";
    picture.style.cursor = caption.style.cursor = "auto";
}
function CSCShowStatus_FoldExpand_Toggle(csc) {
    var picture = csc.children[0].children[0];
    if (IsCSCStatusExpanded(picture)) CSCShowStatusInfo(false, csc);
    else if (IsCSCStatusFolded(picture)) CSCShowStatusInfo(true, csc);
}
)js";

constexpr char kPrompt[] = "Select an item to view its description.";
constexpr char kBarTable[] =
    "<table class=Legend width=150 height=24 border=1 align=left bgcolor=#FFFFFF bordercolordark=#000000 "
    "bordercolorlight=#000000><tr>";

std::string ScriptLiteral(std::string_view text) {
    std::string literal = "\"";
    for (const char c : text) {
        switch (c) {
            case '\\': literal += "\\\\"; break;
            case '"': literal += "\\\""; break;
            case '\r': literal += "\\r"; break;
            case '\n': literal += "\\n"; break;
            default: literal += c;
        }
    }
    return literal + '"';
}

// HTML allows no control character in a page but the blanks among them (tab, line feed, form feed and carriage
// return), neither as it is nor as a reference: a reference to NUL or to one of C1 stands for another character, and
// one to any other control is an error as the character itself is. So is a noncharacter (U+FDD0 to U+FDEF and the last
// two of every plane), either way.
bool MayStandInPage(char32_t code) {
    constexpr char32_t kDelete = 0x7F, kLastC1 = 0x9F, kFirstNoncharacter = 0xFDD0, kLastNoncharacter = 0xFDEF;
    constexpr char32_t kPlaneEnd = 0xFFFE;  // and the one behind it
    const bool isBlank = code == '\t' || code == '\n' || code == '\f' || code == '\r';
    const bool isControl = (code < ' ' && !isBlank) || (code >= kDelete && code <= kLastC1);
    const bool isNoncharacter =
        (code >= kFirstNoncharacter && code <= kLastNoncharacter) || (code & kPlaneEnd) == kPlaneEnd;
    return !isControl && !isNoncharacter;
}

// The text is UTF-8. U+FFFD stands in for each character that a page may not hold.
std::string PageText(std::string_view text) {
    constexpr std::string_view kReplacement = "\uFFFD";
    const std::string escaped = platform::EscapeMarkup(text);
    std::string written;
    for (std::string_view rest = escaped; !rest.empty();) {
        const std::string_view character = rest;
        const char32_t code = platform::TakeCodePoint(rest);
        written += MayStandInPage(code) ? character.substr(0, character.size() - rest.size()) : kReplacement;
    }
    return written;
}

std::string PictureAttribute(const std::string& folder, const char* file) {
    return '"' + PageText(folder) + '\\' + file + '"';
}

std::string Bold(std::string_view text) {
    return "<B>" + PageText(text) + "</B>";
}

std::string Style() {
    std::string html = "<STYLE>";
    for (const std::string_view rule : kStyleRules) html.append("\t\t").append(rule);
    return html + "</STYLE>";
}

std::string Script(const std::string& folder) {
    const auto variable = [](const std::string& name, std::string_view value) {
        return "\nvar " + name + " = " + ScriptLiteral(value) + ';';
    };
    std::string html = "<script language=\"JavaScript\">";
    html += variable("L_Prompt_Text", kPrompt) + variable("gIntroText", "") + variable("gFolderPath", "");
    for (const auto& picture : kFoldPictures) {
        html += variable(picture.variable,
                         "<img id=CSCBmp align=middle src=" + PictureAttribute(folder, picture.file) + '>');
    }
    return html.append(kFoldFunctions) + "</script>";
}

std::string Header(const tSitePage& page) {
    std::string html = "<HTML>" + Style() + Script(page.pictureFolder);
    html += R"(<BODY scroll='no' style='{border:0;cursor:"default";font-family="verdana"; font-size=12px; )"
            R"(background-repeat="no-repeat"}')";
    html += " background=" + PictureAttribute(page.pictureFolder, "PublishA.gif") + ' ';
    if (page.item && page.item->kind != Kind::Theme) html += R"js( onload="CSCShowStatus(Stats);")js";
    html += "><BR><BR>";
    if (page.title) html += Bold(*page.title);
    return html + "<BR><BR><img id=LogoLine src=" + PictureAttribute(page.pictureFolder, "wvline.gif") + "><BR><BR>";
}

std::string LegendBox(const std::string& colour, const std::string& label) {
    return "<p class=Half> <table class=Legend width=12 height=12 border=1 align=left bgcolor=" + colour +
           " bordercolordark=#000000 bordercolorlight=#000000><tr> <td title='" + label + "'></td> </tr> </table>";
}

// The green part of a bar: the share of `delivered` beside `rest`.
std::string DeliveredCell(const std::string& label, std::uint64_t delivered, std::uint64_t rest) {
    if (delivered == 0) return {};
    const std::uint64_t percent = delivered * 100 / (delivered + rest);
    return "<td title='" + label + "' width='" + std::to_string(percent) + "%' bgcolor=#008000 > </td>";
}

std::string Deliveries(const std::string& period, std::uint32_t delivered, std::uint32_t failed) {
    const std::string deliveredLabel = period + "Delivered";
    const std::string failedLabel = period + "Failed";
    std::string html =
        LegendBox("#008000", deliveredLabel) + " &nbsp; " + deliveredLabel + " : " + std::to_string(delivered);
    html += LegendBox("#FF0000", failedLabel) + "&nbsp; " + failedLabel + " : " + std::to_string(failed);
    if (delivered != 0 || failed != 0) {
        html += std::string("<p class=Half>\t") + kBarTable + DeliveredCell(deliveredLabel, delivered, failed);
        html += "<td title='" + failedLabel + "' bgcolor=#FF0000 > </td></tr> </table>";
    }
    return html + "<br><br><br>";
}

std::string Quota(const tSiteStatistics& counts) {
    std::string html = "<p class=Half>Maximum delivered : " + std::to_string(counts.maximumDelivered);
    const bool hasQuota = counts.quotaFlag == tSiteStatistics::kQuotaApplies;
    if (hasQuota && counts.maximumDelivered != 0 && counts.maximumDelivered >= counts.monthlyDelivered) {
        html += std::string("<p class=Half> ") + kBarTable;
        html += DeliveredCell("Monthly Delivered", counts.monthlyDelivered, counts.maximumDelivered);
        html += "<td bgcolor=#FFFFFF > </td></tr> </table>";
    }
    return html;
}

std::string Statistics(const tSiteStatistics& counts) {
    return Deliveries("", counts.delivered, counts.failed) +
           Deliveries("Monthly ", counts.monthlyDelivered, counts.monthlyFailed) + Quota(counts);
}

std::string FoldOut(const std::string& caption, const std::string& detail) {
    return "<div id=Details><span id='Stats'><div id='CSCDiv' tabIndex=2 onmouseover = \"CSC_MouseOver(Stats)\" "
           "onmouseout = \"CSC_MouseOut(Stats)\" onclick = \"CSCShowStatus_FoldExpand_Toggle(Stats)\" "
           "onkeypress = \"CSCShowStatus_FoldExpand_Toggle(Stats)\">"
           "<span id='CSCPlusMin'> </span><span id='CSCText'><b>" +
           caption + "</b>.</span></div><div id='CSCDetail'>" + detail + "</div></span></div>";
}

std::string Content(const tSitePageItem& item) {
    const auto heading = [&](const char* kind) {
        return Bold(item.name) + "<BR><SMALL><i>" + kind + "</i></SMALL><BR><BR>";
    };
    if (item.kind == Kind::Theme) return heading("Theme");
    if (item.kind == Kind::Channel) {
        return heading("Channel") + FoldOut("Statistics", Statistics(item.statistics.value()));
    }
    if (item.statistics) {
        return heading("Connection") + FoldOut("This connection is active", Statistics(*item.statistics));
    }
    return heading("Connection") +
           FoldOut("This connection is inactive",
                   "Right-click on connection and select <B><I><U>C</U>onnect</I></B> to connect to server.<BR><BR>");
}

}  // namespace

std::string WriteSitePage(const tSitePage& page) {
    return Header(page) + (page.item ? Content(*page.item) : kPrompt) + "</BODY></HTML>";
}
