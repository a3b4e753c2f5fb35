/*
 * Collects 4D vectors from components into two reusable containers. Each source component picks
 * its first set delegate and pads the result with zeros; the provider asks its sources again on
 * every call, so the caches save allocations, not evaluation. Returned references point at the
 * provider's own storage and change with the next call.
 */
#include "foundation/materials/vector_array_provider.hpp"

namespace veltrane::globalshaderpropertysetter {

glm::vec4 VectorArraySource::Get() const {
    // A delegate whose target has died tests false, so the choice can fall through to a narrower
    // one. With only GetVector2 set and giving (5, 6), the result is (5, 6, 0, 0).
    if (GetVector4) return GetVector4();
    if (GetVector3) return {GetVector3(), 0.0f};
    if (GetVector2) return {GetVector2(), 0.0f, 0.0f};
    if (GetVector1) return {GetVector1(), 0.0f, 0.0f, 0.0f};
    return glm::vec4(0.0f);
}

void VectorArraySource::Describe(engine::TypeBuilder<VectorArraySource>& t) {
    t.Field("GetVector4", &VectorArraySource::GetVector4)
        .Field("GetVector3", &VectorArraySource::GetVector3)
        .Field("GetVector2", &VectorArraySource::GetVector2)
        .Field("GetVector1", &VectorArraySource::GetVector1)
        .Method("Get", &VectorArraySource::Get);
}

namespace {
// A missing source still fills its slot, so later vectors keep their index.
glm::vec4 VectorOf(const engine::Ref<VectorArraySource>& source) { return source ? source->Get() : glm::vec4(0.0f); }
} // namespace

const std::vector<glm::vec4>& VectorArrayProvider::GetArray() {
    // A change of count builds a new array, which invalidates element pointers from earlier calls.
    // The first call always gets here, even with no sources, so the optional is filled before it
    // is dereferenced.
    if (!cachedArray || cachedArray->size() != VectorSources.size()) cachedArray.emplace(VectorSources.size());
    for (std::size_t i = 0; i < VectorSources.size(); ++i) (*cachedArray)[i] = VectorOf(VectorSources[i]);
    return *cachedArray;
}

const std::vector<glm::vec4>& VectorArrayProvider::GetList() {
    // Trimming comes first, then slots are overwritten or appended. From 2 cached to 4 sources, 0
    // and 1 are overwritten and 2 and 3 pushed; from 5 to 3, the last two are dropped.
    if (cachedList.size() > VectorSources.size()) cachedList.resize(VectorSources.size());
    for (std::size_t i = 0; i < VectorSources.size(); ++i) {
        if (i < cachedList.size())
            cachedList[i] = VectorOf(VectorSources[i]);
        else
            cachedList.push_back(VectorOf(VectorSources[i]));
    }
    return cachedList;
}

void VectorArrayProvider::Describe(engine::TypeBuilder<VectorArrayProvider>& t) {
    t.Field("VectorSources", &VectorArrayProvider::VectorSources)
        .Method("GetArray", &VectorArrayProvider::GetArray)
        .Method("GetList", &VectorArrayProvider::GetList);
}

} // namespace veltrane::globalshaderpropertysetter
