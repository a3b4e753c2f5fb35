// coralind_icons: draws the picture of every card from the project's own
// models and writes it to content/cards/icons/<card>.png, where the asset
// library finds it as a sprite named after the card's file; and the
// pictures of the game's other dialogs ("You Died", "Game Over") to
// content/pictures/<name>.png.
//
// A creature's picture is its ModelTemplate, cut out on a transparent
// background; an event's is the template "<card>_scene" of
// content/scenes/models/events, a small scene with its own camera; a
// dialog's is the template "<name>_picture" of content/scenes/models/pictures.
//
//   coralind_icons [--content DIR] [--out DIR] [--pictures-out DIR] [--size PIXELS] [name ...]
//   coralind_icons --template NAME ... [--out DIR]
//
// With names (card file names without ".asset.json", or picture names)
// only those are drawn.
// --template draws the named templates instead (a cut-out of each, or its
// scene when it has a camera) to <out>/<name>.png: for looking at a model
// while it is being made.
// Draws in a hidden window: on a machine without a display server it starts
// a private Xvfb of its own (scripts/setup.sh installs it).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/asset_library.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/window/virtual_display.hpp"
#include "game/exhibit.hpp"
#include "game/presentation/register_presentation_types.hpp"
#include "game/rules/animal.hpp"
#include "game/rules/card.hpp"
#include "icon_studio.hpp"

namespace {

namespace fs = std::filesystem;

struct Options {
    fs::path content = CORALIND_SOURCE_CONTENT_DIR;
    fs::path out;
    fs::path picturesOut;
    int size = 512;
    std::set<std::string> only;
    std::vector<std::string> templates;
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--content" && hasValue) {
            options.content = argv[++i];
        } else if (arg == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (arg == "--pictures-out" && hasValue) {
            options.picturesOut = argv[++i];
        } else if (arg == "--template" && hasValue) {
            options.templates.emplace_back(argv[++i]);
        } else if (arg == "--size" && hasValue) {
            options.size = std::atoi(argv[++i]);
            if (options.size < 16 || options.size > 2048) return false;
        } else if (!arg.starts_with("--")) {
            options.only.insert(std::string(arg));
        } else {
            return false;
        }
    }
    if (options.out.empty()) options.out = options.content / "cards" / "icons";
    if (options.picturesOut.empty()) options.picturesOut = options.content / "pictures";
    return true;
}

// Dialog pictures are the templates of this folder, named "<picture>_picture".
constexpr std::string_view kPictureFolder = "scenes/models/pictures/";
constexpr std::string_view kPictureSuffix = "_picture";

// "cards/common_prawn.asset.json" -> "common_prawn"
std::string CardStem(const engine::Asset& card) {
    std::string name = fs::path(card.SourceFile()).filename().string();
    if (const auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return name;
}

// A private X server when there is no display server to draw on.
std::optional<engine::VirtualDisplay> PrivateDisplayIfNeeded() {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return std::nullopt;
    std::string why;
    std::optional<engine::VirtualDisplay> display = engine::VirtualDisplay::Start(1280, 1024, why);
    if (!display) std::fprintf(stderr, "No display server, and no virtual one: %s\n", why.c_str());
    return display;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: coralind_icons [--content DIR] [--out DIR] [--pictures-out DIR] [--size 16..2048] "
                             "[name ... | --template NAME ...]\n");
        return 2;
    }
    project::RegisterAllTypes();
    project::RegisterPresentationTypes();
    engine::AssetLibrary library;
    const auto report = library.LoadDirectory(options.content);
    for (const std::string& error : report.errors) std::fprintf(stderr, "%s\n", error.c_str());

    const std::optional<engine::VirtualDisplay> display = PrivateDisplayIfNeeded();
    std::unique_ptr<coralind::icons::IconStudio> studio;
    try {
        studio = std::make_unique<coralind::icons::IconStudio>(options.size, 2);
    } catch (const engine::NotSupportedError& e) {
        std::fprintf(stderr, "coralind_icons needs a window to draw in: %s\n", e.what());
        return 3;
    }
    fs::create_directories(options.out);
    int written = 0, failed = 0;
    const auto save = [&](const engine::CapturedImage& image, const std::string& name, const fs::path& folder) {
        const fs::path file = folder / (name + ".png");
        engine::WritePng(image, file);
        std::printf("%s\n", file.string().c_str());
        ++written;
    };
    for (const std::string& name : options.templates) {
        const auto* found = library.Find<engine::SceneTemplate>(name);
        if (!found) {
            std::fprintf(stderr, "%s: no such template\n", name.c_str());
            ++failed;
            continue;
        }
        const engine::SceneObject& root = found->Root();
        save(root.GetComponentInChildren<engine::Camera>(true) ? studio->Picture(root) : studio->CutOut(root), name, options.out);
    }
    if (!options.templates.empty()) {
        std::printf("%d pictures written, %d failed\n", written, failed);
        return failed == 0 ? 0 : 1;
    }
    for (const project::cards::Card* card : library.All<project::cards::Card>()) {
        const std::string stem = CardStem(*card);
        if (!options.only.empty() && !options.only.contains(stem)) continue;
        try {
            engine::CapturedImage image;
            const auto* animal = dynamic_cast<const project::cards::Animal*>(card);
            if (animal && animal->ModelTemplate) {
                image = studio->CutOut(*animal->ModelTemplate);
            } else if (const auto* scene = library.Find<engine::SceneTemplate>(stem + "_scene")) {
                image = studio->Picture(scene->Root());
            } else {
                std::fprintf(stderr, "%s: no model template and no template '%s_scene' to draw\n", stem.c_str(), stem.c_str());
                ++failed;
                continue;
            }
            save(image, stem, options.out);
        } catch (const engine::Error& e) {
            std::fprintf(stderr, "%s: %s\n", stem.c_str(), e.what());
            ++failed;
        }
    }
    for (const engine::SceneTemplate* picture : library.All<engine::SceneTemplate>()) {
        const std::string& name = picture->GetName();
        if (!picture->SourceFile().starts_with(kPictureFolder) || !name.ends_with(kPictureSuffix)) continue;
        const std::string stem = name.substr(0, name.size() - kPictureSuffix.size());
        if (!options.only.empty() && !options.only.contains(stem)) continue;
        try {
            fs::create_directories(options.picturesOut);
            save(studio->Picture(picture->Root()), stem, options.picturesOut);
        } catch (const engine::Error& e) {
            std::fprintf(stderr, "%s: %s\n", stem.c_str(), e.what());
            ++failed;
        }
    }
    std::printf("%d pictures written, %d failed\n", written, failed);
    return failed == 0 ? 0 : 1;
}
