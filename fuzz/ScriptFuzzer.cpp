// A script, as the body of a method that has something of every kind to refer to.
#include <platform/Text.h>
#include <support/compiler/Compile.h>

#include "CheckedCompile.h"
#include "Fuzz.h"

namespace {

constexpr std::string_view kVersion = MARKUP_VERSION;

constexpr std::string_view kUpToMembers = R"(
<CLASS_DECLARE name="Shape">
  <MESSAGE name="Draw"/>
  <MESSAGE name="Getvalue"><PARAMETER name="v" type="long" byref="true"/></MESSAGE>
  <MESSAGE name="Setvalue"><PARAMETER name="v" type="long"/></MESSAGE>
  <MESSAGE name="Run"><PARAMETER name="arg" type="long"/></MESSAGE>
</CLASS_DECLARE>
<OBJECT_DECLARE name="o" class="Shape"/>
<CLASS_DECLARE name="Test" parent="Shape">
  <MEMBER name="n" type="long"/><MEMBER name="x" type="float"/><MEMBER name="p" type="bool"/>
  <MEMBER name="s" type="string"/><MEMBER name="h" type="handle"/>)";

constexpr std::string_view kMembersOf12 = R"(
  <MEMBER name="list" type="long" array="true"/><MEMBER name="shape" type="Shape"/><MEMBER name="v" type="variant"/>
  <MESSAGE name="all"><PARAMETER name="a" type="long" array="true"/></MESSAGE>)";

constexpr std::string_view kUpToScript = R"(
  <MESSAGE name="OnCreate"><CODE>n = 0; x = 0.0; p = true; s = ""; h = null;</CODE></MESSAGE>
  <MESSAGE name="f"><PARAMETER name="a" type="long"/></MESSAGE>
  <MESSAGE name="f"><PARAMETER name="a" type="float"/></MESSAGE>
  <MESSAGE name="Run"><PARAMETER name="arg" type="long"/><CODE>)";

}  // namespace

void Fuzz(std::string_view input) {
    const std::string script = platform::EscapeMarkup(platform::ToUtf8(platform::ToUtf16(input)));
    CheckedCompile(
        test::Document(kVersion, platform::Concat(kUpToMembers, kVersion == "1.2" ? kMembersOf12 : "", kUpToScript,
                                                  script, "</CODE></MESSAGE></CLASS_DECLARE>")));
}
