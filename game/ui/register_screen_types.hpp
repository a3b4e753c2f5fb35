// Registers the staff lock screen, the screen-fitting pieces and the small
// interface behaviours with the type registry, so scene and template files
// may name them: Lockscreen under "project::screens::ui"; KeycodePanel,
// CanvasScalerEnhanced, ImagePixelsPerUnitSetter, KeyboardPadding,
// SwipeGesture, TimeoutGraphic, VersionInfo, DebugToggle,
// ConsoleCommandRunner, ButtonParticleEmitter and PickRandomSprite under
// "project::ui". Call once at start-up with the other game types, before
// any content loads; calling it again does nothing more.
//
// RegisterScreenCommands adds their console commands: the lock screen's
// ".TitleText", ".MessageText" and ".Passcode", the guide's ".FrameDelay"
// and ".CurrentIndex", the scaler's
// "CanvasScaler.ScaleFactor", "CanvasScaler.OverrideDpi" and
// "CanvasScaler.OverrideDpiValue", and the keyboard's ".Area". Call it before
// the start-up scripts run: a ".Passcode" line is masked in echoes and
// error messages only once the console knows the command.
#pragma once

namespace engine::console {
class Console;
}

namespace project {

void RegisterScreenTypes();
void RegisterScreenCommands(engine::console::Console& console);

} // namespace project
