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

void FieldTraits<TextureRef>::Read(TextureRef& v, const Json& j, ReadContext& ctx) {
    v = nullptr;
    if (j.is_null()) return;
    ctx.DeferReference(j, TypeOf<Asset>(), [&v, &j, &ctx](Object* o) {
        if (auto* t = dynamic_cast<Texture*>(o))
            v = t;
        else if (auto* r = dynamic_cast<RenderTexture*>(o))
            v = r;
        else
            ctx.Fail(j, "expects a picture or a render texture, got " + o->ToString());
    });
}

Json FieldTraits<TextureRef>::Write(const TextureRef& v) {
    if (Object* o = v.Get()) return o->GetName();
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
