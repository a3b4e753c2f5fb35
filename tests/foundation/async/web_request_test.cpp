// Local-file web requests and their awaitable forms.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/scoped_test_files.hpp"
#include "engine/tasks/frame_driver.hpp"
#include "foundation/async/web_request.hpp"
#include "foundation/async/web_request_extensions.hpp"

namespace {

namespace async = veltrane::extensions::async;
using async::WebRequest;
using async::WebRequestResult;
using engine::FrameTask;
using engine::TaskStatus;
using tasks_test::FrameDriver;

class LocalFile : public testing::Test {
protected:
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is returned, so a request never meets a half-written file. Binary mode
    // keeps newline bytes untranslated, so the size on disk equals bytes.size().
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    FrameDriver loop;
    // A folder of this test's own, even beside the same test in another process.
    engine::test::TemporaryFolder folder;
    // Members are initialised in declaration order, so this reference must stay below folder,
    // whose path it binds to.
    const std::filesystem::path& dir = folder.Path();
};

TEST_F(LocalFile, ReadsOverFramesReportingEachChangeOfProgress) {
    std::string bytes(200 * 1024, 'x');
    // One odd byte in the second 64 KiB block (123456 lies between 65536 and 131071) makes the
    // text comparison notice blocks that are swapped or repeated.
    bytes[123456] = 'y';
    WebRequest request("file://" + Write("big.bin", bytes));
    std::vector<float> reports;
    FrameTask<WebRequest*> task =
        async::WebRequestExtensions::SendWebRequestUniAsync(request, [&](float p) { reports.push_back(p); });
    // Sending reports nothing by itself; the first report needs a frame.
    EXPECT_TRUE(reports.empty());
    // The file takes four reading frames (64, 128, 192 and 200 KiB), and the two spare frames show
    // that no report follows the last change.
    loop.RunFrames(6);
    ASSERT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(task.GetResult(), &request);
    EXPECT_EQ(request.Result(), WebRequestResult::Success);
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(request.Text(), bytes);
    ASSERT_EQ(reports.size(), 4u);  // 64 KiB a frame
    EXPECT_FLOAT_EQ(reports[0], 64.0f / 200.0f);
    EXPECT_FLOAT_EQ(reports[2], 192.0f / 200.0f);
    EXPECT_FLOAT_EQ(reports[3], 1.0f);
}

TEST_F(LocalFile, AMissingFileOrAnotherSchemeFailsWithANetworkError) {
    struct Case {
        std::string url;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"file://" + (dir / "missing.txt").string(), "Network Error 0 Cannot open the file " + (dir / "missing.txt").string()},
        {"https://example.org/version.txt", "Network Error 0 Only local files can be requested: https://example.org/version.txt"},
    };
    for (const Case& c : cases) {
        WebRequest request(c.url);
        FrameTask<WebRequest*> task = async::WebRequestExtensions::SendWebRequestUniAsync(request);
        loop.RunFrames(2);
        ASSERT_EQ(task.Status(), TaskStatus::Faulted) << c.url;
        try {
            (void)task.GetResult();
        } catch (const veltrane::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    }
}

TEST_F(LocalFile, TheStandardTaskFormCompletesWithTheRequest) {
    WebRequest request(Write("small.txt", "1.4.2"));  // a plain path works too
    veltrane::StandardTask<WebRequest*> task = async::WebRequestExtensions::SendWebRequestAsync(request);
    // The frame limit turns a task that never completes into a failed status check instead of an
    // endless loop.
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) loop.RunFrame();
    ASSERT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(task.Result(), &request);
    EXPECT_EQ(request.Text(), "1.4.2");

    WebRequest missing((dir / "nope").string());
    veltrane::StandardTask<WebRequest*> failed = async::WebRequestExtensions::SendWebRequestAsync(missing);
    for (int i = 0; i < 10 && !failed.IsCompleted(); ++i) loop.RunFrame();
    EXPECT_EQ(failed.Status(), TaskStatus::Faulted);
    EXPECT_EQ(failed.Exceptions().size(), 1u);
}

TEST_F(LocalFile, ARequestIsSentOnceAndStopsReadingWhenDestroyed) {
    WebRequest once(Write("a.txt", "a"));
    (void)once.SendWebRequest();
    EXPECT_THROW((void)once.SendWebRequest(), engine::InvalidOperationError);

    // Shared ownership keeps the operation readable after the request that made it is gone.
    std::shared_ptr<engine::AsyncOperation> operation;
    {
        WebRequest dropped(Write("b.bin", std::string(300 * 1024, 'b')));
        operation = dropped.SendWebRequest();
        loop.RunFrame();
    }
    // Ten frames would be enough to read all 300 KiB. The one frame run before destruction reaches
    // at most 64 / 300, about 0.21, so progress below 0.5 shows that reading did not go on.
    loop.RunFrames(10);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_LT(operation->Progress(), 0.5f);
}

TEST(WebRequestLocalPath, TurnsFileUrlsIntoPaths) {
    // The scheme and an optional localhost are stripped whatever the case of the scheme, and %20
    // is decoded only in a URL: a plain path keeps its percent signs. Another scheme gives an
    // empty string.
    EXPECT_EQ(WebRequest::LocalPath("file:///opt/content/version.txt"), "/opt/content/version.txt");
    EXPECT_EQ(WebRequest::LocalPath("FILE://localhost/opt/a%20b.txt"), "/opt/a b.txt");
    EXPECT_EQ(WebRequest::LocalPath("/plain/path%zz"), "/plain/path%zz");
    EXPECT_EQ(WebRequest::LocalPath("http://host/x"), "");
}

} // namespace
