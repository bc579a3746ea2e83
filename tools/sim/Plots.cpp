/*
 * Draws four PNG charts with cairo: running return, win sizes, session balances and return by
 * visit length. Each plot function works out its data range, builds a Chart for it, has the axes
 * drawn, maps data to pixels through px and py, adds a note and finishes in write, which reports
 * failure. Three of them clip the curves to the plot area and unclip before writing outside it.
 * Colour, line width, dash, font size and current point live in the one cairo context and carry
 * over from call to call, so the order of drawing calls matters. Quantiles and session summaries
 * come from Output.h, so plots and tables agree on how they are computed.
 */
#include "Plots.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Output.h"

namespace sim {

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

// A plot area with its axes: data coordinates to pixels, linear or log10 on x.
class Chart {
public:
    // The ranges must not be empty, because px and py divide by them, and a log axis needs xmin
    // above 0. The margins have default initialisers, so they are already set when the title is
    // placed at left_.
    Chart(const std::string& title, double xmin, double xmax, double ymin, double ymax, bool logX)
        : xmin_(xmin), xmax_(xmax), ymin_(ymin), ymax_(ymax), logX_(logX) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        cr_ = cairo_create(surface_);
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
        cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr_, 18);
        cairo_set_source_rgb(cr_, 0.1, 0.1, 0.1);
        cairo_move_to(cr_, left_, 30);
        cairo_show_text(cr_, title.c_str());
        cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    ~Chart() {
        // The context and the surface are each released once here. A copied Chart would release
        // them a second time, hence the deleted copy operations.
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    cairo_t* cr() { return cr_; }
    // Values outside the range map outside the plot area, which is why curves are drawn clipped.
    // On a log axis from 1000 to 100000, x = 10000 gives t = 0.5 and pixel 90 + 0.5 * 840 = 510.
    // There x must be above 0.
    double px(double x) const {
        double t = logX_ ? (std::log10(x) - std::log10(xmin_)) / (std::log10(xmax_) - std::log10(xmin_))
                         : (x - xmin_) / (xmax_ - xmin_);
        return left_ + t * (right_ - left_);
    }
    // Pixel rows grow downwards, so y is subtracted from the bottom edge: ymin lands on 480 and
    // ymax on 70.
    double py(double y) const { return bottom_ - (y - ymin_) / (ymax_ - ymin_) * (bottom_ - top_); }
    // Must be paired with unclip. The restore there also brings back the colour, dash, line width
    // and font size that were in force before clip, so settings made in between do not reach later
    // drawing.
    void clip() {
        cairo_save(cr_);
        cairo_rectangle(cr_, left_, top_, right_ - left_, bottom_ - top_);
        cairo_clip(cr_);
    }
    void unclip() { cairo_restore(cr_); }

    // Grid, ticks and axis names; yFormat prints a y tick value.
    void axes(const std::string& xName, const std::string& yName, double yStep, const char* yFormat,
              double yScale, bool xTicks = true) {
        cairo_set_font_size(cr_, 13);
        cairo_set_line_width(cr_, 1);
        // Starts at the first multiple of the step inside the range: from 0.87 with step 0.05,
        // ceil(17.4) = 18 gives 0.90. The small tolerance keeps a top tick that repeated addition
        // has pushed slightly past ymax_.
        for (double y = std::ceil(ymin_ / yStep) * yStep; y <= ymax_ + 1e-9; y += yStep) {
            line(left_, py(y), right_, py(y), 0.88);
            char buf[32];
            // yScale changes the printed number, not the position: 0.9 with scale 100 prints as
            // 90. yFormat must take exactly one double.
            std::snprintf(buf, sizeof buf, yFormat, y * yScale);
            text(buf, left_ - 8, py(y) + 4, 1.0);
        }
        if (!xTicks) {
        } else if (logX_) {
            // Ticks fall on whole powers of ten, starting at the first one not below xmin_: 2000
            // starts at 10000. The relative tolerance allows for rounding in the repeated
            // multiplication.
            for (double x = std::pow(10, std::ceil(std::log10(xmin_))); x <= xmax_ * 1.0001; x *= 10) {
                line(px(x), top_, px(x), bottom_, 0.88);
                text(countLabel(x), px(x), bottom_ + 18, 0.5);
            }
        } else {
            // Aims for about eight intervals; niceStep then rounds, so the actual number varies.
            double step = niceStep((xmax_ - xmin_) / 8);
            for (double x = std::ceil(xmin_ / step) * step; x <= xmax_ + 1e-9; x += step) {
                line(px(x), top_, px(x), bottom_, 0.88);
                text(countLabel(x), px(x), bottom_ + 18, 0.5);
            }
        }
        // The frame is drawn after the grid so that the pale lines do not cover it.
        cairo_set_source_rgb(cr_, 0.2, 0.2, 0.2);
        cairo_rectangle(cr_, left_, top_, right_ - left_, bottom_ - top_);
        cairo_stroke(cr_);
        text(xName, (left_ + right_) / 2, bottom_ + 42, 0.5);
        cairo_save(cr_);
        // The point is set before the rotation because cairo keeps it in device space. Moving
        // after the rotation would read the coordinates along the turned axes and put the name
        // elsewhere.
        cairo_move_to(cr_, 20, (top_ + bottom_) / 2);
        cairo_rotate(cr_, -M_PI / 2);
        textHere(yName, 0.5);
        cairo_restore(cr_);
    }

    void legend(int row, double r, double g, double b, const std::string& label) {
        // y is the label's baseline; rows are 20 pixels apart. The legend sits inside the plot
        // area at the upper right, on top of whatever has been drawn there.
        const double x = right_ - 300, y = top_ + 18 + row * 20;
        cairo_set_source_rgb(cr_, r, g, b);
        cairo_rectangle(cr_, x, y - 9, 18, 10);
        cairo_fill(cr_);
        cairo_set_source_rgb(cr_, 0.1, 0.1, 0.1);
        cairo_set_font_size(cr_, 13);
        cairo_move_to(cr_, x + 26, y);
        cairo_show_text(cr_, label.c_str());
    }

    void note(const std::string& s) {
        cairo_set_font_size(cr_, 13);
        cairo_set_source_rgb(cr_, 0.3, 0.3, 0.3);
        // Baseline 52 lies between the title at 30 and the plot area's top edge at 70, so there is
        // room for a single line.
        cairo_move_to(cr_, left_, 52);
        cairo_show_text(cr_, s.c_str());
    }

    // May be given a null why. On failure it returns false and, where it can, names the path.
    bool write(const std::string& path, std::string* why) {
        cairo_surface_flush(surface_);
        if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
            if (why) *why = "cannot write " + path;
            return false;
        }
        return true;
    }

