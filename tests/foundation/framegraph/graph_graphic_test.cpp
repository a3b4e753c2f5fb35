// The frame-time graph: values mapped into its height, scrolled through a
// fixed history, thresholds and averages, all as its material receives them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "foundation/framegraph/graph_graphic.hpp"
#include "foundation/framegraph/graph_shaders.hpp"

namespace {

using veltrane::extensions::framegraph::GraphGraphic;
using veltrane::extensions::framegraph::GraphMode;
using Threshold = GraphGraphic::Threshold;

class GraphGraphicTest : public ::testing::Test {
protected:
    // A graph on an object with an image, not yet initialised (no frame has run).
    GraphGraphic& MakeGraph(bool withImage = true) {
        engine::SceneObject& object = engine.Scenes().ActiveScene().CreateRoot("Graph");
        object.ReplaceTransform<engine::ui::RectTransform>();
        if (withImage) object.AddComponent<engine::ui::Image>();
        return *object.AddComponent<GraphGraphic>();
    }
    // What the material was given for one float input.
    static float Uploaded(const GraphGraphic& graph, const char* name) {
        const float* v = graph.GraphMaterial()->Values().FindAs<float>(engine::ShaderPropertyToId(name));
        return v ? *v : NAN;
    }
    // The column values as the material holds them.
    static std::vector<float> UploadedColumns(const GraphGraphic& graph) {
        const auto* packed =
            graph.GraphMaterial()->Values().FindAs<std::vector<glm::vec4>>(engine::ShaderPropertyToId("GraphValues"));
        std::vector<float> columns;
        if (!packed) return columns;
        for (const glm::vec4& v : *packed)
            for (int i = 0; i < 4; ++i) columns.push_back(v[i]);
        columns.resize(static_cast<std::size_t>(Uploaded(graph, "GraphLength")));
        return columns;
    }

