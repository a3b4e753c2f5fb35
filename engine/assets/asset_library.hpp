// Every asset of the game, loaded from the content folder:
//   *.asset.json     one data asset: {"type": "...", "guid": "...", "name": "...", "fields": {...}}
//   *.template.json  one template: {"guid": "...", "object": {object tree}}
//   *.png, *.jpg     a Texture and a Sprite of the whole picture, both named after the file
// and whatever other kinds of file a module registers (sounds, fonts).
// Files are found as content_walk.hpp says: links are followed, a link loop
// is skipped with a note.
// Names default to the file name without its extensions; GUIDs default to
// a stable hash of the file's path.
//
// A bad file is reported with its line and field and left out entirely,
// and so is every file that refers to something left out; the rest loads.
// Nothing is half-loaded. Assets are looked up by GUID or by name, always
// filtered by the type asked for.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset.hpp"

namespace engine {

class AssetLibrary {
public:
    struct LoadReport {
        std::size_t filesLoaded = 0;
        std::vector<std::string> errors;      // one per file left out, naming file, line and field
        std::vector<std::string> filesLeftOut; // those files, relative to the content folder, in the same order
        std::vector<std::string> skipped; // one per folder not read (a link loop), naming it
    };

    // Makes the assets of one file of a registered kind; throws to refuse it.
    using FileLoader = std::function<std::vector<std::unique_ptr<Asset>>(const std::filesystem::path& file,
                                                                         const std::string& relativePath)>;
    // Adds a kind of file by extension (".ogg"); later modules call this
    // from their type registration.
    static void RegisterFileKind(std::string extension, FileLoader loader);

    AssetLibrary();
    ~AssetLibrary();
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    // Loads every asset below `contentRoot`, in the order of their paths.
    // Every error is also written to the log, every skipped folder as a warning.
    LoadReport LoadDirectory(const std::filesystem::path& contentRoot);

    // Adds an asset made in code. Throws InvalidOperationError when its
    // GUID is already taken; an empty GUID is derived from its name.
    Asset& Add(std::unique_ptr<Asset> asset);

    [[nodiscard]] Asset* FindByGuid(std::string_view guid) const;
    // By exact GUID first, then by name; only assets that are a `type`.
    // Null when there is none or the name is ambiguous; `error` then says why.
    [[nodiscard]] Asset* Find(std::string_view guidOrName, const TypeInfo& type, std::string* error = nullptr) const;
    template <class T>
    [[nodiscard]] T* Find(std::string_view guidOrName) const {
        return static_cast<T*>(Find(guidOrName, TypeOf<T>()));
    }

    // Every asset that is a `type`, in load order.
    [[nodiscard]] std::vector<Asset*> All(const TypeInfo& type) const;
    template <class T>
    [[nodiscard]] std::vector<T*> All() const {
        std::vector<T*> out;
        for (Asset* a : All(TypeOf<T>())) out.push_back(static_cast<T*>(a));
        return out;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Asset>>& Assets() const noexcept { return assets_; }

    // A stable GUID for an asset without one (32 hexadecimal digits).
    [[nodiscard]] static std::string DeriveGuid(std::string_view seed);

private:
    void Remove(const Asset* asset);

    std::vector<std::unique_ptr<Asset>> assets_;
    std::unordered_map<std::string, Asset*> byGuid_;
};

} // namespace engine
