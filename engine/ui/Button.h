#pragma once

#include <functional>
#include <string>

#include "engine/core/Events.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Picture.h"

namespace engine {

/// What a button reports to its touch callback. The numbers are fixed.
enum class ButtonEvent : int {
    Began = 0,      ///< a touch went down inside the button
    Moved = 1,      ///< the finger moved (inside or outside)
    Ended = 2,      ///< the touch ended inside the button: act now
    Cancelled = 3,  ///< the touch ended outside, was cancelled, or a scroll view took it over
};

/// A push button drawn from up to three pictures: normal, pressed (while the
/// finger is down inside it) and disabled (while it is not bright). A button
/// that is not bright and has no disabled picture draws its normal picture
/// dimmed. Only an enabled, visible button takes touches: it claims a touch that
/// begins inside it and hides it from what lies beneath; a disabled or invisible
/// one leaves the touch to the nodes beneath. Inside a scroll view, dragging
/// the finger hands the touch over to the scroll view (the button then reports
/// Cancelled). The content size is the normal picture's size unless set.
class Button : public Node {
public:
    using TouchCallback = std::function<void(Button* sender, ButtonEvent event)>;

    /// A button with the given pictures (pressed and disabled may be empty), or
    /// null when the normal picture cannot be found (logged).
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    /// A button without pictures.
    static Button* create();
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    /// Changes a picture; false (keeping the old one, logged) when the file cannot
    /// be found. An empty name removes the pressed or disabled picture.
    bool setNormalPicture(const std::string& file);
    bool setPressedPicture(const std::string& file);
    bool setDisabledPicture(const std::string& file);
    const std::string& normalPicture() const { return normal_.file; }
    const std::string& pressedPicture() const { return pressed_.file; }
    const std::string& disabledPicture() const { return disabled_.file; }

    /// A button that is not bright draws its disabled picture, or its normal one dimmed.
    void setBright(bool bright) { bright_ = bright; }
    bool isBright() const { return bright_; }
    /// A button that is not enabled takes no touches (and ends one in progress as cancelled).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// True while a touch of this button is down inside it.
    bool isPressed() const { return pressedNow_; }
    /// The picture that is drawn now (full path) and whether it is drawn dimmed.
    const std::string& shownPicturePath() const;
    bool isDrawnDimmed() const;

    /// Called with this button and each event; an empty function clears it. The
    /// callback may replace or clear itself and may remove the button.
    void setTouchCallback(TouchCallback callback) { callback_ = std::move(callback); }
    bool hasTouchCallback() const { return static_cast<bool>(callback_); }

    /// Ends the touch in progress: reports Cancelled now and nothing more for it.
    void cancelTouch();

    /// An explicit size stays when the normal picture changes.
    void setContentSize(Size size) override;
    void draw(Canvas& canvas, const Transform& world, Color4 tint) override;
    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "Button"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    Button() = default;

private:
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled(const Touch& touch);
    bool inside(Vec2 world) const;
    void report(ButtonEvent event);

    PictureFile normal_, pressed_, disabled_;
    bool bright_ = true;
    bool enabled_ = true;
    bool sizeSet_ = false;
    bool tracking_ = false;    // this touch still reports to the callback
    bool pressedNow_ = false;  // finger down inside
    RefPtr<TouchListener> listener_;
    RefPtr<Node> scrollView_;  // the scroll view this touch is forwarded to
    TouchCallback callback_;
};

}  // namespace engine
