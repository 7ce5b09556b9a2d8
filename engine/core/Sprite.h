#pragma once

#include <string>

#include "engine/core/Node.h"

namespace engine {

/// Size in pixels of a PNG picture, read from its header; nothing when the file
/// is missing or not a PNG. Results are cached by full path.
bool pictureSize(const std::string& fullPath, Size& size);

/// A picture from a file, drawn over its content size; anchor in the centre.
class Sprite : public Node {
public:
    /// A sprite of the picture `file` (found through the search paths), or null
    /// with a log line naming the file when it cannot be found.
    static Sprite* create(const std::string& file);
    /// A sprite with no picture (draws nothing until one is set).
    static Sprite* create();
    bool init(const std::string& file);
    bool init() override;

    /// Changes the picture; the content size becomes the picture's size. Answers
    /// false (keeping the old picture) when the file cannot be found.
    bool setPicture(const std::string& file);
    /// The picture's file name as given.
    const std::string& picture() const { return picture_; }
    /// The picture's full path (empty without a picture).
    const std::string& picturePath() const { return path_; }
    /// Shows only part of the picture (pixels, origin top left); the content size follows.
    void setSourceRect(const Rect& source);
    const Rect& sourceRect() const { return source_; }
    void setFlippedX(bool f) { flipX_ = f; }
    bool isFlippedX() const { return flipX_; }

    void draw(Canvas& canvas, const Transform& world, Color4 tint) override;
    const char* kindName() const override { return "Sprite"; }

public:
    /// Use `create`; the constructor is public for two-phase creation only.
    Sprite() = default;

protected:
private:
    std::string picture_;
    std::string path_;
    Rect source_;
    bool flipX_ = false;
};

}  // namespace engine
