#pragma once
// A text drawn with a bitmap font (BMFont.h). The content size follows the
// glyph metrics and is updated at once by setString, so callers can align a
// label by its width right after changing it. Anchor at the centre; "\n"
// starts a new line (lines are centred on the widest). Main thread only.
#include <string>
#include <vector>

#include "engine/BMFont.h"
#include "engine/Node.h"

namespace eng {

class LabelBMFont : public Node {
public:
    // Autoreleased. A font that can't be loaded gives a label that keeps its
    // text but shows nothing and has size 0 (with a log line), never null.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);

    LabelBMFont();
    bool initWithString(const std::string& text, const std::string& fntFile);

    // UTF-8. Characters the font lacks are skipped (one log line per font
    // and character).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // The widest the label may be drawn, in its parent's points (0: no limit).
    // A text wider than that is drawn smaller: the scale drops until it fits
    // and goes back to the scale set before this call when the text fits
    // again. Set the label's own scale first.
    void setMaxWidth(float width);
    float getMaxWidth() const { return maxWidth_; }
    BMFont* getFont() const { return font_.get(); }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) override;

private:
    struct Glyph {
        Rect box;     // in the label's space, y up
        Rect texels;  // in the page
        Texture2D* page;
    };
    void layout();
    void fitWidth();

    RefPtr<BMFont> font_;
    std::string fontFile_;
    std::string text_;
    std::vector<Glyph> glyphs_;
    float maxWidth_ = 0;
    float fullScaleX_ = 1, fullScaleY_ = 1;  // the scale when the text fits
};

}  // namespace eng
