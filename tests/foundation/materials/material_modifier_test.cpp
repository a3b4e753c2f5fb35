// Material modifiers: where the value goes in each mode, temporary values,
// the private interface material, the closed forms' writes, the failures,
// and the editor-only authoring aids.
#include <gtest/gtest.h>

#include <list>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/mesh_shapes.hpp"
#include "engine/render/shader.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "foundation/materials/material_modifiers.hpp"
#include "foundation/materials/property_block_edit_scope.hpp"

namespace {

using engine::Color;
using engine::ShaderPropertyToId;
using veltrane::materialmodifier::MaterialModifierType;

// Fixture with one material for renderers and one for interface graphics. A test builds an object
// with WithRenderer or WithGraphic, puts a modifier on it with Add, and then reads the result from
// the renderer's property block or from the material the image draws with. Because the base
// materials are shared through the fixture, a test can also show that a write did not reach them.
class MaterialModifierTest : public ::testing::Test {
protected:
    engine::SceneObject& WithRenderer(const char* name) {
        engine::SceneObject& o = scene.CreateRoot(name);
        auto* r = o.AddComponent<engine::MeshRenderer>();
        r->SharedMaterial = &shared;
        return o;
    }
    // The transform is replaced before the image is added, so the graphic starts out on a
    // RectTransform.
    engine::SceneObject& WithGraphic(const char* name) {
        engine::SceneObject& o = scene.CreateRoot(name);
        o.ReplaceTransform<engine::ui::RectTransform>();
        o.AddComponent<engine::ui::Image>()->SetMaterial(&interface);
        return o;
    }
    // Call this after the object has its renderer or graphic, because the modifier picks its
    // target and mode on creation. The property name is set before the modifier is handed back, so
    // a later SetValue knows where to write.
    template <class M>
    M& Add(engine::SceneObject& o, const char* property) {
        auto* m = o.AddComponent<M>();
        m->SetPropertyName(property);
        return *m;
    }
    // Reads a copy of the renderer's block into a fresh local one, so looking at a value does not
    // alter the renderer.
    static float BlockFloat(const engine::Renderer& r, const char* name) {
        engine::MaterialPropertyBlock block;
        r.GetPropertyBlock(block);
        return block.GetFloat(ShaderPropertyToId(name));
    }

    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("reef");
    engine::Material shared{*engine::Shader::Find("Standard/Lit")};
    engine::Material interface{*engine::Shader::Find("Standard/Unlit")};
};

TEST_F(MaterialModifierTest, TheTargetIsFoundAtCreationAndAGraphicWinsOverARenderer) {
    engine::SceneObject& both = scene.CreateRoot("Both");
    both.ReplaceTransform<engine::ui::RectTransform>();
    both.AddComponent<engine::ui::Image>();
    both.AddComponent<engine::MeshRenderer>();
    const auto& m = Add<veltrane::materialmodifier::MaterialModifierFloat>(both, "Glossiness");
    EXPECT_EQ(m.MaterialModifierType, MaterialModifierType::UI);
    EXPECT_NE(m.TargetRenderer.Get(), nullptr) << "the renderer is still kept";
    // The name was given after creation, so this shows that SetPropertyName also brings the id up
    // to date.
    EXPECT_EQ(m.PropertyId(), ShaderPropertyToId("Glossiness"));

    engine::SceneObject& plain = WithRenderer("Plain");
    auto& r = Add<veltrane::materialmodifier::MaterialModifierFloat>(plain, "Glossiness");
    EXPECT_EQ(r.MaterialModifierType, MaterialModifierType::Renderer);
}

TEST_F(MaterialModifierTest, RendererModeWritesTheBlockAndLeavesTheSharedMaterialAlone) {
    // Both objects draw with the same material, so different values on A and B can only be held
    // per renderer.
    engine::SceneObject& a = WithRenderer("A");
    engine::SceneObject& b = WithRenderer("B");
    auto& ma = Add<veltrane::materialmodifier::MaterialModifierFloat>(a, "Glossiness");
    ma.SetValue(0.9f);
    auto& mb = Add<veltrane::materialmodifier::MaterialModifierBool>(b, "Glossiness");
    mb.SetValue(true);
    EXPECT_FLOAT_EQ(BlockFloat(*a.GetComponent<engine::Renderer>(), "Glossiness"), 0.9f);
    EXPECT_FLOAT_EQ(BlockFloat(*b.GetComponent<engine::Renderer>(), "Glossiness"), 1.0f) << "true writes 1";
    // No test step sets this property on the material, so 0.2 is what the shader itself supplies.
    EXPECT_FLOAT_EQ(shared.GetFloat(ShaderPropertyToId("Glossiness")), 0.2f) << "the shared material is untouched";
    EXPECT_EQ(ma.GetMaterial(), &shared);

    // Other values already in the renderer's block survive the write.
    engine::Renderer& ra = *a.GetComponent<engine::Renderer>();
    {
        // The braces around the scope matter: the block is written back when the scope ends, and
        // that must happen before the next SetValue.
        veltrane::PropertyBlockEditScope scope(ra);
        scope.Block().SetColor("BaseColor", Color(1, 0, 0));
    }
    // The modifier has to start from the renderer's present block. Writing a new block holding
    // just Glossiness would lose the red BaseColor.
    ma.SetValue(0.3f);
    engine::MaterialPropertyBlock block;
    ra.GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor(ShaderPropertyToId("BaseColor")), Color(1, 0, 0));
    EXPECT_FLOAT_EQ(block.GetFloat(ShaderPropertyToId("Glossiness")), 0.3f);
}