    // Rounds a raw step to 1, 2, 5 or 10 times a power of ten, up or down: 0.0175 is 1.75 * 0.01
    // and becomes 0.02, while 8 becomes 10. Zero or negative input gives 1, which keeps the
    // logarithm defined.
    static double niceStep(double raw) {
        if (raw <= 0) return 1;
        double p = std::pow(10, std::floor(std::log10(raw)));
        double f = raw / p;
        return (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10) * p;
    }

    double left() const { return left_; }
    double right() const { return right_; }
    double top() const { return top_; }
    double bottom() const { return bottom_; }

private:
    // Shortens counts with a suffix: 2500 becomes 2.5k and 1000000 becomes 1M. Values below 1000
    // are printed as they are.
    static std::string countLabel(double x) {
        char buf[32];
        if (x >= 1e9)
            std::snprintf(buf, sizeof buf, "%gG", x / 1e9);
        else if (x >= 1e6)
            std::snprintf(buf, sizeof buf, "%gM", x / 1e6);
        else if (x >= 1e3)
            std::snprintf(buf, sizeof buf, "%gk", x / 1e3);
        else
            std::snprintf(buf, sizeof buf, "%g", x);
        return buf;
    }
    void line(double x0, double y0, double x1, double y1, double grey) {
        cairo_set_source_rgb(cr_, grey, grey, grey);
        cairo_move_to(cr_, x0, y0);
        cairo_line_to(cr_, x1, y1);
        cairo_stroke(cr_);
    }
    // Text with its anchor at align (0 left, 0.5 centre, 1 right) of its width.
    void text(const std::string& s, double x, double y, double align) {
        cairo_set_source_rgb(cr_, 0.15, 0.15, 0.15);
        cairo_move_to(cr_, x, y);
        textHere(s, align);
    }
    // Needs a current point and shifts it back by a part of the text's advance width. The move is
    // relative, so it follows the rotated axes too, which is how the y name gets centred.
    void textHere(const std::string& s, double align) {
        cairo_text_extents_t e;
        cairo_text_extents(cr_, s.c_str(), &e);
        cairo_rel_move_to(cr_, -e.x_advance * align, 0);
        cairo_show_text(cr_, s.c_str());
    }

