/*
 * Reads a file in slices across frames and keeps the outcome where the request can look it up.
 * SendWebRequest creates one ReadOperation, shared between the request and the Read coroutine.
 * Read turns the URL into a path, then writes text, progress and finally the result into that
 * object, and the getters only look at it. Before sending there is no operation, so they answer
 * with fallback values.
 */
#include "foundation/async/web_request.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/tasks/waits.hpp"

namespace veltrane::extensions::async {

namespace {
constexpr std::size_t kChunkBytes = 64 * 1024;
// Error and Text return references, so an unsent request needs a string that outlives the call.
const std::string kNothing;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

class WebRequest::ReadOperation final : public engine::AsyncOperation {
public:
    WebRequestResult result = WebRequestResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::string text;

    // The outcome is stored before Finish, so whoever sees the operation done also sees why. Bytes
    // read before a failure stay in text.
    void Fail(std::string message) {
        result = WebRequestResult::ConnectionError;
        responseCode = 0;
        error = std::move(message);
        Finish();
    }
    void Succeed() {
        result = WebRequestResult::Success;
        responseCode = 200;
        Finish();
    }
    using AsyncOperation::SetProgress;
};

// Both parameters are taken by value because the coroutine keeps running after SendWebRequest has
// returned.
engine::FrameRoutine WebRequest::Read(std::shared_ptr<ReadOperation> operation, std::string url) {
    co_await engine::Yield(engine::FramePhase::FrameStart);
    const std::string path = WebRequest::LocalPath(url);
    if (path.empty()) {
        operation->Fail("Only local files can be requested: " + url);
        co_return;
    }
    // Opening at the end lets tellg give the size; binary mode keeps the bytes unchanged.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        operation->Fail("Cannot open the file " + path);
        co_return;
    }
    const auto size = static_cast<std::size_t>(file.tellg());
    file.seekg(0);
    operation->text.reserve(size);
    std::vector<char> chunk(kChunkBytes);
    // For 150000 bytes the slices are 65536, 65536 and 18928, with a frame wait between them but
    // none after the last. An empty file skips the loop, and with it the division by size, and
    // succeeds with empty text.
    while (operation->text.size() < size) {
        file.read(chunk.data(), static_cast<std::streamsize>(std::min(kChunkBytes, size - operation->text.size())));
        // A file that shrank since it was measured yields no bytes here; without this exit the
        // loop would never end.
        if (file.gcount() <= 0) {
            operation->Fail("Reading the file failed: " + path);
            co_return;
        }
        operation->text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
        operation->SetProgress(static_cast<float>(operation->text.size()) / static_cast<float>(size));
        if (operation->text.size() < size) co_await engine::Yield(engine::FramePhase::FrameStart);
    }
    operation->Succeed();
}

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() { reading_.Stop(); }

std::shared_ptr<engine::AsyncOperation> WebRequest::SendWebRequest() {
    // The operation is never reset, so a finished request cannot be sent again either.
    if (operation_) throw engine::InvalidOperationError("The web request has already been sent.");
    operation_ = std::make_shared<ReadOperation>();
    reading_ = engine::StartRoutine(Read(operation_, url_));
    return operation_;
}

bool WebRequest::IsDone() const noexcept { return operation_ && operation_->IsDone(); }
float WebRequest::DownloadProgress() const noexcept { return operation_ ? operation_->Progress() : 0.0f; }
WebRequestResult WebRequest::Result() const noexcept { return operation_ ? operation_->result : WebRequestResult::InProgress; }
long WebRequest::ResponseCode() const noexcept { return operation_ ? operation_->responseCode : 0; }
const std::string& WebRequest::Error() const noexcept { return operation_ ? operation_->error : kNothing; }
const std::string& WebRequest::Text() const noexcept { return operation_ ? operation_->text : kNothing; }

std::string WebRequest::LocalPath(const std::string& url) {
    std::string rest = url;
    const std::size_t scheme = url.find("://");
    if (scheme != std::string::npos) {
        std::string name = url.substr(0, scheme);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name != "file") return {};
        rest = url.substr(scheme + 3);
        if (rest.rfind("localhost/", 0) == 0) rest.erase(0, 9);  // file://localhost/path
    }
    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // Both digits must lie inside the string. An incomplete or non-hex escape such as "%4" or
        // "%zz" is copied as it stands. Plain paths are decoded too.
        if (rest[i] == '%' && i + 2 < rest.size()) {
            const int hi = HexValue(rest[i + 1]);
            const int lo = HexValue(rest[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // "%20" gives 2 * 16 + 0 = 32, a space; the loop's own increment then steps past
                // the last digit.
                path += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        path += rest[i];
    }
    return path;
}

} // namespace veltrane::extensions::async
