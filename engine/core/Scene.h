#pragma once

#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace engine {

/// The root of a screen: a node the size of the design area that the director runs.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* kindName() const override { return "Scene"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    Scene() = default;
};

/// A full-screen node that screens and dialogs derive from.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* kindName() const override { return "Layer"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    Layer() = default;
};

/// A layer filled with one colour. The fill is the layer's own: its children are
/// not tinted by it (the node's colour and opacity, which do cascade, stay white
/// and opaque unless set).
class ColorLayer : public Layer {
public:
    static ColorLayer* create(Color4 colour);
    static ColorLayer* create(Color4 colour, Size size);
    bool init(Color4 colour, Size size);
    void setFillColor(Color4 colour) { fill_ = colour; }
    Color4 fillColor() const { return fill_; }
    void draw(Canvas& canvas, const Transform& world, Color4 tint) override;
    const char* kindName() const override { return "ColorLayer"; }
    using Layer::init;

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    ColorLayer() = default;

private:
    Color4 fill_;
};

/// A scene that shows the passage from the running scene to a new one over a
/// duration, then hands over to the new scene. The new scene enters when the
/// transition starts and the old one exits when it ends; touches are off
/// meanwhile. Subclasses draw the effect from `progress()`.
class TransitionScene : public Scene {
public:
    /// Sets up a transition of `seconds` to `incoming`; false if `incoming` is null.
    bool init(double seconds, Scene* incoming);
    using Scene::init;
    Scene* incoming() const { return in_.get(); }
    Scene* outgoing() const { return out_.get(); }
    double duration() const { return toSeconds(duration_); }
    /// Fraction of the duration passed, 0 to 1.
    float progress() const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Canvas& canvas, const Transform& parentWorld, uint8_t parentOpacity,
               Color3 parentColor) override;
    const char* kindName() const override { return "TransitionScene"; }

    /// Effect name for logs and dumps.
    virtual const char* effectName() const { return "cut"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    TransitionScene() = default;

protected:
    /// Draws both scenes for the current progress; the default shows the outgoing
    /// scene in the first half and the incoming one in the second.
    virtual void drawEffect(Canvas& canvas, const Transform& parentWorld, uint8_t opacity, Color3 colour);
    /// Draws one of the two scenes with an extra transform and opacity.
    void drawScene(Scene* scene, Canvas& canvas, const Transform& world, uint8_t opacity, Color3 colour);

private:
    friend class Director;
    void finish();
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    Ticks duration_ = 0;
    Ticks started_ = 0;
    bool finished_ = false;
};

}  // namespace engine
