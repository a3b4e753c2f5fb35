// Mesh bounds on a worker thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/tasks/frame_driver.hpp"
#include "foundation/async/mesh_extensions.hpp"

namespace {

namespace async = veltrane::extensions::async;
using async::Bounds;
using engine::FrameTask;
using engine::TaskStatus;
using tasks_test::FrameDriver;

// Checks mesh bounds in two ways: a direct call on vertex lists with known corners, and
// asynchronous calls whose tasks finish while the test pumps frames. The asynchronous tests start
// a task, run frames through RunUntil until it completes, then read its status and its result. One
// overload returns the bounds through the task; the other writes them into the mesh it was given.
struct BoundsCase {
    const char* name;
    std::vector<glm::vec3> vertices;
    glm::vec3 min, max;
};

class ComputeBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(ComputeBounds, IsTheSmallestBoxHoldingEveryVertex) {
    const Bounds b = async::MeshExtensions::ComputeBounds(GetParam().vertices);
    EXPECT_EQ(b.Min(), GetParam().min);
    EXPECT_EQ(b.Max(), GetParam().max);
}

INSTANTIATE_TEST_SUITE_P(
    Vertices, ComputeBounds,
    testing::Values(BoundsCase{"Empty", {}, {0, 0, 0}, {0, 0, 0}},
                    BoundsCase{"OnePointAwayFromTheOrigin", {{5, 6, 7}}, {5, 6, 7}, {5, 6, 7}},
                    // Starting from a zero box at the origin would stretch this one to reach (0, 0, 0).
                    BoundsCase{"AwayFromTheOrigin", {{5, 5, 5}, {7, 6, 5}, {6, 8, 9}}, {5, 5, 5}, {7, 8, 9}},
                    BoundsCase{"AroundTheOrigin", {{-1, 2, -3}, {1, -2, 3}}, {-1, -2, -3}, {1, 2, 3}}),
    [](const testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

template <class Done>
void RunUntil(FrameDriver& loop, Done done) {
    // The steady clock bounds the wait at five seconds. A timeout is not reported here: the loop
    // just ends, and the caller's assertion on the task's status fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        loop.RunFrame();
        // The short sleep gives the worker thread time to run between frames instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(RecalculateBoundsAsync, ComputesOnAWorkerAndDeliversOnTheMainThread) {
    FrameDriver loop;
    const std::vector<glm::vec3> points = {{2, 2, 2}, {4, 3, 2}};
    FrameTask<Bounds> task = async::MeshExtensions::RecalculateBoundsAsync(points);
    RunUntil(loop, [&] { return task.IsCompleted(); });
    ASSERT_EQ(task.Status(), TaskStatus::Succeeded);
    // Bounds is built from centre and size. The corners (2, 2, 2) and (4, 3, 2) give the centre
    // (3, 2.5, 2) and the size (2, 1, 0).
    EXPECT_EQ(task.GetResult(), Bounds({3, 2.5f, 2}, {2, 1, 0}));
}

// A plain vertex list with bounds, and one that is an engine object.
struct VertexList {
    std::vector<glm::vec3> vertices;
    Bounds bounds;
    const std::vector<glm::vec3>& GetVertices() const { return vertices; }
    void SetBounds(const Bounds& b) { bounds = b; }
};
// This type pairs an engine object with the vertex and bounds methods, so the test can destroy a
// mesh while its task is pending.
struct MeshObject : engine::NamedObject, VertexList {};

TEST(RecalculateBoundsAsync, AssignsTheBoundsToTheMeshUnlessItIsGone) {
    FrameDriver loop;
    VertexList mesh{{{1, 1, 1}, {3, 1, 1}}, {}};
    FrameTask<void> task = async::MeshExtensions::RecalculateBoundsAsync(mesh);
    mesh.vertices.clear();  // read on the calling thread already
    RunUntil(loop, [&] { return task.IsCompleted(); });
    ASSERT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(mesh.bounds.Min(), glm::vec3(1, 1, 1));
    EXPECT_EQ(mesh.bounds.Max(), glm::vec3(3, 1, 1));

    auto owned = std::make_unique<MeshObject>();
    owned->vertices = {{1, 2, 3}};
    FrameTask<void> orphan = async::MeshExtensions::RecalculateBoundsAsync(*owned);
    // The mesh goes before a frame has run, so the task has nothing left to write to and must end
    // as cancelled, not succeeded.
    owned.reset();
    RunUntil(loop, [&] { return orphan.IsCompleted(); });
    EXPECT_EQ(orphan.Status(), TaskStatus::Cancelled);
}

} // namespace
