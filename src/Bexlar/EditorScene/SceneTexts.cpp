#include "EditorScene/SceneTexts.h"

#include <platform/Text.h>

using platform::Concat;

namespace {

constexpr std::string_view kDoctypeStart =
    R"(<!DOCTYPE ZEML PUBLIC "+//Vellastrom//Vellastrom Stream Markup Language//US")"
    R"( "http://www.vellastrom.example/dtd/zeml.dtd")";
constexpr std::string_view kBeginStream = R"(<BEGIN_STREAM version = "1.2"/>)";

// The numbers of the messages that the player sends to its page.
constexpr std::string_view kPlayerEntities = R"(<!-- Attributes -->)"
                                             R"(<!ENTITY c_msgFullScreen "1">)"
                                             R"(<!-- Methods -->)"
                                             R"(<!ENTITY c_msgClose "2">)"
                                             R"(<!ENTITY c_msgLaunch "3">)"
                                             R"(<!ENTITY c_msgLoad "4">)"
                                             R"(<!ENTITY c_msgOpen "5">)"
                                             R"(<!ENTITY c_msgSwitch "6">)";

std::string Parameter(std::string_view name, std::string_view type, std::string_view more = {}) {
    return Concat("<PARAMETER name=\"", name, "\" type=\"", type, "\"", more, "/>");
}

std::string Message(std::string_view name, std::string_view parameter, std::string_view code) {
    return Concat("<MESSAGE name=\"", name, "\">", parameter, "<CODE>", code, "</CODE></MESSAGE>");
}

// The code that sends message `c_msg<name>` to the page.
std::string Send(std::string_view name, std::string_view argument = {}) {
    return Concat("handle msg = null;Browser.CreateMessage(msg, &c_msg", name, ";);",
                  argument.empty() ? "" : Concat("Browser.AddParameter(msg, ", argument, ");"),
                  "Browser.SendMessage(msg);");
}

// A method that hands its one text to the page.
std::string Relay(std::string_view name, std::string_view parameter) {
    return Message(name, Parameter(parameter, "string"), Send(name, parameter));
}

}  // namespace

std::string GetDefaultScene() {
    return Concat("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n", kDoctypeStart, ">\r\n\r\n<ZEML>\r\n\t",
                  kBeginStream, "\r\n\t<END_STREAM/>\r\n</ZEML>");
}

std::string GetOfflinePrologue(std::string_view sceneDeclarations) {
    const std::string setFullScreen =
        Concat("if (m_FullScreen != bFullscreen){m_FullScreen = bFullscreen;", Send("FullScreen", "m_FullScreen"), "}");
    std::string text = Concat(R"(<?xml version="1.0" encoding="UTF-8"?>)", kDoctypeStart, " [", kPlayerEntities,
                              sceneDeclarations, "]>");
    text += Concat("<ZEML>", kBeginStream);
    text += R"(<CLASS_DECLARE name="cPlayer"><MEMBER name="m_FullScreen" type="bool"/>)";
    text += Message("OnCreate", "", "m_FullScreen = false;");
    text += "<!-- Gestion du passage en FULLSCREEN -->";
    text +=
        Message("GetFullScreen", Parameter("bFullscreen", "bool", R"( byref="true")"), "bFullscreen = m_FullScreen;");
    text += Message("SetFullScreen", Parameter("bFullscreen", "bool"), setFullScreen);
    text += Relay("Launch", "strCommand");
    text += Relay("Load", "strZRF");
    text += Relay("Open", "strZRF");
    text += Message("Close", "", Send("Close"));
    text += Relay("Switch", "strWindow");
    text += R"(</CLASS_DECLARE><OBJECT_DECLARE name="Player" class="cPlayer"/>)";
    return text;
}
