/*
 * Turns UTF-8 text into positioned glyph boxes once per text change, then draws those boxes as
 * textured quads every frame. layout() decodes the text, places the glyphs line by line with y
 * down, then flips and centres them when the total size is known. fitWidth() needs the content
 * size layout() sets, so it runs after it and changes the node's scale, never the boxes.
 */
#include "engine/LabelBMFont.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Renderer.h"

namespace eng {
namespace {

// Next code point of UTF-8 text; malformed bytes read as U+FFFD, one each.
uint32_t nextCodepoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : -1;
    // A sequence cut off by the end of the text consumes just its lead byte; the bytes after it
    // are decoded on their own.
    if (extra < 0 || i + size_t(extra) > s.size()) return 0xFFFD;
    // The mask keeps the lead byte's payload bits: E2 82 AC starts as 2, becomes 0x82, then
    // 0x20AC.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if ((byte(i + size_t(k)) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
    }
    // Advanced only once the whole sequence has passed, so a normal character after a broken one
    // is not swallowed.
    i += size_t(extra);
    return cp;
}

}  // namespace

LabelBMFont::LabelBMFont() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    auto* label = createNode<LabelBMFont>();
    label->initWithString(text, fntFile);
    return label;
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile) {
    fontFile_ = fntFile;
    font_ = BMFont::load(fntFile);  // logs when it can't
    text_ = text;
    layout();
    return font_ != nullptr;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
    fitWidth();
}

void LabelBMFont::setMaxWidth(float width) {
    maxWidth_ = width > 0 ? width : 0;
    fullScaleX_ = getScaleX();
    fullScaleY_ = getScaleY();
    fitWidth();
}

void LabelBMFont::fitWidth() {
    if (maxWidth_ <= 0) return;
    // Measured from the full scale, not the current one, so repeated text changes don't shrink the
    // label further each time. A width of 200 at scale 1 with a limit of 100 gives 0.5 on both
    // axes.
    const float w = getContentSize().width * fullScaleX_;
    const float shrink = w > maxWidth_ ? maxWidth_ / w : 1.0f;
    setScale(fullScaleX_ * shrink, fullScaleY_ * shrink);
}

void LabelBMFont::layout() {
    glyphs_.clear();
    if (!font_) {
        setContentSize(Size());
        return;
    }
    const float lineHeight = font_->getLineHeight();
    struct Line {
        size_t firstGlyph;
        float width;
    };
    // Starts with one line, so lines.back() is valid before any newline.
    std::vector<Line> lines{{0, 0}};
    float pen = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < text_.size();) {
        uint32_t cp = nextCodepoint(text_, i);
        if (cp == '\n') {
            lines.push_back({glyphs_.size(), 0});
            pen = 0;
            prev = 0;
            continue;
        }
        if (cp == '\r') continue;
        const BMGlyph* g = font_->glyph(cp);
        // A missing glyph leaves pen and prev alone, so its neighbours close up and are kerned as
        // a pair.
        if (!g) {
            if (font_->firstMissingReport(cp))
                log("LabelBMFont: font \"%s\" has no glyph U+%04X", fontFile_.c_str(), cp);
            continue;
        }
        if (prev) pen += font_->kerning(prev, cp);
        prev = cp;
        // Boxes are laid out with the line's top at y = 0 for now (y down).
        if (g->rect.size.width > 0 && g->rect.size.height > 0) {
            Glyph out;
            out.box = Rect(pen + g->xoffset, g->yoffset, g->rect.size.width, g->rect.size.height);
            out.texels = g->rect;
            out.page = font_->pageTexture(g->page);
            glyphs_.push_back(out);
            lines.back().width = std::max(lines.back().width, out.box.maxX());
        }
        pen += g->xadvance;
        // The wider of the box edge and the pen counts: a glyph may overhang its advance, and a
        // space has an advance but no box.
        lines.back().width = std::max(lines.back().width, pen);
    }
    float width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    const float height = lineHeight * float(lines.size());
    // Into the label's space: y up, each line centred on the widest.
    for (size_t li = 0; li < lines.size(); ++li) {
        // A line's glyphs end where the next line's begin; an empty line gives an empty range.
        size_t end = li + 1 < lines.size() ? lines[li + 1].firstGlyph : glyphs_.size();
        float shift = (width - lines[li].width) / 2;
        float lineTop = height - lineHeight * float(li);
        for (size_t k = lines[li].firstGlyph; k < end; ++k) {
            Rect& b = glyphs_[k].box;
            // With line height 20 and two lines, the second line's top is at 20; a box 10 high
            // with offset 4 gets its bottom edge at 6.
            b.origin = Vec2(b.origin.x + shift, lineTop - b.origin.y - b.size.height);
        }
    }
    // Empty text still counts as one line above, hence the explicit zero height.
    setContentSize(Size(width, text_.empty() ? 0 : height));
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) {
    if (glyphs_.empty() || opacity == 0) return;
    DrawQuad q;
    q.color = Color4B(getColor(), opacity);
    for (const Glyph& g : glyphs_) {
        // A glyph without a page texture is not drawn but keeps its space in the line.
        if (!g.page) continue;
        const Rect& b = g.box;
        q.corners[0] = world.apply(Vec2(b.minX(), b.minY()));
        q.corners[1] = world.apply(Vec2(b.maxX(), b.minY()));
        q.corners[2] = world.apply(Vec2(b.minX(), b.maxY()));
        q.corners[3] = world.apply(Vec2(b.maxX(), b.maxY()));
        const Rect& t = g.texels;
        // Texel rows run downwards while the box has y up, so the bottom corners take the largest
        // texel y.
        q.texels[0] = Vec2(t.minX(), t.maxY());
        q.texels[1] = Vec2(t.maxX(), t.maxY());
        q.texels[2] = Vec2(t.minX(), t.minY());
        q.texels[3] = Vec2(t.maxX(), t.minY());
        renderer.drawTexturedQuad(g.page, q);
    }
}

}  // namespace eng
