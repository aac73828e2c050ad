// The pieces of the rewards that stand in the shared scenes: the guide's coin feed, the ring of
// light around him, the cheering audience and the pointer overlay.
#pragma once

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// "Shared_Code": the coin feed, which lives for the whole run.
void AddBrainfeedSequence();
// "Shared_Theatre": the ring holder beside the guide, and the audience in front of the stage.
void AddRewardRing();
void AddAudience();
// "Shared_UI": the pointer overlay on the canvas, placed through the interface camera.
void AddPointerOverlay(engine::Transform* canvas, engine::Camera* uiCamera);
