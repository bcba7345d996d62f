#include <platform/MessageBox.h>
#include <platform/Messages.h>
#include <platform/Numbers.h>
#include <platform/Result.h>
#include <platform/Text.h>

#include <algorithm>
#include <iostream>
#include <mutex>
#include <utility>

namespace platform {
namespace {

constexpr TextEntry kSystemMessages[] = {
    {E_NOTIMPL, "Not implemented."},
    {E_NOINTERFACE, "The object has no such interface."},
    {E_POINTER, "A required pointer is missing."},
    {E_ABORT, "The operation was cancelled."},
    {E_FAIL, "Unspecified error."},
    {E_UNEXPECTED, "Unexpected failure."},
    {TYPE_E_CANTLOADLIBRARY, "There is no type library."},
    {CLASS_E_NOAGGREGATION, "The class cannot be aggregated."},
    {CLASS_E_CLASSNOTAVAILABLE, "The library does not have that class."},
    {REGDB_E_CLASSNOTREG, "The class is not registered."},
    {CONNECT_E_NOCONNECTION, "There is no such connection."},
    {CONNECT_E_CANNOTCONNECT, "The sink lacks the required interface."},
    {ToResult(SystemError::FileNotFound), "The file was not found."},
    {ToResult(SystemError::PathNotFound), "The path was not found."},
    {ToResult(SystemError::TooManyOpenFiles), "Too many files are open."},
    {ToResult(SystemError::AccessDenied), "Access is denied."},
    {ToResult(SystemError::InvalidHandle), "The handle is invalid."},
    {ToResult(SystemError::InvalidData), "The data is invalid."},
    {ToResult(SystemError::OutOfMemory), "There is not enough memory."},
    {ToResult(SystemError::WriteProtected), "The disk is write-protected."},
    {ToResult(SystemError::GeneralFailure), "The system could not carry out the operation."},
    {ToResult(SystemError::FileExists), "The file already exists."},
    {ToResult(SystemError::InvalidParameter), "An argument is invalid."},
    {ToResult(SystemError::BrokenPipe), "The pipe has been ended."},
    {ToResult(SystemError::DiskFull), "The disk is full."},
    {ToResult(SystemError::ModuleNotFound), "The library could not be loaded."},
    {ToResult(SystemError::ProcedureNotFound), "The library lacks a required function."},
    {ToResult(SystemError::NameTooLong), "The name is too long."},
    {ToResult(SystemError::FileTooLarge), "The file is too large."},
    {ToResult(SystemError::MoreData), "The buffer is too small for the data."},
    {ToResult(SystemError::NotAFolder), "A folder on the path is a file."},
    {ToResult(SystemError::IsAFolder), "The path is a folder, not a file."},
    {ToResult(SystemError::ModuleInitFailed), "The library failed to start."},
    {ToResult(SystemError::DeviceFailure), "The device reported an input or output error."},
};

// "%2!08x!"
struct Marker {
    std::size_t length = 1;
    std::size_t number = 0;  // counts from 1; 0 when the '%' starts no marker
    std::string_view form;
};

Marker ReadMarker(std::string_view text) {
    constexpr std::size_t kLongestNumberedMarker = 3;
    Marker marker;
    for (; marker.length < std::min(text.size(), kLongestNumberedMarker) && IsDigit(text[marker.length]);
         ++marker.length) {
        marker.number = marker.number * 10 + static_cast<std::size_t>(text[marker.length] - '0');
    }
    const std::string_view rest = text.substr(marker.length);
    const auto end = rest.find_first_not_of("0123456789lsduxX", 1);
    if (rest.starts_with('!') && end != std::string_view::npos && end > 1 && rest[end] == '!') {
        marker.form = rest.substr(1, end - 1);
        marker.length += end + 1;
    }
    return marker;
}

std::string FormatNumber(std::int64_t number, std::string_view form) {
    constexpr int kWidestField = 64;
    const auto bits = static_cast<std::uint32_t>(number);
    std::string text;
    switch (form.empty() ? 'd' : form.back()) {
        case 'x': text = ToHex(bits, 1, HexCase::Lower); break;
        case 'X': text = ToHex(bits); break;
        case 'u': text = std::to_string(bits); break;
        default: text = std::to_string(number);
    }
    const auto width = static_cast<std::size_t>(std::min(LeadingInteger(form), kWidestField));
    if (text.size() < width) {
        const bool zeros = form.starts_with('0');
        text.insert(zeros && text.starts_with('-') ? 1 : 0, width - text.size(), zeros ? '0' : ' ');
    }
    return text;
}

std::mutex g_presenterMutex;
MessagePresenter g_presenter;

}  // namespace

Insert::Insert(std::u16string_view text) : value(ToUtf8(text)) {}

std::optional<std::string_view> FindText(TextTable table, std::int32_t id) {
    const auto entry = std::ranges::find(table, id, &TextEntry::id);
    if (entry == table.end()) return std::nullopt;
    return entry->text;
}

std::optional<std::string_view> SystemMessage(HRESULT code) {
    return FindText(kSystemMessages, code);
}

std::string FormatMessage(std::string_view format, const Inserts& inserts) {
    std::string text;
    for (auto at = format.find('%'); at != std::string_view::npos; at = format.find('%')) {
        text += format.substr(0, at);
        format.remove_prefix(at);
        if (format.starts_with("%%")) {
            text += '%';
            format.remove_prefix(2);
            continue;
        }
        const Marker marker = ReadMarker(format);
        if (marker.number == 0 || marker.number > inserts.size()) {
            text += format.substr(0, marker.length);
        } else if (const auto* number = std::get_if<std::int64_t>(&inserts[marker.number - 1].value)) {
            text += FormatNumber(*number, marker.form);
        } else {
            text += std::get<std::string>(inserts[marker.number - 1].value);
        }
        format.remove_prefix(marker.length);
    }
    text += format;
    return text;
}

void ShowMessage(HWND owner, std::string_view text, std::string_view caption) {
    std::unique_lock lock(g_presenterMutex);
    const MessagePresenter presenter = g_presenter;
    lock.unlock();
    if (presenter) {
        presenter(owner, text, caption);
    } else {
        std::cerr << Concat(caption, ": ", text, '\n');
    }
}

MessagePresenter SetMessagePresenter(MessagePresenter presenter) {
    const std::scoped_lock lock(g_presenterMutex);
    return std::exchange(g_presenter, std::move(presenter));
}

}  // namespace platform