    cairo_surface_t* surface_;
    cairo_t* cr_;
    double xmin_, xmax_, ymin_, ymax_;
    bool logX_;
    double left_ = 90, right_ = kWidth - 30, top_ = 70, bottom_ = kHeight - 60;
};

// Eight colours. Code that indexes this table must cap the index at eight series or take it modulo
// 8, as the plot functions do.
const double kPalette[][3] = {{0.12, 0.47, 0.71}, {1.0, 0.5, 0.05},   {0.17, 0.63, 0.17}, {0.84, 0.15, 0.16},
                              {0.58, 0.4, 0.74},  {0.55, 0.34, 0.29}, {0.89, 0.47, 0.76}, {0.5, 0.5, 0.5}};

}  // namespace

bool plotConvergence(const std::string& path, const std::string& title,
                     const std::vector<RunStats>& perThread, const RunStats& all, std::string* why) {
    const double r = all.rtp();
    // A negative half-width, meaning no interval, becomes 0, and the band shrinks to the return
    // line.
    const double ci = std::max(all.rtpHalfWidth95(), 0.0);
    int64_t longest = 0;
    for (const RunStats& t : perThread) longest = std::max(longest, t.spins);
    // The axis starts at a tenth of the longest visit, held between 10 and 1000, and spans at
    // least one decade. A longest visit of 1000000 gives 1000 to 1000000; one of 50 gives 10 to
    // 100.
    const double xmin = std::min(1000.0, std::max(10.0, longest / 10.0));
    const double xmax = std::max(xmin * 10, static_cast<double>(longest));
    // One visit's interval at n spins: the merged run's, widened by sqrt(N / n).
    auto band = [&](double n) { return ci * std::sqrt(static_cast<double>(all.spins) / n); };
    // Half the height of the y axis: the band at its widest, at the left edge, plus a tenth. The
    // limits 0.04 and 0.6 keep a very narrow band from magnifying noise and a very wide one from
    // flattening the curves.
    const double span = std::min(0.6, std::max(0.04, 1.1 * band(xmin)));
    Chart chart("Return converging: " + title, xmin, xmax, r - span, r + span, true);
    double yStep = Chart::niceStep(2 * span / 8);
    chart.axes("spins per visit", "return to player", yStep, "%.0f %%", 100);
    chart.clip();
    cairo_t* cr = chart.cr();
    // The band.
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, 0.18);
    const int steps = 200;
    for (int i = 0; i <= steps; ++i) {
        // The points are spaced geometrically, so they lie evenly along the log axis. The upper
        // edge runs left to right and the lower one back again, which makes one closed outline to
        // fill.
        double x = xmin * std::pow(xmax / xmin, i / static_cast<double>(steps));
        if (i == 0)
            cairo_move_to(cr, chart.px(x), chart.py(r + band(x)));
        else
            cairo_line_to(cr, chart.px(x), chart.py(r + band(x)));
    }
    for (int i = steps; i >= 0; --i) {
        double x = xmin * std::pow(xmax / xmin, i / static_cast<double>(steps));
        cairo_line_to(cr, chart.px(x), chart.py(r - band(x)));
    }
    cairo_close_path(cr);
    cairo_fill(cr);
    // The designed band, dashed.
    const double dash[] = {6, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
    for (double y : {0.85, 0.95}) {
        cairo_move_to(cr, chart.left(), chart.py(y));
        cairo_line_to(cr, chart.right(), chart.py(y));
        cairo_stroke(cr);
    }
    // Switches dashes off again; otherwise the return line and the threads' curves would come out
    // dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_source_rgb(cr, 0.1, 0.2, 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, chart.left(), chart.py(r));
    cairo_line_to(cr, chart.right(), chart.py(r));
    cairo_stroke(cr);
    // The threads' running returns.
    cairo_set_line_width(cr, 1.2);
    // No more than the palette's eight colours are used; further threads are left out of the
    // drawing but still count in the merged figures.
    const size_t shown = std::min<size_t>(perThread.size(), 8);
    for (size_t t = 0; t < shown; ++t) {
        cairo_set_source_rgba(cr, kPalette[t][0], kPalette[t][1], kPalette[t][2], 0.9);
        bool started = false;
        for (const Checkpoint& c : perThread[t].trace) {
            // Early checkpoints lie left of the axis, and one without a stake has no return to
            // divide out. Since leading points can be skipped, a flag rather than the index
            // decides where the curve starts.
            if (c.spins < xmin || c.staked <= 0) continue;
            double y = static_cast<double>(c.won) / static_cast<double>(c.staked);
            if (!started)
                cairo_move_to(cr, chart.px(static_cast<double>(c.spins)), chart.py(y));
            else
                cairo_line_to(cr, chart.px(static_cast<double>(c.spins)), chart.py(y));
            started = true;
        }
        cairo_stroke(cr);
    }
    chart.unclip();
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "%lld spins in all: return %.2f %% +- %.2f %%; %zu visits drawn; dashed: 85-95 %%",
                  static_cast<long long>(all.spins), 100 * r, 100 * ci, shown);
    chart.note(buf);
    chart.legend(0, 0.2, 0.4, 0.8, "95 % interval of one visit's return");
    return chart.write(path, why);
}