TEST_F(MaterialModifierTest, ATemporaryValueLastsUntilTheStoredOneIsAppliedAgain) {
    engine::SceneObject& o = WithRenderer("Fading");
    auto& m = Add<veltrane::materialmodifier::MaterialModifierFloat>(o, "Glossiness");
    m.SetValue(1.0f);
    m.SetValueTemporary(0.5f);
    EXPECT_FLOAT_EQ(m.GetValueTemporary(), 0.5f);
    EXPECT_FLOAT_EQ(m.Value, 1.0f);
    EXPECT_FLOAT_EQ(BlockFloat(*o.GetComponent<engine::Renderer>(), "Glossiness"), 0.5f);
    // Applies the stored Value again: the block goes from 0.5 back to 1.0, and the temporary value
    // follows it.
    m.AfterAnimationWrite();
    EXPECT_FLOAT_EQ(BlockFloat(*o.GetComponent<engine::Renderer>(), "Glossiness"), 1.0f);
    EXPECT_FLOAT_EQ(m.GetValueTemporary(), 1.0f);
}

TEST_F(MaterialModifierTest, ManualValueIsAppliedAtTheFirstFrame) {
    engine::SceneObject& on = WithRenderer("On");
    auto& manual = Add<veltrane::materialmodifier::MaterialModifierFloat>(on, "Glossiness");
    // Assigning the field writes nothing to the renderer by itself; the value gets there during
    // the first frame.
    manual.Value = 0.7f;
    engine::SceneObject& off = WithRenderer("Off");
    auto& left = Add<veltrane::materialmodifier::MaterialModifierFloat>(off, "Glossiness");
    left.Value = 0.7f;
    // The other modifier leaves this flag alone and is applied, so it is on by default. With it
    // off, the renderer does not even receive an empty block.
    left.ManualValue = false;
    engine.RunFrame();
    EXPECT_FLOAT_EQ(BlockFloat(*on.GetComponent<engine::Renderer>(), "Glossiness"), 0.7f);
    EXPECT_FALSE(off.GetComponent<engine::Renderer>()->HasPropertyBlock());
}