    engine::Engine engine;
};

TEST_F(GraphGraphicTest, ResolutionIsHeldToTheModesColumnLimit) {
    struct Case {
        GraphMode mode;
        int resolution, expected;
    };
    const Case cases[] = {{GraphMode::Full, 600, 512}, {GraphMode::Light, 200, 128}, {GraphMode::Full, -5, 0},
                          {GraphMode::Light, 64, 64}};
    for (const Case& c : cases) {
        GraphGraphic& graph = MakeGraph();
        graph.Mode = c.mode;
        graph.Resolution = c.resolution;
        graph.Initialize();
        ASSERT_TRUE(graph.initialized);
        EXPECT_EQ(graph.Resolution, c.expected) << c.resolution;
        EXPECT_EQ(graph.graph.Values.size(), static_cast<std::size_t>(c.expected));
        EXPECT_EQ(graph.arrayMaxSize, c.mode == GraphMode::Full ? 512 : 128);
        EXPECT_EQ(&graph.GraphMaterial()->GetShader(),
                  c.mode == GraphMode::Full ? &veltrane::extensions::framegraph::GraphShaders::Full()
                                            : &veltrane::extensions::framegraph::GraphShaders::Light());
        EXPECT_EQ(graph.Image->GetMaterial(), graph.GraphMaterial()) << "the image draws with the graph's material";
    }
    GraphGraphic& empty = MakeGraph();
    empty.Resolution = 0;
    empty.Initialize();
    empty.SubmitValue(1.0f); // nowhere to put it, and nothing breaks
    EXPECT_TRUE(empty.graph.Values.empty());
}

TEST_F(GraphGraphicTest, RawValuesAreMappedThroughTheRange) {
    GraphGraphic& graph = MakeGraph();
    graph.Resolution = 4;
    graph.Range = {0.0f, 2.0f};
    graph.Initialize();
    for (float v : {1.0f, -3.0f, 5.0f, NAN}) graph.SubmitValue(v);
    EXPECT_EQ(graph.graph.Values, (std::vector<float>{0.5f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(UploadedColumns(graph), graph.graph.Values) << "the material holds the columns in order";

    graph.Range = {1.0f, 1.0f};
    graph.SubmitValue(7.0f);
    graph.SubmitAverage(7.0f);
    graph.SetThreshold(Threshold::Good, 7.0f);
    graph.SetThresholds({3.0f, 9.0f});
    EXPECT_EQ(graph.graph.Values.back(), 0.0f);
    EXPECT_EQ(Uploaded(graph, "GraphAverage"), 0.0f);
    EXPECT_EQ(Uploaded(graph, "GoodThreshold"), 0.0f);
    EXPECT_EQ(Uploaded(graph, "CautionThreshold"), 0.0f);
}

TEST_F(GraphGraphicTest, TheHistoryScrollsOneColumnPerValue) {
    GraphGraphic& graph = MakeGraph();
    graph.Initialize();
    ASSERT_EQ(graph.graph.Values.size(), 512u);
    graph.SubmitValue(0.25f);
    EXPECT_EQ(graph.graph.Values.back(), 0.25f);
    for (int i = 1; i < 511; ++i) graph.SubmitValue(0.5f);
    EXPECT_EQ(graph.graph.Values.front(), 0.0f) << "511 values: the first is still one column in";
    EXPECT_EQ(graph.graph.Values[1], 0.25f);
    graph.SubmitValue(0.5f);
    EXPECT_EQ(graph.graph.Values.front(), 0.25f);
    graph.SubmitValue(0.75f);
    EXPECT_EQ(graph.graph.Values.front(), 0.5f) << "after 512 more the first value has left the history";
    EXPECT_EQ(UploadedColumns(graph).back(), 0.75f);
    graph.Clear();
    EXPECT_EQ(UploadedColumns(graph), std::vector<float>(512, 0.0f));
}

TEST_F(GraphGraphicTest, ThresholdsAndColoursReachTheMaterial) {
    GraphGraphic& graph = MakeGraph();
    graph.Thresholds = {0.4f, 0.8f};
    graph.Range = {0.0f, 10.0f};
    graph.Initialize();
    EXPECT_FLOAT_EQ(Uploaded(graph, "GoodThreshold"), 0.4f) << "the initial thresholds are heights, not mapped";
    EXPECT_FLOAT_EQ(Uploaded(graph, "CautionThreshold"), 0.8f);

    graph.SetThreshold(Threshold::Caution, 5.0f);
    EXPECT_FLOAT_EQ(Uploaded(graph, "CautionThreshold"), 0.5f);
    graph.GraphMaterial()->SetFloat("GoodThreshold", 123.0f);
    graph.SetThreshold(Threshold::Critical, 9.0f);
    EXPECT_FLOAT_EQ(graph.graph.GoodThreshold, 0.4f) << "Critical sets no threshold";
    EXPECT_FLOAT_EQ(graph.graph.CautionThreshold, 0.5f);
    EXPECT_FLOAT_EQ(Uploaded(graph, "GoodThreshold"), 0.4f) << "but the thresholds are uploaded again";

    graph.SetThresholdColour(Threshold::Critical, engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(graph.GraphMaterial()->GetColor(engine::ShaderPropertyToId("CriticalColor")), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(graph.CriticalColor, engine::Color(1.0f, 0.0f, 0.0f, 1.0f)) << "the component's own colour stays";
}

TEST_F(GraphGraphicTest, TheAverageFollowsTheValuesUntilOneIsSubmitted) {
    GraphGraphic& graph = MakeGraph();
    graph.Resolution = 4;
    engine.RunFrame(); // first activation initialises, and the frame's average runs
    ASSERT_TRUE(graph.initialized);
    for (float v : {0.2f, 0.4f, 0.6f, 0.8f}) graph.SubmitValue(v);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Uploaded(graph, "GraphAverage"), 0.5f) << "the mean of every column";

    graph.SubmitAverage(0.1f);
    EXPECT_FALSE(graph.AutomaticAverage);
    graph.SubmitValue(1.0f);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Uploaded(graph, "GraphAverage"), 0.1f) << "a submitted average stays";
    graph.AutomaticAverage = true;
    graph.ShowAverage = false;
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Uploaded(graph, "GraphAverage"), -1.0f) << "hidden once";
    graph.GraphMaterial()->SetFloat("GraphAverage", 0.0f);
    graph.graph.Average = 0.0f;
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Uploaded(graph, "GraphAverage"), 0.0f) << "an average of 0 is left as it is";
}

TEST_F(GraphGraphicTest, WithoutAnImageNothingIsKept) {
    GraphGraphic& graph = MakeGraph(false);
    engine.RunFrame();
    EXPECT_FALSE(graph.initialized);
    EXPECT_EQ(graph.GraphMaterial(), nullptr);
    graph.SubmitValue(1.0f);
    graph.SubmitAverage(1.0f);
    graph.SetThreshold(Threshold::Good, 1.0f);
    EXPECT_TRUE(graph.graph.Values.empty());
    EXPECT_TRUE(graph.AutomaticAverage) << "ignored before Initialize, so still automatic";
}

TEST_F(GraphGraphicTest, TheTestSignalIsASineOnThePhysicsStep) {
    GraphGraphic& graph = MakeGraph();
    graph.Resolution = 8;
    graph.DebugSinOutput = true;
    for (int i = 0; i < 30; ++i) engine.RunFrame();
    const float newest = graph.graph.Values.back();
    EXPECT_GT(newest, 0.5f) << "a quarter second in, sin is positive";
    EXPECT_LE(newest, 1.0f);
    EXPECT_NEAR(newest, (std::sin(static_cast<float>(engine.GetTime().FixedTime())) + 1.0f) * 0.5f, 0.05f);
}

} // namespace