bool plotWinSizes(const std::string& path, const std::string& title, const RunStats& all, std::string* why) {
    // Finds the highest bucket in use, so the axis ends there. Bucket 0 holds the spins without a
    // win; it gets no bar and is given in the note instead.
    int last = 1;
    for (int b = 1; b < kWinBuckets; ++b)
        if (all.winBuckets[b]) last = b;
    const int bars = last;  // buckets 1 … last
    double minShare = 1;
    for (int b = 1; b <= last; ++b)
        if (all.winBuckets[b]) minShare = std::min(minShare, all.share(all.winBuckets[b]));
    // The axis bottom is the power of ten at or below the smallest share drawn: 0.00003 has
    // logarithm -4.52 and gives -5. The lower limit keeps the logarithm finite.
    const double ymin = std::floor(std::log10(std::max(minShare, 1e-12)));
    Chart chart("Win sizes: " + title, 0, bars, ymin, 0, false);
    cairo_t* cr = chart.cr();
    // y is log10 of the share of spins; ticks at the powers of ten.
    chart.axes("", "share of spins (log scale)", 1, "1e%.0f", 1, false);
    const double w = (chart.px(1) - chart.px(0)) * 0.8;
    cairo_set_font_size(cr, 12);
    for (int b = 1; b <= last; ++b) {
        // Bucket b fills the slot from b - 1 to b, so its centre is at b - 0.5. The bar takes 80 %
        // of the slot: ten bars over 840 pixels give slots of 84 and bars 67.2 wide.
        const double x = chart.px(b - 0.5);
        // An empty bucket has no logarithm to draw, so it gets no bar, but its label still appears
        // and the scale stays regular.
        if (all.winBuckets[b]) {
            const double y = std::log10(all.share(all.winBuckets[b]));
            cairo_set_source_rgb(cr, kPalette[0][0], kPalette[0][1], kPalette[0][2]);
            cairo_rectangle(cr, x - w / 2, chart.py(y), w, chart.py(ymin) - chart.py(y));
            cairo_fill(cr);
        }
        char label[32];
        if (b == 1)
            std::snprintf(label, sizeof label, "<1/4");
        else if (winBucketLow(b) < 1)
            std::snprintf(label, sizeof label, "1/%g", 1 / winBucketLow(b));
        else
            std::snprintf(label, sizeof label, "%g", winBucketLow(b));
        cairo_text_extents_t e;
        cairo_text_extents(cr, label, &e);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        cairo_move_to(cr, x - e.x_advance / 2, chart.bottom() + 18);
        cairo_show_text(cr, label);
    }
    cairo_move_to(cr, (chart.left() + chart.right()) / 2 - 150, chart.bottom() + 42);
    cairo_show_text(cr, "win in stakes (bar: from this size up to twice it)");
    char buf[160];
    std::snprintf(buf, sizeof buf, "%lld spins; no win on %.1f %% of them; largest win %lld coins",
                  static_cast<long long>(all.spins), 100 * all.share(all.winBuckets[0]),
                  static_cast<long long>(all.largestWin));
    chart.note(buf);
    return chart.write(path, why);
}

