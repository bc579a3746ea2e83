// Contact sheets: every frame of a sprite sheet on a checkerboard, with its
// name and size underneath, big frames shown scaled down.
#include "PreviewSheets.h"

#include <algorithm>
#include <cstdio>

#include "Canvas.h"

namespace baker {
namespace {

constexpr int kSheetWidth = 1200, kMaxCell = 320, kMinCell = 150, kLabelH = 30, kGap = 10;

// The loops start a square wherever any part of it falls inside, so a height of 30 gives rows at
// 0, 12 and 24. The clip cuts the last one at 30, and the save and restore keep that clip from
// later drawing.
void checkerboard(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * 12 < h; ++j)
        for (int i = 0; i * 12 < w; ++i) {
            double v = (i + j) % 2 ? 0.62 : 0.78;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + i * 12, y + j * 12, 12, 12);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Borrows the name and the surface from the sheet's frames, so a cell is only valid while that
// sheet lives unchanged.
struct Cell {
    const std::string* name;
    cairo_surface_t* image;
    double scale, w, h;  // shown size
    int cellW;
};

}  // namespace

bool writeContactSheet(const PackagedSet::Sheet& sheet, const std::string& path) {
    std::vector<Cell> cells;
    for (const auto& f : sheet.frames) {
        double w = cairo_image_surface_get_width(f.second), h = cairo_image_surface_get_height(f.second);
        // Shrinks by the longer side and never enlarges: a 640 x 200 frame gets 0.5 and shows as
        // 320 x 100, a 50 x 40 one keeps 1.
        double s = std::min(1.0, kMaxCell / std::max(w, h));
        cells.push_back({&f.first, f.second, s, w * s, h * s, std::max(kMinCell, int(w * s + 0.999))});
    }
    // Rows of cells, each row as tall as its tallest frame.
    struct Row {
        size_t first, last;
        int h;
    };
    std::vector<Row> rows;
    int x = kGap;
    for (size_t i = 0; i < cells.size(); ++i) {
        // The empty test comes first because rows.back() below needs a row. The widest cell, 320,
        // fits a fresh row, so each row holds at least one; seven cells of 150 fit across 1200.
        if (rows.empty() || x + cells[i].cellW + kGap > kSheetWidth) {
            rows.push_back({i, i, 0});
            x = kGap;
        }
        rows.back().last = i;
        rows.back().h = std::max(rows.back().h, int(cells[i].h + 0.999));
        x += cells[i].cellW + kGap;
    }
    // The title band of 44 and the per-row sum must match the steps of y in the drawing loop
    // below, or the last rows run off the canvas.
    int height = 44;
    for (const auto& r : rows) height += r.h + kLabelH + kGap;
    Canvas c(kSheetWidth, height + kGap);
    cairo_set_source_rgb(c.cr(), 0.16, 0.16, 0.19);
    cairo_paint(c.cr());
    TextStyle title;
    title.size = 20;
    c.text(sheet.name + "  (" + std::to_string(cells.size()) + " frames)", kSheetWidth / 2.0, 22, title);
    TextStyle small;
    small.size = 11;
    small.font = FontKind::Sans;
    small.top = small.bottom = rgb(230, 230, 230);
    int y = 44;
    for (const auto& r : rows) {
        x = kGap;
        for (size_t i = r.first; i <= r.last; ++i) {
            const Cell& cell = cells[i];
            // Centred across the cell but aligned to the bottom of the row, so the names below
            // share one line.
            double fx = x + (cell.cellW - cell.w) / 2, fy = y + (r.h - cell.h);
            checkerboard(c, fx, fy, cell.w, cell.h);
            cairo_save(c.cr());
            cairo_translate(c.cr(), fx, fy);
            cairo_scale(c.cr(), cell.scale, cell.scale);
            // Set after the translate and scale, since cairo fixes a source to the transform in
            // force at that moment.
            cairo_set_source_surface(c.cr(), cell.image, 0, 0);
            cairo_paint(c.cr());
            cairo_restore(c.cr());
            std::string name = *cell.name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                name.resize(name.size() - 4);
            small.maxWidth = cell.cellW;
            c.text(name, x + cell.cellW / 2.0, y + r.h + 9, small);
            char dims[64];
            // Gives the frame's real size, not the shown one, hence the note on scaled frames.
            std::snprintf(dims, sizeof dims, "%d x %d%s", cairo_image_surface_get_width(cell.image),
                          cairo_image_surface_get_height(cell.image), cell.scale < 1 ? " (scaled)" : "");
            c.text(dims, x + cell.cellW / 2.0, y + r.h + 22, small);
            x += cell.cellW + kGap;
        }
        y += r.h + kLabelH + kGap;
    }
    return c.writePng(path);
}

}  // namespace baker
