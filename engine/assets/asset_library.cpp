#include "engine/assets/asset_library.hpp"
#include "engine/core/ascii.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include <fmt/format.h>

#include "engine/assets/content_error.hpp"
#include "engine/assets/content_walk.hpp"
#include "engine/assets/json_document.hpp"
#include "engine/assets/load_context.hpp"
#include "engine/assets/texture.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_registry.hpp"
#include "engine/log/log.hpp"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Keys are lower-case extensions with the leading dot, because the lookup uses path::extension():
// "reef.PNG" is searched as ".png". Hold mutex for each use of byExtension.
struct FileKinds {
    std::mutex mutex;
    std::map<std::string, AssetLibrary::FileLoader> byExtension;
};

// Built on the first call, so file kinds can be registered even during static initialisation.
FileKinds& Kinds() {
    static FileKinds kinds;
    return kinds;
}

// "cards/crab.asset.json" -> "crab"
std::string StemOf(const std::string& relative) {
    std::string name = fs::path(relative).filename().string();
    // Cuts at the first dot, not the last, so a double extension goes whole; "reef.v2.png" becomes
    // "reef".
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// One picture gives two assets with the same name, so Find needs the type to tell them apart. The
// seed prefixes keep their derived GUIDs different.
std::vector<std::unique_ptr<Asset>> LoadPicture(const fs::path& file, const std::string& relative) {
    auto texture = std::make_unique<Texture>();
    texture->LoadFromFile(file.string());
    texture->SetName(StemOf(relative));
    texture->SetGuid(AssetLibrary::DeriveGuid("texture:" + relative));
    auto sprite = std::make_unique<Sprite>();
    sprite->SetName(StemOf(relative));
    sprite->SetGuid(AssetLibrary::DeriveGuid("sprite:" + relative));
    sprite->SourceTexture = texture.get();
    std::vector<std::unique_ptr<Asset>> out;
    out.push_back(std::move(texture));
    out.push_back(std::move(sprite));
    return out;
}

// One content file on its way in.
struct FileLoad {
    std::string relative;
    std::unique_ptr<JsonDocument> document;
    std::unique_ptr<LoadContext> context;
    std::vector<std::unique_ptr<Asset>> assets;
    std::vector<Component*> templateComponents;
    std::vector<Asset*> staged; // owned by the library once staged
    bool dataAsset = false;     // an *.asset.json: its asset has a load check
    std::string error;
};

// Without a "guid" key the GUID is derived from kind and path, here "asset:cards/crab.asset.json",
// so moving or renaming such a file changes its GUID and breaks references that use it.
std::string ReadGuid(LoadContext& ctx, const Json& root, const std::string& relative, std::string_view kind) {
    if (!root.contains("guid")) return AssetLibrary::DeriveGuid(std::string(kind) + ":" + relative);
    const Json& guid = root["guid"];
    if (!guid.is_string() || guid.get_ref<const std::string&>().empty()) ctx.Fail(guid, "\"guid\" expects a non-empty string");
    return guid.get<std::string>();
}

// The "name" a file gives its asset, or the file's own name.
std::string ReadName(LoadContext& ctx, const Json& root, const std::string& relative) {
    if (!root.contains("name")) return StemOf(relative);
    const Json& name = root["name"];
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) ctx.Fail(name, "\"name\" expects a non-empty string");
    return name.get<std::string>();
}

