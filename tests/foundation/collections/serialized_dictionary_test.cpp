/*
 * Checks a dictionary that keeps insertion order, first through its own calls and then through the
 * field reader and writer that the engine finds by type. JSON text goes through ReadInto into a
 * dictionary, and TestReadContext turns a failure into an exception whose text starts with the
 * field path. Keys that refer to scene objects arrive in two steps: reading defers them and
 * resolving fills the dictionary. The last test takes the whole path, from a scene file on disk
 * through loading to cloning an object.
 */
#include "foundation/collections/serialized_dictionary.hpp"

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>

#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/asset_library.hpp"
#include "engine/assets/scene_files.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/type_registry.hpp"
#include "foundation/collections/dictionary_extensions.hpp"
#include "test_read_context.hpp"

namespace {

enum class Decision { Eat, Flee, Hide, Scare };

} // namespace

// These names are what files hold for a key, such as "Flee" instead of a number. Their order also
// shows in the type name checked below, enum(Eat|Flee|Hide|Scare), so renaming or reordering
// entries changes expected results.
template <>
struct engine::EnumTraits<Decision> {
    static constexpr std::array Entries{EnumEntry<Decision>{"Eat", Decision::Eat}, EnumEntry<Decision>{"Flee", Decision::Flee},
                                        EnumEntry<Decision>{"Hide", Decision::Hide},
                                        EnumEntry<Decision>{"Scare", Decision::Scare}};
};

namespace {

using engine::Json;
using veltrane::SerializedDictionary;
using veltrane::testing::TestReadContext;
using ::testing::ElementsAre;
using ::testing::Pair;

using Texts = SerializedDictionary<std::string, int>;
// A named form, as the game closes the type for its fields.
class DecisionTexts final : public SerializedDictionary<Decision, std::string> {};

// Reads by way of the value type registered for D, the same entry point for plain and named
// dictionaries. The caller keeps the context, which it needs when keys are references that must be
// resolved afterwards.
template <class D>
void ReadInto(D& dictionary, const char* json, TestReadContext& ctx) {
    engine::ValueTypeOf<D>().Read(&dictionary, Json::parse(json), ctx);
}

// The context ends with this call and any deferred reference is lost with it, so this form suits
// dictionaries without reference keys.
template <class D>
void ReadInto(D& dictionary, const char* json) {
    TestReadContext ctx;
    ReadInto(dictionary, json, ctx);
}

// Turns a thrown message into a value that can be compared. The fixed text for "nothing thrown"
// makes a missing failure visible in the comparison. Exceptions not derived from
// std::runtime_error pass through to the test framework.
template <class Fn>
std::string FailureOf(Fn&& fn) {
    try {
        fn();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no failure)";
}

TEST(SerializedDictionary, KeepsInsertionOrderThroughChanges) {
    Texts texts;
    texts.Add("crab", 1);
    texts.Set("eel", 2);
    texts.Set("ray", 3);
    texts.Set("crab", 10); // replaces in place
    EXPECT_TRUE(texts.Remove("eel"));
    EXPECT_FALSE(texts.Remove("eel"));
    // A removed key that is added again goes to the end: eel was second and now follows ray.
    texts.Add(Texts::value_type{"eel", 4});
    EXPECT_THAT(texts.Keys(), ElementsAre("crab", "ray", "eel"));
    EXPECT_THAT(texts.Values(), ElementsAre(10, 3, 4));
    EXPECT_EQ(texts.Count(), 3u);
    EXPECT_THAT(texts, ElementsAre(Pair("crab", 10), Pair("ray", 3), Pair("eel", 4)));
    texts.Clear();
    EXPECT_EQ(texts.Count(), 0u);
    EXPECT_FALSE(texts.IsReadOnly());
}

TEST(SerializedDictionary, LookUpsAndTheirFailures) {
    Texts texts;
    EXPECT_EQ(texts.TryGetValue("crab"), nullptr);
    EXPECT_FALSE(texts.ContainsKey("crab"));
    EXPECT_THROW((void)texts.At("crab"), veltrane::KeyNotFoundError);
    texts.Add("crab", 1);
    EXPECT_EQ(texts.At("crab"), 1);
    *texts.TryGetValue("crab") = 5;
    // TryGetValue gave a pointer to the stored value, not to a copy, so the write through it shows
    // here.
    EXPECT_EQ(texts.At("crab"), 5);
    // Caught by hand because the test also needs the parameter name, which EXPECT_THROW does not
    // give access to.
    try {
        texts.Add("crab", 2);
        FAIL() << "expected an argument error";
    } catch (const veltrane::ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "key");
    }
    EXPECT_TRUE(texts.Contains(Texts::value_type{"crab", 5}));
    // The pair forms compare the value as well as the key. The stored value is 5, so the pair with
    // 4 removes nothing and the pair with 5 does.
    EXPECT_FALSE(texts.Remove(Texts::value_type{"crab", 4}));
    EXPECT_TRUE(texts.Remove(Texts::value_type{"crab", 5}));
}

