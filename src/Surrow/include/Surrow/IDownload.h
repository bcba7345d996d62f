// The download component: fetches one URL over HTTP on a thread of its own.
#pragma once

#include <Surrow/IException.h>
#include <platform/Unknown.h>

inline constexpr CLSID CLSID_Download = MakeGuid("{5D6C874E-9D87-483C-AC41-4F03CA003B4B}");
inline constexpr IID IID_IDownload = MakeGuid("{5A8B2933-E098-425E-AEEC-26BFF60E69EC}");
inline constexpr IID IID_IProgressSink = MakeGuid("{F7B4B7FF-7F82-4D2A-9F30-369E21BC4822}");

// Unlike other interfaces this one reports failures by throwing a `Tools::ExceptionPtr`.
struct IDownload : IUnknown {
    static constexpr const IID& kId = IID_IDownload;

    // Starts a download in place of the current one.
    virtual void Open(std::string_view url) = 0;
    // Forgets the current download. The transfer goes on: only a sink can stop it.
    virtual void Close() = 0;

    // Both wait for the end of the download, and raise its failure.
    virtual std::uint32_t GetSize() = 0;
    // The bytes stay where they are until `ReleaseData`, or the end of the component.
    virtual const std::uint8_t* GetData() = 0;

    virtual void ReleaseData(const std::uint8_t* data) = 0;
};

// The component's outgoing interface. It is called on the download's thread.
struct IProgressSink : IUnknown {
    static constexpr const IID& kId = IID_IProgressSink;
    static constexpr std::uint32_t kUnknownTotal = 0xFFFFFFFF;

    virtual void OnConnect() = 0;
    // False cancels the download.
    virtual bool OnProgress(std::uint32_t received, std::uint32_t total) = 0;
    virtual void OnDataAvailable() = 0;
    // The download has failed or was cancelled.
    virtual void OnCancel() = 0;
};