void CheckKeys(LoadContext& ctx, const Json& root, std::initializer_list<std::string_view> allowed) {
    for (auto it = root.begin(); it != root.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            ctx.Fail(it.value(), fmt::format("unknown key '{}' at the top of the file", it.key()));
}

void BuildDataAsset(FileLoad& load, const AssetLibrary& library) {
    load.context = std::make_unique<LoadContext>(*load.document, &library);
    LoadContext& ctx = *load.context;
    const Json& root = load.document->Root();
    if (!root.is_object()) ctx.Fail(root, "a data asset file holds one object: {\"type\": ..., \"fields\": {...}}");
    CheckKeys(ctx, root, {"type", "guid", "name", "fields"});
    if (!root.contains("type") || !root["type"].is_string()) ctx.Fail(root, "a data asset needs a \"type\"");
    const std::string typeName = root["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type) ctx.Fail(root["type"], fmt::format("unknown asset type '{}'", typeName));
    if (!type->IsA<Asset>() || !type->CanCreate())
        ctx.Fail(root["type"], fmt::format("'{}' is not a kind of data asset that can be created", typeName));
    std::unique_ptr<Object> made(type->Create());
    std::unique_ptr<Asset> asset(static_cast<Asset*>(made.release()));
    asset->SetName(ReadName(ctx, root, load.relative));
    asset->SetGuid(ReadGuid(ctx, root, load.relative, "asset"));
    asset->SetSourceFile(load.relative);
    ctx.PushPlace(asset->GetName() + " > " + typeName);
    if (root.contains("fields")) ctx.ReadFields(*asset, root["fields"]);
    ctx.PopPlace();
    load.assets.push_back(std::move(asset));
}

void BuildTemplate(FileLoad& load, const AssetLibrary& library) {
    // Templates are built from the library as it stands before this load:
    // they may refer to assets of this load, but not place other templates of it.
    load.context = std::make_unique<LoadContext>(*load.document, &library);
    LoadContext& ctx = *load.context;
    const Json& root = load.document->Root();
    if (!root.is_object() || !root.contains("object"))
        ctx.Fail(root, "a template file holds {\"guid\": ..., \"object\": {object tree}}");
    CheckKeys(ctx, root, {"guid", "name", "object"});
    std::unique_ptr<SceneObject> tree = ctx.ReadObject(root["object"]);
    ctx.SetRoots({tree.get()});
    auto tmpl = std::make_unique<SceneTemplate>(std::move(tree));
    tmpl->SetName(ReadName(ctx, root, load.relative));
    tmpl->SetGuid(ReadGuid(ctx, root, load.relative, "template"));
    tmpl->SetSourceFile(load.relative);
    load.templateComponents = ctx.Components();
    load.assets.push_back(std::move(tmpl));
}

} // namespace

void AssetLibrary::RegisterFileKind(std::string extension, FileLoader loader) {
    FileKinds& kinds = Kinds();
    std::lock_guard lock(kinds.mutex);
    kinds.byExtension[ascii::Lowered(extension)] = std::move(loader);
}

AssetLibrary::AssetLibrary() {
    for (const char* ext : {".png", ".jpg", ".jpeg", ".bmp", ".tga"}) {
        FileKinds& kinds = Kinds();
        std::lock_guard lock(kinds.mutex);
        // try_emplace keeps a loader that is already there, so a ".png" loader registered before
        // the first library is built survives, while RegisterFileKind overwrites whatever it
        // finds.
        kinds.byExtension.try_emplace(ext, LoadPicture);
    }
}

AssetLibrary::~AssetLibrary() = default;

// Content files may refer to these GUIDs, so changing the constants or the form of a seed changes
// the identity of assets that have no GUID of their own.
std::string AssetLibrary::DeriveGuid(std::string_view seed) {
    // Two 64-bit FNV-1a hashes with different offsets: stable across runs
    // and machines, which std::hash is not.
    auto fnv = [&](std::uint64_t hash) {
        // The bytes must be unsigned: a signed char above 127 would be sign-extended and give
        // another hash on some platforms.
        for (unsigned char c : seed) {
            hash ^= c;
            hash *= 0x100000001b3ull;
        }
        return hash;
    };
    return fmt::format("{:016x}{:016x}", fnv(0xcbf29ce484222325ull), fnv(0x84222325cbf29ce4ull));
}

Asset& AssetLibrary::Add(std::unique_ptr<Asset> asset) {
    if (!asset) throw ArgumentNullError("asset");
    // The seed holds just the name, so adding two assets of the same name without GUIDs makes the
    // second one throw below.
    if (asset->Guid().empty()) asset->SetGuid(DeriveGuid("code:" + asset->GetName()));
    if (byGuid_.contains(asset->Guid()))
        throw InvalidOperationError(fmt::format("GUID {} of '{}' is already taken by '{}'.", asset->Guid(), asset->GetName(),
                                                byGuid_.at(asset->Guid())->GetName()));
    Asset& added = *asset;
    byGuid_[added.Guid()] = &added;
    assets_.push_back(std::move(asset));
    return added;
}

void AssetLibrary::Remove(const Asset* asset) {
    // The index entry goes first, as the next line destroys the asset and leaves the caller's
    // pointer dangling.
    byGuid_.erase(asset->Guid());
    std::erase_if(assets_, [&](const auto& a) { return a.get() == asset; });
}

Asset* AssetLibrary::FindByGuid(std::string_view guid) const {
    auto it = byGuid_.find(std::string(guid));
    return it == byGuid_.end() ? nullptr : it->second;
}

Asset* AssetLibrary::Find(std::string_view guidOrName, const TypeInfo& type, std::string* error) const {
    // A GUID match wins over names. One of the wrong type is passed over, and the text is then
    // tried as a name.
    if (Asset* byGuid = FindByGuid(guidOrName); byGuid && byGuid->GetType().IsA(type)) return byGuid;
    Asset* found = nullptr;
    std::vector<std::string> files;
    for (const auto& a : assets_) {
        if (a->GetName() != guidOrName || !a->GetType().IsA(type)) continue;
        if (!found) found = a.get();
        files.push_back(a->SourceFile().empty() ? a->GetName() : a->SourceFile());
    }
    // An ambiguous name gives null rather than the first match, so the result never depends on
    // load order.
    if (files.size() > 1) {
        if (error) {
            std::string list;
            for (const auto& f : files) list += (list.empty() ? "" : ", ") + f;
            *error = fmt::format("the name '{}' is shared by {} assets of type {} ({}); use a GUID", guidOrName, files.size(),
                                 type.Name(), list);
        }
        return nullptr;
    }
    if (!found && error) *error = fmt::format("no {} named or with GUID '{}'", type.Name(), guidOrName);
    return found;
}

std::vector<Asset*> AssetLibrary::All(const TypeInfo& type) const {
    std::vector<Asset*> out;
    for (const auto& a : assets_)
        if (a->GetType().IsA(type)) out.push_back(a.get());
    return out;
}

AssetLibrary::LoadReport AssetLibrary::LoadDirectory(const fs::path& contentRoot) {
    LoadReport report;
    std::error_code ec;
    if (!fs::is_directory(contentRoot, ec)) {
        report.errors.push_back(fmt::format("{}: the content folder does not exist", contentRoot.string()));
        Log::Error(report.errors.back());
        return report;
    }

    ContentListing listing = ListContentFiles(contentRoot);
    for (std::string& note : listing.skipped) {
        Log::Warning(fmt::format("Content folder skipped: {}", note));
        report.skipped.push_back(std::move(note));
    }

    std::vector<FileLoad> loads;
    auto fail = [&](FileLoad& load, const std::string& message) {
        load.error = message;
        load.assets.clear();
    };
    for (const auto& [relative, path] : listing.files) {
        const std::string lower = ascii::Lowered(relative);
        const bool data = EndsWith(lower, ".asset.json");
        const bool tmpl = EndsWith(lower, ".template.json");
        FileLoader loader;
        if (!data && !tmpl) {
            FileKinds& kinds = Kinds();
            std::lock_guard lock(kinds.mutex);
            auto found = kinds.byExtension.find(ascii::Lowered(fs::path(relative).extension().string()));
            if (found == kinds.byExtension.end()) continue;
            loader = found->second;
        }
        FileLoad& load = loads.emplace_back();
        load.relative = relative;
        try {
            if (loader) {
                load.assets = loader(path, relative);
                for (auto& a : load.assets) a->SetSourceFile(relative);
            } else {
                load.document = std::make_unique<JsonDocument>(JsonDocument::Load(path.string(), relative));
                load.dataAsset = data;
                if (data) BuildDataAsset(load, *this);
                else BuildTemplate(load, *this);
            }
        } catch (const std::exception& e) {
            fail(load, e.what());
        }
    }

    // Stage every asset so that files can find each other, refusing GUIDs
    // already taken.
    for (FileLoad& load : loads) {
        if (!load.error.empty()) continue;
        std::set<std::string> own;
        for (const auto& a : load.assets) {
            const Asset* taken = FindByGuid(a->Guid());
            if (taken || own.contains(a->Guid())) {
                fail(load, fmt::format("{}: GUID {} of '{}' is already used by '{}'", load.relative, a->Guid(), a->GetName(),
                                       taken ? (taken->SourceFile().empty() ? taken->GetName() : taken->SourceFile())
                                             : a->GetName()));
                break;
            }
            own.insert(a->Guid());
        }
        if (!load.error.empty()) continue;
        for (auto& a : load.assets) {
            byGuid_[a->Guid()] = a.get();
            load.staged.push_back(a.get());
            assets_.push_back(std::move(a));
        }
        load.assets.clear();
    }

    // Resolve, dropping failed files, until every remaining file resolves:
    // a file that refers to a dropped one fails in the next round.
    for (bool again = true; again;) {
        again = false;
        for (FileLoad& load : loads) {
            if (!load.error.empty() || !load.context) continue;
            try {
                load.context->ResolveAll();
                if (load.dataAsset) {
                    const Json& root = load.document->Root();
                    for (const Asset* a : load.staged) load.context->CheckAsset(*a, root.contains("fields") ? &root["fields"] : nullptr, root);
                }
            } catch (const std::exception& e) {
                load.error = e.what();
                for (const Asset* a : load.staged) Remove(a);
                load.staged.clear();
                again = true;
            }
        }
    }

    for (FileLoad& load : loads) {
        if (!load.error.empty()) {
            report.errors.push_back(load.error);
            report.filesLeftOut.push_back(load.relative);
            Log::Error(fmt::format("Content file left out: {}", load.error));
            continue;
        }
        ++report.filesLoaded;
        for (Asset* a : load.staged) a->OnAfterLoad();
        for (Component* c : load.templateComponents) c->OnAfterLoad();
    }
    return report;
}

} // namespace engine
