// The SDL2 window backend: one window with an OpenGL 3.3 core context, its
// events turned into engine input, and its screen as a Display.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unordered_map>

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/log/log.hpp"
#include "engine/render/gl/gl_device.hpp"
#include "engine/window/headless_display.hpp"
#include "engine/window/window_backend.hpp"

namespace engine {

namespace {

Key MapScancode(SDL_Scancode code) noexcept {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN: return Key::Enter;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_GRAVE: return Key::Backquote;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
    case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return Key::Apostrophe;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_SLASH: return Key::Slash;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_LGUI: return Key::LeftSuper;
    case SDL_SCANCODE_RGUI: return Key::RightSuper;
    case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
    default: return Key::Unknown;
    }
}

std::uint8_t MapModifiers(Uint16 mod) noexcept {
    std::uint8_t m = 0;
    if (mod & KMOD_SHIFT) m |= kModifierShift;
    if (mod & KMOD_CTRL) m |= kModifierControl;
    if (mod & KMOD_ALT) m |= kModifierAlt;
    if (mod & KMOD_GUI) m |= kModifierSuper;
    return m;
}

MouseButton MapButton(Uint8 button) noexcept {
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::None;
    }
}

class SdlWindowBackend final : public WindowBackend {
public:
    explicit SdlWindowBackend(const WindowDef& def);
    ~SdlWindowBackend() override;

    // --- Backend ---------------------------------------------------------------
    [[nodiscard]] std::string_view Name() const noexcept override { return "sdl2-opengl"; }
    void BeginFrame(Engine&) override;
    void EndFrame(Engine&) override;
    [[nodiscard]] bool QuitRequested() const noexcept override { return quit_; }

    // --- WindowBackend -----------------------------------------------------------
    [[nodiscard]] InputQueue& Input() noexcept override { return input_; }
    [[nodiscard]] std::unique_ptr<RenderDevice> CreateRenderDevice() override;

    // --- Display -------------------------------------------------------------------
    [[nodiscard]] std::string PlatformName() const override { return SDL_GetPlatform(); }
    [[nodiscard]] int Width() const override { return DrawableSize().x; }
    [[nodiscard]] int Height() const override { return DrawableSize().y; }
    [[nodiscard]] float Dpi() const override;
    [[nodiscard]] ScreenOrientation Orientation() const override;
    [[nodiscard]] double RefreshRate() const override;
    [[nodiscard]] Resolution CurrentResolution() const override { return {Width(), Height(), RefreshRate()}; }
    [[nodiscard]] std::vector<Resolution> Resolutions() const override;
    [[nodiscard]] float Brightness() const override { return SDL_GetWindowBrightness(window_); }
    [[nodiscard]] glm::vec4 SafeArea() const override {
        return {0.0f, 0.0f, static_cast<float>(Width()), static_cast<float>(Height())};
    }
    [[nodiscard]] std::vector<glm::vec4> Cutouts() const override { return {}; }

    [[nodiscard]] FullScreenMode GetFullScreenMode() const override { return mode_; }
    void SetFullScreenMode(FullScreenMode mode) override;
    void SetResolution(int width, int height, FullScreenMode mode, double refreshRate) override;
    [[nodiscard]] bool SupportsWindowPosition() const override;
    void SetWindowPosition(int x, int y, int width, int height) override;
    void SetBorderless(bool borderless) override { SDL_SetWindowBordered(window_, borderless ? SDL_FALSE : SDL_TRUE); }
    [[nodiscard]] bool IsBorderless() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_BORDERLESS) != 0; }
    void MinimizeWindow() override { SDL_MinimizeWindow(window_); }
    void MaximizeWindow() override { SDL_MaximizeWindow(window_); }
    void RestoreWindow() override { SDL_RestoreWindow(window_); }

    [[nodiscard]] int VSyncCount() const override { return vSyncCount_; }
    void SetVSyncCount(int count) override;
    [[nodiscard]] int TargetFrameRate() const override { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }

    [[nodiscard]] bool CursorVisible() const override { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }
    void SetCursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
    [[nodiscard]] CursorLockMode CursorLock() const override { return cursorLock_; }
    void SetCursorLock(CursorLockMode mode) override;