TEST(SerializedDictionary, NullPointerKeysAreRefused) {
    SerializedDictionary<const char*, int> byName;
    try {
        // Set replaces existing entries where Add refuses them, but a null key is refused here
        // too.
        byName.Set(nullptr, 1);
        FAIL() << "expected an argument error";
    } catch (const veltrane::ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "key");
    }
}

TEST(SerializedDictionary, ComparerDecidesWhichKeysAreTheSame) {
    struct IgnoreCase final : veltrane::IEqualityComparer<std::string> {
        static std::string Lower(std::string s) {
            // std::tolower is undefined for negative values other than EOF, and a plain char may
            // be negative, hence the cast.
            for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
            return s;
        }
        bool Equals(const std::string& x, const std::string& y) const override { return Lower(x) == Lower(y); }
        // Must fold case just as Equals does. Keys that compare equal need equal hashes, or a hash
        // lookup for "CRAB" could miss the entry stored as "Crab".
        std::size_t GetHashCode(const std::string& s) const override { return std::hash<std::string>{}(Lower(s)); }
    };
    const auto comparer = std::make_shared<IgnoreCase>();
    Texts texts(comparer);
    EXPECT_EQ(texts.Comparer(), comparer);
    texts.Set("Crab", 1);
    texts.Set("CRAB", 2);
    EXPECT_EQ(texts.Count(), 1u);
    EXPECT_EQ(texts.At("crab"), 2);
    // Replacing a value keeps the key as first written, so "CRAB" changed the number but not the
    // spelling.
    EXPECT_THAT(texts.Keys(), ElementsAre("Crab"));
}

TEST(SerializedDictionary, ServesTheMapHelpersAndCopiesOut) {
    Texts texts;
    int& made = veltrane::extensions::DictionaryExtensions::GetOrAdd(texts, "crab", std::function<int()>([] { return 7; }));
    EXPECT_EQ(made, 7);
    // A miss is stored and not just answered: eel enters the dictionary with 0, which is why the
    // key list below has two entries.
    EXPECT_EQ(veltrane::extensions::DictionaryExtensions::GetOrDefault(texts, "eel"), 0);
    EXPECT_THAT(texts.Keys(), ElementsAre("crab", "eel"));

    // Two entries copied from index 1 fill slots 1 and 2 of three. From index 2 they would need a
    // fourth slot, so that call is refused.
    std::vector<Texts::value_type> array(3);
    texts.CopyTo(array, 1);
    EXPECT_EQ(array[1].first, "crab");
    EXPECT_EQ(array[2].first, "eel");
    EXPECT_THROW(texts.CopyTo(array, 2), veltrane::RangeError);
}

TEST(SerializedDictionaryFile, RepeatedKeysKeepTheLastValueAndMissingValuesTheDefault) {
    Texts texts;
    // The pairs are taken in order: a is 1, b is 2, then a becomes 3 in its first place. The
    // result is a, b and not b, a.
    ReadInto(texts, R"({"_keys": ["a", "b", "a"], "_values": [1, 2, 3]})");
    EXPECT_THAT(texts, ElementsAre(Pair("a", 3), Pair("b", 2)));

    Texts shortValues;
    // The third key has no partner in the value list and gets the default int, 0.
    ReadInto(shortValues, R"({"_keys": ["a", "b", "c"], "_values": [1, 2]})");
    EXPECT_THAT(shortValues, ElementsAre(Pair("a", 1), Pair("b", 2), Pair("c", 0)));
}

TEST(SerializedDictionaryFile, EmptyIsWrittenAsNullListsAndReadsBackUnchanged) {
    Texts empty;
    // Since null lists leave a dictionary as it was, reading this output into one that has entries
    // does not clear them. Two empty lists do, as the end of this test shows.
    EXPECT_EQ(engine::ValueTypeOf<Texts>().Write(&empty), Json::parse(R"({"_keys": null, "_values": null})"));

    Texts texts;
    texts.Set("kept", 1);
    ReadInto(texts, R"({"_keys": null, "_values": null})");
    ReadInto(texts, R"({"_keys": ["x"]})");           // only one list: left as it was
    ReadInto(texts, R"({"_keys": ["x"], "_values": null})");
    EXPECT_THAT(texts, ElementsAre(Pair("kept", 1)));
    ReadInto(texts, R"({"_keys": [], "_values": []})"); // two lists replace the entries
    EXPECT_EQ(texts.Count(), 0u);
}