TEST_F(MaterialModifierTest, UiModeDrawsWithAPrivateCopyKeptInStepWithTheBase) {
    engine::SceneObject& o = WithGraphic("Badge");
    auto* image = o.GetComponent<engine::ui::Image>();
    auto& m = Add<veltrane::materialmodifier::MaterialModifierColour>(o, "BaseColor");
    ASSERT_EQ(m.MaterialModifierType, MaterialModifierType::UI);
    // Set on the base before the copy is first asked for, so finding 0.25 in the copy proves that
    // the base's values come along with the modifier's own colour.
    interface.SetFloat("FogAmount", 0.25f);
    m.SetValue(Color(0, 1, 0));
    engine::Material* drawn = image->MaterialForDrawing();
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn, &interface) << "a private copy";
    EXPECT_EQ(drawn, m.PrivateMaterial());
    EXPECT_EQ(drawn->GetColor(ShaderPropertyToId("BaseColor")), Color(0, 1, 0));
    EXPECT_FLOAT_EQ(drawn->GetFloat(ShaderPropertyToId("FogAmount")), 0.25f);
    EXPECT_EQ(interface.GetColor(ShaderPropertyToId("BaseColor")), Color::White()) << "the base is untouched";
    EXPECT_EQ(m.GetMaterial(), drawn);

    // Base values changed later are copied in on the next rebuild; the same copy serves.
    interface.SetFloat("FogAmount", 0.75f);
    // This write also brings about the rebuild that picks up the new FogAmount. The copy is
    // refilled in place, so the pointer in drawn stays good and can be read again below.
    m.SetValueTemporary(Color(0, 0, 1));
    EXPECT_EQ(image->MaterialForDrawing(), drawn);
    EXPECT_FLOAT_EQ(drawn->GetFloat(ShaderPropertyToId("FogAmount")), 0.75f);
    EXPECT_EQ(drawn->GetColor(ShaderPropertyToId("BaseColor")), Color(0, 0, 1));

    // A base with another shader makes a fresh copy of it.
    engine::Material lit(*engine::Shader::Find("Standard/Lit"));
    // The base is passed in directly, without changing the image. The shaders are compared by
    // address, so the new copy must use the very same shader object as its base.
    EXPECT_EQ(&m.GetModifiedMaterial(&lit)->GetShader(), &lit.GetShader());

    // Out of UI mode the copy goes and the base is drawn.
    m.MaterialModifierType = MaterialModifierType::Renderer;
    EXPECT_EQ(m.GetModifiedMaterial(&interface), &interface);
    EXPECT_EQ(m.PrivateMaterial(), nullptr);
}

TEST_F(MaterialModifierTest, TheTextureFormGivesInterfaceCopiesTheStoredValue) {
    engine::Texture stored, temporary;
    engine::SceneObject& o = WithGraphic("Icon");
    auto& m = Add<veltrane::materialmodifier::MaterialModifierTexture>(o, "BaseMap");
    m.SetValue(&stored);
    // In the colour form a temporary value reaches the interface copy; here the copy keeps the
    // stored texture. Through a renderer, as tested further down, the temporary texture does
    // arrive.
    m.SetValueTemporary(&temporary);
    engine::Material* drawn = o.GetComponent<engine::ui::Image>()->MaterialForDrawing();
    EXPECT_EQ(drawn->GetTexture(ShaderPropertyToId("BaseMap")).AsTexture(), &stored);

    engine::SceneObject& r = WithRenderer("Rock");
    auto& onRenderer = Add<veltrane::materialmodifier::MaterialModifierTexture>(r, "BaseMap");
    onRenderer.SetValue(&stored);
    onRenderer.SetValueTemporary(&temporary);
    engine::MaterialPropertyBlock block;
    r.GetComponent<engine::Renderer>()->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture(ShaderPropertyToId("BaseMap")).AsTexture(), &temporary);
}

