// Data assets with a stable GUID string.
//
// Every engine::Asset already carries the GUID read from the "guid" key of
// its file (or derived from its path). GuidAsset and GuidSerializedAsset
// expose that same value through IGuid; they store nothing of their own, so
// the asset library's index and the catalogue's look-ups always agree.
//
// GUIDs are given once when an asset file is made and never change; the
// game never makes one. Comparison is exact and case-sensitive.
#pragma once

#include <string>

#include "engine/assets/asset.hpp"

namespace veltrane::extensions::inspector {

class IGuid {
public:
    virtual ~IGuid() = default;

    [[nodiscard]] virtual const std::string& Guid() const noexcept = 0;
    virtual void SetGuid(std::string guid) = 0;

protected:
    IGuid() = default;
    IGuid(const IGuid&) = default;
    IGuid& operator=(const IGuid&) = default;
};

// The base of data assets that others refer to by GUID (the cards).
class GuidAsset : public engine::Asset, public IGuid {
    ENGINE_OBJECT(GuidAsset, engine::Asset)

public:
    [[nodiscard]] const std::string& Guid() const noexcept override { return engine::Asset::Guid(); }
    void SetGuid(std::string guid) override { engine::Asset::SetGuid(std::move(guid)); }

protected:
    GuidAsset() = default;
};

// The same for assets whose every field, including containers the plain
// field set cannot hold, is read by the library's own serialiser. Our
// loader reads every described field, so the two differ only in kind.
class GuidSerializedAsset : public engine::Asset, public IGuid {
    ENGINE_OBJECT(GuidSerializedAsset, engine::Asset)

public:
    [[nodiscard]] const std::string& Guid() const noexcept override { return engine::Asset::Guid(); }
    void SetGuid(std::string guid) override { engine::Asset::SetGuid(std::move(guid)); }

protected:
    GuidSerializedAsset() = default;
};

} // namespace veltrane::extensions::inspector
