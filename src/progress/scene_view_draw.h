#pragma once

#include <cstdint>

#include "progress/scene_state.h"

namespace tavio {

// Fixed-function OpenGL drawing of the scene's state. Every function expects the scene's
// context to be current on the calling thread.

// The lasting state of a new context: depth test, lights, material, culling, texture names.
// The picture slots get their texture names.
void SetUpSceneContext(SceneState& state);
// Frees the picture slots' texture names.
void ReleaseSceneContext(SceneState& state);

// One frame of the state as the last SceneState::Advance left it, in the frame's order.
void DrawScene(SceneState& state);

// A text of 3D glyphs, character k at x = k (codes outside 33..95 leave their place empty).
void DrawGlyph(unsigned code);

}  // namespace tavio
