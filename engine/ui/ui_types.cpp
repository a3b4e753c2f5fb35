#include "engine/ui/ui_types.hpp"

#include "engine/core/type_registry.hpp"
#include "engine/ui/aspect_ratio_fitter.hpp"
#include "engine/ui/box_layout_group.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/content_fitter.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/fit_inside_parent.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/long_press.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/responsive_placement.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {

void RegisterUiTypes() {
    TypeRegistry& types = TypeRegistry::Instance();
    constexpr std::string_view ns = "engine::ui";
    types.Register<RectTransform>(ns);
    types.Register<Canvas>(ns);
    types.Register<CanvasScaler>(ns);
    types.Register<CanvasGroup>(ns);
    types.Register<Graphic>(ns);
    types.Register<Image>(ns);
    types.Register<RawImage>(ns);
    types.Register<Label>(ns);
    types.Register<Selectable>(ns);
    types.Register<Button>(ns);
    types.Register<LongPress>(ns);
    types.Register<InputField>(ns);
    types.Register<LayoutElement>(ns);
    types.Register<LayoutGroup>(ns);
    types.Register<BoxLayoutGroup>(ns);
    types.Register<HorizontalLayoutGroup>(ns);
    types.Register<VerticalLayoutGroup>(ns);
    types.Register<ContentFitter>(ns);
    types.Register<AspectRatioFitter>(ns);
    types.Register<FitInsideParent>(ns);
    types.Register<ResponsivePlacement>(ns);
    types.Register<EventSystem>(ns);
}

} // namespace engine::ui
