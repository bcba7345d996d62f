#include <support/compiler/Recorder.h>

#include <gtest/gtest.h>

#include "compiler/job/CompileErrors.h"

namespace gelvan {
namespace {

TEST(CompileErrors, FillsMessagesAndSortsErrorsFromWarnings) {
    test::Compilation heard;
    test::Recorder callback(heard);
    const auto diagnostics = MakeObject<cCompileErrors>();
    diagnostics->SetCallback(&callback);
    const tScriptPlace place{{3, 14}, {8, 20}};

    diagnostics->Report(errors::TooManyParametersInClass, u"A", 256);
    diagnostics->Report(place, errors::UnknownScriptSymbol, cWString(u"{0}"));
    diagnostics->Report(place, errors::PrecisionLoss, u"float", u"long");
    diagnostics->Report(place, errors::InvalidStreamVersion, u"2.0");
    diagnostics->Report(errors::AttributeValueReplaced, u'a', u"b", u"c", u"d");
    diagnostics->Report(errors::InternalParserError);
    diagnostics->Report(place, errors::KeyAlreadyExists);
    diagnostics->ReportRecord(0x7000, u"as it is {0}", place);

    const std::vector<std::string> expected{
        "9020 Too many parameters in class A. 256 maximum allowed.",
        "A003 Unknown symbol '{0}'. @3:14",
        "D001 Possible precision loss during conversion from float to long. @3:14",
        "E003 Invalid stream version (2.0). Assuming 1.1.",
        "C003 Invalid value used for attribute a of symbol b : c. Using d instead.",
        "8001 Internal parser error in file '' at line .",
        "80E8 Unexpected error 0xc0010008 : cannot insert object in TMap : key already exist",
        "7000 as it is {0} @3:14",
    };
    EXPECT_EQ(heard.Reports(), expected);
    // The place in the document goes with the place in the script.
    EXPECT_EQ(std::pair(heard.diagnostics[1].documentLine, heard.diagnostics[1].documentColumn), std::pair(8, 20));
    EXPECT_EQ(heard.diagnostics[3].documentLine, 0);
    std::string kinds;
    for (const test::Diagnostic& diagnostic : heard.diagnostics) kinds += diagnostic.isError ? 'E' : 'w';
    EXPECT_EQ(kinds, "EEwwwEEw");
    EXPECT_EQ(diagnostics->GetErrorCount(), 4U);
    EXPECT_EQ(diagnostics->GetWarningCount(), 4U);
}

// While an element is being read, what has no place in a script stands at its start tag in the document, though the
// diagnostic itself keeps no line and no column. So does a warning of the script kinds that comes with no place.
TEST(CompileErrors, PutWhatHasNoPlaceOfItsOwnAtTheElement) {
    test::Compilation heard;
    test::Recorder callback(heard);
    const auto diagnostics = MakeObject<cCompileErrors>();
    diagnostics->SetCallback(&callback);
    diagnostics->SetElementPlace({5, 3});

    diagnostics->Report(errors::EventAlreadyDefined, u"ontime", u"t");
    diagnostics->Report(errors::KeyAlreadyExists);
    diagnostics->Report({{1, 4}, {6, 9}}, errors::UnknownScriptSymbol, u"zz");
    diagnostics->Report(errors::AttributeValueReplaced, u"autostart", u"b", u"maybe", u"false");
    diagnostics->Report({{2, 7}, {}}, errors::PrecisionLoss, u"float", u"long");
    diagnostics->SetElementPlace({});
    diagnostics->Report(errors::NoConstructor, u"K");

    const auto placeOf = [&](std::size_t i) {
        const test::Diagnostic& d = heard.diagnostics.at(i);
        return std::tuple(d.line, d.column, d.documentLine, d.documentColumn);
    };
    EXPECT_EQ(placeOf(0), std::tuple(0, 0, 5, 3));
    EXPECT_EQ(placeOf(1), std::tuple(0, 0, 5, 3));
    EXPECT_EQ(placeOf(2), std::tuple(1, 4, 6, 9));
    EXPECT_EQ(placeOf(3), std::tuple(0, 0, 5, 3));
    EXPECT_EQ(placeOf(4), std::tuple(2, 7, 5, 3));
    EXPECT_EQ(placeOf(5), std::tuple(0, 0, 0, 0));
}

TEST(CompileErrors, OnlyCountsWithoutACallback) {
    test::Compilation heard;
    test::Recorder callback(heard);
    const auto diagnostics = MakeObject<cCompileErrors>();
    diagnostics->SetCallback(&callback);
    EXPECT_EQ(diagnostics->SetCallback(nullptr).Code(), 0xC001000B);
    diagnostics->OnGrabbingBegin(1);
    diagnostics->ForgetCallback();
    diagnostics->OnCompileClassBegin(u"A");
    diagnostics->Report(errors::SemicolonExpected);

    EXPECT_EQ(heard.phases, std::vector<std::string>{"GrabbingBegin"});
    EXPECT_TRUE(heard.diagnostics.empty());
    EXPECT_EQ(diagnostics->GetErrorCount(), 1U);
}

}  // namespace
}  // namespace gelvan