TEST(SerializedDictionaryFile, WritesTwoParallelListsAndReadsOlderNames) {
    DecisionTexts texts;
    texts.Set(Decision::Flee, "Away!");
    texts.Set(Decision::Eat, "Lunch");
    const Json written = engine::ValueTypeOf<DecisionTexts>().Write(&texts);
    // The lists follow insertion order, Flee before Eat, although the enum declares Eat first.
    EXPECT_EQ(written, Json::parse(R"({"_keys": ["Flee", "Eat"], "_values": ["Away!", "Lunch"]})"));

    DecisionTexts back;
    // Read takes the context by reference. The temporary one lives until the end of this
    // statement, which is long enough as these keys need no resolving.
    engine::ValueTypeOf<DecisionTexts>().Read(&back, written, *std::make_unique<TestReadContext>());
    EXPECT_EQ(back, texts);

    DecisionTexts older;
    ReadInto(older, R"({"keys": ["Hide"], "values": ["Under a rock"]})");
    EXPECT_EQ(older.At(Decision::Hide), "Under a rock");
    // The named class has no name of its own here; it reports the key and value types it was
    // closed with.
    EXPECT_EQ(engine::ValueTypeOf<DecisionTexts>().Name(), "dictionary<enum(Eat|Flee|Hide|Scare), string>");
}

TEST(SerializedDictionaryFile, ReadsAListOfEntries) {
    DecisionTexts texts;
    // The second Scare replaces the first in place, so Ink comes before Eat. The Eat entry has no
    // value and gets an empty string.
    ReadInto(texts, R"([{"key": "Scare", "value": "Boo"}, {"key": "Eat"}, {"key": "Scare", "value": "Ink"}])");
    EXPECT_THAT(texts, ElementsAre(Pair(Decision::Scare, "Ink"), Pair(Decision::Eat, "")));
    // Searching backwards from position 0 can match just at the start, so a result of 0 means the
    // message begins with this text.
    EXPECT_EQ(FailureOf([&] { ReadInto(texts, R"([{"value": "no key"}])"); }).rfind("[0]: a dictionary entry is", 0), 0u);
    // An unknown member name is an error that names it, so a misspelt "value" is not taken for a
    // missing one.
    EXPECT_NE(FailureOf([&] { ReadInto(texts, R"([{"key": "Eat", "val": "typo"}])"); }).find("'val'"), std::string::npos);
}

TEST(SerializedDictionaryFile, BadFilesFailWithThePlace) {
    Texts texts;
    // The path gives the index of the bad key, 1, although the key before it was fine.
    EXPECT_EQ(FailureOf([&] { ReadInto(texts, R"({"_keys": ["a", null], "_values": [1, 2]})"); }),
              "_keys[1]: Value cannot be null. (Parameter 'key')");
    EXPECT_EQ(FailureOf([&] { ReadInto(texts, R"({"_keys": ["a"], "_values": ["one"]})"); }).rfind("_values[0]: ", 0), 0u);
    EXPECT_NE(FailureOf([&] { ReadInto(texts, R"({"_keys": [], "_values": [], "extra": 1})"); }).find("'extra'"),
              std::string::npos);
    EXPECT_NE(FailureOf([&] { ReadInto(texts, R"([1, 2])"); }), "(no failure)");
    EXPECT_NE(FailureOf([&] { ReadInto(texts, R"({"_keys": 5, "_values": []})"); }), "(no failure)");
    // Checked once after the five failed reads: nothing from them remains, not even the good key
    // "a" that stood before the null.
    EXPECT_EQ(texts.Count(), 0u);
}

TEST(SerializedDictionaryFile, ReferenceKeysWaitForTheLoadToResolveThem) {
    engine::SceneObject rock("Rock"), weed("Weed");
    SerializedDictionary<engine::Ref<engine::SceneObject>, float> weights;
    TestReadContext ctx;
    ReadInto(weights, R"({"_keys": ["Rock", "Weed", "Rock"], "_values": [1, 2, 3]})", ctx);
    // One wait per written key, the repeated Rock included. Which keys are the same is known only
    // once the objects are.
    EXPECT_EQ(ctx.DeferredCount(), 3u);
    // Until then the dictionary refuses to be counted, so a half-loaded state cannot pass for an
    // empty one.
    EXPECT_THROW((void)weights.Count(), veltrane::InvalidOperationError);
    ctx.ResolveAll([&](const std::string& name) -> engine::Object* { return name == "Rock" ? &rock : &weed; });
    ASSERT_EQ(weights.Count(), 2u);
    // Both Rock keys resolve to the same object, so the later weight, 3, replaces 1 and two
    // entries remain.
    EXPECT_EQ(weights.At(&rock), 3.0f);
    EXPECT_EQ(weights.At(&weed), 2.0f);
}

