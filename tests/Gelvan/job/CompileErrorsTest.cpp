#include "compiler/job/CompileErrors.h"

#include <gtest/gtest.h>

#include "RecordingCallback.h"

namespace gelvan {
namespace {

TEST(CompileErrors, FillsMessagesAndSortsErrorsFromWarnings) {
    test::RecordingCallback callback;
    const auto diagnostics = MakeObject<cCompileErrors>();
    diagnostics->SetCallback(&callback);
    const tSourcePosition place{3, 14};

    diagnostics->Report(errors::TooManyParametersInClass, u"A", 256);
    diagnostics->Report(place, errors::UnknownScriptSymbol, cWString(u"{0}"));
    diagnostics->Report(place, errors::PrecisionLoss, u"float", u"long");
    diagnostics->Report(place, errors::InvalidStreamVersion, u"2.0");
    diagnostics->Report(errors::AttributeValueReplaced, u'a', u"b", u"c", u"d");
    diagnostics->Report(errors::InternalParserError);
    diagnostics->Report(place, errors::KeyAlreadyExists);
    diagnostics->ReportRecord(0x7000, u"as it is {0}", place);

    const test::RecordingCallback::Lines expected{
        "error 9020 0:0 Too many parameters in class A. 256 maximum allowed.",
        "error A003 3:14 Unknown symbol '{0}'.",
        "warning D001 3:14 Possible precision loss during conversion from float to long.",
        "warning E003 0:0 Invalid stream version (2.0). Assuming 1.1.",
        "warning C003 0:0 Invalid value used for attribute a of symbol b : c. Using d instead.",
        "error 8001 0:0 Internal parser error in file '' at line .",
        "error 80E8 0:0 Unexpected error 0xc0010008 : cannot insert object in TMap : key already exist",
        "warning 7000 3:14 as it is {0}",
    };
    EXPECT_EQ(callback.heard, expected);
    EXPECT_EQ(diagnostics->GetErrorCount(), 4U);
    EXPECT_EQ(diagnostics->GetWarningCount(), 4U);
    EXPECT_EQ(Query<ICompilerError>(callback.lastDiagnostic)->GetText(), cWStringView(u"as it is {0}"));
}

TEST(CompileErrors, OnlyCountsWithoutACallback) {
    test::RecordingCallback callback;
    const auto diagnostics = MakeObject<cCompileErrors>();
    diagnostics->SetCallback(&callback);
    EXPECT_EQ(diagnostics->SetCallback(nullptr).Code(), 0xC001000B);
    diagnostics->OnGrabbingBegin(1);
    diagnostics->ForgetCallback();
    diagnostics->OnCompileClassBegin(u"A");
    diagnostics->Report(errors::SemicolonExpected);

    EXPECT_EQ(callback.heard, test::RecordingCallback::Lines{"grabbing"});
    EXPECT_EQ(diagnostics->GetErrorCount(), 1U);
}

}  // namespace
}  // namespace gelvan
