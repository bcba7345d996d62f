// The XML bug report: the error log, with a description of the machine and of what is installed on it.
#pragma once

#include <Mordane/IErrorReport.h>

struct tErrorReport {
    LONG type;
    HRESULT code;  // 0 for a trace line
    LONG line;
    std::string file;
    std::string comment;
};

struct tErrorLog {
    std::vector<tErrorReport> entries;  // the oldest first
    std::optional<std::string> userComment;
};

std::string WriteBugReport(const tErrorLog& log, const std::optional<tReportingUser>& user);
