// What the turn needs from a card's cutscene: the component on the root of a
// cutscene template that plays its intro, its encounter and its outro, and
// the anchor the octopus is held by while it plays.
//
// The turn copies the card's template (Card::CutsceneManager), takes this
// interface from the copy's root object, parents the octopus to
// OctopusParent(), and drives it in the order
//   creature: Initialise, PlayIntroAsync, PlayEncounterAsync, PlayOutroAsync
//   event:    PlayIntroAsync, PlayOutroAsync
// before it destroys the copy itself. Every Play call ends with
// OperationCancelledError as soon as its token is cancelled; what it started
// may go on playing (the copy goes at the end of the turn anyway).
//
// A cutscene component derives from engine::Component and from this.
#pragma once

#include "engine/core/transform.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/frame_task.hpp"
#include "game/rules/animal.hpp"

namespace project {

class ICutscenePlayer {
public:
    virtual ~ICutscenePlayer() = default;

    // Prepares the encounter with this creature (places its model).
    virtual void Initialise(const cards::Animal& animal) = 0;
    virtual engine::FrameTask<void> PlayIntroAsync(engine::CancellationToken cancellationToken) = 0;
    // The cutscene of this outcome; an outcome without one completes at once.
    virtual engine::FrameTask<void> PlayEncounterAsync(cards::Animal::DecisionResult outcome,
                                                       engine::CancellationToken cancellationToken) = 0;
    virtual engine::FrameTask<void> PlayOutroAsync(engine::CancellationToken cancellationToken) = 0;
    // The anchor the octopus is parented to while the cutscene plays.
    [[nodiscard]] virtual engine::Transform& OctopusParent() = 0;

protected:
    ICutscenePlayer() = default;
    ICutscenePlayer(const ICutscenePlayer&) = default;
    ICutscenePlayer& operator=(const ICutscenePlayer&) = default;
};

} // namespace project