TEST_F(MaterialModifierTest, MaterialModeChangesTheAssetAndTheVectorFormFillsZeros) {
    engine::SceneObject& o = scene.CreateRoot("Driver");
    auto& m = Add<veltrane::materialmodifier::MaterialModifierVector>(o, "Tiling");
    // The object has neither a renderer nor a graphic, so this mode has to be chosen by hand.
    m.MaterialModifierType = MaterialModifierType::Material;
    m.SetValue2({3.0f, 4.0f});
    EXPECT_NO_THROW(m.UpdateMaterialWithValue()) << "no material: nothing to do";
    m.TargetMaterial = &shared;
    // Set a second time because the first call had no material to write to, and assigning the
    // target is not relied on to apply the value.
    m.SetValue2({3.0f, 4.0f});
    EXPECT_EQ(shared.GetVector(ShaderPropertyToId("Tiling")), glm::vec4(3.0f, 4.0f, 0.0f, 0.0f));
    // The missing component is filled with zero, so (1, 2, 3) arrives as (1, 2, 3, 0). Even a
    // temporary value changes the material asset itself in this mode; just the stored Value keeps
    // (3, 4, 0, 0).
    m.SetValue3Temporary({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(shared.GetVector(ShaderPropertyToId("Tiling")), glm::vec4(1.0f, 2.0f, 3.0f, 0.0f));
    EXPECT_EQ(m.Value, glm::vec4(3.0f, 4.0f, 0.0f, 0.0f));
    EXPECT_EQ(m.GetMaterial(), &shared);
}

TEST_F(MaterialModifierTest, AMissingTargetOrUnknownModeFailsOnApply) {
    engine::SceneObject& o = scene.CreateRoot("Lonely");
    auto& m = Add<veltrane::materialmodifier::MaterialModifierFloat>(o, "Glossiness");
    // Forces a mode whose target the object lacks. The error appears when a value is applied, not
    // when the mode is assigned, and its text names the missing kind of component.
    m.MaterialModifierType = MaterialModifierType::Renderer;
    try {
        m.SetValue(1.0f);
        // ADD_FAILURE does not end the test, so the remaining modes are still tried if this one
        // fails to throw.
        ADD_FAILURE() << "no renderer, no error";
    } catch (const veltrane::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Renderer");
    }
    m.MaterialModifierType = MaterialModifierType::UI;
    try {
        m.SetValue(1.0f);
        ADD_FAILURE() << "no graphic, no error";
    } catch (const veltrane::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Graphic");
    }
    // A number outside the known modes must be refused, and the error names the field that held
    // it.
    m.MaterialModifierType = static_cast<MaterialModifierType>(7);
    try {
        m.SetValue(1.0f);
        ADD_FAILURE() << "an unknown mode was applied";
    } catch (const veltrane::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "MaterialModifierType");
    }
    // Asking for the material in an unknown mode gives null rather than an error, unlike applying
    // a value.
    EXPECT_EQ(m.GetMaterial(), nullptr);
}

TEST_F(MaterialModifierTest, AuthoringAidsNeedTheEditorOnceThereIsAMaterial) {
    engine::SceneObject& bare = scene.CreateRoot("Bare");
    auto& none = Add<veltrane::materialmodifier::MaterialModifierFloat>(bare, "Anything");
    none.MaterialModifierType = MaterialModifierType::Material;
    EXPECT_TRUE(none.IsSelectedPropertyNameValid()) << "nothing to check against";
    EXPECT_TRUE(none.PropertyNames().empty());

    // The renderer brings the shared material with it, so from here on there is a shader to ask,
    // and the editor-only query is reached.
    auto& m = Add<veltrane::materialmodifier::MaterialModifierFloat>(WithRenderer("Rock"), "Glossiness");
    try {
        (void)m.IsValidPropertyName("Glossiness");
        ADD_FAILURE() << "the type query answered outside the editor";
    } catch (const veltrane::utilities::ShaderUtil::EditorOnlyException& e) {
        // The message names the shader query underneath, not IsValidPropertyName, which lets the
        // exception pass through.
        EXPECT_STREQ(e.what(), "The method 'GetPropertyType' can only be used while in the editor");
    }
    EXPECT_TRUE(m.PropertyNames().empty()) << "the game's shader query lists no names";
    // A float modifier accepts a range property as well, since a range also holds a single float.
    EXPECT_TRUE(m.IsValidProperty(engine::ShaderPropertyType::Range));
    EXPECT_FALSE(m.IsValidProperty(engine::ShaderPropertyType::Color));

    // Sort works in place on both containers. A list has no random access, so std::sort alone
    // could not serve it.
    std::list<std::string> names{"b", "c", "a"};
    veltrane::materialmodifier::MaterialModifierFloat::Sort(names);
    EXPECT_EQ(names, (std::list<std::string>{"a", "b", "c"}));
    std::vector<std::string> vector{"z", "y"};
    veltrane::materialmodifier::MaterialModifierFloat::Sort(vector);
    EXPECT_EQ(vector, (std::vector<std::string>{"y", "z"}));
}

TEST(ShaderUtil, TheGameBuildAnswers) {
    const engine::Shader& lit = *engine::Shader::Find("Standard/Lit");
    using veltrane::utilities::ShaderUtil;
    // Outside the editor the answer is true even for a name the shader does not have, so true is
    // no proof that a property exists.
    EXPECT_TRUE(ShaderUtil::DoesPropertyExist(lit, "NoSuchProperty"));
    EXPECT_TRUE(ShaderUtil::GetPropertyNames(lit).empty());
    // The entry put in beforehand shows that the query neither clears the caller's list nor adds
    // to it.
    std::vector<std::string> names{"kept"};
    ShaderUtil::GetPropertyNamesByType(lit, engine::ShaderPropertyType::Float, names);
    EXPECT_EQ(names.size(), 1u);
    // Turns the expected exception into its text. Another exception type would escape and fail the
    // test, and a call that does not throw yields a text that matches none of the messages below.
    const auto message = [](const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const ShaderUtil::EditorOnlyException& e) {
            return e.what();
        }
        return "(no error)";
    };
    EXPECT_EQ(message([&] { (void)ShaderUtil::GetPropertyRange(lit, 0); }),
              "The method 'GetPropertyRange' can only be used while in the editor");
    EXPECT_EQ(message([&] { (void)ShaderUtil::GetPropertyDefaultValue(lit, "BaseColor"); }),
              "The method 'GetPropertyDefaultValue' can only be used while in the editor");
    EXPECT_EQ(message([&] { (void)ShaderUtil::GetPropertyIdX(lit, "BaseColor"); }),
              "The method 'GetPropertyIdX' can only be used while in the editor");
}

TEST_F(MaterialModifierTest, AnEditScopeWritesBackAndSurvivesItsRendererDying) {
    engine::SceneObject& o = WithRenderer("Shell");
    engine::Renderer& r = *o.GetComponent<engine::Renderer>();
    engine::MaterialPropertyBlock mine;
    {
        // This form works in the caller's block instead of one of its own; the renderer gets the
        // values when the scope closes.
        veltrane::PropertyBlockEditScope scope(r, mine);
        scope.Block().SetFloat("Glossiness", 0.4f);
        EXPECT_FALSE(r.HasPropertyBlock()) << "nothing written until the scope ends";
    }
    EXPECT_FLOAT_EQ(BlockFloat(r, "Glossiness"), 0.4f);
    {
        veltrane::PropertyBlockEditScope scope(r);
        EXPECT_FLOAT_EQ(scope.Block().GetFloat(ShaderPropertyToId("Glossiness")), 0.4f) << "starts from the renderer's values";
        // The renderer dies while the scope is still open, so the scope's end must notice this and
        // skip the write. From here on r refers to a destroyed object and must not be used.
        engine::DestroyImmediate(&o);
    }
}

} // namespace