private:
    [[nodiscard]] glm::ivec2 DrawableSize() const;
    [[nodiscard]] glm::vec2 ToPixels(float windowX, float windowY) const;
    void Translate(const SDL_Event& e);
    void CancelPointers(double time);
    void KeepFrameRate();
    // The screen rectangle a window in `mode` covers: the display (in
    // exclusive full screen at the size of its new mode), or its usable part
    // for a maximised window.
    [[nodiscard]] SDL_Rect CoveredRect(FullScreenMode mode) const;
    // Sets the window's own position and size. Without a window manager
    // (a kiosk's bare X server) nobody answers a full-screen or maximise
    // request, so every mode puts the window where it belongs first; a
    // window manager then only confirms it.
    void Place(const SDL_Rect& rect);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    InputQueue input_;
    bool quit_ = false;
    FullScreenMode mode_ = FullScreenMode::Windowed;
    // Where the window was, and whether framed, before it left the windowed mode.
    SDL_Rect windowedRect_{};
    bool windowedBordered_ = true;
    int vSyncCount_ = 1;
    int targetFrameRate_ = -1;
    CursorLockMode cursorLock_ = CursorLockMode::None;
    std::unordered_map<SDL_FingerID, int> fingers_; // the platform's finger -> our small id
    bool mouseDown_ = false;
    glm::vec2 lastMouse_{0.0f};
    std::unordered_map<int, glm::vec2> lastFinger_;
    std::chrono::steady_clock::time_point nextFrame_{};
};

SdlWindowBackend::SdlWindowBackend(const WindowDef& def) {
    if (!DisplayServerNamed())
        throw NotSupportedError(
            "No display server: neither DISPLAY nor WAYLAND_DISPLAY is set. A window needs one; run under a desktop or "
            "a virtual display (Xvfb, xvfb-run).");
    // main() handles SIGINT and SIGTERM itself; touches must not arrive twice as mouse events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw NotSupportedError(fmt::format("The display server refused the video system: {}", SDL_GetError()));

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Every scene is drawn off screen; the window's own buffer needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // The window opens windowed and then takes its mode (SetFullScreenMode),
    // which places it itself: see Place.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.borderless) flags |= SDL_WINDOW_BORDERLESS;
    const int x = def.position ? def.position->x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = def.position ? def.position->y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(def.title.c_str(), x, y, std::max(def.width, 1), std::max(def.height, 1), flags);
    if (!window_) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw NotSupportedError("The display server refused an OpenGL window: " + reason);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || epoxy_gl_version() < 33) {
        const std::string reason = context_ ? fmt::format("it offers OpenGL {}.{}", epoxy_gl_version() / 10, epoxy_gl_version() % 10)
                                            : std::string(SDL_GetError());
        if (context_) SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw NotSupportedError("No OpenGL 3.3 core context: " + reason);
    }
    if (def.mode != FullScreenMode::Windowed) SetFullScreenMode(def.mode);
    SetVSyncCount(def.vSyncCount);
    targetFrameRate_ = def.targetFrameRate;
    if (def.hideCursor) SetCursorVisible(false);
    SDL_StartTextInput();
    Log::Info(fmt::format("[Window] {}x{} pixels, {} ({}), vertical sync {}", Width(), Height(),
                          reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver(), vSyncCount_));
}

