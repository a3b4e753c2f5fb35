// A web request for a local file: the game reads its own files this way
// ("file://" URLs or plain paths). Other schemes end with a connection
// error; there is no network access.
//
//   WebRequest request("file:///opt/coralind/content/streaming/version.txt");
//   auto operation = request.SendWebRequest();   // reads over the next frames
//   ... once operation->IsDone(): request.Result(), request.Text()
//
// Sending starts a frame routine that reads up to 64 KiB at the start of
// each frame (FrameStart) and reports the share read as the operation's
// progress. The operation itself always ends without an error of its own;
// the outcome is the request's Result(): Success with response code 200,
// or ConnectionError (code 0) when the file cannot be opened or read.
// Destroying the request stops the reading. Main thread only; needs a
// current task scheduler.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/async_operation.hpp"
#include "engine/tasks/frame_routine.hpp"

namespace veltrane::extensions::async {

enum class WebRequestResult : std::uint8_t { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

class WebRequest {
public:
    explicit WebRequest(std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Starts the request; once per request (again: InvalidOperationError).
    std::shared_ptr<engine::AsyncOperation> SendWebRequest();

    [[nodiscard]] const std::string& Url() const noexcept { return url_; }
    [[nodiscard]] bool IsDone() const noexcept;
    [[nodiscard]] float DownloadProgress() const noexcept;
    [[nodiscard]] WebRequestResult Result() const noexcept;
    [[nodiscard]] long ResponseCode() const noexcept;
    // Why the request failed; empty on success.
    [[nodiscard]] const std::string& Error() const noexcept;
    // The file's bytes.
    [[nodiscard]] const std::string& Text() const noexcept;

    // The local path a URL names ("file://" removed, %XX decoded), or empty
    // when it names something other than a local file.
    [[nodiscard]] static std::string LocalPath(const std::string& url);

private:
    class ReadOperation;
    static engine::FrameRoutine Read(std::shared_ptr<ReadOperation> operation, std::string url);

    std::string url_;
    std::shared_ptr<ReadOperation> operation_;
    engine::RoutineHandle reading_;
};

} // namespace veltrane::extensions::async
