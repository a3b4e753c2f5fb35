/*
 * Lets a picture or a render texture stand behind one reference, and loads, saves and clones that
 * reference as a field. Each constructor fills at most one of the two inner references, so
 * assigning a new texture of either kind also drops the old one.
 */
#include "engine/render/texture_ref.hpp"

namespace engine {

Object* TextureRef::Get() const noexcept {
    if (Texture* t = texture_.Get()) return t;
    return renderTexture_.Get();
}

int TextureRef::Width() const noexcept {
    if (Texture* t = texture_.Get()) return t->Width();
    if (RenderTexture* r = renderTexture_.Get()) return r->Width;
    return 0;
}

int TextureRef::Height() const noexcept {
    if (Texture* t = texture_.Get()) return t->Height();
    if (RenderTexture* r = renderTexture_.Get()) return r->Height;
    return 0;
}

void ReadTextureReference(const Json& j, ReadContext& ctx, std::function<void(const TextureRef&)> assign) {
    // A picture and its sprite share a name, so the kind is fixed by the
    // form rather than searched for: a render texture is asked for by name.
    if (j.is_object() && j.contains("renderTexture")) {
        // The callback may run after this function has returned, so it holds its own copy of
        // assign. Its cast relies on the type requested here and selects the matching TextureRef
        // constructor.
        ctx.DeferReference(j["renderTexture"], TypeOf<RenderTexture>(),
                           [assign](Object* o) { assign(static_cast<RenderTexture*>(o)); });
        return;
    }
    ctx.DeferReference(j, TypeOf<Texture>(), [assign](Object* o) { assign(static_cast<Texture*>(o)); });
}

void FieldTraits<TextureRef>::Read(TextureRef& v, const Json& j, ReadContext& ctx) {
    v = nullptr;
    if (j.is_null()) return;
    // The field is captured by reference and must stay at its address until the load resolves it;
    // until then it reads as none.
    ReadTextureReference(j, ctx, [&v](const TextureRef& t) { v = t; });
}

Json FieldTraits<TextureRef>::Write(const TextureRef& v) {
    if (const Texture* t = v.AsTexture()) return t->GetName();
    // The object form is what lets Read tell a render texture from a picture of the same name.
    if (const RenderTexture* r = v.AsRenderTexture()) return Json{{"renderTexture", r->GetName()}};
    return nullptr;
}

void FieldTraits<TextureRef>::Copy(TextureRef& dst, const TextureRef& src, const CloneContext& ctx) {
    if (Texture* t = src.AsTexture())
        dst = static_cast<Texture*>(ctx.Remap(t));
    else if (RenderTexture* r = src.AsRenderTexture())
        dst = static_cast<RenderTexture*>(ctx.Remap(r));
    else
        dst = nullptr;
}

} // namespace engine
