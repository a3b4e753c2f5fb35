// Running automatic layout.
//
// RequestLayoutRebuild(rect) asks for `rect`'s layout to be redone in this
// frame's layout pass (after LateUpdate, before drawing). The rebuild
// starts at the layout root: the highest ancestor reached from `rect`
// through an unbroken chain of parents with an enabled layout group, so
// that a change deep inside nested groups resizes every group around it.
// A request for a rectangle without any layout controller and without such
// a parent does nothing. Requests are gathered and each root is rebuilt
// once; without a UiSystem the rebuild runs at once; objects that are not
// in a scene are left alone.
//
// RebuildLayoutNow(rect) lays out `rect`'s subtree at once, for code that
// must read the results in the same frame (a dialog that has just filled
// its texts).
#pragma once

namespace engine::ui {

class RectTransform;

void RequestLayoutRebuild(RectTransform& rect);
void RebuildLayoutNow(RectTransform& root);

} // namespace engine::ui
