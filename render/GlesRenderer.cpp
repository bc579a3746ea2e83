/*
 * Draws quads with one OpenGL ES 2 shader program, joining consecutive quads of the same texture
 * into one draw call. beginFrame sets the GL state and the design-to-output mapping; the draw
 * methods pass each quad to addQuad, which appends four vertices and six indices; flush sends the
 * collected batch, and endFrame sends the last one. Everything depends on program_: while it is 0,
 * after a failed link or abandon, no frame opens and draw calls return early. Texture copies are
 * kept by copyFor under this renderer's address, so they must be dropped or forgotten before it
 * goes.
 */
#include "render/GlesRenderer.h"

#include <cstddef>
#include <string>

#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "render/TextureCopies.h"
#include "render/TexturePixels.h"

namespace render {

namespace {

// Turns output pixels with y down into clip space: x from 0 to the width becomes -1 to 1, y from 0
// to the height becomes 1 to -1. With an output 800 wide, x = 200 gives 200 / 800 * 2 - 1 = -0.5.
const char kVertexShader[] = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_output;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position.x / u_output.x * 2.0 - 1.0, 1.0 - a_position.y / u_output.y * 2.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Texel and tint are both premultiplied, so their product is too, as the blend function set in
// beginFrame expects. A white texel leaves the tint unchanged.
const char kFragmentShader[] = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Quads per batch: the indices are 16-bit.
constexpr size_t kMaxBatchQuads = 65536 / 4;

// Returns a shader that the caller must delete, or 0 after logging GL's message and freeing the
// failed object.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = "";
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        eng::log("RENDER: GLES: shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Both shaders are compiled even when the first fails, so one run logs the errors of both. The
// result is 0 unless both compile and link.
GLuint link(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = vs && fs ? glCreateProgram() : 0;
    if (program) {
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char info[512] = "";
            glGetProgramInfoLog(program, sizeof info, nullptr, info);
            eng::log("RENDER: GLES: shader program does not link: %s", info);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // GL keeps an attached shader alive until its program is deleted, so these calls suit a linked
    // program as well as a failed one.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

// format/type: GL_RGBA/GL_UNSIGNED_BYTE (R,G,B,A bytes), or a 16-bit packed
// form (GL_UNSIGNED_SHORT_4_4_4_4, GL_RGB/GL_UNSIGNED_SHORT_5_6_5).
GLuint makeTexture(int width, int height, const void* pixels, GLenum format = GL_RGBA,
                   GLenum type = GL_UNSIGNED_BYTE) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (!texture) return 0;
    // The new texture stays bound on return. flush binds the batch's own texture before drawing,
    // so an upload between two quads does not change what the batch samples.
    glBindTexture(GL_TEXTURE_2D, texture);
    // Sizes need not be powers of two in ES 2 without mipmaps and wrapping.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed. With the default alignment of 4, a 16-bit image three pixels wide
    // would be misread: its rows take 6 bytes, but GL would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, type, pixels);
    return texture;
}

void deleteTexture(BackendTexture texture) {
    GLuint name = GLuint(texture);
    glDeleteTextures(1, &name);
}

}  // namespace

GlesRenderer::GlesRenderer() {
    program_ = link(kVertexShader, kFragmentShader);
    if (!program_) return;
    outputUniform_ = glGetUniformLocation(program_, "u_output");
    samplerUniform_ = glGetUniformLocation(program_, "u_texture");
    positionAttr_ = glGetAttribLocation(program_, "a_position");
    texCoordAttr_ = glGetAttribLocation(program_, "a_texCoord");
    colorAttr_ = glGetAttribLocation(program_, "a_color");
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, white);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
}

GlesRenderer::~GlesRenderer() {
    // After a failed link or abandon there is nothing left to delete, and the context may be gone.
    if (!program_) return;
    dropCopiesOf(this);
    glDeleteTextures(1, &white_);
    glDeleteProgram(program_);
}

bool GlesRenderer::holdsItsObjects() const {
    return program_ && glIsProgram(program_) && glIsTexture(white_);
}

// Clearing program_ makes ok() false, keeps beginFrame from opening a frame and makes the
// destructor skip its GL calls. The pending batch is thrown away because its texture names went
// with the context.
void GlesRenderer::abandon() {
    forgetCopiesOf(this);
    program_ = 0;
    white_ = 0;
    vertices_.clear();
    indices_.clear();
    frameOpen_ = false;
}

void GlesRenderer::setOutputSize(int width, int height) {
    // At least 1 on each axis, because the vertex shader divides by the size. A new size takes
    // effect at the next beginFrame, which feeds it to the mapping, viewport and uniform together.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void GlesRenderer::beginFrame(eng::Size designSize) {
    quads_ = 0;
    frameOpen_ = program_ != 0;
    if (!frameOpen_) return;
    mapping_ = OutputMapping::exactFit(designSize, width_, height_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear_.r / 255.0f, clear_.g / 255.0f, clear_.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // The source colour is already scaled by its alpha, so it is added whole to the background
    // times one minus alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(outputUniform_, float(width_), float(height_));
    glUniform1i(samplerUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    // No texture has the name 0, so the first quad of the frame starts a fresh batch.
    batchTexture_ = 0;
}

GLuint GlesRenderer::textureFor(eng::Texture2D* tex) {
    BackendTexture copy = copyFor(*tex, this, deleteTexture, [this](eng::Texture2D& t) -> BackendTexture {
        int w = int(t.getPixelsWide()), h = int(t.getPixelsHigh());
        if (w <= 0 || h <= 0) return 0;
        if (w > maxTextureSize_ || h > maxTextureSize_) {
            // Asked again at every draw; said once.
            if (refused_.insert(t.getName()).second)
                eng::log("RENDER: GLES: texture \"%s\" (%dx%d) is larger than the %d pixels GL takes",
                         t.getName().c_str(), w, h, maxTextureSize_);
            return 0;
        }
        // A sheet kept in 16 bits a pixel (premultiplied, as this pipeline
        // blends; or opaque) goes to GL as it is: half the GPU memory.
        const eng::PixelFormat format = t.getPixelFormat();
        // Opaque 565 needs no alpha form, but 4444 qualifies only when premultiplied.
        // Straight-alpha 4444 falls through to rgbaPixels, which multiplies the colours, and takes
        // 32 bits a pixel.
        if (format == eng::PixelFormat::RGB565)
            return makeTexture(w, h, t.getPackedPixels().data(), GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        if (format == eng::PixelFormat::RGBA4444 && t.hasPremultipliedAlpha())
            return makeTexture(w, h, t.getPackedPixels().data(), GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        std::vector<uint8_t> pixels = rgbaPixels(t, true);
        return makeTexture(w, h, pixels.data());
    });
    return GLuint(copy);
}

void GlesRenderer::drawTexturedQuad(eng::Texture2D* tex, const eng::DrawQuad& quad) {
    // At alpha 0 the premultiplied tint is zero and would add nothing, so the quad is dropped
    // before any upload and is not counted.
    if (!frameOpen_ || quad.color.a == 0) return;
    GLuint texture = textureFor(tex);
    if (!texture) return;
    addQuad(texture, quad, float(tex->getPixelsWide()), float(tex->getPixelsHigh()));
}

void GlesRenderer::drawSolidQuad(const eng::DrawQuad& quad) {
    if (!frameOpen_ || quad.color.a == 0) return;
    addQuad(white_, quad, 0, 0);
}

void GlesRenderer::addQuad(GLuint texture, const eng::DrawQuad& quad, float texW, float texH) {
    // A full batch of 16384 quads uses vertices 0 to 65535, the whole 16-bit range. One quad more
    // would wrap base to 0 and draw the wrong vertices.
    if (texture != batchTexture_ || indices_.size() / 6 >= kMaxBatchQuads) flush();
    batchTexture_ = texture;
    // Red 200 at alpha 128 becomes (200 * 128 + 127) / 255 = 100.
    const eng::Color4B c = vertexColor(quad.color, true);
    const auto base = GLushort(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        // Flips y as well as scaling: with a design 320 high on 640 pixels, y = 0 lands at 640,
        // the bottom edge.
        eng::Vec2 p = mapping_.toOutput(quad.corners[i]);
        Vertex v;
        v.x = p.x;
        v.y = p.y;
        // The white texel is sampled at its centre.
        v.u = texW > 0 ? quad.texels[i].x / texW : 0.5f;
        v.v = texH > 0 ? quad.texels[i].y / texH : 0.5f;
        v.r = c.r, v.g = c.g, v.b = c.b, v.a = c.a;
        vertices_.push_back(v);
    }
    // The second quad of a batch has base 4, giving the triangles 4, 5, 6 and 5, 7, 6.
    for (int i : kQuadIndices) indices_.push_back(GLushort(base + i));
    ++quads_;
}

void GlesRenderer::flush() {
    if (!indices_.empty() && batchTexture_) {
        glBindTexture(GL_TEXTURE_2D, batchTexture_);
        const auto* data = reinterpret_cast<const char*>(vertices_.data());
        // With no array buffer bound, GL takes the pointers below as addresses inside vertices_.
        // It reads them during glDrawElements, so the vectors can be cleared straight after.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(GLuint(positionAttr_));
        glEnableVertexAttribArray(GLuint(texCoordAttr_));
        glEnableVertexAttribArray(GLuint(colorAttr_));
        glVertexAttribPointer(GLuint(positionAttr_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              data + offsetof(Vertex, x));
        glVertexAttribPointer(GLuint(texCoordAttr_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              data + offsetof(Vertex, u));
        // GL_TRUE scales the bytes 0..255 to 0..1 for the shader.
        glVertexAttribPointer(GLuint(colorAttr_), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              data + offsetof(Vertex, r));
        glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_SHORT, indices_.data());
    }
    vertices_.clear();
    indices_.clear();
}

void GlesRenderer::endFrame() {
    if (frameOpen_) flush();
    frameOpen_ = false;
    quadsLastFrame_ = quads_;
}

}  // namespace render