SdlWindowBackend::~SdlWindowBackend() {
    SDL_StopTextInput();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::unique_ptr<RenderDevice> SdlWindowBackend::CreateRenderDevice() {
    SDL_GL_MakeCurrent(window_, context_);
    return gl::CreateGlRenderDevice();
}

glm::ivec2 SdlWindowBackend::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::vec2 SdlWindowBackend::ToPixels(float windowX, float windowY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::vec2 drawable(DrawableSize());
    const float sx = ww > 0 ? drawable.x / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? drawable.y / static_cast<float>(wh) : 1.0f;
    return {windowX * sx, drawable.y - windowY * sy};
}

void SdlWindowBackend::BeginFrame(Engine&) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
}

void SdlWindowBackend::Translate(const SDL_Event& e) {
    const double time = e.common.timestamp / 1000.0;
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelPointers(time);
        break;
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        const glm::vec2 p = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        InputEvent event = InputEvent::Pointer(InputEventType::PointerMove, kMousePointerId, p, PointerKind::Mouse);
        event.delta = p - lastMouse_;
        event.time = time;
        lastMouse_ = p;
        input_.Push(event);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const MouseButton button = MapButton(e.button.button);
        if (button == MouseButton::None) break;
        const glm::vec2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        InputEvent event = InputEvent::MouseButtonEvent(down ? InputEventType::PointerDown : InputEventType::PointerUp, button, p);
        event.modifiers = MapModifiers(static_cast<Uint16>(SDL_GetModState()));
        event.time = time;
        lastMouse_ = p;
        mouseDown_ = (SDL_GetMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK)) != 0;
        input_.Push(event);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        InputEvent event;
        event.type = InputEventType::Scroll;
        event.pointerKind = PointerKind::Mouse;
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        event.delta = glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip;
        event.position = lastMouse_;
        event.time = time;
        input_.Push(event);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions come as fractions of the window, top-left origin.
        const glm::vec2 drawable(DrawableSize());
        const glm::vec2 p(e.tfinger.x * drawable.x, (1.0f - e.tfinger.y) * drawable.y);
        InputEventType type = InputEventType::PointerMove;
        int id = 0;
        if (e.type == SDL_FINGERDOWN) {
            id = input_.ClaimFingerId();
            fingers_[e.tfinger.fingerId] = id;
            type = InputEventType::PointerDown;
        } else {
            const auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break; // touched down before the window had focus
            id = it->second;
            if (e.type == SDL_FINGERUP) {
                type = InputEventType::PointerUp;
                fingers_.erase(it);
                input_.ReleaseFingerId(id);
            }
        }
        InputEvent event = InputEvent::Pointer(type, id, p, PointerKind::Touch);
        event.pressure = std::clamp(e.tfinger.pressure, 0.0f, 1.0f);
        event.delta = type == InputEventType::PointerDown ? glm::vec2(0.0f) : p - lastFinger_[id];
        event.time = time;
        lastFinger_[id] = p;
        if (type == InputEventType::PointerUp) lastFinger_.erase(id);
        input_.Push(event);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        InputEvent event = InputEvent::KeyEvent(e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp,
                                                MapScancode(e.key.keysym.scancode), MapModifiers(e.key.keysym.mod));
        event.repeat = e.key.repeat != 0;
        event.time = time;
        input_.Push(event);
        break;
    }
    case SDL_TEXTINPUT: {
        InputEvent event = InputEvent::TextEvent(e.text.text);
        event.time = time;
        input_.Push(event);
        break;
    }
    default: break;
    }
}

void SdlWindowBackend::CancelPointers(double time) {
    for (const auto& [finger, id] : fingers_) {
        InputEvent event = InputEvent::Pointer(InputEventType::PointerCancel, id, lastFinger_[id], PointerKind::Touch);
        event.time = time;
        input_.Push(event);
        input_.ReleaseFingerId(id);
    }
    fingers_.clear();
    lastFinger_.clear();
    if (mouseDown_) {
        InputEvent event = InputEvent::Pointer(InputEventType::PointerCancel, kMousePointerId, lastMouse_, PointerKind::Mouse);
        event.time = time;
        input_.Push(event);
        mouseDown_ = false;
    }
}

