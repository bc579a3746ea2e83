#include "PreviewAssets.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "Fonts.h"
#include "engine/FileUtils.h"
#include "engine/Plist.h"
#include "engine/PvrCcz.h"
#include "engine/Ref.h"

namespace baker {
namespace {

std::string readAll(const std::string& path) {
    std::string s;
    eng::FileUtils::readFile(path, s);
    return s;
}

// "{{x,y},{w,h}}" -> its four numbers.
std::vector<int> numbers(const std::string& s) {
    std::vector<int> out;
    const char* p = s.c_str();
    while (*p) {
        if (*p == '-' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            out.push_back(int(std::strtol(p, &end, 10)));
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// A premultiplied RGBA texture as a cairo surface (premultiplied ARGB32).
cairo_surface_t* toSurface(const eng::RgbaImage& img) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(img.width), int(img.height));
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (uint32_t y = 0; y < img.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        const uint8_t* src = &img.pixels[size_t(y) * img.width * 4];
        for (uint32_t x = 0; x < img.width; ++x) {
            uint32_t r = src[x * 4], g = src[x * 4 + 1], b = src[x * 4 + 2], a = src[x * 4 + 3];
            if (!img.premultiplied) r = r * a / 255, g = g * a / 255, b = b * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

cairo_surface_t* cut(cairo_surface_t* tex, int x, int y, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_surface(cr, tex, -x, -y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

int field(const std::string& line, const char* key) {
    std::string k = std::string(" ") + key + "=";
    size_t at = line.find(k);
    return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + k.size());
}

}  // namespace

PackagedSet::~PackagedSet() {
    for (auto* s : owned_) cairo_surface_destroy(s);
}

bool PackagedSet::load(const std::string& dir) {
    dir_ = dir;
    std::string mapText = readAll(dir + "/ImageFileMapping.plist");
    if (mapText.empty()) {
        std::fprintf(stderr, "baker: preview: no ImageFileMapping.plist in %s\n", dir.c_str());
        return false;
    }
    eng::Dictionary* m = eng::parsePlistDictionary(mapText, "ImageFileMapping.plist");
    for (const auto& e : m->entries()) mapping_[e.first] = m->textForKey(e.first);
    layout_.load(dir + "/gameitemposition.plist");

    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 6 && n.compare(n.size() - 6, 6, ".plist") == 0) names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    for (const auto& n : names) {
        eng::Dictionary* d = eng::parsePlistDictionary(readAll(dir + "/" + n), n);
        eng::Dictionary* frames = d->dictionaryForKey("frames");
        eng::Dictionary* meta = d->dictionaryForKey("metadata");
        if (!frames || !meta) continue;
        std::string texName = meta->textForKey("textureFileName");
        eng::RgbaImage img;
        std::string error;
        if (!eng::decodePvrCcz(readAll(dir + "/" + texName), img, &error)) {
            std::fprintf(stderr, "baker: preview: %s: %s\n", texName.c_str(), error.c_str());
            continue;
        }
        cairo_surface_t* tex = toSurface(img);
        Sheet sheet{n.substr(0, n.size() - 6), {}};
        for (const auto& f : frames->entries()) {
            auto* fd = dynamic_cast<eng::Dictionary*>(f.second.get());
            auto r = numbers(fd ? fd->textForKey("frame") : "");
            if (r.size() != 4 || r[2] <= 0 || r[3] <= 0) continue;
            cairo_surface_t* s = cut(tex, r[0], r[1], r[2], r[3]);
            owned_.push_back(s);
            frames_[f.first] = s;
            sheet.frames.push_back({f.first, s});
        }
        cairo_surface_destroy(tex);
        sheets_.push_back(std::move(sheet));
    }
    eng::AutoreleasePool::current().drain();
    return true;
}

cairo_surface_t* PackagedSet::file(const std::string& name) {
    auto it = files_.find(name);
    if (it != files_.end()) return it->second;
    cairo_surface_t* s = nullptr;
    std::string path = dir_ + "/" + name;
    if (eng::FileUtils::isFileExist(path)) {
        s = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            s = nullptr;
        } else {
            owned_.push_back(s);
        }
    }
    files_[name] = s;
    return s;
}

cairo_surface_t* PackagedSet::image(const std::string& logical) {
    auto m = mapping_.find(logical);
    std::string target = m != mapping_.end() ? m->second : logical;
    auto f = frames_.find(target);
    if (f != frames_.end()) return f->second;
    if (cairo_surface_t* s = file(target)) return s;
    warnOnce(("baker: preview: no image for \"" + logical + "\"").c_str());
    return nullptr;
}

const BitmapFontData* PackagedSet::font(const std::string& logical) {
    auto it = fonts_.find(logical);
    if (it != fonts_.end()) return it->second.get();
    auto& slot = fonts_[logical];
    auto m = mapping_.find(logical);
    std::string text = m != mapping_.end() ? readAll(dir_ + "/" + m->second) : "";
    auto f = std::make_unique<BitmapFontData>();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("common ", 0) == 0) f->lineHeight = field(line, "lineHeight");
        if (line.rfind("page ", 0) == 0) {
            size_t q = line.find("file=\"");
            if (q != std::string::npos) {
                size_t e = line.find('"', q + 6);
                f->page = file(line.substr(q + 6, e - q - 6));
            }
        }
        if (line.rfind("char ", 0) == 0) {
            Glyph g{field(line, "x"),       field(line, "y"),       field(line, "width"),
                    field(line, "height"),  field(line, "xoffset"), field(line, "yoffset"),
                    field(line, "xadvance")};
            f->glyphs[uint32_t(field(line, "id"))] = g;
        }
    }
    if (!f->page || f->glyphs.empty()) {
        warnOnce(("baker: preview: font \"" + logical + "\" does not load").c_str());
        return nullptr;
    }
    slot = std::move(f);
    return slot.get();
}

std::vector<std::string> PackagedSet::list(const std::string& plist, const std::string& key) const {
    eng::Dictionary* d = eng::parsePlistDictionary(readAll(dir_ + "/" + plist), plist);
    std::vector<std::string> out;
    std::istringstream in(d->textForKey(key));
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(item);
    eng::AutoreleasePool::current().drain();
    return out;
}

}  // namespace baker