bool plotBalanceFan(const std::string& path, const std::string& title,
                    const std::vector<SessionResult>& sessions, std::string* why) {
    // Keeps pointers into the caller's vector rather than copies of the balances. Only sessions
    // with a kept balance enter, so the code below may read a path's last element.
    std::vector<const SessionResult*> paths;
    for (const SessionResult& s : sessions)
        if (!s.balance.empty()) paths.push_back(&s);
    const size_t drawn = std::min<size_t>(paths.size(), kFanPaths);
    if (paths.empty()) {
        if (why) *why = "no balance paths were kept";
        return false;
    }
    std::vector<double> lengths;
    int top = 0;
    for (const SessionResult* s : paths) {
        lengths.push_back(static_cast<double>(s->balance.size()));
        for (int v : s->balance) top = std::max(top, v);
    }
    // Reaches the 90th percentile of path lengths, or 1.2 times the median if that is further, so
    // a few very long sessions do not squeeze the rest. With 500 and 200 the axis ends at 500;
    // what lies beyond is clipped.
    const double xmax = std::max(10.0, std::max(quantile(lengths, 0.9), 1.2 * quantile(lengths, 0.5)));
    // One session with a huge balance cannot stretch the axis past four times the starting coins,
    // unless the floor of 100 is higher; 5 % headroom comes on top.
    const double ymax = std::max(100.0, std::min(static_cast<double>(top), 4.0 * kFreshCoins)) * 1.05;
    Chart chart("Balance over a session: " + title, 0, xmax, 0, ymax, false);
    chart.axes("spins", "coins", Chart::niceStep(ymax / 8), "%.0f", 1);
    chart.clip();
    cairo_t* cr = chart.cr();
    cairo_set_line_width(cr, 1);
    for (size_t i = 0; i < drawn; ++i) {
        const std::vector<int>& b = paths[i]->balance;
        // Thins long paths: 10000 balances are drawn with step 5, as 2000 points. Paths under 4000
        // balances keep each point.
        const size_t step = std::max<size_t>(1, b.size() / 2000);
        cairo_set_source_rgba(cr, kPalette[i % 8][0], kPalette[i % 8][1], kPalette[i % 8][2], 0.35);
        for (size_t k = 0; k < b.size(); k += step) {
            if (k == 0)
                cairo_move_to(cr, chart.px(0), chart.py(b[0]));
            else
                cairo_line_to(cr, chart.px(static_cast<double>(k)), chart.py(b[k]));
        }
        // The step can jump over the end, so the last balance is added here: with 10000 points and
        // step 5 the loop stops at 9995, not 9999.
        cairo_line_to(cr, chart.px(static_cast<double>(b.size() - 1)), chart.py(b.back()));
        cairo_stroke(cr);
    }
    // Median and quartiles of the balance at each spin (a finished session holds its last balance).
    const int columns = 300;
    std::vector<double> q[3];
    for (int c = 0; c <= columns; ++c) {
        const size_t k = static_cast<size_t>(xmax * c / columns);
        std::vector<double> at;
        // Clamping the index keeps finished sessions in the sample at their final balance.
        // Dropping them would leave just the longer sessions on the right and lift the curves
        // there.
        for (const SessionResult* s : paths) at.push_back(s->balance[std::min(k, s->balance.size() - 1)]);
        q[0].push_back(quantile(at, 0.25));
        q[1].push_back(quantile(at, 0.5));
        q[2].push_back(quantile(at, 0.75));
    }
    for (int j = 0; j < 3; ++j) {
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
        cairo_set_line_width(cr, j == 1 ? 3 : 1.8);
        const double dash[] = {7, 4};
        // A dash count of 0 means a solid line, so the median is solid and thicker while the
        // quartiles are dashed.
        cairo_set_dash(cr, dash, j == 1 ? 0 : 2, 0);
        for (int c = 0; c <= columns; ++c) {
            const double x = chart.px(xmax * c / columns), y = chart.py(q[j][static_cast<size_t>(c)]);
            if (c == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    cairo_set_dash(cr, nullptr, 0, 0);
    // Where the median session ends.
    const SessionSummary summary = summarise(sessions);
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, chart.px(summary.spinsMedian), chart.top());
    cairo_line_to(cr, chart.px(summary.spinsMedian), chart.bottom());
    cairo_stroke(cr);
    chart.unclip();
    char buf[240];
    std::snprintf(
        buf, sizeof buf,
        "%zu of %zu sessions drawn; black: median and quartiles of all %zu; red: the median session "
        "ends at %.0f spins (quartiles %.0f-%.0f)",
        drawn, paths.size(), paths.size(), summary.spinsMedian, summary.spinsQ1, summary.spinsQ3);
    chart.note(buf);
    return chart.write(path, why);
}

bool plotVisitReturns(const std::string& path, const std::string& title,
                      const std::vector<VisitSeries>& series, std::string* why) {
    // The y range starts at 1.0 on both sides, so the 100 % line stays on the chart whatever the
    // series hold.
    double xmin = 1e18, xmax = 0, ymin = 1.0, ymax = 1.0;
    for (const VisitSeries& s : series) {
        for (size_t i = 0; i < s.lengths.size(); ++i) {
            xmin = std::min(xmin, static_cast<double>(s.lengths[i]));
            xmax = std::max(xmax, static_cast<double>(s.lengths[i]));
            // The three vectors of a series run in parallel: rtp and halfWidth need an entry for
            // each length. A negative half-width counts as 0, here and when the bars are drawn.
            ymin = std::min(ymin, s.rtp[i] - std::max(s.halfWidth[i], 0.0));
            ymax = std::max(ymax, s.rtp[i] + std::max(s.halfWidth[i], 0.0));
        }
        ymin = std::min(ymin, s.endless);
        ymax = std::max(ymax, s.endless);
    }
    // The plot needs at least two different lengths. With none, the starting values 1e18 and 0
    // also end up here.
    if (xmax <= xmin) {
        if (why) *why = "no visit lengths to plot";
        return false;
    }
    // At least two percentage points are added above and below: a range of 0.2 gives 0.016 and is
    // raised to 0.02, while 0.5 gives 0.04.
    const double pad = std::max(0.02, 0.08 * (ymax - ymin));
    ymin -= pad;
    ymax += pad;
    // Dividing and multiplying by the same factor gives equal margins on a log axis, so the
    // outermost points and their bars stay clear of the frame.
    Chart chart("Return by visit length: " + title, xmin / 1.3, xmax * 1.3, ymin, ymax, true);
    chart.axes("spins per visit (each visit a new machine screen)", "return to player",
               Chart::niceStep((ymax - ymin) / 8), "%.0f %%", 100);
    chart.clip();
    cairo_t* cr = chart.cr();
    // 100 %: a visit length above it pays the player more than they stake.
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, chart.left(), chart.py(1.0));
    cairo_line_to(cr, chart.right(), chart.py(1.0));
    cairo_stroke(cr);
    const double dash[] = {7, 4};
    for (size_t k = 0; k < series.size(); ++k) {
        const VisitSeries& s = series[k];
        const double* c = kPalette[k % 8];
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 1.5);
        // The endless return does not depend on a visit length, so it runs across the full width,
        // in its series' colour.
        cairo_move_to(cr, chart.left(), chart.py(s.endless));
        cairo_line_to(cr, chart.right(), chart.py(s.endless));
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_set_line_width(cr, 2.5);
        // Points are joined in the order given, so lengths should be sorted for the curve to run
        // from left to right.
        for (size_t i = 0; i < s.lengths.size(); ++i) {
            const double x = chart.px(static_cast<double>(s.lengths[i])), y = chart.py(s.rtp[i]);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.5);
        for (size_t i = 0; i < s.lengths.size(); ++i) {
            const double x = chart.px(static_cast<double>(s.lengths[i]));
            const double h = std::max(s.halfWidth[i], 0.0);
            cairo_move_to(cr, x, chart.py(s.rtp[i] - h));
            cairo_line_to(cr, x, chart.py(s.rtp[i] + h));
            // Stroking here also clears the path. Without that, the arc would be joined by a line
            // to the end of the bar and the fill would include it.
            cairo_stroke(cr);
            cairo_arc(cr, x, chart.py(s.rtp[i]), 3.5, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    chart.unclip();
    // Drawn after the curves and with the same colour index, so the legend lies on top and its
    // swatches match their series.
    for (size_t k = 0; k < series.size(); ++k) {
        const double* c = kPalette[k % 8];
        chart.legend(static_cast<int>(k), c[0], c[1], c[2], series[k].label);
    }
    chart.note("bars: 95 % intervals; dashed: one endless visit; red: 100 %, every coin staked paid back");
    return chart.write(path, why);
}

}  // namespace sim