void SdlWindowBackend::EndFrame(Engine&) {
    SDL_GL_SwapWindow(window_);
    KeepFrameRate();
}

void SdlWindowBackend::KeepFrameRate() {
    using clock = std::chrono::steady_clock;
    if (vSyncCount_ > 0 || targetFrameRate_ <= 0) {
        nextFrame_ = {};
        return;
    }
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate_));
    const auto now = clock::now();
    if (nextFrame_ == clock::time_point{} || nextFrame_ + period < now) {
        // First paced frame, or far behind after a hitch: start afresh rather than race to catch up.
        nextFrame_ = now + period;
        return;
    }
    // Sleep most of the way (the scheduler may oversleep by a millisecond or
    // so), then yield to the exact moment.
    const auto early = std::chrono::milliseconds(2);
    if (nextFrame_ - now > early) std::this_thread::sleep_for(nextFrame_ - now - early);
    while (clock::now() < nextFrame_) std::this_thread::yield();
    nextFrame_ += period;
}

float SdlWindowBackend::Dpi() const {
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return 0.0f;
    return dpi > 0.0f ? dpi : 0.0f;
}

ScreenOrientation SdlWindowBackend::Orientation() const {
    const int display = SDL_GetWindowDisplayIndex(window_);
    switch (display >= 0 ? SDL_GetDisplayOrientation(display) : SDL_ORIENTATION_UNKNOWN) {
    case SDL_ORIENTATION_LANDSCAPE: return ScreenOrientation::LandscapeLeft;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return ScreenOrientation::LandscapeRight;
    case SDL_ORIENTATION_PORTRAIT: return ScreenOrientation::Portrait;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED: return ScreenOrientation::PortraitUpsideDown;
    default: return Width() >= Height() ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    }
}

double SdlWindowBackend::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60.0; // what nearly every panel runs at, when the platform does not say
}

std::vector<Resolution> SdlWindowBackend::Resolutions() const {
    std::vector<Resolution> out;
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
        const Resolution r{mode.w, mode.h, mode.refresh_rate > 0 ? static_cast<double>(mode.refresh_rate) : 60.0};
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    std::sort(out.begin(), out.end(), [](const Resolution& a, const Resolution& b) {
        const long long pa = static_cast<long long>(a.width) * a.height, pb = static_cast<long long>(b.width) * b.height;
        if (pa != pb) return pa < pb;
        if (a.width != b.width) return a.width < b.width;
        return a.refreshRate < b.refreshRate;
    });
    return out;
}

SDL_Rect SdlWindowBackend::CoveredRect(FullScreenMode mode) const {
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    SDL_Rect rect{};
    if (mode == FullScreenMode::MaximizedWindow ? SDL_GetDisplayUsableBounds(display, &rect) != 0
                                                : SDL_GetDisplayBounds(display, &rect) != 0)
        return windowedRect_;
    SDL_DisplayMode exclusive{};
    if (mode == FullScreenMode::ExclusiveFullScreen && SDL_GetWindowDisplayMode(window_, &exclusive) == 0 && exclusive.w > 0 &&
        exclusive.h > 0) {
        rect.w = exclusive.w;
        rect.h = exclusive.h;
    }
    return rect;
}

void SdlWindowBackend::Place(const SDL_Rect& rect) {
    if (rect.w < 1 || rect.h < 1) return;
    SDL_SetWindowPosition(window_, rect.x, rect.y);
    SDL_SetWindowSize(window_, rect.w, rect.h);
}

