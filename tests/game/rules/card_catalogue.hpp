// Cards made in code for the rules tests, filed in an asset catalogue that is
// installed for the test and removed afterwards.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/assets/asset_library.hpp"
#include "engine/core/engine_types.hpp"
#include "foundation/assets/standalone_asset_database_v2.hpp"
#include "game/rules/animal.hpp"
#include "game/rules/event.hpp"
#include "game/rules/register_rules_types.hpp"

namespace rules_test {

using Catalogue = veltrane::extensions::inspector::StandaloneAssetDatabaseV2;

class CardCatalogue {
public:
    CardCatalogue() {
        engine::RegisterEngineTypes();
        project::RegisterRulesTypes();
    }
    ~CardCatalogue() { Catalogue::SetInstance(nullptr); }
    CardCatalogue(const CardCatalogue&) = delete;
    CardCatalogue& operator=(const CardCatalogue&) = delete;

    project::cards::Animal& AddAnimal(std::string name, int abundance, bool predator = false) {
        auto animal = std::make_unique<project::cards::Animal>();
        animal->IsPredator = predator;
        return Add(std::move(animal), std::move(name), abundance);
    }
    project::cards::Event& AddEvent(std::string name, int abundance) {
        return Add(std::make_unique<project::cards::Event>(), std::move(name), abundance);
    }

    // Makes the catalogue of every card added so far the installed one.
    void Install() { Catalogue::SetInstance(Catalogue::Build(library_)); }

private:
    template <class T>
    T& Add(std::unique_ptr<T> card, std::string name, int abundance) {
        card->SetName(std::move(name));
        card->InitialAbundance = abundance;
        return static_cast<T&>(library_.Add(std::move(card)));
    }

    engine::AssetLibrary library_;
};

} // namespace rules_test