TEST(SerializedDictionaryFile, CloningRemapsReferences) {
    struct Remapper final : engine::CloneContext {
        engine::Object* from;
        engine::Object* to;
        // Objects outside the cloned set map to themselves, so references to them stay shared
        // between original and copy.
        engine::Object* Remap(engine::Object* original) const override { return original == from ? to : original; }
    };
    engine::SceneObject original("Original"), copy("Copy"), outside("Outside");
    SerializedDictionary<engine::Ref<engine::SceneObject>, int> source, target;
    source.Set(&original, 1);
    source.Set(&outside, 2);
    // An entry from before the copy, under the very key that the remapped one will have. It must
    // end as 1 and not stay 99.
    target.Set(&copy, 99);
    Remapper remap;
    remap.from = &original;
    remap.to = &copy;
    engine::ValueTypeOf<decltype(source)>().Copy(&target, &source, remap);
    ASSERT_EQ(target.Count(), 2u);
    EXPECT_EQ(target.At(&copy), 1);
    EXPECT_EQ(target.At(&outside), 2);
}

// A component whose settings are dictionaries, as the game's are.
class WeightedTargets final : public engine::Component {
    ENGINE_OBJECT(WeightedTargets, engine::Component)

public:
    class Weights final : public SerializedDictionary<engine::Ref<engine::Transform>, float> {};
    Weights TargetWeights;
    DecisionTexts Texts;
    // Gives the fields the names under which the scene file below sets them.
    static void Describe(engine::TypeBuilder<WeightedTargets>& t) {
        t.Field("TargetWeights", &WeightedTargets::TargetWeights).Field("Texts", &WeightedTargets::Texts);
    }
};

TEST(SerializedDictionaryScene, LoadsReferenceKeysAndClonesWithTheScene) {
    namespace fs = std::filesystem;
    // Types must be registered before the scene loads, because the file refers to the component by
    // its type name.
    engine::RegisterEngineTypes();
    engine::TypeRegistry::Instance().Register<WeightedTargets>("test");
    // The process id keeps test programs that run at the same time out of each other's directory.
    // Leftovers under the same id are removed first.
    const fs::path root = fs::temp_directory_path() / ("coralind-dictionary-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded. The component's keys name children that stand later in the text, which a reader
    // could not resolve on the spot.
    std::ofstream(root / "scenes" / "main.json") << R"({
  "objects": [
    {"name": "Rig", "components": [{"type": "WeightedTargets", "fields": {
        "TargetWeights": {"_keys": ["Rig/Crab", "Rig/Eel"], "_values": [0.25, 0.75]},
        "Texts": {"keys": ["Scare"], "values": ["Boo"]}}}],
     "children": [{"name": "Crab"}, {"name": "Eel"}]}
  ]
})";
    engine::AssetLibrary library;
    engine::Engine engine;
    engine.Scenes().SetSource(std::make_shared<engine::SceneFiles>(root, library));
    engine::Scene& scene = engine.Scenes().LoadScene("main");
    // Removed straight after loading, ahead of the ASSERT below, which would leave the test early
    // and skip the clean-up. The checks work on the loaded scene alone.
    fs::remove_all(root);

    engine::SceneObject& rig = *scene.Find("Rig");
    const auto* targets = rig.GetComponent<WeightedTargets>();
    ASSERT_NE(targets, nullptr);
    engine::Transform& crab = scene.Find("Rig/Crab")->GetTransform();
    EXPECT_EQ(targets->TargetWeights.Count(), 2u);
    EXPECT_EQ(targets->TargetWeights.At(&crab), 0.25f);
    EXPECT_EQ(targets->Texts.At(Decision::Scare), "Boo");

    // A copy of the rig weighs its own children.
    engine::SceneObject& copy = engine::Instantiate(rig);
    const auto* copied = copy.GetComponent<WeightedTargets>();
    // Looked up from the copy, so the path starts below it: "Crab" here, "Rig/Crab" from the
    // scene.
    engine::Transform& copiedCrab = copy.Find("Crab")->GetTransform();
    EXPECT_EQ(copied->TargetWeights.At(&copiedCrab), 0.25f);
    // The key was moved to the new child, not added beside the old one.
    EXPECT_FALSE(copied->TargetWeights.ContainsKey(&crab));
}

} // namespace