void SdlWindowBackend::SetFullScreenMode(FullScreenMode mode) {
    if (mode != FullScreenMode::ExclusiveFullScreen && mode != FullScreenMode::FullScreenWindow &&
        mode != FullScreenMode::MaximizedWindow && mode != FullScreenMode::Windowed)
        throw ArgumentOutOfRangeError("mode", std::to_string(static_cast<int>(mode)));
    // Exclusive full screen goes through again: the display mode may have changed.
    if (mode == mode_ && mode != FullScreenMode::ExclusiveFullScreen) return;
    const bool wasWindowed = mode_ == FullScreenMode::Windowed;
    if (wasWindowed) {
        SDL_GetWindowPosition(window_, &windowedRect_.x, &windowedRect_.y);
        SDL_GetWindowSize(window_, &windowedRect_.w, &windowedRect_.h);
        windowedBordered_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_BORDERLESS) == 0;
    }
    // SDL ignores a new size while the window is full screen, so it leaves
    // full screen before it is placed again.
    SDL_SetWindowFullscreen(window_, 0);
    switch (mode) {
    case FullScreenMode::ExclusiveFullScreen:
    case FullScreenMode::FullScreenWindow:
        SDL_SetWindowBordered(window_, SDL_FALSE);
        Place(CoveredRect(mode));
        SDL_SetWindowFullscreen(window_, mode == FullScreenMode::ExclusiveFullScreen ? SDL_WINDOW_FULLSCREEN
                                                                                     : SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
    case FullScreenMode::MaximizedWindow:
        SDL_SetWindowBordered(window_, windowedBordered_ ? SDL_TRUE : SDL_FALSE);
        Place(CoveredRect(mode));
        SDL_MaximizeWindow(window_);
        break;
    case FullScreenMode::Windowed:
        SDL_RestoreWindow(window_);
        SDL_SetWindowBordered(window_, windowedBordered_ ? SDL_TRUE : SDL_FALSE);
        Place(windowedRect_);
        break;
    }
    mode_ = mode;
}

void SdlWindowBackend::SetResolution(int width, int height, FullScreenMode mode, double refreshRate) {
    if (width < 1) throw ArgumentOutOfRangeError("width", std::to_string(width));
    if (height < 1) throw ArgumentOutOfRangeError("height", std::to_string(height));
    if (mode == FullScreenMode::ExclusiveFullScreen) {
        SDL_DisplayMode wanted{};
        wanted.w = width;
        wanted.h = height;
        wanted.refresh_rate = static_cast<int>(refreshRate > 0.0 ? refreshRate : RefreshRate());
        SDL_DisplayMode closest{};
        const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        if (SDL_GetClosestDisplayMode(display, &wanted, &closest)) SDL_SetWindowDisplayMode(window_, &closest);
    } else if (mode_ == FullScreenMode::Windowed) {
        SDL_SetWindowSize(window_, width, height);
    } else {
        // The size it takes when it is windowed again.
        windowedRect_.w = width;
        windowedRect_.h = height;
    }
    SetFullScreenMode(mode);
}

bool SdlWindowBackend::SupportsWindowPosition() const {
    // Wayland leaves placement to the compositor.
    const char* driver = SDL_GetCurrentVideoDriver();
    return !(driver && std::string_view(driver) == "wayland");
}

void SdlWindowBackend::SetWindowPosition(int x, int y, int width, int height) {
    if (!SupportsWindowPosition()) throw NotSupportedError("This display server does not let programs place their windows.");
    if (width > 0 || height > 0) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_SetWindowSize(window_, width > 0 ? width : w, height > 0 ? height : h);
    }
    SDL_SetWindowPosition(window_, x, y);
}

void SdlWindowBackend::SetVSyncCount(int count) {
    CheckVSyncCount(count);
    vSyncCount_ = count;
    if (SDL_GL_SetSwapInterval(count) != 0 && count > 1) SDL_GL_SetSwapInterval(1); // not every driver waits for two
}

void SdlWindowBackend::SetCursorLock(CursorLockMode mode) {
    SDL_SetRelativeMouseMode(mode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(window_, mode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    cursorLock_ = mode;
}

} // namespace

bool DisplayServerNamed() noexcept {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::unique_ptr<WindowBackend> CreateWindowBackend(const WindowDef& def) { return std::make_unique<SdlWindowBackend>(def); }

} // namespace engine
