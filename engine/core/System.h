// An engine module that takes part in the frame (physics, navigation, animation, effects, ads).
// Game code never derives from this; components talk to systems through their own module's API.
#pragma once

namespace engine {

class GameObject;

class System {
  public:
    virtual ~System() = default;
    virtual void frameStart(float /*unscaledDt*/) {}
    // One fixed step, after the components' fixedUpdate: simulate, then dispatch buffered contacts.
    virtual void fixedStep(float /*dt*/) {}
    // Every frame after scheduled methods and sequences (scaled frame time).
    virtual void animate(float /*dt*/) {}
    // After late updates: read the scene for drawing.
    virtual void draw() {}
    // Called at the end of a frame before any object is destroyed for a scene load.
    virtual void sceneUnloading() {}
    // An object was placed somewhere by hand (the console's move): bodies and agents follow it.
    virtual void objectTeleported(GameObject& /*object*/) {}
};

}  // namespace engine
